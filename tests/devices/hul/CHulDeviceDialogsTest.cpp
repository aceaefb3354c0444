/*
 * Exercises the windows a Hul device opens: the library progress sheet, the channel menu, the
 * locked preset dialogs and the link matrix. The window service is scripted, so a test queues an
 * answer for each window before the call that opens it, and the answer acts in the user's place.
 * Tests that need a live unit start a simulated fleet on loopback, connect one device and wait for
 * its first read; the others work offline. A progress answer also runs the main queue, which lets
 * the transfer go on while the sheet is open.
 */
#include "core/CFileSystemPath.h"
#include "core/CFirmwareLoader.h"
#include "core/CLockedPresetEditor.h"
#include "core/CProgressDialogSlot.h"
#include "devices/CommsMessageIDs.h"
#include "devices/hul/HulDeviceDialogs.h"
#include "devices/hul/HulDeviceFixture.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimHulUnit.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
// What a progress window was shown, in order, on the main thread.
class CRecordingView : public CProgressDialogSlot::CView
{
public:
    // Every report is kept, not just the latest, so a percentage that was repeated, skipped or out
    // of order shows up in the comparison.
    void vSetProgress(int32_t lPercent) override { m_vecReports.push_back(lPercent); }
    void vEnd(uint32_t ulResult) override { m_vecEnds.push_back(ulResult); }

    std::vector<int32_t> m_vecReports;
    std::vector<uint32_t> m_vecEnds;
};

// Given to both the fleet and the device, so that the simulated unit and the device are the same
// model.
constexpr uint32_t HUL_TYPE = 226;

// Holds one optional device and simulated unit. A test that stays offline never calls
// vOnlineWithUnit, and the pointers remain null.
class CHulDeviceDialogsTest : public CHulDeviceFixture
{
protected:
    // The device leaves the unit before the fleet stops, so the connection is closed while its
    // other end still exists. Either pointer may be null, also when the start of the fleet failed
    // halfway.
    void TearDown() override
    {
        if (m_pcDevice != nullptr)
            m_pcDevice->vGoOffline();
        if (m_pcFleet)
            m_pcFleet->vStop();
    }

