/*
 * Creates, compares, prints, parses and archives the fixed-size byte arrays that identify devices
 * and objects. GUIDs and MAC addresses share one archive routine, which writes a version word and
 * then the raw bytes, and which leaves the value alone when loading fails. The IPv4 parser works
 * differently: it zeroes its output first, so a failed parse never leaves an old address behind.
 */
#include "core/Identifiers.h"

#include "core/CXPArchive.h"

#include <algorithm>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>

namespace
{
constexpr int32_t IDENTIFIER_VERSION = 1;

// A record that ends early keeps its previous bytes rather than a mix of old and new.
template <size_t N> void vSerialiseBytes(std::array<uint8_t, N>& aBytes, CXPArchive& cArchive)
{
    if (cArchive.bIsLoading())
    {
        int32_t lVersion = 0;
        if (!cArchive.bRead(lVersion) || lVersion != IDENTIFIER_VERSION)
            return;
        std::array<uint8_t, N> aRead = aBytes;
        if (cArchive.bReadBytes(aRead.data(), N))
            aBytes = aRead;
    }
    else if (cArchive.bIsStoring())
    {
        // The bytes are written only after the version word went in, since a loader expects that
        // word first.
        if (cArchive.bWrite(IDENTIFIER_VERSION))
            cArchive.bWriteBytes(aBytes.data(), N);
    }
}
} // namespace

void vGenerateGUID(GUID& cGUID, bool bNil)
{
    if (bNil)
    {
        cGUID.fill(0);
        return;
    }
    boost::uuids::random_generator cGenerator;
    const boost::uuids::uuid cUUID = cGenerator();
    std::copy(cUUID.begin(), cUUID.end(), cGUID.begin());
}

void vSerialiseGUID(GUID& cGUID, CXPArchive& cArchive)
{
    vSerialiseBytes(cGUID, cArchive);
}

bool bMACAddressesEqual(const MACAddress& cFirst, const MACAddress& cSecond)
{
    return cFirst == cSecond;
}

bool bIsMACZero(const MACAddress& cAddress)
{
    return std::all_of(cAddress.begin(), cAddress.end(), [](uint8_t uc) { return uc == 0; });
}

std::string strMACAddressText(const MACAddress& cAddress)
{
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string strText;
    for (const uint8_t ucByte : cAddress)
    {
        if (!strText.empty())
            strText += ':';
        // The high four bits come first, so 0x1B gives "1B".
        strText += DIGITS[ucByte >> 4];
        strText += DIGITS[ucByte & 15];
    }
    return strText;
}

void vSerialiseMAC(MACAddress& cAddress, CXPArchive& cArchive)
{
    vSerialiseBytes(cAddress, cArchive);
}

bool bParseIPv4Address(const std::string& strText, IPv4Address& cAddress)
{
    // Cleared before parsing, because vParseIPv4Address drops the result and its callers see only
    // the address.
    cAddress.fill(0);
    IPv4Address cParsed{};
    size_t ulComponent = 0;
    size_t ulDigits = 0;
    uint32_t ulValue = 0;
    for (size_t i = 0; i <= strText.size(); ++i)
    {
        // A dot is supplied past the end, so the last component is closed by the same branch as
        // the others. "1.2.3.4." fails because that extra dot finds no digits.
        const char c = i < strText.size() ? strText[i] : '.';
        if (c >= '0' && c <= '9')
        {
            // Only the low 8 bits are kept, so they are all the sum ever needs.
            ulValue = (ulValue * 10 + static_cast<uint32_t>(c - '0')) & 0xFF;
            ++ulDigits;
            continue;
        }
        // The component count is tested before the store below, so a fifth component cannot write
        // past the array.
        if (c != '.' || ulDigits == 0 || ulComponent == cParsed.size())
            return false;
        cParsed[ulComponent++] = static_cast<uint8_t>(ulValue);
        ulDigits = 0;
        ulValue = 0;
    }
    if (ulComponent != cParsed.size())
        return false;
    cAddress = cParsed;
    return true;
}

void vParseIPv4Address(const std::string& strText, IPv4Address& cAddress)
{
    bParseIPv4Address(strText, cAddress);
}
