/*
 * Checks a Hul device with no unit attached: what its type code decides, its defaults, how channel
 * and band lead to a filter, how its document record is stored and read back, and how firmware is
 * offered and loaded. The CHulDeviceTest cases add devices to the fixture's document and look
 * straight at their members. CHulFirmwareTest instead writes four small images to a test folder
 * and builds its own core over them. Where a unit would answer, the test passes the message to
 * vHandleDeviceMessage itself, under the device's lock.
 */
#include "devices/hul/CHulDevice.h"

#include "core/CFileSystemPath.h"
#include "core/CFirmwareLoader.h"
#include "devices/SettingsImageFixture.h"
#include "devices/hul/HulDeviceFixture.h"
#include "panels/hul/CHulControlPanel.h"

#include "support/TestEnvironment.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using CHulDeviceTest = CHulDeviceFixture;

// One row of the model table: a type code and what a device of that type must report.
struct ModelCase
{
    uint32_t ulType;
    uint32_t ulOutputs;
    int32_t lMaxLevel;
    int32_t lLimiterMax;
    const char* pchLogo;
};
} // namespace

TEST_F(CHulDeviceTest, TheTypeCodeChoosesOutputsLevelsLogoAndFirmwareGroup)
{
    // The codes fall into three groups: 203, 205, 208 and 219 have two outputs, 223 and 229 have
    // four with both maxima at 1200, and the rest have four with 2200 and 1400. The logo does not
    // follow these groups: 205 and 227 share one.
    const ModelCase acCases[] = {
        {203, 2, 2200, 1400, "QovLogoSmall"},   {205, 2, 2200, 1400, "ZovLogoSmall"},
        {208, 2, 2200, 1400, "KobLogoRack"},    {219, 2, 2200, 1400, "KobLogoRack"},
        {223, 4, 1200, 1200, "KobLogoRack"},    {229, 4, 1200, 1200, "MappelLogoRack"},
        {226, 4, 2200, 1400, "KobLogoRack"},    {227, 4, 2200, 1400, "ZovLogoSmall"},
        {234, 4, 2200, 1400, "OskerLogoSmall"}, {238, 4, 2200, 1400, "TandrelLogoRack"},
    };
    for (const ModelCase& cCase : acCases)
    {
        CHulDevice& cDevice = cAddHul(cCase.ulType);
        EXPECT_EQ(cDevice.ulGetNumInputs(), 2u) << cCase.ulType;
        EXPECT_EQ(cDevice.ulGetNumOutputs(), cCase.ulOutputs) << cCase.ulType;
        // Two inputs plus the outputs, so 4 channels for type 203 and 6 for type 223. The maximum
        // of 8 checked below stays the same for both.
        EXPECT_EQ(cDevice.ulGetNumChannels(), 2 + cCase.ulOutputs) << cCase.ulType;
        EXPECT_EQ(cDevice.lGetMaxLevel(), cCase.lMaxLevel) << cCase.ulType;
        EXPECT_EQ(cDevice.lGetLimiterThresholdMax(), cCase.lLimiterMax) << cCase.ulType;
        EXPECT_EQ(cDevice.cGetLogo().strGetName(), cCase.pchLogo) << cCase.ulType;
        EXPECT_EQ(cDevice.ulGetDeviceFamily(), 3u);
        EXPECT_EQ(cDevice.ulGetMaxChannels(), 8u);
        EXPECT_EQ(cDevice.cGetPanel().ulGetSampleRate(), 96000u);
    }
    // Type 201 is in none of the rows. It must still give a usable object, one with no channels
    // and a top level of 0.
    CHulDevice cUnknown(&m_cCore, 201, 99, "Other", MACAddress{});
    EXPECT_EQ(cUnknown.ulGetNumInputs() + cUnknown.ulGetNumOutputs(), 0u);
    EXPECT_EQ(cUnknown.lGetMaxLevel(), 0);
}

