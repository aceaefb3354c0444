/*
 * Drives the whole program in one process and checks that the core's document and the drawn pixels
 * follow what the user does. The fixture launches the application delegate, then turns clicks,
 * drags, wheel turns and keys into Qt events sent straight to the toolbar, sidebar and main view
 * widgets, and the tests read the result from the core's racks, devices, links, snapshots and
 * remote file. Handlers for dialogs and popups must be set before the click that opens them. Work
 * done later by the event loop, such as layout, in-place editors and network replies, is waited
 * for by polling a condition. Simulated units on a loopback network stand in for hardware.
 */
#include "shell/AppDelegate.h"

#include "DeviceMenuEntries.h"
#include "ShellUnitTypes.h"
#include "controls/CButtonControl.h"
#include "controls/CChannelListControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CDeviceListControl.h"
#include "controls/CLinkListControl.h"
#include "controls/CRemotePageListControl.h"
#include "controls/CSnapshotListControl.h"
#include "controls/CUserListControl.h"
#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "core/CLink.h"
#include "core/CRack.h"
#include "core/CUndoRedoObject.h"
#include "core/CoreMethods.h"
#include "devices/CDevice.h"
#include "devices/hul/CHulDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimHulUnit.h"
#include "devsim/CSimRecord.h"
#include "drawing/InputCodes.h"
#include "panels/CLinkingPanel.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"
#include "panels/CSystemSnapshotPanel.h"
#include "panels/CToolbarView.h"
#include "panels/hul/CHulControlPanel.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"
#include "platform/CPlatformServices.h"
#include "platform/qt/CQtTextEditor.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"
#include "support/qt/CScopedLoopbackNetwork.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// The program's main window, driven through its views as a user would: the toolbar, the sidebar and the main
// view host the core's panels.
class MainWindowPanelsTest : public testing::Test
{
protected:
    // The accessors below dereference the delegate's core and window unchecked, so the launch has
    // to succeed first. A failure here ends the set-up and GoogleTest skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(m_cDelegate.bFinishLaunching());
        cWindow().resize(1280, 800);
        // The resize reaches the child views through the event loop. The tests work out click
        // points and expected rectangles from these sizes, so the views need their real extent
        // before the first click.
        bProcessEventsUntil([this] { return cSidebarView().width() > 0 && cToolbarView().height() > 0; });
    }

    void TearDown() override
    {
        // Going offline comes before the fleet stops, so the core ends its session while the
        // simulated units can still answer. A test that has already gone offline skips this.
        if (cCore().bIsOnline())
            cCore().vGoOnline(false);
        m_cFleet.vStop();
        std::error_code cError;
        // The overload with an error code does not throw, and a file that does not exist is no
        // error, so tests that never save pass through here too.
        std::filesystem::remove(m_strDocument, cError);
    }

    CCore& cCore() { return *m_cDelegate.pcGetCore(); }
    MainWindowController& cWindow() { return *m_cDelegate.pcGetMainWindow(); }
    MainView& cToolbarView() { return *cWindow().pcGetToolBarView(); }
    MainView& cSidebarView() { return *cWindow().pcGetSideBarView(); }
    // The core's panel inside the sidebar widget. The widget from cSidebarView() takes events and
    // gives pixel sizes, while this panel knows row rectangles, rack heights and the scroll
    // position.
    CSidebarView& cSidebar() { return *cCore().pcGetSidebarView(); }

    // Sends one left-button event with sendEvent, which returns after the view has handled it, so
    // a test may check the outcome directly unless the view defers work to the event loop.
    void vMouse(QWidget& cView, QEvent::Type eType, QPoint cPoint)
    {
        // Qt's buttons() gives the state after the event, so a release reports none held while
        // presses and moves report the left one. This is what makes a move between press and
        // release a drag.
        const Qt::MouseButtons eButtons = eType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        // button() names the button that caused the event; a move is caused by none.
        const Qt::MouseButton eButton = eType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)), eButton, eButtons,
                           Qt::NoModifier);
        // Each event is 300 ms later than the last. The presses of two successive vClick() calls
        // are three events, or 900 ms, apart, too far to pass for a double click when timestamps
        // are compared.
        m_ulTime += 300;
        cEvent.setTimestamp(m_ulTime);
        QApplication::sendEvent(&cView, &cEvent);
    }
    // A wheel turn of whole notches, positive away from the user.
    void vWheel(QWidget& cView, QPoint cPoint, int iNotches)
    {
        // Qt counts wheel angles in eighths of a degree, 120 to a notch, so -3 notches become
        // -360. The pixel delta is left empty, which leaves the angle as the amount to scroll by.
        QWheelEvent cEvent(QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)), QPoint(), QPoint(0, 120 * iNotches),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&cView, &cEvent);
    }
    void vClick(QWidget& cView, QPoint cPoint)
    {
        // The move puts the pointer over the target before the press, as a real mouse would arrive
        // there.
        vMouse(cView, QEvent::MouseMove, cPoint);
        vMouse(cView, QEvent::MouseButtonPress, cPoint);
        vMouse(cView, QEvent::MouseButtonRelease, cPoint);
    }
    // Builds the double click from two ordinary presses 40 ms apart at one point. With the clock
    // at 100000 the events carry 100300, 100320, 100340 and 100360.
    void vDoubleClick(QWidget& cView, QPoint cPoint)
    {
        vMouse(cView, QEvent::MouseButtonPress, cPoint);
        QMouseEvent cRelease(QEvent::MouseButtonRelease, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)),
                             Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        cRelease.setTimestamp(m_ulTime + 20);
        QApplication::sendEvent(&cView, &cRelease);
        // The second press is a plain MouseButtonPress too, since sendEvent does not turn it into
        // a MouseButtonDblClick. The view has to recognise the pair by itself.
        QMouseEvent cPress(QEvent::MouseButtonPress, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        cPress.setTimestamp(m_ulTime + 40);
        QApplication::sendEvent(&cView, &cPress);
        QMouseEvent cLast(QEvent::MouseButtonRelease, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        cLast.setTimestamp(m_ulTime + 60);
        QApplication::sendEvent(&cView, &cLast);
        // Moves the clock well past the pair, so that the next press cannot join it as a further
        // click.
        m_ulTime += 1000;
    }

    // Clicks the toolbar button bound to the core method, in the middle.
    void vClickToolbar(int32_t lMethod)
    {
        // The button is found by the method it is bound to, so the tests do not depend on the
        // toolbar's order or layout. The first match is clicked, and returning straight after it
        // means the loop does not go on over the controls once the command has run.
        for (CBaseControl* pcControl : cCore().pcGetToolbarView()->cGetControls())
            if (pcControl->m_cBinding.m_lParameter == lMethod)
            {
                const CXPRect& cRect = pcControl->m_cRect;
                vClick(cToolbarView(), QPoint((cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2));
                return;
            }
        // ADD_FAILURE marks the test as failed but lets it go on, so later checks may fail as a
        // result of the missing click.
        ADD_FAILURE() << "no toolbar button for method " << lMethod;
    }

    // The middle of the device's row in the sidebar view.
    QPoint cRowCentre(const CDevice* pcDevice)
    {
        // The row rectangle is in the coordinates of the scrolled contents, so the scroll position
        // is taken off to get a point in the widget. A row at y 20..60 gives 40 unscrolled and 25
        // when scrolled by 15.
        const CXPRect cRow = cSidebar().cGetDeviceRowRect(pcDevice);
        return QPoint(50, (cRow.top + cRow.bottom) / 2 - cSidebar().lGetScrollPosY());
    }

    // The in-place editor is a child of the sidebar widget while a name is being edited, and null
    // otherwise. Tests poll this for both its opening and its closing.
    CQtTextEditor* pcEditor() { return cSidebarView().findChild<CQtTextEditor*>(); }

    // Answers a file panel with the test's document.
    void vChooseDocument(QWidget* pcWidget)
    {
        // The cast gives null for any other widget. The ASSERT then returns from this helper
        // alone, so the failure is recorded while the calling test continues.
        auto* pcPanel = qobject_cast<QFileDialog*>(pcWidget);
        ASSERT_NE(pcPanel, nullptr);
        vChooseFileInPanel(*pcPanel, QString::fromStdString(m_strDocument));
    }
    static void vPressButton(QWidget* pcWidget, const char* pchText)
    {
        auto* pcBox = qobject_cast<QMessageBox*>(pcWidget);
        ASSERT_NE(pcBox, nullptr);
        // The caption is compared whole and by case, so one with a mnemonic ampersand would not
        // match.
        for (QAbstractButton* pcButton : pcBox->buttons())
            if (pcButton->text() == pchText)
                pcButton->click();
    }

    // Gives the core's own list, not a copy, so each call shows the rack as it is now. at() throws
    // for a rack that does not exist instead of reading past the end.
    const std::vector<CDevice*>& cRackDevices(size_t ulRack) { return cCore().cGetRacks().at(ulRack)->m_cDevices; }

    // Members are built in this order and destroyed in reverse: the network and the fleet both
    // need the block, and the delegate with its core goes away before the fleet and the network it
    // talks to.
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CScopedLoopbackNetwork m_cNetwork{m_cBlock};
    // One simulated unit, which takes part only after bStart(). Tests that do not start it run
    // without a device on the network.
    CSimFleet m_cFleet{m_cBlock, 1, RAV_TYPE};
    AppDelegate m_cDelegate;
    // The event clock in milliseconds, which vMouse() and vDoubleClick() only move forward.
    uint64_t m_ulTime = 100000;
    std::string m_strDocument = strMakeTestFolder("panels") + "/panels.qov";
};
} // namespace

