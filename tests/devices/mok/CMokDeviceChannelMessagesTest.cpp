/*
 * Passes channel records, as a unit would send them, to a Mok device and checks what the device's
 * copy takes from them. A record is either a whole channel, marked by a special block number, or a
 * single block such as gain, delay, filter or limiter. The tests cover the accepted forms, their
 * effect on the recalled preset's changed mark, and records that must be refused. cRecord builds
 * the message and bHandle delivers it; values are then read by query or by comparing the complete
 * settings.
 */
#include "devices/mok/CMokDevice.h"

#include "MokDeviceFixture.h"
#include "MokWholeChannel.h"
#include "devices/CommsMessageIDs.h"

namespace
{
// This block number marks a record that carries a complete channel, and it is taken together with
// the id GET_DEVICE_INFO.
constexpr uint32_t WHOLE_CHANNEL = 0xFFFFFFFF;

class CMokDeviceChannelMessagesTest : public CMokDeviceFixture
{
protected:
    static CCommsMessage cRecord(int32_t lChannel, uint32_t ulBlock, uint32_t ulID, const ByteVector& vecPayload)
    {
        CCommsMessage cMessage;
        cMessage.vBuild(lChannel, ulBlock, ulID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data(), false);
        return cMessage;
    }

    // Holds the device's lock during the call. The result is true for a whole channel that was
    // taken and false for a single block, even one that was taken, so false alone does not mean
    // refused.
    static bool bHandle(CMokDevice& cDevice, const CCommsMessage& cMessage)
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        return cDevice.bHandleChannelMessage(cMessage);
    }
};
} // namespace

// One device plays the unit: it is edited, its channels are packed into records, and the second
// device has to end up with the same channel bytes.
TEST_F(CMokDeviceChannelMessagesTest, AWholeChannelTakesEveryValueOnceAndLeavesTheRecalledPresetUnmarked)
{
    CMokDevice& cUnitSide = cAddMok();
    CMokDevice& cDevice = cAddMok();
    struct Edit
    {
        int32_t lChannel, lObject, lParameter, lIndex, lSubIndex, lKind, lValue;
    };
    // Channel 1 is an input and channel 6 an output, and each gets edits to objects the other does
    // not, such as 5, 6 and 11 on the input and 1 and 4 on the output. The values differ from the
    // defaults so that a part left out of the transfer shows.
    for (const Edit& cChange :
         {Edit{1, 0, 0, 0, 0, VALUE_GAIN, -600}, Edit{1, 0, 1, 0, 0, VALUE_FLAG, 1},
          Edit{1, 5, 0, 0, 0, VALUE_GAIN, 1500}, Edit{1, 6, 1, 1, 0, VALUE_GAIN, 600},
          Edit{1, 3, 2, 3, 0, VALUE_FREQUENCY, 250000}, Edit{1, 3, 2, 8, 0, VALUE_FREQUENCY, 5000},
          Edit{1, 11, 0, 5, 0, VALUE_GAIN, -400}, Edit{1, 2, 0, 0, 0, VALUE_DELAY, 2500},
          Edit{6, 3, 1, 2, 0, VALUE_GAIN, 300}, Edit{6, 3, 6, 4, 0, VALUE_MULTIPLE, 0x10},
          Edit{6, 0, 0, 0, 0, VALUE_GAIN, -200}, Edit{6, 4, 2, 0, 0, VALUE_MULTIPLE, 32},
          Edit{6, 1, 0, 0, 2, VALUE_GAIN, -900}, Edit{6, 1, 1, 0, 0, VALUE_FLAG, 1},
          Edit{6, 2, 0, 0, 0, VALUE_DELAY, 1200}, Edit{6, 2, 2, 0, 0, VALUE_MULTIPLE, 1}})
        vDispatch(cEdit(cUnitSide, cChange.lChannel, cChange.lObject, cChange.lParameter, cChange.lIndex,
                        cChange.lSubIndex, cChange.lKind, cChange.lValue));
    std::strcpy(cDevice.m_acPresetMemoryInfo[1].cName, "Show");
    cDevice.m_abPresetValid[1] = 1;
    // Counts from 1, so 2 means the preset in slot 1, which is made valid above. It has to stay 2,
    // because a whole channel from the unit is not an edit and must not set the changed mark.
    cDevice.m_cDeviceInfo.ucCurrentPreset = 2;
    cDevice.m_cMemoryInfo.ucRoutingMode = 3;
    for (const int32_t lChannel : {1, 6})
    {
        SCOPED_TRACE(lChannel);
        const ByteVector vecWhole = vecMokWholeChannel(cUnitSide, lChannel);
        ASSERT_EQ(vecWhole.size(), 464u);
        // Guards the comparison below: if both devices already agreed, it would pass without
        // anything being taken.
        ASSERT_NE(vecMokWholeChannel(cDevice, lChannel), vecWhole);
        EXPECT_TRUE(bHandle(cDevice, cRecord(lChannel, WHOLE_CHANNEL, GET_DEVICE_INFO, vecWhole)));
        EXPECT_EQ(vecMokWholeChannel(cDevice, lChannel), vecWhole);
        // The same record again changes nothing.
        const ByteVector vecTaken = vecSettings(cDevice);
        // True again although nothing is new, so the result says that the record was handled and
        // not that a value changed.
        EXPECT_TRUE(bHandle(cDevice, cRecord(lChannel, WHOLE_CHANNEL, GET_DEVICE_INFO, vecWhole)));
        EXPECT_EQ(vecSettings(cDevice), vecTaken);
    }
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 2);
    // The unit's own crosspoints keep its crossover routing mode.
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucRoutingMode, 3);
    EXPECT_FALSE(cDevice.m_bRoutingWizardActive);
}

