/*
 * Checks the four kinds of settings file of the Rav device: preset, library, output channel and
 * locked preset. The builders at the top write each layout byte by byte, independently of the
 * device's own writers, so that reading and writing are measured against a fixed form. The fixture
 * puts those bytes in a test folder and collects the alerts shown and the messages queued for the
 * unit. The tests cover round trips, what is sent after a load, refusal of damaged files or
 * out-of-range settings, linked outputs, and the password and locks.
 */
#include "RavDeviceFixture.h"
#include "core/CFileSystemPath.h"
#include "core/CLockedPresetEditor.h"
#include "devices/CommsMessageIDs.h"
#include "devices/RavImageFixture.h"
#include "support/TestEnvironment.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

namespace
{
// The memory information record as its layout gives it: version 3, then the 256 bytes of the unit's header.
ByteVector vecMemoryInfo(const std::string& strName, uint32_t ulSampleRate, uint8_t ucOutputLinks = 0)
{
    // After the version word the parts add up to 256: name 64, twelve channel names of 12 bytes
    // (144), four words (16), four single bytes, twelve link masks and 16 zeros. The name may not
    // exceed 64 characters, or the padding count would wrap round.
    CByteBuilder cBytes;
    cBytes.cAddInt32(3).cAddChars(strName).cAddRepeated(64 - strName.size(), 0);
    // "Ch 9" needs 8 zeros and "Ch 10" needs 7 to fill the same 12 bytes.
    for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
        cBytes.cAddChars("Ch " + std::to_string(ulChannel)).cAddRepeated(ulChannel < 10 ? 8 : 7, 0);
    cBytes.cAddInt32(ulSampleRate).cAddInt32(0).cAddInt32(0).cAddInt32(0);
    cBytes.cAddByte(1).cAddByte(3).cAddRepeated(2, 0);
    // Each channel is linked with itself through its own bit, and outputs count from bit 0 again:
    // channel 6 is output index 2 and gets 4. The extra links are added to outputs only.
    for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
        cBytes.cAddByte(
            static_cast<uint8_t>(ulChannel < 4 ? 1u << ulChannel : (1u << (ulChannel - 4)) | ucOutputLinks));
    return cBytes.cAddRepeated(16, 0);
}

// This kind has no version word after the leading 2; the memory information follows at once.
ByteVector vecPresetFile(uint8_t ucLock = 0)
{
    return CByteBuilder()
        .cAddInt32(2)
        .cAddBytes(vecMemoryInfo("Stage", 48000))
        .cAddBytes(cRavRecord(false, ucLock).vecBytes());
}

// A library whose preset rows in vecStored are flagged; a row may be given its own image.
ByteVector vecLibraryFile(const std::vector<uint32_t>& vecStored, int32_t lVersion = 1,
                          const std::map<uint32_t, ByteVector>& cImages = {})
{
    CByteBuilder cBytes;
    // The second word is the version, which a test can change to have the file refused.
    cBytes.cAddInt32(2).cAddInt32(lVersion);
    // There are 100 flags but only 30 presets with data, so a flag from index 30 on has nothing
    // behind it.
    for (uint32_t ulPreset = 0; ulPreset < 100; ++ulPreset)
        cBytes.cAddByte(std::count(vecStored.begin(), vecStored.end(), ulPreset) ? 1 : 0);
    // All thirty are written whether flagged or not, so the flags never shift the position of a
    // preset.
    for (uint32_t ulPreset = 0; ulPreset < 30; ++ulPreset)
        cBytes.cAddBytes(vecMemoryInfo("Preset " + std::to_string(ulPreset), 48000))
            .cAddBytes(cImages.count(ulPreset) ? cImages.at(ulPreset) : cRavRecord(false).vecBytes());
    return cBytes;
}

// The tests look for this value to tell which outputs took over the file.
constexpr int32_t FILE_DELAY = 250;

// Output-channel file: version 1, gain, delay (250), limiter, EQ bands 0-7, high-pass and low-pass (types given),
// dynamic EQ bands 0-1.
ByteVector vecOutputChannelFile(int32_t lVersion = 1, int32_t lHighPass = 108, int32_t lLowPass = 208)
{
    CImageFixture cBlocks(false);
    cBlocks.cWord(2).cWord(static_cast<uint32_t>(lVersion)).cGain();
    cBlocks.cBytes(CByteBuilder().cAddInt32(1).cAddInt32(FILE_DELAY).cAddInt32(0).cAddByte(0)).cLimiter();
    for (uint32_t ulBand = 0; ulBand < 8; ++ulBand)
        cBlocks.cFilter();
    // The order matters: the high-pass becomes filter 8 and the low-pass filter 9, after the eight
    // EQ bands.
    for (int32_t lType : {lHighPass, lLowPass})
        cBlocks.cBytes(CByteBuilder()
                           .cAddInt32(1)
                           .cAddInt32(0)
                           .cAddInt32(100000)
                           .cAddInt32(300)
                           .cAddInt32(lType)
                           .cAddByte(0)
                           .cAddByte(0));
    return cBlocks.cDEQ().cDEQ().vecBytes();
}

// The password is stored as its length and its characters, without a closing zero. What follows
// has the form of a preset file without its leading word.
ByteVector vecLockedPresetFile(const std::string& strBase64, uint8_t ucLock)
{
    return CByteBuilder()
        .cAddInt32(2)
        .cAddInt32(1)
        .cAddInt32(1)
        .cAddInt32(static_cast<int64_t>(strBase64.size()))
        .cAddChars(strBase64)
        .cAddBytes(vecMemoryInfo("Stage", 48000))
        .cAddBytes(cRavRecord(false, ucLock).vecBytes());
}

// Gives each test a device fixture and a folder for its files. A file is named by strPath, handed
// to the device, and its effect is read through the alerts, the queue or the bytes on disk.
class CRavDeviceFilesTest : public CRavDeviceFixture
{
protected:
    // Writes the bytes and returns the path. With no bytes it touches nothing, which serves for
    // files the device is to write and for files that must stay as they are.
    std::wstring strPath(const std::string& strName, const ByteVector& vecBytes = {})
    {
        const std::string strFile = m_strFolder + "/" + strName;
        if (!vecBytes.empty())
            vWriteFile(strFile, vecBytes);
        return strUtf8ToWide(strFile);
    }
    std::vector<std::string> vecAlerts()
    {
        // The alerts pile up in the window, so a test that looks at one load at a time clears them
        // first.
        std::vector<std::string> vecTexts;
        for (const CQuestion& cAlert : m_cServices.cWindow().m_cAlerts)
            vecTexts.push_back(cAlert.strInformative);
        return vecTexts;
    }
    // The ids and first payload word of the device-level messages queued for the unit.
    static std::vector<std::pair<uint32_t, uint32_t>> vecQueuedIDs(const CRavDevice& cDevice)
    {
        std::vector<std::pair<uint32_t, uint32_t>> vecIDs;
        for (const ByteVector& vecMessage : vecQueued(cDevice))
        {
            uint32_t ulID = 0;
            uint32_t ulWord = 0;
            // The id is at byte 8 and the payload begins at byte 16, so a message must have at
            // least 20 bytes. Copying avoids reading a word from an unaligned address.
            std::memcpy(&ulID, vecMessage.data() + 8, 4);
            std::memcpy(&ulWord, vecMessage.data() + 16, 4);
            vecIDs.emplace_back(ulID, ulWord);
        }
        return vecIDs;
    }

