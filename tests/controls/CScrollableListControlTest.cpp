/*
 * Exercises a scrollable list of fixed-height rows: layout, scrolling, mouse capture, selection,
 * drawing and messages. A small list class supplies the row count and texts, and the fixture
 * places it on a panel; bar, thumb and row rects follow from the list's rect, row count and scroll
 * offset, which the tests set directly. Those rects decide what a press does, and a press on the
 * thumb starts a drag that lasts until the release. After rows are taken away, drawing or clamping
 * brings the selection back into range.
 */
#include "controls/CScrollableListControl.h"

#include "controls/ControlTestSupport.h"
#include "core/CoreMessages.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// A list of numbered rows.
class CNumberList : public CScrollableListControl
{
public:
    using CScrollableListControl::CScrollableListControl;

    // Tests change the length by assigning m_ulRows, which tells the list nothing; hence their own
    // calls of vClampScroll or vDraw afterwards.
    uint32_t ulGetRowCount() override { return m_ulRows; }
    CXPString strGetRowText(uint32_t ulRow) override { return CXPString(std::to_string(ulRow)); }

    uint32_t m_ulRows = 0;
};

// A list 100 wide and 100 high at (10, 20); 20 rows make a content 285 high and a track 70 long.
class CScrollableListControlTest : public CControlTest
{
protected:
    CNumberList& cList(uint32_t ulRows, const CXPRect& cRect = {10, 20, 110, 120})
    {
        // The panel takes ownership, so the reference returned is good only while the panel keeps
        // the control.
        CNumberList* pcList =
            m_cPanel.pcAddControl(std::make_unique<CNumberList>(&m_cPanel, cRect, CControlBinding(), 0));
        pcList->m_ulRows = ulRows;
        return *pcList;
    }
};
} // namespace

TEST_F(CScrollableListControlTest, RowsAre14HighUnderA2PixelInsetAndNarrowWhenTheBarShows)
{
    CNumberList& cShort = cList(3);
    // Content is 14 per row plus 5: 3 x 14 + 5 = 47, and 5 x 14 + 5 = 75 fits the second list
    // exactly.
    EXPECT_EQ(cShort.ulGetContentHeight(), 47u);
    EXPECT_FALSE(cShort.bNeedsScrollBar());
    EXPECT_EQ(cShort.cCalcRowRect(0), (CXPRect{11, 22, 109, 36}));
    EXPECT_EQ(cShort.cCalcRowRect(2), (CXPRect{11, 50, 109, 64}));

    // Content exactly as high as the control shows no bar; one row more does.
    CNumberList& cExact = cList(5, {0, 0, 100, 75});
    EXPECT_FALSE(cExact.bNeedsScrollBar());
    cExact.m_ulRows = 6;
    EXPECT_TRUE(cExact.bNeedsScrollBar());
    // The bar takes 15 off the right: 100 - 1 - 15 = 84. An offset only moves rows up: below, row
    // 1 starts at 2 + 14 - 10 = 6.
    EXPECT_EQ(cExact.cCalcRowRect(0), (CXPRect{1, 2, 84, 16}));
    cExact.m_lScrollOffset = 10;
    EXPECT_EQ(cExact.cCalcRowRect(1), (CXPRect{1, 6, 84, 20}));
}

TEST_F(CScrollableListControlTest, TheBarHasArrowBoxesAThumbAndPageAreas)
{
    CNumberList& cLong = cList(20);
    // The bar is 15 wide and its arrow boxes 15 high, which leaves the track from y 35 to 105.
    EXPECT_EQ(cLong.cGetScrollBarRect(), (CXPRect{95, 20, 110, 120}));
    EXPECT_EQ(cLong.cGetUpArrowRect(), (CXPRect{95, 20, 110, 35}));
    EXPECT_EQ(cLong.cGetDownArrowRect(), (CXPRect{95, 105, 110, 120}));
    // Thumb: trunc(100 / 285 x 70) = 24 long; at offset 100 it starts trunc(100 / 285 x 70) = 24 down the track.
    EXPECT_EQ(cLong.cGetThumbRect(), (CXPRect{96, 35, 109, 59}));
    cLong.m_lScrollOffset = 100;
    EXPECT_EQ(cLong.cGetThumbRect(), (CXPRect{96, 59, 109, 83}));
    EXPECT_EQ(cLong.cGetPageUpRect(), (CXPRect{95, 35, 109, 59}));
    EXPECT_EQ(cLong.cGetPageDownRect(), (CXPRect{96, 83, 110, 105}));
}

