/*
 * Drives wall panel devices through the commands their editor sends and checks the pages they
 * hold, the values they report and the exact messages they queue for the panel. vCommand sends a
 * code and runs the work left for the main thread, cReport reads a code back, and cTakeQueued
 * empties the queue, so a later call sees just what was queued since. Dialogs, menus and file
 * panels are answered by scripted services, and the answers are set before the command that asks
 * for them. The closing tests remove a device and watch its targets leave the pages.
 */
#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "core/CProgressDialogSlot.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devices/wallpanels/CVybItemData.h"
#include "devices/wallpanels/GirPageRecord.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace
{
using Queued = std::vector<std::pair<uint32_t, ByteVector>>;

class CGirDeviceCommandsTest : public testing::Test
{
protected:
    // Fills the first ulPages slots directly, without a command, so no page message is queued for
    // them. The names run P, Q, R and so on, which lets strNames show the order as a short word.
    // The reference stays good after the move because the core takes over the same object.
    CGirDevice& cAddGir(uint32_t ulPages = 0)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(401, 0, "", "");
        auto& cGir = dynamic_cast<CGirDevice&>(*pcDevice);
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        for (uint32_t ulSlot = 0; ulSlot < ulPages; ++ulSlot)
            cGir.m_apcPages[ulSlot] = std::make_unique<CGirPresetRecallItemData>(std::string(1, char('P' + ulSlot)));
        return cGir;
    }

    // The command as the editor sends it, then what it left for the main thread.
    void vCommand(CGirDevice& cDevice, int32_t lCode, int32_t lValue, int32_t lValue2 = 0, int32_t lIndex = 0,
                  int32_t lSubIndex = 0)
    {
        CControlMessage cMessage(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, lCode, lIndex, lSubIndex));
        cMessage.m_lValue = lValue;
        cMessage.m_lValue2 = lValue2;
        {
            // The lock ends with this block, so the pending work below runs without this guard on
            // the device mutex.
            CDeviceLock cLock(cDevice.m_cMutex);
            cDevice.vSetParameter(cMessage, true, false);
        }
        m_cServices.cQueue().ulRunPending();
    }

    CControlMessage cReport(CGirDevice& cDevice, int32_t lCode, int32_t lIndex = 0)
    {
        return cDevice.cGetParameter(
            CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, lCode, lIndex, 0)));
    }

    // Each queued message's id and payload, and the queue emptied.
    static Queued cTakeQueued(CGirDevice& cDevice)
    {
        Queued cMessages;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
        {
            const uint8_t* pchPayload = pcMessage->pchGetPayload();
            cMessages.emplace_back(pcMessage->m_ulMessageID,
                                   ByteVector(pchPayload, pchPayload + pcMessage->m_ulPayloadLength));
        }
        cDevice.m_cMessageQueue.clear();
        return cMessages;
    }

    static std::pair<uint32_t, ByteVector> cPage(const CGirDevice& cDevice, uint32_t ulSlot)
    {
        // Built from the page as it stands now, so it has to be called after the command under
        // test, with the slot the page has moved to.
        return {STORE_PRESET, GirPageRecord::vecBuild(*cDevice.m_apcPages[ulSlot], ulSlot)};
    }

    static std::pair<uint32_t, ByteVector> cWord(uint32_t ulID, uint32_t ulWord)
    {
        return {ulID, CByteBuilder().cAddInt32(ulWord).vecGetBytes()};
    }

    static std::string strNames(const CGirDevice& cDevice)
    {
        std::string strNames;
        for (const std::unique_ptr<CGirItemData>& pcPage : cDevice.m_apcPages)
            strNames += pcPage != nullptr ? pcPage->m_strName : ".";
        // Cuts the dots after the last page. With no page at all the search gives npos, npos + 1
        // wraps to 0, and the result is empty.
        return strNames.substr(0, strNames.find_last_not_of('.') + 1);
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};

// With the address left at zeros the target is tied to its device by the ID alone. Object code 12
// makes it a matrix gain.
CGainTarget cGainTarget(int32_t lObjectCode, int32_t lDeviceID = 0, const MACAddress& cMAC = {})
{
    CGainTarget cTarget;
    cTarget.m_cMAC = cMAC;
    cTarget.m_lObjectCode = lObjectCode;
    cTarget.m_lDeviceID = lDeviceID;
    return cTarget;
}
} // namespace

