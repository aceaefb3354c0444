/*
 * Drives a Jux device through the running program against a simulated unit on loopback and checks
 * both ends: what the core or the editor holds, and what the unit received or stores. An online
 * test prepares the unit, goes online, waits for the device's opening requests and only then
 * edits, so that its change doesn't mix with the first reading. Edits enter as control messages,
 * button clicks or menu picks. Handlers for dialogs are armed before the action that opens them,
 * because a modal window can keep that call from returning. Levels are whole numbers in hundredths
 * of a decibel, and channels 0-7 are inputs, 8-15 outputs.
 */
#include "ShellUnitTypes.h"
#include "UnitShellFixture.h"
#include "controls/CMeterControl.h"
#include "core/CLink.h"
#include "core/CRack.h"
#include "core/CoreMethods.h"
#include "core/FirmwareHeader.h"
#include "core/ModuleLibraryFixture.h"
#include "core/NumericHelpers.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DocumentDevices.h"
#include "devices/MokImageFixture.h"
#include "devices/SettingsImageFixture.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devsim/CSimJuxUnit.h"
#include "dialogs/ModuleChannelAssignWindowController.h"
#include "dialogs/RavLoadFirmwareWindowController.h"
#include "dialogs/RoutingWizardWindowController.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"
#include "panels/jux/CJuxControlPanel.h"
#include "platform/qt/CQtFolderServices.h"
#include "platform/qt/CQtPlatform.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

namespace
{
// Base of the fixtures here, with JUX_TYPE as the model unless a derived fixture passes another.
// The unit doesn't start before pcGoOnline, so a test can still change its records, its device
// information or the firmware folder up to that call.
class JuxDeviceShellTest : public CUnitShellFixture
{
protected:
    explicit JuxDeviceShellTest(uint32_t ulType = JUX_TYPE) : CUnitShellFixture(ulType) {}

    // Goes online and waits for the unit to become a Jux device that is online. The unit's link bytes are clear,
    // without even each channel's own bit.
    CJuxDevice* pcGoOnline()
    {
        std::string strError;
        // The fleet is started before the toolbar command, so the unit can answer when the program
        // looks for devices. The checks are EXPECT ones because a fatal ASSERT needs a function
        // that returns nothing, while this one returns the device.
        EXPECT_TRUE(m_cFleet.bStart(strError)) << strError;
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        EXPECT_TRUE(cCore().bIsOnline());
        EXPECT_TRUE(bProcessEventsUntil(
            [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }));
        // Null when no device came up or when the first one is of another class. The failed checks
        // above don't stop the test, so a caller has to test the pointer before using it.
        return cCore().cGetDevices().empty() ? nullptr : dynamic_cast<CJuxDevice*>(cCore().cGetDevices()[0].get());
    }

    // The fleet's first unit under its Jux type, which gives access to its image, firmware and
    // channel records. The reference is bound right after the base class is constructed, so the
    // fleet must hold the unit by then.
    CSimJuxUnit& m_cUnit = m_cFleet.cJuxUnit(0);
};

// A unit of a lettered model: its outputs A-D limit under a lower level offset than E-H.
class JuxLetteredDeviceShellTest : public JuxDeviceShellTest
{
protected:
    // The tests count on two offsets of this model: the editor shows an output's limiter threshold
    // 1400 above the unit's value for outputs A-D (channels 8-11) and 2200 above it for E-H
    // (channels 12-15).
    JuxLetteredDeviceShellTest() : JuxDeviceShellTest(511) {}

    // The limiter threshold the editor holds for an output channel (8-15), with its output's level offset.
    int32_t lShownLimiterThreshold(const CJuxDevice& cDevice, int32_t lChannel)
    {
        // Asks the core through the same kind of binding that edits the limiter, so the answer is
        // on the editor's scale. With -1000 at the unit it gives 400 for channel 11 and 1200 for
        // channel 12.
        const auto lDevice = static_cast<int32_t>(cDevice.m_ulDeviceID);
        return cCore()
            .cGetControlValue(CControlMessage(CControlBinding(lDevice, lChannel, CJuxDevice::OBJECT_LIMITER, 0, 0, 0)))
            .m_lValue2;
    }
};

// A model without a model line of its own: its sidebar row shows the unit's name again on the second line.
class JuxPlainModelShellTest : public JuxDeviceShellTest
{
protected:
    JuxPlainModelShellTest() : JuxDeviceShellTest(526) {}
};
} // namespace

TEST_F(JuxDeviceShellTest, AJuxUnitFoundOnlineBecomesAJuxDeviceInTheSidebarAndIsRead)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    EXPECT_EQ(cCore().cGetRacks().at(0)->m_cDevices, std::vector<CDevice*>{pcDevice});
    // The rectangle reads left, top, right, bottom: the first device row begins 20 below the
    // sidebar's top, is 40 high and takes the full width.
    EXPECT_EQ(cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice),
              (CXPRect{0, 20, cWindow().pcGetSideBarView()->width(), 60}));
    // Found online, the device reads the unit: its requests end with the network output names, and the unit's
    // information gives the device its name.
    EXPECT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }));
    EXPECT_TRUE(bProcessEventsUntil([pcDevice] { return pcDevice->m_strName.strGetString() == "Sim Unit 1"; }));

    // Its tile stands first in the system monitor: eight inputs and eight outputs.
    const CXPRect cTile = cCore().pcGetSysMonPanel()->cGetDeviceTileRect(0);
    EXPECT_EQ(cTile.right - cTile.left, 250);
    // The grab has to succeed, but its content isn't compared; the picture is stored for a person
    // to look at, and a failed save doesn't fail the test.
    const QImage cGrab = cWindow().grab().toImage();
    ASSERT_FALSE(cGrab.isNull());
    cGrab.save(QString::fromStdString(strMakeTestFolder("grab") + "/jux-main-window.png"));
}

