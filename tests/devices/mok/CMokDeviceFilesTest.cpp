/*
 * Reads and writes the four Mok file kinds (preset, locked preset, library and output channel) and
 * checks the device, its message queue and the alerts afterwards. The helpers build each file byte
 * by byte, independently of the device's own writer, so a file that loads and is written back
 * equal proves both directions. Refused files are checked the other way round: the state is copied
 * before the load and must be the same after it. Alerts are taken from the window as they are
 * checked, while the queue keeps its messages from one load to the next.
 */
#include "devices/CommsMessageIDs.h"
#include "devices/MemoryInfoFixture.h"
#include "devices/MokImageFixture.h"
#include "devices/TestFileFolder.h"
#include "devices/mok/MokDeviceDialogs.h"
#include "devices/mok/MokDeviceFixture.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace
{
// A version-4 memory-information record: the name, channel names "Ch 0" to "Ch 11", 96 kHz, three zero words, the
// FIR flags, memory version 1, routing mode 0, the FIR mode and channels, every channel linked with itself only
// and no delay compensation.
ByteVector vecMokInfo(const std::string& strName, uint8_t ucFIRMode = 0, uint8_t ucFIRUsed = 0)
{
    CByteBuilder cBytes;
    cBytes.cAddInt32(4).cAddBytes(vecTextField(strName, 64));
    for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
        cBytes.cAddBytes(vecTextField("Ch " + std::to_string(ulChannel), 12));
    cBytes.cAddInt32(96000).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddBytes({1, 0, ucFIRMode, ucFIRUsed});
    // A link mask counts its bits within the inputs or within the outputs. Channel 2 and channel 6
    // both get 1 << 2 = 4, the one meaning the third input, the other the third output.
    for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
        cBytes.cAddByte(static_cast<uint8_t>(1u << (ulChannel < 4 ? ulChannel : ulChannel - 4)));
    return cBytes.cAddRepeated(16, 0);
}

// A new image's blocks, with the lock value in every lock field.
ByteVector vecImage(uint8_t ucLock = 0)
{
    return cMokRecord({.bMarked = false, .ucLock = ucLock}).vecBytes();
}

// The first input band's bypass byte set to 2, which no band takes.
ByteVector vecBrokenImage()
{
    ByteVector vecBytes = cMokRecord({.bMarked = false}).vecBytes();
    // The offset is 4 + 12 * 31 + 20 = 396: the leading word, 31 bytes for each of the 12
    // channels, then byte 20 of the first band. Of the 31, 13 is the length of a delay block such
    // as DELAY_250. If a block before the bands changes its size, this must follow, or another
    // byte gets spoiled; at() throws if the offset falls outside the image.
    vecBytes.at(4 + 12 * (18 + 13) + 20) = 2;
    return vecBytes;
}

ByteVector vecPresetFile(const ByteVector& vecImageBytes = vecImage())
{
    // The leading word, one memory information record and one image, in that order. The cases for
    // damaged files cut this sequence or swap its image.
    return CByteBuilder().cAddInt32(2).cAddBytes(vecMokInfo("Stage")).cAddBytes(vecImageBytes);
}

// A library whose slots in vecStored are flagged; a slot may be given its own memory information or image.
struct LibrarySlots
{
    // Slots count from 0. A slot may be given a record in the maps below without being listed
    // here, which makes a record that is present but not flagged.
    std::vector<uint32_t> vecStored;
    // Version 1 gives 30 slot records; with another version the file gets 100.
    int32_t lVersion = 2;
    std::map<uint32_t, ByteVector> cInfos{};
    std::map<uint32_t, ByteVector> cImages{};
};
ByteVector vecLibraryFile(const LibrarySlots& cSlots)
{
    CByteBuilder cBytes;
    cBytes.cAddInt32(2).cAddInt32(static_cast<uint32_t>(cSlots.lVersion));
    // There are 100 flags whatever the version, so a version 1 file can flag a slot for which it
    // has no record.
    for (uint32_t ulSlot = 0; ulSlot < 100; ++ulSlot)
        cBytes.cAddByte(std::count(cSlots.vecStored.begin(), cSlots.vecStored.end(), ulSlot) ? 1 : 0);
    // Each slot in range gets a record, flagged or not, so a slot's place in the file depends on
    // its number alone.
    for (uint32_t ulSlot = 0; ulSlot < (cSlots.lVersion == 1 ? 30u : 100u); ++ulSlot)
        cBytes
            .cAddBytes(cSlots.cInfos.count(ulSlot) ? cSlots.cInfos.at(ulSlot)
                                                   : vecMokInfo("Slot " + std::to_string(ulSlot)))
            .cAddBytes(cSlots.cImages.count(ulSlot) ? cSlots.cImages.at(ulSlot) : vecImage());
    return cBytes;
}

// "secret" in Base64.
ByteVector vecLockedPresetFile(int32_t lVersion = 1)
{
    // The 8 is the number of Base64 characters that follow: six bytes of password make eight
    // characters. The image carries 0x80 in its lock fields, so a load that keeps the locks can be
    // told from one that drops them.
    return CByteBuilder()
        .cAddInt32(2)
        .cAddInt32(static_cast<uint32_t>(lVersion))
        .cAddInt32(1)
        .cAddInt32(8)
        .cAddChars("c2VjcmV0")
        .cAddBytes(vecMokInfo("Locked"))
        .cAddBytes(vecImage(0x80));
}

// A delay block of 250.
const ByteVector DELAY_250 = CByteBuilder().cAddInt32(1).cAddInt32(250).cAddInt32(0).cAddByte(0);

// Output channel 4 + 3: the version, gain, delay (250), limiter, 16 bands, high-pass, low-pass, then from version
// 3 1024 coefficients (k for coefficient k) and the FIR file name.
ByteVector vecOutputChannelFile(int32_t lVersion, const std::string& strFIRName = "")
{
    CImageFixture cBlocks(false);
    cBlocks.cWord(2).cWord(static_cast<uint32_t>(lVersion)).cGain();
    cBlocks.cBytes(DELAY_250).cLimiter();
    for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
        cBlocks.cFilter();
    cBlocks.cHighPass().cLowPass();
    // Files before version 3 end with the low-pass filter, without coefficients or a name.
    if (lVersion < 3)
        return cBlocks.vecBytes();
    CByteBuilder cFIR;
    for (uint32_t ulCoefficient = 0; ulCoefficient < 1024; ++ulCoefficient)
        cFIR.cAddInt32(ulCoefficient);
    return cBlocks.cBytes(cFIR).cText(strFIRName).vecBytes();
}

// The files live in the test folder. strPath is called with bytes for a file that must exist
// beforehand, and with the name alone for one the device is to write.
class CMokDeviceFilesTest : public CMokDeviceFixture, protected CTestFileFolder
{
protected:
    CMokDeviceFilesTest() : CTestFileFolder("mok-files") {}
    // The memory information and the five sections of one settings set.
    static std::vector<uint32_t> vecSettingsSetIDs(uint32_t ulSets = 1)
    {
        // Six messages a set: the memory information comes first, then five data blocks.
        std::vector<uint32_t> vecIDs;
        for (uint32_t ulSet = 0; ulSet < ulSets; ++ulSet)
        {
            vecIDs.push_back(SET_MEMORY_INFO);
            vecIDs.insert(vecIDs.end(), 5, SET_PRESET_DATA_BLOCK);
        }
        return vecIDs;
    }
};
} // namespace

