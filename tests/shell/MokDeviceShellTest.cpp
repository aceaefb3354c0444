/*
 * Runs the editor's shell against a simulated Mok unit and checks both ends: the device object the
 * program holds and the image the unit holds. Most tests prepare the unit first, then call
 * pcOnline, which goes online and waits until the read is over; whatever that read is to find must
 * be in the unit before the call. Actions then enter through the toolbar, buttons, menus or
 * control messages, and their effect on the unit arrives later, so tests pump events until the
 * wanted state holds, mostly together with an idle device. A handler for a modal window is set up
 * before the action that opens it, since that action does not return while the window is up.
 */
#include "ShellUnitTypes.h"
#include "UnitShellFixture.h"
#include "core/CRack.h"
#include "core/CoreMethods.h"
#include "core/FirmwareHeader.h"
#include "core/ModuleLibraryFixture.h"
#include "core/NumericHelpers.h"
#include "devices/CommsMessageIDs.h"
#include "devices/mok/CMokDevice.h"
#include "devices/mok/MokWholeChannel.h"
#include "devsim/CSimMokUnit.h"
#include "dialogs/ModuleChannelAssignWindowController.h"
#include "dialogs/MokFIRConfigWindowController.h"
#include "dialogs/RavLoadFirmwareWindowController.h"
#include "dialogs/RoutingWizardWindowController.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"
#include "platform/qt/CQtFolderServices.h"
#include "platform/qt/CQtPlatform.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/udp.hpp>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
// Device-level commands of the editor's pages.
constexpr int32_t MOK_STORE = 13;
constexpr int32_t RECALL = 14;
constexpr int32_t DELETE = 15;
constexpr int32_t OPEN_PRESET_FILE = 24;
constexpr int32_t SAVE_PRESET_FILE = 25;
constexpr int32_t MOK_LOCK = 32;
constexpr int32_t FIR_CONFIGURATION = 37;
// Not a button like the others: it goes out as a control message that carries a module's data line
// as text.
constexpr int32_t LIBRARY_ENTRY = 40;

class MokDeviceShellTest : public CUnitShellFixture
{
protected:
    MokDeviceShellTest() : CUnitShellFixture(MOK_TYPE) {}

    // The unit found, read and online, with nothing left to send.
    CMokDevice* pcOnline()
    {
        // The error text is filled in by bStart and shows up in the test's output if the start
        // fails.
        std::string strError;
        EXPECT_TRUE(m_cFleet.bStart(strError)) << strError;
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        // Being online is not enough, as the read may still be running; the idle check makes sure
        // that a mark taken afterwards counts only what the test itself causes. The size is tested
        // first, because element 0 does not exist until the unit has been found.
        const bool bIdle = bProcessEventsUntil(
            [this]
            {
                return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline &&
                       bDeviceIdle(*cCore().cGetDevices()[0]);
            });
        EXPECT_TRUE(bIdle);
        // A function that returns a value cannot use ASSERT_, so a timeout gives null, and so does
        // a device of another class. Callers therefore assert on the pointer before they use it.
        return bIdle ? dynamic_cast<CMokDevice*>(cCore().cGetDevices()[0].get()) : nullptr;
    }

    // An edit as a control of the device's editor sends it, through the dispatcher.
    void vEdit(const CMokDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lSubIndex,
               int32_t lKind, int32_t lValue)
    {
        // The fifth argument of the binding is fixed at 0 here. The graphic EQ test needs a band
        // number in that place and so builds its own message.
        CControlMessage cEdit(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, lObject, lParameter, 0, lSubIndex));
        // The conditional yields the member itself and assigns to it: VALUE_GAIN with -900 sets
        // m_lValue2, while VALUE_DELAY with 3300 sets m_lValue. Reading a value back has to follow
        // the same split.
        cEdit.m_lValueKind = lKind;
        (lKind == VALUE_GAIN ? cEdit.m_lValue2 : cEdit.m_lValue) = lValue;
        std::vector<CXPRect> cRects;
        cCore().vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
    }

    // The channel records, names and links the unit has received since the mark, as channel, block and id.
    std::vector<std::array<int64_t, 3>> vecReceivedSince(size_t ulMark)
    {
        // The mark is an index into the received datagrams, so a caller notes cReceived().size()
        // before it acts, and 0 takes in everything since the start. One datagram can hold several
        // records, and their order is kept. Names and links carry channel -1 and need their own
        // test to get in; other records with a negative channel are dropped.
        std::vector<std::array<int64_t, 3>> vecRecords;
        const std::vector<CSimDatagram> cDatagrams = m_cFleet.cUnit(0).cReceived();
        for (size_t ulDatagram = ulMark; ulDatagram < cDatagrams.size(); ++ulDatagram)
            for (const CSimRecord& cRecord : CSimRecord::cParseRecords(cDatagrams[ulDatagram].m_achBytes.data(),
                                                                       cDatagrams[ulDatagram].m_achBytes.size()))
                if (cRecord.m_lChannel >= 0 || cRecord.m_ulMessageID == SET_CHANNEL_NAMES ||
                    cRecord.m_ulMessageID == SET_LINKS)
                    vecRecords.push_back({cRecord.m_lChannel, cRecord.m_ulBlock, cRecord.m_ulMessageID});
        return vecRecords;
    }
};
} // namespace

