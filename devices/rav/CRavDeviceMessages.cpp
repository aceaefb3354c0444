// The unit-level conversation of a Rav device: what is queued when it goes online, and the handler of every
// device-level record the unit sends. Handlers run on the communications thread with the device mutex held.
#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "core/Utf8Text.h"
#include "devices/CCommsRecordReader.h"
#include "devices/CommsMessageIDs.h"
#include "devices/MeterLevel.h"
#include "devices/UnitWords.h"
#include "devices/rav/RavDeviceDialogs.h"
#include "panels/rav/CRavControlPanel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr uint32_t ALL_BLOCKS = 0xFFFFFFFF;
constexpr uint32_t SEND_SETTINGS_DONE = 124;
constexpr uint32_t LAST_FIRMWARE_WITHOUT_LOCKS = 600371;
constexpr uint32_t PRESET_INFO_BYTES = 8 + sizeof(RavDeviceMemoryInfo);
constexpr uint32_t PRESET_DATA_HEADER = 12;
constexpr uint32_t METER_WORDS = 56;
constexpr uint32_t METER_WORDS_WITH_STATUS = 57;
constexpr uint32_t WALL_PANEL_REPORT_HEADER = 16;

// A little-endian word of the payload; the caller has checked the length.

bool bFirmwareWithoutLocks(uint32_t ulVersion)
{
    return ulVersion >= 1 && ulVersion <= LAST_FIRMWARE_WITHOUT_LOCKS;
}

