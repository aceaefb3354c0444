/*
 * Edits an offline Vyb panel through numbered parameter codes and checks the stored settings, the
 * values read back and the messages left waiting for the panel. Edits pass through vApply, which
 * holds the device while the parameter is set and afterwards runs the scripted queue. The outgoing
 * queue keeps growing until vecTakeIDs empties it, so the tests call that before a step whose
 * messages they want to see alone. Scripted window services stand in for the user: they supply PIN
 * answers and record alerts, PIN dialogs and colour panels.
 */
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CDeviceMutex.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devices/wallpanels/VybTexts.h"
#include "devices/wallpanels/WallPanelMacs.h"
#include "panels/wallpanels/CVybControlPanel.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// A Vyb panel of the document, offline, edited through its parameter codes as the editor binds them.
class CVybDeviceCommandsTest : public testing::Test
{
protected:
    // The plain pointer is taken before ownership moves to the core, and stays valid as long as
    // the core keeps the device. The cast gives null if the type code made another kind of device.
    void SetUp() override
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(406, 0, "", "");
        m_pcDevice = dynamic_cast<CVybDevice*>(pcDevice.get());
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
    }

    // The value goes into both value fields, because parameters differ in which one they use: the
    // gain limits below are read back from m_lValue2, most others from m_lValue.
    CControlMessage cMessage(int32_t lCode, int32_t lValue = 0, int32_t lIndex = 0, int32_t lSubIndex = 0)
    {
        CControlMessage cEdit(
            CControlBinding(static_cast<int32_t>(m_pcDevice->m_ulDeviceID), -1, 0, lCode, lIndex, lSubIndex));
        cEdit.m_lValue = lValue;
        cEdit.m_lValue2 = lValue;
        return cEdit;
    }
    // As the dispatcher does: the device held while it takes the edit, then the work deferred behind it run.
    void vApply(const CControlMessage& cEdit)
    {
        {
            // The inner block releases the device before the deferred work runs, so that work does
            // not start with the lock still held here.
            CDeviceLock cLock(m_pcDevice->m_cMutex);
            m_pcDevice->vSetParameter(cEdit, true, false);
        }
        m_cServices.cQueue().ulRunPending();
    }
    void vSet(int32_t lCode, int32_t lValue = 0, int32_t lIndex = 0, int32_t lSubIndex = 0)
    {
        vApply(cMessage(lCode, lValue, lIndex, lSubIndex));
    }
    void vSetText(int32_t lCode, const std::string& strText, int32_t lIndex = 0, int32_t lSubIndex = 0)
    {
        CControlMessage cEdit = cMessage(lCode, 0, lIndex, lSubIndex);
        cEdit.m_strText = strText;
        vApply(cEdit);
    }
    // A code that does not apply to the selected pane comes back with m_lParameter 0, which is how
    // the tests tell "no answer" from a value of 0.
    CControlMessage cGet(int32_t lCode, int32_t lIndex = 0, int32_t lSubIndex = 0)
    {
        return m_pcDevice->cGetParameter(cMessage(lCode, 0, lIndex, lSubIndex));
    }
    // Gives the waiting message IDs in sending order and empties the queue. Tests also call it for
    // the emptying alone, to drop what their preparation queued.
    std::vector<uint32_t> vecTakeIDs()
    {
        std::vector<uint32_t> vecIDs;
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        for (const auto& pcMessage : m_pcDevice->m_cMessageQueue)
            vecIDs.push_back(pcMessage->m_ulMessageID);
        m_pcDevice->m_cMessageQueue.clear();
        return vecIDs;
    }
    // The cast is to a reference, so a selected pane of another kind throws std::bad_cast and
    // fails the test instead of giving a null pointer.
    template <typename T> T& cSelected() { return dynamic_cast<T&>(*m_pcDevice->pcGetSelectedPane()); }

    // Members are built in this order and destroyed in reverse, so the scripted services are in
    // place before the core is built and outlive it.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CVybDevice* m_pcDevice = nullptr;
};
} // namespace

