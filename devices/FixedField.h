#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

// The text into a fixed field of a unit's record, cut to leave room for its terminator; the rest of the field is
// zero.
inline void vCopyField(char* pchField, size_t ulFieldBytes, const std::string& strText)
{
    std::memset(pchField, 0, ulFieldBytes);
    std::memcpy(pchField, strText.data(), std::min(strText.size(), ulFieldBytes - 1));
}
