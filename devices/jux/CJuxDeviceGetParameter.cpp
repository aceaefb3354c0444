// What the core and the controls read of a Jux device: values, and whether each may be edited.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "devices/ChannelBlocks.h"
#include "devices/ValueAnswers.h"
#include "devices/jux/JuxCodes.h"
#include "panels/jux/CJuxControlPanel.h"

namespace
{
// Answers what the core and the controls ask of the device: which block lies behind a binding,
// what a device-wide value is, and whether a control may be changed. pcGetBlock supplies the
// objects particular to this device through a callback to pcChannelBlock. Device-wide values come
// from the tables in cGetDeviceValueOptions or the switch in cGetDeviceValue. bIsParameterEnabled
// weighs the connection, the unit type and the restriction bit chosen by lGetEditRestriction.
// Channel numbers count the inputs first and then the outputs.
constexpr uint32_t RECALL_OPTION_SET_BIT = 4;
} // namespace

// Returns the number of the restriction bit that governs a parameter, or -1 where none does, which
// bIsRestricted takes as unrestricted. Inputs and outputs mostly have separate bits: a delay is 6
// on an input and 18 on an output.
int32_t CJuxDevice::lGetEditRestriction(int32_t lObject, int32_t lParameter, bool bInput)
{
    switch (lObject)
    {
    case OBJECT_GAIN:
        // Gain is divided by parameter. Parameter 2 has a bit of its own on each side; parameters
        // 0 and 1 share bit 0 on an input but use 12 and 24 on an output.
        if (lParameter == 2)
            return bInput ? 22 : 23;
        if (bInput)
            return lParameter <= 1 ? 0 : -1;
        return lParameter == 0 ? 12 : lParameter == 1 ? 24 : -1;
    case OBJECT_LOCAL_MATRIX:
        return 10;
    case OBJECT_DELAY:
        return bInput ? 6 : 18;
    case OBJECT_FILTER:
    // Channel commands share the filters' bits. bIsParameterEnabled uses the same 2 and 14 for the
    // device-wide EQ commands, so a change here belongs there too.
    case OBJECT_CHANNEL_COMMAND:
        return bInput ? 2 : 14;
    case OBJECT_LIMITER:
        return 20;
    case OBJECT_COMPRESSOR:
        return 8;
    case OBJECT_DEQ:
        return 4;
    case OBJECT_NETWORK_MATRIX:
        return 16;
    case OBJECT_OUTPUT_GAIN2:
        return 14;
    // On an output this object leads to a filter in pcGetBlock, hence the output filters' bit 14.
    case OBJECT_DEQ_METER:
        return bInput ? -1 : 14;
    default:
        return -1;
    }
}

CFilterObj* CJuxDevice::pcGetFilterObj(uint32_t ulChannel, uint32_t ulBand)
{
    // The three constants are the indexes that stand for the crossovers rather than EQ bands.
    return m_cProcObjs.pcFilterAt(ulChannel, ulBand, INPUT_HIGH_PASS, OUTPUT_HIGH_PASS, OUTPUT_LOW_PASS);
}

// DEQ bands exist on inputs only, so an output channel or a band past the last gives null.
CDEQObj* CJuxDevice::pcGetDEQBand(uint32_t ulChannel, uint32_t ulBand)
{
    return ulChannel < JuxProcObjs::NUM_INPUTS && ulBand < JuxProcObjs::DEQ_BANDS
               ? &m_cProcObjs.m_acDEQ[ulChannel][ulBand]
               : nullptr;
}