namespace
{
// The firmware folder holds one image per Hul firmware record: "Hul" 1.0.0.1, "Tovan" 1.0.0.2, "Wem" 1.0.0.3,
// "Krel" 1.0.0.4, headers in layout A (every byte bit-reversed).
class CHulFirmwareTest : public testing::Test
{
protected:
    // Writes the four images, then builds the core last, so that the folder is set and the files
    // are complete whenever the core looks for them.
    CHulFirmwareTest() : m_strResources(strMakeTestFolder("hul-firmware"))
    {
        std::filesystem::create_directory(m_strResources + "/Firmware");
        m_cServices.cFolders().vSetResourcesFolder(m_strResources);
        const char* apchNames[] = {"Hul.bin", "Tovan.bin", "Wem.bin", "Krel.bin"};
        for (uint32_t ulImage = 0; ulImage < 4; ++ulImage)
        {
            ByteVector vecHeader = CByteBuilder().cAddInt32(0x464F5651).cAddBytes(ByteVector(16, 0));
            vecHeader = CByteBuilder().cAddBytes(vecHeader).cAddInt32(10000001 + ulImage).cAddBytes(ByteVector(6, 0));
            // The reversal comes after the whole header is built, so the version bytes are
            // reversed along with the rest.
            for (uint8_t& ucByte : vecHeader)
                ucByte = ucReversed(ucByte);
            // The stream is a temporary: it is closed at the end of this statement, which puts the
            // bytes on disk before the next image.
            std::ofstream(m_strResources + "/Firmware/" + apchNames[ulImage], std::ios::binary)
                .write(reinterpret_cast<const char*>(vecHeader.data()), static_cast<std::streamsize>(vecHeader.size()));
        }
        m_pcCore = std::make_unique<CCore>();
    }

    // Moves bit n to bit 7 - n. For 0x51 bits 0, 4 and 6 are set, which become bits 7, 3 and 1, so
    // the result is 0x8A. Applying it twice gives the first value back.
    static uint8_t ucReversed(uint8_t ucByte)
    {
        uint8_t ucResult = 0;
        for (int iBit = 0; iBit < 8; ++iBit)
            ucResult = static_cast<uint8_t>(ucResult | ((ucByte >> iBit & 1) << (7 - iBit)));
        return ucResult;
    }

    std::string m_strResources;
    // Declared before the core, so the services are still there while the core is destroyed.
    CScopedScriptedServices m_cServices;
    std::unique_ptr<CCore> m_pcCore;
};
} // namespace

TEST_F(CHulFirmwareTest, AnUpdateIsOfferedOnlyAgainstTheModelsOwnGroupAndAKnownVersion)
{
    // Device firmware 1.0.0.2: older than the images of groups 3 and 4 only.
    const std::pair<uint32_t, bool> acCases[] = {{205, false}, {219, false}, {229, true}, {238, true}, {201, false}};
    for (const auto& [ulType, bAvailable] : acCases)
    {
        CHulDevice cDevice(m_pcCore.get(), ulType, 1, "Hul", MACAddress{});
        // Before a version is set, no update may be offered, even to the types that get one below.
        EXPECT_FALSE(cDevice.bIsFirmwareUpdateAvailable()) << ulType;
        cDevice.m_cDeviceInfo.ulFirmwareVersion = 10000002;
        EXPECT_EQ(cDevice.ulGetFirmwareVersion(), 10000002u);
        EXPECT_EQ(cDevice.bIsFirmwareUpdateAvailable(), bAvailable) << ulType;
    }
}

