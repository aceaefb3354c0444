/*
 * Feeds raw payloads into the device's message handler and checks what they leave in the settings,
 * preset images, meters and request queue. A preset read runs as a chain: the directory asks for a
 * preset's information, and that reply asks for its sections and FIR data. The expected load steps
 * grow along this chain, and the data that arrives is counted against them. Payloads cut short or
 * with numbers out of range are mixed in to show that they change nothing.
 */
#include "MokDeviceFixture.h"
#include "devices/CommsMessageIDs.h"
#include "devices/mok/MokSections.h"
#include "panels/mok/CMokControlPanel.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
class CMokDeviceMessagesTest : public CMokDeviceFixture
{
protected:
    // Packs words into a payload and pads it with zeros up to ulSize. Taking the larger size means
    // a small ulSize does not cut words off: {100} with size 104 gives a count followed by 100
    // zero bytes.
    static ByteVector vecWords(std::initializer_list<uint32_t> aulWords, size_t ulSize = 0)
    {
        CByteBuilder cBytes;
        for (const uint32_t ulWord : aulWords)
            cBytes.cAddInt32(ulWord);
        ByteVector vecBytes = cBytes;
        vecBytes.resize(std::max(ulSize, vecBytes.size()), 0);
        return vecBytes;
    }

    // The length passed on is the vector's own size, so dropping the last byte of a vector is
    // enough to imitate a short message.
    static void vHandle(CMokDevice& cDevice, uint32_t ulID, const ByteVector& vecPayload)
    {
        cDevice.vHandleDeviceMessage(ulID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data());
    }

    // Levels are in hundredths of a decibel and sit in the second value word.
    static int32_t lMeter(const CProcObj& cMeter) { return cMeter.cGetParameter(CControlMessage()).m_lValue2; }

    // strnlen stops after 64 bytes, so a name that fills its field without a terminator is not
    // read beyond it.
    static std::string strName(const MokDeviceMemoryInfo& cInfo) { return {cInfo.cName, strnlen(cInfo.cName, 64)}; }
};
} // namespace

TEST_F(CMokDeviceMessagesTest, TheDeviceInformationIsCopiedAndNamesTheDevice)
{
    CMokDevice& cDevice = cAddMok();
    MokDeviceInfo cInfo;
    std::strcpy(cInfo.szDeviceName, "Foyer");
    cInfo.ulFirmwareVersion = 10203004;
    cInfo.ulSampleRate = 48000;
    cInfo.usLockCode = 1234;
    // The top bit marks a modified preset and the rest is a number counted from 1, so 0x83 is a
    // modified preset 3 and reads back as index 2.
    cInfo.ucCurrentPreset = 0x83;
    ByteVector vecPayload = vecWords({301, 0});
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
    vecPayload.insert(vecPayload.end(), pchInfo, pchInfo + sizeof(cInfo));
    // One byte short of the full record: the message is dropped whole, and the firmware version
    // stays 0.
    vHandle(cDevice, GET_DEVICE_INFO, ByteVector(vecPayload.begin(), vecPayload.end() - 1));
    EXPECT_EQ(cDevice.m_cDeviceInfo.ulFirmwareVersion, 0u);
    vHandle(cDevice, GET_DEVICE_INFO, vecPayload);
    EXPECT_EQ(std::memcmp(&cDevice.m_cDeviceInfo, &cInfo, sizeof(cInfo)), 0);
    EXPECT_EQ(cDevice.m_strName, "Foyer");
    EXPECT_TRUE(cDevice.bIsLocked());
    EXPECT_EQ(cDevice.ulGetCurrentPreset(), 2u);
    // The panel's sample rate is read after the pending tasks have run.
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(static_cast<CMokControlPanel*>(cDevice.pcGetControlPanel())->ulGetSampleRate(), 48000u);
}

