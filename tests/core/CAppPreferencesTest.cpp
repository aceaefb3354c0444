/*
 * Checks how the application preferences are saved to a file and loaded back. A file is a run of
 * 32-bit little-endian integers and single bytes: the archive version, the preferences version,
 * then the fields, with the window position as a record that has its own version. Files built by
 * hand here are compared with what bSaveFile writes and fed to bLoadFile, so a mistake made alike
 * in reading and writing still shows. Loading takes a file whole or leaves the object as it was,
 * and versions 1 to 6 are accepted with defaults for what they lack.
 */
#include "core/CAppPreferences.h"

#include "core/CFileSystemPath.h"
#include "core/CXPArchive.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// Everything away from its default, so a field read from the wrong place shows.
CAppPreferences cEditedPreferences()
{
    // A new field has to be set here, in vecEditedFile and in vExpectSameFields, or the round trip
    // does not notice when it is lost.
    CAppPreferences cPrefs;
    cPrefs.m_ulAutosaveTime = 5;
    cPrefs.m_ulLoadLastFileOnStartup = 1;
    cPrefs.m_ulCheckForUpdates = 0;
    cPrefs.m_bDisplayQasBandwidth = true;
    cPrefs.m_cWinPos.ulFlags = 2;
    cPrefs.m_cWinPos.ulShowCmd = 1;
    cPrefs.m_cWinPos.ptMaxPosition = {10, 20};
    // Negative coordinates check that the sign survives the file.
    cPrefs.m_cWinPos.ptMinPosition = {-30, -40};
    cPrefs.m_cWinPos.rcNormalPosition = {100, 200, 1300, 900};
    cPrefs.m_ulGoOnlineDefault = 1;
    cPrefs.m_ulDelayUnits = 3;
    cPrefs.m_bTextBoxesWorkAsFaders = false;
    cPrefs.m_bShowFIRConfig = true;
    cPrefs.m_bShowGlobalMuteButton = false;
    return cPrefs;
}

// The file of cEditedPreferences, from the version-7 layout.
ByteVector vecEditedFile()
{
    // The order is that of the file and not of the assignments above: the bandwidth flag, for one,
    // comes after the window position. The bool fields take one byte each and the numbers four.
    return CByteBuilder()
        .cAddInt32(2) // archive version
        .cAddInt32(7) // preferences version
        .cAddInt32(5)
        .cAddInt32(1)
        .cAddInt32(0)
        .cAddInt32(1) // window position version
        .cAddInt32(2)
        .cAddInt32(1)
        .cAddInt32(1) // maximised corner
        .cAddInt32(10)
        .cAddInt32(20)
        .cAddInt32(1) // minimised corner
        .cAddInt32(-30)
        .cAddInt32(-40)
        .cAddInt32(1) // normal frame: left, right, top, bottom
        .cAddInt32(100)
        .cAddInt32(1300)
        .cAddInt32(200)
        .cAddInt32(900)
        .cAddByte(1)
        .cAddInt32(1)
        .cAddInt32(3)
        .cAddByte(0)
        .cAddByte(1)
        .cAddByte(0)
        .vecGetBytes();
}

// The start of a file of the given version: everything up to and including the window position.
CByteBuilder cFileHead(int32_t lVersion)
{
    // These 19 integers, 76 bytes, are what the older versions have in common. The frame is stored
    // as left, right, top, bottom, so 4, 640, 8, 480 is a window from (4, 8) to (640, 480).
    CByteBuilder cBytes;
    cBytes.cAddInt32(2).cAddInt32(lVersion).cAddInt32(7).cAddInt32(1).cAddInt32(0);
    cBytes.cAddInt32(1).cAddInt32(0).cAddInt32(3);
    cBytes.cAddInt32(1).cAddInt32(-1).cAddInt32(-1).cAddInt32(1).cAddInt32(-1).cAddInt32(-1);
    cBytes.cAddInt32(1).cAddInt32(4).cAddInt32(640).cAddInt32(8).cAddInt32(480);
    return cBytes;
}

