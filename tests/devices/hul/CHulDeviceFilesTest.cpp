/*
 * Saves Hul settings through the device's own writers, compares the bytes with a layout put
 * together by hand, then loads files into fresh devices. The kinds covered are the library, the
 * preset, the locked preset and the output channel file, and one test reads a stored document as
 * well. After a load the tests look at three things: the settings, the alerts the window collected
 * and the messages waiting in the device's queue. Several tests damage a copy of good bytes and
 * expect the load to leave the device as it was. Nothing here answers a queued message, so the
 * queue shows just what the load itself asked for.
 */
#include "core/CFileSystemPath.h"
#include "devices/CommsMessageIDs.h"
#include "devices/SettingsImageFixture.h"
#include "devices/hul/HulDeviceFixture.h"
#include "support/TestEnvironment.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Adds a working folder and byte-level file helpers to the device fixture. The device takes wide
// paths while the streams take UTF-8, so the helpers convert between the two.
class CHulDeviceFilesTest : public CHulDeviceFixture
{
protected:
    std::wstring strPath(const std::string& strName) const { return strUtf8ToWide(m_strFolder + "/" + strName); }
    // Gives an empty vector when the file cannot be opened, so a missing file shows up as a failed
    // comparison with the expected bytes and not as an error here.
    static ByteVector vecRead(const std::wstring& strFile)
    {
        std::ifstream cIn(strWideToUtf8(strFile), std::ios::binary);
        return ByteVector(std::istreambuf_iterator<char>(cIn), {});
    }
    // Replaces whatever the file held before. The stream is a temporary, so it is flushed and
    // closed at the end of the statement and a load on the next line sees the whole content.
    static void vWrite(const std::wstring& strFile, const ByteVector& vecBytes)
    {
        std::ofstream(strWideToUtf8(strFile), std::ios::binary)
            .write(reinterpret_cast<const char*>(vecBytes.data()), static_cast<std::streamsize>(vecBytes.size()));
    }
    // A memory information record in its archive form.
    static ByteVector vecInfoRecord(HulDeviceMemoryInfo cInfo)
    {
        // The record comes by value, so serialising works on a copy and cannot alter the device's
        // own record.
        return vecStoreRecord(vSerialiseHulDeviceMemoryInfo, cInfo);
    }
    // The order of the queue is kept, so a comparison checks the sequence of messages and not just
    // which ones are there.
    static std::vector<uint32_t> vecIDs(const CHulDevice& cDevice)
    {
        std::vector<uint32_t> vecOut;
        for (const Queued& cMessage : vecQueued(cDevice))
            vecOut.push_back(cMessage.ulID);
        return vecOut;
    }

    std::string m_strFolder = strMakeTestFolder("hul-files");
};
} // namespace

