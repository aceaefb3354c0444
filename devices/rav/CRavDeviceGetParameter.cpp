/*
 * Tells the shared parameter code how this device answers a query, and whether a control may be
 * edited. The options are built anew at each call from the live settings, and their lambdas hold
 * the device pointer, so they must not outlive the device. An enable query is sorted by device
 * level, then channel command, then block. A block's own answer counts only when no edit flag
 * forbids the parameter.
 */
#include "devices/rav/CRavDevice.h"

#include "devices/ValueAnswers.h"
#include "devices/rav/RavDeviceCodes.h"
#include "panels/rav/CRavControlPanel.h"

namespace
{
using RavDeviceCodes::GAIN_LEVEL;
using RavDeviceCodes::GAIN_MUTE;
using RavDeviceCodes::GAIN_POLARITY;
using RavDeviceCodes::PRESET_LIST_SELECTION;
using RavDeviceCodes::RECALL_FLAG_SET_BY_EDIT;

// The codes of the device-level values the Rav answers, besides its pages' (0 to 5).
constexpr DeviceValueCode RAV_VALUE_CODES[] = {
    {6, EDeviceValue::LINKED_WITH_SELECTED},
    {7, EDeviceValue::DEVICE_NAME},
    {8, EDeviceValue::MAIN_PAGE_VIEW},
    {9, EDeviceValue::MAIN_PAGE_VIEW},
    {10, EDeviceValue::OFF},
    {17, EDeviceValue::PRESET_LIST},
    {18, EDeviceValue::RECALL_OPTION},
    {20, EDeviceValue::CHANNEL_NAME},
    {22, EDeviceValue::ROUTING_MODE_NAME},
    {26, EDeviceValue::AES_BIT},
    {29, EDeviceValue::LINKED_NAMES},
    {30, EDeviceValue::CURRENT_PRESET_NAME},
    {32, EDeviceValue::SHOW_GLOBAL_EQ},
    {34, EDeviceValue::OFF},
};

// Checked while the number is still signed: cast to unsigned first, -1 would become 4294967295.
bool bIsValidChannel(int32_t lChannel)
{
    return lChannel >= 0 && lChannel < static_cast<int32_t>(CRavDevice::MAX_CHANNELS);
}
} // namespace

CDeviceValueOptions CRavDevice::cGetDeviceValueOptions()
{
    // Static storage keeps these arrays alive after the return, whatever the options hold of them.
    static constexpr int32_t RESET_CODES[] = {COMMAND_RESET_EQ};
    static constexpr OfflineMeter OFFLINE_METERS[] = {
        {OBJECT_LIMITER_METER, 0}, {OBJECT_DEQ_METER, 0}, {OBJECT_GAIN_REDUCTION_METER, METER_OFFLINE_LEVEL}};
    // Only the first NUM_USER_PRESETS stored flags are passed on, so presets beyond those are not
    // offered as user presets.
    return {
        .cCodes = RAV_VALUE_CODES,
        .cEditor = cEditorValuesOf(m_pcControlPanel.get(), CRavControlPanel::PAGE_MAIN, CRavControlPanel::VIEW_ROUTING),
        .lLastPageCode = 5,
        .fnLinked = [this](uint32_t ulChannel, uint32_t ulOther) { return bIsChannelLinked(ulChannel, ulOther); },
        .cPresets = cPresetValuesOf<&RavDeviceMemoryInfo::ucName>(std::span(m_abPresetStored).first(NUM_USER_PRESETS),
                                                                  m_acPresetMemoryInfo, m_cDeviceInfo,
                                                                  PRESET_LIST_SELECTION, RECALL_FLAG_SET_BY_EDIT),
        .ucRoutingMode = m_cMemoryInfo.ucRoutingMode,
        .cChannels = {.ulChannels = ulGetNumChannels(),
                      .cCommands = {COMMAND_BYPASS_ALL_EQ, m_abEQBypassActive, RESET_CODES},
                      .fnLevelTop = [this](uint32_t) { return lGetMaxLevel(); },
                      .cOfflineMeters = OFFLINE_METERS,
                      .bBlockFirst = true}};
}

