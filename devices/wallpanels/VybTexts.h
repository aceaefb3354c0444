#pragma once

#include "core/CXPString.h"
#include "core/Identifiers.h"

#include <cstdint>
#include <string>

// The texts in which the Vyb editor shows and takes Vek addresses and inputs.

// Six hexadecimal pairs with ":", "." or "-" between them, neither all zero nor all ones.
bool bIsValidMacText(const std::string& strText);
// Six hexadecimal numbers, each followed by one separator; from the first that does not read on, the bytes are 0.
MACAddress cReadMacText(const std::string& strText);
// "%02X:%02X:%02X:%02X:%02X:%02X".
CXPString strFormatMAC(const MACAddress& cMAC);
// The four bytes, first octet first, between colons.
CXPString strFormatVekIPv4(const IPv4Address& cAddress);
// The name of a Vek input ("Analog 1" .. "Dante 7 + 8"); empty outside 0..23.
std::string strVekInputName(int32_t lInput);
// The position of the name in the Vek inputs; 0 for a name that is not one.
int32_t lVekInputFromName(const std::string& strName);
