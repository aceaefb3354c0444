#pragma once

#include <array>
#include <cstdint>
#include <string>

class CXPArchive;

// 16 raw bytes; archive form: int32 version 1, then the 16 bytes.
using GUID = std::array<uint8_t, 16>;
// 6 bytes in the order the device reports them; all zero until the device is matched to a unit on the network.
using MACAddress = std::array<uint8_t, 6>;
// 4 bytes, first component first.
using IPv4Address = std::array<uint8_t, 4>;

// All zero with bNil set, else a random version-4 UUID from the system's random source.
void vGenerateGUID(GUID& cGUID, bool bNil);
// Loading takes the 16 bytes only when the version word is 1 and all of them could be read.
void vSerialiseGUID(GUID& cGUID, CXPArchive& cArchive);

// Byte for byte; two zero addresses are equal, so callers that must not match unassigned units test for zero.
bool bMACAddressesEqual(const MACAddress& cFirst, const MACAddress& cSecond);
bool bIsMACZero(const MACAddress& cAddress);
// Six upper-case hexadecimal pairs between colons, first byte first: "00:1B:50:00:00:07".
std::string strMACAddressText(const MACAddress& cAddress);
// Loading takes the 6 bytes only when the version word is 1 and all of them could be read.
void vSerialiseMAC(MACAddress& cAddress, CXPArchive& cArchive);

// Reads four dot-separated decimal components, keeping the low 8 bits of each. Any other text (fewer or more
// components, an empty one, a sign, a blank) gives 0.0.0.0 and false.
bool bParseIPv4Address(const std::string& strText, IPv4Address& cAddress);
// The same for texts an entry control has already matched; anything else yields 0.0.0.0.
void vParseIPv4Address(const std::string& strText, IPv4Address& cAddress);
