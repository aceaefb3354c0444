/*
 * Checks which module libraries a core lists when it is constructed over folders the test has
 * filled. The fixture points the scripted services at a scratch resources folder, and each test
 * writes its files there before making its own CCore, because the folders must be ready by then.
 * vecListing flattens the result, so one comparison covers manufacturers, folders, files and their
 * order.
 */
#include "core/CCore.h"

#include "ModuleLibraryFixture.h"
#include "platform/CPlatformServices.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
class CCoreModuleLibrariesTest : public testing::Test
{
protected:
    CCoreModuleLibrariesTest() : m_strResources(strMakeTestFolder("resources"))
    {
        // The assignment inside the call also sets m_strFolder, which vAdd and the tests use from
        // here on.
        std::filesystem::create_directory(m_strFolder = m_strResources + "/ModuleLibraries");
        m_cServices.cFolders().vSetResourcesFolder(m_strResources);
    }

    void vAdd(const std::string& strName, const std::string& strText)
    {
        // Binary mode writes the bytes without newline translation. The temporary stream closes at
        // the end of the statement, so the file is complete before a core reads it.
        std::ofstream(m_strFolder + "/" + strName, std::ios::binary) << strText;
    }

    // Every module the core lists, as "manufacturer/folder/file".
    static std::vector<std::string> vecListing(const CCore& cCore)
    {
        std::vector<std::string> vecNames;
        for (const auto& pcLibrary : cCore.cGetModuleLibraries())
            for (const auto& pcFolder : pcLibrary->m_cFolders)
                for (const auto& pcModule : pcFolder->m_cModules)
                    vecNames.push_back(pcLibrary->m_strManufacturer.m_strString + "/" +
                                       pcFolder->m_strName.m_strString + "/" + pcModule->m_strFileName.m_strString);
        return vecNames;
    }

    std::string m_strResources;
    std::string m_strFolder;
    CScopedScriptedServices m_cServices;
};
} // namespace

TEST_F(CCoreModuleLibrariesTest, TheCoreListsTheGoodLibraryAndIgnoresTheTamperedOne)
{
    const std::string strGood = strDataLine({.strNotes = "Horn"});
    const std::string strOriginal = strDataLine({.strNotes = "Sub", .vecChannels = {{.ulPositive = 3}}});
    std::string strTampered = strOriginal;
    // Replaces the second character from the end with A, or with B if it already is A, so the line
    // is certain to differ while its length stays the same.
    strTampered[strTampered.size() - 2] = strTampered[strTampered.size() - 2] == 'A' ? 'B' : 'A';

    vAdd("Good.Koblib", strHeaderBlock("Good Audio", "1.0", "") + strModuleBlock("G\\Tops\\Horn.Kobmod", strGood));
    vAdd("Tampered.Koblib",
         strHeaderBlock("Tampered Audio", "1.0", "") + strModuleBlock("T\\Subs\\Sub.Kobmod", strTampered, strOriginal));
    // Neither a file of another extension nor a folder is read.
    vAdd("Other.koblib", strHeaderBlock("Other", "1", "") + strModuleBlock("O\\Tops\\X.Kobmod", strGood));
    // This entry has the accepted extension, so it must be left out for being a folder.
    // Other.koblib above differs from the accepted extension just in the case of its K.
    std::filesystem::create_directory(m_strFolder + "/Folder.Koblib");

    CCore cCore;

    // The path G\Tops\Horn.Kobmod gives the folder Tops and the file Horn without its extension,
    // while the manufacturer comes from the header block and not from the leading G.
    EXPECT_EQ(vecListing(cCore), std::vector<std::string>{"Good Audio/Tops/Horn"});
    const CModuleLibraryEntry& cHorn = *cCore.cGetModuleLibraries()[0]->m_cFolders[0]->m_cModules[0];
    EXPECT_EQ(cHorn.m_strModuleText, "Horn");
    EXPECT_EQ(cHorn.m_ulCompatibility, 0x0Fu);
}

TEST_F(CCoreModuleLibrariesTest, AMissingFolderLeavesTheListEmpty)
{
    std::filesystem::remove_all(m_strFolder);
    CCore cCore;
    EXPECT_TRUE(cCore.cGetModuleLibraries().empty());
}

TEST_F(CCoreModuleLibrariesTest, LibrariesTheUserAddedFollowTheShippedOnes)
{
    const std::string strUserFolder = cFolders().strGetAppSupportFolder() + "/ModuleLibraries";
    // Creates missing parent folders as well, and does not fail if the folder already exists.
    std::filesystem::create_directories(strUserFolder);
    vAdd("Shipped.Koblib", strHeaderBlock("Shipped Audio", "1.0", "") +
                               strModuleBlock("S\\Tops\\Horn.Kobmod", strDataLine({.strNotes = "Horn"})));
    std::ofstream(strUserFolder + "/Added.Koblib", std::ios::binary)
        << strHeaderBlock("Added Audio", "1.0", "") +
               strModuleBlock("A\\Subs\\Sub.Kobmod", strDataLine({.strNotes = "Sub"}));

    CCore cCore;

    // Added would come before Shipped in alphabetical order, so this result shows that the source
    // folder decides the order.
    EXPECT_EQ(vecListing(cCore), (std::vector<std::string>{"Shipped Audio/Tops/Horn", "Added Audio/Subs/Sub"}));
}