TEST_F(CHulDeviceTest, ANewDeviceHoldsTheModelsDefaultsAndNamedPresets)
{
    CHulDevice& cTwo = cAddHul(HUL_2_OUTPUTS);
    CHulDevice& cFour = cAddHul(223);
    EXPECT_EQ(cTwo.m_cDeviceInfo.ulSampleRate, 96000u);
    EXPECT_EQ(cTwo.m_cDeviceInfo.ucCurrentPreset, 255);
    EXPECT_STREQ(cTwo.m_cMemoryInfo.ucName, "Current Settings");
    const std::vector<std::string> vecNames = {"Input A", "Input B", "Output 1", "Output 2"};
    // The loop runs over six channels for both models. The model with two outputs has only four,
    // so its channels 4 and 5 must give an empty name, while on the other model channel 5 is
    // "Output 4".
    for (uint32_t ulChannel = 0; ulChannel < 6; ++ulChannel)
    {
        EXPECT_EQ(cTwo.strGetChannelName(ulChannel), ulChannel < 4 ? vecNames[ulChannel] : "") << ulChannel;
        EXPECT_EQ(cFour.strGetChannelName(ulChannel),
                  ulChannel < 2 ? vecNames[ulChannel] : "Output " + std::to_string(ulChannel - 1));
    }
    // Names and links are by side position: output 1 is entry 4 whatever the input count.
    EXPECT_STREQ(cTwo.m_cMemoryInfo.ucChannelNames[3], "Input D");
    EXPECT_STREQ(cTwo.m_cMemoryInfo.ucChannelNames[7], "Output 4");
    // Each link mask holds just the channel's own bit within its side, so no channel starts out
    // linked to another. Inputs and outputs both count from bit 0.
    EXPECT_EQ(ByteVector(cTwo.m_cMemoryInfo.ucLinkMasks, cTwo.m_cMemoryInfo.ucLinkMasks + 8),
              (ByteVector{1, 2, 4, 8, 1, 2, 4, 8}));

    // The level offsets follow the model: limiter threshold and compressor threshold at their tops.
    const HulProcObjs& cImage = cTwo.m_cProcObjs;
    // Only the difference between the two models is compared, 200 here and 1000 for the
    // compressor, so the test does not depend on what the stored value is measured from. Index 3
    // is used on both, as the image has room for four outputs whatever the model.
    EXPECT_EQ(lValueOf(cImage.m_acLimiter[3], 0) - lValueOf(cFour.m_cProcObjs.m_acLimiter[3], 0), 1400 - 1200);
    EXPECT_EQ(lValueOf(cImage.m_acCompressor[3], 0) - lValueOf(cFour.m_cProcObjs.m_acCompressor[3], 0), 2200 - 1200);
    EXPECT_EQ(lValueOf(cImage.m_acInputEQ[3][5], 2), 200000);
    EXPECT_EQ(lValueOf(cImage.m_acOutputEQ[3][7], 2), 800000);
    EXPECT_EQ(lValueOf(cImage.m_acInputFilter[2], 2), lValueOf(cImage.m_acHighPass[1], 2));
    EXPECT_EQ(lValueOf(cImage.m_acLevelMeter[6], 0), -6000);
    EXPECT_EQ(lValueOf(cImage.m_acCompressorMeter[3], 0), -6000);

    // The slots are the two ends of the array and both sides of the border at 25. Names count from
    // 1, so slot 24 is "Preset 25".
    for (uint32_t ulSlot : {0u, 24u, 25u, 49u})
        EXPECT_EQ(std::string(cTwo.m_acPresetMemoryInfo[ulSlot].ucName), "Preset " + std::to_string(ulSlot + 1));
    // All 50 slots start as not stored, though each of those checked above already has a name.
    EXPECT_EQ(std::count(cTwo.m_abPresetStored.begin(), cTwo.m_abPresetStored.end(), 0), 50);
    // An unused preset holds the same default settings as the current image, compared as stored
    // bytes.
    EXPECT_EQ(vecStoreImage(cTwo.m_cPresetImages[24]), vecStoreImage(cTwo.m_cProcObjs));
}

TEST_F(CHulDeviceTest, FiltersAndDynamicBandsAreFoundByChannelAndBand)
{
    CHulDevice& cDevice = cAddHul(HUL_2_OUTPUTS);
    HulProcObjs& cImage = cDevice.m_cProcObjs;
    struct Case
    {
        uint32_t ulChannel;
        uint32_t ulBand;
        const CFilterObj* pcFilter;
    };
    // Inputs have EQ bands 0 to 5 and then their filter as band 6; outputs have bands 0 to 7, then
    // high pass as 8 and low pass as 9. The band after the last gives null. Channel 4 gives null
    // too, as this model ends at channel 3 even though the image has room for more outputs.
    const Case acCases[] = {
        {0, 0, &cImage.m_acInputEQ[0][0]},
        {1, 5, &cImage.m_acInputEQ[1][5]},
        {1, 6, &cImage.m_acInputFilter[1]},
        {1, 7, nullptr},
        {2, 7, &cImage.m_acOutputEQ[0][7]},
        {3, 8, &cImage.m_acHighPass[1]},
        {3, 9, &cImage.m_acLowPass[1]},
        {3, 10, nullptr},
        {4, 0, nullptr},
    };
    for (const Case& cCase : acCases)
        EXPECT_EQ(cDevice.pcGetFilterObj(cCase.ulChannel, cCase.ulBand), cCase.pcFilter)
            << cCase.ulChannel << " " << cCase.ulBand;
    EXPECT_EQ(cDevice.pcGetDEQBand(1, 1), &cImage.m_acDEQ[1][1]);
    // Outputs start at entry 4 of the dynamic EQ whatever the input count, so channel 3, the
    // second output, is entry 4 + 1 = 5. Each channel has two bands, which makes band 2 the first
    // to give null.
    EXPECT_EQ(cDevice.pcGetDEQBand(3, 0), &cImage.m_acDEQ[4 + 1][0]);
    EXPECT_EQ(cDevice.pcGetDEQBand(3, 2), nullptr);
    EXPECT_EQ(cDevice.pcGetDEQBand(4, 0), nullptr);
}

