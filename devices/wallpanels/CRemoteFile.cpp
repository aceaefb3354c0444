/*
 * Holds a remote file in memory and turns it into one archive image and back. bSerialise serves
 * both directions; loading runs bLoad on a scratch object, so a half-read file never becomes
 * visible. Before blocks are fetched, vPrepareStore has to build the store image that
 * pchGetStoreBlock cuts up, and the info image that pchGetInfoImage returns. Later edits do not
 * reach these images until it runs again, and vClear, which loading and assignment also call,
 * drops them.
 */
#include "devices/wallpanels/CRemoteFile.h"

#include "core/CFileSystemPath.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "devices/wallpanels/WallPanelTargets.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

CRemoteFileInfo::CRemoteFileInfo()
{
    vGenerateGUID(m_cGUID, false);
}

// The GUID is not among the values set, so it outlives vSet and with it CRemoteFile::vClear.
void CRemoteFileInfo::vSet(const std::string& strName, const MACAddress& cMAC, int32_t lLockCode, int32_t lSize)
{
    m_strName = strName;
    m_cMAC = cMAC;
    m_lLockCode = lLockCode;
    m_lSize = lSize;
}

bool CRemoteFileInfo::bIsEmpty() const
{
    // The GUID is left out of the test, because the constructor generates one even for an info
    // that holds nothing else.
    return m_strName.empty() && bIsMACZero(m_cMAC) && m_lLockCode == 0 && m_lSize == 0;
}

bool CRemoteFileInfo::bSerialise(CXPArchive& cArchive)
{
    if (ulSerialiseVersion(cArchive, 1) != 1)
        return false;
    vSerialiseString(m_strName, cArchive);
    vSerialiseGUID(m_cGUID, cArchive);
    vSerialiseMAC(m_cMAC, cArchive);
    cArchive.bSerialise(m_lLockCode);
    cArchive.bSerialise(m_lSize);
    return cArchive.bIsGood();
}

bool CRemoteFileUser::bSerialise(CXPArchive& cArchive)
{
    if (ulSerialiseVersion(cArchive, 1) != 1)
        return false;
    vSerialiseString(m_strName, cArchive);
    cArchive.bSerialise(m_lPin);
    cArchive.bSerialise(m_lPermissions);
    return cArchive.bIsGood();
}

void CRemoteFileLogo::vClear()
{
    m_strFileName.vClear();
    m_cData.clear();
}

bool CRemoteFileLogo::bSerialise(CXPArchive& cArchive)
{
    // Clearing comes before the version check, so an unreadable version leaves no old logo behind.
    if (cArchive.bIsLoading())
        vClear();
    if (ulSerialiseVersion(cArchive, 1) != 1)
        return false;
    m_strFileName.bSerialise(cArchive);
    auto ulLength = static_cast<uint32_t>(m_cData.size());
    cArchive.bSerialise(ulLength);
    if (cArchive.bIsStoring())
        return cArchive.bWriteBytes(m_cData.data(), m_cData.size());
    // The length comes from the archive, so it is held against the limit and the bytes left before
    // any memory is reserved for it. Marking the archive failed matters because CRemoteFile::bLoad
    // looks at the archive and not at this result.
    if (ulLength > CRemoteFile::MAX_LOGO_SIZE || !cArchive.bEnsureRemaining(ulLength))
    {
        cArchive.vSetFailed();
        return false;
    }
    std::vector<uint8_t> cData(ulLength);
    if (!cArchive.bReadBytes(cData.data(), cData.size()))
        return false;
    m_cData = std::move(cData);
    return true;
}

CRemoteFile& CRemoteFile::operator=(const CRemoteFile& cOther)
{
    // Without this test vClear would empty the source before it could be copied.
    if (this == &cOther)
        return *this;
    vClear();
    // The copy goes through a stored image, since the pages are held by unique_ptr and cannot be
    // copied member by member. The GUID comes across with the info part, the prepared images do
    // not. If the image cannot be read back, this object stays empty.
    CXPArchive cImage;
    const_cast<CRemoteFile&>(cOther).bSerialise(cImage);
    uint32_t ulLength = 0;
    const std::unique_ptr<char[]> pchImage = cImage.pchGetContents(ulLength);
    bLoadFromBuffer(reinterpret_cast<const uint8_t*>(pchImage.get()), ulLength);
    return *this;
}

void CRemoteFile::vClear()
{
    m_cInfo.vSet("", MACAddress{}, 0, 0);
    m_vUsers.clear();
    m_vPages.clear();
    m_cLogo.vClear();
    m_pcStoreImage.reset();
    m_pcInfoImage.reset();
}

