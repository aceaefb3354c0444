/*
 * Turns bytes into Base64 text and back, three bytes at a time, through a 24-bit group held in a
 * 32-bit word. Encoding cuts the group into 6-bit indexes into BASE64_ALPHABET; decoding uses a
 * reverse table built from that same alphabet at compile time, so the two directions stay in step.
 * Decoding reports no error: it returns the bytes gathered before it stopped.
 */
#include "core/Base64.h"

#include <array>
#include <cstdint>

namespace
{
constexpr int8_t NOT_BASE64 = -1;

constexpr std::array<int8_t, 256> BASE64_VALUES = []
{
    std::array<int8_t, 256> aValues{};
    aValues.fill(NOT_BASE64);
    // Stops at 64 so that the string's terminating null does not get a value.
    for (int8_t i = 0; i < 64; ++i)
        aValues[static_cast<unsigned char>(BASE64_ALPHABET[i])] = i;
    return aValues;
}();
} // namespace

CXPString strBase64Encode(const CXPString& strBytes)
{
    const std::string& strIn = strBytes.m_strString;
    std::string strOut;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    strOut.reserve((strIn.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= strIn.size(); i += 3)
    {
        // Without the unsigned char casts, a byte from 0x80 up could be sign-extended and spoil
        // the bits above it.
        const uint32_t ulGroup = static_cast<uint32_t>(static_cast<unsigned char>(strIn[i])) << 16 |
                                 static_cast<uint32_t>(static_cast<unsigned char>(strIn[i + 1])) << 8 |
                                 static_cast<unsigned char>(strIn[i + 2]);
        strOut += BASE64_ALPHABET[(ulGroup >> 18) & 0x3F];
        strOut += BASE64_ALPHABET[(ulGroup >> 12) & 0x3F];
        strOut += BASE64_ALPHABET[(ulGroup >> 6) & 0x3F];
        strOut += BASE64_ALPHABET[ulGroup & 0x3F];
    }
    const size_t ulLeft = strIn.size() - i;
    if (ulLeft > 0)
    {
        // The missing bytes count as zero: a lone 0x41 becomes 0x410000, whose top two indexes are
        // both 16, giving "QQ==".
        uint32_t ulGroup = static_cast<uint32_t>(static_cast<unsigned char>(strIn[i])) << 16;
        if (ulLeft == 2)
            ulGroup |= static_cast<uint32_t>(static_cast<unsigned char>(strIn[i + 1])) << 8;
        strOut += BASE64_ALPHABET[(ulGroup >> 18) & 0x3F];
        strOut += BASE64_ALPHABET[(ulGroup >> 12) & 0x3F];
        strOut += ulLeft == 2 ? BASE64_ALPHABET[(ulGroup >> 6) & 0x3F] : '=';
        strOut += '=';
    }
    return CXPString(strOut);
}

CXPString strBase64Decode(const CXPString& strText)
{
    std::string strOut;
    uint32_t ulGroup = 0;
    size_t ulInGroup = 0;
    for (const char c : strText.m_strString)
    {
        const int8_t cValue = BASE64_VALUES[static_cast<unsigned char>(c)];
        if (cValue == NOT_BASE64)
            break;
        ulGroup = (ulGroup << 6) | static_cast<uint32_t>(cValue);
        if (++ulInGroup == 4)
        {
            strOut += static_cast<char>(ulGroup >> 16);
            strOut += static_cast<char>(ulGroup >> 8);
            strOut += static_cast<char>(ulGroup);
            ulGroup = 0;
            ulInGroup = 0;
        }
    }
    // 2 leftover characters hold 12 bits (one byte), 3 hold 18 bits (two bytes).
    if (ulInGroup >= 2)
    {
        // Moves the bits to where a full group has them: "QQ" gives 0x410, shifted by 12 to
        // 0x410000, so the byte is 0x41.
        ulGroup <<= 6 * (4 - ulInGroup);
        strOut += static_cast<char>(ulGroup >> 16);
        if (ulInGroup == 3)
            strOut += static_cast<char>(ulGroup >> 8);
    }
    return CXPString(strOut);
}
