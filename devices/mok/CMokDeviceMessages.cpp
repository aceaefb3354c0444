/*
 * Turns what a Mok unit reports into the program's copy of it: the current settings in m_cProcObjs
 * and m_cMemoryInfo, the stored presets in m_cPresetImages and m_acPresetMemoryInfo. Memory
 * information has to come before FIR data, because its mode and used-channel mask decide how many
 * blocks are requested and which output a block belongs to. In those requests and replies set 0
 * means the current settings and set n the preset with index n - 1. A recall copies a stored
 * preset over the current settings, except for what its flags keep, and then refreshes the editor.
 */
#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/Utf8Text.h"
#include "devices/CCommsRecordReader.h"
#include "devices/CommsMessageIDs.h"
#include "devices/MeterLevel.h"
#include "devices/PresetRecall.h"
#include "devices/ProcessorSettings.h"
#include "devices/UnitMemoryInfo.h"
#include "devices/UnitReplies.h"
#include "devices/UnitWords.h"
#include "devices/mok/MokDeviceCodes.h"
#include "devices/mok/MokDeviceWindows.h"
#include "devices/mok/MokSections.h"
#include "panels/mok/CMokControlPanel.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

namespace
{
// Five words for each input fill words 0 to 19 and the outputs follow from word 20. The last word
// read is the level of the eighth output, 20 + 8 + 3 + 4 = 35, which makes 36 words.
constexpr uint32_t METER_LEVEL_WORDS = 36;
// The leading four bytes are the preset number; one fixed-width name for each output follows.
constexpr uint32_t FIR_NAMES_REPLY_BYTES = 4 + CMokDevice::NUM_OUTPUTS * CMokDevice::FIR_NAME_BYTES;
using MokDeviceCodes::RECALL_KEEPS_INPUTS;
using MokDeviceCodes::RECALL_KEEPS_MATRIX;
using MokDeviceCodes::RECALL_KEEPS_OUTPUT_MUTES;
using MokDeviceCodes::RECALL_KEEPS_OUTPUTS;

// A text field of the unit: up to its first NUL or its whole width.
std::string strUnitField(const uint8_t* pchField, size_t ulBytes)
{
    const auto* pchText = reinterpret_cast<const char*>(pchField);
    // The scan is bounded by the field width, so a name that fills its field without a NUL is
    // taken whole and nothing after the field is read.
    return std::string(pchText, strnlen(pchText, ulBytes));
}
} // namespace

bool CMokDevice::bIsAnswerOnly(const CCommsRecord& cRecord)
{
    // Besides the settings answers: the FIR blocks and names read or sent.
    static constexpr uint32_t FIR_ANSWERS[] = {GET_FIR_DATA_BLOCK, GET_FIR_NAMES, SET_FIR_DATA_BLOCK, SET_FIR_NAMES};
    // The FIR message IDs count as answers only on the device-level channel; the same ID on
    // another channel falls through to false.
    return bIsSettingsAnswer(cRecord, false) ||
           (cRecord.m_lChannel == DEVICE_LEVEL_CHANNEL &&
            std::find(std::begin(FIR_ANSWERS), std::end(FIR_ANSWERS), cRecord.m_ulMessageID) != std::end(FIR_ANSWERS));
}

void CMokDevice::vHandleUnitMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // The Mok's own: the FIR blocks, names and set-up.
    switch (ulMessageID)
    {
    case GET_FIR_DATA_BLOCK:
        vHandleFIRBlock(ulPayloadLength, pchPayload);
        break;
    case GET_FIR_NAMES:
        vHandleFIRNames(ulPayloadLength, pchPayload);
        break;
    case SET_FIR_DATA_BLOCK:
    case SET_FIR_NAMES:
        vCountSendConfirmation(1, ulPayloadLength, pchPayload);
        break;
    case SET_FIR_CONFIG:
        // The result word is read only when the payload is long enough to hold it, and it is only
        // printed.
        if (ulPayloadLength >= 4)
            std::printf("SET_FIR_CONFIG retval = %d\n", static_cast<int>(ulWord(pchPayload, 0)));
        break;
    default:
        break;
    }
}

