/*
 * Checks the bytes exchanged with an offline Vyb panel: the messages it queues, the pane records
 * it builds and reads, its handling of replies, and uploads sent block by block. A test makes the
 * device queue something, takes the queue with cTakeQueue, and plays the panel's part with vReply,
 * which hands a payload straight to the device's message handler. Both helpers hold the device's
 * mutex while they work. Payloads are spelled out field by field, so a change in layout shows up
 * as a byte difference.
 */
#include "core/CCore.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devices/wallpanels/VybPaneRecord.h"
#include "devices/wallpanels/WallPanelMacs.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
// A copy of a queued message that outlives it, since taking the queue destroys the originals.
// bExempt is the message's m_bNoRepeatCheck.
struct CQueued
{
    uint32_t ulID;
    ByteVector vecPayload;
    uint32_t ulTimeout;
    bool bExempt;
};

// Object and channel vary between targets; index 2 and state 1 are fixed but not zero, so a field
// written in the wrong place changes the record.
CGainTarget cGain(int32_t lObject, int32_t lChannel)
{
    CGainTarget cTarget;
    cTarget.m_cMAC = MAC_C;
    cTarget.m_lTypeCode = 201;
    cTarget.m_lObjectCode = lObject;
    cTarget.m_lChannel = lChannel;
    cTarget.m_lIndex = 2;
    cTarget.m_lState = 1;
    return cTarget;
}

// A Vyb panel of the document, offline, whose queue the tests read.
class CVybDeviceMessagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(405, 0, "", "");
        m_pcDevice = dynamic_cast<CVybDevice*>(pcDevice.get());
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
    }

    // Copies the messages in sending order and empties the queue, so the next call sees what was
    // queued since.
    std::vector<CQueued> cTakeQueue()
    {
        std::vector<CQueued> cQueued;
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        for (const auto& pcMessage : m_pcDevice->m_cMessageQueue)
        {
            const uint8_t* pchPayload = pcMessage->pchGetPayload();
            cQueued.push_back({pcMessage->m_ulMessageID, ByteVector(pchPayload, pchPayload + pcMessage->m_ulPayloadLength),
                               pcMessage->m_ulTimeout, pcMessage->m_bNoRepeatCheck});
        }
        m_pcDevice->m_cMessageQueue.clear();
        return cQueued;
    }

    // Acts as the panel's answer. The handler is called with the device held, and it may queue
    // further messages, which cTakeQueue then shows.
    void vReply(uint32_t ulID, const ByteVector& vecPayload)
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        m_pcDevice->vHandleDeviceMessage(ulID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data());
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CVybDevice* m_pcDevice = nullptr;
};
} // namespace

