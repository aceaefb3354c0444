#pragma once

#include <concepts>
#include <cstdint>
#include <limits>

// Truncates toward zero like a cast, but saturates at the limits of T and gives 0 for NaN, so a huge or
// undefined drawing coordinate or conversion can never overflow. Use it for every double-to-integer conversion.
template <std::integral T = int32_t> constexpr T lSaturatingTrunc(double dValue)
{
    if (dValue != dValue)
        return 0;
    constexpr double dMin = static_cast<double>(std::numeric_limits<T>::min());
    // The maximum may round up to the next power of two as a double; anything at or above it saturates.
    constexpr double dMax = static_cast<double>(std::numeric_limits<T>::max());
    if (dValue <= dMin)
        return std::numeric_limits<T>::min();
    if (dValue >= dMax)
        return std::numeric_limits<T>::max();
    return static_cast<T>(dValue);
}

// A fraction above 0.5 rounds up, anything else down, so 2.5 gives 2 and every negative value rounds down.
int32_t lRoundHalfUp(float fValue);
// The nearest integer with halves rounded down: 2.5 gives 2, -2.5 gives -3, -2.4 gives -2.
int32_t lRoundNearest(float fValue);

// 0 to 15 for the hex digits of either case, -1 for every other character.
int8_t ucHexDigitValue(char cDigit);
// Bit 0 becomes bit 7, bit 1 becomes bit 6, and so on.
uint8_t ucReverseBits(uint8_t ucByte);