CDSPDevice::CUnitMessageOptions CMokDevice::cGetUnitMessageOptions()
{
    // The set-up and lock fields are handed over by address, so whoever uses these options works
    // on this device's own members and must not outlive the device.
    return {.cDeviceStatus = m_cDeviceStatus,
            .pucAESSetup = &m_cDeviceInfo.ucAESSetup,
            .pusLockCode = &m_cDeviceInfo.usLockCode,
            .pusLockMode = &m_cDeviceInfo.usLockMode,
            .ulNameFieldBytes = MokDeviceInfo::NAME_BYTES,
            .ulMeterWords = METER_LEVEL_WORDS,
            .pulMeterStatus = &m_ulMeterStatus};
}

void CMokDevice::vHandleDeviceInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // The follow-up runs only when the reply was accepted, so the firmware version and global mute
    // passed on come from information that has just been taken.
    if (bTakeDeviceInfoAndRate<CMokControlPanel>(m_cDeviceInfo, &MokDeviceInfo::szDeviceName, ulPayloadLength,
                                                 pchPayload))
        vTookDeviceInfo("Mok", m_cDeviceInfo.ulFirmwareVersion, m_cDeviceInfo.ulGlobalMute, true);
}

// Gives one message for each meter of the unit and updates the matching meter object on the way.
// No length comes in, so the caller must supply all METER_LEVEL_WORDS words.
std::vector<CControlMessage> CMokDevice::cReadMeters(const uint8_t* pchPayload)
{
    auto fnWord = [pchPayload](uint32_t ulIndex) { return ulWord(pchPayload, 4 * ulIndex); };
    // A word of all ones is silence.
    auto fnHeard = [](uint32_t ulWordValue) { return ulWordValue == 0xFFFFFFFF ? 0u : ulWordValue; };
    std::vector<CControlMessage> cMeters;
    auto fnMeter = [this, &cMeters](uint32_t ulChannel, int32_t lObject, int32_t lIndex, int32_t lLevel)
    {
        const CControlMessage cMessage = cMeterReading(ulChannel, lObject, lIndex, lLevel);
        // A reading without a meter object is still returned to the caller; only the update of the
        // copy is left out.
        if (CProcObj* pcMeter = pcGetMeter(ulChannel, lObject, lIndex))
            pcMeter->pcSetParameter(cMessage, false);
        cMeters.push_back(cMessage);
    };
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
    {
        const uint32_t ulFirst = 5 * ulInput;
        // Silence has to be recognised before the mask is applied: masking first would turn
        // 0xFFFFFFFF into 0x3FFFFFFF, which no longer equals the silence mark and would read as a
        // very high level.
        fnMeter(ulInput, OBJECT_LEVEL_METER, 0, lMeterLevel(fnHeard(fnWord(ulFirst)) & 0x3FFFFFFF, 23) + 76);
        fnMeter(ulInput, OBJECT_COMPRESSOR_METER, 0, lMeterLevel(static_cast<int32_t>(fnWord(ulFirst + 1)), 23));
        for (uint32_t ulBand = 0; ulBand < MokProcObjs::DEQ_BANDS; ++ulBand)
            fnMeter(ulInput, OBJECT_DEQ_METER, static_cast<int32_t>(ulBand),
                    lMeterLevel(fnWord(ulFirst + 2 + ulBand), 24));
    }
    // Outputs 1 to 4, then 5 to 8: four limiter words, then four level words.
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        // For output index 5 this gives 20 + 8 * 1 + 1 = 29 for the limiter, and the level lies
        // four words further on, at 33.
        const uint32_t ulFirst = 20 + 8 * (ulOutput / 4) + ulOutput % 4;
        const uint32_t ulLevel = fnHeard(fnWord(ulFirst + 4));
        fnMeter(NUM_INPUTS + ulOutput, OBJECT_LIMITER_METER, 0, lMeterLevel(fnWord(ulFirst), 24));
        // A level of zero, which is also what silence was turned into, does not get the offset of
        // 76.
        fnMeter(NUM_INPUTS + ulOutput, OBJECT_LEVEL_METER, 0, lMeterLevel(ulLevel, 23) - (ulLevel == 0 ? 0 : 76));
    }
    return cMeters;
}

