/*
 * Preset, library and locked-preset files are built byte by byte, loaded into Jux devices and,
 * where they are good, saved again and compared with the original bytes. The builders nest: a
 * memory-information record followed by an image record makes up a preset, and a library is a run
 * of such pairs behind a table of flags. A good load is judged by the messages it leaves in the
 * device's queue, a refused one by its alert and by settings that stay as they were. The last test
 * feeds in replies by hand to move a library load forward.
 */
#include "devices/CommsMessageIDs.h"
#include "devices/DeviceCommandCases.h"
#include "devices/JuxImageFixture.h"
#include "devices/TestFileFolder.h"
#include "devices/jux/JuxDeviceFixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace
{
// A memory-information record as its layout gives it: version 1, the name, channel names "Ch 1" to "Ch 16",
// sample rate 96000, three zero words, memory version 2, routing mode 1, two zero bytes, per channel its own link
// bit and two zero masks, and 188 reserved bytes.
ByteVector vecMemoryInfo(const std::string& strName)
{
    CByteBuilder cBytes;
    // The name may have at most 64 characters. A longer one would make the unsigned subtraction
    // wrap round to a huge count of padding bytes.
    cBytes.cAddInt32(1).cAddChars(strName).cAddRepeated(64 - strName.size(), 0);
    for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
    {
        const std::string strChannel = "Ch " + std::to_string(ulChannel + 1);
        // Each channel name fills 12 bytes whatever its length: "Ch 10" has 5 characters and gets
        // 7 zeros.
        cBytes.cAddChars(strChannel).cAddRepeated(12 - strChannel.size(), 0);
    }
    cBytes.cAddInt32(96000).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddBytes({2, 1, 0, 0});
    for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        cBytes.cAddBytes({static_cast<uint8_t>(1u << (ulChannel % 8)), 0, 0});
    // The record comes to 516 bytes: 4 + 64 + 16 * 12 + 4 + 12 + 4 + 16 * 3 + 188. The link bits
    // begin again at the ninth channel, so index 9 holds 1 << 1, which is 2.
    return cBytes.cAddRepeated(188, 0);
}

// An image record whose first input band holds a bypass byte of 2, which no band takes.
ByteVector vecBrokenImage()
{
    ByteVector vecImage = cJuxRecord(false).vecBytes();
    // Version word, then 16 gains (18 bytes) and delays (13 bytes); the band's bypass byte is its 21st.
    vecImage.at(4 + 16 * (18 + 13) + 20) = 2;
    // The changed byte lies at 4 + 496 + 20 = 520. Were the record shorter than that, at() would
    // throw instead of writing past its end.
    return vecImage;
}

ByteVector vecPresetFile()
{
    return CByteBuilder().cAddInt32(2).cAddBytes(vecMemoryInfo("Stage")).cAddBytes(cJuxRecord(false).vecBytes());
}

// A library whose slots in vecStored are flagged; a slot may be given its own image.
ByteVector vecLibraryFile(const std::vector<uint32_t>& vecStored, int32_t lVersion = 2,
                          const std::map<uint32_t, ByteVector>& cImages = {})
{
    // There are 100 flags in each version, even in version 1, which has just 30 records after
    // them. A slot without a flag still gets its full record, so the position of a slot does not
    // depend on which others are stored. Any version but 1 is written with 100 records, which lets
    // a test build an unknown version that is otherwise whole.
    CByteBuilder cBytes;
    cBytes.cAddInt32(2).cAddInt32(lVersion);
    for (uint32_t ulSlot = 0; ulSlot < 100; ++ulSlot)
        cBytes.cAddByte(std::count(vecStored.begin(), vecStored.end(), ulSlot) ? 1 : 0);
    for (uint32_t ulSlot = 0; ulSlot < (lVersion == 1 ? 30u : 100u); ++ulSlot)
        cBytes.cAddBytes(vecMemoryInfo("Slot " + std::to_string(ulSlot)))
            .cAddBytes(cImages.count(ulSlot) ? cImages.at(ulSlot) : cJuxRecord(false).vecBytes());
    return cBytes;
}

// "secret" in Base64.
ByteVector vecLockedPresetFile(int32_t lVersion = 1)
{
    // The 8 is the length of the Base64 text after it: six characters of password become eight,
    // with no padding. It has to change with the text, or the records behind it would be read from
    // the wrong place.
    return CByteBuilder()
        .cAddInt32(2)
        .cAddInt32(lVersion)
        .cAddInt32(1)
        .cAddInt32(8)
        .cAddChars("c2VjcmV0")
        .cAddBytes(vecMemoryInfo("Locked"))
        .cAddBytes(cJuxRecord(false, 0x80).vecBytes());
}

class CJuxDeviceFilesTest : public CJuxDeviceFixture, protected CTestFileFolder
{
protected:
    CJuxDeviceFilesTest() : CTestFileFolder("jux-files") {}
    // The messages that carry one whole set of settings, in order: the memory information, then
    // seven data blocks, eight in all.
    static std::vector<uint32_t> vecSettingsSetIDs()
    {
        std::vector<uint32_t> vecIDs{SET_MEMORY_INFO};
        vecIDs.insert(vecIDs.end(), 7, SET_PRESET_DATA_BLOCK);
        return vecIDs;
    }
};
} // namespace

