/*
 * Exercises CComboBoxControl through its whole cycle: a press opens the list and takes the panel's
 * mouse capture, moves set the hovered row, and the next press chooses that row or closes the
 * list. The tests check the geometry of the rows, the messages and undo steps a choice leaves, and
 * that each way of closing gives the capture back. A list is hovered before it is pressed, since
 * the press acts on the row under the mouse.
 */
#include "controls/CComboBoxControl.h"

#include "controls/ControlTestSupport.h"
#include "drawing/DrawingPrimitives.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// A mode list 100 x 20 at (10, 30) of a panel 200 high; the arrow box is (90, 30) to (110, 50).
const CControlBinding kcMode(CControlTest::DEVICE_ID, 1, 5, 8, 0, 0);
const CXPRect kcComboBoxRect{10, 30, 110, 50};

class CComboBoxControlTest : public CControlTest
{
protected:
    // The height decides whether a list without a fixed direction fits below its box.
    CComboBoxControlTest() { m_cPanel.vSetPanelSize(300, 200); }

    // Adds a selector with four items whose values, 1, 2, 4 and 8, differ from their row numbers 0
    // to 3, so a test would notice a row sent in place of its value.
    CComboBoxControl& cCombo(uint32_t ulStyle, const CXPRect& cRect = kcComboBoxRect)
    {
        CComboBoxControl& cMode =
            *m_cPanel.pcAddControl(std::make_unique<CComboBoxControl>(&m_cPanel, cRect, kcMode, 0xFF811B50, ulStyle));
        for (const auto& [pchText, lValue] : {std::pair{"Boost Above", 1}, std::pair{"Cut Above", 2},
                                              std::pair{"Boost Below", 4}, std::pair{"Cut Below", 8}})
            cMode.vAddItem(pchText, lValue);
        return cMode;
    }

    // The texts of one draw over all that the control covers at the moment: the chosen item while
    // closed, the rows while open.
    std::vector<std::string> vecTexts(CComboBoxControl& cMode)
    {
        CRecordingGraphicsContext cContext;
        cMode.vDraw(cContext, cMode.cGetDrawRect());
        std::vector<std::string> vecTexts;
        for (const CRecordedCall& cCall : cContext.vecCallsNamed("text"))
            vecTexts.push_back(cCall.strText);
        return vecTexts;
    }
};
} // namespace

TEST_F(CComboBoxControlTest, RowsLieBelowOrAboveTheBoxAsTheStyleAndThePanelSay)
{
    struct CCase
    {
        uint32_t ulStyle;
        CXPRect cRect;
        bool bUpward;
        CXPRect cList;
        CXPRect cRow0;
        CXPRect cRow3;
    };
    // The list rect takes in the box's own row and four rows of 20, 100 in all, and stops at 90,
    // before the arrow column. Opening downward, row 0 follows the box at 50; opening upward, rows
    // are counted away from the box, so row 3 is the topmost. Style 2 goes upward even where that
    // passes the panel's top, to -50.
    const CCase acCases[] = {
        {1, kcComboBoxRect, false, {10, 30, 90, 130}, {10, 50, 90, 70}, {10, 110, 90, 130}},
        {2, kcComboBoxRect, true, {10, -50, 90, 50}, {10, 10, 90, 30}, {10, -50, 90, -30}},
        {0, kcComboBoxRect, false, {10, 30, 90, 130}, {10, 50, 90, 70}, {10, 110, 90, 130}},
        // 120 + 5 x 20 passes the panel's 200.
        {0, {10, 120, 110, 140}, true, {10, 40, 90, 140}, {10, 100, 90, 120}, {10, 40, 90, 60}},
    };
    for (const CCase& cCase : acCases)
    {
        CComboBoxControl& cMode = cCombo(cCase.ulStyle, cCase.cRect);
        // Draws once before the direction and rects are read; the texts themselves are not needed.
        vecTexts(cMode);
        EXPECT_EQ(cMode.m_bOpensUpward, cCase.bUpward) << cCase.ulStyle;
        EXPECT_EQ(cMode.cGetListRect(), cCase.cList) << cCase.ulStyle;
        EXPECT_EQ(cMode.cGetItemRect(0), cCase.cRow0) << cCase.ulStyle;
        EXPECT_EQ(cMode.cGetItemRect(3), cCase.cRow3) << cCase.ulStyle;
        // Takes the selector off before the next case adds its own; cMode must not be used after
        // this.
        m_cPanel.vRemoveControl(&cMode);
    }
}

