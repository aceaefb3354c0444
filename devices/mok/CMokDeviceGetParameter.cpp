// What the core and the controls read of a Mok device: values, and whether each may be edited.
#include "devices/mok/CMokDevice.h"

#include "devices/mok/MokDeviceCodes.h"
#include "panels/mok/CMokControlPanel.h"

#include <cstring>

namespace
{
using MokDeviceCodes::GAIN_LEVEL;
using MokDeviceCodes::GAIN_MUTE;
using MokDeviceCodes::GAIN_POLARITY;
using MokDeviceCodes::PRESET_LIST_SELECTION;
using MokDeviceCodes::RECALL_OPTION_SET_BIT;
constexpr int32_t LIMITER_LINE = 1;
constexpr int32_t OFFLINE_LEVEL = -20000;
constexpr uint32_t AES_SETUP_BITS = 8;

constexpr const char* ROUTING_MODE_NAMES[] = {"Routing Mode : Mix Matrix",    "Routing Mode : Free Routing",
                                              "Routing Mode : 1x8 Crossover", "Routing Mode : 2x4 Crossover",
                                              "Routing Mode : 4x2 Crossover", "Routing Mode : 2x3 Crossover + 2 Aux",
                                              "Routing Mode : 2x3 Crossover", "Routing Mode : 2x2 Crossover + 2 Aux"};

// Restriction bits: each group's edit bit; its view bit is the next one up.
constexpr uint32_t RESTRICT_INPUT_GAINS = 0;
constexpr uint32_t RESTRICT_INPUT_EQ = 2;
constexpr uint32_t RESTRICT_INPUT_DEQ = 4;
constexpr uint32_t RESTRICT_INPUT_DELAY = 6;
constexpr uint32_t RESTRICT_INPUT_COMPRESSOR = 8;
constexpr uint32_t RESTRICT_MATRIX = 10;
constexpr uint32_t RESTRICT_OUTPUT_GAINS = 12;
constexpr uint32_t RESTRICT_OUTPUT_EQ = 14;
constexpr uint32_t RESTRICT_INPUT_GEQ = 16;
constexpr uint32_t RESTRICT_OUTPUT_DELAY = 18;
constexpr uint32_t RESTRICT_OUTPUT_LIMITERS = 20;
// Polarity has a view bit alone.
constexpr uint32_t RESTRICT_INPUT_POLARITY = 22;
constexpr uint32_t RESTRICT_OUTPUT_POLARITY = 23;
constexpr uint32_t RESTRICT_OUTPUT_MUTES = 24;

CControlMessage cAnswer(const CControlBinding& cQuery, int32_t lKind, int32_t lValue)
{
    CControlMessage cMessage(cQuery);
    cMessage.m_lValueKind = lKind;
    (lKind == VALUE_GAIN ? cMessage.m_lValue2 : cMessage.m_lValue) = lValue;
    return cMessage;
}

CControlMessage cTextAnswer(const CControlBinding& cQuery, const CXPString& strText)
{
    CControlMessage cMessage;
    cMessage.vSetText(cQuery, strText);
    return cMessage;
}

// A NUL-terminated text within its fixed field.
CXPString strField(const char* pchField, size_t ulFieldBytes)
{
    return CXPString(pchField, static_cast<uint32_t>(strnlen(pchField, ulFieldBytes)));
}

uint32_t ulGroup(uint32_t ulEditBit, bool bWithView)
{
    return (1u << ulEditBit) | (bWithView ? 1u << (ulEditBit + 1) : 0u);
}
} // namespace

CFilterObj* CMokDevice::pcGetFilterObj(uint32_t ulChannel, uint32_t ulIndex)
{
    MokProcObjs& cImage = m_cCurrentProcObjs;
    if (ulChannel < NUM_INPUTS)
        return ulIndex < MokProcObjs::INPUT_EQ_BANDS    ? &cImage.m_acInputEQ[ulChannel][ulIndex]
               : ulIndex == MokProcObjs::INPUT_EQ_BANDS ? &cImage.m_acInputFilter[ulChannel]
                                                        : nullptr;
    if (ulChannel >= NUM_CHANNELS)
        return nullptr;
    const uint32_t ulOutput = ulChannel - NUM_INPUTS;
    if (ulIndex < MokProcObjs::OUTPUT_EQ_BANDS)
        return &cImage.m_acOutputEQ[ulOutput][ulIndex];
    if (ulIndex == FILTER_HIGH_PASS)
        return &cImage.m_acHighPass[ulOutput];
    return ulIndex == FILTER_LOW_PASS ? &cImage.m_acLowPass[ulOutput] : nullptr;
}

