#pragma once

#include <cstdint>
#include <string>

class CXPArchive;

// The program's byte string (UTF-8 where it holds text), copied by value everywhere.
class CXPString
{
public:
    CXPString() = default;
    CXPString(const char* pchText);
    CXPString(const char* pchBytes, uint32_t ulCount);
    CXPString(const std::string& strText) : m_strString(strText) {}

    CXPString& operator=(const char* pchText);
    CXPString& operator=(const std::string& strText);
    CXPString& operator+=(const CXPString& strOther);

    bool operator==(const char* pchText) const;
    bool operator!=(const char* pchText) const { return !(*this == pchText); }
    bool operator==(const CXPString& strOther) const { return m_strString == strOther.m_strString; }
    bool operator!=(const CXPString& strOther) const { return m_strString != strOther.m_strString; }

    uint32_t ulGetLength() const { return static_cast<uint32_t>(m_strString.size()); }
    bool bIsEmpty() const { return m_strString.empty(); }
    void vClear() { m_strString.clear(); }

    // The byte at the position, or a blank when the position is at or past the end.
    char cGetCharAt(uint32_t ulPosition) const;
    // The last two bytes (fewer when shorter).
    CXPString strRightTwo() const;
    std::string strGetString() const { return m_strString; }
    const char* pchGetBytes() const { return m_strString.c_str(); }

    // Archive form: int32 version 1, int32 byte count, the bytes. A load with another version leaves the
    // string unchanged; a count that runs past the end is refused.
    bool bSerialise(CXPArchive& cArchive);

    std::string m_strString;
};
