/*
 * Exercises CCheckBoxControl on the fixture's panel: where the square box, its caption and its
 * mark are drawn for various styles, and how a press turns into a message. Drawing is checked
 * through recorded calls, pressing through the messages sent and the rects returned. As with the
 * other controls, the device's value and enabled flag decide what is drawn and whether a press
 * counts.
 */
#include "controls/CCheckBoxControl.h"

#include "controls/ControlTestSupport.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
const CControlBinding kcFlag(CControlTest::DEVICE_ID, -1, 0, 40, 2, 0);
// 100 wide and 16 high; the box is a square as high as the rect, which leaves the rest to the
// caption.
const CXPRect kcCheckBoxRect{10, 10, 110, 26};

class CCheckBoxControlTest : public CControlTest
{
protected:
    CCheckBoxControl& cCheckBox(uint32_t ulStyle)
    {
        return *m_cPanel.pcAddControl(
            std::make_unique<CCheckBoxControl>(&m_cPanel, "Mute On Recall", kcFlag, kcCheckBoxRect, ulStyle));
    }
};
} // namespace

TEST_F(CCheckBoxControlTest, ABoxAtTheLeftWithItsCaptionBesideItAndTheMarkWhenSet)
{
    CCheckBoxControl& cBox = cCheckBox(0x440000);
    vSetValue(kcFlag, VALUE_FLAG, 1);
    cBox.vDraw(m_cContext, {0, 0, 200, 100});
    std::vector<std::string> vecCalls = m_cContext.vecDescribe();
    // Must come before back() and resize(): a shorter list would be padded with empty texts, and
    // an empty one has no last call.
    ASSERT_GE(vecCalls.size(), 9u);
    EXPECT_EQ(vecCalls.back(), "restore");
    // Keeps the calls up to the mark's fill; the tick drawn after them is checked through its
    // stroke instead.
    vecCalls.resize(8);
    EXPECT_THAT(vecCalls, ElementsAre("save", "setFillColour 1 1 1 1", "text 29 10 81 16 10 \"Mute On Recall\"",
                                      "setStrokeColour 1 1 1 1", "setLineWidth 1", "strokeRect 10.5 10.5 15 15",
                                      "setFillColour 1 1 1 1", "fillRect 12 12 12 12"));
    // The mark carries a tick in the background colour, so that a ticked box is no plain white square.
    const std::vector<CRecordedCall> vecTicks = m_cContext.vecCallsNamed("strokePath");
    ASSERT_EQ(vecTicks.size(), 1u);
    EXPECT_EQ(vecTicks[0].cState.cStrokeColour, (CDrawColour{0, 0, 0, 1}));
    const CRecordedCall* pcCaption = m_cContext.pcFindText("Mute On Recall");
    EXPECT_EQ(pcCaption->lFlags, 0xA1);
    EXPECT_EQ(pcCaption->strFace, "Oxygen");
    EXPECT_EQ(pcCaption->cColour, (CDrawColour{1, 1, 1, 1}));
}

TEST_F(CCheckBoxControlTest, ABoxAtTheRightWithOutlineAndBackground)
{
    CCheckBoxControl& cBox = cCheckBox(0x40001 | CCheckBoxControl::STYLE_OUTLINE | CCheckBoxControl::STYLE_BACKGROUND);
    vSetValue(kcFlag, VALUE_FLAG, 0);
    cBox.vDraw(m_cContext, {0, 0, 200, 100});
    // The box moves to 110 - 16 = 94, and the caption, still 81 wide, ends at 91, again 3 away
    // from it.
    EXPECT_EQ(cBox.cGetBoxRect(), (CXPRect{94, 10, 110, 26}));
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Contains("text 10 10 81 16 10 \"Mute On Recall\""));
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Contains("strokeRect 94.5 10.5 15 15"));
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Not(testing::Contains("fillRect 96 12 12 12")));
    // The rounded background in black, then the outline 2 wide in white.
    EXPECT_EQ(m_cContext.vecCallsNamed("fillPath")[0].cState.cFillColour, (CDrawColour{0, 0, 0, 1}));
    const CRecordedCall cOutline = m_cContext.vecCallsNamed("strokePath")[0];
    EXPECT_EQ(cOutline.cState.dLineWidth, 2.0);
    EXPECT_EQ(cOutline.cState.cStrokeColour, (CDrawColour{1, 1, 1, 1}));
}

