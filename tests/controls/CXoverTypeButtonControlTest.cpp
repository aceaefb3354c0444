/*
 * Checks a button that picks a crossover filter type from a popup list. The style chooses which
 * types the list holds, and the popup's place and size follow from the button, the number of
 * entries and the panel's width. A press and release on the button opens the popup and captures
 * the mouse; the next press on an entry sends its type id through the button's binding and closes
 * the popup. The drawing tests then follow the icon, label and list through closed, open, locked
 * and unknown-value states.
 */
#include "controls/CXoverTypeButtonControl.h"

#include "controls/ControlTestSupport.h"
#include "drawing/DrawingPrimitives.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Output 2's low-pass filter type, a 30 x 30 button at (300, 400) on a panel 800 wide.
const CControlBinding kcLowPass(CControlTest::DEVICE_ID, 2, 3, 4, 9, 0);
const CXPRect kcXoverTypeButtonRect{300, 400, 330, 430};

class CXoverTypeButtonControlTest : public CControlTest
{
protected:
    // The popup is kept within the panel's width, so the expected rectangles near the right edge
    // depend on the 800 set here.
    CXoverTypeButtonControlTest() { m_cPanel.vSetPanelSize(800, 600); }

    // The style decides the entries: 0x3000 lists types from 100 up, 0x5000 has type 208 in ninth
    // place, and 0x1000 has none. The panel owns the button.
    CXoverTypeButtonControl& cButton(uint32_t ulStyle, const CXPRect& cRect = kcXoverTypeButtonRect)
    {
        return *m_cPanel.pcAddControl(std::make_unique<CXoverTypeButtonControl>(&m_cPanel, cRect, kcLowPass, nullptr,
                                                                                nullptr, 0xFF811B50, ulStyle));
    }
    static std::vector<int32_t> vecIds(const CXoverTypeButtonControl& cXover)
    {
        std::vector<int32_t> vecIds;
        for (const auto& cEntry : cXover.cGetEntries())
            vecIds.push_back(cEntry.lTypeId);
        return vecIds;
    }
};
} // namespace

TEST_F(CXoverTypeButtonControlTest, The48DbTypesComeAndGoAtTheEndOfTheList)
{
    CXoverTypeButtonControl& cHighPass = cButton(0x3000);
    EXPECT_THAT(vecIds(cHighPass), ElementsAre(100, 101, 102, 103, 104, 105, 106, 107, 108));
    cHighPass.vShow48dBTypes(true);
    // Showing the types a second time must not append them again; the list stays at twelve.
    cHighPass.vShow48dBTypes(true);
    EXPECT_THAT(vecIds(cHighPass), ElementsAre(100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111));
    EXPECT_EQ(cHighPass.cGetEntries().back().strLongName, CXPString("48dB Linkwitz-Riley"));
    cHighPass.vShow48dBTypes(false);
    EXPECT_EQ(vecIds(cHighPass).size(), 9u);
    EXPECT_EQ(cButton(0x5000).cGetEntries()[8].strShortName, CXPString("LR-24"));
    EXPECT_EQ(cButton(0x5000).cGetEntries()[8].lTypeId, 208);
    EXPECT_THAT(vecIds(cButton(0x1000)), IsEmpty());
}

// The popup is 220 wide, centred on the button, and ends 7 above it. Its height is 20 per entry
// plus 20 for the margins: 200 for nine, 260 for twelve. For the button at x 10 the centre is 25,
// so the left edge would be -85 and moves to 0; at x 780 the right edge would be 905 and moves to
// 800.
TEST_F(CXoverTypeButtonControlTest, ThePopupSitsAboveTheButtonWithinThePanel)
{
    struct CCase
    {
        CXPRect cButton;
        bool b48dB;
        CXPRect cPopup;
    };
    const CCase acCases[] = {
        {kcXoverTypeButtonRect, false, {205, 193, 425, 393}},
        {kcXoverTypeButtonRect, true, {205, 133, 425, 393}},
        {{10, 400, 40, 430}, false, {0, 193, 220, 393}},
        {{780, 400, 810, 430}, false, {580, 193, 800, 393}},
    };
    for (const CCase& cCase : acCases)
    {
        CXoverTypeButtonControl& cXover = cButton(0x5000, cCase.cButton);
        cXover.vShow48dBTypes(cCase.b48dB);
        EXPECT_EQ(cXover.cGetPopupRect(), cCase.cPopup);
        // Takes the button away so that the next case does not share the panel with it.
        m_cPanel.vRemoveControl(&cXover);
    }
}