// The file is two words (2, then the version 1), 50 flag bytes and 25 pairs of memory information
// and image. There are twice as many flags as presets, which is why slot index 40 can be flagged
// in the file without having any data there.
TEST_F(CHulDeviceFilesTest, ALibraryHoldsTheFlagsAndTwentyFivePresetsAndSendsThemOnLoading)
{
    CHulDevice& cSource = cAddHul();
    cSource.m_abPresetStored[0] = 1;
    cSource.m_abPresetStored[2] = 1;
    cSource.m_abPresetStored[40] = 1;
    std::strcpy(cSource.m_acPresetMemoryInfo[2].ucName, "Three");
    vSetValue(cSource.m_cPresetImages[2].m_acDelay[3], 0, 1234);
    cSource.vSaveLibraryFile(strPath("presets.Hullib"));
    const ByteVector vecFile = vecRead(strPath("presets.Hullib"));
    ByteVector vecFlags(50, 0);
    vecFlags[0] = vecFlags[2] = vecFlags[40] = 1;
    CByteBuilder cExpected;
    cExpected.cAddInt32(2).cAddInt32(1).cAddBytes(vecFlags);
    // All 25 slots are written, flagged or not, so the length of a library does not depend on how
    // many presets are stored.
    for (uint32_t ulSlot = 0; ulSlot < 25; ++ulSlot)
        cExpected.cAddBytes(vecInfoRecord(cSource.m_acPresetMemoryInfo[ulSlot]))
            .cAddBytes(vecStoreImage(cSource.m_cPresetImages[ulSlot]));
    EXPECT_EQ(vecFile, ByteVector(cExpected));

    CHulDevice& cCopy = cAddHul();
    ASSERT_TRUE(cCopy.bLoadLibraryFile(strPath("presets.Hullib")));
    EXPECT_STREQ(cCopy.m_acPresetMemoryInfo[2].ucName, "Three");
    EXPECT_EQ(lValueOf(cCopy.m_cPresetImages[2].m_acDelay[3], 0), 1234);
    // Slot 41's flag lies beyond the 25 presets the file carries: not taken.
    EXPECT_EQ(cCopy.m_abPresetStored[40], 0);
    // Two flagged presets of the first 25: the upload counts four sections.
    EXPECT_EQ(cCopy.m_ulLoadSteps, 4u);
    // Nothing has been acknowledged yet: loading only queues the upload.
    EXPECT_EQ(cCopy.m_ulLoadStepsDone, 0u);
    // Memory information and both sections of presets 1 and 3, and a delete of every other slot.
    std::vector<uint32_t> vecExpected = {125, 126, 126, 116, 125, 126, 126};
    // The list above covers slot indexes 0 to 2: preset 1 is sent, index 1 is deleted and preset 3
    // is sent. Indexes 3 to 24 remain, which makes 22 more deletes and 29 messages in all.
    vecExpected.insert(vecExpected.end(), 22, 116);
    EXPECT_EQ(vecIDs(cCopy), vecExpected);
    const std::vector<Queued> vecMessages = vecQueued(cCopy);
    // A delete names its slot from zero, so the first one carries 1 and the last one 24. The
    // memory information checked below counts from one: the preset at index 2 goes out as 3.
    EXPECT_EQ(vecMessages[3].vecPayload, ByteVector(CByteBuilder().cAddInt32(1)));
    EXPECT_EQ(vecMessages.back().vecPayload, ByteVector(CByteBuilder().cAddInt32(24)));
    EXPECT_EQ(ByteVector(vecMessages[4].vecPayload.begin(), vecMessages[4].vecPayload.begin() + 4),
              ByteVector(CByteBuilder().cAddInt32(3)));
}

TEST_F(CHulDeviceFilesTest, ALibraryWithoutPresetsAnotherVersionOrCutShortChangesNothing)
{
    CHulDevice& cSource = cAddHul();
    cSource.m_abPresetStored[1] = 1;
    cSource.vSaveLibraryFile(strPath("one.Hullib"));
    const ByteVector vecGood = vecRead(strPath("one.Hullib"));
    ByteVector vecEmpty = vecGood;
    // The flags start at byte 8, behind the two header words, so this clears the only flag set,
    // that of slot index 1.
    vecEmpty[8 + 1] = 0;
    ByteVector vecOther = vecGood;
    // Byte 4 is the lowest byte of the second header word, the file version, which goes from 1 to
    // 2.
    vecOther[4] = 2;
    // What the user is told: nothing for a library without presets, as in every family.
    struct CCase
    {
        const char* pchName;
        ByteVector vecBytes;
        std::vector<std::string> vecAlerts;
    };
    // The lengths are chosen by where the file ends. One byte less leaves the last image
    // incomplete, 58 bytes are exactly the header and flags (4 + 4 + 50) with no preset behind
    // them, and 20 bytes stop after the twelfth flag.
    const std::vector<CCase> vecCases = {
        {"no presets", vecEmpty, {}},
        {"version 2", vecOther, {"Load Failed - Unrecognised file version"}},
        {"cut short", ByteVector(vecGood.begin(), vecGood.end() - 1), {"Load Failed - Library file corrupt"}},
        {"flags only", ByteVector(vecGood.begin(), vecGood.begin() + 58), {"Load Failed - Library file corrupt"}},
        {"flags cut", ByteVector(vecGood.begin(), vecGood.begin() + 20), {"Load Failed - Library file corrupt"}},
    };
    for (const CCase& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CHulDevice& cDevice = cAddHul();
        // Marks that a partial load would destroy: the file has no flag at index 7 and another
        // name at index 1. Both must survive, so the reader has to check the whole file before it
        // changes the device.
        cDevice.m_abPresetStored[7] = 1;
        std::strcpy(cDevice.m_acPresetMemoryInfo[1].ucName, "Kept");
        vWrite(strPath("damaged.Hullib"), cCase.vecBytes);
        EXPECT_FALSE(cDevice.bLoadLibraryFile(strPath("damaged.Hullib")));
        // Taking the texts also empties the window's list. The window is shared by all cases, so
        // without that a later case would see the alerts of the ones before it.
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), cCase.vecAlerts);
        EXPECT_EQ(cDevice.m_abPresetStored[7], 1);
        EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[1].ucName, "Kept");
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    }
}