TEST_F(MainWindowPanelsTest, TheToolbarTakesTheSystemOnlineAndOfflineAndTheUnitShowsInTheSidebar)
{
    std::string strError;
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    // An empty document goes online without asking.
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(cCore().bIsOnline());
    // Unlike the online state, the device cannot be there right after the click: it has to be
    // found over the network, so events are processed until it is listed and online.
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }));
    const CDevice& cDevice = *cCore().cGetDevices()[0];
    EXPECT_EQ(cDevice.m_strName, "Sim Unit 1");
    EXPECT_EQ(cRackDevices(0), std::vector<CDevice*>{cCore().cGetDevices()[0].get()});
    // The rack's header takes the first 20 pixels and the device row the next 40, which gives top
    // 20 and bottom 60 over the full width of the view.
    EXPECT_EQ(cSidebar().cGetDeviceRowRect(&cDevice), (CXPRect{0, 20, cSidebarView().width(), 60}));

    // The same button toggles the state. The device stays in the document after going offline,
    // which is why the reference above may still be read.
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    EXPECT_FALSE(cCore().bIsOnline());
    EXPECT_FALSE(cDevice.m_bOnline);
}

TEST_F(MainWindowPanelsTest, TheToolbarSavesAndOpensTheDocument)
{
    vClickToolbar(CORE_METHOD_ADD_RACK);
    // A new document already has one rack, so one click makes two.
    ASSERT_EQ(cCore().cGetRacks().size(), 2u);
    // The click below does not return until the dialog has closed, so its answer has to be waiting
    // beforehand.
    vWhenModalShown([this](QWidget* pcWidget) { vChooseDocument(pcWidget); });
    vClickToolbar(CORE_METHOD_SAVE_FILE);
    ASSERT_TRUE(std::filesystem::exists(m_strDocument));
    EXPECT_FALSE(cCore().bIsDocumentDirty());

    // A third rack, not saved: opening asks first, then reads the two racks back.
    vClickToolbar(CORE_METHOD_ADD_RACK);
    // The handlers are used in order, one per dialog: the question about unsaved changes first,
    // then the file panel. The document must be dirty for the first of them to appear.
    vWhenModalsShown({[](QWidget* pcWidget) { vPressButton(pcWidget, "No"); },
                      [this](QWidget* pcWidget) { vChooseDocument(pcWidget); }});
    vClickToolbar(CORE_METHOD_OPEN_FILE);
    // The unsaved document had three racks, so two can only come from the file.
    EXPECT_EQ(cCore().cGetRacks().size(), 2u);
    EXPECT_EQ(cCore().strGetDocumentPath(), strUtf8ToWide(m_strDocument));
}