// EXPECT and not ASSERT, so one run lists every compared field that differs. A failure points into
// this function, so callers in a loop add a SCOPED_TRACE to tell which round it was.
void vExpectSameFields(const CAppPreferences& cActual, const CAppPreferences& cExpected)
{
    EXPECT_EQ(cActual.m_ulAutosaveTime, cExpected.m_ulAutosaveTime);
    EXPECT_EQ(cActual.m_ulLoadLastFileOnStartup, cExpected.m_ulLoadLastFileOnStartup);
    EXPECT_EQ(cActual.m_ulCheckForUpdates, cExpected.m_ulCheckForUpdates);
    EXPECT_EQ(cActual.m_bDisplayQasBandwidth, cExpected.m_bDisplayQasBandwidth);
    EXPECT_EQ(cActual.m_cWinPos.ulFlags, cExpected.m_cWinPos.ulFlags);
    EXPECT_EQ(cActual.m_cWinPos.ulShowCmd, cExpected.m_cWinPos.ulShowCmd);
    EXPECT_EQ(cActual.m_cWinPos.ptMaxPosition.x, cExpected.m_cWinPos.ptMaxPosition.x);
    EXPECT_EQ(cActual.m_cWinPos.ptMaxPosition.y, cExpected.m_cWinPos.ptMaxPosition.y);
    EXPECT_EQ(cActual.m_cWinPos.ptMinPosition.x, cExpected.m_cWinPos.ptMinPosition.x);
    EXPECT_EQ(cActual.m_cWinPos.ptMinPosition.y, cExpected.m_cWinPos.ptMinPosition.y);
    EXPECT_EQ(cActual.m_cWinPos.rcNormalPosition.left, cExpected.m_cWinPos.rcNormalPosition.left);
    EXPECT_EQ(cActual.m_cWinPos.rcNormalPosition.top, cExpected.m_cWinPos.rcNormalPosition.top);
    EXPECT_EQ(cActual.m_cWinPos.rcNormalPosition.right, cExpected.m_cWinPos.rcNormalPosition.right);
    EXPECT_EQ(cActual.m_cWinPos.rcNormalPosition.bottom, cExpected.m_cWinPos.rcNormalPosition.bottom);
    EXPECT_EQ(cActual.m_ulGoOnlineDefault, cExpected.m_ulGoOnlineDefault);
    EXPECT_EQ(cActual.m_ulDelayUnits, cExpected.m_ulDelayUnits);
    EXPECT_EQ(cActual.m_bTextBoxesWorkAsFaders, cExpected.m_bTextBoxesWorkAsFaders);
    EXPECT_EQ(cActual.m_bShowFIRConfig, cExpected.m_bShowFIRConfig);
    EXPECT_EQ(cActual.m_bShowGlobalMuteButton, cExpected.m_bShowGlobalMuteButton);
}

// Holds scripted services for the length of a test, whose window part records the alerts that a
// load raises, and a folder for the test's files.
class CAppPreferencesTest : public testing::Test
{
protected:
    std::string strFile(const std::string& strName) const { return m_strFolder + "/" + strName; }
    static std::wstring strWide(const std::string& strPath) { return strUtf8ToWide(strPath); }
    CScriptedWindowServices& cWindow() { return m_cServices.cWindow(); }

    CScopedScriptedServices m_cServices;
    std::string m_strFolder = strMakeTestFolder("prefs");
};
} // namespace

TEST_F(CAppPreferencesTest, DefaultsAreWrittenAsTheVersionSevenLayout)
{
    // Shows the defaults in file order: no autosave time, last file not loaded, update check on,
    // show command 3, both corners at -1, a frame from -1 to 500 each way, and 2 for going online.
    // Changing a default changes these bytes.
    const ByteVector vecExpected = CByteBuilder()
                                       .cAddInt32(2)
                                       .cAddInt32(7)
                                       .cAddInt32(0)
                                       .cAddInt32(0)
                                       .cAddInt32(1)
                                       .cAddInt32(1)
                                       .cAddInt32(0)
                                       .cAddInt32(3)
                                       .cAddInt32(1)
                                       .cAddInt32(-1)
                                       .cAddInt32(-1)
                                       .cAddInt32(1)
                                       .cAddInt32(-1)
                                       .cAddInt32(-1)
                                       .cAddInt32(1)
                                       .cAddInt32(-1)
                                       .cAddInt32(500)
                                       .cAddInt32(-1)
                                       .cAddInt32(500)
                                       .cAddByte(0)
                                       .cAddInt32(2)
                                       .cAddInt32(0)
                                       .cAddByte(1)
                                       .cAddByte(0)
                                       .cAddByte(1)
                                       .vecGetBytes();
    ASSERT_TRUE(CAppPreferences().bSaveFile(strWide(strFile("AppPrefs.dat"))));
    const ByteVector vecWritten = vecReadFile(strFile("AppPrefs.dat"));
    // 21 integers and 4 single bytes. The size is checked first because a missing or extra field
    // is easier to see in it than in two lists of bytes.
    EXPECT_EQ(vecWritten.size(), 88u);
    EXPECT_EQ(vecWritten, vecExpected);
}

