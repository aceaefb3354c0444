/*
 * Drives firmware uploads from a CRavDevice to a simulated unit and checks the transferred bytes,
 * the progress, the alerts and the version reported afterwards. SetUp first brings the device
 * online; strWriteImage then puts an image in the firmware folder, keeps a copy for comparison and
 * has the core scan the folder. The upload runs while the test polls with bEventually, and the
 * polling helpers bIdle and bUploading take the device mutex. Alerts pass through the service
 * queue, which cAlerts runs before reading them.
 */
#include "RavSimUnitFixture.h"
#include "core/CFileSystemPath.h"
#include "core/NumericHelpers.h"
#include "devices/CommsMessageIDs.h"
#include "devsim/CSimRavDeviceInfo.h"

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;

namespace
{
// The image has to be newer than the unit, here 60100500 against 60100400, for the update to be
// offered.
constexpr uint32_t UNIT_VERSION = 60100400;
constexpr uint32_t IMAGE_VERSION = 60100500;

class CRavDeviceFirmwareTest : public CRavSimUnitFixture
{
protected:
    CRavDeviceFirmwareTest() : CRavSimUnitFixture(23) {}

    void SetUp() override
    {
        CRavSimUnitFixture::SetUp();
        CSimRavDeviceInfo cInfo;
        cInfo.m_strName = "Sim Unit 1";
        cInfo.m_ulFirmwareVersion = UNIT_VERSION;
        m_pcUnit->vSetDeviceInfo(cInfo.achBytes());
        m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
        ASSERT_TRUE(bEventually([this] { return bIdle() && m_pcDevice->ulGetFirmwareVersion() == UNIT_VERSION; }));
        m_strFolder = m_cServices.cFolders().strGetAppSupportFolder() + "/Resources";
        // The folder must exist before an image is written, because std::ofstream does not create
        // directories.
        std::filesystem::create_directories(m_strFolder + "/Firmware");
        m_cServices.cFolders().vSetResourcesFolder(m_strFolder);
    }

    // Reads all four conditions under one lock, so they describe the same moment.
    bool bIdle()
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        return m_pcDevice->m_bOnline && !m_pcDevice->m_pcOutstandingMessage && m_pcDevice->m_cMessageQueue.empty() &&
               !m_pcDevice->m_bLoadingSettings;
    }
    bool bUploading()
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        return m_pcDevice->m_bFirmwareUpgradeActive;
    }

    // An image of the family's header layout (every byte bit-reversed) with the version, then filler bytes.
    std::wstring strWriteImage(const std::string& strName, size_t ulLength)
    {
        // ulLength must be at least 30, since the header writes and the bit reversal below do not
        // check the size.
        std::vector<uint8_t> achImage(ulLength);
        for (size_t ulByte = 0; ulByte < ulLength; ++ulByte)
            achImage[ulByte] = static_cast<uint8_t>(ulByte * 7 + 3);
        const uint32_t aulHeader[] = {0x464F5651, IMAGE_VERSION};
        std::memcpy(achImage.data(), &aulHeader[0], 4);
        std::memcpy(achImage.data() + 20, &aulHeader[1], 4);
        // Runs after both header words are in place, so bytes 0 to 3 and 20 to 23 are reversed
        // along with the filler between them.
        for (size_t ulByte = 0; ulByte < 30; ++ulByte)
            achImage[ulByte] = ucReverseBits(achImage[ulByte]);
        const std::string strPath = m_strFolder + "/Firmware/" + strName;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the folder is scanned.
        std::ofstream(strPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(achImage.data()), static_cast<std::streamsize>(achImage.size()));
        m_achImage = achImage;
        m_cCore.vScanFirmwareFolder();
        return strUtf8ToWide(strPath);
    }

    std::vector<std::string> cAlerts()
    {
        // Alerts may still be waiting in the queue; without this call the window's list could be
        // read too early.
        m_cServices.cQueue().ulRunPending();
        std::vector<std::string> cTexts;
        for (const CQuestion& cAlert : m_cServices.cWindow().m_cAlerts)
            cTexts.push_back(cAlert.strInformative);
        return cTexts;
    }

    std::string m_strFolder;
    std::vector<uint8_t> m_achImage;
};
} // namespace

TEST_F(CRavDeviceFirmwareTest, AnImageLoadsBlockByBlockWithRisingProgressAndCompletesOnTheFinishReply)
{
    // 2660 bytes end in a partial block of 100, while 2048 bytes are exactly four blocks of 512.
    for (const size_t ulLength : {512u * 5 + 100, 512u * 4})
    {
        SCOPED_TRACE(ulLength);
        const std::wstring strPath = strWriteImage("Rav-" + std::to_string(ulLength) + ".bin", ulLength);
        EXPECT_TRUE(m_pcDevice->bIsFirmwareUpdateAvailable());
        ASSERT_TRUE(m_pcDevice->vStartFirmwareUpgrade(strPath));
        std::vector<uint32_t> cProgress;
        ASSERT_TRUE(bEventually(
            [&]
            {
                // Records a value only when it differs from the last one, so a step backwards
                // would leave the list unsorted.
                const uint32_t ulNow = m_pcDevice->ulGetFirmwareProgress();
                if (cProgress.empty() || cProgress.back() != ulNow)
                    cProgress.push_back(ulNow);
                return !bUploading() && m_pcRav->bRebooted();
            }));
        EXPECT_EQ(m_pcRav->achFirmware(), m_achImage);
        EXPECT_TRUE(std::is_sorted(cProgress.begin(), cProgress.end()));
        EXPECT_EQ(cProgress.back(), CRavDevice::FIRMWARE_PROGRESS_COMPLETE);
        EXPECT_TRUE(cAlerts().empty());
        // Adopts the image's version after a completed load; the fault test makes the same call
        // and expects the old version to stay.
        m_pcDevice->vApplyFolderFirmwareVersion();
        EXPECT_EQ(m_pcDevice->ulGetFirmwareVersion(), IMAGE_VERSION);
        EXPECT_FALSE(m_pcDevice->bIsFirmwareUpdateAvailable());
        // Puts the older version back, so that the next pass finds an update available again.
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        m_pcDevice->m_cDeviceInfo.ulFirmwareVersion = UNIT_VERSION;
    }
}