TEST_F(CHulDeviceTest, TheDocumentRecordKeepsInformationSettingsAndPresentPresets)
{
    CHulDevice& cSource = cAddHul();
    const MACAddress cMAC = {0x02, 0x00, 0xAA, 0xBB, 0xCC, 0xDD};
    std::memcpy(cSource.m_cDeviceInfo.ucMAC, cMAC.data(), 6);
    cSource.m_cDeviceInfo.ulSampleRate = 48000;
    // Preset 3 with the top bit set, the bit vSetPresetModified uses as its mark.
    cSource.m_cDeviceInfo.ucCurrentPreset = 0x83;
    // Channel 5 is output slot 3: side position 7.
    std::strcpy(cSource.m_cMemoryInfo.ucChannelNames[7], "Fills");
    // Slots 0 and 3 lie within the unit's 25, slot 30 beyond them.
    cSource.m_abPresetStored[0] = 1;
    cSource.m_abPresetStored[3] = 1;
    cSource.m_abPresetStored[30] = 1;
    std::strcpy(cSource.m_acPresetMemoryInfo[3].ucName, "Matinee");
    CControlMessage cGain;
    cGain.m_lValueKind = VALUE_GAIN;
    cGain.m_lValue2 = -700;
    // The gain goes into preset 3 alone and is not read back by name below. The comparison of
    // stored bytes at the end is what shows that it survived.
    cSource.m_cPresetImages[3].m_acChannelGain[4].pcSetParameter(cGain, false);

    const ByteVector vecBytes = vecStored(cSource);
    // Archive word, header (version, name, type), version 1, then the device information's version and name.
    const ByteVector vecPrefix = CByteBuilder()
                                     .cAddInt32(2)
                                     .cAddInt32(1)
                                     .cAddInt32(8)
                                     .cAddChars("Device 1")
                                     .cAddInt32(226)
                                     .cAddInt32(1)
                                     .cAddInt32(1);
    ASSERT_GT(vecBytes.size(), vecPrefix.size());
    // Pins the first bytes one by one, so a change to the record's layout shows here and not only
    // as a failed load of older documents.
    EXPECT_EQ(ByteVector(vecBytes.begin(), vecBytes.begin() + static_cast<long>(vecPrefix.size())), vecPrefix);

    CHulDevice& cCopy = cAddHul();
    CLoadArchive cLoad(vecBytes);
    cCopy.vSerialise(*cLoad);
    ASSERT_TRUE(cLoad->bIsGood());
    // Nothing may be left over: reading must take just as many bytes as storing wrote.
    EXPECT_EQ(cLoad->ulGetRemaining(), 0u);
    // The address is stored only as part of the device information, and loading must also carry it
    // over to the device's own address.
    EXPECT_EQ(cCopy.m_cMACAddress, cMAC);
    EXPECT_EQ(cCopy.m_cDeviceInfo.ulSampleRate, 48000u);
    EXPECT_EQ(cCopy.cGetPanel().ulGetSampleRate(), 48000u);
    EXPECT_EQ(cCopy.strGetChannelName(5), "Fills");
    // Only the unit's 25 slots are kept.
    std::vector<uint32_t> vecPresent;
    for (uint32_t ulSlot = 0; ulSlot < 50; ++ulSlot)
        if (cCopy.m_abPresetStored[ulSlot] != 0)
            vecPresent.push_back(ulSlot);
    EXPECT_EQ(vecPresent, (std::vector<uint32_t>{0, 3}));
    EXPECT_STREQ(cCopy.m_acPresetMemoryInfo[3].ucName, "Matinee");
    // With slot 30 cleared the source has the same stored slots as the copy, so storing both must
    // give equal bytes. This covers the fields not checked one by one above.
    cSource.m_abPresetStored[30] = 0;
    EXPECT_EQ(vecStored(cCopy), vecStored(cSource));
}

