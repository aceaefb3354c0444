/*
 * Pins down the messages a device queues, their order and payload bytes, and what records received
 * from the unit change in the model. Tests of outgoing traffic call a builder, a setter or vSync
 * and read the queue; tests of incoming traffic hand a payload to vReceive and then look at the
 * device, its panel or the window's events. Multi-byte numbers are stored low byte first. Where a
 * record names a preset, 0 means the current settings and stored presets count from 1, while the
 * arrays that hold them count from 0.
 */
#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "core/CoreMessages.h"
#include "core/CoreMethods.h"
#include "devices/CommsMessageIDs.h"
#include "panels/wux/CWuxControlPanel.h"

#include <cstring>

namespace
{
using CWuxDeviceMessagesTest = CWuxDeviceFixture;

// Builds a device-level request (channel -1) with one four-byte word as its payload. With bExempt
// left false, the message falls under the repeat rule, so the queue drops it while an equal one is
// waiting.
std::unique_ptr<CCommsMessage> pcRequest(uint32_t ulID, uint32_t ulWord, bool bExempt = false)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(-1, 0, ulID, 4, &ulWord, true);
    pcMessage->m_bNoRepeatCheck = bExempt;
    return pcMessage;
}

// Builds the payload of a GET_DEVICE_INFO reply: two leading words, then the raw bytes of a
// WuxDeviceInfo. The bytes follow the struct's layout in memory, so moving or resizing a member
// changes the record. The name must fit szDeviceName with its terminator, since strcpy does not
// check the length.
ByteVector vecInfoReply(const char* pchName, uint32_t ulSampleRate, uint32_t ulGlobalMute)
{
    WuxDeviceInfo cInfo;
    std::strcpy(cInfo.szDeviceName, pchName);
    cInfo.ulFirmwareVersion = 10203004;
    cInfo.ulSampleRate = ulSampleRate;
    cInfo.ulGlobalMute = ulGlobalMute;
    cInfo.ucIPMode = 1;
    cInfo.ucPrefixLength = 24;
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
    return CByteBuilder().cAddInt32(319).cAddInt32(0).cAddBytes(ByteVector(pchInfo, pchInfo + sizeof(cInfo)));
}
} // namespace

// Four messages go in and three remain: both channel records stay although they are equal, while
// the second GET_DEVICE_INFO is dropped as a repeat of the first.
TEST_F(CWuxDeviceMessagesTest, SectionMessagesAreExemptFromTheRepeatRuleAndRequestsAreNot)
{
    CWuxDevice& cDevice = cAddWux();
    CDeviceLock cLock(cDevice.m_cMutex);
    cDevice.vAddCommsMessage(cDevice.pcBuildChannelDataMessage(3, 0));
    cDevice.vAddCommsMessage(pcRequest(GET_DEVICE_INFO, 0));
    cDevice.vAddCommsMessage(cDevice.pcBuildChannelDataMessage(3, 0));
    cDevice.vAddCommsMessage(pcRequest(GET_DEVICE_INFO, 0));
    EXPECT_EQ(vecQueuedIDs(cDevice), (std::vector<uint32_t>{CWuxDevice::MSG_SET_CHANNEL_DATA,
                                                            CWuxDevice::MSG_SET_CHANNEL_DATA, GET_DEVICE_INFO}));
    // While loading, a message overtakes everything behind the head; a device-level GET_PRESET_DATA does not.
    cDevice.m_bLoadingSettings = true;
    cDevice.vAddCommsMessage(pcRequest(GET_PRESET_DATA, 1, true));
    // The queue now holds two channel records, the information request and GET_PRESET_DATA, which
    // went to the end. FLASH_ID is put at index 1, directly behind the head, and pushes the rest
    // back by one.
    cDevice.vAddCommsMessage(pcRequest(FLASH_ID, 0));
    EXPECT_EQ(vecQueuedIDs(cDevice),
              (std::vector<uint32_t>{CWuxDevice::MSG_SET_CHANNEL_DATA, FLASH_ID, CWuxDevice::MSG_SET_CHANNEL_DATA,
                                     GET_DEVICE_INFO, GET_PRESET_DATA}));
}

