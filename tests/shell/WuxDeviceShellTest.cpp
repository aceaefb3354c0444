/*
 * These tests drive the program as a user would, by clicking its buttons and menus, against one
 * simulated Wux unit on loopback. In most of them cOnlineWux starts the unit, loads its image and
 * goes online, and cShowButtons then puts the wanted buttons into a window to be clicked. Sending
 * and painting happen on the event loop, so a test waits with bProcessEventsUntil before it checks
 * the device's own state, the image in m_pcWux or a window pixel. A handler for a dialog has to be
 * registered before the click that opens it.
 */
#include "ShellUnitTypes.h"
#include "WuxShellFixture.h"
#include "controls/CDeviceListControl.h"
#include "core/CLink.h"
#include "core/CRack.h"
#include "core/CoreMethods.h"
#include "core/FirmwareHeader.h"
#include "devices/wux/CWuxDevice.h"
#include "devsim/CSimWuxUnit.h"
#include "dialogs/ModuleChannelAssignWindowController.h"
#include "dialogs/RavLoadFirmwareWindowController.h"
#include "panels/CLinkingPanel.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"
#include "platform/qt/CQtFolderServices.h"
#include "platform/qt/CQtPlatform.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
constexpr uint32_t METER_DATA_ID = 111;

// These are the numbers of buttons, passed to cShowButtons and cButton. The constants ending in
// _ID are message ids, which bUnitWasAsked looks for among the unit's requests.
constexpr int32_t FIRMWARE = 12;
constexpr int32_t IDENTIFY = 13;
constexpr int32_t WUX_LOCK = 32;
constexpr int32_t WUX_STORE = 14;
constexpr int32_t WUX_DELETE = 16;
constexpr uint32_t STORE_PRESET_ID = 114;
constexpr uint32_t DELETE_PRESET_ID = 116;
constexpr uint32_t SET_PRESET_NAME_ID = 117;
constexpr uint32_t SET_LOCK_CODE_ID = 131;
constexpr uint32_t FLASH_ID_ID = 112;

// Confirms message boxes as they come until iCount have been, polling every 10 ms up to iTries times.
void vConfirmMessageBoxes(std::shared_ptr<int> pcConfirmed, int iCount, int iTries)
{
    // Each call arms a single timer and the lambda arms the next one, so the polling goes on
    // inside the nested event loop of a modal dialog. The shared counter stays valid for a timer
    // that fires after the caller has returned.
    QTimer::singleShot(10,
                       [pcConfirmed, iCount, iTries]
                       {
                           if (auto* pcBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                           {
                               // The box is counted before the click, so code that runs during the
                               // click already sees it as confirmed.
                               ++*pcConfirmed;
                               pcFindButton(pcBox, "OK")->click();
                           }
                           // Each look uses up one try whether or not it found a box. With iTries
                           // at 0 one last look is still made, so 1500 tries end after about 15
                           // seconds.
                           if (*pcConfirmed < iCount && iTries > 0)
                               vConfirmMessageBoxes(pcConfirmed, iCount, iTries - 1);
                       });
}

class WuxDeviceShellTest : public CWuxShellFixture
{
protected:
    // The firmware test points the folder services at a folder of its own. Resetting this here,
    // not at the end of that test, also covers an ASSERT that returns early.
    void TearDown() override
    {
        cQtFolderServices().vSetResourcesFolder("");
        CUnitShellFixture::TearDown();
    }
};
} // namespace