TEST_F(CComboBoxControlTest, OpeningMovingAndPressingChoosesAnItemAndCloses)
{
    CComboBoxControl& cMode = cCombo(1);
    vSetValue(kcMode, VALUE_MULTIPLE, 2);
    EXPECT_THAT(vecTexts(cMode), ElementsAre("Cut Above"));
    // The press opens the list over the other controls.
    EXPECT_THAT(cMouse(cMode, MOUSE_LEFT_DOWN, 100, 40), ElementsAre(CXPRect{9, 29, 91, 131}));
    // The capture brings the list the mouse events that fall on controls beneath its rows.
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), &cMode);
    EXPECT_THAT(vecTexts(cMode), ElementsAre("Boost Above", "Cut Above", "Boost Below", "Cut Below"));
    // The box's own row holds no item: pressing there keeps the list open.
    cMouse(cMode, MOUSE_MOVE, 20, 40);
    cMouse(cMode, MOUSE_LEFT_DOWN, 20, 40);
    EXPECT_TRUE(cMode.m_bOpen);
    cMouse(cMode, MOUSE_MOVE, 20, 95);
    // Rows start at 50 and are 20 high, so y 95 falls in row 2, which spans 90 to 110.
    EXPECT_EQ(cMode.m_lHoverItem, 2);
    // Moving over the arrow column leaves the hovered row as it was.
    EXPECT_THAT(cMouse(cMode, MOUSE_MOVE, 100, 60), IsEmpty());
    cMouse(cMode, MOUSE_LEFT_DOWN, 20, 95);
    EXPECT_FALSE(cMode.m_bOpen);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    ASSERT_EQ(cSent().size(), 1u);
    EXPECT_TRUE(cSent()[0].bEquals(kcMode));
    EXPECT_EQ(cSent()[0].m_lValueKind, VALUE_MULTIPLE);
    // The value of row 2, "Boost Below", not its row number.
    EXPECT_EQ(cSent()[0].m_lValue, 4);
}

// A choice that changes the value is one undo step; the same choice again, or a choice of a selector that only
// moves about the panel, records none.
TEST_F(CComboBoxControlTest, AChoiceIsOneUndoStepThatUndoAndRedoReplay)
{
    CComboBoxControl& cMode = cCombo(1);
    vSetValue(kcMode, VALUE_MULTIPLE, 2);
    // Row 2, "Boost Below", lies from 90 to 110.
    const auto fnChooseBoostBelow = [&](CComboBoxControl& cCombo)
    {
        cMouse(cCombo, MOUSE_LEFT_DOWN, 20, 40);
        cMouse(cCombo, MOUSE_MOVE, 20, 95);
        cMouse(cCombo, MOUSE_LEFT_DOWN, 20, 95);
    };
    const auto fnValue = [&] { return m_cCore.cGetControlValue(CControlMessage(kcMode)).m_lValue; };
    fnChooseBoostBelow(cMode);
    // The value is already 4, so this choice adds no step and the single undo below empties the
    // history.
    fnChooseBoostBelow(cMode);
    EXPECT_EQ(fnValue(), 4);
    m_cCore.vUndo(1);
    EXPECT_EQ(fnValue(), 2);
    EXPECT_FALSE(m_cCore.bCanUndo());
    m_cCore.vRedo(1);
    EXPECT_EQ(fnValue(), 4);

    m_cPanel.vRemoveControl(&cMode);
    // The redo above left a step that can be undone, which would hide whether the next choice
    // records one.
    m_cCore.vClearUndoRedo();
    vSetValue(kcMode, VALUE_MULTIPLE, 2);
    fnChooseBoostBelow(cCombo(1 | CComboBoxControl::STYLE_NO_UNDO));
    EXPECT_EQ(fnValue(), 4);
    EXPECT_FALSE(m_cCore.bCanUndo());
}

TEST_F(CComboBoxControlTest, APressOutsideOrLosingTheFocusClosesWithoutSending)
{
    CComboBoxControl& cMode = cCombo(1);
    vSetValue(kcMode, VALUE_MULTIPLE, 1);
    cMouse(cMode, MOUSE_LEFT_DOWN, 20, 40);
    // Row 0 is hovered, so there would be an item to send if the next press counted as a choice.
    cMouse(cMode, MOUSE_MOVE, 20, 60);
    // The arrow box lies outside the open list.
    cMouse(cMode, MOUSE_LEFT_DOWN, 100, 40);
    EXPECT_FALSE(cMode.m_bOpen);
    cMouse(cMode, MOUSE_LEFT_DOWN, 20, 40);
    // The repaint covers the open list widened by 1 on each side: (10, 30) to (90, 130) becomes
    // (9, 29) to (91, 131). Once closed, it is just the box.
    EXPECT_EQ(cMode.cLoseFocus(), (CXPRect{9, 29, 91, 131}));
    EXPECT_FALSE(cMode.m_bOpen);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    EXPECT_EQ(cMode.cLoseFocus(), kcComboBoxRect);
    EXPECT_THAT(cSent(), IsEmpty());

    // Disabled while open, the list chooses nothing and closes at the next press, letting the mouse go.
    cMouse(cMode, MOUSE_LEFT_DOWN, 20, 40);
    cMouse(cMode, MOUSE_MOVE, 20, 60);
    m_pcDevice->m_bEnabled = false;
    cMouse(cMode, MOUSE_LEFT_DOWN, 20, 60);
    EXPECT_FALSE(cMode.m_bOpen);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    EXPECT_THAT(cSent(), IsEmpty());
}

