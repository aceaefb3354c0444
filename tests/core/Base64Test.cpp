/*
 * Checks Base64 encoding and decoding against known pairs, the full byte range and damaged text,
 * where decoding keeps what came before the first character it cannot use.
 */
#include "core/Base64.h"

#include <gtest/gtest.h>

TEST(Base64, EncodesAndDecodesTheRfc4648Vectors)
{
    // Lengths 0 to 6 cover each remainder of three: one byte left over ends in ==, two end in =
    // and none needs no padding.
    const std::pair<const char*, const char*> aVectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [pchBytes, pchText] : aVectors)
    {
        EXPECT_TRUE(strBase64Encode(CXPString(pchBytes)) == pchText) << pchBytes;
        EXPECT_TRUE(strBase64Decode(CXPString(pchText)) == pchBytes) << pchText;
    }
}

TEST(Base64, HighBytesAndTheLastTwoLettersOfTheAlphabet)
{
    // The 24 bits split into 62, 63, 62 and 63, the places of + and / in the alphabet.
    EXPECT_TRUE(strBase64Encode(CXPString("\xFB\xFF\xBF", 3)) == "+/+/");
    EXPECT_TRUE(strBase64Decode(CXPString("+/+/")) == CXPString("\xFB\xFF\xBF", 3));
    EXPECT_TRUE(strBase64Encode(CXPString("\x00\x00\x00", 3)) == "AAAA");

    std::string strAll;
    for (int i = 0; i < 256; ++i)
        strAll += static_cast<char>(i);
    // 256 bytes are 85 groups of three and one byte over, so 86 groups of four characters, 344.
    const CXPString strEncoded = strBase64Encode(CXPString(strAll));
    EXPECT_EQ(strEncoded.ulGetLength(), 344u);
    EXPECT_EQ(strBase64Decode(strEncoded).m_strString, strAll);
}

TEST(Base64, DecodingStopsAtPaddingOrAnyCharacterOutsideTheAlphabet)
{
    struct SCase
    {
        const char* pchName;
        std::string strText;
        std::string strBytes;
    };
    // A character carries 6 bits, so one left over cannot fill a byte, two hold 12 bits and give
    // one byte, and three hold 18 bits and give two.
    const SCase aCases[] = {
        {"'=' stops even before valid groups", "Zm9v=Zm9v", "foo"},
        {"padding then more groups", "Zg==Zm9v", "f"},
        {"blank stops", "Zm9v Zm9v", "foo"},
        {"line feed stops", "Zm9v\nYmFy", "foo"},
        {"carriage return stops", "Zm9v\r\nYmFy", "foo"},
        {"other symbol stops", "Zm9v-Zm9v", "foo"},
        {"NUL stops", std::string("Zm9v\0Zm9v", 9), "foo"},
        {"non-ASCII stops", "Zm9v\xC3\xA9Zm9v", "foo"},
        {"stop at the first character", " Zm9v", ""},
        {"one leftover gives nothing", "Zm9vY", "foo"},
        {"two leftovers give one byte", "Zm9vYg", "foob"},
        {"three leftovers give two bytes", "Zm9vYmE", "fooba"},
        {"one leftover before '='", "Zm9vY=", "foo"},
        {"two leftovers before a blank", "Zm9vYg Zm", "foob"},
        {"three leftovers before a line feed", "Zm9vYmE\nZm", "fooba"},
    };
    for (const SCase& sCase : aCases)
        EXPECT_EQ(strBase64Decode(CXPString(sCase.strText)).m_strString, sCase.strBytes) << sCase.pchName;
}
