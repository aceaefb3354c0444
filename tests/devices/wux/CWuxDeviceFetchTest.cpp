/*
 * Feeds a Wux device the messages its unit would send and checks what the device stores, which
 * requests it queues in turn and how far its load progress moves. Payloads are built byte by byte,
 * so the tests also pin down the record layouts, the ranges that are held or refused, and whether
 * data lands in the current settings (set 0) or in a stored preset (numbered from 1). Two further
 * tests send control commands the other way, to the source selects and to the panel. Work that the
 * device posts to the queue has to be run with ulRunPending before its result can be read.
 */
#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "devices/CommsMessageIDs.h"
#include "panels/wux/CWuxControlPanel.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
using CWuxDeviceFetchTest = CWuxDeviceFixture;

// Builds a module record of 552 bytes: the fixed part up to 532, a gain block of 8 bytes and a
// delay block of 12. Fields that are not written stay zero, so the gain and delay start at zero.
ByteVector vecModuleRecord(uint32_t ulSlot, uint32_t ulNumber, const char* pchName, int8_t cCount,
                           uint8_t ucFirstOutput, const char* pchText)
{
    ByteVector vecRecord(532 + 8 + 12, 0);
    // Captures the vector by reference and writes four bytes in the machine's own byte order; the
    // offset must leave room for them, as nothing checks it.
    auto fnPut = [&vecRecord](size_t ulOffset, uint32_t ulWord)
    { std::memcpy(vecRecord.data() + ulOffset, &ulWord, 4); };
    fnPut(0, ulSlot);
    fnPut(4, ulNumber);
    fnPut(8, 532 + 8);
    vecRecord[12 + 15] = 9;
    // The copy leaves out the terminator and relies on the zeros already in the record to end the
    // text. The same holds for the text at 492, which has 32 bytes before the output list at 524.
    std::memcpy(vecRecord.data() + 28, pchName, std::strlen(pchName));
    vecRecord[484] = static_cast<uint8_t>(cCount);
    std::memcpy(vecRecord.data() + 492, pchText, std::strlen(pchText));
    // The six output entries are first marked unused with 255 and then the first is filled. A
    // count above one therefore leaves entries of 255 within the counted range.
    std::fill(vecRecord.begin() + 524, vecRecord.begin() + 530, 255);
    vecRecord[524] = ucFirstOutput;
    return vecRecord;
}

// Reads a select back through the device's parameter interface rather than from its fields, with
// channel -1 because these commands belong to the device and not to a channel.
int32_t lSelectValue(CWuxDevice& cDevice, int32_t lCommand, int32_t lObject, int32_t lIndex)
{
    return cDevice
        .cGetParameter(CControlMessage(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, lObject, lCommand, lIndex, 0)))
        .m_lValue;
}
} // namespace

TEST_F(CWuxDeviceFetchTest, ThePresetListAsksForTheStoredPresetsAndEachHeaderForItsSections)
{
    CWuxDevice& cDevice = cAddWux();
    // Three presets are listed, with flags for the first and third. That gives two header
    // requests, and the second one carries 3: requests number presets from 1, while the flags sit
    // at index 0 and 2.
    vReceive(cDevice, GET_PRESET_DIRECTORY, CByteBuilder().cAddInt32(3).cAddBytes({1, 0, 1}));
    ASSERT_EQ(vecQueuedIDs(cDevice), (std::vector<uint32_t>{GET_PRESET_INFO, GET_PRESET_INFO}));
    EXPECT_EQ(vecPayload(*cDevice.m_cMessageQueue[1]), CByteBuilder().cAddInt32(3).vecGetBytes());
    EXPECT_TRUE(cDevice.m_bLoadingSettings);
    EXPECT_EQ(cDevice.m_ulLoadSteps, 2U);

    struct Case
    {
        const char* pchName;
        uint32_t ulFirmware;
        // The expected total: 1 + 16 + 8 + 8 + 8 = 41 requests, and with FIR firmware two outputs
        // of four blocks each plus one for the names, 41 + 8 + 1 = 50.
        size_t ulRequests;
    };
    // The source selects, 16 sections, 8 limits, 8 module records, 8 module sources; then blocks 0-3 of outputs 0
    // and 2 and the names.
    for (const Case& cCase : {Case{"FIR firmware", CWuxDevice::FIRMWARE_FIR, 41 + 8 + 1},
                              Case{"older firmware", CWuxDevice::FIRMWARE_FIR - 1, 41}})
    {
        SCOPED_TRACE(cCase.pchName);
        CWuxDevice& cReader = cAddWux();
        cReader.m_cDeviceInfo.ulFirmwareVersion = cCase.ulFirmware;
        WuxDeviceMemoryInfo cInfo{};
        cInfo.ucFIRMode = 1;
        // Binary 101, outputs 0 and 2, which is why eight block requests are expected and not 32.
        cInfo.ucFIROutputMask = 0x05;
        const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
        vReceive(cReader, GET_PRESET_INFO,
                 CByteBuilder().cAddInt32(5).cAddInt32(0).cAddBytes(ByteVector(pchInfo, pchInfo + sizeof(cInfo))));
        EXPECT_EQ(cReader.m_cMessageQueue.size(), cCase.ulRequests);
        // Preset 5 of the message is kept at index 4.
        EXPECT_EQ(cReader.m_acPresetMemoryInfo[4].ucFIROutputMask, 0x05);
        // The progress total has to equal the number of requests queued, or the load would end
        // early or not at all.
        EXPECT_EQ(cReader.m_ulLoadSteps, cCase.ulRequests);
    }
}

