/*
 * Runs a wall panel device of the document against a simulated unit and checks that both ends
 * finish with the same settings, whichever side they came from. vFillPanel supplies sample
 * settings, and cImageOf turns a device into the byte forms the unit keeps, so one comparison of
 * CPanelImage covers pages, panes, timed presets and users. The fixture starts the fleet and
 * points the device at its unit. bSynchronised then goes online, in mode 0 to read the panel or
 * mode 1 to send the document, and runs the scripted queue until the test's condition holds.
 */
#include "core/CCore.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devices/wallpanels/VybPaneRecord.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimVybUnit.h"
#include "devsim/CSimLoopbackBlock.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;

namespace
{
const MACAddress RAV_MAC{0x00, 0x1B, 0x50, 0x00, 0x00, 0x21};

// What the panel and the document hold, in the panel's forms.
struct CPanelImage
{
    CSimVybUnit::CPageTable cPageTable{};
    CSimVybUnit::CPanes cPanes;
    CSimVybUnit::CTimedPresets cTimedPresets;
    ByteVector vecUsers;

    bool operator==(const CPanelImage&) const = default;
};

// With bEveryTimedPreset false, only the timed presets the panel reports as used.
CPanelImage cImageOf(const CVybDevice& cDevice, bool bEveryTimedPreset)
{
    // Slots without a pane and timed presets left out below keep their default value, so a pane or
    // preset present on one side only makes two images differ.
    CPanelImage cImage;
    for (uint32_t ulSlot = 0; ulSlot < CVybDevice::MAX_PAGES; ++ulSlot)
    {
        cImage.cPageTable[ulSlot] = cDevice.m_aulPageTable[ulSlot];
        if (cDevice.m_apcPanes[ulSlot] != nullptr)
            cImage.cPanes[ulSlot] = VybPaneRecord::vecBuild(*cDevice.m_apcPanes[ulSlot], ulSlot);
    }
    for (uint32_t ulIndex = 0; ulIndex < CVybDevice::NUM_TIMED_PRESETS; ++ulIndex)
        if (bEveryTimedPreset || cDevice.m_acTimedPresets[ulIndex].m_ucScheduleFlags != 0)
            cImage.cTimedPresets[ulIndex] = VybPaneRecord::vecBuildTimedPreset(cDevice.m_acTimedPresets[ulIndex], ulIndex);
    CByteBuilder cUsers;
    cUsers.cAddInt32(cDevice.ulGetNumUsers());
    for (const auto& cUser : cDevice.m_acUsers)
    {
        if (!cUser)
        {
            // An empty place still takes its 36 bytes, 32 for the name and 4 for the PIN, so the
            // users after it keep their offsets.
            cUsers.cAddRepeated(36, 0);
            continue;
        }
        // Zeros fill the name up to 32 bytes: "Ann" is followed by 29 of them. A name must not be
        // longer than 32, because the subtraction is unsigned.
        cUsers.cAddChars(cUser->m_strName).cAddRepeated(32 - cUser->m_strName.size(), 0).cAddInt32(cUser->m_lPin);
    }
    cImage.vecUsers = cUsers.vecGetBytes();
    return cImage;
}

// One Vyb panel of the document pointed at a simulated Vyb unit.
class CVybDeviceSyncTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pcFleet = std::make_unique<CSimFleet>(m_cBlock, 1, 405, 13);
        std::string strError;
        ASSERT_TRUE(m_pcFleet->bStart(strError)) << strError;
        m_pcFleet->cUnit(0).vSetDeviceInfo(CSimVybUnit::achDeviceInfo("Foyer", {0x02, 0, 0, 0, 0, 9}, 10203004));
        m_pcUnit = std::make_unique<CSimVybUnit>(m_pcFleet->cUnit(0));
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(405, 0, "", "");
        // The plain pointer is taken before the move below hands the device to the core, which
        // owns it from then on.
        m_pcDevice = dynamic_cast<CVybDevice*>(pcDevice.get());
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        m_pcDevice->vSetAddresses(m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
    }

    void TearDown() override
    {
        // The device disconnects while the simulated unit is still running; only then is the fleet
        // stopped.
        m_pcDevice->vGoOffline();
        m_pcFleet->vStop();
    }

