#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the routing wizard's crossover tab shows per routing mode, the filter-type codes with their texts, and
// the conversions between its text fields and the device words of XoverInfo.

constexpr uint32_t FIRST_XOVER_TYPE = 100;
constexpr uint32_t XOVER_TYPE_COUNT = 12;

// Ways of a routing mode's crossover: 4, 3 or 2; 0 for the modes without one (the tab is taken out).
uint32_t ulGetCrossoverWays(uint32_t ulRoutingMode);
std::vector<std::string> cGetCrossoverWayNames(uint32_t ulRoutingMode);
std::vector<std::string> cGetCrossoverFilterLabels(uint32_t ulRoutingMode);

// The type list: nine entries, or all twelve when the 48 dB types are offered.
uint32_t ulGetXoverTypeCount(bool b48dBTypes);
std::string strGetXoverTypeText(uint32_t ulType); // empty for a code outside 100..111
std::optional<uint32_t> oParseXoverType(const std::string& strText);

// Field texts: frequency in Hz ("%d", fraction dropped), delay in ms ("%.03f"), gain and limiter in dB ("%.01f").
std::string strFormatXoverFrequency(uint32_t ulHundredthsHz);
std::string strFormatXoverDelay(uint32_t ulMicroseconds);
std::string strFormatXoverLevel(int32_t lHundredthsDb);

// Field text to device word: value x scale truncated toward zero. Text that is not one number, or a result
// outside the word's range, gives nothing and the caller keeps the old word.
std::optional<uint32_t> oParseUnsignedWord(const std::string& strText, double dScale);
std::optional<int32_t> oParseSignedWord(const std::string& strText, double dScale);

// The check applied to every edit of a number field: empty passes, a lone "-" passes when negatives are
// allowed, otherwise the text must be exactly one number.
bool bIsPartialNumberValid(const std::string& strText, bool bAllowsNegatives);
