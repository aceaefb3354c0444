/*
 * Tests reading and writing the Tarsk's four kinds of file: preset, library, locked preset and
 * output channel. The helpers build each file byte by byte from its layout, independently of the
 * device's writer, so reading one and writing it back checks both directions. A successful read
 * shows in the settings and in the messages queued for the unit. A refused read must show one
 * alert and leave settings, stored presets and queue as they were.
 */
#include "devices/CommsMessageIDs.h"
#include "devices/DeviceCommandCases.h"
#include "devices/TarskImageFixture.h"
#include "devices/TestFileFolder.h"
#include "devices/tarsk/TarskDeviceFixture.h"

#include <fstream>
#include <iterator>
#include <map>

namespace
{
// A memory-information record as its layout gives it: version 1, the name, output names "Out 1" to "Out 16", the
// sample rate, three zero words, the memory version, the naming byte, two zero bytes, the three masks of each
// output (own bit, 0x100 + output, 0x200 + output) and 44 reserved bytes.
ByteVector vecMemoryInfo(const std::string& strName)
{
    CByteBuilder cBytes;
    // The name is padded with zeros to 64 bytes, so "Stage" gets 59. A name longer than 64 would
    // make the unsigned subtraction wrap to a huge count.
    cBytes.cAddInt32(1).cAddChars(strName).cAddRepeated(64 - strName.size(), 0);
    for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
    {
        // Output names fill 12 bytes in the same way: "Out 16" is followed by six zeros.
        const std::string strOutput = "Out " + std::to_string(ulOutput + 1);
        cBytes.cAddChars(strOutput).cAddRepeated(12 - strOutput.size(), 0);
    }
    // With the names, these 20 bytes, 192 bytes of masks and the reserved tail, the record comes
    // to 516 bytes.
    cBytes.cAddInt32(96000).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddBytes({2, 1, 0, 0});
    // The three words differ from one another and between outputs, for example 8, 0x103 and 0x203
    // for output 3, so swapped fields would show in a byte comparison.
    for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
        cBytes.cAddInt32(1 << ulOutput).cAddInt32(0x100 + ulOutput).cAddInt32(0x200 + ulOutput);
    return cBytes.cAddRepeated(44, 0);
}

// A record whose first EQ band holds a bypass byte of 2, which no band takes.
ByteVector vecBrokenImage()
{
    ByteVector vecImage = cTarskRecord(false).vecBytes();
    // The offset works out as 4 + 16 * 31 + 20 = 520. It skips the leading word and 31 bytes for
    // each of sixteen outputs, then goes 20 bytes into the first band. It has to follow any change
    // to the blocks before the bands.
    vecImage.at(4 + 16 * (18 + 13) + 20) = 2;
    return vecImage;
}

// The lock byte is passed on to the record; the default of 0 builds a preset without locks.
ByteVector vecPresetFile(uint8_t ucLock = 0)
{
    return CByteBuilder()
        .cAddInt32(2)
        .cAddBytes(vecMemoryInfo("Stage"))
        .cAddBytes(cTarskRecord(false, ucLock).vecBytes());
}

// A library whose slots in vecStored are flagged; a slot may be given its own image.
ByteVector vecLibraryFile(const std::vector<uint32_t>& vecStored, int32_t lVersion = 1,
                          const std::map<uint32_t, ByteVector>& cImages = {})
{
    CByteBuilder cBytes;
    cBytes.cAddInt32(2).cAddInt32(lVersion);
    // The table has 100 flags although just 30 slots of data follow, so slot numbers in vecStored
    // should stay below 30.
    for (uint32_t ulSlot = 0; ulSlot < 100; ++ulSlot)
        cBytes.cAddByte(std::count(vecStored.begin(), vecStored.end(), ulSlot) ? 1 : 0);
    // All 30 slots are written whether flagged or not, so an unused slot takes the same room as a
    // stored one and can even hold a broken image.
    for (uint32_t ulSlot = 0; ulSlot < 30; ++ulSlot)
        cBytes.cAddBytes(vecMemoryInfo("Slot " + std::to_string(ulSlot)))
            .cAddBytes(cImages.count(ulSlot) ? cImages.at(ulSlot) : cTarskRecord(false).vecBytes());
    return cBytes;
}

// "secret" in Base64.
ByteVector vecLockedPresetFile(int32_t lVersion = 1)
{
    // After the version come a word of 1, the length 8 of the encoded password and its eight
    // characters. The memory information and the record follow, here with the lock byte 0x80.
    return CByteBuilder()
        .cAddInt32(2)
        .cAddInt32(lVersion)
        .cAddInt32(1)
        .cAddInt32(8)
        .cAddChars("c2VjcmV0")
        .cAddBytes(vecMemoryInfo("Locked"))
        .cAddBytes(cTarskRecord(false, 0x80).vecBytes());
}

// Differs from the 0 that an untouched output has, so the test can tell which outputs the file
// reached.
constexpr int32_t FILE_DELAY = 250;

// Output channel: the version, then gain, delay (250), limiter, 16 bands, high-pass, low-pass and with version 2
// the EQ gain.
ByteVector vecOutputChannelFile(int32_t lVersion)
{
    CImageFixture cBlocks(false);
    cBlocks.cWord(2).cWord(static_cast<uint32_t>(lVersion)).cGain();
    // The delay block is written out by hand to carry the known value, while the other blocks come
    // from the fixture.
    cBlocks.cBytes(CByteBuilder().cAddInt32(1).cAddInt32(FILE_DELAY).cAddInt32(0).cAddByte(0)).cLimiter();
    for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
        cBlocks.cFilter();
    cBlocks.cHighPass().cLowPass();
    // Only version 2 has this last gain. A version 3 file is therefore built without it, which
    // does not matter as it is refused for its version.
    if (lVersion == 2)
        cBlocks.cGain();
    return cBlocks.vecBytes();
}

class CTarskDeviceFilesTest : public CTarskDeviceFixture, protected CTestFileFolder
{
protected:
    CTarskDeviceFilesTest() : CTestFileFolder("tarsk-files") {}
    // The messages for one full set of settings: the memory information first, then ten data
    // blocks, eleven in all.
    static std::vector<uint32_t> vecSettingsSetIDs()
    {
        std::vector<uint32_t> vecIDs{SET_MEMORY_INFO};
        vecIDs.insert(vecIDs.end(), 10, SET_PRESET_DATA_BLOCK);
        return vecIDs;
    }
};
} // namespace

