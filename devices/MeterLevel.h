#pragma once

#include <cmath>
#include <cstdint>

// A meter word as hundredths of a dB: 2000 x log10(word x 2^-shift), truncated. Zero and below have no logarithm
// and give the floor, the level of the smallest word.
inline int32_t lMeterLevel(int64_t lWord, int32_t lShift)
{
    const double dWord = lWord > 0 ? static_cast<double>(lWord) : 1.0;
    return static_cast<int32_t>(std::trunc(2000.0 * std::log10(std::ldexp(dWord, -lShift))));
}