TEST_F(CHulDeviceFilesTest, APresetFileRestoresTheCurrentSettingsAndACorruptOneIsRefused)
{
    CHulDevice& cSource = cAddHul();
    cSource.m_cMemoryInfo.ulSampleRate = 48000;
    cSource.m_cMemoryInfo.ucLinkMasks[4] = 3;
    vSetValue(cSource.m_cProcObjs.m_acChannelGain[5], 0, -2100);
    cSource.vSavePresetFile(strPath("show.wempre"));
    const ByteVector vecFile = vecRead(strPath("show.wempre"));
    EXPECT_EQ(vecFile, ByteVector(CByteBuilder()
                                      .cAddInt32(2)
                                      .cAddBytes(vecInfoRecord(cSource.m_cMemoryInfo))
                                      .cAddBytes(vecStoreImage(cSource.m_cProcObjs))));

    CHulDevice& cCopy = cAddHul();
    // The high bit marks the preset as modified and the rest is its number, so this is a modified
    // preset 5. Loading a file must replace both parts, giving 255.
    cCopy.m_cDeviceInfo.ucCurrentPreset = 0x85;
    cCopy.vLoadPresetFile(strPath("show.wempre"));
    EXPECT_EQ(vecSettings(cCopy), vecSettings(cSource));
    // No preset is current, rather than the first slot: the panel names none.
    EXPECT_EQ(cCopy.m_cDeviceInfo.ucCurrentPreset, 255);
    EXPECT_EQ(cCopy.cGetParameter(cQuery(cCopy, -1, 0, 18)).m_strText.strGetString(), "");
    EXPECT_EQ(vecIDs(cCopy), (std::vector<uint32_t>{125, 126, 126}));

    // The first gain's level, behind the archive word, the memory information, the image's and the gain's
    // version words, far out of range.
    ByteVector vecCorrupt = vecFile;
    // Each 4 is one 32-bit word. The size of the information record is measured and not written as
    // a number, so the offset follows a change of that record.
    const size_t ulLevelAt = 4 + vecInfoRecord(cSource.m_cMemoryInfo).size() + 4 + 4;
    // Sets the top byte of a little-endian level that was 0, which turns it into 0x40000000, or
    // 1073741824.
    vecCorrupt[ulLevelAt + 3] = 0x40;
    vWrite(strPath("corrupt.wempre"), vecCorrupt);
    CHulDevice& cRefusing = cAddHul();
    const ByteVector vecBefore = vecSettings(cRefusing);
    // Both files go to the same device, one with a bad value and one three bytes short. The
    // settings and the queue must be untouched after each.
    for (const ByteVector& vecBytes : {vecCorrupt, ByteVector(vecFile.begin(), vecFile.end() - 3)})
    {
        vWrite(strPath("corrupt.wempre"), vecBytes);
        cRefusing.vLoadPresetFile(strPath("corrupt.wempre"));
        EXPECT_EQ(vecSettings(cRefusing), vecBefore);
        EXPECT_TRUE(cRefusing.m_cMessageQueue.empty());
    }
    // The alerts have not been cleared since the test began, so two also means that the good load
    // above raised none.
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 2u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative, "Load Failed - Settings file corrupt");
}

