/*
 * Checks a Tarsk device against the bytes it builds, queues and stores, with no unit connected. A
 * test gets a device from the fixture, edits its images or information blocks directly, then calls
 * one operation and compares the result with records put together by hand. The same preset
 * numbering runs through the messages: 0 is the current settings and 1 to 30 are the stored
 * presets, while the arrays of stored presets count from 0, so preset 4 lies at index 3. Expected
 * sets are built by the device's own message builder, whose bytes one test here checks separately.
 */
#include "devices/tarsk/CTarskDevice.h"

#include "TarskDeviceFixture.h"
#include "core/CSnapshot.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/CurrentPresetCases.h"
#include "panels/CBaseControlPanel.h"

#include <cstring>

namespace
{
class CTarskDeviceTest : public CTarskDeviceFixture
{
protected:
    // A value of one block of an image, set as an edit would set it.
    static void vSet(CProcObj& cBlock, int32_t lParameter, int32_t lKind, int32_t lValue)
    {
        CControlMessage cMessage;
        cMessage.m_lParameter = lParameter;
        cMessage.m_lValueKind = lKind;
        // Both value fields get the same number, so a block finds it whichever of the two it takes
        // for this parameter.
        cMessage.m_lValue = lValue;
        cMessage.m_lValue2 = lValue;
        cBlock.pcSetParameter(cMessage, false);
    }

    static CControlMessage cRead(const CProcObj& cBlock, int32_t lParameter)
    {
        // Only the parameter number is filled in. The answer is a message too, and the tests look
        // in m_lValue or m_lValue2 depending on the parameter.
        CControlMessage cQuery;
        cQuery.m_lParameter = lParameter;
        return cBlock.cGetParameter(cQuery);
    }

    static ByteVector vecSectionHeader(uint32_t ulPreset, uint32_t ulSection, uint32_t ulBytes)
    {
        // The last word counts the data behind this header, not the header's own 12 bytes: the
        // delays are announced as 192 in a payload of 204.
        return CByteBuilder().cAddInt32(ulPreset).cAddInt32(ulSection).cAddInt32(ulBytes);
    }

    static ByteVector vecRequest(uint32_t ulID, uint32_t ulWord)
    {
        // A record whose payload is a single word. The tests use it for read requests, where the
        // word picks the section or page, and for short set messages.
        return vecTarskRecord(-1, 0, ulID, CByteBuilder().cAddInt32(ulWord));
    }

    static std::vector<ByteVector> vecSet(const CTarskDevice& cDevice, uint32_t ulPreset)
    {
        // One whole set in sending order: the memory information, section 125, goes before the ten
        // data sections. The built message is dereferenced unchecked, so ulPreset must be 0 to 30;
        // for 31 the builder returns null. The bytes show the device as it is at the call, so
        // edits have to be made first.
        std::vector<ByteVector> vecMessages;
        for (uint32_t ulSection : {125u, 0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u})
            vecMessages.push_back(vecBytes(*cDevice.pcBuildPresetDataMessage(ulPreset, ulSection)));
        return vecMessages;
    }
};

const char* pchText(const char* pchField, size_t ulBytes)
{
    // The text lives in one static string, so the returned pointer holds only until the next call.
    // strnlen stops at the field's size, which lets a field filled to its end without a
    // terminating zero be read.
    static std::string strText;
    strText.assign(pchField, strnlen(pchField, ulBytes));
    return strText.c_str();
}
} // namespace

