// What the core and the controls read of a Mok device: values, and whether each may be edited.
#include "devices/mok/CMokDevice.h"

#include "devices/ChannelBlocks.h"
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

// The restriction bits of a group by its edit bit: the view bit is the next one up.
uint32_t ulGroup(uint32_t ulEditBit, bool bWithView)
{
    // The edit bit alone, or both bits of the pair: ulGroup(4, false) is 0x10 and ulGroup(4, true)
    // is 0x30.
    return (1u << ulEditBit) | (bWithView ? 1u << (ulEditBit + 1) : 0u);
}
} // namespace

CFilterObj* CMokDevice::pcGetFilterObj(uint32_t ulChannel, uint32_t ulIndex)
{
    return m_cProcObjs.pcFilterAt(ulChannel, ulIndex, MokProcObjs::INPUT_EQ_BANDS, FILTER_HIGH_PASS, FILTER_LOW_PASS);
}

// Only inputs have these bands, so an output channel or a band past the end gives null. The
// pointer leads into the live image, not to a copy.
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
    // Supplies the blocks that are looked up in this class: DEQ and GEQ by their own getters, and
    // any other object code is tried as a meter.
    const auto fnOwn = [this](int32_t lObject, const ChannelBlockAt& cAt) -> CProcObj*
    {
        switch (lObject)
        {
        case OBJECT_DEQ:
            return pcGetInputDEQBand(cAt.ulChannel, cAt.ulIndex);
        case OBJECT_GEQ:
            // One object holds all the bands of a channel, so the index selects nothing here. It
            // is still checked, so a binding to a band that does not exist gets null.
            return cAt.ulIndex < CGEQObj::BAND_COUNT ? pcGetGEQObj(cAt.ulChannel) : nullptr;
        default:
            return pcGetMeter(cAt.ulChannel, lObject, static_cast<int32_t>(cAt.ulIndex));
        }
    };
    return pcChannelBlock(*this, cBinding, MAX_CHANNELS, fnOwn);
}

// Gives the mask that bIsRestricted tests, or 0 for a parameter that belongs to no group.
// bIsParameterEnabled asks without the view bit, since it is concerned with editing.
uint32_t CMokDevice::ulGetRestrictionBits(const CControlBinding& cBinding, bool bWithView)
{
    // Each row pairs an object with one edit bit per side. Where the two numbers are equal the
    // side makes no difference: a matrix binding gives bit 10 for both, or 0xC00 with the view
    // bit.
    static constexpr BlockRestriction GROUPS[] = {
        {OBJECT_MATRIX, 10, 10},   {OBJECT_DELAY, 6, 18}, {OBJECT_FILTER, 2, 14}, {OBJECT_LIMITER, 20, 20},
        {OBJECT_COMPRESSOR, 8, 8}, {OBJECT_DEQ, 4, 4},    {OBJECT_GEQ, 16, 16}};
    // Both bounds are needed because the channel is signed; whatever is not an input, a negative
    // number included, is treated as the output side.
    const bool bInput = cBinding.m_lChannel >= 0 && cBinding.m_lChannel < static_cast<int32_t>(NUM_INPUTS);
    if (const std::optional<uint32_t> oBit = oRestrictionBit(GROUPS, cBinding.m_lObject, bInput))
        return ulGroup(*oBit, bWithView);
    switch (cBinding.m_lObject)
    {
    case OBJECT_GAIN:
        // Polarity has a view bit alone; an input's mute is in its gains' group.
        if (cBinding.m_lParameter == GAIN_POLARITY)
            return 1u << (bInput ? 22 : 23);
        // An output's level and mute lie in separate groups, bits 12 and 13 against 24 and 25, so
        // one can be restricted without the other. For an input both give bits 0 and 1.
        if (cBinding.m_lParameter == GAIN_LEVEL)
            return ulGroup(bInput ? 0 : 12, bWithView);
        if (cBinding.m_lParameter == GAIN_MUTE)
            return ulGroup(bInput ? 0 : 24, bWithView);
        return 0;
    case OBJECT_CHANNEL_COMMAND:
        // These commands follow the group of the block they change, and give the edit bit alone
        // even when bWithView is set. The optionals are dereferenced unchecked, so GROUPS must
        // keep its rows for OBJECT_FILTER and OBJECT_GEQ.
        if (cBinding.m_lParameter == COMMAND_BYPASS_ALL_EQ || cBinding.m_lParameter == COMMAND_RESET_EQ)
            return ulGroup(*oRestrictionBit(GROUPS, OBJECT_FILTER, bInput), false);
        return cBinding.m_lParameter == COMMAND_GEQ_FLAT ? ulGroup(*oRestrictionBit(GROUPS, OBJECT_GEQ, bInput), false)
                                                         : 0;
    default:
        return 0;
    }
}

// Link masks count within one side: for ulOther equal to NUM_INPUTS + 2 the output branch tests
// bit 2. An input and an output are not linked, and a channel out of range gives false. Only the
// mask of ulChannel is read, so swapping the arguments asks a different question.
bool CMokDevice::bIsLinkedTo(uint32_t ulChannel, uint32_t ulOther) const
{
    if (ulChannel < NUM_INPUTS && ulOther < NUM_INPUTS)
        return (m_cMemoryInfo.ucLinkMasks[ulChannel] >> ulOther & 1u) != 0;
    if (ulChannel >= NUM_INPUTS && ulChannel < MAX_CHANNELS && ulOther >= NUM_INPUTS && ulOther < MAX_CHANNELS)
        return (m_cMemoryInfo.ucLinkMasks[ulChannel] >> (ulOther - NUM_INPUTS) & 1u) != 0;
    return false;
}