TEST_F(CVybDeviceMessagesTest, SettingsMessagesAreBuiltByteForByte)
{
    // The name, and the user name of 40 characters below, are longer than their fields, to show
    // how they are cut: 49 characters in a field of 50 and 31 in one of 32, with a closing zero in
    // both.
    m_pcDevice->m_strName = std::string(60, 'N');
    m_pcDevice->m_acUsers[0] = CRemoteFileUser{std::string(40, 'u'), 4321, 7};
    m_pcDevice->m_aulPageTable[0] = 0x03000302;
    m_pcDevice->m_acTimedPresets[2].m_ucScheduleFlags = 0x83;
    m_pcDevice->m_acTimedPresets[2].m_ucHour = 7;
    m_pcDevice->m_acTimedPresets[2].m_ucMinute = 45;
    m_pcDevice->m_acTimedPresets[2].m_vPresets = {CPresetTarget{MAC_C, 4, 9}};
    m_pcDevice->vSendDeviceNameMessage();
    m_pcDevice->vSendDisplaySettingsMessage();
    m_pcDevice->vSendUserInfoUpdateMessage();
    m_pcDevice->vSendPageInfoUpdateMessage();
    m_pcDevice->vSendTimedPresetUpdateMessage(2);
    m_pcDevice->vSendTimedPresetHeaderUpdateMessage();
    m_pcDevice->vSendFlashIdMessage();
    m_pcDevice->vLockDevice(0x00021234);
    // The lock message is taken and checked before the unlock is queued, so the two messages with
    // the same ID are seen separately. The code 0x00021234 travels with its lowest byte first.
    std::vector<CQueued> cQueued = cTakeQueue();
    EXPECT_EQ(cQueued.back().vecPayload, (ByteVector{0x34, 0x12, 0x02, 0x00}));
    m_pcDevice->vUnlockDevice();
    CByteBuilder cUsers;
    // The leading 364 is the length of what follows it: a count of 4 bytes and ten entries of 36,
    // each a name of 32 and a PIN of 4. The user's permissions, 7, are not part of the message.
    cUsers.cAddInt32(364).cAddInt32(1).cAddChars(std::string(31, 'u')).cAddByte(0).cAddInt32(4321).cAddRepeated(324, 0);
    CByteBuilder cPages;
    // The page table is sent whole: 100 entries of 4 bytes make 400, however few are in use.
    cPages.cAddInt32(400).cAddInt32(0x03000302).cAddRepeated(396, 0);
    CByteBuilder cTimed;
    // Preset index 2 is named "Timed Preset 3" by default. Its 14 characters and 46 zeros fill a
    // field of 60 bytes. The preset target after the count is a MAC and a preset number; its third
    // value, 9, is not sent.
    cTimed.cAddInt32(2).cAddBytes({0x83, 7, 45, 0}).cAddChars("Timed Preset 3").cAddRepeated(46, 0).cAddInt32(1);
    cTimed.cAddBytes({0x00, 0x1B, 0x50, 0x00, 0x00, 0x21}).cAddInt32(4);
    CByteBuilder cHeader;
    // A count of 10 and then one word of schedule flags per timed preset. The third word is 0x83
    // for index 2, and 28 zero bytes cover the last seven.
    cHeader.cAddInt32(10).cAddInt32(0).cAddInt32(0).cAddInt32(0x83).cAddRepeated(28, 0);
    const std::vector<CQueued> cExpected = {
        {SET_DEVICE_NAME, CByteBuilder().cAddInt32(50).cAddChars(std::string(49, 'N')).cAddByte(0).vecGetBytes(), 30,
         false},
        {SET_DISPLAY_SETTINGS, {10, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 10}, 30, false},
        {SET_USER_INFO, cUsers.vecGetBytes(), 200, true},
        {SET_PAGE_INFO, cPages.vecGetBytes(), 200, false},
        {SET_TIMED_PRESET, cTimed.vecGetBytes(), 200, true},
        {SET_TIMED_PRESET_HEADER, cHeader.vecGetBytes(), 200, true},
        {FLASH_ID, {0, 0, 0, 0}, 30, false},
        {SET_LOCK_CODE, {0x00, 0x00, 0x02, 0x00}, 30, false},
    };
    // The lock message, already checked, gives way to the unlock, so that the list lines up with
    // the eight expected messages.
    cQueued.pop_back();
    for (CQueued& cUnlock : cTakeQueue())
        cQueued.push_back(std::move(cUnlock));
    ASSERT_EQ(cQueued.size(), cExpected.size());
    for (size_t i = 0; i < cExpected.size(); ++i)
    {
        SCOPED_TRACE(cExpected[i].ulID);
        EXPECT_EQ(cQueued[i].ulID, cExpected[i].ulID);
        EXPECT_EQ(cQueued[i].vecPayload, cExpected[i].vecPayload);
        EXPECT_EQ(cQueued[i].ulTimeout, cExpected[i].ulTimeout);
        EXPECT_EQ(cQueued[i].bExempt, cExpected[i].bExempt);
    }
    // Unlocking clears the PIN in the low half of the lock word and keeps the upper half.
    EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ulGetLockWord(), 0x00020000u);
}