    std::string m_strFolder = strMakeTestFolder("ravfiles");
};
} // namespace

TEST_F(CRavDeviceFilesTest, EveryFileLoadsFromItsLayoutAndIsWrittenBackByteForByte)
{
    CRavDevice& cRav = cAddRav();
    // The settings read here are the ones written next, so each pair of calls has to stay
    // together; the following file replaces them.
    cRav.vReadPresetFile(strPath("in.ravpre", vecPresetFile()));
    cRav.vWritePresetFile(strPath("out.ravpre"));
    EXPECT_EQ(vecReadFile(m_strFolder + "/out.ravpre"), vecPresetFile());
    EXPECT_EQ(std::string(cRav.m_cMemoryInfo.ucName), "Stage");

    EXPECT_TRUE(cRav.bReadLibraryFile(strPath("in.ravlib", vecLibraryFile({0, 29, 70}))));
    cRav.vWriteLibraryFile(strPath("out.ravlib"));
    // The flag beyond the thirty presets the file carries is not taken.
    EXPECT_EQ(vecReadFile(m_strFolder + "/out.ravlib"), vecLibraryFile({0, 29}));

    // Channel 6 is the third output, as the four inputs come first.
    cRav.vReadOutputChannelFile(6, strPath("in.ravopc", vecOutputChannelFile()));
    cRav.vWriteOutputChannelFile(6, strPath("out.ravopc"));
    EXPECT_EQ(vecReadFile(m_strFolder + "/out.ravopc"), vecOutputChannelFile());

    // The password is kept in its stored form: "secret" as Base64.
    cRav.vReadLockedPresetFile(strPath("in.ravlpre", vecLockedPresetFile("c2VjcmV0", 0x81)));
    // Reading the file this way asks for no password and keeps the locks, so the writer has locks
    // to put back.
    EXPECT_TRUE(cRav.m_cProcObjs.bHasLockedParameters());
    // The password is given in plain form here and must reach the file as Base64.
    cRav.vWriteLockedPresetFile(strPath("out.ravlpre"), cRav.m_cProcObjs, cRav.m_cMemoryInfo, "secret");
    EXPECT_EQ(vecReadFile(m_strFolder + "/out.ravlpre"), vecLockedPresetFile("c2VjcmV0", 0x81));
    EXPECT_TRUE(vecAlerts().empty());
}

