/*
 * Exercises the route from the core to the user interface with a scripted window system in its
 * place. Events sent or posted by the core go directly or through the main-thread queue to the
 * window, which records them. Questions go the other way: the test scripts the answers first,
 * calls the core and then checks both the result and what the dialog was asked to show. The last
 * tests cover the folders and temporary files the platform supplies.
 */
#include "core/UserInterfaceBridge.h"

#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "core/CXPRect.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace
{
// The services are declared before the core, so they are installed when the core is constructed
// and still there when it is destroyed.
class CBridgeTest : public testing::Test
{
protected:
    CScopedScriptedServices m_cServices;
    CCore m_cCore;

    CScriptedWindowServices& cWindow() { return m_cServices.cWindow(); }
};

std::wstring strWriteFile(const std::string& strName, size_t ulSize)
{
    const std::string strPath = strMakeTestFolder("logo") + "/" + strName;
    // The unnamed stream closes at the end of the statement, so the file has its full size on disk
    // before its path is returned.
    std::ofstream(strPath, std::ios::binary) << std::string(ulSize, 'x');
    return strUtf8ToWide(strPath);
}
} // namespace

TEST_F(CBridgeTest, SendOnTheMainThreadDeliversAtOnceWithBothDataWords)
{
    // The test body runs on the main thread, so the event must arrive without the queue being run;
    // the empty queue at the end confirms that nothing was posted.
    m_cCore.vSendUIMessage(1012, 7, 9);
    const std::vector<CUIEvent> cEvents = cWindow().cEvents();
    ASSERT_EQ(cEvents.size(), 1u);
    EXPECT_EQ(cEvents[0].ulCode, 1012u);
    EXPECT_EQ(cEvents[0].ulData1, 7u);
    EXPECT_EQ(cEvents[0].ulData2, 9u);
    EXPECT_EQ(m_cServices.cQueue().ulPendingCount(), 0u);
}

TEST_F(CBridgeTest, SendFromAnotherThreadIsPostedAndKeepsItsPlaceAmongPosts)
{
    m_cCore.vPostUIMessage(1022, 0, 0);
    std::thread cComms([&] { m_cCore.vSendUIMessage(1025, 3, 0); });
    // Joining before the third message fixes the expected order of 1022, 1025 and 1026.
    cComms.join();
    m_cCore.vPostUIMessage(1026, 0, 0);
    // Not even the message sent from the other thread may reach the window before the main thread
    // runs its queue.
    EXPECT_TRUE(cWindow().cEventCodes().empty());
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(cWindow().cEventCodes(), (std::vector<uint32_t>{1022, 1025, 1026}));
}

TEST_F(CBridgeTest, PostedDataTravelsWithItsEventAndIsFreedWithItWhenNothingReadsIt)
{
    auto pcRect = std::make_shared<CXPRect>(CXPRect{1, 2, 30, 40});
    // Watches the rectangle without keeping it alive, so its lifetime shows who still owns it.
    std::weak_ptr<CXPRect> pcWatch = pcRect;
    m_cCore.vPostUIMessageWithData(1013, 5, std::move(pcRect));
    m_cCore.vPostUIMessageWithData(1013, 6, CXPRect{3, 4, 5, 6});
    // The test has given its own pointer away, so the waiting event must be what keeps the
    // rectangle alive.
    EXPECT_FALSE(pcWatch.expired());
    m_cServices.cQueue().ulRunPending();
    const std::vector<CUIEvent> cEvents = cWindow().cEvents();
    ASSERT_EQ(cEvents.size(), 2u);
    EXPECT_EQ(cEvents[1].ulData1, 6u);
    // The attached data travels in cData, so the second data word stays 0.
    EXPECT_EQ(cEvents[1].ulData2, 0u);
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, which the
    // next line turns into a test failure.
    const CXPRect* pcDelivered = std::any_cast<CXPRect>(&cEvents[1].cData);
    ASSERT_NE(pcDelivered, nullptr);
    EXPECT_EQ(*pcDelivered, (CXPRect{3, 4, 5, 6}));
    cWindow().vClearEvents();
    // The local copy of the events still shares the rectangle, so clearing the window's record
    // does not free it; it goes when that copy leaves scope.
    EXPECT_FALSE(pcWatch.expired());
}