TEST_F(WuxDeviceShellTest, AWuxUnitFoundOnlineBecomesAWuxDeviceInTheSidebarAndIsRead)
{
    std::string strError;
    // This test starts the fleet itself instead of calling cOnlineWux, so that it can watch the
    // discovery step by step. m_pcWux stays null here.
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(cCore().bIsOnline());
    // The size is compared first, so the list is not indexed while it is still empty.
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }));
    auto* pcDevice = dynamic_cast<CWuxDevice*>(cCore().cGetDevices()[0].get());
    ASSERT_NE(pcDevice, nullptr);
    EXPECT_EQ(cCore().cGetRacks().at(0)->m_cDevices, std::vector<CDevice*>{pcDevice});
    EXPECT_EQ(cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice),
              (CXPRect{0, 20, cWindow().pcGetSideBarView()->width(), 60}));
    // Found online, the device reads the unit: its requests end with the preset directory, and the unit's
    // information gives the device its name and firmware version.
    EXPECT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(GET_PRESET_DIRECTORY_ID); }));
    EXPECT_TRUE(bProcessEventsUntil([pcDevice] { return pcDevice->m_strName.strGetString() == "Sim Unit 1"; }));
    // The version is read without a wait of its own: it relies on having arrived by the time the
    // name did.
    EXPECT_EQ(pcDevice->ulGetFirmwareVersion(), 10203004U);
}

TEST_F(WuxDeviceShellTest, TheLockButtonLocksTheUnitWithAConfirmedPinAndTheIdentifyButtonReachesIt)
{
    CWuxDevice& cDevice = cOnlineWux();
    QWidget& cButtons = cShowButtons(cDevice, {WUX_LOCK, IDENTIFY, FIRMWARE});
    // Locking asks for the PIN twice, so two handlers are queued, one for each prompt in turn.
    vWhenModalsShown({fnTypePin("2468"), fnTypePin("2468")});
    vClick(cButtons, m_pcButtons->cButton(WUX_LOCK));
    // The first condition shows that the request reached the unit, the second that nothing is left
    // to send. Only then is the device's lock state settled enough to check.
    ASSERT_TRUE(bProcessEventsUntil([&] { return bUnitWasAsked(SET_LOCK_CODE_ID) && bIdle(); }));
    EXPECT_TRUE(cDevice.bIsLocked());

    // The unit is still locked at this point, so this also shows that identifying works on a
    // locked unit.
    vClick(cButtons, m_pcButtons->cButton(IDENTIFY));
    EXPECT_TRUE(bProcessEventsUntil([&] { return bUnitWasAsked(FLASH_ID_ID) && bIdle(); }));

    // The same PIN unlocks it.
    vWhenModalsShown({fnTypePin("2468")});
    // Unlocking asks once, hence the single handler. The wait below looks at the lock state,
    // because the lock code message was already seen when the unit was locked.
    vClick(cButtons, m_pcButtons->cButton(WUX_LOCK));
    EXPECT_TRUE(bProcessEventsUntil([&] { return !cDevice.bIsLocked() && bIdle(); }));
}