TEST_F(CWuxDeviceFetchTest, PresetConfirmationsAreMirrored)
{
    CWuxDevice& cDevice = cAddWux();
    std::strcpy(cDevice.m_cMemoryInfo.ucName, "Live");
    // The payload is the preset's index, its recall flags, the length of the name and the name.
    // Index 6 is the seventh preset, so the current preset, which counts from 1 with 0 for none,
    // becomes 7.
    vReceive(cDevice, STORE_PRESET, CByteBuilder().cAddInt32(6).cAddInt32(0x09).cAddInt32(4).cAddChars("Show"));
    EXPECT_EQ(cDevice.m_abPresetPresent[6], 1);
    EXPECT_EQ(std::string(cDevice.m_acPresetMemoryInfo[6].ucName), "Show");
    EXPECT_EQ(cDevice.m_acPresetMemoryInfo[6].ulRecallFlags, 0x09U);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 7);
    // The word before the text is 200 although seven characters follow; the name must still come
    // out as exactly those seven.
    vReceive(cDevice, SET_PRESET_NAME, CByteBuilder().cAddInt32(6).cAddInt32(200).cAddChars("Evening"));
    EXPECT_EQ(std::string(cDevice.m_acPresetMemoryInfo[6].ucName), "Evening");
    // Deleting also brings back the default name and, since preset 7 was the current one, sets the
    // current preset to 0.
    vReceive(cDevice, DELETE_PRESET, CByteBuilder().cAddInt32(6));
    EXPECT_EQ(cDevice.m_abPresetPresent[6], 0);
    EXPECT_EQ(std::string(cDevice.m_acPresetMemoryInfo[6].ucName), "Preset 7");
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
    // An index beyond the presets changes nothing.
    vReceive(cDevice, STORE_PRESET, CByteBuilder().cAddInt32(100).cAddInt32(0).cAddInt32(0));
    // The delete above left 0 here. Had index 100 been accepted, the current preset would now read
    // 101.
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
}

TEST_F(CWuxDeviceFetchTest, ModuleRecordsAreTakenWholeOrRefused)
{
    CWuxDevice& cDevice = cAddWux();
    // The text at 492 is what separates this record from the next one: with "locked" there the
    // module may not be exported, with an empty text it may.
    vReceive(cDevice, CWuxDevice::MSG_GET_MODULE_INFO, vecModuleRecord(2, 0, "Sub", 1, 4, "locked"));
    EXPECT_EQ(cDevice.m_acModules[2].m_strName.strGetString(), "Sub");
    EXPECT_EQ(cDevice.m_acModules[2].m_aucChannelOutputs[0], 4);
    // The staged copy is filled along with the module itself, so both must show the new name.
    EXPECT_EQ(cDevice.m_acStagedModules[2].m_strName.strGetString(), "Sub");
    EXPECT_EQ(cDevice.m_abCanExport[2], 0);
    vReceive(cDevice, CWuxDevice::MSG_GET_MODULE_INFO, vecModuleRecord(3, 0, "Free", 1, 5, ""));
    EXPECT_EQ(cDevice.m_abCanExport[3], 1);
    struct Case
    {
        const char* pchName;
        int8_t cCount;
        uint8_t ucOutput;
    };
    // Values just outside the accepted ranges: a module has 1 to 6 channels, and its outputs run
    // from 0 to 7. The slot keeps its default name, which shows that the record was refused before
    // anything was stored.
    for (const Case& cCase : {Case{"no channels", 0, 1}, Case{"seven channels", 7, 1}, Case{"output 8", 1, 8}})
    {
        SCOPED_TRACE(cCase.pchName);
        vReceive(cDevice, CWuxDevice::MSG_GET_MODULE_INFO,
                 vecModuleRecord(5, 0, "Bad", cCase.cCount, cCase.ucOutput, ""));
        EXPECT_EQ(cDevice.m_acModules[5].m_strName.strGetString(), "Module 6");
    }
    ByteVector vecShort = vecModuleRecord(5, 0, "Short", 1, 1, "");
    // Twelve bytes leave the three leading words, so the slot number can still be read but the
    // name and channels cannot.
    vecShort.resize(12);
    vReceive(cDevice, CWuxDevice::MSG_GET_MODULE_INFO, vecShort);
    EXPECT_EQ(cDevice.m_acModules[5].m_strName.strGetString(), "Module 6");
}

