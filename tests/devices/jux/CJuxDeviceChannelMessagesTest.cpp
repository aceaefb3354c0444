/*
 * Feeds hand-built channel records to a device's channel message handler and checks what reaches
 * its control values. A record starts as zero bytes with chosen fields poked in, is wrapped in a
 * message and handed over under the device mutex, then the result is read back through the
 * parameter interface or, for lock bytes, straight off the processing blocks. Channels 0-7 are
 * inputs and 8-15 outputs, so output arrays are indexed by channel minus 8. The handler's result
 * tells a whole channel record (true) from a single block (false), so false alone does not mean
 * that nothing was applied.
 */
#include "JuxDeviceFixture.h"
#include "devices/CommsMessageIDs.h"

#include <string>

namespace
{
// The offsets used below add up to this size: gain and compressor fill 40 bytes, two dynamic bands
// of 44 bytes end at 128, eight filter bands of 20 bytes end at 288, then come the high-pass and a
// delay word at 300.
constexpr uint32_t INPUT_RECORD = 304;
// Sixteen filter bands of 20 bytes end at 320, followed by the high-pass and low-pass, the gain at
// 344, the limiter at 360, eight matrix entries of 16 bytes from 388 to 516 and the delay word.
constexpr uint32_t OUTPUT_RECORD = 520;
// Goes where a block number would otherwise stand; the numbers taken singly below are 0 for gain,
// 2 for delay, 3 for filters and 4 for an output's limiter.
constexpr uint32_t WHOLE_CHANNEL = 0xFFFFFFFF;

// A value at a byte offset of a record: a 32-bit word, or one byte.
struct Poke
{
    uint32_t ulOffset;
    int32_t lValue;
    // Needed where flags sit side by side, such as the low-pass bypass at 340 and its lock at 341:
    // a word poked at 341 would run on into the level at 344.
    bool bByte = false;
};

// A parameter's control value after the record: channel, object, parameter, index, sub-index (the device id
// stands in for index -2) and the value.
struct Expect
{
    int32_t lObject;
    int32_t lParameter;
    int32_t lIndex;
    int32_t lSubIndex;
    int32_t lValue;
};

// The tables name the device by this marker because its real id is known only once the device has
// been added; lValue() puts the id in.
constexpr int32_t DEVICE_INDEX = -2;

// Words are laid down low byte first, so -600 becomes A8 FD FF FF. The cast to unsigned comes
// before the shift to keep the byte split free of sign handling, and at() throws if a poke runs
// past the record instead of writing outside it.
ByteVector vecPoked(uint32_t ulSize, const std::vector<Poke>& vecPokes)
{
    ByteVector vecBytes(ulSize, 0);
    for (const Poke& cPoke : vecPokes)
        for (uint32_t ulByte = 0; ulByte < (cPoke.bByte ? 1u : 4u); ++ulByte)
            vecBytes.at(cPoke.ulOffset + ulByte) =
                static_cast<uint8_t>(static_cast<uint32_t>(cPoke.lValue) >> (8 * ulByte));
    return vecBytes;
}

class CJuxDeviceChannelMessagesTest : public CJuxDeviceFixture
{
protected:
    // The mutex is taken here, around the handler alone, and is free again when the values are
    // read back. The payload size comes from the vector, which is how the cut-short cases reach
    // the handler with fewer bytes.
    bool bDeliver(CJuxDevice& cDevice, int32_t lChannel, uint32_t ulBlock, uint32_t ulID, const ByteVector& vecPayload)
    {
        CCommsMessage cMessage;
        cMessage.vBuild(lChannel, ulBlock, ulID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data(), false);
        std::lock_guard cLock(cDevice.m_cMutex);
        return cDevice.bHandleChannelMessage(cMessage);
    }