TEST_F(CTarskDeviceFilesTest, APresetFileLoadsWholeClearsThePresetAndBypassAndWritesBackByteForByte)
{
    CTarskDevice& cDevice = cAddTarsk();
    // The current preset and the bypass state start out set, so that the checks below can see them
    // cleared.
    cDevice.m_cDeviceInfo.ucCurrentPreset = 3;
    cDevice.m_aucOutputState[4] = 1;
    const ByteVector vecFileBytes = vecPresetFile();
    cDevice.vReadPresetFile(strPath("in.tarskpre", vecFileBytes));
    EXPECT_EQ(vecQueuedIDs(cDevice), vecSettingsSetIDs());
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
    EXPECT_EQ(cDevice.m_aucOutputState[4], 0);
    EXPECT_EQ(cDevice.strGetChannelName(15), CXPString("Out 16"));

    const std::wstring strOut = strPath("out.tarskpre");
    cDevice.vWritePresetFile(strOut);
    // The file must match in full, including the reserved bytes and the three masks of each
    // output, so the device has to keep fields it merely passes on.
    EXPECT_EQ(vecFile(strOut), vecFileBytes);
}

TEST_F(CTarskDeviceFilesTest, ALibraryReplacesThePresetsSendsTheStoredAndDeletesTheEmptyAndWritesBack)
{
    CTarskDevice& cDevice = cAddTarsk();
    cDevice.m_cDeviceInfo.ucCurrentPreset = 5;
    // Slot 9 has a broken image but is not flagged as stored, so the library must still load. The
    // same image in a flagged slot is refused in the next test.
    const ByteVector vecFileBytes = vecLibraryFile({2, 7}, 1, {{9, vecBrokenImage()}});
    ASSERT_TRUE(cDevice.bReadLibraryFile(strPath("in.tarsklib", vecFileBytes)));
    std::vector<uint32_t> vecExpected;
    // Messages are expected slot by slot in rising order: eleven for each of slots 2 and 7 and one
    // delete for each of the other 28, which makes 50.
    for (uint32_t ulSlot = 0; ulSlot < 30; ++ulSlot)
    {
        const std::vector<uint32_t> vecSlot =
            ulSlot == 2 || ulSlot == 7 ? vecSettingsSetIDs() : std::vector<uint32_t>{DELETE_PRESET};
        vecExpected.insert(vecExpected.end(), vecSlot.begin(), vecSlot.end());
    }
    EXPECT_EQ(vecQueuedIDs(cDevice), vecExpected);
    EXPECT_TRUE(cDevice.bIsPresetValid(7));
    EXPECT_FALSE(cDevice.bIsPresetValid(0));
    EXPECT_EQ(cDevice.strGetPresetName(7), CXPString("Slot 7"));
    // Loading a library changes the stored presets and not the live settings, so the current
    // preset stays 5. A preset file resets it to 0.
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 5);
    EXPECT_EQ(cDevice.m_ulLoadSteps, 20u);

    // A library without broken blocks writes back byte for byte.
    CTarskDevice& cOther = cAddTarsk();
    const ByteVector vecClean = vecLibraryFile({2, 7});
    ASSERT_TRUE(cOther.bReadLibraryFile(strPath("clean.tarsklib", vecClean)));
    const std::wstring strOut = strPath("out.tarsklib");
    cOther.vWriteLibraryFile(strOut);
    EXPECT_EQ(vecFile(strOut), vecClean);
    // Nothing has taken the alerts earlier in this test, so this also covers the first library
    // with its broken unused slot.
    EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());
}