// The module's gain {level, flags} at 532 and delay {delay, second delay, lock} at 540 of the record.
TEST_F(CWuxDeviceFetchTest, AModuleRecordsGainAndDelayOutOfRangeAreHeld)
{
    CWuxDevice& cDevice = cAddWux();
    ByteVector vecRecord = vecModuleRecord(2, 0, "Sub", 1, 4, "");
    const auto fnPut = [&vecRecord](size_t ulOffset, uint32_t ulWord)
    { std::memcpy(vecRecord.data() + ulOffset, &ulWord, 4); };
    fnPut(532, 99999);
    // 6 is binary 110: the second switch is the polarity, the third is one the gain block here
    // does not keep.
    vecRecord[536] = 6;
    fnPut(540, 2000000);
    // The expected result is the upper end, 1300000, so the word has to be treated as a huge
    // unsigned delay; read as -1 it would be held at the lower end.
    fnPut(544, 0xFFFFFFFF);
    vReceive(cDevice, CWuxDevice::MSG_GET_MODULE_INFO, vecRecord);
    // The staged copy is checked as well, because a value held in one copy alone would come back
    // from the other.
    for (const ModuleInfo* pcModule : {&cDevice.m_acModules[2], &cDevice.m_acStagedModules[2]})
    {
        EXPECT_EQ(pcModule->m_strName.strGetString(), "Sub");
        EXPECT_EQ(lBlockValue(pcModule->m_cGain, 0), 1500);
        // Polarity kept, the third switch dropped.
        EXPECT_EQ(lBlockValue(pcModule->m_cGain, 2), 1);
        EXPECT_EQ(lBlockValue(pcModule->m_cGain, 3), 0);
        EXPECT_TRUE(pcModule->m_cGain.bIsValid());
        EXPECT_EQ(lBlockValue(pcModule->m_cDelay, 0), 1300000);
        EXPECT_EQ(lBlockValue(pcModule->m_cDelay, 1), 1300000);
    }
}

TEST_F(CWuxDeviceFetchTest, ChannelLimitsFillTheBandsAtTheirDisplayPositions)
{
    CWuxDevice& cDevice = cAddWux();
    auto& acBands = cDevice.m_cProcObjs.m_acOutputs[1].m_acEQ;
    // Bands 5 and 3 are placed at display positions 0 and 1, against their order in the array, so
    // a reader that went by array index would fill the wrong entries.
    acBands[5].vSetBandStatus(0);
    acBands[5].vSetBandPosition(0);
    acBands[3].vSetBandStatus(0);
    acBands[3].vSetBandPosition(1);
    CByteBuilder cLimits;
    // Channel 9, set 0 and the size: 60 bytes for the level and 14 words, plus 2 bands of 24. The
    // level is two signed 16-bit values, low byte first: 0xF448 is -3000 and 0x05DC is 1500.
    cLimits.cAddInt32(9).cAddInt32(0).cAddInt32(60 + 48).cAddBytes({0x48, 0xF4, 0xDC, 0x05});
    for (int32_t lWord = 0; lWord < 14; ++lWord)
        cLimits.cAddInt32(lWord == 13 ? 2 : 0);
    // Each band starts with its lowest gain: 0xFB50 is -1200 for display position 0, which is band
    // 5, and 0xFDA8 is -600 for position 1, band 3.
    cLimits.cAddBytes({0x50, 0xFB}).cAddRepeated(22, 0).cAddBytes({0xA8, 0xFD}).cAddRepeated(22, 0);
    vReceive(cDevice, CWuxDevice::MSG_GET_CHANNEL_LIMITS, cLimits);
    const WuxOutputLimits& cEntry = cDevice.m_acOutputLimits[1];
    EXPECT_EQ(cEntry.m_cLevel.m_lMin, -3000);
    EXPECT_EQ(cEntry.m_cLevel.m_lMax, 1500);
    EXPECT_EQ(cEntry.m_acBands[5].m_lMinGain, -1200);
    EXPECT_EQ(cEntry.m_acBands[3].m_lMinGain, -600);
    EXPECT_EQ(cDevice.m_ulLoadStepsDone, 1U);
}