TEST_F(CTarskDeviceTest, ANewDeviceHoldsItsDefaultSettingsAndThirtyPresets)
{
    CTarskDevice& cDevice = cAddTarsk();
    EXPECT_EQ(cDevice.ulGetNumOutputs(), 16u);
    EXPECT_EQ(cDevice.ulGetNumInputs(), 0u);
    EXPECT_EQ(cDevice.ulGetNumChannels(), 16u);
    EXPECT_EQ(cDevice.ulGetMaxChannels(), 16u);
    EXPECT_EQ(cDevice.ulGetNumNetworkInputs(), 16u);
    EXPECT_EQ(cDevice.ulGetDeviceFamily(), 6u);
    EXPECT_EQ(cDevice.ulGetCurrentPreset(), CDevice::NO_PRESET);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ulSampleRate, 96000u);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ulSampleRate2, 96000u);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucReserved86, 64);
    EXPECT_STREQ(cDevice.m_cMemoryInfo.ucName, "Current Settings");
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[0].ucName, "Preset 1");
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[29].ucName, "Preset 30");
    // The array goes on past the thirty presets. The further entries have the default sample rate
    // but no name.
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[30].ucName, "");
    EXPECT_EQ(cDevice.m_acPresetMemoryInfo[30].ulSampleRate, 96000u);
    EXPECT_STREQ(cDevice.m_cMemoryInfo.ucChannelNames[0], "Output 1");
    EXPECT_STREQ(cDevice.m_cMemoryInfo.ucChannelNames[15], "Output 16");
    // Each channel starts linked to itself alone: entry 5 has just bit 5 set, which is 32.
    EXPECT_EQ(cDevice.m_cMemoryInfo.ulLinkMasks[5], 1u << 5);
    EXPECT_EQ(cDevice.m_cMemoryInfo.ulMasks3[15], 1u << 15);
    EXPECT_EQ(cDevice.m_astrNetworkInputNames[0], "Dante In 1");
    EXPECT_EQ(cDevice.m_astrNetworkInputNames[15], "Dante In 16");
    // The presets have names from the start, but none counts as stored until its flag is set.
    EXPECT_EQ(std::count(cDevice.m_abPresetValid.begin(), cDevice.m_abPresetValid.end(), 1), 0);
    // Only the diagonal of the matrix passes; every other crosspoint starts muted.
    for (uint32_t ulRow = 0; ulRow < 16; ++ulRow)
        for (uint32_t ulColumn = 0; ulColumn < 16; ++ulColumn)
            EXPECT_EQ(cRead(cDevice.m_cProcObjs.m_acCrosspoint[ulRow][ulColumn], 1).m_lValue, ulRow == ulColumn ? 0 : 1)
                << ulRow << "," << ulColumn;
    EXPECT_EQ(cRead(cDevice.m_cProcObjs.m_acLevelMeter[3], 0).m_lValue2, -6000);
    EXPECT_EQ(cRead(cDevice.m_cProcObjs.m_acLimiter[3], 0).m_lValue2, 2200);
    // The last and the first of the sixteen default band frequencies, which the settings test
    // below lists in full.
    EXPECT_EQ(cRead(cDevice.m_cProcObjs.m_acEQ[2][15], 2).m_lValue, 560000);
    EXPECT_EQ(cRead(cDevice.m_cProcObjs.m_acEQ[2][0], 2).m_lValue, 3175);
    CXPString strTitle = "Kob Tarsk - ";
    strTitle += cDevice.m_strName;
    EXPECT_EQ(cDevice.pcGetControlPanel()->strGetTitle(), strTitle);
}

