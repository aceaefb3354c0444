// What the core and the controls read of a Mok device: values, and whether each may be edited.
#include "devices/mok/CMokDevice.h"

#include "devices/ValueAnswers.h"
#include "devices/mok/MokDeviceCodes.h"
#include "panels/mok/CMokControlPanel.h"

namespace
{
using MokDeviceCodes::GAIN_LEVEL;
using MokDeviceCodes::GAIN_MUTE;
using MokDeviceCodes::GAIN_POLARITY;
using MokDeviceCodes::PRESET_LIST_SELECTION;
using MokDeviceCodes::RECALL_OPTION_SET_BIT;
constexpr int32_t LIMITER_LINE = 1;
constexpr int32_t OFFLINE_LEVEL = -20000;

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

CXPString strPresetName(const MokDeviceMemoryInfo& cInfo)
{
    return strFromField(cInfo.cName, MokDeviceMemoryInfo::NAME_BYTES);
}

uint32_t ulGroup(uint32_t ulEditBit, bool bWithView)
{
    return (1u << ulEditBit) | (bWithView ? 1u << (ulEditBit + 1) : 0u);
}
} // namespace

CFilterObj* CMokDevice::pcGetFilterObj(uint32_t ulChannel, uint32_t ulIndex)
{
    MokProcObjs& cImage = m_cProcObjs;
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
    return ulChannel < NUM_INPUTS && ulBand < MokProcObjs::DEQ_BANDS ? &m_cProcObjs.m_acDEQ[ulChannel][ulBand]
                                                                     : nullptr;
}

CGEQObj* CMokDevice::pcGetGEQObj(uint32_t ulChannel)
{
    return ulChannel < NUM_INPUTS ? &m_cProcObjs.m_acGEQ[ulChannel] : nullptr;
}

CProcObj* CMokDevice::pcGetBlock(const CControlBinding& cBinding)
{
    if (cBinding.m_lChannel < 0 || cBinding.m_lChannel >= static_cast<int32_t>(NUM_CHANNELS))
        return nullptr;
    const auto ulChannel = static_cast<uint32_t>(cBinding.m_lChannel);
    const bool bInput = ulChannel < NUM_INPUTS;
    const auto ulIndex = static_cast<uint32_t>(cBinding.m_lIndex);
    const auto ulSubIndex = static_cast<uint32_t>(cBinding.m_lSubIndex);
    MokProcObjs& cImage = m_cProcObjs;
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
        return (m_cMemoryInfo.ucLinkMasks[ulChannel] >> ulOther & 1u) != 0;
    if (ulChannel >= NUM_INPUTS && ulChannel < NUM_CHANNELS && ulOther >= NUM_INPUTS && ulOther < NUM_CHANNELS)
        return (m_cMemoryInfo.ucLinkMasks[ulChannel] >> (ulOther - NUM_INPUTS) & 1u) != 0;
    return false;
}

CXPString CMokDevice::strGetChannelName(uint32_t ulChannel)
{
    if (ulChannel >= NUM_CHANNELS)
        return CXPString();
    return strFromField(m_cMemoryInfo.cChannelNames[ulChannel], MokDeviceMemoryInfo::CHANNEL_NAME_BYTES);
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
            return cAnswerLimiterLine(cQuery, bInput ? nullptr : &m_cProcObjs.m_acLimiter[ulChannel - NUM_INPUTS],
                                      MAX_LEVEL);
        return m_bOnline ? m_cProcObjs.m_acLevelMeter[ulChannel].cGetParameter(cQuery)
                         : cAnswerValue(cQuery, VALUE_GAIN, OFFLINE_LEVEL);
    case OBJECT_LIMITER_METER:
    case OBJECT_DEQ_METER:
    case OBJECT_COMPRESSOR_METER:
    {
        CProcObj* pcMeter = pcGetMeter(ulChannel, cBinding.m_lObject, cBinding.m_lIndex);
        if (pcMeter == nullptr)
            return CControlMessage();
        if (m_bOnline)
            return pcMeter->cGetParameter(cQuery);
        return cAnswerValue(cQuery, VALUE_GAIN, cBinding.m_lObject == OBJECT_COMPRESSOR_METER ? OFFLINE_LEVEL : 0);
    }
    case OBJECT_CHANNEL_COMMAND:
        return cAnswerChannelCommand(cQuery, COMMAND_BYPASS_ALL_EQ, m_aucBypassAllEQ[ulChannel],
                                     {COMMAND_GEQ_FLAT, COMMAND_RESET_EQ});
    default:
        return cGetBlockParameter(cQuery);
    }
}

