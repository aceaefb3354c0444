/*
 * Checks the bytes a comms message is built into and the rule that decides whether it repeats a
 * queued one. A build writes a 16-byte header of four little-endian words (channel, block, message
 * id, payload length) and then the payload into one buffer. The tests compare that buffer with
 * bytes written out by hand, after building, rebuilding and copying. Pairs of built messages then
 * go through bIsRepeatOf, and the ready-made records are held to the same layout.
 */
#include "devices/CCommsMessage.h"

#include "devices/CommsMessageIDs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
std::vector<uint8_t> vecBytesOf(const CCommsMessage& cMessage)
{
    return std::vector<uint8_t>(cMessage.m_pchBuffer.get(), cMessage.m_pchBuffer.get() + cMessage.m_ulSize);
}

// Uses the first ulLength bytes of ulValue as payload, so ulLength must not exceed 4. The payload
// has to be copied by the build, since ulValue is gone once this returns.
CCommsMessage cBuilt(int32_t lChannel, uint32_t ulBlock, uint32_t ulID, uint32_t ulValue, uint32_t ulLength = 4)
{
    CCommsMessage cMessage;
    cMessage.vBuild(lChannel, ulBlock, ulID, ulLength, &ulValue, true);
    return cMessage;
}

// The message addressing that part of its block.
CCommsMessage cOfPart(CCommsMessage cMessage, int32_t lIndex, int32_t lSubIndex)
{
    // Set after the build and on a by-value copy, so the bytes already built stay as they are. The
    // four header words have no place for these two fields.
    cMessage.m_lIndex = lIndex;
    cMessage.m_lSubIndex = lSubIndex;
    return cMessage;
}
} // namespace

TEST(CCommsMessage, NewMessageIsEmptyWithTheDefaultTimeout)
{
    const CCommsMessage cMessage;
    EXPECT_EQ(cMessage.m_ulSize, 0u);
    EXPECT_EQ(cMessage.m_pchBuffer, nullptr);
    EXPECT_EQ(cMessage.m_ulTimeout, 30u);
    EXPECT_EQ(cMessage.pchGetPayload(), nullptr);
}

TEST(CCommsMessage, EmptyPayloadGivesTheBareHeader)
{
    CCommsMessage cMessage;
    // With length 0 the null payload must not be read. Channel -1 becomes FF FF FF FF and id 118
    // becomes 76 00 00 00.
    cMessage.vBuild(-1, 7, 118, 0, nullptr, true);
    EXPECT_EQ(cMessage.m_ulSize, 16u);
    EXPECT_EQ(vecBytesOf(cMessage), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x00, 0x00, 0x00, 0x76, 0x00,
                                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(cMessage.m_bWaitForReply);
}

TEST(CCommsMessage, PayloadFollowsTheLittleEndianHeader)
{
    const uint8_t achPayload[] = {0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02};
    CCommsMessage cMessage;
    // The id has four different bytes, so a wrong byte order would show at once. The payload bytes
    // are kept in their given order, and 16 + 6 gives the size of 22.
    cMessage.vBuild(3, 0x0102, 0x11223344, sizeof(achPayload), achPayload, false);
    EXPECT_EQ(cMessage.m_ulSize, 22u);
    EXPECT_EQ(vecBytesOf(cMessage),
              (std::vector<uint8_t>{0x03, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00, 0x44, 0x33, 0x22,
                                    0x11, 0x06, 0x00, 0x00, 0x00, 0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02}));
    EXPECT_EQ(cMessage.m_lChannel, 3);
    EXPECT_EQ(cMessage.m_ulBlock, 0x0102u);
    EXPECT_EQ(cMessage.m_ulMessageID, 0x11223344u);
    EXPECT_EQ(cMessage.m_ulPayloadLength, 6u);
    EXPECT_FALSE(cMessage.m_bWaitForReply);
    EXPECT_EQ(std::memcmp(cMessage.pchGetPayload(), achPayload, sizeof(achPayload)), 0);
}

TEST(CCommsMessage, RebuildReplacesTheBufferAndClearsNoRepeatCheck)
{
    CCommsMessage cMessage = cBuilt(2, 5, 9, 0xAABBCCDD, 4);
    // A rebuild treats these two differently: it clears the exemption but keeps the timeout of
    // 250. An exemption therefore has to be set after building.
    cMessage.m_bNoRepeatCheck = true;
    cMessage.m_ulTimeout = 250;
    const uint16_t uwPayload = 0x0201;
    // The new payload is shorter, so the size must fall from 20 to 18 with nothing left of
    // 0xAABBCCDD.
    cMessage.vBuild(-2, 1, 126, sizeof(uwPayload), &uwPayload, false);
    EXPECT_FALSE(cMessage.m_bNoRepeatCheck);
    EXPECT_EQ(cMessage.m_ulTimeout, 250u);
    EXPECT_EQ(cMessage.m_ulSize, 18u);
    EXPECT_EQ(vecBytesOf(cMessage), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x7E, 0x00,
                                                          0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x02}));
}

