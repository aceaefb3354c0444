#include "UnitShellFixture.h"
#include "core/CRack.h"
#include "core/CoreMethods.h"
#include "core/FirmwareHeader.h"
#include "core/NumericHelpers.h"
#include "devices/jux/CJuxDevice.h"
#include "devsim/CSimJuxUnit.h"
#include "dialogs/RavLoadFirmwareWindowController.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"
#include "platform/qt/CQtFolderServices.h"
#include "platform/qt/CQtPlatform.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
constexpr uint32_t JUX_TYPE = 501;

class JuxDeviceShellTest : public CUnitShellFixture
{
protected:
    JuxDeviceShellTest() : CUnitShellFixture(JUX_TYPE) {}

    // Goes online and waits for the unit to become a Jux device that is online. Each channel's link byte holds
    // its own bit, as a unit's memory information has it.
    CJuxDevice* pcGoOnline()
    {
        CSimSectionedImage cImage = m_cUnit.cImage();
        for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
            cImage.cSet(0).m_achMemoryInfo.at(276 + ulChannel) = static_cast<uint8_t>(1u << (ulChannel % 8));
        m_cUnit.vSetImage(cImage);
        std::string strError;
        EXPECT_TRUE(m_cFleet.bStart(strError)) << strError;
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        EXPECT_TRUE(cCore().bIsOnline());
        EXPECT_TRUE(bProcessEventsUntil(
            [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }, 5000));
        return cCore().cGetDevices().empty() ? nullptr : dynamic_cast<CJuxDevice*>(cCore().cGetDevices()[0].get());
    }

    CSimJuxUnit m_cUnit{m_cFleet.cUnit(0)};
};
} // namespace

TEST_F(JuxDeviceShellTest, AJuxUnitFoundOnlineBecomesAJuxDeviceInTheSidebarAndIsRead)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    EXPECT_EQ(cCore().cGetRacks().at(0)->m_cDevices, std::vector<CDevice*>{pcDevice});
    EXPECT_EQ(cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice),
              (CXPRect{0, 20, cWindow().pcGetSideBarView()->width(), 60}));
    // Found online, the device reads the unit: its requests end with the network output names, and the unit's
    // information gives the device its name.
    EXPECT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }, 5000));
    EXPECT_TRUE(bProcessEventsUntil([pcDevice] { return pcDevice->m_strName.strGetString() == "Sim Unit 1"; }, 5000));

    // Its tile stands first in the system monitor: eight inputs and eight outputs.
    const CXPRect cTile = cCore().pcGetSysMonPanel()->cGetDeviceTileRect(0);
    EXPECT_EQ(cTile.right - cTile.left, 250);
    const QImage cGrab = cWindow().grab().toImage();
    ASSERT_FALSE(cGrab.isNull());
    cGrab.save(QString::fromStdString(strMakeTestFolder("grab") + "/jux-main-window.png"));
}

TEST_F(JuxDeviceShellTest, ACrossoverChangedAtTheUnitIsReadBackChannelByChannel)
{
    // At the unit output 2 drops to -9 dB and its input 1 feeds it at -6 dB.
    std::vector<uint8_t> achOutput(520, 0);
    const auto vPut = [&achOutput](uint32_t ulOffset, int32_t lValue)
    {
        for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
            achOutput.at(ulOffset + ulByte) = static_cast<uint8_t>(static_cast<uint32_t>(lValue) >> (8 * ulByte));
    };
    vPut(344, -900);
    vPut(388, -600);
    m_cUnit.vSetChannelRecord(9, achOutput);
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }, 5000));

    const auto lDevice = static_cast<int32_t>(pcDevice->m_ulDeviceID);
    const CControlMessage cLevel(CControlBinding(lDevice, 9, CJuxDevice::OBJECT_GAIN, 0, 0, 0));
    const CControlMessage cCrosspoint(CControlBinding(lDevice, 9, CJuxDevice::OBJECT_LOCAL_MATRIX, 0, lDevice, 0));
    m_cUnit.vSendNewCrossover({boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT});
    EXPECT_TRUE(bProcessEventsUntil([&] { return cCore().cGetControlValue(cLevel).m_lValue2 == -900; }, 5000));
    EXPECT_EQ(cCore().cGetControlValue(cCrosspoint).m_lValue2, -600);
}

