/*
 * Checks how CQtPanelView turns Qt events into panel calls, update requests into draws, and text
 * editors into hand-overs to their owner. The fixture hosts a panel that writes each call it gets
 * into a log, and the tests compare that log with the expected entries. Input events are sent
 * directly and take effect at once, while painting and editor hand-overs need the event loop, so
 * those tests wait for a result and then process events once more to catch surplus entries. Tests
 * that look at draws start with vShowPainted(), which paints the view and empties the log.
 */
#include "platform/qt/CQtPanelView.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"
#include "platform/qt/CQtColourPanel.h"
#include "platform/qt/CQtTextEditor.h"
#include "platform/qt/CQtWindowServices.h"
#include "support/CFakeControl.h"
#include "support/qt/QtTestHelpers.h"

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>
#include <boost/format.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Logs what the view hands it. Each draw fills far beyond its rectangle, red on the first draw after the log
// was emptied and blue on the next, so that pixels show which draw reached them.
class CLoggingPanel : public CBaseControlPanel
{
public:
    using CBaseControlPanel::CBaseControlPanel;

    CXPString strGetTitle() override { return "Logging"; }
    // The panel does not clip: cDirty is just logged, and keeping the fill inside that rectangle
    // is left to the view.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override
    {
        // The colour has to be chosen before vLog() adds the entry, or the first draw would
        // already find a filled log and turn blue.
        cContext.vSetFillColour(m_vecLog.empty() ? CDrawColour{1, 0, 0, 1} : CDrawColour{0, 0, 1, 1});
        cContext.vFillRect({-1000, -1000, 3000, 3000});
        vLog("draw " + CFakeControl::strRect(cDirty));
    }
    // Logs under a word of its own and paints nothing, so a test can tell a redraw of the meters
    // from a full draw.
    void vDrawMeterLayer(CGraphicsContext&, const CXPRect& cRect) override
    {
        vLog("meters " + CFakeControl::strRect(cRect));
    }
    void vGetMeterLayerRects(std::vector<CXPRect>& vecRects) override { vecRects.push_back(m_cMeterRect); }
    // An entry holds the kind, the point and the wheel pixels. The kinds the tests expect are 1
    // and 2 for left press and release, 3 and 4 for right, 5 for a move, 6 for the wheel and 7 for
    // a double click. The ending "colours up" shows that the colour panel was still open when the
    // event arrived, which reveals the order of closing and passing on.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t, std::vector<CXPRect>&, int32_t lWheel) override
    {
        vLog("mouse " + std::to_string(lType) + " " + std::to_string(cPoint.x) + " " + std::to_string(cPoint.y) + " " +
             std::to_string(lWheel) + (CQtColourPanel::pcGetOpenPanel() != nullptr ? " colours up" : ""));
    }
    // Shift is asked for while the event is being handled, so the entry shows the state the panel
    // would see at that moment.
    void vKeyEvent(int32_t lKey, int32_t, std::vector<CXPRect>&) override
    {
        vLog("key " + std::to_string(lKey) + (bIsShiftKeyDown() ? " shift" : ""));
    }

    void vSetColour(uint32_t ulARGB) override { vLog((boost::format("colour %08X") % ulARGB).str()); }

    // Hands out the entries and leaves the log empty, so each check starts afresh and the next
    // draw is red again.
    std::vector<std::string> cTakeLog() { return std::exchange(m_vecLog, {}); }

    // Left, top, right and bottom, inside the 100 by 60 view. The tests pass this same rectangle
    // to the view, which must recognise it as a meter's.
    CXPRect m_cMeterRect{60, 10, 70, 50};
    std::vector<std::string> m_vecLog;

private:
    void vLog(const std::string& strEntry) { m_vecLog.push_back(strEntry); }
};

class CQtPanelViewTest : public testing::Test
{
protected:
    // The view gets its size first, so the panel is 100 by 60 as soon as it is hosted.
    CQtPanelViewTest()
    {
        m_cView.resize(100, 60);
        m_cView.vSetPanel(&m_cPanel);
    }

