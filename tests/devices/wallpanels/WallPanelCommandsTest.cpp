/*
 * Takes a Gir and a Vyb panel through the same editor commands, firmware loads and network
 * settings. The fixture writes one small firmware image per family before it creates the core, and
 * each test loops over a table of what differs between the families. Commands enter under the
 * device's lock, and the work they queue runs once the lock is released; the panel's replies are
 * played by calling the message handler directly. Both rounds of a test share one core and one
 * scripted window, so alerts have to be taken before the next panel's turn.
 */
#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "core/CFirmwareLoader.h"
#include "core/CProgressDialogSlot.h"
#include "core/NumericHelpers.h"
#include "devices/CommsMessageIDs.h"
#include "devices/FamilyWindows.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/CVybDevice.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace
{
// The commands both wall-panel families take alike. A resources folder holds one firmware image of each family:
// "Gir1.bin" of version 2.0.0.1 and "Vyb.bin" of version 2.0.0.2.
class WallPanelCommandsTest : public testing::Test
{
protected:
    WallPanelCommandsTest() : m_strResources(strMakeTestFolder("wallpanel-firmware"))
    {
        std::filesystem::create_directory(m_strResources + "/Firmware");
        m_cServices.cFolders().vSetResourcesFolder(m_strResources);
        const char* apchNames[] = {"Gir1.bin", "Vyb.bin"};
        for (uint32_t ulImage = 0; ulImage < 2; ++ulImage)
        {
            // The header is 4 + 16 + 4 + 6 = 30 bytes long, with the version word at offset 20.
            // That is the whole image, short enough for a single firmware block.
            ByteVector vecHeader = CByteBuilder().cAddInt32(0x464F5651).cAddBytes(ByteVector(16, 0)).vecGetBytes();
            // The image's index is added to the version: 20000001 for Gir and 20000002 for Vyb. As
            // the two differ, picking the other family's image would show in the version checks.
            vecHeader = CByteBuilder()
                            .cAddBytes(vecHeader)
                            .cAddInt32(NEWEST_VERSION + ulImage)
                            .cAddBytes(ByteVector(6, 0))
                            .vecGetBytes();
            // An image file holds each byte with its bits in reverse order, so 0x01 is written as
            // 0x80. The version can be read back only after the same reversal.
            for (uint8_t& ucByte : vecHeader)
                ucByte = ucReverseBits(ucByte);
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before the core exists.
            std::ofstream(m_strResources + "/Firmware/" + apchNames[ulImage], std::ios::binary)
                .write(reinterpret_cast<const char*>(vecHeader.data()), static_cast<std::streamsize>(vecHeader.size()));
        }
        // Created last, when the resources folder is set and both images are complete on disk.
        m_pcCore = std::make_unique<CCore>();
    }

    // Hands the device to the core and returns a reference to it. Moving the unique_ptr changes
    // the owner and not the object, so the reference taken before the move still holds. A type
    // that is no CDSPDevice ends the test with std::bad_cast.
    CDSPDevice& cAddPanel(uint32_t ulType)
    {
        std::unique_ptr<CDevice> pcNew = m_pcCore->pcCreateDevice(ulType, 0, "", "");
        auto& cDevice = dynamic_cast<CDSPDevice&>(*pcNew);
        m_pcCore->vAddDevice(std::move(pcNew), 0, false);
        return cDevice;
    }

    // An editor command as the dispatcher hands it over, then what waits for the release.
    void vCommand(CDSPDevice& cDevice, int32_t lCode, int32_t lValue)
    {
        CControlMessage cCommand(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, lCode, 0, 0));
        cCommand.m_lValue = lValue;
        {
            // The inner scope ends the lock before the queue runs. Queued work such as the
            // firmware dialog's answer takes this lock itself and expects the command to be over.
            CDeviceLock cLock(cDevice.m_cMutex);
            cDevice.vSetParameter(cCommand, true, false);
        }
        m_cServices.cQueue().ulRunPending();
    }
    // The editor's "Upgrade Firmware" button.
    void vFirmwareCommand(CDSPDevice& cDevice) { vCommand(cDevice, 1, 1); }
    CControlMessage cReport(CDSPDevice& cDevice, int32_t lCode)
    {
        return cDevice.cGetParameter(
            CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, lCode, 0, 0)));
    }
    bool bEnabled(CDSPDevice& cDevice, int32_t lCode)
    {
        return cDevice.bIsParameterEnabled(
            CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, lCode, 0, 0)));
    }

    // Runs the queue first, since an alert may still be waiting there, then returns the texts and
    // clears the list. Without the clearing, the second panel would be charged with the first
    // one's alerts.
    std::vector<std::string> vecTakeAlerts()
    {
        m_cServices.cQueue().ulRunPending();
        std::vector<std::string> vecTexts;
        for (const CQuestion& cAlert : m_cServices.cWindow().m_cAlerts)
            vecTexts.push_back(cAlert.strInformative);
        m_cServices.cWindow().m_cAlerts.clear();
        return vecTexts;
    }

    static constexpr uint32_t NEWEST_VERSION = 20000001;
    std::string m_strResources;
    // Declared before the core, so it is destroyed after it: the core has its scripted services
    // for as long as it lives.
    CScopedScriptedServices m_cServices;
    std::unique_ptr<CCore> m_pcCore;
};