TEST_F(JuxDeviceShellTest, ACrossoverChangedAtTheUnitIsReadBackChannelByChannel)
{
    // At the unit output 2 drops to -9 dB and its input 1 feeds it at -6 dB.
    std::vector<uint8_t> achOutput(520, 0);
    // Writes a word with its lowest byte first. The cast to unsigned comes before the shift so
    // that a negative level gives its plain bit pattern: -900 is 0xFFFFFC7C and is stored as 7C FC
    // FF FF. An offset beyond the 520 bytes makes at() throw instead of writing past the record.
    const auto vPut = [&achOutput](uint32_t ulOffset, int32_t lValue)
    {
        for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
            achOutput.at(ulOffset + ulByte) = static_cast<uint8_t>(static_cast<uint32_t>(lValue) >> (8 * ulByte));
    };
    // Bytes 344 and 388 of the record are the places of the output's level and of its crosspoint
    // from input 1; the two bindings below read the same values back through the core.
    vPut(344, -900);
    vPut(388, -600);
    m_cUnit.vSetChannelRecord(9, achOutput);
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }));

    const auto lDevice = static_cast<int32_t>(pcDevice->m_ulDeviceID);
    const CControlMessage cLevel(CControlBinding(lDevice, 9, CJuxDevice::OBJECT_GAIN, 0, 0, 0));
    // A crosspoint needs a source as well as a target: the target is channel 9, output 2, and the
    // source is given by the unit's own ID and input 0, so this is the local feed from input 1.
    const CControlMessage cCrosspoint(CControlBinding(lDevice, 9, CJuxDevice::OBJECT_LOCAL_MATRIX, 0, lDevice, 0));
    // The announcement comes from the unit and goes to the address the program uses in this test's
    // loopback block. Nothing is edited in the program itself, so the values checked next are ones
    // the device has read.
    m_cUnit.vSendNewCrossover({boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT});
    EXPECT_TRUE(bProcessEventsUntil([&] { return cCore().cGetControlValue(cLevel).m_lValue2 == -900; }));
    // Needs no wait of its own, since level and crosspoint stand in the same channel record and
    // the level has already arrived.
    EXPECT_EQ(cCore().cGetControlValue(cCrosspoint).m_lValue2, -600);
}

TEST_F(JuxDeviceShellTest, AnOutputGainEditedInTheEditorReachesTheUnit)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }));
    CControlMessage cLevel(
        CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), 10, CJuxDevice::OBJECT_GAIN, 0, 0, 0));
    // The level travels in m_lValue2 and VALUE_GAIN names its kind; -450 stands for -4.5 dB.
    cLevel.m_lValueKind = VALUE_GAIN;
    cLevel.m_lValue2 = -450;
    std::vector<CXPRect> cRects;
    cCore().vHandleControlMessage(cLevel, cRects, nullptr, true, false, true);
    // The core holds the new level as soon as the call returns. The way to the unit takes longer
    // and is awaited separately below.
    EXPECT_EQ(cCore().cGetControlValue(cLevel).m_lValue2, -450);
    // The unit takes output 3's gain block, its level first.
    const auto bUnitTookLevel = [this]
    {
        // Goes through everything the unit has received so far, one datagram after the other and
        // each record in it, so the block is found even if other traffic came before or after it.
        for (const CSimDatagram& cDatagram : m_cFleet.cUnit(0).cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
            {
                // Starts at 0 for each record and is filled only from channel 10's gain block with
                // at least four bytes of payload. Other records and short ones therefore stay at 0
                // and can't be taken for -450.
                int32_t lLevel = 0;
                if (cRecord.m_lChannel == 10 && cRecord.m_ulBlock == CJuxDevice::OBJECT_GAIN &&
                    cRecord.m_achPayload.size() >= 4)
                    std::memcpy(&lLevel, cRecord.m_achPayload.data(), 4);
                if (lLevel == -450)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(bProcessEventsUntil(bUnitTookLevel));
}

TEST_F(JuxDeviceShellTest, TheRenameCommandOpensTheStoredPresetsNameInTheEditorAndTheUnitTakesTheNewName)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    const auto bIdle = [pcDevice] { return bDeviceIdle(*pcDevice); };
    // Storing begins when the device has finished its opening traffic, so that the idle state
    // awaited after the store belongs to the store.
    ASSERT_TRUE(bProcessEventsUntil(bIdle));
    QWidget& cButtons = cShowButtons(
        *pcDevice, {CJuxDevice::CODE_STORE_PRESET, CJuxControlPanel::PAGE_PRESETS, CJuxDevice::CODE_RENAME_PRESET});
    vClick(cButtons, m_pcButtons->cButton(CJuxDevice::CODE_STORE_PRESET));
    // The rename works on the name of the preset stored here, so the store has to be done at the
    // unit before the rename button is pressed.
    ASSERT_TRUE(bProcessEventsUntil([&] { return bUnitWasAsked(STORE_PRESET) && bIdle(); }));

    QWidget& cEditor = cShowEditor(*pcDevice);
    vClick(cButtons, m_pcButtons->cButton(CJuxControlPanel::PAGE_PRESETS));
    vClick(cButtons, m_pcButtons->cButton(CJuxDevice::CODE_RENAME_PRESET));
    vTypeIntoField(cEditor, "Choir");
    // The whole payload is compared: a word of 0, the length 64 as a word with its lowest byte
    // first, then the name filled up with zeros to 64 bytes, 72 bytes together. Leftovers of an
    // older name behind the five letters would make the comparison fail.
    std::vector<uint8_t> achRename{0, 0, 0, 0, 64, 0, 0, 0, 'C', 'h', 'o', 'i', 'r'};
    achRename.resize(8 + 64);
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return std::ranges::count(vecReceivedPayloads(SET_PRESET_NAME), achRename) > 0 && bIdle(); }));
}

TEST_F(JuxDeviceShellTest, AGainMovedOnAWallPanelShowsOnTheJuxDeviceItNames)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }));
    // Its gain item names output 2 of the Jux unit: {word, type 2, name, 12 bytes, count, entries, gain, word}.
    std::vector<uint8_t> achItem(84, 0);
    // The head is 84 bytes with the type at byte 4 and the number of entries at byte 80. One entry
    // of 26 bytes and the two closing words follow, which makes 84 + 26 + 8 = 118 bytes; bytes not
    // set here stay 0.
    achItem[4] = 2;
    achItem[80] = 1;
    std::vector<uint8_t> achEntry(26, 0);
    // The entry names its target by MAC address, with the channel at byte 14. The address is taken
    // from the device that was found, so the item can't be built before going online.
    std::copy(pcDevice->m_cMACAddress.begin(), pcDevice->m_cMACAddress.end(), achEntry.begin());
    achEntry[14] = 9;
    achItem.insert(achItem.end(), achEntry.begin(), achEntry.end());
    // The gain and the closing word are appended with the lowest byte first: -1500, which is -15
    // dB, becomes 24 FA FF FF.
    for (const uint32_t ulWord : {static_cast<uint32_t>(-1500), 0u})
        for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
            achItem.push_back(static_cast<uint8_t>(ulWord >> (8 * ulByte)));
    vSendWallPanelItem(achItem);

    const auto lDevice = static_cast<int32_t>(pcDevice->m_ulDeviceID);
    const CControlMessage cLevel(CControlBinding(lDevice, 9, CJuxDevice::OBJECT_GAIN, 0, 0, 0));
    EXPECT_TRUE(bProcessEventsUntil([&] { return cCore().cGetControlValue(cLevel).m_lValue2 == -1500; }));
}