CDEQObj* CMokDevice::pcGetInputDEQBand(uint32_t ulChannel, uint32_t ulBand)
{
    return ulChannel < NUM_INPUTS && ulBand < MokProcObjs::DEQ_BANDS ? &m_cCurrentProcObjs.m_acDEQ[ulChannel][ulBand]
                                                                     : nullptr;
}

CGEQObj* CMokDevice::pcGetGEQObj(uint32_t ulChannel)
{
    return ulChannel < NUM_INPUTS ? &m_cCurrentProcObjs.m_acGEQ[ulChannel] : nullptr;
}

CProcObj* CMokDevice::pcGetBlock(const CControlBinding& cBinding)
{
    if (cBinding.m_lChannel < 0 || cBinding.m_lChannel >= static_cast<int32_t>(NUM_CHANNELS))
        return nullptr;
    const auto ulChannel = static_cast<uint32_t>(cBinding.m_lChannel);
    const bool bInput = ulChannel < NUM_INPUTS;
    const auto ulIndex = static_cast<uint32_t>(cBinding.m_lIndex);
    const auto ulSubIndex = static_cast<uint32_t>(cBinding.m_lSubIndex);
    MokProcObjs& cImage = m_cCurrentProcObjs;
    switch (cBinding.m_lObject)
    {
    case OBJECT_GAIN:
        return &cImage.m_acChannelGain[ulChannel];
    case OBJECT_MATRIX:
        return !bInput && ulSubIndex < NUM_INPUTS ? &cImage.m_acMatrixGain[ulSubIndex][ulChannel - NUM_INPUTS]
                                                  : nullptr;
    case OBJECT_DELAY:
        return &cImage.m_acDelay[ulChannel];
    case OBJECT_FILTER:
        return pcGetFilterObj(ulChannel, ulIndex);
    case OBJECT_LIMITER:
        return bInput ? nullptr : &cImage.m_acLimiter[ulChannel - NUM_INPUTS];
    case OBJECT_COMPRESSOR:
        return bInput ? &cImage.m_acCompressor[ulChannel] : nullptr;
    case OBJECT_DEQ:
        return pcGetInputDEQBand(ulChannel, ulIndex);
    case OBJECT_GEQ:
        return ulIndex < CGEQObj::BAND_COUNT ? pcGetGEQObj(ulChannel) : nullptr;
    default:
        return pcGetMeter(ulChannel, cBinding.m_lObject, cBinding.m_lIndex);
    }
}

uint32_t CMokDevice::ulGetRestrictionBits(const CControlBinding& cBinding, bool bWithView)
{
    const bool bInput = cBinding.m_lChannel >= 0 && cBinding.m_lChannel < static_cast<int32_t>(NUM_INPUTS);
    switch (cBinding.m_lObject)
    {
    case OBJECT_GAIN:
        if (cBinding.m_lParameter == GAIN_POLARITY)
            return 1u << (bInput ? RESTRICT_INPUT_POLARITY : RESTRICT_OUTPUT_POLARITY);
        if (cBinding.m_lParameter == GAIN_LEVEL)
            return ulGroup(bInput ? RESTRICT_INPUT_GAINS : RESTRICT_OUTPUT_GAINS, bWithView);
        if (cBinding.m_lParameter == GAIN_MUTE)
            return ulGroup(bInput ? RESTRICT_INPUT_GAINS : RESTRICT_OUTPUT_MUTES, bWithView);
        return 0;
    case OBJECT_MATRIX:
        return ulGroup(RESTRICT_MATRIX, bWithView);
    case OBJECT_DELAY:
        return ulGroup(bInput ? RESTRICT_INPUT_DELAY : RESTRICT_OUTPUT_DELAY, bWithView);
    case OBJECT_FILTER:
        return ulGroup(bInput ? RESTRICT_INPUT_EQ : RESTRICT_OUTPUT_EQ, bWithView);
    case OBJECT_LIMITER:
        return ulGroup(RESTRICT_OUTPUT_LIMITERS, bWithView);
    case OBJECT_COMPRESSOR:
        return ulGroup(RESTRICT_INPUT_COMPRESSOR, bWithView);
    case OBJECT_DEQ:
        return ulGroup(RESTRICT_INPUT_DEQ, bWithView);
    case OBJECT_GEQ:
        return ulGroup(RESTRICT_INPUT_GEQ, bWithView);
    case OBJECT_CHANNEL_COMMAND:
        if (cBinding.m_lParameter == COMMAND_BYPASS_ALL_EQ || cBinding.m_lParameter == COMMAND_RESET_EQ)
            return ulGroup(bInput ? RESTRICT_INPUT_EQ : RESTRICT_OUTPUT_EQ, false);
        return cBinding.m_lParameter == COMMAND_GEQ_FLAT ? ulGroup(RESTRICT_INPUT_GEQ, false) : 0;
    default:
        return 0;
    }
}