TEST(CCommsMessage, CopyOwnsItsOwnBuffer)
{
    CCommsMessage cOriginal = cBuilt(1, 2, 3, 0x04030201);
    cOriginal.m_bNoRepeatCheck = true;
    cOriginal.m_ulTimeout = 1000;
    CCommsMessage cCopy(cOriginal);
    // Byte 16 is the first payload byte. A buffer shared with the copy would show 0xFF there
    // instead of 0x01.
    cOriginal.m_pchBuffer[16] = 0xFF;
    EXPECT_NE(cCopy.m_pchBuffer.get(), cOriginal.m_pchBuffer.get());
    EXPECT_EQ(cCopy.pchGetPayload()[0], 0x01);
    EXPECT_EQ(cCopy.m_ulSize, 20u);
    EXPECT_TRUE(cCopy.m_bNoRepeatCheck);
    EXPECT_EQ(cCopy.m_ulTimeout, 1000u);

    CCommsMessage cAssigned;
    cAssigned = cCopy;
    // The reference makes the next line a self-assignment, which would lose the bytes if the old
    // buffer were released before the copy.
    const CCommsMessage& cSame = cAssigned;
    cAssigned = cSame;
    EXPECT_EQ(vecBytesOf(cAssigned), vecBytesOf(cCopy));
}

