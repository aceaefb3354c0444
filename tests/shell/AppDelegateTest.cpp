/*
 * Runs the application delegate with its core, its main window and the Qt event loop, and checks
 * what the user would see. A test acts through the delegate's commands, the window's menu actions
 * or messages given to the core, then reads the outcome back from the core, the windows or a
 * recording panel. Dialogs block their caller, so the answers to them are queued before the call
 * that opens them. Posted messages are handled when events are processed, so a test pumps the loop
 * between posting and checking, while sent ones take effect at once. The preferences file and the
 * list of recent documents outlast a delegate, so tests that depend on them set them up and clear
 * them away themselves.
 */
#include "shell/AppDelegate.h"

#include "DeviceMenuEntries.h"
#include "controls/CButtonControl.h"
#include "core/CAppPreferences.h"
#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CDevice.h"
#include "devices/DeviceModels.h"
#include "devices/DeviceTypeCodes.h"
#include "panels/CBaseControlPanel.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"
#include "panels/CToolbarView.h"
#include "shell/ControlPanel.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "shell/RecentDocuments.h"
#include "shell/SyncSheetWrapper.h"
#include "support/CFakeControl.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CTestDevice.h"
#include "support/TestEnvironment.h"
#include "support/qt/CScopedLoopbackNetwork.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>

namespace
{
// A device's control panel: it logs what it draws and counts the meter readings it is told of.
class CDevicePanel : public CBaseControlPanel
{
public:
    CDevicePanel() : CBaseControlPanel(nullptr)
    {
        // The window that shows the panel takes these two as its minimum size: the panel window
        // test expects 400 by 300.
        m_lMinWidth = 400;
        m_lMinHeight = 300;
    }
    CXPString strGetTitle() override { return "Device"; }
    // Paints nothing and keeps the dirty rectangle, in the order of the draw calls, so a test can
    // compare exactly which areas were redrawn.
    void vDraw(CGraphicsContext&, const CXPRect& cDirty) override { m_vecDrawn.push_back(cDirty); }
    // Counts one for each call and leaves the list of rectangles alone, so a meter reading asks
    // for no redraw here.
    void vUpdateMetersForParameter(const CControlMessage&, std::vector<CXPRect>&) override { ++m_iMeterUpdates; }

    // Opening a window already fills this with its first paint. Tests that look for a later redraw
    // wait for that paint, let the remaining events run and clear the list first.
    std::vector<CXPRect> m_vecDrawn;
    int m_iMeterUpdates = 0;
};

// The main window's title for a document of that name, before Qt puts the modified marker in.
QString strTitle(const char* pchName)
{
    // Qt keeps the "[*]" placeholder in windowTitle() whether or not the window is modified, so
    // the same expected text serves for both states. "Untitled" gives "Untitled[*]", a dash and
    // "Qov"; the marker itself is checked through isWindowModified().
    return QString(pchName) + QString::fromUtf8("[*] \u2014 Qov");
}

// Gives each test a launched delegate of its own and two panels to show. The assertion in SetUp is
// fatal, so Google Test skips the test body when launching fails, and the bodies may use the core
// and the window without checking for null.
class AppDelegateTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_cDelegate.bFinishLaunching()); }

    // Follows the delegate's pointer unchecked, as cWindow() does. Neither may be called after
    // vApplicationWillTerminate(), which leaves both pointers null.
    CCore& cCore() { return *m_cDelegate.pcGetCore(); }
    MainWindowController& cWindow() { return *m_cDelegate.pcGetMainWindow(); }
    // Runs events for a fixed span instead of waiting for a condition. It suits checks that
    // something does not happen, where there is no condition to wait for.
    void vProcessEvents() { vProcessEventsFor(50); }

    // The panels outlive the delegate, whose windows let go of them when it goes.
    CDevicePanel m_cPanel;
    // A second panel with an ID of its own, to show that a message for one panel leaves the other
    // alone.
    CDevicePanel m_cOtherPanel;
    // C++ destroys members in the reverse order of their declaration, so this has to stay below
    // the panels.
    AppDelegate m_cDelegate;
};
} // namespace