TEST_F(CTarskDeviceTest, FirmwareNumbersCurrentPresetAndLock)
{
    CTarskDevice& cDevice = cAddTarsk(TARSK_NUV);
    struct Case
    {
        uint32_t ulReported;
        uint32_t ulShown;
        bool bUpdate;
    };
    // Without a Tarsk image in the firmware folder nothing is newer.
    for (const Case& cCase : {Case{200154, 200076, false}, Case{0, 0, false}, Case{200047, 200047, false}})
    {
        // The number shown is not always the one reported: 200154 is shown as 200076, while 0 and
        // 200047 pass through unchanged.
        cDevice.m_cDeviceInfo.ulFirmwareVersion = cCase.ulReported;
        EXPECT_EQ(cDevice.ulGetFirmwareVersion(), cCase.ulShown);
        EXPECT_EQ(cDevice.bIsFirmwareUpdateAvailable(), cCase.bUpdate);
    }
    // Index 4 is preset 5, and index 99 is the last entry used here, far beyond the thirty
    // presets.
    std::strcpy(cDevice.m_acPresetMemoryInfo[4].ucName, "Fifth");
    std::strcpy(cDevice.m_acPresetMemoryInfo[99].ucName, "Last");
    vExpectCurrentPresetsFromByte(
        cDevice,
        [&]
        {
            // The name is asked for through the device's parameter 29 on each call, so it follows
            // whatever current preset the helper has set by then.
            return cDevice
                .cGetParameter(CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID),
                                                               CControlBinding::CHANNEL_DEVICE, 0, 29, 0, 0)))
                .m_strText.strGetString();
        });
    // The two lock words differ only in their low 16 bits. With those at zero the device is
    // unlocked, even though the upper half is not zero.
    cDevice.m_cDeviceInfo.ulLockWord = 0x00020000;
    EXPECT_FALSE(cDevice.bIsLocked());
    cDevice.m_cDeviceInfo.ulLockWord = 0x00021234;
    EXPECT_TRUE(cDevice.bIsLocked());
}

