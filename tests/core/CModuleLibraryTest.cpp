/*
 * Checks the reader that turns module library text into libraries, folders and modules. A header
 * block opens a library, and each path line, checksum line and data line after it describe one
 * module, which is listed only if its data hashes to the checksum. The data is then decoded for
 * its notes and for the families it suits. Tests assemble the text from the fixture's block
 * helpers, read it with cRead, and compare a flat listing or the first entry.
 */
#include "core/CModuleLibrary.h"

#include "ModuleLibraryFixture.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{
using Libraries = std::vector<std::unique_ptr<CModuleLibrary>>;

Libraries cRead(const std::string& strText)
{
    std::istringstream cInput(strText);
    Libraries cLibraries;
    vReadModuleLibraries(cInput, cLibraries);
    return cLibraries;
}

// Every module of every library as "manufacturer/folder/file".
std::vector<std::string> vecListing(const Libraries& cLibraries)
{
    // Keeps the order of libraries, folders and modules, so a test can check the order as well as
    // the content. A library without modules leaves no trace here, which is why tests count the
    // libraries separately.
    std::vector<std::string> vecNames;
    for (const auto& pcLibrary : cLibraries)
        for (const auto& pcFolder : pcLibrary->m_cFolders)
            for (const auto& pcModule : pcFolder->m_cModules)
                vecNames.push_back(pcLibrary->m_strManufacturer.m_strString + "/" + pcFolder->m_strName.m_strString +
                                   "/" + pcModule->m_strFileName.m_strString);
    return vecNames;
}

// The value expected when nothing in a module rules a family out.
constexpr uint32_t ALL_FAMILIES = 0x0F;
constexpr uint32_t MOK_AND_WUX = CModuleLibraryEntry::COMPATIBLE_MOK | CModuleLibraryEntry::COMPATIBLE_WUX;
} // namespace

TEST(CModuleLibrary, PathAndChecksumLinesSplitAsTheLibrariesWriteThem)
{
    struct Case
    {
        const char* pchLine;
        const char* pchFolder;
        const char* pchFile;
    };
    // The folder is the last one before the file name, "Default folder" stands in when only the
    // first directory precedes the file, and a path without any backslash gives neither name. The
    // ending ".Kobmod" is cut only in exactly this case and only at the very end: "v1.2.Kobmod"
    // gives "v1.2", while "Sub.Kobmod.bak" stays whole.
    const Case acCases[] = {
        {"// Relative path: Kob\\Tops\\Two way.Kobmod", "Tops", "Two way"},
        {"// Relative path: Kob\\Sub.Kobmod", "Default folder", "Sub"},
        {"// Relative path: Kob\\Tops\\Sub.kobmod", "Tops", "Sub.kobmod"},
        {"// Relative path: Kob\\Tops\\Sub.Kobmodx", "Tops", "Sub.Kobmodx"},
        {"// Relative path: Kob\\A\\B\\Sub.Kobmod.bak", "B", "Sub.Kobmod.bak"},
        {"// Relative path: Kob\\A\\B\\v1.2.Kobmod", "B", "v1.2"},
        {"// Relative path: Kob\\Tops\\", "Tops", ""},
        {"// Relative path: Sub.Kobmod", "", ""},
    };
    for (const Case& cCase : acCases)
    {
        EXPECT_EQ(strGetPathFolderName(cCase.pchLine), cCase.pchFolder) << cCase.pchLine;
        EXPECT_EQ(strGetPathFileName(cCase.pchLine), cCase.pchFile) << cCase.pchLine;
    }
    EXPECT_EQ(strParseChecksumLine("// SHA256 Checksum: 0a1b"), "0a1b");
    // A small "c" in "checksum" is enough for the line not to be recognised.
    EXPECT_EQ(strParseChecksumLine("// SHA256 checksum: 0a1b"), "");
    EXPECT_EQ(strParseChecksumLine("// SHA256 Checksum:"), "");
    EXPECT_EQ(strParseChecksumLine(""), "");
}

