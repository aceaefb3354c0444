/*
 * Pins down, by tables of inputs and results, how floating-point values become integers and how
 * single characters and bytes are decoded. The rounding helpers are checked first inside the int32
 * range and then together at its edges, where both must clamp in the same way. The truncating
 * conversion is run for several integer types. The hex-digit and bit-reversal helpers take one
 * byte, so loops over its 256 values check them completely against a simpler calculation.
 */
#include "core/NumericHelpers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{
constexpr int32_t INT32_MAXIMUM = std::numeric_limits<int32_t>::max();
constexpr int32_t INT32_MINIMUM = std::numeric_limits<int32_t>::min();
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();
} // namespace

TEST(NumericHelpers, RoundHalfUpRoundsUpOnlyAboveOneHalfAndNegativesAlwaysDown)
{
    // A positive half stays down, so 2.5 gives 2 and 2.6 gives 3. A negative fraction goes to the
    // next lower integer however small it is: -1.2 gives -2, where rounding to nearest would give
    // -1.
    const std::pair<float, int32_t> aCases[] = {
        {2.5f, 2},  {2.6f, 3},   {-1.2f, -2}, {2.4f, 2},   {3.0f, 3},         {0.0f, 0},
        {0.51f, 1}, {-0.5f, -1}, {-2.6f, -3}, {-3.0f, -3}, {12800.4f, 12800},
    };
    for (const auto& [fValue, lExpected] : aCases)
        EXPECT_EQ(lRoundHalfUp(fValue), lExpected) << fValue;
}

TEST(NumericHelpers, RoundNearestRoundsHalvesDown)
{
    // A half goes to the lower neighbour on both sides of zero: 2.5 gives 2 and -2.5 gives -3.
    // Unlike the helper above, -2.4 comes back up to -2.
    const std::pair<float, int32_t> aCases[] = {
        {2.5f, 2},   {-2.5f, -3}, {-2.4f, -2}, {2.4f, 2}, {2.6f, 3},
        {-2.6f, -3}, {0.0f, 0},   {-0.4f, 0},  {0.5f, 0}, {-0.5f, -1},
    };
    for (const auto& [fValue, lExpected] : aCases)
        EXPECT_EQ(lRoundNearest(fValue), lExpected) << fValue;
}

TEST(NumericHelpers, RoundingSaturatesForNaNAndValuesOutsideTheRange)
{
    // Floats just below 2^31 lie 128 apart, so 2147483520 is the largest one that fits and must
    // pass unchanged, while 2147483648 already clamps. The minimum is a power of two and is held
    // exactly.
    const std::pair<float, int32_t> aCases[] = {
        {NOT_A_NUMBER, 0},           {INFINITE, INT32_MAXIMUM},       {-INFINITE, INT32_MINIMUM},
        {3e9f, INT32_MAXIMUM},       {-3e9f, INT32_MINIMUM},          {2147483648.0f, INT32_MAXIMUM},
        {2147483520.0f, 2147483520}, {-2147483648.0f, INT32_MINIMUM},
    };
    for (const auto& [fValue, lExpected] : aCases)
    {
        EXPECT_EQ(lRoundHalfUp(fValue), lExpected) << fValue;
        EXPECT_EQ(lRoundNearest(fValue), lExpected) << fValue;
    }
}

TEST(NumericHelpers, SaturatingTruncGoesTowardZeroAndClampsAtTheTypesLimits)
{
    // The fraction goes before the limit matters: 2147483647.9 becomes the maximum, and
    // -2147483647.9 stops one above the minimum.
    const std::pair<double, int32_t> aCases[] = {
        {1.9, 1},
        {-1.9, -1},
        {0.0, 0},
        {std::nan(""), 0},
        {1e300, INT32_MAXIMUM},
        {-1e300, INT32_MINIMUM},
        {2147483647.0, INT32_MAXIMUM},
        {2147483647.9, INT32_MAXIMUM},
        {2147483648.0, INT32_MAXIMUM},
        {-2147483648.9, INT32_MINIMUM},
        {-2147483647.9, -2147483647},
        {std::numeric_limits<double>::infinity(), INT32_MAXIMUM},
    };
    for (const auto& [dValue, lExpected] : aCases)
        EXPECT_EQ(lSaturatingTrunc(dValue), lExpected) << dValue;

    EXPECT_EQ(lSaturatingTrunc<uint8_t>(300.0), 255);
    EXPECT_EQ(lSaturatingTrunc<uint8_t>(-5.0), 0);
    EXPECT_EQ(lSaturatingTrunc<uint32_t>(4294967295.0), 4294967295u);
    EXPECT_EQ(lSaturatingTrunc<uint32_t>(-0.5), 0u);
    EXPECT_EQ(lSaturatingTrunc<int64_t>(1e19), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(lSaturatingTrunc<int64_t>(-9.2e18), -9200000000000000000);
    // This double is exactly 2^64, one more than the type can hold, so it must clamp.
    EXPECT_EQ(lSaturatingTrunc<uint64_t>(1.8446744073709552e19), std::numeric_limits<uint64_t>::max());
    // Compiles only while the helper can be evaluated at compile time.
    static_assert(lSaturatingTrunc(-7.5) == -7);
}

TEST(NumericHelpers, HexDigitValueTableCoversAllCharacters)
{
    const std::string strLower = "0123456789abcdef";
    const std::string strUpper = "0123456789ABCDEF";
    for (int i = 0; i < 256; ++i)
    {
        // Where char is signed, values from 128 up turn negative here, so the loop also covers
        // negative characters.
        const char c = static_cast<char>(i);
        size_t ulPosition = c == '\0' ? std::string::npos : strLower.find(c);
        if (ulPosition == std::string::npos && c != '\0')
            ulPosition = strUpper.find(c);
        const int iExpected = ulPosition == std::string::npos ? -1 : static_cast<int>(ulPosition);
        EXPECT_EQ(ucHexDigitValue(c), iExpected) << "character " << i;
    }
    EXPECT_EQ(ucHexDigitValue('g'), -1);
    EXPECT_EQ(ucHexDigitValue('F'), 15);
    EXPECT_EQ(ucHexDigitValue('f'), 15);
}

TEST(NumericHelpers, ReverseBitsMirrorsTheByte)
{
    const std::pair<uint8_t, uint8_t> aCases[] = {
        {0x00, 0x00}, {0x01, 0x80}, {0x80, 0x01}, {0x0F, 0xF0}, {0x12, 0x48}, {0xA5, 0xA5}, {0xFF, 0xFF}, {0x03, 0xC0},
    };
    for (const auto& [ucByte, ucExpected] : aCases)
        EXPECT_EQ(ucReverseBits(ucByte), ucExpected) << int(ucByte);
    // Bit n of the result must be bit 7-n of the input: 0x12 is 00010010 and mirrors to 01001000,
    // which is 0x48.
    for (int i = 0; i < 256; ++i)
        for (int iBit = 0; iBit < 8; ++iBit)
            EXPECT_EQ((ucReverseBits(static_cast<uint8_t>(i)) >> iBit) & 1, (i >> (7 - iBit)) & 1) << i;
}
