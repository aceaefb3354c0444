/*
 * Wraps a std::string so that building or assigning from null text gives an empty one, and stores
 * it in an archive as a versioned, counted run of bytes. Lengths and positions are in bytes, and
 * zero bytes inside the text are kept when it is built with a count.
 */
#include "core/CXPString.h"

#include "core/CXPArchive.h"

#include <cstring>

CXPString::CXPString(const char* pchText) : m_strString(pchText != nullptr ? pchText : "")
{
}

CXPString::CXPString(const char* pchBytes, uint32_t ulCount)
    : m_strString(pchBytes != nullptr ? std::string(pchBytes, ulCount) : std::string())
{
}

CXPString& CXPString::operator=(const char* pchText)
{
    m_strString = pchText != nullptr ? pchText : "";
    return *this;
}

CXPString& CXPString::operator=(const std::string& strText)
{
    m_strString = strText;
    return *this;
}

CXPString& CXPString::operator+=(const CXPString& strOther)
{
    m_strString += strOther.m_strString;
    return *this;
}

bool CXPString::operator==(const char* pchText) const
{
    const size_t ulLength = pchText != nullptr ? std::strlen(pchText) : 0;
    return ulLength == m_strString.size() && std::memcmp(m_strString.data(), pchText, ulLength) == 0;
}

char CXPString::cGetCharAt(uint32_t ulPosition) const
{
    return ulPosition < m_strString.size() ? m_strString[ulPosition] : ' ';
}

CXPString CXPString::strRightTwo() const
{
    const size_t ulLength = m_strString.size();
    // Without the test a length of 1 would wrap to a huge start and substr would throw. For "abc"
    // the start is 1 and the result "bc".
    return CXPString(m_strString.substr(ulLength >= 2 ? ulLength - 2 : 0));
}

bool CXPString::bSerialise(CXPArchive& cArchive)
{
    if (cArchive.bIsLoading())
    {
        int32_t lVersion = 0;
        if (!cArchive.bRead(lVersion) || lVersion != 1)
            return false;
        // Cleared only once the version is accepted; a count that cannot be read or is refused
        // then leaves the string empty.
        m_strString.clear();
        int32_t lCount = 0;
        if (!cArchive.bRead(lCount))
            return false;
        // A count of 0 or below is taken as an empty string, not as damage.
        if (lCount < 1)
            return true;
        if (static_cast<uint64_t>(lCount) > cArchive.ulGetRemaining())
        {
            cArchive.vSetFailed();
            return false;
        }
        m_strString.resize(static_cast<size_t>(lCount));
        return cArchive.bReadBytes(m_strString.data(), m_strString.size());
    }
    if (cArchive.bIsStoring())
    {
        const int32_t lVersion = 1;
        const auto lCount = static_cast<int32_t>(m_strString.size());
        // Three bytes of text take 4 + 4 + 3 = 11 bytes in the archive.
        return cArchive.bWrite(lVersion) && cArchive.bWrite(lCount) &&
               cArchive.bWriteBytes(m_strString.data(), m_strString.size());
    }
    return false;
}