TEST_F(JuxDeviceShellTest, AGainMovedOnAWallPanelShowsOnTheJuxDeviceItNames)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }, 5000));
    // A wall panel the user added from the Device menu, on the next address of the block.
    const std::string strWallPanel = m_cBlock.strUnitAddress(1);
    ASSERT_NE(cCore().pcCreateDeviceFromMenu(401, strWallPanel), nullptr);

    // Its gain item names output 2 of the Jux unit: {word, type 2, name, 12 bytes, count, entries, gain, word}.
    std::vector<uint8_t> achItem(84, 0);
    achItem[4] = 2;
    achItem[80] = 1;
    std::vector<uint8_t> achEntry(26, 0);
    std::copy(pcDevice->m_cMACAddress.begin(), pcDevice->m_cMACAddress.end(), achEntry.begin());
    achEntry[14] = 9;
    achItem.insert(achItem.end(), achEntry.begin(), achEntry.end());
    for (const uint32_t ulWord : {static_cast<uint32_t>(-1500), 0u})
        for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
            achItem.push_back(static_cast<uint8_t>(ulWord >> (8 * ulByte)));
    std::vector<uint8_t> achPayload(4, 0);
    achPayload.insert(achPayload.end(), achItem.begin(), achItem.end());
    CSimRecord cRecord{SIM_DEVICE_CHANNEL, 0, 135, achPayload};

    boost::asio::io_context cContext;
    boost::asio::ip::udp::socket cSocket(cContext);
    cSocket.open(boost::asio::ip::udp::v4());
    cSocket.bind({boost::asio::ip::make_address_v4(strWallPanel), 0});
    const std::vector<uint8_t> achDatagram = cRecord.achBytes();
    cSocket.send_to(boost::asio::buffer(achDatagram),
                    {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT});

    const auto lDevice = static_cast<int32_t>(pcDevice->m_ulDeviceID);
    const CControlMessage cLevel(CControlBinding(lDevice, 9, CJuxDevice::OBJECT_GAIN, 0, 0, 0));
    EXPECT_TRUE(bProcessEventsUntil([&] { return cCore().cGetControlValue(cLevel).m_lValue2 == -1500; }, 5000));
}

TEST_F(JuxDeviceShellTest, TheFirmwareCommandLoadsTheNewestPelmoImageIntoTheUnit)
{
    const std::string strResources = strMakeTestFolder("juxfirmware");
    std::filesystem::create_directories(strResources + "/Firmware");
    std::filesystem::create_directory_symlink(cQtFolderServices().strGetResourcesFolder() + "/images",
                                              strResources + "/images");
    std::vector<uint8_t> achImage(512 * 2 + 40);
    for (size_t ulByte = 0; ulByte < achImage.size(); ++ulByte)
        achImage[ulByte] = static_cast<uint8_t>(ulByte * 3 + 1);
    const uint32_t aulHeader[] = {static_cast<uint32_t>(FIRMWARE_SIGNATURE_A), 20000000};
    std::memcpy(achImage.data(), &aulHeader[0], 4);
    std::memcpy(achImage.data() + FIRMWARE_VERSION_OFFSET, &aulHeader[1], 4);
    for (size_t ulByte = 0; ulByte < FIRMWARE_HEADER_SIZE; ++ulByte)
        achImage[ulByte] = ucReverseBits(achImage[ulByte]);
    std::ofstream(strResources + "/Firmware/Pelmo-Update.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(achImage.data()), static_cast<std::streamsize>(achImage.size()));
    cQtFolderServices().vSetResourcesFolder(strResources);
    cCore().vScanFirmwareFolder();
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }, 5000));
    ASSERT_TRUE(pcDevice->bIsFirmwareUpdateAvailable());

    QString strQuestion;
    QString strCompleted;
    QString* pstrCompleted = &strCompleted;
    vWhenModalShown(
        [&](QWidget* pcWidget)
        {
            auto* pcDialog = qobject_cast<RavLoadFirmwareWindowController*>(pcWidget);
            ASSERT_NE(pcDialog, nullptr);
            vWhenMessageBoxShown(
                [pstrQuestion = &strQuestion, pstrCompleted](QWidget* pcQuestion)
                {
                    fnEndMessageBox("OK", pstrQuestion)(pcQuestion);
                    vWhenAnotherMessageBoxShown(
                        pcQuestion,
                        [pstrCompleted](QMessageBox* pcBox) { fnEndMessageBox("OK", pstrCompleted)(pcBox); }, 1000);
                });
            pcDialog->loadFirmwareButton()->click();
        });
    // The firmware button of the unit's System page.
    CControlMessage cUpgrade(
        CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), -1, 0, CJuxDevice::CODE_FIRMWARE, 0, 0));
    cUpgrade.m_lValueKind = VALUE_MULTIPLE;
    cUpgrade.m_lValue = 1;
    std::vector<CXPRect> cRects;
    cCore().vHandleControlMessage(cUpgrade, cRects, nullptr, true, true, true);
    ASSERT_TRUE(
        bProcessEventsUntil([&] { return !strCompleted.isEmpty() && !QApplication::activeModalWidget(); }, 15000));
    EXPECT_EQ(strQuestion.toStdString(),
              "Don't touch ANYTHING while firmware is loading. Are you sure you want to continue?");
    EXPECT_EQ(m_cUnit.cFirmware().achFirmware(), achImage);
    EXPECT_TRUE(bProcessEventsUntil([this] { return m_cUnit.cFirmware().bRebooted(); }, 3000));
    EXPECT_EQ(pcDevice->ulGetFirmwareVersion(), 20000000u);
    EXPECT_FALSE(pcDevice->bIsFirmwareUpdateAvailable());
}