    // Asks for the parameter by a full binding of device, channel, object, parameter, index and
    // sub-index. A gain comes back with its number in the second value field, so the kind has to
    // be looked at first. The expected value in the argument is not used here.
    static int32_t lValue(CJuxDevice& cDevice, int32_t lChannel, const Expect& cExpect)
    {
        const int32_t lIndex =
            cExpect.lIndex == DEVICE_INDEX ? static_cast<int32_t>(cDevice.m_ulDeviceID) : cExpect.lIndex;
        const CControlMessage cValue = cDevice.cGetParameter(
            CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, cExpect.lObject,
                                            cExpect.lParameter, lIndex, cExpect.lSubIndex)));
        return cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
    }

    // A mismatch does not stop the loop, so one run reports each wrong field. The index is printed
    // as the table has it, so a matrix entry shows -2 rather than the device id.
    void vExpectValues(CJuxDevice& cDevice, int32_t lChannel, const std::vector<Expect>& vecExpect)
    {
        for (const Expect& cExpect : vecExpect)
            EXPECT_EQ(lValue(cDevice, lChannel, cExpect), cExpect.lValue)
                << "channel " << lChannel << " object " << cExpect.lObject << " parameter " << cExpect.lParameter
                << " index " << cExpect.lIndex << " sub-index " << cExpect.lSubIndex;
    }
};
} // namespace

// Thresholds are stored 2200 above the number in the record: the compressor's -1000 reads back as
// 1200 and the dynamic band's -1500 as 700. The byte 3 at offset 12 splits into two flags, bit 0
// for mute and bit 1 for polarity, and the filter mode 0x20000001 loses its lowest bit on the way
// in.
TEST_F(CJuxDeviceChannelMessagesTest, AWholeInputChannelReachesEveryBlockWithTheThresholdOffsets)
{
    CJuxDevice& cDevice = cAddJux();
    // Cleared after the device is added, so that the dirty flag checked further down can only come
    // from the record.
    m_cCore.vClearDocumentDirty();
    const ByteVector vecRecord = vecPoked(INPUT_RECORD, {
                                                            {0, -600},                  // level
                                                            {12, 3, true},              // mute and polarity
                                                            {16, -1000},                // compressor threshold
                                                            {20, 5000},                 // attack
                                                            {24, 200000},               // release
                                                            {28, 300},                  // soft knee
                                                            {32, 4},                    // ratio
                                                            {40 + 44 + 4, 200000},      // dynamic band 1 frequency
                                                            {40 + 44 + 8, 900},         // gain
                                                            {40 + 44 + 16, 1, true},    // bypass
                                                            {40 + 44 + 20, -1500},      // threshold
                                                            {40 + 44 + 36, 3},          // ratio
                                                            {40 + 44 + 40, 0x20000001}, // filter mode
                                                            {128 + 60 + 4, 50000},      // band 3 frequency
                                                            {128 + 60 + 8, -450},       // gain
                                                            {128 + 60 + 12, 300},       // Q
                                                            {128 + 60 + 16, 1, true},   // bypass
                                                            {292, 8000},                // high-pass frequency
                                                            {296, 1, true},             // high-pass bypass
                                                            {300, 2500},                // delay
                                                        });
    EXPECT_TRUE(bDeliver(cDevice, 6, WHOLE_CHANNEL, GET_DEVICE_INFO, vecRecord));
    vExpectValues(cDevice, 6, {{0, 0, 0, 0, -600},   {0, 1, 0, 0, 1},           {0, 2, 0, 0, 1},     {5, 0, 0, 0, 1200},
                               {5, 2, 0, 0, 5000},   {5, 3, 0, 0, 200000},      {5, 4, 0, 0, 300},   {5, 1, 0, 0, 4},
                               {6, 2, 1, 0, 200000}, {6, 1, 1, 0, 900},         {6, 11, 1, 0, 1},    {6, 5, 1, 0, 700},
                               {6, 6, 1, 0, 3},      {6, 12, 1, 0, 0x20000000}, {3, 2, 3, 0, 50000}, {3, 1, 3, 0, -450},
                               {3, 3, 3, 0, 300},    {3, 5, 3, 0, 1},           {3, 2, 8, 0, 8000},  {3, 5, 8, 0, 1},
                               {2, 0, 0, 0, 2500}});
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_FALSE(cDevice.m_bUpdatingFromDevice);

    // The same record again finds every value in place: nothing changes and the record still counts.
    const ByteVector vecApplied = vecSettings(cDevice);
    EXPECT_TRUE(bDeliver(cDevice, 6, WHOLE_CHANNEL, GET_DEVICE_INFO, vecRecord));
    EXPECT_EQ(vecSettings(cDevice), vecApplied);

    // Input 6 of a four-input model is taken like any other input, as far as the model has its blocks.
    CJuxDevice& cFourInputs = cAddJux(JUX_LETTERED);
    EXPECT_TRUE(bDeliver(cFourInputs, 6, WHOLE_CHANNEL, GET_DEVICE_INFO, vecRecord));
    vExpectValues(cFourInputs, 6, {{0, 0, 0, 0, -600}, {5, 0, 0, 0, 1200}, {2, 0, 0, 0, 2500}});
}