TEST_F(CScrollableListControlTest, ArrowsPagesWheelAndDragStayWithinTheContent)
{
    // The largest offset is 285 - 100 = 185. An arrow steps one row of 14, so 180 stops at 185; a
    // page area steps the list's height of 100; the wheel steps its own amount. At offset 150 the
    // thumb starts trunc(150 / 285 x 70) = 36 down, at y 71, so a press at y 40 lies above it and
    // pages up to 50.
    CNumberList& cLong = cList(20);
    struct CCase
    {
        int32_t lType;
        CXPPoint cPoint;
        int32_t lWheel;
        int32_t lStart;
        int32_t lExpected;
    };
    // The wheel turned towards the user (a negative amount) scrolls towards the end, turned away towards the top.
    const CCase acCases[] = {
        {MOUSE_LEFT_DOWN, {100, 25}, 0, 10, 0},     {MOUSE_LEFT_DOWN, {100, 25}, 0, 15, 1},
        {MOUSE_LEFT_DOWN, {100, 110}, 0, 180, 185}, {MOUSE_LEFT_DOWN, {100, 100}, 0, 0, 100},
        {MOUSE_LEFT_DOWN, {100, 100}, 0, 120, 185}, {MOUSE_LEFT_DOWN, {100, 40}, 0, 150, 50},
        {MOUSE_WHEEL, {50, 50}, -30, 170, 185},     {MOUSE_WHEEL, {50, 50}, 50, 30, 0},
        {MOUSE_DOUBLE_CLICK, {100, 110}, 0, 0, 14}, {MOUSE_DOUBLE_CLICK, {50, 110}, 0, 40, 40},
    };
    for (const CCase& cCase : acCases)
    {
        cLong.m_lScrollOffset = cCase.lStart;
        std::vector<CXPRect> vecRects;
        cLong.vMouseEvent(cCase.lType, cCase.cPoint, 0, vecRects, cCase.lWheel);
        EXPECT_EQ(cLong.m_lScrollOffset, cCase.lExpected) << cCase.lType << " at " << cCase.cPoint.y;
        // A redraw is asked for only when the offset really moved.
        EXPECT_EQ(vecRects.size(), cCase.lStart == cCase.lExpected ? 0u : 1u);
        // No case sends a release, so a press would leave the mouse captured for the next case.
        m_cPanel.vSetCaptureControl(nullptr);
    }

    // A drag of 10 moves the offset by trunc(10 x 285 / 70) = 40, and never past the end.
    cLong.m_lScrollOffset = 0;
    // y 40 is on the thumb (35 to 59), so the press just takes hold of it. The moves count
    // although x 30 lies off the bar.
    EXPECT_THAT(cMouse(cLong, MOUSE_LEFT_DOWN, 100, 40), IsEmpty());
    EXPECT_TRUE(cLong.m_bThumbDragging);
    cMouse(cLong, MOUSE_MOVE, 30, 50);
    EXPECT_EQ(cLong.m_lScrollOffset, 40);
    cMouse(cLong, MOUSE_MOVE, 30, 400);
    EXPECT_EQ(cLong.m_lScrollOffset, 185);
    cMouse(cLong, MOUSE_MOVE, 30, -400);
    EXPECT_EQ(cLong.m_lScrollOffset, 0);
    EXPECT_THAT(cMouse(cLong, MOUSE_LEFT_UP, 30, 0), ElementsAre(cLong.m_cRect));
    EXPECT_FALSE(cLong.m_bThumbDragging);

    // Rows taken away during a drag take the bar with them; the release still ends the drag, so the rows answer
    // presses again.
    cMouse(cLong, MOUSE_LEFT_DOWN, 100, 40);
    ASSERT_TRUE(cLong.m_bThumbDragging);
    // Two rows need 33 of the 100, so the bar is gone; a release that first asked for the bar
    // would leave the list dragging and the mouse captured.
    cLong.m_ulRows = 2;
    cLong.vClampScroll();
    EXPECT_THAT(cMouse(cLong, MOUSE_LEFT_UP, 30, 0), ElementsAre(cLong.m_cRect));
    EXPECT_FALSE(cLong.m_bThumbDragging);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
}

TEST_F(CScrollableListControlTest, ALeftPressAnywhereCapturesTheMouseUntilTheRelease)
{
    CNumberList& cShort = cList(2);
    EXPECT_THAT(cMouse(cShort, MOUSE_LEFT_DOWN, 50, 50), IsEmpty());
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), &cShort);
    // Far outside the list, where a captured mouse may well be let go: the position must not
    // matter.
    cMouse(cShort, MOUSE_LEFT_UP, 500, 500);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    // Double clicks and right presses change no capture.
    cMouse(cShort, MOUSE_DOUBLE_CLICK, 50, 50);
    cMouse(cShort, MOUSE_RIGHT_DOWN, 50, 50);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
}