TEST_F(CVybDeviceCommandsTest, DisplayAndClockSettingsAreHeldToTheirLimits)
{
    // lQueried is what the code reads back after lValue is set. For code 89 the rows give both
    // ends of the range: 3300000 comes down to 3277696 and 1000 goes up to 3275889. For code 99,
    // the value 1 reads back as 1 but 2 reads as 0.
    const struct
    {
        int32_t lCode;
        int32_t lValue;
        int32_t lQueried;
    } acCases[] = {
        {28, 500, 120},         {28, 30, 30},        {29, 0, 1},    {29, 500, 120}, {101, 200, 120},
        {89, 3300000, 3277696}, {89, 1000, 3275889}, {100, 14, 14}, {99, 1, 1},     {99, 2, 0},
    };
    for (const auto& cCase : acCases)
    {
        vSet(cCase.lCode, cCase.lValue);
        EXPECT_EQ(cGet(cCase.lCode).m_lValue, cCase.lQueried) << cCase.lCode << " " << cCase.lValue;
    }
    // Each change replaces the display settings still waiting; the clock frequency is sent only by "Set RTC Freq".
    EXPECT_EQ(vecTakeIDs(), (std::vector<uint32_t>{SET_DISPLAY_SETTINGS}));
    vSet(88);
    EXPECT_EQ(vecTakeIDs(), (std::vector<uint32_t>{SET_RTC_FREQUENCY}));
    // The stored orientation does not follow the order of the codes: 58 gives 1, 60 gives 2 and 59
    // gives 0.
    for (const auto& [lCode, lOrientation] : {std::pair{58, 1}, {60, 2}, {59, 0}})
    {
        vSet(lCode, 1);
        EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ulGetWord(VybDeviceInfo::ORIENTATION), static_cast<uint32_t>(lOrientation));
        EXPECT_EQ(cGet(lCode).m_lValue, 1);
    }
    // A name of 50 characters is stored whole, while one of 51 is cut to 49.
    vSetText(0, std::string(50, 'a'));
    EXPECT_EQ(m_pcDevice->m_strName.strGetString().size(), 50u);
    vSetText(0, std::string(51, 'a'));
    EXPECT_EQ(cGet(0).m_strText.strGetString(), std::string(49, 'a'));
}

TEST_F(CVybDeviceCommandsTest, GainPanesKeepTheirLimitsAndFlags)
{
    // Adding a gain to a pane of another kind does nothing at all: no pane goes to the panel.
    m_pcDevice->vAddPage(3);
    // Drops the messages queued by adding the page, so the empty queue below speaks for code 18
    // alone.
    vecTakeIDs();
    vSet(18);
    EXPECT_TRUE(vecTakeIDs().empty());
    m_pcDevice->vAddPage(4);
    auto& cPane = cSelected<CVybGainChangeItemData>();
    const CControlMessage cEmpty;
    // With no targets on the pane the limits run from -3000 to 1500: 2000 is stored as 1500 and
    // -5000 as -3000.
    vSet(20, 2000);
    EXPECT_EQ(cGet(20).m_lValue2, 1500);
    vSet(21, -5000);
    EXPECT_EQ(cGet(21).m_lValue2, -3000);
    // The minimum is -3000 by now, so this would make both limits equal; the old maximum of 1500
    // stays.
    vSet(20, -3000);
    EXPECT_EQ(cPane.m_cSettings.m_lMaximum, 1500);
    // A target can lower the ceiling: with this one, of type 201 and object 12, a maximum of 600
    // is stored as 0 although 1500 was allowed before.
    cPane.m_vGains.push_back(CGainTarget{MAC_C, 201, 12, 1, 2, 0, 0});
    vSet(20, 600);
    EXPECT_EQ(cPane.m_cSettings.m_lMaximum, 0);
    EXPECT_EQ(cGet(32).m_lValue, 50);
    // An increment of 0 is read back as 10, not as 0; the 50 above is what a new pane starts with.
    cPane.m_cSettings.m_lIncrement = 0;
    EXPECT_EQ(cGet(32).m_lValue, 10);
    // A box's non-zero value sets its bit and 0 clears it, however often either comes.
    for (const int32_t lCode : {33, 34})
        for (const auto& [lValue, lShown] : {std::pair{0, 0}, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {2, 1}})
        {
            SCOPED_TRACE(lCode);
            vSet(lCode, lValue);
            EXPECT_EQ(cGet(lCode).m_lValue, lShown);
        }
    // Both loops end on the value 2, so both bits are set here. Clearing code 34 leaves 1, which
    // is therefore the bit of code 33.
    vSet(34, 0);
    EXPECT_EQ(cPane.m_cSettings.m_lFlags, 1);
    // Codes of another kind leave the pane alone and answer nothing.
    vSet(105, 77);
    EXPECT_EQ(cGet(105).m_lParameter, 0);
    EXPECT_EQ(cGet(26).m_lParameter, 0);
}

