/*
 * Converts text between wide strings, with one code point in each element, and UTF-8 bytes.
 * Neither direction reports an error: what cannot be represented is replaced and the conversion
 * goes on. The path class converts once, on construction, and keeps the result.
 */
#include "core/CFileSystemPath.h"

#include <cstdint>

// The conversions treat each wchar_t as a whole code point; with 16-bit elements, characters above
// 0xFFFF would arrive as surrogate pairs and be replaced.
static_assert(sizeof(wchar_t) == 4, "wide strings hold UTF-32 code units");

namespace
{
constexpr char32_t REPLACEMENT = 0xFFFD;

void vAppendUtf8(std::string& strOut, char32_t ulCode)
{
    if (ulCode > 0x10FFFF || (ulCode >= 0xD800 && ulCode <= 0xDFFF))
        ulCode = REPLACEMENT;
    if (ulCode < 0x80)
        strOut += static_cast<char>(ulCode);
    else if (ulCode < 0x800)
    {
        // U+00E9 gives 0xC3 0xA9: the top bits, 3, go into the lead byte and the low six, 0x29,
        // into the next.
        strOut += static_cast<char>(0xC0 | (ulCode >> 6));
        strOut += static_cast<char>(0x80 | (ulCode & 0x3F));
    }
    else if (ulCode < 0x10000)
    {
        strOut += static_cast<char>(0xE0 | (ulCode >> 12));
        strOut += static_cast<char>(0x80 | ((ulCode >> 6) & 0x3F));
        strOut += static_cast<char>(0x80 | (ulCode & 0x3F));
    }
    else
    {
        strOut += static_cast<char>(0xF0 | (ulCode >> 18));
        strOut += static_cast<char>(0x80 | ((ulCode >> 12) & 0x3F));
        strOut += static_cast<char>(0x80 | ((ulCode >> 6) & 0x3F));
        strOut += static_cast<char>(0x80 | (ulCode & 0x3F));
    }
}
} // namespace

std::string strWideToUtf8(const std::wstring& strWide)
{
    std::string strOut;
    // A lower bound, exact for plain ASCII; other characters make the string grow.
    strOut.reserve(strWide.size());
    for (const wchar_t wc : strWide)
        vAppendUtf8(strOut, static_cast<char32_t>(static_cast<uint32_t>(wc)));
    return strOut;
}

std::wstring strUtf8ToWide(const std::string& strUtf8)
{
    std::wstring strOut;
    const size_t ulSize = strUtf8.size();
    size_t i = 0;
    while (i < ulSize)
    {
        const auto uc = static_cast<unsigned char>(strUtf8[i]);
        size_t ulExtra = 0;
        char32_t ulCode = 0;
        if (uc < 0x80)
            ulCode = uc;
        else if ((uc & 0xE0) == 0xC0)
            ulExtra = 1, ulCode = uc & 0x1F;
        else if ((uc & 0xF0) == 0xE0)
            ulExtra = 2, ulCode = uc & 0x0F;
        else if ((uc & 0xF8) == 0xF0)
            ulExtra = 3, ulCode = uc & 0x07;
        else
        {
            strOut += static_cast<wchar_t>(REPLACEMENT);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the string is refused before any byte past it is read.
        bool bValid = i + ulExtra < ulSize;
        for (size_t k = 1; bValid && k <= ulExtra; ++k)
        {
            const auto ucNext = static_cast<unsigned char>(strUtf8[i + k]);
            bValid = (ucNext & 0xC0) == 0x80;
            ulCode = (ulCode << 6) | (ucNext & 0x3F);
        }
        if (!bValid)
        {
            strOut += static_cast<wchar_t>(REPLACEMENT);
            // Only the lead byte is skipped, so the byte that broke the sequence is read afresh:
            // 0xC3 0x41 gives U+FFFD and then A.
            ++i;
            continue;
        }
        // Overlong forms and surrogates are malformed too: each would let one character pass as another.
        constexpr char32_t MINIMUM[] = {0, 0x80, 0x800, 0x10000};
        // 0xC0 0x80 decodes to 0, below the two-byte minimum of 0x80, so the pair becomes one
        // U+FFFD.
        const bool bMalformed =
            ulCode < MINIMUM[ulExtra] || ulCode > 0x10FFFF || (ulCode >= 0xD800 && ulCode <= 0xDFFF);
        strOut += static_cast<wchar_t>(bMalformed ? REPLACEMENT : ulCode);
        i += ulExtra + 1;
    }
    return strOut;
}

CFileSystemPath::CFileSystemPath(const std::wstring& strPath) : m_strPath(strWideToUtf8(strPath)) {}