TEST_F(CBridgeTest, DataPostedWithoutAWindowSystemIsFreedAtOnce)
{
    CPlatformServices cWithoutWindow = cGetPlatformServices();
    // Stands for a program running without a user interface.
    cWithoutWindow.pcWindow = nullptr;
    vInstallPlatformServices(cWithoutWindow);
    auto pcRect = std::make_shared<CXPRect>();
    std::weak_ptr<CXPRect> pcWatch = pcRect;
    m_cCore.vPostUIMessageWithData(1013, 5, std::move(pcRect));
    // The queue has not been run, so the data must have been dropped inside the call, not left
    // waiting.
    EXPECT_TRUE(pcWatch.expired());
    // Puts the scripted window back before the fixture is taken down.
    cWithoutWindow.pcWindow = &cWindow();
    vInstallPlatformServices(cWithoutWindow);
}

TEST_F(CBridgeTest, EventsGoNowhereWithoutAWindowSystem)
{
    CPlatformServices cWithoutWindow = cGetPlatformServices();
    cWithoutWindow.pcWindow = nullptr;
    vInstallPlatformServices(cWithoutWindow);
    m_cCore.vPostUIMessage(1022, 0, 0);
    m_cCore.vSendUIMessage(1023, 0, 0);
    // Neither the posted nor the sent message may leave anything queued.
    EXPECT_EQ(m_cServices.cQueue().ulPendingCount(), 0u);
    cWithoutWindow.pcWindow = &cWindow();
    vInstallPlatformServices(cWithoutWindow);
    // Checked after the window is back, so an event held over for it would show here.
    EXPECT_TRUE(cWindow().cEventCodes().empty());
}

