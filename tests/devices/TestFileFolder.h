#pragma once

#include "support/ByteBuilder.h"
#include "support/TestEnvironment.h"

#include <fstream>
#include <iterator>
#include <string>

// A fresh folder for the files a device test reads and writes, named by wide paths as the devices take them.
class CTestFileFolder
{
protected:
    explicit CTestFileFolder(const std::string& strStem) : m_strFolder(strMakeTestFolder(strStem)) {}

    // The path of a file in the folder, written with the bytes when there are any.
    std::wstring strPath(const std::string& strName, const ByteVector& vecBytes = {}) const
    {
        if (!vecBytes.empty())
            return strWrittenFile(strName, vecBytes);
        const std::string strFullName = m_strFolder + "/" + strName;
        return std::wstring(strFullName.begin(), strFullName.end());
    }

    // The path of a file in the folder, written with the bytes, even none.
    std::wstring strWrittenFile(const std::string& strName, const ByteVector& vecBytes) const
    {
        const std::string strFullName = m_strFolder + "/" + strName;
        std::ofstream(strFullName, std::ios::binary)
            .write(reinterpret_cast<const char*>(vecBytes.data()), static_cast<std::streamsize>(vecBytes.size()));
        return std::wstring(strFullName.begin(), strFullName.end());
    }

    static ByteVector vecFile(const std::wstring& strFileName)
    {
        std::ifstream cIn(std::string(strFileName.begin(), strFileName.end()), std::ios::binary);
        return ByteVector(std::istreambuf_iterator<char>(cIn), {});
    }

    const std::string m_strFolder;
};