TEST_F(CRavDeviceFilesTest, APresetLoadsAsTheCurrentSettingsAndIsSentWhole)
{
    CRavDevice& cRav = cAddRav(RAV_6_OUTPUTS);
    // Both values are set away from zero first, so that the load can be seen to clear them.
    cRav.m_cDeviceInfo.ucCurrentPreset = 5;
    cRav.m_abEQBypassActive[2] = 1;
    cRav.vReadPresetFile(strPath("in.ravpre", vecPresetFile()));
    // A six-output model takes all eight outputs of the image.
    CXPArchive cImage;
    // The settings are serialised again and compared with the whole image, not just the six
    // outputs the model has.
    cRav.m_cProcObjs.vSerialise(cImage);
    EXPECT_EQ(vecStoredRecord(cImage), cRavRecord(false).vecBytes());
    EXPECT_EQ(cRav.m_cDeviceInfo.ucCurrentPreset, 0);
    EXPECT_EQ(cRav.m_abEQBypassActive[2], 0);
    // The memory information goes first, then the image in four blocks. The word 0 addresses the
    // current settings; stored presets use their index plus one.
    EXPECT_EQ(vecQueuedIDs(cRav), (std::vector<std::pair<uint32_t, uint32_t>>{{SET_MEMORY_INFO, 0},
                                                                              {SET_PRESET_DATA_BLOCK, 0},
                                                                              {SET_PRESET_DATA_BLOCK, 0},
                                                                              {SET_PRESET_DATA_BLOCK, 0},
                                                                              {SET_PRESET_DATA_BLOCK, 0}}));
}

TEST_F(CRavDeviceFilesTest, ALibraryLoadsItsStoredPresetsAndDeletesTheOthersOnTheUnit)
{
    CRavDevice& cRav = cAddRav();
    // The test stops if the load fails, since everything after it depends on the library being in.
    ASSERT_TRUE(cRav.bReadLibraryFile(strPath("in.ravlib", vecLibraryFile({1, 3}))));
    EXPECT_EQ(cRav.m_abPresetStored[1], 1);
    EXPECT_EQ(cRav.m_abPresetStored[0], 0);
    EXPECT_EQ(std::string(cRav.m_acPresetMemoryInfo[3].ucName), "Preset 3");
    EXPECT_EQ(cRav.m_ulLoadSteps, 8u);
    const auto vecIDs = vecQueuedIDs(cRav);
    // Of thirty presets two are stored: 28 deletions of one message each, and five messages for
    // each stored preset, 38 in all.
    ASSERT_EQ(vecIDs.size(), 28u + 2 * 5);
    // Preset 1 (index 0) is deleted by its index, as a user's delete sends it; preset 2 (index 1) is sent as five
    // sections.
    EXPECT_EQ(vecIDs[0], std::make_pair(DELETE_PRESET, 0u));
    // Message 0 deletes index 0 and messages 1 to 5 send index 1, so index 2 is deleted by message
    // 6.
    EXPECT_EQ(vecIDs[6], std::make_pair(DELETE_PRESET, 2u));
    EXPECT_EQ(vecIDs.back(), std::make_pair(DELETE_PRESET, 29u));
    // A section is addressed by the index plus one, so index 1 is sent as 2, while deletions use
    // the plain index.
    EXPECT_EQ(vecIDs[1], std::make_pair(SET_MEMORY_INFO, 2u));
    EXPECT_EQ(vecIDs[2], std::make_pair(SET_PRESET_DATA_BLOCK, 2u));
}