TEST_F(CVybDeviceCommandsTest, PagesAndUsersKeepTheirAccessBitsInStep)
{
    for (const uint32_t ulTag : {3u, 4u, 5u})
        m_pcDevice->vAddPage(ulTag);
    // A table entry packs three things: the pane's slot in the top byte, one access bit per user
    // from bit 8 upwards, and the pane's type in the low byte. Here 0x02000003 means slot 2, no
    // users, type 3. The types differ from the tags given to vAddPage: tags 3, 4, 5 and 63 give
    // types 1, 2, 3 and 5.
    EXPECT_EQ(m_pcDevice->m_aulPageTable[2], 0x02000003u);
    // Without a user in the selected slot, deleting one changes no access bit and sends nothing.
    m_pcDevice->m_aulPageTable[2] |= 0x200u;
    vecTakeIDs();
    vSet(52);
    EXPECT_EQ(m_pcDevice->m_aulPageTable[2], 0x02000203u);
    EXPECT_TRUE(vecTakeIDs().empty());
    // Takes the stray access bit away again, so that the user tests below start from a table that
    // matches having no users.
    m_pcDevice->m_aulPageTable[2] = 0x02000003u;
    vSet(51);
    vSet(51);
    vSet(51);
    // Three new users each received access to the existing page: bits 8, 9 and 10 make 0x700, on
    // top of type 1 in slot 0.
    EXPECT_EQ(m_pcDevice->m_aulPageTable[0], 0x00000701u);
    // Only the third user may use page 1.
    vSet(62, 0, 1, 0);
    vSet(62, 0, 1, 1);
    // Deletes the middle user. The bits of the users behind it must move down with them: page 0
    // goes from 111 to 11 (0x300), and page 1, open to the third user alone, goes from 100 to 10
    // (0x200). Without the shift, access would pass to the wrong user.
    vSet(55, 1);
    vSet(52);
    EXPECT_EQ(m_pcDevice->ulGetNumUsers(), 2u);
    EXPECT_EQ(cGet(55).m_lValue, 0);
    EXPECT_EQ(m_pcDevice->m_aulPageTable[0], 0x00000301u);
    EXPECT_EQ(m_pcDevice->m_aulPageTable[1], 0x01000202u);
    // A new pane goes to the end in the first free slot, open to every user.
    vSet(9, 1);
    vSet(6);
    EXPECT_EQ(cGet(10).m_lValue, 2);
    EXPECT_EQ(cGet(9).m_lValue, 1);
    m_pcDevice->vAddPage(63);
    // The freed slot 1 is used again, 0x300 opens the pane to both remaining users, and 5 is its
    // type.
    EXPECT_EQ(m_pcDevice->m_aulPageTable[2], 0x01000305u);
    EXPECT_EQ(cGet(9).m_lValue, 2);
    vecTakeIDs();
    // Moves the selected page to position 0. The order of pages is held in the table and not in
    // the slots, so the table is sent and no pane is.
    vSet(49, 0);
    EXPECT_EQ(m_pcDevice->m_aulPageTable[0], 0x01000305u);
    EXPECT_EQ(vecTakeIDs(), (std::vector<uint32_t>{SET_PAGE_INFO}));
    // Deleting the last page selects the one before it and sends only the page table.
    vSet(9, 2);
    vSet(6);
    EXPECT_EQ(cGet(9).m_lValue, 1);
    EXPECT_EQ(vecTakeIDs(), (std::vector<uint32_t>{SET_PAGE_INFO}));
    // Two pages are left, so 98 more fill the table to 100. The page after that must be refused
    // with a single alert.
    for (uint32_t i = 0; i < 98; ++i)
        m_pcDevice->vAddPage(3);
    m_pcDevice->vAddPage(4);
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative, "Maximum number of Vyb pages is 100");
    // Leading blanks are skipped and reading stops at the first character that is no digit, so
    // this gives -7. Text that does not start with a number, as in "x7", keeps the old PIN.
    vSetText(61, "  -7x");
    EXPECT_EQ(m_pcDevice->m_acUsers[0]->m_lPin, -7);
    vSetText(61, "x7");
    EXPECT_EQ(m_pcDevice->m_acUsers[0]->m_lPin, -7);
}

