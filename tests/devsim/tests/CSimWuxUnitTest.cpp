#include "devsim/CSimWuxUnit.h"

#include <gtest/gtest.h>

namespace
{
struct CRecordCase
{
    const char* pchField;
    uint32_t ulBlocksAt; // where the channel's blocks hold the value
    bool bByte;
    uint32_t ulRecordAt; // where the record reports it
    bool bRecordByte;
};

using FRecord = std::vector<uint8_t> (*)(uint32_t, const std::vector<uint8_t>&);

// Gives every field of the cases its own value in the blocks and finds it where the record reports it.
void vExpectFields(uint32_t ulChannel, const std::vector<CRecordCase>& cCases,
                   FRecord fnRecord = CSimWuxUnit::achChannelRecord, size_t ulInputSize = 456,
                   size_t ulOutputSize = 552, bool bChannelWord = true)
{
    std::vector<uint8_t> achBlocks = CSimWuxUnit::cFactorySettings()[0].m_cChannels[ulChannel];
    for (size_t ulCase = 0; ulCase < cCases.size(); ++ulCase)
    {
        const auto ulValue = static_cast<uint32_t>(7 * (ulCase + 1));
        if (cCases[ulCase].bByte)
            achBlocks.at(cCases[ulCase].ulBlocksAt) = static_cast<uint8_t>(ulValue);
        else
            CSimRecord::vPutWord(&achBlocks.at(cCases[ulCase].ulBlocksAt), ulValue | 0x01000000);
    }
    const std::vector<uint8_t> achRecord = fnRecord(ulChannel, achBlocks);
    ASSERT_EQ(achRecord.size(), ulChannel < 8 ? ulInputSize : ulOutputSize);
    if (bChannelWord)
    {
        EXPECT_EQ(CSimRecord::ulReadWord(achRecord.data()), ulChannel);
    }
    for (size_t ulCase = 0; ulCase < cCases.size(); ++ulCase)
    {
        const CRecordCase& cCase = cCases[ulCase];
        const auto ulValue = static_cast<uint32_t>(7 * (ulCase + 1));
        const uint32_t ulReported = cCase.bRecordByte ? achRecord.at(cCase.ulRecordAt)
                                                      : CSimRecord::ulReadWord(&achRecord.at(cCase.ulRecordAt));
        EXPECT_EQ(ulReported, cCase.bByte ? ulValue : (ulValue | 0x01000000)) << cCase.pchField;
    }
}
} // namespace

// The record of a current channel lays the blocks the unit holds out in its own form: gain at 12, flags at 16, delay
// at 20, bands of 24 bytes from 32, then the filters, dynamics and the first four matrix entries.
TEST(CSimWuxUnitTest, TheChannelRecordReportsEachBlockFieldWhereItsLayoutPutsIt)
{
    // Blocks: gain 0, delay 16, bands from 28 (16 bytes each), then an input's filter 156, compressor 164,
    // dynamic bands from 188 (44 each) and mixer pairs from 320 (24 each).
    vExpectFields(3, {{"level", 0, false, 12, false},
                      {"flags", 12, true, 16, true},
                      {"delay", 16, false, 20, false},
                      {"band 0 type", 28 + 12, true, 32, false},
                      {"band 0 frequency", 28, false, 36, false},
                      {"band 0 gain", 28 + 4, false, 40, false},
                      {"band 0 Q", 28 + 8, false, 44, false},
                      {"band 0 bypass", 28 + 13, true, 48, true},
                      {"band 7 position", 28 + 7 * 16 + 14, true, 32 + 7 * 24 + 17, true},
                      {"filter type", 156 + 4, true, 224, false},
                      {"filter frequency", 156, false, 228, false},
                      {"filter bypass", 156 + 5, true, 232, true},
                      {"compressor threshold", 164, false, 236, false},
                      {"compressor knee", 164 + 16, false, 248, false},
                      {"compressor ratio", 164 + 12, false, 252, false},
                      {"dynamic band 2 type", 188 + 88 + 36, true, 260 + 88, false},
                      {"dynamic band 2 threshold", 188 + 88, false, 260 + 88 + 20, false},
                      {"dynamic band 2 mode", 188 + 88 + 40, false, 260 + 88 + 40, false},
                      {"matrix 3 gain", 320 + 72, false, 392 + 48, false},
                      {"matrix 3 source", 320 + 72 + 16, false, 392 + 48 + 8, false},
                      {"matrix 3 type", 320 + 72 + 20, true, 392 + 48 + 12, true}});
    // An output's bands run to 284; high-pass 284, low-pass 292, limiter 300 (48 bytes), mixer pairs from 348.
    vExpectFields(12, {{"band 15 status", 28 + 15 * 16 + 15, true, 32 + 15 * 24 + 20, true},
                       {"high-pass type", 284 + 4, true, 416, false},
                       {"high-pass flags", 284 + 6, true, 425, true},
                       {"low-pass frequency", 292, false, 432, false},
                       {"limiter first threshold", 300, false, 440, false},
                       {"limiter crossover", 300 + 40, false, 480, false},
                       {"limiter dual band", 300 + 45, true, 485, true},
                       {"matrix 0 gain", 348, false, 488, false}});
}