TEST_F(CWuxDeviceMessagesTest, SendingTheDocumentQueuesTheCurrentSettingsThenEachStoredPreset)
{
    struct Case
    {
        const char* pchName;
        uint32_t ulFirmware;
        bool bPreset;
        size_t ulCount;
    };
    const Case acCases[] = {
        {"FIR firmware, no preset", CWuxDevice::FIRMWARE_FIR, false, 46},
        {"older firmware, no preset", CWuxDevice::FIRMWARE_FIR - 1, false, 45},
        // A preset adds its memory information, source selects, 16 channels, 8 limits, 8 modules, 8 module sources
        // and its FIR configuration.
        {"FIR firmware, one preset", CWuxDevice::FIRMWARE_FIR, true, 46 + 43},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CWuxDevice& cDevice = cAddWux();
        cDevice.m_cDeviceInfo.ulFirmwareVersion = cCase.ulFirmware;
        // Index 4 holds preset 5, which is why the preset's records are expected to start with the
        // number 5.
        cDevice.m_abPresetPresent[4] = cCase.bPreset ? 1 : 0;
        // An argument of 1 sends the document to the unit; 0 reads the unit's settings instead.
        vSync(cDevice, 1);
        const std::vector<uint32_t> vecIDs = vecQueuedIDs(cDevice);
        ASSERT_EQ(vecIDs.size(), cCase.ulCount);
        EXPECT_EQ(vecIDs[0], SET_DEVICE_NAME);
        EXPECT_EQ(vecIDs[1], SET_MEMORY_INFO);
        EXPECT_EQ(vecIDs[2], CWuxDevice::MSG_SET_SOURCE_SELECTS);
        // The current settings take 46 messages on FIR firmware and 45 below it, and end with
        // GET_DEVICE_INFO and MSG_SEND_SETTINGS_DONE. Stored presets come after that end marker,
        // so a preset's first message sits at index 46. Its 43 messages are 1 + 1 + 16 + 8 + 8 + 8
        // + 1.
        const size_t ulCurrentEnd = cCase.ulFirmware >= CWuxDevice::FIRMWARE_FIR ? 46 : 45;
        EXPECT_EQ(vecIDs[ulCurrentEnd - 2], GET_DEVICE_INFO);
        EXPECT_EQ(vecIDs[ulCurrentEnd - 1], CWuxDevice::MSG_SEND_SETTINGS_DONE);
        if (cCase.bPreset)
        {
            EXPECT_EQ(vecIDs[ulCurrentEnd], SET_MEMORY_INFO);
            EXPECT_EQ(vecPayload(*cDevice.m_cMessageQueue[ulCurrentEnd])[0], 5);
            EXPECT_EQ(vecIDs[ulCurrentEnd + 1], CWuxDevice::MSG_SET_SOURCE_SELECTS);
            EXPECT_EQ(vecPayload(*cDevice.m_cMessageQueue[ulCurrentEnd + 1])[0], 5);
        }
    }
}

TEST_F(CWuxDeviceMessagesTest, AskingTheUnitPutsEachSectionRequestBehindTheHeadAndExpectsForty)
{
    CWuxDevice& cDevice = cAddWux();
    vSync(cDevice, 0);
    EXPECT_TRUE(cDevice.m_bLoadingSettings);
    // Forty matches the five groups of eight section requests. The queue holds 44 messages in all,
    // the other four being the device information, preset directory, source selects and preset
    // info requests.
    EXPECT_EQ(cDevice.m_ulLoadSteps, 40U);
    // Because each request is inserted directly behind the head, the queue reads in the reverse of
    // the order in which they were made. GET_DEVICE_INFO is the head and keeps its place.
    std::vector<uint32_t> vecExpected{GET_DEVICE_INFO, GET_PRESET_DIRECTORY};
    vecExpected.insert(vecExpected.end(), 8, CWuxDevice::MSG_GET_MODULE_SOURCES);
    vecExpected.insert(vecExpected.end(), 8, CWuxDevice::MSG_GET_CHANNEL_DATA);
    vecExpected.insert(vecExpected.end(), 8, CWuxDevice::MSG_GET_MODULE_INFO);
    vecExpected.insert(vecExpected.end(), 8, CWuxDevice::MSG_GET_CHANNEL_DATA);
    vecExpected.insert(vecExpected.end(), 8, CWuxDevice::MSG_GET_CHANNEL_LIMITS);
    vecExpected.push_back(CWuxDevice::MSG_GET_SOURCE_SELECTS);
    vecExpected.push_back(GET_PRESET_INFO);
    EXPECT_EQ(vecQueuedIDs(cDevice), vecExpected);
    // The last output's channel request went in last of its kind, so it stands first.
    EXPECT_EQ(vecPayload(*cDevice.m_cMessageQueue[10]), CByteBuilder().cAddInt32(15).vecGetBytes());
}