// Goes online step by step rather than through pcOnline, so that each stage has its own wait:
// listed and online, preset directory requested, name received. A failure then tells which stage
// was not reached.
TEST_F(MokDeviceShellTest, AMokUnitFoundOnlineBecomesAMokDeviceInTheSidebarAndIsRead)
{
    std::string strError;
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(cCore().bIsOnline());
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }));
    auto* pcDevice = dynamic_cast<CMokDevice*>(cCore().cGetDevices()[0].get());
    ASSERT_NE(pcDevice, nullptr);
    // The rack lists plain pointers to the devices the core holds in smart pointers, so the same
    // object has to stand in both.
    EXPECT_EQ(cCore().cGetRacks().at(0)->m_cDevices, std::vector<CDevice*>{pcDevice});
    // The row spans the whole width of the sidebar and runs from 20 to 60, which makes it 40 high.
    EXPECT_EQ(cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice),
              (CXPRect{0, 20, cWindow().pcGetSideBarView()->width(), 60}));
    // Found online, the device reads the unit: its requests end with the preset directory, and the unit's
    // information gives the device its name.
    EXPECT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(GET_PRESET_DIRECTORY_ID); }));
    EXPECT_TRUE(bProcessEventsUntil([pcDevice] { return pcDevice->m_strName == "Sim Unit 1"; }));
    // Its tile of four input and eight output meters stands first in the system monitor.
    const CXPRect cTile = cCore().pcGetSysMonPanel()->cGetDeviceTileRect(0);
    // Only the width is compared, so the place of the tile's left edge does not matter.
    EXPECT_EQ(cTile.right - cTile.left, 202);
}

TEST_F(MokDeviceShellTest, EditsReachTheUnitOnceAndTheLinkedInputsFollowInTheProgram)
{
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    {
        // The inner block ends the lock before the edits and the event loop run, so the mutex is
        // free when they need it.
        CDeviceLock cLock(pcDevice->m_cMutex);
        // Each bit stands for one input. 0b0011 in entries 0 and 1 links the first two inputs with
        // each other, so both entries name the same pair.
        pcDevice->m_cMemoryInfo.ucLinkMasks[0] = 0b0011;
        pcDevice->m_cMemoryInfo.ucLinkMasks[1] = 0b0011;
        pcDevice->m_cMemoryInfo.ucRoutingMode = 3;
    }
    // Taken after the direct writes above, which change only the program's memory. What the unit
    // receives from here on comes from the two edits.
    const size_t ulMark = m_cFleet.cUnit(0).cReceived().size();
    vEdit(*pcDevice, 0, CMokDevice::OBJECT_DELAY, 0, 0, VALUE_DELAY, 3300);
    // A matrix edit leaves the crossover routing mode: the names and links go first.
    vEdit(*pcDevice, 6, CMokDevice::OBJECT_MATRIX, 0, 1, VALUE_GAIN, -900);
    // The idle check alone could hold before the edits have become datagrams, so the wait also
    // asks for four records. A surplus record ends the wait too, and the exact comparison below
    // then catches it.
    ASSERT_TRUE(bProcessEventsUntil([&] { return bDeviceIdle(*pcDevice) && vecReceivedSince(ulMark).size() >= 4; }));
    // The delay goes out for channel 0 only: input 1 follows in the program's memory and gets no
    // record of its own. The matrix record names channel 6, which is output 3, since the four
    // inputs take channels 0 to 3. A repeated record or another order fails the comparison.
    EXPECT_EQ(vecReceivedSince(ulMark), (std::vector<std::array<int64_t, 3>>{{0, CMokDevice::OBJECT_DELAY, 0},
                                                                             {-1, 0, SET_CHANNEL_NAMES},
                                                                             {-1, 0, SET_LINKS},
                                                                             {6, CMokDevice::OBJECT_MATRIX, 0}}));
    // Held to the end of the test, so nothing that waits for the device may be added below it.
    CDeviceLock cLock(pcDevice->m_cMutex);
    // The matrix edit has turned routing mode 3, set above, into mode 1.
    EXPECT_EQ(pcDevice->m_cMemoryInfo.ucRoutingMode, 1);
    // Input 1 was not edited itself; it reads 3300 only by way of the link mask.
    for (const int32_t lInput : {0, 1})
        EXPECT_EQ(pcDevice
                      ->cGetParameter(CControlMessage(CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID),
                                                                      lInput, CMokDevice::OBJECT_DELAY, 0, 0, 0)))
                      .m_lValue,
                  3300);
}

TEST_F(MokDeviceShellTest, TheUnitsChannelSettingsAreReadWhenItIsFoundOnline)
{
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    {
        // Records in the unit's layout, written from a device of the model holding the defaults.
        std::unique_ptr<CDevice> pcScratch = cCore().pcCreateDevice(MOK_TYPE, 0, "", "");
        // A cast to a reference throws if the device is of another class, so no null check is
        // needed. The reference is good only as long as pcScratch, which ends with this block.
        auto& cScratch = dynamic_cast<CMokDevice&>(*pcScratch);
        CByteBuilder cDelay;
        cDelay.cAddInt32(2500);
        ByteVector vecInput = vecMokWholeChannel(cScratch, 1);
        // The copy overwrites four bytes in place and leaves the record's length as it was. What
        // is written at byte 460 of an input record comes back below as the delay of channel 1,
        // the second input.
        std::copy(cDelay.vecGetBytes().begin(), cDelay.vecGetBytes().end(), vecInput.begin() + 460);
        cUnit.vSetChannelRecord(1, vecInput);
        CByteBuilder cLevel;
        cLevel.cAddInt32(-600);
        ByteVector vecOutput = vecMokWholeChannel(cScratch, 5);
        // In an output record the gain lies at byte 344. Channel 5 is output 2, which must show
        // -600 after the read.
        std::copy(cLevel.vecGetBytes().begin(), cLevel.vecGetBytes().end(), vecOutput.begin() + 344);
        cUnit.vSetChannelRecord(5, vecOutput);
    }
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    auto fnValue = [pcDevice](int32_t lChannel, int32_t lObject)
    {
        // The lock lasts for one reading only, because the wait below calls this again and again
        // while the device goes on working.
        CDeviceLock cLock(pcDevice->m_cMutex);
        const CControlMessage cValue = pcDevice->cGetParameter(
            CControlMessage(CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), lChannel, lObject, 0, 0, 0)));
        // A gain is returned in m_lValue2 and a delay in m_lValue, the same split as in vEdit.
        return lObject == CMokDevice::OBJECT_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
    };
    // The unit's values travel through the dispatcher as edits do.
    EXPECT_TRUE(bProcessEventsUntil(
        [&] { return fnValue(1, CMokDevice::OBJECT_DELAY) == 2500 && fnValue(5, CMokDevice::OBJECT_GAIN) == -600; }));
    // The first input was not touched and keeps its default, which shows that the record went to
    // channel 1 alone.
    EXPECT_EQ(fnValue(0, CMokDevice::OBJECT_DELAY), 0);
}

