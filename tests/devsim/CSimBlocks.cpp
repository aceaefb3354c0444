/*
 * Writes the factory state of each settings block as bytes, and converts stored blocks into the
 * form used in a channel record. Both groups append to the caller's vector, so the order of calls
 * decides the layout of a section. The record functions pick fields by fixed byte offset, so a
 * change to a block's layout must be matched in its record function.
 */
#include "devsim/CSimBlocks.h"

#include "devsim/CSimRecord.h"

namespace
{
// Frequencies are in 1/100 Hz, so 100000 is 1 kHz; the high-pass value 1000 is 10 Hz and the
// low-pass value 2000000 is 20 kHz.
constexpr uint32_t FLAT_BELL_HZ = CSimBlocks::BAND_HZ;
constexpr uint32_t FLAT_BELL_Q = 300;
constexpr uint8_t HIGH_PASS_TYPE = 108;
constexpr uint32_t HIGH_PASS_HZ = 1000;
constexpr uint8_t LOW_PASS_TYPE = 208;
constexpr uint32_t LOW_PASS_HZ = 2000000;
constexpr uint32_t ATTACK_US = 45000;
constexpr uint32_t COMPRESSOR_RELEASE_US = 720000;
constexpr uint32_t KNEE = 400;
constexpr uint32_t LIMITER_RELEASE = 16;
constexpr uint32_t CLIP_THRESHOLD = 400;
// 200000 is 2 kHz, the split between the two limiter bands.
constexpr uint32_t LIMITER_SPLIT_HZ = 200000;
constexpr uint32_t DYNAMIC_RATIO = 8;
constexpr uint32_t DYNAMIC_GAIN = 1200;
constexpr uint32_t DYNAMIC_MODE = 0x80000002;

void vWords(std::vector<uint8_t>& achOut, std::initializer_list<uint32_t> aulWords)
{
    for (const uint32_t ulWord : aulWords)
        CSimRecord::vAppendWord(achOut, ulWord);
}

void vBytes(std::vector<uint8_t>& achOut, std::initializer_list<uint8_t> aucBytes)
{
    achOut.insert(achOut.end(), aucBytes);
}

// The words of a block at the offsets given, in that order.
void vWordsAt(std::vector<uint8_t>& achOut, const uint8_t* pchBlock, std::initializer_list<uint32_t> aulOffsets)
{
    // The four bytes are copied as they stand, so their byte order is kept. The block must reach
    // at least 4 bytes past the largest offset, and must not lie inside achOut, which may
    // reallocate while growing.
    for (const uint32_t ulOffset : aulOffsets)
        achOut.insert(achOut.end(), pchBlock + ulOffset, pchBlock + ulOffset + 4);
}
} // namespace

void CSimBlocks::vGain(std::vector<uint8_t>& achOut, bool bMuted)
{
    vWords(achOut, {0, 0, 0});
    vBytes(achOut, {static_cast<uint8_t>(bMuted ? 1 : 0), 0, 0, 0});
}

void CSimBlocks::vDelay(std::vector<uint8_t>& achOut)
{
    achOut.insert(achOut.end(), DELAY, 0);
}

void CSimBlocks::vBand(std::vector<uint8_t>& achOut, uint32_t ulFrequency, bool bPlacedBand)
{
    vWords(achOut, {ulFrequency, 0, FLAT_BELL_Q});
    vBytes(achOut, {0, 0});
    vBytes(achOut, bPlacedBand ? std::initializer_list<uint8_t>{0xFF, 0xFF} : std::initializer_list<uint8_t>{0, 0});
}

void CSimBlocks::vHighPass(std::vector<uint8_t>& achOut)
{
    vWords(achOut, {HIGH_PASS_HZ});
    vBytes(achOut, {HIGH_PASS_TYPE, 0, 0, 0});
}

void CSimBlocks::vLowPass(std::vector<uint8_t>& achOut)
{
    vWords(achOut, {LOW_PASS_HZ});
    vBytes(achOut, {LOW_PASS_TYPE, 1, 0, 0});
}