TEST_F(MainWindowPanelsTest, ADeviceAddedFromTheToolbarIsDraggedIntoTheNextRackAndTheAddIsUndone)
{
    // The second rack is the target of the drag further down.
    vClickToolbar(CORE_METHOD_ADD_RACK);
    vWhenPopupShown([](QWidget* pcWidget) { vPickModelFromPopup(pcWidget, 202); });
    vClickToolbar(CORE_METHOD_ADD_DEVICE);
    ASSERT_EQ(cCore().cGetDevices().size(), 1u);
    CDevice* pcDevice = cCore().cGetDevices()[0].get();
    EXPECT_EQ(pcDevice->m_ulDeviceType, 202u);
    ASSERT_EQ(cRackDevices(0), std::vector<CDevice*>{pcDevice});

    // Pressed on its row and dragged below it: the last device of the first rack goes to the next rack.
    const QPoint cStart = cRowCentre(pcDevice);
    // The row lies at y 20..60, so the press is at 40 and the drag ends at 70, inside the second
    // rack's header at 60..80.
    vMouse(cSidebarView(), QEvent::MouseButtonPress, cStart);
    vMouse(cSidebarView(), QEvent::MouseMove, cStart + QPoint(0, 30));
    vMouse(cSidebarView(), QEvent::MouseButtonRelease, cStart + QPoint(0, 30));
    EXPECT_TRUE(cRackDevices(0).empty());
    EXPECT_EQ(cRackDevices(1), std::vector<CDevice*>{pcDevice});
    EXPECT_TRUE(cCore().bIsDocumentDirty());

    // One undo takes the device out of the rack it was dragged to, so the move must not add an
    // undo step of its own. The device pointer is not used after this.
    vClickToolbar(CORE_METHOD_UNDO);
    EXPECT_TRUE(cCore().cGetDevices().empty());
    EXPECT_TRUE(cRackDevices(1).empty());
    EXPECT_TRUE(cCore().bCanRedo());
}

TEST_F(MainWindowPanelsTest, ANotchOfTheWheelScrollsTheSidebarByTheDesktopsWheelLinesAndUpShowsWhatLiesAbove)
{
    // Adds racks until the contents are at least twice as high as the view, which leaves room to
    // scroll. The limit of 100 ends the loop if the height stops growing.
    for (int iRack = 0; iRack < 100 && cSidebar().ulGetRacksHeight() < 2u * cSidebarView().height(); ++iRack)
        vClickToolbar(CORE_METHOD_ADD_RACK);
    const QPoint cOver(100, cSidebarView().height() / 2);
    // The step follows the desktop's setting: with 3 lines per notch it is three times WHEEL_LINE.
    // Reading it here keeps the test independent of the machine.
    const int32_t lNotch = QApplication::wheelScrollLines() * WHEEL_LINE;
    vWheel(cSidebarView(), cOver, -1);
    ASSERT_TRUE(cSidebar().bIsVScrollBarShown());
    EXPECT_EQ(cSidebar().lGetScrollPosY(), lNotch);
    vWheel(cSidebarView(), cOver, 1);
    EXPECT_EQ(cSidebar().lGetScrollPosY(), 0);
    // Taken with the scroll position back at 0, as the reference for the scrolled picture below.
    const QImage cTop = cSidebarView().grab().toImage();
    vWheel(cSidebarView(), cOver, -3);
    EXPECT_EQ(cSidebar().lGetScrollPosY(), 3 * lNotch);
    vWheel(cSidebarView(), cOver, 1);
    EXPECT_EQ(cSidebar().lGetScrollPosY(), 2 * lNotch);
    // The view shows the racks two notches further down: each line of it is the line that far below at the top.
    const QImage cScrolled = cSidebarView().grab().toImage();
    // The scroll bar is cut off the comparison because its thumb moves with the position, so its
    // lines do differ.
    const int iRacksWidth = cScrolled.width() - CScrollableBaseControlPanel::BAR_WIDTH;
    int iDifferentLines = 0;
    // Line y of the scrolled view has to equal line y + 2 * lNotch of the top view. The loop ends
    // where that line would fall below the reference picture. Each mismatch adds one.
    for (int iY = 0; iY + 2 * lNotch < cScrolled.height(); ++iY)
        iDifferentLines += cScrolled.copy(0, iY, iRacksWidth, 1) != cTop.copy(0, iY + 2 * lNotch, iRacksWidth, 1);
    EXPECT_EQ(iDifferentLines, 0);
}

TEST_F(MainWindowPanelsTest, ARackIsRenamedInPlaceEscapeCancellingAndReturnCommitting)
{
    // The main rack's name spans x 6 .. width - 48 of its header, y 2 .. 18.
    const QPoint cName(40, 10);
    vDoubleClick(cSidebarView(), cName);
    ASSERT_TRUE(bProcessEventsUntil([this] { return pcEditor() != nullptr; }));
    EXPECT_EQ(pcEditor()->text(), "Main Rack");
    // The editor starts at the name's left edge and ends at its right edge, but covers the
    // header's full height. In a view 200 wide it is 146 wide and ends at 152, which is 200 - 48.
    EXPECT_EQ(pcEditor()->geometry(), QRect(6, 0, cSidebarView().width() - 54, 20));
    pcEditor()->setText("Front of House");
    QKeyEvent cEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes straight to the editor, so the test does not depend on the window having
    // keyboard focus.
    QApplication::sendEvent(pcEditor(), &cEscape);
    ASSERT_TRUE(bProcessEventsUntil([this] { return pcEditor() == nullptr; }));
    // One more round of events lets a change still in the queue arrive, so that a name wrongly
    // committed by Escape would be seen by the next check.
    QCoreApplication::processEvents();
    EXPECT_EQ(cCore().cGetRacks()[0]->m_strName, "Main Rack");

    vDoubleClick(cSidebarView(), cName);
    ASSERT_TRUE(bProcessEventsUntil([this] { return pcEditor() != nullptr; }));
    pcEditor()->setText("Front of House");
    QKeyEvent cReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(pcEditor(), &cReturn);
    // Waits for the name itself, as the commit may arrive through the event loop after the key has
    // been handled.
    ASSERT_TRUE(bProcessEventsUntil([this] { return cCore().cGetRacks()[0]->m_strName == "Front of House"; }));
    EXPECT_TRUE(cCore().bIsDocumentDirty());
}