TEST_F(MokDeviceShellTest, AUnitThatKeepsItsOwnLimiterAttackGetsOnlyTheUsersEditsAndTheEditorShowsTheHeldValue)
{
    // Output 3's limiter attack of 1 lies below the block's range (held to 100); the unit's firmware keeps it,
    // takes no edit of that output and reports the output at once after each one.
    constexpr int32_t OUTPUT = static_cast<int32_t>(CSimMokImage::NUM_INPUTS) + 2;
    // The value the program is to show in place of the unit's 1, both after the read and after
    // each edit.
    constexpr int32_t HELD_ATTACK = 100;
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    // The changes are made on a local copy, and the unit has none of them until vSetImage. That
    // call has to come before pcOnline, or the read would find the old attack.
    CSimMokImage cImage = cUnit.cImage();
    // The image counts outputs from 0 within section 3, so output 3 starts at 2 * OUTPUT_STRIDE,
    // whereas OUTPUT counts the inputs as well and is 4 + 2 = 6.
    CSimRecord::vPutWord(cImage.cSet(0).m_cSections[3].data() + 2 * CSimMokImage::OUTPUT_STRIDE +
                             CSimMokImage::OUTPUT_GAIN + CSimMokImage::GAIN_SLOT + 4,
                         1);
    cUnit.vSetImage(cImage);
    m_cFleet.cUnit(0).vKeepOwnValues(
        OUTPUT, CSimRecord{OUTPUT, SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO, {}},
        {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT}, true, 0);
    // Counts limiter records of this one output. Anything else the unit receives, such as its
    // other blocks, leaves the number alone.
    const auto fnLimiterRecords = [this](size_t ulMark)
    {
        size_t ulRecords = 0;
        for (const std::array<int64_t, 3>& aRecord : vecReceivedSince(ulMark))
            ulRecords += aRecord[0] == OUTPUT && aRecord[1] == CMokDevice::OBJECT_LIMITER ? 1 : 0;
        return ulRecords;
    };
    // Parameter 1 of the limiter is the attack, the same number that the edits below pass to
    // vEdit.
    const auto fnShownAttack = [](CMokDevice& cDevice)
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        return cDevice
            .cGetParameter(CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), OUTPUT,
                                                           CMokDevice::OBJECT_LIMITER, 1, 0, 0)))
            .m_lValue;
    };

    // The read: the editor shows the held attack, and nothing goes to the unit.
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    // The given timeout replaces the default one. The wait asks for the held value as well as for
    // the idle device, as an idle device alone would not prove that the report has been taken in.
    ASSERT_TRUE(
        bProcessEventsUntil([&] { return bDeviceIdle(*pcDevice) && fnShownAttack(*pcDevice) == HELD_ATTACK; }, 20000));
    // Mark 0 covers the whole session, the read included. Holding 1 to 100 may change only what
    // the program shows: if it wrote 100 back, the unit would report its 1 again, and the exchange
    // could go on without end.
    EXPECT_EQ(fnLimiterRecords(0), 0U);

    // Three edits of the attack: each reaches the unit once, which reports its own again; nothing else goes.
    const size_t ulMark = m_cFleet.cUnit(0).cReceived().size();
    for (int lEdit = 0; lEdit < 3; ++lEdit)
    {
        // Read before the edit is sent, because a report that came in before this line would
        // otherwise not count as new.
        const uint32_t ulReports = m_cFleet.cUnit(0).ulOwnReportsSent();
        vEdit(*pcDevice, OUTPUT, CMokDevice::OBJECT_LIMITER, 1, 0, VALUE_TIME, 200);
        ASSERT_TRUE(bProcessEventsUntil(
            [&]
            {
                // The counter ties the wait to the report for this edit. The shown 100 is not
                // enough by itself, since it was there before the edit too.
                return m_cFleet.cUnit(0).ulOwnReportsSent() > ulReports && fnShownAttack(*pcDevice) == HELD_ATTACK &&
                       bDeviceIdle(*pcDevice);
            }));
    }
    // Three edits of 200 make exactly three records: the three reports of 1 that came back set off
    // no further one.
    EXPECT_EQ(fnLimiterRecords(ulMark), 3U);
    EXPECT_EQ(fnShownAttack(*pcDevice), HELD_ATTACK);
}

TEST_F(MokDeviceShellTest, ThePresetButtonsStoreRecallAndDeleteAPresetOnTheUnit)
{
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    QWidget& cButtons = cShowButtons(*pcDevice, {MOK_STORE, RECALL, DELETE});
    // The first row is empty: it is stored without a question.
    vClick(cButtons, m_pcButtons->cButton(MOK_STORE));
    // Set 0 of the image holds the settings in use and set 1 the first preset, so the device's
    // preset 0 is the unit's set 1.
    ASSERT_TRUE(bProcessEventsUntil([&] { return cUnit.cImage().cSet(1).m_bStored && bDeviceIdle(*pcDevice); }));
    EXPECT_EQ(pcDevice->ulGetCurrentPreset(), 0u);

    vClick(cButtons, m_pcButtons->cButton(RECALL));
    // A recall leaves the stored flag as it is, so the request itself serves as proof that the
    // button worked.
    ASSERT_TRUE(bProcessEventsUntil([&] { return bUnitWasAsked(RECALL_PRESET) && bDeviceIdle(*pcDevice); }));

    QString strQuestion;
    // The handler copies the box's text before it ends the box with OK, so the wording can still
    // be compared when the box is gone.
    vWhenMessageBoxShown(fnEndMessageBox("OK", nullptr, &strQuestion));
    vClick(cButtons, m_pcButtons->cButton(DELETE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return !cUnit.cImage().cSet(1).m_bStored && bDeviceIdle(*pcDevice); }));
    EXPECT_EQ(strQuestion.toStdString(), "This will permanently delete the currently selected preset. Continue?");
    // The deleted preset was the current one, so the device is left with no current preset at all.
    EXPECT_EQ(pcDevice->ulGetCurrentPreset(), CDevice::NO_PRESET);
}