TEST_F(WuxDeviceShellTest, TheFirmwareButtonLoadsTheNewestWuxImageIntoTheUnit)
{
    CWuxDevice& cDevice = cOnlineWux();
    const std::string strResources = strMakeTestFolder("wuxfirmware");
    std::filesystem::create_directories(strResources + "/Firmware");
    // The whole resources folder is swapped for the test's own, so the program's images are linked
    // into it. The link has to be made before vSetResourcesFolder, while strGetResourcesFolder
    // still returns the old folder.
    std::filesystem::create_directory_symlink(cQtFolderServices().strGetResourcesFolder() + "/images",
                                              strResources + "/images");
    // A Wux image carries its header plainly.
    std::vector<uint8_t> achImage(512 * 2 + 77);
    // Byte i holds i * 3 + 1 modulo 256: 1, 4, 7 and so on, wrapping to 0 at byte 85. The image is
    // 1101 bytes long, so its length is not a multiple of 512.
    for (size_t ulByte = 0; ulByte < achImage.size(); ++ulByte)
        achImage[ulByte] = static_cast<uint8_t>(ulByte * 3 + 1);
    // The signature goes to the start and the version to its offset, written over the pattern and
    // therefore after it. Version 20000000 is higher than the simulated unit's 10203004, which is
    // what makes it an update.
    const uint32_t aulHeader[] = {static_cast<uint32_t>(FIRMWARE_SIGNATURE_B), 20000000};
    std::memcpy(achImage.data(), &aulHeader[0], 4);
    std::memcpy(achImage.data() + FIRMWARE_VERSION_OFFSET, &aulHeader[1], 4);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the folder is scanned.
    std::ofstream(strResources + "/Firmware/Wux-Update.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(achImage.data()), static_cast<std::streamsize>(achImage.size()));
    cQtFolderServices().vSetResourcesFolder(strResources);
    // The scan has to follow the change of folder. The device is already online, so its version is
    // known and can be compared with the image's.
    cCore().vScanFirmwareFolder();
    ASSERT_TRUE(cDevice.bIsFirmwareUpdateAvailable());

    QWidget& cButtons = cShowButtons(cDevice, {WUX_LOCK, IDENTIFY, FIRMWARE});
    // The window's load asks first, then tells the end; both are confirmed.
    auto pcBoxes = std::make_shared<int>(0);
    vWhenModalShown(
        [pcBoxes](QWidget* pcWidget)
        {
            auto* pcDialog = qobject_cast<RavLoadFirmwareWindowController*>(pcWidget);
            ASSERT_NE(pcDialog, nullptr);
            // The polling is armed before the click, so boxes that open while the click is still
            // being handled get their answer.
            vConfirmMessageBoxes(pcBoxes, 2, 1500);
            pcDialog->loadFirmwareButton()->click();
        });
    vClick(cButtons, m_pcButtons->cButton(FIRMWARE));
    // Two confirmed boxes are not enough: the load window itself must have closed too, or the
    // checks would run with a modal window still open.
    ASSERT_TRUE(bProcessEventsUntil([&] { return *pcBoxes == 2 && !QApplication::activeModalWidget(); }));
    // The unit must have received the image byte for byte, header and odd-sized tail included.
    EXPECT_EQ(m_pcWux->cFirmware().achFirmware(), achImage);
    EXPECT_TRUE(bProcessEventsUntil([this] { return m_pcWux->cFirmware().bRebooted(); }));
    EXPECT_EQ(cDevice.ulGetFirmwareVersion(), 20000000u);
    EXPECT_FALSE(cDevice.bIsFirmwareUpdateAvailable());
}

TEST_F(WuxDeviceShellTest, ThePresetButtonsStoreAndDeleteAPresetOnTheUnit)
{
    CWuxDevice& cDevice = cOnlineWux();
    QWidget& cButtons = cShowButtons(cDevice, {WUX_STORE, WUX_DELETE});
    vClick(cButtons, m_pcButtons->cButton(WUX_STORE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return bUnitWasAsked(STORE_PRESET_ID) && bIdle(); }));
    // Entry 0 is the preset selected when the buttons are first shown. The deletion below acts on
    // the same entry and must clear it again.
    EXPECT_EQ(cDevice.m_abPresetPresent[0], 1);

    QString strQuestion;
    // The handler presses OK and keeps the question's text, which is compared once the dialog is
    // gone.
    vWhenModalShown(fnEndMessageBox("OK", nullptr, &strQuestion));
    vClick(cButtons, m_pcButtons->cButton(WUX_DELETE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return bUnitWasAsked(DELETE_PRESET_ID) && bIdle(); }));
    EXPECT_EQ(strQuestion.toStdString(), "This will permanently delete the currently selected preset. Continue?");
    EXPECT_EQ(cDevice.m_abPresetPresent[0], 0);
}

