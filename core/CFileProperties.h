#pragma once

#include <cstdint>

class CXPArchive;

// The document's own properties. Only the next device id has a meaning here; the other values are carried
// from file to file unchanged.
class CFileProperties
{
public:
    virtual ~CFileProperties() = default;

    // Archive form: int32 version 1, the two bytes, the four int32. True when version 1 was read or written
    // whole.
    bool bSerialise(CXPArchive& cArchive);

    uint8_t m_ucFlag1 = 0;
    uint8_t m_ucFlag2 = 1;
    int32_t m_lValue1 = 0;
    int32_t m_lValue2 = -1;
    int32_t m_lValue3 = 0;
    // Every new device takes this id and increments it.
    int32_t m_lNextDeviceID = 1;
};
