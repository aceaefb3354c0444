/*
 * Feeds hand-built channel records to the Wux device's message handler and checks which values
 * they set. The builders lay out whole input and output records byte by byte, cRecord wraps a
 * payload with its channel, block and id, and bHandle passes it in under the device's mutex. Block
 * -1 with id 104 marks a whole record, which the handler answers with true. Single blocks are
 * applied but answered with false, as are the records it refuses, so the tests read the values
 * back by object, parameter and index.
 */
#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "devices/CCommsMessage.h"

namespace
{
// A filter of a record: type, frequency, gain, Q, bypass byte, then the lock byte or padding.
CByteBuilder& cFilter(CByteBuilder& cBytes, int32_t lType, int32_t lFrequency, int32_t lGain, int32_t lQ,
                      uint8_t ucBypass, uint8_t ucLock = 0)
{
    // Four 32-bit values and four single bytes make 20 bytes. The two zero bytes at the end keep
    // the next filter on a four-byte boundary.
    return cBytes.cAddInt32(lType)
        .cAddInt32(lFrequency)
        .cAddInt32(lGain)
        .cAddInt32(lQ)
        .cAddBytes({ucBypass, ucLock, 0, 0});
}

// A whole input record, every value in its block's range: gain -600 muted, compressor threshold -2200 (0 dB here)
// and ratio 4, dynamic-EQ band 1 at 500 Hz with filter mode word 0x30000005, filter 2 at 2 kHz, high-pass at 40 Hz,
// delay 1500.
ByteVector vecInputRecord()
{
    // The blocks carry no tags, so their order and padding are what places them. The record comes
    // to 340 bytes: gain 8, compressor 24, three dynamic-EQ bands of 44, eight filters of 20,
    // high-pass 12 and delay 4.
    CByteBuilder cBytes;
    cBytes.cAddInt32(-600).cAddBytes({1, 0, 0, 0});
    cBytes.cAddInt32(-2200).cAddInt32(5000).cAddInt32(90000).cAddInt32(300).cAddInt32(4).cAddInt32(0);
    for (int32_t lBand = 0; lBand < 3; ++lBand)
    {
        cFilter(cBytes, 1, lBand == 1 ? 50000 : 100000, 600, 70, 0);
        cBytes.cAddInt32(-1000).cAddInt32(2000).cAddInt32(60000).cAddInt32(0).cAddInt32(2);
        cBytes.cAddInt32(lBand == 1 ? 0x30000005 : 0);
    }
    for (int32_t lFilter = 0; lFilter < 8; ++lFilter)
        cFilter(cBytes, 0, lFilter == 2 ? 200000 : 100000, 0, 70, 0);
    cBytes.cAddInt32(104).cAddInt32(4000).cAddBytes({0, 0, 0, 0});
    cBytes.cAddInt32(1500);
    return cBytes;
}

// A whole output record: filter 3 at 3 kHz, gain -300 with polarity inverted, matrix input 5 at -1200 muted,
// delay 2500.
ByteVector vecOutputRecord()
{
    // The filters come first here, unlike in the input record. The sum is 456 bytes: sixteen
    // filters of 20, two pass filters of 12, gain 8, 28 bytes of zeros, eight matrix entries of 8
    // and 12 from the delay on.
    CByteBuilder cBytes;
    for (int32_t lFilter = 0; lFilter < 16; ++lFilter)
        cFilter(cBytes, 0, lFilter == 3 ? 300000 : 100000, 0, 70, 0);
    // The first of the two is the high-pass at 3000 (30 Hz), the second the low-pass at 2000000
    // (20 kHz).
    for (int32_t lPass = 0; lPass < 2; ++lPass)
        cBytes.cAddInt32(1).cAddInt32(lPass == 0 ? 3000 : 2000000).cAddBytes({0, 0, 0, 0});
    cBytes.cAddInt32(-300).cAddBytes({2, 0, 0, 0});
    cBytes.cAddRepeated(28, 0);
    for (int32_t lInput = 0; lInput < 8; ++lInput)
        cBytes.cAddInt32(lInput == 5 ? -1200 : 0).cAddBytes({lInput == 5 ? uint8_t{1} : uint8_t{0}, 0, 0, 0});
    cBytes.cAddInt32(2500).cAddInt32(0).cAddBytes({0, 0, 0, 0});
    return cBytes;
}

CCommsMessage cRecord(int32_t lChannel, int32_t lBlock, uint32_t ulID, const ByteVector& vecPayload)
{
    CCommsMessage cMessage;
    // The block is passed as an unsigned number, so the -1 of a whole record becomes 0xffffffff.
    cMessage.vBuild(lChannel, static_cast<uint32_t>(lBlock), ulID, static_cast<uint32_t>(vecPayload.size()),
                    vecPayload.data(), false);
    return cMessage;
}

class CWuxDeviceChannelMessagesTest : public CWuxDeviceFixture
{
protected:
    bool bHandle(CWuxDevice& cDevice, const CCommsMessage& cMessage)
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        return cDevice.bHandleChannelMessage(cMessage);
    }
};
} // namespace

