/*
 * Runs the program against a simulated Tarsk unit and checks that what is done through buttons,
 * menus, dialogs and control messages ends up in the unit. A test acts on the program side, then
 * turns the event loop until the unit's image, its information record or its firmware shows the
 * result. In the image, set 0 holds the live settings and set n + 1 holds preset n. Handlers for
 * modal windows are registered before the click or call that opens the window. The small readers
 * in the fixture pull single words out of the unit's raw bytes by offset.
 */
#include "TarskShellFixture.h"
#include "core/CoreMethods.h"
#include "core/FirmwareHeader.h"
#include "core/ModuleLibraryFixture.h"
#include "core/NumericHelpers.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devsim/CSimTarskUnit.h"
#include "dialogs/LinkMatrixWindowController.h"
#include "dialogs/ModuleChannelAssignWindowController.h"
#include "dialogs/RavLoadFirmwareWindowController.h"
#include "platform/qt/CQtFolderServices.h"
#include "platform/qt/CQtPlatform.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
// These codes go into the fourth argument of the binding that CDeviceButtonsPanel gives each
// button, so they have to equal the command numbers the device answers to.
constexpr int32_t TARSK_STORE = 11;
constexpr int32_t DELETE = 13;
constexpr int32_t OPEN_PRESET_FILE = 22;
constexpr int32_t SAVE_PRESET_FILE = 23;
constexpr int32_t RESET = 24;
constexpr int32_t UPGRADE_FIRMWARE = 9;
constexpr int32_t TARSK_LOCK = 36;
constexpr int32_t LINKING = 20;
constexpr int32_t SAVE_LIBRARY_FILE = 26;
constexpr int32_t OPEN_LIBRARY_FILE = 27;
constexpr int32_t PRESETS_PAGE = 4;
constexpr int32_t RENAME_PRESET = 14;
// The order sets where each button stands, since cButton finds the place by searching this list:
// RESET is at index 2, so its middle is at y = 35 + 50 * 2 = 135. A code missing here would give a
// point below the last button, and the click would hit nothing.
constexpr int32_t BUTTON_CODES[] = {TARSK_STORE,      DELETE,       RESET,   SAVE_PRESET_FILE,  OPEN_PRESET_FILE,
                                    UPGRADE_FIRMWARE, TARSK_LOCK,   LINKING, SAVE_LIBRARY_FILE, OPEN_LIBRARY_FILE,
                                    PRESETS_PAGE,     RENAME_PRESET};

// The program online with one simulated Tarsk unit, worked through its windows as a user would.
class TarskUnitShellTest : public CTarskShellFixture
{
protected:
    void TearDown() override
    {
        // The upgrade test points the resources folder at its own test folder, and the setting
        // lives outside the fixture, so it must not carry over into the next test.
        cQtFolderServices().vSetResourcesFolder("");
        CUnitShellFixture::TearDown();
    }

    // A word of the unit's device-information record.
    uint32_t ulUnitInfo(size_t ulOffset)
    {
        const std::vector<uint8_t> achPayload = m_cFleet.cUnit(0).achDeviceInfoPayload();
        uint32_t ulWord = 0;
        // The record's fields start after 8 leading bytes, so offset 76 reads bytes 84 to 87 of
        // the payload. The payload must be at least ulOffset + 12 bytes long.
        std::memcpy(&ulWord, achPayload.data() + 8 + ulOffset, 4);
        return ulWord;
    }

    // Shows the unit's buttons in a window of their own; the view that hosts them.
    QWidget& cShowButtons()
    {
        // The base class has to be named because this version without parameters hides the one it
        // calls. The call also fills m_pcButtons, which the tests need to find a button's
        // position, so it comes before any click.
        return CUnitShellFixture::cShowButtons(*pcDevice(), {std::begin(BUTTON_CODES), std::end(BUTTON_CODES)});
    }