// Channel 9 is the second output, hence index 1 in the output arrays. The device starts with the
// routing wizard flag set, and taking a whole output record must clear it.
TEST_F(CJuxDeviceChannelMessagesTest, AWholeOutputChannelTakesLocksFiltersLimiterAndMatrix)
{
    CJuxDevice& cDevice = cAddJux(JUX_LETTERED);
    cDevice.m_bRoutingWizardActive = true;
    const ByteVector vecRecord = vecPoked(OUTPUT_RECORD, {
                                                             {40 + 4, 125000},         // band 2 frequency
                                                             {40 + 8, 450},            // gain
                                                             {40 + 17, 1, true},       // lock
                                                             {336, 400000},            // low-pass frequency
                                                             {340, 1, true},           // low-pass bypass
                                                             {341, 1, true},           // low-pass lock
                                                             {344, -300},              // level
                                                             {356, 1, true},           // mute
                                                             {357, 1, true},           // gain lock
                                                             {360, -500},              // limiter threshold
                                                             {364, 2000},              // attack
                                                             {384, 1, true},           // limiter lock
                                                             {388 + 48, -1200},        // matrix gain from input 3
                                                             {388 + 48 + 12, 2, true}, // its mute
                                                             {516, 1000},              // delay
                                                         });
    EXPECT_TRUE(bDeliver(cDevice, 9, WHOLE_CHANNEL, GET_DEVICE_INFO, vecRecord));
    // A matrix entry is addressed by device as index and input as sub-index: input 3 sits at 388 +
    // 3 * 16 = 436. Its mute byte of 2 has to read back as 1, while input 2, left at zero in the
    // record, reads 0. The limiter threshold gains 1400 here, from -500 to 900.
    vExpectValues(cDevice, 9,
                  {{3, 2, 2, 0, 125000},
                   {3, 1, 2, 0, 450},
                   {3, 2, 17, 0, 400000},
                   {3, 5, 17, 0, 1},
                   {0, 0, 0, 0, -300},
                   {0, 1, 0, 0, 1},
                   {0, 2, 0, 0, 0},
                   {4, 0, 0, 0, 900},
                   {4, 1, 0, 0, 2000},
                   {1, 0, DEVICE_INDEX, 3, -1200},
                   {1, 1, DEVICE_INDEX, 3, 1},
                   {1, 1, DEVICE_INDEX, 2, 0},
                   {2, 0, 0, 0, 1000}});
    // The lock bytes are no control values; they are read off the blocks.
    const JuxProcObjs& cImage = cDevice.m_cProcObjs;
    // Each locked block is paired where possible with a neighbour whose lock byte was zero in the
    // record, band 3 beside band 2 and high-pass beside low-pass, so a lock spread too widely
    // would show.
    EXPECT_NE(cImage.m_acOutputEQ[1][2].ucGetLockByte(), 0);
    EXPECT_EQ(cImage.m_acOutputEQ[1][3].ucGetLockByte(), 0);
    EXPECT_NE(cImage.m_acLowPass[1].ucGetLockByte(), 0);
    EXPECT_EQ(cImage.m_acHighPass[1].ucGetLockByte(), 0);
    EXPECT_NE(cImage.m_acChannelGain[9].ucGetLockByte(), 0);
    EXPECT_NE(cImage.m_acLimiter[1].ucGetLockByte(), 0);
    EXPECT_FALSE(cDevice.m_bRoutingWizardActive);
}

