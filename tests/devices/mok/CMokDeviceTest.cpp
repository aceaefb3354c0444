/*
 * Checks a Mok device without a unit at the other end: its defaults, its stored form, snapshots,
 * and the messages it builds. Most tests change a few fields of a fresh device, call one
 * operation, and compare the queued messages or stored bytes with bytes put together by hand. The
 * expected bytes fix the layout of the sections and FIR messages as well as their order in the
 * queue, so a change to either has to be made here too. Preset words in messages count from 1,
 * with 0 for the current settings, while the preset arrays count from 0.
 */
#include "devices/mok/CMokDevice.h"

#include "MokDeviceFixture.h"
#include "core/CSnapshot.h"
#include "devices/CommsMessageIDs.h"
#include "devices/CurrentPresetCases.h"

#include <cstring>
#include <string>

namespace
{
class CMokDeviceTest : public CMokDeviceFixture
{
protected:
    // Asks through the parameter interface rather than reading a field; parameter 1 of a gain is
    // its mute flag, and nonzero means muted.
    static bool bMuted(const CGainObj& cGain)
    {
        CControlMessage cQuery;
        cQuery.m_lParameter = 1;
        return cGain.cGetParameter(cQuery).m_lValue != 0;
    }

    // Builds the message directly and does not queue it. The preset must be at most 100 and the
    // section one that exists, because the builder returns null otherwise and the result is
    // dereferenced here.
    static ByteVector vecPayload(const CMokDevice& cDevice, uint32_t ulPreset, uint32_t ulSection)
    {
        return cQueued(*cDevice.pcBuildPresetDataMessage(ulPreset, ulSection)).vecPayload;
    }

    // The range has to lie inside vecBytes, so callers check the size first or derive the offset
    // from it.
    static ByteVector vecSlice(const ByteVector& vecBytes, size_t ulOffset, size_t ulCount)
    {
        return ByteVector(vecBytes.begin() + static_cast<std::ptrdiff_t>(ulOffset),
                          vecBytes.begin() + static_cast<std::ptrdiff_t>(ulOffset + ulCount));
    }

    // Stops at the end of the field if there is no terminator, so a name that fills its field
    // completely is still read correctly.
    static std::string strText(const char* pchField, size_t ulBytes) { return {pchField, strnlen(pchField, ulBytes)}; }
};
} // namespace

TEST_F(CMokDeviceTest, ANewDeviceHoldsTheDefaults)
{
    CMokDevice& cDevice = cAddMok();
    EXPECT_EQ(strText(cDevice.m_cMemoryInfo.cName, 64), "Current Settings");
    EXPECT_EQ(strText(cDevice.m_acPresetMemoryInfo[0].cName, 64), "Preset 1");
    EXPECT_EQ(strText(cDevice.m_acPresetMemoryInfo[99].cName, 64), "Preset 100");
    // Channels 0 to 3 are the inputs and 4 to 11 the outputs, so index 11 is output 8.
    EXPECT_EQ(strText(cDevice.m_cMemoryInfo.ucChannelNames[3], 12), "Input D");
    EXPECT_EQ(strText(cDevice.m_cMemoryInfo.ucChannelNames[11], 12), "Output 8");
    EXPECT_EQ(std::count(cDevice.m_abPresetValid.begin(), cDevice.m_abPresetValid.end(), 0), 100);
    EXPECT_EQ(cDevice.m_cMemoryInfo.ulSampleRate, 96000u);
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucFIRMode, 0);
    // By default a channel is linked only with itself. The bit counts within inputs or outputs:
    // input A has bit 0, and output 8 has bit 7, which is 0x80.
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucLinkMasks[0], 1);
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucLinkMasks[11], 0x80);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucReserved82, 64);
    // Outputs 1, 3, 5, 7 take inputs A and C; outputs 2, 4, 6, 8 take B and D.
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
        for (uint32_t ulInput = 0; ulInput < 4; ++ulInput)
            EXPECT_EQ(bMuted(cDevice.m_cProcObjs.m_acMatrixGain[ulInput][ulOutput]), (ulInput + ulOutput) % 2 == 1)
                << "output " << ulOutput << " input " << ulInput;
    EXPECT_EQ(cDevice.ulGetNumChannels(), 12u);
    EXPECT_EQ(cDevice.ulGetDeviceFamily(), 2u);
    EXPECT_FALSE(cDevice.bIsFirmwareUpdateAvailable());
    EXPECT_FALSE(cDevice.bIsLocked());
}

