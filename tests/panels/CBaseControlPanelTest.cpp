/*
 * Drives a control panel with fake controls and a fake view, and checks which control each draw,
 * mouse, key or parameter call reaches and which rectangles come back for redrawing. The fixture's
 * controls write what happens to them into one shared log, so a single expectation can check the
 * order of calls across controls. A fixture test sets up state, often drops the log entries this
 * made with cTakeLog, acts, and then compares the new entries. Focus depends on the tab order,
 * which starts empty, so tests about focus fill it first. Tests without the fixture use a panel
 * that has no core.
 */
#include "panels/CBaseControlPanel.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "support/CFakeControl.h"
#include "support/CFakePanelView.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"

#include <any>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class CPanel : public CBaseControlPanel
{
public:
    using CBaseControlPanel::CBaseControlPanel;
    // Inherited constructors do not include a default one, so it is written out here. The null
    // core serves the tests that need neither parameters nor services.
    CPanel() : CBaseControlPanel(nullptr) {}
    CXPString strGetTitle() override { return "Panel"; }
};

// A panel of the core with three side-by-side controls A, B and C (A at x 0..10, B at 20..30, C at 40..50).
class CBaseControlPanelTest : public testing::Test
{
protected:
    // The order of adding matters: where controls overlap, the one added first gets the mouse
    // event. The tab order stays empty, because some tests check the panel without one.
    CBaseControlPanelTest()
    {
        m_pcA = pcAdd("A", {0, 0, 10, 10});
        m_pcB = pcAdd("B", {20, 0, 30, 10});
        m_pcC = pcAdd("C", {40, 0, 50, 10});
    }

    CFakeControl* pcAdd(const std::string& strName, const CXPRect& cRect, const CControlBinding& cBinding = {})
    {
        // The panel takes ownership of the control, and the returned pointer only observes it. The
        // control gets the fixture's log, so entries of different controls stand in the order they
        // happened.
        return m_cPanel.pcAddControl(std::make_unique<CFakeControl>(&m_cPanel, strName, cRect, m_vecLog, cBinding));
    }

    // Sends one event and returns only the rectangles that this event appended. In the log the
    // type is the first number after "mouse": 1 and 2 are left down and up, 3 and 4 right down and
    // up, 5 a move, 6 the wheel and 7 a double click.
    std::vector<CXPRect> cMouse(int32_t lType, int32_t lX, int32_t lY)
    {
        std::vector<CXPRect> vecRects;
        m_cPanel.vMouseEvent(lType, CXPPoint{lX, lY}, 0, vecRects, 0);
        return vecRects;
    }

    std::vector<CXPRect> cKey(int32_t lKey)
    {
        std::vector<CXPRect> vecRects;
        m_cPanel.vKeyEvent(lKey, 0, vecRects);
        return vecRects;
    }

    // Empties the log as it returns it, so the next expectation sees only what happened since.
    // Called without using the result, it drops the entries of a test's set-up.
    std::vector<std::string> cTakeLog() { return std::exchange(m_vecLog, {}); }

    void vTabOrderABC()
    {
        for (CBaseControl* pcControl : {m_pcA, m_pcB, m_pcC})
            m_cPanel.vAddToTabOrder(pcControl);
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    // Must be declared before the panel: members are destroyed in reverse order, so the controls
    // the panel owns go while the log and the core still exist.
    std::vector<std::string> m_vecLog;
    CPanel m_cPanel{&m_cCore};
    CFakeControl* m_pcA;
    CFakeControl* m_pcB;
    CFakeControl* m_pcC;
};

// These repeat the rectangles given in the fixture's constructor and must change with them. The
// four numbers are left, top, right and bottom.
const CXPRect kcRectA{0, 0, 10, 10};
const CXPRect kcRectB{20, 0, 30, 10};
const CXPRect kcRectC{40, 0, 50, 10};
} // namespace