    // Sends one mouse event and returns when the view has handled it. The time is set by hand, so
    // a test can place two presses 100 ms or several seconds apart without waiting.
    void vMouse(QEvent::Type eType, Qt::MouseButton eButton, QPointF cPoint, ulong ulTime)
    {
        // Qt lists the buttons still held after the event, so the released button is no longer
        // among them.
        const Qt::MouseButtons eButtons =
            eType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(eButton);
        QMouseEvent cEvent(eType, cPoint, m_cView.mapToGlobal(cPoint), eButton, eButtons, Qt::NoModifier);
        cEvent.setTimestamp(ulTime);
        QApplication::sendEvent(&m_cView, &cEvent);
    }

    void vClick(QPointF cPoint, ulong ulTime)
    {
        vMouse(QEvent::MouseButtonPress, Qt::LeftButton, cPoint, ulTime);
        vMouse(QEvent::MouseButtonRelease, Qt::LeftButton, cPoint, ulTime + 5);
    }

    // A wheel turn by Qt's angle units and, from a touchpad, its pixels; into the fixture's view without another.
    void vWheel(QPointF cPoint, QPoint cAngle, QPoint cPixels = {}, CQtPanelView* pcView = nullptr)
    {
        QWidget& cTarget = pcView != nullptr ? *pcView : m_cView;
        QWheelEvent cEvent(cPoint, cTarget.mapToGlobal(cPoint), cPixels, cAngle, Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
        QApplication::sendEvent(&cTarget, &cEvent);
    }

    void vKey(int iKey, Qt::KeyboardModifiers eModifiers = Qt::NoModifier)
    {
        QKeyEvent cEvent(QEvent::KeyPress, iKey, eModifiers);
        QApplication::sendEvent(&m_cView, &cEvent);
    }

    // Shows the view and waits until its first paint is done.
    void vShowPainted()
    {
        m_cView.show();
        // A failed ASSERT leaves just this helper: the failure is recorded, but the calling test
        // carries on.
        ASSERT_TRUE(bProcessEventsUntil([this] { return !m_cPanel.m_vecLog.empty(); }));
        // Paints still queued are done now; otherwise their entries would land in the log after it
        // was emptied.
        QCoreApplication::processEvents();
        m_cPanel.cTakeLog();
    }

    // The order matters: members are destroyed in reverse, so the view goes before the panel it
    // hosts, and the panel before its core.
    CCore m_cCore;
    CLoggingPanel m_cPanel{&m_cCore};
    CQtPanelView m_cView;
};

struct CKeyCase
{
    int iQtKey;
    int32_t lCode;
};

// An editor's owner that records what is handed over, and detaches its delegates when it goes, as owners do.
struct CHandOverLog
{
    // The editor is handed a shared pointer, so a delegate can outlive this log. Without the
    // detach, a late hand-over would call a lambda whose captured object is gone.
    ~CHandOverLog()
    {
        for (const std::shared_ptr<CTextEditorDelegate>& pcDelegate : m_cDelegates)
            pcDelegate->vDetach();
    }

    // Makes a new delegate for each editor, all writing to the same list. The lambda captures this
    // object's address, so the log must not be copied or moved while delegates are attached.
    std::shared_ptr<CTextEditorDelegate> pcDelegate()
    {
        m_cDelegates.push_back(std::make_shared<CTextEditorDelegate>(
            [this](const std::string& strText, bool bTab) {
                m_cHandOvers.push_back({strText, bTab});
            }));
        return m_cDelegates.back();
    }

    std::vector<std::shared_ptr<CTextEditorDelegate>> m_cDelegates;
    std::vector<std::pair<std::string, bool>> m_cHandOvers;
};
} // namespace

TEST(CQtPanelView, KeysTranslateToThePanelCodesAndEveryOtherKeyToZero)
{
    // Tab and Backtab share code 9, so the direction has to come from the shift state. Zero stands
    // for a key without a code of its own. The first entry names its type, which gives the whole
    // list its element type.
    for (const CKeyCase& cCase : {CKeyCase{Qt::Key_Tab, 9},
                                  {Qt::Key_Backtab, 9},
                                  {Qt::Key_Return, 13},
                                  {Qt::Key_Enter, 13},
                                  {Qt::Key_Shift, 16},
                                  {Qt::Key_Escape, 27},
                                  {Qt::Key_Left, 37},
                                  {Qt::Key_Up, 38},
                                  {Qt::Key_Right, 39},
                                  {Qt::Key_Down, 40},
                                  {Qt::Key_A, 0},
                                  {Qt::Key_Z, 0},
                                  {Qt::Key_0, 0},
                                  {Qt::Key_Space, 0},
                                  {Qt::Key_Delete, 0},
                                  {Qt::Key_F1, 0},
                                  {Qt::Key_Home, 0}})
        EXPECT_EQ(CQtPanelView::lTranslateKey(cCase.iQtKey), cCase.lCode) << cCase.iQtKey;
}