TEST_F(CVybDeviceMessagesTest, PaneRecordsFollowTheirLayoutAndReadBackWhole)
{
    auto pcGain = std::make_unique<CVybGainChangeItemData>("Level", 0xFF102030);
    pcGain->m_vGains = {cGain(0, 3), cGain(1, 4)};
    pcGain->m_cSettings = {600, -2000, 20, 150, 3};
    CByteBuilder cExpected;
    // The leading length counts the whole record, itself included: 76 bytes up to the end of the
    // name, 16 for the limits, increment and target count, 2 * 26 for the targets and 8 for the
    // offset and flags make 152.
    cExpected.cAddInt32(152).cAddInt32(7).cAddInt32(2).cAddInt32(0xFF102030).cAddChars("Level").cAddRepeated(55, 0);
    cExpected.cAddInt32(600).cAddInt32(-2000).cAddInt32(20).cAddInt32(2);
    for (const int32_t lChannel : {3, 4})
        cExpected.cAddBytes({0x00, 0x1B, 0x50, 0x00, 0x00, 0x21})
            .cAddInt32(201)
            .cAddInt32(lChannel - 3)
            .cAddInt32(lChannel)
            .cAddInt32(2)
            .cAddInt32(1);
    // Offset and flags come after the targets, although they are set together with the limits.
    // This lets a reader take a record that ends before them.
    cExpected.cAddInt32(150).cAddInt32(3);
    EXPECT_EQ(VybPaneRecord::vecBuild(*pcGain, 7), cExpected.vecGetBytes());

    auto pcSource = std::make_unique<CVybSourceSelectItemData>("Source");
    pcSource->m_vOutputs = {cGain(0, 8)};
    pcSource->m_vStates = {{"Mic", {cGain(0, 1)}}, {"Off", {}}};
    auto pcVekGain = std::make_unique<CVybVekGainChangeItemData>("Vek");
    pcVekGain->m_vChannels = {{MAC_C, {0, 0, 0, 0}, 5}, {{}, {192, 168, 0, 10}, 2}};
    auto pcVekSource = std::make_unique<CVybVekSourceSelectItemData>("Vek Source");
    pcVekSource->m_vStates = {{"A", {{{}, {10, 0, 0, 1}, 2, 21}}}};
    auto pcCommands = std::make_unique<CVybIPCommandItemData>("Commands");
    pcCommands->m_acCommands[1].vSetName("Lights");
    pcCommands->m_acCommands[1].m_lCommandLength = 2;
    pcCommands->m_acCommands[1].m_achCommand[0] = 'O';
    auto pcPresets = std::make_unique<CVybPresetRecallItemData>("Scenes");
    pcPresets->m_vPresets = {CPresetTarget{MAC_C, 3, 0}};
    auto pcRouting = std::make_unique<CVybRoutingChangeItemData>("Mute");
    pcRouting->m_vMutes.resize(1);
    // The sizes are written as sums of their parts. For the source select, 80 is the common start
    // with the output count, 22 the output, 4 the state count, 86 a state of 64 with one source of
    // 22, and 64 the state with no source.
    const struct
    {
        const char* pchName;
        const CVybItemData& cPane;
        size_t ulSize;
        // Bytes an older panel leaves off the end.
        uint32_t ulOptionalTail = 0;
    } acCases[] = {
        {"gain change with two targets", *pcGain, 152, 8},
        {"source select with one output, states of 1 and 0 sources", *pcSource, 80 + 22 + 4 + 86 + 64},
        {"IP commands", *pcCommands, 1087},
        {"Vek gain change with two channels", *pcVekGain, 92 + 28},
        {"Vek source select with one state of one source", *pcVekSource, 80 + 64 + 18},
        {"preset recall with one preset", *pcPresets, 90},
        {"routing change with one mute", *pcRouting, 106},
    };
    for (const auto& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        const ByteVector vecRecord = VybPaneRecord::vecBuild(cCase.cPane, 5);
        EXPECT_EQ(vecRecord.size(), cCase.ulSize);
        EXPECT_EQ(VybPaneRecord::ulGetSize(&cCase.cPane), cCase.ulSize);
        const std::unique_ptr<CVybItemData> pcRead = VybPaneRecord::pcRead(vecRecord.data(), static_cast<uint32_t>(vecRecord.size()));
        ASSERT_NE(pcRead, nullptr);
        EXPECT_EQ(pcRead->ulGetItemType(), cCase.cPane.ulGetItemType());
        // Building the record again from what was read must give the same bytes, which covers all
        // fields without comparing them one by one.
        EXPECT_EQ(VybPaneRecord::vecBuild(*pcRead, 5), vecRecord);
        // Cut anywhere inside its fields, the record is refused.
        for (uint32_t ulLength : {4u, 80u, static_cast<uint32_t>(vecRecord.size() - cCase.ulOptionalTail - 1)})
        {
            ByteVector vecCut(vecRecord.begin(), vecRecord.begin() + ulLength);
            // The length field is rewritten to match the cut, so the refusal comes from the
            // missing fields and not from two lengths that disagree.
            std::memcpy(vecCut.data(), &ulLength, 4);
            EXPECT_EQ(VybPaneRecord::pcRead(vecCut.data(), ulLength), nullptr) << ulLength;
        }
    }
}

