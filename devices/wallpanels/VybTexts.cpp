/*
 * Converts Vek MAC addresses, IPv4 addresses and input numbers to and from editor text. The
 * functions keep no state; cReadMacText does not validate, so bIsValidMacText has to be asked
 * separately.
 */
#include "devices/wallpanels/VybTexts.h"

#include <boost/format.hpp>

#include <cstdlib>
#include <regex>

namespace
{
constexpr int32_t NUM_VEK_INPUTS = 24;
} // namespace

bool bIsValidMacText(const std::string& strText)
{
    static const std::regex s_cPattern("^([0-9A-Fa-f]{2}[:.-]){5}([0-9A-Fa-f]{2})$");
    if (!std::regex_match(strText, s_cPattern))
        return false;
    // True when the text holds nothing but the given characters, which after the pattern match
    // means all digits are 0, or all are F in either case.
    const auto fnOnlyOf = [&strText](const std::string& strAllowed)
    { return strText.find_first_not_of(strAllowed) == std::string::npos; };
    return !fnOnlyOf("0:.-") && !fnOnlyOf("Ff:-.");
}

MACAddress cReadMacText(const std::string& strText)
{
    MACAddress cMAC{};
    const char* pchText = strText.c_str();
    for (uint8_t& ucByte : cMAC)
    {
        char* pchEnd = nullptr;
        const unsigned long ulValue = std::strtoul(pchText, &pchEnd, 16);
        if (pchEnd == pchText)
            break;
        ucByte = static_cast<uint8_t>(ulValue);
        if (*pchEnd == '\0')
            break;
        // Steps over one character, whatever it is. "AA:BB" therefore gives AA, BB and four zero
        // bytes.
        pchText = pchEnd + 1;
    }
    return cMAC;
}

CXPString strFormatMAC(const MACAddress& cMAC)
{
    return CXPString(strMACAddressText(cMAC));
}

CXPString strFormatVekIPv4(const IPv4Address& cAddress)
{
    // The casts matter: boost would print a uint8_t as a character, even with %d.
    return CXPString((boost::format("%d:%d:%d:%d") % static_cast<int>(cAddress[0]) % static_cast<int>(cAddress[1]) %
                      static_cast<int>(cAddress[2]) % static_cast<int>(cAddress[3]))
                         .str());
}

std::string strVekInputName(int32_t lInput)
{
    if (lInput < 0 || lInput >= NUM_VEK_INPUTS)
        return {};
    const std::string strKind = lInput < 12 ? "Analog " : "Dante ";
    const int32_t lInGroup = lInput % 12;
    if (lInGroup < 8)
        return strKind + std::to_string(lInGroup + 1);
    // The last four of each twelve are pairs: input 20 is 8 in its group, giving "Dante 1 + 2".
    const int32_t lFirst = 2 * (lInGroup - 8) + 1;
    return strKind + std::to_string(lFirst) + " + " + std::to_string(lFirst + 1);
}

int32_t lVekInputFromName(const std::string& strName)
{
    for (int32_t lInput = 0; lInput < NUM_VEK_INPUTS; ++lInput)
        if (strVekInputName(lInput) == strName)
            return lInput;
    // Also the position of "Analog 1", so callers can't tell an unknown name from it.
    return 0;
}