TEST_F(CAppPreferencesTest, FileRoundTripsByteForByte)
{
    // Saving is held against the handmade bytes, not against a load, so it is tested on its own.
    ASSERT_TRUE(cEditedPreferences().bSaveFile(strWide(strFile("saved.dat"))));
    EXPECT_EQ(vecReadFile(strFile("saved.dat")), vecEditedFile());

    // Loading starts from the handmade bytes and not from the file saved above. Saving the result
    // once more shows that no field was lost between the two.
    vWriteFile(strFile("fixture.dat"), vecEditedFile());
    CAppPreferences cLoaded;
    ASSERT_TRUE(cLoaded.bLoadFile(strWide(strFile("fixture.dat"))));
    vExpectSameFields(cLoaded, cEditedPreferences());
    ASSERT_TRUE(cLoaded.bSaveFile(strWide(strFile("again.dat"))));
    EXPECT_EQ(vecReadFile(strFile("again.dat")), vecEditedFile());
}

TEST_F(CAppPreferencesTest, OlderVersionsSetTheFieldsTheyLackToDefaults)
{
    struct SCase
    {
        int32_t lVersion;
        // What follows the window position in a file of this version.
        ByteVector vecTail;
        bool bQasBandwidth;
        uint32_t ulGoOnline;
        uint32_t ulDelayUnits;
        bool bTextBoxFaders;
        bool bFIRConfig;
        bool bGlobalMute;
    };
    // Each version appends to the one before it: 2 the bandwidth flag, 3 the go-online default, 4
    // the delay units, 5 the text box flag, 6 the FIR flag and 7 the mute button flag. From
    // version 3 on the rows store 0 for going online, which cannot be mistaken for the default 2.
    const SCase acCases[] = {
        {1, {}, false, 2, 0, true, false, true},
        {2, CByteBuilder().cAddByte(1).vecGetBytes(), true, 2, 0, true, false, true},
        {3, CByteBuilder().cAddByte(1).cAddInt32(0).vecGetBytes(), true, 0, 0, true, false, true},
        {4, CByteBuilder().cAddByte(1).cAddInt32(0).cAddInt32(2).vecGetBytes(), true, 0, 2, true, false, true},
        {5, CByteBuilder().cAddByte(1).cAddInt32(0).cAddInt32(2).cAddByte(0).vecGetBytes(), true, 0, 2, false, false,
         true},
        {6, CByteBuilder().cAddByte(1).cAddInt32(0).cAddInt32(2).cAddByte(0).cAddByte(1).vecGetBytes(), true, 0, 2,
         false, true, true},
    };
    for (const SCase& cCase : acCases)
    {
        SCOPED_TRACE(cCase.lVersion);
        ByteVector vecFile = cFileHead(cCase.lVersion).vecGetBytes();
        vecFile.insert(vecFile.end(), cCase.vecTail.begin(), cCase.vecTail.end());
        vWriteFile(strFile("old.dat"), vecFile);
        // Starts from the edited values and not from the defaults, so a field the file lacks has
        // to be reset by the load itself: with version 1 going online must change from 1 to 2 and
        // the mute button from false to true.
        CAppPreferences cPrefs = cEditedPreferences();
        ASSERT_TRUE(cPrefs.bLoadFile(strWide(strFile("old.dat"))));
        // From here to the frame the values come from cFileHead and are the same for each version;
        // the rest come from the row.
        EXPECT_EQ(cPrefs.m_ulAutosaveTime, 7u);
        EXPECT_EQ(cPrefs.m_ulLoadLastFileOnStartup, 1u);
        EXPECT_EQ(cPrefs.m_ulCheckForUpdates, 0u);
        EXPECT_EQ(cPrefs.m_cWinPos.ulShowCmd, 3u);
        EXPECT_EQ(cPrefs.m_cWinPos.rcNormalPosition.left, 4);
        EXPECT_EQ(cPrefs.m_cWinPos.rcNormalPosition.top, 8);
        EXPECT_EQ(cPrefs.m_cWinPos.rcNormalPosition.right, 640);
        EXPECT_EQ(cPrefs.m_cWinPos.rcNormalPosition.bottom, 480);
        EXPECT_EQ(cPrefs.m_bDisplayQasBandwidth, cCase.bQasBandwidth);
        EXPECT_EQ(cPrefs.m_ulGoOnlineDefault, cCase.ulGoOnline);
        EXPECT_EQ(cPrefs.m_ulDelayUnits, cCase.ulDelayUnits);
        EXPECT_EQ(cPrefs.m_bTextBoxesWorkAsFaders, cCase.bTextBoxFaders);
        EXPECT_EQ(cPrefs.m_bShowFIRConfig, cCase.bFIRConfig);
        EXPECT_EQ(cPrefs.m_bShowGlobalMuteButton, cCase.bGlobalMute);
    }
}

