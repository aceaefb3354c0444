/*
 * Drives a CCore through its public methods against scripted services and checks what it does to
 * the document, the open panels, the undo stacks, the log file and the preferences. Whatever the
 * core posts waits in a queue until the test runs it, and the events and alerts it produces
 * collect in a scripted window, so most tests act, run the queue if needed, and compare what
 * arrived. The fixture builds the services before the core and shares both with its tests. The
 * tests outside the fixture build their own core, because they prepare files before it exists or
 * watch what its construction and destruction do to threads and the global pointer.
 */
#include "core/CCore.h"

#include "core/CFileSystemPath.h"
#include "core/CRack.h"
#include "core/CUndoRedoObject.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "panels/CLayoutPanel.h"
#include "panels/CLinkingPanel.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"
#include "panels/CSystemSnapshotPanel.h"
#include "panels/CSystemView.h"
#include "panels/CToolbarView.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"
#include "support/CFakePanelView.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"
#include "support/TestWaits.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

namespace
{
class CCoreTest : public testing::Test
{
protected:
    // Member order matters: the services are constructed before the core and destroyed after it,
    // so they are in place for the core's whole life, its destructor included.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;

    // Runs the queue, then takes the event codes and clears them, so that the next call returns
    // just what arrived since. Events that reached the window directly, without the queue, are in
    // the result too.
    std::vector<uint32_t> cRunPosted()
    {
        m_cServices.cQueue().ulRunPending();
        std::vector<uint32_t> cCodes = m_cServices.cWindow().cEventCodes();
        m_cServices.cWindow().vClearEvents();
        return cCodes;
    }
};

// Adds no more than a title to the base panel, so a test can open panels on the core without a
// device behind them.
class CDevicePanel : public CBaseControlPanel
{
public:
    using CBaseControlPanel::CBaseControlPanel;
    CXPString strGetTitle() override { return "Device"; }
};
} // namespace

TEST_F(CCoreTest, StartsWithAnUntitledCleanDocumentHoldingOnlyMainRack)
{
    // The constructor publishes the core through the global pointer; the lifetime test below
    // checks that destruction takes it back.
    EXPECT_EQ(g_pcCore, &m_cCore);
    ASSERT_EQ(m_cCore.cGetRacks().size(), 1u);
    EXPECT_EQ(m_cCore.cGetRacks()[0]->m_strName, "Main Rack");
    EXPECT_TRUE(m_cCore.cGetRacks()[0]->m_cDevices.empty());
    EXPECT_TRUE(m_cCore.cGetDevices().empty());
    EXPECT_TRUE(m_cCore.cGetLinks().empty());
    EXPECT_TRUE(m_cCore.cGetSnapshots().empty());
    EXPECT_TRUE(m_cCore.strGetDocumentPath().empty());
    EXPECT_FALSE(m_cCore.bIsDocumentDirty());
    EXPECT_FALSE(m_cCore.bIsOnline());
    EXPECT_FALSE(m_cCore.bCanUndo());
    EXPECT_FALSE(m_cCore.bCanRedo());
    EXPECT_EQ(m_cCore.cGetFileProperties().m_lNextDeviceID, 1);
}

TEST_F(CCoreTest, ConstructionPostsAndSendsNothing)
{
    // Both routes are checked: steps still waiting in the queue and events already delivered to
    // the window.
    EXPECT_EQ(m_cServices.cQueue().ulPendingCount(), 0u);
    EXPECT_TRUE(m_cServices.cWindow().cEventCodes().empty());
}