TEST_F(MainWindowPanelsTest, TheGrabbedWindowShowsTwoRacksOfRavDevicesAndTheMonitorsRackTitles)
{
    vClickToolbar(CORE_METHOD_ADD_RACK);
    CDevice* pcFirst = cCore().pcCreateDeviceFromMenu(202, "");
    CDevice* pcSecond = cCore().pcCreateDeviceFromMenu(202, "");
    ASSERT_NE(pcFirst, nullptr);
    ASSERT_NE(pcSecond, nullptr);
    // The second device dragged below its row goes to the front of the second rack.
    const QPoint cStart = cRowCentre(pcSecond);
    // Both devices start in the first rack, with the second one's row at y 60..100. The press is
    // at 80 and the drag ends at 110, in the second rack's header at 100..120. After the move that
    // header lies at 60..80 and the row at 80..120.
    vMouse(cSidebarView(), QEvent::MouseButtonPress, cStart);
    vMouse(cSidebarView(), QEvent::MouseMove, cStart + QPoint(0, 30));
    vMouse(cSidebarView(), QEvent::MouseButtonRelease, cStart + QPoint(0, 30));
    ASSERT_EQ(cRackDevices(1), std::vector<CDevice*>{pcSecond});
    // Gives the views time to lay out and repaint after the drop, before the picture is taken.
    vProcessEventsFor(100);

    const QImage cGrab = cWindow().grab().toImage();
    ASSERT_FALSE(cGrab.isNull());
    // Keeps the picture for looking at by eye; no check depends on it.
    cGrab.save(QString::fromStdString(strMakeTestFolder("grab") + "/main-window.png"));
    // The picture covers the whole window, so points inside a view need that view's origin added.
    const QPoint cSidebarOrigin = cSidebarView().mapTo(&cWindow(), QPoint(0, 0));
    const QPoint cMainOrigin = cWindow().pcGetMainView()->mapTo(&cWindow(), QPoint(0, 0));
    const auto iGrey = [&cGrab](QPoint cPoint) { return qGray(cGrab.pixel(cPoint)); };

    // Sidebar: Main Rack's header band (y 0..20) over its device row, then Rack 2's header (y 60..80); the
    // selected row of the second device is lit.
    const int iBackground = iGrey(cSidebarOrigin + QPoint(100, 300));
    // The background was sampled at y 300, below the last row, which ends at 120. The checks
    // compare brightness with it and not with fixed colours, so a change of shade within the
    // margins does not break them.
    EXPECT_GT(iGrey(cSidebarOrigin + QPoint(100, 10)), iBackground + 20);
    EXPECT_GT(iGrey(cSidebarOrigin + QPoint(100, 70)), iBackground + 20);
    EXPECT_LT(iGrey(cSidebarOrigin + QPoint(100, 40)), iGrey(cSidebarOrigin + QPoint(100, 10)));
    EXPECT_GT(iGrey(cSidebarOrigin + QPoint(100, 100)), iBackground + 40);

    // System monitor: both tiles in the first row, each rack's title bar under its tile (y 140..160).
    const CXPRect cFirstTile = cCore().pcGetSysMonPanel()->cGetDeviceTileRect(0);
    const CXPRect cSecondTile = cCore().pcGetSysMonPanel()->cGetDeviceTileRect(1);
    ASSERT_GT(cFirstTile.right, 0);
    // Each rack has its own column, and the second begins exactly where the first ends, without a
    // gap.
    EXPECT_EQ(cSecondTile.left, cFirstTile.right);
    EXPECT_EQ(cSecondTile.top, 0);
    for (const CXPRect& cTile : {cFirstTile, cSecondTile})
    {
        // y 146 lies inside the title bar, and 30 further down, at 176, is the area below it. The
        // bar has to be clearly the lighter of the two.
        const QPoint cTitle = cMainOrigin + QPoint(cTile.left + 10, 146);
        EXPECT_GT(iGrey(cTitle), iGrey(cTitle + QPoint(0, 30)) + 40) << cTile.left;
    }
}