// Finds the block a binding names within the held settings. The pointer leads into m_cProcObjs
// itself, so writing through it changes the settings.
CProcObj* CJuxDevice::pcGetBlock(const CControlBinding& cBinding)
{
    JuxProcObjs& cImage = m_cProcObjs;
    const auto fnOwn = [this, &cImage](int32_t lObject, const ChannelBlockAt& cAt) -> CProcObj*
    {
        switch (lObject)
        {
        case OBJECT_NETWORK_MATRIX:
            return !cAt.bInput && cAt.ulSubIndex < JuxProcObjs::NUM_NETWORK_INPUTS
                       ? &cImage.m_acNetworkMatrixGain[cAt.ulSubIndex][cAt.ulOutput]
                       : nullptr;
        // The output meter object leads to the limiter's meter, and the input meter object below
        // to the compressor's.
        case OBJECT_OUTPUT_METER:
            return cAt.bInput ? nullptr : &cImage.m_acLimiterMeter[cAt.ulOutput];
        case OBJECT_OUTPUT_GAIN2:
            return cAt.bInput ? nullptr : &cImage.m_acOutputGain2[cAt.ulOutput];
        case OBJECT_INPUT_METER:
            return cAt.bInput ? &cImage.m_acCompressorMeter[cAt.ulChannel] : nullptr;
        case OBJECT_DEQ:
            // Tested against the model's own input count, which can be tighter than the array
            // bound pcGetDEQBand checks.
            return cAt.ulChannel < ulGetNumInputs() ? pcGetDEQBand(cAt.ulChannel, cAt.ulIndex) : nullptr;
        case OBJECT_DEQ_METER:
            if (cAt.ulChannel < ulGetNumInputs())
                return cAt.ulIndex < JuxProcObjs::DEQ_BANDS ? &cImage.m_acDEQMeter[cAt.ulChannel][cAt.ulIndex]
                                                            : nullptr;
            // From the model's input count upwards the same object leads to a filter instead of a
            // DEQ meter.
            return pcGetFilterObj(cAt.ulChannel, cAt.ulIndex);
        default:
            return nullptr;
        }
    };
    return pcChannelBlock(*this, cBinding, MAX_CHANNELS, fnOwn);
}

bool CJuxDevice::bIsChannelLinked(uint32_t ulChannel, uint32_t ulOther) const
{
    // An input and an output are never linked, whatever their masks say.
    if (ulChannel >= MAX_CHANNELS || ulOther >= MAX_CHANNELS ||
        (ulChannel < JuxProcObjs::NUM_INPUTS) != (ulOther < JuxProcObjs::NUM_INPUTS))
        return false;
    // Link numbers count within each half. With 8 inputs, channels 9 and 11 would be tested as 1
    // and 3. The remainder stays unique only while there are no more outputs than inputs.
    return bIsInLinkGroup(m_cMemoryInfo.ucLinkMasks[ulChannel], ulChannel % JuxProcObjs::NUM_INPUTS,
                          ulOther % JuxProcObjs::NUM_INPUTS);
}

bool CJuxDevice::bIsRestricted(int32_t lBit) const
{
    // The sign is tested first because shifting by -1 is undefined. Bit 14 becomes the mask
    // 0x4000.
    return lBit >= 0 && CDSPFamilyDevice::bIsRestricted(1u << lBit);
}

int32_t CJuxDevice::lGetMaxLevel(uint32_t ulChannel) const
{
    // The lower top applies to channels 0 to 11 of models with lettered outputs; every other case
    // gets 2200.
    return bHasLetteredOutputs() && ulChannel < 12 ? 1400 : 2200;
}

uint32_t CJuxDevice::ulGetCurrentPreset()
{
    return ulPresetFromCurrentByte(m_cDeviceInfo.ucCurrentPreset, NUM_PRESETS);
}

CControlMessage CJuxDevice::cGetParameter(const CControlMessage& cQuery)
{
    // A row's stored flag answers as the unit or the library file gave it.
    const auto ulRow = static_cast<uint32_t>(cQuery.m_lIndex);
    // A negative index turns into a huge row through the unsigned cast and fails the range test.
    // Sub-index 0 asks for something other than the stored flag and goes to the base class.
    if (cQuery.m_lChannel == CControlBinding::CHANNEL_DEVICE && cQuery.m_lParameter == CODE_PRESET_LIST &&
        ulRow < NUM_PRESETS && cQuery.m_lSubIndex != 0)
        return cAnswerValue(cQuery, VALUE_FLAG, m_bPresetPresent[ulRow]);
    return CDSPDevice::cGetParameter(cQuery);
}