TEST(CModuleLibrary, OnlyModulesWhoseDataHashesToTheirChecksumAreListed)
{
    const std::string strGood = strDataLine({.strNotes = "Good one"});
    std::string strTampered = strDataLine({.strNotes = "Changed later"});
    const std::string strOriginal = strTampered;
    // Changes one bit near the end and keeps the length. The block below gets strOriginal as well,
    // so its checksum belongs to the unchanged text.
    strTampered[strTampered.size() - 5] ^= 0x01;

    const Libraries cLibraries =
        cRead(strHeaderBlock("Kob Audio", "2.1", "Spring") + strModuleBlock("Kob\\Tops\\Good.Kobmod", strGood) +
              strModuleBlock("Kob\\Tops\\Tampered.Kobmod", strTampered, strOriginal));

    ASSERT_EQ(cLibraries.size(), 1u);
    EXPECT_EQ(cLibraries[0]->m_strManufacturer, "Kob Audio");
    EXPECT_EQ(cLibraries[0]->m_strVersion, "2.1");
    EXPECT_EQ(cLibraries[0]->m_strVersionNotes, "Spring");
    EXPECT_EQ(vecListing(cLibraries), std::vector<std::string>{"Kob Audio/Tops/Good"});
    const CModuleLibraryEntry& cEntry = *cLibraries[0]->m_cFolders[0]->m_cModules[0];
    EXPECT_EQ(cEntry.m_strModuleText, "Good one");
    // The entry keeps the data line as it was read, not its decoded form.
    EXPECT_EQ(cEntry.m_strData.m_strString, strGood);
    EXPECT_EQ(cEntry.m_ulCompatibility, ALL_FAMILIES);
}

TEST(CModuleLibrary, ModulesGroupByFolderUnderTheLastHeaderAboveThem)
{
    const std::string strData = strDataLine({});
    // The first path line precedes any header and must be dropped, and the stray line between A
    // and B must not end the library. Module D returns to Tops after C has opened Subs.
    const Libraries cLibraries =
        cRead("// Relative path: Kob\\Early\\Ignored.Kobmod\n" + strHeaderBlock("First", "1", "a") +
              strModuleBlock("Kob\\Tops\\A.Kobmod", strData) + "a line that fits nothing\n" +
              strModuleBlock("Kob\\Tops\\B.Kobmod", strData) + strModuleBlock("Kob\\Subs\\C.Kobmod", strData) +
              strModuleBlock("Kob\\Tops\\D.Kobmod", strData) + strHeaderBlock("Second", "1", "b") +
              strModuleBlock("Kob\\Tops\\E.Kobmod", strData) + strModuleBlock("Kob\\F.Kobmod", strData));

    EXPECT_EQ(vecListing(cLibraries),
              (std::vector<std::string>{"First/Tops/A", "First/Tops/B", "First/Subs/C", "First/Tops/D", "Second/Tops/E",
                                        "Second/Default folder/F"}));
    ASSERT_EQ(cLibraries.size(), 2u);
    // Three, not two: Tops, Subs and Tops again. A module joins a folder only if that folder is
    // the latest one, so D opens a second Tops.
    EXPECT_EQ(cLibraries[0]->m_cFolders.size(), 3u);
    EXPECT_EQ(cLibraries[1]->m_cFolders.size(), 2u);
}

TEST(CModuleLibrary, CompatibilityFollowsTheLimiterAndTheFIRCoefficientsOfEveryChannel)
{
    struct Case
    {
        const char* pchName;
        ModuleSpec cSpec;
        uint32_t ulBits;
    };
    // Only positive coefficients count: 1024 negative ones change nothing, one positive leaves Mok
    // and Wux, and 257 in a channel leave Wux alone. The limit is exact, as 256 still suits Mok.
    // In several rows the deciding channel is not the first, so a check of channel one alone would
    // fail. An unknown data version suits no family.
    const Case acCases[] = {
        {"plain", {}, ALL_FAMILIES},
        {"negative coefficients only", {.vecChannels = {{.ulNegative = 1024}}}, ALL_FAMILIES},
        {"one positive coefficient", {.vecChannels = {{}, {.ulPositive = 1}}}, MOK_AND_WUX},
        {"256 positive coefficients", {.vecChannels = {{.ulPositive = 256, .ulNegative = 700}}}, MOK_AND_WUX},
        {"257 positive coefficients",
         {.vecChannels = {{.ulPositive = 200}, {.ulPositive = 257}}},
         CModuleLibraryEntry::COMPATIBLE_WUX},
        {"dual-band limiter", {.vecChannels = {{}, {}, {.bDualBand = true}}}, CModuleLibraryEntry::COMPATIBLE_WUX},
        {"six channels", {.vecChannels = std::vector<ModuleChannelSpec>(6)}, ALL_FAMILIES},
        {"data version 2", {.lDataVersion = 2}, 0},
    };
    for (const Case& cCase : acCases)
    {
        const Libraries cLibraries =
            cRead(strHeaderBlock("Kob", "1", "") + strModuleBlock("Kob\\M\\X.Kobmod", strDataLine(cCase.cSpec)));
        // Stops the test before the indexing below would reach into an empty list.
        ASSERT_EQ(vecListing(cLibraries).size(), 1u) << cCase.pchName;
        const CModuleLibraryEntry& cEntry = *cLibraries[0]->m_cFolders[0]->m_cModules[0];
        EXPECT_EQ(cEntry.m_ulCompatibility, cCase.ulBits) << cCase.pchName;
        // The notes are expected even for data version 2, which gives no family.
        EXPECT_EQ(cEntry.m_strModuleText, "Two-way top") << cCase.pchName;
        // Asked with 1, the answer is yes in each row with at least one family bit, and no for 0.
        EXPECT_EQ(bIsModuleCompatible(cEntry, 1), cCase.ulBits != 0) << cCase.pchName;
    }
}