TEST_F(CTarskDeviceFilesTest, DamagedOrUnknownFilesAreRefusedWholeWithTheirText)
{
    const ByteVector vecPreset = vecPresetFile();
    // The cut falls in the record at the end, so the memory information before it is still whole.
    // The device must not have applied that part when it finds the damage.
    const ByteVector vecCutPreset(vecPreset.begin(), vecPreset.end() - 30);
    struct CCase
    {
        const char* pchName;
        std::function<void(CTarskDevice&, const std::wstring&)> fnRead;
        ByteVector vecBytes;
        const char* pchAlert;
    };
    const auto fnPreset = [](CTarskDevice& cDevice, const std::wstring& strFile) { cDevice.vReadPresetFile(strFile); };
    // The library reader reports its result, so the check for false sits in the lambda; the other
    // readers are judged by their alert and the unchanged state.
    const auto fnLibrary = [](CTarskDevice& cDevice, const std::wstring& strFile)
    { EXPECT_FALSE(cDevice.bReadLibraryFile(strFile)); };
    const auto fnLocked = [](CTarskDevice& cDevice, const std::wstring& strFile)
    { cDevice.vReadLockedPresetFile(strFile); };
    const auto fnOutput = [](CTarskDevice& cDevice, const std::wstring& strFile)
    { cDevice.vReadOutputChannelFile(3, strFile); };
    const ByteVector vecOutput = vecOutputChannelFile(2);
    // Two of the cut files reuse the start of a preset file. Its first words are 2 and 1, which
    // also read as version 1 of a library or a locked preset. They therefore get past the version
    // check and fail for being too short, with the text for a corrupt file and not the one for an
    // unknown version.
    const std::vector<CCase> cCases = {
        {"preset cut short", fnPreset, vecCutPreset, "Load Failed - Settings file corrupt"},
        {"preset with a broken block", fnPreset,
         CByteBuilder().cAddInt32(2).cAddBytes(vecMemoryInfo("Stage")).cAddBytes(vecBrokenImage()),
         "Load Failed - Settings file corrupt"},
        {"library with a broken stored slot", fnLibrary, vecLibraryFile({9}, 1, {{9, vecBrokenImage()}}),
         "Load Failed - Library file corrupt"},
        {"library cut short", fnLibrary, ByteVector(vecPreset.begin(), vecPreset.begin() + 60),
         "Load Failed - Library file corrupt"},
        {"library of another version", fnLibrary, vecLibraryFile({1}, 2), "Load Failed - Unrecognised file version"},
        {"locked preset of another version", fnLocked, vecLockedPresetFile(2),
         "Load Failed - Unrecognised file version"},
        {"locked preset cut short", fnLocked, ByteVector(vecPreset.begin(), vecPreset.begin() + 30),
         "Load Failed - Settings file corrupt"},
        {"output channel of version 3", fnOutput, vecOutputChannelFile(3), "Load Failed - Unrecognised file version"},
        {"output channel cut short", fnOutput, ByteVector(vecOutput.begin(), vecOutput.end() - 5),
         "Load Failed - Settings file corrupt"},
    };
    for (const CCase& cCase : cCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CTarskDevice& cDevice = cAddTarsk();
        // Marks a preset as stored, so that a reader which clears the presets before it has
        // checked the file would be caught.
        cDevice.m_abPresetValid[4] = 1;
        const ByteVector vecBefore = vecSettings(cDevice);
        cCase.fnRead(cDevice, strPath("damaged", cCase.vecBytes));
        // Exactly one alert is expected. Taking the texts also empties the list, so the next case
        // starts without leftovers.
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{cCase.pchAlert});
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
        EXPECT_EQ(vecSettings(cDevice), vecBefore);
        EXPECT_TRUE(cDevice.bIsPresetValid(4));
    }
    // A library without a stored preset leaves the presets as they were and sends nothing.
    CTarskDevice& cDevice = cAddTarsk();
    cDevice.m_abPresetValid[4] = 1;
    EXPECT_FALSE(cDevice.bReadLibraryFile(strPath("empty.tarsklib", vecLibraryFile({}))));
    EXPECT_TRUE(cDevice.bIsPresetValid(4));
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
}