TEST(CBaseControlPanel, ClosingAPanelOpenInItsOwnWindowClosesItAndForgetsTheView)
{
    CFakePanelView cView;
    CPanel cPanel;
    EXPECT_FALSE(cPanel.m_bOpenInWindow);
    cPanel.vSetView(&cView);
    cPanel.m_bOpenInWindow = true;
    cPanel.vCloseWindow();
    EXPECT_EQ(cView.m_iCloseCount, 1);
    EXPECT_FALSE(cPanel.m_bOpenInWindow);
    EXPECT_EQ(cPanel.pcGetView(), nullptr);
    // A second close must not reach the view again: the first one cleared both the flag and the
    // view pointer.
    cPanel.vCloseWindow();
    EXPECT_EQ(cView.m_iCloseCount, 1);
}

TEST(CBaseControlPanel, OnlyAPanelOpenInItsOwnWindowRaisesIt)
{
    CFakePanelView cView;
    CPanel cPanel;
    cPanel.vRaiseWindow();
    cPanel.vSetView(&cView);
    // Having a view is not enough, since a panel hosted elsewhere has one too. The view is asked
    // to raise its window only once the flag is set as well.
    cPanel.vRaiseWindow();
    EXPECT_EQ(cView.m_iRaiseCount, 0);
    cPanel.m_bOpenInWindow = true;
    cPanel.vRaiseWindow();
    EXPECT_EQ(cView.m_iRaiseCount, 1);
}

// Closing needs both the flag and a view. With only a view, the view is kept and not closed; with
// only the flag, the flag stays set.
TEST(CBaseControlPanel, ClosingAPanelNotOpenInItsOwnWindowDoesNothing)
{
    CFakePanelView cView;
    CPanel cHosted, cOpenWithoutView;
    cHosted.vSetView(&cView);
    cHosted.vCloseWindow();
    EXPECT_EQ(cView.m_iCloseCount, 0);
    EXPECT_EQ(cHosted.pcGetView(), &cView);
    cOpenWithoutView.m_bOpenInWindow = true;
    cOpenWithoutView.vCloseWindow();
    EXPECT_TRUE(cOpenWithoutView.m_bOpenInWindow);
}

TEST(CBaseControlPanel, EveryPanelHasItsOwnNonZeroIDThatIsNeverReused)
{
    // The first panel is destroyed before the others are made, so an ID that was given back on
    // destruction would show up again in cSecond. The greater-than check rules that out.
    uint64_t ulFirst = 0;
    {
        CPanel cPanel;
        ulFirst = cPanel.ulGetPanelID();
    }
    CPanel cSecond, cThird;
    EXPECT_NE(ulFirst, 0u);
    EXPECT_GT(cSecond.ulGetPanelID(), ulFirst);
    EXPECT_NE(cSecond.ulGetPanelID(), cThird.ulGetPanelID());
}

TEST(CBaseControlPanel, APanelWithoutControlsDrawsAndRoutesNothing)
{
    CPanel cPanel;
    CRecordingGraphicsContext cContext;
    cPanel.vDraw(cContext, {0, 0, 100, 100});
    EXPECT_TRUE(cContext.vecCalls().empty());
    // The mouse event types are consecutive numbers, so this loop covers them from left down, 1,
    // to double click, 7.
    for (int32_t lType = MOUSE_LEFT_DOWN; lType <= MOUSE_DOUBLE_CLICK; ++lType)
    {
        std::vector<CXPRect> vecRects;
        cPanel.vMouseEvent(lType, {5, 5}, 0, vecRects, 0);
        EXPECT_THAT(vecRects, IsEmpty());
    }
    std::vector<CXPRect> vecRects;
    cPanel.vKeyEvent(KEY_TAB, 0, vecRects);
    cPanel.vKeyEvent(KEY_RETURN, 0, vecRects);
    EXPECT_THAT(vecRects, IsEmpty());
    EXPECT_FALSE(cPanel.bIsPointOnControl({5, 5}));
    EXPECT_TRUE(cPanel.strGetToolTip({5, 5}).bIsEmpty());
    EXPECT_EQ(cPanel.cClearMouseOver(), CXPRect{});
}