bool CMokDevice::bIsRestricted(uint32_t ulBits) const
{
    return m_cDeviceInfo.usLockCode != 0 && (m_cDeviceInfo.usLockMode & LOCK_MODE_RESTRICTED_PANEL) != 0 &&
           (m_cDeviceInfo.ulRestrictionFlags & ulBits) != 0;
}

bool CMokDevice::bIsLinkedTo(uint32_t ulChannel, uint32_t ulOther) const
{
    if (ulChannel < NUM_INPUTS && ulOther < NUM_INPUTS)
        return (m_cCurrentMemoryInfo.ucLinkMasks[ulChannel] >> ulOther & 1u) != 0;
    if (ulChannel >= NUM_INPUTS && ulChannel < NUM_CHANNELS && ulOther >= NUM_INPUTS && ulOther < NUM_CHANNELS)
        return (m_cCurrentMemoryInfo.ucLinkMasks[ulChannel] >> (ulOther - NUM_INPUTS) & 1u) != 0;
    return false;
}

CXPString CMokDevice::strGetChannelName(uint32_t ulChannel)
{
    if (ulChannel >= NUM_CHANNELS)
        return CXPString();
    return strField(m_cCurrentMemoryInfo.cChannelNames[ulChannel], MokDeviceMemoryInfo::CHANNEL_NAME_BYTES);
}

CXPString CMokDevice::strGetCurrentPresetName()
{
    const uint32_t ulPreset = ulGetCurrentPreset();
    if (ulPreset == NO_PRESET)
        return CXPString();
    const CXPString strName = strField(m_acPresetMemoryInfo[ulPreset].cName, MokDeviceMemoryInfo::NAME_BYTES);
    if ((m_cDeviceInfo.ucCurrentPreset & MokDeviceInfo::CURRENT_PRESET_MODIFIED) != 0)
        return CXPString("*" + strName.strGetString());
    return strName;
}

bool CMokDevice::bGetPresetRecallOption(uint32_t ulPreset, uint32_t ulOption) const
{
    if (ulPreset >= NUM_PRESETS || m_abPresetValid[ulPreset] == 0)
        return false;
    const uint32_t ulFlags = m_acPresetMemoryInfo[ulPreset].ulRecallFlags;
    if (ulOption < RECALL_OPTION_SET_BIT)
        return (ulFlags >> ulOption & 1u) == 0;
    return ulOption == RECALL_OPTION_SET_BIT && (ulFlags >> RECALL_OPTION_SET_BIT & 1u) != 0;
}

