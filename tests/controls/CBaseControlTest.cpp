/*
 * Checks what a control gets from CBaseControl when it overrides nothing but drawing, mouse
 * handling and parameter changes. The first test reads the state after construction and the base's
 * answers; the second checks which messages count as addressed to a control.
 */
#include "controls/CBaseControl.h"

#include "core/CControlMessage.h"
#include "support/CFakeControl.h"

#include <gtest/gtest.h>

namespace
{
class CPanel : public CBaseControlPanel
{
public:
    CPanel() : CBaseControlPanel(nullptr) {}
    CXPString strGetTitle() override { return "Panel"; }
};

// Overrides nothing the base gives a body.
class CPlainControl : public CBaseControl
{
public:
    using CBaseControl::CBaseControl;
    void vDraw(CGraphicsContext&, const CXPRect&) override {}
    void vMouseEvent(int32_t, const CXPPoint&, int32_t, std::vector<CXPRect>&, int32_t) override {}
    CXPRect cParameterChanged(const CControlMessage&) override { return CXPRect{}; }
};
} // namespace

TEST(CBaseControl, StartsShownWithoutHoverOrCaptionAndAnswersAsTheBase)
{
    CPanel cPanel;
    CPlainControl cControl(&cPanel, {1, 2, 3, 4}, CControlBinding(5, 6, 7, 8, 9, 10), 0x21);
    EXPECT_EQ(cControl.m_pcOwner, &cPanel);
    EXPECT_EQ(cControl.m_ulStyle, 0x21u);
    EXPECT_TRUE(cControl.bIsVisible());
    EXPECT_FALSE(cControl.m_bHover);
    EXPECT_TRUE(cControl.m_strCaption.bIsEmpty());
    EXPECT_EQ(cControl.strGetClassName().strGetString(), "CBaseControl");
    // An empty rect asks for no repaint: the base does nothing with the key.
    EXPECT_EQ(cControl.cKeyDown(KEY_ESCAPE, 0), CXPRect{});
    EXPECT_EQ(cControl.cGetDrawRect(), (CXPRect{1, 2, 3, 4}));
    EXPECT_EQ(cControl.cGetMeterRect(), (CXPRect{1, 2, 3, 4}));
    EXPECT_EQ(cControl.cLoseFocus(), (CXPRect{1, 2, 3, 4}));
    EXPECT_EQ(cControl.ulPropertiesQuery(), 0u);
    // Entering and leaving flip the hover flag and return the whole rect, so that the control is
    // redrawn both times.
    EXPECT_EQ(cControl.cMouseEnter(), (CXPRect{1, 2, 3, 4}));
    EXPECT_TRUE(cControl.m_bHover);
    EXPECT_EQ(cControl.cMouseLeave(), (CXPRect{1, 2, 3, 4}));
    EXPECT_FALSE(cControl.m_bHover);
}

TEST(CBaseControl, IsBoundToAMessageWhoseSixBindingWordsAllMatch)
{
    CPanel cPanel;
    CPlainControl cControl(&cPanel, {}, CControlBinding(5, 6, 7, 8, 9, 10), 0);
    CControlMessage cMessage(CControlBinding(5, 6, 7, 8, 9, 10));
    // Value kind and value are set to show that they play no part in the match.
    cMessage.m_lValueKind = VALUE_GAIN;
    cMessage.m_lValue2 = -300;
    EXPECT_TRUE(cControl.bIsBoundTo(cMessage));
    for (int32_t CControlBinding::*pWord :
         {&CControlBinding::m_lTarget, &CControlBinding::m_lChannel, &CControlBinding::m_lObject,
          &CControlBinding::m_lParameter, &CControlBinding::m_lIndex, &CControlBinding::m_lSubIndex})
    {
        // A fresh copy for each pass, so that exactly one word is off by one.
        CControlMessage cOther = cMessage;
        cOther.*pWord += 1;
        EXPECT_FALSE(cControl.bIsBoundTo(cOther));
    }
    // The last word goes from 10 to 11, so the message that matched above no longer does.
    cControl.vSetBinding(CControlBinding(5, 6, 7, 8, 9, 11));
    EXPECT_FALSE(cControl.bIsBoundTo(cMessage));
}