TEST(CBaseControlPanel, SizeComesFromTheViewAndScrollOffsetsStayAtOrBelowZero)
{
    CPanel cPanel;
    // Both offsets are set before the size and read after it: the 5 comes back as 0, while the -5
    // is kept. The size is the difference of the edges, 110 - 10 = 100 wide and 220 - 20 = 200
    // high.
    cPanel.vSetScrollX(5);
    cPanel.vSetScrollY(-5);
    cPanel.vSetSize({10, 20, 110, 220});
    EXPECT_EQ(cPanel.lGetWidth(), 100);
    EXPECT_EQ(cPanel.lGetHeight(), 200);
    EXPECT_EQ(cPanel.lGetContentWidth(), 100);
    EXPECT_EQ(cPanel.lGetContentHeight(), 200);
    EXPECT_EQ(cPanel.lGetScrollX(), 0);
    EXPECT_EQ(cPanel.lGetScrollY(), -5);
}

TEST_F(CBaseControlPanelTest, DrawsVisibleControlsMeetingTheDirtyRectangleEdgesIncluded)
{
    m_pcB->m_bVisible = false;
    // The draw rectangle reaches 3 past the control's right and bottom edges. The second dirty
    // rectangle starts at 51, 12, which is outside 40..50 by 0..10 but inside 40..53 by 0..13, so
    // C is drawn only if the draw rectangle is the one tested.
    m_pcC->vSetDrawRect({40, 0, 53, 13});
    CRecordingGraphicsContext cContext;
    // Touches A's right edge and C's larger draw rectangle only.
    m_cPanel.vDraw(cContext, {10, 10, 15, 20});
    m_cPanel.vDraw(cContext, {51, 12, 60, 20});
    EXPECT_THAT(cTakeLog(), ElementsAre("A draw 10 10 15 20", "C draw 51 12 60 20"));
}

TEST_F(CBaseControlPanelTest, TheCaptureControlIsDrawnAfterAllOthers)
{
    // With this flag the fake takes the capture on a left press. A was added first, so its place
    // at the end of the drawing order comes from the capture alone.
    m_pcA->m_bDrags = true;
    cMouse(MOUSE_LEFT_DOWN, 5, 5);
    cTakeLog();
    CRecordingGraphicsContext cContext;
    m_cPanel.vDraw(cContext, {0, 0, 100, 100});
    EXPECT_THAT(cTakeLog(), ElementsAre("B draw 0 0 100 100", "C draw 0 0 100 100", "A draw 0 0 100 100"));
}

TEST_F(CBaseControlPanelTest, OnlyTheCurrentListIsDrawn)
{
    std::vector<CBaseControl*> cPage{m_pcC};
    m_cPanel.vSetCurrentControlList(&cPage);
    CRecordingGraphicsContext cContext;
    m_cPanel.vDraw(cContext, {0, 0, 100, 100});
    // A null list means that nothing is drawn, not that the panel falls back to all its controls:
    // the log holds C's one entry from the first draw.
    m_cPanel.vSetCurrentControlList(nullptr);
    m_cPanel.vDraw(cContext, {0, 0, 100, 100});
    EXPECT_THAT(cTakeLog(), ElementsAre("C draw 0 0 100 100"));
}

TEST_F(CBaseControlPanelTest, MouseEventsGoToTheFirstVisibleControlUnderThePoint)
{
    // Over spans 5..25 and so overlaps A and B, but it was added last. A wins at x 7 and B at x
    // 22; Over gets the event at x 7 only once A is hidden.
    CFakeControl* pcOver = pcAdd("Over", {5, 0, 25, 10});
    cMouse(MOUSE_RIGHT_DOWN, 7, 5);
    cMouse(MOUSE_RIGHT_UP, 22, 5);
    m_pcA->m_bVisible = false;
    cMouse(MOUSE_DOUBLE_CLICK, 7, 5);
    std::vector<CXPRect> vecRects;
    // The point lies on C's bottom edge, y 10, which still counts as inside.
    m_cPanel.vMouseEvent(MOUSE_WHEEL, {45, 10}, 0, vecRects, -2);
    EXPECT_THAT(cMouse(MOUSE_LEFT_DOWN, 35, 5), IsEmpty());
    EXPECT_THAT(cTakeLog(),
                ElementsAre("A mouse 3 7 5", "B mouse 4 22 5", "Over mouse 7 7 5", "C mouse 6 45 10 wheel -2"));
    // None of the events was a move, and only a move sets the hover.
    EXPECT_FALSE(pcOver->m_bHover);
}