TEST_F(CJuxDeviceChannelMessagesTest, TheLimiterThresholdOffsetFollowsTheModelAndTheOutput)
{
    struct Case
    {
        const char* pchName;
        uint32_t ulType;
        int32_t lChannel;
        int32_t lControl;
    };
    // The same -500 gives 900 with an offset of 1400 and 1700 with one of 2200. Channels 11 and 12
    // are outputs 4 and 5, the two sides of the boundary on the lettered model.
    const Case acCases[] = {
        {"lettered outputs 1-4", JUX_LETTERED, 11, 900},
        {"lettered model, outputs 5-8", JUX_LETTERED, 12, 1700},
        {"unlettered model", JUX_KOB, 8, 1700},
    };
    for (const Case& cCase : acCases)
    {
        CJuxDevice& cDevice = cAddJux(cCase.ulType);
        EXPECT_TRUE(
            bDeliver(cDevice, cCase.lChannel, WHOLE_CHANNEL, GET_DEVICE_INFO, vecPoked(OUTPUT_RECORD, {{360, -500}})));
        EXPECT_EQ(lValue(cDevice, cCase.lChannel, {4, 0, 0, 0, 0}), cCase.lControl) << cCase.pchName;
    }
}

TEST_F(CJuxDeviceChannelMessagesTest, BlockRecordsApplyTheirFieldsAndAnswerFalse)
{
    struct Case
    {
        const char* pchName;
        int32_t lChannel;
        uint32_t ulBlock;
        ByteVector vecPayload;
        std::vector<Expect> vecExpect;
    };
    // A filter record opens with its band number, which moves the other fields up by four bytes
    // against the whole-channel layout: frequency at 8, gain at 12, Q at 16, bypass at 20. Number
    // 8 on an input means the high-pass and 17 on an output the low-pass; both carry their bypass
    // at 12 instead.
    const Case acCases[] = {
        {"input gain",
         2,
         0,
         vecPoked(16, {{0, -900}, {12, 2, true}}),
         {{0, 0, 0, 0, -900}, {0, 1, 0, 0, 0}, {0, 2, 0, 0, 1}}},
        {"output gain", 10, 0, vecPoked(16, {{0, -100}, {12, 1, true}}), {{0, 0, 0, 0, -100}, {0, 1, 0, 0, 1}}},
        {"delay", 13, 2, vecPoked(4, {{0, 3000}}), {{2, 0, 0, 0, 3000}}},
        {"input band 7",
         1,
         3,
         vecPoked(24, {{0, 7}, {8, 90000}, {12, -600}, {16, 250}, {20, 1, true}}),
         {{3, 2, 7, 0, 90000}, {3, 1, 7, 0, -600}, {3, 3, 7, 0, 250}, {3, 5, 7, 0, 1}}},
        {"input high-pass",
         0,
         3,
         vecPoked(13, {{0, 8}, {8, 12000}, {12, 1, true}}),
         {{3, 2, 8, 0, 12000}, {3, 5, 8, 0, 1}}},
        {"output band 15 leaves its lock",
         14,
         3,
         vecPoked(24, {{0, 15}, {8, 300000}, {21, 1, true}}),
         {{3, 2, 15, 0, 300000}, {3, 6, 15, 0, 0}}},
        {"output low-pass leaves its lock",
         8,
         3,
         vecPoked(24, {{0, 17}, {8, 600000}, {12, 1, true}, {13, 1, true}}),
         {{3, 2, 17, 0, 600000}, {3, 5, 17, 0, 1}, {3, 6, 17, 0, 0}}},
        {"output limiter",
         15,
         4,
         vecPoked(28, {{0, -800}, {4, 3000}, {20, 1}, {24, 1, true}}),
         {{4, 0, 0, 0, 1400}, {4, 1, 0, 0, 3000}, {4, 5, 0, 0, 1}, {4, 7, 0, 0, 0}}},
    };
    for (const Case& cCase : acCases)
    {
        // A new device for each case keeps values set by an earlier record from satisfying a later
        // one.
        CJuxDevice& cDevice = cAddJux();
        EXPECT_FALSE(bDeliver(cDevice, cCase.lChannel, cCase.ulBlock, 0, cCase.vecPayload)) << cCase.pchName;
        SCOPED_TRACE(cCase.pchName);
        vExpectValues(cDevice, cCase.lChannel, cCase.vecExpect);
        // A block record never takes a lock byte.
        const JuxProcObjs& cImage = cDevice.m_cProcObjs;
        // These are the blocks of channels 14, 8 and 15, whose records above do carry a nonzero
        // byte at the lock's place.
        EXPECT_EQ(cImage.m_acOutputEQ[6][15].ucGetLockByte(), 0);
        EXPECT_EQ(cImage.m_acLowPass[0].ucGetLockByte(), 0);
        EXPECT_EQ(cImage.m_acLimiter[7].ucGetLockByte(), 0);
    }
}

