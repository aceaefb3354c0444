/*
 * Checks the in-memory form of a remote panel file: taking a logo from disk, telling whether it is
 * empty, clearing it, and printing it for debugging. The logo tests write real files into a test
 * folder and pass their wide-character paths, then read the public members directly to see what
 * was kept.
 */
#include "devices/wallpanels/CRemoteFile.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"

#include "core/CFileSystemPath.h"
#include "support/TestEnvironment.h"

#include <fstream>
#include <gtest/gtest.h>

namespace
{
// The temporary stream is destroyed at the end of its statement, so the file is flushed and closed
// before the path is handed back for reading.
std::wstring strWriteFile(const std::string& strFolder, const std::string& strName, size_t ulSize, char cFill)
{
    const std::string strPath = strFolder + "/" + strName;
    std::ofstream(strPath, std::ios::binary) << std::string(ulSize, cFill);
    return strUtf8ToWide(strPath);
}
} // namespace

TEST(CRemoteFile, LogoUpToFiftyKilobytesIsTakenWithItsFileName)
{
    const std::string strFolder = strMakeTestFolder("logo");
    CRemoteFile cFile;
    // 51200 is 50 * 1024, the largest size accepted; the next test has 51201 refused.
    ASSERT_TRUE(cFile.bSetLogoImage(strWriteFile(strFolder, "exact.png", 51200, 'a')));
    EXPECT_EQ(cFile.m_cLogo.m_strFileName, "exact.png");
    EXPECT_EQ(cFile.m_cLogo.m_cData, std::vector<uint8_t>(51200, 'a'));
}

TEST(CRemoteFile, LargerOrUnreadableLogoLeavesTheOldOne)
{
    const std::string strFolder = strMakeTestFolder("logo");
    CRemoteFile cFile;
    ASSERT_TRUE(cFile.bSetLogoImage(strWriteFile(strFolder, "old.jpg", 10, 'o')));
    EXPECT_FALSE(cFile.bSetLogoImage(strWriteFile(strFolder, "large.png", 51201, 'n')));
    EXPECT_FALSE(cFile.bSetLogoImage(strUtf8ToWide(strFolder + "/missing.png")));
    // The folder itself exists but cannot be read as a file, so it must be refused like the
    // missing one.
    EXPECT_FALSE(cFile.bSetLogoImage(strUtf8ToWide(strFolder)));
    EXPECT_EQ(cFile.m_cLogo.m_strFileName, "old.jpg");
    EXPECT_EQ(cFile.m_cLogo.m_cData, std::vector<uint8_t>(10, 'o'));
}

TEST(CRemoteFile, UsersOrPagesMakeItNonEmptyAndClearingDropsThemTheLockAndTheLogo)
{
    struct CCase
    {
        size_t ulUsers;
        size_t ulPages;
        bool bEmpty;
    };
    for (const CCase& cCase : {CCase{0, 0, true}, CCase{1, 0, false}, CCase{0, 2, false}, CCase{10, 3, false}})
    {
        CRemoteFile cFile;
        // A lock code alone does not count as content: the case with 0 users and 0 pages must
        // still be empty with 4321 set.
        cFile.m_cInfo.m_lLockCode = 4321;
        cFile.m_vUsers.resize(cCase.ulUsers);
        for (size_t ulPage = 0; ulPage < cCase.ulPages; ++ulPage)
            cFile.m_vPages.push_back(std::make_unique<CRemoteFileBasicPage>());
        EXPECT_EQ(cFile.bIsEmpty(), cCase.bEmpty) << cCase.ulUsers << " " << cCase.ulPages;
        // The logo is set after the emptiness check, so that check covers users and pages alone.
        ASSERT_TRUE(cFile.bSetLogoImage(strWriteFile(strMakeTestFolder("logo"), "logo.svg", 10, 's')));
        cFile.vClear();
        EXPECT_TRUE(cFile.bIsEmpty());
        EXPECT_EQ(cFile.m_cInfo.m_lLockCode, 0);
        EXPECT_TRUE(cFile.m_cLogo.m_strFileName.bIsEmpty());
        EXPECT_TRUE(cFile.m_cLogo.m_cData.empty());
    }
}

TEST(CRemoteFile, PrintsItsUsersWithoutTheirPinsAndItsPagesWithTheirItems)
{
    CRemoteFile cFile;
    cFile.m_vUsers.push_back({"Ann", 4321, 3});
    auto pcPage = std::make_unique<CRemoteFileBasicPage>("Lobby");
    // The bytes run from 0x10 to 0x1F, so the printed GUID shows that they come out in memory
    // order, grouped 4-2-2-2-6, with no byte swapping.
    for (uint8_t ucByte = 0; ucByte < 16; ++ucByte)
        pcPage->m_cGUID[ucByte] = static_cast<uint8_t>(0x10 + ucByte);
    pcPage->m_lUserAccess = 1;
    pcPage->m_vItems.push_back(std::make_unique<CRemoteGainChangeItemData>("Level", 0xFF102030));
    pcPage->m_vItems.push_back(std::make_unique<CRemoteMetersItemData>("Hall", 0x80FFFFFF));
    cFile.m_vPages.push_back(std::move(pcPage));

    testing::internal::CaptureStdout();
    cFile.vPrintDebug();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Num Users = 1\n"
              "Username : Ann, Permissions = 3\n"
              "Num Pages = 1\n"
              "Page name : Lobby, GUID = 10111213-1415-1617-1819-1a1b1c1d1e1f, User access = 1\n"
              "Gain Change Control : Level, colour = 0xFF102030\n"
              "Meters Control : Hall, colour = 0x80FFFFFF\n");
}