    // Goes online in the mode and waits until the device is idle with fCondition true, going online again when
    // the connection gave up; false at the time-out.
    template <typename F> bool bSynchronised(uint32_t ulMode, F fCondition)
    {
        m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), ulMode);
        const auto tDeadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < tDeadline)
        {
            // The work queued on the scripted services runs only while the test runs it, so each
            // pass gives it 20 ms before looking at the state.
            m_cServices.cQueue().vRunFor(20ms);
            bool bIdle = false;
            bool bDropped = false;
            {
                // The lock covers just the two flags. It has to be released before fCondition
                // runs, because conditions such as cDeviceImage lock the same mutex themselves.
                std::lock_guard cLock(m_pcDevice->m_cMutex);
                bIdle =
                    m_pcDevice->m_bOnline && !m_pcDevice->m_pcOutstandingMessage && m_pcDevice->m_cMessageQueue.empty();
                // Being offline with a socket still open is not counted as dropped, so a
                // connection attempt in progress is not started over.
                bDropped = !m_pcDevice->m_bOnline && !m_pcDevice->m_pcSocket;
            }
            if (bDropped)
                m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), ulMode);
            else if (bIdle && fCondition())
                return true;
        }
        return false;
    }

    // Injects the same faults for both directions, so requests and answers suffer alike. Drops and
    // corruption always go in; duplicates and delays only with bWithRepeats.
    void vSpoil(bool bWithRepeats)
    {
        CSimUnit& cUnit = m_pcFleet->cUnit(0);
        for (const ESimDirection eDirection : {ESimDirection::Incoming, ESimDirection::Outgoing})
        {
            cUnit.vInjectFault({ESimFault::Drop, eDirection, 0, 4, 0, -1});
            cUnit.vInjectFault({ESimFault::Corrupt, eDirection, 0, 1, 0, 8});
            if (bWithRepeats)
            {
                cUnit.vInjectFault({ESimFault::Duplicate, eDirection, 0, 2, 0, -1});
                cUnit.vInjectFault({ESimFault::Delay, eDirection, 0, 2, 400, -1});
            }
        }
    }

    CPanelImage cUnitImage()
    {
        // The values follow the member order of CPanelImage: page table, panes, timed presets,
        // users. Reordering the members means reordering this list.
        return {m_pcUnit->cPageTable(), m_pcUnit->cPanes(), m_pcUnit->cTimedPresets(), m_pcUnit->achUsers()};
    }
    CPanelImage cDeviceImage(bool bEveryTimedPreset)
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        return cImageOf(*m_pcDevice, bEveryTimedPreset);
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    std::unique_ptr<CSimFleet> m_pcFleet;
    std::unique_ptr<CSimVybUnit> m_pcUnit;
    CVybDevice* m_pcDevice = nullptr;
};

// A panel with a gain change pane in slot 7 shown before a preset recall pane in slot 3, two users and one timed
// preset.
void vFillPanel(CVybDevice& cPanel)
{
    auto pcGain = std::make_unique<CVybGainChangeItemData>("Level", 0xFF223344);
    pcGain->m_vGains = {CGainTarget{RAV_MAC, 201, 0, 3, 0, 0, 0}};
    cPanel.m_apcPanes[7] = std::move(pcGain);
    auto pcPresets = std::make_unique<CVybPresetRecallItemData>("Scenes");
    pcPresets->m_vPresets = {CPresetTarget{RAV_MAC, 4, 0}};
    cPanel.m_apcPanes[3] = std::move(pcPresets);
    // The top byte of a page entry names the pane's slot and the lowest byte its kind: 0x07000302
    // shows slot 7, a gain change pane of kind 2, and 0x03000101 shows slot 3, a preset recall
    // pane of kind 1.
    cPanel.m_aulPageTable[0] = 0x07000302;
    cPanel.m_aulPageTable[1] = 0x03000101;
    cPanel.m_acUsers[0] = CRemoteFileUser{"Ann", 1234, 0};
    cPanel.m_acUsers[1] = CRemoteFileUser{"Bob", 77, 0};
    // A schedule flag other than zero is what makes cImageOf count this preset as used when
    // bEveryTimedPreset is false.
    cPanel.m_acTimedPresets[6].m_ucScheduleFlags = 0x0B;
    cPanel.m_acTimedPresets[6].m_strName = "Evening";
    cPanel.m_acTimedPresets[6].m_vPresets = {CPresetTarget{RAV_MAC, 2, 0}};
}
} // namespace