// The blocks of one settings section in the order the unit lays them out; fnBlock gets each block object with
// the size of its slot.
template <typename TBlock> void vWalkSection(RavProcObjs& cImage, uint32_t ulSection, TBlock fnBlock)
{
    if (ulSection == CRavDevice::SECTION_INPUTS)
        for (uint32_t ulInput = 0; ulInput < RavProcObjs::NUM_INPUTS; ++ulInput)
        {
            fnBlock(cImage.m_acChannelGain[ulInput], CGainObj::FULL_BLOCK_BYTES, false);
            for (CFilterObj& cBand : cImage.m_acInputEQ[ulInput])
                fnBlock(cBand, CFilterObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acCompressor[ulInput], CCompressorObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acDelay[ulInput], CDelayObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acInputFilter[ulInput], CFilterObj::XOVER_BLOCK_BYTES, true);
            for (CDEQObj& cBand : cImage.m_acDEQ[ulInput])
                fnBlock(cBand, CDEQObj::BLOCK_BYTES, false);
        }
    else if (ulSection == CRavDevice::SECTION_OUTPUT_LEVELS)
        for (uint32_t ulOutput = 0; ulOutput < RavProcObjs::NUM_OUTPUTS; ++ulOutput)
        {
            fnBlock(cImage.m_acChannelGain[RavProcObjs::NUM_INPUTS + ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
            fnBlock(cImage.m_acLimiter[ulOutput], CLimiterObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acDelay[RavProcObjs::NUM_INPUTS + ulOutput], CDelayObj::BLOCK_BYTES, false);
        }
    else
    {
        const uint32_t ulFirst = ulSection == CRavDevice::SECTION_OUTPUTS_1_TO_4 ? 0 : 4;
        for (uint32_t ulOutput = ulFirst; ulOutput < ulFirst + 4; ++ulOutput)
        {
            for (uint32_t ulInput = 0; ulInput < RavProcObjs::NUM_INPUTS; ++ulInput)
                fnBlock(cImage.m_acMatrixGain[ulInput][ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
            for (CFilterObj& cBand : cImage.m_acOutputEQ[ulOutput])
                fnBlock(cBand, CFilterObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acHighPass[ulOutput], CFilterObj::XOVER_BLOCK_BYTES, true);
            fnBlock(cImage.m_acLowPass[ulOutput], CFilterObj::XOVER_BLOCK_BYTES, true);
            for (CDEQObj& cBand : cImage.m_acDEQ[RavProcObjs::NUM_INPUTS + ulOutput])
                fnBlock(cBand, CDEQObj::BLOCK_BYTES, false);
        }
    }
}

uint32_t ulSectionBytes(uint32_t ulSection)
{
    RavProcObjs cScratch;
    uint32_t ulBytes = 0;
    vWalkSection(cScratch, ulSection, [&ulBytes](CProcObj&, uint32_t ulSlot, bool) { ulBytes += ulSlot; });
    return ulBytes;
}
} // namespace

void CRavDevice::vQueueRequest(int32_t lChannel, uint32_t ulBlock, uint32_t ulMessageID, uint32_t ulPayloadWord,
                               bool bNoRepeatCheck)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(lChannel, ulBlock, ulMessageID, 4, &ulPayloadWord, true);
    pcMessage->m_bNoRepeatCheck = bNoRepeatCheck;
    if (lChannel == DEVICE_LEVEL_CHANNEL && ulMessageID == GET_PRESET_INFO)
    {
        pcMessage->m_ulEchoWords = 1;
        pcMessage->m_ulLeastReplyBytes = PRESET_INFO_BYTES;
    }
    vAddCommsMessage(std::move(pcMessage));
}

void CRavDevice::vQueueChannelRequests()
{
    const uint32_t ulChannels = ulGetNumInputs() + ulGetNumOutputs();
    for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
        vQueueRequest(static_cast<int32_t>(ulChannel), ALL_BLOCKS, GET_DEVICE_INFO, 0);
}

void CRavDevice::vQueueSettingsRead()
{
    vQueueRequest(DEVICE_LEVEL_CHANNEL, 0, GET_DEVICE_INFO, 0);
    vQueueRequest(DEVICE_LEVEL_CHANNEL, 0, GET_PRESET_INFO, 0);
    vQueueChannelRequests();
    vQueueRequest(DEVICE_LEVEL_CHANNEL, 0, GET_PRESET_DIRECTORY, 0);
}

void CRavDevice::vSendDeviceName()
{
    vSendDeviceNameField(RavDeviceInfo::NAME_BYTES, SECTION_TIMEOUT_MS);
}

void CRavDevice::vSyncSettingsOnConnect(uint32_t ulGoOnlineMode)
{
    if (ulGoOnlineMode == 0)
    {
        vQueueSettingsRead();
        return;
    }
    bool bLocked = m_cProcObjs.bHasLockedParameters();
    for (uint32_t ulPreset = 0; ulPreset < NUM_USER_PRESETS && !bLocked; ++ulPreset)
        bLocked = cGetPresetImage(ulPreset).bHasLockedParameters();
    if (bLocked && bFirmwareWithoutLocks(m_cDeviceInfo.ulFirmwareVersion))
    {
        // Going online holds the device: the box is shown once it is let go, and the read does not wait for it.
        vPostMessageBox("Cannot load locked settings into this firmware version. Getting settings from device instead");
        vQueueSettingsRead();
        return;
    }
    vSendDeviceName();
    vQueueCurrentSections(
        {SECTION_MEMORY_INFO, SECTION_INPUTS, SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8, SECTION_OUTPUT_LEVELS});
    vQueueRequest(DEVICE_LEVEL_CHANNEL, 0, GET_DEVICE_INFO, 0);
    vQueueRequest(DEVICE_LEVEL_CHANNEL, 0, SEND_SETTINGS_DONE, 0);
    for (uint32_t ulPreset = 1; ulPreset <= NUM_USER_PRESETS; ++ulPreset)
    {
        if (m_abPresetStored[ulPreset - 1] == 0)
            continue;
        for (const uint32_t ulSection : {SECTION_MEMORY_INFO, SECTION_INPUTS, SECTION_OUTPUTS_1_TO_4,
                                         SECTION_OUTPUTS_5_TO_8, SECTION_OUTPUT_LEVELS})
            if (std::unique_ptr<CCommsMessage> pcMessage = pcBuildPresetDataMessage(ulPreset, ulSection))
                vAddCommsMessage(std::move(pcMessage));
    }
}

void CRavDevice::vHandleDeviceMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (pchPayload == nullptr)
        ulPayloadLength = 0;
    switch (ulMessageID)
    {
    case START_FIRMWARE_LOAD:
    case SEND_FIRMWARE_BLOCK:
    case FINISH_FIRMWARE_LOAD:
    case FIRMWARE_LOAD_ERROR:
        vHandleFirmwareReply(ulMessageID, ulPayloadLength, pchPayload);
        break;
    case GET_DEVICE_INFO:
        vHandleDeviceInfo(ulPayloadLength, pchPayload);
        break;
    case METER_DATA:
        vHandleMeters(ulPayloadLength, pchPayload);
        break;
    case GET_PRESET_DIRECTORY:
        vHandlePresetDirectory(ulPayloadLength, pchPayload);
        break;
    case GET_PRESET_INFO:
        vHandlePresetInfo(ulPayloadLength, pchPayload);
        break;
    case GET_PRESET_DATA:
        vHandlePresetData(ulPayloadLength, pchPayload);
        break;
    case RECALL_PRESET:
        // The unit recalled a preset from its front panel.
        if (ulPayloadLength >= 4)
        {
            vApplyPresetRecall(ulWord(pchPayload, 0));
            vRefreshPanel();
        }
        break;
    case SET_PRESET_DATA_BLOCK:
        vHandleSectionWritten(ulPayloadLength, pchPayload);
        break;
    case DEVICE_STATUS:
        if (ulPayloadLength >= m_cDeviceStatus.size())
        {
            std::memcpy(m_cDeviceStatus.data(), pchPayload, m_cDeviceStatus.size());
            m_pcCore->vPostUIMessage(CORE_MESSAGE_DEVICE_STATUS, 0, 0);
        }
        break;
    case SET_CAL_INFO:
        if (ulPayloadLength >= 4)
        {
            const uint32_t ulResult = ulWord(pchPayload, 0);
            std::printf("SET_CAL_INFO retval = %d\n", static_cast<int>(ulResult));
            m_pcCore->vPostUIMessage(CORE_MESSAGE_CAL_INFO, ulResult, 0);
        }
        break;
    case SET_AES_SETUP:
        if (ulPayloadLength >= 4)
        {
            m_cDeviceInfo.ucAESSetup = pchPayload[0];
            std::printf("New AES setup = %X\n", m_cDeviceInfo.ucAESSetup);
            vRefreshPanel();
        }
        break;
    case SET_LOCK_CODE:
        if (ulPayloadLength >= 4)
        {
            const uint32_t ulLock = ulWord(pchPayload, 0);
            m_cDeviceInfo.usLockCode = static_cast<uint16_t>(ulLock);
            m_cDeviceInfo.usLockMode = static_cast<uint16_t>(ulLock >> 16);
            vRefreshPanel();
        }
        break;
    case SET_NEW_XOVER:
        std::printf("Received SET_NEW_XOVER\n");
        vQueueRequest(DEVICE_LEVEL_CHANNEL, 0, GET_PRESET_INFO, 0);
        vQueueChannelRequests();
        break;
    case CONTROL_PANEL_ITEM:
        vHandleWallPanelItem(ulPayloadLength, pchPayload);
        break;
    case CONTROL_PANEL_GET_GAINS:
    case CONTROL_PANEL_GET_MUTES:
        vHandleWallPanelReport(ulMessageID, ulPayloadLength, pchPayload);
        break;
    default:
        break;
    }
}

bool CRavDevice::bIsAnswerOnly(const CCommsRecord& cRecord)
{
    return bIsSettingsAnswer(cRecord, false);
}

void CRavDevice::vHandleDeviceInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < DEVICE_INFO_OFFSET + sizeof(RavDeviceInfo))
        return;
    const uint32_t ulOldSampleRate = m_cDeviceInfo.ulSampleRate;
    std::memcpy(&m_cDeviceInfo, pchPayload + DEVICE_INFO_OFFSET, sizeof(RavDeviceInfo));
    if (m_cDeviceInfo.ulSampleRate != ulOldSampleRate)
    {
        const uint32_t ulSampleRate = m_cDeviceInfo.ulSampleRate;
        vRunOnBuiltPanel([ulSampleRate](CRavControlPanel& cPanel) { cPanel.vSetSampleRate(ulSampleRate); });
        vRefreshPanel();
    }
    // The name is NUL-terminated within its field, or fills it.
    vTakeNameFromUnit(std::string(m_cDeviceInfo.szDeviceName,
                                  strnlen(m_cDeviceInfo.szDeviceName, sizeof(m_cDeviceInfo.szDeviceName))));
    const uint32_t ulVersion = m_cDeviceInfo.ulFirmwareVersion;
    std::printf("Got Zeb device info, firmware version %d.%d.%d.%d\n", static_cast<int>(ulVersion / 10000000),
                static_cast<int>(ulVersion / 100000 % 100), static_cast<int>(ulVersion / 1000 % 100),
                static_cast<int>(ulVersion % 1000));
    // The document's global mute wins over what the unit reports.
    const bool bCoreMute = m_pcCore->bIsGlobalMute();
    if ((m_cDeviceInfo.ulGlobalMute != 0) != bCoreMute)
        vSendGlobalMute(bCoreMute ? 1 : 0);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_RACK, 0, 0);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
    vRefreshPanel();
}