// Finds the meter object for a channel numbered with the inputs first and the outputs after them.
// Gives null for a channel, band or object kind that has no such meter, so callers must test the
// result.
CProcObj* CMokDevice::pcGetMeter(uint32_t ulChannel, int32_t lObject, int32_t lIndex)
{
    MokProcObjs& cImage = m_cProcObjs;
    const bool bInput = ulChannel < NUM_INPUTS;
    switch (lObject)
    {
    case OBJECT_LEVEL_METER:
        return ulChannel < MAX_CHANNELS ? &cImage.m_acLevelMeter[ulChannel] : nullptr;
    case OBJECT_LIMITER_METER:
        // The input test comes first because the index is unsigned: subtracting NUM_INPUTS from an
        // input's channel would wrap to a huge number.
        return !bInput && ulChannel < MAX_CHANNELS ? &cImage.m_acLimiterMeter[ulChannel - NUM_INPUTS] : nullptr;
    case OBJECT_DEQ_METER:
        return bInput && lIndex >= 0 && static_cast<uint32_t>(lIndex) < MokProcObjs::DEQ_BANDS
                   ? &cImage.m_acDEQMeter[ulChannel][static_cast<uint32_t>(lIndex)]
                   : nullptr;
    case OBJECT_COMPRESSOR_METER:
        return bInput ? &cImage.m_acCompressorMeter[ulChannel] : nullptr;
    default:
        return nullptr;
    }
}

bool CMokDevice::bShowSendProgress(uint32_t ulPercent)
{
    return bSetMokLibraryProgress(*this, ulPercent);
}

void CMokDevice::vApplyPresetRecall(uint32_t ulPreset)
{
    // The outputs are muted directly in the copy here, whereas vRecallPresetFromPanel passes false
    // and sends its mutes through the dispatcher.
    vTakePreset(ulPreset, true);
}