TEST_F(CMokDeviceFilesTest, APresetFileLoadsWholeClearsThePresetAndBypassAndWritesBackByteForByte)
{
    CMokDevice& cDevice = cAddMok();
    // Preset and bypass start at values other than zero, so that the zeros checked after the load
    // are the load's doing.
    cDevice.m_cDeviceInfo.ucCurrentPreset = 3;
    cDevice.m_aucBypassAllEQ[5] = 1;
    const ByteVector vecFileBytes = vecPresetFile();
    cDevice.vReadPresetFile(strPath("in.mokpre", vecFileBytes));
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{});
    EXPECT_EQ(vecQueuedIDs(cDevice), vecSettingsSetIDs());
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
    EXPECT_EQ(cDevice.m_aucBypassAllEQ[5], 0);
    EXPECT_STREQ(cDevice.m_cMemoryInfo.cName, "Stage");

    const std::wstring strOut = strPath("out.mokpre");
    cDevice.vWritePresetFile(strOut);
    // Nothing was edited between load and save, so a difference here means that a field was lost,
    // held to another value or moved.
    EXPECT_EQ(vecFile(strOut), vecFileBytes);
}

TEST_F(CMokDeviceFilesTest, DamagedPresetsAreRefusedWholeAndChangeNothing)
{
    const ByteVector vecGood = vecPresetFile();
    const struct
    {
        const char* pchCase;
        ByteVector vecBytes;
    } acCases[] = {
        {"cut in the image", ByteVector(vecGood.begin(), vecGood.end() - 40)},
        {"cut in the header", ByteVector(vecGood.begin(), vecGood.begin() + 100)},
        {"a block no unit takes", vecPresetFile(vecBrokenImage())},
        {"an image version not known", vecPresetFile(cMokRecord({.bMarked = false, .ulVersion = 5}).vecBytes())},
    };
    for (const auto& cCase : acCases)
    {
        // Each case gets a device of its own, so that nothing left by an earlier case can hide a
        // change.
        CMokDevice& cDevice = cAddMok();
        cDevice.m_cDeviceInfo.ucCurrentPreset = 3;
        const ByteVector vecBefore = vecSettings(cDevice);
        cDevice.vReadPresetFile(strPath("bad.mokpre", cCase.vecBytes));
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
                  std::vector<std::string>{"Load Failed - Settings file corrupt"})
            << cCase.pchCase;
        EXPECT_EQ(vecSettings(cDevice), vecBefore) << cCase.pchCase;
        // Nothing may be queued either, or the unit would receive settings the editor refused.
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty()) << cCase.pchCase;
        EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 3) << cCase.pchCase;
    }
}

