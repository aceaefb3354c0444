#pragma once

#include <cstddef>
#include <string>

// The longest start of the text, at most ulMaxBytes long, that ends on a character boundary of its UTF-8: a
// character that does not fit whole is left out whole.
size_t ulUtf8PrefixLength(const std::string& strText, size_t ulMaxBytes);

// The text into a fixed field of ulFieldBytes: cut at a character boundary to leave room for the terminating
// zero, the rest of the field zero.
void vCopyTextField(char* pchField, size_t ulFieldBytes, const std::string& strText);