TEST_F(CWuxDeviceChannelMessagesTest, AWholeInputRecordReachesEveryBlockAndFindsBandsByTheirPlace)
{
    CWuxDevice& cDevice = cAddWux();
    // Filter 2 of the record is the band shown first.
    CFilterDynObj& cBand = cDevice.m_cProcObjs.m_acInputs[3].m_acEQ[2];
    // Slot 2 is shown at position 0, so a read at index 0 has to give slot 2's 200000; taking the
    // position for the slot would give slot 0's 100000. The high-pass follows the bands in use,
    // which puts it at index 1.
    cBand.vSetBandStatus(CFilterDynObj::BAND_IN_USE);
    cBand.vSetBandPosition(0);
    EXPECT_TRUE(bHandle(cDevice, cRecord(3, -1, 104, vecInputRecord())));
    struct Case
    {
        const char* pchName;
        int32_t lObject, lParameter, lIndex, lValue;
    };
    // Two values differ from the bytes sent: the threshold -2200 reads back as 0, an offset of
    // 2200, and the mode word 0x30000005 reads back as 5, without its high bits.
    const Case acCases[] = {
        {"gain", 0, 0, 0, -600},
        {"mute", 0, 1, 0, 1},
        {"compressor threshold", 5, 0, 0, 0},
        {"compressor ratio", 5, 1, 0, 4},
        {"dynamic-EQ frequency", 6, 2, 1, 50000},
        {"dynamic-EQ mode", 6, 10, 1, 5},
        {"band at its place", 3, 2, 0, 200000},
        {"high-pass after the band", 3, 2, 1, 4000},
        {"delay", 2, 0, 0, 1500},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        EXPECT_EQ(lValueOf(cDevice, 3, cCase.lObject, cCase.lParameter, cCase.lIndex), cCase.lValue);
    }
    // A whole record from the unit, all in range, sends nothing back.
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
}

TEST_F(CWuxDeviceChannelMessagesTest, RecordsAfterACompleteLoadLeaveItsProgressAtAHundred)
{
    CWuxDevice& cDevice = cAddWux();
    // The load is set up by hand with two steps and then gets five answers. The count has to stop
    // at 2, since 5 of 2 steps would show as 250 percent.
    cDevice.m_bLoadingSettings = true;
    cDevice.m_ulLoadSteps = 2;
    // Channel answers the unit sends after the read: a channel it does not have still counts as answered.
    for (int32_t lRecord = 0; lRecord < 5; ++lRecord)
        vReceive(cDevice, CWuxDevice::MSG_GET_CHANNEL_DATA, {99, 0, 0, 0});
    EXPECT_FALSE(cDevice.m_bLoadingSettings);
    EXPECT_EQ(cDevice.m_ulLoadStepsDone, 2u);
    EXPECT_EQ(lValueOf(cDevice, -1, 0, 37), 100);
}