    // A gain edit as the editor's fader sends it, through the dispatcher; it reaches the unit.
    void vSetGain(uint32_t ulOutput, int32_t lGain)
    {
        // For a gain the output is the second argument of the binding. The renaming of an output
        // further down passes -1 there and the output as the third.
        CControlMessage cEdit(CControlBinding(static_cast<int32_t>(pcDevice()->m_ulDeviceID),
                                              static_cast<int32_t>(ulOutput), CTarskDevice::OBJECT_GAIN, 0, 0, 0));
        cEdit.m_lValueKind = VALUE_GAIN;
        // A gain's level travels in m_lValue2; m_lValue is for plain values such as flags.
        cEdit.m_lValue2 = lGain;
        std::vector<CXPRect> cRects;
        cCore().vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
        // Waiting for idle as well as for the level keeps a late reply from changing the device
        // during the caller's next step. A failure here leaves only this helper, not the calling
        // test.
        ASSERT_TRUE(bProcessEventsUntil([&] { return lUnitGain(ulOutput) == lGain && bIdle(); }));
    }

    // The outputs linked with this one, a bit for each: with outputs 2 and 3 grouped, both masks
    // read 0xC. The masks are 4 bytes each from byte 276 of the live set's memory information, so
    // output 3's is at 288.
    uint32_t ulUnitLinkMask(uint32_t ulOutput)
    {
        const CSimTarskImage cImage = m_pcUnit->cImage();
        uint32_t ulMask = 0;
        std::memcpy(&ulMask, cImage.cSet(0).m_achMemoryInfo.data() + 276 + 4 * ulOutput, 4);
        return ulMask;
    }

    // Opens the output's menu as the editor's right click does and picks the entry; every entry's text.
    QStringList cPick(uint32_t ulOutput, const QString& strEntry)
    {
        return cPickPopupEntry([&] { pcDevice()->vShowChannelContextMenu(ulOutput, {}); }, strEntry);
    }
};
} // namespace

TEST_F(TarskUnitShellTest, ThePresetButtonsStoreDeleteAndResetOnTheUnit)
{
    QWidget& cButtons = cShowButtons();
    vClick(cButtons, m_pcButtons->cButton(TARSK_STORE));
    // The first preset is number 0 in the program and set 1 in the unit. The delete step below
    // depends on this store having finished.
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_pcUnit->cImage().cSet(1).m_bStored && bIdle(); }));
    EXPECT_TRUE(pcDevice()->bIsPresetValid(0));

    QString strQuestion;
    vWhenModalShown(fnEndMessageBox("OK", nullptr, &strQuestion));
    vClick(cButtons, m_pcButtons->cButton(DELETE));
    ASSERT_TRUE(bProcessEventsUntil([this] { return !m_pcUnit->cImage().cSet(1).m_bStored && bIdle(); }));
    EXPECT_EQ(strQuestion.toStdString(), "This will permanently delete the currently selected preset. Continue?");

    // The reset sends the whole settings with every output muted: the unit's first output gain carries the mute.
    vWhenModalShown(fnEndMessageBox("OK"));
    vClick(cButtons, m_pcButtons->cButton(RESET));
    ASSERT_TRUE(bProcessEventsUntil(
        [this]
        {
            // The image is kept in a local because achOutputs refers into it.
            const CSimTarskImage cImage = m_pcUnit->cImage();
            const std::vector<uint8_t>& achOutputs = cImage.cSet(0).m_cSections[6];
            // Section 6 holds outputs 0 to 3. Bit 0 of the byte 12 past an output's gain is its
            // mute.
            return (achOutputs.at(CSimTarskImage::OUTPUT_GAIN + 12) & 1) != 0 && bIdle();
        }));
}

