/*
 * Loads files of two other device families, Rav and Jux, into a Mok device and checks how their
 * settings are mapped. Presets, a Rav library and output channel files are each built in the test,
 * written to the test folder and imported. What the source has must arrive in the right Mok
 * channel, and what it lacks must come out as a Mok default, not as a leftover of the earlier
 * settings. The queued messages show what the unit would be sent.
 */
#include "devices/CommsMessageIDs.h"
#include "devices/JuxProcObjs.h"
#include "devices/RavImageFixture.h"
#include "devices/TestFileFolder.h"
#include "devices/jux/JuxDeviceMemoryInfo.h"
#include "devices/mok/MokDeviceFixture.h"
#include "devices/rav/RavDeviceMemoryInfo.h"

#include <cstring>
#include <fstream>

namespace
{
// A Rav header at 48 kHz in routing mode 3, output 1 linked with output 2.
ByteVector vecRavInfo(const char* pchName)
{
    // Zeroed first, so the names copied in are terminated and the fields not set below are 0 in
    // the file.
    RavDeviceMemoryInfo cInfo{};
    std::strcpy(cInfo.ucName, pchName);
    std::strcpy(cInfo.ucChannelNames[5], "Rav Out 2");
    cInfo.ulSampleRate = 48000;
    cInfo.ucRoutingMode = 3;
    for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
        cInfo.ucLinkMasks[ulChannel] = static_cast<uint8_t>(1u << (ulChannel < 4 ? ulChannel : ulChannel - 4));
    // A link is entered in the masks of both channels: bits 0 and 1 are outputs 1 and 2, at
    // channels 4 and 5.
    cInfo.ucLinkMasks[4] = cInfo.ucLinkMasks[5] = 0b11;
    return vecStoreRecord(vSerialiseRavDeviceMemoryInfo, cInfo);
}

// The first input band's bypass byte set to 2, which no band takes.
ByteVector vecBrokenRavImage()
{
    ByteVector vecBytes = cRavRecord(false).vecBytes();
    // Byte 4 + 12 * 31 + 20 = 396, the same place as in a Mok image, since the blocks before the
    // first band have the same sizes in both.
    vecBytes.at(4 + 12 * (18 + 13) + 20) = 2;
    return vecBytes;
}

class CMokDeviceImportsTest : public CMokDeviceFixture, protected CTestFileFolder
{
protected:
    CMokDeviceImportsTest() : CTestFileFolder("mok-imports") {}
};
} // namespace

