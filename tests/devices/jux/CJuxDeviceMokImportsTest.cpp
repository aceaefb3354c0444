/*
 * Writes Mok preset, library and output channel files to a test folder and checks how a CJuxDevice
 * imports them. Helpers build the contents: cMokInfo makes a header, vecPlainImage,
 * vecBrokenMokImage and pcMarkedImage make images, and fnSlots joins the two into library slots.
 * An import changes the device's copy and queues the messages that bring the unit into line, so
 * the tests look at both, along with the alerts shown. A refused file must leave the settings and
 * the queue alone. The last test reaches the same imports through the open panels.
 */
#include "devices/CommsMessageIDs.h"
#include "devices/DeviceCommandCases.h"
#include "devices/MokImageFixture.h"
#include "devices/TestFileFolder.h"
#include "devices/jux/JuxDeviceDialogs.h"
#include "devices/jux/JuxDeviceFixture.h"

#include <cstdio>
#include <fstream>

namespace
{
// Channel names "Mok 0" to "Mok 11", 48 kHz, device word 7, recall flags 5, memory version 3, routing mode 4, the
// FIR filters on; inputs A and B linked, and outputs 1 and 2.
MokDeviceMemoryInfo cMokInfo(const std::string& strName)
{
    MokDeviceMemoryInfo cInfo{};
    std::snprintf(cInfo.cName, sizeof(cInfo.cName), "%s", strName.c_str());
    for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
    {
        std::snprintf(cInfo.ucChannelNames[ulChannel], sizeof(cInfo.ucChannelNames[ulChannel]), "Mok %u", ulChannel);
        // Inputs and outputs are numbered apart in the masks, each group from bit 0. Channel 3
        // gets bit 3, while channel 6, the third output, gets 6 - 4 = bit 2. A mask holding only
        // its own bit means the channel is linked to no other.
        cInfo.ucLinkMasks[ulChannel] = static_cast<uint8_t>(1u << (ulChannel < 4 ? ulChannel : ulChannel - 4));
    }
    // Linked channels carry the same mask: bits 0 and 1 for inputs 0 and 1, and again for channels
    // 4 and 5, the first two outputs.
    cInfo.ucLinkMasks[0] = cInfo.ucLinkMasks[1] = cInfo.ucLinkMasks[4] = cInfo.ucLinkMasks[5] = 0b11;
    cInfo.ulSampleRate = 48000;
    cInfo.ulDeviceWord = 7;
    cInfo.ulRecallFlags = 5;
    cInfo.ulFIRConfigFlags = 1;
    cInfo.ucMemVersion = 3;
    cInfo.ucRoutingMode = 4;
    cInfo.ucFIRMode = 1;
    cInfo.ucFIRUsedChannels = 0xFF;
    return cInfo;
}

const ByteVector& vecPlainImage()
{
    // Built on the first call and shared afterwards, so callers that need to alter it take a copy,
    // as vecBrokenMokImage does.
    static const ByteVector s_vecImage = cMokRecord({.bMarked = false}).vecBytes();
    return s_vecImage;
}

// The first input band's bypass byte set to 2, which no band takes.
ByteVector vecBrokenMokImage()
{
    ByteVector vecBytes = vecPlainImage();
    // The offset comes to 4 + 12 * 31 + 20 = 396. Only this byte differs from the plain image, so
    // a refusal can have no other cause, and at() throws should the image ever be shorter than
    // that.
    vecBytes.at(4 + 12 * (18 + 13) + 20) = 2;
    return vecBytes;
}

// The marked record, but for the blocks a unit refuses (the marks put the compressors' ratios and the first
// limiter's attack out of their ranges), which are at their defaults.
std::unique_ptr<MokProcObjs> pcMarkedImage()
{
    auto pcMok = std::make_unique<MokProcObjs>();
    // The defaults go in after loading, since the load would overwrite them. The check at the end
    // guards the tests: an image out of range would be refused by the import and fail them for the
    // wrong reason.
    EXPECT_TRUE(cLoadImage(*pcMok, cMokRecord({}).vecBytes()).bGood);
    for (CCompressorObj& cCompressor : pcMok->m_acCompressor)
        cCompressor.vSetDefaults();
    pcMok->m_acLimiter[0].vSetDefaults();
    EXPECT_TRUE(pcMok->bIsValid());
    return pcMok;
}

// Slots "Slot n" of plain images, but for those given their own.
std::function<MokSlot(uint32_t)> fnSlots(const std::map<uint32_t, ByteVector>& cImages = {})
{
    // The map is captured by copy because the returned function outlives the argument, which is
    // often a temporary.
    return [cImages](uint32_t ulSlot)
    {
        const auto it = cImages.find(ulSlot);
        return MokSlot{cMokInfo("Slot " + std::to_string(ulSlot)), it != cImages.end() ? it->second : vecPlainImage()};
    };
}

class CJuxDeviceMokImportsTest : public CJuxDeviceFixture, protected CTestFileFolder
{
protected:
    CJuxDeviceMokImportsTest() : CTestFileFolder("jux-mok-imports") {}
};
} // namespace