CControlMessage CMokDevice::cGetParameter(const CControlMessage& cQuery)
{
    const CControlBinding& cBinding = cQuery;
    if (cBinding.m_lChannel == CControlBinding::CHANNEL_DEVICE)
        return cGetDeviceValue(cQuery);
    if (cBinding.m_lChannel < 0 || cBinding.m_lChannel >= static_cast<int32_t>(NUM_CHANNELS))
        return CControlMessage();
    const auto ulChannel = static_cast<uint32_t>(cBinding.m_lChannel);
    const bool bInput = ulChannel < NUM_INPUTS;
    switch (cBinding.m_lObject)
    {
    case OBJECT_LEVEL_METER:
        if (cBinding.m_lParameter == LIMITER_LINE)
        {
            if (bInput)
                return cAnswer(cQuery, VALUE_GAIN, 0);
            CControlMessage cThreshold;
            const int32_t lThreshold =
                m_cCurrentProcObjs.m_acLimiter[ulChannel - NUM_INPUTS].cGetParameter(cThreshold).m_lValue2;
            return cAnswer(cQuery, VALUE_GAIN, lThreshold - MAX_LEVEL);
        }
        return m_bOnline ? m_cCurrentProcObjs.m_acLevelMeter[ulChannel].cGetParameter(cQuery)
                         : cAnswer(cQuery, VALUE_GAIN, OFFLINE_LEVEL);
    case OBJECT_LIMITER_METER:
    case OBJECT_DEQ_METER:
    case OBJECT_COMPRESSOR_METER:
    {
        CProcObj* pcMeter = pcGetMeter(ulChannel, cBinding.m_lObject, cBinding.m_lIndex);
        if (pcMeter == nullptr)
            return CControlMessage();
        if (m_bOnline)
            return pcMeter->cGetParameter(cQuery);
        return cAnswer(cQuery, VALUE_GAIN, cBinding.m_lObject == OBJECT_COMPRESSOR_METER ? OFFLINE_LEVEL : 0);
    }
    case OBJECT_CHANNEL_COMMAND:
        if (cBinding.m_lParameter == COMMAND_BYPASS_ALL_EQ)
            return cAnswer(cQuery, VALUE_FLAG, m_aucBypassAllEQ[ulChannel]);
        if (cBinding.m_lParameter == COMMAND_GEQ_FLAT || cBinding.m_lParameter == COMMAND_RESET_EQ)
            return cAnswer(cQuery, VALUE_FLAG, 0);
        return CControlMessage();
    default:
    {
        CProcObj* pcBlock = pcGetBlock(cBinding);
        return pcBlock != nullptr ? pcBlock->cGetParameter(cQuery) : CControlMessage();
    }
    }
}