TEST_F(CRavDeviceFilesTest, DamagedFilesAreRefusedWithTheirMessageAndChangeNothing)
{
    CRavDevice& cRav = cAddRav();
    // The first gain of preset 3's image far above its range.
    ByteVector vecBadGain = cRavRecord(false).vecBytes();
    // Only three of the four bytes are filled. With the last one at FF as well the number would be
    // -1, an ordinary gain.
    std::fill(vecBadGain.begin() + 8, vecBadGain.begin() + 11, 0xFF);
    // Preset index 0 is sound and comes before the damaged one, so a reader that took presets over
    // one by one would leave it behind and fail the comparison.
    const ByteVector vecBadImage = vecLibraryFile({0, 2}, 1, {{2, vecBadGain}});
    // Here the image is intact but carries locks, which the firmware version set below does not
    // support.
    const ByteVector vecOldFirmware = vecLibraryFile({0}, 1, {{0, cRavRecord(false, 0x81).vecBytes()}});
    const ByteVector vecOutput = vecOutputChannelFile();
    // One byte short is the smallest damage, and it falls in the last block, after everything else
    // could be read.
    const ByteVector vecCut(vecOutput.begin(), vecOutput.end() - 1);
    const ByteVector vecPreset = vecPresetFile();

    struct Case
    {
        const char* pchName;
        ByteVector vecFile;
        std::string strAlert;
    };
    // The header of a library takes 108 bytes and the thirty memory records alone 7800, so a cut
    // at 5000 falls among the presets. In the last case the file ends after the first byte of the
    // password's length.
    const std::vector<Case> cCases = {
        {"corrupt.ravlib", vecBadImage, "Load Failed - Library file corrupt"},
        {"cut.ravlib", ByteVector(vecBadImage.begin(), vecBadImage.begin() + 5000),
         "Load Failed - Library file corrupt"},
        {"locked.ravlib", vecOldFirmware,
         "Cannot load locked settings into this firmware version - update firmware to latest version"},
        {"other.ravlib", vecLibraryFile({0}, 2), "Load Failed - Unrecognised file version"},
        {"cut.ravpre", ByteVector(vecPreset.begin(), vecPreset.end() - 3), "Load Failed - Settings file corrupt"},
        {"cut.ravopc", vecCut, "Load Failed - Settings file corrupt"},
        {"other.ravopc", vecOutputChannelFile(7), "Load Failed - Unrecognised file version"},
        {"other.ravlpre", ByteVector{2, 0, 0, 0, 2, 0, 0, 0}, "Load Failed - Unrecognised file version"},
        {"cut.ravlpre", ByteVector{2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9}, "Load Failed - Settings file corrupt"},
    };
    // Decides the outcome for locked.ravlib, so it must be set before the loop.
    cRav.m_cDeviceInfo.ulFirmwareVersion = 600371;
    for (const Case& cCase : cCases)
    {
        m_cServices.cWindow().m_cAlerts.clear();
        // Settings and flags are copied before each load, so a change is blamed on the case that
        // made it.
        const ByteVector vecBefore = vecSettings(cRav);
        const auto abStored = cRav.m_abPresetStored;
        const std::wstring strFile = strPath(cCase.pchName, cCase.vecFile);
        const std::string strName = cCase.pchName;
        // The ending picks the reader. A name in ravlpre does not end with ravpre, so it falls
        // through to the last branch.
        if (strName.ends_with("ravlib"))
            EXPECT_FALSE(cRav.bReadLibraryFile(strFile)) << strName;
        else if (strName.ends_with("ravpre"))
            cRav.vReadPresetFile(strFile);
        else if (strName.ends_with("ravopc"))
            cRav.vReadOutputChannelFile(4, strFile);
        else
            cRav.vReadLockedPresetFile(strFile);
        EXPECT_EQ(vecAlerts(),
                  cCase.strAlert.empty() ? std::vector<std::string>{} : std::vector<std::string>{cCase.strAlert})
            << strName;
        EXPECT_EQ(vecSettings(cRav), vecBefore) << strName;
        EXPECT_EQ(cRav.m_abPresetStored, abStored) << strName;
        // A refused file must not reach the unit either, not even in part.
        EXPECT_TRUE(vecQueued(cRav).empty()) << strName;
    }
}