TEST_F(CMokDeviceImportsTest, ARavPresetArrivesWithTheMokDefaultsForWhatItLacksAndFIROff)
{
    CMokDevice& cDevice = cAddMok();
    cDevice.m_cDeviceInfo.ulFirmwareVersion = MOK_FIRMWARE_WITH_FIR;
    // FIR mode, coefficient and preset number start at values other than 0, so that the zeros
    // checked below come from the import.
    cDevice.m_cMemoryInfo.ucFIRMode = 2;
    cDevice.m_cProcObjs.m_alFIRCoefficients[0][3] = 77;
    cDevice.m_cDeviceInfo.ucCurrentPreset = 2;
    // A new Rav image with a few blocks set, as a Rav device writes it.
    RavProcObjs cRav;
    ASSERT_TRUE(cLoadImage(cRav, cRavRecord(false).vecBytes()).bGood);
    // Values are set in input band 5 and output band 7. The bands just above them, 6 and 8, are
    // checked for the Mok defaults, so the pairs mark where the Rav settings end.
    vSetValue(cRav.m_acInputEQ[2][5], 2, 123400);
    vSetValue(cRav.m_acOutputEQ[7][7], 2, 234500);
    vSetValue(cRav.m_acMatrixGain[3][6], 0, -1200);
    CXPArchive cRavImage;
    cRav.vSerialise(cRavImage);
    cDevice.vImportRavPresetFile(strWrittenFile(
        "in.ravpre", CByteBuilder().cAddInt32(2).cAddBytes(vecRavInfo("Rav")).cAddBytes(vecStoredRecord(cRavImage))));
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{});
    const MokProcObjs& cImage = cDevice.m_cProcObjs;
    EXPECT_EQ(vecStoredBlock(cImage.m_acInputEQ[2][5]), vecStoredBlock(cRav.m_acInputEQ[2][5]));
    EXPECT_EQ(vecStoredBlock(cImage.m_acInputEQ[2][6]), vecStoredBlock(cBandAt(200000)));
    EXPECT_EQ(vecStoredBlock(cImage.m_acOutputEQ[7][7]), vecStoredBlock(cRav.m_acOutputEQ[7][7]));
    EXPECT_EQ(vecStoredBlock(cImage.m_acOutputEQ[7][8]), vecStoredBlock(cBandAt(50000)));
    EXPECT_EQ(vecStoredBlock(cImage.m_acMatrixGain[3][6]), vecStoredBlock(cRav.m_acMatrixGain[3][6]));
    CGEQObj cFlat;
    cFlat.vSetDefaults();
    EXPECT_EQ(vecStoredBlock(cImage.m_acGEQ[1]), vecStoredBlock(cFlat));
    // The old coefficient must go too; otherwise the unit's FIR data would no longer match a
    // preset that has none.
    EXPECT_EQ(cImage.m_alFIRCoefficients[0][3], 0);
    const MokDeviceMemoryInfo& cInfo = cDevice.m_cMemoryInfo;
    EXPECT_STREQ(cInfo.cName, "Rav");
    EXPECT_STREQ(cInfo.ucChannelNames[5], "Rav Out 2");
    EXPECT_EQ(cInfo.ulSampleRate, 48000u);
    EXPECT_EQ(cInfo.ucRoutingMode, 3);
    EXPECT_EQ(cInfo.ucFIRMode, 0);
    EXPECT_EQ(cInfo.ucLinkMasks[5], 0b11);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
    // The usual set of six, followed by the FIR configuration, which tells a unit whose firmware
    // has FIR that it is now off.
    EXPECT_EQ(
        vecQueuedIDs(cDevice),
        (std::vector<uint32_t>{SET_MEMORY_INFO, SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK,
                               SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK, SET_FIR_CONFIG}));
}

TEST_F(CMokDeviceImportsTest, AJuxPresetKeepsItsFirstFourInputsItsOutputsAndTheirLinks)
{
    CMokDevice& cDevice = cAddMok();
    auto pcJux = std::make_unique<JuxProcObjs>();
    // Jux outputs start at channel 8 and Mok outputs at 4, so Jux channel 9 becomes Mok channel 5.
    // Inputs keep their numbers, as channel 2 does.
    CMokDeviceFixture::vSetBlock(pcJux->m_acDelay[9], 0, VALUE_DELAY, 500);
    CMokDeviceFixture::vSetBlock(pcJux->m_acDelay[2], 0, VALUE_DELAY, 300);
    JuxDeviceMemoryInfo cJuxInfo{};
    std::strcpy(cJuxInfo.ucName, "Jux");
    std::strcpy(cJuxInfo.ucChannelNames[9], "Jux Out 2");
    cJuxInfo.ulSampleRate = 48000;
    cJuxInfo.ucLinkMasks[8] = cJuxInfo.ucLinkMasks[9] = 0b11;
    // Input 3 is linked with itself and with inputs 4 and 7, which a Mok does not have. Only the
    // low four bits may survive: 0b10011000 becomes 0b1000.
    cJuxInfo.ucLinkMasks[3] = 0b10011000;
    CXPArchive cArchive;
    // The header and the image go into one archive and make up the whole file, without the leading
    // word that the Rav files carry.
    vSerialiseJuxDeviceMemoryInfo(cJuxInfo, cArchive);
    pcJux->vSerialise(cArchive);
    cDevice.vImportPelmoPresetFile(strWrittenFile("in.pelmopre", vecArchiveContents(cArchive)));
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{});
    const MokDeviceMemoryInfo& cInfo = cDevice.m_cMemoryInfo;
    EXPECT_EQ(vecStoredBlock(cDevice.m_cProcObjs.m_acDelay[5]), vecStoredBlock(pcJux->m_acDelay[9]));
    EXPECT_EQ(vecStoredBlock(cDevice.m_cProcObjs.m_acDelay[2]), vecStoredBlock(pcJux->m_acDelay[2]));
    EXPECT_STREQ(cInfo.cName, "Jux");
    EXPECT_STREQ(cInfo.ucChannelNames[5], "Jux Out 2");
    EXPECT_EQ(cInfo.ucLinkMasks[4], 0b11);
    EXPECT_EQ(cInfo.ucLinkMasks[5], 0b11);
    EXPECT_EQ(cInfo.ucLinkMasks[3], 0b1000);
    // Unlike the Rav import, which keeps the 48000 of its file, this one is expected to give the
    // Mok default rate.
    EXPECT_EQ(cInfo.ulSampleRate, MokDeviceInfo::DEFAULT_SAMPLE_RATE);
    EXPECT_EQ(vecQueuedIDs(cDevice).size(), 6u);
}