TEST_F(CMokDeviceMessagesTest, MeterWordsBecomeLevelsOfTheirChannels)
{
    CMokDevice& cDevice = cAddMok();
    // Level words count 0x800000 as 0 dB, compressor, dynamic band and limiter words 0x1000000.
    // The same word 0x800000 is therefore 0 dB on a level meter but half of full scale, -6.02 dB,
    // on a limiter meter.
    std::vector<uint32_t> aulWords(36, 0x800000);
    aulWords[0] = 0xC0800000;  // input A: the top two bits are ignored, 0 dB + 76
    aulWords[5] = 0xFFFFFFFF;  // input B: silence
    aulWords[6] = 0xFF800000;  // input B's compressor: a negative word has no level, the floor
    aulWords[7] = 0x1000000;   // input B's first dynamic band: 0 dB
    aulWords[20] = 0x800000;   // output 1's limiter: -6.02 dB
    aulWords[24] = 0x800000;   // output 1's level: 0 dB - 76
    aulWords[33] = 0xFFFFFFFF; // output 6's level: silence, with nothing taken off
    CByteBuilder cWords;
    for (const uint32_t ulWord : aulWords)
        cWords.cAddInt32(ulWord);
    ByteVector vecPayload = cWords;
    const MokProcObjs& cImage = cDevice.m_cProcObjs;
    vHandle(cDevice, METER_DATA, ByteVector(vecPayload.begin(), vecPayload.end() - 1));
    // The short payload has moved nothing, so the meter still shows its starting value.
    EXPECT_EQ(lMeter(cImage.m_acLevelMeter[0]), -6000);
    vHandle(cDevice, METER_DATA, vecPayload);
    EXPECT_EQ(lMeter(cImage.m_acLevelMeter[0]), 76);
    // The floor is one part in 2^23: 20 * log10(2^-23) = -138.47 dB. An input's offset of 76 is
    // added even there, which gives -13771.
    EXPECT_EQ(lMeter(cImage.m_acLevelMeter[1]), -13847 + 76);
    EXPECT_EQ(lMeter(cImage.m_acCompressorMeter[1]), -13847);
    EXPECT_EQ(lMeter(cImage.m_acDEQMeter[1][0]), 0);
    // Level meters are indexed by channel, with the outputs from 4 on, so output 1 is index 4 and
    // output 6 is index 9. Limiter meters count the outputs from 0.
    EXPECT_EQ(lMeter(cImage.m_acLimiterMeter[0]), -602);
    EXPECT_EQ(lMeter(cImage.m_acLevelMeter[4]), -76);
    EXPECT_EQ(lMeter(cImage.m_acLevelMeter[9]), -13847);
    // 144 bytes carry no status word; 148 do.
    EXPECT_EQ(cDevice.m_ulMeterStatus, 0u);
    vHandle(cDevice, METER_DATA, cWords.cAddInt32(5));
    EXPECT_EQ(cDevice.m_ulMeterStatus, 5u);
}

TEST_F(CMokDeviceMessagesTest, PresetNoticesOfTheUnitChangeTheTableWithinItsBounds)
{
    // A store notice carries the preset index, the recall flags, the name length and the name
    // bytes. A rename has the same form without the flags.
    CMokDevice& cDevice = cAddMok();
    // The name bytes overwrite the start of the current settings' name: the unit sends the terminator too.
    vHandle(cDevice, STORE_PRESET,
            CByteBuilder().cAddInt32(4).cAddInt32(0x0F).cAddInt32(6).cAddChars("Stage").cAddByte(0));
    EXPECT_EQ(cDevice.m_abPresetValid[4], 1);
    EXPECT_EQ(strName(cDevice.m_acPresetMemoryInfo[4]), "Stage");
    EXPECT_EQ(cDevice.m_acPresetMemoryInfo[4].ulRecallFlags, 0x0Fu);
    // Storing a preset also makes it the current one.
    EXPECT_EQ(cDevice.ulGetCurrentPreset(), 4u);
    vHandle(cDevice, SET_PRESET_NAME, CByteBuilder().cAddInt32(4).cAddInt32(3).cAddChars("Pit"));
    // The three bytes came without a terminator, so they replace just "Sta" of "Stage" and the old
    // "ge" stays behind them.
    EXPECT_EQ(strName(cDevice.m_acPresetMemoryInfo[4]), "Pitge");
    // Beyond the table, or a name longer than the record: nothing.
    vHandle(cDevice, STORE_PRESET, CByteBuilder().cAddInt32(100).cAddInt32(0).cAddInt32(0));
    // The length word promises nine bytes where three follow.
    vHandle(cDevice, SET_PRESET_NAME, CByteBuilder().cAddInt32(4).cAddInt32(9).cAddChars("Pit"));
    EXPECT_EQ(strName(cDevice.m_acPresetMemoryInfo[4]), "Pitge");
    // A name longer than the field keeps the field's terminator.
    vHandle(cDevice, SET_PRESET_NAME, CByteBuilder().cAddInt32(4).cAddInt32(70).cAddChars(std::string(70, 'x')));
    EXPECT_EQ(strName(cDevice.m_acPresetMemoryInfo[4]), std::string(63, 'x'));
    vHandle(cDevice, DELETE_PRESET, vecWords({4}));
    EXPECT_EQ(cDevice.m_abPresetValid[4], 0);
    // Deleting puts back a default name counted from 1, so index 4 becomes "Preset 5". The deleted
    // preset was the current one, so no preset is current afterwards.
    EXPECT_EQ(strName(cDevice.m_acPresetMemoryInfo[4]), "Preset 5");
    EXPECT_EQ(cDevice.m_acPresetMemoryInfo[4].ulRecallFlags, 0u);
    EXPECT_EQ(cDevice.ulGetCurrentPreset(), CDevice::NO_PRESET);
}