TEST_F(CBridgeTest, MessageBoxIsAWarningWithOKOrOKAndCancel)
{
    // With 0 the box has only OK. It is recorded as an alert, needs no scripted answer and always
    // returns true here.
    EXPECT_TRUE(bShowMessageBox("Load Failed - Settings file corrupt", 0));
    ASSERT_EQ(cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(cWindow().m_cAlerts[0].strMessage, "Warning");
    EXPECT_EQ(cWindow().m_cAlerts[0].strInformative, "Load Failed - Settings file corrupt");

    cWindow().vAnswerQuestion("Continue?", FIRST_BUTTON);
    // The same text is scripted twice; the answers are used in order, so the first call is
    // accepted and the second cancelled.
    cWindow().vAnswerQuestion("Continue?", FIRST_BUTTON + 1);
    EXPECT_TRUE(bShowMessageBox("Continue?", 1));
    EXPECT_FALSE(bShowMessageBox("Continue?", 1));
    ASSERT_EQ(cWindow().m_cQuestions.size(), 2u);
    EXPECT_EQ(cWindow().m_cQuestions[0].strMessage, "Warning");
    EXPECT_EQ(cWindow().m_cQuestions[0].cButtons, (std::vector<std::string>{"OK", "Cancel"}));
}

TEST_F(CBridgeTest, SnapshotOverwriteAnswersByButton)
{
    // The result is not the button's position: Create New gives 1, Overwrite gives 2 and the third
    // button, Cancel, gives 0.
    const std::pair<uint32_t, uint32_t> acCases[] = {{FIRST_BUTTON, 1}, {FIRST_BUTTON + 1, 2}, {FIRST_BUTTON + 2, 0}};
    for (const auto& [ulButton, ulAnswer] : acCases)
    {
        cWindow().vAnswerQuestion("Snapshot exists", ulButton);
        EXPECT_EQ(m_cCore.ulAskSnapshotOverwrite("Snapshot exists"), ulAnswer);
    }
    EXPECT_EQ(cWindow().m_cQuestions[0].strMessage, "New Snapshot");
    EXPECT_EQ(cWindow().m_cQuestions[0].cButtons, (std::vector<std::string>{"Create New", "Overwrite", "Cancel"}));
}

TEST_F(CBridgeTest, GoOnlineQuestionSetsTheModeOnlyWhenAccepted)
{
    // The declined dialog also carries mode 1, so a mode still at 0 afterwards proves that the
    // choice was ignored and not merely missing.
    cWindow().vAnswerGoOnlineDialog({false, 1, false});
    EXPECT_FALSE(m_cCore.bAskGoOnline());
    EXPECT_EQ(m_cCore.ulGetGoOnlineMode(), 0u);
    cWindow().vAnswerGoOnlineDialog({true, 1, false});
    EXPECT_TRUE(m_cCore.bAskGoOnline());
    EXPECT_EQ(m_cCore.ulGetGoOnlineMode(), 1u);
}

TEST_F(CBridgeTest, LockCodeComesFromThePinDialogAndIsNeverPrinted)
{
    cWindow().vAnswerPinDialog("Enter lock code to load remote file", {482913});
    cWindow().vAnswerPinDialog("Enter lock code to load remote file", {-1});
    // Captures standard output around both calls, so a code printed anywhere on the way would be
    // found.
    testing::internal::CaptureStdout();
    EXPECT_EQ(m_cCore.lAskLockCode("Enter lock code to load remote file"), 482913);
    // A cancelled dialog passes its -1 through to the caller.
    EXPECT_EQ(m_cCore.lAskLockCode("Enter lock code to load remote file"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("482913"), std::string::npos);
    ASSERT_EQ(cWindow().m_cPinDialogs.size(), 2u);
    EXPECT_FALSE(cWindow().m_cPinDialogs[0].bShowFrontPanelRecallCheck);
    EXPECT_FALSE(cWindow().m_cPinDialogs[0].bShowRestrictedCPCheckbox);
}

TEST_F(CBridgeTest, GlobalPresetAsksBeforeErasingTheChosenIndex)
{
    cWindow().vAnswerGlobalPresetDialog({true, 3});
    // Answers with Cancel, so this test covers the question itself and not the erasing. The text
    // has to name the index chosen in the dialog, here 3.
    cWindow().vAnswerQuestion("This will erase any presets at index 3", FIRST_BUTTON + 1);
    m_cCore.vShowGlobalPresetDialog();
    ASSERT_EQ(cWindow().m_cQuestions.size(), 1u);
    EXPECT_EQ(cWindow().m_cQuestions[0].strMessage, "Warning");
    EXPECT_EQ(cWindow().m_cQuestions[0].cButtons, (std::vector<std::string>{"Continue", "Cancel"}));

    // A cancelled dialog asks nothing further; the script would fail the test on any question.
    cWindow().vAnswerGlobalPresetDialog({false, 5});
    m_cCore.vShowGlobalPresetDialog();
    EXPECT_EQ(cWindow().m_cQuestions.size(), 1u);
}

TEST_F(CBridgeTest, LogoFileIsOfferedAsImagesAndRefusedWhenTooLarge)
{
    // One byte over the limit, the smallest size that must be refused.
    const std::wstring strLarge = strWriteFile("large.png", CRemoteFile::MAX_LOGO_SIZE + 1);
    const std::wstring strSmall = strWriteFile("small.svg", 100);
    cWindow().vAnswerOpenPanel(strLarge);
    cWindow().vAnswerOpenPanel(strSmall);
    // An empty path is how the panel reports a cancel.
    cWindow().vAnswerOpenPanel(L"");

    m_cCore.vSelectLogoFile();
    ASSERT_EQ(cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(cWindow().m_cAlerts[0].strInformative, "Logo file cannot exceed 50kB");
    // The refusal must leave no part of the large file behind.
    EXPECT_TRUE(m_cCore.cGetRemoteFile().m_cLogo.m_cData.empty());

    m_cCore.vSelectLogoFile();
    EXPECT_EQ(m_cCore.cGetRemoteFile().m_cLogo.m_strFileName, "small.svg");

    m_cCore.vSelectLogoFile();
    // Cancelling keeps the logo chosen before and, as the next check shows, raises no further
    // alert.
    EXPECT_EQ(m_cCore.cGetRemoteFile().m_cLogo.m_strFileName, "small.svg");
    EXPECT_EQ(cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(cWindow().m_cOpenPanels[0].cFileTypes, (std::vector<std::string>{"png", "jpg", "svg"}));
}

TEST_F(CBridgeTest, AddPageItemMenuOffersTheFourKindsWithTheirTags)
{
    // No value means the menu was closed without a choice.
    cWindow().vAnswerPopupMenu(std::nullopt);
    m_cCore.vShowAddPageItemMenu();
    ASSERT_EQ(cWindow().m_cPopupMenus.size(), 1u);
    const CPopupMenuRequest& cMenu = cWindow().m_cPopupMenus[0];
    EXPECT_EQ(cMenu.strTitle, "Contextual Menu");
    const std::vector<std::pair<std::string, int32_t>> cExpected = {{"Add Preset Recall Button", 63},
                                                                    {"Add Gain Change Control", 64},
                                                                    {"Add Source Select Control", 66},
                                                                    {"Add Meters Control", 68}};
    // Stops the test on a wrong count, so the loop below cannot read past the recorded items.
    ASSERT_EQ(cMenu.cItems.size(), cExpected.size());
    for (size_t i = 0; i < cExpected.size(); ++i)
    {
        EXPECT_EQ(cMenu.cItems[i].strText, cExpected[i].first);
        EXPECT_EQ(cMenu.cItems[i].lTag, cExpected[i].second);
    }
}

TEST_F(CBridgeTest, DelegateRequestsReachTheirActions)
{
    m_cCore.vOnFileOpen();
    m_cCore.vOnFileSave();
    m_cCore.vShowPreferences();
    m_cCore.vShowDeviceMenu();
    m_cCore.vSetMainWindowPanel();
    EXPECT_EQ(cWindow().m_cDelegateActions,
              (std::vector<EDelegateAction>{EDelegateAction::FILE_OPEN, EDelegateAction::FILE_SAVE,
                                            EDelegateAction::SHOW_PREFERENCES, EDelegateAction::SHOW_DEVICE_MENU,
                                            EDelegateAction::SET_MAIN_WINDOW_PANEL}));
    // The colour panel is the window system's own.
    m_cCore.vShowColourPanel();
    EXPECT_EQ(cWindow().m_cColourPanels.size(), 1u);
    // Still the five actions from above, so the colour panel was not passed on as a delegate
    // action as well.
    EXPECT_EQ(cWindow().m_cDelegateActions.size(), 5u);
}

TEST_F(CBridgeTest, FoldersComeFromThePlatform)
{
    EXPECT_EQ(strGetAppSupportFolder(), strUtf8ToWide(m_cServices.cFolders().strGetAppSupportFolder()));
    m_cServices.cFolders().vSetResourcesFolder("/opt/qov/resources");
    EXPECT_EQ(strGetFirmwareFolder(), L"/opt/qov/resources/Firmware");
    // The existence check accepts folders as well as files.
    EXPECT_TRUE(bFileExists(strGetAppSupportFolder()));
    EXPECT_FALSE(bFileExists(strGetAppSupportFolder() + L"/missing"));
}

TEST_F(CBridgeTest, EachTemporaryFileIsNewAndUnderTheTemporaryFolder)
{
    const std::wstring strFirst = m_cCore.strGetTempFilePath();
    const std::wstring strSecond = m_cCore.strGetTempFilePath();
    EXPECT_NE(strFirst, strSecond);
    // A search limited to position 0 tests for a prefix. TMPDIR has to be set in the environment,
    // since its value is used as a C string.
    EXPECT_EQ(strWideToUtf8(strFirst).rfind(std::getenv("TMPDIR"), 0), 0u);
    // The file already exists when the path is returned, so the test removes both files itself.
    EXPECT_TRUE(bFileExists(strFirst));
    std::filesystem::remove(strWideToUtf8(strFirst));
    std::filesystem::remove(strWideToUtf8(strSecond));
}