// One row for each family. The version setter is a function because m_cDeviceInfo is reached
// through the concrete class, and the tests hold only a CDSPDevice.
struct CPanelCase
{
    const char* pchName;
    uint32_t ulType;
    uint32_t ulNewest;
    const char* pchImage;
    CWallPanelNetworkCodes cNetwork;
    std::function<void(CDSPDevice&, uint32_t)> fnSetVersion;
};

const CPanelCase PANELS[] = {
    {"Gir", 401, 20000001, "/Firmware/Gir1.bin", CGirDevice::NETWORK_CODES,
     [](CDSPDevice& cDevice, uint32_t ulVersion)
     { dynamic_cast<CGirDevice&>(cDevice).m_cDeviceInfo.vSetFirmwareVersion(ulVersion); }},
    {"Vyb", 405, 20000002, "/Firmware/Vyb.bin", CVybDevice::NETWORK_CODES,
     [](CDSPDevice& cDevice, uint32_t ulVersion)
     { dynamic_cast<CVybDevice&>(cDevice).m_cDeviceInfo.vSetFirmwareVersion(ulVersion); }},
};
} // namespace

// The panel's version becomes the newest image's only once the panel has completed the load; a firmware window
// closed before that leaves the version, and the update still offered.
TEST_F(WallPanelCommandsTest, ThePanelTakesTheImagesVersionOnlyWhenItCompletesTheLoad)
{
    for (const CPanelCase& cCase : PANELS)
    {
        SCOPED_TRACE(cCase.pchName);
        CDSPDevice& cDevice = cAddPanel(cCase.ulType);
        // 10000000 is below both images' versions, so an update is on offer from the start.
        cCase.fnSetVersion(cDevice, 10000000);
        ASSERT_TRUE(cDevice.bIsFirmwareUpdateAvailable());

        // The dialog returns 0 without starting a load, as when the user closes the window.
        m_cServices.cWindow().vAnswerFirmwareLoadDialog([](CFirmwareLoader&) { return 0u; });
        vFirmwareCommand(cDevice);
        EXPECT_EQ(cDevice.ulGetFirmwareVersion(), 10000000u);
        EXPECT_TRUE(cDevice.bIsFirmwareUpdateAvailable());

        m_cServices.cWindow().vAnswerFirmwareLoadDialog(
            [&](CFirmwareLoader& cLoader)
            {
                // The loader must already name this family's own image, although both lie in the
                // same folder.
                EXPECT_EQ(strWideToUtf8(cLoader.strGetHostFilename()), m_strResources + cCase.pchImage);
                EXPECT_TRUE(cDevice.vStartFirmwareUpgrade(cLoader.strGetHostFilename()));
                // The panel takes the one block, then finishes.
                for (uint32_t ulID : {START_FIRMWARE_LOAD, SEND_FIRMWARE_BLOCK, FINISH_FIRMWARE_LOAD})
                {
                    const uint32_t ulCode = 0;
                    CDeviceLock cLock(cDevice.m_cMutex);
                    cDevice.vHandleDeviceMessage(ulID, 4, reinterpret_cast<const uint8_t*>(&ulCode));
                }
                return 1u;
            });
        vFirmwareCommand(cDevice);
        // Compared with the image's version, which the test never set on the device: it can only
        // have come from the load.
        EXPECT_EQ(cDevice.ulGetFirmwareVersion(), cCase.ulNewest);
        EXPECT_FALSE(cDevice.bIsFirmwareUpdateAvailable());
        EXPECT_TRUE(vecTakeAlerts().empty());
    }
}