// Copies a stored preset over the current settings, part by part. A set flag bit means that the
// part keeps its current values, so flags of 0 replace everything and, if asked for, mute the
// outputs.
void CMokDevice::vTakePreset(uint32_t ulPreset, bool bMuteOutputs)
{
    // Only the value 1 marks a stored preset; a slot with another value is left alone, as is an
    // index out of range.
    if (ulPreset >= NUM_PRESETS || m_abPresetValid[ulPreset] != 1)
        return;
    std::printf("RECALL_PRESET %d\n", static_cast<int>(ulPreset + 1));
    // The preset is read through a const view, so recalling it cannot alter the stored image.
    const MokProcObjs& cFrom = std::as_const(m_cPresetImages)[ulPreset];
    MokProcObjs& cTo = m_cProcObjs;
    const uint32_t ulFlags = m_acPresetMemoryInfo[ulPreset].ulRecallFlags;
    const CRecallKeeps cKeeps = {RECALL_KEEPS_INPUTS, RECALL_KEEPS_MATRIX, RECALL_KEEPS_OUTPUTS};
    vRecallChannels(cTo, cFrom, ulFlags, cKeeps, NUM_INPUTS, NUM_OUTPUTS);
    // These blocks are copied as whole arrays beside the channel copy, so each needs its own test
    // of the flag for its side, or a recall that keeps the inputs or outputs would still overwrite
    // them.
    if ((ulFlags & RECALL_KEEPS_INPUTS) == 0)
        cTo.m_acGEQ = cFrom.m_acGEQ;
    if ((ulFlags & RECALL_KEEPS_OUTPUTS) == 0)
    {
        cTo.m_alFIRCoefficients = cFrom.m_alFIRCoefficients;
        cTo.m_astrFIRNames = cFrom.m_astrFIRNames;
    }
    vRecallMemoryInfo<&MokDeviceMemoryInfo::ucChannelNames, &MokDeviceMemoryInfo::ucLinkMasks>(
        m_cMemoryInfo, m_acPresetMemoryInfo[ulPreset], ulFlags, cKeeps, NUM_INPUTS);
    if (bMuteOutputs && (ulFlags & RECALL_KEEPS_OUTPUT_MUTES) == 0)
    {
        CControlMessage cMute;
        cMute.m_lParameter = 1;
        cMute.m_lValue = 1;
        // This sets the copy only; no message to the unit is queued here.
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
            cTo.m_acChannelGain[NUM_INPUTS + ulOutput].pcSetParameter(cMute, false);
    }
    vTakeRecalledPreset(ulPreset);
    vRefreshEditorGraphs();
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

CDSPDevice::CPresetLayout CMokDevice::cGetPresetLayout()
{
    return {m_abPresetValid, NUM_PRESETS,       NUM_PRESETS,        sizeof(MokDeviceMemoryInfo),
            SECTION_ORDER,   ulMokSectionBytes, DOWNLOAD_TIMEOUT_MS};
}

void CMokDevice::vPresetDirectoryArrived()
{
    // With firmware that does not accept locked settings, the current settings must not hold
    // locks. vTakePresetSection applies the same rule to the preset images.
    if (!bFirmwareAcceptsLockedSettings())
        m_cProcObjs.vClearLocks();
}

void CMokDevice::vTakeUnitMemoryInfo(uint32_t ulSet, const uint8_t* pchInfo)
{
    if (bTakeUnitMemoryInfo(ulSet, pchInfo, m_cMemoryInfo, m_acPresetMemoryInfo, &MokDeviceMemoryInfo::ucRoutingMode))
        vRefreshPanel();
    const MokDeviceMemoryInfo& cInfo = ulSet == 0 ? m_cMemoryInfo : m_acPresetMemoryInfo[ulSet - 1];
    // FIR data is asked for only if the firmware is new enough and the set has a FIR mode other
    // than 0.
    const bool bFIR = bFirmwareAtLeast100170() && cInfo.ucFIRMode != 0;
    if (ulSet == 0)
    {
        if (bFIR)
            ulQueueFIRRequests(0, cInfo, CURRENT_FIR_TIMEOUT_MS);
        return;
    }
    // The progress total grows by the replies still to come: one for each block and one for the
    // names. Six blocks therefore add seven steps.
    if (bFIR)
        m_ulLoadSteps += ulQueueFIRRequests(ulSet, cInfo, DOWNLOAD_TIMEOUT_MS) + 1;
    vRefreshPageIfShown(CMokControlPanel::PAGE_PRESETS);
}

// Asks for the coefficient blocks of one set and then for its names. Returns the number of blocks
// without the names request, which the caller adds itself.
uint32_t CMokDevice::ulQueueFIRRequests(uint32_t ulPreset, const MokDeviceMemoryInfo& cInfo, uint32_t ulTimeout)
{
    // Blocks are numbered straight through the used channels only, so three used channels of two
    // blocks each give blocks 0 to 5. vHandleFIRBlock reverses this numbering.
    const uint32_t ulBlocks = static_cast<uint32_t>(std::popcount(cInfo.ucFIRUsedChannels)) *
                              ulGetFIRTapCount(cInfo.ucFIRMode) / FIR_BLOCK_TAPS;
    for (uint32_t ulBlock = 0; ulBlock < ulBlocks; ++ulBlock)
        vAddCommsMessage(pcBuildReadRequest(GET_FIR_DATA_BLOCK, {ulPreset, ulBlock}, FIR_BLOCK_REPLY_BYTES, ulTimeout));
    vAddCommsMessage(pcBuildReadRequest(GET_FIR_NAMES, {ulPreset}, FIR_NAMES_REPLY_BYTES, ulTimeout));
    return ulBlocks;
}

void CMokDevice::vTakePresetSection(uint32_t ulPreset, uint32_t ulSection, const CSectionBlockReader& cRead)
{
    MokProcObjs& cImage = m_cPresetImages[ulPreset];
    vWalkMokSection(cImage, ulSection, cRead);
    // The locks are cleared after the section has been walked into the image; clearing them before
    // would let the walk bring them back.
    if (ulSection == 2 && !bFirmwareAcceptsLockedSettings())
        cImage.vClearLocks();
}

void CMokDevice::vHandleFIRBlock(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // The preset number may equal NUM_PRESETS, because 0 stands for the current settings and the
    // presets count from 1.
    if (ulPayloadLength < FIR_BLOCK_REPLY_BYTES || ulWord(pchPayload, 0) > NUM_PRESETS)
        return;
    const uint32_t ulPreset = ulWord(pchPayload, 0);
    const uint32_t ulBlock = ulWord(pchPayload, 4);
    std::printf("GET_FIR_DATA_BLOCK presetIndex = %d, blockIndex = %d, blockSize = %d\n", static_cast<int>(ulPreset),
                static_cast<int>(ulBlock), static_cast<int>(ulWord(pchPayload, 8)));
    const MokDeviceMemoryInfo& cInfo = cGetMemoryInfo(ulPreset);
    MokProcObjs& cImage = ulPreset == 0 ? m_cProcObjs : m_cPresetImages[ulPreset - 1];
    const uint32_t ulBlocksPerChannel = ulGetFIRTapCount(cInfo.ucFIRMode) / FIR_BLOCK_TAPS;
    uint32_t ulUsed = 0;
    // Without any blocks per channel the loop does not start, which also keeps the divisions by
    // ulBlocksPerChannel from dividing by zero.
    for (uint32_t ulChannel = 0; ulChannel < NUM_OUTPUTS && ulBlocksPerChannel > 0; ++ulChannel)
    {
        if ((cInfo.ucFIRUsedChannels & (1u << ulChannel)) == 0)
            continue;
        // Counts used channels until the one that holds the block. With mask 0b1010 and two blocks
        // per channel, block 3 gives 3 / 2 = 1, the second used channel, which is output index 3,
        // and 3 % 2 = 1, its second block. A block beyond the last used channel matches none and
        // is not stored.
        if (ulUsed++ != ulBlock / ulBlocksPerChannel)
            continue;
        int32_t* plTo = cImage.m_alFIRCoefficients[ulChannel].data() + FIR_BLOCK_TAPS * (ulBlock % ulBlocksPerChannel);
        // The coefficients start after three header words: preset, block and block size. They are
        // copied as raw 32-bit values without conversion.
        std::memcpy(plTo, pchPayload + 12, FIR_BLOCK_TAPS * 4);
        if (cInfo.ucFIRMode == 1)
        {
            if (ulPreset == 0)
                std::printf("Channel %d coeffs = ", static_cast<int>(ulChannel));
            else
                std::printf("Preset %d Channel %d coeffs = ", static_cast<int>(ulPreset), static_cast<int>(ulChannel));
            for (uint32_t ulTap = 0; ulTap < FIR_BLOCK_TAPS; ++ulTap)
                std::printf("%d, ", plTo[ulTap]);
            std::printf("\n");
        }
        break;
    }
    // Only preset blocks count as progress, since vTakeUnitMemoryInfo adds load steps for presets
    // and not for the current settings.
    if (ulPreset != 0)
        vLoadProgressStep();
}

void CMokDevice::vHandleFIRNames(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < FIR_NAMES_REPLY_BYTES || ulWord(pchPayload, 0) > NUM_PRESETS)
        return;
    const uint32_t ulPreset = ulWord(pchPayload, 0);
    MokProcObjs& cImage = ulPreset == 0 ? m_cProcObjs : m_cPresetImages[ulPreset - 1];
    for (uint32_t ulChannel = 0; ulChannel < NUM_OUTPUTS; ++ulChannel)
        cImage.m_astrFIRNames[ulChannel] =
            CXPString(strUnitField(pchPayload + 4 + ulChannel * FIR_NAME_BYTES, FIR_NAME_BYTES));
    vLoadProgressStep();
}

void CMokDevice::vRefreshPanel()
{
    vRefreshEditorGraphs();
    // The panel is given the page it already shows, so the user stays on that page.
    vRunOnBuiltPanel([](CMokControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); });
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

void CMokDevice::vRefreshSystemPage()
{
    vRefreshPageIfShown(CMokControlPanel::PAGE_SYSTEM);
}