TEST_F(CHulDeviceTest, DamagedDocumentRecordsAreReadSafely)
{
    CHulDevice& cSource = cAddHul();
    cSource.m_abPresetStored[4] = 1;
    cSource.m_abPresetStored[6] = 1;
    const ByteVector vecBytes = vecStored(cSource);
    const ByteVector vecDefaults = vecSettings(cSource);
    // Archive word, header version, name length, the 8 letters of "Device 1" and the type make 24
    // bytes, so the record's own version starts at byte 24. The check below stops the test if the
    // layout has moved.
    const size_t ulVersionAt = 4 + 4 + 4 + 8 + 4;
    ASSERT_EQ(vecBytes[ulVersionAt], 1);
    {
        ByteVector vecVersion2 = vecBytes;
        vecVersion2[ulVersionAt] = 2;
        CHulDevice& cCopy = cAddHul();
        // A name no default has, so it can show that a record of an unknown version leaves the
        // copy as it was.
        std::strcpy(cCopy.m_cMemoryInfo.ucName, "Before");
        CLoadArchive cLoad(vecVersion2);
        cCopy.vSerialise(*cLoad);
        EXPECT_STREQ(cCopy.m_cMemoryInfo.ucName, "Before");
        EXPECT_EQ(cCopy.m_abPresetStored[4], 0);
    }
    {
        // The first present preset names slot 25: the presets end there, nothing is placed.
        ByteVector vecFarSlot = vecBytes;
        // A preset record is two words, 168 bytes of memory information and the settings image.
        // Two presets end the record, so the first starts two such lengths before the end; its
        // first word is the slot, 4.
        const size_t ulPresetRecord = 4 + 4 + 168 + vecStoreImage(cSource.m_cProcObjs).size();
        const auto it = vecFarSlot.end() - static_cast<long>(2 * ulPresetRecord);
        ASSERT_EQ(ByteVector(it, it + 8), (ByteVector{4, 0, 0, 0, 2, 0, 0, 0}));
        *it = 25;
        CHulDevice& cCopy = cAddHul();
        CLoadArchive cLoad(vecFarSlot);
        cCopy.vSerialise(*cLoad);
        EXPECT_EQ(vecSettings(cCopy), vecDefaults);
        // The second preset names slot 6, which is valid, but must not be placed either, as
        // reading stops at the first bad slot.
        EXPECT_EQ(std::count(cCopy.m_abPresetStored.begin(), cCopy.m_abPresetStored.end(), 1), 0);
    }
    // Cuts the record at 0, 211, 422 bytes and so on, always short of its full length, so each
    // load must end with the archive marked bad. The step lets the cuts fall in many different
    // fields without trying each length.
    for (size_t ulLength = 0; ulLength < vecBytes.size(); ulLength += 211)
    {
        // A new device for each cut, so nothing half read carries over to the next length.
        CHulDevice cCopy(&m_cCore, 226, 50, "Cut", MACAddress{});
        CLoadArchive cLoad(ByteVector(vecBytes.begin(), vecBytes.begin() + static_cast<long>(ulLength)));
        cCopy.vSerialise(*cLoad);
        EXPECT_FALSE(cLoad->bIsGood()) << ulLength;
    }
}

TEST_F(CHulDeviceTest, TheCurrentPresetIsMarkedModifiedOnceAndOnlyWhenThereIsOne)
{
    CHulDevice& cDevice = cAddHul();
    struct Case
    {
        uint8_t ucBefore;
        bool bApplying;
        uint32_t ulModified;
        uint8_t ucAfter;
    };
    // Marking sets the top bit: 3 becomes 3 + 0x80 = 0x83, and a second marking changes nothing.
    // Clearing turns 0x83 back into 3. While the unit's own settings are being applied the mark is
    // not set, and 255, which stands for no current preset, stays 255 when marked.
    const Case acCases[] = {
        {3, false, 1, 0x83}, {3, true, 1, 3},        {255, false, 1, 255},
        {0x83, false, 0, 3}, {0x83, false, 1, 0x83}, {255, false, 0, 0x7F},
    };
    for (const Case& cCase : acCases)
    {
        cDevice.m_cDeviceInfo.ucCurrentPreset = cCase.ucBefore;
        cDevice.m_bApplyingDeviceSettings = cCase.bApplying;
        cDevice.vSetPresetModified(cCase.ulModified);
        // The braces turn the byte into an int, so that a failure prints a number and not a
        // character.
        EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, cCase.ucAfter) << int{cCase.ucBefore};
    }
}