TEST_F(CHulDeviceFilesTest, ALockedPresetKeepsItsLocksUnlessOpenedWithItsPassword)
{
    CHulDevice& cSource = cAddHul();
    // The lock is set on a copy. The source's own settings stay unlocked, and the file must take
    // its content from the image passed in.
    auto pcLocked = std::make_unique<HulProcObjs>(cSource.m_cProcObjs);
    // Parameter 6 holds the lock bits of the gain; a single bit is enough for bHasLockedParameters
    // to answer true.
    vSetValue(pcLocked->m_acChannelGain[2], 6, 0x01);
    HulDeviceMemoryInfo cInfo = cSource.m_cMemoryInfo;
    cSource.vSaveLockedPresetFile(strPath("locked.wemlpre"), *pcLocked, cInfo, "pass");
    const ByteVector vecFile = vecRead(strPath("locked.wemlpre"));
    // "pass" in Base64 is "cGFzcw==".
    EXPECT_EQ(ByteVector(vecFile.begin(), vecFile.begin() + 24),
              ByteVector(CByteBuilder().cAddInt32(2).cAddInt32(1).cAddInt32(1).cAddInt32(8).cAddChars("cGFzcw==")));

    CHulDevice& cPlain = cAddHul();
    cPlain.vLoadLockedPresetFile(strPath("locked.wemlpre"));
    EXPECT_TRUE(cPlain.m_cProcObjs.bHasLockedParameters());

    // The expected outcome for one answer to the password dialog. A null alert means that the user
    // is told nothing, which applies to success and to cancelling alike.
    struct Case
    {
        const char* pchName;
        CPasswordDialogAnswer cAnswer;
        int32_t lResult;
        const char* pchAlert;
    };
    for (const Case& cCase : {Case{"right", {true, "pass"}, 1, nullptr},
                              Case{"wrong", {true, "word"}, 0, "Load Failed - Password incorrect"},
                              Case{"cancelled", {false, ""}, 0, nullptr}})
    {
        CHulDevice& cDevice = cAddHul();
        // A level of -300 tells the outcomes apart. The file holds 0 for this channel, so 0
        // afterwards means the file was taken and -300 means the device kept its own settings.
        vSetValue(cDevice.m_cProcObjs.m_acChannelGain[0], 0, -300);
        // The window outlives each device, so alerts of the previous case have to go before this
        // one is counted.
        m_cServices.cWindow().m_cAlerts.clear();
        m_cServices.cWindow().vAnswerPasswordDialog(cCase.cAnswer);
        EXPECT_EQ(lLoadHulLockedPresetWithPassword(cDevice, strPath("locked.wemlpre")), cCase.lResult) << cCase.pchName;
        EXPECT_FALSE(cDevice.m_cProcObjs.bHasLockedParameters()) << cCase.pchName;
        EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acChannelGain[0], 0), cCase.lResult == 1 ? 0 : -300) << cCase.pchName;
        EXPECT_EQ(m_cServices.cWindow().m_cAlerts.size(), cCase.pchAlert != nullptr ? 1u : 0u) << cCase.pchName;
        if (cCase.pchAlert != nullptr && !m_cServices.cWindow().m_cAlerts.empty())
        {
            EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative, cCase.pchAlert);
        }
    }
    // A changed version word is refused with its own text. No new password answer is given for
    // this load.
    ByteVector vecOther = vecFile;
    vecOther[4] = 2;
    vWrite(strPath("other.wemlpre"), vecOther);
    m_cServices.cWindow().m_cAlerts.clear();
    CHulDevice& cDevice = cAddHul();
    EXPECT_EQ(lLoadHulLockedPresetWithPassword(cDevice, strPath("other.wemlpre")), 0);
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative, "Load Failed - Unrecognised file version");
}