TEST_F(CRavDeviceFilesTest, SettingsAReaderWouldRefuseAreNotWrittenAndTheOldFileStays)
{
    CRavDevice& cRav = cAddRav();
    // A compressor ratio of 40 (1 to 16) in the current settings and in stored preset 2, a limiter attack of 1
    // microsecond (100 to 100000) on output 3 (channel 6).
    constexpr uint32_t RATIO_IN_SLOT = 12;
    // Positions within a block's stored data, as vPutUnheld takes them.
    constexpr uint32_t ATTACK_IN_SLOT = 4;
    // vPutUnheld stores the number without holding it to its range; otherwise the wrong value
    // would never reach a writer.
    vPutUnheld(cRav.m_cProcObjs.m_acCompressor[1], RATIO_IN_SLOT, 40);
    // The library writer deals with stored presets, so the faulty one is flagged as stored.
    cRav.m_abPresetStored[1] = 1;
    vPutUnheld(cRav.cEditPresetImage(1).m_acCompressor[1], RATIO_IN_SLOT, 40);
    // The compressor belongs to an input and is not part of an output-channel file, so that writer
    // needs a bad value of its own, on the output it writes.
    vPutUnheld(cRav.m_cProcObjs.m_acLimiter[2], ATTACK_IN_SLOT, 1);
    // The writers share one form, path in and success out, so the same two loops can run them
    // before and after the repair.
    const std::vector<std::pair<const char*, std::function<bool(const std::wstring&)>>> cWriters = {
        {"preset", [&](const std::wstring& strFile) { return cRav.vWritePresetFile(strFile); }},
        {"library", [&](const std::wstring& strFile) { return cRav.vWriteLibraryFile(strFile); }},
        {"locked preset", [&](const std::wstring& strFile)
         { return cRav.vWriteLockedPresetFile(strFile, cRav.m_cProcObjs, cRav.m_cMemoryInfo, "secret"); }},
        {"output channel", [&](const std::wstring& strFile) { return cRav.vWriteOutputChannelFile(6, strFile); }},
    };
    const ByteVector vecOld = {'o', 'l', 'd'};
    for (const auto& [pchName, fnWrite] : cWriters)
    {
        // The old content is put there first; a writer that opened the file before checking the
        // settings would have emptied it.
        const std::wstring strFile = strPath(std::string("refused.") + pchName, vecOld);
        EXPECT_FALSE(fnWrite(strFile)) << pchName;
        EXPECT_EQ(vecReadFile(m_strFolder + "/refused." + pchName), vecOld) << pchName;
    }
    // Once the values are back in range every writer writes.
    vPutUnheld(cRav.m_cProcObjs.m_acCompressor[1], RATIO_IN_SLOT, 16);
    // 16 and 100 are the very ends of the ranges, so this also shows that the limits themselves
    // are allowed.
    vPutUnheld(cRav.cEditPresetImage(1).m_acCompressor[1], RATIO_IN_SLOT, 16);
    vPutUnheld(cRav.m_cProcObjs.m_acLimiter[2], ATTACK_IN_SLOT, 100);
    for (const auto& [pchName, fnWrite] : cWriters)
    {
        // No bytes are given, so the old file is still there and has to be replaced by the writer.
        EXPECT_TRUE(fnWrite(strPath(std::string("refused.") + pchName))) << pchName;
        EXPECT_NE(vecReadFile(m_strFolder + "/refused." + pchName), vecOld) << pchName;
    }
    // Nothing cleared the alerts on the way, so the refusals too were reported by the return value
    // alone.
    EXPECT_TRUE(vecAlerts().empty());
}