    // A Hul device online with one simulated unit, its read finished.
    void vOnlineWithUnit()
    {
        m_pcFleet = std::make_unique<CSimFleet>(m_cBlock, 1, HUL_TYPE, 11);
        std::string strError;
        // A fatal assertion returns from this method alone, not from the test. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, without which they would go on with a null
        // m_pcDevice.
        ASSERT_TRUE(m_pcFleet->bStart(strError)) << strError;
        // The unit's details and its Hul behaviour are set up before vGoOnline, because the device
        // starts reading as soon as it connects.
        m_pcFleet->cUnit(0).vSetDeviceInfo(CSimHulUnit::achDeviceInfo("Stage", {2, 0, 0, 0, 0, 1}, 10203004, 96000));
        m_pcUnit = std::make_unique<CSimHulUnit>(m_pcFleet->cUnit(0));
        // The device belongs to the core; this is a borrowed pointer for the helpers and TearDown.
        m_pcDevice = &cAddHul(HUL_TYPE);
        m_pcDevice->vSetAddresses(m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
        m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
        ASSERT_TRUE(bWaitIdle());
    }

    // Runs the main queue until the device has nothing left to do and returns false if that does
    // not happen in time. An empty message queue is not enough, since the last message may still
    // be waiting for its reply. The mutex is taken anew for each check, which leaves the device
    // free to work in between.
    bool bWaitIdle()
    {
        return m_cServices.cQueue().bRunUntil(
            [this]
            {
                std::lock_guard cLock(m_pcDevice->m_cMutex);
                return m_pcDevice->m_bOnline && !m_pcDevice->m_bLoadingSettings &&
                       !m_pcDevice->m_pcOutstandingMessage && m_pcDevice->m_cMessageQueue.empty();
            });
    }

    // A library with presets in slots 0 and 2, written by the device and its presets forgotten again.
    std::wstring strLibrary(CHulDevice& cDevice)
    {
        const std::wstring strFile = strUtf8ToWide(m_strFolder + "/Tour.Hullib");
        std::lock_guard cLock(cDevice.m_cMutex);
        // Two slots with a gap between them, so that a load which packed the presets together
        // would be noticed.
        cDevice.m_abPresetStored[0] = cDevice.m_abPresetStored[2] = 1;
        cDevice.vSaveLibraryFile(strFile);
        // With the marks cleared, a slot found stored later can only have come from loading the
        // file.
        cDevice.m_abPresetStored.fill(0);
        return strFile;
    }

    // Presses a button of the device: channel -1 addresses the device itself and lCode is the
    // command. Work that the command leaves on the main queue is run before returning, so a test
    // can check the outcome straight away.
    void vCommand(const CHulDevice& cDevice, int32_t lCode)
    {
        vDispatch(cEdit(cDevice, -1, 0, lCode, 0, 0, VALUE_FLAG, 1));
        m_cServices.cQueue().ulRunPending();
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    // Members are destroyed in reverse order, so the Hul unit goes before the fleet whose unit it
    // was built on.
    std::unique_ptr<CSimFleet> m_pcFleet;
    std::unique_ptr<CSimHulUnit> m_pcUnit;
    CHulDevice* m_pcDevice = nullptr;
    std::string m_strFolder = strMakeTestFolder("hul-dialogs");
};
} // namespace

TEST_F(CHulDeviceDialogsTest, ALibrarySentThroughFaultsShowsItsProgressUntilTheUnitHasTakenEverySection)
{
    ASSERT_NO_FATAL_FAILURE(vOnlineWithUnit());
    const std::wstring strFile = strLibrary(*m_pcDevice);
    for (const ESimDirection eDirection : {ESimDirection::Incoming, ESimDirection::Outgoing})
    {
        // Messages are lost and repeated in both directions. A lost one must be sent again, and a
        // repeated one must not be counted as another section.
        m_pcFleet->cUnit(0).vInjectFault({ESimFault::Drop, eDirection, 0, 10, 0, -1});
        m_pcFleet->cUnit(0).vInjectFault({ESimFault::Duplicate, eDirection, 0, 10, 0, -1});
    }
    m_cServices.cWindow().vAnswerOpenPanel(strFile);
    CRecordingView cView;
    m_cServices.cWindow().vAnswerProgressDialog(
        [&](CProgressDialogSlot& cSlot)
        {
            cSlot.vSetView(&cView);
            // The transfer moves on while the main queue runs, so the answer keeps it running
            // until the view hears the end. The limit is set to 60 seconds in place of the
            // default.
            EXPECT_TRUE(m_cServices.cQueue().bRunUntil([&] { return !cView.m_vecEnds.empty(); }, 60s));
            // The slot holds a plain pointer to the local view, so the view is detached before the
            // sheet closes.
            cSlot.vSetView(nullptr);
            return 1u;
        });
    // Command 17 asks for a library file and sends it. Both windows open during this call, hence
    // the answers queued above.
    vCommand(*m_pcDevice, 17);
    // Two sections of each of the two presets, every one counted once and in order: 25, 50, 75, then the end.
    EXPECT_EQ(cView.m_vecReports, (std::vector<int32_t>{25, 50, 75}));
    // An end result of 1 means the transfer finished; a transfer cut short by the unit going
    // offline ends with 0.
    EXPECT_EQ(cView.m_vecEnds, std::vector<uint32_t>{1});
    EXPECT_FALSE(bIsHulProgressSheetOpen(*m_pcDevice));
    const CSimHulUnit::CImage cImage = m_pcUnit->cImage();
    // The image's element 0 is not a preset, so slot 0 is element 1 and slot 2 is element 3.
    // Checking every slot also catches a preset stored in the wrong place.
    for (uint32_t ulSlot = 0; ulSlot < CHulDevice::NUM_DEVICE_PRESETS; ++ulSlot)
        EXPECT_EQ(cImage[ulSlot + 1].m_bPresent, ulSlot == 0 || ulSlot == 2) << ulSlot;
}

TEST_F(CHulDeviceDialogsTest, TheSheetEndsWhenTheUnitGoesOfflineAndNoneOpensOffline)
{
    CHulDevice& cOffline = cAddHul();
    const std::wstring strFile = strLibrary(cOffline);
    // Offline the library loads and no sheet is shown (the script holds none).
    m_cServices.cWindow().vAnswerOpenPanel(strFile);
    // Opening succeeds without a unit: the presets are taken into the document and there is
    // nothing to send.
    EXPECT_TRUE(bOpenHulLibraryFile(cOffline));
    EXPECT_EQ(cOffline.m_abPresetStored[2], 1);

    ASSERT_NO_FATAL_FAILURE(vOnlineWithUnit());
    // The unit falls silent after the first read has finished, so the device is online when the
    // library is sent and then gets no replies.
    m_pcFleet->cUnit(0).vSetSilent(true);
    m_cServices.cWindow().vAnswerOpenPanel(strFile);
    CRecordingView cView;
    m_cServices.cWindow().vAnswerProgressDialog(
        [&](CProgressDialogSlot& cSlot)
        {
            cSlot.vSetView(&cView);
            // The sheet belongs to one device. The other has none open, and progress reported for
            // it is refused with false.
            EXPECT_TRUE(bIsHulProgressSheetOpen(*m_pcDevice));
            EXPECT_FALSE(bIsHulProgressSheetOpen(cOffline));
            EXPECT_FALSE(bSetHulLibraryProgress(cOffline, 50));
            EXPECT_TRUE(m_cServices.cQueue().bRunUntil([&] { return !cView.m_vecEnds.empty(); }));
            cSlot.vSetView(nullptr);
            return 0u;
        });
    // True says that the file was opened and loaded, even though the transfer to the unit then
    // failed. The failure shows in the end result of 0 and in the device being offline.
    EXPECT_TRUE(bOpenHulLibraryFile(*m_pcDevice));
    EXPECT_EQ(cView.m_vecEnds, std::vector<uint32_t>{0});
    EXPECT_FALSE(m_pcDevice->m_bOnline);
    // Once the sheet has closed, late progress for the same device is refused as well.
    EXPECT_FALSE(bSetHulLibraryProgress(*m_pcDevice, 50));
}

TEST_F(CHulDeviceDialogsTest, TheChannelMenuOffersThePastesOfWhatTheClipboardHolds)
{
    CHulDevice& cDevice = cAddHul(HUL_4_OUTPUTS);
    const std::vector<std::string> vecInput = {"Copy Input Channel", "Copy Device"};
    const std::vector<std::string> vecOutput = {"Load Output Channel Settings", "Save Output Channel Settings", "",
                                                "Copy Output Channel", "Copy Device"};
    struct Case
    {
        int32_t lKind;
        uint32_t ulChannel;
        std::vector<std::string> vecTexts;
    };
    // Kind 0 is an empty clipboard and offers no paste. A channel copy is offered on a channel of
    // its own sort, so an input copy leaves channel 2 with the plain output menu, while a device
    // copy can be pasted from an input or an output.
    const Case acCases[] = {
        {0, 1, vecInput},
        {0, 4, vecOutput},
        {HUL_CLIPBOARD_INPUT_CHANNEL,
         0,
         {"Copy Input Channel", "Paste Input Channel", "Paste Input Channel EQ Only", "Copy Device"}},
        {HUL_CLIPBOARD_INPUT_CHANNEL, 2, vecOutput},
        {HUL_CLIPBOARD_OUTPUT_CHANNEL,
         3,
         {"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel",
          "Paste Output Channel", "Paste Output Channel EQ + Xover Only", "Copy Device"}},
        {HUL_CLIPBOARD_DEVICE, 0, {"Copy Input Channel", "Copy Device", "Paste Device"}},
        {HUL_CLIPBOARD_DEVICE,
         5,
         {"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel", "Copy Device",
          "Paste Device"}},
    };
    for (const Case& cCase : acCases)
    {
        // The kind is set without any copied data, since the choice of entries depends on the
        // kind.
        m_cCore.m_cHulClipboard.m_lKind = cCase.lKind;
        // No value stands for a menu dismissed without a choice, so the device is unchanged
        // between cases.
        m_cServices.cWindow().vAnswerPopupMenu(std::nullopt);
        cDevice.vShowChannelContextMenu(cCase.ulChannel, {});
        std::vector<std::string> vecTexts;
        for (const CPopupMenuItem& cItem : m_cServices.cWindow().m_cPopupMenus.back().cItems)
            vecTexts.push_back(cItem.strText);
        EXPECT_EQ(vecTexts, cCase.vecTexts) << cCase.lKind << " " << cCase.ulChannel;
    }
    // A chosen entry is carried out on the channel; a file not of the output channel type is ignored.
    m_cServices.cWindow().vAnswerPopupMenu(CHulDevice::HUL_MENU_COPY_DEVICE);
    cDevice.vShowChannelContextMenu(3, {});
    EXPECT_EQ(m_cCore.m_cHulClipboard.m_lKind, HUL_CLIPBOARD_DEVICE);
    // The whole settings are compared before and after, so a partial load of the wrong file type
    // would be caught too.
    const ByteVector vecBefore = vecSettings(cDevice);
    m_cServices.cWindow().vAnswerOpenPanel(strUtf8ToWide(m_strFolder + "/Show.wempre"));
    vOpenHulOutputChannelFile(cDevice, 3);
    EXPECT_EQ(vecSettings(cDevice), vecBefore);
}

TEST_F(CHulDeviceDialogsTest, ALockedPresetIsSavedFromCopiesAndOpenedWithItsPasswordWhenShiftIsHeld)
{
    CHulDevice& cDevice = cAddHul();
    const std::wstring strFile = strUtf8ToWide(m_strFolder + "/Locked.wemlpre");
    // Cancelling the locks window shows no save panel.
    m_cServices.cWindow().vAnswerLockedPresetDialog([](CLockedPresetEditor&) { return CLockedPresetAnswer(); });
    // A default-constructed answer counts as cancelled. No save panel answer has been queued at
    // this point.
    EXPECT_FALSE(bSaveHulLockedPresetFile(cDevice));
    m_cServices.cWindow().vAnswerLockedPresetDialog(
        [](CLockedPresetEditor& cEditor)
        {
            // The lock is set in the editor, which works on copies. That is why the device itself
            // still has no locked parameters after the save.
            cEditor.vSetLock(CLockedPresetEditor::ELock::GAIN, true);
            return CLockedPresetAnswer{true, "opera"};
        });
    m_cServices.cWindow().vAnswerSavePanel(strFile);
    EXPECT_TRUE(bSaveHulLockedPresetFile(cDevice));
    EXPECT_FALSE(cDevice.m_cProcObjs.bHasLockedParameters());

    // Shift held on the button: the password path, which loads the preset unlocked.
    m_cServices.cWindow().m_bShiftKeyDown = true;
    m_cServices.cWindow().vAnswerOpenPanel(strFile);
    m_cServices.cWindow().vAnswerPasswordDialog({true, "opera"});
    // Command 21 opens a locked preset and command 20 saves one; both look at the Shift key when
    // pressed.
    vCommand(cDevice, 21);
    EXPECT_FALSE(cDevice.m_cProcObjs.bHasLockedParameters());
    // Without Shift it keeps its locks, and then the save with Shift is refused.
    m_cServices.cWindow().m_bShiftKeyDown = false;
    m_cServices.cWindow().vAnswerOpenPanel(strFile);
    // The same file is opened again without Shift and without a password answer. This has to come
    // after the unlocked load, because the refusal below needs a device that holds locks.
    vCommand(cDevice, 21);
    EXPECT_TRUE(cDevice.m_cProcObjs.bHasLockedParameters());
    m_cServices.cWindow().m_bShiftKeyDown = true;
    vCommand(cDevice, 20);
    // Exactly one alert also shows that none of the earlier steps raised one. The assertion is
    // fatal because the next line reads the first element.
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative, "Cannot re-lock a preset with locked parameters");
}