TEST_F(WuxDeviceShellTest, TheModuleEditorsLockButtonLocksTheSelectedOutputsLimitsAndCancelRestoresThem)
{
    constexpr int32_t SELECT_OUTPUT = 10;
    constexpr int32_t LOCK_ALL = 49;
    constexpr int32_t CANCEL = 52;
    CWuxDevice& cDevice = cOnlineWux();
    QWidget& cButtons = cShowButtons(cDevice, {SELECT_OUTPUT, LOCK_ALL, CANCEL});
    // The button selects output 2.
    vClick(cButtons, m_pcButtons->cButton(SELECT_OUTPUT));
    vClick(cButtons, m_pcButtons->cButton(LOCK_ALL));
    // The lock is made in the device's edit copy, so the wait looks there and not at the unit's
    // requests. Entry 1 is output 2.
    ASSERT_TRUE(bProcessEventsUntil([&] { return cDevice.m_acLimitsEditCopy[1].m_cLevel.m_ulLockWord == 0x70; }));
    // A band is checked besides the level, since the button must lock both. Entry 0, output 1, was
    // not selected and must stay at 0.
    EXPECT_EQ(cDevice.m_acLimitsEditCopy[1].m_acBands[15].m_ulLockWord, 0x1F00u);
    EXPECT_EQ(cDevice.m_acLimitsEditCopy[0].m_cLevel.m_ulLockWord, 0u);

    vClick(cButtons, m_pcButtons->cButton(CANCEL));
    EXPECT_TRUE(bProcessEventsUntil([&] { return cDevice.m_acLimitsEditCopy[1].m_cLevel.m_ulLockWord == 0; }));
    EXPECT_EQ(cDevice.m_acLimitsEditCopy[1].m_acBands[15].m_ulLockWord, 0u);
    // Nothing of the edit went to the unit.
    EXPECT_TRUE(bIdle());
}

TEST_F(WuxDeviceShellTest, AModuleExportedToAFileIsOpenedAssignedConfirmedAndLoadedIntoTheUnit)
{
    constexpr int32_t OPEN_MODULE = 41;
    constexpr int32_t EXPORT_MODULE = 51;
    CWuxDevice& cDevice = cOnlineWux();
    QWidget& cButtons = cShowButtons(cDevice, {EXPORT_MODULE, OPEN_MODULE});
    const std::string strFile = strMakeTestFolder("wuxmodules") + "/Module 1.KobMod";
    // The selected module is slot 0's default module.
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cButtons, m_pcButtons->cButton(EXPORT_MODULE));
    // The file's existence alone does not show that the device has finished, so the wait also asks
    // for an empty send queue before the file is opened again.
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strFile) && bIdle(); }));

    QString strQuestion;
    // Opening a module shows three dialogs in a row: the file panel, the channel assignment and
    // the question about unloading. The handlers are used in that order.
    vWhenModalsShown({fnEndFilePanel(strFile), fnAssignFirstModuleChannel("Channel 4"),
                      fnEndMessageBox("OK", nullptr, &strQuestion)});
    vClick(cButtons, m_pcButtons->cButton(OPEN_MODULE));
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return cDevice.m_acModules[3].m_strName.strGetString() == "Default 1-Way Module" && bIdle(); }));
    // Channels and slots count from 0, so the assigned "Channel 4" is channel 3, and slot 3 now
    // holds it.
    EXPECT_EQ(cDevice.lModuleSlotHolding(3), 3);
    EXPECT_EQ(strQuestion.toStdString(), "Channel 4 is currently used by: Module 4\n\nThe above modules will be "
                                         "unloaded. Do you want to continue?");
    // The exported module took slot 3 under its description, with the real GUID the export gave it.
    EXPECT_EQ(cDevice.m_acModules[3].m_strName.strGetString(), "Default 1-Way Module");
    EXPECT_EQ(cDevice.m_acModules[3].m_cGUID, cDevice.m_acModules[0].m_cGUID);
    const CSimWuxUnit::CImage cImage = m_pcWux->cImage();
    // The name starts at byte 16 of the module's record and is read up to its terminating zero.
    // The 16 bytes before it are not compared here.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cImage[0].m_cModules[3].data()) + 16), "Default 1-Way Module");
}