void CRavDevice::vHandlePresetDirectory(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // A repeated answer while the presets load would start the count again.
    if (ulPayloadLength < 4 || m_bLoadingSettings || ulWord(pchPayload, 0) > ulPayloadLength - 4)
        return;
    const uint32_t ulCount = std::min(ulWord(pchPayload, 0), NUM_PRESETS);
    if (bFirmwareWithoutLocks(m_cDeviceInfo.ulFirmwareVersion))
        m_cProcObjs.vClearLocks();
    for (uint32_t ulPreset = 0; ulPreset < ulCount; ++ulPreset)
        m_abPresetStored[ulPreset] = pchPayload[4 + ulPreset];
    uint32_t ulQueued = 0;
    m_aucSectionsRequested.fill(0);
    m_aucSectionsArrived.fill(0);
    for (uint32_t ulPreset = 1; ulPreset <= NUM_PRESETS; ++ulPreset)
    {
        if (m_abPresetStored[ulPreset - 1] != 1)
            continue;
        vQueueRequest(DEVICE_LEVEL_CHANNEL, 0, GET_PRESET_INFO, ulPreset, true);
        ++ulQueued;
    }
    if (ulQueued == 0)
        return;
    m_bLoadingSettings = true;
    m_ulLoadStepsDone = 0;
    m_ulLoadSteps = 4 * ulQueued;
}