TEST_F(CMokDeviceChannelMessagesTest, SingleBlocksAreTakenAndMarkTheRecalledPreset)
{
    CMokDevice& cDevice = cAddMok();
    // Level, eight zero bytes and a flag byte, 16 bytes in all. The two bits of flag value 3 are
    // read back below as mute and polarity.
    const ByteVector vecGain = CByteBuilder().cAddInt32(-300).cAddRepeated(8, 0).cAddBytes({3, 0, 0, 0});
    // Index 17 selects the output's low-pass, whose record has 16 bytes, while the band record
    // below has 24.
    const ByteVector vecLowPass =
        CByteBuilder().cAddInt32(17).cAddInt32(208).cAddInt32(1500000).cAddBytes({0, 0x10, 0, 0});
    // The first flag byte is the bypass. The 0x10 in the second one is the lock, which a single
    // block must not change, so parameter 6 still reads 0; a whole channel does carry it over.
    const ByteVector vecBand =
        CByteBuilder().cAddInt32(4).cAddInt32(0).cAddInt32(25000).cAddInt32(-450).cAddInt32(200).cAddBytes(
            {1, 0x10, 0, 0});
    // The threshold is stored with an offset of 2200, so -1000 reads back as 1200. The clip
    // threshold in the fourth word is taken as it is, 250.
    const ByteVector vecLimiter =
        CByteBuilder().cAddInt32(-1000).cAddInt32(45000).cAddInt32(16).cAddInt32(250).cAddInt32(16).cAddInt32(0);
    struct Case
    {
        const char* pchName;
        int32_t lChannel;
        uint32_t ulBlock;
        ByteVector vecPayload;
        int32_t lObject, lParameter, lIndex;
        int32_t lValue;
    };
    const Case acCases[] = {
        {"input level", 2, 0, vecGain, 0, 0, 0, -300},
        {"input mute", 2, 0, vecGain, 0, 1, 0, 1},
        {"output polarity", 9, 0, vecGain, 0, 2, 0, 1},
        {"input delay", 2, 2, CByteBuilder().cAddInt32(2750), 2, 0, 0, 2750},
        {"output band gain", 9, 3, vecBand, 3, 1, 4, -450},
        {"output band bypass", 9, 3, vecBand, 3, 5, 4, 1},
        {"a single band keeps its lock", 9, 3, vecBand, 3, 6, 4, 0},
        {"input band gain", 2, 3, vecBand, 3, 1, 4, -450},
        {"output low-pass", 9, 3, vecLowPass, 3, 2, 17, 1500000},
        {"a single low-pass keeps its lock", 9, 3, vecLowPass, 3, 6, 17, 0},
        {"limiter threshold gets the offset", 9, 4, vecLimiter, 4, 0, 0, 1200},
        {"limiter clip threshold has none", 9, 4, vecLimiter, 4, 3, 0, 250},
    };
    // The cases share one device, and channel 2 keeps the level -300 from this table, which the
    // preset check after the loop builds on.
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        EXPECT_FALSE(bHandle(cDevice, cRecord(cCase.lChannel, cCase.ulBlock, 0, cCase.vecPayload)));
        EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lIndex)),
                  cCase.lValue);
    }
    // A level from the unit marks the recalled preset changed; its mute alone does not.
    cDevice.m_cDeviceInfo.ucCurrentPreset = 2;
    // Repeats the level that channel 2 already has, so the mark stays off. The next record brings
    // -900, and the mark sets the top bit: 2 becomes 0x82.
    const ByteVector vecMuteOnly = CByteBuilder().cAddInt32(-300).cAddRepeated(8, 0).cAddBytes({2, 0, 0, 0});
    bHandle(cDevice, cRecord(2, 0, 0, vecMuteOnly));
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 2);
    bHandle(cDevice, cRecord(2, 0, 0, CByteBuilder().cAddInt32(-900).cAddRepeated(8, 0).cAddBytes({2, 0, 0, 0})));
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0x82);
}