TEST_F(CBaseControlPanelTest, ADragKeepsEveryEventWithTheCaptureControlUntilItsRelease)
{
    m_pcA->m_bDrags = true;
    cMouse(MOUSE_LEFT_DOWN, 5, 5);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), m_pcA);
    cMouse(MOUSE_MOVE, 25, 5);
    cMouse(MOUSE_RIGHT_DOWN, 45, 5);
    // The release far outside all controls still goes to A and ends the capture. The move after it
    // is the first to look for a control under the point, so B is entered; A gets no leave,
    // because it was never hovered.
    EXPECT_THAT(cMouse(MOUSE_LEFT_UP, 200, 300), ElementsAre(kcRectA));
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    cMouse(MOUSE_MOVE, 25, 5);
    EXPECT_THAT(cTakeLog(), ElementsAre("A mouse 1 5 5", "A mouse 5 25 5", "A mouse 3 45 5", "A mouse 2 200 300",
                                        "B enter", "B mouse 5 25 5"));
    EXPECT_TRUE(m_cPanel.bIsPointOnControl({25, 5}));
}

TEST_F(CBaseControlPanelTest, WhileAControlHoldsTheCaptureTheHoverDoesNotMove)
{
    // A must be hovered before the press, since the hover is frozen once the capture is held.
    cMouse(MOUSE_MOVE, 5, 5);
    m_pcA->m_bDrags = true;
    cMouse(MOUSE_LEFT_DOWN, 5, 5);
    cTakeLog();
    cMouse(MOUSE_MOVE, 25, 5);
    EXPECT_THAT(cTakeLog(), ElementsAre("A mouse 5 25 5"));
    EXPECT_EQ(m_cPanel.pcGetHoverControl(), m_pcA);
    EXPECT_FALSE(m_pcB->m_bHover);
    // During a capture any point counts as being on a control, even one far from all of them.
    EXPECT_TRUE(m_cPanel.bIsPointOnControl({500, 500}));
}

TEST_F(CBaseControlPanelTest, MovingAcrossControlsLeavesTheOldOneAndEntersTheNew)
{
    // Entering, leaving and the move itself each append a rectangle. The first move gives A twice,
    // for enter and move; a move within A gives it once; going to B gives A for the leave, then B
    // for enter and move; going to the gap gives only B's leave.
    EXPECT_THAT(cMouse(MOUSE_MOVE, 5, 5), ElementsAre(kcRectA, kcRectA));
    EXPECT_THAT(cMouse(MOUSE_MOVE, 6, 5), ElementsAre(kcRectA));
    EXPECT_THAT(cMouse(MOUSE_MOVE, 25, 5), ElementsAre(kcRectA, kcRectB, kcRectB));
    EXPECT_THAT(cMouse(MOUSE_MOVE, 35, 5), ElementsAre(kcRectB));
    EXPECT_THAT(cTakeLog(), ElementsAre("A enter", "A mouse 5 5 5", "A mouse 5 6 5", "A leave", "B enter",
                                        "B mouse 5 25 5", "B leave"));
    EXPECT_FALSE(m_pcB->m_bHover);
    EXPECT_EQ(m_cPanel.pcGetHoverControl(), nullptr);
}

TEST_F(CBaseControlPanelTest, ClearingTheMouseOverLeavesTheHoverControl)
{
    cMouse(MOUSE_MOVE, 25, 5);
    cTakeLog();
    EXPECT_EQ(m_cPanel.cClearMouseOver(), kcRectB);
    EXPECT_THAT(cTakeLog(), ElementsAre("B leave"));
    // The first call also forgot the hover control, so a second one has nothing to leave and
    // returns an empty rectangle.
    EXPECT_EQ(m_cPanel.cClearMouseOver(), CXPRect{});
}

