/*
 * Composes expected byte strings and moves whole files to and from disk unchanged. The add calls
 * append in call order and return the builder, so they chain.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

// Builds expected file and message bytes by hand, little-endian, for byte-exact fixtures.
class CByteBuilder
{
public:
    // Only the low 32 bits are kept, so signed and unsigned values both work: -1 gives FF FF FF
    // FF.
    CByteBuilder& cAddInt32(int64_t lValue) { return cAddLittleEndian(static_cast<uint64_t>(lValue), 4); }
    CByteBuilder& cAddInt64(int64_t lValue) { return cAddLittleEndian(static_cast<uint64_t>(lValue), 8); }
    CByteBuilder& cAddByte(uint8_t ucValue)
    {
        m_strBytes += static_cast<char>(ucValue);
        return *this;
    }
    CByteBuilder& cAddBytes(std::initializer_list<uint8_t> cValues)
    {
        for (const uint8_t ucValue : cValues)
            cAddByte(ucValue);
        return *this;
    }

    const std::string& strGetBytes() const { return m_strBytes; }

private:
    CByteBuilder& cAddLittleEndian(uint64_t ulValue, int iWidth)
    {
        // The lowest byte goes first: 0x0102 at width 4 gives 02 01 00 00.
        for (int iByte = 0; iByte < iWidth; ++iByte)
            cAddByte(static_cast<uint8_t>(ulValue >> (8 * iByte)));
        return *this;
    }

    std::string m_strBytes;
};

inline std::string strReadWholeFile(const std::string& strPath)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream cFile(strPath, std::ios::in | std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(cFile), std::istreambuf_iterator<char>());
}

inline void vWriteWholeFile(const std::string& strPath, const std::string& strBytes)
{
    // Old content is dropped, and the stream closes on return.
    std::ofstream cFile(strPath, std::ios::out | std::ios::binary | std::ios::trunc);
    cFile.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
}