CDeviceValueOptions CJuxDevice::cGetDeviceValueOptions()
{
    using enum EDeviceValue;
    // Ties this device's codes to the meanings the shared code knows. The tables are static so
    // that they outlive the call that returns the options.
    static constexpr DeviceValueCode CODES[] = {
        {CODE_PAGE_MIXER, PAGE_SHOWN},
        {CODE_PAGE_NETWORK_OUT, PAGE_SHOWN},
        {CODE_CHANNEL_SELECT, LINKED_WITH_SELECTED},
        {CODE_DEVICE_NAME, DEVICE_NAME},
        {CODE_FIRMWARE, OFF},
        {CODE_PRESET_LIST, PRESET_LIST},
        {CODE_RECALL_OPTION, RECALL_OPTION},
        {CODE_CHANNEL_NAME, CHANNEL_NAME},
        {CODE_EMPTY_TEXT, EMPTY_TEXT},
        {CODE_LINKED_NAMES, LINKED_NAMES},
        {CODE_CURRENT_PRESET_NAME, CURRENT_PRESET_NAME},
        {CODE_SHOW_GLOBAL_EQ, SHOW_GLOBAL_EQ},
        {COMMAND_BYPASS_ALL_EQ, CHANNEL_BYPASSED},
        {COMMAND_RESET_PEQ, OFF},
        {CODE_CONTACT_FUNCTION, CONTACT_MODE},
        {CODE_CONTACT_PRESET, CONTACT_PRESET},
        {CODE_NETWORK_EDIT, NETWORK_EDIT},
        {CODE_IP_AUTOMATIC, IP_AUTOMATIC},
        {CODE_IP_ADDRESS, IP_ADDRESS},
        {CODE_IP_PREFIX, IP_PREFIX},
    };
    static constexpr int32_t RESET_CODES[] = {COMMAND_RESET_PEQ};
    static constexpr OfflineMeter OFFLINE_METERS[] = {
        {OBJECT_OUTPUT_METER, 0}, {OBJECT_DEQ_METER, 0}, {OBJECT_INPUT_METER, METER_OFFLINE_LEVEL}};
    // The callbacks capture this, so the options must not be used after the device is gone.
    return {.cCodes = CODES,
            .cEditor = cEditorValuesOf(m_pcControlPanel.get(), bHasLetteredOutputs() ? CJuxControlPanel::PAGE_MIXER
                                                                                     : CJuxControlPanel::PAGE_INPUTS),
            .lLastPageCode = CODE_LAST_PAGE,
            .fnLinked = [this](uint32_t ulChannel, uint32_t ulOther) { return bIsChannelLinked(ulChannel, ulOther); },
            .cPresets = cPresetValuesOf<&JuxDeviceMemoryInfo::ucName>(
                m_bPresetPresent, m_cPresetMemoryInfo, m_cDeviceInfo, PRESET_LIST_SELECTION, RECALL_OPTION_SET_BIT),
            .cModeBytes = m_cDeviceInfo.aucModeBytes,
            .cNetworkEdit = {m_bNetworkEditEnabled, m_cNetworkEdit.aucIPAddress, m_cNetworkEdit.ucIPMode,
                             m_cNetworkEdit.ucIPPrefixLength},
            .cChannels = {.ulChannels = MAX_CHANNELS,
                          .cCommands = {COMMAND_BYPASS_ALL_EQ, m_bEQBypassAll, RESET_CODES},
                          .fnLevelTop = [this](uint32_t ulChannel) { return lGetMaxLevel(ulChannel); },
                          .cOfflineMeters = OFFLINE_METERS}};
}