// A panel that stops answering in the middle of a firmware load ends it and tells the user; a new load may start.
// Its file uploads end with it: a late acknowledgement sends no further block.
TEST_F(WallPanelCommandsTest, APanelThatStopsAnsweringEndsItsLoadsAndUploads)
{
    const std::string strFolder = strMakeTestFolder("wallpanel-loss");
    for (const CPanelCase& cCase : PANELS)
    {
        SCOPED_TRACE(cCase.pchName);
        CDSPDevice& cDevice = cAddPanel(cCase.ulType);
        // Gives "Gir1.bin" and "Vyb.bin", the same file names as in the resources folder.
        const std::string strImage = strFolder + "/" + cCase.pchName + (cCase.ulType == 401 ? "1" : "") + ".bin";
        std::ofstream(strImage, std::ios::binary) << std::string(2000, 'f');
        ASSERT_TRUE(cDevice.vStartFirmwareUpgrade(strUtf8ToWide(strImage)));
        const uint32_t ulOK = 0;
        uint32_t ulUploadReply = CONTROL_PANEL_SET_BITMAP;
        {
            CDeviceLock cLock(cDevice.m_cMutex);
            // With the start acknowledged, the load is under way when the connection drops.
            cDevice.vHandleDeviceMessage(START_FIRMWARE_LOAD, 4, reinterpret_cast<const uint8_t*>(&ulOK));
            // Puts an upload in progress beside the firmware load. For Gir it is enough to set the
            // block counter; Vyb needs a real upload of the 2000-byte file, whose replies carry
            // another message id.
            if (auto* pcGir = dynamic_cast<CGirDevice*>(&cDevice))
                pcGir->m_ulBitmapBlock = 10;
            else
            {
                auto& cVyb = dynamic_cast<CVybDevice&>(cDevice);
                cVyb.vStartUpload(cVyb.m_cFlashUpload, std::ifstream(strImage, std::ios::binary), 2000, SET_EVE_FLASH);
                ulUploadReply = SET_EVE_FLASH;
            }
            // Emptied just before the loss, so whatever is found in the queue afterwards was added
            // after this point.
            cDevice.m_cMessageQueue.clear();
            cDevice.vConnectionLost();
        }
        EXPECT_FALSE(cDevice.m_bFirmwareUpgradeActive);
        // Exactly one alert is expected: the broken-off upload adds none of its own.
        EXPECT_EQ(vecTakeAlerts(), std::vector<std::string>{"Firmware load failed, the device stopped answering"});
        {
            CDeviceLock cLock(cDevice.m_cMutex);
            // Replies to both the load and the upload arrive late. Either would normally call for
            // the next block, so the queue has to stay empty.
            cDevice.vHandleDeviceMessage(SEND_FIRMWARE_BLOCK, 4, reinterpret_cast<const uint8_t*>(&ulOK));
            cDevice.vHandleDeviceMessage(ulUploadReply, 4, reinterpret_cast<const uint8_t*>(&ulOK));
            EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
        }
        // The lost load must not block a new one, which queues exactly one message to begin with.
        EXPECT_TRUE(cDevice.vStartFirmwareUpgrade(strUtf8ToWide(strImage)));
        std::lock_guard cLock(cDevice.m_cMutex);
        EXPECT_EQ(cDevice.m_cMessageQueue.size(), 1u);
    }
}