TEST_F(JuxDeviceShellTest, TheFirmwareCommandLoadsTheNewestPelmoImageIntoTheUnit)
{
    const std::string strResources = strMakeTestFolder("juxfirmware");
    std::filesystem::create_directories(strResources + "/Firmware");
    // The test's resources folder gets its own Firmware folder but borrows the images through a
    // link. The link has to be made before vSetResourcesFolder below, while strGetResourcesFolder
    // still names the folder that holds them.
    std::filesystem::create_directory_symlink(cQtFolderServices().strGetResourcesFolder() + "/images",
                                              strResources + "/images");
    // The length, 1064 bytes, is no multiple of 512, and neighbouring bytes of the pattern differ,
    // so a cut tail or a shifted byte shows when the image is compared with what the unit took.
    std::vector<uint8_t> achImage(512 * 2 + 40);
    for (size_t ulByte = 0; ulByte < achImage.size(); ++ulByte)
        achImage[ulByte] = static_cast<uint8_t>(ulByte * 3 + 1);
    const uint32_t aulHeader[] = {static_cast<uint32_t>(FIRMWARE_SIGNATURE_A), 20000000};
    std::memcpy(achImage.data(), &aulHeader[0], 4);
    std::memcpy(achImage.data() + FIRMWARE_VERSION_OFFSET, &aulHeader[1], 4);
    // The bits of each header byte are reversed, while the body stays as it is. This has to come
    // after the signature and the version have been copied in, or those two would stand unreversed
    // in a reversed header.
    for (size_t ulByte = 0; ulByte < FIRMWARE_HEADER_SIZE; ++ulByte)
        achImage[ulByte] = ucReverseBits(achImage[ulByte]);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the scan below reads it.
    std::ofstream(strResources + "/Firmware/Pelmo-Update.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(achImage.data()), static_cast<std::streamsize>(achImage.size()));
    // The folder is set first because the scan looks into the current one, and both are done
    // before going online so that the image is known when the device is asked for an available
    // update.
    cQtFolderServices().vSetResourcesFolder(strResources);
    cCore().vScanFirmwareFolder();
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }));
    ASSERT_TRUE(pcDevice->bIsFirmwareUpdateAvailable());

    QString strQuestion;
    QString strCompleted;
    // The inner handlers carry plain pointers to the test's strings. They run later than the
    // handler that arms them and so don't depend on its frame.
    QString* pstrCompleted = &strCompleted;
    vWhenModalShown(
        [&](QWidget* pcWidget)
        {
            auto* pcDialog = qobject_cast<RavLoadFirmwareWindowController*>(pcWidget);
            ASSERT_NE(pcDialog, nullptr);
            // Armed before the load button is clicked, because the click brings up the question.
            vWhenMessageBoxShown(
                [pstrQuestion = &strQuestion, pstrCompleted](QWidget* pcQuestion)
                {
                    fnEndMessageBox("OK", nullptr, pstrQuestion)(pcQuestion);
                    // Two message boxes follow each other, the question and the report at the end.
                    // Passing the question's window makes the second handler wait for a different
                    // box, so the one just being closed isn't answered again.
                    vWhenAnotherMessageBoxShown(
                        pcQuestion,
                        [pstrCompleted](QMessageBox* pcBox) { fnEndMessageBox("OK", nullptr, pstrCompleted)(pcBox); },
                        1000);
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
    // The report's text alone isn't enough: its window, and the firmware dialog under it, must
    // have closed too before the results are examined.
    ASSERT_TRUE(bProcessEventsUntil([&] { return !strCompleted.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(strQuestion.toStdString(),
              "Don't touch ANYTHING while firmware is loading. Are you sure you want to continue?");
    // The unit must hold the file byte for byte, with the header's bits still reversed as on disk.
    EXPECT_EQ(m_cUnit.cFirmware().achFirmware(), achImage);
    EXPECT_TRUE(bProcessEventsUntil([this] { return m_cUnit.cFirmware().bRebooted(); }));
    // The device has taken over the version written into the header, and with that the same image
    // no longer counts as an update.
    EXPECT_EQ(pcDevice->ulGetFirmwareVersion(), 20000000u);
    EXPECT_FALSE(pcDevice->bIsFirmwareUpdateAvailable());
}

TEST_F(JuxDeviceShellTest, ALockedUnitAsksItsPinBeforeItsEditorOpens)
{
    // PIN 1234 in the unit's lock word, the restricted-panel mode off.
    m_cFleet.cUnit(0).vPatchDeviceInfo(76, {1234 & 0xFF, 1234 >> 8, 0, 0});
    // The lock word is patched before going online, so the device learns of the lock from its
    // first reading. 1234 is 0x04D2 and stands in the word as D2 04.
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([pcDevice] { return pcDevice->bIsLocked(); }));
    const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice);
    // Halfway down the device's row: for a row from 20 to 60 the double click lands at 40.
    const QPoint cPoint(50, (cRow.top + cRow.bottom) / 2);

    QString strRefusal;
    // The handlers answer in the order given, first the PIN dialog with a wrong number, then the
    // refusal, whose text is kept for the check.
    vWhenModalsShown({fnSetPin("1111"), fnEndMessageBox("OK", nullptr, &strRefusal)});
    vDoubleClick(*cWindow().pcGetSideBarView(), cPoint);
    ASSERT_TRUE(bProcessEventsUntil([&] { return !strRefusal.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(strRefusal.toStdString(), "Wrong PIN number");
    // Looked at after the last modal window has gone, so an editor opened in spite of the wrong
    // PIN would be seen here.
    EXPECT_TRUE(m_cDelegate.cGetControlPanels().empty());

    vWhenModalsShown({fnSetPin("1234")});
    vDoubleClick(*cWindow().pcGetSideBarView(), cPoint);
    EXPECT_TRUE(bProcessEventsUntil([this] { return !m_cDelegate.cGetControlPanels().empty(); }));
}

TEST_F(JuxDeviceShellTest, TheLockCommandLocksTheUnitWithAConfirmedPin)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }));
    // The PIN is asked for twice, to set it and to confirm it, so two handlers give the same
    // number.
    vWhenModalsShown({fnSetPin("2468"), fnSetPin("2468")});
    // The lock button of the unit's System page.
    CControlMessage cLock(
        CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), -1, 0, CJuxDevice::CODE_LOCK, 0, 0));
    cLock.m_lValueKind = VALUE_FLAG;
    cLock.m_lValue = 1;
    std::vector<CXPRect> cRects;
    cCore().vHandleControlMessage(cLock, cRects, nullptr, true, true, true);
    ASSERT_TRUE(bProcessEventsUntil([pcDevice] { return pcDevice->bIsLocked(); }));
    EXPECT_EQ(pcDevice->m_cDeviceInfo.usGetLockCode(), 2468);
    // The lock code checked above is the device's copy in the program; this request shows that the
    // unit was told as well.
    EXPECT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(131); }));
}

