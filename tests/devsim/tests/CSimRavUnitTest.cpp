/*
 * Tests the settings image of a simulated unit first on its own, then through a running unit over
 * UDP. The image keeps each set as four byte sections, and the tests write raw slot bytes to check
 * the channel records built from them, or apply edit records and check the slots. The network
 * tests install an image or send writes, then compare whole answers, header included. Set 0 holds
 * the current settings and the higher sets are presets. The slot and record layouts order their
 * fields differently, so the offsets in one do not apply to the other.
 */
#include "devsim/CSimRavUnit.h"
#include "SimTestFixture.h"

#include <boost/asio/ip/address_v4.hpp>

#include <memory>

namespace
{
// Builds the 16-byte header that starts both requests and answers. A channel of -1 becomes
// 0xFFFFFFFF and addresses the device as a whole.
Bytes achHeader(int32_t lChannel, uint32_t ulBlock, uint32_t ulID, uint32_t ulLength)
{
    Bytes achOut;
    for (const uint32_t ulWord : {static_cast<uint32_t>(lChannel), ulBlock, ulID, ulLength})
        CSimRecord::vAppendWord(achOut, ulWord);
    return achOut;
}

// Derives the header's length from the words alone. A test that appends raw bytes afterwards must
// patch the length at offset 12 itself. Expected answers are built with it too, since they share
// the layout.
Bytes achRequest(int32_t lChannel, uint32_t ulBlock, uint32_t ulID, const std::vector<uint32_t>& aulWords)
{
    Bytes achOut = achHeader(lChannel, ulBlock, ulID, static_cast<uint32_t>(aulWords.size() * 4));
    for (const uint32_t ulWord : aulWords)
        CSimRecord::vAppendWord(achOut, ulWord);
    return achOut;
}

// Overwrites four bytes in place, lowest byte first. It never grows the buffer: at() throws if the
// word would run past the end, so a wrong offset fails the test.
void vPut(Bytes& achBytes, size_t ulOffset, uint32_t ulWord)
{
    for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
        achBytes.at(ulOffset + ulByte) = static_cast<uint8_t>(ulWord >> (8 * ulByte));
}

// The caller must make sure that four bytes exist at the offset, which is why the record tests
// assert the size first.
uint32_t ulAt(const Bytes& achBytes, size_t ulOffset)
{
    return CSimRecord::ulReadWord(achBytes.data() + ulOffset);
}

class CSimRavUnitTest : public CSimNetworkTest
{
protected:
    CSimRavUnitTest()
    {
        CSimUnitConfig cConfig;
        cConfig.m_strAddress = m_cBlock.strUnitAddress(0);
        cConfig.m_ulTypeCode = 215;
        m_pcRav = std::make_unique<CSimRavUnit>(cStartUnit(cConfig));
    }
    // This body runs before m_pcRav and the base class are destroyed, so the units are stopped
    // while the object that works with them still exists.
    ~CSimRavUnitTest() override
    {
        for (auto& pcUnit : m_cUnits)
            pcUnit->vStop();
    }

    // Returns empty bytes when no answer arrives, so a silent unit shows up as a failed comparison
    // or size check in the calling test.
    Bytes achAsk(const Bytes& achRequest)
    {
        const auto cAnswer = cExchange(m_pcRav->cUnit(), SIM_DEVICE_PORT, achRequest);
        return cAnswer ? cAnswer->m_achBytes : Bytes{};
    }

    boost::asio::ip::udp::endpoint cApplication() const
    {
        return {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT};
    }

    std::unique_ptr<CSimRavUnit> m_pcRav;
};
} // namespace

TEST(CSimRavImageTest, SectionsHaveTheSizesOfTheirBlocks)
{
    // Inputs: 16 gain + 6 x 16 EQ + 24 compressor + 12 delay + 8 high-pass + 2 x 44 dynamic EQ = 244.
    // Outputs: 4 x 16 crosspoints + 8 x 16 EQ + 2 x 8 crossover + 2 x 44 dynamic EQ = 296.
    // Levels: 16 gain + 28 limiter + 12 delay = 56 per output.
    EXPECT_EQ(CSimRavImage::SECTION_SIZES, (std::array<uint32_t, 4>{976, 1184, 1184, 448}));
    const CSimRavImage cImage;
    // In a new image only the current settings count as stored; each preset stays unstored until
    // something marks it.
    for (uint32_t ulSet = 0; ulSet <= CSimRavImage::NUM_PRESETS; ++ulSet)
        EXPECT_EQ(cImage.cSet(ulSet).m_bStored, ulSet == 0);
}