TEST_F(CWuxDeviceMessagesTest, LockedSettingsOnOldFirmwareAreReadFromTheUnitInstead)
{
    CWuxDevice& cDevice = cAddWux();
    cDevice.m_cDeviceInfo.ulFirmwareVersion = CWuxDevice::FIRMWARE_LAST_WITHOUT_LOCKS;
    CControlMessage cLock;
    // Parameter 6 with value 1 locks the gain block; the assertion on bHasLockedParameters makes
    // sure the lock took hold before the sync is tried.
    cLock.m_lParameter = 6;
    cLock.m_lValue = 1;
    cDevice.m_cProcObjs.m_acOutputs[2].m_cGain.pcSetParameter(cLock, false);
    ASSERT_TRUE(cDevice.m_cProcObjs.bHasLockedParameters());
    vSync(cDevice, 1);
    // vSync was asked to send, yet the device is loading and its queue starts with
    // GET_DEVICE_INFO. A real send would start with SET_DEVICE_NAME and leave the unit's own
    // settings to be overwritten.
    EXPECT_TRUE(cDevice.m_bLoadingSettings);
    EXPECT_EQ(vecQueuedIDs(cDevice).front(), GET_DEVICE_INFO);
}

TEST_F(CWuxDeviceMessagesTest, NamesAndModuleTextsFillTheirFieldsAsTheUnitReadsThem)
{
    CWuxDevice& cDevice = cAddWux();
    cDevice.m_strName = std::string(60, 'n');
    {
        // The caller takes the device's mutex around vSendDeviceName. The name of 60 characters is
        // cut to 49 so that the terminator still fits in the 50 bytes announced by the record's
        // first word.
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vSendDeviceName();
    }
    ASSERT_EQ(cDevice.m_cMessageQueue.size(), 1U);
    EXPECT_EQ(vecBytes(*cDevice.m_cMessageQueue[0]),
              vecWuxRecord(-1, 0, SET_DEVICE_NAME,
                           CByteBuilder().cAddInt32(50).cAddRepeated(49, 'n').cAddByte(0).vecGetBytes()));

    cDevice.m_acModules[1].m_strNotes = std::string(300, 'x');
    const ByteVector vecModule = vecPayload(*cDevice.pcBuildModuleInfoMessage(1, 7));
    // The 12 header bytes are the module index, the preset and the length of what follows: 532 + 8
    // = 540.
    ASSERT_EQ(vecModule.size(), 12U + 532 + 8);
    EXPECT_EQ(ByteVector(vecModule.begin(), vecModule.begin() + 12),
              CByteBuilder().cAddInt32(1).cAddInt32(7).cAddInt32(540).vecGetBytes());
    // The name field is 64 bytes long: 8 characters, the terminator and 55 fill bytes. The fill is
    // the character '0', not a zero byte, so only the terminator marks the end of the name.
    EXPECT_EQ(ByteVector(vecModule.begin() + 28, vecModule.begin() + 92),
              CByteBuilder().cAddChars("Module 2").cAddByte(0).cAddRepeated(55, '0').vecGetBytes());
    // The notes: 255 characters and the terminator.
    EXPECT_EQ(vecModule[228 + 254], 'x');
    EXPECT_EQ(vecModule[228 + 255], 0);
    // The notes take the 256 bytes from 228 to 483, so 484 is the first byte behind them. A notes
    // field of another length would shift this value.
    EXPECT_EQ(vecModule[484], 1);
    EXPECT_EQ(ByteVector(vecModule.begin() + 524, vecModule.begin() + 532),
              (ByteVector{1, 255, 255, 255, 255, 255, 0, 0}));
}