TEST_F(MokDeviceShellTest, TheRenameCommandOpensTheStoredPresetsNameInTheEditorAndTheUnitTakesTheNewName)
{
    constexpr int32_t PRESETS_PAGE = 4;
    constexpr int32_t RENAME = 16;
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    QWidget& cButtons = cShowButtons(*pcDevice, {MOK_STORE, PRESETS_PAGE, RENAME});
    // Stored first, so that the rename works on a preset the unit really holds, its set 1.
    vClick(cButtons, m_pcButtons->cButton(MOK_STORE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return cUnit.cImage().cSet(1).m_bStored && bDeviceIdle(*pcDevice); }));

    // The editor has to be up before the rename command, as the name's text field opens inside it
    // and vTypeIntoField looks for it there.
    QWidget& cEditor = cShowEditor(*pcDevice);
    vClick(cButtons, m_pcButtons->cButton(PRESETS_PAGE));
    vClick(cButtons, m_pcButtons->cButton(RENAME));
    vTypeIntoField(cEditor, "Choir");
    // The name stands at the start of the memory info. Building the string stops at the first zero
    // byte, so whatever follows the end of the name does not count.
    const auto fnUnitName = [&]
    { return std::string(reinterpret_cast<const char*>(cUnit.cImage().cSet(1).m_achMemoryInfo.data())); };
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnUnitName() == "Choir" && bDeviceIdle(*pcDevice); }));
}

TEST_F(MokDeviceShellTest, TheLockButtonLocksTheUnitWithAConfirmedPinAndUnlocksIt)
{
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    // The lock word stands at byte 8 + 72 = 80 of the device info and holds the PIN as a number:
    // "2468" gives 2468, and 0 means unlocked. memcpy reads it without any demand on alignment.
    const auto fnUnitLockWord = [this]
    {
        uint32_t ulWord = 0;
        std::memcpy(&ulWord, m_cFleet.cUnit(0).achDeviceInfoPayload().data() + 8 + 72, 4);
        return ulWord;
    };
    QWidget& cButtons = cShowButtons(*pcDevice, {MOK_LOCK});
    // Locking asks for the PIN and then for its confirmation, so two handlers are lined up and
    // used in that order.
    vWhenModalsShown({fnSetPin("2468"), fnSetPin("2468")});
    vClick(cButtons, m_pcButtons->cButton(MOK_LOCK));
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnUnitLockWord() == 2468 && bDeviceIdle(*pcDevice); }));
    EXPECT_TRUE(pcDevice->bIsLocked());

    // Unlocking asks only once, and for the same PIN.
    vWhenModalsShown({fnSetPin("2468")});
    vClick(cButtons, m_pcButtons->cButton(MOK_LOCK));
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnUnitLockWord() == 0 && bDeviceIdle(*pcDevice); }));
    EXPECT_FALSE(pcDevice->bIsLocked());
}