TEST_F(CJuxDeviceMokImportsTest, AMokPresetKeepsItsInputsOutputsNamesAndLinksAndTheJuxDefaultsForTheRest)
{
    const std::unique_ptr<MokProcObjs> pcMok = pcMarkedImage();
    const MokProcObjs& cMok = *pcMok;
    // This device imports nothing and serves as the reference for the Jux defaults, so the test
    // does not have to spell them out.
    CJuxDevice& cFresh = cAddJux();
    CJuxDevice& cDevice = cAddJux();
    // Both values are set away from 0 beforehand, so that the zeros expected below show that the
    // import reset them.
    cDevice.m_cDeviceInfo.ucCurrentPreset = 3;
    cDevice.m_bEQBypassAll[2] = 1;
    cDevice.vImportMokPresetFile(
        strWrittenFile("Stage.mokpre", vecMokPresetFile(cMokInfo("Stage"), vecStoreImage(*pcMok))));
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>());
    // The import sends the complete settings to the unit. The expected messages are built from the
    // device after the import, so they carry the imported values.
    EXPECT_EQ(vecQueued(cDevice), vecSet(cDevice, 0));
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
    EXPECT_EQ(cDevice.m_bEQBypassAll[2], 0);

    // Mok output o (channel 4 + o) is Jux channel 8 + o; each kind of block at its corners.
    const JuxProcObjs& cJux = cDevice.m_cProcObjs;
    EXPECT_EQ(vecStoredBlock(cJux.m_acChannelGain[3]), vecStoredBlock(cMok.m_acChannelGain[3]));
    // Gains and delays are indexed by channel, so their outputs move up by four: Mok 4 goes to 8
    // and Mok 11 to 15. Filters, output EQs and limiters are indexed by output and keep their
    // index.
    EXPECT_EQ(vecStoredBlock(cJux.m_acChannelGain[8]), vecStoredBlock(cMok.m_acChannelGain[4]));
    EXPECT_EQ(vecStoredBlock(cJux.m_acDelay[15]), vecStoredBlock(cMok.m_acDelay[11]));
    EXPECT_EQ(vecStoredBlock(cJux.m_acInputEQ[3][7]), vecStoredBlock(cMok.m_acInputEQ[3][7]));
    EXPECT_EQ(vecStoredBlock(cJux.m_acInputFilter[0]), vecStoredBlock(cMok.m_acInputFilter[0]));
    EXPECT_EQ(vecStoredBlock(cJux.m_acDEQ[2][1]), vecStoredBlock(cMok.m_acDEQ[2][1]));
    EXPECT_EQ(vecStoredBlock(cJux.m_acCompressor[3]), vecStoredBlock(cMok.m_acCompressor[3]));
    EXPECT_EQ(vecStoredBlock(cJux.m_acOutputEQ[7][15]), vecStoredBlock(cMok.m_acOutputEQ[7][15]));
    EXPECT_EQ(vecStoredBlock(cJux.m_acHighPass[0]), vecStoredBlock(cMok.m_acHighPass[0]));
    EXPECT_EQ(vecStoredBlock(cJux.m_acLowPass[7]), vecStoredBlock(cMok.m_acLowPass[7]));
    EXPECT_EQ(vecStoredBlock(cJux.m_acLimiter[5]), vecStoredBlock(cMok.m_acLimiter[5]));
    EXPECT_EQ(vecStoredBlock(cJux.m_acMatrixGain[3][6]), vecStoredBlock(cMok.m_acMatrixGain[3][6]));

    // What a Mok unit lacks keeps the Jux defaults, but inputs 4 to 7 feed nothing.
    const JuxProcObjs& cDefaults = cFresh.m_cProcObjs;
    EXPECT_EQ(vecStoredBlock(cJux.m_acChannelGain[4]), vecStoredBlock(cDefaults.m_acChannelGain[4]));
    EXPECT_EQ(vecStoredBlock(cJux.m_acCompressor[7]), vecStoredBlock(cDefaults.m_acCompressor[7]));
    EXPECT_EQ(vecStoredBlock(cJux.m_acOutputGain2[2]), vecStoredBlock(cDefaults.m_acOutputGain2[2]));
    EXPECT_EQ(vecStoredBlock(cJux.m_acNetworkMatrixGain[1][1]), vecStoredBlock(cDefaults.m_acNetworkMatrixGain[1][1]));
    // A Mok unit has inputs 0 to 3 only. Left at the defaults, the further Jux inputs could add to
    // outputs the preset meant to feed from its own inputs, so the import sets these cells itself.
    for (uint32_t ulInput = 4; ulInput < 8; ++ulInput)
        EXPECT_EQ(lValueOf(cJux.m_acMatrixGain[ulInput][ulInput], 1), 1) << ulInput;

    // Names and links by channel; the sample rate and routing mode are the Jux defaults.
    const JuxDeviceMemoryInfo& cInfo = cDevice.m_cMemoryInfo;
    EXPECT_EQ(std::string(cInfo.ucName), "Stage");
    EXPECT_EQ(std::string(cInfo.ucChannelNames[1]), "Mok 1");
    // Mok channel 11 is output 7, which is Jux channel 8 + 7 = 15. Channel 5 is an input that a
    // Mok unit lacks, so its name and link mask are compared with the fresh device.
    EXPECT_EQ(std::string(cInfo.ucChannelNames[15]), "Mok 11");
    EXPECT_EQ(std::string(cInfo.ucChannelNames[5]), std::string(cFresh.m_cMemoryInfo.ucChannelNames[5]));
    EXPECT_EQ(cInfo.ucLinkMasks[1], 0b11);
    EXPECT_EQ(cInfo.ucLinkMasks[9], 0b11);
    EXPECT_EQ(cInfo.ucLinkMasks[5], cFresh.m_cMemoryInfo.ucLinkMasks[5]);
    // The file says 48000 and routing mode 4, and neither is taken over here. The library import
    // below differs: there the stored headers keep both.
    EXPECT_EQ(cInfo.ulSampleRate, 96000u);
    EXPECT_EQ(cInfo.ucRoutingMode, 0);

    // Cut short or with a block out of its range, a Mok preset is refused and changes nothing.
    const ByteVector vecGood = vecMokPresetFile(cMokInfo("Stage"), vecPlainImage());
    for (const ByteVector& vecBad :
         {ByteVector(vecGood.begin(), vecGood.end() - 1), vecMokPresetFile(cMokInfo("Stage"), vecBrokenMokImage())})
    {
        CJuxDevice& cOther = cAddJux();
        // The settings are taken as bytes before the import, so a change to any setting they cover
        // would show, not only to the ones named in this test.
        const ByteVector vecBefore = vecSettings(cOther);
        cOther.vImportMokPresetFile(strWrittenFile("bad.mokpre", vecBad));
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
                  std::vector<std::string>{"Load Failed - Settings file corrupt"});
        EXPECT_EQ(vecSettings(cOther), vecBefore);
        EXPECT_TRUE(cOther.m_cMessageQueue.empty());
    }
}