TEST_F(CMokDeviceImportsTest, ARavLibraryFillsTheFirstThirtyPresetsOrNamesEachBrokenOneAndChangesNothing)
{
    // Builds a Rav library with 100 flags but only 30 slot records. A slot in vecBroken gets the
    // image with the spoiled byte whether it is flagged or not.
    const auto fnLibrary = [](const std::vector<uint32_t>& vecStored, const std::vector<uint32_t>& vecBroken)
    {
        CByteBuilder cBytes;
        cBytes.cAddInt32(2).cAddInt32(1);
        for (uint32_t ulSlot = 0; ulSlot < 100; ++ulSlot)
            cBytes.cAddByte(std::count(vecStored.begin(), vecStored.end(), ulSlot) ? 1 : 0);
        for (uint32_t ulSlot = 0; ulSlot < 30; ++ulSlot)
            cBytes.cAddBytes(vecRavInfo(("Rav " + std::to_string(ulSlot)).c_str()))
                .cAddBytes(std::count(vecBroken.begin(), vecBroken.end(), ulSlot) ? vecBrokenRavImage()
                                                                                  : cRavRecord(false).vecBytes());
        return cBytes;
    };
    CMokDevice& cBroken = cAddMok();
    const ByteVector vecBefore = vecStored(cBroken);
    // Slots 4 and 6 are flagged and broken, which gives one alert each. Slot 7 is broken but not
    // flagged and gives none. Slot 1 is good, yet it must not be taken either, as the comparison
    // of the stored presets shows.
    EXPECT_FALSE(cBroken.bImportRavLibraryFile(strWrittenFile("broken.ravlib", fnLibrary({1, 4, 6}, {4, 6, 7}))));
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>(2, "Load Failed - Library file corrupt"));
    EXPECT_EQ(vecStored(cBroken), vecBefore);
    EXPECT_TRUE(cBroken.m_cMessageQueue.empty());

    CMokDevice& cDevice = cAddMok();
    // Slots 0 and 29 are the first and the last that a Rav library can fill.
    ASSERT_TRUE(cDevice.bImportRavLibraryFile(strWrittenFile("good.ravlib", fnLibrary({0, 29}, {}))));
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{});
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[29].cName, "Rav 29");
    EXPECT_EQ(cDevice.m_acPresetMemoryInfo[29].ulSampleRate, 48000u);
    // A Rav output has 8 bands, so band index 9 must hold the Mok default.
    EXPECT_EQ(vecStoredBlock(cDevice.m_cPresetImages[29].m_acOutputEQ[0][9]), vecStoredBlock(cBandAt(70000)));
    const std::vector<uint32_t> vecIDs = vecQueuedIDs(cDevice);
    // Of the 30 slots two are stored, which leaves 28 deletes. Presets from index 30 on lie
    // outside the library and get no message.
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), DELETE_PRESET), 28);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), SET_MEMORY_INFO), 2);
    EXPECT_EQ(cDevice.m_ulLoadSteps, 10u);
}