void CSimBlocks::vCompressor(std::vector<uint8_t>& achOut)
{
    vWords(achOut, {0, ATTACK_US, COMPRESSOR_RELEASE_US, 1, KNEE, 0});
}

void CSimBlocks::vLimiter(std::vector<uint8_t>& achOut)
{
    vWords(achOut, {0, ATTACK_US, LIMITER_RELEASE, CLIP_THRESHOLD, LIMITER_RELEASE, 1, 0});
}

void CSimBlocks::vDualLimiter(std::vector<uint8_t>& achOut)
{
    // Each band takes 20 bytes, so the split frequency lands at offset 40 and the block ends at
    // 48.
    for (uint32_t ulBand = 0; ulBand < 2; ++ulBand)
        vWords(achOut, {0, ATTACK_US, LIMITER_RELEASE, CLIP_THRESHOLD, LIMITER_RELEASE});
    vWords(achOut, {LIMITER_SPLIT_HZ});
    vBytes(achOut, {1, 0, 0, 0});
}

void CSimBlocks::vDynamicBand(std::vector<uint8_t>& achOut)
{
    // Nine words put the type at offset 36, the bypass byte at 37 and the mode word at 40;
    // vAppendDynamicBandRecord relies on these positions.
    vWords(achOut, {0, ATTACK_US, COMPRESSOR_RELEASE_US, DYNAMIC_RATIO, 0, 0, FLAT_BELL_HZ, DYNAMIC_GAIN, FLAT_BELL_Q});
    vBytes(achOut, {0, 1, 0, 0});
    vWords(achOut, {DYNAMIC_MODE});
}

void CSimBlocks::vGraphicEQ(std::vector<uint8_t>& achOut)
{
    achOut.insert(achOut.end(), GRAPHIC_EQ, 0);
}

void CSimBlocks::vSourceSelect(std::vector<uint8_t>& achOut)
{
    achOut.insert(achOut.end(), SOURCE_SELECT, 0);
}

void CSimBlocks::vAppendBandRecord(std::vector<uint8_t>& achOut, const uint8_t* pchBlock)
{
    // The type grows from one byte to a word and moves to the front, which turns 16 bytes into 20.
    // The block's last byte is not carried over.
    CSimRecord::vAppendWord(achOut, pchBlock[12]);
    vWordsAt(achOut, pchBlock, {0, 4, 8});
    vBytes(achOut, {pchBlock[13], pchBlock[14], 0, 0});
}

void CSimBlocks::vAppendXoverRecord(std::vector<uint8_t>& achOut, const uint8_t* pchBlock)
{
    CSimRecord::vAppendWord(achOut, pchBlock[4]);
    vWordsAt(achOut, pchBlock, {0});
    vBytes(achOut, {pchBlock[5], pchBlock[6], 0, 0});
}

void CSimBlocks::vAppendCompressorRecord(std::vector<uint8_t>& achOut, const uint8_t* pchBlock)
{
    // Offset 16 comes before 12 because the record has the knee ahead of the ratio: a factory
    // block's 1, 400 is reported as 400, 1. The block's last word is replaced by zero.
    vWordsAt(achOut, pchBlock, {0, 4, 8, 16, 12});
    CSimRecord::vAppendWord(achOut, 0);
}

void CSimBlocks::vAppendDynamicBandRecord(std::vector<uint8_t>& achOut, const uint8_t* pchBlock)
{
    CSimRecord::vAppendWord(achOut, pchBlock[36]);
    // The filter's words lead here, while the block starts with the dynamics; knee and ratio swap
    // places as in the compressor record.
    vWordsAt(achOut, pchBlock, {24, 28, 32});
    vBytes(achOut, {pchBlock[37], 0, 0, 0});
    vWordsAt(achOut, pchBlock, {0, 4, 8, 16, 12, 40});
}