namespace
{
// A word the unit holds in an output's (0-7) blocks, ulAt bytes into them.
int32_t lUnitOutputWord(const CSimJuxUnit& cUnit, uint32_t ulOutput, uint32_t ulAt)
{
    // A copy of the image is kept for the whole function, so the reference into its section stays
    // valid. Sections 5 and 6 hold four outputs each, OUTPUT_STRIDE bytes apart: output 5 is the
    // second entry of section 6. The final copy isn't checked against the section's length, so
    // ulOutput must stay within 0-7 and ulAt inside the output's blocks.
    const CSimSectionedImage cImage = cUnit.cImage();
    const std::vector<uint8_t>& achSection = cImage.cSet(0).m_cSections.at(5 + ulOutput / 4);
    int32_t lWord = 0;
    std::memcpy(&lWord, achSection.data() + ulOutput % 4 * CSimJuxUnit::OUTPUT_STRIDE + ulAt, 4);
    return lWord;
}

// The output gain level the unit holds for an output (0-7).
int32_t lUnitOutputGain(const CSimJuxUnit& cUnit, uint32_t ulOutput)
{
    return lUnitOutputWord(cUnit, ulOutput, CSimJuxUnit::OUTPUT_GAIN);
}

// The limiter threshold the unit holds for an output (0-7), without the level offset.
int32_t lUnitLimiterThreshold(const CSimJuxUnit& cUnit, uint32_t ulOutput)
{
    // The limiter follows one GAIN_SLOT behind the output's gain, and its threshold is the first
    // word there.
    return lUnitOutputWord(cUnit, ulOutput, CSimJuxUnit::OUTPUT_GAIN + CSimJuxUnit::GAIN_SLOT);
}

// The name the unit holds for a channel (0-15). Names begin at byte 64 of the current settings'
// memory information and are 12 bytes apart, so channel 10 is read from byte 184. Reading ends at
// the first zero byte, so the stored name has to be terminated.
std::string strUnitChannelName(const CSimJuxUnit& cUnit, uint32_t ulChannel)
{
    const CSimSectionedImage cImage = cUnit.cImage();
    return std::string(reinterpret_cast<const char*>(cImage.cSet(0).m_achMemoryInfo.data()) + 64 + 12 * ulChannel);
}
} // namespace

TEST_F(JuxDeviceShellTest, AnOutputIsSavedLoadedCopiedAndPastedThroughItsChannelMenuAndReachesTheUnit)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }));
    const auto lDevice = static_cast<int32_t>(pcDevice->m_ulDeviceID);
    CControlMessage cLevel(CControlBinding(lDevice, 9, CJuxDevice::OBJECT_GAIN, 0, 0, 0));
    cLevel.m_lValueKind = VALUE_GAIN;
    cLevel.m_lValue2 = -900;
    std::vector<CXPRect> cRects;
    cCore().vHandleControlMessage(cLevel, cRects, nullptr, true, true, true);
    ASSERT_EQ(cCore().cGetControlValue(cLevel).m_lValue2, -900);

    // Opens the channel's menu, picks the entry with the given text and returns the list of
    // entries, so a single call both acts and lets the test check what was offered.
    const auto fnPick = [pcDevice](uint32_t ulChannel, const QString& strEntry)
    { return cPickPopupEntry([&] { pcDevice->vShowChannelContextMenu(ulChannel, {}); }, strEntry); };
    const std::string strFile = strMakeTestFolder("juxfiles") + "/Fill.pelmoopc";
    vWhenModalShown(fnEndFilePanel(strFile));
    // Nothing has been copied yet, so the menu has no paste entries. After the copy further down
    // it offers two more, one for the whole channel and one for EQ and crossover.
    EXPECT_EQ(fnPick(9, "Save Output Channel Settings"),
              (QStringList{"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel",
                           "Copy Device"}));
    ASSERT_TRUE(std::filesystem::exists(strFile));
    vWhenModalShown(fnEndFilePanel(strFile));
    // The file saved from channel 9 goes onto channel 13. That is the sixth output, which the unit
    // helpers count from 0 as output 5.
    fnPick(13, "Load Output Channel Settings");
    ASSERT_TRUE(bProcessEventsUntil([this] { return lUnitOutputGain(m_cUnit, 5) == -900; }));

    fnPick(9, "Copy Output Channel");
    EXPECT_EQ(fnPick(15, "Paste Output Channel"),
              (QStringList{"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel",
                           "Paste Output Channel", "Paste Output Channel EQ + Xover Only", "Copy Device"}));
    ASSERT_TRUE(bProcessEventsUntil(
        [&] {
            // The paste brings the name along with the level, so channel 15 ends with the same
            // name as channel 9 at the unit.
            return lUnitOutputGain(m_cUnit, 7) == -900 &&
                   strUnitChannelName(m_cUnit, 15) == strUnitChannelName(m_cUnit, 9);
        }));
}