TEST_F(CJuxDeviceChannelMessagesTest, RecordsOutsideTheLayoutsChangeNothing)
{
    struct Case
    {
        const char* pchName;
        int32_t lChannel;
        uint32_t ulBlock;
        uint32_t ulID;
        ByteVector vecPayload;
    };
    // Each entry breaks one condition: the message id, the length, the block number for that kind
    // of channel, the band number or the channel. Band 9 is one past an input's high-pass and 18
    // one past an output's low-pass. The 21-byte band record still contains its bypass byte at 20
    // but is refused as too short.
    const Case acCases[] = {
        {"whole channel under another id", 3, WHOLE_CHANNEL, GET_PRESET_DATA, vecPoked(INPUT_RECORD, {{0, -600}})},
        {"whole input cut short", 3, WHOLE_CHANNEL, GET_DEVICE_INFO, vecPoked(INPUT_RECORD - 1, {{0, -600}})},
        {"whole output cut short", 9, WHOLE_CHANNEL, GET_DEVICE_INFO, vecPoked(OUTPUT_RECORD - 1, {{344, -600}})},
        {"input limiter block", 3, 4, 0, vecPoked(28, {{0, -800}})},
        {"matrix block", 9, 1, 0, vecPoked(16, {{0, -800}})},
        {"input filter band 9", 3, 3, 0, vecPoked(24, {{0, 9}, {8, 90000}})},
        {"output filter band 18", 9, 3, 0, vecPoked(24, {{0, 18}, {8, 90000}})},
        {"negative filter band", 9, 3, 0, vecPoked(24, {{0, -1}, {8, 90000}})},
        {"band block cut short", 9, 3, 0, vecPoked(21, {{0, 2}, {8, 90000}})},
        {"gain block cut short", 9, 0, 0, vecPoked(12, {{0, -800}})},
        {"channel beyond the outputs", 16, 0, 0, vecPoked(16, {{0, -800}})},
        {"block 5", 9, 5, 0, vecPoked(28, {{0, -800}})},
    };
    CJuxDevice& cDevice = cAddJux();
    m_cCore.vClearDocumentDirty();
    // One device serves all the cases, so this image must hold after each of them; a record
    // wrongly applied fails at its own name first.
    const ByteVector vecBefore = vecSettings(cDevice);
    for (const Case& cCase : acCases)
    {
        EXPECT_FALSE(bDeliver(cDevice, cCase.lChannel, cCase.ulBlock, cCase.ulID, cCase.vecPayload)) << cCase.pchName;
        EXPECT_EQ(vecSettings(cDevice), vecBefore) << cCase.pchName;
    }
    EXPECT_FALSE(m_cCore.bIsDocumentDirty());
}