void CRavDevice::vHandlePresetInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < PRESET_INFO_BYTES)
        return;
    const uint32_t ulPreset = ulWord(pchPayload, 0);
    if (ulPreset == 0)
    {
        const uint8_t ucOldMode = m_cMemoryInfo.ucRoutingMode;
        std::memcpy(&m_cMemoryInfo, pchPayload + 8, sizeof(RavDeviceMemoryInfo));
        if (m_cMemoryInfo.ucRoutingMode != ucOldMode)
            vRefreshPanel();
        return;
    }
    if (ulPreset > NUM_PRESETS)
        return;
    std::memcpy(&m_acPresetMemoryInfo[ulPreset - 1], pchPayload + 8, sizeof(RavDeviceMemoryInfo));
    std::printf("Preset %u, recall flags = %x, MemVersion=%d\n", ulPreset,
                m_acPresetMemoryInfo[ulPreset - 1].ulRecallFlags, m_acPresetMemoryInfo[ulPreset - 1].ucMemVersion);
    uint8_t& ucRequested = m_aucSectionsRequested[ulPreset - 1];
    for (uint32_t ulSection = 0; ulSection < 4; ++ulSection)
    {
        if ((ucRequested >> ulSection & 1) != 0)
            continue;
        ucRequested = static_cast<uint8_t>(ucRequested | 1 << ulSection);
        const uint32_t aulPayload[2] = {ulPreset - 1, ulSection};
        auto pcMessage = std::make_unique<CCommsMessage>();
        pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, GET_PRESET_DATA, sizeof(aulPayload), aulPayload, true);
        pcMessage->m_bNoRepeatCheck = true;
        pcMessage->m_ulEchoWords = 2;
        pcMessage->m_ulLeastReplyBytes = PRESET_DATA_HEADER + ulSectionBytes(ulSection);
        vAddCommsMessage(std::move(pcMessage));
    }
    vRunOnBuiltPanel(
        [](CRavControlPanel& cPanel)
        {
            if (cPanel.ulGetCurrentPage() == CRavControlPanel::PAGE_PRESETS)
                cPanel.vSetPage(CRavControlPanel::PAGE_PRESETS);
        });
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, m_ulPanelID, 0);
}

void CRavDevice::vHandleSectionWritten(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 8)
        return;
    ++m_ulSectionsConfirmed;
    if (m_ulSectionsToConfirm == 0)
        return;
    const auto ulPercent = static_cast<uint32_t>(uint64_t{m_ulSectionsConfirmed} * 100 / m_ulSectionsToConfirm);
    std::printf("Set preset data block %u, %u - %u\n", ulWord(pchPayload, 0), ulWord(pchPayload, 4), ulPercent);
    bSetProgressDialogPercent(ulPercent);
}