TEST_F(CGirDeviceCommandsTest, DeletingAPageMovesTheLaterOnesDownOnThePanelToo)
{
    CGirDevice& cDevice = cAddGir(3);
    cDevice.m_lSelectedPage = 1;
    // Code 6 deletes the selected page. Q leaves slot 1, R moves into it and the selection stays.
    // The panel is told to drop slot 2, the one now left over, and then gets slot 1 anew.
    vCommand(cDevice, 6, 1);
    EXPECT_EQ(strNames(cDevice), "PR");
    EXPECT_EQ(cDevice.m_lSelectedPage, 1);
    EXPECT_TRUE(cDevice.m_cMessageQueue.front()->m_bNoRepeatCheck);
    EXPECT_EQ(cDevice.m_cMessageQueue.front()->m_ulTimeout, CGirDevice::PAGE_TIMEOUT_MS);
    EXPECT_EQ(cTakeQueued(cDevice), (Queued{cWord(DELETE_PRESET, 2), cPage(cDevice, 1)}));

    CGirDevice& cOnly = cAddGir(1);
    vCommand(cOnly, 6, 1);
    EXPECT_EQ(cOnly.ulGetNumPages(), 0u);
    EXPECT_EQ(cOnly.m_lSelectedPage, 0);
    EXPECT_EQ(cTakeQueued(cOnly), (Queued{cWord(DELETE_PRESET, 0)}));

    // Pages behind a gap, as a panel may hold them: the later pages and the gap move down, the selection follows
    // the page below, and a selection outside the slots, or on an empty one, deletes nothing.
    CGirDevice& cGaps = cAddGir(2);
    // With the next step the slots hold P, empty, empty, Q, empty, T.
    cGaps.m_apcPages[3] = std::move(cGaps.m_apcPages[1]);
    cGaps.m_apcPages[5] = std::make_unique<CGirPresetRecallItemData>("T");
    cTakeQueued(cGaps);
    for (const int32_t lOutside : {-1, 40, 2})
        vCommand(cGaps, 9, lOutside);
    // Code 9 can select an empty slot: the last of the three tries, 2, is where the selection
    // rests.
    EXPECT_EQ(cGaps.m_lSelectedPage, 2);
    vCommand(cGaps, 6, 1);
    EXPECT_EQ(strNames(cGaps), "P..Q.T");
    EXPECT_TRUE(cTakeQueued(cGaps).empty());
    vCommand(cGaps, 9, 0);
    // Q moves from slot 3 to 2 and T from 5 to 4, and the selection passes the empty slots 0 and 1
    // to reach Q. The delete names slot 5, the last one held before, and the two moved pages
    // follow it.
    vCommand(cGaps, 6, 1);
    EXPECT_EQ(strNames(cGaps), "..Q.T");
    EXPECT_EQ(cGaps.m_lSelectedPage, 2);
    EXPECT_EQ(cTakeQueued(cGaps), (Queued{cWord(DELETE_PRESET, 5), cPage(cGaps, 2), cPage(cGaps, 4)}));
    // The list shows a row per slot up to the last page; a new page fills the first gap.
    EXPECT_EQ(cReport(cGaps, 10).m_lValue, 5);
    cGaps.vAddPage(3);
    EXPECT_EQ(strNames(cGaps), "Preset Recall.Q.T");
    EXPECT_EQ(cGaps.m_lSelectedPage, 0);
    EXPECT_EQ(cTakeQueued(cGaps), (Queued{cPage(cGaps, 0)}));
}

TEST_F(CGirDeviceCommandsTest, SwappingPagesSendsBothAndSelectsTheTarget)
{
    CGirDevice& cDevice = cAddGir(4);
    // Code 49 swaps the selected page, slot 0 here, with the given slot.
    vCommand(cDevice, 49, 3);
    EXPECT_EQ(strNames(cDevice), "SQRP");
    EXPECT_EQ(cDevice.m_lSelectedPage, 3);
    EXPECT_EQ(cTakeQueued(cDevice), (Queued{cPage(cDevice, 0), cPage(cDevice, 3)}));

    // Pages read from a panel keep its gaps: a page dragged into one leaves its old slot, which the panel empties.
    CGirDevice& cGaps = cAddGir(1);
    cGaps.m_apcPages[2] = std::make_unique<CGirPresetRecallItemData>("R");
    // Slot 1 is empty, so the swap becomes a move: slot 0 is left without a page to build a
    // message from and is sent as a delete instead.
    vCommand(cGaps, 49, 1);
    EXPECT_EQ(strNames(cGaps), ".PR");
    EXPECT_EQ(cGaps.m_lSelectedPage, 1);
    EXPECT_EQ(cTakeQueued(cGaps), (Queued{cWord(DELETE_PRESET, 0), cPage(cGaps, 1)}));
}