// A whole channel the unit reports on its own: an input's level, flags, compressor, dynamic bands, bands of 20 bytes,
// filter and delay; an output's bands, filters, gain with its lock, limiter's first band, matrix levels and delay.
TEST(CSimWuxUnitTest, TheWholeChannelRecordReportsEachBlockFieldWhereItsLayoutPutsIt)
{
    const FRecord fnWhole = CSimWuxUnit::achWholeChannelRecord;
    vExpectFields(2,
                  {{"level", 0, false, 0, false},
                   {"flags", 12, true, 4, true},
                   {"compressor threshold", 164, false, 8, false},
                   {"compressor attack", 164 + 4, false, 12, false},
                   {"compressor release", 164 + 8, false, 16, false},
                   {"compressor knee", 164 + 16, false, 20, false},
                   {"compressor ratio", 164 + 12, false, 24, false},
                   {"dynamic band 1 type", 188 + 44 + 36, true, 32 + 44, false},
                   {"dynamic band 1 ratio", 188 + 44 + 12, false, 32 + 44 + 36, false},
                   {"band 0 type", 28 + 12, true, 164, false},
                   {"band 0 frequency", 28, false, 168, false},
                   {"band 7 Q", 28 + 7 * 16 + 8, false, 164 + 7 * 20 + 12, false},
                   {"band 7 bypass", 28 + 7 * 16 + 13, true, 164 + 7 * 20 + 16, true},
                   {"filter type", 156 + 4, true, 324, false},
                   {"filter frequency", 156, false, 328, false},
                   {"filter bypass", 156 + 5, true, 332, true},
                   {"delay", 16, false, 336, false}},
                  fnWhole, 340, 456, false);
    vExpectFields(13,
                  {{"band 0 type", 28 + 12, true, 0, false},
                   {"band 15 gain", 28 + 15 * 16 + 4, false, 15 * 20 + 8, false},
                   {"band 15 bypass", 28 + 15 * 16 + 13, true, 15 * 20 + 16, true},
                   {"high-pass type", 284 + 4, true, 320, false},
                   {"high-pass lock", 284 + 6, true, 329, true},
                   {"low-pass frequency", 292, false, 336, false},
                   {"low-pass bypass", 292 + 5, true, 340, true},
                   {"level", 0, false, 344, false},
                   {"flags", 12, true, 348, true},
                   {"gain lock", 13, true, 349, true},
                   {"limiter first threshold", 300, false, 352, false},
                   {"limiter first clip release", 300 + 16, false, 368, false},
                   {"limiter automatic", 300 + 44, true, 372, false},
                   {"matrix 7 gain", 348 + 7 * 24, false, 380 + 7 * 8, false},
                   {"delay", 16, false, 444, false},
                   {"second delay", 20, false, 448, false},
                   {"delay lock", 24, true, 452, true}},
                  fnWhole, 340, 456, false);
}

TEST(CSimWuxUnitTest, AMatrixEntryIsMutedByTheMuteBitAloneAndABandStatusIsWidenedWithItsSign)
{
    std::vector<uint8_t> achBlocks = CSimWuxUnit::cFactorySettings()[0].m_cChannels[9];
    achBlocks.at(348 + 12) = 0x02; // polarity, not muted
    achBlocks.at(348 + 24 + 12) = 0x03;
    const std::vector<uint8_t> achRecord = CSimWuxUnit::achChannelRecord(9, achBlocks);
    ASSERT_EQ(achRecord.size(), 552U);
    EXPECT_EQ(achRecord[488 + 4], 0);
    EXPECT_EQ(achRecord[488 + 16 + 4], 1);
    // A band not added: display position 255, status -1.
    EXPECT_EQ(achRecord[32 + 17], 0xFF);
    EXPECT_EQ(CSimRecord::ulReadWord(&achRecord[32 + 20]), 0xFFFFFFFFU);
    // In a whole channel's record a matrix entry is muted by the mute bit alone too.
    const std::vector<uint8_t> achWhole = CSimWuxUnit::achWholeChannelRecord(9, achBlocks);
    ASSERT_EQ(achWhole.size(), 456U);
    EXPECT_EQ(achWhole[380 + 4], 0);
    EXPECT_EQ(achWhole[380 + 8 + 4], 1);
    // Blocks of the wrong size give no record.
    achBlocks.pop_back();
    EXPECT_TRUE(CSimWuxUnit::achChannelRecord(9, achBlocks).empty());
    EXPECT_TRUE(CSimWuxUnit::achWholeChannelRecord(9, achBlocks).empty());
}