TEST_F(CMokDeviceMessagesTest, ARecallTakesWhatItsFlagsDoNotKeep)
{
    // A set flag keeps a part of the current settings, and the booleans say which parts are taken
    // from the preset. Flags 0x02 keep the inputs alone; 0x09 keep the outputs and the mutes but
    // take the inputs and the matrix.
    struct Case
    {
        uint32_t ulFlags;
        bool bInputs, bMatrix, bOutputs, bMuted;
    };
    const std::vector<Case> cCases = {
        {0x00, true, true, true, true},
        {0x0F, false, false, false, false},
        {0x02, false, true, true, true},
        {0x09, true, true, false, false},
    };
    for (const Case& cCase : cCases)
    {
        // A new device for each case, so that nothing recalled by an earlier case can satisfy a
        // later one.
        CMokDevice& cDevice = cAddMok();
        MokProcObjs& cPreset = cDevice.m_cPresetImages[6];
        vSetBlock(cPreset.m_acDelay[1], 0, VALUE_DELAY, 500);
        vSetBlock(cPreset.m_acMatrixGain[2][3], 0, VALUE_GAIN, -700);
        vSetBlock(cPreset.m_acLimiter[5], 0, VALUE_GAIN, -900);
        cPreset.m_alFIRCoefficients[5][0] = 77;
        MokDeviceMemoryInfo& cInfo = cDevice.m_acPresetMemoryInfo[6];
        cInfo.ulRecallFlags = cCase.ulFlags;
        cInfo.ucLinkMasks[0] = 3;
        cInfo.ucLinkMasks[11] = 0xC0;
        cInfo.ucFIRMode = 2;
        // Called before the preset is marked valid, so even the header bytes that otherwise follow
        // under any flags must stay as they are.
        cDevice.vApplyPresetRecall(6);
        EXPECT_EQ(cDevice.m_cMemoryInfo.ucFIRMode, 0) << "not stored";
        cDevice.m_abPresetValid[6] = 1;
        cDevice.vApplyPresetRecall(6);
        const MokProcObjs& cNow = cDevice.m_cProcObjs;
        // Gains are returned in the second value word, delays in the first.
        const auto fnValue = [](const CProcObj& cBlock)
        {
            const CControlMessage cValue = cBlock.cGetParameter(CControlMessage());
            return cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
        };
        const std::string strCase = "flags " + std::to_string(cCase.ulFlags);
        EXPECT_EQ(fnValue(cNow.m_acDelay[1]) == 500, cCase.bInputs) << strCase;
        EXPECT_EQ(cDevice.m_cMemoryInfo.ucLinkMasks[0] == 3, cCase.bInputs) << strCase;
        EXPECT_EQ(fnValue(cNow.m_acMatrixGain[2][3]) == -700, cCase.bMatrix) << strCase;
        EXPECT_EQ(fnValue(cNow.m_acLimiter[5]) == -900, cCase.bOutputs) << strCase;
        EXPECT_EQ(cNow.m_alFIRCoefficients[5][0] == 77, cCase.bOutputs) << strCase;
        EXPECT_EQ(cDevice.m_cMemoryInfo.ucLinkMasks[11] == 0xC0, cCase.bOutputs) << strCase;
        CControlMessage cMute;
        cMute.m_lParameter = 1;
        EXPECT_EQ(cNow.m_acChannelGain[4].cGetParameter(cMute).m_lValue != 0, cCase.bMuted) << strCase;
        // The header words and bytes always follow.
        EXPECT_EQ(cDevice.m_cMemoryInfo.ucFIRMode, 2) << strCase;
        EXPECT_EQ(cDevice.ulGetCurrentPreset(), 6u) << strCase;
    }
}

