#pragma once

#include "core/Utf8Text.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

// The text into a fixed field of a unit's record, cut to leave room for its terminator and never inside a
// character; the rest of the field is zero.
inline void vCopyField(char* pchField, size_t ulFieldBytes, const std::string& strText)
{
    vCopyTextField(pchField, ulFieldBytes, strText);
}