TEST_F(WuxDeviceShellTest, TheUnitsTileLightsItsLampAndItsMeterBarsFollowTheUnit)
{
    CWuxDevice& cDevice = cOnlineWux();
    MainView& cSidebarView = *cWindow().pcGetSideBarView();
    MainView& cMainView = *cWindow().pcGetMainView();
    // Each call grabs the window anew, so repeated polling sees later paints. The point is given
    // in the view's coordinates and mapped to the window's, and it is used directly as an image
    // pixel, which fits a device pixel ratio of 1.
    const auto fnPixel = [this](QWidget& cView, QPoint cPoint)
    { return cWindow().grab().toImage().pixelColor(cView.mapTo(&cWindow(), cPoint)); };
    const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(&cDevice);
    // The lamp is found from the row's lower right corner, 15 to the left and 10 up. The row's
    // rectangle does not include scrolling, so the scroll position is taken off.
    const QPoint cLamp(cRow.right - 15, cRow.bottom - 10 - cCore().pcGetSidebarView()->lGetScrollPosY());
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnPixel(cSidebarView, cLamp).green() > 200; }));

    // Input 1's bar: unlit while silent, lit once the unit reports a full-scale level.
    const CXPRect cTile = cCore().pcGetSysMonPanel()->cGetDeviceTileRect(0);
    const QPoint cBar(cTile.left + 24, cTile.top + 60);
    EXPECT_TRUE(bProcessEventsUntil([&] { return fnPixel(cMainView, cBar) == QColor(51, 51, 51); }));
    CSimRecord cMeters{SIM_DEVICE_CHANNEL, 0, METER_DATA_ID, {}};
    // The payload has 57 words and only word 0, input 1's level, is set, to 0x800000. The rest are
    // 0.
    for (uint32_t ulWord = 0; ulWord < 57; ++ulWord)
        CSimRecord::vAppendWord(cMeters.m_achPayload, ulWord == 0 ? 0x800000 : 0);
    // The unit sends this unasked, straight to the application's address, so the test decides when
    // the level changes.
    m_cFleet.cUnit(0).vSend({boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT},
                            cMeters.achBytes());
    EXPECT_TRUE(bProcessEventsUntil([&] { return fnPixel(cMainView, cBar).green() > 150; }));
}

TEST_F(WuxDeviceShellTest, AWuxDeviceJoiningADeviceLinkTakesTheFirstMembersSettings)
{
    // Both devices come from the menu and no fleet is started, so this test runs without a unit
    // and looks only at the devices' own settings.
    CDevice* pcFirst = cCore().pcCreateDeviceFromMenu(WUX_TYPE, "");
    CDevice* pcSecond = cCore().pcCreateDeviceFromMenu(WUX_TYPE, "");
    ASSERT_NE(pcFirst, nullptr);
    ASSERT_NE(pcSecond, nullptr);
    // The same message serves for writing and reading: its binding names the device and channel,
    // and the edit below adds the kind and value.
    const auto fnGain = [](const CDevice* pcDevice)
    { return CControlMessage(CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), 2, 0, 0, 0, 0)); };
    CControlMessage cEdit = fnGain(pcFirst);
    cEdit.m_lValueKind = VALUE_GAIN;
    cEdit.m_lValue2 = -700;
    std::vector<CXPRect> vecRects;
    // The edit is made before the devices are linked, so only the first has -700 and the second
    // can get it only by joining.
    cCore().vHandleControlMessage(cEdit, vecRects, nullptr, true, false, true);

    vClickToolbar(CORE_METHOD_SHOW_LINKING_PANEL);
    CLinkingPanel& cPanel = *cCore().pcGetLinkingPanel();
    QWidget& cMain = *cWindow().pcGetMainView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return cPanel.lGetWidth() > 0; }));
    const auto fnPress = [&](const CBaseControl& cControl, int iRow = -1)
    {
        const CXPRect& cRect = cControl.m_cRect;
        // With a row given, the click lands in a list whose rows are 14 high, 9 below its top for
        // row 0 and 23 for row 1. Without one it lands in the control's centre.
        vClick(cMain, iRow >= 0 ? QPoint(cRect.left + 20, cRect.top + 9 + 14 * iRow)
                                : QPoint((cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2));
    };
    const std::vector<CBaseControl*>& cControls = cPanel.cGetControls();
    fnPress(*cControls[0]);
    fnPress(*cPanel.pcGetAvailableDevices(), 0);
    fnPress(*cControls[22]);
    QString strQuestion;
    // Only the second device brings up the question, as the first joins an empty link and has
    // nothing to copy from.
    vWhenModalShown(fnEndMessageBox("OK", nullptr, &strQuestion));
    // Row 0 is pressed again because the first device has left the list of available ones and the
    // second has moved up.
    fnPress(*cPanel.pcGetAvailableDevices(), 0);
    fnPress(*cControls[22]);
    ASSERT_EQ(cCore().pcGetLink(0)->m_cMembers.size(), 2u);
    EXPECT_EQ(cCore().cGetControlValue(fnGain(pcSecond)).m_lValue2, -700);
    // Only the beginning is compared, since the rest of the text depends on the devices.
    EXPECT_TRUE(strQuestion.startsWith("This will copy current settings from ")) << strQuestion.toStdString();

    // Storing a preset on a linked device warns and stays on that device.
    QWidget& cButtons = cShowButtons(*pcFirst, {WUX_STORE});
    QString strWarning;
    vWhenModalShown(fnEndMessageBox("OK", nullptr, &strWarning));
    vClick(cButtons, m_pcButtons->cButton(WUX_STORE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return !strWarning.isEmpty(); }));
    // The casts are sound because both devices were created with WUX_TYPE.
    EXPECT_EQ(static_cast<CWuxDevice*>(pcFirst)->m_abPresetPresent[0], 1);
    EXPECT_EQ(static_cast<CWuxDevice*>(pcSecond)->m_abPresetPresent[0], 0);
}