TEST(CCommsMessage, RepeatRule)
{
    struct SCase
    {
        const char* pchName;
        CCommsMessage cQueued;
        CCommsMessage cAdded;
        bool bNoRepeatCheck;
        bool bRepeat;
    };
    // Channel, block, id, payload length, index and sub-index must agree for a repeat, while the
    // value may differ, as 100 and 200 do in the first row. Four device-level preset requests
    // (name, recall flags, store, delete) also compare the preset in the payload, so 3 and 4 stay
    // separate. A recall does not: recalling 4 repeats recalling 3.
    const SCase acCases[] = {
        {"same parameter, new value", cBuilt(0, 4, 1, 100), cBuilt(0, 4, 1, 200), false, true},
        {"queued one exempt", cBuilt(0, 4, 1, 100), cBuilt(0, 4, 1, 200), true, false},
        {"payload length differs", cBuilt(0, 4, 1, 100, 4), cBuilt(0, 4, 1, 100, 2), false, false},
        {"channel differs", cBuilt(0, 4, 1, 100), cBuilt(1, 4, 1, 100), false, false},
        {"block differs", cBuilt(0, 4, 1, 100), cBuilt(0, 5, 1, 100), false, false},
        {"id differs", cBuilt(0, 4, 1, 100), cBuilt(0, 4, 2, 100), false, false},
        {"same band, new value", cOfPart(cBuilt(0, 3, 1, 100), 2, 0), cOfPart(cBuilt(0, 3, 1, 200), 2, 0), false, true},
        {"another band", cOfPart(cBuilt(0, 3, 1, 100), 2, 0), cOfPart(cBuilt(0, 3, 1, 100), 3, 0), false, false},
        {"another input", cOfPart(cBuilt(0, 5, 1, 100), 0, 1), cOfPart(cBuilt(0, 5, 1, 100), 0, 2), false, false},
        {"the same preset's newer name", cBuilt(-1, 0, SET_PRESET_NAME, 3), cBuilt(-1, 0, SET_PRESET_NAME, 3), false,
         true},
        {"another preset's name", cBuilt(-1, 0, SET_PRESET_NAME, 3), cBuilt(-1, 0, SET_PRESET_NAME, 4), false, false},
        {"another preset's recall flags", cBuilt(-1, 0, SET_PRESET_RECALL_FLAGS, 3),
         cBuilt(-1, 0, SET_PRESET_RECALL_FLAGS, 4), false, false},
        {"another preset stored", cBuilt(-1, 0, STORE_PRESET, 3), cBuilt(-1, 0, STORE_PRESET, 4), false, false},
        {"another preset deleted", cBuilt(-1, 0, DELETE_PRESET, 3), cBuilt(-1, 0, DELETE_PRESET, 4), false, false},
        {"a recall of another preset", cBuilt(-1, 0, RECALL_PRESET, 3), cBuilt(-1, 0, RECALL_PRESET, 4), false, true},
        {"a channel record with a preset request's id", cBuilt(0, 0, SET_PRESET_NAME, 3),
         cBuilt(0, 0, SET_PRESET_NAME, 4), false, true},
    };
    for (const SCase& cCase : acCases)
    {
        CCommsMessage cQueued = cCase.cQueued;
        cQueued.m_bNoRepeatCheck = cCase.bNoRepeatCheck;
        EXPECT_EQ(CCommsMessage::bIsRepeatOf(cQueued, cCase.cAdded), cCase.bRepeat) << cCase.pchName;
    }

    // Only the queued message's exemption counts.
    CCommsMessage cAdded = cBuilt(0, 4, 1, 200);
    cAdded.m_bNoRepeatCheck = true;
    EXPECT_TRUE(CCommsMessage::bIsRepeatOf(cBuilt(0, 4, 1, 100), cAdded));
}

TEST(CCommsMessage, SharedRecordsByteForByte)
{
    struct SCase
    {
        const char* pchName;
        CCommsMessage cMessage;
        std::vector<uint8_t> vecBytes;
        bool bWaitForReply;
    };
    CCommsMessage cAck;
    // Set before the build to show that an acknowledgement puts the timeout back to 30, where a
    // plain vBuild would keep 500.
    cAck.m_ulTimeout = 500;
    cAck.vBuildAcknowledgement(5, 2, 3);
    CCommsMessage cKeepAlive;
    cKeepAlive.vBuildKeepAlive();
    CCommsMessage cDiscovery;
    cDiscovery.vBuildDeviceInfoRequest();
    CCommsMessage cMuted;
    cMuted.vBuildGlobalMute(1);
    CCommsMessage cUnmuted;
    cUnmuted.vBuildGlobalMute(0);
    // The acknowledgement carries 2222, which is 0x08AE and so AE 08 00 00, on the channel, block
    // and id passed in. The others use channel -1 and block 0, and the mute puts its argument in
    // the payload word.
    const SCase acCases[] = {
        {"acknowledgement",
         cAck,
         {0x05, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00,
          0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0xAE, 0x08, 0x00, 0x00},
         false},
        {"keep-alive",
         cKeepAlive,
         {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x2A, 0x04,
          0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         false},
        {"discovery request",
         cDiscovery,
         {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x68, 0x00,
          0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         true},
        {"global mute on",
         cMuted,
         {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x7B, 0x00,
          0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00},
         true},
        {"global mute off",
         cUnmuted,
         {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x7B, 0x00,
          0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         true},
    };
    for (const SCase& cCase : acCases)
    {
        EXPECT_EQ(vecBytesOf(cCase.cMessage), cCase.vecBytes) << cCase.pchName;
        EXPECT_EQ(cCase.cMessage.m_bWaitForReply, cCase.bWaitForReply) << cCase.pchName;
        EXPECT_EQ(cCase.cMessage.m_ulTimeout, 30u) << cCase.pchName;
        EXPECT_FALSE(cCase.cMessage.m_bNoRepeatCheck) << cCase.pchName;
    }
}