TEST_F(CBaseControlPanelTest, ALeftPressGivesTheFocusToATabOrderControlAndTakesItAwayElsewhere)
{
    // Without a tab order a press moves no focus.
    cMouse(MOUSE_LEFT_DOWN, 25, 5);
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), nullptr);
    m_cPanel.vAddToTabOrder(m_pcA);
    m_cPanel.vAddToTabOrder(m_pcB);
    // The clicked control appends its own rectangle; the panel adds the old focus control's.
    EXPECT_THAT(cMouse(MOUSE_LEFT_DOWN, 25, 5), ElementsAre(kcRectB));
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), m_pcB);
    // The old focus control's rectangle comes first, then the one the clicked control appends.
    EXPECT_THAT(cMouse(MOUSE_LEFT_DOWN, 5, 5), ElementsAre(kcRectB, kcRectA));
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), m_pcA);
    // C is not in the tab order; an empty spot holds no control.
    EXPECT_THAT(cMouse(MOUSE_LEFT_DOWN, 45, 5), ElementsAre(kcRectA, kcRectC));
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), nullptr);
    m_cPanel.vAddToTabOrder(m_pcC);
    // C takes the focus here so that the press on the empty spot has one to take away; the single
    // rectangle it returns is that of the old focus control.
    cMouse(MOUSE_LEFT_DOWN, 45, 5);
    EXPECT_THAT(cMouse(MOUSE_LEFT_DOWN, 100, 100), ElementsAre(kcRectC));
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), nullptr);
    // A press moves the focus without telling the control it lost it.
    EXPECT_THAT(cTakeLog(), testing::Not(testing::Contains(testing::HasSubstr("lose focus"))));
}

TEST_F(CBaseControlPanelTest, TheFocusSearchUsesTheScrolledPointOverTheCurrentList)
{
    vTabOrderABC();
    // The focus search adds the offset to the point: 5 + 20 = 25, inside B. No vSetSize call
    // follows, and the positive offset counts as it was set.
    m_cPanel.vSetScrollX(20);
    // The press itself goes to A, under the unscrolled point; the focus goes to B, under the scrolled one.
    cMouse(MOUSE_LEFT_DOWN, 5, 5);
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), m_pcB);
    EXPECT_THAT(cTakeLog(), ElementsAre("A mouse 1 5 5"));
}

TEST_F(CBaseControlPanelTest, TabMovesTheFocusForwardAndShiftTabBackwardWrappingAtBothEnds)
{
    vTabOrderABC();
    // Tab moves an existing focus but does not create one, so a press on C has to come first.
    EXPECT_THAT(cKey(KEY_TAB), IsEmpty());
    cMouse(MOUSE_LEFT_DOWN, 45, 5);
    cTakeLog();
    EXPECT_THAT(cKey(KEY_TAB), ElementsAre(kcRectC, kcRectA));
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), m_pcA);
    // Unlike a mouse press, Tab tells the old control that it lost the focus.
    EXPECT_THAT(cTakeLog(), ElementsAre("C lose focus"));
    // The Shift state is read from the window service, not passed with the key event, so it is set
    // on the scripted window and holds until it is reset.
    m_cServices.cWindow().m_bShiftKeyDown = true;
    cKey(KEY_TAB);
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), m_pcC);
    cKey(KEY_TAB);
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), m_pcB);
    m_cServices.cWindow().m_bShiftKeyDown = false;
    cKey(KEY_TAB);
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), m_pcC);
}