TEST_F(CTarskDeviceTest, SettingsSectionsCarryTheBlocksInTheUnitsOrder)
{
    CTarskDevice& cDevice = cAddTarsk();
    TarskProcObjs& cImage = cDevice.m_cProcObjs;
    // One edit for each kind of block, each at an index away from the start, so that a wrong order
    // or offset shows up in the bytes.
    vSet(cImage.m_acDelay[3], 0, VALUE_DELAY, 1500);
    vSet(cImage.m_acNetworkInputGain[15], 0, VALUE_GAIN, -450);
    // The first index is the input and the second the output, while the section runs output by
    // output. Input 2 to output 5 is therefore entry (5 - 4) * 16 + 2 = 18 of section 3, which
    // begins at output 4.
    vSet(cImage.m_acCrosspoint[2][5], 0, VALUE_GAIN, -1200);
    vSet(cImage.m_acOutputGain[9], 1, VALUE_FLAG, 1);
    vSet(cImage.m_acEQ[9][4], 1, VALUE_GAIN, 600);

    struct Case
    {
        uint32_t ulSection;
        ByteVector vecData;
    };
    CByteBuilder cDelays;
    for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
        cDelays.cAddBytes(vecTarskDelay(ulOutput == 3 ? 1500 : 0));
    CByteBuilder cInputGains;
    for (uint32_t ulInput = 0; ulInput < 16; ++ulInput)
        cInputGains.cAddBytes(vecTarskGain(ulInput == 15 ? -450 : 0));
    CByteBuilder cCrosspoints;
    // Section 3 has the sixteen inputs of outputs 4 to 7. The second argument is the mute, which
    // is off only where input and output have the same number.
    for (uint32_t ulOutput = 4; ulOutput < 8; ++ulOutput)
        for (uint32_t ulInput = 0; ulInput < 16; ++ulInput)
            cCrosspoints.cAddBytes(
                vecTarskGain(ulOutput == 5 && ulInput == 2 ? -1200 : 0, ulInput == ulOutput ? 0 : 1));
    // From 6250 on, each frequency is twice the one two places before it.
    const std::vector<uint32_t> vecFrequencies = {3175,  4375,  6250,   8750,   12500,  17500,  25000,  35000,
                                                  50000, 70000, 100000, 140000, 200000, 280000, 400000, 560000};
    CByteBuilder cOutputs;
    // Section 8 has outputs 8 to 11, each complete before the next begins.
    for (uint32_t ulOutput = 8; ulOutput < 12; ++ulOutput)
    {
        for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
            cOutputs.cAddBytes(vecTarskBand(vecFrequencies[ulBand], ulOutput == 9 && ulBand == 4 ? 600 : 0));
        // High-pass first, then low-pass; 108 and 208 are their default types.
        cOutputs.cAddBytes(vecTarskXover(1000, 108, 0)).cAddBytes(vecTarskXover(2000000, 208, 1));
        // The first gain is the EQ gain and the second the output gain, so the mute set on output
        // 9 has to appear in the second.
        cOutputs.cAddBytes(vecTarskGain(0)).cAddBytes(vecTarskGain(0, ulOutput == 9 ? 1 : 0));
        cOutputs.cAddBytes(vecTarskLimiter());
    }
    // One section of each layout: delays, input gains, crosspoints and outputs. The payload sizes
    // further down cover the rest.
    for (const Case& cCase : {Case{0, cDelays}, Case{1, cInputGains}, Case{3, cCrosspoints}, Case{8, cOutputs}})
    {
        SCOPED_TRACE(cCase.ulSection);
        std::unique_ptr<CCommsMessage> pcMessage = cDevice.pcBuildPresetDataMessage(0, cCase.ulSection);
        ASSERT_TRUE(pcMessage);
        EXPECT_EQ(vecBytes(*pcMessage),
                  vecTarskRecord(
                      -1, 0, SET_PRESET_DATA_BLOCK,
                      CByteBuilder()
                          .cAddBytes(vecSectionHeader(0, cCase.ulSection, static_cast<uint32_t>(cCase.vecData.size())))
                          .cAddBytes(cCase.vecData)));
        // The data sections of a set all have the same message ID. Without this exemption the
        // queue would take a later section for a repeat of an earlier one and drop one of them.
        EXPECT_TRUE(pcMessage->m_bNoRepeatCheck);
        EXPECT_TRUE(pcMessage->m_bWaitForReply);
        EXPECT_EQ(pcMessage->m_ulTimeout, 100u);
    }
    // Payload sizes of every section, and the memory information of a preset: number, size, the 512 bytes.
    const std::vector<uint32_t> vecPayloads = {204, 268, 1036, 1036, 1036, 1036, 1340, 1340, 1340, 1340};
    // Each size is the 12-byte header plus the data: 16 delays of 12 bytes make 204, 16 gains of
    // 16 bytes make 268, 4 * 16 crosspoints make 1036, and four outputs of 332 bytes make 1340.
    // Preset 30 is the highest number accepted.
    for (uint32_t ulSection = 0; ulSection < 10; ++ulSection)
        EXPECT_EQ(cDevice.pcBuildPresetDataMessage(30, ulSection)->m_ulPayloadLength, vecPayloads[ulSection]);
    std::unique_ptr<CCommsMessage> pcInfo = cDevice.pcBuildPresetDataMessage(4, 125);
    ASSERT_TRUE(pcInfo);
    // Message number 4 takes its data from index 3, since number 0 is the current settings and has
    // no place in this array.
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cDevice.m_acPresetMemoryInfo[3]);
    EXPECT_EQ(vecBytes(*pcInfo),
              vecTarskRecord(-1, 0, SET_MEMORY_INFO,
                             CByteBuilder().cAddInt32(4).cAddInt32(512).cAddBytes(ByteVector(pchInfo, pchInfo + 512))));
    EXPECT_EQ(pcInfo->m_ulTimeout, 100u);
    // Sections outside 0 to 9 and 125, and presets above 30, give a null pointer instead of a
    // message.
    EXPECT_FALSE(cDevice.pcBuildPresetDataMessage(0, 10));
    EXPECT_FALSE(cDevice.pcBuildPresetDataMessage(0, 124));
    EXPECT_FALSE(cDevice.pcBuildPresetDataMessage(31, 0));
}