TEST_F(MokDeviceShellTest, TheFirmwareCommandLoadsTheNewestMokImageIntoTheUnit)
{
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    // A resources folder of the test's own, so that the scan finds just the image written below.
    const std::string strResources = strMakeTestFolder("mokfirmware");
    std::filesystem::create_directories(strResources + "/Firmware");
    // The whole resources folder is swapped, and the program still needs its images, so the new
    // folder links to the old one's. The old path has to be asked for before vSetResourcesFolder
    // replaces it.
    std::filesystem::create_directory_symlink(cQtFolderServices().strGetResourcesFolder() + "/images",
                                              strResources + "/images");
    // The size is 2 * 512 + 40 = 1064 bytes, no multiple of 512. Since 5 is odd, the pattern below
    // runs through all 256 byte values before it repeats, so a shift by a few bytes fails the
    // comparison at the end.
    std::vector<uint8_t> achImage(512 * 2 + 40);
    for (size_t ulByte = 0; ulByte < achImage.size(); ++ulByte)
        achImage[ulByte] = static_cast<uint8_t>(ulByte * 5 + 3);
    const uint32_t aulHeader[] = {static_cast<uint32_t>(FIRMWARE_SIGNATURE_A), 20000000};
    // Signature and version are laid over the pattern first, and the header's bits are reversed
    // afterwards. The order matters: both words have to be reversed in the file along with the
    // rest of the header.
    std::memcpy(achImage.data(), &aulHeader[0], 4);
    std::memcpy(achImage.data() + FIRMWARE_VERSION_OFFSET, &aulHeader[1], 4);
    for (size_t ulByte = 0; ulByte < FIRMWARE_HEADER_SIZE; ++ulByte)
        achImage[ulByte] = ucReverseBits(achImage[ulByte]);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // when the folder is scanned.
    std::ofstream(strResources + "/Firmware/Mok-Update.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(achImage.data()), static_cast<std::streamsize>(achImage.size()));
    // Folder and scan come before the unit is found, so the newest image is known when the device
    // is asked whether an update is available.
    cQtFolderServices().vSetResourcesFolder(strResources);
    cCore().vScanFirmwareFolder();
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    ASSERT_TRUE(pcDevice->bIsFirmwareUpdateAvailable());

    QString strQuestion;
    QString strCompleted;
    // The strings belong to the test and outlive every handler. The nested handlers take pointers
    // to them by value, as they may run after the handler that set them up has returned.
    QString* pstrCompleted = &strCompleted;
    vWhenModalShown(
        [&](QWidget* pcWidget)
        {
            auto* pcDialog = qobject_cast<RavLoadFirmwareWindowController*>(pcWidget);
            ASSERT_NE(pcDialog, nullptr);
            // Three windows come one after another: the dialog, its question and the message at
            // the end. Each handler prepares the next before it lets the program go on. The
            // question box is passed along so that it is not itself taken for the message that
            // follows.
            vWhenMessageBoxShown(
                [pstrQuestion = &strQuestion, pstrCompleted](QWidget* pcQuestion)
                {
                    fnEndMessageBox("OK", nullptr, pstrQuestion)(pcQuestion);
                    vWhenAnotherMessageBoxShown(
                        pcQuestion,
                        [pstrCompleted](QMessageBox* pcBox) { fnEndMessageBox("OK", nullptr, pstrCompleted)(pcBox); },
                        1000);
                });
            pcDialog->loadFirmwareButton()->click();
        });
    // The firmware button of the unit's System page.
    CControlMessage cUpgrade(
        CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), -1, 0, CMokDevice::CODE_UPGRADE_FIRMWARE, 0, 0));
    cUpgrade.m_lValueKind = VALUE_MULTIPLE;
    cUpgrade.m_lValue = 1;
    std::vector<CXPRect> cRects;
    cCore().vHandleControlMessage(cUpgrade, cRects, nullptr, true, true, true);
    // The final text is stored while its box is still closing, so the wait also asks that no modal
    // window is left.
    ASSERT_TRUE(bProcessEventsUntil([&] { return !strCompleted.isEmpty() && !QApplication::activeModalWidget(); }));
    // The unit must have received the file byte for byte, with the header still bit-reversed.
    EXPECT_EQ(cUnit.cFirmware().achFirmware(), achImage);
    EXPECT_TRUE(bProcessEventsUntil([&] { return cUnit.cFirmware().bRebooted(); }));
    // The number written into the header above, now reported as the device's own version.
    EXPECT_EQ(pcDevice->ulGetFirmwareVersion(), 20000000u);
}

TEST_F(MokDeviceShellTest, TheFIRWindowOpenedFromTheDeviceSendsTheOutputsNewFilter)
{
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    // One line with two coefficients, far fewer than the 512 taps the output offers.
    const std::string strCoefficients = strMakeTestFolder("mokfir") + "/half.csv";
    std::ofstream(strCoefficients) << "0.5,0.25\n";
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    QWidget& cButtons = cShowButtons(*pcDevice, {FIR_CONFIGURATION});
    vWhenModalShown(
        [&](QWidget* pcWindow)
        {
            auto* pcDialog = qobject_cast<MokFIRConfigWindowController*>(pcWindow);
            ASSERT_NE(pcDialog, nullptr);
            // Four outputs of 512 taps; output 1 takes the file.
            pcDialog->pcGetModeCheck(2)->click();
            // Set up inside the outer handler and before the next click, because enabling output 1
            // opens the file panel from within that click.
            vWhenModalShown(fnEndFilePanel(strCoefficients));
            pcDialog->pcGetEnableCheck(0)->click();
            for (QPushButton* pcButton : pcDialog->findChildren<QPushButton*>())
                if (pcButton->text() == "OK")
                    pcButton->click();
        });
    vClick(cButtons, m_pcButtons->cButton(FIR_CONFIGURATION));
    ASSERT_TRUE(
        bProcessEventsUntil([&] { return cUnit.cImage().cSet(0).m_cFIRBlocks.size() == 2 && bDeviceIdle(*pcDevice); }));
    EXPECT_EQ(pcDevice->m_cMemoryInfo.ucFIRMode, 2);
    EXPECT_EQ(pcDevice->m_cMemoryInfo.ucFIRUsedChannels, 1);
    // Only the file's name is kept, without its folder.
    EXPECT_EQ(pcDevice->m_cProcObjs.m_astrFIRNames[0].strGetString(), "half.csv");
}

TEST_F(MokDeviceShellTest, AGainMovedOnAWallPanelShowsOnTheMokDeviceItNames)
{
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    // Its gain item names output 3 of the Mok unit: {word, type 2, name, 12 bytes, count, entries, gain, word}.
    std::vector<uint8_t> achItem(84, 0);
    // The name takes 60 bytes here: 4 + 4 + 60 + 12 = 80, so the type stands at byte 4, the count
    // of entries at 80, and the entries start at 84, where the vector ends for now.
    achItem[4] = 2;
    achItem[80] = 1;
    std::vector<uint8_t> achEntry(26, 0);
    // The entry names its unit by MAC address, so the address has to come from the device that was
    // found.
    std::copy(pcDevice->m_cMACAddress.begin(), pcDevice->m_cMACAddress.end(), achEntry.begin());
    // The channel, counted with the four inputs: 6 is output 3.
    achEntry[14] = 6;
    achItem.insert(achItem.end(), achEntry.begin(), achEntry.end());
    // Both words go out low byte first. -1500 is 0xFFFFFA24 as an unsigned number, so its bytes
    // are 24, FA, FF, FF.
    for (const uint32_t ulWord : {static_cast<uint32_t>(-1500), 0u})
        for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
            achItem.push_back(static_cast<uint8_t>(ulWord >> (8 * ulByte)));
    vSendWallPanelItem(achItem);

    const CControlMessage cLevel(
        CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), 6, CMokDevice::OBJECT_GAIN, 0, 0, 0));
    EXPECT_TRUE(bProcessEventsUntil([&] { return cCore().cGetControlValue(cLevel).m_lValue2 == -1500; }));
}