TEST_F(CHulFirmwareTest, TheFirmwareCommandLoadsTheGroupsImageAndTakesItsVersionOnlyWhenTheUnitCompletes)
{
    std::unique_ptr<CDevice> pcNew = m_pcCore->pcCreateDevice(205, 0, "", "");
    // The reference is taken before the pointer is moved into the core. Moving a unique_ptr leaves
    // the object where it is, so the reference stays valid.
    auto& cDevice = dynamic_cast<CHulDevice&>(*pcNew);
    m_pcCore->vAddDevice(std::move(pcNew), 0, false);
    cDevice.m_cDeviceInfo.ulFirmwareVersion = 10000000;
    // Sends the command through the core as a control message, then runs the queue, so that what
    // the command posts has been done when the call returns.
    const auto fnCommand = [&]
    {
        CControlMessage cCommand(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, 6, 0, 0));
        cCommand.m_lValueKind = VALUE_FLAG;
        cCommand.m_lValue = 1;
        std::vector<CXPRect> cRects;
        m_pcCore->vHandleControlMessage(cCommand, cRects, nullptr, true, false, true);
        m_cServices.cQueue().ulRunPending();
    };
    // The first run answers the dialog with 0 and loads nothing, so the device must keep its
    // version.
    m_cServices.cWindow().vAnswerFirmwareLoadDialog([](CFirmwareLoader&) { return 0u; });
    fnCommand();
    EXPECT_EQ(cDevice.m_cDeviceInfo.ulFirmwareVersion, 10000000u);

    // Records progress and completion in one list, so that their order can be checked as well as
    // their values.
    struct CView : CFirmwareLoader::CView
    {
        void vSetProgress(uint32_t ulValue) override { vecSteps.push_back(std::to_string(ulValue)); }
        void vSetCloseButtonHidden(bool) override {}
        void vLoadComplete() override { vecSteps.push_back("complete"); }
        std::vector<std::string> vecSteps;
    } cView;
    m_cServices.cWindow().vAnswerFirmwareLoadDialog(
        [&](CFirmwareLoader& cLoader)
        {
            EXPECT_EQ(strWideToUtf8(cLoader.strGetHostFilename()), m_strResources + "/Firmware/Hul.bin");
            cLoader.vSetView(&cView);
            // The answer is set up before the button is pressed, because pressing it asks this
            // question.
            m_cServices.cWindow().vAnswerQuestion(
                "Don't touch ANYTHING while firmware is loading. Are you sure you want to continue?", FIRST_BUTTON);
            cLoader.loadFirmwarePressed();
            // The unit takes the one block, then finishes.
            for (uint32_t ulID : {100u, 101u, 102u})
            {
                const uint32_t ulCode = 0;
                // The lock lasts for one message only and is free again before the queue runs
                // below.
                CDeviceLock cLock(cDevice.m_cMutex);
                cDevice.vHandleDeviceMessage(ulID, 4, reinterpret_cast<const uint8_t*>(&ulCode));
            }
            EXPECT_TRUE(m_cServices.cQueue().bRunUntil(
                [&] { return !cView.vecSteps.empty() && cView.vecSteps.back() == "complete"; }));
            // The view is a local of this test, so the loader is made to let go of it before the
            // dialog returns.
            cLoader.vSetView(nullptr);
            return 1u;
        });
    fnCommand();
    // The start reports nothing done; a block's share never reports the end: only the unit's finish does.
    EXPECT_EQ(cView.vecSteps, (std::vector<std::string>{"0", "9999", "complete"}));
    // The new version is that of Hul.bin, 10000001, taken over from the image once the load has
    // completed.
    EXPECT_EQ(cDevice.m_cDeviceInfo.ulFirmwareVersion, 10000001u);
}