TEST_F(CGirDeviceCommandsTest, GainLimitsAndDisplayTimeOutsAreHeldToTheirRanges)
{
    struct CCase
    {
        const char* pchName;
        bool bMatrix;
        int32_t lCode;
        int32_t lValue2;
        int32_t lMaximum;
        int32_t lMinimum;
    };
    // Code 20 sets the maximum and 21 the minimum, both from value2, on a page that starts at 1000
    // and -1000. A value past the range is held to its end, so 2000 becomes 1500 and -5000 becomes
    // -3000. One that would make the two limits meet is ignored: a maximum of -1000 leaves 1000 in
    // place. A target of object code 12 brings the highest maximum down to 0.
    for (const CCase& cCase : {CCase{"maximum capped", false, 20, 2000, 1500, -1000},
                               CCase{"matrix maximum capped at 0", true, 20, 500, 0, -1000},
                               CCase{"maximum not above minimum ignored", false, 20, -1000, 1000, -1000},
                               CCase{"minimum floored", false, 21, -5000, 1000, -3000},
                               CCase{"minimum not below maximum ignored", false, 21, 1000, 1000, -1000}})
    {
        SCOPED_TRACE(cCase.pchName);
        CGirDevice& cDevice = cAddGir();
        auto pcPage = std::make_unique<CGirGainChangeItemData>("Level");
        if (cCase.bMatrix)
            pcPage->m_vGains = {cGainTarget(12)};
        cDevice.m_apcPages[0] = std::move(pcPage);
        vCommand(cDevice, cCase.lCode, 0, cCase.lValue2);
        EXPECT_EQ(cReport(cDevice, 20).m_lValue2, cCase.lMaximum);
        EXPECT_EQ(cReport(cDevice, 21).m_lValue2, cCase.lMinimum);
    }

    CGirDevice& cDevice = cAddGir();
    // Codes 28 and 29 fill the two words of one settings message: 500 is held to 120, and 0 is
    // raised to 1.
    vCommand(cDevice, 28, 500);
    vCommand(cDevice, 29, 0);
    EXPECT_EQ(cReport(cDevice, 28).m_lValue, 120);
    EXPECT_EQ(cReport(cDevice, 29).m_lValue, 1);
    // The second settings message replaces the first while it waits.
    EXPECT_EQ(cTakeQueued(cDevice),
              (Queued{{SET_DISPLAY_SETTINGS, CByteBuilder().cAddInt32(120).cAddInt32(1).vecGetBytes()}}));
}