TEST_F(CMokDeviceFilesTest, ALibraryReplacesTheStoredPresetsSendsThemAndWritesBackByteForByte)
{
    CMokDevice& cDevice = cAddMok();
    const ByteVector vecFileBytes = vecLibraryFile({.vecStored = {0, 2}});
    ASSERT_TRUE(cDevice.bReadLibraryFile(strPath("in.moklib", vecFileBytes)));
    // Messages follow the slot order. Slot 0 is stored and gives a set of six, slot 1 is empty and
    // gives one delete, and slot 2 gives a set again.
    std::vector<uint32_t> vecExpected = vecSettingsSetIDs();
    vecExpected.push_back(DELETE_PRESET);
    vecExpected.insert(vecExpected.end(), vecExpected.begin(), vecExpected.begin() + 6);
    // Slots 3 to 99 are empty, which makes 97 deletes.
    vecExpected.insert(vecExpected.end(), 97, DELETE_PRESET);
    EXPECT_EQ(vecQueuedIDs(cDevice), vecExpected);
    EXPECT_EQ(cDevice.m_cMessageQueue.back()->m_ulTimeout, 100u);
    // Five steps for each of the two stored slots; the deletes add none.
    EXPECT_EQ(cDevice.m_ulLoadSteps, 10u);
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[2].cName, "Slot 2");
    EXPECT_EQ(cDevice.m_abPresetValid[2], 1);
    EXPECT_EQ(cDevice.m_abPresetValid[1], 0);

    const std::wstring strOut = strPath("out.moklib");
    cDevice.vWriteLibraryFile(strOut);
    EXPECT_EQ(vecFile(strOut), vecFileBytes);
}