TEST_F(CMokDeviceMessagesTest, TheDirectoryAsksForEachStoredPresetAndTheirHeadersForTheirSectionsAndFIR)
{
    CMokDevice& cDevice = cAddMok();
    cDevice.m_cDeviceInfo.ulFirmwareVersion = MOK_FIRMWARE_WITH_FIR;
    // An empty directory leaves the read where it was.
    vHandle(cDevice, GET_PRESET_DIRECTORY, vecWords({100}, 104));
    // The directory is a count word followed by one byte per preset, here 100 zeros.
    EXPECT_FALSE(cDevice.m_bLoadingSettings);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    // A count beyond the payload is dropped; one beyond the table is cut to it.
    vHandle(cDevice, GET_PRESET_DIRECTORY, vecWords({5, 0x01010101}));
    // The count says five, but the single word after it holds four entries.
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    ByteVector vecDirectory = vecWords({120}, 124);
    vecDirectory[4 + 2] = 1;
    // The value 2 is kept in the table as received, yet it leads to no information request; the
    // entry holding 1 does.
    vecDirectory[4 + 5] = 2;
    // Entry 110 lies beyond the table, so it is neither stored nor asked for.
    vecDirectory[4 + 110] = 1;
    vHandle(cDevice, GET_PRESET_DIRECTORY, vecDirectory);
    EXPECT_EQ(cDevice.m_abPresetValid[5], 2);
    // Requests for information count presets from 1, so entry 2 is asked for as number 3.
    EXPECT_EQ(vecQueued(cDevice), (std::vector<QueuedMok>{{-1, 0, GET_PRESET_INFO, vecWords({3})}}));
    EXPECT_TRUE(cDevice.m_bLoadingSettings);
    // The one preset to be read counts five steps, one for each of its sections.
    EXPECT_EQ(cDevice.m_ulLoadSteps, 5u);

    // Preset number 3 with FIR mode 2 on channels 0 and 2: sections of index 2, blocks and names of number 3.
    cDevice.vClearMessageQueue();
    MokDeviceMemoryInfo cInfo{};
    std::strcpy(cInfo.cName, "Three");
    cInfo.ucFIRMode = 2;
    // Bits 0 and 2 select two FIR channels. Each has 512 coefficients sent in blocks of 256, which
    // makes the four block requests expected below.
    cInfo.ucFIRUsedChannels = 0x05;
    ByteVector vecInfo = vecWords({3, 0});
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
    vecInfo.insert(vecInfo.end(), pchInfo, pchInfo + sizeof(cInfo));
    vHandle(cDevice, GET_PRESET_INFO, vecInfo);
    EXPECT_EQ(strName(cDevice.m_acPresetMemoryInfo[2]), "Three");
    std::vector<QueuedMok> vecExpected;
    for (const uint32_t ulSection : {0u, 1u, 3u, 4u, 2u})
        vecExpected.push_back({-1, 0, GET_PRESET_DATA, vecWords({2, ulSection})});
    for (uint32_t ulBlock = 0; ulBlock < 4; ++ulBlock)
        vecExpected.push_back({-1, 0, GET_FIR_DATA_BLOCK, vecWords({3, ulBlock})});
    vecExpected.push_back({-1, 0, GET_FIR_NAMES, vecWords({3})});
    const std::vector<QueuedMok> vecQueue = vecQueued(cDevice);
    // While presets load, the FIR requests overtake the section requests behind the head.
    ASSERT_EQ(vecQueue.size(), vecExpected.size());
    // The expected requests all differ from one another, so finding each of them in a queue of
    // equal size proves that nothing else is queued.
    for (const QueuedMok& cMessage : vecExpected)
        EXPECT_NE(std::find(vecQueue.begin(), vecQueue.end(), cMessage), vecQueue.end()) << cMessage.ulID;
    // Four blocks and the names add five steps to the five of the sections.
    EXPECT_EQ(cDevice.m_ulLoadSteps, 5u + 5u);

    // Blocks 0 and 1 fill FIR channel 0, blocks 2 and 3 channel 2.
    for (uint32_t ulBlock = 0; ulBlock < 4; ++ulBlock)
    {
        CByteBuilder cBlock;
        // A block starts with the preset number, the block index and its count of coefficients.
        cBlock.cAddInt32(3).cAddInt32(ulBlock).cAddInt32(256);
        for (uint32_t ulTap = 0; ulTap < 256; ++ulTap)
            cBlock.cAddInt32(1000 * ulBlock + ulTap);
        vHandle(cDevice, GET_FIR_DATA_BLOCK, cBlock);
    }
    const MokProcObjs& cImage = cDevice.m_cPresetImages[2];
    // Coefficient 300 lies in the channel's second block at 300 - 256 = 44, and block 1 was filled
    // from 1000 up.
    EXPECT_EQ(cImage.m_alFIRCoefficients[0][300], 1000 + 44);
    EXPECT_EQ(cImage.m_alFIRCoefficients[2][5], 2000 + 5);
    EXPECT_EQ(cImage.m_alFIRCoefficients[2][511], 3000 + 255);
    // Blocks are numbered over the used channels without gaps, so block 2 goes to channel 2 and
    // channel 1 stays empty.
    EXPECT_EQ(cImage.m_alFIRCoefficients[1][0], 0);
    EXPECT_EQ(cDevice.m_ulLoadStepsDone, 4u);
}