CControlMessage CMokDevice::cGetDeviceValue(const CControlMessage& cQuery)
{
    const int32_t lCode = cQuery.m_lParameter;
    const auto ulIndex = static_cast<uint32_t>(cQuery.m_lIndex);
    const auto ulObjectChannel = static_cast<uint32_t>(cQuery.m_lObject);
    if (lCode >= CODE_FIRST_PAGE && lCode <= CODE_LAST_PAGE)
        return cAnswer(cQuery, VALUE_FLAG,
                       m_pcControlPanel->ulGetCurrentPage() == static_cast<uint32_t>(lCode) ? 1 : 0);
    switch (lCode)
    {
    case CODE_LINKED_WITH_SELECTED:
    {
        const uint32_t ulSelected = m_pcControlPanel->ulGetSelectedChannel();
        return cAnswer(cQuery, VALUE_FLAG,
                       ulObjectChannel == ulSelected || bIsLinkedTo(ulObjectChannel, ulSelected) ? 1 : 0);
    }
    case CODE_DEVICE_NAME:
        return cTextAnswer(cQuery, m_strName);
    case CODE_ROUTING_VIEW:
    case CODE_LIMITERS_VIEW:
        return cAnswer(cQuery, VALUE_FLAG,
                       m_pcControlPanel->ulGetCurrentPage() == CMokControlPanel::PAGE_MAIN &&
                               m_pcControlPanel->ulGetMainPageView() == static_cast<uint32_t>(lCode)
                           ? 1
                           : 0);
    case CODE_PRESET_LIST:
        if (cQuery.m_lSubIndex != 0)
            return cAnswer(cQuery, VALUE_FLAG, ulIndex < NUM_PRESETS && m_abPresetValid[ulIndex] != 0 ? 1 : 0);
        if (ulIndex < NUM_PRESETS)
            return cTextAnswer(cQuery, m_abPresetValid[ulIndex] != 0 ? strField(m_acPresetMemoryInfo[ulIndex].cName,
                                                                                MokDeviceMemoryInfo::NAME_BYTES)
                                                                     : CXPString("--"));
        if (ulIndex == PRESET_LIST_SELECTION)
            return cAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulSelectedPreset));
        return cAnswer(cQuery, VALUE_FLAG, 0);
    case CODE_RECALL_OPTION:
        return cAnswer(cQuery, VALUE_FLAG,
                       bGetPresetRecallOption(ulIndex, static_cast<uint32_t>(cQuery.m_lSubIndex)) ? 1 : 0);
    case CODE_CHANNEL_NAME:
        return cTextAnswer(cQuery, strGetChannelName(ulObjectChannel));
    case CODE_ROUTING_MODE_NAME:
    {
        const uint8_t ucMode = m_cCurrentMemoryInfo.ucRoutingMode;
        return cTextAnswer(cQuery, ucMode < std::size(ROUTING_MODE_NAMES) ? CXPString(ROUTING_MODE_NAMES[ucMode])
                                                                          : CXPString());
    }
    case CODE_AES_SETUP:
        return cAnswer(cQuery, VALUE_MULTIPLE, ulIndex < AES_SETUP_BITS ? m_cDeviceInfo.ucAESSetup >> ulIndex & 1 : 0);
    case CODE_LINKED_NAMES:
    {
        std::string strNames;
        for (uint32_t ulMember = 0; ulMember < NUM_CHANNELS; ++ulMember)
            if (bIsLinkedTo(ulObjectChannel, ulMember))
                strNames += (strNames.empty() ? "" : " \\ ") + strGetChannelName(ulMember).strGetString();
        return cTextAnswer(cQuery, CXPString(strNames));
    }
    case CODE_CURRENT_PRESET_NAME:
        return cTextAnswer(cQuery, strGetCurrentPresetName());
    case CODE_SHOW_GLOBAL_EQ:
        return cAnswer(cQuery, VALUE_FLAG, m_bShowGlobalEQ ? 1 : 0);
    case CODE_UPGRADE_FIRMWARE:
    case COMMAND_BYPASS_ALL_EQ:
    case COMMAND_GEQ_FLAT:
    case COMMAND_RESET_EQ:
    case CODE_FIR_CONFIGURATION:
        return cAnswer(cQuery, VALUE_FLAG, 0);
    case CODE_LOAD_PROGRESS:
        return cAnswer(cQuery, VALUE_MULTIPLE,
                       m_ulLoadSteps == 0 ? 0
                                          : static_cast<int32_t>(uint64_t{m_ulLoadStepsDone} * 100 / m_ulLoadSteps));
    default:
        return CControlMessage();
    }
}

bool CMokDevice::bIsParameterEnabled(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel == CControlBinding::CHANNEL_DEVICE)
    {
        // The channel of these two commands is in the index word.
        CControlBinding cChannelCommand(cQuery.m_lTarget, cQuery.m_lIndex, OBJECT_CHANNEL_COMMAND, cQuery.m_lParameter,
                                        0, 0);
        if (cQuery.m_lParameter == COMMAND_GEQ_FLAT || cQuery.m_lParameter == COMMAND_RESET_EQ)
            return !bIsRestricted(ulGetRestrictionBits(cChannelCommand, false));
        return true;
    }
    if (bIsRestricted(ulGetRestrictionBits(cQuery, false)))
        return false;
    if (cQuery.m_lObject == OBJECT_CHANNEL_COMMAND)
        return cQuery.m_lChannel >= 0 && cQuery.m_lChannel < static_cast<int32_t>(NUM_CHANNELS) &&
               (cQuery.m_lParameter == COMMAND_BYPASS_ALL_EQ || cQuery.m_lParameter == COMMAND_GEQ_FLAT ||
                cQuery.m_lParameter == COMMAND_RESET_EQ);
    CProcObj* pcBlock = pcGetBlock(cQuery);
    return pcBlock != nullptr && pcBlock->bIsParameterEnabled(cQuery);
}

bool CMokDevice::bIsParameterLocked(const CControlMessage& cQuery)
{
    CProcObj* pcBlock = pcGetBlock(cQuery);
    return pcBlock != nullptr && pcBlock->bIsParameterLocked(cQuery);
}

bool CMokDevice::bIsParameterReadOnly(const CControlMessage& cQuery)
{
    CProcObj* pcBlock = pcGetBlock(cQuery);
    return pcBlock != nullptr && pcBlock->bIsParameterReadOnly(cQuery);
}
