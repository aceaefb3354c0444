#pragma once

#include "devices/UnitWords.h"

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
    int32_t lLevelBelow(int32_t lTop) { return lLevelAbove(lWord(), lTop); }
    int32_t lByte() { return *m_pchData++; }
    void vSkip(uint32_t ulBytes) { m_pchData += ulBytes; }
    // Where the next field starts, for a block read in its own form.
    const uint8_t* pchHere() const { return m_pchData; }

private:
    const uint8_t* m_pchData;
};