TEST_F(CQtPanelViewTest, KeyEventsReachThePanelWithTheirCodeAndShiftFromTheirModifiers)
{
    vKey(Qt::Key_Tab);
    vKey(Qt::Key_Backtab, Qt::ShiftModifier);
    // The keypad's modifier must not be taken for shift, and a key without a code, like the A
    // below, still reaches the panel as 0.
    vKey(Qt::Key_Enter, Qt::KeypadModifier);
    vKey(Qt::Key_A);
    vKey(Qt::Key_Left);
    vKey(Qt::Key_Right);
    EXPECT_THAT(m_cPanel.cTakeLog(), ElementsAre("key 9", "key 9 shift", "key 13", "key 0", "key 37", "key 39"));
    m_cView.vSetPassesKeys(false);
    vKey(Qt::Key_Tab);
    EXPECT_THAT(m_cPanel.cTakeLog(), IsEmpty());
}

TEST_F(CQtPanelViewTest, MouseEventsBecomeThePanelKindsWithTruncatedPoints)
{
    // Rounding would give 11 and 21 here; the expected 10 and 20 show that the fraction is cut
    // off.
    vMouse(QEvent::MouseButtonPress, Qt::LeftButton, {10.7, 20.9}, 1000);
    vMouse(QEvent::MouseMove, Qt::NoButton, {11.2, 21.5}, 1010);
    vMouse(QEvent::MouseButtonRelease, Qt::LeftButton, {11.2, 21.5}, 1020);
    vMouse(QEvent::MouseButtonPress, Qt::RightButton, {30, 5}, 5000);
    vMouse(QEvent::MouseButtonRelease, Qt::RightButton, {30, 5}, 5010);
    // An angle of 120 is one whole notch, so the panel gets the full notch in pixels, whatever
    // number of lines the desktop has set.
    vWheel({40.8, 6.3}, QPoint(0, 120));
    EXPECT_THAT(m_cPanel.cTakeLog(),
                ElementsAre("mouse 1 10 20 0", "mouse 5 11 21 0", "mouse 2 11 21 0", "mouse 3 30 5 0", "mouse 4 30 5 0",
                            "mouse 6 40 6 " + std::to_string(lGetWheelNotchPixels())));
}

// The panel takes the wheel in pixels, positive when the wheel turns away from the user: a notch scrolls the
// desktop's wheel lines of a list row each, a touchpad its own pixels, and the parts of a notch a fine wheel turns
// add up to the pixels of whole notches.
TEST_F(CQtPanelViewTest, TheWheelReachesThePanelInPixelsOfTheDesktopsWheelLinesOrOfTheTouchpad)
{
    // One wheel event: the angle, where 120 is a notch, and the pixels, which stay empty for a
    // plain mouse wheel.
    struct CTurn
    {
        QPoint cAngle;
        QPoint cPixels;
    };
    struct CCase
    {
        const char* pcName;
        int iLines;
        std::vector<CTurn> vecTurns;
        std::vector<int32_t> vecSent;
    };
    // A line is 14 pixels, so three lines make 42 a notch and five make 70. An eighth of a notch
    // is 5.25 pixels: the running sums 5.25, 10.5, 15.75 and 21 send 5, 5, 5 and 6. At one line a
    // notch, an angle of 2 is 0.23 pixels and sends nothing; 7 more bring the sum to 1.05 and send
    // 1, and -9 with the kept 0.05 gives -1. Touchpad pixels win over the angle sent with them,
    // and sideways turns send nothing.
    const CCase acCases[] = {
        {"a notch away from the user", 3, {{{0, 120}, {}}}, {42}},
        {"two notches towards the user", 3, {{{0, -240}, {}}}, {-84}},
        {"a desktop of five lines a notch", 5, {{{0, 120}, {}}, {{0, -120}, {}}}, {70, -70}},
        {"thirds of a notch", 3, {{{0, 40}, {}}, {{0, 40}, {}}, {{0, 40}, {}}}, {14, 14, 14}},
        {"eighths of a notch", 3, std::vector<CTurn>(8, CTurn{{0, 15}, {}}), {5, 5, 5, 6, 5, 5, 5, 6}},
        {"parts of a pixel are kept for the next turn", 1, {{{0, 2}, {}}, {{0, 7}, {}}, {{0, -9}, {}}}, {1, -1}},
        {"a touchpad's pixels", 3, {{{0, -56}, {0, -7}}, {{0, 24}, {0, 3}}}, {-7, 3}},
        {"a sideways turn", 3, {{{120, 0}, {}}, {{0, 0}, {15, 0}}}, {}},
    };
    // The setting belongs to the whole application, so it is remembered here and put back after
    // the loop.
    const int iDesktopLines = QApplication::wheelScrollLines();
    for (const CCase& cCase : acCases)
    {
        QApplication::setWheelScrollLines(cCase.iLines);
        // A new view for each case, so a part of a pixel left over from one case cannot add to the
        // next.
        CQtPanelView cView;
        cView.resize(100, 60);
        cView.vSetPanel(&m_cPanel);
        m_cPanel.cTakeLog();
        std::vector<std::string> vecExpected;
        for (int32_t lSent : cCase.vecSent)
            vecExpected.push_back("mouse 6 5 5 " + std::to_string(lSent));
        for (const CTurn& cTurn : cCase.vecTurns)
            vWheel({5, 5}, cTurn.cAngle, cTurn.cPixels, &cView);
        // The whole list is compared, so a turn too small for a pixel must leave no entry, not one
        // with 0.
        EXPECT_EQ(m_cPanel.cTakeLog(), vecExpected) << cCase.pcName;
        // The panel outlives this view, so it is taken out before the view is destroyed at the end
        // of the pass.
        cView.vSetPanel(nullptr);
    }
    QApplication::setWheelScrollLines(iDesktopLines);
    m_cView.vSetPanel(&m_cPanel);
}

