/*
 * Turns the simulator's command line into a block, a list of unit groups and a running time.
 * bParse fills a local result from left to right and stops at the first argument it cannot accept,
 * leaving the reason in strError.
 */
#include "devsim/CSimArguments.h"

#include <limits>

namespace
{
// Ten digits are enough for 4294967295 and keep std::stoull from overflowing; a larger ten-digit
// value such as 9999999999 is caught by the range check. On failure ulOut keeps its value.
bool bParseNumber(const std::string& strText, uint32_t& ulOut)
{
    if (strText.empty() || strText.size() > 10 || strText.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long ullValue = std::stoull(strText);
    if (ullValue > std::numeric_limits<uint32_t>::max())
        return false;
    ulOut = static_cast<uint32_t>(ullValue);
    return true;
}
} // namespace

const char* CSimArguments::pchUsage()
{
    return "usage: qov-devsim <block 127.X.Y.0> <count> <type code> [<count> <type code> ...] [seconds]\n"
           "   or: qov-devsim --namespace <block 10.X.Y.0> <count> <type code> [...] [seconds]\n"
           "   (253 units at most in all)";
}

bool CSimArguments::bParse(const std::vector<std::string>& cGiven, CSimArguments& cOut, std::string& strError)
{
    CSimArguments cParsed;
    cParsed.m_bNamespace = !cGiven.empty() && cGiven[0] == "--namespace";
    const std::vector<std::string> cArguments(cGiven.begin() + (cParsed.m_bNamespace ? 1 : 0), cGiven.end());
    if (cArguments.size() < 3)
    {
        strError = pchUsage();
        return false;
    }
    if (!CSimLoopbackBlock::bParse(cArguments[0], cParsed.m_cBlock, strError, cParsed.m_bNamespace))
        return false;
    // Pairs of count and type code; an odd one out at the end is the seconds.
    const size_t ulPairsEnd = 1 + (cArguments.size() - 1) / 2 * 2;
    // The sum is 64 bits wide because a single count may be as large as 4294967295 here; in 32
    // bits, adding 1 to that would wrap to 0 and pass the limit.
    uint64_t ullUnits = 0;
    for (size_t i = 1; i < ulPairsEnd; i += 2)
    {
        CSimFleetGroup cGroup;
        if (!bParseNumber(cArguments[i], cGroup.ulCount) || cGroup.ulCount < 1)
        {
            strError = "the count must be 1 to 253: " + cArguments[i];
            return false;
        }
        if (!bParseNumber(cArguments[i + 1], cGroup.ulTypeCode))
        {
            strError = "not a type code: " + cArguments[i + 1];
            return false;
        }
        ullUnits += cGroup.ulCount;
        cParsed.m_cGroups.push_back(cGroup);
    }
    if (ullUnits > CSimLoopbackBlock::MAX_UNITS)
    {
        strError = "the counts must come to 253 at most: " + std::to_string(ullUnits);
        return false;
    }
    // With four arguments ulPairsEnd is 1 + 3 / 2 * 2 = 3, so argument 3 is the seconds; with
    // three or five nothing is left over and the time stays 0.
    if (ulPairsEnd < cArguments.size() && !bParseNumber(cArguments[ulPairsEnd], cParsed.m_ulSeconds))
    {
        strError = "not a number of seconds: " + cArguments[ulPairsEnd];
        return false;
    }
    // Assigned only after every check has passed, so a failed parse leaves cOut untouched.
    cOut = cParsed;
    return true;
}
