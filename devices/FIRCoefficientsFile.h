#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr uint32_t FIR_MAX_TAPS = 1024;
using FIRCoefficients = std::array<int32_t, FIR_MAX_TAPS>;

inline constexpr const char* FIR_TOO_MANY_TEXT = "Error Reading FIR coefficients file - too many coefficients";
inline constexpr const char* FIR_GAIN_TOO_HIGH_TEXT = "Error Reading FIR coefficients file - filter gain too high";

// Parses a coefficient file's text: decimal numbers separated by commas or line feeds (one stray character
// such as a carriage return before the separator is taken), at most ulMaxValues of them, each stored as a
// fixed-point word with 24 fraction bits; the rest of the array becomes 0. Empty text gives all zeros. On
// failure strError holds the message to show and cCoefficients is left as it was.
bool bParseFIRCoefficients(std::string_view strText, uint32_t ulMaxValues, FIRCoefficients& cCoefficients,
                           std::string& strError);

// Reads the file at strPath and parses it as above; a file that cannot be opened gives all zeros.
bool bReadFIRCoefficientsFile(const std::string& strPath, uint32_t ulMaxValues, FIRCoefficients& cCoefficients,
                              std::string& strError);
