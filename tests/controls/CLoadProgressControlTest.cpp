/*
 * Draws a progress bar into a recording graphics context and compares the calls it makes. The
 * fixture puts one bar, 100 x 15, on the panel; the drawing tests set the percentage through the
 * value the bar is bound to, then draw. As the bar is 100 points wide, a percentage equals its
 * filled width in points.
 */
#include "controls/CLoadProgressControl.h"

#include "controls/ControlTestSupport.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
const CControlBinding kcProgress(CControlTest::DEVICE_ID, -1, 0, 37, 0, 0);

class CLoadProgressControlTest : public CControlTest
{
protected:
    CLoadProgressControlTest()
    {
        // The panel owns the bar; m_pcBar only borrows it. Of the colour 0x80FF8000 the drawing
        // test expects 1, 0.501961, 0 at alpha 1, so the top byte 0x80 does not make the fill
        // translucent.
        m_pcBar = m_cPanel.pcAddControl(
            std::make_unique<CLoadProgressControl>(&m_cPanel, CXPRect{0, 0, 100, 15}, kcProgress, 0x80FF8000, 0));
        m_pcBar->m_strText = "Load Progress";
        m_pcBar->m_ulFontSize = 8;
    }

    CLoadProgressControl* m_pcBar = nullptr;
};
} // namespace

TEST_F(CLoadProgressControlTest, HalfWayFillsHalfOfTheLowerThirdUnderItsCaption)
{
    vSetValue(kcProgress, VALUE_MULTIPLE, 50);
    m_pcBar->vDraw(m_cContext, {0, 0, 100, 15});
    EXPECT_THAT(m_cContext.vecDescribe(),
                ElementsAre("save", "clipToRect 0 0 100 15", "setFillColour 1 0.501961 0 1", "fillRect 0.5 10.5 50 5",
                            "setFillColour 0 0 0 1", "fillRect 50.5 10.5 50 5", "setStrokeColour 1 1 1 1",
                            "setLineWidth 1", "strokeRect 0.5 10.5 99 4", "text 0 0 100 7 8 \"Load Progress\"",
                            "restore"));
    const CRecordedCall* pcCaption = m_cContext.pcFindText("Load Progress");
    EXPECT_EQ(pcCaption->strFace, "Oxygen");
    EXPECT_EQ(pcCaption->lFlags, 0x21);
    EXPECT_EQ(pcCaption->cColour, (CDrawColour{1, 1, 1, 1}));
}

TEST_F(CLoadProgressControlTest, AnIdleOrFinishedOperationLeavesThePlaceEmpty)
{
    // 98 is the last percentage that draws: 99 already counts as finished, 0 and below as idle.
    for (int32_t lPercent : {0, -5, 99, 100, 1000})
    {
        vSetValue(kcProgress, VALUE_MULTIPLE, lPercent);
        m_pcBar->vDraw(m_cContext, {0, 0, 100, 15});
    }
    EXPECT_TRUE(m_cContext.vecCalls().empty());
    vSetValue(kcProgress, VALUE_MULTIPLE, 98);
    m_pcBar->m_strText = "";
    m_pcBar->vDraw(m_cContext, {0, 0, 100, 15});
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Contains("fillRect 0.5 10.5 98 5"));
    EXPECT_TRUE(m_cContext.vecTexts().empty());
}

TEST_F(CLoadProgressControlTest, RefreshesOnAnyParameterOfItsBlockAndIndex)
{
    // The fourth and sixth numbers may differ from the bar's own binding; another fifth or second
    // number, as in the next two checks, is no match.
    EXPECT_TRUE(m_pcBar->bIsBoundTo(CControlMessage(CControlBinding(CControlTest::DEVICE_ID, -1, 0, 38, 0, 9))));
    EXPECT_FALSE(m_pcBar->bIsBoundTo(CControlMessage(CControlBinding(CControlTest::DEVICE_ID, -1, 0, 37, 1, 0))));
    EXPECT_FALSE(m_pcBar->bIsBoundTo(CControlMessage(CControlBinding(CControlTest::DEVICE_ID, 0, 0, 37, 0, 0))));
    EXPECT_EQ(m_pcBar->cParameterChanged(CControlMessage(kcProgress)), (CXPRect{0, 0, 100, 15}));
    m_pcBar->vSetVisible(false);
    EXPECT_EQ(m_pcBar->cParameterChanged(CControlMessage(kcProgress)), CXPRect{});
    m_pcBar->vDraw(m_cContext, {0, 0, 100, 15});
    EXPECT_TRUE(m_cContext.vecCalls().empty());
    EXPECT_EQ(m_pcBar->strGetClassName().strGetString(), "CLoadProgressControl");
}