TEST_F(CMokDeviceTest, TheCurrentPresetComesFromTheLowSevenBits)
{
    CMokDevice& cDevice = cAddMok();
    // Names on presets 5 and 100 make a middle and the last preset recognisable when the current
    // preset is looked up by name.
    std::strcpy(cDevice.m_acPresetMemoryInfo[4].cName, "Fifth");
    std::strcpy(cDevice.m_acPresetMemoryInfo[99].cName, "Last");
    // The name is passed as a callback, so each call asks the device again instead of reusing an
    // earlier answer.
    vExpectCurrentPresetsFromByte(cDevice,
                                  [&]
                                  {
                                      return cDevice
                                          .cGetParameter(cQuery(cDevice, -1, 0, CMokDevice::CODE_CURRENT_PRESET_NAME))
                                          .m_strText.strGetString();
                                  });
}

TEST_F(CMokDeviceTest, TheDocumentFormKeepsTheSettingsAndStoredPresetsOnly)
{
    CMokDevice& cDevice = cAddMok();
    // No valid preset: the count 0 ends the record.
    const ByteVector vecEmpty = vecStored(cDevice);
    EXPECT_EQ(vecSlice(vecEmpty, vecEmpty.size() - 4, 4), ByteVector(4, 0));

    // One value is changed in each part of the document: device information, image, FIR
    // coefficients, memory information and one stored preset. Index 41 is preset 42.
    cDevice.m_cDeviceInfo.ulFirmwareVersion = 100200;
    std::memcpy(cDevice.m_cDeviceInfo.ucMAC, "\x01\x02\x03\x04\x05\x06", 6);
    vSetBlock(cDevice.m_cProcObjs.m_acChannelGain[2], 0, VALUE_GAIN, -1500);
    cDevice.m_cProcObjs.m_alFIRCoefficients[3][7] = 1234567;
    cDevice.m_cMemoryInfo.ucFIRMode = 2;
    cDevice.m_abPresetValid[41] = 1;
    vSetBlock(cDevice.m_cPresetImages[41].m_acDelay[9], 0, VALUE_DELAY, 4321);
    std::strcpy(cDevice.m_acPresetMemoryInfo[41].cName, "Stage");
    const ByteVector vecDocument = vecStored(cDevice);

    CMokDevice& cCopy = cAddMok();
    CXPArchive cLoad(vecDocument.data(), static_cast<uint32_t>(vecDocument.size()));
    cCopy.vSerialise(cLoad);
    ASSERT_TRUE(cLoad.bIsGood());
    // Storing the copy again must give identical bytes, which covers every field the document
    // carries without naming them one by one.
    EXPECT_EQ(vecStored(cCopy), vecDocument);
    // The address is held apart from the device information, so loading has to bring this member
    // up to date as well.
    EXPECT_EQ(cCopy.m_cMACAddress, (MACAddress{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(cCopy.m_abPresetValid[41], 1);
    // Exactly one flag may be set: loading must not mark presets that have no record.
    EXPECT_EQ(std::count(cCopy.m_abPresetValid.begin(), cCopy.m_abPresetValid.end(), 1), 1);
}

TEST_F(CMokDeviceTest, ADocumentPresetBeyondTheHundredIsReadPastAndAnotherVersionLeavesTheDefaults)
{
    CMokDevice& cDevice = cAddMok();
    // Two records are needed: the first gets the bad index, and the second shows whether reading
    // continued at the right place.
    cDevice.m_abPresetValid[2] = 1;
    cDevice.m_abPresetValid[5] = 1;
    ByteVector vecDocument = vecStored(cDevice);
    // The first preset record's index follows the header, the version, the device information, the image, the
    // memory information and the count; make it 100.
    CXPArchive cHead;
    // The qualified call writes only the base class part, which gives the length of the header.
    cDevice.CDevice::vSerialise(cHead);
    const size_t ulHeader = vecArchiveContents(cHead).size();
    CXPArchive cBody;
    // These three calls must follow the order of the document, since only the length of their
    // output is used to find the index.
    vSerialiseMokDeviceInfo(cDevice.m_cDeviceInfo, cBody);
    cDevice.m_cProcObjs.vSerialise(cBody);
    vSerialiseMokDeviceMemoryInfo(cDevice.m_cMemoryInfo, cBody);
    // The archive's own version word leads each archive's contents.
    const size_t ulIndexAt = ulHeader + 4 + (vecArchiveContents(cBody).size() - 4) + 4;
    // Confirms the computed position before the byte is changed: the first record is index 2,
    // stored low byte first.
    ASSERT_EQ(vecSlice(vecDocument, ulIndexAt, 4), ByteVector({2, 0, 0, 0}));
    // Valid indices run from 0 to 99, so 100 is the first one outside the arrays.
    vecDocument[ulIndexAt] = 100;

    CMokDevice& cCopy = cAddMok();
    CXPArchive cLoad(vecDocument.data(), static_cast<uint32_t>(vecDocument.size()));
    cCopy.vSerialise(cLoad);
    EXPECT_TRUE(cLoad.bIsGood());
    EXPECT_EQ(cCopy.m_abPresetValid[2], 0);
    // Preset index 5 arrives only if the whole record before it was consumed; stopping early or
    // skipping too little would lose it.
    EXPECT_EQ(cCopy.m_abPresetValid[5], 1);

    ByteVector vecOther = vecStored(cDevice);
    vecOther[ulHeader + 4] = 2;
    CMokDevice& cUnchanged = cAddMok();
    CXPArchive cOther(vecOther.data(), static_cast<uint32_t>(vecOther.size()));
    cUnchanged.vSerialise(cOther);
    EXPECT_EQ(vecSettings(cUnchanged), vecSettings(cAddMok()));
    EXPECT_EQ(std::count(cUnchanged.m_abPresetValid.begin(), cUnchanged.m_abPresetValid.end(), 0), 100);
}

TEST_F(CMokDeviceTest, ASnapshotRecallTakesTheSettingsBackAndSendsThemWhole)
{
    CMokDevice& cDevice = cAddMok();
    // With this firmware the recall also queues the FIR configuration, which the expected list
    // below ends with.
    cDevice.m_cDeviceInfo.ulFirmwareVersion = MOK_FIRMWARE_WITH_FIR;
    vSetBlock(cDevice.m_cProcObjs.m_acLimiter[4], 0, VALUE_GAIN, -600);
    cDevice.m_cMemoryInfo.ucRoutingMode = 3;
    const std::unique_ptr<CSnapshotEntry> pcSnapshot = cDevice.pcCreateSnapshot();
    const ByteVector vecTaken = vecSettings(cDevice);

    cDevice.vResetToDefaults(cDevice.m_cProcObjs, cDevice.m_cMemoryInfo, "Other");
    // A value other than 0 shows that a successful recall resets the current preset, as the
    // settings are then no longer those of preset 3.
    cDevice.m_cDeviceInfo.ucCurrentPreset = 3;
    cDevice.vRecallSnapshot(*pcSnapshot);
    EXPECT_EQ(vecSettings(cDevice), vecTaken);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
    // The memory information goes first, then the five sections, then the FIR configuration. No
    // coefficient blocks appear, since the settings still have FIR mode 0.
    EXPECT_EQ(
        vecQueuedIDs(cDevice),
        (std::vector<uint32_t>{SET_MEMORY_INFO, SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK,
                               SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK, SET_FIR_CONFIG}));

    // A damaged entry changes nothing and sends nothing.
    cDevice.vClearMessageQueue();
    CSnapshotEntry cDamaged = *pcSnapshot;
    // Half an image cannot be restored. The recall has to find that out before it touches the
    // device, or settings and current preset would be left partly changed.
    cDamaged.m_cImage.resize(cDamaged.m_cImage.size() / 2);
    cDevice.m_cDeviceInfo.ucCurrentPreset = 3;
    cDevice.vRecallSnapshot(cDamaged);
    EXPECT_EQ(vecSettings(cDevice), vecTaken);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 3);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
}

TEST_F(CMokDeviceTest, SectionsCarryTheBlocksInTheUnitsLayout)
{
    CMokDevice& cDevice = cAddMok();
    // Index 4 is preset 5, hence the 5 passed to vecPayload below.
    MokProcObjs& cImage = cDevice.m_cPresetImages[4];
    vSetBlock(cImage.m_acChannelGain[1], 0, VALUE_GAIN, -1234);
    vSetBlock(cImage.m_acChannelGain[1], 1, VALUE_FLAG, 1);
    vSetBlock(cImage.m_acDelay[5], 0, VALUE_DELAY, 777);
    vSetBlock(cImage.m_acChannelGain[4 + 5], 0, VALUE_GAIN, -300);

    // Sizes follow from the blocks: section 0 is four inputs of 172 bytes, section 2 is 32
    // crosspoints of 16 bytes plus 12 delays of 12 bytes, 512 + 144 = 656, and sections 3 and 4
    // hold four outputs of 316 bytes each.
    const std::vector<std::pair<uint32_t, uint32_t>> cSizes = {{0, 688}, {1, 1008}, {2, 656}, {3, 1264}, {4, 1264}};
    for (const auto& [ulSection, ulBytes] : cSizes)
    {
        const ByteVector vecSection = vecPayload(cDevice, 5, ulSection);
        // The 12 extra bytes are the preset, section and length words, which is why the offsets
        // below start with 12.
        ASSERT_EQ(vecSection.size(), 12 + ulBytes) << ulSection;
        EXPECT_EQ(vecSlice(vecSection, 0, 12),
                  CByteBuilder().cAddInt32(5).cAddInt32(ulSection).cAddInt32(ulBytes).vecGetBytes());
    }
    // A gain takes 16 bytes: the level, two words that are zero here, and a flags byte followed by
    // three zero bytes. Bit 0 of the flags is the mute.
    const auto vecGain = [](int32_t lLevel, uint8_t ucFlags) {
        return CByteBuilder().cAddInt32(lLevel).cAddInt32(0).cAddInt32(0).cAddBytes({ucFlags, 0, 0, 0}).vecGetBytes();
    };
    // Input B's gain follows input A's gain, compressor and three dynamic bands.
    EXPECT_EQ(vecSlice(vecPayload(cDevice, 5, 0), 12 + 172, 16), vecGain(-1234, 1));
    // Output 1's crosspoint from input B is muted; channel 5's delay follows the 32 crosspoints.
    const ByteVector vecMatrix = vecPayload(cDevice, 5, 2);
    EXPECT_EQ(vecSlice(vecMatrix, 12 + 16, 16), vecGain(0, 1));
    // Delays take 12 bytes each, so channel 5 starts at 512 + 60 = 572 within the section.
    EXPECT_EQ(vecSlice(vecMatrix, 12 + 512 + 5 * 12, 12),
              CByteBuilder().cAddInt32(777).cAddInt32(0).cAddInt32(0).vecGetBytes());
    // Output 6 is the second output of section 4: sixteen bands and two crossovers before its gain.
    EXPECT_EQ(vecSlice(vecPayload(cDevice, 5, 4), 12 + 316 + 272, 16), vecGain(-300, 0));

    const ByteVector vecInfo = vecPayload(cDevice, 0, CMokDevice::SECTION_MEMORY_INFO);
    // The memory information has a shorter head than the sections, only the preset and length
    // words: 8 + 256 = 264.
    ASSERT_EQ(vecInfo.size(), 264u);
    EXPECT_EQ(vecSlice(vecInfo, 0, 8), CByteBuilder().cAddInt32(0).cAddInt32(256).vecGetBytes());
    EXPECT_EQ(std::memcmp(vecInfo.data() + 8, &cDevice.m_cMemoryInfo, 256), 0);
    // One past the last preset and one past the last section both give null instead of a message.
    EXPECT_EQ(cDevice.pcBuildPresetDataMessage(101, 0), nullptr);
    EXPECT_EQ(cDevice.pcBuildPresetDataMessage(0, 5), nullptr);
}

TEST_F(CMokDeviceTest, PushingQueuesTheNameTheCurrentSettingsAndEachValidPreset)
{
    struct Case
    {
        uint32_t ulFirmware;
        std::vector<uint8_t> vecValid; // flags of presets 0 to 2
        std::vector<uint32_t> vecIDs;
    };
    // What one set of settings costs in the queue: its memory information and five sections.
    // Stored presets are expected to repeat this list.
    const std::vector<uint32_t> vecSet = {SET_MEMORY_INFO,       SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK,
                                          SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK};
    auto fnJoin = [](std::initializer_list<std::vector<uint32_t>> cParts)
    {
        std::vector<uint32_t> vecAll;
        for (const auto& vecPart : cParts)
            vecAll.insert(vecAll.end(), vecPart.begin(), vecPart.end());
        return vecAll;
    };
    // The expected order is the name, the current settings, the FIR configuration if the firmware
    // takes it, the information request and message 124, and only then the stored presets. With
    // flags 1, 2, 1 two presets follow, the first and the third.
    const std::vector<Case> cCases = {
        // Firmware without FIR gets no FIR messages, not even FIR off.
        {0, {0, 0, 0}, fnJoin({{SET_DEVICE_NAME}, vecSet, {GET_DEVICE_INFO, 124}})},
        {MOK_FIRMWARE_WITH_FIR, {0, 0, 0}, fnJoin({{SET_DEVICE_NAME}, vecSet, {SET_FIR_CONFIG, GET_DEVICE_INFO, 124}})},
        // Only a flag of exactly 1 counts.
        {0, {1, 2, 1}, fnJoin({{SET_DEVICE_NAME}, vecSet, {GET_DEVICE_INFO, 124}, vecSet, vecSet})},
    };
    for (const Case& cCase : cCases)
    {
        CMokDevice& cDevice = cAddMok();
        cDevice.m_cDeviceInfo.ulFirmwareVersion = cCase.ulFirmware;
        std::copy(cCase.vecValid.begin(), cCase.vecValid.end(), cDevice.m_abPresetValid.begin());
        cDevice.vSyncSettingsOnConnect(1);
        EXPECT_EQ(vecQueuedIDs(cDevice), cCase.vecIDs);
    }
    // The preset word of a stored preset's messages is its index + 1.
    CMokDevice& cDevice = cAddMok();
    cDevice.m_abPresetValid[4] = 1;
    cDevice.vSyncSettingsOnConnect(1);
    // The last message of a preset carries section 2, so the sections are not queued in numerical
    // order. Index 4 must appear there as preset word 5.
    EXPECT_EQ(vecQueued(cDevice).back().vecPayload, vecPayload(cDevice, 5, 2));
}

TEST_F(CMokDeviceTest, TheDeviceNameTravelsIn49BytesAndATerminator)
{
    CMokDevice& cDevice = cAddMok();
    cDevice.m_strName = CXPString(std::string(60, 'n'));
    cDevice.vSendDeviceName();
    // Of the 60 characters 49 remain. The length word says 50 because it counts the terminator, so
    // the payload has 54 bytes in all.
    const ByteVector vecExpected = CByteBuilder().cAddInt32(50).cAddRepeated(49, 'n').cAddByte(0);
    EXPECT_EQ(vecQueued(cDevice), (std::vector<QueuedMok>{{-1, 0, SET_DEVICE_NAME, vecExpected}}));
}

TEST_F(CMokDeviceTest, LockedSettingsArePushedOnlyToFirmwareThatTakesThem)
{
    // 100121 is the lowest version here that takes locked settings. Version 0 is treated as
    // acceptable too, while 1 is refused, so 0 is a case of its own and not simply a low version.
    const std::vector<std::pair<uint32_t, bool>> cCases = {{100120, false}, {100121, true}, {0, true}, {1, false}};
    for (const auto& [ulFirmware, bPushed] : cCases)
    {
        CMokDevice& cDevice = cAddMok();
        cDevice.m_cDeviceInfo.ulFirmwareVersion = ulFirmware;
        // The locked parameter sits in a preset that is not flagged as stored, so the check has to
        // look at the images of unstored presets as well.
        vSetBlock(cDevice.m_cPresetImages[70].m_acChannelGain[6], 6, VALUE_INTEGER, 1);
        ASSERT_TRUE(cDevice.m_cPresetImages[70].bHasLockedParameters());
        {
            std::lock_guard cLock(cDevice.m_cMutex);
            cDevice.vSyncSettingsOnConnect(1);
        }
        const std::vector<uint32_t> vecIDs = vecQueuedIDs(cDevice);
        ASSERT_FALSE(vecIDs.empty());
        // A refused push turns into a fetch, recognised by its first message, the information
        // request, and its last, the preset directory.
        EXPECT_EQ(vecIDs.front(), bPushed ? SET_DEVICE_NAME : GET_DEVICE_INFO) << ulFirmware;
        EXPECT_EQ(vecIDs.back(), bPushed ? 124u : GET_PRESET_DIRECTORY) << ulFirmware;
        // The alert travels through the main-thread queue, so it is counted only after the pending
        // work has run.
        m_cServices.cQueue().ulRunPending();
        EXPECT_EQ(m_cServices.cWindow().m_cAlerts.size(), bPushed ? 0u : 1u) << ulFirmware;
        if (!bPushed)
        {
            EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative,
                      "Cannot load locked settings into this firmware version. Getting settings from device instead");
        }
        // All cases share one window, so an alert left over would be counted in the next case.
        m_cServices.cWindow().m_cAlerts.clear();
    }
}

TEST_F(CMokDeviceTest, FetchingAsksForTheInformationEveryChannelAndThePresetDirectory)
{
    CMokDevice& cDevice = cAddMok();
    cDevice.vSyncSettingsOnConnect(0);
    // The fetch is 15 messages: two for the whole device, one for each of the 12 channels and the
    // preset directory at the end. The channel requests differ from the first one in their channel
    // and in the word 0xFFFFFFFF.
    std::vector<QueuedMok> vecExpected = {{-1, 0, GET_DEVICE_INFO, ByteVector(4, 0)},
                                          {-1, 0, GET_PRESET_INFO, ByteVector(4, 0)}};
    for (int32_t lChannel = 0; lChannel < 12; ++lChannel)
        vecExpected.push_back({lChannel, 0xFFFFFFFF, GET_DEVICE_INFO, ByteVector(4, 0)});
    vecExpected.push_back({-1, 0, GET_PRESET_DIRECTORY, ByteVector(4, 0)});
    EXPECT_EQ(vecQueued(cDevice), vecExpected);
}

TEST_F(CMokDeviceTest, FIRDataGoesAsBlocksNamesAndConfiguration)
{
    struct Case
    {
        uint8_t ucMode;
        uint8_t ucMask;
        // Per block sent: the FIR channel and its first coefficient.
        std::vector<std::pair<uint32_t, uint32_t>> vecBlocks;
    };
    // The mode sets how many blocks of 256 coefficients a channel sends: one in mode 1, two in
    // mode 2, four in mode 3. The mask picks the channels. Mode 2 with 0x05 gives channels 0 and 2
    // two blocks each; an empty mask sends no blocks, but names and configuration still go out.
    const std::vector<Case> cCases = {
        {1, 0xFF, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}},
        {3, 0x03, {{0, 0}, {0, 256}, {0, 512}, {0, 768}, {1, 0}, {1, 256}, {1, 512}, {1, 768}}},
        {2, 0x05, {{0, 0}, {0, 256}, {2, 0}, {2, 256}}},
        {2, 0x00, {}},
    };
    auto pcCoefficients = std::make_unique<CMokDevice::FIRCoefficientSet>();
    // Each coefficient tells where it came from: 200256 is channel 2, tap 256.
    for (uint32_t ulChannel = 0; ulChannel < 8; ++ulChannel)
        for (uint32_t ulTap = 0; ulTap < 1024; ++ulTap)
            (*pcCoefficients)[ulChannel][ulTap] = static_cast<int32_t>(ulChannel * 100000 + ulTap);
    CMokDevice::FIRNames cNames;
    // Longer than a name field, which holds 63 characters and a terminator.
    cNames[0] = CXPString(std::string(70, 'f'));
    cNames[2] = CXPString("two.txt");
    const CMokDevice::FIRDelays ausDelays = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const Case& cCase : cCases)
    {
        CMokDevice& cDevice = cAddMok();
        cDevice.m_cDeviceInfo.ulFirmwareVersion = MOK_FIRMWARE_WITH_FIR;
        cDevice.vSetFIRData(cCase.ucMode, cCase.ucMask, *pcCoefficients, 1, ausDelays, cNames, 7);
        std::vector<QueuedMok> vecExpected;
        for (uint32_t ulBlock = 0; ulBlock < cCase.vecBlocks.size(); ++ulBlock)
        {
            const auto [ulChannel, ulFirst] = cCase.vecBlocks[ulBlock];
            CByteBuilder cBlock;
            // Block numbers run on across channels and do not restart. With mask 0x05 in mode 2,
            // block 2 is the first block of channel 2.
            cBlock.cAddInt32(7).cAddInt32(ulBlock);
            for (uint32_t ulTap = ulFirst; ulTap < ulFirst + 256; ++ulTap)
                cBlock.cAddInt32((*pcCoefficients)[ulChannel][ulTap]);
            vecExpected.push_back({-1, 0, SET_FIR_DATA_BLOCK, cBlock});
        }
        CByteBuilder cNameFields;
        // Eight fields of 64 bytes follow the preset word. Field 0 is the shortened name, field 1
        // is empty, and field 2 has 7 characters and 57 zeros before the five empty fields, 516
        // bytes in total.
        cNameFields.cAddInt32(7).cAddRepeated(63, 'f').cAddByte(0).cAddRepeated(64, 0).cAddChars("two.txt");
        cNameFields.cAddRepeated(64 - 7 + 5 * 64, 0);
        vecExpected.push_back({-1, 0, SET_FIR_NAMES, cNameFields});
        CByteBuilder cConfig;
        // The configuration is packed without gaps: the flags word follows directly on the two
        // single bytes, and eight delays of two bytes complete the 26 bytes.
        cConfig.cAddInt32(7).cAddByte(cCase.ucMode).cAddByte(cCase.ucMask).cAddInt32(1);
        // Delays go low byte first. A constant 0 is enough for the high byte because the values
        // used are below 256.
        for (const uint16_t usDelay : ausDelays)
            cConfig.cAddByte(static_cast<uint8_t>(usDelay)).cAddByte(0);
        vecExpected.push_back({-1, 0, SET_FIR_CONFIG, cConfig});
        EXPECT_EQ(vecQueued(cDevice), vecExpected) << int{cCase.ucMode} << " " << int{cCase.ucMask};
        // A preset's own data is only sent: the current settings keep theirs.
        EXPECT_EQ(cDevice.m_cMemoryInfo.ucFIRMode, 0);
    }
}