TEST_F(CMokDeviceChannelMessagesTest, RecordsTheChannelDoesNotHaveOrTooShortForTheirLayoutChangeNothing)
{
    CMokDevice& cDevice = cAddMok();
    const ByteVector vecWhole = vecMokWholeChannel(cDevice, 1);
    ByteVector vecLouder = vecWhole;
    // Changes the level's lowest byte, so that a whole-channel record taken by mistake would alter
    // the settings.
    vecLouder[0] = 0x10;
    const ByteVector vecBefore = vecSettings(cDevice);
    // Payloads are filled with ones so that a wrongly taken record would be seen. The filter cases
    // with indexes 9, 17 and 18 have the full length of their layout and fail for the index, while
    // the short cases mostly miss a single byte: 23 of 24 for the band and the limiter, 463 of 464
    // for the whole channel.
    const std::pair<const char*, CCommsMessage> acRefused[] = {
        {"device level", cRecord(-1, 0, 0, ByteVector(16, 1))},
        {"channel 12", cRecord(12, 0, 0, ByteVector(16, 1))},
        {"whole channel of another id", cRecord(1, WHOLE_CHANNEL, 103, vecLouder)},
        {"whole channel cut short",
         cRecord(1, WHOLE_CHANNEL, GET_DEVICE_INFO, ByteVector(vecLouder.begin(), vecLouder.end() - 1))},
        {"limiter on an input", cRecord(1, 4, 0, ByteVector(24, 1))},
        {"input filter 17", cRecord(1, 3, 0, CByteBuilder().cAddInt32(17).cAddRepeated(12, 1))},
        {"input filter 9", cRecord(1, 3, 0, CByteBuilder().cAddInt32(9).cAddRepeated(20, 1))},
        {"output filter 18", cRecord(5, 3, 0, CByteBuilder().cAddInt32(18).cAddRepeated(20, 1))},
        {"band cut short", cRecord(5, 3, 0, CByteBuilder().cAddInt32(3).cAddRepeated(19, 1))},
        {"gain cut short", cRecord(5, 0, 0, ByteVector(12, 1))},
        {"limiter cut short", cRecord(5, 4, 0, ByteVector(23, 1))},
        {"empty delay", cRecord(5, 2, 0, {})},
        {"block 5", cRecord(1, 5, 0, ByteVector(64, 1))},
    };
    for (const auto& [pchName, cMessage] : acRefused)
    {
        EXPECT_FALSE(bHandle(cDevice, cMessage)) << pchName;
        // The comparison that counts, since the handler also returns false for single blocks it
        // takes.
        EXPECT_EQ(vecSettings(cDevice), vecBefore) << pchName;
    }
}