TEST_F(CVybDeviceSyncTest, ReadingThePanelTakesItsPanesUsersAndTimedPresetsThroughSpoiltDatagrams)
{
    // The source device is never added to the core. It serves only to build the image that the
    // unit is loaded with and the result is compared to.
    std::unique_ptr<CDevice> pcSource = m_cCore.pcCreateDevice(405, 0, "", "");
    vFillPanel(dynamic_cast<CVybDevice&>(*pcSource));
    const CPanelImage cPanel = cImageOf(dynamic_cast<CVybDevice&>(*pcSource), false);
    m_pcUnit->vSetPanes(cPanel.cPageTable, cPanel.cPanes);
    m_pcUnit->vSetUsers(cPanel.vecUsers);
    m_pcUnit->vSetTimedPresets(cPanel.cTimedPresets);
    m_pcUnit->vSetClockOffset(90);
    // A pane and a page entry that the panel does not have. The images can match only if reading
    // removes both instead of merging the panel's settings into the document's.
    m_pcDevice->m_apcPanes[1] = std::make_unique<CVybPresetRecallItemData>("Gone");
    m_pcDevice->m_aulPageTable[2] = 0x01000001;
    vSpoil(true);
    ASSERT_TRUE(bSynchronised(0, [&] { return cDeviceImage(false) == cPanel; }));
    std::lock_guard cLock(m_pcDevice->m_cMutex);
    EXPECT_EQ(m_pcDevice->m_strName.strGetString(), "Foyer");
    EXPECT_EQ(m_pcDevice->ulGetFirmwareVersion(), 10203004u);
    // The device's offset has the opposite sign of the unit's: a panel 90 seconds ahead reads as
    // about -90. The bound leaves one second for rounding and elapsed time.
    EXPECT_LE(m_pcDevice->m_lClockOffset, -89);
}

TEST_F(CVybDeviceSyncTest, SendingTheDocumentLeavesThePanelWithItsSettingsAndItsClockSet)
{
    vFillPanel(*m_pcDevice);
    m_pcDevice->m_strName = "Lobby";
    m_pcUnit->vSetClockOffset(-500);
    vSpoil(true);
    // Sending writes the unused timed presets too, so the device's image has to include every one
    // of them here.
    ASSERT_TRUE(bSynchronised(1, [&] { return cUnitImage() == cDeviceImage(true); }));
    // The name starts 8 bytes into the payload, and the string ends at the first zero after it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_pcFleet->cUnit(0).achDeviceInfoPayload().data() + 8)), "Lobby");
    // The panel's clock is read after the settings, and setting it makes it right.
    EXPECT_GE(m_pcDevice->m_lClockOffset, 499);
    // Setting control 71 of this device sets the panel's clock. The document's own offset is
    // expected to be zero straight after the call, while the unit's clock is waited for below.
    m_pcDevice->vSetParameter([&]
                              {
                                  CControlMessage cEdit(CControlBinding(
                                      static_cast<int32_t>(m_pcDevice->m_ulDeviceID), -1, 0, 71, 0, 0));
                                  return cEdit;
                              }(),
                              true, false);
    EXPECT_EQ(m_pcDevice->m_lClockOffset, 0);
    ASSERT_TRUE(bSynchronised(1, [&] { return m_pcUnit->lClockOffset() == 0; }));
}

TEST_F(CVybDeviceSyncTest, AnUploadedScreensaverArrivesWholeAndAFailedBlockEndsTheUpload)
{
    // Lets the first read of the panel finish, so the uploads start from an idle connection.
    ASSERT_TRUE(bSynchronised(0, [] { return true; }));
    const std::filesystem::path cPath = std::filesystem::temp_directory_path() / "vyb-sync-upload.bin";
    ByteVector vecFile(5000);
    for (size_t i = 0; i < vecFile.size(); ++i)
        vecFile[i] = static_cast<uint8_t>(i * 13 + 5);
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the upload opens it.
    std::ofstream(cPath, std::ios::binary).write(reinterpret_cast<const char*>(vecFile.data()), 5000);
    // A late answer cannot be told from the next block's, so only losses and damage are injected here.
    vSpoil(false);
    m_pcDevice->vStartUpload(m_pcDevice->m_cImageUpload, std::ifstream(cPath, std::ios::binary), 5000,
                             CONTROL_PANEL_SET_BITMAP);
    ASSERT_TRUE(bSynchronised(0, [&] { return m_pcUnit->achUpload(CONTROL_PANEL_SET_BITMAP) == vecFile; }));

    // Blocks count from 0, so blocks 0 and 1 are stored before the failure, 2048 bytes in all.
    m_pcUnit->vFailUploadBlock(SET_EVE_FLASH, 2);
    m_pcDevice->vStartUpload(m_pcDevice->m_cFlashUpload, std::ifstream(cPath, std::ios::binary), 5000, SET_EVE_FLASH);
    ASSERT_TRUE(bSynchronised(0,
                              [&]
                              {
                                  std::lock_guard cLock(m_pcDevice->m_cMutex);
                                  // At 1024 bytes a block, 5000 bytes make five blocks, the last
                                  // with 904. A next block of 5 therefore means nothing is left to
                                  // send, although blocks 2 to 4 never reached the unit's copy.
                                  return m_pcDevice->m_cFlashUpload.m_ulNextBlock == 5;
                              }));
    EXPECT_EQ(m_pcUnit->achUpload(SET_EVE_FLASH), ByteVector(vecFile.begin(), vecFile.begin() + 2048));
    std::filesystem::remove(cPath);
}