TEST_F(CMokDeviceTest, FIRDataForTheCurrentSettingsIsKeptForTheUsedChannelsOnly)
{
    CMokDevice& cDevice = cAddMok();
    // make_unique sets the coefficients to zero, so only the two assigned below are nonzero.
    auto pcCoefficients = std::make_unique<CMokDevice::FIRCoefficientSet>();
    (*pcCoefficients)[1][5] = 42;
    (*pcCoefficients)[2][5] = 43;
    CMokDevice::FIRNames cNames;
    cNames[1] = CXPString("one");
    cNames[2] = CXPString("two");
    const CMokDevice::FIRDelays ausDelays = {9, 0, 0, 0, 0, 0, 0, 3};

    // Firmware without FIR: nothing is sent and nothing changes.
    cDevice.vSetFIRData(1, 0x02, *pcCoefficients, 1, ausDelays, cNames, 0);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucFIRMode, 0);

    cDevice.m_cDeviceInfo.ulFirmwareVersion = MOK_FIRMWARE_WITH_FIR;
    // A leftover coefficient on a channel outside the new mask; it must be gone afterwards, or old
    // filter data would stay in the document.
    cDevice.m_cProcObjs.m_alFIRCoefficients[4][0] = 99;
    // Preset word 0 means the current settings, so the data is kept in the device as well as sent.
    // Mask 0x02 uses channel 1 only.
    cDevice.vSetFIRData(1, 0x02, *pcCoefficients, 1, ausDelays, cNames, 0);
    const MokDeviceMemoryInfo& cInfo = cDevice.m_cMemoryInfo;
    EXPECT_EQ(cInfo.ucFIRMode, 1);
    EXPECT_EQ(cInfo.ucFIRUsedChannels, 0x02);
    EXPECT_EQ(cInfo.ulFIRConfigFlags, 1u);
    // Delays are kept for unused channels too: channels 0 and 7 are outside the mask and still get
    // 9 and 3.
    EXPECT_EQ(cInfo.sFIRDelayCompensation[0], 9);
    EXPECT_EQ(cInfo.sFIRDelayCompensation[7], 3);
    EXPECT_EQ(cDevice.m_cProcObjs.m_alFIRCoefficients[1][5], 42);
    // Channel 2 was given 43 and a name, but it is not in the mask, so neither is taken over.
    EXPECT_EQ(cDevice.m_cProcObjs.m_alFIRCoefficients[2][5], 0);
    EXPECT_EQ(cDevice.m_cProcObjs.m_alFIRCoefficients[4][0], 0);
    EXPECT_EQ(cDevice.m_cProcObjs.m_astrFIRNames[1].strGetString(), "one");
    EXPECT_EQ(cDevice.m_cProcObjs.m_astrFIRNames[2].strGetString(), "");
}