TEST_F(WuxDeviceShellTest, AnOutputCopiedAndPastedThroughTheChannelMenuReachesTheUnit)
{
    CWuxDevice& cDevice = cOnlineWux();
    // Outputs begin at channel 8, so channel 9 is the second output and channel 12, the target of
    // the paste, the fifth.
    CControlMessage cLevel(
        CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), 9, CWuxDevice::OBJECT_GAIN, 0, 0, 0));
    cLevel.m_lValueKind = VALUE_GAIN;
    cLevel.m_lValue2 = -700;
    std::vector<CXPRect> vecRects;
    cCore().vHandleControlMessage(cLevel, vecRects, nullptr, true, false, true);

    // This opens the channel's menu, picks the entry and returns the texts of the entries shown,
    // so each check below also performs the copy or the paste.
    const auto fnPick = [&cDevice](uint32_t ulChannel, const QString& strEntry)
    { return cPickPopupEntry([&] { cDevice.vShowChannelContextMenu(ulChannel, {}); }, strEntry); };
    // Nothing has been copied yet, so the menu has no paste entries. They appear in the second
    // menu, which makes the order of the two picks matter.
    EXPECT_EQ(fnPick(9, "Copy Output Channel"),
              (QStringList{"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel",
                           "Copy Device"}));
    EXPECT_EQ(fnPick(12, "Paste Output Channel"),
              (QStringList{"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel",
                           "Paste Output Channel", "Paste Output Channel EQ + Xover Only", "Copy Device"}));
    EXPECT_EQ(cCore()
                  .cGetControlValue(CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), 12,
                                                                    CWuxDevice::OBJECT_GAIN, 0, 0, 0)))
                  .m_lValue2,
              -700);
    // The unit holds output 4 as the application holds output 1.
    const std::unique_ptr<CCommsMessage> pcCopied = cDevice.pcBuildChannelDataMessage(9, 0);
    // The first 12 bytes of the payload are skipped, because the simulated unit's image holds only
    // the channel data after them. The fixture cuts its messages the same way when it builds the
    // fresh image.
    const std::vector<uint8_t> achCopied(pcCopied->pchGetPayload() + 12,
                                         pcCopied->pchGetPayload() + pcCopied->m_ulPayloadLength);
    EXPECT_TRUE(bProcessEventsUntil([&] { return m_pcWux->cImage()[0].m_cChannels[12] == achCopied; }));
}