// "Advanced" starts the pending network settings from the address the panel answers at; "DHCP", the address and
// the prefix take input only online and, the last two, for a static address; "Apply" sends what was pending, and
// with advanced editing off the address field shows the panel's own address again.
TEST_F(WallPanelCommandsTest, NetworkSettingsAreEditedAndAppliedAlikeInBothFamilies)
{
    for (const CPanelCase& cCase : PANELS)
    {
        SCOPED_TRACE(cCase.pchName);
        const CWallPanelNetworkCodes& cCodes = cCase.cNetwork;
        CDSPDevice& cDevice = cAddPanel(cCase.ulType);
        cDevice.m_strIPAddress = "10.1.2.3";
        vCommand(cDevice, cCodes.lAdvanced, 1);
        EXPECT_EQ(cReport(cDevice, cCodes.lAdvanced).m_lValue, 1);
        EXPECT_EQ(cReport(cDevice, cCodes.lAddress).m_lValueKind, VALUE_IP_ADDRESS);
        EXPECT_EQ(cReport(cDevice, cCodes.lAddress).m_lValue, 0x0A010203);
        EXPECT_EQ(cReport(cDevice, cCodes.lPrefix).m_lValue, 16);
        EXPECT_EQ(cReport(cDevice, cCodes.lDhcp).m_lValue, 1);
        // The panel is still offline here, so even with advanced editing on none of the four takes
        // input.
        for (const int32_t lCode : {cCodes.lDhcp, cCodes.lAddress, cCodes.lPrefix, cCodes.lApply})
            EXPECT_FALSE(bEnabled(cDevice, lCode)) << lCode;

        cDevice.m_bOnline = true;
        EXPECT_TRUE(bEnabled(cDevice, cCodes.lDhcp));
        // Being online is not enough for the address: DHCP is still on. Switching it off below
        // opens the address and the prefix.
        EXPECT_FALSE(bEnabled(cDevice, cCodes.lAddress));
        vCommand(cDevice, cCodes.lDhcp, 0);
        vCommand(cDevice, cCodes.lAddress, 0x0A010209);
        vCommand(cDevice, cCodes.lPrefix, 24);
        for (const int32_t lCode : {cCodes.lDhcp, cCodes.lAddress, cCodes.lPrefix, cCodes.lApply})
            EXPECT_TRUE(bEnabled(cDevice, lCode)) << lCode;
        {
            std::lock_guard cLock(cDevice.m_cMutex);
            // Drops whatever the earlier steps queued, so that the count after "Apply" is that of
            // its own message.
            cDevice.m_cMessageQueue.clear();
        }
        vCommand(cDevice, cCodes.lApply, 1);
        {
            std::lock_guard cLock(cDevice.m_cMutex);
            ASSERT_EQ(cDevice.m_cMessageQueue.size(), 1u);
            const CCommsMessage& cSent = *cDevice.m_cMessageQueue.front();
            EXPECT_EQ(cSent.m_ulMessageID, SET_IP_CONFIG);
            EXPECT_EQ(ByteVector(cSent.pchGetPayload(), cSent.pchGetPayload() + cSent.m_ulPayloadLength),
                      (ByteVector{1, 10, 1, 2, 9, 24}));
        }
        vCommand(cDevice, cCodes.lAdvanced, 0);
        EXPECT_EQ(cReport(cDevice, cCodes.lAddress).m_strText.strGetString(), "10.1.2.3");
        EXPECT_FALSE(bEnabled(cDevice, cCodes.lApply));
        // The flag was set by hand with no connection behind it, so it is taken back before the
        // next panel and the core's teardown.
        cDevice.m_bOnline = false;
    }
}