TEST_F(CJuxDeviceFilesTest, APresetFileLoadsWholeClearsThePresetAndBypassAndWritesBackByteForByte)
{
    CJuxDevice& cDevice = cAddJux();
    // A current preset and a bypass are set beforehand, since on values already zero the clearing
    // could not be seen.
    cDevice.m_cDeviceInfo.ucCurrentPreset = 3;
    cDevice.m_bEQBypassAll[4] = 1;
    const ByteVector vecFileBytes = vecPresetFile();
    cDevice.vLoadPresetFile(strPath("in.pelmopre", vecFileBytes));
    EXPECT_EQ(vecQueued(cDevice), vecSet(cDevice, 0));
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
    EXPECT_EQ(cDevice.m_bEQBypassAll[4], 0);
    // Channels are counted from 0 here and from 1 in the names, so index 9 is "Ch 10".
    EXPECT_EQ(cDevice.strGetChannelName(9), CXPString("Ch 10"));
    const std::wstring strOut = strPath("out.pelmopre");
    cDevice.vSavePresetFile(strOut);
    EXPECT_EQ(vecFile(strOut), vecFileBytes);

    // Cut short or with a block out of its range, a preset file is refused and changes nothing.
    const ByteVector vecBroken =
        CByteBuilder().cAddInt32(2).cAddBytes(vecMemoryInfo("Stage")).cAddBytes(vecBrokenImage());
    for (const ByteVector& vecBad : {ByteVector(vecFileBytes.begin(), vecFileBytes.end() - 1), vecBroken})
    {
        // Each bad file gets a new device, so neither settings nor queued messages can be left
        // over from the round before.
        CJuxDevice& cOther = cAddJux();
        const ByteVector vecBefore = vecSettings(cOther);
        cOther.vLoadPresetFile(strPath("bad.pelmopre", vecBad));
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
                  std::vector<std::string>{"Load Failed - Settings file corrupt"});
        EXPECT_EQ(vecSettings(cOther), vecBefore);
        EXPECT_TRUE(cOther.m_cMessageQueue.empty());
    }
}