TEST_F(CWuxDeviceMessagesTest, SectionBuildersLayOutTheirPayloads)
{
    CWuxDevice& cDevice = cAddWux();
    std::strcpy(cDevice.m_acPresetMemoryInfo[2].ucName, "Third");
    // The recall flags are set to a non-zero value so that the all-zero tail checked below proves
    // they are not sent for a preset.
    cDevice.m_acPresetMemoryInfo[2].ulRecallFlags = 5;
    const ByteVector vecInfo = vecPayload(*cDevice.pcBuildMemoryInfoMessage(3));
    // 308 is the preset number and the length word (8 bytes) plus 300 bytes of information, of
    // which the names take the first 256 and the remaining fields 44.
    ASSERT_EQ(vecInfo.size(), 308U);
    EXPECT_EQ(ByteVector(vecInfo.begin(), vecInfo.begin() + 13),
              CByteBuilder().cAddInt32(3).cAddInt32(300).cAddChars("Third").vecGetBytes());
    // A preset's record carries its names only.
    EXPECT_EQ(ByteVector(vecInfo.begin() + 8 + 256, vecInfo.end()), ByteVector(44, 0));
    // 96000 is 0x00017700 and is stored as 00 77 01 00, so the 0x01 stands two bytes past the
    // start of the field at offset 264.
    EXPECT_EQ(vecPayload(*cDevice.pcBuildMemoryInfoMessage(0)).at(8 + 256 + 2), 0x01); // 96000's second byte

    struct Case
    {
        const char* pchName;
        std::unique_ptr<CCommsMessage> pcMessage;
        uint32_t ulID;
        ByteVector vecHead;
        size_t ulSize;
    };
    // Where a record has an index, a preset and a length, the length counts only the bytes after
    // those 12: an input carries 512, an output 540. Channel 16 is one past the last output and
    // still yields a message, but with length 0 and no data. Source selects belong to no single
    // channel or module, so their header is 8 bytes and the total 8 + 256 = 264.
    Case acCases[] = {
        {"input channel", cDevice.pcBuildChannelDataMessage(2, 0), CWuxDevice::MSG_SET_CHANNEL_DATA,
         CByteBuilder().cAddInt32(2).cAddInt32(0).cAddInt32(512), 12 + 512},
        {"output channel", cDevice.pcBuildChannelDataMessage(9, 4), CWuxDevice::MSG_SET_CHANNEL_DATA,
         CByteBuilder().cAddInt32(9).cAddInt32(4).cAddInt32(540), 12 + 540},
        {"beyond the channels", cDevice.pcBuildChannelDataMessage(16, 0), CWuxDevice::MSG_SET_CHANNEL_DATA,
         CByteBuilder().cAddInt32(16).cAddInt32(0).cAddInt32(0), 12},
        {"module sources", cDevice.pcBuildModuleSourcesMessage(5, 0), CWuxDevice::MSG_SET_MODULE_SOURCES,
         CByteBuilder().cAddInt32(5).cAddInt32(0).cAddInt32(24).cAddInt32(5).cAddByte(3), 36},
        {"source selects", cDevice.pcBuildSourceSelectsMessage(0), CWuxDevice::MSG_SET_SOURCE_SELECTS,
         CByteBuilder().cAddInt32(0).cAddInt32(256).cAddInt32(0).cAddByte(6), 264},
        {"module request", cDevice.pcBuildGetModuleInfoMessage(6, 2), CWuxDevice::MSG_GET_MODULE_INFO,
         CByteBuilder().cAddInt32(6).cAddInt32(2), 8},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        ASSERT_NE(cCase.pcMessage, nullptr);
        EXPECT_EQ(cCase.pcMessage->m_ulMessageID, cCase.ulID);
        // The request in the last row is exempt too. Without the flag, an equal section message
        // would be dropped while the first one is still waiting.
        EXPECT_TRUE(cCase.pcMessage->m_bNoRepeatCheck);
        const ByteVector vecBody = vecPayload(*cCase.pcMessage);
        ASSERT_EQ(vecBody.size(), cCase.ulSize);
        // Only the leading bytes are compared; the rest of each payload is covered by the size
        // check alone.
        EXPECT_EQ(ByteVector(vecBody.begin(), vecBody.begin() + static_cast<std::ptrdiff_t>(cCase.vecHead.size())),
                  cCase.vecHead);
    }
}