TEST_F(CBaseControlPanelTest, KeysReachOnlyTheFocusControl)
{
    vTabOrderABC();
    cMouse(MOUSE_LEFT_DOWN, 25, 5);
    cTakeLog();
    // Return reaches the control as an activation, not as a key, and gives its rectangle twice.
    // Escape and the arrow keys are handed on as keys and give it once.
    EXPECT_THAT(cKey(KEY_RETURN), ElementsAre(kcRectB, kcRectB));
    for (int32_t lKey : {KEY_ESCAPE, KEY_LEFT, KEY_UP, KEY_RIGHT, KEY_DOWN})
        EXPECT_THAT(cKey(lKey), ElementsAre(kcRectB));
    // Other keys are not handed to the control at all: they give no rectangle and leave no log
    // entry.
    for (int32_t lKey : {KEY_OTHER, KEY_SHIFT, 65})
        EXPECT_THAT(cKey(lKey), IsEmpty());
    EXPECT_THAT(cTakeLog(), ElementsAre("B activate", "B key 27", "B key 37", "B key 38", "B key 39", "B key 40"));
}

TEST_F(CBaseControlPanelTest, TabNeighboursAreNullForAControlOutsideTheTabOrder)
{
    m_cPanel.vAddToTabOrder(m_pcA);
    // A control alone in the tab order is its own neighbour in both directions. B is on the panel
    // but not in the order, which gives null instead of some first control.
    EXPECT_EQ(m_cPanel.pcGetNextTabControl(m_pcA), m_pcA);
    EXPECT_EQ(m_cPanel.pcGetPrevTabControl(m_pcA), m_pcA);
    EXPECT_EQ(m_cPanel.pcGetNextTabControl(m_pcB), nullptr);
    EXPECT_EQ(m_cPanel.pcGetPrevTabControl(m_pcB), nullptr);
}

TEST_F(CBaseControlPanelTest, FocusFromAnEditorPostsBothRedrawsAndActivatesTheNextControl)
{
    vTabOrderABC();
    // With no control in focus this is a no-op: even after the queue has run, no event has been
    // posted.
    m_cPanel.vFocusNextControl();
    m_cServices.cQueue().ulRunPending();
    EXPECT_TRUE(m_cServices.cWindow().cEvents().empty());
    cMouse(MOUSE_LEFT_DOWN, 45, 5);
    cTakeLog();
    m_cPanel.vFocusNextControl();
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), m_pcA);
    // The new control is activated at once, inside the call. C gets no "lose focus" entry here,
    // which differs from moving on with Tab.
    EXPECT_THAT(cTakeLog(), ElementsAre("A activate"));
    // The redraw events are looked at only after the queue has run its pending work.
    m_cServices.cQueue().ulRunPending();
    const std::vector<CUIEvent> cEvents = m_cServices.cWindow().cEvents();
    ASSERT_EQ(cEvents.size(), 2u);
    for (const CUIEvent& cEvent : cEvents)
    {
        EXPECT_EQ(cEvent.ulCode, CORE_MESSAGE_REDRAW_PANEL_RECT);
        EXPECT_EQ(cEvent.ulData1, m_cPanel.ulGetPanelID());
    }
    // The old focus control's rectangle is posted first, then the new one's. any_cast throws
    // unless the event holds exactly a CXPRect.
    EXPECT_EQ(std::any_cast<CXPRect>(cEvents[0].cData), kcRectC);
    EXPECT_EQ(std::any_cast<CXPRect>(cEvents[1].cData), kcRectA);
}

TEST_F(CBaseControlPanelTest, ParameterChangesRefreshEveryBoundControlShownOrNot)
{
    const CControlBinding cBinding(7, 1, 0, 0, 0, 0);
    CFakeControl* pcBound = pcAdd("Bound", {60, 0, 70, 10}, cBinding);
    CFakeControl* pcHidden = pcAdd("Hidden", {80, 0, 90, 10}, cBinding);
    pcHidden->m_bVisible = false;
    // This binding differs from the others only in its last number, so a match on fewer fields
    // would wrongly refresh it too.
    pcAdd("Other", {100, 0, 110, 10}, CControlBinding(7, 1, 0, 0, 0, 1));
    // A meter control stays in the panel's ordinary list as well. Hidden is therefore refreshed by
    // both calls below and logs "changed" twice, while Bound is refreshed by the first call only.
    m_cPanel.vAddMeterControl(pcHidden);
    std::vector<CXPRect> vecRects;
    m_cPanel.vUpdateControlsForParameter(CControlMessage(cBinding), vecRects);
    EXPECT_THAT(vecRects, ElementsAre(pcBound->m_cRect, pcHidden->m_cRect));
    vecRects.clear();
    m_cPanel.vUpdateMetersForParameter(CControlMessage(cBinding), vecRects);
    EXPECT_THAT(vecRects, ElementsAre(pcHidden->m_cRect));
    EXPECT_THAT(cTakeLog(), ElementsAre("Bound changed", "Hidden changed", "Hidden changed"));
}