TEST_F(WuxDeviceShellTest, TheRenameButtonOpensTheSelectedPresetsNameInTheEditorAndTheUnitTakesTheNewName)
{
    constexpr int32_t PRESETS_PAGE = 3;
    constexpr int32_t RENAME = 17;
    CWuxDevice& cDevice = cOnlineWux();
    QWidget& cButtons = cShowButtons(cDevice, {WUX_STORE, PRESETS_PAGE, RENAME});
    // The preset is stored first, so that entry 0 is present when it comes to be renamed.
    vClick(cButtons, m_pcButtons->cButton(WUX_STORE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return bUnitWasAsked(STORE_PRESET_ID) && bIdle(); }));

    // The device's editor open on its Presets page: the name field opens over the selected preset's row.
    QWidget& cEditor = cShowEditor(cDevice);
    // The page has to be showing before the rename, because the name field opens inside it.
    vClick(cButtons, m_pcButtons->cButton(PRESETS_PAGE));
    vClick(cButtons, m_pcButtons->cButton(RENAME));
    vTypeIntoField(cEditor, "Choir");
    ASSERT_TRUE(bProcessEventsUntil([&] { return bUnitWasAsked(SET_PRESET_NAME_ID) && bIdle(); }));
    EXPECT_EQ(std::string(cDevice.m_acPresetMemoryInfo[0].ucName), "Choir");
}

TEST_F(WuxDeviceShellTest, APresetFileSavedFromTheButtonsIsOpenedAgainAndSentToTheUnit)
{
    constexpr int32_t OPEN_PRESET = 25;
    constexpr int32_t SAVE_PRESET = 26;
    // The defaults are needed here: a file saved from the simulated unit's all-zero channels would
    // be refused.
    CWuxDevice& cDevice = cOnlineWuxAtDefaults();
    const auto fnEdit = [&](int32_t lLevel)
    {
        CControlMessage cEdit(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), 4, 0, 0, 0, 0));
        cEdit.m_lValueKind = VALUE_GAIN;
        cEdit.m_lValue2 = lLevel;
        std::vector<CXPRect> vecRects;
        cCore().vHandleControlMessage(cEdit, vecRects, nullptr, true, false, true);
    };
    const auto fnLevel = [&]
    {
        return cCore()
            .cGetControlValue(
                CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), 4, 0, 0, 0, 0)))
            .m_lValue2;
    };
    fnEdit(-800);
    QWidget& cButtons = cShowButtons(cDevice, {SAVE_PRESET, OPEN_PRESET});
    const std::string strFile = strMakeTestFolder("wuxpresets") + "/Show.Wuxpre";
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cButtons, m_pcButtons->cButton(SAVE_PRESET));
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strFile) && bIdle(); }));

    // The level is moved away from the saved -800, so that finding -800 again shows it came from
    // the file. The wait after it lets this edit finish sending before the file is opened.
    fnEdit(-100);
    ASSERT_TRUE(bProcessEventsUntil([&] { return bIdle(); }));
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cButtons, m_pcButtons->cButton(OPEN_PRESET));
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnLevel() == -800 && bIdle(); }));
    // The unit holds input 5 as the device sent it back.
    const std::unique_ptr<CCommsMessage> pcChannel = cDevice.pcBuildChannelDataMessage(4, 0);
    const uint8_t* pchPayload = pcChannel->pchGetPayload();
    EXPECT_EQ(m_pcWux->cImage()[0].m_cChannels[4],
              std::vector<uint8_t>(pchPayload + 12, pchPayload + pcChannel->m_ulPayloadLength));
}