TEST_F(CWuxDeviceMessagesTest, ChannelLimitsListTheAddedBandsInDisplayOrder)
{
    CWuxDevice& cDevice = cAddWux();
    WuxOutputProcObjs& cOutput = cDevice.m_cProcObjs.m_acOutputs[1];
    // Slot 5 is shown first and slot 3 second, the opposite of their slot order. The different
    // minimum gains set below then tell which slot each band record came from.
    for (const auto& [ulSlot, ulPosition] : {std::pair{5U, 0U}, std::pair{3U, 1U}})
    {
        cOutput.m_acEQ[ulSlot].vSetBandStatus(CFilterDynObj::BAND_IN_USE);
        cOutput.m_acEQ[ulSlot].vSetBandPosition(ulPosition);
    }
    WuxOutputLimits& cLimits = cDevice.m_acOutputLimits[1];
    cLimits.m_cLevel = {-3000, 1500, 0x11};
    cLimits.m_acBands[5].m_lMinGain = -1200;
    cLimits.m_acBands[3].m_lMinGain = -600;
    const ByteVector vecLimits = vecPayload(*cDevice.pcBuildChannelLimitsMessage(9, 0));
    // After the 12 header bytes come 60 fixed bytes and 24 for each added band, so the length word
    // is 60 + 48 = 108. The band count is the last word of the fixed part, at offset 68; the bands
    // start at 72 and 96.
    ASSERT_EQ(vecLimits.size(), 12U + 60 + 2 * 24);
    EXPECT_EQ(ByteVector(vecLimits.begin(), vecLimits.begin() + 24), CByteBuilder()
                                                                         .cAddInt32(9)
                                                                         .cAddInt32(0)
                                                                         .cAddInt32(108)
                                                                         .cAddBytes({0x48, 0xF4, 0xDC, 0x05})
                                                                         .cAddInt32(0x11)
                                                                         .cAddInt32(0)
                                                                         .vecGetBytes());
    EXPECT_EQ(CByteBuilder().cAddInt32(2).vecGetBytes(), ByteVector(vecLimits.begin() + 68, vecLimits.begin() + 72));
    EXPECT_EQ((ByteVector{vecLimits[72], vecLimits[73]}), (ByteVector{0x50, 0xFB})); // -1200, slot 5
    EXPECT_EQ((ByteVector{vecLimits[96], vecLimits[97]}), (ByteVector{0xA8, 0xFD})); // -600, slot 3
    // Channel 7 is the last input. Inputs have no limits record, so the builder returns null here
    // instead of an empty message.
    EXPECT_EQ(cDevice.pcBuildChannelLimitsMessage(7, 0), nullptr);
}

