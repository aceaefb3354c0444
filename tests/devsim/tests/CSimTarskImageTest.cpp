/*
 * Fills one output's settings into the raw sections of a Tarsk image and checks the channel record
 * built from them. The image and the record order the same values differently, so the test writes
 * by image offsets and then assembles the expected payload field by field. Bytes that the record
 * must leave out get distinctive values, so a leak would show up in the comparison.
 */
#include "devsim/CSimTarskImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

TEST(CSimTarskImageTest, AnOutputsRecordGathersItsBandsCrossoverGainLimiterAndDelayInTheRecordsOwnForm)
{
    using Bytes = std::vector<uint8_t>;
    // Writes a little-endian word at a byte offset. The at() call throws if an offset falls
    // outside the section, so a wrong stride cannot write past it.
    const auto fnPut = [](Bytes& achBytes, size_t ulOffset, uint32_t ulWord)
    {
        for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
            achBytes.at(ulOffset + ulByte) = static_cast<uint8_t>(ulWord >> (8 * ulByte));
    };
    const auto fnAppend = [](Bytes& achOut, std::initializer_list<uint32_t> cWords)
    {
        for (const uint32_t ulWord : cWords)
            CSimRecord::vAppendWord(achOut, ulWord);
    };
    CSimTarskImage cImage;
    // Output 10 is the third output of section 8; its delay is the eleventh of section 0.
    Bytes& achOutputs = cImage.cSet(0).m_cSections[8];
    // Section 8 starts with output 8, so output 10 lies two strides in.
    const size_t ulOutput = 2 * CSimTarskImage::OUTPUT_STRIDE;
    for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
    {
        const size_t ulSlot = ulOutput + ulBand * CSimTarskImage::BAND_SLOT;
        fnPut(achOutputs, ulSlot, 10000 + ulBand);                           // frequency
        // Unsigned arithmetic wraps to the two's complement form: band 0 holds -100 and band 15
        // holds -115.
        fnPut(achOutputs, ulSlot + 4, static_cast<uint32_t>(-100) - ulBand); // gain
        fnPut(achOutputs, ulSlot + 8, 141);                                  // Q
        achOutputs[ulSlot + 12] = static_cast<uint8_t>(ulBand % 5);          // type
        achOutputs[ulSlot + 13] = 1;                                         // bypass
        achOutputs[ulSlot + 14] = 0x20;                                      // lock
        achOutputs[ulSlot + 15] = 0x77;                                      // spare, not reported
    }
    // The two crossover slots follow the sixteen bands, eight bytes apart. In the image the
    // frequency word comes first, then the type, bypass and lock bytes, and a fourth byte that is
    // not reported (0x55 here).
    const size_t ulHighPass = ulOutput + 16 * CSimTarskImage::BAND_SLOT;
    fnPut(achOutputs, ulHighPass, 8000);
    achOutputs[ulHighPass + 4] = 103;
    achOutputs[ulHighPass + 5] = 1;
    achOutputs[ulHighPass + 6] = 0x02;
    achOutputs[ulHighPass + 7] = 0x55;
    fnPut(achOutputs, ulHighPass + 8, 900000);
    achOutputs[ulHighPass + 12] = 201;
    achOutputs[ulHighPass + 14] = 0x10;
    const size_t ulGain = ulOutput + CSimTarskImage::OUTPUT_GAIN;
    fnPut(achOutputs, ulGain, 250);
    fnPut(achOutputs, ulGain + 4, 0x12345678); // second and third levels, not reported
    fnPut(achOutputs, ulGain + 8, 0x9ABCDEF0);
    achOutputs[ulGain + 12] = 3;
    achOutputs[ulGain + 13] = 0x81;
    const size_t ulLimiter = ulGain + CSimTarskImage::GAIN_SLOT;
    for (uint32_t ulField = 0; ulField < 6; ++ulField)
        fnPut(achOutputs, ulLimiter + 4 * ulField, 0xA0 + ulField);
    achOutputs[ulLimiter + 24] = 0x80;
    achOutputs[ulLimiter + 25] = 0x66;
    Bytes& achDelays = cImage.cSet(0).m_cSections[0];
    fnPut(achDelays, 10 * CSimTarskImage::DELAY_SLOT, 1000);
    fnPut(achDelays, 10 * CSimTarskImage::DELAY_SLOT + 4, 0x44444444); // second delay, not reported

    const auto cRecord = cImage.cChannelRecord(10);
    ASSERT_TRUE(cRecord);
    EXPECT_EQ(cRecord->m_lChannel, 10);
    EXPECT_EQ(cRecord->m_ulBlock, 0xFFFFFFFFU);
    EXPECT_EQ(cRecord->m_ulMessageID, 104U);
    Bytes achExpected;
    for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
    {
        // The type, a single byte at offset 12 of the image slot, moves to the front of the
        // record's band and widens to a word.
        fnAppend(achExpected, {ulBand % 5, 10000 + ulBand, static_cast<uint32_t>(-100) - ulBand, 141});
        achExpected.insert(achExpected.end(), {1, 0x20, 0, 0});
    }
    fnAppend(achExpected, {103, 8000});
    achExpected.insert(achExpected.end(), {1, 0x02, 0, 0});
    fnAppend(achExpected, {201, 900000});
    achExpected.insert(achExpected.end(), {0, 0x10, 0, 0});
    // The second and third levels go out as zero words, although the image holds other values
    // there.
    fnAppend(achExpected, {250, 0, 0});
    achExpected.insert(achExpected.end(), {3, 0x81, 0, 0});
    fnAppend(achExpected, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5});
    achExpected.insert(achExpected.end(), {0x80, 0, 0, 0});
    fnAppend(achExpected, {1000});
    // Sixteen bands of 20 bytes make 320, two crossovers of 12 make 24, then gain 16, limiter 28
    // and delay 4.
    ASSERT_EQ(achExpected.size(), 392U);
    EXPECT_EQ(cRecord->m_achPayload, achExpected);
    EXPECT_FALSE(cImage.cChannelRecord(16));
}