TEST_F(CHulDeviceDialogsTest, TheLinkingCommandAppliesTheGroupsOfBothMatrices)
{
    CHulDevice& cDevice = cAddHul(HUL_4_OUTPUTS);
    std::vector<CLinkMatrix> vecShown;
    m_cServices.cWindow().vAnswerLinkMatrix(
        [&](const CLinkMatrixRequest& cRequest)
        {
            // Copied out because the request is passed by reference for the duration of the call,
            // while the checks come afterwards.
            vecShown = cRequest.cMatrices;
            // One list for each matrix, inputs first. In the inputs, 3 is bits 0 and 1 and joins
            // the first two; in the outputs, 12 is bits 2 and 3 and joins the last two.
            cRequest.fnApply({{3, 3, 4, 8}, {1, 2, 12, 12}});
            return 1u;
        });
    vCommand(cDevice, 19);
    ASSERT_EQ(vecShown.size(), 2u);
    // Each matrix has four masks, but the input one shows 2 channels, as many as the model has.
    EXPECT_EQ(vecShown[0].ulShownChannels, 2u);
    EXPECT_EQ(vecShown[1].ulShownChannels, 4u);
    EXPECT_EQ(vecShown[1].cMasks, (std::vector<uint32_t>{1, 2, 4, 8}));
    // The two lists are stored end to end, so the output masks start at byte 4 whatever the number
    // of inputs in use.
    EXPECT_EQ(std::vector<uint8_t>(cDevice.m_cMemoryInfo.ucLinkMasks, cDevice.m_cMemoryInfo.ucLinkMasks + 8),
              (std::vector<uint8_t>{3, 3, 4, 8, 1, 2, 12, 12}));
}