TEST_F(CJuxDeviceFilesTest, ALibrarySendsEveryStoredPresetDeletesTheOthersAndWritesBackByteForByte)
{
    CJuxDevice& cDevice = cAddJux();
    const ByteVector vecFileBytes = vecLibraryFile({0, 57});
    EXPECT_TRUE(cDevice.vLoadLibraryFile(strPath("in.pelmolib", vecFileBytes)));
    std::vector<uint32_t> vecExpected;
    // The queue must follow slot order, with sends and deletes mixed as the slots come, not
    // grouped by kind.
    for (uint32_t ulPreset = 0; ulPreset < 100; ++ulPreset)
    {
        if (ulPreset == 0 || ulPreset == 57)
        {
            const std::vector<uint32_t> vecSetIDs = vecSettingsSetIDs();
            vecExpected.insert(vecExpected.end(), vecSetIDs.begin(), vecSetIDs.end());
            continue;
        }
        vecExpected.push_back(DELETE_PRESET);
    }
    // That makes 2 * 8 + 98 = 114 messages. Slot 0 takes places 0 to 7, so the first delete is at
    // place 8. The load steps count just the data blocks, 2 * 7 = 14, without the memory
    // information.
    EXPECT_EQ(vecQueuedIDs(cDevice), vecExpected);
    // The delete of preset 1 names it by its index from 0.
    EXPECT_EQ(vecBytes(*cDevice.m_cMessageQueue[8]), vecRequest(DELETE_PRESET, 1));
    // Every section sent is answered by the unit.
    EXPECT_EQ(cDevice.m_ulLoadSteps, 14u);
    EXPECT_EQ(std::string(cDevice.m_cPresetMemoryInfo[57].ucName), "Slot 57");
    const std::wstring strOut = strPath("out.pelmolib");
    cDevice.vSaveLibraryFile(strOut);
    // Equal bytes mean that the records of slots not stored were kept as well, although the unit
    // was told to delete those presets.
    EXPECT_EQ(vecFile(strOut), vecFileBytes);

    // A version 1 library holds thirty presets; the others of the device stay.
    CJuxDevice& cOld = cAddJux();
    // Slot 40 lies beyond the thirty records of a version 1 file, so its name must outlast the
    // load. Slot 29 is the last one the file reaches, and takes its name from there without being
    // flagged.
    std::snprintf(cOld.m_cPresetMemoryInfo[40].ucName, 64, "Kept");
    EXPECT_TRUE(cOld.vLoadLibraryFile(strPath("old.pelmolib", vecLibraryFile({3}, 1))));
    EXPECT_EQ(std::string(cOld.m_cPresetMemoryInfo[29].ucName), "Slot 29");
    EXPECT_EQ(std::string(cOld.m_cPresetMemoryInfo[40].ucName), "Kept");
}

TEST_F(CJuxDeviceFilesTest, DamagedEmptyOrUnknownLibrariesChangeNothing)
{
    struct Case
    {
        const char* pchName;
        ByteVector vecFile;
        std::vector<std::string> vecAlerts;
    };
    const ByteVector vecGood = vecLibraryFile({0, 57});
    // In the first case slot 0 is good and the damage comes only at slot 57, so the file has to be
    // checked through before anything is taken over. A library with nothing stored is turned down
    // without an alert.
    const std::vector<Case> vecCases = {
        {"stored preset out of range",
         vecLibraryFile({0, 57}, 2, {{57, vecBrokenImage()}}),
         {"Load Failed - Library file corrupt"}},
        {"cut short", ByteVector(vecGood.begin(), vecGood.end() - 1), {"Load Failed - Library file corrupt"}},
        {"unknown version", vecLibraryFile({0}, 3), {"Load Failed - Unrecognised file version"}},
        {"nothing stored", vecLibraryFile({}), {}},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CJuxDevice& cDevice = cAddJux();
        // None of these files flags slot 4, so the mark would be lost if a refused file's table
        // were copied into the device.
        cDevice.m_bPresetPresent[4] = 1;
        const ByteVector vecBefore = vecSettings(cDevice);
        EXPECT_FALSE(cDevice.vLoadLibraryFile(strPath("bad.pelmolib", cCase.vecFile)));
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), cCase.vecAlerts);
        EXPECT_EQ(cDevice.m_bPresetPresent[4], 1);
        EXPECT_EQ(vecSettings(cDevice), vecBefore);
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    }
    // The same damage in a preset not stored is not looked at.
    CJuxDevice& cDevice = cAddJux();
    // Slot 57 has the same broken image as in the first case but no flag, so the load succeeds.
    EXPECT_TRUE(cDevice.vLoadLibraryFile(strPath("ok.pelmolib", vecLibraryFile({0}, 2, {{57, vecBrokenImage()}}))));
}

