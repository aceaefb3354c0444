#pragma once

#include "core/CXPString.h"

// The standard Base64 alphabet; "=" fills the last group.
inline constexpr char BASE64_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every 3 bytes become 4 characters; a last group of 1 or 2 bytes is padded with "==" or "=". No line breaks.
CXPString strBase64Encode(const CXPString& strBytes);

// Each group of 4 characters gives 3 bytes. Decoding ends at the first "=" or at the first character outside
// the alphabet (a blank or line break included); a last group of 2 or 3 characters gives 1 or 2 bytes, a
// single leftover character nothing.
CXPString strBase64Decode(const CXPString& strText);