TEST_F(CCoreTest, OwnsTheEightMainWindowPanelsWithTheSystemMonitorShown)
{
    ASSERT_NE(m_cCore.pcGetSysMonPanel(), nullptr);
    EXPECT_EQ(m_cCore.pcGetCurrentMainPanel(), m_cCore.pcGetSysMonPanel());
    // Pairs each accessor with the title its panel must report, so an accessor that returned a
    // neighbour's panel would fail by name and not just by being non-null.
    const std::vector<std::pair<CBaseControlPanel*, const char*>> cPanels = {
        {m_cCore.pcGetLayoutPanel(), "Layout"},
        {m_cCore.pcGetSysMonPanel(), "System Monitor"},
        {m_cCore.pcGetSystemView(), "System View"},
        {m_cCore.pcGetLinkingPanel(), "Linking Panel"},
        {m_cCore.pcGetSnapshotPanel(), "System Snapshot Panel"},
        {m_cCore.pcGetRemoteFileConfigPanel(), "Remote File Config Panel"},
        {m_cCore.pcGetToolbarView(), "Toolbar View"},
        {m_cCore.pcGetSidebarView(), "Sidebar View"}};
    for (const auto& [pcPanel, pchTitle] : cPanels)
    {
        // Fatal, because the next two lines dereference the panel.
        ASSERT_NE(pcPanel, nullptr) << pchTitle;
        EXPECT_EQ(pcPanel->strGetTitle(), pchTitle);
        // The core makes its panels without a view; one has to be attached later with vSetView().
        EXPECT_EQ(pcPanel->pcGetView(), nullptr);
    }
}

TEST_F(CCoreTest, NewFileWithNotificationPostsTheFiveRedrawsInOrder)
{
    m_cCore.vNewFile(true);
    // Posted, not sent: nothing is delivered until the main thread runs its queue.
    EXPECT_TRUE(m_cServices.cWindow().cEventCodes().empty());
    m_cServices.cQueue().ulRunPending();
    const std::vector<CUIEvent> cEvents = m_cServices.cWindow().cEvents();
    // The count has to be exact before the loop starts, since the loop indexes aulExpected by
    // event position and a sixth event would read past its five entries.
    ASSERT_EQ(cEvents.size(), 5u);
    const uint32_t aulExpected[] = {1023, 1022, 1036, 1021, 1026};
    for (size_t i = 0; i < cEvents.size(); ++i)
    {
        EXPECT_EQ(cEvents[i].ulCode, aulExpected[i]);
        EXPECT_EQ(cEvents[i].ulData1, 0u);
        EXPECT_EQ(cEvents[i].ulData2, 0u);
    }
}

TEST_F(CCoreTest, NewFileWithoutNotificationPostsNothing)
{
    m_cCore.vNewFile(false);
    EXPECT_EQ(m_cServices.cQueue().ulPendingCount(), 0u);
}

TEST_F(CCoreTest, NewFileResetsTheDocumentButKeepsTheNextDeviceID)
{
    // Each value is first moved away from what a fresh document holds, so the checks below can
    // tell a reset from a value that was left alone.
    m_cCore.vSetDocumentDirty();
    m_cCore.cGetFileProperties().m_lNextDeviceID = 7;
    m_cCore.m_cRavClipboard.m_lKind = CLIPBOARD_DEVICE;
    m_cCore.m_cHulClipboard.m_lKind = CLIPBOARD_INPUT_CHANNEL;
    m_cCore.cGetRacks()[0]->m_strName = "Renamed";

    m_cCore.vNewFile(false);

    EXPECT_FALSE(m_cCore.bIsDocumentDirty());
    // The counter stays at 7 and does not fall back to the 1 of a newly built core.
    EXPECT_EQ(m_cCore.cGetFileProperties().m_lNextDeviceID, 7);
    EXPECT_EQ(m_cCore.m_cRavClipboard.m_lKind, CLIPBOARD_EMPTY);
    EXPECT_EQ(m_cCore.m_cHulClipboard.m_lKind, CLIPBOARD_EMPTY);
    ASSERT_EQ(m_cCore.cGetRacks().size(), 1u);
    EXPECT_EQ(m_cCore.cGetRacks()[0]->m_strName, "Main Rack");
    // The name alone would not show that the rack present after the reset is wired to this core.
    EXPECT_EQ(m_cCore.cGetRacks()[0]->m_pcCore, &m_cCore);
}

