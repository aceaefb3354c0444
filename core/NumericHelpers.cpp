/*
 * Rounds floats to saturated integers, looks up hex digits in a table built at compile time, and
 * reverses the bits of a byte.
 */
#include "core/NumericHelpers.h"

#include <array>
#include <cmath>

namespace
{
constexpr std::array<int8_t, 256> HEX_DIGIT_VALUES = []
{
    std::array<int8_t, 256> aValues{};
    aValues.fill(-1);
    for (int8_t i = 0; i < 10; ++i)
        aValues['0' + i] = i;
    for (int8_t i = 0; i < 6; ++i)
    {
        aValues['A' + i] = static_cast<int8_t>(10 + i);
        aValues['a' + i] = static_cast<int8_t>(10 + i);
    }
    return aValues;
}();
}

int32_t lRoundHalfUp(float fValue)
{
    // fmod keeps the sign, so a negative value never has a fraction above 0.5: -2.4 gives -0.4 and
    // is floored to -3.
    const float fFraction = std::fmod(fValue, 1.0f);
    return lSaturatingTrunc(fFraction > 0.5f ? std::ceil(fValue) : std::floor(fValue));
}

int32_t lRoundNearest(float fValue)
{
    const float fFraction = std::fmod(fValue, 1.0f);
    const bool bUp = fValue > 0.0f ? fFraction > 0.5f : fFraction > -0.5f;
    return lSaturatingTrunc(bUp ? std::ceil(fValue) : std::floor(fValue));
}

int8_t ucHexDigitValue(char cDigit)
{
    // The cast keeps characters above 127 from becoming negative indexes where char is signed.
    return HEX_DIGIT_VALUES[static_cast<unsigned char>(cDigit)];
}

uint8_t ucReverseBits(uint8_t ucByte)
{
    uint8_t ucReversed = 0;
    for (int i = 0; i < 8; ++i)
    {
        // The lowest bit leaves first and ends up highest: 0x01 becomes 0x80.
        ucReversed = static_cast<uint8_t>((ucReversed << 1) | (ucByte & 1));
        ucByte = static_cast<uint8_t>(ucByte >> 1);
    }
    return ucReversed;
}