TEST_F(CGirDeviceCommandsTest, GainPageSettingsAndTheValueReport)
{
    CGirDevice& cDevice = cAddGir();
    cDevice.m_apcPages[0] = std::make_unique<CGirGainChangeItemData>("Level");
    auto pcMutes = std::make_unique<CGirRoutingChangeItemData>("Mute");
    pcMutes->m_vMutes.resize(2);
    cDevice.m_apcPages[1] = std::move(pcMutes);
    // Code 31 takes its value from value2, as gains do, while 33 and 34 take a flag from the
    // value. The 0 sent with code 32 is not kept: the report below gives 10.
    vCommand(cDevice, 31, 0, -600);
    vCommand(cDevice, 32, 0);
    vCommand(cDevice, 33, 1);
    vCommand(cDevice, 34, 1);
    // 0 clears the bit, however often it comes.
    vCommand(cDevice, 34, 0);
    vCommand(cDevice, 34, 0);
    struct CCase
    {
        int32_t lCode;
        int32_t lIndex;
        int32_t lKind;
        int32_t lValue;
        int32_t lValue2;
    };
    for (const CCase& cCase :
         {CCase{31, 0, VALUE_GAIN, 0, -600}, CCase{32, 0, VALUE_MULTIPLE, 10, 0}, CCase{33, 0, VALUE_FLAG, 1, 0},
          CCase{34, 0, VALUE_FLAG, 0, 0}, CCase{9, 0, VALUE_MULTIPLE, 0, 0}, CCase{10, 0, VALUE_MULTIPLE, 2, 0},
          CCase{1, 0, VALUE_FLAG, 0, 0}, CCase{55, 0, VALUE_INTEGER, 0, 0}})
    {
        SCOPED_TRACE(cCase.lCode);
        const CControlMessage cAnswer = cReport(cDevice, cCase.lCode, cCase.lIndex);
        EXPECT_EQ(cAnswer.m_lParameter, cCase.lCode);
        EXPECT_EQ(cAnswer.m_lValueKind, cCase.lKind);
        EXPECT_EQ(cAnswer.m_lValue, cCase.lValue);
        EXPECT_EQ(cAnswer.m_lValue2, cCase.lValue2);
    }
    // For code 11 the index is the slot, and the page there need not be the selected one.
    EXPECT_EQ(cReport(cDevice, 11, 1).m_strText.strGetString(), "Mute");
    // Another page kind selected: the gain codes report nothing, and a mute state outside the list changes none.
    vCommand(cDevice, 9, 1);
    EXPECT_EQ(cReport(cDevice, 20).m_lValueKind, 0);
    // Code 26 takes the entry in the index and its new state in the sub-index. Entry 1 is set to
    // 1; entry 7 is past the two in m_vMutes, so it must leave entry 0 alone, and a report on it
    // has no kind.
    vCommand(cDevice, 26, 0, 0, 1, 1);
    vCommand(cDevice, 26, 0, 0, 7, 1);
    EXPECT_EQ(cReport(cDevice, 26, 1).m_lValue, 1);
    EXPECT_EQ(cReport(cDevice, 26, 0).m_lValue, 0);
    EXPECT_EQ(cReport(cDevice, 26, 7).m_lValueKind, 0);
    // Adding a gain to a page of another kind does nothing at all: no page goes to the panel.
    cTakeQueued(cDevice);
    vCommand(cDevice, 18, 0);
    EXPECT_TRUE(cTakeQueued(cDevice).empty());
}

TEST_F(CGirDeviceCommandsTest, AddingPagesStopsAtFortyAndRenamingSendsThePage)
{
    // One short of the limit, so the first add fills the last slot, 39, and the next is refused.
    CGirDevice& cDevice = cAddGir(39);
    // The answer is the tag of the chosen item, not its place in the menu: 4 is the gain change
    // page, second in the list.
    m_cServices.cWindow().vAnswerPopupMenu(4);
    vCommand(cDevice, 51, 0);
    ASSERT_EQ(m_cServices.cWindow().m_cPopupMenus.size(), 1u);
    std::vector<std::pair<std::string, int32_t>> cItems;
    for (const CPopupMenuItem& cItem : m_cServices.cWindow().m_cPopupMenus[0].cItems)
        cItems.emplace_back(cItem.strText, cItem.lTag);
    EXPECT_EQ(cItems, (std::vector<std::pair<std::string, int32_t>>{{"Add Preset Recall Pane", 3},
                                                                    {"Add Gain Change Pane", 4},
                                                                    {"Add Routing Change Pane", 5},
                                                                    {"Add Source Select Pane", 35}}));
    ASSERT_EQ(cDevice.ulGetNumPages(), 40u);
    EXPECT_EQ(cDevice.m_apcPages[39]->m_strName, "Gain Change");
    EXPECT_EQ(cDevice.m_lSelectedPage, 39);
    EXPECT_EQ(cTakeQueued(cDevice), (Queued{cPage(cDevice, 39)}));
    cDevice.vAddPage(3);
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{"Maximum number of Jeb pages is 40"});
    EXPECT_EQ(cDevice.ulGetNumPages(), 40u);

    // Built here because vCommand has no text to give: code 8 takes the new name from m_strText
    // and applies it to the selected page, slot 39.
    CControlMessage cRename(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, 8, 0, 0));
    cRename.m_strText = CXPString("Stage");
    cDevice.vSetParameter(cRename, true, false);
    EXPECT_EQ(cDevice.m_apcPages[39]->m_strName, "Stage");
    EXPECT_EQ(cTakeQueued(cDevice), (Queued{cPage(cDevice, 39)}));
}

