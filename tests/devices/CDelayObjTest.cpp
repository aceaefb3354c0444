/*
 * Drives a delay block through single edits, whole-slot reads and writes, and archive records,
 * checking that all three routes agree on the same data: two 32-bit delays followed by one byte.
 * Most tests start from a block with known contents, change one thing, then compare the returned
 * message, the answer to a query or the packed bytes with a hand-built expectation. Limits and
 * locks come either from an entry bound to the block or, without one, from the block itself. Edits
 * hold a delay to its range, while slot reads do not, so validity is checked separately on slot
 * data.
 */
#include "devices/CDelayObj.h"

#include "ProcObjTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <utility>

namespace
{
// The three values differ and lie within range, so they are stored unchanged and a swapped or
// misplaced field shows up in the packed bytes.
CDelayObj cPreparedDelay()
{
    CDelayObj cDelay;
    cDelay.pcSetParameter(cEdit(0, 125000), false);
    cDelay.pcSetParameter(cEdit(1, 2500), false);
    cDelay.pcSetParameter(cEdit(2, 0x01), false);
    return cDelay;
}
} // namespace

// The message id equals the edited parameter number, while the payload carries the whole block.
// Parameter 2 keeps only the low byte, so 0x181 is sent as 0x81. Parameter 5 changes none of the
// three fields, yet the record still goes out under id 5.
TEST(CDelayObj, EveryEditSendsTheWholeNineByteRecordUnderItsOwnCode)
{
    struct Case
    {
        int32_t lParameter;
        int32_t lValue;
        std::vector<uint8_t> vecPayload;
    };
    const std::vector<Case> vecCases = {
        {0, 40000, CByteBuilder().cAddInt32(40000).cAddInt32(2500).cAddByte(0x01)},
        {1, 40000, CByteBuilder().cAddInt32(125000).cAddInt32(40000).cAddByte(0x01)},
        {2, 0x181, CByteBuilder().cAddInt32(125000).cAddInt32(2500).cAddByte(0x81)},
        {5, 40000, CByteBuilder().cAddInt32(125000).cAddInt32(2500).cAddByte(0x01)},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.lParameter);
        // A fresh block for each case keeps one edit from showing up in the next payload.
        CDelayObj cDelay = cPreparedDelay();
        vExpectRecord(cDelay.pcSetParameter(cEdit(cCase.lParameter, cCase.lValue), true),
                      {.ulMessageID = static_cast<uint32_t>(cCase.lParameter), .vecPayload = cCase.vecPayload});
    }
}

TEST(CDelayObj, WholeBlockRequestAndSilentEdits)
{
    CDelayObj cDelay = cPreparedDelay();
    // Parameter -1 yields a request even though the flag is false, and its value 7 is not stored:
    // the first delay still reads 125000.
    vExpectWholeBlockRequest(cDelay.pcSetParameter(cEdit(-1, 7), false));
    EXPECT_EQ(cDelay.cGetParameter(cAsk(0)).m_lValue, 125000);
    EXPECT_EQ(cDelay.pcSetParameter(cEdit(0, 5), false), nullptr);
    EXPECT_EQ(cDelay.cGetParameter(cAsk(0)).m_lValue, 5);
}

TEST(CDelayObj, DelayIsHeldUnsignedToItsLimitsEntryAtBothEnds)
{
    const DelayLimitsEntry cEntry{1000, 1300000, 0};
    struct Case
    {
        uint32_t ulSent;
        uint32_t ulStored;
    };
    // 0xFFFFFFFF passes through the edit as -1. A signed comparison would raise it to 1000; the
    // unsigned one sees a huge value and lowers it to 1300000.
    for (const Case& cCase :
         {Case{999, 1000}, Case{1000, 1000}, Case{1300001, 1300000}, Case{0xFFFFFFFF, 1300000}, Case{500000, 500000}})
    {
        CDelayObj cDelay;
        cDelay.vSetLockInfo(&cEntry);
        cDelay.pcSetParameter(cEdit(0, static_cast<int32_t>(cCase.ulSent)), false);
        EXPECT_EQ(static_cast<uint32_t>(cDelay.cGetParameter(cAsk(0)).m_lValue), cCase.ulStored) << cCase.ulSent;
    }
    // The second delay has no entry: it is held to the block's own range.
    CDelayObj cUnbound;
    cUnbound.pcSetParameter(cEdit(1, 1400000), false);
    EXPECT_EQ(cUnbound.cGetParameter(cAsk(1)).m_lValue, 1300000);
}

TEST(CDelayObj, AnswersBothDelaysAsDelays)
{
    CDelayObj cDelay = cPreparedDelay();
    EXPECT_EQ(cDelay.cGetParameter(cAsk(0)).m_lValueKind, 7);
    EXPECT_EQ(cDelay.cGetParameter(cAsk(1)).m_lValueKind, 7);
    EXPECT_EQ(cDelay.cGetParameter(cAsk(1)).m_lValue, 2500);
    // The byte can be set through parameter 2 but is not answered as a parameter value.
    EXPECT_TRUE(bIsEmptyAnswer(cDelay.cGetParameter(cAsk(2))));
}

