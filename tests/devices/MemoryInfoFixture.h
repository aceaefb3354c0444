#pragma once

#include "SettingsImageFixture.h"

#include <algorithm>
#include <cstring>
#include <string>

// A text in a fixed field of the size given, NUL-padded.
inline ByteVector vecTextField(const std::string& strText, size_t ulSize)
{
    ByteVector vecField(ulSize, 0);
    std::memcpy(vecField.data(), strText.data(), std::min(strText.size(), ulSize));
    return vecField;
}

template <size_t N> void vSetText(char (&acField)[N], const std::string& strText)
{
    std::memset(acField, 0, N);
    std::memcpy(acField, strText.data(), std::min(strText.size(), N));
}