TEST_F(CGirDeviceCommandsTest, PastingACopiedPanelReplacesThePagesAndDeletesTheSurplus)
{
    CGirDevice& cTarget = cAddGir(4);
    // Nothing copied yet: the menu offers copying only, and a paste does nothing.
    m_cServices.cWindow().vAnswerPopupMenu(2);
    cTarget.vShowDeviceContextMenu();
    EXPECT_EQ(m_cServices.cWindow().m_cPopupMenus.back().cItems.size(), 1u);
    EXPECT_EQ(strNames(cTarget), "PQRS");

    CGirDevice& cSource = cAddGir(2);
    m_cServices.cWindow().vAnswerPopupMenu(1);
    cSource.vShowDeviceContextMenu();
    // The copy must hold pages of its own: a name changed in the source afterwards must not turn
    // up in the target, whose slot 0 becomes P.
    cSource.m_apcPages[0]->m_strName = "changed after the copy";
    m_cServices.cWindow().vAnswerPopupMenu(2);
    cTarget.vShowDeviceContextMenu();
    EXPECT_EQ(m_cServices.cWindow().m_cPopupMenus.back().cItems.back().strText, "Paste Device");
    EXPECT_EQ(strNames(cTarget), "PQ");
    EXPECT_EQ(cTarget.m_lSelectedPage, 1);
    // The two pasted pages go first, then deletes for slots 2 and 3, which the target held beyond
    // the copy's two. The selection ends on the last pasted page, and that page is sent once more.
    EXPECT_EQ(cTakeQueued(cTarget), (Queued{cPage(cTarget, 0), cPage(cTarget, 1), cWord(DELETE_PRESET, 2),
                                            cWord(DELETE_PRESET, 3), cPage(cTarget, 1)}));
}

TEST_F(CGirDeviceCommandsTest, NetworkSettingsApplyOnlyWithAFreeAddress)
{
    CGirDevice& cOther = cAddGir();
    cOther.m_strIPAddress = "10.0.0.9";
    CGirDevice& cDevice = cAddGir();
    cDevice.m_strIPAddress = "10.0.0.5";
    cDevice.m_bOnline = true;
    // Code 52 fills the settings from the device before they are edited. The address text reads
    // back as one word with its first number in the highest byte.
    vCommand(cDevice, 52, 1);
    EXPECT_EQ(cReport(cDevice, 54).m_lValue, static_cast<int32_t>(0x0A000005));
    EXPECT_EQ(cReport(cDevice, 55).m_lValue, 16);
    EXPECT_TRUE(cDevice.bIsParameterEnabled(cReport(cDevice, 53)));
    EXPECT_FALSE(cDevice.bIsParameterEnabled(cReport(cDevice, 54)));

    vCommand(cDevice, 53, 0);
    EXPECT_TRUE(cDevice.bIsParameterEnabled(cReport(cDevice, 54)));
    // Codes 53 to 55 just fill in the settings. Nothing is queued until code 56 applies them, and
    // an address that another device holds stops it there.
    vCommand(cDevice, 54, 0x0A000009);
    vCommand(cDevice, 56, 1);
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>{"This IP is already taken by a connected device. \nPlease Enter a Unique IP"});
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());

    vCommand(cDevice, 54, 0x0A00000A);
    vCommand(cDevice, 55, 0x118);
    vCommand(cDevice, 56, 1);
    // The payload is a 1 while code 53 is cleared, the four address bytes with the highest first,
    // and the low byte of the value for code 55: 0x118 gives 0x18, which is 24.
    EXPECT_EQ(cTakeQueued(cDevice),
              (Queued{{SET_IP_CONFIG, CByteBuilder().cAddBytes({1, 10, 0, 0, 10, 24}).vecGetBytes()}}));

    vCommand(cDevice, 53, 1);
    // With code 53 set again the values entered before are not sent: the payload is six zeros.
    vCommand(cDevice, 56, 1);
    EXPECT_EQ(cTakeQueued(cDevice), (Queued{{SET_IP_CONFIG, ByteVector(6, 0)}}));
}