TEST_F(CScrollableListControlTest, SelectionAndOffsetAreBroughtBackIntoRange)
{
    CNumberList& cLong = cList(20);
    cLong.vSetSelectedRow(7);
    EXPECT_EQ(cLong.m_ulSelectedRow, 7u);
    cLong.vSetSelectedRow(20);
    EXPECT_EQ(cLong.m_ulSelectedRow, 0u);
    cLong.vSetSelectedRow(-1);
    EXPECT_EQ(cLong.m_ulSelectedRow, 0u);

    // Fewer rows: drawing moves the selection to the last row, clamping moves it to row 0.
    cLong.vSetSelectedRow(15);
    cLong.m_lScrollOffset = 150;
    cLong.m_ulRows = 10;
    // Drawing has to come before clamping here, as clamping would already have sent row 15 to row
    // 0. The offset limit for 10 rows is 145 - 100 = 45.
    cLong.vDraw(m_cContext, cLong.m_cRect);
    EXPECT_EQ(cLong.m_ulSelectedRow, 9u);
    cLong.vClampScroll();
    EXPECT_EQ(cLong.m_lScrollOffset, 45);
    cLong.m_ulSelectedRow = 12;
    cLong.vClampScroll();
    EXPECT_EQ(cLong.m_ulSelectedRow, 0u);
    cLong.m_lScrollOffset = -3;
    cLong.vClampScroll();
    EXPECT_EQ(cLong.m_lScrollOffset, 0);

    // An empty list: content 5 high, drawing leaves the selection, clamping sets it to 0.
    cLong.m_ulRows = 0;
    cLong.m_ulSelectedRow = 4;
    EXPECT_EQ(cLong.ulGetContentHeight(), 5u);
    cLong.vDraw(m_cContext, cLong.m_cRect);
    EXPECT_EQ(cLong.m_ulSelectedRow, 4u);
    cLong.vClampScroll();
    EXPECT_EQ(cLong.m_ulSelectedRow, 0u);
}

TEST_F(CScrollableListControlTest, DrawsTheFrameTheRowsWithTheSelectionAndTheBar)
{
    CNumberList& cLong = cList(20);
    cLong.vSetSelectedRowColour(0xFF811B50);
    cLong.m_cTextColour = CXPColour{255, 255, 255, 255};
    cLong.vSetSelectedRow(1);
    cLong.vDraw(m_cContext, cLong.m_cRect);
    const std::vector<std::string> vecCalls = m_cContext.vecDescribe();
    EXPECT_EQ(vecCalls[0], "save");
    EXPECT_EQ(vecCalls[1], "clipToRect 10 20 100 100");
    EXPECT_EQ(m_cContext.vecCallsNamed("strokeRect")[0].strDescribe(), "strokeRect 10.5 20.5 99 99");
    EXPECT_EQ(m_cContext.vecCallsNamed("strokeRect")[0].cState.dLineWidth, 4.0);
    // The selected row's bar: (11 + 1.5, 36 + 0.5) and 3 narrower, 1 lower than the row.
    const std::vector<CRecordedCall> vecFills = m_cContext.vecCallsNamed("fillRect");
    EXPECT_EQ(vecFills[1].strDescribe(), "fillRect 12.5 36.5 80 13");
    // The colour reads as alpha, red, green, blue from the top byte down.
    EXPECT_EQ(vecFills[1].cState.cFillColour, (CDrawColour{0x81 / 255.0, 0x1B / 255.0, 0x50 / 255.0, 1.0}));
    EXPECT_EQ(m_cContext.pcFindText("1")->strDescribe(), "text 11 36 83 14 12 \"1\"");
    EXPECT_EQ(m_cContext.pcFindText("1")->lFlags, 0xA1);
    // Rows out of view are drawn too: about seven of the 20 fit, and the clip hides the others.
    EXPECT_EQ(m_cContext.vecTexts().size(), 20u);
    // The bar's outline, the two arrow boxes, their glyphs and the thumb.
    EXPECT_EQ(m_cContext.vecCallsNamed("strokeRect")[1].strDescribe(), "strokeRect 95.5 20.5 15 100");
    EXPECT_THAT(m_cContext.vecCallsNamed("moveTo")[0].vecNumbers, ElementsAre(98.5, 31.5));
    // The thumb is the last fill, so the bar lies over the rows.
    EXPECT_EQ(vecFills.back().strDescribe(), "fillRect 96 35 13 24");
    EXPECT_EQ(vecCalls.back(), "restore");
}

