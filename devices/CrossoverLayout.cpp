/*
 * Turns routing modes, filter-type codes and device words into what the crossover tab displays,
 * and typed text back into codes and words. The number of ways drives the layout: names and labels
 * are both chosen from it, not from the mode itself. Typed numbers pass through one strict parser,
 * then a scaling step that refuses results the word cannot hold. Nothing is kept between calls.
 */
#include "devices/CrossoverLayout.h"

#include <boost/format.hpp>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
// Position is the code: entry 0 is type 100 and entry 11 is type 111. The three 48 dB texts must
// stay last, because the shorter type list is simply the first nine entries.
const char* const XOVER_TYPE_TEXTS[XOVER_TYPE_COUNT] = {
    "6dB First Order",  "12dB Bessel",     "12dB Butterworth", "12dB Linkwitz-Riley",
    "18dB Bessel",      "18dB Butterworth", "24dB Bessel",      "24dB Butterworth",
    "24dB Linkwitz-Riley", "48dB Bessel",   "48dB Butterworth", "48dB Linkwitz-Riley"};

// One number and nothing else, read in the "C" locale (the fields format with a decimal point).
std::optional<double> oParseNumber(const std::string& strText)
{
    // strtod skips leading white space, so " 12" has to be refused here. The cast matters because
    // isspace is undefined for a negative char.
    if (strText.empty() || std::isspace(static_cast<unsigned char>(strText.front())))
        return std::nullopt;
    char* pchEnd = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const double dValue = std::strtod(strText.c_str(), &pchEnd);
    // The end pointer catches trailing text such as "12x"; isfinite refuses "inf" and "nan", which
    // strtod accepts.
    if (pchEnd != strText.c_str() + strText.size() || errno == ERANGE || !std::isfinite(dValue))
        return std::nullopt;
    return dValue;
}

template <typename TWord> std::optional<TWord> oScale(const std::string& strText, double dScale)
{
    const auto oValue = oParseNumber(strText);
    if (!oValue)
        return std::nullopt;
    const double dScaled = std::trunc(*oValue * dScale);
    // Converting an out-of-range double to an integer is undefined, so the check comes before the
    // cast. Text "1.5" at scale 1000 gives 1500; "-1" at scale 1 gives nothing for an unsigned
    // word. The negated form also refuses NaN.
    if (!(dScaled >= static_cast<double>(std::numeric_limits<TWord>::min()) &&
          dScaled <= static_cast<double>(std::numeric_limits<TWord>::max())))
        return std::nullopt;
    return static_cast<TWord>(dScaled);
}
}  // namespace

uint32_t ulGetCrossoverWays(uint32_t ulRoutingMode)
{
    switch (ulRoutingMode)
    {
    case 3: return 4;
    case 5:
    case 6: return 3;
    case 4:
    case 7: return 2;
    default: return 0;
    }
}

std::vector<std::string> cGetCrossoverWayNames(uint32_t ulRoutingMode)
{
    switch (ulGetCrossoverWays(ulRoutingMode))
    {
    case 4: return {"LF", "LMF", "HMF", "HF"};
    case 3: return {"LF", "MF", "HF"};
    case 2: return {"LF", "HF"};
    default: return {};
    }
}

std::vector<std::string> cGetCrossoverFilterLabels(uint32_t ulRoutingMode)
{
    // A crossover of n ways has n + 1 filters: the outer high-pass and low-pass, with n - 1
    // crossover points between them.
    switch (ulGetCrossoverWays(ulRoutingMode))
    {
    case 4: return {"HPF", "LF/LMF Xover", "LMF/HMF Xover", "HMF/HF Xover", "LPF"};
    case 3: return {"HPF", "LF/MF Xover", "MF/HF Xover", "LPF"};
    case 2: return {"HPF", "LF/HF Xover", "LPF"};
    default: return {};
    }
}

uint32_t ulGetXoverTypeCount(bool b48dBTypes)
{
    return b48dBTypes ? XOVER_TYPE_COUNT : 9;
}

std::string strGetXoverTypeText(uint32_t ulType)
{
    // The lower bound must be checked before the subtraction, which is unsigned: code 99 would
    // wrap to a huge index.
    if (ulType < FIRST_XOVER_TYPE || ulType >= FIRST_XOVER_TYPE + XOVER_TYPE_COUNT)
        return {};
    return XOVER_TYPE_TEXTS[ulType - FIRST_XOVER_TYPE];
}

std::optional<uint32_t> oParseXoverType(const std::string& strText)
{
    for (uint32_t ulIndex = 0; ulIndex < XOVER_TYPE_COUNT; ++ulIndex)
        if (strText == XOVER_TYPE_TEXTS[ulIndex])
            return FIRST_XOVER_TYPE + ulIndex;
    return std::nullopt;
}

std::string strFormatXoverFrequency(uint32_t ulHundredthsHz)
{
    // Integer division drops the hundredths, so 12599 shows as "125".
    return std::to_string(static_cast<int32_t>(ulHundredthsHz / 100));
}

std::string strFormatXoverDelay(uint32_t ulMicroseconds)
{
    return (boost::format("%.03f") % (ulMicroseconds / 1000.0)).str();
}

std::string strFormatXoverLevel(int32_t lHundredthsDb)
{
    return (boost::format("%.01f") % (lHundredthsDb / 100.0)).str();
}

std::optional<uint32_t> oParseUnsignedWord(const std::string& strText, double dScale)
{
    return oScale<uint32_t>(strText, dScale);
}

std::optional<int32_t> oParseSignedWord(const std::string& strText, double dScale)
{
    return oScale<int32_t>(strText, dScale);
}

bool bIsPartialNumberValid(const std::string& strText, bool bAllowsNegatives)
{
    // An edit passes through these two states before a number exists, so they are allowed here
    // although the word parsers return nothing for them.
    if (strText.empty() || (bAllowsNegatives && strText == "-"))
        return true;
    return oParseNumber(strText).has_value();
}
