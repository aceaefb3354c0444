#include "devices/wallpanels/CRemoteFile.h"

#include "core/CFileSystemPath.h"

#include <fstream>

void CRemoteFileLogo::vClear()
{
    m_strFileName.vClear();
    m_cData.clear();
}

void CRemoteFile::vClear()
{
    m_cInfo.m_lLockCode = 0;
    m_vUsers.clear();
    m_vPages.clear();
    m_cLogo.vClear();
}

bool CRemoteFile::bSetLogoImage(const std::wstring& strPath)
{
    std::ifstream cFile(CFileSystemPath(strPath).pchGetPath(), std::ios::binary);
    if (!cFile)
        return false;
    // Read one byte past the limit at most: a larger file is refused without reading it whole.
    std::vector<uint8_t> cData(MAX_LOGO_SIZE + 1);
    cFile.read(reinterpret_cast<char*>(cData.data()), static_cast<std::streamsize>(cData.size()));
    const auto ulRead = static_cast<size_t>(cFile.gcount());
    if (ulRead > MAX_LOGO_SIZE || cFile.bad())
        return false;
    cData.resize(ulRead);
    const size_t ulSlash = strPath.find_last_of(L"/\\");
    m_cLogo.m_strFileName = strWideToUtf8(ulSlash == std::wstring::npos ? strPath : strPath.substr(ulSlash + 1));
    m_cLogo.m_cData = std::move(cData);
    return true;
}