TEST_F(CWuxDeviceMessagesTest, TheFIRConfigurationGoesAsBlocksNamesAndConfigurationOnFirmwareThatTakesIt)
{
    CWuxDevice& cDevice = cAddWux();
    std::array<int32_t, 1024> alCoefficients{};
    // Each coefficient is its index minus 100, so a value found in a block tells where it came
    // from: 156 is index 256 and 410 is index 510.
    for (uint32_t ul = 0; ul < alCoefficients.size(); ++ul)
        alCoefficients[ul] = static_cast<int32_t>(ul) - 100;
    std::array<const int32_t*, 8> apCoefficients{};
    // All eight outputs get the same coefficients, including those outside the mask. An output
    // that still holds zeros afterwards was therefore skipped because of the mask.
    apCoefficients.fill(alCoefficients.data());
    const uint16_t ausValues[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::array<std::string, 8> astrNames = {"a.fir", "", "c.fir", "", "", "", "", std::string(70, 'z')};
    CDeviceLock cLock(cDevice.m_cMutex);
    // On the firmware version of a newly added device the call queues nothing. The same call is
    // repeated below after only the version has changed.
    cDevice.vSetFIRData(1, 0x05, apCoefficients, 9, ausValues, astrNames, 0);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());

    cDevice.m_cDeviceInfo.ulFirmwareVersion = CWuxDevice::FIRMWARE_FIR;
    cDevice.vSetFIRData(1, 0x05, apCoefficients, 9, ausValues, astrNames, 0);
    // Mask 0x05 selects outputs 0 and 2, and each sends its 1024 coefficients in four blocks,
    // which makes eight. Output 2's blocks are at indices 4 to 7, so its block 1 is at index 5.
    std::vector<uint32_t> vecExpected(8, SET_FIR_DATA_BLOCK);
    vecExpected.push_back(SET_FIR_NAMES);
    vecExpected.push_back(SET_FIR_CONFIG);
    ASSERT_EQ(vecQueuedIDs(cDevice), vecExpected);
    // Output 2, block 1: its header, then coefficients 256 to 510.
    const ByteVector vecBlock = vecPayload(*cDevice.m_cMessageQueue[5]);
    ASSERT_EQ(vecBlock.size(), 1032U);
    EXPECT_EQ(ByteVector(vecBlock.begin(), vecBlock.begin() + 16),
              CByteBuilder().cAddInt32(2).cAddInt32(0).cAddInt32(1).cAddInt32(156).vecGetBytes());
    EXPECT_EQ(ByteVector(vecBlock.end() - 4, vecBlock.end()), CByteBuilder().cAddInt32(410).vecGetBytes());
    const ByteVector vecNames = vecPayload(*cDevice.m_cMessageQueue[8]);
    // One word and eight name fields of 64 bytes make 4 + 8 * 64 = 516. Name 2 starts at 4 + 128,
    // and the last name, 70 characters long, is cut to 63 so that its terminator fits.
    ASSERT_EQ(vecNames.size(), 516U);
    EXPECT_EQ(vecNames[4 + 128], 'c');
    EXPECT_EQ(vecNames[4 + 7 * 64 + 62], 'z');
    EXPECT_EQ(vecNames[4 + 7 * 64 + 63], 0);
    EXPECT_EQ(vecPayload(*cDevice.m_cMessageQueue[9]), CByteBuilder()
                                                           .cAddInt32(0)
                                                           .cAddBytes({1, 5})
                                                           .cAddInt32(9)
                                                           .cAddBytes({1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0})
                                                           .vecGetBytes());
    // The current settings keep what was sent: masked outputs their coefficients and name, the others nothing.
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucFIROutputMask, 0x05);
    // Coefficient 1 is 1 - 100 = -99. Output 1 was given the same array but is not in the mask, so
    // its coefficient stays 0.
    EXPECT_EQ(cDevice.m_cProcObjs.m_acOutputs[2].m_alFIRCoefficients[1], -99);
    EXPECT_EQ(cDevice.m_cProcObjs.m_acOutputs[2].m_strChannelName.strGetString(), "c.fir");
    EXPECT_EQ(cDevice.m_cProcObjs.m_acOutputs[1].m_alFIRCoefficients[1], 0);
}