TEST_F(CVybDeviceCommandsTest, IPCommandAndVekTextsAreReadAndShownInTheirForms)
{
    m_pcDevice->vAddPage(63);
    const auto& cCommand = cSelected<CVybIPCommandItemData>().m_acCommands[1];
    // In this form the text is pairs of hex digits. It is shown again in capitals with a blank
    // after each byte, the last one too.
    vSetText(68, "01 0a FF", 1);
    EXPECT_EQ(cCommand.m_lCommandLength, 3);
    EXPECT_EQ(cGet(68, 1).m_strText.strGetString(), "01 0A FF ");
    // A pair that is not wholly hex is left out, so "0G 12" stores the single byte 0x12.
    vSetText(68, "0G 12", 1);
    EXPECT_EQ(cGet(68, 1).m_strText.strGetString(), "12 ");
    // Code 65 set to 1 switches the command to plain text. A written \\r or \\n is then stored as
    // one control byte, which makes this four bytes, and is spelled out again when shown.
    vSet(65, 1, 1);
    vSetText(68, "ON\\r\\n", 1);
    EXPECT_EQ(std::string(cCommand.m_achCommand.begin(), cCommand.m_achCommand.begin() + 4), "ON\r\n");
    EXPECT_EQ(cGet(68, 1).m_strText.strGetString(), "ON\\r\\n");
    // The text field, code 68, is disabled until code 64 is set to 0 for the same command. The
    // edits above went through all the same, as vApply does not ask whether a parameter is
    // enabled.
    EXPECT_TRUE(m_pcDevice->bIsParameterEnabled(cMessage(64, 0, 1)));
    EXPECT_FALSE(m_pcDevice->bIsParameterEnabled(cMessage(68, 0, 1)));
    vSet(64, 0, 1);
    EXPECT_TRUE(m_pcDevice->bIsParameterEnabled(cMessage(68, 0, 1)));
    vSet(66, 0x0A000001, 7);
    EXPECT_EQ(cGet(66, 7).m_lParameter, 0);

    m_pcDevice->vAddPage(103);
    auto& cVek = cSelected<CVybVekGainChangeItemData>();
    cVek.m_vChannels.resize(1);
    // The address comes as one word with its first number in the top byte: C0, A8, 00 and 0A are
    // 192, 168, 0 and 10. Sub-index 0 is the channel's IP address and sub-index 1 its MAC.
    vSet(120, static_cast<int32_t>(0xC0A8000A), 0, 0);
    EXPECT_EQ(cGet(116, 0, 0).m_strText.strGetString(), "192:168:0:10");
    EXPECT_EQ(static_cast<uint32_t>(cGet(120, 0, 0).m_lValue), 0xC0A8000Au);
    // A channel is reached by IP address or by MAC. An all-zero MAC leaves the IP address as it
    // was, while setting a real one, as below, resets the address to zeros.
    vSetText(120, "00:00:00:00:00:00", 0, 1);
    EXPECT_EQ(cVek.m_vChannels[0].m_cIPAddress, (IPv4Address{192, 168, 0, 10}));
    // Dashes serve as separators too, and the last part is read up to its first character that is
    // not hex, so "2G" becomes 02.
    vSetText(120, "00-1b-50-00-00-2G", 0, 1);
    EXPECT_EQ(cGet(116, 0, 1).m_strText.strGetString(), "00:1B:50:00:00:02");
    vSetText(120, "00:1B:50:00:00:21", 0, 1);
    EXPECT_EQ(cVek.m_vChannels[0].m_cIPAddress, (IPv4Address{0, 0, 0, 0}));
    vSet(119, 1, 0, 3);
    EXPECT_EQ(cGet(119, 0, 3).m_lValue, 1);
    for (const int32_t lCode : {107, 108, 109})
        for (const auto& [lValue, lShown] : {std::pair{0, 0}, {1, 1}, {0, 0}, {0, 0}})
        {
            SCOPED_TRACE(lCode);
            vSet(lCode, lValue);
            EXPECT_EQ(cGet(lCode).m_lValue, lShown);
        }
    // The loop left all three boxes at 0, so the 4 below is the bit of code 109 alone.
    vSet(109, 1);
    EXPECT_EQ(cVek.m_lFlags, 4);

    m_pcDevice->vAddPage(104);
    // One state with one source: state 0 and source 0 exist, and other indexes lead nowhere.
    cSelected<CVybVekSourceSelectItemData>().m_vStates = {{"A", {CVekSourceTarget{}}}};
    vSetText(122, "Dante 3 + 4", 0, 3);
    EXPECT_EQ(cGet(121, 0, 3).m_strText.strGetString(), "Dante 3 + 4");
    // A text that matches no input name falls back to the first input, "Analog 1", instead of
    // keeping the old choice.
    vSetText(122, "Bass", 0, 3);
    EXPECT_EQ(cGet(121, 0, 3).m_strText.strGetString(), "Analog 1");
    // A column that holds nothing stores nothing, but the source still goes to the panel.
    vecTakeIDs();
    vSetText(122, "7", 0, 4);
    EXPECT_EQ(vecTakeIDs(), (std::vector<uint32_t>{STORE_PRESET}));
    // There is no state 3, so unlike the empty column above this sends nothing.
    vSetText(122, "7", 3, 2);
    EXPECT_TRUE(vecTakeIDs().empty());
    EXPECT_EQ(strVekInputName(30), "");
}