bool CRavDevice::bIsParameterEnabled(const CControlMessage& cQuery)
{
    // Only the edit flags count here: a control whose view flag is set is hidden by the panel.
    auto fnRestricted = [this](uint32_t ulBit) { return bIsRestricted(1u << ulBit); };
    // Bit 2 guards an input's EQ and bit 14 an output's, the same bits as the OBJECT_FILTER row
    // below. A number that is no channel has no flag to ask, so the command stays enabled.
    auto fnEQEditable = [&fnRestricted](int32_t lChannel)
    {
        if (!bIsValidChannel(lChannel))
            return true;
        return bIsInput(static_cast<uint32_t>(lChannel)) ? !fnRestricted(2) : !fnRestricted(14);
    };
    if (cQuery.m_lChannel == CControlBinding::CHANNEL_DEVICE)
    {
        // A device-level query carries the channel it is about in m_lIndex, since m_lChannel
        // already says CHANNEL_DEVICE.
        if (cQuery.m_lParameter == COMMAND_BYPASS_ALL_EQ || cQuery.m_lParameter == COMMAND_RESET_EQ)
            return fnEQEditable(cQuery.m_lIndex);
        return true;
    }
    if (cQuery.m_lObject == OBJECT_CHANNEL_COMMAND)
    {
        if (cQuery.m_lParameter == COMMAND_BYPASS_ALL_EQ || cQuery.m_lParameter == COMMAND_RESET_EQ)
            return fnEQEditable(cQuery.m_lChannel);
        // The two EQ commands are the only channel commands this device enables.
        return false;
    }
    // A query that leads to no block is disabled here, which also keeps the null pointer from the
    // call at the end.
    CProcObj* pcBlock = pcGetBlock(cQuery);
    if (pcBlock == nullptr)
        return false;
    const bool bInput = bIsInput(static_cast<uint32_t>(cQuery.m_lChannel));
    // Each block's edit flag, of an input's block and of an output's.
    static constexpr BlockRestriction BLOCK_RESTRICTIONS[] = {{OBJECT_MATRIX, 10, 10},   {OBJECT_DELAY, 6, 18},
                                                              {OBJECT_FILTER, 2, 14},    {OBJECT_LIMITER, 20, 20},
                                                              {OBJECT_COMPRESSOR, 8, 8}, {OBJECT_DEQ, 4, 16}};
    bool bRestricted = false;
    // Gain is decided per parameter, so it has no row in the table. An input's bit 0 covers level
    // and mute together, while an output has bit 12 for level and bit 24 for mute. Polarity is bit
    // 22 or 23.
    if (cQuery.m_lObject == OBJECT_GAIN && bInput)
        bRestricted = (fnRestricted(0) && (cQuery.m_lParameter == GAIN_LEVEL || cQuery.m_lParameter == GAIN_MUTE)) ||
                      (fnRestricted(22) && cQuery.m_lParameter == GAIN_POLARITY);
    else if (cQuery.m_lObject == OBJECT_GAIN)
        bRestricted = (fnRestricted(12) && cQuery.m_lParameter == GAIN_LEVEL) ||
                      (fnRestricted(24) && cQuery.m_lParameter == GAIN_MUTE) ||
                      (fnRestricted(23) && cQuery.m_lParameter == GAIN_POLARITY);
    // For a block in the table the whole block follows one bit: OBJECT_DEQ asks bit 4 on an input
    // and bit 16 on an output.
    if (const std::optional<uint32_t> oBit = oRestrictionBit(BLOCK_RESTRICTIONS, cQuery.m_lObject, bInput))
        bRestricted = fnRestricted(*oBit);
    return !bRestricted && pcBlock->bIsParameterEnabled(cQuery);
}