TEST_F(JuxLetteredDeviceShellTest, AnOutputChannelFileLoadedInTheEditorOntoLinkedOutputsOfBothOffsetsLimitsBothAlike)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES) && bDeviceIdle(*pcDevice); }));
    const auto lDevice = static_cast<int32_t>(pcDevice->m_ulDeviceID);
    // Output D's limiter threshold as its editor holds it, 14 dB over what the unit gets.
    const auto fnSetThreshold = [&](int32_t lThreshold)
    {
        CControlMessage cEdit(CControlBinding(lDevice, 11, CJuxDevice::OBJECT_LIMITER, 0, 0, 0));
        cEdit.m_lValueKind = VALUE_GAIN;
        cEdit.m_lValue2 = lThreshold;
        std::vector<CXPRect> cRects;
        cCore().vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
    };
    // +4 dB in the editor less the 14 dB offset of outputs A-D leaves -10 dB, the -1000 awaited
    // from the unit. This is the level the file saved below carries.
    fnSetThreshold(400);
    ASSERT_TRUE(bProcessEventsUntil([&] { return lUnitLimiterThreshold(m_cUnit, 3) == -1000; }));

    // A right click on an output's strip of the mixer page opens that output's menu.
    QWidget& cView = cShowEditor(*pcDevice);
    auto& cPanel = dynamic_cast<CJuxControlPanel&>(*pcDevice->pcGetControlPanel());
    vClick(cView, cMiddle(cPanel.m_pcMixerTab->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return cPanel.ulGetCurrentPage() == CJuxControlPanel::PAGE_MIXER; }));
    const auto fnPick = [&](uint32_t ulOutput, const QString& strEntry)
    {
        // The output strips stand behind the input strips in the same array, so output D, number
        // 3, is found at INPUT_SLOTS + 3.
        CMeterControl& cMeter = *cPanel.m_acStrips[CJuxControlPanel::INPUT_SLOTS + ulOutput].pcLevelMeter;
        EXPECT_TRUE(cMeter.bIsVisible());
        const QPoint cPoint = cMiddle(cMeter.m_cRect);
        return cPickPopupEntry(
            [&]
            {
                for (const QEvent::Type eType : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                {
                    // A right click is built from its two events. The button that caused the event
                    // is the right one both times, but the set of buttons held down is empty at
                    // the release, as Qt reports a real click.
                    QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)), Qt::RightButton,
                                       eType == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                                       Qt::NoModifier);
                    QApplication::sendEvent(&cView, &cEvent);
                }
            },
            strEntry);
    };
    const std::string strFile = strMakeTestFolder("juxlinked") + "/Limit.pelmoopc";
    vWhenModalShown(fnEndFilePanel(strFile));
    fnPick(3, "Save Output Channel Settings");
    ASSERT_TRUE(std::filesystem::exists(strFile));
    // Moves the threshold away from the saved one: 1400 in the editor is 0 at the unit. The -1000
    // awaited after loading therefore comes from the file and isn't left over from before.
    fnSetThreshold(1400);
    ASSERT_TRUE(bProcessEventsUntil([&] { return lUnitLimiterThreshold(m_cUnit, 3) == 0 && bDeviceIdle(*pcDevice); }));

    // Outputs D and E linked, the file loaded on D: the unit limits both at the file's -10 dB, and the editor shows
    // each under its own offset.
    {
        CDeviceLock cLock(pcDevice->m_cMutex);
        // 0x18 has bits 3 and 4 set, outputs D and E counted from 0. Both members get the same
        // mask, each with its own bit included, and the two are written under one lock so that no
        // other holder of the mutex sees half a link.
        pcDevice->m_cMemoryInfo.ucLinkMasks[11] = 0x18;
        pcDevice->m_cMemoryInfo.ucLinkMasks[12] = 0x18;
    }
    vWhenModalShown(fnEndFilePanel(strFile));
    fnPick(3, "Load Output Channel Settings");
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return lUnitLimiterThreshold(m_cUnit, 3) == -1000 && lUnitLimiterThreshold(m_cUnit, 4) == -1000; }));
    // The same -1000 at the unit gives two different numbers in the editor: -1000 + 1400 = 400 for
    // output D and -1000 + 2200 = 1200 for output E.
    EXPECT_EQ(lShownLimiterThreshold(*pcDevice, 11), 400);
    EXPECT_EQ(lShownLimiterThreshold(*pcDevice, 12), 1200);
}

TEST_F(JuxDeviceShellTest, AModuleChosenInTheLibraryIsAssignedConfirmedAndLoadedIntoTheUnit)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }));
    // The library view's double click on a module sends its data line with the library-entry command.
    CControlMessage cEntry(
        CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), -1, 0, CJuxDevice::CODE_LIBRARY_ENTRY, 0, 0));
    // The module travels as text: its whole data line is put into the message, and the device has
    // to read the module from it.
    cEntry.vSetText(cEntry, CXPString(strDataLine(ModuleSpec())));
    QString strQuestion;
    // The first dialog assigns the module's first channel to Channel 4, the second asks before
    // overwriting it. They appear one after the other, so both handlers are armed before the
    // message is sent.
    vWhenModalsShown({fnAssignFirstModuleChannel("Channel 4"), fnEndMessageBox("OK", nullptr, &strQuestion)});
    std::vector<CXPRect> cRects;
    cCore().vHandleControlMessage(cEntry, cRects, nullptr, true, false, true);
    // Channel 4 of the dialog is the fourth output, channel 11 at the unit. Its name turns into
    // Output 1 once the module has been loaded there.
    ASSERT_TRUE(bProcessEventsUntil([&] { return strUnitChannelName(m_cUnit, 11) == "Output 1"; }));
    EXPECT_EQ(strQuestion.toStdString(),
              "Loading this module will overwrite any changes made to the following output channels:\nChannel 4\n");
}