TEST_F(CCoreTest, NewFileClosesTheWindowsOfOpenDevicePanels)
{
    // The panels are locals while the core belongs to the fixture and outlives them, so the core
    // must have dropped its pointers to them before the test returns.
    CFakePanelView cOpenView, cClosedView;
    CDevicePanel cOpen(&m_cCore), cNeverShown(&m_cCore);
    cOpen.vSetView(&cOpenView);
    cOpen.m_bOpenInWindow = true;
    // This panel has a view but its m_bOpenInWindow stays false: the flag, not the presence of a
    // view, decides whether a window gets closed.
    cNeverShown.vSetView(&cClosedView);
    m_cCore.vRegisterOpenPanel(&cOpen);
    // Registering the same panel again adds no second entry, so three calls leave two panels in
    // the list.
    m_cCore.vRegisterOpenPanel(&cOpen);
    m_cCore.vRegisterOpenPanel(&cNeverShown);
    EXPECT_EQ(m_cCore.cGetOpenPanels().size(), 2u);

    m_cCore.vNewFile(false);

    // One close for the open panel even though it was registered twice; its flag and view are
    // cleared as well. The panel that was not open gets no close, yet it leaves the list like the
    // other.
    EXPECT_EQ(cOpenView.m_iCloseCount, 1);
    EXPECT_FALSE(cOpen.m_bOpenInWindow);
    EXPECT_EQ(cOpen.pcGetView(), nullptr);
    EXPECT_EQ(cClosedView.m_iCloseCount, 0);
    EXPECT_TRUE(m_cCore.cGetOpenPanels().empty());
}

TEST_F(CCoreTest, ShowingAPanelRegistersItOnceAndAsksForOneWindow)
{
    CDevicePanel cPanel(&m_cCore), cOther(&m_cCore);
    CFakePanelView cView;
    // A null panel is ignored: no event is sent for it.
    m_cCore.vShowDeviceControlPanel(nullptr);
    EXPECT_TRUE(m_cServices.cWindow().cEvents().empty());

    m_cCore.vShowDeviceControlPanel(&cPanel);
    // Stands in for the window that answers the first event by attaching a view and marking the
    // panel open. The second call then finds the panel open, raises its view and reports that
    // instead of asking for another window.
    cPanel.vSetView(&cView);
    cPanel.m_bOpenInWindow = true;
    m_cCore.vShowDeviceControlPanel(&cPanel);
    EXPECT_EQ(cView.m_iRaiseCount, 1);
    // Read without running the queue: these two events go straight to the window, unlike the
    // redraws of vNewFile().
    const std::vector<CUIEvent> cEvents = m_cServices.cWindow().cEvents();
    ASSERT_EQ(cEvents.size(), 2u);
    EXPECT_EQ(cEvents[0].ulCode, CORE_MESSAGE_SHOW_DEVICE_CONTROL_PANEL);
    EXPECT_EQ(cEvents[1].ulCode, CORE_MESSAGE_PANEL_ALREADY_OPEN);
    // The first data word carries the panel ID, the same key that pcFindOpenPanel() takes.
    EXPECT_EQ(cEvents[0].ulData1, cPanel.ulGetPanelID());
    EXPECT_EQ(cEvents[1].ulData1, cPanel.ulGetPanelID());
    EXPECT_EQ(m_cCore.cGetOpenPanels(), std::vector<CBaseControlPanel*>{&cPanel});
    EXPECT_EQ(m_cCore.pcFindOpenPanel(cPanel.ulGetPanelID()), &cPanel);
    EXPECT_EQ(m_cCore.pcFindOpenPanel(cOther.ulGetPanelID()), nullptr);

    // cOther was not registered, so this removal finds nothing to take out.
    m_cCore.vRemoveOpenPanel(&cOther);
    m_cCore.vRemoveOpenPanel(&cPanel);
    EXPECT_TRUE(m_cCore.cGetOpenPanels().empty());
    EXPECT_EQ(m_cCore.pcFindOpenPanel(cPanel.ulGetPanelID()), nullptr);
}