TEST_F(CJuxDeviceFilesTest, ALockedPresetKeepsItsLocksUnlessTheRightPasswordIsGiven)
{
    const std::wstring strFile = strPath("in.pelmolpre", vecLockedPresetFile());
    CJuxDevice& cPlain = cAddJux();
    cPlain.vLoadLockedPresetFile(strFile);
    // This way of loading asks for no password: the settings arrive and are sent on to the unit,
    // with their locks in place.
    EXPECT_TRUE(cPlain.m_cProcObjs.bHasLockedParameters());
    EXPECT_EQ(vecQueuedIDs(cPlain), vecSettingsSetIDs());

    struct Case
    {
        const char* pchName;
        ByteVector vecFile;
        std::optional<CPasswordDialogAnswer> oAnswer;
        std::vector<std::string> vecAlerts;
    };
    const ByteVector vecLocked = vecLockedPresetFile();
    // Cancelling is the user's own choice and brings no alert, while a wrong password does; both
    // return false. The last two cases prepare no answer, because the file itself is the reason
    // for the refusal.
    const std::vector<Case> vecCases = {
        {"wrong password", vecLocked, CPasswordDialogAnswer{true, "guess"}, {"Load Failed - Password incorrect"}},
        {"cancelled", vecLocked, CPasswordDialogAnswer{false, ""}, {}},
        {"other version", vecLockedPresetFile(2), std::nullopt, {"Load Failed - Unrecognised file version"}},
        {"cut short",
         ByteVector(vecLocked.begin(), vecLocked.end() - 1),
         std::nullopt,
         {"Load Failed - Settings file corrupt"}},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CJuxDevice& cDevice = cAddJux();
        const ByteVector vecBefore = vecSettings(cDevice);
        if (cCase.oAnswer)
            m_cServices.cWindow().vAnswerPasswordDialog(*cCase.oAnswer);
        EXPECT_FALSE(cDevice.bLoadLockedPresetWithPassword(strPath("case.pelmolpre", cCase.vecFile)));
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), cCase.vecAlerts);
        EXPECT_EQ(vecSettings(cDevice), vecBefore);
    }

    CJuxDevice& cRight = cAddJux();
    m_cServices.cWindow().vAnswerPasswordDialog({true, "secret"});
    EXPECT_TRUE(cRight.bLoadLockedPresetWithPassword(strFile));
    // The same file as for cPlain, but with the right password the locks are gone after loading.
    EXPECT_FALSE(cRight.m_cProcObjs.bHasLockedParameters());
    EXPECT_EQ(cRight.strGetChannelName(0), CXPString("Ch 1"));

    // Written back from the device's copies, the file is the one read, its password in Base64.
    const std::wstring strOut = strPath("out.pelmolpre");
    // Saved from cPlain, which still has the locks the file came with; cRight has dropped them.
    cPlain.vSaveLockedPresetFile(strOut, cPlain.m_cProcObjs, cPlain.m_cMemoryInfo, CXPString("secret"));
    EXPECT_EQ(vecFile(strOut), vecLocked);
}

TEST_F(CJuxDeviceFilesTest, TheUnitsSectionRepliesMoveALibraryLoadOn)
{
    CJuxDevice& cDevice = cAddJux();
    // An ASSERT, since the counts below mean nothing unless a load is under way. One stored preset
    // means seven data blocks to be answered, so three replies leave it unfinished.
    ASSERT_TRUE(cDevice.vLoadLibraryFile(strPath("in.pelmolib", vecLibraryFile({5}))));
    const ByteVector vecReply = CByteBuilder().cAddInt32(6).cAddInt32(2);
    for (uint32_t ulReply = 1; ulReply <= 3; ++ulReply)
    {
        cDevice.vHandleDeviceMessage(SET_PRESET_DATA_BLOCK, static_cast<uint32_t>(vecReply.size()), vecReply.data());
        EXPECT_EQ(cDevice.m_ulLoadStepsDone, ulReply);
    }
    // A reply too short for its two words counts nothing.
    cDevice.vHandleDeviceMessage(SET_PRESET_DATA_BLOCK, 4, vecReply.data());
    // The buffer was the same full one, but its stated size of 4 is less than the 8 bytes two
    // words take, and it is the size that decides.
    EXPECT_EQ(cDevice.m_ulLoadStepsDone, 3u);
}