TEST(CDelayObj, LockTests)
{
    struct Case
    {
        bool bEntry;
        uint32_t ulLock;
        int32_t lParameter;
        bool bEnabled;
        bool bLocked;
        bool bReadOnly;
    };
    // With an entry, bits 2 and 31 of its lock word lock the first delay, bit 1 disables it
    // without reporting it locked, and bit 0 has no effect. Without an entry the block's own byte
    // decides: bits 0 and 7 lock, and 0x7E shows that the bits between them do not.
    const std::vector<Case> vecCases = {
        {true, 0x00000000, 0, true, false, false}, {true, 0x00000004, 0, false, true, true},
        {true, 0x00000002, 0, false, false, true}, {true, 0x80000000, 0, false, true, true},
        {true, 0x00000001, 0, true, false, false}, {true, 0x00000000, 1, true, true, true},
        {false, 0x00, 0, true, false, false},      {false, 0x01, 0, false, true, true},
        {false, 0x80, 0, false, true, true},       {false, 0x7E, 0, true, false, false},
        {false, 0x00, 2, true, true, true},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(testing::Message() << "entry " << cCase.bEntry << " lock 0x" << std::hex << cCase.ulLock
                                        << " parameter " << cCase.lParameter);
        const DelayLimitsEntry cEntry{0, 1300000, cCase.ulLock};
        CDelayObj cDelay;
        if (cCase.bEntry)
            cDelay.vSetLockInfo(&cEntry);
        else
            cDelay.pcSetParameter(cEdit(2, static_cast<int32_t>(cCase.ulLock)), false);
        vExpectLockAnswers(cDelay, cCase.lParameter, cCase.bEnabled, cCase.bLocked, cCase.bReadOnly);
    }
}

TEST(CDelayObj, SlotPacksAndUnpacksAndRefusesAShortBuffer)
{
    CDelayObj cDelay = cPreparedDelay();
    // The record fills nine of the slot's twelve bytes; the last three are expected as 0xEE
    // although no edit set them.
    const std::vector<uint8_t> vecSlot =
        CByteBuilder().cAddInt32(125000).cAddInt32(2500).cAddByte(0x01).cAddRepeated(3, 0xEE);
    EXPECT_EQ(vecWriteSlot(cDelay, 12), vecSlot);

    const std::vector<uint8_t> vecDevice =
        CByteBuilder().cAddInt32(1300000).cAddInt32(7).cAddByte(0x80).cAddRepeated(3, 0x33);
    CDelayObj cRead;
    EXPECT_EQ(cRead.ulReadBlock(vecDevice.data(), 12), 12u);
    EXPECT_EQ(vecWriteSlot(cRead, 12, 0x33), vecDevice);

    // Eleven bytes would hold the nine-byte record but not the full slot, so both directions
    // return 0. Neither the buffer nor the block may change.
    std::vector<uint8_t> vecShort(11, 0x44);
    EXPECT_EQ(cRead.ulReadBlock(vecShort.data(), 11), 0u);
    EXPECT_EQ(cRead.ulWriteBlock(vecShort.data(), 11), 0u);
    EXPECT_EQ(vecShort, std::vector<uint8_t>(11, 0x44));
    EXPECT_EQ(vecWriteSlot(cRead, 12, 0x33), vecDevice);
}

TEST(CDelayObj, ArchiveRecordRoundTripsAndRefusesOtherVersionsAndShortRecords)
{
    CDelayObj cDelay = cPreparedDelay();
    const std::vector<uint8_t> vecRecord = CByteBuilder().cAddInt32(1).cAddInt32(125000).cAddInt32(2500).cAddByte(0x01);
    EXPECT_EQ(vecStore(cDelay), vecRecord);

    CDelayObj cLoaded;
    EXPECT_TRUE(bLoad(cLoaded, vecRecord));
    EXPECT_EQ(vecStore(cLoaded), vecRecord);

    // A record with another leading version number loads as true but its values are not taken
    // over. The next one lacks its last byte and fails. The single check after both shows that
    // neither left a partial change behind.
    EXPECT_TRUE(bLoad(cLoaded, CByteBuilder().cAddInt32(0).cAddInt32(1).cAddInt32(1).cAddByte(1)));
    EXPECT_FALSE(bLoad(cLoaded, CByteBuilder().cAddInt32(1).cAddInt32(1).cAddInt32(1)));
    EXPECT_EQ(vecStore(cLoaded), vecRecord);
}

TEST(CDelayObj, ValidUpToThirteenHundredMilliseconds)
{
    // Slots as a unit may report them: nothing holds them on the way in.
    for (uint32_t ulWord : {0u, 1u})
        for (const auto& [ulDelay, bValid] : {std::pair{1300000u, true}, std::pair{1300001u, false}})
        {
            // The other delay stays 0, so only the word under test decides validity.
            std::vector<uint8_t> vecSlot(CDelayObj::BLOCK_BYTES, 0);
            std::memcpy(vecSlot.data() + 4 * ulWord, &ulDelay, 4);
            CDelayObj cDelay;
            ASSERT_EQ(cDelay.ulReadBlock(vecSlot.data(), CDelayObj::BLOCK_BYTES), CDelayObj::BLOCK_BYTES);
            EXPECT_EQ(cDelay.bIsValid(), bValid) << ulWord << " " << ulDelay;
        }
}
