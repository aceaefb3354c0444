#pragma once

#include <cstdint>
#include <vector>

// The device blocks a unit keeps its settings in, each in its factory state, appended to a section in the units'
// own layout (every number little-endian; levels and gains in 1/100 dB, frequencies in 1/100 Hz, times in
// microseconds; thresholds relative to the top of the level range).
struct CSimBlocks
{
    static constexpr uint32_t GAIN = 16;
    static constexpr uint32_t DELAY = 12;
    static constexpr uint32_t BAND = 16;
    static constexpr uint32_t XOVER = 8;
    static constexpr uint32_t COMPRESSOR = 24;
    static constexpr uint32_t LIMITER = 28;
    static constexpr uint32_t DUAL_LIMITER = 48;
    static constexpr uint32_t DYNAMIC_BAND = 44;
    static constexpr uint32_t GRAPHIC_EQ = 116;
    static constexpr uint32_t SOURCE_SELECT = 8;

    // Level 0 dB: {level, second level, third level, flags, lock, 2 spare}.
    static void vGain(std::vector<uint8_t>& achOut, bool bMuted = false);
    // No delay: {delay, second delay, lock, 3 spare}.
    static void vDelay(std::vector<uint8_t>& achOut);
    // A flat bell, by default at 1 kHz, Q 3: {frequency, gain, Q, type, bypass, lock, spare}. A band that is added
    // and placed by the user holds its display position and status in the last two bytes: 255 and -1, not added.
    static constexpr uint32_t BAND_HZ = 100000;
    static void vBand(std::vector<uint8_t>& achOut, uint32_t ulFrequency = BAND_HZ, bool bPlacedBand = false);
    // Crossover filters {frequency, type, bypass, lock, spare}: the high-pass at 10 Hz in use, the low-pass at
    // 20 kHz bypassed.
    static void vHighPass(std::vector<uint8_t>& achOut);
    static void vLowPass(std::vector<uint8_t>& achOut);
    // {threshold, attack, release, ratio, knee, flag, 3 spare}: at the top of the range, ratio 1.
    static void vCompressor(std::vector<uint8_t>& achOut);
    // {threshold, attack, release, clip threshold, clip release, automatic, lock, 3 spare}.
    static void vLimiter(std::vector<uint8_t>& achOut);
    // Two bands of {threshold, attack, release, clip threshold, clip release}, then {crossover frequency,
    // automatic, dual band, 2 spare}: one band in use, split at 2 kHz.
    static void vDualLimiter(std::vector<uint8_t>& achOut);
    // {threshold, attack, release, ratio, knee, third byte, 3 spare, frequency, gain, Q, type, bypass, second byte,
    // spare, filter mode}: a bypassed bell at 1 kHz.
    static void vDynamicBand(std::vector<uint8_t>& achOut);
    // 28 flat band gains, bypass, second byte, 2 spare.
    static void vGraphicEQ(std::vector<uint8_t>& achOut);
    // {source, type, 3 spare}: no source.
    static void vSourceSelect(std::vector<uint8_t>& achOut);

    // The forms in which a unit reports a block inside a whole channel's record, widened and reordered from the block
    // at pchBlock: an EQ band as {type, frequency, gain, Q, bypass, lock, 2 spare} (20 bytes); a crossover filter as
    // {type, frequency, bypass, lock, 2 spare} (12 bytes); a compressor as {threshold, attack, release, knee, ratio,
    // spare word} (24 bytes); a dynamic band as {type, frequency, gain, Q, bypass, 3 spare, threshold, attack,
    // release, knee, ratio, filter mode} (44 bytes).
    static void vAppendBandRecord(std::vector<uint8_t>& achOut, const uint8_t* pchBlock);
    static void vAppendXoverRecord(std::vector<uint8_t>& achOut, const uint8_t* pchBlock);
    static void vAppendCompressorRecord(std::vector<uint8_t>& achOut, const uint8_t* pchBlock);
    static void vAppendDynamicBandRecord(std::vector<uint8_t>& achOut, const uint8_t* pchBlock);
};