TEST_F(CBaseControlPanelTest, DuringABatchTheRefreshedRectanglesWaitInThePendingList)
{
    const CControlBinding cBinding(7, 1, 0, 0, 0, 0);
    CFakeControl* pcBound = pcAdd("Bound", {60, 0, 70, 10}, cBinding);
    m_cPanel.vAddMeterControl(pcBound);
    // The panel learns of the batch from its core, which is why this test needs a panel with one.
    m_cCore.vBeginMultiUpdate(false);
    std::vector<CXPRect> vecRects;
    m_cPanel.vUpdateControlsForParameter(CControlMessage(cBinding), vecRects);
    m_cPanel.vUpdateMetersForParameter(CControlMessage(cBinding), vecRects);
    m_cCore.vEndMultiUpdate();
    EXPECT_THAT(vecRects, IsEmpty());
    // The control is in both lists and each call adds its rectangle, so it is pending twice;
    // duplicates are not merged. Ending the batch does not empty the list either.
    EXPECT_THAT(m_cPanel.cGetPendingRects(), ElementsAre(pcBound->m_cRect, pcBound->m_cRect));
}

TEST_F(CBaseControlPanelTest, TheToolTipIsTheCaptionOfTheVisibleControlUnderTheScrolledPoint)
{
    m_pcA->m_strCaption = "Gain";
    m_pcB->m_strCaption = "Mute";
    EXPECT_EQ(m_cPanel.strGetToolTip({5, 5}).strGetString(), "Gain");
    m_cPanel.vSetScrollX(20);
    // The same point now means x 5 + 20 = 25, which is B. Once B is hidden the text is empty, with
    // no fallback to another control.
    EXPECT_EQ(m_cPanel.strGetToolTip({5, 5}).strGetString(), "Mute");
    m_pcB->m_bVisible = false;
    EXPECT_TRUE(m_cPanel.strGetToolTip({5, 5}).bIsEmpty());
    // Any control counts as being under the point, shown or not.
    EXPECT_TRUE(m_cPanel.bIsPointOnControl({25, 5}));
    EXPECT_FALSE(m_cPanel.bIsPointOnControl({15, 5}));
}

TEST_F(CBaseControlPanelTest, ARemovedControlLeavesNoPointerOrListEntryBehind)
{
    vTabOrderABC();
    m_cPanel.vAddMeterControl(m_pcB);
    std::vector<CBaseControl*> cPage{m_pcA, m_pcB};
    m_cPanel.vSetCurrentControlList(&cPage);
    m_pcB->m_bDrags = true;
    // The move must come before the press: it makes B the hover control, which a capture would
    // prevent. The press then gives B both the capture and the focus, so all three pointers refer
    // to it when it is removed.
    cMouse(MOUSE_MOVE, 25, 5);
    cMouse(MOUSE_LEFT_DOWN, 25, 5);
    ASSERT_EQ(m_cPanel.pcGetCaptureControl(), m_pcB);
    ASSERT_EQ(m_cPanel.pcGetFocusControl(), m_pcB);
    ASSERT_EQ(m_cPanel.pcGetHoverControl(), m_pcB);

    // The test does not use m_pcB after this call, as the panel owned the control.
    m_cPanel.vRemoveControl(m_pcB);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), nullptr);
    EXPECT_EQ(m_cPanel.pcGetHoverControl(), nullptr);
    EXPECT_THAT(m_cPanel.cGetControls(), ElementsAre(m_pcA, m_pcC));
    EXPECT_THAT(m_cPanel.cGetTabOrder(), ElementsAre(m_pcA, m_pcC));
    EXPECT_THAT(m_cPanel.cGetMeterControls(), IsEmpty());
    // The panel keeps a pointer to the caller's list and takes the control out of that list too,
    // so cPage itself has changed.
    EXPECT_THAT(cPage, ElementsAre(m_pcA));
    // Events and drawing no longer reach it.
    cTakeLog();
    cMouse(MOUSE_MOVE, 25, 5);
    CRecordingGraphicsContext cContext;
    m_cPanel.vDraw(cContext, {0, 0, 100, 100});
    // The move over B's old place logs nothing, and C is missing because the current list now
    // holds only A.
    EXPECT_THAT(cTakeLog(), ElementsAre("A draw 0 0 100 100"));
}