TEST_F(CWuxDeviceFetchTest, AStoredPresetsLimitsAndSourcesStayWithThatPreset)
{
    CWuxDevice& cDevice = cAddWux();
    CByteBuilder cLimits;
    // The same layout for channel 9 in preset 7, without bands, hence a size of 60. The first of
    // the 14 words carries the lock bits.
    cLimits.cAddInt32(9).cAddInt32(7).cAddInt32(60).cAddBytes({0x48, 0xF4, 0xDC, 0x05});
    for (int32_t lWord = 0; lWord < 14; ++lWord)
        cLimits.cAddInt32(lWord == 0 ? 0x12 : 0);
    vReceive(cDevice, CWuxDevice::MSG_GET_CHANNEL_LIMITS, cLimits);
    CByteBuilder cSelects;
    cSelects.cAddInt32(7).cAddInt32(256);
    // 32 entries of a source word and four type bytes make up the 256 bytes. Entry 20 is the fifth
    // of the third group, whose first entry is 16.
    for (uint32_t ulEntry = 0; ulEntry < 32; ++ulEntry)
        cSelects.cAddInt32(ulEntry == 20 ? 12 : 1).cAddBytes({2, 0, 0, 0});
    vReceive(cDevice, CWuxDevice::MSG_GET_SOURCE_SELECTS, cSelects);

    // Through a const reference the const members are called, which read a set without offering it
    // for change.
    const CWuxDevice& cRead = cDevice;
    // Group 3's fifth select, as its block starts with the source.
    auto fnSource = [&cRead](uint32_t ulPreset)
    {
        std::array<uint8_t, CSourceSelectObj::BLOCK_BYTES> achBlock{};
        cRead.cGetSourceSelects(ulPreset).m_acGroup3[4].ulWriteBlock(achBlock.data(), CSourceSelectObj::BLOCK_BYTES);
        return achBlock[0];
    };
    EXPECT_EQ(cRead.cGetOutputLimits(7)[1].m_cLevel.m_lMin, -3000);
    EXPECT_EQ(fnSource(7), 12);
    CControlMessage cLevel;
    cLevel.m_lParameter = 0;
    // The preset's image reads its locks from the limits that arrived for it.
    EXPECT_TRUE(cRead.cGetImage(7).m_acOutputs[1].m_cGain.bIsParameterLocked(cLevel));
    // Other presets and the current settings keep theirs.
    for (uint32_t ulPreset : {0U, 6U, 8U})
    {
        SCOPED_TRACE(ulPreset);
        EXPECT_EQ(cRead.cGetOutputLimits(ulPreset)[1].m_cLevel.m_ulLockWord, 0U);
        EXPECT_FALSE(cRead.cGetImage(ulPreset).m_acOutputs[1].m_cGain.bIsParameterLocked(cLevel));
        EXPECT_NE(fnSource(ulPreset), 12);
    }
}