TEST_F(TarskUnitShellTest, TheRenameButtonOpensTheStoredPresetsNameInTheEditorAndTheUnitTakesTheNewName)
{
    QWidget& cButtons = cShowButtons();
    vClick(cButtons, m_pcButtons->cButton(TARSK_STORE));
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_pcUnit->cImage().cSet(1).m_bStored && bIdle(); }));

    // The device's editor open on its Presets page: the name field opens over the selected preset's row.
    QWidget& cEditor = cShowEditor(*pcDevice());
    // The clicks go to the window of buttons while the name field opens in the editor's window,
    // which is why the typing below is given cEditor.
    vClick(cButtons, m_pcButtons->cButton(PRESETS_PAGE));
    vClick(cButtons, m_pcButtons->cButton(RENAME_PRESET));
    vTypeIntoField(cEditor, "Choir");
    const auto fnUnitName = [this]
    {
        const CSimTarskImage cImage = m_pcUnit->cImage();
        // A preset's name stands at the very start of its set's memory information and ends at a
        // zero byte.
        return std::string(reinterpret_cast<const char*>(cImage.cSet(1).m_achMemoryInfo.data()));
    };
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnUnitName() == "Choir" && bIdle(); }));
}

TEST_F(TarskUnitShellTest, APresetRecalledFromAWallPanelEndsBypassAllEQInTheEditor)
{
    CTarskDevice* pcTarsk = pcDevice();
    // Stored before the bypass is switched on, so the preset holds the bands without it. The idle
    // wait further down covers this store too.
    pcTarsk->vStorePreset(0);
    // "Bypass All EQ" of output 1, as its button in the editor switches it on.
    CControlMessage cBypassAll(CControlBinding(static_cast<int32_t>(pcTarsk->m_ulDeviceID), 0, -1, 32, 0, 0));
    cBypassAll.m_lValueKind = VALUE_FLAG;
    cBypassAll.m_lValue = 1;
    std::vector<CXPRect> cRects;
    cCore().vHandleControlMessage(cBypassAll, cRects, nullptr, true, false, true);
    // The switch must be seen on first, or finding it off after the recall would prove nothing.
    ASSERT_EQ(cCore().cGetControlValue(cBypassAll).m_lValue, 1);
    ASSERT_TRUE(bProcessEventsUntil([&] { return bIdle(); }));

    // The item recalls the first preset of the Tarsk unit: {word, type 1, name, count, entries of MAC and preset}.
    std::vector<uint8_t> achItem(72, 0);
    // Type and count are little-endian words, so setting their lowest bytes, at 4 and 68, is
    // enough. The four zero bytes added after the MAC address select preset 0.
    achItem[4] = 1;
    achItem[68] = 1;
    achItem.insert(achItem.end(), pcTarsk->m_cMACAddress.begin(), pcTarsk->m_cMACAddress.end());
    achItem.insert(achItem.end(), 4, 0);
    // This adds the wall panel as a second device; the Tarsk unit stays first in the list, where
    // pcDevice looks for it.
    vSendWallPanelItem(achItem);

    // The bands are the recalled preset's own: the switch shows off, and a later press bypasses them afresh.
    EXPECT_TRUE(bProcessEventsUntil([&] { return cCore().cGetControlValue(cBypassAll).m_lValue == 0; }));
    EXPECT_EQ(pcTarsk->ulGetCurrentPreset(), 0u);
}

TEST_F(TarskUnitShellTest, APresetFileSavedThroughItsPanelLoadsBackAndReachesTheUnit)
{
    QWidget& cButtons = cShowButtons();
    const std::string strFile = strMakeTestFolder("tarskfiles") + "/Stage.tarskpre";
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cButtons, m_pcButtons->cButton(SAVE_PRESET_FILE));
    // The file has to exist before the rename below, so that it holds the old name.
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::ifstream(strFile).good(); }));

    const CXPString strSaved = pcDevice()->strGetChannelName(2);
    CControlMessage cRename(CControlBinding(static_cast<int32_t>(pcDevice()->m_ulDeviceID), -1, 2, 19, 0, 0));
    cRename.vSetText(cRename, CXPString("Sub"));
    std::vector<CXPRect> cRects;
    cCore().vHandleControlMessage(cRename, cRects, nullptr, true, false, true);
    ASSERT_EQ(pcDevice()->strGetChannelName(2), CXPString("Sub"));
    const auto fnUnitName = [this]
    {
        const CSimTarskImage cImage = m_pcUnit->cImage();
        // Output names in the live set start at byte 64 and take 12 bytes each, so output 2's is
        // at 64 + 24 = 88.
        return std::string(reinterpret_cast<const char*>(cImage.cSet(0).m_achMemoryInfo.data()) + 64 + 2 * 12);
    };
    // The new name must have reached the unit before the file is opened; otherwise the old name
    // found there later could simply be one that never changed.
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnUnitName() == "Sub" && bIdle(); }));

    // Opened again, the file's settings are the device's and the unit's: the saved output name comes back.
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cButtons, m_pcButtons->cButton(OPEN_PRESET_FILE));
    ASSERT_TRUE(bProcessEventsUntil(
        [&] {
            return pcDevice()->strGetChannelName(2) == strSaved && fnUnitName() == strSaved.strGetString() && bIdle();
        }));
}

