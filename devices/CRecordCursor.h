#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

// Reads a unit's channel record front to back, little-endian; the caller has checked that the whole layout fits.
class CRecordCursor
{
public:
    explicit CRecordCursor(const uint8_t* pchData) : m_pchData(pchData) {}
    int32_t lWord()
    {
        int32_t lValue = 0;
        std::memcpy(&lValue, m_pchData, 4);
        m_pchData += 4;
        return lValue;
    }
    // A level the unit gives relative to the top of its range, made absolute. A word far out of range saturates
    // rather than overflowing; the block then takes its nearest limit.
    int32_t lLevelBelow(int32_t lTop)
    {
        const int64_t llLevel = int64_t{lWord()} + lTop;
        return static_cast<int32_t>(std::clamp<int64_t>(llLevel, INT32_MIN, INT32_MAX));
    }
    int32_t lByte() { return *m_pchData++; }
    void vSkip(uint32_t ulBytes) { m_pchData += ulBytes; }

private:
    const uint8_t* m_pchData;
};