TEST_F(CTarskDeviceTest, GoingOnlineQueuesTheSendOrTheReadOfTheSettings)
{
    CTarskDevice& cDevice = cAddTarsk();
    // The name is longer than its field of 50 bytes, so the message has to carry 49 characters and
    // a terminating zero.
    cDevice.m_strName = std::string(60, 'n');
    // Index 4 is sent as preset 5. Index 40 is flagged as well but lies beyond the thirty presets,
    // so nothing may be queued for it.
    cDevice.m_abPresetValid[4] = 1;
    cDevice.m_abPresetValid[40] = 1;
    const ByteVector vecName = vecTarskRecord(-1, 0, SET_DEVICE_NAME,
                                              CByteBuilder().cAddInt32(50).cAddChars(std::string(49, 'n')).cAddByte(0));
    struct Case
    {
        uint32_t ulMode;
        uint32_t ulFirmware;
        std::vector<ByteVector> vecExpected;
    };
    // Order of a send: the name, the current settings, two requests, and last the presets flagged
    // as stored. The expected bytes can be built before the sync because the sync is expected to
    // leave the settings alone.
    std::vector<ByteVector> vecSend = {vecName};
    for (const ByteVector& vecMessage : vecSet(cDevice, 0))
        vecSend.push_back(vecMessage);
    vecSend.push_back(vecRequest(GET_DEVICE_INFO, 0));
    vecSend.push_back(vecRequest(124, 0));
    for (const ByteVector& vecMessage : vecSet(cDevice, 5))
        vecSend.push_back(vecMessage);
    // A read sends requests only: device and preset information, the ten sections of the current
    // settings, the mode bytes and the preset directory.
    std::vector<ByteVector> vecRead = {vecRequest(GET_DEVICE_INFO, 0), vecRequest(GET_PRESET_INFO, 0)};
    for (uint32_t ulSection = 0; ulSection < 10; ++ulSection)
        vecRead.push_back(vecRequest(GET_CURRENT_SETTINGS_SECTION, ulSection));
    vecRead.push_back(vecRequest(GET_MODE_BYTES, 0));
    vecRead.push_back(vecRequest(GET_PRESET_DIRECTORY, 0));
    const std::vector<ByteVector> vecNames = {vecRequest(GET_NETWORK_CHANNEL_NAMES, 0),
                                              vecRequest(GET_NETWORK_CHANNEL_NAMES, 1)};
    // Takes its list by value, so vecSend and vecRead stay without the name requests for the cases
    // with the older firmware.
    auto fnWith = [&vecNames](std::vector<ByteVector> vecMessages)
    {
        vecMessages.insert(vecMessages.end(), vecNames.begin(), vecNames.end());
        return vecMessages;
    };
    // Mode 1 sends the settings and mode 0 reads them. 200046 and 200047 lie on either side of the
    // firmware from which the two requests for network channel names are added at the end.
    for (const Case& cCase : {Case{1, 200046, vecSend}, Case{1, 200047, fnWith(vecSend)}, Case{0, 200046, vecRead},
                              Case{0, 200047, fnWith(vecRead)}})
    {
        SCOPED_TRACE(std::to_string(cCase.ulMode) + " " + std::to_string(cCase.ulFirmware));
        CDeviceLock cLock(cDevice.m_cMutex);
        // Messages left from the case before would otherwise stand in front of the expected ones.
        cDevice.vClearMessageQueue();
        cDevice.m_cDeviceInfo.ulFirmwareVersion = cCase.ulFirmware;
        cDevice.vSyncSettingsOnConnect(cCase.ulMode);
        EXPECT_EQ(vecQueued(cDevice), cCase.vecExpected);
        // The front message is the device name when sending and the device information request
        // when reading, and the two have different timeouts.
        EXPECT_EQ(cDevice.m_cMessageQueue.front()->m_ulTimeout, cCase.ulMode == 1 ? 50u : 30u);
    }
}