TEST_F(CRavDeviceFilesTest, AnOutputChannelFileCutAtAnyLengthIsRefused)
{
    CRavDevice& cRav = cAddRav();
    const ByteVector vecFile = vecOutputChannelFile();
    // Taken once before the loop, so a small change left by one length would still show at the
    // next.
    const ByteVector vecBefore = vecSettings(cRav);
    // The full length is left out, because that file loads.
    for (size_t ulLength = 0; ulLength < vecFile.size(); ++ulLength)
    {
        // Cleared each time so that exactly one alert per cut can be demanded.
        m_cServices.cWindow().m_cAlerts.clear();
        cRav.vReadOutputChannelFile(5, strPath("cut.ravopc", ByteVector(vecFile.begin(), vecFile.begin() + ulLength)));
        ASSERT_EQ(vecSettings(cRav), vecBefore) << ulLength;
        ASSERT_EQ(vecAlerts().size(), 1u) << ulLength;
    }
}

TEST_F(CRavDeviceFilesTest, AnOutputChannelFileFillsTheLinkedOutputsAndHoldsTheCopiesSlopesAt96k)
{
    CRavDevice& cRav = cAddRav();
    cRav.m_cMemoryInfo.ulSampleRate = 96000;
    // 0x4A has bits 1, 3 and 6 set, which are the three outputs of this loop, channels 5, 7 and
    // 10. Each of them gets the same mask, so the link holds from whichever side it is followed.
    for (uint32_t ulOutput : {1u, 3u, 6u})
        cRav.m_cMemoryInfo.ucLinkMasks[4 + ulOutput] = 0x4A;
    // The file is read for channel 7 and spreads from there. Its filter types, 110 and 211, lie
    // beyond what is kept at 96 kHz, so they are expected back as 108 and 208.
    cRav.vReadOutputChannelFile(7, strPath("in.ravopc", vecOutputChannelFile(1, 110, 211)));
    ASSERT_TRUE(vecAlerts().empty());
    // Asks the core for the value as a control would, so the test sees what the editor would show.
    const auto fnType = [&](uint32_t ulChannel, int32_t lIndex)
    { return m_cCore.cGetControlValue(cQuery(cRav, static_cast<int32_t>(ulChannel), 3, 4, lIndex)).m_lValue; };
    const auto fnDelay = [&](uint32_t ulChannel)
    { return m_cCore.cGetControlValue(cQuery(cRav, static_cast<int32_t>(ulChannel), 2, 0)).m_lValue; };
    // Output 2 (channel 5) reads the file, outputs 4 and 7 are copies; the slope limit of a copy reaches the
    // outputs linked with it.
    for (uint32_t ulChannel : {5u, 7u, 10u})
    {
        EXPECT_EQ(fnType(ulChannel, 8), 108) << ulChannel;
        EXPECT_EQ(fnType(ulChannel, 9), 208) << ulChannel;
    }
    for (uint32_t ulChannel : {5u, 7u, 10u})
        EXPECT_EQ(fnDelay(ulChannel), FILE_DELAY) << ulChannel;
    // Channel 4 is output bit 0, which the mask lacks, so it keeps its own delay.
    EXPECT_NE(fnDelay(4), FILE_DELAY);
    // One message for each of the three linked outputs.
    EXPECT_EQ(vecQueuedIDs(cRav).size(), 3u);
}

TEST_F(CRavDeviceFilesTest, ALockedPresetLoadsUnlockedOnlyWithItsPassword)
{
    CRavDevice& cRav = cAddRav();
    const std::wstring strFile = strPath("in.ravlpre", vecLockedPresetFile("c2VjcmV0", 0x81));
    const ByteVector vecBefore = vecSettings(cRav);
    // The answer is laid ready before the load, which then asks for it. It differs from the
    // password in one capital letter, so upper and lower case must count.
    m_cServices.cWindow().vAnswerPasswordDialog({true, "Secret"});
    EXPECT_FALSE(cRav.bLoadRavLockedPresetFile(strFile));
    EXPECT_EQ(vecAlerts(), std::vector<std::string>{"Load Failed - Password incorrect"});
    // The first part false means the dialog was cancelled; the load fails then as well.
    m_cServices.cWindow().vAnswerPasswordDialog({false, ""});
    EXPECT_FALSE(cRav.bLoadRavLockedPresetFile(strFile));
    // One comparison covers both failed attempts.
    EXPECT_EQ(vecSettings(cRav), vecBefore);

    m_cServices.cWindow().vAnswerPasswordDialog({true, "secret"});
    EXPECT_TRUE(cRav.bLoadRavLockedPresetFile(strFile));
    // The locks in the file are taken off once the password fits, unlike with
    // vReadLockedPresetFile, which keeps them.
    EXPECT_FALSE(cRav.m_cProcObjs.bHasLockedParameters());
    EXPECT_EQ(std::string(cRav.m_cMemoryInfo.ucName), "Stage");
}