TEST_F(CVybDeviceCommandsTest, TimedPresetsAndNetworkSettingsAreEditedAndSent)
{
    // Selects timed preset 3, which the edits below then change without naming it. Code 84 can
    // also be read for a given preset by its index, as the query with index 3 shows.
    vSet(82, 3);
    vSet(84, 1);
    vSet(93, 1);
    vSet(90, 30);
    vSet(91, 15);
    // Codes 84 and 93 set one bit each, and together they make 0x05.
    EXPECT_EQ(m_pcDevice->m_acTimedPresets[3].m_ucScheduleFlags, 0x05);
    EXPECT_EQ(cGet(90).m_lValue, 23);
    EXPECT_EQ(cGet(91).m_lValue, 15);
    EXPECT_EQ(cGet(93).m_lValue, 1);
    EXPECT_EQ(cGet(84, 3).m_lValue, 1);
    const std::vector<uint32_t> vecIDs = vecTakeIDs();
    // Four edits follow the selection and each leaves a message of its own; these do not replace
    // one another as the display settings do. Selecting the preset sends nothing.
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), SET_TIMED_PRESET), 4);

    m_pcDevice->m_strIPAddress = "10.0.0.5";
    EXPECT_EQ(cGet(126).m_strText.strGetString(), "10.0.0.5");
    vSet(123, 1);
    EXPECT_EQ(static_cast<uint32_t>(cGet(126).m_lValue), 0x0A000005u);
    EXPECT_EQ(cGet(125).m_lValue, 16);
    EXPECT_FALSE(m_pcDevice->bIsParameterEnabled(cMessage(126)));
    vSet(124, 1);
    vSet(127);
    CByteBuilder cConfig;
    {
        // The payload pointer leads into a message that the queue owns, so the lock is held until
        // the bytes have been compared.
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        ASSERT_EQ(m_pcDevice->m_cMessageQueue.back()->m_ulMessageID, SET_IP_CONFIG);
        const uint8_t* pchPayload = m_pcDevice->m_cMessageQueue.back()->pchGetPayload();
        EXPECT_EQ(ByteVector(pchPayload, pchPayload + 6), ByteVector(6, 0));
    }
}

TEST_F(CVybDeviceCommandsTest, LockingAsksForAPinAndItsConfirmation)
{
    CScriptedWindowServices& cWindow = m_cServices.cWindow();
    // The answers have to be scripted before the edit that opens the dialogs. The low 16 bits of
    // an answer are the PIN, 0x04D2 being 1234, and a flag sits above them. The confirmation is
    // compared with the PIN part, so a plain 1234 matches.
    cWindow.vAnswerPinDialog("Enter PIN to lock device", {0x10004D2});
    cWindow.vAnswerPinDialog("Confirm PIN to lock device", {1234});
    vSet(30);
    EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ulGetLockWord(), 0x10004D2u);
    // The editor is laid out again and redrawn for its lock caption, and the toolbar too.
    const std::vector<uint32_t> vecEvents = cWindow.cEventCodes();
    for (const uint32_t ulEvent : {CORE_MESSAGE_REDRAW_DEVICE_PANEL, CORE_MESSAGE_REDRAW_TOOLBAR})
        EXPECT_NE(std::find(vecEvents.begin(), vecEvents.end(), ulEvent), vecEvents.end()) << ulEvent;
    // A wrong PIN leaves the panel locked. After the right one the PIN part of the lock word is 0,
    // while the flag 0x1000000 above it stays.
    cWindow.vAnswerPinDialog("Enter PIN to unlock device", {1235});
    vSet(30);
    EXPECT_TRUE(m_pcDevice->bIsLocked());
    cWindow.vAnswerPinDialog("Enter PIN to unlock device", {1234});
    vSet(30);
    EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ulGetLockWord(), 0x1000000u);
}

TEST_F(CVybDeviceCommandsTest, ALockedPanelOpensOnlyAfterItsPinWhichCountsWrongEntries)
{
    CScriptedWindowServices& cWindow = m_cServices.cWindow();
    const char* const pchPrompt = "Enter PIN to open control panel";
    // Hands over the alerts raised since the last call and clears them, so each entry below is
    // compared with its own alerts. An alert without informative text is represented by its
    // message.
    const auto fnAlerts = [&cWindow]
    {
        std::vector<std::string> cTexts;
        for (const CQuestion& cAlert : cWindow.m_cAlerts)
            cTexts.push_back(cAlert.strInformative.empty() ? cAlert.strMessage : cAlert.strInformative);
        cWindow.m_cAlerts.clear();
        return cTexts;
    };
    m_pcDevice->m_cMACAddress = MAC_C;
    // Unlocked, the editor opens unasked; Shift held shows the clock calibration.
    cWindow.m_bShiftKeyDown = true;
    EXPECT_TRUE(m_pcDevice->bCheckControlPanelPin());
    EXPECT_TRUE(m_pcDevice->m_bCalibrationShown);
    EXPECT_TRUE(cWindow.m_cPinDialogs.empty());

    // The lock word holds the PIN 2468 in its low 16 bits, with the bits 0x30000 above it. The
    // user enters 2468 alone.
    m_pcDevice->m_cDeviceInfo.vSetLockWord(0x30000 + 2468);
    cWindow.m_bShiftKeyDown = false;
    struct CEntry
    {
        int32_t lAnswer;
        bool bOpens;
        std::vector<std::string> cAlerts;
    };
    // Two wrong entries, then the right one clears the count: two more wrong entries do not lock PIN entry out,
    // a third in a row does.
    const std::vector<CEntry> cEntries{{-1, false, {}},
                                       {1357, false, {"Wrong PIN number"}},
                                       {1357, false, {"Wrong PIN number"}},
                                       {2468, true, {}},
                                       {1357, false, {"Wrong PIN number"}},
                                       {1357, false, {"Wrong PIN number"}},
                                       {1357, false, {"Wrong PIN number"}}};
    for (const CEntry& cEntry : cEntries)
    {
        cWindow.vAnswerPinDialog(pchPrompt, {cEntry.lAnswer});
        EXPECT_EQ(m_pcDevice->bCheckControlPanelPin(), cEntry.bOpens) << cEntry.lAnswer;
        EXPECT_EQ(fnAlerts(), cEntry.cAlerts) << cEntry.lAnswer;
    }
    // Shift was not held when the right PIN was entered, so the calibration shown by the earlier
    // opening is hidden again.
    EXPECT_FALSE(m_pcDevice->m_bCalibrationShown);
    // One dialog per entry. This stops the test early if there were none, as the first dialog is
    // read next.
    ASSERT_EQ(cWindow.m_cPinDialogs.size(), cEntries.size());
    EXPECT_EQ(cWindow.m_cPinDialogs[0].strLabel, pchPrompt);
    EXPECT_FALSE(cWindow.m_cPinDialogs[0].bShowRestrictedCPCheckbox ||
                 cWindow.m_cPinDialogs[0].bShowFrontPanelRecallCheck);

    // Locked out, the PIN is not asked at all.
    EXPECT_FALSE(m_pcDevice->bCheckControlPanelPin());
    EXPECT_EQ(fnAlerts(),
              std::vector<std::string>{"PIN entry timeout after 3 wrong attempts. Please try again in 5 minutes."});
    EXPECT_EQ(cWindow.m_cPinDialogs.size(), cEntries.size());
}