TEST_F(JuxDeviceShellTest, APresetAndALibrarySavedThroughTheirPanelsLoadBackAndReachTheUnit)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }));
    QWidget& cButtons =
        cShowButtons(*pcDevice, {CJuxDevice::CODE_SAVE_PRESET_FILE, CJuxDevice::CODE_OPEN_PRESET_FILE,
                                 CJuxDevice::CODE_SAVE_LIBRARY_FILE, CJuxDevice::CODE_OPEN_LIBRARY_FILE});
    const auto fnRename = [&](const char* pchName)
    {
        // The channel to be named stands in the binding's third value, while the channel field
        // itself is -1.
        CControlMessage cRename(
            CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), -1, 10, CJuxDevice::CODE_CHANNEL_NAME, 0, 0));
        cRename.vSetText(cRename, CXPString(pchName));
        std::vector<CXPRect> cRects;
        cCore().vHandleControlMessage(cRename, cRects, nullptr, true, false, true);
        // A failure here leaves the lambda but not the test, which goes on with the next step.
        ASSERT_EQ(pcDevice->strGetChannelName(10), CXPString(pchName));
    };
    fnRename("Kick");
    const std::string strFolder = strMakeTestFolder("juxfiles");
    const std::string strPreset = strFolder + "/Stage.pelmopre";
    vWhenModalShown(fnEndFilePanel(strPreset));
    vClick(cButtons, m_pcButtons->cButton(CJuxDevice::CODE_SAVE_PRESET_FILE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strPreset); }));
    // Renamed after the file was written, so the name Kick can return only by opening the file.
    fnRename("Sub");
    // Opened again, the file's settings are the device's and the unit's: the saved name comes back.
    vWhenModalShown(fnEndFilePanel(strPreset));
    vClick(cButtons, m_pcButtons->cButton(CJuxDevice::CODE_OPEN_PRESET_FILE));
    ASSERT_TRUE(bProcessEventsUntil(
        [&]
        { return pcDevice->strGetChannelName(10) == CXPString("Kick") && strUnitChannelName(m_cUnit, 10) == "Kick"; }));

    // A library of two stored presets reaches the unit, through lost datagrams, and deletes the preset the unit had;
    // no progress sheet stays.
    CSimSectionedImage cUnitImage = m_cUnit.cImage();
    // Marks a stored preset in the unit's set 1. The library saved below doesn't contain it, so it
    // has to be gone after the library has been loaded.
    cUnitImage.cSet(1).m_bStored = true;
    m_cUnit.vSetImage(cUnitImage);
    const std::string strLibrary = strFolder + "/Season.pelmolib";
    {
        CDeviceLock cLock(pcDevice->m_cMutex);
        // The device counts its stored presets from 0, while the unit keeps the current settings
        // in set 0 and the presets behind them. Entries 2 and 7 are therefore expected in sets 3
        // and 8.
        pcDevice->m_bPresetPresent.fill(0);
        pcDevice->m_bPresetPresent[2] = 1;
        pcDevice->m_bPresetPresent[7] = 1;
    }
    vWhenModalShown(fnEndFilePanel(strLibrary));
    vClick(cButtons, m_pcButtons->cButton(CJuxDevice::CODE_SAVE_LIBRARY_FILE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strLibrary); }));
    // The losses begin after the library has been written, so saving runs undisturbed and loading
    // has to cope with them.
    m_cFleet.cUnit(0).vInjectFault({ESimFault::Drop, ESimDirection::Outgoing, 0, 10, 0, -1});
    vWhenModalShown(fnEndFilePanel(strLibrary));
    vClick(cButtons, m_pcButtons->cButton(CJuxDevice::CODE_OPEN_LIBRARY_FILE));
    const auto bUnitHasBoth = [this]
    {
        // One copy of the image serves the three checks, so they describe the same moment even
        // while the load is still running.
        const CSimSectionedImage cImage = m_cUnit.cImage();
        return cImage.cSet(3).m_bStored && cImage.cSet(8).m_bStored && !cImage.cSet(1).m_bStored;
    };
    // Lost datagrams make the load take longer, hence the raised limit. The wait also covers the
    // progress sheet, which must have closed by itself.
    ASSERT_TRUE(
        bProcessEventsUntil([&] { return bUnitHasBoth() && QApplication::activeModalWidget() == nullptr; }, 60000));
}

TEST_F(JuxDeviceShellTest, TheRoutingWizardSetsTheModeLinksAndNamesOnTheUnit)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }));
    QWidget& cButtons = cShowButtons(*pcDevice, {CJuxDevice::CODE_ROUTING_WIZARD});
    vWhenModalShown(
        [](QWidget* pcWindow)
        {
            auto* pcWizard = qobject_cast<RoutingWizardWindowController*>(pcWindow);
            ASSERT_NE(pcWizard, nullptr);
            // Mix matrix and the eight-output crossovers are offered, with the eight inputs to link, headed by
            // number; the crossover types stop at 24 dB.
            std::vector<uint32_t> cModes;
            // isVisibleTo tells whether a button would show together with its window, so the
            // result depends on what the wizard hides itself. Modes 1, 6 and 7 are missing from
            // the expected list.
            for (uint32_t ulMode = 0; ulMode < 8; ++ulMode)
                if (pcWizard->pcGetModeButton(ulMode)->isVisibleTo(pcWizard))
                    cModes.push_back(ulMode);
            EXPECT_EQ(cModes, (std::vector<uint32_t>{0, 2, 3, 4, 5}));
            EXPECT_NE(pcWizard->pcGetLinkBox(true, 0, 7), nullptr);
            QStringList cHeadings;
            for (QGroupBox* pcGroup : pcWizard->findChildren<QGroupBox*>())
                if (pcGroup->title() == "Input Links")
                    for (QLabel* pcLabel : pcGroup->findChildren<QLabel*>())
                        cHeadings << pcLabel->text();
            EXPECT_EQ(cHeadings.mid(0, 2), (QStringList{"1", "2"}));
            EXPECT_TRUE(cHeadings.contains("Input 8"));
            EXPECT_FALSE(cHeadings.contains("A"));
            // Mode 4 is the choice that must later stand in the unit's memory, and its three type
            // lists are counted after the click because the mode decides what the rows offer.
            pcWizard->pcGetModeButton(4)->click();
            for (uint32_t ulRow = 0; ulRow < 3; ++ulRow)
                EXPECT_EQ(pcWizard->pcGetTypeCombo(ulRow)->count(), 9);
            pcWizard->pcGetAutoNamingBox()->click();
            pcFindButton(pcWizard, "OK")->click();
        });
    vClick(cButtons, m_pcButtons->cButton(CJuxDevice::CODE_ROUTING_WIZARD));
    const auto fnUnitMemoryByte = [this](uint32_t ulOffset)
    { return m_cUnit.cImage().cSet(0).m_achMemoryInfo.at(ulOffset); };
    // The names come from the automatic naming ticked in the wizard. The first and the last output
    // are awaited together, so the memory is read after both ends of the list have arrived.
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return strUnitChannelName(m_cUnit, 8) == "A LF" && strUnitChannelName(m_cUnit, 15) == "D HF"; }));
    // The mode is stored at byte 273. The link masks begin at byte 276 with one byte for each
    // channel, so 276 + 8 belongs to output 1; its 0x55 has bits 0, 2, 4 and 6 set.
    EXPECT_EQ(fnUnitMemoryByte(273), 4);
    // Outputs 1, 3, 5 and 7 are one group.
    EXPECT_EQ(fnUnitMemoryByte(276 + 8), 0x55);
    EXPECT_FALSE(pcDevice->m_bRoutingWizardActive);
}