TEST_F(CQtPanelViewTest, TheColourPanelHandsItsPickToTheViewWorkedInAndAnyPressClosesIt)
{
    vShowPainted();
    m_cView.activateWindow();
    m_cView.setFocus();
    // Focus may arrive through the event loop. The empty anchor below names no view, so the pick
    // goes to the one with the focus.
    ASSERT_TRUE(bProcessEventsUntil([this] { return QApplication::focusWidget() == &m_cView; }));
    CQtWindowServices cServices;
    cServices.vShowColourPanel(CPopupAnchor{});
    QColorDialog* pcColours = CQtColourPanel::pcGetOpenPanel();
    ASSERT_NE(pcColours, nullptr);
    // Alpha comes first in the logged colour: 191, 255, 128 and 64 are BF, FF, 80 and 40.
    pcColours->setCurrentColor(QColor(255, 128, 64, 191));
    pcColours->accept();
    EXPECT_EQ(CQtColourPanel::pcGetOpenPanel(), nullptr);
    EXPECT_THAT(m_cPanel.cTakeLog(), ElementsAre("colour BFFF8040"));
    // Components are truncated, not rounded: 0.75 of 255 is 191, a half 127, a quarter 63.
    EXPECT_EQ(CQtColourPanel::ulToARGB(QColor::fromRgbF(1.0F, 0.5F, 0.25F, 0.75F)), 0xBFFF7F3FU);

    // A left press closes it before the panel hears of the press; a right press after.
    cServices.vShowColourPanel(CPopupAnchor{});
    vClick({10, 10}, 1000);
    EXPECT_EQ(CQtColourPanel::pcGetOpenPanel(), nullptr);
    cServices.vShowColourPanel(CPopupAnchor{});
    vMouse(QEvent::MouseButtonPress, Qt::RightButton, {30, 5}, 5000);
    EXPECT_EQ(CQtColourPanel::pcGetOpenPanel(), nullptr);
    // There is no colour entry either: a panel closed by a press hands over no pick.
    EXPECT_THAT(m_cPanel.cTakeLog(), ElementsAre("mouse 1 10 10 0", "mouse 2 10 10 0", "mouse 3 30 5 0 colours up"));
}