TEST_F(CMokDeviceFilesTest, LibraryVersionsLocksFIRAndRefusals)
{
    const struct
    {
        // Each row gives the library, the unit's firmware, and what must come back: the result,
        // the alerts and the load steps. Firmware 0 stands for a unit not yet known, which is not
        // refused locked settings. The limit lies between 100120, refused, and 100121, taken. A
        // flagged slot 40 in a 30-slot file adds no steps, so only slot 29 counts for its 5. A
        // broken image matters only in a flagged slot: slot 1 stops the load, slot 3 does not. A
        // library with nothing stored gives false but no alert.
        const char* pchCase;
        LibrarySlots cSlots;
        uint32_t ulFirmware;
        bool bRead;
        std::vector<std::string> vecAlerts;
        uint32_t ulSteps;
    } acCases[] = {
        {"a 30-slot library", {.vecStored = {29, 40}, .lVersion = 1}, 0, true, {}, 5},
        {"locks, unit not yet known", {.vecStored = {1}, .cImages = {{1, vecImage(0x80)}}}, 0, true, {}, 5},
        {"locks, unit that takes them", {.vecStored = {1}, .cImages = {{1, vecImage(0x80)}}}, 100121, true, {}, 5},
        {"locks, unit that does not",
         {.vecStored = {1}, .cImages = {{1, vecImage(0x80)}}},
         100120,
         false,
         {"Cannot load locked settings into this firmware version - update firmware to latest version"},
         0},
        {"FIR mode 2 on three outputs",
         {.vecStored = {4}, .cInfos = {{4, vecMokInfo("FIR", 2, 0x0B)}}},
         100170,
         true,
         {},
         12},
        {"a broken stored slot",
         {.vecStored = {1}, .cImages = {{1, vecBrokenImage()}}},
         0,
         false,
         {"Load Failed - Library file corrupt"},
         0},
        {"a broken slot not stored", {.vecStored = {1}, .cImages = {{3, vecBrokenImage()}}}, 0, true, {}, 5},
        {"another version",
         {.vecStored = {1}, .lVersion = 3},
         0,
         false,
         {"Load Failed - Unrecognised file version"},
         0},
        {"nothing stored", {.vecStored = {}}, 0, false, {}, 0},
    };
    for (const auto& cCase : acCases)
    {
        CMokDevice& cDevice = cAddMok();
        cDevice.m_cDeviceInfo.ulFirmwareVersion = cCase.ulFirmware;
        // Marks a preset that none of the libraries stores and that lies past the 30 slots of
        // version 1, for the check at the end of the loop.
        cDevice.m_abPresetValid[50] = 1;
        // Copied after the flag is set, so that the comparison covers it as well.
        const ByteVector vecBefore = vecStored(cDevice);
        EXPECT_EQ(cDevice.bReadLibraryFile(strPath("case.moklib", vecLibraryFile(cCase.cSlots))), cCase.bRead)
            << cCase.pchCase;
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), cCase.vecAlerts) << cCase.pchCase;
        EXPECT_EQ(cDevice.m_ulLoadSteps, cCase.ulSteps) << cCase.pchCase;
        if (!cCase.vecAlerts.empty())
        {
            EXPECT_EQ(vecStored(cDevice), vecBefore) << cCase.pchCase;
        }
        // A library taken changes the stored flags of the slots it carries only; one not taken changes none.
        if (cCase.vecAlerts.empty())
        {
            // A 100-slot library that is read clears flag 50, because it carries that slot as
            // empty. A 30-slot library does not reach it, and one with nothing stored is not
            // taken, so in both the flag stays 1.
            EXPECT_EQ(cDevice.m_abPresetValid[50], cCase.bRead && cCase.cSlots.lVersion != 1 ? 0 : 1) << cCase.pchCase;
        }
    }
}