TEST_F(TarskUnitShellTest, TheLockButtonAsksThePinTwiceAndLocksTheUnitWhosePanelThenAsksIt)
{
    QWidget& cButtons = cShowButtons();
    vWhenModalsShown({fnTypePin("2468"), fnTypePin("2468")});
    vClick(cButtons, m_pcButtons->cButton(TARSK_LOCK));
    // The unit keeps the PIN as a number in the word at offset 76 of its information record.
    ASSERT_TRUE(bProcessEventsUntil([this] { return ulUnitInfo(76) == 2468 && bIdle(); }));
    EXPECT_TRUE(pcDevice()->bIsLocked());

    // Opening its editor now asks for the PIN; a wrong one keeps it closed.
    QString strAlert;
    // Two windows come in turn: the PIN window, then the alert about the wrong number. Both
    // handlers have to be in place before the check below opens the first.
    vWhenModalsShown({fnTypePin("1111"), fnEndMessageBox("OK", nullptr, &strAlert)});
    EXPECT_FALSE(pcDevice()->bCheckControlPanelPin());
    EXPECT_EQ(strAlert.toStdString(), "Wrong PIN number");
}

TEST_F(TarskUnitShellTest, TheUpgradeButtonLoadsTheNewestTarskImageIntoTheUnit)
{
    const std::string strResources = strMakeTestFolder("tarskfirmware");
    std::filesystem::create_directories(strResources + "/Firmware");
    // The program goes on finding its images through this link once the resources folder is
    // switched. It has to be made before the switch, while strGetResourcesFolder still names the
    // real folder.
    std::filesystem::create_directory_symlink(cQtFolderServices().strGetResourcesFolder() + "/images",
                                              strResources + "/images");
    // 1576 bytes, not a multiple of 512, so a short tail has to arrive intact as well.
    std::vector<uint8_t> achImage(512 * 3 + 40);
    for (size_t ulByte = 0; ulByte < achImage.size(); ++ulByte)
        achImage[ulByte] = static_cast<uint8_t>(ulByte * 5 + 1);
    const uint32_t aulHeader[] = {static_cast<uint32_t>(FIRMWARE_SIGNATURE_A), 20000000};
    std::memcpy(achImage.data(), &aulHeader[0], 4);
    std::memcpy(achImage.data() + FIRMWARE_VERSION_OFFSET, &aulHeader[1], 4);
    // The file carries its header with the bits of each byte reversed, 0x01 as 0x80, so this comes
    // after the signature and version are written. The bytes after the header stay as they are.
    for (size_t ulByte = 0; ulByte < FIRMWARE_HEADER_SIZE; ++ulByte)
        achImage[ulByte] = ucReverseBits(achImage[ulByte]);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the folder is scanned.
    std::ofstream(strResources + "/Firmware/Tarsk-Update.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(achImage.data()), static_cast<std::streamsize>(achImage.size()));
    cQtFolderServices().vSetResourcesFolder(strResources);
    cCore().vScanFirmwareFolder();
    ASSERT_TRUE(pcDevice()->bIsFirmwareUpdateAvailable());

    QWidget& cButtons = cShowButtons();
    QString strQuestion;
    QString strCompleted;
    QString* pstrCompleted = &strCompleted;
    vWhenModalShown(
        [&](QWidget* pcWidget)
        {
            auto* pcDialog = qobject_cast<RavLoadFirmwareWindowController*>(pcWidget);
            ASSERT_NE(pcDialog, nullptr);
            // Registered before the load button is clicked at the end of this handler, as that
            // click brings up the question.
            vWhenMessageBoxShown(
                [pstrQuestion = &strQuestion, pstrCompleted](QWidget* pcQuestion)
                {
                    fnEndMessageBox("OK", nullptr, pstrQuestion)(pcQuestion);
                    // The question may still be the active window for a moment after it is
                    // answered, so it is passed as the box to skip. A thousand looks 10 ms apart
                    // give the upload about ten seconds to report that it is done.
                    vWhenAnotherMessageBoxShown(
                        pcQuestion,
                        [pstrCompleted](QMessageBox* pcBox) { fnEndMessageBox("OK", nullptr, pstrCompleted)(pcBox); },
                        1000);
                });
            pcDialog->loadFirmwareButton()->click();
        });
    vClick(cButtons, m_pcButtons->cButton(UPGRADE_FIRMWARE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return !strCompleted.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(strQuestion.toStdString(),
              "Don't touch ANYTHING while firmware is loading. Are you sure you want to continue?");
    // The unit must hold the file byte for byte, with the header still reversed.
    EXPECT_EQ(m_pcUnit->cFirmware().achFirmware(), achImage);
    EXPECT_TRUE(bProcessEventsUntil([this] { return m_pcUnit->cFirmware().bRebooted(); }));
    EXPECT_EQ(pcDevice()->ulGetFirmwareVersion(), 20000000u);
    EXPECT_FALSE(pcDevice()->bIsFirmwareUpdateAvailable());
}

TEST_F(TarskUnitShellTest, TheLinkingWindowGroupsTwoOutputsAndTheUnitTakesTheMasksAndTheLowerOutputsSettings)
{
    QWidget& cButtons = cShowButtons();
    // A level set on output 2 alone, so that finding it on output 3 later shows the settings were
    // carried over by the link.
    vSetGain(2, -450);
    vWhenModalShown(
        [](QWidget* pcWidget)
        {
            auto* pcWindow = qobject_cast<LinkMatrixWindowController*>(pcWidget);
            ASSERT_NE(pcWindow, nullptr);
            pcWindow->pcGetBox(0, 2, 3)->click();
            pcFindButton(pcWindow, "OK")->click();
        });
    vClick(cButtons, m_pcButtons->cButton(LINKING));
    // Each mask includes the output itself: bits 2 and 3 together make 0xC in both.
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return ulUnitLinkMask(3) == 0xC && ulUnitLinkMask(2) == 0xC && lUnitGain(3) == -450 && bIdle(); }));
    EXPECT_FALSE(pcDevice()->m_bRoutingWizardActive);
}