// A rack named with one long word, and one with a long name of several words, each over a narrow tile: in the system
// monitor's title bars and in the sidebar's headers every glyph of the names lies inside its title's box, the long
// word cut there rather than drawn into the next rack's title.
TEST_F(MainWindowPanelsTest, LongRackNamesStayInsideTheirTitlesInTheSystemMonitorAndTheSidebar)
{
    vClickToolbar(CORE_METHOD_ADD_RACK);
    CDevice* pcFirst = cCore().pcCreateDeviceFromMenu(203, "");
    CDevice* pcSecond = cCore().pcCreateDeviceFromMenu(203, "");
    ASSERT_NE(pcFirst, nullptr);
    ASSERT_NE(pcSecond, nullptr);
    const QPoint cStart = cRowCentre(pcSecond);
    vMouse(cSidebarView(), QEvent::MouseButtonPress, cStart);
    vMouse(cSidebarView(), QEvent::MouseMove, cStart + QPoint(0, 30));
    vMouse(cSidebarView(), QEvent::MouseButtonRelease, cStart + QPoint(0, 30));
    ASSERT_EQ(cRackDevices(1), std::vector<CDevice*>{pcSecond});

    CRack& cFirstRack = *cCore().cGetRacks()[0];
    CRack& cSecondRack = *cCore().cGetRacks()[1];
    QWidget& cMonitorView = *cWindow().pcGetMainView();
    // Sets both names directly in the racks and grabs both views. Called with empty names first
    // and long ones second, it gives two pairs of pictures that should differ only by the drawn
    // names.
    const auto vGrab = [&](const char* pchFirst, const char* pchSecond, QImage& cMonitor, QImage& cSidebarImage)
    {
        cFirstRack.m_strName = pchFirst;
        cSecondRack.m_strName = pchSecond;
        cMonitor = cMonitorView.grab().toImage();
        cSidebarImage = cSidebarView().grab().toImage();
    };
    QImage cMonitorPlain, cSidebarPlain, cMonitorNamed, cSidebarNamed;
    vGrab("", "", cMonitorPlain, cSidebarPlain);
    vGrab("Frontofhouseleftrightcentresubsdelaystackbalcony", "Front of house left right centre sub delay stack",
          cMonitorNamed, cSidebarNamed);

    // Each title's text box: in the monitor 4 in from the bar's sides and 4 above its bottom, under the rack's tile
    // (y 140..160); in the sidebar the header band from its left edge to the expand box.
    std::vector<QRect> vecMonitorBoxes, vecSidebarBoxes;
    for (const uint32_t ulTile : {0u, 1u})
    {
        const CXPRect cTile = cCore().pcGetSysMonPanel()->cGetDeviceTileRect(ulTile);
        // QRect built from two points includes both corners. With the tile's right edge at 96 the
        // last column is 91, leaving 92..95 free, and the rows run from 140 to 155 in a bar that
        // ends at 160.
        vecMonitorBoxes.emplace_back(QPoint(cTile.left + 4, cTile.bottom), QPoint(cTile.right - 5, cTile.bottom + 15));
    }
    for (const CRack* pcRack : {&cFirstRack, &cSecondRack})
    {
        const CXPRect cHeader = cSidebar().cGetRackRect(pcRack);
        // Both corners count here too: for a header at y 0..20 the box covers rows 1..17, and its
        // last column is the one before the expand box.
        vecSidebarBoxes.emplace_back(QPoint(cHeader.left, cHeader.top + 1),
                                     QPoint(CRack::cGetExpandBoxRect(cHeader).left - 1, cHeader.bottom - 3));
    }
    const auto vExpectInkInside =
        [](const char* pchView, const QImage& cPlain, const QImage& cNamed, const std::vector<QRect>& vecBoxes)
    {
        // Both pictures are read with the same coordinates, so they must have the same size before
        // any pixel is compared.
        ASSERT_EQ(cPlain.size(), cNamed.size());
        std::vector<int> vecInk(vecBoxes.size(), 0);
        int iOutside = 0;
        QPoint cFirstOutside;
        // Every pixel that differs between the unnamed and the named picture counts as ink. It
        // goes to the first box that contains it, or to the outside count, which also keeps the
        // first such point for the message.
        for (int iY = 0; iY < cNamed.height(); ++iY)
            for (int iX = 0; iX < cNamed.width(); ++iX)
                if (cPlain.pixel(iX, iY) != cNamed.pixel(iX, iY))
                {
                    const auto itBox = std::find_if(vecBoxes.begin(), vecBoxes.end(),
                                                    [&](const QRect& cBox) { return cBox.contains(iX, iY); });
                    if (itBox != vecBoxes.end())
                        ++vecInk[static_cast<size_t>(itBox - vecBoxes.begin())];
                    else if (iOutside++ == 0)
                        cFirstOutside = QPoint(iX, iY);
                }
        EXPECT_EQ(iOutside, 0) << pchView << ": ink outside every title's box, the first at " << cFirstOutside.x()
                               << ", " << cFirstOutside.y();
        // Without this a name that was not drawn at all would pass, since no ink would lie
        // outside.
        for (size_t i = 0; i < vecBoxes.size(); ++i)
            EXPECT_GT(vecInk[i], 0) << pchView << ": the name of rack " << i + 1 << " shows";
    };
    vExpectInkInside("system monitor", cMonitorPlain, cMonitorNamed, vecMonitorBoxes);
    vExpectInkInside("sidebar", cSidebarPlain, cSidebarNamed, vecSidebarBoxes);
}