TEST_F(MokDeviceShellTest, APresetRecalledFromAWallPanelEndsBypassAllEQInTheEditor)
{
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    // Preset 0 has to exist on the unit before the wall panel can recall it.
    pcDevice->vStorePreset(0);
    // "Bypass All EQ" of output 1, as its button in the editor switches it on.
    const auto lDevice = static_cast<int32_t>(pcDevice->m_ulDeviceID);
    // Channel 4 is output 1. Object -1 stands where an edit would name a block, as the command
    // concerns the channel as a whole.
    const CControlMessage cBypassAll(CControlBinding(lDevice, 4, -1, CMokDevice::COMMAND_BYPASS_ALL_EQ, 0, 0));
    vEdit(*pcDevice, 4, -1, CMokDevice::COMMAND_BYPASS_ALL_EQ, 0, VALUE_FLAG, 1);
    // The switch shows on at once, without events being processed. This also makes sure that the 0
    // waited for at the end is a real change.
    ASSERT_EQ(cCore().cGetControlValue(cBypassAll).m_lValue, 1);
    // The bypass has to be sent in full before the recall, or its records could mix with the
    // recalled settings.
    ASSERT_TRUE(bProcessEventsUntil([&] { return bDeviceIdle(*pcDevice); }));

    // The item recalls the first preset of the Mok unit: {word, type 1, name, count, entries of MAC and preset}.
    std::vector<uint8_t> achItem(72, 0);
    // This kind of item has no 12 extra bytes after the name, so the count stands at 4 + 4 + 60 =
    // 68 and the entries start at 72.
    achItem[4] = 1;
    achItem[68] = 1;
    achItem.insert(achItem.end(), pcDevice->m_cMACAddress.begin(), pcDevice->m_cMACAddress.end());
    // Four zero bytes after the MAC address: preset index 0, the first preset.
    achItem.insert(achItem.end(), 4, 0);
    vSendWallPanelItem(achItem);

    // The bands are the recalled preset's own: the switch shows off, and a later press bypasses them afresh.
    EXPECT_TRUE(bProcessEventsUntil([&] { return cCore().cGetControlValue(cBypassAll).m_lValue == 0; }));
    EXPECT_EQ(pcDevice->ulGetCurrentPreset(), 0u);
}

TEST_F(MokDeviceShellTest, ThePresetFileButtonsSaveAFileThatLoadsBackOntoTheUnit)
{
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    QWidget& cButtons = cShowButtons(*pcDevice, {OPEN_PRESET_FILE, SAVE_PRESET_FILE});
    // A copy taken before anything is saved or changed, and the yardstick for the comparison at
    // the end.
    const CSimMokImage::CSettingsSet cRead = cUnit.cImage().cSet(0);
    const std::string strFile = strMakeTestFolder("mokshell") + "/Stage.mokpre";
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cButtons, m_pcButtons->cButton(SAVE_PRESET_FILE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strFile); }));

    // The unit's settings change behind the program's back; the file puts them back.
    CSimMokImage cChanged = cUnit.cImage();
    // Memory info and section 2 are both cleared, so the last wait cannot succeed unless opening
    // the file restores them. The section keeps its length and loses only its content.
    cChanged.cSet(0).m_achMemoryInfo.fill(0);
    cChanged.cSet(0).m_cSections[2].assign(cChanged.cSet(0).m_cSections[2].size(), 0);
    cUnit.vSetImage(cChanged);
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cButtons, m_pcButtons->cButton(OPEN_PRESET_FILE));
    EXPECT_TRUE(bProcessEventsUntil(
        [&]
        {
            // All sections are compared, not just the cleared one, so a file that spoiled another
            // section would fail as well.
            const CSimMokImage::CSettingsSet cNow = cUnit.cImage().cSet(0);
            return cNow.m_achMemoryInfo == cRead.m_achMemoryInfo && cNow.m_cSections == cRead.m_cSections;
        }));
}

TEST_F(MokDeviceShellTest, ARatioTheUnitReportsOutOfRangeIsHeldAndThePresetFileSavedWithItOpensAgain)
{
    constexpr uint32_t RATIO_IN_INPUT_RECORD = CSimMokImage::GAIN_SLOT + 16;
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    {
        std::unique_ptr<CDevice> pcScratch = cCore().pcCreateDevice(MOK_TYPE, 0, "", "");
        ByteVector vecInput = vecMokWholeChannel(dynamic_cast<CMokDevice&>(*pcScratch), 1);
        // 40 lies above the block's range, and the program is to hold it to 16.
        const ByteVector vecRatio = CByteBuilder().cAddInt32(40);
        std::copy(vecRatio.begin(), vecRatio.end(), vecInput.begin() + RATIO_IN_INPUT_RECORD);
        cUnit.vSetChannelRecord(1, vecInput);
    }
    // The same ratio has two places: GAIN_SLOT + 16 in the channel record, and GAIN_SLOT + 12
    // within an input's part of section 0. One INPUT_LEVELS_STRIDE leads to channel 1.
    const size_t ulRatioInSection = CSimMokImage::INPUT_LEVELS_STRIDE + CSimMokImage::GAIN_SLOT + 12;
    const auto fnUnitRatio = [&]
    {
        int32_t lRatio = 0;
        std::memcpy(&lRatio, cUnit.cImage().cSet(0).m_cSections[0].data() + ulRatioInSection, 4);
        return lRatio;
    };
    // Noted before the program goes online, to be compared after the read.
    const int32_t lUnitRatio = fnUnitRatio();
    // If the unit held 16 already, a held value written back to it would go unnoticed in the check
    // after the read.
    ASSERT_NE(lUnitRatio, 16);
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    auto fnRatio = [pcDevice]
    {
        CDeviceLock cLock(pcDevice->m_cMutex);
        return pcDevice
            ->cGetParameter(CControlMessage(CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), 1,
                                                            CMokDevice::OBJECT_COMPRESSOR, 1, 0, 0)))
            .m_lValue;
    };
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnRatio() == 16; })) << "ratio " << fnRatio();
    // Nothing goes to the unit on the strength of its report.
    ASSERT_TRUE(bProcessEventsUntil([&] { return bDeviceIdle(*pcDevice); }));
    // The program shows 16 while the unit keeps what it had, so holding the value has sent
    // nothing.
    EXPECT_EQ(fnUnitRatio(), lUnitRatio);

    // Any alert while the file is saved and opened again is a failure.
    const CAlertWatch cAlerts;
    QWidget& cButtons = cShowButtons(*pcDevice, {OPEN_PRESET_FILE, SAVE_PRESET_FILE});
    const std::string strFile = strMakeTestFolder("mokshell") + "/Held.mokpre";
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cButtons, m_pcButtons->cButton(SAVE_PRESET_FILE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strFile); }));

    // The unit's ratio changes behind the program's back; the file the user opens puts the held one on it.
    CSimMokImage cChanged = cUnit.cImage();
    // 2 differs from 16, so a 16 on the unit afterwards must come from the file. It also shows
    // that the file carries the held ratio and not the one the unit reported.
    const ByteVector vecTwo = CByteBuilder().cAddInt32(2);
    std::copy(vecTwo.begin(), vecTwo.end(), cChanged.cSet(0).m_cSections[0].begin() + ulRatioInSection);
    cUnit.vSetImage(cChanged);
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cButtons, m_pcButtons->cButton(OPEN_PRESET_FILE));
    EXPECT_TRUE(bProcessEventsUntil([&] { return fnUnitRatio() == 16 && bDeviceIdle(*pcDevice); }));
    // An empty text means that neither saving nor opening brought up an alert.
    EXPECT_EQ(cAlerts.strSeen(), "");
}