TEST_F(CCoreTest, AMultiUpdateSetsBothFlagsAndItsEndClearsThem)
{
    EXPECT_FALSE(m_cCore.bIsMultiUpdate());
    // The argument decides the meter flag, while the multi-update flag is set either way. The pass
    // with true is needed to show that the end clears the meter flag, because after the pass with
    // false it was already clear.
    for (bool bMeters : {false, true})
    {
        m_cCore.vBeginMultiUpdate(bMeters);
        EXPECT_TRUE(m_cCore.bIsMultiUpdate());
        EXPECT_EQ(m_cCore.bIsMeterUpdate(), bMeters);
        m_cCore.vEndMultiUpdate();
        EXPECT_FALSE(m_cCore.bIsMultiUpdate());
        EXPECT_FALSE(m_cCore.bIsMeterUpdate());
    }
}

TEST_F(CCoreTest, EmptyPathsAreRefusedWithoutTouchingTheDocument)
{
    // A reset would clear the dirty flag, so finding it still set afterwards shows that the
    // refused open did not replace the document.
    m_cCore.vSetDocumentDirty();
    EXPECT_FALSE(m_cCore.bOpenFile(L""));
    EXPECT_FALSE(m_cCore.bSaveFile(L""));
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_EQ(m_cServices.cQueue().ulPendingCount(), 0u);
}

TEST_F(CCoreTest, AFailedOpenKeepsTheModifiedDocumentAndSaysTheFileIsMissing)
{
    m_cCore.vSetDocumentDirty();
    // The path names nothing on disk, so the open has to fail before the current document is given
    // up: rack, empty path and dirty flag all stay.
    EXPECT_FALSE(m_cCore.bOpenFile(L"/nonexistent/system.qov"));
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_TRUE(m_cCore.strGetDocumentPath().empty());
    ASSERT_EQ(m_cCore.cGetRacks().size(), 1u);
    EXPECT_EQ(m_cCore.cGetRacks()[0]->m_strName, "Main Rack");
    // No redraw is posted, since the document on show has not changed.
    EXPECT_TRUE(cRunPosted().empty());
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    // The alert names the file by its last path component, system.qov, and leaves the folder out.
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative,
              "The document \"system.qov\" cannot be opened: it no longer exists. It may have been moved, renamed or "
              "deleted.");
}

TEST_F(CCoreTest, ANewStepEnablesUndoAndRedrawsTheToolbar)
{
    m_cCore.vAddUndoObject(std::make_unique<CUndoRedoObject>(CUndoRedoObject::TYPE_PARAMETERS, CControlMessage()));
    EXPECT_TRUE(m_cCore.bCanUndo());
    EXPECT_FALSE(m_cCore.bCanRedo());
    EXPECT_EQ(cRunPosted(), (std::vector<uint32_t>{CORE_MESSAGE_REDRAW_TOOLBAR}));
    // A new document drops the history: the recorded step refers to the old one.
    m_cCore.vNewFile(false);
    EXPECT_FALSE(m_cCore.bCanUndo());
}

TEST_F(CCoreTest, ClearingTheStacksDestroysOnlyTheDevicesThatRemovalStepsOwn)
{
    // Counters and not flags, so that a second destruction of the same device would show. They are
    // declared before cInDocument because its callback still writes to one when the test ends.
    int iRemovedDestroyed = 0, iAddedDestroyed = 0;
    // Lives on the stack, so a step that tried to delete it would be an error; a TYPE_DEVICE_ADDED
    // step must merely point at its device.
    CTestDevice cInDocument(&m_cCore, 2, [&] { ++iAddedDestroyed; });
    // The removal step receives the sole pointer to a heap device and becomes its owner, so
    // clearing the stacks has to destroy it.
    m_cCore.vAddUndoObject(std::make_unique<CUndoRedoObject>(
        CUndoRedoObject::TYPE_DEVICE_REMOVED, new CTestDevice(&m_cCore, 1, [&] { ++iRemovedDestroyed; })));
    m_cCore.vAddUndoObject(std::make_unique<CUndoRedoObject>(CUndoRedoObject::TYPE_DEVICE_ADDED, &cInDocument));
    m_cCore.vClearUndoRedo();
    EXPECT_EQ(iRemovedDestroyed, 1);
    EXPECT_EQ(iAddedDestroyed, 0);
    EXPECT_FALSE(m_cCore.bCanUndo());
}