TEST_F(CVybDeviceCommandsTest, ACopiedPanelPastesOntoAnotherKeepingItsMAC)
{
    // Prepares something of each kind that is copied: two panes, a user, a display setting and a
    // timed preset. The firmware version and the lock are set as well, to show that they are not
    // carried over.
    m_pcDevice->vAddPage(3);
    m_pcDevice->vAddPage(4);
    cSelected<CVybGainChangeItemData>().m_vGains = {CGainTarget{MAC_C, 201, 0, 1, 0, 0, 0}};
    m_pcDevice->m_acUsers[0] = CRemoteFileUser{"Ann", 1111, 0};
    m_pcDevice->m_cDeviceInfo.vSetFirmwareVersion(10203004);
    m_pcDevice->m_cDeviceInfo.vSetLockWord(0x1234);
    m_pcDevice->m_cDeviceInfo.vSetWord(VybDeviceInfo::SCREENSAVER_TIMEOUT, 77);
    m_pcDevice->m_acTimedPresets[1].m_vPresets = {CPresetTarget{MAC_C, 2, 0}};
    m_pcDevice->vPasteSettings(CVybDevice::COPY_DEVICE, 0);

    std::unique_ptr<CDevice> pcOther = m_cCore.pcCreateDevice(405, 0, "", "");
    auto& cOther = dynamic_cast<CVybDevice&>(*pcOther);
    // Marks the second panel's own MAC, so that overwriting it would show.
    cOther.m_cDeviceInfo.vSetByte(VybDeviceInfo::MAC_OFFSET, 0x77);
    // Four pages and three presets are more than the copied panel has. A paste must replace them
    // and not merge: two pages and one preset have to remain.
    for (uint32_t i = 0; i < 4; ++i)
        cOther.vAddPage(5);
    cOther.m_acTimedPresets[1].m_vPresets.resize(3);
    {
        std::lock_guard cLock(cOther.m_cMutex);
        cOther.m_cMessageQueue.clear();
    }
    cOther.vPasteSettings(CVybDevice::PASTE_DEVICE, 0);
    // The display settings are pasted and sent; the panel's own firmware version and lock stay as it reports them.
    EXPECT_EQ(cOther.m_cDeviceInfo.cGetMAC()[0], 0x77);
    EXPECT_EQ(cOther.m_cDeviceInfo.ulGetWord(VybDeviceInfo::SCREENSAVER_TIMEOUT), 77u);
    EXPECT_EQ(cOther.ulGetFirmwareVersion(), 0u);
    EXPECT_FALSE(cOther.bIsLocked());
    EXPECT_EQ(cOther.ulGetNumPages(), 2u);
    EXPECT_EQ(cOther.m_apcPanes[2], nullptr);
    EXPECT_EQ(dynamic_cast<CVybGainChangeItemData&>(*cOther.m_apcPanes[1]).m_vGains.size(), 1u);
    EXPECT_EQ(cOther.m_acTimedPresets[1].m_vPresets.size(), 1u);
    EXPECT_EQ(cOther.m_acUsers[0]->m_lPin, 1111);
    std::vector<uint32_t> vecIDs;
    for (const auto& pcMessage : cOther.m_cMessageQueue)
        vecIDs.push_back(pcMessage->m_ulMessageID);
    // The page table goes last: the one sent after the panes is still waiting and is replaced.
    std::vector<uint32_t> vecExpected = {SET_DISPLAY_SETTINGS, STORE_PRESET, STORE_PRESET, SET_USER_INFO};
    // All ten timed presets are sent, not just the one that holds something.
    vecExpected.insert(vecExpected.end(), 10, SET_TIMED_PRESET);
    vecExpected.insert(vecExpected.end(), {SET_TIMED_PRESET_HEADER, SET_PAGE_INFO});
    EXPECT_EQ(vecIDs, vecExpected);
}