TEST_F(CAppPreferencesTest, UnknownVersionIsRefusedAndChangesNothing)
{
    // 0 and 8 lie directly outside the accepted versions 1 to 7, and -1 covers a negative number.
    for (const int32_t lVersion : {0, 8, -1, 1000})
    {
        SCOPED_TRACE(lVersion);
        ByteVector vecBytes = vecEditedFile();
        // Bytes 4 to 7 hold the preferences version, after the archive version, lowest byte first:
        // 1000 becomes E8 03 00 00. The cast to unsigned turns -1 into four bytes of FF without
        // shifting a negative number.
        for (int iByte = 0; iByte < 4; ++iByte)
            vecBytes[4 + iByte] = static_cast<uint8_t>(static_cast<uint32_t>(lVersion) >> (8 * iByte));
        vWriteFile(strFile("newer.dat"), vecBytes);
        CAppPreferences cPrefs;
        EXPECT_FALSE(cPrefs.bLoadFile(strWide(strFile("newer.dat"))));
        vExpectSameFields(cPrefs, CAppPreferences());
    }
    // Each of the four refused versions raises one alert. Without this count the loop below would
    // also pass on an empty list.
    ASSERT_EQ(cWindow().m_cAlerts.size(), 4u);
    for (const auto& cAlert : cWindow().m_cAlerts)
    {
        EXPECT_EQ(cAlert.strMessage, "Warning");
        EXPECT_EQ(cAlert.strInformative, "Cannot open file (probably created in a more recent version)");
    }
}

TEST_F(CAppPreferencesTest, ShortOrOverlongFileLeavesEveryFieldAsItWas)
{
    const ByteVector vecFull = vecEditedFile();
    // Each length from 0 to 87 is tried, so the cut falls at and inside every field. Fields read
    // before the cut must not reach the object, so a load has to hold them aside until the whole
    // file has been read.
    for (size_t ulLength = 0; ulLength < vecFull.size(); ++ulLength)
    {
        SCOPED_TRACE(ulLength);
        vWriteFile(strFile("short.dat"), ByteVector(vecFull.begin(), vecFull.begin() + ulLength));
        CAppPreferences cPrefs;
        EXPECT_FALSE(cPrefs.bLoadFile(strWide(strFile("short.dat"))));
        vExpectSameFields(cPrefs, CAppPreferences());
    }
    // One byte too many is refused as well, although the fields before it are complete: the fields
    // have to end exactly where the file does.
    ByteVector vecLong = vecFull;
    vecLong.push_back(0);
    vWriteFile(strFile("long.dat"), vecLong);
    CAppPreferences cPrefs;
    EXPECT_FALSE(cPrefs.bLoadFile(strWide(strFile("long.dat"))));
    vExpectSameFields(cPrefs, CAppPreferences());
    EXPECT_TRUE(cWindow().m_cAlerts.empty()) << "a damaged file is refused without a word";
}

TEST_F(CAppPreferencesTest, RecordInAMemoryArchiveIsReadWholeOrNotAtAll)
{
    // Only the last byte, the mute button flag, is missing, and the 87 bytes before it must still
    // change nothing.
    ByteVector vecShort = vecEditedFile();
    vecShort.pop_back();
    CLoadArchive cShort(vecShort);
    CAppPreferences cPrefs;
    EXPECT_FALSE(cPrefs.bSerialise(*cShort));
    vExpectSameFields(cPrefs, CAppPreferences());

    // The same object is used again: after the failed read it takes a whole record as a new one
    // would.
    CLoadArchive cWhole(vecEditedFile());
    EXPECT_TRUE(cPrefs.bSerialise(*cWhole));
    vExpectSameFields(cPrefs, cEditedPreferences());
}