TEST_F(JuxDeviceShellTest, AMokPresetAndAMokLibraryOpenedThroughTheJuxPanelsReachTheUnit)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }));
    QWidget& cButtons =
        cShowButtons(*pcDevice, {CJuxDevice::CODE_OPEN_PRESET_FILE, CJuxDevice::CODE_OPEN_LIBRARY_FILE});
    const std::string strFolder = strMakeTestFolder("juxmok");
    const auto fnWrite = [&strFolder](const std::string& strName, const ByteVector& vecBytes)
    {
        const std::string strFile = strFolder + "/" + strName;
        // The stream closes within the statement, so the file is complete when its path is
        // returned and handed to the file panel.
        std::ofstream(strFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(vecBytes.data()), static_cast<std::streamsize>(vecBytes.size()));
        return strFile;
    };
    // Mok channel 6, its third output, is the third Jux output (channel 10).
    MokDeviceMemoryInfo cInfo{};
    // The structure starts out zeroed, and the two names are written with their field sizes as
    // limits, so they stay terminated.
    std::snprintf(cInfo.cName, sizeof(cInfo.cName), "Stage");
    std::snprintf(cInfo.ucChannelNames[6], sizeof(cInfo.ucChannelNames[6]), "Mok Horn");
    const ByteVector vecImage = cMokRecord({.bMarked = false}).vecBytes();
    vWhenModalShown(fnEndFilePanel(fnWrite("Stage.mokpre", vecMokPresetFile(cInfo, vecImage))));
    vClick(cButtons, m_pcButtons->cButton(CJuxDevice::CODE_OPEN_PRESET_FILE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return strUnitChannelName(m_cUnit, 10) == "Mok Horn"; }));

    // A Mok library with one stored preset reaches the unit, and no progress sheet stays.
    const ByteVector vecLibrary = vecMokLibraryFile({4}, [&](uint32_t) { return MokSlot{cInfo, vecImage}; });
    vWhenModalShown(fnEndFilePanel(fnWrite("Season.moklib", vecLibrary)));
    vClick(cButtons, m_pcButtons->cButton(CJuxDevice::CODE_OPEN_LIBRARY_FILE));
    // Preset 4 of the library belongs in the unit's set 5, since set 0 holds the current settings.
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return m_cUnit.cImage().cSet(5).m_bStored && QApplication::activeModalWidget() == nullptr; }, 60000));
}

// A Mok output limiter linked to output A of a lettered Jux, whose limiters top out at +14 dB: the link carries the
// value set on the Mok, so the Jux shows +10 dB as the Mok does, and keeps its +14 dB top when the Mok is set to its
// own top of +22 dB; the preset file the Jux editor's button then saves opens again through the other button without a
// word.
TEST_F(JuxDeviceShellTest, ALinkedLimiterShowsTheLevelSetOrItsTopAndThePresetFileItsButtonSavesOpensAgain)
{
    // This test stays offline: both devices are added to the document and pcGoOnline isn't called,
    // so the values checked are those of the program alone.
    constexpr uint32_t JUX_LETTERED_TYPE = 511;
    CDevice& cMok = cAddToDocument(cCore(), MOK_TYPE);
    auto& cJux = dynamic_cast<CJuxDevice&>(cAddToDocument(cCore(), JUX_LETTERED_TYPE));
    auto pcLink = std::make_unique<CLink>(CLink::KIND_CHANNEL);
    pcLink->m_lOptions = CLink::OPTION_LINK_ALL;
    // The link joins the first output of each device, which is channel 4 on the Mok and channel 8
    // on the Jux.
    pcLink->m_cMembers = {CControlBinding(static_cast<int32_t>(cMok.m_ulDeviceID), 4, 0, 0, 0, 0),
                          CControlBinding(static_cast<int32_t>(cJux.m_ulDeviceID), 8, 0, 0, 0, 0)};
    cCore().vAddLink(std::move(pcLink));

    // The Mok's threshold control sends +10 dB, then its top.
    CControlMessage cMokThreshold(
        CControlBinding(static_cast<int32_t>(cMok.m_ulDeviceID), 4, CJuxDevice::OBJECT_LIMITER, 0, 0, 0));
    CControlMessage cJuxThreshold(
        CControlBinding(static_cast<int32_t>(cJux.m_ulDeviceID), 8, CJuxDevice::OBJECT_LIMITER, 0, 0, 0));
    std::vector<CXPRect> cRects;
    // The first pair lies below the top of both devices and passes unchanged. The second is 800
    // above what the Jux can show, so the Jux stays at 1400 while the Mok keeps its 2200.
    for (const auto& [lSet, lJuxShows] : {std::pair{1000, 1000}, std::pair{2200, 1400}})
    {
        cMokThreshold.m_lValueKind = VALUE_GAIN;
        cMokThreshold.m_lValue2 = lSet;
        cCore().vHandleControlMessage(cMokThreshold, cRects, nullptr, true, false, true);
        ASSERT_EQ(cCore().cGetControlValue(cMokThreshold).m_lValue2, lSet);
        ASSERT_EQ(cCore().cGetControlValue(cJuxThreshold).m_lValue2, lJuxShows);
    }

    // Any alert while the file is saved and opened again is a failure.
    const CAlertWatch cAlerts;
    QWidget& cButtons = cShowButtons(cJux, {CJuxDevice::CODE_SAVE_PRESET_FILE, CJuxDevice::CODE_OPEN_PRESET_FILE});
    const std::string strPreset = strMakeTestFolder("juxheld") + "/Held.pelmopre";
    vWhenModalShown(fnEndFilePanel(strPreset));
    vClick(cButtons, m_pcButtons->cButton(CJuxDevice::CODE_SAVE_PRESET_FILE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strPreset); }));

    // The threshold moves on the Jux alone; the file brings the held one back.
    cJuxThreshold.m_lValueKind = VALUE_GAIN;
    cJuxThreshold.m_lValue2 = -900;
    cCore().vHandleControlMessage(cJuxThreshold, cRects, nullptr, true, false, false);
    ASSERT_EQ(cCore().cGetControlValue(cJuxThreshold).m_lValue2, -900);
    vWhenModalShown(fnEndFilePanel(strPreset));
    vClick(cButtons, m_pcButtons->cButton(CJuxDevice::CODE_OPEN_PRESET_FILE));
    // The held 1400 went into the file, not the 2200 set on the Mok, and it has to come back over
    // the -900 set a moment ago.
    EXPECT_TRUE(bProcessEventsUntil([&] { return cCore().cGetControlValue(cJuxThreshold).m_lValue2 == 1400; }));
    EXPECT_EQ(cAlerts.strSeen(), "");
}