TEST_F(CGirDeviceCommandsTest, LockingSendsThePinAndUnlockingClearsItKeepingTheMode)
{
    CGirDevice& cDevice = cAddGir();
    // The first entry has bits above the PIN and the confirmation has the PIN alone, so the two
    // can match only in their low 16 bits.
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to lock device", {0x10000 + 4321});
    m_cServices.cWindow().vAnswerPinDialog("Confirm PIN to lock device", {4321});
    vCommand(cDevice, 30, 1);
    // The whole word entered is the lock word, as a Vyb panel takes it; the PIN is its low 16 bits.
    EXPECT_FALSE(m_cServices.cWindow().m_cPinDialogs[0].bShowRestrictedCPCheckbox);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ulGetLockWord(), 0x10000u + 4321);
    EXPECT_EQ(cTakeQueued(cDevice), (Queued{cWord(SET_LOCK_CODE, 0x10000 + 4321)}));

    // Code 30 with the same value now unlocks, since the lock word holds a PIN. A wrong PIN
    // changes nothing; the right one clears the low 16 bits, and the 0x30000 that remains is sent
    // as the new lock word.
    cDevice.m_cDeviceInfo.vSetLockWord(0x30000 + 4321);
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to unlock device", {1111});
    vCommand(cDevice, 30, 1);
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{"Wrong PIN number"});
    EXPECT_TRUE(cDevice.bIsLocked());
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to unlock device", {4321});
    vCommand(cDevice, 30, 1);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ulGetLockWord(), 0x30000u);
    EXPECT_EQ(cTakeQueued(cDevice), (Queued{cWord(SET_LOCK_CODE, 0x30000)}));

    // The low 16 bits of 0x10000 are 0, as in an unlocked word, so this entry could not lock the
    // panel. It is refused and nothing is queued.
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to lock device", {0x10000});
    vCommand(cDevice, 30, 1);
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>{"Cannot lock device with a PIN of 0000"});
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
}

TEST_F(CGirDeviceCommandsTest, ALockedPanelOpensOnlyAfterItsPin)
{
    CGirDevice& cDevice = cAddGir();
    EXPECT_TRUE(cDevice.bCheckControlPanelPin());
    cDevice.m_cDeviceInfo.vSetLockWord(2468);
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to open control panel", {1357});
    EXPECT_FALSE(cDevice.bCheckControlPanelPin());
    // An answer of -1 keeps the panel shut without an alert, so the single alert taken at the end
    // comes from 1357.
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to open control panel", {-1});
    EXPECT_FALSE(cDevice.bCheckControlPanelPin());
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to open control panel", {2468});
    EXPECT_TRUE(cDevice.bCheckControlPanelPin());
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{"Wrong PIN number"});
}

TEST_F(CGirDeviceCommandsTest, InformationTextGivesTheFirmwareAndTheMacBothWays)
{
    CGirDevice& cDevice = cAddGir();
    CByteBuilder cInfo;
    // The address stands at byte 52 and the version word at 60; zeros fill the record up to 108
    // bytes. The version is split by its decimal digits, 1 02 03 004, which gives 1.2.3.4.
    cInfo.cAddRepeated(52, 0).cAddBytes({0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0, 0}).cAddInt32(10203004);
    cInfo.cAddRepeated(108 - 64, 0);
    cDevice.m_cDeviceInfo.vSetBytes(cInfo.vecGetBytes().data());
    // The address is given in decimal first and then in hexadecimal: 0x1B is 27 and 0x5F is 95.
    EXPECT_EQ(cDevice.cGetDeviceInfoText().strGetString(),
              "Firmware Version : 1.2.3.4\nMAC : 0:27:44:61:78:95 / 00:1B:2C:3D:4E:5F\n");
}

TEST_F(CGirDeviceCommandsTest, FirmwareNeedsAGirFileAndStartsTheLoad)
{
    CGirDevice& cDevice = cAddGir();
    // The test's own temporary folder.
    const std::string strFolder = std::getenv("TMPDIR");
    // Both files hold the same 600 bytes, so the name is all that can tell them apart.
    for (const char* pchName : {"/Rav1.bin", "/Gir1.bin"})
        std::ofstream(strFolder + pchName, std::ios::binary) << std::string(600, 'x');
    EXPECT_FALSE(cDevice.vStartFirmwareUpgrade(strUtf8ToWide(strFolder + "/Rav1.bin")));
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>{"Error : Incompatible firmware file, aborting"});
    EXPECT_TRUE(cDevice.vStartFirmwareUpgrade(strUtf8ToWide(strFolder + "/Gir1.bin")));
    EXPECT_EQ(cTakeQueued(cDevice),
              (Queued{{START_FIRMWARE_LOAD, CByteBuilder().cAddInt32(600).cAddInt32(7).vecGetBytes()}}));
    const uint32_t ulOK = 0;
    // Each reply of 0 brings out the next message: the start reply brings the first 512 bytes, the
    // first block reply the remaining 600 - 512 = 88, the second the finish message, and the
    // finish reply the reboot.
    for (uint32_t ulReply : {START_FIRMWARE_LOAD, SEND_FIRMWARE_BLOCK, SEND_FIRMWARE_BLOCK, FINISH_FIRMWARE_LOAD})
        cDevice.vHandleDeviceMessage(ulReply, 4, reinterpret_cast<const uint8_t*>(&ulOK));
    Queued cSent = cTakeQueued(cDevice);
    ASSERT_EQ(cSent.size(), 4u);
    EXPECT_EQ(cSent[0].second.size(), 512u);
    EXPECT_EQ(cSent[1].second.size(), 88u);
    EXPECT_EQ(cSent[2].first, FINISH_FIRMWARE_LOAD);
    EXPECT_EQ(cSent[3].first, REBOOT_DEVICE);
    EXPECT_EQ(cDevice.ulGetFirmwareProgress(), 10000u);
}