CDeviceValueOptions CMokDevice::cGetDeviceValueOptions()
{
    using enum EDeviceValue;
    // The tables are static so that options which merely refer to them remain usable after the
    // return. A new device code needs a row here to be tied to a kind of value.
    static constexpr DeviceValueCode CODES[] = {
        {CODE_DEVICE_NAME, DEVICE_NAME},
        {CODE_PRESET_LIST, PRESET_LIST},
        {CODE_RECALL_OPTION, RECALL_OPTION},
        {CODE_CHANNEL_NAME, CHANNEL_NAME},
        {CODE_AES_SETUP, AES_BIT},
        {CODE_LINKED_NAMES, LINKED_NAMES},
        {CODE_CURRENT_PRESET_NAME, CURRENT_PRESET_NAME},
        {CODE_SHOW_GLOBAL_EQ, SHOW_GLOBAL_EQ},
        {CODE_ROUTING_VIEW, MAIN_PAGE_VIEW},
        {CODE_LIMITERS_VIEW, MAIN_PAGE_VIEW},
        {CODE_ROUTING_MODE_NAME, ROUTING_MODE_NAME},
        {CODE_UPGRADE_FIRMWARE, OFF},
        {COMMAND_GEQ_FLAT, OFF},
        {COMMAND_RESET_EQ, OFF},
        {CODE_FIR_CONFIGURATION, OFF},
        {CODE_LOAD_PROGRESS, LOAD_PROGRESS},
    };
    static constexpr int32_t RESET_CODES[] = {COMMAND_GEQ_FLAT, COMMAND_RESET_EQ};
    static constexpr OfflineMeter OFFLINE_METERS[] = {
        {OBJECT_LIMITER_METER, 0}, {OBJECT_DEQ_METER, 0}, {OBJECT_COMPRESSOR_METER, METER_OFFLINE_LEVEL}};
    // The result is tied to this device: fnLinked captures the object itself and reads the link
    // masks when it is called, so the options must not outlive the device.
    return {
        .cCodes = CODES,
        .cEditor = cEditorValuesOf(m_pcControlPanel.get(), CMokControlPanel::PAGE_MAIN, CMokControlPanel::VIEW_ROUTING),
        .lLastPageCode = CODE_LAST_PAGE,
        .fnLinked = [this](uint32_t ulChannel, uint32_t ulOther) { return bIsLinkedTo(ulChannel, ulOther); },
        .cPresets = cPresetValuesOf<&MokDeviceMemoryInfo::cName>(m_abPresetValid, m_acPresetMemoryInfo, m_cDeviceInfo,
                                                                 PRESET_LIST_SELECTION, RECALL_OPTION_SET_BIT),
        .ucRoutingMode = m_cMemoryInfo.ucRoutingMode,
        .cChannels = {.ulChannels = MAX_CHANNELS,
                      .cCommands = {COMMAND_BYPASS_ALL_EQ, m_aucBypassAllEQ, RESET_CODES},
                      .fnLevelTop = [](uint32_t) { return MAX_LEVEL; },
                      .cOfflineMeters = OFFLINE_METERS,
                      .bBlockFirst = true}};
}

// Answers the one code handled here; for any other parameter the empty message is returned.
CControlMessage CMokDevice::cGetDeviceValue(const CControlMessage& cQuery)
{
    switch (cQuery.m_lParameter)
    {
    case CODE_LINKED_WITH_SELECTED:
    {
        // The selected channel itself counts, whatever its link mask holds.
        const auto ulObjectChannel = static_cast<uint32_t>(cQuery.m_lObject);
        const uint32_t ulSelected = CPagedEditorPanel::ulSelectedChannelOf(m_pcControlPanel.get());
        return cAnswerValue(cQuery, VALUE_FLAG,
                            ulObjectChannel == ulSelected || bIsLinkedTo(ulObjectChannel, ulSelected) ? 1 : 0);
    }
    default:
        return CControlMessage();
    }
}

// Device-wide queries and channel queries take separate ways. A device-wide query is enabled
// unless it is one of the two channel commands and their group is restricted.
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
    // The restriction is tested first, so a restricted parameter is refused whatever the block
    // itself would allow.
    if (bIsRestricted(ulGetRestrictionBits(cQuery, false)))
        return false;
    // Commands have no block to ask, so they are settled here: the channel must exist and the
    // command must be one of the three. Everything else goes to bIsBlockParameterEnabled.
    if (cQuery.m_lObject == OBJECT_CHANNEL_COMMAND)
        return cQuery.m_lChannel >= 0 && cQuery.m_lChannel < static_cast<int32_t>(MAX_CHANNELS) &&
               (cQuery.m_lParameter == COMMAND_BYPASS_ALL_EQ || cQuery.m_lParameter == COMMAND_GEQ_FLAT ||
                cQuery.m_lParameter == COMMAND_RESET_EQ);
    return bIsBlockParameterEnabled(cQuery);
}