TEST_F(CQtPanelViewTest, TheColourPanelAndAMenuOpenUnderTheControlThatAskedForThemAndAnswerItsView)
{
    vShowPainted();
    // Away from the screen's corner, view and screen coordinates differ, so a popup placed with
    // the wrong ones is noticed.
    m_cView.move(40, 30);
    // The focus is elsewhere: the anchor's view takes the colour all the same.
    QWidget cOther;
    cOther.show();
    cOther.activateWindow();
    cOther.setFocus();
    // This rectangle holds left, top, width and height, unlike CXPRect with its right and bottom.
    // Its lower edge is at 20 + 15 = 35, hence the point (10, 35) below.
    const CPopupAnchor cAnchor{&m_cView, CDrawRect{10, 20, 30, 15}};
    const QPoint cUnder = m_cView.mapToGlobal(QPoint(10, 35));
    CQtWindowServices cServices;
    cServices.vShowColourPanel(cAnchor);
    QColorDialog* pcColours = CQtColourPanel::pcGetOpenPanel();
    ASSERT_NE(pcColours, nullptr);
    EXPECT_EQ(pcColours->pos(), cUnder);
    pcColours->setCurrentColor(QColor(0, 156, 190));
    pcColours->accept();
    EXPECT_THAT(m_cPanel.cTakeLog(), ElementsAre("colour FF009CBE"));

    QPoint cMenuAt;
    // Has to be set up before the menu runs, as lRunPopupMenu() returns only when the menu is
    // closed. The callback notes the position and sends Escape, which gives the empty result
    // instead of 68.
    vWhenPopupShown(
        [&cMenuAt](QWidget* pcMenu)
        {
            cMenuAt = pcMenu->pos();
            QKeyEvent cEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(pcMenu, &cEscape);
        });
    EXPECT_EQ(cServices.lRunPopupMenu({"Contextual Menu", {{"Add Meters Control", 68}}, cAnchor}), std::nullopt);
    EXPECT_EQ(cMenuAt, cUnder);
}

TEST_F(CQtPanelViewTest, ADoubleClickSendsSevenItsReleaseNothingAndAThirdClickNothing)
{
    CFakeControl* pcCapturing =
        m_cPanel.pcAddControl(std::make_unique<CFakeControl>(&m_cPanel, "A", CXPRect{0, 0, 50, 50}, m_cPanel.m_vecLog));
    vClick({10, 10}, 1000);
    // The press comes 100 ms after the first at the same point, so it becomes the 7. Qt's own
    // double-click event after it must not add a second 7.
    vMouse(QEvent::MouseButtonPress, Qt::LeftButton, {10, 10}, 1100);
    // Qt follows the second press with a double-click event of its own.
    vMouse(QEvent::MouseButtonDblClick, Qt::LeftButton, {10, 10}, 1100);
    m_cPanel.vSetCaptureControl(pcCapturing);
    // The panel is not told of this release, yet the view must still end the capture, or the
    // control would go on holding the mouse.
    vMouse(QEvent::MouseButtonRelease, Qt::LeftButton, {10, 10}, 1150);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    // Neither the press nor the release of the third click is logged, so the list below ends with
    // the 7.
    vClick({10, 10}, 1200);
    EXPECT_THAT(m_cPanel.cTakeLog(), ElementsAre("mouse 1 10 10 0", "mouse 2 10 10 0", "mouse 7 10 10 0"));
    // Later, or elsewhere, a press starts a new click.
    vClick({10, 10}, 5000);
    // Just 100 ms later, but 30 pixels away in both directions, which is enough for a new click.
    vClick({40, 40}, 5100);
    EXPECT_THAT(m_cPanel.cTakeLog(),
                ElementsAre("mouse 1 10 10 0", "mouse 2 10 10 0", "mouse 1 40 40 0", "mouse 2 40 40 0"));
}

TEST_F(CQtPanelViewTest, TwoSeparateDirtyRectanglesAreTwoDrawsEachClippedToItsRectangle)
{
    vShowPainted();
    // The third rectangle runs from 80 to 80, so it is empty and must cause no draw.
    m_cView.vUpdateRects({{10, 10, 30, 30}, {50, 10, 70, 30}, {80, 10, 80, 30}});
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cPanel.m_vecLog.size() >= 2; }));
    QCoreApplication::processEvents();
    EXPECT_THAT(m_cPanel.cTakeLog(), ElementsAre("draw 10 10 30 30", "draw 50 10 70 30"));
    // The first draw filled red beyond its rectangle and the second blue: each stayed inside its own.
    const QImage cShown = QGuiApplication::primaryScreen()->grabWindow(m_cView.winId()).toImage();
    ASSERT_FALSE(cShown.isNull());
    // The points lie in the first rectangle, in the second, and in the gap between them from 30 to
    // 50. A draw over the joined area would have turned the gap blue.
    EXPECT_EQ(cShown.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(cShown.pixelColor(60, 20), QColor(Qt::blue));
    EXPECT_EQ(cShown.pixelColor(40, 20), QColor(Qt::red)) << "the first paint, untouched";
}

