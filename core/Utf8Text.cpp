#include "core/Utf8Text.h"

#include <cstring>

size_t ulUtf8PrefixLength(const std::string& strText, size_t ulMaxBytes)
{
    if (strText.size() <= ulMaxBytes)
        return strText.size();
    size_t ulLength = ulMaxBytes;
    // Back over continuation bytes to the lead byte of the character that would be cut.
    while (ulLength > 0 && (static_cast<unsigned char>(strText[ulLength]) & 0xC0) == 0x80)
        --ulLength;
    return ulLength;
}

void vCopyTextField(char* pchField, size_t ulFieldBytes, const std::string& strText)
{
    if (ulFieldBytes == 0)
        return;
    std::memset(pchField, 0, ulFieldBytes);
    std::memcpy(pchField, strText.data(), ulUtf8PrefixLength(strText, ulFieldBytes - 1));
}