// Channel 2 is the first output, as 0 and 1 are the inputs. Gains and delays are indexed by
// channel, but limiters, output EQ and crossovers by output, so channel 2 uses index 2 in the
// former and 0 in the latter.
TEST_F(CHulDeviceFilesTest, AnOutputChannelFileReachesTheOutputsLinkedWithItsChannel)
{
    CHulDevice& cSource = cAddHul(HUL_2_OUTPUTS);
    vSetValue(cSource.m_cProcObjs.m_acChannelGain[2], 0, -600);
    vSetValue(cSource.m_cProcObjs.m_acOutputEQ[0][7], 2, 30000);
    cSource.vSaveOutputChannelFile(2, strPath("out.qebopc"));
    const HulProcObjs& cImage = cSource.m_cProcObjs;
    CXPArchive cBlocks;
    // Takes the block by value, so serialising has a copy to work on although the image is const.
    // The order of the calls below is the order of the blocks in the file, and the comparison
    // fails if two are swapped.
    auto fnAdd = [&cBlocks](auto cBlock) { cBlock.vSerialise(cBlocks); };
    fnAdd(cImage.m_acChannelGain[2]);
    fnAdd(cImage.m_acDelay[2]);
    fnAdd(cImage.m_acLimiter[0]);
    for (const CFilterObj& cBand : cImage.m_acOutputEQ[0])
        fnAdd(cBand);
    fnAdd(cImage.m_acHighPass[0]);
    fnAdd(cImage.m_acLowPass[0]);
    EXPECT_EQ(vecRead(strPath("out.qebopc")),
              ByteVector(CByteBuilder().cAddInt32(2).cAddInt32(1).cAddBytes(vecStoredRecord(cBlocks))));

    CHulDevice& cDevice = cAddHul();
    // Entries 4 to 7 of the link masks belong to the outputs, with one bit per output. 0x03 in
    // entries 4 and 5 links outputs 1 and 2, which are channels 2 and 3.
    cDevice.m_cMemoryInfo.ucLinkMasks[4] = 0x03;
    cDevice.m_cMemoryInfo.ucLinkMasks[5] = 0x03;
    cDevice.vLoadOutputChannelFile(2, strPath("out.qebopc"));
    for (uint32_t ulSlot : {0u, 1u})
    {
        EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acChannelGain[2 + ulSlot], 0), -600) << ulSlot;
        EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acOutputEQ[ulSlot][7], 2), 30000) << ulSlot;
    }
    // Channel 4 is not in the link group and keeps its default. The two outputs that did change go
    // out together in a single message.
    EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acChannelGain[4], 0), 0);
    EXPECT_EQ(vecIDs(cDevice), std::vector<uint32_t>{126});

    // A file cut short is refused with the text every family's output channel reader gives, and changes nothing.
    const ByteVector vecWhole = vecRead(strPath("out.qebopc"));
    // Six bytes end inside the second header word, and five bytes less than the whole end inside
    // the stored blocks. The cut is therefore tried both before and after the header is complete.
    for (const size_t ulKept : {size_t{6}, vecWhole.size() - 5})
    {
        SCOPED_TRACE(ulKept);
        vWrite(strPath("cut.qebopc"), ByteVector(vecWhole.begin(), vecWhole.begin() + static_cast<long>(ulKept)));
        CHulDevice& cCut = cAddHul();
        const ByteVector vecBefore = vecStoreImage(cCut.m_cProcObjs);
        cCut.vLoadOutputChannelFile(2, strPath("cut.qebopc"));
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
                  std::vector<std::string>{"Load Failed - Settings file corrupt"});
        EXPECT_EQ(vecStoreImage(cCut.m_cProcObjs), vecBefore);
        EXPECT_TRUE(cCut.m_cMessageQueue.empty());
    }
}

// Settings out of range would make a file every Hul reader refuses: no writer writes them, and the file there before
// stays as it was.
TEST_F(CHulDeviceFilesTest, NoWriterSavesSettingsOutOfRange)
{
    CHulDevice& cSource = cAddHul();
    // A limiter attack of 1 (range 100 to 100000) in output 1, now and in stored preset 1.
    vPutUnheld(cSource.m_cProcObjs.m_acLimiter[0], 4, 1);
    cSource.m_abPresetStored[0] = 1;
    cSource.m_cPresetImages[0] = cSource.m_cProcObjs;
    // The save functions below hold references to this image and to the information record, so
    // both have to live until the last case has run.
    auto pcLocked = std::make_unique<HulProcObjs>(cSource.m_cProcObjs);
    HulDeviceMemoryInfo cInfo = cSource.m_cMemoryInfo;
    struct Case
    {
        const char* pchName;
        std::function<bool(const std::wstring&)> fnSave;
    };
    const std::vector<Case> vecCases = {
        {"kept.wempre", [&](const std::wstring& strFile) { return cSource.vSavePresetFile(strFile); }},
        {"kept.wemlpre",
         [&](const std::wstring& strFile) { return cSource.vSaveLockedPresetFile(strFile, *pcLocked, cInfo, "pw"); }},
        {"kept.qebopc", [&](const std::wstring& strFile) { return cSource.vSaveOutputChannelFile(2, strFile); }},
        {"kept.Hullib", [&](const std::wstring& strFile) { return cSource.vSaveLibraryFile(strFile); }},
    };
    // Opening a file for writing empties it, so finding these three bytes again shows that a
    // writer checks the settings before it touches the file.
    const ByteVector vecOld = {'o', 'l', 'd'};
    for (const Case& cCase : vecCases)
    {
        vWrite(strPath(cCase.pchName), vecOld);
        EXPECT_FALSE(cCase.fnSave(strPath(cCase.pchName))) << cCase.pchName;
        EXPECT_EQ(vecRead(strPath(cCase.pchName)), vecOld) << cCase.pchName;
    }
}