TEST_F(JuxLetteredDeviceShellTest, AMokPresetOpenedThroughTheJuxPanelLimitsOutputsOfBothOffsetsAtTheMokLevels)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES) && bDeviceIdle(*pcDevice); }));
    // A Mok unit's settings saved with output 1 limiting at -10 dB and output 5 at -12 dB.
    const std::string strFile = strMakeTestFolder("juxmoklevels") + "/Levels.mokpre";
    {
        // This Mok serves only to write the file. It belongs to the pointer and is gone at the end
        // of the block, before the Jux opens what it wrote.
        const std::unique_ptr<CDevice> pcMok = cCore().pcCreateDevice(301, 0, "", "");
        auto& cMok = dynamic_cast<CMokDevice&>(*pcMok);
        // The Mok object holds its threshold with MAX_LEVEL added, so the wanted level is raised
        // by it here. The unit must later show the plain -1000 and -1200 again.
        vSetValue(cMok.m_cProcObjs.m_acLimiter[0], 0, -1000 + CMokDevice::MAX_LEVEL);
        vSetValue(cMok.m_cProcObjs.m_acLimiter[4], 0, -1200 + CMokDevice::MAX_LEVEL);
        ASSERT_TRUE(cMok.vWritePresetFile(std::filesystem::path(strFile).wstring()));
    }
    QWidget& cButtons = cShowButtons(*pcDevice, {CJuxDevice::CODE_OPEN_PRESET_FILE});
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cButtons, m_pcButtons->cButton(CJuxDevice::CODE_OPEN_PRESET_FILE));
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return lUnitLimiterThreshold(m_cUnit, 0) == -1000 && lUnitLimiterThreshold(m_cUnit, 4) == -1200; }));
    // The editor shows each under its own output's offset.
    EXPECT_EQ(lShownLimiterThreshold(*pcDevice, 8), 400);
    // Output 5 lies behind the higher offset, -1200 + 2200 = 1000, while output 1 above gets -1000
    // + 1400 = 400.
    EXPECT_EQ(lShownLimiterThreshold(*pcDevice, 12), 1000);
}

TEST_F(JuxPlainModelShellTest, ALongOneWordNameStaysInItsSidebarRowAndClearOfTheStatusLamp)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    // The unit's information sets the device's name. It has to be in before the test puts its own
    // names there, or it could replace one of them between the two grabs.
    ASSERT_TRUE(bProcessEventsUntil([pcDevice] { return pcDevice->m_strName.strGetString() == "Sim Unit 1"; }));
    MainView& cSidebar = *cWindow().pcGetSideBarView();
    const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice);
    const auto cGrabNamed = [&](const char* pchName)
    {
        {
            // The name is changed under the device's mutex, and the inner block ends that lock
            // before the sidebar is painted for the grab.
            const CDeviceLock cLock(pcDevice->m_cMutex);
            pcDevice->m_strName = pchName;
        }
        // Both pictures are brought to the same format without transparency, so their pixel values
        // can be compared directly.
        return cSidebar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage cShort = cGrabNamed("A");
    // The name has no space at which it could be broken. Nothing but the name changes between the
    // two grabs, so the pixels that differ show where it is painted.
    const QImage cLong = cGrabNamed("WMQOHDGUNAKBRXVCEPSWMYZWMQOHDGUNAKBRXVCEPSWMYZWMQ");
    ASSERT_EQ(cShort.size(), cLong.size());
    // The picture has to reach the row's right edge, or text running up to the lamp couldn't be
    // seen in it.
    ASSERT_GE(cLong.width(), cRow.right);
    // The lamp's square and a gap of two left of it, in the row's lower half where the second line stands.
    const CXPRect cLampSide{cRow.right - 22, cRow.top + (cRow.bottom - cRow.top) / 2, cRow.right, cRow.bottom};
    int iChanged = 0;
    int iOutside = 0;
    int iByLamp = 0;
    for (int iY = 0; iY < cLong.height(); ++iY)
        for (int iX = 0; iX < cLong.width(); ++iX)
            if (cLong.pixel(iX, iY) != cShort.pixel(iX, iY))
            {
                ++iChanged;
                iOutside += iX < cRow.left || iX >= cRow.right || iY < cRow.top || iY >= cRow.bottom;
                // The lamp's area is the last 22 columns of the lower half, which begins at 40 for
                // a row from 20 to 60. The two extra comparisons keep its right and bottom edges
                // out, to match the row's limits.
                iByLamp += cLampSide.bContains(CXPPoint{iX, iY}) && iX < cLampSide.right && iY < cLampSide.bottom;
            }
    // Without this check the two after it would also pass if the name weren't painted at all.
    EXPECT_GT(iChanged, 0) << "the name shows";
    EXPECT_EQ(iOutside, 0) << "the name stays in its row";
    EXPECT_EQ(iByLamp, 0) << "the second line stays clear of the status lamp";
}

TEST_F(JuxDeviceShellTest, AnOutputChannelFileOfAnotherVersionOpenedFromTheChannelMenuIsRefusedWithAnAlert)
{
    CJuxDevice* pcDevice = pcGoOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES) && bDeviceIdle(*pcDevice); }));
    const std::string strFile = strMakeTestFolder("juxversion") + "/Later.pelmoopc";
    {
        // Six words, 24 bytes, are the whole file. The load has to stop at them with the alert
        // checked at the end.
        const std::vector<int32_t> alWords{2, 7, 1, 1, 1, 1};
        std::ofstream(strFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(alWords.data()),
                   static_cast<std::streamsize>(alWords.size() * sizeof(int32_t)));
    }

    // The alert the load raises is read and closed as the user would, once the file panel has gone.
    QString strAlert;
    // The timers are tied to this object. When it goes at the end of the test, a timer still
    // pending is dropped and doesn't reach the test's variables.
    QObject cAlertCheck;
    // Looks for a message box and starts itself again 20 ms later as long as another window, such
    // as the file panel, or none is active. It is a std::function because a lambda held in an auto
    // variable couldn't name itself.
    std::function<void()> fnCloseAlert = [&]
    {
        if (auto* pcBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        {
            // The text is read before the box is closed, and filling it is what ends the wait at
            // the bottom of the test.
            strAlert = pcBox->informativeText();
            pcBox->done(QMessageBox::Ok);
            return;
        }
        QTimer::singleShot(20, &cAlertCheck, fnCloseAlert);
    };
    // Started before the menu entry is picked, because the alert may come up while that call is
    // still running.
    QTimer::singleShot(20, &cAlertCheck, fnCloseAlert);
    vWhenModalShown(fnEndFilePanel(strFile));
    // The channel menu of an output, as a right click on its strip opens it.
    cPickPopupEntry([&] { pcDevice->vShowChannelContextMenu(9, {}); }, "Load Output Channel Settings");

    ASSERT_TRUE(bProcessEventsUntil([&] { return !strAlert.isEmpty(); }));
    EXPECT_EQ(strAlert.toStdString(), "Load Failed - Unrecognised file version");
}