TEST_F(CVybDeviceMessagesTest, ReadingModeAsksForEverythingAndSendingModeSendsEverything)
{
    // Mode 0 asks the panel for its settings, with one request for each of the ten timed presets.
    m_pcDevice->vSyncSettingsOnConnect(0);
    std::vector<uint32_t> vecIDs;
    for (const CQueued& cQueued : cTakeQueue())
        vecIDs.push_back(cQueued.ulID);
    std::vector<uint32_t> vecExpected = {GET_DEVICE_INFO,     GET_DATE_TIME, GET_RTC_STATUS, GET_USER_INFO,
                                         GET_PRESET_DIRECTORY, TIMED_PRESET_STATUS};
    vecExpected.insert(vecExpected.end(), 10, GET_TIMED_PRESET);
    EXPECT_EQ(vecIDs, vecExpected);

    m_pcDevice->vAddPage(4);
    m_pcDevice->vAddPage(3);
    // Drops what adding the pages queued, so that the list below holds the messages of mode 1
    // alone.
    cTakeQueue();
    m_pcDevice->vSyncSettingsOnConnect(1);
    vecIDs.clear();
    for (const CQueued& cQueued : cTakeQueue())
        vecIDs.push_back(cQueued.ulID);
    // The page table follows the panes it refers to. Even in this mode the panel's clock is still
    // asked for, at the very end.
    vecExpected = {SET_DISPLAY_SETTINGS, SET_DEVICE_NAME, SET_USER_INFO, STORE_PRESET, STORE_PRESET, SET_PAGE_INFO};
    vecExpected.insert(vecExpected.end(), 10, SET_TIMED_PRESET);
    vecExpected.insert(vecExpected.end(), {SET_TIMED_PRESET_HEADER, GET_DATE_TIME});
    EXPECT_EQ(vecIDs, vecExpected);
}