TEST_F(CJuxDeviceMokImportsTest, AMokLibrarySendsItsStoredPresetsWithTheirHeadersAndDeletesTheOthers)
{
    const std::unique_ptr<MokProcObjs> pcMok = pcMarkedImage();
    CJuxDevice& cDevice = cAddJux();
    // A reference into the device's own table, so the checks after the import read the new header
    // through it.
    JuxDeviceMemoryInfo& cInfo = cDevice.m_cPresetMemoryInfo[57];
    // Fills the reserved parts with nonzero values, since clearing could not be seen on bytes that
    // were already 0.
    std::fill(std::begin(cInfo.ucReserved4), std::end(cInfo.ucReserved4), 0x5A);
    cInfo.ulReserved2 = 9;
    EXPECT_TRUE(cDevice.vImportMokLibraryFile(
        strWrittenFile("Season.moklib", vecMokLibraryFile({0, 57}, fnSlots({{57, vecStoreImage(*pcMok)}})))));
    std::vector<uint32_t> vecExpected;
    // The messages go out in preset order. A stored preset takes one header and seven data blocks,
    // a missing one a single deletion, which makes 2 * 8 + 98 = 114 messages. Only the data blocks
    // count as load steps, hence 14 below.
    for (uint32_t ulPreset = 0; ulPreset < 100; ++ulPreset)
    {
        if (ulPreset != 0 && ulPreset != 57)
        {
            vecExpected.push_back(DELETE_PRESET);
            continue;
        }
        vecExpected.push_back(SET_MEMORY_INFO);
        vecExpected.insert(vecExpected.end(), 7, SET_PRESET_DATA_BLOCK);
    }
    EXPECT_EQ(vecQueuedIDs(cDevice), vecExpected);
    EXPECT_EQ(cDevice.m_ulLoadSteps, 14u);
    EXPECT_EQ(vecStoredBlock(cDevice.m_cPresetImages[57].m_acLimiter[5]), vecStoredBlock(pcMok->m_acLimiter[5]));
    // Mok channel 5 is the second output, so its gain arrives at 8 + 1 = 9, by the same rule as
    // for a single preset.
    EXPECT_EQ(vecStoredBlock(cDevice.m_cPresetImages[57].m_acChannelGain[9]),
              vecStoredBlock(pcMok->m_acChannelGain[5]));

    // The header keeps the Mok words and bytes and clears what the Jux unit reserves next to them.
    EXPECT_EQ(std::string(cInfo.ucName), "Slot 57");
    EXPECT_EQ(std::string(cInfo.ucChannelNames[8]), "Mok 4");
    EXPECT_EQ(cInfo.ucLinkMasks[8], 0b11);
    // The Mok device word, 7, arrives in ulReserved1, while ulReserved2 goes from 9 to 0.
    EXPECT_EQ((std::vector<uint32_t>{cInfo.ulSampleRate, cInfo.ulReserved1, cInfo.ulRecallFlags, cInfo.ulReserved2}),
              (std::vector<uint32_t>{48000, 7, 5, 0}));
    EXPECT_EQ((ByteVector{cInfo.ucMemVersion, cInfo.ucRoutingMode, cInfo.ucReserved3[0], cInfo.ucReserved3[1]}),
              (ByteVector{3, 4, 0, 0}));
    ByteVector vecReserved(16, 0);
    // Only the first 16 bytes are cleared. Bytes 16 and 17 keep the 0x5A they had, so the rest of
    // the header is the device's own and not written over.
    vecReserved.insert(vecReserved.end(), {0x5A, 0x5A});
    EXPECT_EQ(ByteVector(std::begin(cInfo.ucReserved4), std::begin(cInfo.ucReserved4) + 18), vecReserved);

    // A version 1 library holds thirty presets; the device's others stay.
    CJuxDevice& cOld = cAddJux();
    std::snprintf(cOld.m_cPresetMemoryInfo[40].ucName, 64, "Kept");
    EXPECT_TRUE(cOld.vImportMokLibraryFile(strWrittenFile("old.moklib", vecMokLibraryFile({3}, fnSlots(), 1))));
    // Thirty presets are indices 0 to 29, so 29 is the last one covered and 40 lies beyond. Only
    // preset 3 is stored in this file, so the name at 29 shows that headers are taken for empty
    // slots as well.
    EXPECT_EQ(std::string(cOld.m_cPresetMemoryInfo[29].ucName), "Slot 29");
    EXPECT_EQ(std::string(cOld.m_cPresetMemoryInfo[40].ucName), "Kept");
}