TEST_F(CTarskDeviceTest, TheQueueDropsRepeatsAndLetsTrafficOvertakeAPresetRead)
{
    CTarskDevice& cDevice = cAddTarsk();
    CDeviceLock cLock(cDevice.m_cMutex);
    auto fnMessage = [](uint32_t ulID, uint32_t ulWord, bool bExempt)
    {
        auto pcMessage = std::make_unique<CCommsMessage>();
        pcMessage->vBuild(-1, 0, ulID, 4, &ulWord, true);
        pcMessage->m_bNoRepeatCheck = bExempt;
        return pcMessage;
    };
    cDevice.vAddCommsMessage(fnMessage(GET_CURRENT_SETTINGS_SECTION, 0, true));
    cDevice.vAddCommsMessage(fnMessage(GET_CURRENT_SETTINGS_SECTION, 1, true));
    cDevice.vAddCommsMessage(fnMessage(SET_GLOBAL_MUTE, 1, false));
    cDevice.vAddCommsMessage(fnMessage(SET_GLOBAL_MUTE, 0, false));
    // Of the two mute messages only the later one, with word 0, is left. The two section requests
    // also share an ID, but both stay because they are exempt from the repeat check.
    EXPECT_EQ(vecQueued(cDevice),
              (std::vector<ByteVector>{vecRequest(GET_CURRENT_SETTINGS_SECTION, 0),
                                       vecRequest(GET_CURRENT_SETTINGS_SECTION, 1), vecRequest(SET_GLOBAL_MUTE, 0)}));
    // While settings are loading, an ordinary message is placed directly behind the front message,
    // ahead of the waiting requests. The preset read added just before it still goes to the end.
    cDevice.m_bLoadingSettings = true;
    cDevice.vAddCommsMessage(fnMessage(GET_PRESET_DATA, 7, true));
    cDevice.vAddCommsMessage(fnMessage(SET_DEVICE_NAME, 9, false));
    EXPECT_EQ(vecQueued(cDevice),
              (std::vector<ByteVector>{vecRequest(GET_CURRENT_SETTINGS_SECTION, 0), vecRequest(SET_DEVICE_NAME, 9),
                                       vecRequest(GET_CURRENT_SETTINGS_SECTION, 1), vecRequest(SET_GLOBAL_MUTE, 0),
                                       vecRequest(GET_PRESET_DATA, 7)}));
    cDevice.m_bLoadingSettings = false;
}

