/*
 * Checks the conversion between wide strings and UTF-8 in both directions, including what
 * malformed input turns into, and that a path object hands out the UTF-8 form.
 */
#include "core/CFileSystemPath.h"

#include <gtest/gtest.h>

TEST(CFileSystemPath, Utf32AndUtf8RoundTripOverEveryEncodingLength)
{
    // ASCII, two-, three- and four-byte forms: e acute, a CJK ideograph, a musical note.
    const std::wstring strWide = L"Gain \u00E9 \u4E2D \U0001F3B5";
    const std::string strUtf8 = "Gain \xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x8E\xB5";
    EXPECT_EQ(strWideToUtf8(strWide), strUtf8);
    EXPECT_EQ(strUtf8ToWide(strUtf8), strWide);
    EXPECT_EQ(strUtf8ToWide(strWideToUtf8(L"")), L"");
}

TEST(CFileSystemPath, PathIsTheUtf8FormOfTheWidePath)
{
    const CFileSystemPath cPath(L"/tmp/r\u00E9glage.qov");
    EXPECT_STREQ(cPath.pchGetPath(), "/tmp/r\xC3\xA9glage.qov");
}

TEST(CFileSystemPath, MalformedUtf8BecomesOneReplacementCharacterPerBadSequence)
{
    struct SCase
    {
        const char* pchName;
        std::string strUtf8;
        std::wstring strExpected;
    };
    // A sequence cut short is not swallowed whole: in E4 B8 x the lead byte gives one replacement,
    // B8 then counts as a stray continuation and gives another, and x survives. A sequence of full
    // length with a forbidden value, such as E0 80 AF, gives just one.
    const SCase aCases[] = {
        {"lead byte at the end", "a\xC3", L"a\uFFFD"},
        {"lead byte before ASCII", "\xE4\xB8x", L"\uFFFD\uFFFDx"},
        {"stray continuation", "\x80z", L"\uFFFDz"},
        {"invalid byte", "\xFF", L"\uFFFD"},
        {"overlong NUL", std::string("\xC0\x80", 2), L"\uFFFD"},
        {"overlong slash", "\xE0\x80\xAF", L"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", L"\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD"},
    };
    for (const SCase& sCase : aCases)
        EXPECT_EQ(strUtf8ToWide(sCase.strUtf8), sCase.strExpected) << sCase.pchName;
}

TEST(CFileSystemPath, InvalidCodePointsBecomeTheReplacementCharacter)
{
    // Built by casts because a literal cannot name a surrogate or a value above U+10FFFF. Each of
    // the three becomes EF BF BD, the UTF-8 form of U+FFFD.
    std::wstring strWide = L"a";
    strWide += static_cast<wchar_t>(0xD800);
    strWide += static_cast<wchar_t>(0x110000);
    strWide += static_cast<wchar_t>(-1);
    EXPECT_EQ(strWideToUtf8(strWide), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}