TEST_F(CAppPreferencesTest, MissingFileLeavesDefaults)
{
    // A failed load leaves the object usable, so a first start without a file goes on with the
    // defaults.
    CAppPreferences cPrefs;
    EXPECT_FALSE(cPrefs.bLoadFile(strWide(strFile("absent.dat"))));
    vExpectSameFields(cPrefs, CAppPreferences());
}

TEST_F(CAppPreferencesTest, AssignmentKeepsTheWindowPosition)
{
    CAppPreferences cPrefs;
    // A statement of its own, because an initialisation with = would call the copy constructor,
    // which takes the window position too, as the last check shows.
    cPrefs = cEditedPreferences();
    CAppPreferences cExpected = cEditedPreferences();
    // cPrefs was newly made, so the position it keeps is the default one.
    cExpected.m_cWinPos = CXPWindowPosition();
    vExpectSameFields(cPrefs, cExpected);

    const CAppPreferences cCopy(cEditedPreferences());
    vExpectSameFields(cCopy, cEditedPreferences());
}

TEST_F(CAppPreferencesTest, FailedSaveLeavesThePreviousFileAndNoStrayFile)
{
    vWriteFile(strFile("AppPrefs.dat"), vecEditedFile());
    // A folder with the name of the file to save makes the first save fail at its target; the
    // second fails because its parent folder does not exist.
    std::filesystem::create_directory(strFile("blocked"));
    EXPECT_FALSE(CAppPreferences().bSaveFile(strWide(strFile("blocked"))));
    EXPECT_FALSE(CAppPreferences().bSaveFile(strWide(strFile("no-such-folder/AppPrefs.dat"))));
    EXPECT_EQ(vecReadFile(strFile("AppPrefs.dat")), vecEditedFile());
    size_t ulEntries = 0;
    for ([[maybe_unused]] const auto& cEntry : std::filesystem::directory_iterator(m_strFolder))
        ++ulEntries;
    // AppPrefs.dat and the folder "blocked"; a temporary file left by either save would be a third
    // entry.
    EXPECT_EQ(ulEntries, 2u);
}

TEST(CXPWindowPosition, RecordPointOrRectangleOfAnotherVersionKeepsItsValues)
{
    // A part of an unknown version is given as its version number alone, because the reader takes
    // that number and goes straight on to the next part.
    CLoadArchive cArchive(CByteBuilder()
                              .cAddInt32(2)
                              .cAddInt32(1)
                              .cAddInt32(9)
                              .cAddInt32(4)
                              .cAddInt32(2) // maximised corner of an unknown version: skipped
                              .cAddInt32(1) // minimised corner
                              .cAddInt32(11)
                              .cAddInt32(12)
                              .cAddInt32(3) // frame of an unknown version: skipped
                              .vecGetBytes());
    CXPWindowPosition cPos;
    // A skipped part does not count as a failure, so the result is true.
    EXPECT_TRUE(cPos.bSerialise(*cArchive));
    EXPECT_EQ(cPos.ulFlags, 9u);
    EXPECT_EQ(cPos.ulShowCmd, 4u);
    EXPECT_EQ(cPos.ptMaxPosition.x, -1);
    EXPECT_EQ(cPos.ptMinPosition.x, 11);
    EXPECT_EQ(cPos.ptMinPosition.y, 12);
    EXPECT_EQ(cPos.rcNormalPosition.right, 500);
    // Nothing is left over, so the skipped parts used up only their version numbers. Had more been
    // read for the first corner, 11 and 12 would not have reached the second.
    EXPECT_EQ(cArchive->ulGetRemaining(), 0u);

    // Here the window record itself is of an unknown version: the result is still true, the flags
    // keep their default and the four bytes that hold 9 stay unread.
    CLoadArchive cOther(CByteBuilder().cAddInt32(2).cAddInt32(2).cAddInt32(9).vecGetBytes());
    CXPWindowPosition cKept;
    EXPECT_TRUE(cKept.bSerialise(*cOther));
    EXPECT_EQ(cKept.ulFlags, 0u);
    EXPECT_EQ(cOther->ulGetRemaining(), 4u);
}

TEST(AppPrefsPath, IsTheFileInTheApplicationSupportFolder)
{
    CScopedScriptedServices cServices;
    // The expected path is built from the scripted folder, so the test does not depend on the
    // machine it runs on.
    EXPECT_EQ(strGetAppPrefsPath(), strUtf8ToWide(cServices.cFolders().strGetAppSupportFolder()) + L"/AppPrefs.dat");
}