TEST_F(CRavDeviceFilesTest, SavingWithShiftRefusesToLockAPresetThatCarriesLocksAgain)
{
    CRavDevice& cRav = cAddRav();
    // Brings locks into the current settings, the state that must block a second locking.
    cRav.vReadLockedPresetFile(strPath("in.ravlpre", vecLockedPresetFile("c2VjcmV0", 0x81)));
    m_cServices.cWindow().m_bShiftKeyDown = true;
    // Command 24 is the save command; with Shift held it leads to a locked preset.
    vDispatch(cEdit(cRav, -1, 0, 24, 0, 0, VALUE_FLAG, 1));
    m_cServices.cQueue().ulRunPending();
    m_cServices.cWindow().m_bShiftKeyDown = false;
    EXPECT_EQ(vecAlerts(), std::vector<std::string>{"Cannot re-lock a preset with locked parameters"});
    // The refusal comes before any file name is asked for.
    EXPECT_TRUE(m_cServices.cWindow().m_cSavePanels.empty());
}

TEST_F(CRavDeviceFilesTest, SavingWithShiftWritesTheLocksAndPasswordChosenOnCopiesOfTheSettings)
{
    CRavDevice& cRav = cAddRav();
    cRav.vReadPresetFile(strPath("in.ravpre", vecPresetFile()));
    // The answers for both dialogs have to be in place before the save is sent. The function works
    // on the editor as a user would, then confirms with a password.
    m_cServices.cWindow().vAnswerLockedPresetDialog(
        [](CLockedPresetEditor& cEditor)
        {
            cEditor.vSetLock(CLockedPresetEditor::ELock::LIMITER, true);
            return CLockedPresetAnswer{true, "secret"};
        });
    const std::wstring strFile = strPath("out.ravlpre");
    m_cServices.cWindow().vAnswerSavePanel(strFile);
    m_cServices.cWindow().m_bShiftKeyDown = true;
    vDispatch(cEdit(cRav, -1, 0, 24, 0, 0, VALUE_FLAG, 1));
    // Shift is released before the queue runs, so it must be noted when the command arrives, not
    // when the saving is carried out.
    m_cServices.cWindow().m_bShiftKeyDown = false;
    m_cServices.cQueue().ulRunPending();
    // Checked before the panel's file types are read by index.
    ASSERT_EQ(m_cServices.cWindow().m_cSavePanels.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cSavePanels[0].cFileTypes, std::vector<std::string>{"ravlpre"});
    // The device's own settings stay unlocked; the file holds version 1, the Base64 password and the locks.
    EXPECT_FALSE(cRav.m_cProcObjs.bHasLockedParameters());
    const ByteVector vecFile = vecReadFile(m_strFolder + "/out.ravlpre");
    // Four words and eight characters, 24 bytes; the word 8 is the length of the Base64 text, not
    // of the password's six letters.
    const ByteVector vecHead = CByteBuilder().cAddInt32(2).cAddInt32(1).cAddInt32(1).cAddInt32(8).cAddChars("c2VjcmV0");
    // Guards the slice in the next check against a file shorter than the head.
    ASSERT_GE(vecFile.size(), vecHead.size());
    EXPECT_EQ(ByteVector(vecFile.begin(), vecFile.begin() + static_cast<std::ptrdiff_t>(vecHead.size())), vecHead);

    // Reading the file back shows the locks as stored. The lock was set once, and it is on the
    // first output's limiter but not on the second's.
    cRav.vReadLockedPresetFile(strFile);
    EXPECT_NE(cRav.m_cProcObjs.m_acLimiter[0].ucGetLockByte(), 0);
    EXPECT_EQ(cRav.m_cProcObjs.m_acLimiter[1].ucGetLockByte(), 0);
    EXPECT_EQ(std::string(cRav.m_cMemoryInfo.ucName), "Stage");
}