TEST_F(JuxDeviceShellTest, ALockedUnitAsksItsPinBeforeItsEditorOpens)
{
    // PIN 1234 in the unit's lock word, the restricted-panel mode off.
    m_cFleet.cUnit(0).vPatchDeviceInfo(76, {1234 & 0xFF, 1234 >> 8, 0, 0});
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([pcDevice] { return pcDevice->bIsLocked(); }, 5000));
    const auto fnEnterPin = [](const QString& strPin)
    {
        return [strPin](QWidget* pcDialog)
        {
            auto* pcField = pcDialog->findChild<QLineEdit*>();
            ASSERT_NE(pcField, nullptr);
            pcField->setText(strPin);
            pcFindButton(pcDialog, "OK")->click();
        };
    };
    const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice);
    const QPoint cPoint(50, (cRow.top + cRow.bottom) / 2);

    QString strRefusal;
    vWhenModalsShown({fnEnterPin("1111"), fnEndMessageBox("OK", &strRefusal)});
    vDoubleClick(*cWindow().pcGetSideBarView(), cPoint);
    ASSERT_TRUE(bProcessEventsUntil([&] { return !strRefusal.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(strRefusal.toStdString(), "Wrong PIN number");
    EXPECT_TRUE(m_cDelegate.cGetControlPanels().empty());

    vWhenModalsShown({fnEnterPin("1234")});
    vDoubleClick(*cWindow().pcGetSideBarView(), cPoint);
    EXPECT_TRUE(bProcessEventsUntil([this] { return !m_cDelegate.cGetControlPanels().empty(); }, 5000));
}

TEST_F(JuxDeviceShellTest, TheLockCommandLocksTheUnitWithAConfirmedPin)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }, 5000));
    const auto fnEnterPin = [](QWidget* pcDialog)
    {
        auto* pcField = pcDialog->findChild<QLineEdit*>();
        ASSERT_NE(pcField, nullptr);
        pcField->setText("2468");
        pcFindButton(pcDialog, "OK")->click();
    };
    vWhenModalsShown({fnEnterPin, fnEnterPin});
    // The lock button of the unit's System page.
    CControlMessage cLock(
        CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), -1, 0, CJuxDevice::CODE_LOCK, 0, 0));
    cLock.m_lValueKind = VALUE_FLAG;
    cLock.m_lValue = 1;
    std::vector<CXPRect> cRects;
    cCore().vHandleControlMessage(cLock, cRects, nullptr, true, true, true);
    ASSERT_TRUE(bProcessEventsUntil([pcDevice] { return pcDevice->bIsLocked(); }, 5000));
    EXPECT_EQ(pcDevice->m_cDeviceInfo.usGetLockCode(), 2468);
    EXPECT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(131); }, 5000));
}