namespace
{
// The middle of a control in the main view, or of its row n when it is a list.
QPoint cControlPoint(const CBaseControl& cControl, int iRow = -1)
{
    const CXPRect& cRect = cControl.m_cRect;
    // List rows are 14 pixels high and the first one's middle is 9 below the top: row 0 gives top
    // + 9, row 1 gives top + 23. The list is taken to be unscrolled.
    if (iRow >= 0)
        return QPoint(cRect.left + 20, cRect.top + 9 + 14 * iRow);
    return QPoint((cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2);
}
} // namespace

TEST_F(MainWindowPanelsTest, TwoRavDevicesAreLinkedInTheLinkingPanelAndAnEditOnOneReachesTheOther)
{
    CDevice* pcFirst = cCore().pcCreateDeviceFromMenu(202, "");
    CDevice* pcSecond = cCore().pcCreateDeviceFromMenu(202, "");
    ASSERT_NE(pcFirst, nullptr);
    ASSERT_NE(pcSecond, nullptr);
    vClickToolbar(CORE_METHOD_SHOW_LINKING_PANEL);
    CLinkingPanel& cPanel = *cCore().pcGetLinkingPanel();
    QWidget& cMain = *cWindow().pcGetMainView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return cPanel.lGetWidth() > 0; }));
    const auto vPress = [&](const CBaseControl& cControl, int iRow = -1)
    { vClick(cMain, cControlPoint(cControl, iRow)); };
    // Buttons are reached by their place in the panel's control list: 0 makes a device link, 1 a
    // channel link, 22 puts the chosen device into the link and 24 the chosen channel. A control
    // inserted ahead of them shifts these numbers.
    const std::vector<CBaseControl*>& cControls = cPanel.cGetControls();

    // A device link: the first device joins as it is, the second after agreeing to the copy.
    vPress(*cControls[0]);
    ASSERT_EQ(cCore().cGetLinks().size(), 1u);
    vPress(*cPanel.pcGetAvailableDevices(), 0);
    vPress(*cControls[22]);
    vWhenModalShown([](QWidget* pcWidget) { vPressButton(pcWidget, "OK"); });
    // Row 0 again, but now the second device: the first has left the list of available devices by
    // joining the link.
    vPress(*cPanel.pcGetAvailableDevices(), 0);
    vPress(*cControls[22]);
    // This reference is read again after a second link has been made, so adding a link must not
    // move the existing ones.
    const CLink& cDeviceLink = *cCore().pcGetLink(0);
    ASSERT_EQ(cDeviceLink.m_cMembers.size(), 2u);
    EXPECT_EQ(cDeviceLink.m_cMembers[1].m_lTarget, static_cast<int32_t>(pcSecond->m_ulDeviceID));

    // A channel link with the first device's first input, chosen in the link list.
    vPress(*cControls[1]);
    // The links are listed in the order they were made, so row 1 is the channel link and row 0 the
    // device link.
    vPress(*cPanel.pcGetLinkList(), 1);
    ASSERT_TRUE(cPanel.pcGetAvailableChannels()->bIsVisible());
    vPress(*cPanel.pcGetAvailableChannels(), 0);
    vPress(*cControls[24]);
    ASSERT_EQ(cCore().pcGetLink(1)->m_cMembers.size(), 1u);
    EXPECT_EQ(cPanel.pcGetChannelsInLink()->ulGetRowCount(), 1u);

    // Back on the device link, "Link All Except" with the output gains left out.
    vPress(*cPanel.pcGetLinkList(), 0);
    // Box 1 switches to linking all except the marked groups, and box 9 marks the output gains.
    // The check below compares the whole value, so no other option may be set.
    for (size_t ulBox : {1u, 9u})
    {
        const CXPRect cBox = cPanel.pcGetOptionBox(ulBox)->cGetBoxRect();
        vClick(cMain, QPoint((cBox.left + cBox.right) / 2, (cBox.top + cBox.bottom) / 2));
    }
    EXPECT_EQ(cDeviceLink.m_lOptions, CLink::OPTION_LINK_ALL_EXCEPT | CLink::OPTION_OUTPUT_GAINS);

    // An input gain set on the first device, as a fader would, reaches the second; an output gain does not.
    const auto cGain = [](const CDevice* pcDevice, int32_t lChannel)
    { return CControlMessage(CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), lChannel, 0, 0, 0, 0)); };
    const auto vEdit = [&](int32_t lChannel, int32_t lLevel)
    {
        // Stores the value from before the edit, so it has to come before the message is handled.
        // This is the state an undo goes back to.
        cCore().vAddUndoObject(std::make_unique<CUndoRedoObject>(CUndoRedoObject::TYPE_PARAMETERS,
                                                                 cCore().cGetControlValue(cGain(pcFirst, lChannel))));
        CControlMessage cEdit = cGain(pcFirst, lChannel);
        cEdit.m_lValueKind = VALUE_GAIN;
        cEdit.m_lValue2 = lLevel;
        std::vector<CXPRect> vecRects;
        cCore().vHandleControlMessage(cEdit, vecRects, nullptr, true, false, true);
    };
    const auto lLevel = [&](const CDevice* pcDevice, int32_t lChannel)
    { return cCore().cGetControlValue(cGain(pcDevice, lChannel)).m_lValue2; };
    // Channel 0 is an input and channel 4 an output of this device, so the link passes on the
    // first edit and holds back the second.
    vEdit(0, -600);
    vEdit(4, -900);
    EXPECT_EQ(lLevel(pcSecond, 0), -600);
    EXPECT_EQ(lLevel(pcFirst, 4), -900);
    EXPECT_EQ(lLevel(pcSecond, 4), 0);

    // The steps come back in reverse: the first undo takes back the output gain, the second the
    // input gain. The redo then brings back the input gain alone, and each time the linked device
    // has to follow.
    vClickToolbar(CORE_METHOD_UNDO);
    vClickToolbar(CORE_METHOD_UNDO);
    EXPECT_EQ(lLevel(pcFirst, 0), 0);
    EXPECT_EQ(lLevel(pcSecond, 0), 0);
    vClickToolbar(CORE_METHOD_REDO);
    EXPECT_EQ(lLevel(pcFirst, 0), -600);
    EXPECT_EQ(lLevel(pcSecond, 0), -600);

    // Renamed in place: Escape keeps the name, Return takes the typed one.
    const auto pcLinkEditor = [&cMain] { return cMain.findChild<CQtTextEditor*>(); };
    // Escape has to come first: it leaves the old name in place, so the second round again opens
    // the editor on "Device Link 1".
    for (const auto& [eKey, pchExpected] :
         {std::pair{Qt::Key_Escape, "Device Link 1"}, std::pair{Qt::Key_Return, "Stage"}})
    {
        vDoubleClick(cMain, cControlPoint(*cPanel.pcGetLinkList(), 0));
        ASSERT_TRUE(bProcessEventsUntil([&] { return pcLinkEditor() != nullptr; }));
        EXPECT_EQ(pcLinkEditor()->text(), "Device Link 1");
        pcLinkEditor()->setText("Stage");
        QKeyEvent cKey(QEvent::KeyPress, eKey, Qt::NoModifier);
        QApplication::sendEvent(pcLinkEditor(), &cKey);
        ASSERT_TRUE(bProcessEventsUntil([&] { return pcLinkEditor() == nullptr; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(cCore().strGetLinkName(0), pchExpected);
    }

    // The document keeps both links through saving and opening.
    vWhenModalShown([this](QWidget* pcWidget) { vChooseDocument(pcWidget); });
    vClickToolbar(CORE_METHOD_SAVE_FILE);
    ASSERT_TRUE(std::filesystem::exists(m_strDocument));
    // Changes the open document after the save, so that two members in the link further down can
    // only have come from the file.
    cCore().vRemoveDeviceFromLinks(static_cast<int32_t>(pcSecond->m_ulDeviceID));
    vWhenModalsShown({[](QWidget* pcWidget) { vPressButton(pcWidget, "No"); },
                      [this](QWidget* pcWidget) { vChooseDocument(pcWidget); }});
    // Makes sure that opening asks about unsaved changes, because the first of the two handlers
    // expects that question.
    cCore().vSetDocumentDirty();
    vClickToolbar(CORE_METHOD_OPEN_FILE);
    ASSERT_EQ(cCore().cGetLinks().size(), 2u);
    const CLink& cLoaded = *cCore().pcGetLink(0);
    EXPECT_EQ(cLoaded.m_strName, "Stage");
    EXPECT_EQ(cLoaded.m_lKind, CLink::KIND_DEVICE);
    EXPECT_EQ(cLoaded.m_lOptions, CLink::OPTION_LINK_ALL_EXCEPT | CLink::OPTION_OUTPUT_GAINS);
    ASSERT_EQ(cLoaded.m_cMembers.size(), 2u);
    EXPECT_EQ(cCore().pcGetLink(1)->m_lKind, CLink::KIND_CHANNEL);
    EXPECT_EQ(cCore().pcGetLink(1)->m_cMembers.size(), 1u);
    // The loaded devices are linked again: an edit on the first still reaches the second.
    ASSERT_EQ(cCore().cGetDevices().size(), 2u);
    // Opening replaces the devices, so the old pointers must not be used again. The new ones are
    // found through the link's members, and since vEdit captures pcFirst by reference it works on
    // the loaded device from here on.
    pcFirst = cCore().pcFindDevice(static_cast<uint32_t>(cLoaded.m_cMembers[0].m_lTarget));
    pcSecond = cCore().pcFindDevice(static_cast<uint32_t>(cLoaded.m_cMembers[1].m_lTarget));
    ASSERT_NE(pcFirst, nullptr);
    ASSERT_NE(pcSecond, nullptr);
    vEdit(1, -300);
    EXPECT_EQ(lLevel(pcSecond, 1), -300);
}

TEST_F(MainWindowPanelsTest, AHulDeviceOfASavedDocumentShowsInTheSidebarWhenTheDocumentIsOpened)
{
    std::unique_ptr<CDevice> pcHul = cCore().pcCreateDevice(226, 0, "", "");
    ASSERT_NE(pcHul, nullptr);
    // The name is set while the test still owns the device; the next call moves ownership to the
    // core and leaves pcHul null.
    pcHul->m_strName = "Balcony";
    cCore().vAddDevice(std::move(pcHul), 0, false);
    vWhenModalShown([this](QWidget* pcWidget) { vChooseDocument(pcWidget); });
    vClickToolbar(CORE_METHOD_SAVE_FILE);
    ASSERT_TRUE(std::filesystem::exists(m_strDocument));
    // Empties the document, so the device seen later must come from the file. Opening then has no
    // unsaved changes to ask about, which is why one handler is enough below.
    cCore().vNewFile(false);
    ASSERT_TRUE(cCore().cGetDevices().empty());

    vWhenModalShown([this](QWidget* pcWidget) { vChooseDocument(pcWidget); });
    vClickToolbar(CORE_METHOD_OPEN_FILE);
    ASSERT_EQ(cCore().cGetDevices().size(), 1u);
    CDevice& cDevice = *cCore().cGetDevices()[0];
    EXPECT_EQ(cDevice.ulGetDeviceFamily(), 3u);
    EXPECT_EQ(cDevice.m_strName, "Balcony");
    EXPECT_EQ(cRackDevices(0), std::vector<CDevice*>{cCore().cGetDevices()[0].get()});
    EXPECT_EQ(cSidebar().cGetDeviceRowRect(&cDevice), (CXPRect{0, 20, cSidebarView().width(), 60}));
}

TEST_F(MainWindowPanelsTest, ASnapshotIsStoredFromItsPanelAndRenamedInPlace)
{
    ASSERT_NE(cCore().pcCreateDeviceFromMenu(202, ""), nullptr);
    vClickToolbar(CORE_METHOD_SHOW_SNAPSHOT_PANEL);
    CSystemSnapshotPanel& cPanel = *cCore().pcGetSnapshotPanel();
    QWidget& cMain = *cWindow().pcGetMainView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return cPanel.lGetWidth() > 0; }));
    // With no snapshots "Store" stores one at once.
    vClick(cMain, cControlPoint(*cPanel.cGetControls().front()));
    ASSERT_EQ(cCore().cGetSnapshots().size(), 1u);
    // The name given on storing is copied and not spelled out, so the test holds whatever the core
    // chooses, and the copy stays unchanged through the rename.
    const std::string strStored = cCore().strGetSnapshotName(0).strGetString();

    // Escape keeps the name, Return takes the typed one.
    const auto pcEditor = [&cMain] { return cMain.findChild<CQtTextEditor*>(); };
    // As the text is checked against the stored name in both rounds, the cancelled edit has to run
    // before the committed one.
    for (const auto& [eKey, strExpected] :
         {std::pair{Qt::Key_Escape, strStored}, std::pair{Qt::Key_Return, std::string("Matinee")}})
    {
        vDoubleClick(cMain, cControlPoint(*cPanel.pcGetList(), 0));
        ASSERT_TRUE(bProcessEventsUntil([&] { return pcEditor() != nullptr; }));
        EXPECT_EQ(pcEditor()->text().toStdString(), strStored);
        pcEditor()->setText("Matinee");
        QKeyEvent cKey(QEvent::KeyPress, eKey, Qt::NoModifier);
        QApplication::sendEvent(pcEditor(), &cKey);
        ASSERT_TRUE(bProcessEventsUntil([&] { return pcEditor() == nullptr; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(cCore().strGetSnapshotName(0), strExpected);
    }
}

TEST_F(MainWindowPanelsTest, ASimulatedHulUnitIsFoundReadAndShownOnlineInTheSidebar)
{
    // A fleet of its own on the fixture's block. The fixture's fleet is not started in this test,
    // so the two do not compete for the same network.
    CSimFleet cHulFleet(m_cBlock, 1, 226);
    // The unit's identity and its settings are put in place before the start, so the first query
    // already gets them.
    cHulFleet.cUnit(0).vSetDeviceInfo(CSimHulUnit::achDeviceInfo("Hul Foyer", {2, 0, 0, 0, 0, 9}, 10203004, 48000));
    CSimHulUnit cHul(cHulFleet.cUnit(0));
    std::string strError;
    ASSERT_TRUE(cHulFleet.bStart(strError)) << strError;
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    // Being online is not enough, as the settings are read afterwards. The wait ends when loading
    // is over, no message awaits its reply and the queue is empty.
    ASSERT_TRUE(bProcessEventsUntil(
        [this]
        {
            if (cCore().cGetDevices().size() != 1 || !cCore().cGetDevices()[0]->m_bOnline)
                return false;
            CDevice& cDevice = *cCore().cGetDevices()[0];
            // The lock covers the loading flag, the outstanding message and the queue, so they are
            // seen in one consistent state. It is released at the end of each poll, which lets the
            // reading go on between polls.
            CDeviceLock cLock(cDevice.m_cMutex);
            return !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage && cDevice.m_cMessageQueue.empty();
        }));
    auto* pcHul = dynamic_cast<CHulDevice*>(cCore().cGetDevices()[0].get());
    ASSERT_NE(pcHul, nullptr);
    EXPECT_EQ(pcHul->m_strName, "Hul Foyer");
    EXPECT_EQ(pcHul->cGetPanel().ulGetSampleRate(), 48000u);
    EXPECT_EQ(cSidebar().cGetDeviceRowRect(pcHul), (CXPRect{0, 20, cSidebarView().width(), 60}));
    // The system monitor gives the unit a column with one meter per channel.
    const CXPRect cMeters = cCore().pcGetSysMonPanel()->cGetDeviceMeterRect(pcHul);
    EXPECT_EQ(cMeters.right - cMeters.left, 96 - 20);
    // Offline first and then the stop below, in the same order as TearDown(), which knows nothing
    // of this local fleet.
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    EXPECT_FALSE(pcHul->m_bOnline);
    cHulFleet.vStop();
}

TEST_F(MainWindowPanelsTest, AHulDeviceJoiningADeviceLinkTakesTheSettingsOfTheFirst)
{
    std::vector<CHulDevice*> vecHuls;
    for (int iDevice = 0; iDevice < 2; ++iDevice)
    {
        std::unique_ptr<CDevice> pcDevice = cCore().pcCreateDevice(226, 0, "", "");
        // The plain pointer is kept because the core takes ownership two lines on. A device of
        // another class makes it null and stops the test.
        vecHuls.push_back(dynamic_cast<CHulDevice*>(pcDevice.get()));
        ASSERT_NE(vecHuls.back(), nullptr);
        cCore().vAddDevice(std::move(pcDevice), 0, false);
    }
    // The gain is set before any link exists, so it reaches the first device alone. The second can
    // take it over only by joining.
    CControlMessage cGain(CControlBinding(static_cast<int32_t>(vecHuls[0]->m_ulDeviceID), 3, 0, 0, 0, 0));
    cGain.m_lValueKind = VALUE_GAIN;
    cGain.m_lValue2 = -800;
    std::vector<CXPRect> vecRects;
    cCore().vHandleControlMessage(cGain, vecRects, nullptr, true, false, true);

    vClickToolbar(CORE_METHOD_SHOW_LINKING_PANEL);
    CLinkingPanel& cPanel = *cCore().pcGetLinkingPanel();
    QWidget& cMain = *cWindow().pcGetMainView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return cPanel.lGetWidth() > 0; }));
    const std::vector<CBaseControl*>& cControls = cPanel.cGetControls();
    vClick(cMain, cControlPoint(*cControls[0]));
    vClick(cMain, cControlPoint(*cPanel.pcGetAvailableDevices(), 0));
    vClick(cMain, cControlPoint(*cControls[22]));
    // The first device joined without a question. The second has its settings overwritten by the
    // link's, so that step has to be confirmed.
    vWhenModalShown([](QWidget* pcWidget) { vPressButton(pcWidget, "OK"); });
    vClick(cMain, cControlPoint(*cPanel.pcGetAvailableDevices(), 0));
    vClick(cMain, cControlPoint(*cControls[22]));
    ASSERT_EQ(cCore().pcGetLink(0)->m_cMembers.size(), 2u);
    // The same message is pointed at the second device and serves as the question for its gain on
    // channel 3.
    cGain.m_lTarget = static_cast<int32_t>(vecHuls[1]->m_ulDeviceID);
    EXPECT_EQ(cCore().cGetControlValue(cGain).m_lValue2, -800);
}

