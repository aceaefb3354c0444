#include "devsim/CSimArguments.h"

#include <limits>

namespace
{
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
    return "usage: qov-devsim <block 127.X.Y.0> <count 1-253> <type code> [seconds]\n"
           "   or: qov-devsim --namespace <block 10.X.Y.0> <count 1-253> <type code> [seconds]";
}

bool CSimArguments::bParse(const std::vector<std::string>& cGiven, CSimArguments& cOut, std::string& strError)
{
    CSimArguments cParsed;
    cParsed.m_bNamespace = !cGiven.empty() && cGiven[0] == "--namespace";
    const std::vector<std::string> cArguments(cGiven.begin() + (cParsed.m_bNamespace ? 1 : 0), cGiven.end());
    if (cArguments.size() < 3 || cArguments.size() > 4)
    {
        strError = pchUsage();
        return false;
    }
    if (!CSimLoopbackBlock::bParse(cArguments[0], cParsed.m_cBlock, strError, cParsed.m_bNamespace))
        return false;
    if (!bParseNumber(cArguments[1], cParsed.m_ulCount) || cParsed.m_ulCount < 1 ||
        cParsed.m_ulCount > CSimLoopbackBlock::MAX_UNITS)
    {
        strError = "the count must be 1 to 253: " + cArguments[1];
        return false;
    }
    if (!bParseNumber(cArguments[2], cParsed.m_ulTypeCode))
    {
        strError = "not a type code: " + cArguments[2];
        return false;
    }
    if (cArguments.size() == 4 && !bParseNumber(cArguments[3], cParsed.m_ulSeconds))
    {
        strError = "not a number of seconds: " + cArguments[3];
        return false;
    }
    cOut = cParsed;
    return true;
}