CControlMessage CMokDevice::cGetDeviceValue(const CControlMessage& cQuery)
{
    using enum EDeviceValue;
    static constexpr DeviceValueCode CODES[] = {
        {CODE_DEVICE_NAME, DEVICE_NAME},
        {CODE_PRESET_LIST, PRESET_LIST},
        {CODE_RECALL_OPTION, RECALL_OPTION},
        {CODE_CHANNEL_NAME, CHANNEL_NAME},
        {CODE_AES_SETUP, AES_BIT},
        {CODE_LINKED_NAMES, LINKED_NAMES},
        {CODE_CURRENT_PRESET_NAME, CURRENT_PRESET_NAME},
        {CODE_SHOW_GLOBAL_EQ, SHOW_GLOBAL_EQ},
        {CODE_UPGRADE_FIRMWARE, OFF},
        {COMMAND_BYPASS_ALL_EQ, OFF},
        {COMMAND_GEQ_FLAT, OFF},
        {COMMAND_RESET_EQ, OFF},
        {CODE_FIR_CONFIGURATION, OFF},
    };
    const CMokControlPanel* pcPanel = m_pcControlPanel.get();
    const uint32_t ulPage = CPagedEditorPanel::ulPageOf(pcPanel);
    const uint32_t ulSelected = CPagedEditorPanel::ulSelectedChannelOf(pcPanel);
    const std::optional<CControlMessage> oShared = oAnswerDeviceValue(
        cQuery, {.cCodes = CODES,
                 .ulPage = ulPage,
                 .ulSelectedChannel = ulSelected,
                 .lLastPageCode = CODE_LAST_PAGE,
                 .ulChannels = NUM_CHANNELS,
                 .fnLinked = [this](uint32_t ulChannel, uint32_t ulOther) { return bIsLinkedTo(ulChannel, ulOther); },
                 .cPresetStored = m_abPresetValid,
                 .ulSelectionRow = PRESET_LIST_SELECTION,
                 .fnPresetName = [this](uint32_t ulPreset) { return strPresetName(m_acPresetMemoryInfo[ulPreset]); },
                 .fnRecallFlags = [this](uint32_t ulPreset) { return m_acPresetMemoryInfo[ulPreset].ulRecallFlags; },
                 .ulRecallSetBit = RECALL_OPTION_SET_BIT,
                 .bCurrentModified = (m_cDeviceInfo.ucCurrentPreset & MokDeviceInfo::CURRENT_PRESET_MODIFIED) != 0,
                 .ucAESSetup = m_cDeviceInfo.ucAESSetup});
    if (oShared)
        return *oShared;
    const int32_t lCode = cQuery.m_lParameter;
    switch (lCode)
    {
    case CODE_LINKED_WITH_SELECTED:
    {
        // The selected channel itself counts, whatever its link mask holds.
        const auto ulObjectChannel = static_cast<uint32_t>(cQuery.m_lObject);
        return cAnswerValue(cQuery, VALUE_FLAG,
                            ulObjectChannel == ulSelected || bIsLinkedTo(ulObjectChannel, ulSelected) ? 1 : 0);
    }
    case CODE_ROUTING_VIEW:
    case CODE_LIMITERS_VIEW:
        return cAnswerValue(cQuery, VALUE_FLAG,
                            ulPage == CMokControlPanel::PAGE_MAIN &&
                                    (pcPanel ? pcPanel->ulGetMainPageView() : CMokControlPanel::VIEW_ROUTING) ==
                                        static_cast<uint32_t>(lCode)
                                ? 1
                                : 0);
    case CODE_ROUTING_MODE_NAME:
    {
        const uint8_t ucMode = m_cMemoryInfo.ucRoutingMode;
        return cAnswerText(cQuery, ucMode < std::size(ROUTING_MODE_NAMES) ? CXPString(ROUTING_MODE_NAMES[ucMode])
                                                                          : CXPString());
    }
    case CODE_LOAD_PROGRESS:
        return cAnswerValue(
            cQuery, VALUE_MULTIPLE,
            m_ulLoadSteps == 0 ? 0 : static_cast<int32_t>(uint64_t{m_ulLoadStepsDone} * 100 / m_ulLoadSteps));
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
    return bIsBlockParameterEnabled(cQuery);
}