TEST_F(TarskUnitShellTest, AnOutputIsSavedLoadedCopiedAndPastedThroughItsChannelMenuAndReachesTheUnit)
{
    vSetGain(1, -900);
    const std::string strFile = strMakeTestFolder("tarskfiles") + "/Fill.pelmoopc";
    vWhenModalShown(fnEndFilePanel(strFile));
    // The menu has no paste entries yet, as nothing has been copied; they appear in the list
    // checked after the copy below.
    EXPECT_EQ(cPick(1, "Save Output Channel Settings"),
              (QStringList{"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel",
                           "Copy Device"}));
    ASSERT_TRUE(std::filesystem::exists(strFile));
    vWhenModalShown(fnEndFilePanel(strFile));
    cPick(5, "Load Output Channel Settings");
    ASSERT_TRUE(bProcessEventsUntil([this] { return lUnitGain(5) == -900 && bIdle(); }));

    cPick(1, "Copy Output Channel");
    EXPECT_EQ(cPick(10, "Paste Output Channel"),
              (QStringList{"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel",
                           "Paste Output Channel", "Paste Output Channel EQ + Xover Only", "Copy Device"}));
    ASSERT_TRUE(bProcessEventsUntil([this] { return lUnitGain(10) == -900 && bIdle(); }));
    // Pasting carries the output's name along with its settings.
    EXPECT_EQ(pcDevice()->strGetChannelName(10), pcDevice()->strGetChannelName(1));
}

