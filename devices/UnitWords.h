#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

// Little-endian words of a unit's datagrams and records; the caller has checked that the bytes are there.
inline uint32_t ulWord(const uint8_t* pchBytes, uint32_t ulOffset)
{
    uint32_t ulValue = 0;
    std::memcpy(&ulValue, pchBytes + ulOffset, 4);
    return ulValue;
}

inline int32_t lWord(const uint8_t* pchBytes, uint32_t ulOffset)
{
    int32_t lValue = 0;
    std::memcpy(&lValue, pchBytes + ulOffset, 4);
    return lValue;
}

// The words a payload for a unit is built of, little-endian.
namespace UnitWords
{
inline void vAppendWord(std::vector<uint8_t>& vecBytes, uint32_t ulWord)
{
    for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
        vecBytes.push_back(static_cast<uint8_t>(ulWord >> (8 * ulByte)));
}

// A payload of one word.
inline std::vector<uint8_t> vecWord(uint32_t ulWord)
{
    std::vector<uint8_t> vecBytes;
    vAppendWord(vecBytes, ulWord);
    return vecBytes;
}
} // namespace UnitWords

// A level the unit gives relative to the top of its range, made absolute. A word far out of range saturates rather
// than overflowing; the block then takes its nearest limit.
inline int32_t lLevelAbove(int32_t lLevel, int32_t lTop)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{lLevel} + lTop, INT32_MIN, INT32_MAX));
}