TEST_F(CWuxDeviceChannelMessagesTest, AWholeOutputRecordSetsGainMatrixAndDelayWithoutLeavingItsRouting)
{
    CWuxDevice& cDevice = cAddWux();
    // A mark to recognise afterwards: the record fills the matrix, and the mode must still be 2
    // when it is done.
    cDevice.m_cMemoryInfo.ucRoutingMode = 2;
    EXPECT_TRUE(bHandle(cDevice, cRecord(10, -1, 104, vecOutputRecord())));
    const auto lDevice = static_cast<int32_t>(cDevice.m_ulDeviceID);
    EXPECT_EQ(lValueOf(cDevice, 10, 0, 0), -300);
    EXPECT_EQ(lValueOf(cDevice, 10, 0, 2), 1);
    // A matrix entry is read with two more words, the device id and the input number, so this is
    // entry 5 of the record.
    EXPECT_EQ(lValueOf(cDevice, 10, 1, 0, lDevice, 5), -1200);
    EXPECT_EQ(lValueOf(cDevice, 10, 1, 1, lDevice, 5), 1);
    EXPECT_EQ(lValueOf(cDevice, 10, 2, 0), 2500);
    // No band is added: the high-pass is the first filter shown.
    EXPECT_EQ(lValueOf(cDevice, 10, 3, 2, 0), 3000);
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucRoutingMode, 2);
}

TEST_F(CWuxDeviceChannelMessagesTest, RecordsTheLayoutsDoNotListOrThatAreCutShortChangeNothing)
{
    CWuxDevice& cDevice = cAddWux();
    ByteVector vecShortOutput = vecOutputRecord();
    vecShortOutput.pop_back();
    struct Case
    {
        const char* pchName;
        CCommsMessage cMessage;
    };
    // A result of false is not enough here, because accepted single blocks return it too; the
    // comparison of the stored settings after the loop shows that nothing was applied. The short
    // output has 455 of its 456 bytes, filter number 18 lies one past the low-pass at 17, and the
    // short gain lacks its flag byte.
    const Case acCases[] = {
        {"whole record of another id", cRecord(3, -1, 105, vecInputRecord())},
        {"whole output cut short", cRecord(10, -1, 104, vecShortOutput)},
        {"channel beyond the sixteen", cRecord(16, 0, 0, CByteBuilder().cAddInt32(-900).cAddByte(1))},
        {"filter number 18", cRecord(12, 3, 0, CByteBuilder().cAddInt32(18).cAddInt32(1).cAddInt32(5000).cAddByte(0))},
        {"gain cut short", cRecord(12, 0, 0, CByteBuilder().cAddInt32(-900))},
        {"block 1", cRecord(12, 1, 0, CByteBuilder().cAddInt32(-900).cAddByte(1))},
    };
    const ByteVector vecBefore = vecStored(cDevice);
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        EXPECT_FALSE(bHandle(cDevice, cCase.cMessage));
    }
    EXPECT_EQ(vecStored(cDevice), vecBefore);
}

TEST_F(CWuxDeviceChannelMessagesTest, SingleBlockRecordsApplyTheirBlockAndAreNoWholeRecord)
{
    CWuxDevice& cDevice = cAddWux();
    // Flag byte 3 sets two bits: bit 0 is the mute and bit 1 the polarity, which reads back as 1
    // in parameter 2.
    EXPECT_FALSE(bHandle(cDevice, cRecord(2, 0, 0, CByteBuilder().cAddInt32(-900).cAddByte(3))));
    EXPECT_EQ(lValueOf(cDevice, 2, 0, 0), -900);
    EXPECT_EQ(lValueOf(cDevice, 2, 0, 2), 1);
    EXPECT_FALSE(bHandle(cDevice, cRecord(14, 2, 0, CByteBuilder().cAddInt32(800))));
    EXPECT_EQ(lValueOf(cDevice, 14, 2, 0), 800);
    // The low-pass of an output without bands is shown second.
    EXPECT_FALSE(
        bHandle(cDevice, cRecord(14, 3, 0, CByteBuilder().cAddInt32(17).cAddInt32(1).cAddInt32(1200000).cAddByte(1))));
    // Index 1 is the place after the high-pass at index 0. 1200000 is 12 kHz, and the last byte of
    // the record becomes the bypass flag, parameter 5.
    EXPECT_EQ(lValueOf(cDevice, 14, 3, 2, 1), 1200000);
    EXPECT_EQ(lValueOf(cDevice, 14, 3, 5, 1), 1);
}