TEST_F(CMokDeviceFilesTest, ALockedPresetKeepsItsLocksOrWithItsPasswordLoadsWithout)
{
    CMokDevice& cDevice = cAddMok();
    const std::wstring strFile = strPath("in.moklpre", vecLockedPresetFile());
    // This way in asks for no password and leaves the parameters locked.
    cDevice.vReadLockedPresetFile(strFile);
    EXPECT_TRUE(cDevice.m_cProcObjs.bHasLockedParameters());
    EXPECT_EQ(vecQueuedIDs(cDevice), vecSettingsSetIDs());

    // The answer has to be in place before the load, which asks for it while it runs. After the
    // wrong password the locks of the first load must still be there.
    m_cServices.cWindow().vAnswerPasswordDialog({true, "wrong"});
    EXPECT_FALSE(cDevice.bLoadMokLockedPresetFile(strFile));
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{"Load Failed - Password incorrect"});
    EXPECT_TRUE(cDevice.m_cProcObjs.bHasLockedParameters());

    m_cServices.cWindow().vAnswerPasswordDialog({true, "secret"});
    EXPECT_TRUE(cDevice.bLoadMokLockedPresetFile(strFile));
    EXPECT_FALSE(cDevice.m_cProcObjs.bHasLockedParameters());
    // Six messages from the first load and six from this one. Looking at the queue does not empty
    // it, and the refused attempt in between added nothing.
    EXPECT_EQ(vecQueuedIDs(cDevice).size(), 12u);

    cDevice.vReadLockedPresetFile(strPath("v2.moklpre", vecLockedPresetFile(2)));
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>{"Load Failed - Unrecognised file version"});

    const std::wstring strOut = strPath("out.moklpre");
    auto pcImage = std::make_unique<MokProcObjs>();
    MokDeviceMemoryInfo cInfo{};
    // Image and memory information are loaded from the same bytes that vecLockedPresetFile puts
    // into its file, so the written file can be compared whole. ASSERT, because after a failed
    // load that comparison would mean nothing.
    ASSERT_TRUE(cLoadImage(*pcImage, vecImage(0x80)).bGood);
    ASSERT_TRUE(cLoadRecord(vSerialiseMokDeviceMemoryInfo, cInfo, vecMokInfo("Locked")).bGood);
    cDevice.vWriteLockedPresetFile(strOut, *pcImage, cInfo, CXPString("secret"));
    EXPECT_EQ(vecFile(strOut), vecLockedPresetFile());
}

TEST_F(CMokDeviceFilesTest, AnOutputChannelFileWritesByteForByteAndLoadsIntoTheLinkedOutputsWithoutItsFIR)
{
    CMokDevice& cDevice = cAddMok();
    const std::wstring strFile = strPath("out.mokopc");
    // Gives output 4 known blocks first. Channel 7 is output index 7 - 4 = 3, the index used for
    // its coefficients and FIR name below.
    cDevice.vReadOutputChannelFile(7, strPath("blocks.mokopc", vecOutputChannelFile(3)));
    // Set by hand, because loading a channel file leaves the coefficients alone. Coefficient k
    // gets the value k, as in the file the helper builds, so a shifted or swapped one shows.
    for (int32_t lCoefficient = 0; lCoefficient < 1024; ++lCoefficient)
        cDevice.m_cProcObjs.m_alFIRCoefficients[3][static_cast<size_t>(lCoefficient)] = lCoefficient;
    cDevice.m_cProcObjs.m_astrFIRNames[3] = CXPString("horn.csv");
    cDevice.vWriteOutputChannelFile(7, strFile);
    EXPECT_EQ(vecFile(strFile), vecOutputChannelFile(3, "horn.csv"));
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{});

    const ByteVector vecVersion2 = vecOutputChannelFile(2);
    const struct
    {
        const char* pchCase;
        ByteVector vecBytes;
        std::vector<std::string> vecAlerts;
        bool bLoaded;
    } acCases[] = {
        {"version 3 with a FIR name",
         vecOutputChannelFile(3, "horn.csv"),
         {"FIR coefficients not loaded from file"},
         true},
        {"version 3 without", vecOutputChannelFile(3), {}, true},
        {"version 2", vecOutputChannelFile(2), {}, true},
        {"version 4", vecOutputChannelFile(4), {"Load Failed - Unrecognised file version"}, false},
        {"cut", ByteVector(vecVersion2.begin(), vecVersion2.end() - 3), {"Load Failed - Settings file corrupt"}, false},
    };
    for (const auto& cCase : acCases)
    {
        CMokDevice& cTarget = cAddMok();
        // Bits 1 and 3 of 0x0A are channels 4 + 1 = 5 and 4 + 3 = 7. Channel 6 lies between them
        // and is not linked, so it must keep its default delay.
        cTarget.m_cMemoryInfo.ucLinkMasks[5] = 0x0A;
        // A copy from before the load, on the heap, to compare delays and coefficients with
        // afterwards.
        const auto pcBefore = std::make_unique<MokProcObjs>(cTarget.m_cProcObjs);
        cTarget.vReadOutputChannelFile(5, strPath("case.mokopc", cCase.vecBytes));
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), cCase.vecAlerts) << cCase.pchCase;
        const ByteVector vecDefaultDelay = vecStoreImage(pcBefore->m_acDelay[5]);
        // In the cut file the delay block itself is complete and only the end is missing, so a
        // default delay here shows that nothing is applied until the whole file has been read.
        for (const uint32_t ulChannel : {5u, 7u})
            EXPECT_EQ(vecStoreImage(cTarget.m_cProcObjs.m_acDelay[ulChannel]),
                      cCase.bLoaded ? DELAY_250 : vecDefaultDelay)
                << cCase.pchCase << ulChannel;
        EXPECT_EQ(vecStoreImage(cTarget.m_cProcObjs.m_acDelay[6]), vecDefaultDelay) << cCase.pchCase;
        EXPECT_EQ(cTarget.m_cProcObjs.m_alFIRCoefficients, pcBefore->m_alFIRCoefficients) << cCase.pchCase;
        // Three data blocks for a load, not the full set of six: no memory information goes out. A
        // refused file queues nothing.
        EXPECT_EQ(vecQueuedIDs(cTarget),
                  cCase.bLoaded ? std::vector<uint32_t>(3, SET_PRESET_DATA_BLOCK) : std::vector<uint32_t>{})
            << cCase.pchCase;
    }
}