TEST_F(MainWindowPanelsTest, TheRemoteFileEditorSelectsAndRenamesPagesGrantsAccessAndTakesAUsersPinUnseen)
{
    // These commands go to the core as control messages and not through toolbar buttons. One user
    // and two pages are the least that gives a second page with an access box.
    for (int32_t lMethod : {CORE_METHOD_ADD_USER, CORE_METHOD_ADD_PAGE, CORE_METHOD_ADD_PAGE})
    {
        CControlMessage cAdd(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0));
        std::vector<CXPRect> vecRects;
        cCore().vHandleControlMessage(cAdd, vecRects, nullptr, true, false, true);
    }
    vClickToolbar(CORE_METHOD_SHOW_REMOTE_FILE_PANEL);
    CRemoteFileConfigPanel& cPanel = *cCore().pcGetRemoteFileConfigPanel();
    QWidget& cMain = *cWindow().pcGetMainView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return cPanel.lGetWidth() > 0; }));
    CRemoteFile& cFile = cCore().cGetRemoteFile();
    const CRemotePageListControl& cPages = *cPanel.pcGetPageList();

    // A click on the second page's access box selects the page and takes the user's access away.
    const CXPRect cBox = cPanel.pcGetPageList()->cGetUserBoxRect(1, 0);
    vClick(cMain, QPoint((cBox.left + cBox.right) / 2, (cBox.top + cBox.bottom) / 2));
    EXPECT_EQ(cFile.m_vPages[1]->m_lUserAccess, 0);
    // Hides the fixture's pcEditor(), which searches the sidebar; the editors of this panel open
    // in the main view.
    const auto pcEditor = [&cMain] { return cMain.findChild<CQtTextEditor*>(); };
    vDoubleClick(cMain, cControlPoint(cPages, 1));
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcEditor() != nullptr; }));
    EXPECT_EQ(pcEditor()->text().toStdString(), "Page 2");
    pcEditor()->setText("Lobby");
    QKeyEvent cReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(pcEditor(), &cReturn);
    ASSERT_TRUE(bProcessEventsUntil([&] { return cFile.m_vPages[1]->m_strName == "Lobby"; }));

    // The PIN opens empty and echoes nothing.
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcEditor() == nullptr; }));
    // The name's editor has to be gone before this point, or the search would find it in place of
    // the PIN's editor.
    const CXPRect cPin = cPanel.pcGetUserList()->cGetPinRect(0);
    vDoubleClick(cMain, QPoint(cPin.left + 20, (cPin.top + cPin.bottom) / 2));
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcEditor() != nullptr; }));
    EXPECT_EQ(pcEditor()->text().toStdString(), "");
    EXPECT_EQ(pcEditor()->echoMode(), QLineEdit::NoEcho);
    pcEditor()->setText("246810");
    // The Return event from the rename is sent a second time. The typed digits are then stored as
    // a number, which the wait below compares.
    QApplication::sendEvent(pcEditor(), &cReturn);
    ASSERT_TRUE(bProcessEventsUntil([&] { return cFile.m_vUsers[0].m_lPin == 246810; }));
}