TEST_F(CTarskDeviceFilesTest, ALockedPresetKeepsItsLocksUnlessTheRightPasswordIsGiven)
{
    const std::wstring strFile = strPath("in.tarsklpre", vecLockedPresetFile());
    CTarskDevice& cPlain = cAddTarsk();
    // Reading the file directly asks for no password: the settings load and are sent, and the
    // locked parameters remain locked.
    cPlain.vReadLockedPresetFile(strFile);
    EXPECT_TRUE(cPlain.m_cProcObjs.bHasLockedParameters());
    EXPECT_EQ(vecQueuedIDs(cPlain), vecSettingsSetIDs());

    CTarskDevice& cWrong = cAddTarsk();
    const ByteVector vecBefore = vecSettings(cWrong);
    m_cServices.cWindow().vAnswerPasswordDialog({true, "guess"});
    // A wrong password refuses the file as a whole. It does not fall back to loading the preset
    // with its locks on.
    EXPECT_FALSE(cWrong.bLoadTarskLockedPresetFile(strFile));
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{"Load Failed - Password incorrect"});
    EXPECT_EQ(vecSettings(cWrong), vecBefore);

    CTarskDevice& cRight = cAddTarsk();
    // This is the decoded form of the text in the file. With it the same preset loads and its
    // locks are gone.
    m_cServices.cWindow().vAnswerPasswordDialog({true, "secret"});
    EXPECT_TRUE(cRight.bLoadTarskLockedPresetFile(strFile));
    EXPECT_FALSE(cRight.m_cProcObjs.bHasLockedParameters());
    EXPECT_EQ(cRight.strGetChannelName(0), CXPString("Out 1"));
}

TEST_F(CTarskDeviceFilesTest, AnOutputChannelFileLoadsIntoTheLinkGroupAndQueuesFiveSections)
{
    for (const int32_t lVersion : {1, 2})
    {
        SCOPED_TRACE(lVersion);
        CTarskDevice& cDevice = cAddTarsk();
        // Outputs 8 to 15 share the mask 0xFF00, which has just those eight bits set. A load on
        // output 9 must reach them all and stop short of output 7.
        for (uint32_t ulOutput = 8; ulOutput < 16; ++ulOutput)
            cDevice.m_cMemoryInfo.ulLinkMasks[ulOutput] = 0xFF00;
        // Noted before the load because a version 1 file has no EQ gain, and the device must then
        // keep the one it had.
        const int32_t lEQGainBefore = ::lValueOf(cDevice.m_cProcObjs.m_acEQGain[12], 0);
        const ByteVector vecFileBytes = vecOutputChannelFile(lVersion);
        cDevice.vReadOutputChannelFile(9, strPath("in.pelmoopc", vecFileBytes));
        // Five data blocks and no memory information, since the file holds no names or masks.
        EXPECT_EQ(vecQueuedIDs(cDevice), std::vector<uint32_t>(5, SET_PRESET_DATA_BLOCK));
        for (const uint32_t ulOutput : {8u, 12u, 15u})
            EXPECT_EQ(::lValueOf(cDevice.m_cProcObjs.m_acDelay[ulOutput], 0), FILE_DELAY);
        EXPECT_EQ(::lValueOf(cDevice.m_cProcObjs.m_acDelay[7], 0), 0);
        if (lVersion == 1)
        {
            EXPECT_EQ(::lValueOf(cDevice.m_cProcObjs.m_acEQGain[12], 0), lEQGainBefore);
            continue;
        }
        const std::wstring strOut = strPath("out.pelmoopc");
        // Written from output 15 although the file was loaded on output 9, so matching bytes show
        // that the whole channel reached another member of the group. Just version 2 gets this
        // far, as the written file includes the EQ gain.
        cDevice.vWriteOutputChannelFile(15, strOut);
        EXPECT_EQ(vecFile(strOut), vecFileBytes);
    }
}