TEST_F(CWuxDeviceMessagesTest, TheUnitsInformationNamesTheDeviceAndItsGlobalMuteFollowsTheApplication)
{
    CWuxDevice& cDevice = cAddWux();
    // The edited network information is expected to show the address held in this string;
    // vecInfoReply sets no address in the record.
    cDevice.m_strIPAddress = "10.1.2.3";
    vReceive(cDevice, GET_DEVICE_INFO, vecInfoReply("Foyer", 48000, 1));
    m_cServices.cQueue().vRunFor(std::chrono::milliseconds(0));
    EXPECT_EQ(cDevice.m_strName.strGetString(), "Foyer");
    EXPECT_EQ(cDevice.ulGetFirmwareVersion(), 10203004U);
    EXPECT_EQ(cDevice.cGetPanel().ulGetSampleRate(), 48000U);
    EXPECT_EQ(ByteVector(cDevice.m_cNetworkEditInfo.aucIPAddress, cDevice.m_cNetworkEditInfo.aucIPAddress + 4),
              (ByteVector{10, 1, 2, 3}));
    EXPECT_EQ(cDevice.m_cNetworkEditInfo.ucPrefixLength, 24);
    // The unit reported its global mute as on while the application's is off. The application's
    // state wins, so the device answers with SET_GLOBAL_MUTE 0.
    ASSERT_EQ(cDevice.m_cMessageQueue.size(), 1U);
    EXPECT_EQ(vecBytes(*cDevice.m_cMessageQueue[0]),
              vecWuxRecord(-1, 0, SET_GLOBAL_MUTE, CByteBuilder().cAddInt32(0).vecGetBytes()));

    // A record cut short is dropped.
    ByteVector vecShort = vecInfoReply("Cut", 96000, 0);
    // One missing byte is enough to have the whole record ignored: the rate stays at 48000 and
    // does not become 96000.
    vecShort.pop_back();
    vReceive(cDevice, GET_DEVICE_INFO, vecShort);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ulSampleRate, 48000U);
}

TEST_F(CWuxDeviceMessagesTest, StatusLockAESAndCrossoverRecordsReachTheModel)
{
    CWuxDevice& cDevice = cAddWux();
    ByteVector vecStatus(76, 0);
    vecStatus[72] = 0x2A;
    vReceive(cDevice, DEVICE_STATUS, vecStatus);
    EXPECT_EQ(cDevice.m_acDeviceStatus[72], 0x2A);
    // The word carries two 16-bit halves, the pin code in the low one and the lock mode in the
    // high one.
    vReceive(cDevice, SET_LOCK_CODE, CByteBuilder().cAddInt32(1234 + (2 << 16)));
    EXPECT_EQ(cDevice.m_cDeviceInfo.usPinCode, 1234);
    EXPECT_EQ(cDevice.m_cDeviceInfo.usLockMode, 2);
    EXPECT_TRUE(cDevice.bIsLocked());
    // Only the low byte of the word is kept, so 0x1F3 becomes 0xF3.
    vReceive(cDevice, SET_AES_SETUP, CByteBuilder().cAddInt32(0x1F3));
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucAESInputFlags, 0xF3);

    vReceive(cDevice, SET_NEW_XOVER, {});
    // The message has no payload of its own; it makes the device ask again: one GET_PRESET_INFO
    // and one GET_DEVICE_INFO for each of the 16 channels, 17 in all. The channel requests share
    // an ID and differ in their channel, and none of them is dropped.
    ASSERT_EQ(cDevice.m_cMessageQueue.size(), 17U);
    EXPECT_EQ(vecBytes(*cDevice.m_cMessageQueue[0]),
              vecWuxRecord(-1, 0, GET_PRESET_INFO, CByteBuilder().cAddInt32(0).vecGetBytes()));
    for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        EXPECT_EQ(vecBytes(*cDevice.m_cMessageQueue[1 + ulChannel]),
                  vecWuxRecord(static_cast<int32_t>(ulChannel), 0xFFFFFFFF, GET_DEVICE_INFO,
                               CByteBuilder().cAddInt32(0).vecGetBytes()));
}

