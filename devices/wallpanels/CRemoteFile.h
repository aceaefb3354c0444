#pragma once

#include "core/CXPArchive.h"
#include "core/CXPString.h"
#include "core/Identifiers.h"
#include "devices/wallpanels/CRemoteFileBasePage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The header of a remote file.
class CRemoteFileInfo
{
public:
    // A new random GUID.
    CRemoteFileInfo();
    virtual ~CRemoteFileInfo() = default;

    void vSet(const std::string& strName, const MACAddress& cMAC, int32_t lLockCode, int32_t lSize);
    bool bIsEmpty() const;
    // u32 version 1, name, GUID, MAC, lock code, size. True when stored, or read in version 1.
    bool bSerialise(CXPArchive& cArchive);

    std::string m_strName;
    GUID m_cGUID{};
    // The storage device the file was last prepared for.
    MACAddress m_cMAC{};
    // The PIN that protects the file on its storage device, 0 to 999999; 0 when the file is not locked.
    int32_t m_lLockCode = 0;
    // The byte size of the store image this header belongs to.
    int32_t m_lSize = 0;
};

// A wall-panel user of a remote file; its position in the file is its number in the pages' access masks.
struct CRemoteFileUser
{
    // u32 version 1, name, PIN, permissions. False when a version other than 1 was read.
    bool bSerialise(CXPArchive& cArchive);

    std::string m_strName = "User";
    int32_t m_lPin = 0;
    int32_t m_lPermissions = 0;
};

// The logo image a wall panel shows on its selection screen.
class CRemoteFileLogo
{
public:
    void vClear();
    // u32 version 1, the file name, u32 length and the bytes. A load empties the logo first; a length above the
    // largest logo fails the archive.
    bool bSerialise(CXPArchive& cArchive);

    // The name part of the path the image was read from.
    CXPString m_strFileName;
    std::vector<uint8_t> m_cData;
};

// The page file that a storage device keeps for the wall panels: its users, its pages and a logo.
class CRemoteFile
{
public:
    static constexpr uint32_t MAX_LOGO_SIZE = 50 * 1024;
    static constexpr uint32_t STORE_BLOCK_SIZE = 1024;

    CRemoteFile() = default;
    CRemoteFile(const CRemoteFile&) = delete;
    virtual ~CRemoteFile() = default;
    // An exact copy, GUIDs included, through the file form.
    CRemoteFile& operator=(const CRemoteFile& cOther);

    // Drops the users, the pages, the images and the logo, and resets the header but for its GUID.
    void vClear();
    // No users and no pages.
    bool bIsEmpty() const { return m_vUsers.empty() && m_vPages.empty(); }

    // Stores the file form, or loads it whole: a load that meets a version other than 1 at the start or a
    // damaged record leaves the file empty and answers false.
    bool bSerialise(CXPArchive& cArchive);
    // Loads from a memory image that starts with the archive's own word.
    bool bLoadFromBuffer(const uint8_t* pchBytes, uint32_t ulLength);
    // The users (their PINs left out) and the pages with their items, on the console.
    void vPrintDebug() const;

    // Null when out of range.
    CRemoteFileUser* pcGetUser(int32_t lIndex);
    CRemoteFileBasePage* pcGetPage(int32_t lIndex);
    // False, and nothing changed, when out of range.
    bool bDeleteUser(int32_t lIndex);
    bool bDeletePage(int32_t lIndex);

    // Reads the image file into the logo. False, with the logo unchanged, when the file cannot be read or is
    // larger than MAX_LOGO_SIZE bytes.
    bool bSetLogoImage(const std::wstring& strPath);
    void vClearLogoImage() { m_cLogo.vClear(); }

    // The whole file as a storage device receives it, cut into blocks of STORE_BLOCK_SIZE bytes.
    void vBuildStoreImage();
    uint32_t ulGetStoreImageSize() const;
    uint32_t ulGetNumStoreBlocks() const;
    // A copy of block n; null with length 0 past the end of the image.
    std::unique_ptr<char[]> pchGetStoreBlock(uint32_t ulBlock, uint32_t& ulLength) const;
    // Stamps the header with the storage device's MAC and the image size, rebuilds the store image with it and
    // keeps the header alone as the info image.
    void vPrepareStore(const MACAddress& cMAC);
    // A copy of the info image; null with length 0 when there is none.
    std::unique_ptr<char[]> pchGetInfoImage(uint32_t& ulLength) const;

    CRemoteFileInfo m_cInfo;
    std::vector<CRemoteFileUser> m_vUsers;
    std::vector<std::unique_ptr<CRemoteFileBasePage>> m_vPages;
    CRemoteFileLogo m_cLogo;

private:
    bool bLoad(CXPArchive& cArchive);

    std::unique_ptr<CXPArchive> m_pcStoreImage;
    std::unique_ptr<CXPArchive> m_pcInfoImage;
};

// Reads a header from a memory image that starts with the archive's own word. False, and the header unchanged,
// when it does not read whole.
bool bReadRemoteFileInfo(const uint8_t* pchBytes, uint32_t ulLength, CRemoteFileInfo& cInfo);