TEST_F(CVybDeviceMessagesTest, RepliesChangeThePanelsSettingsWithinTheirBounds)
{
    // Page list: three pages, a selection of 5 held to 2; panes named by slots 9, 4 and 1 are asked for.
    m_pcDevice->m_lSelectedPage = 5;
    // No entry of the list names slot 50, so this pane must be gone after the reply.
    m_pcDevice->m_apcPanes[50] = std::make_unique<CVybPresetRecallItemData>("Stale");
    // Four entries arrive, but 0x64000003 names slot 100 and the slots end at 99, so it is dropped
    // and three pages remain.
    vReply(GET_PRESET_DIRECTORY, CByteBuilder()
                                     .cAddInt32(4)
                                     .cAddInt32(0x09000001)
                                     .cAddInt32(0x04000002)
                                     .cAddInt32(0x64000003)
                                     .cAddInt32(0x01000005)
                                     .vecGetBytes());
    EXPECT_EQ(m_pcDevice->m_lSelectedPage, 2);
    EXPECT_EQ(m_pcDevice->m_apcPanes[50], nullptr);
    std::vector<ByteVector> vecSlots;
    for (const CQueued& cQueued : cTakeQueue())
        if (cQueued.ulID == GET_PRESET_DATA)
            vecSlots.push_back(cQueued.vecPayload);
    EXPECT_EQ(vecSlots, (std::vector<ByteVector>{{9, 0, 0, 0}, {4, 0, 0, 0}, {1, 0, 0, 0}}));
    // An empty list leaves nothing to select, which is stored as -1.
    vReply(GET_PRESET_DIRECTORY, CByteBuilder().cAddInt32(0).vecGetBytes());
    EXPECT_EQ(m_pcDevice->m_lSelectedPage, -1);

    // An older gain change record ends after its targets: offset and flags are 0.
    CVybGainChangeItemData cGainPane("Old");
    cGainPane.m_vGains = {cGain(0, 1)};
    cGainPane.m_cSettings.m_lFlags = 3;
    ByteVector vecRecord = VybPaneRecord::vecBuild(cGainPane, 4);
    // Cuts off the 8 bytes of offset and flags. The length field is then corrected through its
    // first byte alone, which is enough because the 118 bytes that remain fit into one.
    vecRecord.resize(vecRecord.size() - 8);
    vecRecord[0] = static_cast<uint8_t>(vecRecord.size());
    // The reply puts the slot number in front of the record.
    ByteVector vecReply = CByteBuilder().cAddInt32(4).vecGetBytes();
    vecReply.insert(vecReply.end(), vecRecord.begin(), vecRecord.end());
    vReply(GET_PRESET_DATA, vecReply);
    const auto* pcRead = dynamic_cast<CVybGainChangeItemData*>(m_pcDevice->m_apcPanes[4].get());
    ASSERT_NE(pcRead, nullptr);
    EXPECT_EQ(pcRead->m_cSettings.m_lFlags, 0);
    EXPECT_EQ(pcRead->m_vGains.size(), 1u);
    // A slot beyond the table is ignored.
    vReply(GET_PRESET_DATA, CByteBuilder().cAddInt32(100).cAddBytes(vecRecord).vecGetBytes());

    // Users: the count is held to the entries the payload holds.
    CByteBuilder cUsers;
    // The count claims 12 users, but the payload holds two entries of 36 bytes, so two are taken.
    cUsers.cAddInt32(12).cAddChars("Ann").cAddRepeated(29, 0).cAddInt32(1234).cAddChars("Bob").cAddRepeated(29, 0);
    cUsers.cAddInt32(99);
    vReply(GET_USER_INFO, cUsers.vecGetBytes());
    EXPECT_EQ(m_pcDevice->ulGetNumUsers(), 2u);
    EXPECT_EQ(m_pcDevice->m_acUsers[1]->m_strName, "Bob");
    EXPECT_EQ(m_pcDevice->m_acUsers[0]->m_lPin, 1234);

    // Timed presets: status 0 keeps the name and empties the rest; a record out of range is held to the clock.
    m_pcDevice->m_acTimedPresets[4].m_ucScheduleFlags = 5;
    m_pcDevice->m_acTimedPresets[4].m_vPresets.resize(2);
    // Ten status words follow the count. Index 4 is 0 and is emptied without asking; index 5 is 1,
    // so its data is requested, and that request is the last one queued.
    vReply(TIMED_PRESET_STATUS,
           CByteBuilder().cAddInt32(10).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(1)
               .cAddRepeated(16, 0).vecGetBytes());
    EXPECT_EQ(m_pcDevice->m_acTimedPresets[4].m_strName, "Timed Preset 5");
    EXPECT_EQ(m_pcDevice->m_acTimedPresets[4].m_ucScheduleFlags, 0);
    EXPECT_TRUE(m_pcDevice->m_acTimedPresets[4].m_vPresets.empty());
    EXPECT_EQ(cTakeQueue().back().vecPayload, (ByteVector{5, 0, 0, 0}));
    // Hour 30 and minute 75 are stored as 23 and 59.
    vReply(GET_TIMED_PRESET, CByteBuilder()
                                 .cAddInt32(5)
                                 .cAddBytes({0x03, 30, 75, 0})
                                 .cAddChars("Morning")
                                 .cAddRepeated(53, 0)
                                 .cAddInt32(1)
                                 .cAddBytes({0x00, 0x1B, 0x50, 0x00, 0x00, 0x21})
                                 .cAddInt32(6)
                                 .vecGetBytes());
    const CVybTimedPresetRecallItemData& cTimed = m_pcDevice->m_acTimedPresets[5];
    EXPECT_EQ(cTimed.m_strName, "Morning");
    EXPECT_EQ(cTimed.m_ucHour, 23);
    EXPECT_EQ(cTimed.m_ucMinute, 59);
    ASSERT_EQ(cTimed.m_vPresets.size(), 1u);
    EXPECT_EQ(cTimed.m_vPresets[0].m_ulPreset, 6u);

    // The panel's clock 90 seconds ahead.
    const boost::posix_time::ptime tPanel =
        boost::posix_time::second_clock::local_time() + boost::posix_time::seconds(90);
    CByteBuilder cClock;
    cClock.cAddInt32(tPanel.date().year());
    for (const long lPart : {static_cast<long>(tPanel.date().month()), static_cast<long>(tPanel.date().day()),
                             static_cast<long>(tPanel.time_of_day().hours()),
                             static_cast<long>(tPanel.time_of_day().minutes()),
                             static_cast<long>(tPanel.time_of_day().seconds())})
        cClock.cAddByte(static_cast<uint8_t>(lPart));
    vReply(GET_DATE_TIME, cClock.vecGetBytes());
    EXPECT_LE(m_pcDevice->m_lClockOffset, -89);
    EXPECT_GE(m_pcDevice->m_lClockOffset, -91);
    // Month 13, day 40, hour 25 and minute 61 form no valid time, so the offset from the last good
    // reply has to stay.
    vReply(GET_DATE_TIME, CByteBuilder().cAddInt32(2026).cAddBytes({13, 40, 25, 61, 0}).vecGetBytes());
    EXPECT_LE(m_pcDevice->m_lClockOffset, -89);
}