TEST_F(MokDeviceShellTest, AnOutputIsSavedLoadedCopiedAndPastedThroughTheChannelMenu)
{
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    // Gives output 1 a delay that the other outputs do not have, so that each later 4100 can be
    // traced back to it.
    vEdit(*pcDevice, 4, CMokDevice::OBJECT_DELAY, 0, 0, VALUE_DELAY, 4100);
    const auto fnDelay = [&](int32_t lChannel)
    {
        return pcDevice
            ->cGetParameter(CControlMessage(CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), lChannel,
                                                            CMokDevice::OBJECT_DELAY, 0, 0, 0)))
            .m_lValue;
    };
    // Opens the channel's menu, picks the entry with this text and returns the entries the menu
    // showed.
    const auto fnPick = [&](uint32_t ulChannel, const QString& strEntry)
    { return cPickPopupEntry([&] { pcDevice->vShowChannelContextMenu(ulChannel, {}); }, strEntry); };

    const std::string strFile = strMakeTestFolder("mokmenu") + "/Sub.mokopc";
    vWhenModalShown(fnEndFilePanel(strFile));
    // The empty string is the separator. No paste entry is listed yet, as nothing has been copied.
    EXPECT_EQ(fnPick(4, "Save Output Channel Settings"),
              (QStringList{"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel",
                           "Copy Device"}));
    vWhenModalShown(fnEndFilePanel(strFile));
    // Loaded into output 7 rather than the output it was saved from, so its 4100 can only come
    // from the file.
    fnPick(10, "Load Output Channel Settings");
    EXPECT_EQ(fnDelay(10), 4100);

    // Lets the traffic of the load finish, so that the idle device waited for below belongs to the
    // paste.
    ASSERT_TRUE(bProcessEventsUntil([&] { return bDeviceIdle(*pcDevice); }));

    // The paste sends the outputs' sections: the unit's delays of outputs 1 and 6 agree, and differ from output 2's.
    fnPick(4, "Copy Output Channel");
    fnPick(9, "Paste Output Channel");
    EXPECT_EQ(fnDelay(9), 4100);
    // Slots are counted by device channel, inputs included, so channel 9 is nine slots past
    // DELAYS_OFFSET. The slots are compared as raw bytes, which spares the test from knowing how
    // the unit codes a delay.
    const auto fnUnitDelay = [&](uint32_t ulChannel)
    {
        // A local copy, because both iterators below have to come from one and the same vector.
        const std::vector<uint8_t> achSection = cUnit.cImage().cSet(0).m_cSections[2];
        const size_t ulAt = CSimMokImage::DELAYS_OFFSET + ulChannel * CSimMokImage::DELAY_SLOT;
        return std::vector<uint8_t>(achSection.begin() + static_cast<std::ptrdiff_t>(ulAt),
                                    achSection.begin() + static_cast<std::ptrdiff_t>(ulAt + CSimMokImage::DELAY_SLOT));
    };
    EXPECT_TRUE(bProcessEventsUntil([&] { return bDeviceIdle(*pcDevice) && fnUnitDelay(9) == fnUnitDelay(4); }));
    // Without this check the comparison above would also pass if every slot held the same bytes.
    EXPECT_NE(fnUnitDelay(9), fnUnitDelay(5));
}