TEST_F(CGirDeviceCommandsTest, PictureGoesRowPairByRowPairFromTheBottomAndOnlyAt128By128)
{
    CGirDevice& cDevice = cAddGir();
    vCommand(cDevice, 27, 1);
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>{"Warning - Cannot edit Jeb bitmap offline"});

    cDevice.m_bOnline = true;
    m_cServices.cGraphics().pcAddImageFile("/pictures/wide.bmp", 128, 127);
    auto pcPicture = m_cServices.cGraphics().pcAddImageFile("/pictures/logo.bmp", 128, 128);
    // Bottom row, right half; and the top row's first pixel.
    pcPicture->vSetPixel(64, 127, 0x80112233);
    pcPicture->vSetPixel(0, 0, 0xFF445566);
    m_cServices.cWindow().vAnswerOpenPanel(L"/pictures/wide.bmp");
    vCommand(cDevice, 27, 1);
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>{"Bitmap file must be a 128x128px BMP file"});
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());

    m_cServices.cWindow().vAnswerOpenPanel(L"/pictures/logo.bmp");
    // The panel answers each block as it takes it; the sheet ends after the last.
    Queued cSent;
    m_cServices.cWindow().vAnswerProgressDialog(
        [&](CProgressDialogSlot& cSheet)
        {
            // Each reply makes the device queue the next block, so the queue stays empty once the
            // last block has been answered. The messages are taken out before the reply, which
            // leaves just what the reply added for the next pass.
            while (!cDevice.m_cMessageQueue.empty())
            {
                CDeviceLock cLock(cDevice.m_cMutex);
                for (auto& cMessage : cTakeQueued(cDevice))
                    cSent.push_back(std::move(cMessage));
                cDevice.vHandleDeviceMessage(CONTROL_PANEL_SET_BITMAP, 0, nullptr);
            }
            EXPECT_FALSE(cSheet.bIsRunningFor(cDevice.m_ulDeviceID));
            return 1u;
        });
    vCommand(cDevice, 27, 1);
    EXPECT_EQ(m_cServices.cWindow().m_cOpenPanels.back().cFileTypes, std::vector<std::string>{"bmp"});
    // A block holds half a row: 64 pixels of 4 bytes after a 4-byte block number make 260 bytes,
    // and 128 x 128 / 64 = 256 blocks cover the picture.
    ASSERT_EQ(cSent.size(), 256u);
    const auto fnBlock = [](uint32_t ulBlock, uint32_t ulColumn, std::initializer_list<uint8_t> cPixel)
    {
        CByteBuilder cBlock;
        cBlock.cAddInt32(ulBlock).cAddRepeated(4 * ulColumn, 0).cAddBytes(cPixel);
        cBlock.cAddRepeated(260 - cBlock.vecGetBytes().size(), 0);
        return std::pair<uint32_t, ByteVector>{CONTROL_PANEL_SET_BITMAP, cBlock.vecGetBytes()};
    };
    // Blocks run from the bottom row up, left half before right. The pixel at (64, 127) opens
    // block 1, and the one at (0, 0) opens block 254, the left half of the top row. Colour bytes
    // go lowest first, so 0x80112233 is sent as 33 22 11 80.
    EXPECT_EQ(cSent[0], fnBlock(0, 0, {}));
    EXPECT_EQ(cSent[1], fnBlock(1, 0, {0x33, 0x22, 0x11, 0x80}));
    EXPECT_EQ(cSent[254], fnBlock(254, 0, {0x66, 0x55, 0x44, 0xFF}));
    // A reply after the last block sends nothing more.
    cDevice.vHandleDeviceMessage(CONTROL_PANEL_SET_BITMAP, 0, nullptr);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
}