TEST_F(CMokDeviceMessagesTest, SectionsAndFIRNamesAreReadIntoTheirSetAndCounted)
{
    CMokDevice& cDevice = cAddMok();
    // A second device builds the section message, which gives a payload of the right layout with a
    // delay that can be recognised.
    CMokDevice& cSource = cAddMok();
    vSetBlock(cSource.m_cPresetImages[8].m_acDelay[10], 0, VALUE_DELAY, 1234);
    const std::unique_ptr<CCommsMessage> pcSection = cSource.pcBuildPresetDataMessage(9, 2);
    ByteVector vecSection(pcSection->pchGetPayload(), pcSection->pchGetPayload() + pcSection->m_ulPayloadLength);
    // Byte 0 is the low byte of the preset word. The builder wrote number 9 there.
    vecSection[0] = 8; // the reply names the preset by its index
    // A read of preset 9: the directory asks for its information, which asks for its sections.
    ByteVector vecDirectory = vecWords({9}, 4 + 9);
    vecDirectory[4 + 8] = 1;
    vHandle(cDevice, GET_PRESET_DIRECTORY, vecDirectory);
    vHandle(cDevice, GET_PRESET_INFO, vecWords({9, 0}, 8 + sizeof(MokDeviceMemoryInfo)));
    // A section one byte short is dropped and not counted as a load step.
    vHandle(cDevice, GET_PRESET_DATA, ByteVector(vecSection.begin(), vecSection.end() - 1));
    EXPECT_EQ(cDevice.m_ulLoadStepsDone, 0u);
    vHandle(cDevice, GET_PRESET_DATA, vecSection);
    EXPECT_EQ(cDevice.m_ulLoadStepsDone, 1u);
    // Building the same section again from the receiving device and comparing the bytes checks the
    // whole section, not just the marked delay.
    EXPECT_EQ(cDevice.pcBuildPresetDataMessage(9, 2)->m_ulPayloadLength, pcSection->m_ulPayloadLength);
    EXPECT_EQ(cQueued(*cDevice.pcBuildPresetDataMessage(9, 2)).vecPayload, cQueued(*pcSection).vecPayload);
    // Section 5 is no section.
    ByteVector vecBad = vecSection;
    // Byte 4 is the low byte of the section word; sections run from 0 to 4.
    vecBad[4] = 5;
    vHandle(cDevice, GET_PRESET_DATA, vecBad);
    EXPECT_EQ(cDevice.m_ulLoadStepsDone, 1u);

    // Number 0 addresses the current settings rather than a preset. Eight names of 64 bytes follow
    // it.
    ByteVector vecNames = vecWords({0}, 4 + 512);
    std::memcpy(vecNames.data() + 4 + 64 * 3, "three.txt", 9);
    // This name fills its field with no terminator and must still end after 64 characters.
    std::memset(vecNames.data() + 4 + 64 * 7, 'z', 64);
    vHandle(cDevice, GET_FIR_NAMES, vecNames);
    EXPECT_EQ(cDevice.m_cProcObjs.m_astrFIRNames[3].strGetString(), "three.txt");
    EXPECT_EQ(cDevice.m_cProcObjs.m_astrFIRNames[7].strGetString(), std::string(64, 'z'));
    // The names of the current settings count too.
    EXPECT_EQ(cDevice.m_ulLoadStepsDone, 2u);
}