// Gives neighbouring fields distinct values, so two swapped fields in the record cannot go
// unnoticed.
TEST(CSimRavImageTest, InputChannelRecordReordersTheSlotFields)
{
    CSimRavImage cImage;
    Bytes& achInputs = cImage.cSet(0).m_cSections[0];
    const size_t ulInput = CSimRavImage::ulInputOffset(2);
    vPut(achInputs, ulInput + 0, 0xFFFFFC18); // gain level -1000
    achInputs[ulInput + 12] = 3;              // flags: mute, polarity
    achInputs[ulInput + 13] = 0x81;           // lock byte
    // EQ band 1 at 16 + 16: frequency, gain, Q, type, bypass, lock.
    vPut(achInputs, ulInput + 32, 100000);
    // This is -200 in two's complement, expected in the record as the bytes 38 FF FF FF.
    vPut(achInputs, ulInput + 36, 0xFFFFFF38);
    vPut(achInputs, ulInput + 40, 141);
    achInputs[ulInput + 44] = 4;
    achInputs[ulInput + 45] = 1;
    achInputs[ulInput + 46] = 0x20;
    // Compressor at 112: threshold, attack, release, ratio, knee, flag.
    for (uint32_t ulField = 0; ulField < 5; ++ulField)
        vPut(achInputs, ulInput + 112 + 4 * ulField, 0x11111111 * (ulField + 1));
    achInputs[ulInput + 132] = 0x7E;
    // Delay at 136: delay, second delay, lock.
    vPut(achInputs, ulInput + 136, 2500);
    vPut(achInputs, ulInput + 140, 7);
    achInputs[ulInput + 144] = 0x09;
    // High-pass at 148: frequency, type, bypass, lock.
    vPut(achInputs, ulInput + 148, 8000);
    achInputs[ulInput + 152] = 103;
    achInputs[ulInput + 153] = 1;
    achInputs[ulInput + 154] = 0x02;
    // Dynamic-EQ band 1 at 200: threshold, attack, release, ratio, knee, third byte, 3 reserved, frequency, gain,
    // Q, type, bypass, second byte, reserved, filter mode.
    const size_t ulBand = ulInput + 156 + 44;
    // Yields 0xA0 for the threshold, 0xA1 attack, 0xA2 release, 0xA3 ratio and 0xA4 knee. The
    // record has the last two the other way round.
    for (uint32_t ulField = 0; ulField < 5; ++ulField)
        vPut(achInputs, ulBand + 4 * ulField, 0xA0 + ulField);
    achInputs[ulBand + 20] = 0x33;
    vPut(achInputs, ulBand + 24, 0xB0);
    vPut(achInputs, ulBand + 28, 0xB1);
    vPut(achInputs, ulBand + 32, 0xB2);
    achInputs[ulBand + 36] = 5;
    achInputs[ulBand + 37] = 1;
    achInputs[ulBand + 38] = 0x44;
    vPut(achInputs, ulBand + 40, 0x20000003);

    const auto cRecord = cImage.cChannelRecord(2);
    ASSERT_TRUE(cRecord);
    EXPECT_EQ(cRecord->m_lChannel, 2);
    EXPECT_EQ(cRecord->m_ulBlock, 0xFFFFFFFFU);
    EXPECT_EQ(cRecord->m_ulMessageID, 104U);
    const Bytes& achRecord = cRecord->m_achPayload;
    // 14 gain + 6 x 18 EQ + 21 compressor + 9 delay + 10 high-pass + 2 x 43 dynamic EQ = 248.
    ASSERT_EQ(achRecord.size(), 248U);
    // Gain: level, 8 bytes, flags, lock.
    EXPECT_EQ(Bytes(achRecord.begin(), achRecord.begin() + 14),
              (Bytes{0x18, 0xFC, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0x81}));
    // EQ band 1 at 14 + 18: type, frequency, gain, Q, bypass, lock.
    EXPECT_EQ(Bytes(achRecord.begin() + 32, achRecord.begin() + 50),
              (Bytes{4, 0, 0, 0, 0xA0, 0x86, 0x01, 0, 0x38, 0xFF, 0xFF, 0xFF, 141, 0, 0, 0, 1, 0x20}));
    // Compressor at 122: threshold, attack, release, knee, ratio, flag.
    EXPECT_EQ(ulAt(achRecord, 122), 0x11111111U);
    EXPECT_EQ(ulAt(achRecord, 126), 0x22222222U);
    EXPECT_EQ(ulAt(achRecord, 130), 0x33333333U);
    // The knee comes before the ratio here, while the slot keeps the ratio first, so the fifth
    // word written is the fourth read.
    EXPECT_EQ(ulAt(achRecord, 134), 0x55555555U);
    EXPECT_EQ(ulAt(achRecord, 138), 0x44444444U);
    EXPECT_EQ(achRecord[142], 0x7E);
    // Delay at 143: delay, 4 bytes, lock.
    EXPECT_EQ(Bytes(achRecord.begin() + 143, achRecord.begin() + 152), (Bytes{0xC4, 0x09, 0, 0, 7, 0, 0, 0, 0x09}));
    // High-pass at 152: type, frequency, bypass, lock.
    EXPECT_EQ(Bytes(achRecord.begin() + 152, achRecord.begin() + 162),
              (Bytes{103, 0, 0, 0, 0x40, 0x1F, 0, 0, 1, 0x02}));
    // Dynamic-EQ band 1 at 162 + 43.
    const size_t ulRecordBand = 205;
    // The record puts the filter's fields ahead of the dynamics and widens the type from one byte
    // to a word. Dropping the four reserved bytes and adding three for the type turns the 44-byte
    // slot into 43 bytes.
    EXPECT_EQ(ulAt(achRecord, ulRecordBand), 5U);
    EXPECT_EQ(ulAt(achRecord, ulRecordBand + 4), 0xB0U);
    EXPECT_EQ(ulAt(achRecord, ulRecordBand + 8), 0xB1U);
    EXPECT_EQ(ulAt(achRecord, ulRecordBand + 12), 0xB2U);
    EXPECT_EQ(achRecord[ulRecordBand + 16], 1);
    EXPECT_EQ(achRecord[ulRecordBand + 17], 0x44);
    EXPECT_EQ(ulAt(achRecord, ulRecordBand + 18), 0xA0U); // threshold
    EXPECT_EQ(ulAt(achRecord, ulRecordBand + 22), 0xA1U); // attack
    EXPECT_EQ(ulAt(achRecord, ulRecordBand + 26), 0xA2U); // release
    EXPECT_EQ(ulAt(achRecord, ulRecordBand + 30), 0xA4U); // knee
    EXPECT_EQ(ulAt(achRecord, ulRecordBand + 34), 0xA3U); // ratio
    EXPECT_EQ(ulAt(achRecord, ulRecordBand + 38), 0x20000003U);
    EXPECT_EQ(achRecord[ulRecordBand + 42], 0x33);
}