TEST_F(CScrollableListControlTest, ATinyListHasNoTrackYetScrollsAndDrawsWithoutDividingByZero)
{
    // 30 high: the arrows take the whole bar and the thumb has no room.
    CNumberList& cTiny = cList(20, {0, 0, 100, 30});
    EXPECT_EQ(cTiny.cGetThumbRect(), (CXPRect{86, 15, 99, 15}));
    cMouse(cTiny, MOUSE_LEFT_DOWN, 90, 15);
    // A drag is scaled by content over track length, and the track is 0 long here: the offset has
    // to stay put.
    cMouse(cTiny, MOUSE_MOVE, 90, 500);
    EXPECT_EQ(cTiny.m_lScrollOffset, 0);
    cMouse(cTiny, MOUSE_LEFT_UP, 90, 500);
    cTiny.vDraw(m_cContext, cTiny.m_cRect);

    // A very long list keeps a thumb that can be grabbed, and it stays on the track at the end.
    CNumberList& cHuge = cList(100000);
    EXPECT_EQ(cHuge.cGetThumbRect().bottom - cHuge.cGetThumbRect().top, 8);
    // The thumb's length is held at 8, as 100 / 1400005 x 70 truncates to 0. Placed by proportion
    // alone it would start 69 down the track, at y 104, and end at 112; it is held at 97 to end
    // with the track at 105.
    cHuge.m_lScrollOffset = static_cast<int32_t>(cHuge.ulGetContentHeight()) - 100;
    EXPECT_EQ(cHuge.cGetThumbRect(), (CXPRect{96, 97, 109, 105}));
}

TEST_F(CScrollableListControlTest, ChangesAndLeavingRedrawTheListOnlyWhileItShows)
{
    CNumberList& cShown = cList(3);
    CControlMessage cChange(CControlBinding(DEVICE_ID, 0, 0, 44, 0, 0));
    EXPECT_TRUE(cShown.cParameterChanged(cChange).bIsEmpty());
    cChange.m_lValueKind = VALUE_MULTIPLE;
    EXPECT_EQ(cShown.cParameterChanged(cChange), (CXPRect{10, 20, 110, 120}));
    cShown.vSetVisible(false);
    EXPECT_TRUE(cShown.cParameterChanged(cChange).bIsEmpty());

    // Leaving takes no account of visibility: the list is still hidden here, and its rect comes
    // back all the same.
    cShown.m_bHover = true;
    EXPECT_EQ(cShown.cMouseLeave(), (CXPRect{10, 20, 110, 120}));
    EXPECT_FALSE(cShown.m_bHover);
}

TEST_F(CScrollableListControlTest, BoundOnlyToAllSixWordsOfItsBinding)
{
    CNumberList& cBound = cList(1);
    cBound.vSetBinding(CControlBinding(DEVICE_ID, 2, 0, 44, 3, 4));
    // Each binding differs from the list's in exactly one word, so a comparison that skipped a
    // word would accept one of them.
    for (const CControlBinding& cOther :
         {CControlBinding(DEVICE_ID + 1, 2, 0, 44, 3, 4), CControlBinding(DEVICE_ID, 1, 0, 44, 3, 4),
          CControlBinding(DEVICE_ID, 2, 1, 44, 3, 4), CControlBinding(DEVICE_ID, 2, 0, 45, 3, 4),
          CControlBinding(DEVICE_ID, 2, 0, 44, 0, 4), CControlBinding(DEVICE_ID, 2, 0, 44, 3, 0)})
        EXPECT_FALSE(cBound.bIsBoundTo(CControlMessage(cOther)));
    EXPECT_TRUE(cBound.bIsBoundTo(CControlMessage(CControlBinding(DEVICE_ID, 2, 0, 44, 3, 4))));
}

TEST_F(CScrollableListControlTest, AnEditedNameIsSentAsTextAndTheListIsRedrawnThroughTheQueue)
{
    CNumberList& cEdited = cList(3);
    // The message goes to the binding passed in, not to the list's own, which is empty here; its
    // index 2 names the row edited.
    cEdited.vSendEditedText(CControlBinding(DEVICE_ID, 0, 0, 48, 2, 0), "Stage");
    ASSERT_EQ(cSent().size(), 1u);
    EXPECT_EQ(cSent()[0].m_lParameter, 48);
    EXPECT_EQ(cSent()[0].m_lIndex, 2);
    EXPECT_EQ(cSent()[0].m_lValueKind, VALUE_STRING);
    EXPECT_EQ(cSent()[0].m_strText, CXPString("Stage"));

    // The redraw is only queued by the call above, so it reaches the window once the queue has
    // run. Other events may be recorded there as well, hence the filter by code and panel.
    m_cServices.cQueue().ulRunPending();
    std::vector<CXPRect> cRedrawn;
    for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
        if (cEvent.ulCode == CORE_MESSAGE_REDRAW_PANEL_RECT && cEvent.ulData1 == m_cPanel.ulGetPanelID())
            cRedrawn.push_back(std::any_cast<CXPRect>(cEvent.cData));
    EXPECT_THAT(cRedrawn, ElementsAre(CXPRect{10, 20, 110, 120}));
}