TEST_F(CQtPanelViewTest, DuringAMeterBatchOnlyMeterRectanglesAreRedrawnAndOnlyTheirMeters)
{
    vShowPainted();
    m_cCore.vBeginMultiUpdate(true);
    // The batch is marked as one for meters, so the first rectangle, which is not a meter's, is
    // dropped instead of drawn. The batch ends before the test processes events.
    m_cView.vUpdateRects({{10, 10, 30, 30}, m_cPanel.m_cMeterRect});
    m_cCore.vEndMultiUpdate();
    ASSERT_TRUE(bProcessEventsUntil([this] { return !m_cPanel.m_vecLog.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_THAT(m_cPanel.cTakeLog(), ElementsAre("meters 60 10 70 50"));
}

TEST_F(CQtPanelViewTest, AMeterRefreshOutsideABatchRedrawsOnlyTheMetersOfAMeterRectangle)
{
    vShowPainted();
    // Dropped here are a rectangle that is no meter's and an empty one from 60 to 60; just the
    // exact meter rectangle is left.
    m_cView.vUpdateMeterLayerRects({{10, 10, 30, 30}, {60, 10, 60, 50}, m_cPanel.m_cMeterRect});
    ASSERT_TRUE(bProcessEventsUntil([this] { return !m_cPanel.m_vecLog.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_THAT(m_cPanel.cTakeLog(), ElementsAre("meters 60 10 70 50"));
}

TEST_F(CQtPanelViewTest, TheEndOfABatchRedrawsEachPendingRectangleOnce)
{
    vShowPainted();
    // Filled directly through the returned reference. The first rectangle stands there twice and
    // must be drawn once.
    m_cPanel.cGetPendingRects() = {{10, 10, 30, 30}, {10, 10, 30, 30}, {40, 10, 50, 20}};
    m_cView.vEndMultiUpdate();
    // The list is emptied by the call itself, before the view has painted.
    EXPECT_THAT(m_cPanel.cGetPendingRects(), IsEmpty());
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cPanel.m_vecLog.size() >= 2; }));
    QCoreApplication::processEvents();
    EXPECT_THAT(m_cPanel.cTakeLog(), ElementsAre("draw 10 10 30 30", "draw 40 10 50 20"));
}

TEST_F(CQtPanelViewTest, RedrawEventsOfTheCoreReachTheViewOfTheirPanel)
{
    vShowPainted();
    // Shares the core but has no view, so a message with its ID finds nobody to handle it.
    CLoggingPanel cOther(&m_cCore);
    EXPECT_FALSE(CQtPanelView::bHandleRedrawEvent(
        {CORE_MESSAGE_REDRAW_PANEL_RECT, cOther.ulGetPanelID(), 0, CXPRect{1, 1, 5, 5}}));
    // The ID belongs to a hosted panel, but the kind of message is not one for panel views, so it
    // is declined too.
    EXPECT_FALSE(CQtPanelView::bHandleRedrawEvent({CORE_MESSAGE_REDRAW_TOOLBAR, m_cPanel.ulGetPanelID(), 0, {}}));
    EXPECT_TRUE(CQtPanelView::bHandleRedrawEvent(
        {CORE_MESSAGE_REDRAW_PANEL_RECT, m_cPanel.ulGetPanelID(), 0, CXPRect{10, 20, 30, 40}}));
    ASSERT_TRUE(bProcessEventsUntil([this] { return !m_cPanel.m_vecLog.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_THAT(m_cPanel.cTakeLog(), ElementsAre("draw 10 20 30 40"));
    // This message brings an empty rectangle, and the whole 100 by 60 view is redrawn.
    EXPECT_TRUE(CQtPanelView::bHandleRedrawEvent({CORE_MESSAGE_REDRAW_PANEL_ALL, m_cPanel.ulGetPanelID(), 0, {}}));
    ASSERT_TRUE(bProcessEventsUntil([this] { return !m_cPanel.m_vecLog.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_THAT(m_cPanel.cTakeLog(), ElementsAre("draw 0 0 100 60"));
}

TEST_F(CQtPanelViewTest, AToolTipRequestShowsThePanelsTipForThePoint)
{
    // The control gets a log of its own, so its entries stay out of the panel's log that
    // vShowPainted() waits on.
    std::vector<std::string> vecLog;
    CFakeControl* pcControl =
        m_cPanel.pcAddControl(std::make_unique<CFakeControl>(&m_cPanel, "A", CXPRect{10, 10, 30, 30}, vecLog));
    pcControl->m_strCaption = "Save File";
    vShowPainted();
    QHelpEvent cOver(QEvent::ToolTip, QPoint(20, 20), m_cView.mapToGlobal(QPoint(20, 20)));
    EXPECT_TRUE(QApplication::sendEvent(&m_cView, &cOver));
    EXPECT_EQ(QToolTip::text(), "Save File");
    // Column 50 is right of the control, which ends at 30. Qt may hide a tip with a short delay,
    // so the check waits for it.
    QHelpEvent cBeside(QEvent::ToolTip, QPoint(50, 20), m_cView.mapToGlobal(QPoint(50, 20)));
    QApplication::sendEvent(&m_cView, &cBeside);
    EXPECT_TRUE(bProcessEventsUntil([] { return !QToolTip::isVisible(); }));
}

TEST_F(CQtPanelViewTest, HostingSizesThePanelAndLeavingForgetsTheView)
{
    // The fixture's constructor has already hosted the panel, so these hold before the view is
    // shown.
    EXPECT_EQ(m_cPanel.pcGetView(), &m_cView);
    EXPECT_EQ(m_cPanel.lGetWidth(), 100);
    EXPECT_EQ(m_cPanel.lGetHeight(), 60);
    vShowPainted();
    m_cView.resize(120, 80);
    ASSERT_TRUE(bProcessEventsUntil([this] { return !m_cPanel.m_vecLog.empty(); }));
    EXPECT_EQ(m_cPanel.lGetWidth(), 120);
    EXPECT_EQ(m_cPanel.lGetHeight(), 80);
    m_cView.vSetPanel(nullptr);
    EXPECT_EQ(m_cPanel.pcGetView(), nullptr);
}

TEST_F(CQtPanelViewTest, ReturnEndsAnEditAndHandsTheTextOverThroughTheQueue)
{
    CHandOverLog cLog;
    m_cView.vOpenTextEditor({{5, 6, 40, 12}, "12.5", 0.0, 0, ""}, cLog.pcDelegate());
    CQtTextEditor* pcEditor = m_cView.findChild<CQtTextEditor*>();
    ASSERT_NE(pcEditor, nullptr);
    EXPECT_EQ(pcEditor->geometry(), QRect(5, 6, 40, 12));
    // The editor opens with its text selected, so the first typed character would replace the old
    // value.
    EXPECT_EQ(pcEditor->selectedText(), "12.5");
    pcEditor->setText("-3");
    QKeyEvent cReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(pcEditor, &cReturn);
    // Not at once, and the key never reaches the panel.
    EXPECT_THAT(cLog.m_cHandOvers, IsEmpty());
    ASSERT_TRUE(bProcessEventsUntil([&cLog] { return !cLog.m_cHandOvers.empty(); }));
    EXPECT_THAT(cLog.m_cHandOvers, ElementsAre(std::pair<std::string, bool>("-3", false)));
    // By the time the text has been handed over, the editor is no longer a child of the view.
    EXPECT_EQ(m_cView.findChild<CQtTextEditor*>(), nullptr);
    EXPECT_THAT(m_cPanel.cTakeLog(), IsEmpty());
}

TEST_F(CQtPanelViewTest, TabHandsTheTextOverWithTheTabFlagAndEscapeDropsIt)
{
    CHandOverLog cLog;
    m_cView.vOpenTextEditor({{0, 0, 40, 12}, "a", 0.0, 0, ""}, cLog.pcDelegate());
    // Backtab sets the same flag as Tab, so the owner is not told the direction through it.
    QKeyEvent cBacktab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(m_cView.findChild<CQtTextEditor*>(), &cBacktab);
    m_cView.vOpenTextEditor({{0, 0, 40, 12}, "b", 0.0, 0, ""}, cLog.pcDelegate());
    CQtTextEditor* pcSecond = nullptr;
    // The first editor may still be a child until the event loop runs, so the second is picked out
    // by its text.
    for (CQtTextEditor* pcEditor : m_cView.findChildren<CQtTextEditor*>())
        if (pcEditor->text() == "b")
            pcSecond = pcEditor;
    ASSERT_NE(pcSecond, nullptr);
    QKeyEvent cEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(pcSecond, &cEscape);
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cView.findChildren<CQtTextEditor*>().isEmpty(); }));
    // Gives a wrongly queued hand-over of "b" the chance to arrive before the log is checked.
    QCoreApplication::processEvents();
    EXPECT_THAT(cLog.m_cHandOvers, ElementsAre(std::pair<std::string, bool>("a", true)));
}

TEST_F(CQtPanelViewTest, APressInTheViewEndsTheEditAndADetachedOwnerHearsNothing)
{
    CHandOverLog cKept;
    {
        // The inner block destroys this owner while its editor is still open, which detaches the
        // delegate.
        CHandOverLog cOwner;
        m_cView.vOpenTextEditor({{0, 20, 40, 32}, "gone", 0.0, 0, ""}, cOwner.pcDelegate());
    }
    m_cView.vOpenTextEditor({{0, 0, 40, 12}, "kept", 0.0, 0, ""}, cKept.pcDelegate());
    // The point lies outside both editors, so the press goes to the view itself and ends the edits
    // with the tab flag false.
    vClick({80, 50}, 1000);
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cView.findChildren<CQtTextEditor*>().isEmpty(); }));
    QCoreApplication::processEvents();
    // The owner of "gone" no longer exists: only "kept" is handed over.
    EXPECT_THAT(cKept.m_cHandOvers, ElementsAre(std::pair<std::string, bool>("kept", false)));
}

TEST_F(CQtPanelViewTest, APinFieldRefusesWhatIsNoNumberAndAFilteredFieldDropsCharacters)
{
    CHandOverLog cLog;
    // A PIN field never opens with the stored PIN and shows nothing of what is typed.
    m_cView.vOpenTextEditor({{0, 0, 40, 12}, "9876", 0.0, 4, ""}, cLog.pcDelegate());
    // Guarded: the ended editor may be deleted, and the next one made at its address.
    QPointer<CQtTextEditor> pcPin = m_cView.findChild<CQtTextEditor*>();
    EXPECT_EQ(pcPin->text(), "");
    EXPECT_EQ(pcPin->echoMode(), QLineEdit::NoEcho);
    // The 4 passed at opening limits the length: x is refused as no digit, and 5 comes after four
    // digits are in, which leaves 1234.
    for (const char* pchKey : {"1", "2", "x", "3", "4", "5"})
    {
        // The key code is 0, so the editor has just the event's text to go by.
        QKeyEvent cKey(QEvent::KeyPress, 0, Qt::NoModifier, pchKey);
        QApplication::sendEvent(pcPin, &cKey);
    }
    EXPECT_EQ(pcPin->text(), "1234");
    EXPECT_EQ(pcPin->displayText(), "");
    pcPin->vEndEditing();
    ASSERT_TRUE(bProcessEventsUntil([&cLog] { return !cLog.m_cHandOvers.empty(); }));
    EXPECT_THAT(cLog.m_cHandOvers, ElementsAre(std::pair<std::string, bool>("1234", false)));

    m_cView.vOpenTextEditor({{0, 0, 40, 12}, "", 0.0, 0, " +-DBdb.0123456789"}, cLog.pcDelegate());
    CQtTextEditor* pcGain = nullptr;
    // The PIN editor may still be there. If it has been deleted, pcPin is null and no editor
    // equals it, so the search works in both cases.
    for (CQtTextEditor* pcEditor : m_cView.findChildren<CQtTextEditor*>())
        if (pcEditor != pcPin)
            pcGain = pcEditor;
    ASSERT_NE(pcGain, nullptr);
    // The list passed at opening has no x and no exclamation mark, so those are dropped. It holds
    // d and B in both cases, and the text keeps them as typed.
    for (const char* pchKey : {"-", "3", "x", "d", "B", "!"})
    {
        QKeyEvent cKey(QEvent::KeyPress, 0, Qt::NoModifier, pchKey);
        QApplication::sendEvent(pcGain, &cKey);
    }
    EXPECT_EQ(pcGain->text(), "-3dB");
}