TEST(CCoreLifetime, RunsTheNetworkContextOnItsOwnThread)
{
    CScopedScriptedServices cServices;
    CCore cCore;
    std::promise<std::thread::id> cRanOn;
    boost::asio::post(cCore.cGetIOContext(), [&] { cRanOn.set_value(std::this_thread::get_id()); });
    std::future<std::thread::id> cFuture = cRanOn.get_future();
    // A bounded wait makes a core that does not run its context fail the test instead of hanging
    // it.
    ASSERT_EQ(cFuture.wait_for(HUNG_TEST_WAIT), std::future_status::ready);
    EXPECT_NE(cFuture.get(), std::this_thread::get_id());
}

TEST(CCoreLifetime, DestructionWaitsForTheCommunicationsThreadAndClearsTheGlobalPointer)
{
    CScopedScriptedServices cServices;
    // Declared outside the block because the posted handler writes to it while the core is being
    // destroyed, and atomic because that write happens on another thread.
    std::atomic<bool> bFinished{false};
    {
        CCore cCore;
        std::promise<void> cStarted;
        boost::asio::post(cCore.cGetIOContext(),
                          [&]
                          {
                              // Signals before it sleeps, so the block ends and the destructor
                              // starts while the handler still has about 50 ms to go. A destructor
                              // that did not wait would leave bFinished false at the check below.
                              cStarted.set_value();
                              std::this_thread::sleep_for(std::chrono::milliseconds(50));
                              bFinished = true;
                          });
        ASSERT_EQ(cStarted.get_future().wait_for(HUNG_TEST_WAIT), std::future_status::ready);
    }
    EXPECT_TRUE(bFinished);
    EXPECT_EQ(g_pcCore, nullptr);
}

TEST(CCoreRecords, KeepsItsLogAndLoadsThePinRegisterFromTheSupportFolderButNotThePreferences)
{
    CScopedScriptedServices cServices;
    const std::wstring strFolder = strUtf8ToWide(cServices.cFolders().strGetAppSupportFolder());
    {
        // Leaves behind what an earlier run would have: a register holding one wrong attempt and
        // saved preferences. The block ends before the core is built, so both files must be
        // complete by then. vLoad() gives the register the path it stores to, as
        // vAddWrongAttempt() takes none.
        CPinAttemptRegister cEarlierRun;
        cEarlierRun.vLoad(strFolder + L"/ErrorLog.bin");
        cEarlierRun.vAddWrongAttempt({0, 1, 2, 3, 4, 5});
        CAppPreferences cSaved;
        cSaved.m_ulAutosaveTime = 5;
        ASSERT_TRUE(cSaved.bSaveFile(strFolder + L"/AppPrefs.dat"));
    }
    CCore cCore;
    EXPECT_EQ(cCore.cGetLogFile().strGetPath(), strFolder + L"/Logfile.txt");
    ASSERT_EQ(cCore.cGetPinAttemptRegister().cGetEntries().size(), 1u);
    EXPECT_EQ(cCore.cGetPinAttemptRegister().cGetEntries()[0].lWrongCount, 1);
    // The delegate loads the preferences once the core exists.
    EXPECT_EQ(cCore.cGetAppPreferences().m_ulAutosaveTime, 0u);
    EXPECT_TRUE(cCore.bLoadAppPreferences(strGetAppPrefsPath()));
    EXPECT_EQ(cCore.cGetAppPreferences().m_ulAutosaveTime, 5u);
    // A missing file makes the load return false.
    EXPECT_FALSE(cCore.bLoadAppPreferences(strFolder + L"/Missing.dat"));
}