TEST_F(MokDeviceShellTest, TheRoutingWizardSetsTheModeLinksAndNamesOfTheUnit)
{
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    vWhenModalShown(
        [](QWidget* pcWindow)
        {
            auto* pcWizard = qobject_cast<RoutingWizardWindowController*>(pcWindow);
            ASSERT_NE(pcWizard, nullptr);
            pcWizard->pcGetModeButton(3)->click();
            pcWizard->pcGetApplyXoverBox()->click();
            pcWizard->pcGetAutoNamingBox()->click();
            // The click on OK is queued, so this handler returns before the window closes.
            QMetaObject::invokeMethod(pcFindButton(pcWizard, "OK"), "click", Qt::QueuedConnection);
        });
    // Returns only when the wizard has closed, so its results can be checked without waiting.
    pcDevice->vRunRoutingWizard();
    EXPECT_FALSE(pcDevice->m_bRoutingWizardActive);
    EXPECT_EQ(pcDevice->cGetRoutingWizardSetup().ulRoutingMode, 3u);
    const auto fnUnitName = [&](uint32_t ulChannel)
    {
        // The channel names follow 64 bytes into the memory info, 12 bytes each: channel 4 starts
        // at 64 + 48 = 112 and channel 1 at 76.
        const CSimMokImage cImage = cUnit.cImage();
        return std::string(reinterpret_cast<const char*>(cImage.cSet(0).m_achMemoryInfo.data()) + 64 + 12 * ulChannel);
    };
    EXPECT_TRUE(bProcessEventsUntil([&] { return fnUnitName(4) == "Left LF" && bDeviceIdle(*pcDevice); }));
    EXPECT_EQ(fnUnitName(1), "In Right");
}

TEST_F(MokDeviceShellTest, AModuleChosenInTheLibraryIsAssignedConfirmedAndLoadedIntoTheUnit)
{
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    QString strQuestion;
    // First the module's channel is given to output 4, then the warning about overwriting is
    // confirmed. The handlers have to stand in this order.
    vWhenModalsShown({fnAssignFirstModuleChannel("Channel 4"), fnEndMessageBox("OK", nullptr, &strQuestion)});
    // The library view's double click on a module sends its data line with the library-entry command.
    CControlMessage cEntry(CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), -1, 0, LIBRARY_ENTRY, 0, 0));
    cEntry.vSetText(cEntry, CXPString(strDataLine(ModuleSpec())));
    std::vector<CXPRect> cRects;
    cCore().vHandleControlMessage(cEntry, cRects, nullptr, true, false, true);
    // Output 4 takes the module channel's name, here and on the unit.
    const auto fnUnitName = [&]
    {
        // "Channel 4" counts the outputs from 1, which makes it device channel 7, and its name
        // starts at 64 + 12 * 7 = 148.
        const CSimMokImage cImage = cUnit.cImage();
        return std::string(reinterpret_cast<const char*>(cImage.cSet(0).m_achMemoryInfo.data()) + 64 + 12 * 7);
    };
    EXPECT_TRUE(bProcessEventsUntil([&] { return fnUnitName() == "Output 1" && bDeviceIdle(*pcDevice); }));
    // "Output 1" is the name of the module's channel and has nothing to do with the device's own
    // first output.
    EXPECT_EQ(pcDevice->strGetChannelName(7).strGetString(), "Output 1");
    // The warning lists just the one output that was assigned.
    EXPECT_EQ(strQuestion.toStdString(),
              "Loading this module will overwrite any changes made to the following output channels:\nChannel 4\n");
}

TEST_F(MokDeviceShellTest, AGraphicEQBandEditedOnlineComesBackFromTheUnitOverAnOfflineChangeUnderItsFactoryNames)
{
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    // The fifth argument is the band, here index 5, on the second input.
    const CControlBinding cBand(static_cast<int32_t>(pcDevice->m_ulDeviceID), 1, CMokDevice::OBJECT_GEQ, 0, 5, 0);
    auto fnValue = [this, &cBand] { return cCore().cGetControlValue(CControlMessage(cBand)).m_lValue2; };
    // The band's fader as the editor sends it.
    auto fnEdit = [this, &cBand](int32_t lGain)
    {
        CControlMessage cEdit(cBand);
        cEdit.m_lValueKind = VALUE_GAIN;
        cEdit.m_lValue2 = lGain;
        std::vector<CXPRect> cRects;
        cCore().vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
    };
    fnEdit(-450);
    EXPECT_EQ(fnValue(), -450);
    ASSERT_TRUE(bProcessEventsUntil([pcDevice] { return bDeviceIdle(*pcDevice); }));
    // The same toolbar command works both ways: with the program online, it takes it offline.
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_FALSE(cCore().bIsOnline());
    // Offline, the edit changes only the document, so the program now has 300 while the unit still
    // has -450.
    fnEdit(300);
    EXPECT_EQ(fnValue(), 300);

    bool bAsked = false;
    vWhenModalShown(
        [&bAsked](QWidget* pcDialog)
        {
            // The choice is looked up by its text, and bAsked is set only when it is found. A
            // window that did not offer it fails the test, which could otherwise go on with some
            // other choice.
            for (QRadioButton* pcChoice : pcDialog->findChildren<QRadioButton*>())
                if (pcChoice->text() == "Get the settings from the devices")
                {
                    pcChoice->click();
                    bAsked = true;
                }
            pcFindButton(pcDialog, "Go Online")->click();
        });
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    // The click above returns once the window has been answered, so the flag is settled by now.
    // pcDevice is still used from here on: the device is kept while the program is offline.
    ASSERT_TRUE(bAsked);
    // The unit kept the online edit, and the read gives it back over the document's own value.
    EXPECT_TRUE(bProcessEventsUntil([&] { return pcDevice->m_bOnline && bDeviceIdle(*pcDevice) && fnValue() == -450; }))
        << fnValue();
    // The unit's channel names are those a new device of its model is given, none of them empty.
    const std::unique_ptr<CDevice> pcNew = cCore().pcCreateDevice(MOK_TYPE, 0, "", "");
    for (uint32_t ulChannel = 0; ulChannel < pcNew->ulGetMaxChannels(); ++ulChannel)
    {
        // Tested apart from the comparison, because two empty names would also be equal.
        EXPECT_FALSE(pcDevice->strGetChannelName(ulChannel).strGetString().empty()) << ulChannel;
        EXPECT_EQ(pcDevice->strGetChannelName(ulChannel).strGetString(),
                  pcNew->strGetChannelName(ulChannel).strGetString());
    }
}