TEST_F(CJuxDeviceMokImportsTest, DamagedEmptyOrUnknownMokFilesChangeNothing)
{
    struct Case
    {
        const char* pchName;
        ByteVector vecFile;
        std::vector<std::string> vecAlerts;
    };
    const ByteVector vecGood = vecMokLibraryFile({0, 57}, fnSlots());
    const std::vector<Case> vecLibraries = {
        {"stored preset out of range",
         vecMokLibraryFile({0, 57}, fnSlots({{57, vecBrokenMokImage()}})),
         {"Load Failed - Library file corrupt"}},
        // Each stored preset out of range is told, an unstored one is not.
        {"three presets out of range, two of them stored",
         vecMokLibraryFile({3, 8},
                           fnSlots({{3, vecBrokenMokImage()}, {5, vecBrokenMokImage()}, {8, vecBrokenMokImage()}})),
         {"Load Failed - Library file corrupt", "Load Failed - Library file corrupt"}},
        {"cut short", ByteVector(vecGood.begin(), vecGood.end() - 1), {"Load Failed - Library file corrupt"}},
        {"unknown version", vecMokLibraryFile({0}, fnSlots(), 3), {"Load Failed - Unrecognised file version"}},
        {"nothing stored", vecMokLibraryFile({}, fnSlots()), {}},
    };
    for (const Case& cCase : vecLibraries)
    {
        SCOPED_TRACE(cCase.pchName);
        CJuxDevice& cDevice = cAddJux();
        // Marks a preset as present that the good libraries do not store, so an import that went
        // ahead would clear the mark.
        cDevice.m_bPresetPresent[4] = 1;
        // Held as a string of its own, because a pointer into the device's table would follow any
        // change and the comparison could not fail.
        const std::string strName = cDevice.m_cPresetMemoryInfo[0].ucName;
        EXPECT_FALSE(cDevice.vImportMokLibraryFile(strWrittenFile("bad.moklib", cCase.vecFile)));
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), cCase.vecAlerts);
        EXPECT_EQ(cDevice.m_bPresetPresent[4], 1);
        EXPECT_EQ(std::string(cDevice.m_cPresetMemoryInfo[0].ucName), strName);
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    }

    // An output channel file of a later version is left alone; one cut short is refused.
    CImageFixture cChannel(false);
    // The channel record is two words, then gain, delay and limiter, then 18 filters.
    cChannel.cWord(2).cWord(1).cGain().cDelay().cLimiter();
    for (uint32_t ulBand = 0; ulBand < 18; ++ulBand)
        cChannel.cFilter();
    const ByteVector& vecChannel = cChannel.vecBytes();
    ByteVector vecLater = vecChannel;
    // Byte 4 is the low byte of the second word, which the file gives as 1. Raising it to 4 is
    // enough for the version to be refused, with the rest of the record still whole.
    vecLater.at(4) = 4;
    const std::vector<Case> vecChannels = {
        {"later version", vecLater, {"Load Failed - Unrecognised file version"}},
        {"cut short", ByteVector(vecChannel.begin(), vecChannel.end() - 1), {"Load Failed - Settings file corrupt"}},
    };
    for (const Case& cCase : vecChannels)
    {
        SCOPED_TRACE(cCase.pchName);
        CJuxDevice& cDevice = cAddJux();
        const ByteVector vecBefore = vecSettings(cDevice);
        // Channel 10 is one of the outputs, which are channels 8 to 15.
        cDevice.vImportMokOutputChannelFile(10, strWrittenFile("bad.mokopc", cCase.vecFile));
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), cCase.vecAlerts);
        EXPECT_EQ(vecSettings(cDevice), vecBefore);
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    }
}