TEST_F(CVybDeviceCommandsTest, FlashFilesAreCheckedByHeaderAndChecksum)
{
    // Builds a flash file with an 80-byte header in 16-byte pieces, followed by patterned data.
    // The parameters allow one defect at a time: another section count, or a checksum off by
    // lChecksumError.
    const auto fnFile = [](uint32_t ulSections, int32_t lChecksumError, size_t ulDataBytes)
    {
        CByteBuilder cFile;
        cFile.cAddBytes({0, 0, 0x00, 0x07});
        cFile.cAddBytes({static_cast<uint8_t>(ulSections >> 24), 0, 0, static_cast<uint8_t>(ulSections)});
        cFile.cAddRepeated(8, 0);
        cFile.cAddBytes({0xfe, 0xfe, 0x02, 0x00, 0x00, 0x00, 0x06, 0x00}).cAddRepeated(8, 0);
        cFile.cAddBytes({0xff, 0x01, 0x00, 0x01}).cAddRepeated(12, 0);
        cFile.cAddBytes({0xfd, 0xfd, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01}).cAddRepeated(8, 0);
        cFile.cAddBytes({0xf4, 0x10, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02}).cAddRepeated(8, 0);
        for (size_t i = 0; i < ulDataBytes; ++i)
            cFile.cAddByte(static_cast<uint8_t>(i * 7 + 1));
        ByteVector vecFile = cFile.vecGetBytes();
        uint32_t ulSum = 0;
        // The sum leaves out the first 16 bytes, since the checksum itself is stored there. A last
        // word that is not full is filled with zeros: with 103 data bytes the file has 183 bytes,
        // 167 of them are summed, and 3 remain for the last word.
        for (size_t i = 16; i < vecFile.size(); i += 4)
        {
            uint32_t ulWord = 0;
            std::memcpy(&ulWord, vecFile.data() + i, std::min<size_t>(4, vecFile.size() - i));
            ulSum += ulWord;
        }
        ulSum += static_cast<uint32_t>(lChecksumError);
        // The sum is stored in bytes 12 to 15 with its highest byte first, by shifts of 24, 16, 8
        // and 0.
        for (int i = 0; i < 4; ++i)
            vecFile[12 + static_cast<size_t>(i)] = static_cast<uint8_t>(ulSum >> (24 - 8 * i));
        return std::string(vecFile.begin(), vecFile.end());
    };
    // A null refusal means that the file must be accepted. The short file is cut at 79 bytes, one
    // less than the header needs.
    const struct
    {
        const char* pchName;
        std::string strFile;
        const char* pchRefusal;
    } acCases[] = {
        {"a whole file", fnFile(5, 0, 103), nullptr},
        {"a checksum one too many", fnFile(5, 1, 103), "EVE flash data file checksum mismatch. Aborting."},
        {"four sections", fnFile(4, 0, 8), "EVE flash data file header invalid. Aborting."},
        {"shorter than its header", fnFile(5, 0, 0).substr(0, 79), "EVE flash data file header invalid. Aborting."},
    };
    for (const auto& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        m_cServices.cWindow().m_cAlerts.clear();
        std::istringstream cFile(cCase.strFile);
        EXPECT_EQ(CVybDevice::bCheckEveFlashFile(cFile), cCase.pchRefusal == nullptr);
        // The stream must be back at its start whatever the result, so that it can be read again
        // from there. tellg gives -1 on a failed stream, so this also shows that a short read left
        // no error state behind.
        EXPECT_EQ(cFile.tellg(), 0);
        if (cCase.pchRefusal != nullptr)
        {
            ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
            EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative, cCase.pchRefusal);
        }
    }
    // The version is packed in decimal: 102030405 is split into 10, 20, 30 and 405. The MAC is
    // shown twice, in decimal and in hex, so 0xAB appears as 171 and as AB.
    m_pcDevice->m_cDeviceInfo.vSetFirmwareVersion(10 * 10000000 + 20 * 100000 + 30 * 1000 + 405);
    m_pcDevice->m_cDeviceInfo.vSetByte(VybDeviceInfo::MAC_OFFSET + 5, 0xAB);
    EXPECT_EQ(m_pcDevice->cGetDeviceInfoText().strGetString(),
              "Firmware Version : 10.20.30.405\nMAC : 0:0:0:0:0:171 / 00:00:00:00:00:AB\n");
}