void CRavDevice::vHandlePresetData(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < PRESET_DATA_HEADER)
        return;
    const uint32_t ulIndex = ulWord(pchPayload, 0);
    const uint32_t ulSection = ulWord(pchPayload, 4);
    if (ulIndex >= NUM_PRESETS || ulSection > SECTION_OUTPUT_LEVELS ||
        ulPayloadLength - PRESET_DATA_HEADER < ulSectionBytes(ulSection))
        return;
    const uint8_t* pchBlock = pchPayload + PRESET_DATA_HEADER;
    vWalkSection(cEditPresetImage(ulIndex), ulSection,
                 [&pchBlock](CProcObj& cBlock, uint32_t ulSlot, bool bXover)
                 {
                     if (bXover)
                         static_cast<CFilterObj&>(cBlock).ulReadXoverBlock(pchBlock, ulSlot);
                     else
                         cBlock.ulReadBlock(pchBlock, ulSlot);
                     cBlock.vHoldToRanges();
                     pchBlock += ulSlot;
                 });
    if (ulSection == SECTION_OUTPUT_LEVELS && bFirmwareWithoutLocks(m_cDeviceInfo.ulFirmwareVersion))
        cEditPresetImage(ulIndex).vClearLocks();
    // Only the first answer for a section that was asked for counts towards the load.
    uint8_t& ucArrived = m_aucSectionsArrived[ulIndex];
    if ((m_aucSectionsRequested[ulIndex] >> ulSection & 1) == 0 || (ucArrived >> ulSection & 1) != 0 ||
        !m_bLoadingSettings)
        return;
    ucArrived = static_cast<uint8_t>(ucArrived | 1 << ulSection);
    vLoadProgressStep();
}

void CRavDevice::vHandleMeters(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < METER_WORDS * 4)
        return;
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    std::vector<CControlMessage> cMeters;
    auto fnMeter = [&cMeters, lDevice](uint32_t ulChannel, int32_t lObject, int32_t lIndex, int32_t lLevel)
    {
        CControlMessage cMessage(CControlBinding(lDevice, static_cast<int32_t>(ulChannel), lObject, 0, lIndex, 0));
        cMessage.m_lValueKind = VALUE_GAIN;
        cMessage.m_lValue2 = lLevel;
        cMeters.push_back(cMessage);
    };
    auto fnSigned = [pchPayload](uint32_t ulIndex) { return static_cast<int32_t>(ulWord(pchPayload, 4 * ulIndex)); };
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
    {
        const uint32_t ulLevel = ulWord(pchPayload, 16 * ulInput);
        const int64_t lLevel = ulLevel == 0xFFFFFFFF ? 0 : ulLevel & 0x3FFFFFFF;
        fnMeter(ulInput, OBJECT_LEVEL_METER, 0, lMeterLevel(lLevel, 23) + 76);
        fnMeter(ulInput, OBJECT_GAIN_REDUCTION_METER, 0, lMeterLevel(fnSigned(4 * ulInput + 1), 23));
        fnMeter(ulInput, OBJECT_DEQ_METER, 0, lMeterLevel(fnSigned(4 * ulInput + 2), 24));
        fnMeter(ulInput, OBJECT_DEQ_METER, 1, lMeterLevel(fnSigned(4 * ulInput + 3), 24));
    }
    for (uint32_t ulOutput = 0; ulOutput < MAX_OUTPUTS; ++ulOutput)
    {
        const uint32_t ulChannel = NUM_INPUTS + ulOutput;
        fnMeter(ulChannel, OBJECT_LIMITER_METER, 0, lMeterLevel(ulWord(pchPayload, 4 * (24 + ulOutput)), 24));
        const uint32_t ulLevel = ulWord(pchPayload, 4 * (32 + ulOutput));
        const int64_t lLevel = ulLevel == 0xFFFFFFFF ? 0 : ulLevel;
        fnMeter(ulChannel, OBJECT_LEVEL_METER, 0, lMeterLevel(lLevel, 23) - (lLevel == 0 ? 0 : 76));
        fnMeter(ulChannel, OBJECT_DEQ_METER, 0, lMeterLevel(fnSigned(40 + 2 * ulOutput), 24));
        fnMeter(ulChannel, OBJECT_DEQ_METER, 1, lMeterLevel(fnSigned(41 + 2 * ulOutput), 24));
    }
    // The readings live in the settings copy; the open panels learn of them on the main thread.
    for (const CControlMessage& cMeter : cMeters)
        vSetParameter(cMeter, false, false);
    if (ulPayloadLength >= METER_WORDS_WITH_STATUS * 4)
    {
        const uint32_t ulStatus = ulWord(pchPayload, 4 * METER_WORDS);
        if (ulStatus != m_ulMeterStatus)
        {
            m_ulMeterStatus = ulStatus;
            m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, m_ulPanelID, 0);
        }
    }
    m_pcCore->vPostUIMessageWithData(CORE_MESSAGE_METER_UPDATE_PARAMETER, 0, std::move(cMeters));
    m_pcCore->vPostUIMessage(CORE_MESSAGE_UPDATE_SYSMON_METERS, m_ulDeviceID, 0);
}