bool CRemoteFile::bSerialise(CXPArchive& cArchive)
{
    if (cArchive.bIsStoring())
    {
        cArchive.bWrite(uint32_t{1});
        m_cInfo.bSerialise(cArchive);
        cArchive.bWrite(static_cast<int32_t>(m_vUsers.size()));
        for (CRemoteFileUser& cUser : m_vUsers)
            cUser.bSerialise(cArchive);
        cArchive.bWrite(static_cast<int32_t>(m_vPages.size()));
        for (const std::unique_ptr<CRemoteFileBasePage>& pcPage : m_vPages)
        {
            cArchive.bWrite(pcPage->ulGetPageType());
            pcPage->bSerialise(cArchive);
        }
        m_cLogo.bSerialise(cArchive);
        return true;
    }
    if (!cArchive.bIsLoading())
        return false;
    // The old content goes first, so a failed load leaves an empty file and not the former one.
    vClear();
    CRemoteFile cRead;
    // The scratch object was created with a GUID of its own. Handing it the present one keeps this
    // file's GUID when the info part has a version that is not read.
    cRead.m_cInfo.m_cGUID = m_cInfo.m_cGUID;
    if (!cRead.bLoad(cArchive))
        return false;
    m_cInfo = cRead.m_cInfo;
    m_vUsers = std::move(cRead.m_vUsers);
    m_vPages = std::move(cRead.m_vPages);
    m_cLogo = std::move(cRead.m_cLogo);
    return true;
}

bool CRemoteFile::bLoad(CXPArchive& cArchive)
{
    if (ulSerialiseVersion(cArchive, 1) != 1)
        return false;
    m_cInfo.bSerialise(cArchive);
    uint32_t ulCount = 0;
    // A user holds at least its version, name length, PIN and permissions.
    if (!bReadEntryCount(cArchive, ulCount, 16))
        return false;
    // The loop also ends when the archive fails, so a damaged user does not lead to further reads;
    // the half-filled entry disappears with the scratch object.
    for (uint32_t i = 0; i < ulCount && cArchive.bIsGood(); ++i)
    {
        m_vUsers.emplace_back();
        m_vUsers.back().bSerialise(cArchive);
    }
    // A page holds at least its type.
    if (!bReadEntryCount(cArchive, ulCount, 4))
        return false;
    for (uint32_t i = 0; i < ulCount && cArchive.bIsGood(); ++i)
    {
        uint32_t ulType = 0;
        cArchive.bRead(ulType);
        if (ulType != CRemoteFileBasicPage::PAGE_TYPE)
            continue;
        m_vPages.push_back(std::make_unique<CRemoteFileBasicPage>());
        m_vPages.back()->bSerialise(cArchive);
    }
    m_cLogo.bSerialise(cArchive);
    return cArchive.bIsGood();
}

bool CRemoteFile::bLoadFromBuffer(const uint8_t* pchBytes, uint32_t ulLength)
{
    CXPArchive cArchive(pchBytes, ulLength);
    return bSerialise(cArchive);
}

void CRemoteFile::vPrintDebug() const
{
    std::printf("Num Users = %d\n", static_cast<int>(m_vUsers.size()));
    // A PIN is never printed.
    for (const CRemoteFileUser& cUser : m_vUsers)
        std::printf("Username : %s, Permissions = %d\n", cUser.m_strName.c_str(),
                    static_cast<int>(cUser.m_lPermissions));
    std::printf("Num Pages = %d\n", static_cast<int>(m_vPages.size()));
    for (const std::unique_ptr<CRemoteFileBasePage>& pcPage : m_vPages)
        pcPage->vPrintDebug();
}

CRemoteFileUser* CRemoteFile::pcGetUser(int32_t lIndex)
{
    return lIndex >= 0 && lIndex < static_cast<int32_t>(m_vUsers.size()) ? &m_vUsers[static_cast<size_t>(lIndex)]
                                                                         : nullptr;
}

CRemoteFileBasePage* CRemoteFile::pcGetPage(int32_t lIndex)
{
    return lIndex >= 0 && lIndex < static_cast<int32_t>(m_vPages.size()) ? m_vPages[static_cast<size_t>(lIndex)].get()
                                                                         : nullptr;
}

bool CRemoteFile::bDeleteUser(int32_t lIndex)
{
    if (pcGetUser(lIndex) == nullptr)
        return false;
    // Later users move down one index, so indexes and pointers obtained from pcGetUser before this
    // must be fetched again.
    m_vUsers.erase(m_vUsers.begin() + lIndex);
    return true;
}