TEST_F(CCheckBoxControlTest, CaptionPlacementFollowsTheStyle)
{
    struct CCase
    {
        uint32_t ulStyle;
        int32_t lFlags;
    };
    // Where two style bits compete, one wins: 0x140000 holds 0x40000 and 0x100000 and gives the
    // flags of 0x40000, and 0xA00000 holds 0x200000 and 0x800000 and gives those of 0x200000.
    for (const CCase& cCase : {CCase{0, 0xA2},
                               {0x40000, 0xA1},
                               {0x100000, 0xA4},
                               {0x140000, 0xA1},
                               {0x200000, 0x92},
                               {0x800000, 0xC2},
                               {0xA00000, 0x92}})
    {
        CRecordingGraphicsContext cContext;
        cCheckBox(cCase.ulStyle).vDraw(cContext, {0, 0, 200, 100});
        EXPECT_EQ(cContext.vecCallsNamed("text")[0].lFlags, cCase.lFlags) << cCase.ulStyle;
    }
}

TEST_F(CCheckBoxControlTest, ADisabledBoxIsDrawnInHalvedColoursWithoutItsMark)
{
    CCheckBoxControl& cBox = cCheckBox(0x440000);
    vSetValue(kcFlag, VALUE_FLAG, 1);
    m_pcDevice->m_bEnabled = false;
    cBox.vDraw(m_cContext, {0, 0, 200, 100});
    // White halved in whole numbers: 255 / 2 is 127.
    const CDrawColour cHalved{127 / 255.0, 127 / 255.0, 127 / 255.0, 1};
    EXPECT_EQ(m_cContext.pcFindText("Mute On Recall")->cColour, cHalved);
    EXPECT_EQ(m_cContext.vecCallsNamed("strokeRect")[0].cState.cStrokeColour, cHalved);
    // The value is 1, but a disabled box leaves out the mark.
    EXPECT_EQ(m_cContext.ulCountNamed("fillRect"), 0u);
}

TEST_F(CCheckBoxControlTest, OnlyAPressOnTheBoxTogglesTheValueAsItWasRead)
{
    CCheckBoxControl& cBox = cCheckBox(0x40001);
    // The value is set with a kind other than the flag's, to show that the message sent keeps the
    // kind that was read.
    vSetValue(kcFlag, VALUE_MULTIPLE, 1);
    // This point lies on the caption, since the box is at the right, from 94 to 110.
    EXPECT_THAT(cMouse(cBox, MOUSE_LEFT_DOWN, 20, 20), IsEmpty());
    // The box's far corner still counts as inside, and so does its near corner (94, 10) below.
    EXPECT_THAT(cMouse(cBox, MOUSE_LEFT_DOWN, 110, 26), ElementsAre(kcCheckBoxRect));
    EXPECT_THAT(cMouse(cBox, MOUSE_LEFT_UP, 100, 20), IsEmpty());
    EXPECT_THAT(cMouse(cBox, MOUSE_DOUBLE_CLICK, 100, 20), IsEmpty());
    cMouse(cBox, MOUSE_LEFT_DOWN, 94, 10);
    ASSERT_EQ(cSent().size(), 2u);
    EXPECT_TRUE(cSent()[0].bEquals(kcFlag));
    EXPECT_EQ(cSent()[0].m_lValueKind, VALUE_MULTIPLE);
    // The first press turns 1 into 0, the second turns it back into 1; neither leaves an undo
    // step.
    EXPECT_EQ(cSent()[0].m_lValue, 0);
    EXPECT_EQ(cSent()[1].m_lValue, 1);
    EXPECT_FALSE(m_cCore.bCanUndo());
    m_pcDevice->m_bEnabled = false;
    EXPECT_THAT(cMouse(cBox, MOUSE_LEFT_DOWN, 100, 20), IsEmpty());
    EXPECT_EQ(cSent().size(), 2u);
}

TEST_F(CCheckBoxControlTest, AChangeElsewhereRedrawsTheShownBox)
{
    CCheckBoxControl& cBox = cCheckBox(0);
    // The panel repaints the box when the unit or another control changes its flag.
    std::vector<CXPRect> vecRects;
    m_cPanel.vUpdateControlsForParameter(CControlMessage(kcFlag), vecRects);
    EXPECT_THAT(vecRects, ElementsAre(kcCheckBoxRect));
    cBox.vSetVisible(false);
    // A hidden box asks for no repaint.
    EXPECT_EQ(cBox.cParameterChanged(CControlMessage(kcFlag)), CXPRect{});
    cBox.vSetVisible(true);
    cBox.cMouseEnter();
    EXPECT_EQ(cBox.cMouseLeave(), kcCheckBoxRect);
    EXPECT_FALSE(cBox.m_bHover);
    // The check box does not give a class name of its own, so the base's name is what callers see.
    EXPECT_EQ(cBox.strGetClassName().strGetString(), "CBaseControl");
}