TEST_F(CComboBoxControlTest, AListDisabledWhileOpenClosesOnAPressWithoutSending)
{
    CComboBoxControl& cMode = cCombo(1);
    vSetValue(kcMode, VALUE_MULTIPLE, 1);
    // A press on the hovered row or anywhere else on the panel closes it and hands the panel's mouse back.
    for (const CXPPoint& cPoint : {CXPPoint{20, 80}, CXPPoint{250, 150}})
    {
        // Enabled again for each pass, because a disabled box would not open.
        m_pcDevice->m_bEnabled = true;
        cMouse(cMode, MOUSE_LEFT_DOWN, 20, 40);
        cMouse(cMode, MOUSE_MOVE, 20, 80);
        m_pcDevice->m_bEnabled = false;
        // The first point lies in row 1, which is hovered, the second outside the list; both have
        // the same result.
        EXPECT_THAT(cMouse(cMode, MOUSE_LEFT_DOWN, cPoint.x, cPoint.y), ElementsAre(CXPRect{9, 29, 91, 131}));
        EXPECT_FALSE(cMode.m_bOpen);
        EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    }
    EXPECT_THAT(cSent(), IsEmpty());
}

TEST_F(CComboBoxControlTest, TextValuesUnknownValuesLocksAndDisabledBoxes)
{
    CComboBoxControl& cMode = cCombo(1);
    // 3 is the value of no item, so the box stays without text.
    vSetValue(kcMode, VALUE_MULTIPLE, 3);
    EXPECT_THAT(vecTexts(cMode), IsEmpty());
    vSetValue(kcMode, VALUE_MULTIPLE, -1);
    cMouse(cMode, MOUSE_LEFT_DOWN, 20, 40);
    EXPECT_THAT(vecTexts(cMode), IsEmpty());
    // Lies outside the box and the panel, so that no open list is carried into the next part.
    cMouse(cMode, MOUSE_LEFT_DOWN, 300, 300);

    CControlMessage cName(kcMode);
    cName.vSetText(kcMode, "Custom");
    m_pcDevice->vSetValue(cName);
    // A text value is shown as it is, even if no item has that text.
    EXPECT_THAT(vecTexts(cMode), ElementsAre("Custom"));
    // Row 0 of a text list sends no text; another row its own.
    for (int32_t lY : {60, 80})
    {
        cMouse(cMode, MOUSE_LEFT_DOWN, 20, 40);
        cMouse(cMode, MOUSE_MOVE, 20, lY);
        cMouse(cMode, MOUSE_LEFT_DOWN, 20, lY);
    }
    ASSERT_EQ(cSent().size(), 2u);
    EXPECT_EQ(cSent()[0].m_lValueKind, VALUE_STRING);
    // Row 0 is "Boost Above", but what goes out is an empty text.
    EXPECT_EQ(cSent()[0].m_strText, CXPString(""));
    EXPECT_EQ(cSent()[1].m_strText, CXPString("Cut Above"));

    m_pcDevice->m_bLocked = true;
    EXPECT_THAT(vecTexts(cMode), IsEmpty());
    // Unlocked again, so that what follows shows the effect of disabling alone.
    m_pcDevice->m_bLocked = false;
    m_pcDevice->m_bEnabled = false;
    CRecordingGraphicsContext cContext;
    cMode.vDraw(cContext, kcComboBoxRect);
    EXPECT_EQ(cContext.vecCallsNamed("strokeRect")[0].cState.cStrokeColour,
              cCreateRGBColour(127 / 255.0, 127 / 255.0, 127 / 255.0, 1));
    EXPECT_THAT(cMouse(cMode, MOUSE_LEFT_DOWN, 20, 40), IsEmpty());
    EXPECT_FALSE(cMode.m_bOpen);
}

TEST_F(CComboBoxControlTest, DrawsTheOutlinesTheArrowAndTheHoveredRow)
{
    CComboBoxControl& cMode = cCombo(1);
    vSetValue(kcMode, VALUE_MULTIPLE, 1);
    cMouse(cMode, MOUSE_LEFT_DOWN, 20, 40);
    cMouse(cMode, MOUSE_MOVE, 20, 60);
    CRecordingGraphicsContext cContext;
    cMode.vDraw(cContext, cMode.cGetDrawRect());
    const std::vector<std::string> vecCalls = cContext.vecDescribe();
    // Fill and outline of the open list span the box's row and the four rows, 80 wide without the
    // arrow column; the box and the arrow column get outlines of their own.
    EXPECT_THAT(vecCalls, testing::Contains("fillRect 10 30 80 100"));
    EXPECT_THAT(vecCalls, testing::Contains("strokeRect 10.5 30.5 100 20"));
    EXPECT_THAT(vecCalls, testing::Contains("strokeRect 90.5 30.5 20 20"));
    EXPECT_THAT(vecCalls, testing::Contains("strokeRect 10.5 30.5 80 100"));
    EXPECT_THAT(vecCalls, testing::Contains("moveTo 97.5 37.5"));
    EXPECT_THAT(vecCalls, testing::Contains("lineTo 100.5 43.5"));
    // Hovered row 0 covers (10, 50) to (90, 70); the fill leaves 1 free on each side, so it is 78
    // x 18.
    EXPECT_THAT(vecCalls, testing::Contains("fillRect 11 51 78 18"));
}