TEST_F(CVybDeviceMessagesTest, UploadsGoBlockByBlockAndEndOnAFailure)
{
    const std::filesystem::path cPath = std::filesystem::temp_directory_path() / "vyb-upload.png";
    {
        std::ofstream cFile(cPath, std::ios::binary);
        // 2049 bytes are two full blocks of 1024 and one byte more. The pattern repeats every 251
        // bytes, so the blocks differ in content.
        for (int i = 0; i < 2049; ++i)
            cFile.put(static_cast<char>(i % 251));
    }
    // vecResults are the panel's answers in order, where 0 accepts a block and 0xFFFFFFFF reports
    // a failure. The last block gets a longer timeout, 150 instead of 30. In the logo case the
    // second block fails, so the third is never sent, even after the later 0.
    struct
    {
        uint32_t ulID;
        std::vector<uint32_t> vecResults;
        std::vector<uint32_t> vecUsedCounts;
        std::vector<uint32_t> vecTimeouts;
    } acCases[] = {
        {CONTROL_PANEL_SET_BITMAP, {0, 0, 0}, {1024, 1024, 1}, {30, 30, 150}},
        {CONTROL_PANEL_SET_LOGO_BITMAP, {0, 0xFFFFFFFF, 0}, {1024, 1024}, {30, 30}},
        {SET_EVE_FLASH, {0, 0, 0}, {1024, 1024, 1}, {30, 30, 150}},
    };
    for (const auto& cCase : acCases)
    {
        SCOPED_TRACE(cCase.ulID);
        // The flash upload has a state of its own, while images and logos share one.
        CVybDevice::CUpload& cUpload =
            cCase.ulID == SET_EVE_FLASH ? m_pcDevice->m_cFlashUpload : m_pcDevice->m_cImageUpload;
        m_pcDevice->vStartUpload(cUpload, std::ifstream(cPath, std::ios::binary), 2049, cCase.ulID);
        std::vector<uint32_t> vecUsed;
        std::vector<uint32_t> vecTimeouts;
        for (const uint32_t ulResult : cCase.vecResults)
        {
            // The queue is taken before each reply, because the next block is queued once the
            // panel has answered for the one before.
            for (const CQueued& cQueued : cTakeQueue())
            {
                ASSERT_EQ(cQueued.ulID, cCase.ulID);
                // A block message has the same size throughout: 12 bytes of header and 1024 of
                // data, even for the last block with one used byte. The block count is at offset 4
                // and the number of used bytes at offset 8.
                ASSERT_EQ(cQueued.vecPayload.size(), 1036u);
                uint32_t ulUsed = 0;
                std::memcpy(&ulUsed, cQueued.vecPayload.data() + 8, 4);
                EXPECT_EQ(cQueued.vecPayload[4], 3);
                vecUsed.push_back(ulUsed);
                vecTimeouts.push_back(cQueued.ulTimeout);
            }
            vReply(cCase.ulID, CByteBuilder().cAddInt32(ulResult).vecGetBytes());
        }
        EXPECT_EQ(vecUsed, cCase.vecUsedCounts);
        EXPECT_EQ(vecTimeouts, cCase.vecTimeouts);
        EXPECT_FALSE(cUpload.m_cFile.is_open() && cCase.ulID != CONTROL_PANEL_SET_LOGO_BITMAP);
        // The next block stands at the count of 3 in the failed case too, although just two blocks
        // were sent there.
        EXPECT_EQ(cUpload.m_ulNextBlock, 3u);
    }
    std::filesystem::remove(cPath);
}