TEST_F(CGirDeviceCommandsTest, RemovingAnUnmatchedDeviceTakesItsTargetsOffThePagesOnce)
{
    CGirDevice& cDevice = cAddGir();
    std::unique_ptr<CDevice> pcRav = m_cCore.pcCreateDevice(206, 0, "", "");
    const uint32_t ulRavID = pcRav->m_ulDeviceID;
    m_cCore.vAddDevice(std::move(pcRav), 0, false);
    // A target with an address of its own stays although it names the removed device's ID; those
    // with zeros go.
    const MACAddress cMatched{0, 0x1B, 0x50, 0, 0, 9};
    auto pcSources = std::make_unique<CGirSourceSelectItemData>("Source");
    // Targets of the removed device stand in the outputs, in a source state and in a preset list,
    // so all three have to be searched. The one for device 99 must stay.
    pcSources->m_vOutputs = {cGainTarget(0, static_cast<int32_t>(ulRavID)), cGainTarget(0, 99)};
    pcSources->m_vStates = {
        {"State 1",
         {cGainTarget(0, static_cast<int32_t>(ulRavID)), cGainTarget(0, static_cast<int32_t>(ulRavID), cMatched)}}};
    cDevice.m_apcPages[0] = std::move(pcSources);
    auto pcPresets = std::make_unique<CGirPresetRecallItemData>("Scenes");
    pcPresets->m_vPresets.resize(1);
    pcPresets->m_vPresets[0].m_ulDeviceID = ulRavID;
    cDevice.m_apcPages[1] = std::move(pcPresets);

    std::unique_ptr<CDevice> pcRemoved = m_cCore.vRemoveDevice(ulRavID, false);
    ASSERT_NE(pcRemoved, nullptr);
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>{"The controls for this device will be removed from all remote panels"});
    const auto& cPage = dynamic_cast<const CGirSourceSelectItemData&>(*cDevice.m_apcPages[0]);
    ASSERT_EQ(cPage.m_vOutputs.size(), 1u);
    EXPECT_EQ(cPage.m_vOutputs[0].m_lDeviceID, 99);
    ASSERT_EQ(cPage.m_vStates[0].m_vGains.size(), 1u);
    EXPECT_EQ(cPage.m_vStates[0].m_vGains[0].m_cMAC, cMatched);
    EXPECT_TRUE(dynamic_cast<const CGirPresetRecallItemData&>(*cDevice.m_apcPages[1]).m_vPresets.empty());

    // Nothing names it any more: no second message.
    m_cCore.vAddDevice(std::move(pcRemoved), 0, false);
    m_cCore.vRemoveDevice(ulRavID, false);
    EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());
}

TEST_F(CGirDeviceCommandsTest, EachWallPanelThatLostTargetsOfARemovedDeviceIsToldOfItOnce)
{
    std::unique_ptr<CDevice> pcRav = m_cCore.pcCreateDevice(206, 0, "", "");
    const auto lRavID = static_cast<int32_t>(pcRav->m_ulDeviceID);
    m_cCore.vAddDevice(std::move(pcRav), 0, false);
    // The third panel names device 99 instead, so it loses nothing and adds no alert.
    for (int i = 0; i < 3; ++i)
    {
        auto pcGains = std::make_unique<CGirGainChangeItemData>("Level");
        pcGains->m_vGains = {cGainTarget(0, i == 2 ? 99 : lRavID)};
        cAddGir().m_apcPages[0] = std::move(pcGains);
    }
    std::unique_ptr<CDevice> pcVyb = m_cCore.pcCreateDevice(405, 0, "", "");
    auto& cVyb = dynamic_cast<CVybDevice&>(*pcVyb);
    auto pcPane = std::make_unique<CVybGainChangeItemData>();
    // Two targets of the same device, yet one alert: it is given per panel, not per target.
    pcPane->m_vGains = {cGainTarget(0, lRavID), cGainTarget(0, lRavID)};
    cVyb.m_apcPanes[0] = std::move(pcPane);
    cVyb.m_aulPageTable[0] = 0x00000002;
    m_cCore.vAddDevice(std::move(pcVyb), 0, false);

    ASSERT_NE(m_cCore.vRemoveDevice(static_cast<uint32_t>(lRavID), false), nullptr);
    // The two Gir panels and the Vyb panel that named it; not the third Gir panel, which named another.
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>(3, "The controls for this device will be removed from all remote panels"));
    EXPECT_TRUE(dynamic_cast<const CVybGainChangeItemData&>(*cVyb.pcGetPane(0)).m_vGains.empty());
}