TEST_F(CTarskDeviceTest, TheDocumentRecordKeepsInformationSettingsAndStoredPresets)
{
    CTarskDevice& cSource = cAddTarsk();
    std::strcpy(cSource.m_cDeviceInfo.szDeviceName, "Hall");
    const MACAddress cMAC = {0x02, 0x00, 0xAA, 0xBB, 0xCC, 0xDD};
    std::memcpy(cSource.m_cDeviceInfo.ucMAC, cMAC.data(), 6);
    cSource.m_cDeviceInfo.ulFirmwareVersion = 200047;
    cSource.m_cDeviceInfo.aucModeBytes[2] = 7;
    cSource.m_cDeviceInfo.aucReserved98[31] = 0x5A;
    vSet(cSource.m_cProcObjs.m_acDelay[7], 0, VALUE_DELAY, 2500);
    vSet(cSource.m_cPresetImages[17].m_acDelay[1], 0, VALUE_DELAY, 900);
    std::strcpy(cSource.m_acPresetMemoryInfo[17].ucName, "Late show");
    // These are array indices. 40 is outside the thirty presets, so the record has to count two
    // stored presets, not three.
    for (const uint32_t ulPreset : {3u, 17u, 40u})
        cSource.m_abPresetValid[ulPreset] = 1;

    const ByteVector vecRecordBytes = vecStored(cSource);
    // Archive word, header (version, name, type), version 1, then the device information: version 1, the name
    // field, bytes 52 to 129.
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cSource.m_cDeviceInfo);
    CByteBuilder cPrefix;
    // The 8 is the length of "Device 1", and 502 is the type. The last two words are the version
    // of the body and that of the device information.
    cPrefix.cAddInt32(2).cAddInt32(1).cAddInt32(8).cAddChars("Device 1").cAddInt32(502).cAddInt32(1).cAddInt32(1);
    // Bytes 50 and 51 are not stored, so 50 + 78 = 128 bytes follow the version word.
    cPrefix.cAddBytes(ByteVector(pchInfo, pchInfo + 50)).cAddBytes(ByteVector(pchInfo + 52, pchInfo + 130));
    const ByteVector vecPrefix = cPrefix;
    ASSERT_GT(vecRecordBytes.size(), vecPrefix.size());
    EXPECT_EQ(ByteVector(vecRecordBytes.begin(), vecRecordBytes.begin() + static_cast<long>(vecPrefix.size())),
              vecPrefix);
    // Then the image, the memory information, the count 2 and preset 3 with its records.
    CXPArchive cBody;
    // The image and the memory information are serialised again on their own to learn their
    // length, which gives the position of the preset count in the full record.
    cSource.m_cProcObjs.vSerialise(cBody);
    vSerialiseTarskDeviceMemoryInfo(cSource.m_cMemoryInfo, cBody);
    const ByteVector vecBody = vecStoredRecord(cBody);
    const size_t ulCountAt = vecPrefix.size() + vecBody.size();
    ASSERT_GT(vecRecordBytes.size(), ulCountAt + 8);
    EXPECT_EQ(ByteVector(vecRecordBytes.begin() + static_cast<long>(ulCountAt),
                         vecRecordBytes.begin() + static_cast<long>(ulCountAt + 8)),
              CByteBuilder().cAddInt32(2).cAddInt32(3).operator ByteVector());

    CTarskDevice& cCopy = cAddTarsk();
    CLoadArchive cLoad(vecRecordBytes);
    cCopy.vSerialise(*cLoad);
    ASSERT_TRUE(cLoad->bIsGood());
    // Loading has to use up the record exactly; bytes left over would shift whatever is read next
    // from the same archive.
    EXPECT_EQ(cLoad->ulGetRemaining(), 0u);
    // The address is stored only within the device information, and loading has to bring it into
    // the device's own address field too.
    EXPECT_EQ(cCopy.m_cMACAddress, cMAC);
    EXPECT_EQ(cRead(cCopy.m_cProcObjs.m_acDelay[7], 0).m_lValue, 2500);
    EXPECT_EQ(cRead(cCopy.m_cPresetImages[17].m_acDelay[1], 0).m_lValue, 900);
    for (uint32_t ulPreset = 0; ulPreset < 100; ++ulPreset)
        EXPECT_EQ(cCopy.m_abPresetValid[ulPreset], ulPreset == 3 || ulPreset == 17 ? 1 : 0) << ulPreset;
    EXPECT_STREQ(pchText(cCopy.m_acPresetMemoryInfo[17].ucName, 64), "Late show");
    // The copy never received index 40, so the flag is taken from the source before the two are
    // stored and compared.
    cSource.m_abPresetValid[40] = 0;
    EXPECT_EQ(vecStored(cCopy), vecStored(cSource));

    // Another version of the body keeps the defaults; a preset index beyond the thirty is read past.
    ByteVector vecOtherVersion = vecRecordBytes;
    // Steps back over the 128 information bytes and their version word, 132 in all, and then over
    // one more word: this is the low byte of the body's version, changed from 1 to 2.
    vecOtherVersion[vecPrefix.size() - 132 - 4] = 2;
    CTarskDevice& cDefaults = cAddTarsk();
    const ByteVector vecDefaults = vecSettings(cDefaults);
    CLoadArchive cOther(vecOtherVersion);
    cDefaults.vSerialise(*cOther);
    EXPECT_EQ(vecSettings(cDefaults), vecDefaults);
    ByteVector vecFarIndex = vecRecordBytes;
    // The word after the count is the first preset's index, changed here from 3 to 60. Its records
    // still have to be read to the end, or preset 17 behind it would be read from the wrong place.
    vecFarIndex[ulCountAt + 4] = 60;
    CTarskDevice& cFar = cAddTarsk();
    CLoadArchive cFarLoad(vecFarIndex);
    cFar.vSerialise(*cFarLoad);
    EXPECT_TRUE(cFarLoad->bIsGood());
    EXPECT_EQ(cFar.m_abPresetValid[3], 0);
    EXPECT_EQ(cFar.m_abPresetValid[17], 1);
}