TEST_F(TarskUnitShellTest, AModuleChosenInTheLibraryIsAssignedConfirmedAndLoadedIntoTheUnit)
{
    // The library view's double click on a module sends its data line with the load-module command.
    CControlMessage cEntry(CControlBinding(static_cast<int32_t>(pcDevice()->m_ulDeviceID), -1, 0, 40, 0, 0));
    cEntry.vSetText(cEntry, CXPString(strDataLine(ModuleSpec())));
    QString strQuestion;
    vWhenModalsShown({fnAssignFirstModuleChannel("Channel 4"), fnEndMessageBox("OK", nullptr, &strQuestion)});
    std::vector<CXPRect> cRects;
    cCore().vHandleControlMessage(cEntry, cRects, nullptr, true, false, true);
    const auto fnUnitName = [this]
    {
        const CSimTarskImage cImage = m_pcUnit->cImage();
        // Channel 4 in the window is output 3 here, counted from 0, so its name is at 64 + 36 =
        // 100.
        return std::string(reinterpret_cast<const char*>(cImage.cSet(0).m_achMemoryInfo.data()) + 64 + 3 * 12);
    };
    // The assigned output takes the name of the module's channel, which shows that the module's
    // settings have reached the unit.
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnUnitName() == "Output 1" && bIdle(); }));
    EXPECT_EQ(strQuestion.toStdString(),
              "Loading this module will overwrite any changes made to the following output channels:\nChannel 4\n");
}

TEST_F(TarskUnitShellTest, ALibrarySentThroughLostRepliesReachesTheUnitAndLeavesNoProgressSheetOpen)
{
    QWidget& cButtons = cShowButtons();
    const std::string strLibrary = strMakeTestFolder("tarskfiles") + "/Season.tarsklib";
    {
        // The presets are marked as stored only in the program, so the unit can get them only from
        // the upload. The lock ends with this block, before the clicks, because other code takes
        // the same mutex.
        CDeviceLock cLock(pcDevice()->m_cMutex);
        for (const uint32_t ulPreset : {0u, 4u, 9u})
            pcDevice()->m_abPresetValid[ulPreset] = 1;
    }
    vWhenModalShown(fnEndFilePanel(strLibrary));
    vClick(cButtons, m_pcButtons->cButton(SAVE_LIBRARY_FILE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strLibrary); }));
    // Each tenth datagram lost on its way out: the upload takes its resends and the sheet waits for them. The sheet
    // may open and close between two looks, or not open at all when the unit takes every section first: what must
    // hold is that the unit ends with the presets and no window is left open.
    m_cFleet.cUnit(0).vInjectFault({ESimFault::Drop, ESimDirection::Outgoing, 0, 10, 0, -1});
    vWhenModalShown(fnEndFilePanel(strLibrary));
    vClick(cButtons, m_pcButtons->cButton(OPEN_LIBRARY_FILE));
    const auto bUnitHasAll = [this]
    {
        const CSimTarskImage cImage = m_pcUnit->cImage();
        // Presets 0, 4 and 9 are the unit's sets 1, 5 and 10.
        return cImage.cSet(1).m_bStored && cImage.cSet(5).m_bStored && cImage.cSet(10).m_bStored;
    };
    // Resends after lost replies take time, hence the limit of 60 seconds. The presets and the
    // closed window are checked in the same look, since a sheet may still be open when the last
    // preset arrives.
    ASSERT_TRUE(
        bProcessEventsUntil([&] { return bUnitHasAll() && QApplication::activeModalWidget() == nullptr; }, 60000));
}
