#pragma once

#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

// g++ 12 at -O3 follows a fixture's first few bytes into the vector's growth and reports later appends as writes or
// reads past the old buffer, which the vector has already grown.
#ifndef __clang__
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
// Builds expected file and message bytes by hand, little-endian, for byte-exact fixtures.
class CByteBuilder
{
public:
    CByteBuilder& cAddInt32(int64_t lValue) { return cAddLittleEndian(static_cast<uint64_t>(lValue), 4); }
    CByteBuilder& cAddInt64(int64_t lValue) { return cAddLittleEndian(static_cast<uint64_t>(lValue), 8); }
    CByteBuilder& cAddByte(uint8_t ucValue)
    {
        m_vecBytes.push_back(ucValue);
        return *this;
    }
    CByteBuilder& cAddBytes(std::initializer_list<uint8_t> cValues)
    {
        m_vecBytes.insert(m_vecBytes.end(), cValues);
        return *this;
    }
    CByteBuilder& cAddBytes(const ByteVector& vecValues)
    {
        m_vecBytes.insert(m_vecBytes.end(), vecValues.begin(), vecValues.end());
        return *this;
    }
    CByteBuilder& cAddRepeated(size_t ulCount, uint8_t ucValue)
    {
        m_vecBytes.insert(m_vecBytes.end(), ulCount, ucValue);
        return *this;
    }

    // The characters' bytes, without a length or a terminator.
    CByteBuilder& cAddChars(std::string_view strText)
    {
        m_vecBytes.insert(m_vecBytes.end(), strText.begin(), strText.end());
        return *this;
    }
    CByteBuilder& cAddVector(const ByteVector& vecBytes)
    {
        m_vecBytes.insert(m_vecBytes.end(), vecBytes.begin(), vecBytes.end());
        return *this;
    }

    const ByteVector& vecGetBytes() const { return m_vecBytes; }
    // A finished fixture stands wherever bytes are expected.
    operator ByteVector() const { return m_vecBytes; }

private:
    CByteBuilder& cAddLittleEndian(uint64_t ulValue, int iWidth)
    {
        for (int iByte = 0; iByte < iWidth; ++iByte)
            cAddByte(static_cast<uint8_t>(ulValue >> (8 * iByte)));
        return *this;
    }

    ByteVector m_vecBytes;
};
#ifndef __clang__
#pragma GCC diagnostic pop
#endif