TEST_F(CTarskDeviceTest, ASnapshotCarriesTheCurrentSettingsToARecall)
{
    CTarskDevice& cSource = cAddTarsk();
    vSet(cSource.m_cProcObjs.m_acCrosspoint[4][4], 1, VALUE_FLAG, 1);
    std::strcpy(cSource.m_cMemoryInfo.ucChannelNames[2], "Foyer");
    const std::unique_ptr<CSnapshotEntry> pcEntry = cSource.pcCreateSnapshot();
    ASSERT_TRUE(pcEntry);
    // Archive word 2, version 1, the memory information in its archive form, then the image.
    const ByteVector& vecImage = pcEntry->m_cImage;
    ASSERT_GT(vecImage.size(), 12u);
    EXPECT_EQ(ByteVector(vecImage.begin(), vecImage.begin() + 12),
              CByteBuilder().cAddInt32(2).cAddInt32(1).cAddInt32(1).operator ByteVector());

    CTarskDevice& cTarget = cAddTarsk();
    // Values that a recall has to clear: the state and masks of an output, and a current preset
    // that no longer matches the settings once they are replaced.
    cTarget.m_aucOutputState[4] = 1;
    cTarget.m_aulOutputMasks[4] = 0x0F;
    cTarget.m_cDeviceInfo.ucCurrentPreset = 0x83;
    // Drops events raised while the devices were set up, so that the single event counted below
    // comes from the recall.
    m_cServices.cWindow().vClearEvents();
    cTarget.vRecallSnapshot(*pcEntry);
    EXPECT_EQ(vecSettings(cTarget), vecSettings(cSource));
    EXPECT_EQ(cTarget.m_cDeviceInfo.ucCurrentPreset, 0);
    EXPECT_EQ(cTarget.m_aucOutputState[4], 0);
    EXPECT_EQ(cTarget.m_aulOutputMasks[4], 0u);
    // The recall queues the whole set as preset 0, memory information first, and nothing besides.
    EXPECT_EQ(vecQueued(cTarget), vecSet(cTarget, 0));
    const std::vector<CUIEvent> cEvents = m_cServices.cWindow().cEvents();
    ASSERT_EQ(cEvents.size(), 1u);
    EXPECT_EQ(cEvents[0].ulCode, CORE_MESSAGE_REDRAW_PANEL_ALL);

    // A damaged entry changes nothing and sends nothing.
    CTarskDevice& cUntouched = cAddTarsk();
    cUntouched.m_cDeviceInfo.ucCurrentPreset = 0x83;
    const ByteVector vecBefore = vecSettings(cUntouched);
    ByteVector vecWrongVersion = vecImage;
    // Byte 4 is the low byte of the version, directly behind the archive word.
    vecWrongVersion[4] = 2;
    // An empty entry, one cut early, one that lacks only its last 30 bytes, and one of another
    // version. The third reads well until near its end, so an entry must be read completely before
    // the device takes over any of it. All four go to the same device, which has to stay unchanged
    // throughout.
    for (const ByteVector& vecDamaged : {ByteVector(), ByteVector(vecImage.begin(), vecImage.begin() + 100),
                                         ByteVector(vecImage.begin(), vecImage.end() - 30), vecWrongVersion})
    {
        SCOPED_TRACE(vecDamaged.size());
        CSnapshotEntry cDamaged(pcEntry->m_lDeviceID, vecDamaged.data(), static_cast<uint32_t>(vecDamaged.size()));
        cUntouched.vRecallSnapshot(cDamaged);
        EXPECT_EQ(vecSettings(cUntouched), vecBefore);
        EXPECT_EQ(cUntouched.m_cDeviceInfo.ucCurrentPreset, 0x83);
        EXPECT_TRUE(vecQueued(cUntouched).empty());
    }
}