TEST_F(CVybDeviceCommandsTest, RemovingAnUnmatchedDeviceTakesItsTargetsOffThePanesAndLeavesTheStates)
{
    std::unique_ptr<CDevice> pcRav = m_cCore.pcCreateDevice(206, 0, "", "");
    const auto lRavID = static_cast<int32_t>(pcRav->m_ulDeviceID);
    m_cCore.vAddDevice(std::move(pcRav), 0, false);
    // Without a MAC a target is tied to its device by the device ID alone; the one built with
    // MAC_C below carries both.
    const auto fnTarget = [](int32_t lDeviceID, const MACAddress& cMAC = {})
    { return CGainTarget{cMAC, 206, 0, 1, 0, 0, lDeviceID}; };
    auto pcSources = std::make_unique<CVybSourceSelectItemData>();
    pcSources->m_vOutputs = {fnTarget(lRavID), fnTarget(99)};
    // Of the two targets in this state the first has no MAC and must go. The second has the same
    // device ID but also a MAC, and must stay.
    pcSources->m_vStates = {{"State 1", {fnTarget(lRavID), fnTarget(lRavID, MAC_C)}}};
    auto pcGains = std::make_unique<CVybGainChangeItemData>();
    pcGains->m_vGains = {fnTarget(lRavID), fnTarget(lRavID)};
    m_pcDevice->m_apcPanes[5] = std::move(pcSources);
    m_pcDevice->m_apcPanes[0] = std::move(pcGains);
    // Panes reached through the table: slot 5 first, slot 0 second.
    m_pcDevice->m_aulPageTable[0] = 0x05000004;
    m_pcDevice->m_aulPageTable[1] = 0x00000002;

    std::unique_ptr<CDevice> pcRemoved = m_cCore.vRemoveDevice(static_cast<uint32_t>(lRavID), false);
    ASSERT_NE(pcRemoved, nullptr);
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative,
              "The controls for this device will be removed from all remote panels");
    const auto& cSources = dynamic_cast<const CVybSourceSelectItemData&>(*m_pcDevice->pcGetPane(0));
    ASSERT_EQ(cSources.m_vOutputs.size(), 1u);
    EXPECT_EQ(cSources.m_vOutputs[0].m_lDeviceID, 99);
    ASSERT_EQ(cSources.m_vStates.size(), 1u);
    ASSERT_EQ(cSources.m_vStates[0].m_vGains.size(), 1u);
    EXPECT_EQ(cSources.m_vStates[0].m_vGains[0].m_cMAC, MAC_C);
    EXPECT_TRUE(dynamic_cast<const CVybGainChangeItemData&>(*m_pcDevice->pcGetPane(1)).m_vGains.empty());

    m_cServices.cWindow().m_cAlerts.clear();
    // The same device goes back in under its old ID and is removed again. No alert may come this
    // time: the one target left with that ID has a MAC, which does not count as a control of the
    // removed device.
    m_cCore.vAddDevice(std::move(pcRemoved), 0, false);
    m_cCore.vRemoveDevice(static_cast<uint32_t>(lRavID), false);
    EXPECT_TRUE(m_cServices.cWindow().m_cAlerts.empty());
}

TEST_F(CVybDeviceCommandsTest, ASwatchOpensTheColourPanelAndTheNextPickColoursWhatItWasOpenedForOnce)
{
    m_pcDevice->vAddPage(3);
    vecTakeIDs();
    // Code 70: the pane's colour; code 74: the bezel's.
    vSet(70);
    ASSERT_EQ(m_cServices.cWindow().m_cColourPanels.size(), 1u);
    m_pcDevice->pcGetEditor()->vSetColour(0xFF008000);
    EXPECT_EQ(m_pcDevice->pcGetSelectedPane()->m_cColour.ulGetARGB(), 0xFF008000u);
    EXPECT_EQ(vecTakeIDs(), std::vector<uint32_t>{STORE_PRESET});
    // A second pick with no swatch pressed in between changes nothing.
    m_pcDevice->pcGetEditor()->vSetColour(0xFF0000FF);
    EXPECT_EQ(m_pcDevice->pcGetSelectedPane()->m_cColour.ulGetARGB(), 0xFF008000u);
    // The bezel colour belongs to the display settings, so its pick sends those and leaves the
    // pane's colour alone. The pane's own pick above stored the pane.
    vSet(74);
    m_pcDevice->pcGetEditor()->vSetColour(0xFF123456);
    EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ulGetBezelColour(), 0xFF123456u);
    EXPECT_EQ(m_pcDevice->pcGetSelectedPane()->m_cColour.ulGetARGB(), 0xFF008000u);
    EXPECT_EQ(vecTakeIDs(), std::vector<uint32_t>{SET_DISPLAY_SETTINGS});
    // Two swatches were pressed, so two panels were opened; the picks themselves open none.
    EXPECT_EQ(m_cServices.cWindow().m_cColourPanels.size(), 2u);
}