TEST_F(CBaseControlPanelTest, ClearingTheTabOrderTakesTheFocusWithIt)
{
    vTabOrderABC();
    cMouse(MOUSE_LEFT_DOWN, 5, 5);
    m_cPanel.vClearTabOrder();
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), nullptr);
    // Tab has no focus to start from and no order to follow, so it gives no rectangles.
    EXPECT_THAT(cKey(KEY_TAB), IsEmpty());
}

TEST_F(CBaseControlPanelTest, MeterLayersAreTheMeterRectanglesOfTheVisibleMeters)
{
    m_cPanel.vAddMeterControl(m_pcA);
    m_cPanel.vAddMeterControl(m_pcC);
    m_pcC->m_bVisible = false;
    std::vector<CXPRect> vecRects;
    m_cPanel.vGetMeterLayerRects(vecRects);
    EXPECT_THAT(vecRects, ElementsAre(kcRectA));
    CRecordingGraphicsContext cContext;
    // C is shown again so that the draw covers both meters. B is visible too but is not a meter,
    // so the meter layer leaves it out.
    m_pcC->m_bVisible = true;
    m_cPanel.vDrawMeterLayer(cContext, {0, 0, 100, 100});
    EXPECT_THAT(cTakeLog(), ElementsAre("A draw 0 0 100 100", "C draw 0 0 100 100"));
    CFakePanelView cView;
    // Without a view this call does nothing; only the one after vSetView is counted.
    m_cPanel.vUpdateMeterLayers();
    m_cPanel.vSetView(&cView);
    m_cPanel.vUpdateMeterLayers();
    EXPECT_EQ(cView.m_iMeterLayerUpdates, 1);
}

TEST(CBaseControlPanel, TheGradientBackgroundPutsItsDarkBandAtThePanelsMiddleWhateverIsRedrawn)
{
    CPanel cPanel;
    cPanel.vSetSize({0, 0, 300, 198});
    CRecordingGraphicsContext cContext;
    // The dirty rectangle only sets the clip, recorded as left, top, width and height: 60 - 10 =
    // 50 and 190 - 150 = 40. The gradient runs from y 0 to 200 for a panel 198 high, so its 0.5
    // stop lies at y 100, beside the middle at 99. Fitted to the dirty strip instead, the band
    // would shift with each partial redraw.
    cPanel.vDrawGradientBackground(cContext, {10, 150, 60, 190});
    EXPECT_THAT(cContext.vecDescribe(),
                ElementsAre("save", "clipToRect 10 150 50 40", "linearGradient 0 0 0 200", "restore"));
    const std::vector<CGradientStop> vecStops = cContext.vecCallsNamed("linearGradient")[0].vecStops;
    const CDrawColour cGrey{0.2, 0.2, 0.2, 1.0};
    EXPECT_THAT(vecStops, ElementsAre(CGradientStop{0.0, cGrey},
                                      CGradientStop{0.5, CDrawColour{38 / 255.0, 8 / 255.0, 24 / 255.0, 1.0}},
                                      CGradientStop{1.0, cGrey}));
}