TEST_F(CMokDeviceFilesTest, SettingsOutOfTheirRangesAreNotWrittenAndTheOldFileStays)
{
    // Output 1's limiter attack of 1, below its range, in the current settings or in stored preset 5.
    const auto fnSpoil = [](MokProcObjs& cImage) { vPutUnheld(cImage.m_acLimiter[0], 4, 1); };
    const struct
    {
        const char* pchName;
        bool bInPreset;
        bool bLocked;
        // One signature for all four ways to save. The channel file needs a channel, and 4 is
        // output 1, whose limiter is the one spoiled.
        std::function<bool(CMokDevice&)> fnSave;
    } acCases[] = {
        {"out.mokpre", false, false, bSaveMokPresetFile},
        {"out.moklpre", false, true, bSaveMokLockedPresetFile},
        {"out.moklib", true, false, bSaveMokLibraryFile},
        {"out.mokopc", false, false, [](CMokDevice& cDevice) { return vSaveMokOutputChannelFile(cDevice, 4); }},
    };
    const ByteVector vecOld = {'o', 'l', 'd'};
    for (const auto& cCase : acCases)
    {
        CMokDevice& cDevice = cAddMok();
        if (cCase.bInPreset)
        {
            // The slot must be flagged as stored for its settings to count in the library. The
            // current settings stay good here, so the refusal can come only from the preset.
            cDevice.m_abPresetValid[4] = 1;
            fnSpoil(cDevice.m_cPresetImages[4]);
        }
        else
            fnSpoil(cDevice.m_cProcObjs);
        // A file already stands where the save will go, so a writer that truncates it before
        // checking the settings would be caught.
        const std::wstring strFile = strPath(cCase.pchName, vecOld);
        // Only the locked save asks for a password, and its answer must be ready before the save
        // starts, as must the one for the save panel.
        if (cCase.bLocked)
            m_cServices.cWindow().vAnswerLockedPresetDialog(
                [](CLockedPresetEditor&) {
                    return CLockedPresetAnswer{true, "secret"};
                });
        m_cServices.cWindow().vAnswerSavePanel(strFile);
        EXPECT_FALSE(cCase.fnSave(cDevice)) << cCase.pchName;
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
                  std::vector<std::string>{"Save Failed - The file could not be written"})
            << cCase.pchName;
        EXPECT_EQ(vecFile(strFile), vecOld) << cCase.pchName;
    }
}