TEST_F(CWuxDeviceMessagesTest, MetersKeepTheErrorCountAndReachOnlyTheViewsThatShowThem)
{
    CWuxDevice& cDevice = cAddWux();
    // Outputs are counted from one in the notes below, so output 1 is channel 8 and output 2 is
    // channel 9; inputs A and B are channels 0 and 1.
    std::vector<uint32_t> aulWords(57, 0);
    aulWords[0] = 0xFFFFFFFF;            // input A level: silence
    aulWords[5] = 0xC0000000 | 1u << 23; // input B level with the two top bits set
    aulWords[40] = 1u << 23;             // output 1 limiter: -6.02 dB
    aulWords[44] = 1u << 23;             // output 1 level
    aulWords[45] = 0;                    // output 2 level: silence
    aulWords[56] = 7;                    // error count
    CByteBuilder cPayload;
    for (const uint32_t ulWord : aulWords)
        cPayload.cAddInt32(ulWord);
    // Runs the pending work first, since the meter events reach the window through the queue, then
    // collects one list for each meter event. It does not clear the events, so repeated calls
    // return the same lists until vClearEvents is called.
    auto fnMeterLists = [this]
    {
        m_cServices.cQueue().ulRunPending();
        std::vector<std::vector<CControlMessage>> vecLists;
        for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
            if (cEvent.ulCode == CORE_MESSAGE_METER_UPDATE_PARAMETER)
                vecLists.push_back(std::any_cast<const std::vector<CControlMessage>&>(cEvent.cData));
        return vecLists;
    };
    // The monitor is the main view at first: every level and limiter meter goes, and the monitor redraws.
    vReceive(cDevice, METER_DATA, cPayload);
    EXPECT_EQ(cDevice.m_ulMessageErrorCount, 7U);
    ASSERT_EQ(fnMeterLists().size(), 1U);
    // 16 channel levels and 8 limiter meters make 24.
    EXPECT_EQ(fnMeterLists()[0].size(), 24U);
    m_cServices.cWindow().vClearEvents();
    // Without the error count word the count stays.
    vReceive(cDevice, METER_DATA, ByteVector(56 * 4, 0));
    EXPECT_EQ(cDevice.m_ulMessageErrorCount, 7U);
    EXPECT_EQ(fnMeterLists().size(), 1U);
    m_cServices.cWindow().vClearEvents();

    // With another main view and the panel closed nothing goes.
    CControlMessage cShowLinks(
        CControlBinding(CControlBinding::TARGET_CORE, 0, 0, CORE_METHOD_SHOW_LINKING_PANEL, 0, 0));
    cShowLinks.m_lValueKind = VALUE_FLAG;
    cShowLinks.m_lValue = 1;
    std::vector<CXPRect> vecRects;
    // Showing the linking panel takes the place of the monitor as the main view, which leaves no
    // view that needs this device's meters.
    m_cCore.vHandleControlMessage(cShowLinks, vecRects, nullptr, true, false, true);
    vReceive(cDevice, METER_DATA, cPayload);
    EXPECT_TRUE(fnMeterLists().empty());

    // Open on the output page: every channel level and the limiter meters, no compressor or dynamic-EQ meter.
    cDevice.cGetPanel().m_bOpenInWindow = true;
    cDevice.cGetPanel().vSetPage(CWuxControlPanel::PAGE_OUTPUT_PROC);
    vReceive(cDevice, METER_DATA, cPayload);
    const std::vector<std::vector<CControlMessage>> vecLists = fnMeterLists();
    ASSERT_EQ(vecLists.size(), 1U);
    const std::vector<CControlMessage>& vecMeters = vecLists[0];
    EXPECT_EQ(vecMeters.size(), 16U + 8U);
    // Finds a meter by channel and object, where object 7 is the level and 8 the limiter. A
    // missing meter is reported as a failure with its channel and object, so the 0 returned then
    // cannot pass unnoticed.
    auto fnLevel = [&vecMeters](int32_t lChannel, int32_t lObject)
    {
        for (const CControlMessage& cMeter : vecMeters)
            if (cMeter.m_lChannel == lChannel && cMeter.m_lObject == lObject)
                return cMeter.m_lValue2;
        ADD_FAILURE() << lChannel << " " << lObject;
        return 0;
    };
    // Input levels are raised by 76, and silence, INT32_MIN, is raised in the same way. For input
    // B the two top bits are ignored, so 1 << 23 counts as 0 and gives 76.
    EXPECT_EQ(fnLevel(0, 7), INT32_MIN + 76);
    EXPECT_EQ(fnLevel(1, 7), 76);
    // The same word, 1 << 23, reads -602 as a limiter value and -76 as an output level, so each
    // kind of meter has its own conversion. A silent output stays at INT32_MIN, as a 32-bit value
    // cannot go lower.
    EXPECT_EQ(fnLevel(8, 8), -602);
    EXPECT_EQ(fnLevel(8, 7), -76);
    EXPECT_EQ(fnLevel(9, 7), INT32_MIN);
    cDevice.cGetPanel().m_bOpenInWindow = false;
}