bool CRemoteFile::bDeletePage(int32_t lIndex)
{
    if (pcGetPage(lIndex) == nullptr)
        return false;
    // This destroys the page itself, as the list owns it; a pointer from pcGetPage to it is dead
    // afterwards.
    m_vPages.erase(m_vPages.begin() + lIndex);
    return true;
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
    // A file below the limit ends the read early, which sets the stream's end and fail bits. Only
    // bad() therefore counts as an error, and gcount() gives the true size.
    if (ulRead > MAX_LOGO_SIZE || cFile.bad())
        return false;
    cData.resize(ulRead);
    const size_t ulSlash = strPath.find_last_of(L"/\\");
    // Only the part after the last slash or backslash is kept: "pics/logo.png" gives "logo.png",
    // and a path with neither is taken whole.
    m_cLogo.m_strFileName = strWideToUtf8(ulSlash == std::wstring::npos ? strPath : strPath.substr(ulSlash + 1));
    m_cLogo.m_cData = std::move(cData);
    return true;
}

void CRemoteFile::vBuildStoreImage()
{
    m_pcStoreImage = std::make_unique<CXPArchive>();
    bSerialise(*m_pcStoreImage);
}

uint32_t CRemoteFile::ulGetStoreImageSize() const
{
    // The image has only been written to, so its position is its length. Without an image the size
    // is 0, which also gives 0 blocks.
    return m_pcStoreImage == nullptr ? 0 : static_cast<uint32_t>(m_pcStoreImage->lGetPosition());
}

uint32_t CRemoteFile::ulGetNumStoreBlocks() const
{
    // Rounds up, so a partly filled last block counts: a size of 1 gives 1 block, exactly
    // STORE_BLOCK_SIZE still gives 1, and one byte more gives 2.
    return (ulGetStoreImageSize() + STORE_BLOCK_SIZE - 1) / STORE_BLOCK_SIZE;
}

std::unique_ptr<char[]> CRemoteFile::pchGetStoreBlock(uint32_t ulBlock, uint32_t& ulLength) const
{
    ulLength = 0;
    // The product is formed in 64 bits, because a large block number would wrap in 32 and point
    // back into the image.
    const uint64_t ulStart = static_cast<uint64_t>(ulBlock) * STORE_BLOCK_SIZE;
    const uint32_t ulSize = ulGetStoreImageSize();
    // Catches a block past the end and also a missing image, whose size is 0, so the pointer below
    // is not null. The caller gets null and a length of 0.
    if (ulStart >= ulSize)
        return nullptr;
    // The last block may be shorter: with one byte more than STORE_BLOCK_SIZE, block 1 has a
    // length of 1.
    ulLength = static_cast<uint32_t>(std::min<uint64_t>(ulSize - ulStart, STORE_BLOCK_SIZE));
    return m_pcStoreImage->pchCopyBytes(ulLength, static_cast<uint32_t>(ulStart));
}

void CRemoteFile::vPrepareStore(const MACAddress& cMAC)
{
    m_pcInfoImage.reset();
    // The info part holds the size of the image it is itself stored in, so the image is built
    // twice: first to measure it, then again with the MAC and size filled in. This relies on both
    // fields taking the same number of bytes whatever their value.
    vBuildStoreImage();
    m_cInfo.vSet(m_cInfo.m_strName, cMAC, m_cInfo.m_lLockCode, static_cast<int32_t>(ulGetStoreImageSize()));
    vBuildStoreImage();
    // Made last, so that the separate info carries the same MAC and size as the copy inside the
    // store image.
    m_pcInfoImage = std::make_unique<CXPArchive>();
    m_cInfo.bSerialise(*m_pcInfoImage);
}

std::unique_ptr<char[]> CRemoteFile::pchGetInfoImage(uint32_t& ulLength) const
{
    ulLength = m_pcInfoImage == nullptr ? 0 : static_cast<uint32_t>(m_pcInfoImage->lGetPosition());
    return ulLength == 0 ? nullptr : m_pcInfoImage->pchCopyBytes(ulLength, 0);
}

bool bReadRemoteFileInfo(const uint8_t* pchBytes, uint32_t ulLength, CRemoteFileInfo& cInfo)
{
    CXPArchive cArchive(pchBytes, ulLength);
    // Reading into a local leaves the caller's cInfo untouched on failure; on success its GUID is
    // replaced along with the rest.
    CRemoteFileInfo cRead;
    if (!cRead.bSerialise(cArchive))
        return false;
    cInfo = cRead;
    std::printf("Got remote file data : name = %s, size = %d\n", cInfo.m_strName.c_str(),
                static_cast<int>(cInfo.m_lSize));
    return true;
}