TEST(CSimRavImageTest, OutputChannelRecordGathersThreeSections)
{
    CSimRavImage cImage;
    // Output 5 (channel 9) is the second output of section 2.
    Bytes& achOutputs = cImage.cSet(0).m_cSections[2];
    vPut(achOutputs, 296 + 3 * 16, 0xFFFFF830); // crosspoint from input 3: -2000
    achOutputs[296 + 3 * 16 + 12] = 0x03;       // flags: muted (bit 0) and polarity
    vPut(achOutputs, 296 + 192, 12000);         // high-pass frequency
    achOutputs[296 + 196] = 104;
    vPut(achOutputs, 296 + 200, 900000); // low-pass frequency
    achOutputs[296 + 204] = 201;
    achOutputs[296 + 206] = 0x10;
    Bytes& achLevels = cImage.cSet(0).m_cSections[3];
    // Section 3 holds all eight outputs, so the slot index here is the output number 5, while
    // sections 1 and 2 hold four outputs each and use index 1 for the same output.
    vPut(achLevels, 5 * 56, 250);             // gain
    vPut(achLevels, 5 * 56 + 16, 0xFFFFFF9C); // limiter threshold -100
    vPut(achLevels, 5 * 56 + 16 + 20, 1);     // limiter auto
    achLevels[5 * 56 + 16 + 24] = 0x80;       // limiter lock
    vPut(achLevels, 5 * 56 + 44, 1000);       // delay

    const auto cRecord = cImage.cChannelRecord(9);
    ASSERT_TRUE(cRecord);
    const Bytes& achRecord = cRecord->m_achPayload;
    // 4 x 14 crosspoints + 8 x 18 EQ + 2 x 10 crossover + 2 x 43 dynamic EQ + 14 gain + 25 limiter
    // + 9 delay = 354.
    ASSERT_EQ(achRecord.size(), 354U);
    // Input 3's crosspoint starts at 3 x 14 = 42. Its flags were stored as 3 but are reported as
    // 1: a crosspoint record carries the mute and leaves out the polarity bit, unlike the input
    // gain record, which keeps both.
    EXPECT_EQ(Bytes(achRecord.begin() + 42, achRecord.begin() + 56),
              (Bytes{0x30, 0xF8, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(Bytes(achRecord.begin() + 200, achRecord.begin() + 220),
              (Bytes{104, 0, 0, 0, 0xE0, 0x2E, 0, 0, 0, 0, 201, 0, 0, 0, 0xA0, 0xBB, 0x0D, 0, 0, 0x10}));
    EXPECT_EQ(ulAt(achRecord, 306), 250U);
    EXPECT_EQ(ulAt(achRecord, 320), 0xFFFFFF9CU);
    EXPECT_EQ(ulAt(achRecord, 340), 1U);
    EXPECT_EQ(achRecord[344], 0x80);
    EXPECT_EQ(ulAt(achRecord, 345), 1000U);
    // Channels 0-3 are inputs and 4-11 outputs, so 12 is the first number without a record.
    EXPECT_FALSE(cImage.cChannelRecord(12));
}

TEST(CSimRavImageTest, EditRecordsChangeTheirSlotsOnly)
{
    CSimRavImage cImage;
    const CSimRavImage cBefore = cImage;
    // Channel gain of output 2 (channel 6): level, flags, lock, second level, third level.
    const CSimRecord cGain{6, 0, 0, {0x10, 0x27, 0, 0, 1, 0x80, 2, 0, 0, 0, 3, 0, 0, 0}};
    EXPECT_TRUE(cImage.bApplyParameterRecord(cGain));
    // Output 2's level slot starts at 2 x 56 = 112. The flags and lock follow the level in the
    // record but come after the second and third levels in the slot.
    EXPECT_EQ(Bytes(cImage.cSet(0).m_cSections[3].begin() + 112, cImage.cSet(0).m_cSections[3].begin() + 128),
              (Bytes{0x10, 0x27, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0x80, 0, 0}));
    // Crosspoint from input 1 to output 0: index (device id), sub-index (input), then the gain record.
    const CSimRecord cMatrix{4, 1, 1, {7, 0, 0, 0, 1, 0, 0, 0, 0x9C, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    EXPECT_TRUE(cImage.bApplyParameterRecord(cMatrix));
    // Input 1's crosspoint lies 1 x 16 bytes into output 0's slot. The input is taken from the
    // payload's second word; the device id 7 in the first does not affect the place.
    EXPECT_EQ(ulAt(cImage.cSet(0).m_cSections[1], 16), 0xFFFFFF9CU);
    EXPECT_EQ(cImage.cSet(0).m_cSections[1][16 + 12], 1);
    // Input delay: delay, second delay, lock.
    EXPECT_TRUE(cImage.bApplyParameterRecord(CSimRecord{1, 2, 0, {0x64, 0, 0, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(ulAt(cImage.cSet(0).m_cSections[0], 244 + 136), 100U);

    const CSimRavImage cEdited = cImage;
    // In order: a gain record one byte short, a crosspoint on an input channel, a channel past the
    // last output, a 20-byte payload for block 3, and a crosspoint from input 4, where inputs end
    // at 3. Each must be refused without a partial change.
    for (const CSimRecord& cOther :
         {CSimRecord{6, 0, 0, Bytes(13, 1)}, CSimRecord{3, 1, 1, Bytes(22, 1)}, CSimRecord{12, 0, 0, Bytes(14, 1)},
          CSimRecord{0, 3, 2, Bytes(20, 1)},
          CSimRecord{4, 1, 1, Bytes{0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}})
        EXPECT_FALSE(cImage.bApplyParameterRecord(cOther));
    EXPECT_EQ(cImage, cEdited);
    EXPECT_NE(cImage, cBefore);
}

TEST_F(CSimRavUnitTest, ServesThePresetDirectoryInformationAndSections)
{
    CSimRavImage cImage;
    // Message 119 names this set by its number, 2, but message 120 and the directory count presets
    // from zero, so there it is index 1.
    cImage.cSet(2).m_bStored = true;
    cImage.cSet(2).m_achMemoryInfo[0] = 'P';
    cImage.cSet(2).m_achMemoryInfo[255] = 0xEE;
    cImage.cSet(2).m_cSections[3][447] = 0x5A;
    m_pcRav->vSetImage(cImage);

    // The payload is a count word of 100 and one stored flag per preset, 104 bytes in all. The
    // flag at index 1 stands for set 2.
    Bytes achDirectory = achHeader(-1, 0, 118, 104);
    CSimRecord::vAppendWord(achDirectory, 100);
    achDirectory.resize(16 + 104, 0);
    achDirectory[16 + 4 + 1] = 1;
    EXPECT_EQ(achAsk(achRequest(-1, 0, 118, {0})), achDirectory);

    const Bytes achInfo = achAsk(achRequest(-1, 0, 119, {2}));
    ASSERT_EQ(achInfo.size(), 16U + 264U);
    EXPECT_EQ(Bytes(achInfo.begin(), achInfo.begin() + 24),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 119, 0, 0, 0, 0x08, 0x01, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(achInfo[24], 'P');
    EXPECT_EQ(achInfo.back(), 0xEE);

    const Bytes achData = achAsk(achRequest(-1, 0, 120, {1, 3}));
    ASSERT_EQ(achData.size(), 16U + 12U + 448U);
    // The length 0x01CC is 460: three words, holding preset index, section and byte count, then
    // the section's 448 bytes.
    EXPECT_EQ(Bytes(achData.begin(), achData.begin() + 28),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 120, 0, 0,    0,    0xCC, 0x01,
                     0,    0,    1,    0,    0, 0, 3, 0, 0,   0, 0xC0, 0x01, 0,    0}));
    EXPECT_EQ(achData.back(), 0x5A);
}

TEST_F(CSimRavUnitTest, AnswersAChannelRequestWithItsRecord)
{
    CSimRavImage cImage;
    vPut(cImage.cSet(0).m_cSections[0], CSimRavImage::ulInputOffset(1), 1234);
    m_pcRav->vSetImage(cImage);
    Bytes achExpected = achHeader(1, 0xFFFFFFFF, 104, 248);
    const Bytes achRecord = cImage.cChannelRecord(1)->m_achPayload;
    achExpected.insert(achExpected.end(), achRecord.begin(), achRecord.end());
    EXPECT_EQ(achAsk(achRequest(1, 0xFFFFFFFF, 104, {0})), achExpected);
    // Channel 11 is the last output; its answer is longer than an input's because output records
    // have 354 bytes.
    EXPECT_EQ(achAsk(achRequest(11, 0xFFFFFFFF, 104, {0})).size(), 16U + 354U);
}

TEST_F(CSimRavUnitTest, TakesSectionAndMemoryInformationWrites)
{
    Bytes achSection = achRequest(-1, 0, 126, {4, 3, 448});
    for (uint32_t ulByte = 0; ulByte < 448; ++ulByte)
        achSection.push_back(static_cast<uint8_t>(ulByte));
    // The header was built for three words only, so its length is raised to cover the 448 data
    // bytes as well.
    vPut(achSection, 12, 12 + 448);
    // A section write is answered with the set and section it named, not with the 2222 that other
    // writes get.
    EXPECT_EQ(achAsk(achSection), achRequest(-1, 0, 126, {4, 3}));

    Bytes achInfo = achRequest(-1, 0, 125, {4, 256});
    achInfo.resize(achInfo.size() + 256, 0x66);
    vPut(achInfo, 12, 264);
    EXPECT_EQ(achAsk(achInfo), achRequest(-1, 0, 125, {2222}));

    const CSimRavImage cImage = m_pcRav->cImage();
    // Set 4 starts out unstored, so this shows that the writes mark it as stored. Unlike message
    // 120, writes name a preset by its set number.
    EXPECT_TRUE(cImage.cSet(4).m_bStored);
    EXPECT_EQ(cImage.cSet(4).m_cSections[3][447], 447 % 256);
    EXPECT_EQ(cImage.cSet(4).m_achMemoryInfo[100], 0x66);
}

TEST_F(CSimRavUnitTest, OnlyAcknowledgesMalformedWrites)
{
    const CSimRavImage cBefore = m_pcRav->cImage();
    const std::vector<Bytes> cWrites = {
        achRequest(-1, 0, 126, {0, 3, 447}),   // count is not the section's size
        achRequest(-1, 0, 126, {0, 4, 0}),     // no such section
        achRequest(-1, 0, 126, {101, 3, 448}), // no such preset
        achRequest(-1, 0, 126, {0, 3}),        // too short
        achRequest(-1, 0, 125, {0, 255}),      // memory information cut short
        achRequest(-1, 0, 119, {}),            // which preset
        achRequest(-1, 0, 120, {100, 0}),      // preset index beyond the presets
    };
    for (const Bytes& achWrite : cWrites)
    {
        // The last two requests are reads with a missing or excessive preset, and they get the
        // same one-word answer as the bad writes.
        const Bytes achAnswer = achAsk(achWrite);
        ASSERT_EQ(achAnswer.size(), 20U);
        EXPECT_EQ(ulAt(achAnswer, 16), 2222U);
    }
    EXPECT_EQ(m_pcRav->cImage(), cBefore);
}

TEST_F(CSimRavUnitTest, EditRecordsChangeTheImageAndAreAcknowledged)
{
    // A gain record for channel 5: a 16-byte header with length 14, then level 0x2710 = 10000 and
    // flags 1. Channel 5 is output 1, so the level lands at offset 56 of section 3.
    const Bytes achEdit = {0x05, 0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0E, 0, 0,
                           0,    0x10, 0x27, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,    0, 0};
    EXPECT_EQ(achAsk(achEdit), achRequest(5, 0, 0, {2222}));
    EXPECT_EQ(ulAt(m_pcRav->cImage().cSet(0).m_cSections[3], 56), 10000U);
}

TEST_F(CSimRavUnitTest, SendsMetersAndChannelRecordsUnasked)
{
    m_pcRav->vSendMeters(cApplication(), {1, 0xFFFFFFFF});
    const auto cMeters = m_cClient.cReceive(ANSWER_TIMEOUT);
    ASSERT_TRUE(cMeters);
    // The meter words go out unchanged under channel -1, with a length that follows from their
    // number.
    EXPECT_EQ(cMeters->m_achBytes, achRequest(-1, 0, 111, {1, 0xFFFFFFFF}));

    m_pcRav->vSendChannelRecord(cApplication(), 4);
    const auto cRecord = m_cClient.cReceive(ANSWER_TIMEOUT);
    ASSERT_TRUE(cRecord);
    EXPECT_EQ(Bytes(cRecord->m_achBytes.begin(), cRecord->m_achBytes.begin() + 16), achHeader(4, 0xFFFFFFFF, 104, 354));
    m_pcRav->vSendChannelRecord(cApplication(), 12);
    // A channel without a record sends nothing at all, not even an empty header.
    EXPECT_TRUE(cDrain().empty());
}