TEST_F(CCoreTest, LoggedLinesArePrintedAndWrittenToTheLogFile)
{
    // Starts after the core is built, so the exact comparison below sees the output of this one
    // call.
    testing::internal::CaptureStdout();
    m_cCore.vLogString("vSendDiscoveryMessage() error - no route");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "vLogString : vSendDiscoveryMessage() error - no route\n");
    // Opened in binary so that the carriage return before the line feed can be checked; a text
    // stream may translate it away. The core is still alive here, so vLogString() must have
    // written the line out before returning.
    std::ifstream cFile(strWideToUtf8(m_cCore.cGetLogFile().strGetPath()), std::ios::binary);
    const std::string strText((std::istreambuf_iterator<char>(cFile)), std::istreambuf_iterator<char>());
    // Searched for and not compared whole, because the file puts its own text before the
    // separator. The file ends the line with \r\n where the console gets a plain \n.
    EXPECT_NE(strText.find(" - vSendDiscoveryMessage() error - no route\r\n"), std::string::npos) << strText;
}

TEST_F(CCoreTest, SavedPreferencesKeepTheWindowPositionAndSurviveANewDocument)
{
    // The copy changes two things, but one is taken over: the delay units become 2, while the
    // window position of the copy is discarded and the core keeps its own.
    CAppPreferences cEdited = m_cCore.cGetAppPreferences();
    cEdited.m_ulDelayUnits = 2;
    cEdited.m_cWinPos.ulShowCmd = 9;
    ASSERT_TRUE(m_cCore.bSaveAppPreferences(cEdited, strGetAppPrefsPath()));
    m_cCore.vNewFile(false);
    EXPECT_EQ(m_cCore.cGetAppPreferences().m_ulDelayUnits, 2u);
    EXPECT_EQ(m_cCore.cGetAppPreferences().m_cWinPos.ulShowCmd, CAppPreferences().m_cWinPos.ulShowCmd);
    // A second object reads the file back, so the check covers the disk and not the core's memory.
    CAppPreferences cOnDisk;
    ASSERT_TRUE(cOnDisk.bLoadFile(strGetAppPrefsPath()));
    EXPECT_EQ(cOnDisk.m_ulDelayUnits, 2u);
}

TEST_F(CCoreTest, ARememberedGoOnlineChoiceIsWrittenToThePreferencesFile)
{
    // The third value is the choice to remember. Without it the dialog still succeeds, but the
    // stored default stays at 2 and no preferences file appears.
    m_cServices.cWindow().vAnswerGoOnlineDialog({true, 1, false});
    ASSERT_TRUE(m_cCore.bAskGoOnline());
    EXPECT_EQ(m_cCore.cGetAppPreferences().m_ulGoOnlineDefault, 2u);
    EXPECT_FALSE(bFileExists(strGetAppPrefsPath()));

    // With the choice remembered, mode 0 becomes the default both in memory and in the file.
    m_cServices.cWindow().vAnswerGoOnlineDialog({true, 0, true});
    ASSERT_TRUE(m_cCore.bAskGoOnline());
    EXPECT_EQ(m_cCore.ulGetGoOnlineMode(), 0u);
    EXPECT_EQ(m_cCore.cGetAppPreferences().m_ulGoOnlineDefault, 0u);
    CAppPreferences cOnDisk;
    ASSERT_TRUE(cOnDisk.bLoadFile(strGetAppPrefsPath()));
    EXPECT_EQ(cOnDisk.m_ulGoOnlineDefault, 0u);
}

TEST_F(CCoreTest, ADocumentThatCannotBeWrittenLeavesThePathAndTheDirtyFlag)
{
    m_cCore.vSetDocumentDirty();
    // The folder does not exist, so the write cannot succeed. Path and dirty flag may change after
    // a completed write but not before, or the user would lose the sign of unsaved work.
    EXPECT_FALSE(m_cCore.bSaveFile(L"/nonexistent/folder/system.qov"));
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_TRUE(m_cCore.strGetDocumentPath().empty());
}