TEST(CModuleLibrary, DataThatDoesNotDecodeGivesNoNotesAndNoFamily)
{
    struct Case
    {
        const char* pchName;
        std::string strData;
        const char* pchNotes;
    };
    std::string strLongText = strDataLine({});
    strLongText[11] = 0x7F;
    // The notes are read before the channel records, so data cut short or lacking a stated channel
    // still yields them. Seven channels are one more than the six accepted above, and then the
    // notes are lost too.
    const Case acCases[] = {
        {"not an archive", "hello", ""},
        {"text longer than the line", strLongText, ""},
        {"channel records cut short", strDataLine({.ulCut = 100}), "Two-way top"},
        {"more channels stated than written", strDataLine({.ulStatedChannels = 2}), "Two-way top"},
        {"seven channels", strDataLine({.vecChannels = std::vector<ModuleChannelSpec>(6), .ulForcedCount = 7}), ""},
        {"not Base64", strDataLineOfText("%%%%"), ""},
    };
    for (const Case& cCase : acCases)
    {
        const Libraries cLibraries =
            cRead(strHeaderBlock("Kob", "1", "") + strModuleBlock("Kob\\M\\X.Kobmod", cCase.strData));
        // Undecodable data does not hide a module. Its checksum matches, so it is listed, only
        // without families.
        ASSERT_EQ(vecListing(cLibraries).size(), 1u) << cCase.pchName;
        const CModuleLibraryEntry& cEntry = *cLibraries[0]->m_cFolders[0]->m_cModules[0];
        EXPECT_EQ(cEntry.m_strModuleText, cCase.pchNotes) << cCase.pchName;
        EXPECT_EQ(cEntry.m_ulCompatibility, 0u) << cCase.pchName;
    }
}

TEST(CModuleLibrary, ShortOrMissingLinesAreRefusedWithoutReadingPastThem)
{
    // Also placed behind refused headers, where a module that turned up in the listing would show
    // that it had been given to a library it doesn't belong to.
    const std::string strModule = strModuleBlock("Kob\\Tops\\A.Kobmod", strDataLine({}));
    struct Case
    {
        const char* pchName;
        std::string strText;
        std::vector<std::string> vecListed;
        size_t ulLibraries;
    };
    // A library exists once its three header lines are accepted, even if no module follows; an
    // incomplete header opens none. A refused header also ends the library before it: the module
    // after "Bad" must not be added to "Good". A module whose checksum or data line is missing at
    // the end of the text is dropped.
    const Case acCases[] = {
        {"empty file", "", {}, 0},
        {"header without modules", strHeaderBlock("Kob", "1", "n"), {}, 1},
        {"manufacturer line alone", "// Manufacturer: Kob\n", {}, 0},
        {"manufacturer and version only", "// Manufacturer: Kob\n// Version: 1\n", {}, 0},
        {"version line too short", "// Manufacturer: Kob\n// Version\n// Version Notes: n\n" + strModule, {}, 0},
        {"notes line too short", "// Manufacturer: Kob\n// Version: 1\n// Notes\n" + strModule, {}, 0},
        {"refused header after a good one",
         strHeaderBlock("Good", "1", "") + strModule + "// Manufacturer: Bad\n// V\n" + strModule,
         {"Good/Tops/A"},
         1},
        {"path line at the end", strHeaderBlock("Kob", "1", "") + "// Relative path: Kob\\Tops\\A.Kobmod", {}, 1},
        {"checksum line at the end",
         strHeaderBlock("Kob", "1", "") + "// Relative path: Kob\\Tops\\A.Kobmod\n// SHA256 Checksum: 00\n",
         {},
         1},
        // The data line is taken for the checksum and the next module's path line for the data.
        {"checksum line missing",
         strHeaderBlock("Kob", "1", "") + "// Relative path: Kob\\Tops\\A.Kobmod\n" + strDataLine({}) + "\n" +
             strModule,
         {},
         1},
    };
    for (const Case& cCase : acCases)
    {
        const Libraries cLibraries = cRead(cCase.strText);
        // Tells an empty library from none at all, which the listing can't.
        EXPECT_EQ(cLibraries.size(), cCase.ulLibraries) << cCase.pchName;
        EXPECT_EQ(vecListing(cLibraries), cCase.vecListed) << cCase.pchName;
    }
}