TEST_F(CXoverTypeButtonControlTest, PressReleaseMoveAndPressChoosesATypeWithAnUndoStep)
{
    CXoverTypeButtonControl& cXover = cButton(0x5000);
    vSetValue(kcLowPass, VALUE_MULTIPLE, 203);
    cMouse(cXover, MOUSE_LEFT_DOWN, 310, 410);
    EXPECT_FALSE(cXover.m_bPopupOpen);
    // The area to redraw joins the popup and the button, grown by one pixel: from (205, 193) and
    // (330, 430) to (204, 192) and (426, 431).
    EXPECT_THAT(cMouse(cXover, MOUSE_LEFT_UP, 310, 410), ElementsAre(CXPRect{204, 192, 426, 431}));
    EXPECT_TRUE(cXover.m_bPopupOpen);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), &cXover);
    // Entries start 10 inside the popup and are 20 high, so entry 8 begins at 203 + 8 * 20 = 363.
    EXPECT_EQ(cXover.cGetEntries()[8].cRect, (CXPRect{215, 363, 415, 383}));
    // Pressing inside the popup on no entry does nothing.
    cMouse(cXover, MOUSE_LEFT_DOWN, 206, 200);
    EXPECT_TRUE(cXover.m_bPopupOpen);
    cMouse(cXover, MOUSE_MOVE, 300, 370);
    EXPECT_EQ(cXover.m_lHoverItem, 8);
    // The choice is made on the press; no release is needed to send it or to close the popup.
    cMouse(cXover, MOUSE_LEFT_DOWN, 300, 370);
    EXPECT_FALSE(cXover.m_bPopupOpen);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    ASSERT_EQ(cSent().size(), 1u);
    EXPECT_TRUE(cSent()[0].bEquals(kcLowPass));
    EXPECT_EQ(cSent()[0].m_lValueKind, VALUE_MULTIPLE);
    EXPECT_EQ(cSent()[0].m_lValue, 208);
    EXPECT_EQ(iUndoSteps(), 1);
    // Choosing sends a message but does not itself change the value, which the core still reports
    // as 203.
    EXPECT_EQ(m_cCore.cGetControlValue(CControlMessage(kcLowPass)).m_lValue, 203);
}

TEST_F(CXoverTypeButtonControlTest, APressOutsideAFocusChangeOrAPressOnTheButtonCloses)
{
    CXoverTypeButtonControl& cXover = cButton(0x5000);
    // Each pass opens the popup anew, so the way tried before must have left it closed with the
    // mouse released.
    for (int iWay = 0; iWay < 4; ++iWay)
    {
        cMouse(cXover, MOUSE_LEFT_DOWN, 310, 410);
        cMouse(cXover, MOUSE_LEFT_UP, 310, 410);
        ASSERT_TRUE(cXover.m_bPopupOpen);
        if (iWay == 0)
            cMouse(cXover, MOUSE_LEFT_DOWN, 700, 50);
        else if (iWay == 1)
            EXPECT_EQ(cXover.cLoseFocus(), (CXPRect{204, 192, 426, 431}));
        else if (iWay == 2)
            cMouse(cXover, MOUSE_LEFT_DOWN, 310, 410);
        else
        {
            // Disabled while open, the popup chooses nothing and closes at the next press.
            m_pcDevice->m_bEnabled = false;
            cMouse(cXover, MOUSE_MOVE, 310, 300);
            // The point (310, 300) lies on entry 4, which spans 283 to 303, so an enabled button
            // would have sent its type here.
            cMouse(cXover, MOUSE_LEFT_DOWN, 310, 300);
            m_pcDevice->m_bEnabled = true;
        }
        EXPECT_FALSE(cXover.m_bPopupOpen) << iWay;
        EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr) << iWay;
    }
    EXPECT_THAT(cSent(), IsEmpty());
    m_pcDevice->m_bEnabled = false;
    cMouse(cXover, MOUSE_LEFT_DOWN, 310, 410);
    // With the device disabled, a closed button does not even register the press, so the release
    // opens nothing.
    cMouse(cXover, MOUSE_LEFT_UP, 310, 410);
    EXPECT_FALSE(cXover.m_bPopupOpen);
    EXPECT_FALSE(cXover.m_bPressed);
}