TEST_F(CJuxDeviceMokImportsTest, TheOpenPanelsOfferMokPresetsAndLibrariesAndOpenThem)
{
    CJuxDevice& cDevice = cAddJux();
    CScriptedWindowServices& cWindow = m_cServices.cWindow();
    // The scripted answer has to be in place before the panel opens, because the open function
    // asks for a file and imports it within the one call.
    cWindow.vAnswerOpenPanel(strWrittenFile("Stage.mokpre", vecMokPresetFile(cMokInfo("Stage"), vecPlainImage())));
    EXPECT_TRUE(bOpenJuxPresetFile(cDevice, false));
    EXPECT_EQ(cWindow.m_cOpenPanels.back().cFileTypes, (std::vector<std::string>{"pelmopre", "pelmolpre", "mokpre"}));
    // The two dialogs write to different places: a preset file becomes the device's current
    // memory, while a library fills the stored presets, where slot 2 is found at index 2.
    EXPECT_EQ(std::string(cDevice.m_cMemoryInfo.ucName), "Stage");

    cWindow.vAnswerOpenPanel(strWrittenFile("Season.moklib", vecMokLibraryFile({2}, fnSlots())));
    EXPECT_TRUE(bOpenJuxLibraryFile(cDevice));
    EXPECT_EQ(cWindow.m_cOpenPanels.back().cFileTypes, (std::vector<std::string>{"pelmolib", "moklib"}));
    EXPECT_EQ(std::string(cDevice.m_cPresetMemoryInfo[2].ucName), "Slot 2");
}