// Answers the codes that are not in the options table, and gives an empty message for any other.
CControlMessage CJuxDevice::cGetDeviceValue(const CControlMessage& cQuery)
{
    const auto ulIndex = static_cast<uint32_t>(cQuery.m_lIndex);
    switch (cQuery.m_lParameter)
    {
    case CODE_DANTE_FAILOVER:
        return cAnswerValue(cQuery, VALUE_FLAG, m_cDeviceInfo.ucDanteFailover != 0 ? 1 : 0);
    case CODE_NETWORK_OUT_CHANNEL:
        // The low byte of a network output's word is its channel and the upper 16 bits its source:
        // 0x00020005 means channel 5 of source 2. An output out of range answers 0.
        return cAnswerValue(cQuery, VALUE_MULTIPLE,
                            ulIndex < JuxDeviceInfo::NUM_NETWORK_OUTPUTS
                                ? static_cast<int32_t>(m_cDeviceInfo.aulNetworkOutConfig[ulIndex] & 0xFF)
                                : 0);
    case CODE_NETWORK_OUT_SOURCE:
    {
        // Here the sub-index names the output and the index a candidate source, so the answer is a
        // flag: 1 for the source in use, 0 for the others.
        const auto ulOutput = static_cast<uint32_t>(cQuery.m_lSubIndex);
        return cAnswerValue(cQuery, VALUE_FLAG,
                            ulOutput < JuxDeviceInfo::NUM_NETWORK_OUTPUTS &&
                                    m_cDeviceInfo.aulNetworkOutConfig[ulOutput] >> 16 == ulIndex
                                ? 1
                                : 0);
    }
    default:
        return CControlMessage();
    }
}

bool CJuxDevice::bIsParameterEnabled(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel == CControlBinding::CHANNEL_DEVICE)
    {
        const bool bNetworkEditable = m_bNetworkEditEnabled && m_bOnline;
        switch (cQuery.m_lParameter)
        {
        case COMMAND_BYPASS_ALL_EQ:
        case COMMAND_RESET_PEQ:
            // The index carries the channel here. Anything that is not an input, a negative index
            // included, is judged by the output bit 14.
            return !bIsRestricted(
                cQuery.m_lIndex >= 0 && cQuery.m_lIndex < static_cast<int32_t>(JuxProcObjs::NUM_INPUTS) ? 2 : 14);
        case CODE_NETWORK_OUT_CHANNEL:
        case CODE_NETWORK_OUT_SOURCE:
            return !bIsRestricted(29) && m_ulDeviceType != JuxCodes::TYPE_WITHOUT_NETWORK;
        case CODE_IP_AUTOMATIC:
        case CODE_APPLY_NETWORK:
            return bNetworkEditable;
        case CODE_IP_ADDRESS:
        case CODE_IP_PREFIX:
            // The address and prefix need a non-zero IP mode as well, while the mode switch and
            // the apply command need just an online unit with editing turned on.
            return bNetworkEditable && m_cNetworkEdit.ucIPMode != 0;
        default:
            return true;
        }
    }
    // Rejects channels out of range before the number is used to tell an input from an output.
    if (cQuery.m_lChannel < 0 || cQuery.m_lChannel >= static_cast<int32_t>(MAX_CHANNELS))
        return false;
    const bool bInput = cQuery.m_lChannel < static_cast<int32_t>(JuxProcObjs::NUM_INPUTS);
    if (bIsRestricted(lGetEditRestriction(cQuery.m_lObject, cQuery.m_lParameter, bInput)))
        return false;
    if (cQuery.m_lObject == OBJECT_NETWORK_MATRIX && m_ulDeviceType == JuxCodes::TYPE_WITHOUT_NETWORK)
        return false;
    // Channel commands are settled here and do not reach the block test below; just these two are
    // enabled.
    if (cQuery.m_lObject == OBJECT_CHANNEL_COMMAND)
        return cQuery.m_lParameter == COMMAND_BYPASS_ALL_EQ || cQuery.m_lParameter == COMMAND_RESET_PEQ;
    return bIsBlockParameterEnabled(cQuery);
}