TEST_F(CXoverTypeButtonControlTest, DrawsTheIconLabelAndOpenListUnlessLocked)
{
    for (const char* pchName : {"LPFButtonIcon", "LPFButtonIcon_Glow_Qov"})
        m_cServices.cGraphics().pcAddNamedImage(pchName, 15, 15);
    CXoverTypeButtonControl& cXover = cButton(0x5000);
    vSetValue(kcLowPass, VALUE_MULTIPLE, 208);
    CRecordingGraphicsContext cClosed;
    cXover.vDraw(cClosed, kcXoverTypeButtonRect);
    ASSERT_EQ(cClosed.vecCallsNamed("drawImage").size(), 1u);
    // The icon is centred across the 30 wide button: 300 + (30 - 15) / 2, rounded down to 307.
    EXPECT_EQ(cClosed.vecCallsNamed("drawImage")[0].strDescribe(), "drawImage 307 400 15 15 1 \"LPFButtonIcon\"");
    ASSERT_EQ(cClosed.vecCallsNamed("text").size(), 1u);
    EXPECT_EQ(cClosed.vecCallsNamed("text")[0].strText, "LR-24");

    cXover.cMouseEnter();
    cMouse(cXover, MOUSE_LEFT_DOWN, 310, 410);
    cMouse(cXover, MOUSE_LEFT_UP, 310, 410);
    // This hovers over entry 0, which spans 203 to 223, and the highlight is drawn there.
    cMouse(cXover, MOUSE_MOVE, 300, 215);
    CRecordingGraphicsContext cOpen;
    cXover.vDraw(cOpen, cXover.cGetDrawRect());
    EXPECT_EQ(cOpen.vecCallsNamed("drawImage")[0].strText, "LPFButtonIcon_Glow_Qov");
    const std::vector<std::string> vecCalls = cOpen.vecDescribe();
    // The line runs from the middle of the button's top edge to the popup's bottom edge at 393,
    // joining the two.
    EXPECT_THAT(vecCalls, testing::Contains("moveTo 315.5 400.5"));
    EXPECT_THAT(vecCalls, testing::Contains("lineTo 320.5 393.5"));
    EXPECT_THAT(vecCalls, testing::Contains("fillRect 215 203 200 20"));
    const std::vector<CRecordedCall> vecTexts = cOpen.vecCallsNamed("text");
    // The first text is the button's own label and the other nine are the entries. The hovered
    // entry is black on its highlight, the rest of the list starts in white.
    ASSERT_EQ(vecTexts.size(), 10u);
    EXPECT_EQ(vecTexts[1].strText, "6dB First Order");
    EXPECT_EQ(vecTexts[1].cColour, cCreateRGBColour(0, 0, 0, 1));
    EXPECT_EQ(vecTexts[2].cColour, cCreateRGBColour(1, 1, 1, 1));

    m_pcDevice->m_bLocked = true;
    CRecordingGraphicsContext cLocked;
    cXover.vDraw(cLocked, cXover.cGetDrawRect());
    // The lock hides the label, the icon and the list although the popup was left open.
    EXPECT_THAT(cLocked.vecCallsNamed("text"), IsEmpty());
    EXPECT_THAT(cLocked.vecCallsNamed("drawImage"), IsEmpty());
    // No entry has the value: neither icon nor label.
    m_pcDevice->m_bLocked = false;
    vSetValue(kcLowPass, VALUE_MULTIPLE, 209);
    // Closes the popup first, since its entries would otherwise count as texts.
    cXover.cLoseFocus();
    CRecordingGraphicsContext cUnknown;
    cXover.vDraw(cUnknown, kcXoverTypeButtonRect);
    EXPECT_THAT(cUnknown.vecCallsNamed("text"), IsEmpty());
}