TEST_F(WuxDeviceShellTest, ALibrarySavedFromTheButtonsIsSentBackThroughLostDatagramsAndItsProgressEnds)
{
    constexpr int32_t SAVE_LIBRARY = 29;
    constexpr int32_t OPEN_LIBRARY = 30;
    CWuxDevice& cDevice = cOnlineWuxAtDefaults();
    {
        // The device's preset state is changed under its mutex. The inner scope releases it before
        // the buttons are used, so the save is not left waiting for the lock.
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.m_abPresetPresent[1] = 1;
        cDevice.m_abPresetPresent[4] = 1;
        std::strcpy(cDevice.m_acPresetMemoryInfo[4].ucName, "Encore");
    }
    QWidget& cButtons = cShowButtons(cDevice, {SAVE_LIBRARY, OPEN_LIBRARY});
    const std::string strFile = strMakeTestFolder("wuxlibrary") + "/Tour.Wuxlib";
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cButtons, m_pcButtons->cButton(SAVE_LIBRARY));
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strFile); }));
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        // Presence flags and the name are spoiled after the save, so the values checked at the end
        // can come only from the library file.
        cDevice.m_abPresetPresent.fill(0);
        std::strcpy(cDevice.m_acPresetMemoryInfo[4].ucName, "Changed");
    }

    // One in ten of the unit's first 60 answers lost: the sheet waits for the resends, and may open and close
    // between two looks, so what must hold is that the unit ends with both presets and no window is left open.
    m_cFleet.cUnit(0).vInjectFault({ESimFault::Drop, ESimDirection::Outgoing, 60, 10, 0, -1});
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cButtons, m_pcButtons->cButton(OPEN_LIBRARY));
    const auto bUnitHasBoth = [&]
    {
        const CSimWuxUnit::CImage cNow = m_pcWux->cImage();
        // Entry 0 of the image is the current settings, so preset n is at n + 1: presets 1 and 4
        // are entries 2 and 5. Entry 3 must stay absent, as preset 2 was never marked present.
        // Channel 15, the last output, must have data too.
        return cNow[2].m_bPresent && cNow[5].m_bPresent && !cNow[3].m_bPresent && cNow[5].m_cChannels[15].size() != 0;
    };
    // The limit is raised to 90000 because lost answers cost time in resends.
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return bUnitHasBoth() && bIdle() && QApplication::activeModalWidget() == nullptr; }, 90000));
    CDeviceLock cLock(cDevice.m_cMutex);
    EXPECT_EQ(std::string(cDevice.m_acPresetMemoryInfo[4].ucName), "Encore");
    EXPECT_EQ(cDevice.m_abPresetPresent[4], 1);
    // The load's progress must have reached its total, or it would still count as running.
    EXPECT_GE(cDevice.m_ulLoadStepsDone, cDevice.m_ulLoadSteps);
}

TEST_F(WuxDeviceShellTest, AnOutputSavedThroughTheChannelMenuIsLoadedIntoAnotherOutputAndReachesTheUnit)
{
    CWuxDevice& cDevice = cOnlineWuxAtDefaults();
    CControlMessage cLevel(
        CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), 9, CWuxDevice::OBJECT_GAIN, 0, 0, 0));
    cLevel.m_lValueKind = VALUE_GAIN;
    cLevel.m_lValue2 = -650;
    std::vector<CXPRect> vecRects;
    cCore().vHandleControlMessage(cLevel, vecRects, nullptr, true, false, true);
    const auto fnPick = [&cDevice](uint32_t ulChannel, const QString& strEntry)
    { return cPickPopupEntry([&] { cDevice.vShowChannelContextMenu(ulChannel, {}); }, strEntry); };
    const std::string strFile = strMakeTestFolder("wuxoutput") + "/Fill.Wuxopc";
    vWhenModalShown(fnEndFilePanel(strFile));
    // The entries returned are not checked here; the pick serves only to start the save.
    fnPick(9, "Save Output Channel Settings");
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strFile); }));
    vWhenModalShown(fnEndFilePanel(strFile));
    fnPick(13, "Load Output Channel Settings");
    // The value alone would already match before the data was sent, so the wait also requires that
    // nothing is left to send before the unit's image is compared.
    ASSERT_TRUE(bProcessEventsUntil(
        [&]
        {
            return cCore().cGetControlValue(CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID),
                                                                            13, CWuxDevice::OBJECT_GAIN, 0, 0, 0)))
                           .m_lValue2 == -650 &&
                   bIdle();
        }));
    // The unit holds output 6 as the application holds it.
    const std::unique_ptr<CCommsMessage> pcHeld = cDevice.pcBuildChannelDataMessage(13, 0);
    EXPECT_EQ(m_pcWux->cImage()[0].m_cChannels[13],
              std::vector<uint8_t>(pcHeld->pchGetPayload() + 12, pcHeld->pchGetPayload() + pcHeld->m_ulPayloadLength));
}