void CRavDevice::vHandleWallPanelReport(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    const bool bGains = ulMessageID == CONTROL_PANEL_GET_GAINS;
    const uint32_t ulValueBytes = bGains ? 4 : 1;
    const uint32_t ulValues = MAX_CHANNELS + MAX_OUTPUTS * NUM_INPUTS;
    if (ulPayloadLength < WALL_PANEL_REPORT_HEADER + ulValues * ulValueBytes ||
        ulWord(pchPayload, 0) != m_ulDeviceType || std::memcmp(pchPayload + 4, m_cMACAddress.data(), 6) != 0)
        return;
    const int32_t lParameter = bGains ? 0 : 1;
    const int32_t lKind = bGains ? VALUE_GAIN : VALUE_FLAG;
    auto fnValue = [&](uint32_t ulIndex)
    {
        const uint8_t* pchValue = pchPayload + WALL_PANEL_REPORT_HEADER + ulIndex * ulValueBytes;
        return bGains ? static_cast<int32_t>(ulWord(pchValue, 0)) : static_cast<int32_t>(pchValue[0]);
    };
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
        vApplyFromUnit(static_cast<int32_t>(ulChannel), OBJECT_GAIN, lParameter, 0, 0, lKind, fnValue(ulChannel));
    for (uint32_t ulOutput = 0; ulOutput < MAX_OUTPUTS; ++ulOutput)
        for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
            vApplyFromUnit(static_cast<int32_t>(NUM_INPUTS + ulOutput), OBJECT_MATRIX, lParameter,
                           static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulInput), lKind,
                           fnValue(MAX_CHANNELS + ulOutput * NUM_INPUTS + ulInput));
}

void CRavDevice::vApplyFromUnit(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex,
                                int32_t lSubIndex, int32_t lKind, int32_t lValue)
{
    CControlMessage cMessage(
        CControlBinding(static_cast<int32_t>(m_ulDeviceID), lChannel, lObject, lParameter, lIndex, lSubIndex));
    cMessage.m_lValueKind = lKind;
    if (lKind == VALUE_GAIN)
        cMessage.m_lValue2 = lValue;
    else
        cMessage.m_lValue = lValue;
    // Held to the parameter's range before the copy, the linked devices or the panels see it: tried on a copy of
    // the block, and replaced only when the range changed it.
    if (CProcObj* pcBlock = pcGetBlock(cMessage))
        if (const std::unique_ptr<CProcObj> pcTrial = pcBlock->pcClone())
        {
            pcTrial->pcSetParameter(cMessage, false);
            const CControlMessage cTaken = pcTrial->cGetParameter(cMessage);
            pcTrial->vHoldToRanges();
            const CControlMessage cHeld = pcTrial->cGetParameter(cMessage);
            if (cHeld.m_lValue != cTaken.m_lValue || cHeld.m_lValue2 != cTaken.m_lValue2)
            {
                cMessage.m_lValue = cHeld.m_lValue;
                cMessage.m_lValue2 = cHeld.m_lValue2;
            }
        }
    std::vector<CXPRect> cRects;
    m_pcCore->vHandleControlMessage(cMessage, cRects, nullptr, false, false, true);
}

void CRavDevice::vRefreshPanel()
{
    vRunOnBuiltPanel([](CRavControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); });
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, m_ulPanelID, 0);
}