TEST_F(CMokDeviceImportsTest, OutputChannelFilesOfRavAndJuxLoadIntoTheLinkedOutputs)
{
    // Rav: version 1, gain, delay 250, limiter, 8 bands, high-pass, low-pass and two dynamic bands not read.
    CImageFixture cRav(false);
    cRav.cWord(2).cWord(1).cGain().cBytes(CByteBuilder().cAddInt32(1).cAddInt32(250).cAddInt32(0).cAddByte(0));
    cRav.cLimiter();
    // The 8 bands and the high-pass and low-pass are written alike, 10 filter blocks in all; the
    // 16 bands of the Jux file below make 18.
    for (uint32_t ulFilter = 0; ulFilter < 10; ++ulFilter)
        cRav.cFilter();
    cRav.cDEQ().cDEQ();
    // Jux version 2: gain, delay 250, limiter, 16 bands, high-pass, low-pass and the EQ gain not read.
    CImageFixture cJux(false);
    cJux.cWord(2).cWord(2).cGain().cBytes(CByteBuilder().cAddInt32(1).cAddInt32(250).cAddInt32(0).cAddByte(0));
    cJux.cLimiter();
    for (uint32_t ulFilter = 0; ulFilter < 18; ++ulFilter)
        cJux.cFilter();
    cJux.cGain();
    // The two refused files hold nothing but the leading word and a version, so it is the version
    // that must be reported and not a file that ends too early.
    const struct
    {
        const char* pchName;
        ByteVector vecBytes;
        bool bLoaded;
    } acCases[] = {{"in.ravopc", cRav.vecBytes(), true},
                   {"in.pelmoopc", cJux.vecBytes(), true},
                   {"v2.ravopc", CByteBuilder().cAddInt32(2).cAddInt32(2), false},
                   {"v3.pelmoopc", CByteBuilder().cAddInt32(2).cAddInt32(3), false}};
    for (const auto& cCase : acCases)
    {
        CMokDevice& cDevice = cAddMok();
        // Bits 0 and 2 are channels 4 and 6, so a file loaded into channel 4 must reach channel 6
        // as well.
        cDevice.m_cMemoryInfo.ucLinkMasks[4] = 0b101;
        // Edits band index 12 of the linked output, channel 6. A Jux file has this band and a Rav
        // file, with 8 bands, does not, but either import must replace the edit.
        CMokDeviceFixture::vSetBlock(cDevice.m_cProcObjs.m_acOutputEQ[2][12], 0, VALUE_GAIN, 600);
        const ByteVector vecEdited = vecStoredBlock(cDevice.m_cProcObjs.m_acOutputEQ[2][12]);
        const std::wstring strFile = strWrittenFile(cCase.pchName, cCase.vecBytes);
        if (std::string(cCase.pchName).ends_with("ravopc"))
            cDevice.vImportRavOutputChannelFile(4, strFile);
        else
            cDevice.vImportPelmoOutputChannelFile(4, strFile);
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
                  cCase.bLoaded ? std::vector<std::string>{}
                                : std::vector<std::string>{"Load Failed - Unrecognised file version"})
            << cCase.pchName;
        // True for the refused files too, where both delays are still untouched.
        EXPECT_EQ(vecStoredBlock(cDevice.m_cProcObjs.m_acDelay[6]), vecStoredBlock(cDevice.m_cProcObjs.m_acDelay[4]))
            << cCase.pchName;
        // The edit must be gone after a load and still be there after a refusal.
        EXPECT_EQ(vecStoredBlock(cDevice.m_cProcObjs.m_acOutputEQ[2][12]) != vecEdited, cCase.bLoaded) << cCase.pchName;
        EXPECT_EQ(vecQueuedIDs(cDevice).size(), cCase.bLoaded ? 3u : 0u) << cCase.pchName;
    }
}