// Goes through a whole run: launch, event loop, Quit action, termination. It builds its own
// delegate instead of using the fixture because it terminates that delegate and then checks that
// nothing is left of it.
TEST(AppDelegateRun, StartsAsTheProgramDoesShowsItsWindowAndQuitsThroughTheQuitPath)
{
    AppDelegate cDelegate;
    ASSERT_TRUE(cDelegate.bFinishLaunching());
    MainWindowController* pcWindow = cDelegate.pcGetMainWindow();
    CCore* pcCore = cDelegate.pcGetCore();
    EXPECT_EQ(g_pcCore, pcCore);
    EXPECT_TRUE(pcWindow->isVisible());
    EXPECT_EQ(pcWindow->windowTitle(), strTitle("Untitled"));
    EXPECT_EQ(pcWindow->pcGetToolBarView()->pcGetPanel(), pcCore->pcGetToolbarView());
    EXPECT_EQ(pcWindow->pcGetSideBarView()->pcGetPanel(), pcCore->pcGetSidebarView());
    EXPECT_EQ(pcWindow->pcGetMainView()->pcGetPanel(), pcCore->pcGetSysMonPanel());

    // These are posted before the loop runs, so they wait in the queue and are handled once exec()
    // starts, with the window already on screen.
    for (uint32_t ulCode : {CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_REDRAW_TOOLBAR, CORE_MESSAGE_REDRAW_MAIN_VIEW,
                            CORE_MESSAGE_UPDATE_SYSMON_METER_LAYERS, CORE_MESSAGE_UPDATE_SYSMON_METERS})
        pcCore->vPostUIMessage(ulCode, 0, 0);
    pcCore->vPostUIMessageWithData(CORE_MESSAGE_REDRAW_PANEL_RECT, pcCore->pcGetSysMonPanel()->ulGetPanelID(),
                                   CXPRect{0, 0, 50, 50});

    // The grab is checked as taken; the file in the build tree is only for looking at, and parallel runs of the
    // suite may write it at once.
    const QString strImage = QCoreApplication::applicationDirPath() + "/qov-main-window.png";
    QImage cImage;
    QTimer cGiveUp;
    // A guard against hanging: if the Quit action fails to end the loop, exec() returns 2 after a
    // minute and the check for 0 fails.
    cGiveUp.setSingleShot(true);
    QObject::connect(&cGiveUp, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    cGiveUp.start(60000);
    // The delay leaves the loop time to handle the posted messages and paint before the window is
    // grabbed. The lambda writes to cImage by reference, which holds because exec() returns before
    // cImage goes out of scope.
    QTimer::singleShot(200,
                       [pcWindow, &cImage, strImage]
                       {
                           cImage = pcWindow->grab().toImage();
                           cImage.save(strImage);
                           // Nothing has changed the document, so the quit is not held up by the
                           // save question, for which no answer is queued.
                           pcWindow->m_pcQuitAction->trigger();
                       });
    EXPECT_EQ(QApplication::exec(), 0);
    // From here on pcCore and pcWindow must not be used, since the delegate lets go of both
    // objects. The checks below therefore ask the delegate and the global pointer again.
    cDelegate.vApplicationWillTerminate();
    EXPECT_EQ(cDelegate.pcGetCore(), nullptr);
    EXPECT_EQ(g_pcCore, nullptr);
    EXPECT_EQ(cDelegate.pcGetMainWindow(), nullptr);

    EXPECT_FALSE(cImage.isNull());
    EXPECT_GE(cImage.width(), MainWindowController::SIDEBAR_WIDTH);
}

// The delegate's constructor takes a function that makes the core. When it throws, the constructor
// itself shows the error, so the answer to the message box has to be queued before the delegate is
// declared.
TEST(AppDelegateRun, AFailedCoreCreationIsToldAndQuitsWithoutTheSaveQuestion)
{
    QString strText;
    // The third argument receives the box's informative text, which is where the delegate puts the
    // reason. The second would receive the main text and is not wanted here.
    vWhenModalsShown({fnEndMessageBox("OK", nullptr, &strText)});
    AppDelegate cDelegate([]() -> std::unique_ptr<CCore> { throw std::runtime_error("no network context"); });
    EXPECT_EQ(strText, "no network context");
    EXPECT_TRUE(cDelegate.bHasInitError());
    EXPECT_EQ(cDelegate.pcGetCore(), nullptr);
    // With no core there is nothing to launch: the call returns false and makes no window.
    // Termination must still be allowed, without a question, or the program could not end after
    // the error.
    EXPECT_FALSE(cDelegate.bFinishLaunching());
    EXPECT_EQ(cDelegate.pcGetMainWindow(), nullptr);
    EXPECT_TRUE(cDelegate.bApplicationShouldTerminate());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    vWhenModalsShown({fnEndMessageBox("OK", nullptr, &strText)});
    // An int is no std::exception and carries no text to show, so the message falls back to a
    // fixed sentence.
    AppDelegate cOther([]() -> std::unique_ptr<CCore> { throw 3; });
    EXPECT_EQ(strText, "Error creating the global core object");
}

TEST_F(AppDelegateTest, TheSaveQuestionIsAskedOnlyForAModifiedDocument)
{
    // The document is still unmodified, so closeFile() returns true without a dialog, and no
    // answer is queued for one.
    EXPECT_TRUE(m_cDelegate.closeFile());
    cCore().vSetDocumentDirty();
    QString strText;
    // Cancel makes closeFile() return false, which tells the calling command to stop. The document
    // stays modified, so the second half of the test gets the question again.
    vWhenModalsShown({fnEndMessageBox("Cancel", nullptr, &strText)});
    EXPECT_FALSE(m_cDelegate.closeFile());
    EXPECT_EQ(strText, "This file has been modified, do you want to save it?");
    EXPECT_TRUE(cCore().bIsDocumentDirty());
    // No lets the close go ahead without saving; the result is true, the same as for an unmodified
    // document.
    vWhenModalsShown({fnEndMessageBox("No")});
    EXPECT_TRUE(m_cDelegate.closeFile());
}

TEST_F(AppDelegateTest, SavingAnUntitledDocumentAsksForAFileAndCancellingCancelsTheClose)
{
    cCore().vSetDocumentDirty();
    // The dialogs come in this order: Yes leads to a file panel because the document has no path
    // yet, and cancelling that panel counts as cancelling the close. The changes and the title
    // stay as they were.
    vWhenModalsShown({fnEndMessageBox("Yes"), fnEndFilePanel("")});
    EXPECT_FALSE(m_cDelegate.closeFile());
    EXPECT_EQ(cWindow().windowTitle(), strTitle("Untitled"));
    EXPECT_TRUE(cCore().bIsDocumentDirty());
}

TEST_F(AppDelegateTest, AFailedSaveStopsQuitNewAndOpen)
{
    // A file under a regular file cannot be written, whatever the document holds.
    const std::string strBlocker = strMakeTestFolder("save") + "/file";
    // Makes the folder that will hold the blocking file, not the file itself. The stream below is
    // a temporary, so the file is written and closed by the end of its statement.
    std::filesystem::create_directories(std::filesystem::path(strBlocker).parent_path());
    {
        std::ofstream(strBlocker) << "x";
    }
    const std::string strPath = strBlocker + "/Show.qov";
    cCore().vSetDocumentDirty();
    // Quit, New and Open each save through the same question first, and each must return false
    // when that save fails. Open has to stop before its own file panel, for which no answer is
    // queued.
    const std::function<bool()> afnCommands[] = {[this] { return m_cDelegate.bApplicationShouldTerminate(); },
                                                 [this] { return m_cDelegate.OnFileNew(); },
                                                 [this] { return m_cDelegate.OnFileOpen(); }};
    for (const auto& fnCommand : afnCommands)
    {
        QString strAlert;
        // Three dialogs in turn: the save question, the panel that picks the blocked path, and the
        // alert that the save failed, whose informative text is kept.
        vWhenModalsShown({fnEndMessageBox("Yes"), fnEndFilePanel(strPath), fnEndMessageBox("OK", nullptr, &strAlert)});
        EXPECT_FALSE(fnCommand());
        EXPECT_EQ(strAlert, "The file could not be saved.");
        // The loop relies on this as well: the next command is asked the question because the
        // failed save left the document modified.
        EXPECT_TRUE(cCore().bIsDocumentDirty());
        EXPECT_EQ(cWindow().windowTitle(), strTitle("Untitled"));
    }
}

TEST_F(AppDelegateTest, ClosingTheMainWindowRunsTheQuitPathWithTheSaveQuestion)
{
    cCore().vSetDocumentDirty();
    QTimer cGiveUp;
    cGiveUp.setSingleShot(true);
    QObject::connect(&cGiveUp, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    // Ten seconds without a quit end the loop with 2 instead of 0, so a close that does not quit
    // fails the test and does not hang it.
    cGiveUp.start(10000);
    bool bStillRunning = false;
    // The closing has to happen inside the running loop, because quitting works by ending that
    // loop. A zero timer fires as soon as exec() starts handling events.
    QTimer::singleShot(0,
                       [this, &bStillRunning]
                       {
                           vWhenModalsShown({fnEndMessageBox("Cancel")});
                           cWindow().close();
                           // Cancelled: the application and its window stay.
                           bStillRunning = cWindow().isVisible() && m_cDelegate.pcGetCore() != nullptr;
                           vWhenModalsShown({fnEndMessageBox("No")});
                           cWindow().close();
                       });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(bStillRunning);
}

// Follows one panel through opening, opening again, closing and reopening. At each stage the
// delegate's list of windows, the core's list of open panels and the panel's own view pointer have
// to agree.
TEST_F(AppDelegateTest, ADeviceControlPanelOpensOnceInItsOwnWindowAndItsCloseIsPosted)
{
    cCore().vShowDeviceControlPanel(&m_cPanel);
    ASSERT_EQ(m_cDelegate.cGetControlPanels().size(), 1u);
    ControlPanel* pcWindow = m_cDelegate.cGetControlPanels().front();
    EXPECT_EQ(pcWindow->getPanel(), &m_cPanel);
    EXPECT_TRUE(pcWindow->isVisible());
    // A tool window with the main window as its parent is kept above that window by Qt, so a
    // device's panel does not slip behind it.
    EXPECT_TRUE(pcWindow->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(pcWindow->parentWidget(), &cWindow());
    EXPECT_EQ(pcWindow->size(), QSize(ControlPanel::CONTENT_WIDTH, ControlPanel::CONTENT_HEIGHT));
    EXPECT_EQ(pcWindow->minimumSize(), QSize(400, 300));
    EXPECT_TRUE(m_cPanel.m_bOpenInWindow);
    EXPECT_EQ(m_cPanel.pcGetView(), pcWindow->panelSubView());

    // Opening it again brings the one window forward.
    pcWindow->panelSubView()->activateWindow();
    // Moves the activation off the panel's window, so that the wait below depends on the second
    // show and not on the first.
    cWindow().activateWindow();
    cCore().vShowDeviceControlPanel(&m_cPanel);
    EXPECT_EQ(m_cDelegate.cGetControlPanels().size(), 1u);
    EXPECT_TRUE(bProcessEventsUntil([pcWindow] { return pcWindow->isActiveWindow(); }));

    pcWindow->close();
    // The close is posted: until it is handled the core still counts the panel as open.
    EXPECT_EQ(cCore().cGetOpenPanels(), std::vector<CBaseControlPanel*>{&m_cPanel});
    // The window has left the delegate's list when this wait ends, so pcWindow is not used past
    // this point.
    EXPECT_TRUE(bProcessEventsUntil([this] { return m_cDelegate.cGetControlPanels().empty(); }));
    EXPECT_TRUE(cCore().cGetOpenPanels().empty());
    // Both have to be reset, as the panel object lives on after its window: a view pointer left
    // behind would refer to a window that has been let go.
    EXPECT_FALSE(m_cPanel.m_bOpenInWindow);
    EXPECT_EQ(m_cPanel.pcGetView(), nullptr);

    // Shown again after its window closed, it gets a new one.
    cCore().vShowDeviceControlPanel(&m_cPanel);
    ASSERT_EQ(m_cDelegate.cGetControlPanels().size(), 1u);
    EXPECT_TRUE(m_cDelegate.cGetControlPanels().front()->isVisible());
}

TEST_F(AppDelegateTest, DeletingADeviceTakesItsPanelWindowAwayAndLateCloseEventsFindNothing)
{
    cCore().vShowDeviceControlPanel(&m_cPanel);
    cCore().vShowDeviceControlPanel(&m_cOtherPanel);
    ASSERT_EQ(m_cDelegate.cGetControlPanels().size(), 2u);
    // A sent message is handled before the call returns, so the window is gone at the next line
    // without any events being processed.
    cCore().vSendUIMessage(CORE_MESSAGE_DELETE_DEVICE, m_cPanel.ulGetPanelID(), 0);
    // What the core does next for a removed device: it closes the panel's window, which is already gone.
    m_cPanel.vCloseWindow();
    ASSERT_EQ(m_cDelegate.cGetControlPanels().size(), 1u);
    EXPECT_EQ(m_cDelegate.cGetControlPanels().front()->getPanel(), &m_cOtherPanel);
    EXPECT_EQ(cCore().cGetOpenPanels(), std::vector<CBaseControlPanel*>{&m_cOtherPanel});
    // Stands for a close that was still in the queue when the device went. It names a panel that
    // no longer has a window, so it must be ignored and must not close the other panel's window.
    cCore().vPostUIMessage(CORE_MESSAGE_CLOSE_PROC_OBJ_CONTROL_PANEL, m_cPanel.ulGetPanelID(), 0);
    vProcessEvents();
    EXPECT_EQ(m_cDelegate.cGetControlPanels().size(), 1u);
}

TEST_F(AppDelegateTest, ARectangleEventRedrawsItsRectangleInTheWindowShowingThePanelAndNowhereElse)
{
    cCore().vShowDeviceControlPanel(&m_cPanel);
    ControlPanel* pcWindow = m_cDelegate.cGetControlPanels().front();
    // Waits for the window's first paint, lets any further paints through and then clears the
    // record. Without these steps the opening paints would be mixed up with the redraw being
    // tested.
    ASSERT_TRUE(bProcessEventsUntil([this] { return !m_cPanel.m_vecDrawn.empty(); }));
    vProcessEvents();
    m_cPanel.m_vecDrawn.clear();
    cCore().vPostUIMessageWithData(CORE_MESSAGE_REDRAW_PANEL_RECT, m_cPanel.ulGetPanelID(), CXPRect{10, 20, 30, 40});
    // This panel is not shown, so no window matches its ID and the rectangle has to be dropped,
    // not drawn in the window that is open.
    cCore().vPostUIMessageWithData(CORE_MESSAGE_REDRAW_PANEL_RECT, m_cOtherPanel.ulGetPanelID(), CXPRect{1, 1, 5, 5});
    EXPECT_TRUE(bProcessEventsUntil([this] { return !m_cPanel.m_vecDrawn.empty(); }));
    vProcessEvents();
    // Compares the whole list: one draw with exactly the posted rectangle. A redraw of the full
    // panel or a second paint would fail here.
    EXPECT_EQ(m_cPanel.m_vecDrawn, (std::vector<CXPRect>{{10, 20, 30, 40}}));
    EXPECT_TRUE(m_cOtherPanel.m_vecDrawn.empty());
    EXPECT_TRUE(pcWindow->isVisible());
}

TEST_F(AppDelegateTest, AFilterTypeChangeRedrawsTheQItSetsInAnOpenPanel)
{
    CDevice* pcRav = cCore().pcCreateDeviceFromMenu(201, "");
    ASSERT_NE(pcRav, nullptr);
    const auto lDevice = static_cast<int32_t>(pcRav->m_ulDeviceID);
    // Input A's first equaliser band: its Q (parameter 3) shown on the panel, its type (parameter 4) edited.
    std::vector<std::string> vecLog;
    const CXPRect cQRect{100, 100, 140, 140};
    // The binding differs from the one edited below in its fourth number alone, 3 against 4. The
    // panel owns the control, and the raw pointer is kept to read its binding and to remove it
    // later.
    CFakeControl* pcQ = m_cPanel.pcAddControl(
        std::make_unique<CFakeControl>(&m_cPanel, "Q", cQRect, vecLog, CControlBinding(lDevice, 0, 3, 3, 0, 0)));
    cCore().vShowDeviceControlPanel(&m_cPanel);
    ASSERT_TRUE(bProcessEventsUntil([this] { return !m_cPanel.m_vecDrawn.empty(); }));
    vProcessEvents();
    m_cPanel.m_vecDrawn.clear();

    CControlMessage cType(CControlBinding(lDevice, 0, 3, 4, 0, 0));
    cType.m_lValueKind = VALUE_INTEGER;
    cType.m_lValue = 6;
    std::vector<CXPRect> vecRects;
    // Edits the type and not the Q. The Q's new value and the redraw of its rectangle must both
    // follow from this one message.
    cCore().vHandleControlMessage(cType, vecRects, &m_cPanel, true, false, true);
    // Looks for the control's exact rectangle among the draws, since the edit may cause others to
    // be drawn as well.
    EXPECT_TRUE(bProcessEventsUntil(
        [&] { return std::ranges::find(m_cPanel.m_vecDrawn, cQRect) != m_cPanel.m_vecDrawn.end(); }));
    EXPECT_EQ(cCore().cGetControlValue(CControlMessage(pcQ->m_cBinding)).m_lValue, 90);
    // The panel is a fixture member and outlives this body, whereas the control was given vecLog,
    // a local. It is taken out while vecLog still exists.
    m_cPanel.vRemoveControl(pcQ);
}

TEST_F(AppDelegateTest, AMeterBatchIsAppliedUnderBothFlagsAndDroppedWhileAnotherUpdateRuns)
{
    // The device's ID of 7 is what m_lTarget names below, so the readings belong to a device the
    // core knows.
    cCore().vAddDevice(std::make_unique<CTestDevice>(&cCore(), 7), 0, false);
    cCore().vShowDeviceControlPanel(&m_cPanel);
    CControlMessage cReading;
    cReading.m_lTarget = 7;
    // The batch is one message that carries three readings. The panel is told of each of them, so
    // its count goes to 3, and both flags are down again afterwards.
    cCore().vPostUIMessageWithData(CORE_MESSAGE_METER_UPDATE_PARAMETER, 0, std::vector<CControlMessage>(3, cReading));
    vProcessEvents();
    EXPECT_EQ(m_cPanel.m_iMeterUpdates, 3);
    EXPECT_FALSE(cCore().bIsMultiUpdate());
    EXPECT_FALSE(cCore().bIsMeterUpdate());

    // Starts an update that stays open while the next batch arrives. Those two readings are
    // dropped, not kept for later: the count stays at 3 and does not become 5.
    cCore().vBeginMultiUpdate(false);
    cCore().vPostUIMessageWithData(CORE_MESSAGE_METER_UPDATE_PARAMETER, 0, std::vector<CControlMessage>(2, cReading));
    vProcessEvents();
    EXPECT_EQ(m_cPanel.m_iMeterUpdates, 3);
    // The dropped batch must also leave the flag alone, since the flag belongs to the update begun
    // above. That update is ended here by the code that began it.
    EXPECT_TRUE(cCore().bIsMultiUpdate());
    cCore().vEndMultiUpdate();
}

TEST_F(AppDelegateTest, AParameterBatchGoesThroughTheDispatcherUnderTheMultiUpdateFlag)
{
    // Records the flags the core shows while each value is applied.
    class CFlagDevice : public CTestDevice
    {
    public:
        using CTestDevice::CTestDevice;
        void vSetParameter(const CControlMessage& cMessage, bool, bool) override
        {
            // Keeps the value with one truth value: true when the multi-update flag is up and the
            // meter flag is down, which tells a parameter batch from a meter batch.
            m_vecSeen.emplace_back(cMessage.m_lValue, m_pcCore->bIsMultiUpdate() && !m_pcCore->bIsMeterUpdate());
        }
        std::vector<std::pair<int32_t, bool>> m_vecSeen;
    };
    auto pcOwned = std::make_unique<CFlagDevice>(&cCore(), 7);
    // The core takes ownership in the next statement, so the plain pointer is fetched before the
    // move. It stays usable because the device is not removed during the test.
    CFlagDevice* pcDevice = pcOwned.get();
    cCore().vAddDevice(std::move(pcOwned), 0, false);
    std::vector<CControlMessage> vecBatch(2);
    for (size_t i = 0; i < vecBatch.size(); ++i)
    {
        vecBatch[i].m_lTarget = 7;
        // The values are 1 and 2, so the record shows that both messages arrived and in which
        // order; {1, true}, {2, true} is the one result accepted.
        vecBatch[i].m_lValue = static_cast<int32_t>(i + 1);
    }
    cCore().vPostUIMessageWithData(CORE_MESSAGE_MULTI_UPDATE_PARAMETER, 0, vecBatch);
    vProcessEvents();
    EXPECT_EQ(pcDevice->m_vecSeen, (std::vector<std::pair<int32_t, bool>>{{1, true}, {2, true}}));
    EXPECT_FALSE(cCore().bIsMultiUpdate());
}

TEST_F(AppDelegateTest, ADeviceGoingOfflineIsReportedWhileTheSystemMonitorIsShown)
{
    // Both the text and the number of lines matter: each offline message prints one line,
    // whichever number it carries, and the connected message prints none. Sent messages are
    // handled at once, so the output is complete when the capture ends.
    testing::internal::CaptureStdout();
    cCore().vSendUIMessage(CORE_MESSAGE_DEVICE_OFFLINE, 0, 0);
    cCore().vSendUIMessage(CORE_MESSAGE_DEVICE_OFFLINE, 4, 0);
    cCore().vSendUIMessage(CORE_MESSAGE_DEVICE_CONNECTED, 4, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Device Going Offline\nDevice Going Offline\n");
}

TEST_F(AppDelegateTest, MenuItemsFollowTheDocumentState)
{
    // The enabled states are brought up to date by this call, so it is repeated after each change
    // before the actions are looked at.
    m_cDelegate.validateMenuItems();
    EXPECT_FALSE(cWindow().m_pcSaveAction->isEnabled());
    EXPECT_FALSE(cWindow().m_pcUndoAction->isEnabled());
    EXPECT_FALSE(cWindow().m_pcRedoAction->isEnabled());
    EXPECT_TRUE(cWindow().m_pcNewAction->isEnabled());
    EXPECT_TRUE(cWindow().m_pcOpenAction->isEnabled());

    // An edit through the dispatcher leaves the document modified and a step to undo.
    cCore().vAddDevice(std::make_unique<CTestDevice>(&cCore(), 7), 0, true);
    m_cDelegate.validateMenuItems();
    EXPECT_TRUE(cWindow().m_pcSaveAction->isEnabled());
    EXPECT_TRUE(cWindow().m_pcUndoAction->isEnabled());
    cWindow().m_pcUndoAction->trigger();
    // With the single step undone, Undo has nothing left and Redo has one step. Redoing brings the
    // device back, so the list holds one again.
    m_cDelegate.validateMenuItems();
    EXPECT_TRUE(cCore().cGetDevices().empty());
    EXPECT_FALSE(cWindow().m_pcUndoAction->isEnabled());
    EXPECT_TRUE(cWindow().m_pcRedoAction->isEnabled());
    cWindow().m_pcRedoAction->trigger();
    EXPECT_EQ(cCore().cGetDevices().size(), 1u);
}

TEST_F(AppDelegateTest, TheDeviceMenuOffersEveryModelOfTheFactoryInItsFamilysSubmenuUnderItsName)
{
    QMenu* pcAdd = cWindow().m_pcDeviceMenu->actions().front()->menu();
    ASSERT_NE(pcAdd, nullptr);
    EXPECT_EQ(cWindow().m_pcDeviceMenu->actions().front()->text(), "Add");
    QStringList cFamilies;
    std::vector<std::pair<int, QString>> vecModels;
    // Collects each entry's type code and text in menu order. An entry without a submenu at this
    // level would be a model outside a family, so it fails the test.
    for (QAction* pcGroup : pcAdd->actions())
    {
        ASSERT_NE(pcGroup->menu(), nullptr) << pcGroup->text().toStdString();
        cFamilies << pcGroup->text();
        for (QAction* pcModel : pcGroup->menu()->actions())
            vecModels.emplace_back(pcModel->data().toInt(), pcModel->text());
    }
    EXPECT_EQ(cFamilies, (QStringList{"Rav", "Tarsk", "Mok", "Jux", "Wux", "Hul", "Wall Panels"}));
    std::vector<std::pair<int, QString>> vecExpected;
    for (const CDeviceModelGroup& cGroup : vecGetDeviceModelGroups())
        for (const CDeviceModel& cModel : cGroup.vecModels)
            vecExpected.emplace_back(static_cast<int>(cModel.ulTypeCode), QString::fromStdString(cModel.strName));
    // Both lists are ordered, so this also fails when the menu has the right models in another
    // order than the factory's table.
    EXPECT_EQ(vecModels, vecExpected);
    // Every code the factory takes, and only those.
    std::set<int> cTags;
    for (const auto& [iTag, strName] : vecModels)
        cTags.insert(iTag);
    std::set<int> cFactoryCodes;
    // Tries each number from 0 to 999 and keeps those that have a family, which makes this list
    // independent of the model table. A menu code of 1000 or above would have no match here and
    // fail the comparison.
    for (int iType = 0; iType < 1000; ++iType)
        if (eGetDeviceFamily(static_cast<uint32_t>(iType)) != EDeviceFamily::None)
            cFactoryCodes.insert(iType);
    EXPECT_EQ(cTags, cFactoryCodes);
    // A set hides repeats, so equal sets alone would let a model appear twice in the menu.
    // Comparing the number of entries rules that out.
    EXPECT_EQ(vecModels.size(), cFactoryCodes.size());
}

TEST_F(AppDelegateTest, AModelOfEachFamilyAddedFromTheMenuShowsInTheSidebarWithItsModelLine)
{
    struct Case
    {
        int iType;
        const char* pchModelLine;
    };
    // Each row pairs a type code with the model line the sidebar must show for it. The units stay
    // in the document, so the count at the end equals the number of rows.
    const Case CASES[] = {{202, "Qov Rav 202"}, {505, "Nuv NX-16"},   {313, "Qov QM-48i"}, {521, "Qov 48D-E"},
                          {319, "Wux 88"},      {203, "Qov Hul 203"}, {407, "Vyb"}};
    QMenu* pcAdd = cWindow().m_pcDeviceMenu->actions().front()->menu();
    for (const Case& cCase : CASES)
    {
        // The pair's first member is the menu action, checked before use because a code without an
        // entry would give null.
        QAction* pcModel = cFindModelEntry(*pcAdd, cCase.iType).first;
        ASSERT_NE(pcModel, nullptr) << cCase.iType;
        pcModel->trigger();
        ASSERT_FALSE(cCore().cGetDevices().empty());
        // New devices go to the end of the list, so the last one is the unit just added.
        CDevice& cDevice = *cCore().cGetDevices().back();
        EXPECT_EQ(cDevice.m_ulDeviceType, static_cast<uint32_t>(cCase.iType));

        // The sidebar draws the unit's row: its name, and under it the model line.
        const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(&cDevice);
        // An empty row would mean that the sidebar gives the unit no space, and the search for its
        // texts below would say little.
        ASSERT_LT(cRow.top, cRow.bottom) << cCase.iType;
        // Takes down the drawing calls instead of painting, so the texts can be looked up without
        // reading pixels.
        CRecordingGraphicsContext cContext;
        cCore().pcGetSidebarView()->vDraw(cContext, cRow);
        EXPECT_NE(cContext.pcFindText(cDevice.m_strName.strGetString()), nullptr) << cCase.iType;
        EXPECT_NE(cContext.pcFindText(cCase.pchModelLine), nullptr) << cCase.iType;
    }
    EXPECT_EQ(cCore().cGetDevices().size(), std::size(CASES));
}

// Whatever a user picks, the unit's row names it as the entry did. The table holds the entries whose row does not
// show their whole text: the wall panels' rows show the word before the brackets, and two models' rows show the
// unit's own name again where the others show the model (null).
TEST_F(AppDelegateTest, EveryAddEntryNamesItsModelAsTheSidebarRowOfTheUnitItAddsDoes)
{
    struct Case
    {
        int iType;
        const char* pchEntry;
        const char* pchModelLine;
    };
    const Case CASES[] = {{401, "Jeb (Gir)", "Jeb"}, {405, "Vyb (Kob)", "Vyb"},         {406, "Vyb (Vek)", "Vyb"},
                          {407, "Vyb (Qov)", "Vyb"}, {205, "Brellin Hul 205", nullptr}, {526, "Nuv 48D-L", nullptr}};
    QMenu* pcAdd = cWindow().m_pcDeviceMenu->actions().front()->menu();
    // Counts the table's rows that were met in the menu. A row whose code is no longer offered
    // would otherwise go unnoticed; the last check catches it.
    size_t ulCasesMet = 0;
    for (QAction* pcGroup : pcAdd->actions())
        for (QAction* pcModel : pcGroup->menu()->actions())
        {
            const int iType = pcModel->data().toInt();
            const std::string strEntry = pcModel->text().toStdString();
            pcModel->trigger();
            // Each unit is undone at the end of its round, so the document holds exactly one
            // device here and front() is the one just added.
            ASSERT_EQ(cCore().cGetDevices().size(), 1u) << strEntry;
            CDevice& cDevice = *cCore().cGetDevices().front();
            EXPECT_EQ(cDevice.m_ulDeviceType, static_cast<uint32_t>(iType));

            // The usual case is that the row repeats the entry's text. A row in the table
            // overrides this: for 401 the entry "Jeb (Gir)" is expected as "Jeb".
            std::string strModelLine = strEntry;
            const auto* itCase = std::find_if(std::begin(CASES), std::end(CASES),
                                              [iType](const Case& cCase) { return cCase.iType == iType; });
            if (itCase != std::end(CASES))
            {
                ++ulCasesMet;
                EXPECT_EQ(strEntry, itCase->pchEntry);
                strModelLine =
                    itCase->pchModelLine != nullptr ? itCase->pchModelLine : cDevice.m_strName.strGetString();
            }
            // The texts the sidebar draws below its rack's header, for the unit's row: its name, then the model line.
            CSidebarView& cSidebar = *cCore().pcGetSidebarView();
            const CXPRect cRow = cSidebar.cGetDeviceRowRect(&cDevice);
            const CXPRect cHeader = cSidebar.cGetRackRect(cSidebar.pcFindRackOfDevice(&cDevice));
            CRecordingGraphicsContext cContext;
            cSidebar.vDraw(cContext, cRow);
            std::vector<std::string> vecRowTexts;
            // The second number of a text call is compared as its vertical position. Texts above
            // the lower edge of the rack's header belong to the header and are left out.
            for (const CRecordedCall& cText : cContext.vecCallsNamed("text"))
                if (cText.vecNumbers[1] >= cHeader.bottom)
                    vecRowTexts.push_back(cText.strText);
            // Exactly two texts in this order. For 401 they are the unit's name and "Jeb"; for
            // 205, whose table entry is null, they are the unit's name twice.
            EXPECT_EQ(vecRowTexts, (std::vector<std::string>{cDevice.m_strName.strGetString(), strModelLine})) << iType;

            cWindow().m_pcUndoAction->trigger();
            ASSERT_TRUE(cCore().cGetDevices().empty()) << strEntry;
        }
    EXPECT_EQ(ulCasesMet, std::size(CASES));
}

TEST_F(AppDelegateTest, NewAsksAboutChangesThenStartsAnUntitledDocumentWithoutPanelWindows)
{
    cCore().vShowDeviceControlPanel(&m_cPanel);
    cCore().vSetDocumentDirty();
    // No gives up the changes, so New goes on. The panel's window is gone when the call returns,
    // without events being processed, unlike a window the user closes.
    vWhenModalsShown({fnEndMessageBox("No")});
    EXPECT_TRUE(m_cDelegate.OnFileNew());
    EXPECT_TRUE(m_cDelegate.cGetControlPanels().empty());
    EXPECT_TRUE(cCore().cGetOpenPanels().empty());
    EXPECT_FALSE(m_cPanel.m_bOpenInWindow);
    EXPECT_FALSE(cCore().bIsDocumentDirty());
    EXPECT_EQ(cWindow().windowTitle(), strTitle("Untitled"));
}

TEST(AppDelegatePreferences, TheAutosaveTimerExistsOnlyWhenThePreferencesAskForIt)
{
    {
        // Runs before a preferences file has been written by this test, so it shows the default:
        // no timer.
        AppDelegate cDelegate;
        ASSERT_TRUE(cDelegate.bFinishLaunching());
        EXPECT_FALSE(cDelegate.bHasAutosaveTimer());
    }
    CAppPreferences cPreferences;
    cPreferences.m_ulAutosaveTime = 5;
    // The delegate reads the file while starting, so it has to be on disk before the delegate
    // below is made. The value is in minutes.
    ASSERT_TRUE(cPreferences.bSaveFile(strGetAppPrefsPath()));
    {
        AppDelegate cDelegate;
        ASSERT_TRUE(cDelegate.bFinishLaunching());
        EXPECT_TRUE(cDelegate.bHasAutosaveTimer());
        EXPECT_EQ(cDelegate.pcGetCore()->cGetAppPreferences().m_ulAutosaveTime, 5u);
        // An untitled document is not autosaved.
        testing::internal::CaptureStderr();
        // Calls the handler directly and does not wait five minutes. The log line shows that it
        // ran, the empty path that it gave the document no file.
        cDelegate.vAutosaveTimerFired();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "> autosaveTimer\n");
        EXPECT_TRUE(cDelegate.pcGetCore()->strGetDocumentPath().empty());
    }
    // The file would otherwise still ask for autosaving when a later test starts its delegate.
    std::filesystem::remove(CFileSystemPath(strGetAppPrefsPath()).pchGetPath());
}

TEST(AppDelegatePreferences, StartingRemovesWhatKilledSavesLeftOfThePreferencesAndThePinRegister)
{
    const std::string strFolder = CFileSystemPath(strGetAppSupportFolder()).pchGetPath();
    // The folder may not be there before a first start, and the streams below cannot create it. A
    // folder that already exists is no error.
    std::filesystem::create_directories(strFolder);
    const std::vector<std::string> cLeftovers = {strFolder + "/AppPrefs.dat.tmp-17",
                                                 strFolder + "/ErrorLog.bin.tmp-17"};
    // Each name is that of the real file with a suffix, as a save leaves it when it is stopped
    // before it is finished.
    for (const std::string& strLeftover : cLeftovers)
        std::ofstream(strLeftover) << "partial";
    AppDelegate cDelegate;
    ASSERT_TRUE(cDelegate.bFinishLaunching());
    for (const std::string& strLeftover : cLeftovers)
        EXPECT_FALSE(std::filesystem::exists(strLeftover)) << strLeftover;
}

TEST_F(AppDelegateTest, ThePreferencesDialogRestartsTheAutosaveTimerRedrawsPanelsAndWritesTheFile)
{
    cCore().vShowDeviceControlPanel(&m_cPanel);
    // Gets the opening paints out of the way, so that an entry recorded after the dialog is a
    // redraw caused by saving the preferences.
    ASSERT_TRUE(bProcessEventsUntil([this] { return !m_cPanel.m_vecDrawn.empty(); }));
    vProcessEvents();
    m_cPanel.m_vecDrawn.clear();
    ASSERT_FALSE(m_cDelegate.bHasAutosaveTimer());

    // From the menu item: autosave every ten minutes, Q as bandwidth.
    vWhenModalShown(
        [&](QWidget* pcDialog)
        {
            pcFindButton(pcDialog, "Save the document automatically every")->click();
            pcDialog->findChild<QComboBox*>()->setCurrentIndex(3);
            pcFindButton(pcDialog, "Show Q as bandwidth")->click();
            pcFindButton(pcDialog, "Save")->click();
        });
    cWindow().m_pcPreferencesAction->trigger();
    // The preference holds minutes and the timer milliseconds: 10 * 60 * 1000 is 600000.
    EXPECT_EQ(m_cDelegate.iGetAutosaveInterval(), 10 * 60 * 1000);
    EXPECT_TRUE(cCore().cGetAppPreferences().m_bDisplayQasBandwidth);
    EXPECT_TRUE(bProcessEventsUntil([this] { return !m_cPanel.m_vecDrawn.empty(); }));
    // Read into a fresh object, so the values come from the file and not from the core's copy.
    CAppPreferences cRead;
    ASSERT_TRUE(cRead.bLoadFile(strGetAppPrefsPath()));
    EXPECT_EQ(cRead.m_ulAutosaveTime, 10u);
    EXPECT_TRUE(cRead.m_bDisplayQasBandwidth);

    // From the toolbar's button, through the core: two minutes, then autosave off; a cancel changes nothing.
    const auto fnSetAutosave = [&](int iItem, bool bToggle, const QString& strEnd)
    {
        // The three arguments are copied because the handler runs after this outer function has
        // returned, when references to them would be dead.
        return [&, iItem, bToggle, strEnd](QWidget* pcDialog)
        {
            if (bToggle)
                pcFindButton(pcDialog, "Save the document automatically every")->click();
            if (iItem >= 0)
                pcDialog->findChild<QComboBox*>()->setCurrentIndex(iItem);
            pcFindButton(pcDialog, strEnd)->click();
        };
    };
    // The box is still ticked from the first dialog, so it is not touched and only the interval
    // changes, to 120000 milliseconds.
    vWhenModalShown(fnSetAutosave(1, false, "Save"));
    cCore().vShowPreferences();
    EXPECT_EQ(m_cDelegate.iGetAutosaveInterval(), 2 * 60 * 1000);
    // Unticks the box and then cancels. The running timer must keep its two minutes, and the box
    // comes up ticked again for the next dialog.
    vWhenModalShown(fnSetAutosave(-1, true, "Cancel"));
    cCore().vShowPreferences();
    EXPECT_EQ(m_cDelegate.iGetAutosaveInterval(), 2 * 60 * 1000);
    // The same toggle, this time saved: the timer goes, and 0 in the file is how switched-off
    // autosaving is stored.
    vWhenModalShown(fnSetAutosave(-1, true, "Save"));
    cCore().vShowPreferences();
    EXPECT_FALSE(m_cDelegate.bHasAutosaveTimer());
    ASSERT_TRUE(cRead.bLoadFile(strGetAppPrefsPath()));
    EXPECT_EQ(cRead.m_ulAutosaveTime, 0u);
    std::filesystem::remove(CFileSystemPath(strGetAppPrefsPath()).pchGetPath());
}

TEST_F(AppDelegateTest, SaveAsTitlesTheWindowAndOpenReadsTheFileBackAndRemembersIt)
{
    const std::string strPath = strMakeTestFolder("documents") + "/Front of House.qov";
    vWhenModalsShown({fnEndFilePanel(strPath)});
    EXPECT_TRUE(m_cDelegate.OnFileSaveAs());
    // The title takes the file's name without folder and extension: ".../Front of House.qov" gives
    // "Front of House".
    EXPECT_EQ(cWindow().windowTitle(), strTitle("Front of House"));
    EXPECT_FALSE(cCore().bIsDocumentDirty());
    EXPECT_TRUE(std::filesystem::exists(strPath));

    cCore().vShowDeviceControlPanel(&m_cPanel);
    // The save left the document unmodified, so Open goes straight to its file panel without the
    // save question.
    vWhenModalsShown({fnEndFilePanel(strPath)});
    EXPECT_TRUE(m_cDelegate.OnFileOpen());
    EXPECT_TRUE(m_cDelegate.cGetControlPanels().empty());
    EXPECT_EQ(cCore().strGetDocumentPath(), strUtf8ToWide(strPath));
    EXPECT_EQ(cWindow().windowTitle(), strTitle("Front of House"));
    EXPECT_EQ(RecentDocuments::cGetDocuments().front(), strUtf8ToWide(strPath));

    // A cancelled open panel leaves the document as it is.
    cCore().vSetDocumentDirty();
    // No alone does not discard the changes. They are lost when a new document replaces this one,
    // and after the cancelled panel that never happens, so the document is still modified.
    vWhenModalsShown({fnEndMessageBox("No"), fnEndFilePanel("")});
    EXPECT_FALSE(m_cDelegate.OnFileOpen());
    EXPECT_TRUE(cCore().bIsDocumentDirty());
    RecentDocuments::vClear();
}

TEST_F(AppDelegateTest, AutosaveRewritesATitledDocumentButWaitsWhileADialogIsUp)
{
    const std::string strPath = strMakeTestFolder("autosave") + "/Show.qov";
    vWhenModalsShown({fnEndFilePanel(strPath)});
    ASSERT_TRUE(m_cDelegate.OnFileSaveAs());
    // With the file gone, its existence tells whether an autosave has written it, without
    // comparing contents or times.
    std::filesystem::remove(strPath);

    // Starts as true, so the test also fails when the handler below never runs.
    bool bSavedUnderDialog = true;
    vWhenModalsShown({[&](QWidget* pcDialog)
                      {
                          m_cDelegate.vAutosaveTimerFired();
                          bSavedUnderDialog = std::filesystem::exists(strPath);
                          pcDialog->close();
                      }});
    QDialog cDialog;
    cDialog.setWindowModality(Qt::ApplicationModal);
    // Blocks until the handler closes the dialog, which is why the handler was queued first.
    cDialog.exec();
    EXPECT_FALSE(bSavedUnderDialog);

    // The skipped autosave leaves no lasting block: the next tick without a dialog writes the
    // file.
    m_cDelegate.vAutosaveTimerFired();
    EXPECT_TRUE(std::filesystem::exists(strPath));
}

TEST(AppDelegatePreferences, TheMostRecentDocumentOpensAtStartWhenThePreferencesAskForIt)
{
    const std::string strPath = strMakeTestFolder("recent") + "/Monitor Mix.qov";
    {
        AppDelegate cDelegate;
        ASSERT_TRUE(cDelegate.bFinishLaunching());
        // Saved through the core and not through the delegate's Save As, so the recent list is
        // filled directly afterwards.
        ASSERT_TRUE(cDelegate.pcGetCore()->bSaveFile(strUtf8ToWide(strPath)));
    }
    RecentDocuments::vNoteDocument(strUtf8ToWide(strPath));
    CAppPreferences cPreferences;
    cPreferences.m_ulLoadLastFileOnStartup = 1;
    ASSERT_TRUE(cPreferences.bSaveFile(strGetAppPrefsPath()));
    {
        // The list and the preferences were written while no delegate existed, so this one finds
        // both as they would be at the next start of the program.
        AppDelegate cDelegate;
        ASSERT_TRUE(cDelegate.bFinishLaunching());
        EXPECT_EQ(cDelegate.pcGetCore()->strGetDocumentPath(), strUtf8ToWide(strPath));
        EXPECT_EQ(cDelegate.pcGetMainWindow()->windowTitle(), strTitle("Monitor Mix"));
    }
    // The preference stays on while the list becomes empty. Starting must then give an untitled
    // document and not fail.
    RecentDocuments::vClear();
    {
        AppDelegate cDelegate;
        ASSERT_TRUE(cDelegate.bFinishLaunching());
        EXPECT_TRUE(cDelegate.pcGetCore()->strGetDocumentPath().empty());
        EXPECT_EQ(cDelegate.pcGetMainWindow()->windowTitle(), strTitle("Untitled"));
    }
    std::filesystem::remove(CFileSystemPath(strGetAppPrefsPath()).pchGetPath());
}

TEST_F(AppDelegateTest, AnAddEntryOrTheDeviceMenuTheCoreAsksForAddsADeviceOfItsModel)
{
    QMenu* pcAdd = cWindow().m_pcDeviceMenu->actions().front()->menu();
    cFindModelEntry(*pcAdd, 202).first->trigger();
    ASSERT_EQ(cCore().cGetDevices().size(), 1u);
    EXPECT_EQ(cCore().cGetDevices()[0]->m_ulDeviceType, 202u);
    EXPECT_TRUE(cCore().bCanUndo());

    QStringList cFamilies;
    // Queued first, because the call that shows the popup returns only after an entry has been
    // picked. The families are noted before the pick, while the popup is still there.
    vWhenPopupShown(
        [&cFamilies](QWidget* pcWidget)
        {
            for (QAction* pcGroup : pcWidget->actions())
                cFamilies << pcGroup->text();
            vPickModelFromPopup(pcWidget, 407);
        });
    cCore().vShowDeviceMenu();
    ASSERT_EQ(cCore().cGetDevices().size(), 2u);
    EXPECT_EQ(cCore().cGetDevices()[1]->m_ulDeviceType, 407u);
    QStringList cMenuFamilies;
    for (QAction* pcGroup : pcAdd->actions())
        cMenuFamilies << pcGroup->text();
    // The popup and the menu bar's Add submenu have to offer the same families in the same order.
    EXPECT_EQ(cFamilies, cMenuFamilies);
}

TEST_F(AppDelegateTest, AboutGivesThePackagesVersionAndSummaryAndTheCopyrightFileItInstalls)
{
    // What the Debian package is made from: CPack's settings of this build tree, and the copyright file of the tree
    // it was configured from.
    QFile cPackage(QCoreApplication::applicationDirPath() + "/../CPackConfig.cmake");
    ASSERT_TRUE(cPackage.open(QIODevice::ReadOnly));
    const QString strPackage = QString::fromUtf8(cPackage.readAll());
    const auto fnSetting = [&strPackage](const QString& strName)
    {
        const QRegularExpressionMatch cMatch =
            QRegularExpression("set\\(" + strName + " \"([^\"]*)\"\\)").match(strPackage);
        return cMatch.captured(1);
    };
    const QString strVersion = fnSetting("CPACK_PACKAGE_VERSION");
    const QString strSummary = fnSetting("CPACK_PACKAGE_DESCRIPTION_SUMMARY");
    ASSERT_FALSE(strVersion.isEmpty());
    // The setting is a list separated by semicolons, and section() takes the first entry: "a;b"
    // gives "a".
    QFile cCopyright(fnSetting("CPACK_BUILD_SOURCE_DIRS").section(';', 0, 0) + "/packaging/copyright");
    ASSERT_TRUE(cCopyright.open(QIODevice::ReadOnly));
    const QString strCopyright = QString::fromUtf8(cCopyright.readAll());

    // This local hides the strTitle() function of the same name, so that helper cannot be called
    // in this test.
    QString strTitle;
    QString strText;
    QString strInformative;
    QString strDetails;
    vWhenModalShown(
        [&](QWidget* pcWindow)
        {
            auto* pcBox = qobject_cast<QMessageBox*>(pcWindow);
            // A fatal assertion returns from the lambda alone, not from the test. It keeps the
            // lines below from using a null box.
            ASSERT_NE(pcBox, nullptr);
            strTitle = pcBox->windowTitle();
            // The box's text is HTML. It is turned into plain text before comparing, so the check
            // covers the words and line breaks and not the markup.
            strText = QTextDocumentFragment::fromHtml(pcBox->text()).toPlainText();
            strInformative = pcBox->informativeText();
            strDetails = pcBox->detailedText();
            pcFindButton(pcBox, "OK")->click();
        });
    cWindow().m_pcAboutAction->trigger();
    EXPECT_EQ(strTitle, "About Qov");
    EXPECT_EQ(strText, "Qov " + strVersion + "\n" + strSummary + ".");
    EXPECT_EQ(strInformative,
              QString::fromUtf8("Copyright \u00a9 the Qov developers\n"
                                "No licence to copy, change or pass on this software has been "
                                "granted yet. The Qov developers keep all rights until they name one."));
    EXPECT_EQ(strDetails, strCopyright);
}

TEST_F(AppDelegateTest, WhileOnlineNewAndOpenAreOffAndDoNothingAndTheItemOffersToGoOffline)
{
    // Provides an interface to go online with. It has to exist before the action is triggered and
    // stay for as long as the core is online.
    CScopedLoopbackNetwork cNetwork(CSimLoopbackBlock::cForProcess());
    cWindow().m_pcGoOnlineAction->trigger();
    ASSERT_TRUE(cCore().bIsOnline());
    EXPECT_EQ(cWindow().m_pcGoOnlineAction->text(), "Go Offline");
    EXPECT_FALSE(cWindow().m_pcNewAction->isEnabled());
    EXPECT_FALSE(cWindow().m_pcOpenAction->isEnabled());
    // Neither asks anything, even about a modified document.
    cCore().vSetDocumentDirty();
    EXPECT_FALSE(m_cDelegate.OnFileNew());
    EXPECT_FALSE(m_cDelegate.OnFileOpen());
    // The path need not exist: while online the command returns false and reports no missing file.
    EXPECT_FALSE(m_cDelegate.OnFileOpenRecent(L"/shows/any.qov"));
    EXPECT_TRUE(cCore().bIsDocumentDirty());

    // The same action serves both ways, so triggering it again takes the core offline and gives
    // New back.
    cWindow().m_pcGoOnlineAction->trigger();
    EXPECT_FALSE(cCore().bIsOnline());
    EXPECT_EQ(cWindow().m_pcGoOnlineAction->text(), "Go Online");
    EXPECT_TRUE(cWindow().m_pcNewAction->isEnabled());
}

TEST_F(AppDelegateTest, ADocumentHandedOverWhileOnlineOpensNothingAndTheUserIsToldWhy)
{
    const std::string strPath = strMakeTestFolder("handed") + "/Second.qov";
    ASSERT_TRUE(cCore().bSaveFile(strUtf8ToWide(strPath)));
    // Leaves an untitled document and a file on disk that can be handed over. This comes before
    // going online because New does nothing while online.
    ASSERT_TRUE(m_cDelegate.OnFileNew());
    CScopedLoopbackNetwork cNetwork(CSimLoopbackBlock::cForProcess());
    cWindow().m_pcGoOnlineAction->trigger();
    ASSERT_TRUE(cCore().bIsOnline());

    QString strText;
    QString strInformative;
    // Both texts are kept here: the second argument receives the main message, the third the
    // informative text below it.
    vWhenModalShown(fnEndMessageBox("OK", &strText, &strInformative));
    m_cDelegate.vOpenHandedDocument(QString::fromStdString(strPath));
    EXPECT_EQ(strText, "The document was not opened.");
    EXPECT_EQ(strInformative, QString::fromUtf8("\u201cSecond.qov\u201d cannot be opened while Qov is online. Choose "
                                                "Device > Go Offline, then open it again."));
    EXPECT_TRUE(cCore().strGetDocumentPath().empty());
    EXPECT_EQ(cWindow().windowTitle(), strTitle("Untitled"));

    // Offline again, the same hand-over opens it.
    cWindow().m_pcGoOnlineAction->trigger();
    m_cDelegate.vOpenHandedDocument(QString::fromStdString(strPath));
    EXPECT_EQ(cCore().strGetDocumentPath(), strUtf8ToWide(strPath));
}

TEST_F(AppDelegateTest, TheSecondTimerOffersEachFoundDeviceInTurnAndNeverTwoDialogsAtOnce)
{
    // Two found devices with the IDs 81 and 82 and addresses that differ in their last byte, so
    // neither can be taken for the other.
    for (uint8_t ucLast : {1, 2})
    {
        auto pcFound = std::make_unique<CTestDevice>(&cCore(), 80 + ucLast);
        pcFound->m_cMACAddress = {0, 0x1C, 0x22, 0, 0, ucLast};
        cCore().vAddDiscoveredDevice(std::move(pcFound));
    }
    // While another dialog is up the tick does nothing.
    bool bOtherStaysAlone = false;
    vWhenModalsShown({[&](QWidget* pcOther)
                      {
                          m_cDelegate.vSecondTimerFired();
                          // If the tick had opened a dialog of its own, that one would be the
                          // active modal widget now.
                          bOtherStaysAlone = QApplication::activeModalWidget() == pcOther;
                          pcOther->close();
                      }});
    QDialog cOther;
    SyncSheetWrapper::iRunModalSheet(cOther);
    EXPECT_TRUE(bOtherStaysAlone);

    int iDialogs = 0;
    // Answers the dialog for a found device by making a new device of it. The count shows how many
    // dialogs appeared over all the ticks.
    const auto fnCreateNew = [&](QWidget* pcDialog)
    {
        ++iDialogs;
        // A tick while the dialog is up opens no second one.
        m_cDelegate.vSecondTimerFired();
        for (QPushButton* pcButton : pcDialog->findChildren<QPushButton*>())
            if (pcButton->text() == "Create New Device")
                pcButton->click();
    };
    // One answer for each tick, as a tick offers one device. The number still waiting goes from 2
    // to 1 and then to 0.
    vWhenModalsShown({fnCreateNew});
    m_cDelegate.vSecondTimerFired();
    EXPECT_EQ(cCore().ulGetDiscoveredDeviceCount(), 1u);
    vWhenModalsShown({fnCreateNew});
    m_cDelegate.vSecondTimerFired();
    EXPECT_EQ(iDialogs, 2);
    EXPECT_EQ(cCore().ulGetDiscoveredDeviceCount(), 0u);
    EXPECT_EQ(cCore().cGetDevices().size(), 2u);
    // With no found device left, the tick opens nothing and the count stays at 2.
    m_cDelegate.vSecondTimerFired();
    EXPECT_EQ(iDialogs, 2);
}

namespace
{
// Chooses the document in the Open Recent menu as the user does; false when the menu does not list it.
bool bChooseRecent(MainWindowController& cWindow, const std::string& strPath)
{
    QMenu* pcMenu = cWindow.m_pcOpenRecentMenu;
    // The signal is sent by hand because the menu is not really popped up here, and its items are
    // read after whatever fills it has run.
    emit pcMenu->aboutToShow();
    for (QAction* pcItem : pcMenu->actions())
        if (pcItem->toolTip() == QString::fromStdString(strPath))
        {
            // The search ends with the trigger, since opening a document changes the recent list
            // that these items stand for.
            pcItem->trigger();
            return true;
        }
    return false;
}

// Turns the paths into the wide form that the recent list uses. The order is kept, so the newest
// has to be given first.
std::vector<std::wstring> cRecent(std::initializer_list<std::string> cPaths)
{
    std::vector<std::wstring> cWide;
    for (const std::string& strPath : cPaths)
        cWide.push_back(strUtf8ToWide(strPath));
    return cWide;
}
} // namespace

TEST_F(AppDelegateTest, TheTitleNamesTheDocumentAndItsMarkerFollowsSaveEditAndUndo)
{
    const std::string strPath = strMakeTestFolder("title") + "/Main Hall.qov";
    vWhenModalsShown({fnEndFilePanel(strPath)});
    ASSERT_TRUE(m_cDelegate.OnFileSaveAs());
    EXPECT_EQ(cWindow().windowTitle(), strTitle("Main Hall"));
    EXPECT_FALSE(cWindow().isWindowModified());

    cCore().vAddDevice(std::make_unique<CTestDevice>(&cCore(), 7), 0, true);
    // An edit reaches the marker when events are processed, hence the wait; the save below clears
    // it before trigger() returns.
    EXPECT_TRUE(bProcessEventsUntil([this] { return cWindow().isWindowModified(); }));
    cWindow().m_pcSaveAction->trigger();
    EXPECT_FALSE(cWindow().isWindowModified());
    // The last save held the added device. Undoing the addition makes the document differ from its
    // file again, so the marker returns although the list is as empty as at the first save.
    cWindow().m_pcUndoAction->trigger();
    ASSERT_TRUE(cCore().cGetDevices().empty());
    EXPECT_TRUE(bProcessEventsUntil([this] { return cWindow().isWindowModified(); }));
    EXPECT_EQ(cWindow().windowTitle(), strTitle("Main Hall"));
}

TEST_F(AppDelegateTest, EachFailedOpenSaysWhyAndKeepsTheDocument)
{
    RecentDocuments::vClear();
    const std::string strFolder = strMakeTestFolder("failed-open");
    const std::string strShow = strFolder + "/Show.qov";
    // Brings the document to two racks, which the loop below checks, so a failed open that put a
    // blank document in its place would show.
    cCore().vAddRack();
    vWhenModalsShown({fnEndFilePanel(strShow)});
    ASSERT_TRUE(m_cDelegate.OnFileSaveAs());
    std::ifstream cShow(strShow, std::ios::binary);
    const std::string strBytes((std::istreambuf_iterator<char>(cShow)), std::istreambuf_iterator<char>());
    // Makes sure that cutting the file to 40 bytes really shortens it.
    ASSERT_GT(strBytes.size(), 40u);
    std::string strFuture = strBytes;
    // Changes a sound document in one byte, so the version is the reason for refusing it: the
    // expected message reports the 9 written here.
    strFuture[4] = 9;

    struct CCase
    {
        const char* pchName;
        // Without a value no file is written, and the path is one that does not exist.
        std::optional<std::string> strContents;
        QString strMessage;
    };
    const CCase acCases[] = {
        {"notes.qov", "Stage notes\n", "The file \"notes.qov\" cannot be opened: it is not a Qov document."},
        {"cut.qov", strBytes.substr(0, 40), "The document \"cut.qov\" cannot be opened: it is damaged or incomplete."},
        {"future.qov", strFuture, "Cannot open file (probably created in a more recent version) - ulVersion = 9"},
        {"gone.qov", std::nullopt,
         "The document \"gone.qov\" cannot be opened: it no longer exists. It may have been moved, renamed or "
         "deleted."},
    };
    for (const CCase& cCase : acCases)
    {
        const std::string strPath = strFolder + "/" + cCase.pchName;
        if (cCase.strContents)
            std::ofstream(strPath, std::ios::binary) << *cCase.strContents;
        // Puts the path in the list by hand, since a document that was never opened would not be
        // in the menu.
        RecentDocuments::vNoteDocument(strUtf8ToWide(strPath));
        // Set in each round so that the save question comes first. No is answered before the open
        // fails, and the changes must survive all the same.
        cCore().vSetDocumentDirty();
        QString strText;
        vWhenModalsShown({fnEndMessageBox("No"), fnEndMessageBox("OK", nullptr, &strText)});
        ASSERT_TRUE(bChooseRecent(cWindow(), strPath)) << cCase.pchName;
        EXPECT_EQ(strText, cCase.strMessage) << cCase.pchName;
        // The document from before has to be whole after each failure: its path, both racks, the
        // modified state and the title.
        EXPECT_EQ(cCore().strGetDocumentPath(), strUtf8ToWide(strShow)) << cCase.pchName;
        EXPECT_EQ(cCore().cGetRacks().size(), 2u) << cCase.pchName;
        EXPECT_TRUE(cCore().bIsDocumentDirty()) << cCase.pchName;
        EXPECT_EQ(cWindow().windowTitle(), strTitle("Show")) << cCase.pchName;
    }
    RecentDocuments::vClear();
}

TEST_F(AppDelegateTest, ADocumentWhoseDevicesShareAMACIsSavedAndOpenedAndTheUserIsToldWhich)
{
    // Two wall panels of one MAC, as a document of an earlier build could hold them; a wall panel keeps the MAC it
    // is matched by in the document.
    for (const char* pchName : {"Stage Left", "Stage Right"})
    {
        CDevice* pcPanel = cCore().pcCreateDeviceFromMenu(401, "");
        ASSERT_NE(pcPanel, nullptr);
        pcPanel->m_strName = pchName;
        // Both panels get the same address, and the message has to name them in the order in which
        // they were added.
        pcPanel->m_cMACAddress = {0x00, 0x1B, 0x50, 0x00, 0x00, 0x07};
    }
    const QString strTold = "Two devices in this system have the MAC address 00:1B:50:00:00:07: \"Stage Left\" and "
                            "\"Stage Right\". Only the first device with an address is ever found on the network: "
                            "remove each device that is not the unit with its address.";
    const std::string strPath = strMakeTestFolder("shared-mac") + "/Main Hall.qov";
    QString strSaved;
    // The notice comes after the file panel and does not stop the save: the command still returns
    // true.
    vWhenModalsShown({fnEndFilePanel(strPath), fnEndMessageBox("OK", nullptr, &strSaved)});
    ASSERT_TRUE(m_cDelegate.OnFileSaveAs());
    EXPECT_EQ(strSaved, strTold);
    // No answer is queued, as the save left the document unmodified and New has nothing to ask.
    EXPECT_TRUE(m_cDelegate.OnFileNew());
    EXPECT_TRUE(cCore().cGetDevices().empty());

    QString strOpened;
    vWhenModalsShown({fnEndFilePanel(strPath), fnEndMessageBox("OK", nullptr, &strOpened)});
    ASSERT_TRUE(m_cDelegate.OnFileOpen());
    EXPECT_EQ(strOpened, strTold);
    // Neither device is dropped or merged on opening, and their order is kept.
    ASSERT_EQ(cCore().cGetDevices().size(), 2u);
    EXPECT_EQ(cCore().cGetDevices()[1]->m_strName, "Stage Right");
    EXPECT_EQ(cWindow().windowTitle(), strTitle("Main Hall"));
    RecentDocuments::vClear();
}

TEST_F(AppDelegateTest, OpenRecentListsWhatOpenedOrWasSavedAndDropsAMissingDocument)
{
    RecentDocuments::vClear();
    const std::string strFolder = strMakeTestFolder("recent-menu");
    const std::string strFirst = strFolder + "/First.qov";
    const std::string strSecond = strFolder + "/Second.qov";
    const std::string strNotes = strFolder + "/notes.qov";
    std::ofstream(strNotes) << "Stage notes\n";

    vWhenModalsShown({fnEndFilePanel(strFirst)});
    ASSERT_TRUE(m_cDelegate.OnFileSaveAs());
    EXPECT_EQ(RecentDocuments::cGetDocuments(), cRecent({strFirst}));

    // The second answer closes the message that the chosen file is not a document.
    vWhenModalsShown({fnEndFilePanel(strNotes), fnEndMessageBox("OK")});
    // The result is true although nothing was opened. It tells that the command was carried
    // through and not cancelled, so success has to be read from the document itself.
    EXPECT_TRUE(m_cDelegate.OnFileOpen());
    EXPECT_EQ(RecentDocuments::cGetDocuments(), cRecent({strFirst}));

    vWhenModalsShown({fnEndFilePanel(strSecond)});
    ASSERT_TRUE(m_cDelegate.OnFileSaveAs());
    // The newest comes first, and the refused file has not been entered.
    EXPECT_EQ(RecentDocuments::cGetDocuments(), cRecent({strSecond, strFirst}));

    ASSERT_TRUE(bChooseRecent(cWindow(), strFirst));
    EXPECT_EQ(cCore().strGetDocumentPath(), strUtf8ToWide(strFirst));
    // Opening a listed document moves it to the front and does not list it twice.
    EXPECT_EQ(RecentDocuments::cGetDocuments(), cRecent({strFirst, strSecond}));

    std::filesystem::remove(strSecond);
    QString strText;
    vWhenModalsShown({fnEndMessageBox("OK", nullptr, &strText)});
    // The removed file is still listed until someone chooses it. That attempt gives the message
    // and takes the entry out, so the same choice returns false afterwards.
    ASSERT_TRUE(bChooseRecent(cWindow(), strSecond));
    EXPECT_TRUE(strText.contains("no longer exists")) << strText.toStdString();
    EXPECT_EQ(cCore().strGetDocumentPath(), strUtf8ToWide(strFirst));
    EXPECT_EQ(RecentDocuments::cGetDocuments(), cRecent({strFirst}));
    EXPECT_FALSE(bChooseRecent(cWindow(), strSecond));
    RecentDocuments::vClear();
}

TEST_F(AppDelegateTest, GoingOnlineWithoutAUsableInterfaceSaysSoAndStaysOffline)
{
    // The tests' network has no interface at all.
    QString strText;
    vWhenModalsShown({fnEndMessageBox("OK", nullptr, &strText)});
    cWindow().m_pcGoOnlineAction->trigger();
    EXPECT_EQ(strText, "Cannot go online: no Ethernet or Wi-Fi interface is up with an IPv4 address.");
    EXPECT_FALSE(cCore().bIsOnline());
    EXPECT_EQ(cWindow().m_pcGoOnlineAction->text(), "Go Online");
    // The toolbar button shows the value behind its binding. It has to read 0 after the failed
    // attempt, or the button would look online while the core is not.
    const CButtonControl* pcOnline = cCore().pcGetToolbarView()->pcGetOnlineButton();
    EXPECT_EQ(cCore().cGetControlValue(CControlMessage(pcOnline->m_cBinding)).m_lValue, 0);
}

TEST_F(AppDelegateTest, TheWindowIsNeverNarrowerThanItsToolbarNeeds)
{
    const CToolbarView& cToolbar = *cCore().pcGetToolbarView();
    MainView& cToolbarView = *cWindow().pcGetToolBarView();
    // Asks for less width than the toolbar needs, so the window must stop at the toolbar's
    // minimum. This works as long as that minimum is at least 600; with a smaller one the wait
    // would fail.
    cWindow().resize(600, 300);
    ASSERT_TRUE(bProcessEventsUntil([&] { return cToolbarView.width() == cToolbar.lGetMinWidth(); }))
        << cToolbarView.width() << " " << cToolbar.lGetMinWidth();
    // The global mute button has to end inside the view, and the online button has to end before
    // it starts, so at the smallest width neither is cut off or overlapped.
    EXPECT_LE(cToolbar.pcGetGlobalMuteButton()->m_cRect.right, cToolbarView.width());
    EXPECT_LT(cToolbar.pcGetOnlineButton()->m_cRect.right, cToolbar.pcGetGlobalMuteButton()->m_cRect.left);
}