TEST_F(CRavDeviceFirmwareTest, EachUnitFaultEndsTheUploadClearsTheFlagAndTellsTheUser)
{
    // The codes 5 and 9 in the plans come back in the alert texts, while 12 is sent by the test
    // itself.
    const struct
    {
        const char* pchName;
        CSimFirmwarePlan cPlan;
        bool bReportError;
        const char* pchAlert;
    } CASES[] = {
        {"start refused", {5, -1, 0, -1}, false, "Firmware load failed, error code 5"},
        {"block refused", {0, 2, 9, -1}, false, "Firmware load failed, error code 9"},
        {"load error report", {0, -1, 0, 1}, true, "Firmware load failed, error code 12"},
        {"silence", {0, -1, 0, 3}, false, "Firmware load failed, the device stopped answering"},
    };
    // Six blocks leave data still to send when a fault strikes partway through.
    const std::wstring strPath = strWriteImage("Rav-faults.bin", 512 * 6);
    for (const auto& cCase : CASES)
    {
        SCOPED_TRACE(cCase.pchName);
        // The window's list keeps growing, and each case expects exactly one alert.
        m_cServices.cWindow().m_cAlerts.clear();
        // A case may leave the device offline, and the next upload needs it online and idle.
        if (!m_pcDevice->m_bOnline)
        {
            m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
            ASSERT_TRUE(bEventually([this] { return bIdle(); }));
        }
        m_pcRav->vSetFirmwarePlan(cCase.cPlan);
        ASSERT_TRUE(m_pcDevice->vStartFirmwareUpgrade(strPath));
        if (cCase.bReportError)
        {
            // Waits until the unit holds exactly one block, so the error arrives in the middle of
            // the load.
            ASSERT_TRUE(bEventually([this] { return m_pcRav->achFirmware().size() == 512; }));
            m_pcRav->vSendFirmwareError(cApplication(), 12);
        }
        ASSERT_TRUE(bEventually([this] { return !bUploading(); }));
        EXPECT_EQ(cAlerts(), std::vector<std::string>{cCase.pchAlert});
        EXPECT_LT(m_pcDevice->ulGetFirmwareProgress(), CRavDevice::FIRMWARE_PROGRESS_COMPLETE);
        EXPECT_FALSE(m_pcRav->bRebooted());
        m_pcDevice->vApplyFolderFirmwareVersion();
        EXPECT_EQ(m_pcDevice->ulGetFirmwareVersion(), UNIT_VERSION);
    }
}

TEST_F(CRavDeviceFirmwareTest, AnotherFamilysOrAnUnreadableFileIsRefusedBeforeAnythingStarts)
{
    // This file exists but holds five characters of text under another name, whereas
    // Rav-missing.bin is never created; the two give different alerts.
    const std::string strOther = m_strFolder + "/Firmware/ravlower.bin";
    std::ofstream(strOther) << "image";
    const struct
    {
        std::wstring strPath;
        const char* pchAlert;
    } CASES[] = {
        {strUtf8ToWide(strOther), "Error : Incompatible firmware file, aborting"},
        {strUtf8ToWide(m_strFolder + "/Firmware/Rav-missing.bin"), "Error : Cannot open firmware file, aborting"},
    };
    // Drops the traffic from going online, so the final loop sees only what follows.
    m_pcUnit->vClearReceived();
    for (const auto& cCase : CASES)
    {
        m_cServices.cWindow().m_cAlerts.clear();
        EXPECT_FALSE(m_pcDevice->vStartFirmwareUpgrade(cCase.strPath));
        EXPECT_EQ(cAlerts(), std::vector<std::string>{cCase.pchAlert});
        EXPECT_FALSE(bUploading());
    }
    // A firmware reply outside an upload sends nothing.
    {
        // The handler is called directly with the mutex held, and the inner scope releases it
        // before the datagrams are examined.
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        const uint32_t ulZero = 0;
        m_pcDevice->vHandleDeviceMessage(SEND_FIRMWARE_BLOCK, 4, reinterpret_cast<const uint8_t*>(&ulZero));
        EXPECT_TRUE(m_pcDevice->m_cMessageQueue.empty());
        EXPECT_FALSE(m_pcDevice->m_pcOutstandingMessage);
    }
    for (const CSimDatagram& cDatagram : m_pcUnit->cReceived())
        EXPECT_NE(
            CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()).front().m_ulMessageID,
            SIM_MSG_START_FIRMWARE_LOAD);
}