TEST_F(CWuxDeviceFetchTest, SourceSelectsOfTheCurrentSettingsAreAppliedAndTypesBoundTheirSources)
{
    CWuxDevice& cDevice = cAddWux();
    CByteBuilder cSelects;
    cSelects.cAddInt32(0).cAddInt32(256);
    for (uint32_t ulEntry = 0; ulEntry < 32; ++ulEntry)
        cSelects.cAddInt32(ulEntry == 20 ? 12 : 1).cAddBytes({static_cast<uint8_t>(ulEntry == 20 ? 3 : 2), 0, 0, 0});
    vReceive(cDevice, CWuxDevice::MSG_GET_SOURCE_SELECTS, cSelects);
    m_cServices.cQueue().ulRunPending();
    // Entry 20 arrived with type 3 and source 12; commands 59 and 60 read those two back.
    EXPECT_EQ(lSelectValue(cDevice, 59, 0, 4), 3);
    EXPECT_EQ(lSelectValue(cDevice, 60, 0, 4), 12);
    EXPECT_EQ(lSelectValue(cDevice, 55, 0, 0), 2);
    // Nothing was being loaded, so no step is counted, and values that came from the unit must not
    // be queued to go back to it.
    EXPECT_EQ(cDevice.m_ulLoadStepsDone, 0U);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());

    // Sends the command through the core, as an edit by the user would go, and then runs the queue
    // so that the effects can be read at once.
    auto fnCommand = [this, &cDevice](int32_t lCommand, int32_t lObject, int32_t lIndex, int32_t lValue)
    {
        CControlMessage cMessage(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, lObject, lCommand, lIndex, 0));
        cMessage.m_lValueKind = VALUE_MULTIPLE;
        cMessage.m_lValue = lValue;
        std::vector<CXPRect> vecRects;
        m_cCore.vHandleControlMessage(cMessage, vecRects, nullptr, true, false, true);
        m_cServices.cQueue().ulRunPending();
    };
    // Group 3: a type of eight channels pulls source 12 down to 7; type 3 offers sixteen.
    fnCommand(59, 0, 4, 2);
    EXPECT_EQ(lSelectValue(cDevice, 60, 0, 4), 7);
    fnCommand(60, 0, 4, 12);
    // The source was set to 12 before this change of type. Type 3 offers sixteen channels,
    // numbered 0 to 15, so 12 has to survive.
    fnCommand(59, 0, 4, 3);
    EXPECT_EQ(lSelectValue(cDevice, 60, 0, 4), 12);
    EXPECT_EQ(vecQueuedIDs(cDevice).back(), CWuxDevice::MSG_SET_SOURCE_SELECTS);
    // A module row: type 1 in column 0 clears the later columns' types.
    fnCommand(65, 2, 0, 1);
    EXPECT_EQ(lSelectValue(cDevice, 65, 2, 1), 0);
    EXPECT_EQ(lSelectValue(cDevice, 65, 2, 2), 0);
    EXPECT_EQ(vecQueuedIDs(cDevice).back(), CWuxDevice::MSG_SET_MODULE_SOURCES);
}

TEST_F(CWuxDeviceFetchTest, NavigationCommandsSteerThePanel)
{
    CWuxDevice& cDevice = cAddWux();
    CWuxControlPanel& cPanel = cDevice.cGetPanel();
    // Module 4's first output is 3, which is channel 8 + 3 = 11. The first step expects that
    // channel when the module is opened.
    cDevice.m_acModules[4].m_aucChannelOutputs[0] = 3;
    auto fnCommand = [&cDevice](int32_t lCommand, int32_t lIndex, int32_t lValue)
    {
        CControlMessage cMessage(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, lCommand, lIndex, 0));
        cMessage.m_lValueKind = VALUE_MULTIPLE;
        cMessage.m_lValue = lValue;
        // The command goes straight to the device here and not through the core, so the lock is
        // taken on the spot.
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vSetParameter(cMessage, true, false);
    };
    struct Step
    {
        int32_t lCommand, lIndex, lValue;
        uint32_t ulPage, ulChannel;
    };
    // The steps run on one panel and build on each other, so their order matters: a command that
    // changes the page alone keeps the channel of the step before. Command 10 counts outputs, so
    // its value 6 gives channel 14; command 9 counts inputs, so 2 gives channel 2.
    const Step acSteps[] = {
        {2, 4, 1, CWuxControlPanel::PAGE_OUTPUT_PROC, 11},
        {4, 0, 1, CWuxControlPanel::PAGE_SYSTEM, 11},
        {1, 5, 1, CWuxControlPanel::PAGE_INPUT_PROC, 5},
        {10, 0, 6, CWuxControlPanel::PAGE_INPUT_PROC, 14},
        {9, 0, 2, CWuxControlPanel::PAGE_INPUT_PROC, 2},
        {64, 0, 1, 64, 2},
        {21, 0, 1, 64, 2},
        {7, 0, 1, CWuxControlPanel::PAGE_INPUT_PROC, 2},
    };
    for (const Step& cStep : acSteps)
    {
        fnCommand(cStep.lCommand, cStep.lIndex, cStep.lValue);
        EXPECT_EQ(cPanel.ulGetCurrentPage(), cStep.ulPage) << cStep.lCommand;
        EXPECT_EQ(cPanel.ulGetSelectedChannel(), cStep.ulChannel) << cStep.lCommand;
    }
    // View and module are read after the whole sequence: module 4, chosen by the first step, must
    // have outlasted the later page and channel changes.
    EXPECT_EQ(cPanel.ulGetInputPageView(), CWuxControlPanel::VIEW_DEQ);
    EXPECT_EQ(cPanel.ulGetSelectedModule(), 4U);
    fnCommand(33, 0, 1);
    EXPECT_TRUE(cPanel.bIsShowingGlobalEQ());
    fnCommand(54, 0, 1);
    EXPECT_TRUE(cPanel.bIsLibraryViewShown());
    EXPECT_EQ(cPanel.ulGetCurrentPage(), CWuxControlPanel::PAGE_MODULES);
}