// An earlier build saved what units reported as it came: a library, an output channel file and a document holding a
// compressor ratio of 40 (range 1 to 16) and a limiter attack of 1 (100 to 100000) load with both held.
TEST_F(CHulDeviceFilesTest, ALibraryAnOutputChannelFileAndADocumentOutOfRangeLoadHeld)
{
    CHulDevice& cSource = cAddHul();
    auto pcImage = std::make_unique<HulProcObjs>(cSource.m_cProcObjs);
    // The compressor belongs to input B and the limiter to output 1. The output channel file
    // carries no compressor, so only the limiter is checked for it at the end.
    vSetValue(pcImage->m_acCompressor[1], 1, 40);
    vSetValue(pcImage->m_acLimiter[0], 1, 1);
    cSource.m_abPresetStored[4] = 1;
    cSource.m_cPresetImages[4] = *pcImage;

    // The library is put together by hand because vSaveLibraryFile refuses settings out of range
    // and would write no file.
    CByteBuilder cLibrary;
    ByteVector vecFlags(50, 0);
    vecFlags[4] = 1;
    cLibrary.cAddInt32(2).cAddInt32(1).cAddBytes(vecFlags);
    for (uint32_t ulSlot = 0; ulSlot < 25; ++ulSlot)
        cLibrary.cAddBytes(vecInfoRecord(cSource.m_acPresetMemoryInfo[ulSlot]))
            .cAddBytes(vecStoreImage(cSource.m_cPresetImages[ulSlot]));
    vWrite(strPath("old.Hullib"), cLibrary);
    CHulDevice& cFromLibrary = cAddHul();
    ASSERT_TRUE(cFromLibrary.bLoadLibraryFile(strPath("old.Hullib")));

    // Output 1's file: gain, delay, limiter, EQ bands and crossovers.
    CXPArchive cBlocks;
    pcImage->m_acChannelGain[2].vSerialise(cBlocks);
    pcImage->m_acDelay[2].vSerialise(cBlocks);
    pcImage->m_acLimiter[0].vSerialise(cBlocks);
    for (CFilterObj& cBand : pcImage->m_acOutputEQ[0])
        cBand.vSerialise(cBlocks);
    pcImage->m_acHighPass[0].vSerialise(cBlocks);
    pcImage->m_acLowPass[0].vSerialise(cBlocks);
    vWrite(strPath("old.qebopc"), CByteBuilder().cAddInt32(2).cAddInt32(1).cAddBytes(vecStoredRecord(cBlocks)));
    CHulDevice& cFromChannel = cAddHul();
    cFromChannel.vLoadOutputChannelFile(2, strPath("old.qebopc"));

    CHulDevice& cFromDocument = cAddHul();
    // The document is stored from the whole source device, so it carries the flag and the bad
    // image of preset 5 with it.
    CLoadArchive cDocument(vecStored(cSource));
    cFromDocument.vSerialise(*cDocument);
    ASSERT_TRUE(cDocument->bIsGood());

    const HulProcObjs& cLibraryPreset = std::as_const(cFromLibrary.m_cPresetImages)[4];
    const HulProcObjs& cDocumentPreset = std::as_const(cFromDocument.m_cPresetImages)[4];
    // Each value is held at the nearer end of its range: a ratio of 40 becomes 16 and an attack of
    // 1 becomes 100. The rest of the image must be valid too, as an image left invalid could not
    // be saved again.
    for (const HulProcObjs* pcLoaded : {&cLibraryPreset, &cDocumentPreset})
    {
        EXPECT_EQ(lValueOf(pcLoaded->m_acCompressor[1], 1), 16);
        EXPECT_EQ(lValueOf(pcLoaded->m_acLimiter[0], 1), 100);
        EXPECT_TRUE(pcLoaded->bIsValid());
    }
    EXPECT_EQ(lValueOf(cFromChannel.m_cProcObjs.m_acLimiter[0], 1), 100);
    EXPECT_TRUE(cFromChannel.m_cProcObjs.bIsValid());
}
