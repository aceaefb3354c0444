#pragma once

#include "core/CXPString.h"

#include <cstdint>
#include <string>
#include <vector>

// The logo image a wall panel shows on its selection screen.
class CRemoteFileLogo
{
public:
    void vClear();

    // The name part of the path the image was read from.
    CXPString m_strFileName;
    std::vector<uint8_t> m_cData;
};

// The page file that a storage device keeps for the wall panels.
class CRemoteFile
{
public:
    static constexpr uint32_t MAX_LOGO_SIZE = 50 * 1024;

    virtual ~CRemoteFile() = default;

    void vClear();

    // Reads the image file into the logo. False, with the logo unchanged, when the file cannot be read or is
    // larger than MAX_LOGO_SIZE bytes.
    bool bSetLogoImage(const std::wstring& strPath);
    void vClearLogoImage() { m_cLogo.vClear(); }

    CRemoteFileLogo m_cLogo;
};
