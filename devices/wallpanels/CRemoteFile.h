#pragma once

#include "core/CXPString.h"
#include "devices/wallpanels/CRemoteFileBasePage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The header of a remote file.
class CRemoteFileInfo
{
public:
    virtual ~CRemoteFileInfo() = default;

    // The PIN that protects the file on its storage device, 0 to 999999; 0 when the file is not locked.
    int32_t m_lLockCode = 0;
};

// A wall-panel user of a remote file; its position in the file is its number in the pages' access masks.
struct CRemoteFileUser
{
    CXPString m_strName = "User";
    int32_t m_lPin = 0;
    int32_t m_lPermissions = 0;
};

// The logo image a wall panel shows on its selection screen.
class CRemoteFileLogo
{
public:
    void vClear();

    // The name part of the path the image was read from.
    CXPString m_strFileName;
    std::vector<uint8_t> m_cData;
};

// The page file that a storage device keeps for the wall panels: its users, its pages and a logo.
class CRemoteFile
{
public:
    static constexpr uint32_t MAX_LOGO_SIZE = 50 * 1024;

    virtual ~CRemoteFile() = default;

    // Drops the users, the pages and the logo, and unlocks the file.
    void vClear();
    // No users and no pages.
    bool bIsEmpty() const { return m_vUsers.empty() && m_vPages.empty(); }

    // Reads the image file into the logo. False, with the logo unchanged, when the file cannot be read or is
    // larger than MAX_LOGO_SIZE bytes.
    bool bSetLogoImage(const std::wstring& strPath);
    void vClearLogoImage() { m_cLogo.vClear(); }

    CRemoteFileInfo m_cInfo;
    std::vector<CRemoteFileUser> m_vUsers;
    std::vector<std::unique_ptr<CRemoteFileBasePage>> m_vPages;
    CRemoteFileLogo m_cLogo;
};
