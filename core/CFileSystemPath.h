#pragma once

#include <string>

// The file-system form (UTF-8) of a wide path; every file the program opens goes through it.
class CFileSystemPath
{
public:
    explicit CFileSystemPath(const std::wstring& strPath);

    const char* pchGetPath() const { return m_strPath.c_str(); }

private:
    std::string m_strPath;
};

// UTF-32 wide text to UTF-8 and back. Invalid code points and malformed bytes become U+FFFD.
std::string strWideToUtf8(const std::wstring& strWide);
std::wstring strUtf8ToWide(const std::string& strUtf8);
