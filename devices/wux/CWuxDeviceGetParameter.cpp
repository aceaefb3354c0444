// The current value of a Wux binding: what a control shows and what the dispatcher compares an edit with.
#include "devices/wux/CWuxDevice.h"

#include "devices/ValueAnswers.h"
#include "devices/wux/WuxCodes.h"
#include "panels/wux/CWuxControlPanel.h"

#include <string>

namespace
{
constexpr int32_t COMMAND_PRESET_LIST = 19;
constexpr int32_t COMMAND_PRESET_RECALL_OPTION = 20;
constexpr int32_t PRESET_LIST_SELECTION = 100;
// Recall options 0 to 3 are on while their bit is clear, option 4 while it is set.
constexpr uint32_t RECALL_OPTION_SET_BIT = 4;
// The limiter's level the level meter draws its threshold line at.
constexpr int32_t LIMITER_LEVEL = 4;
// The sub-index under which a source select answers the text of the System page's indicator box.
constexpr int32_t INDICATOR_TEXT = 6;
constexpr int32_t COMMAND_GROUP1_SOURCE = 56;
constexpr int32_t COMMAND_GROUP2_SOURCE = 58;
constexpr int32_t COMMAND_GROUP3_SOURCE = 60;

// The select's input counted from 1; empty while it has no source.
CControlMessage cIndicatorText(const CControlMessage& cQuery, const CSourceSelectObj& cSelect)
{
    // A source select answers its type under parameter 1 and its source under parameter 0. A type
    // of 0 means no source, and then no number is written. A source of 4 is shown as "5".
    CControlMessage cSelectQuery;
    CControlMessage cAnswer = cQuery;
    cAnswer.m_lValueKind = VALUE_STRING;
    cSelectQuery.m_lParameter = 1;
    if (cSelect.cGetParameter(cSelectQuery).m_lValue != 0)
    {
        cSelectQuery.m_lParameter = 0;
        cAnswer.m_strText = CXPString(std::to_string(cSelect.cGetParameter(cSelectQuery).m_lValue + 1));
    }
    return cAnswer;
}
} // namespace

uint32_t CWuxDevice::ulGetCurrentPreset()
{
    return ulPresetFromCurrentByte(m_cDeviceInfo.ucCurrentPreset, NUM_PRESETS);
}

// Sends a query to whoever holds the value. Module-level queries go first, since their channel is
// no real channel; then come the limits of a channel and the indicator text of a source select.
// The rest is left to CDSPDevice, which works with the options and blocks supplied below.
CControlMessage CWuxDevice::cGetParameter(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel == MODULE_LEVEL_CHANNEL)
        return cGetModuleParameter(cQuery);
    if (cQuery.m_lChannel >= 0 && cQuery.m_lChannel < static_cast<int32_t>(ulGetNumChannels()))
    {
        if (cQuery.m_lObject >= OBJECT_FIRST_LIMITS && cQuery.m_lObject <= OBJECT_LAST_LIMITS)
            return cGetLimitsParameter(cQuery);
        const CProcObj* pcBlock = pcGetBlock(cQuery);
        // The cast holds because pcGetBlock returns an element of m_acSourceSelect for this
        // object, or null when the index is out of range.
        if (pcBlock != nullptr && cQuery.m_lObject == OBJECT_SOURCE_SELECT && cQuery.m_lSubIndex == INDICATOR_TEXT)
            return cIndicatorText(cQuery, *static_cast<const CSourceSelectObj*>(pcBlock));
    }
    return CDSPDevice::cGetParameter(cQuery);
}

// Describes to the shared code how this device answers its commands: which code asks for which
// kind of value, and where the state behind it is found. A new command with a common kind of value
// needs only a row in the table; one that depends on the Wux editor or its source selects is
// answered in cGetDeviceValue.
CDeviceValueOptions CWuxDevice::cGetDeviceValueOptions()
{
    using enum EDeviceValue;
    using CWCP = CWuxControlPanel;
    // Static, so the tables outlive this call whatever the returned options keep of them.
    static constexpr DeviceValueCode CODES[] = {
        {CWCP::PAGE_MODULE_EDITOR, PAGE_SHOWN},
        {WuxCodes::PAGE_FAILOVER, PAGE_SHOWN},
        {WuxCodes::COMMAND_RENAME_UNIT, DEVICE_NAME},
        {12, OFF},
        {COMMAND_PRESET_LIST, PRESET_LIST},
        {COMMAND_PRESET_RECALL_OPTION, RECALL_OPTION},
        {WuxCodes::COMMAND_RENAME_CHANNEL, CHANNEL_NAME},
        {24, ROUTING_MODE_NAME},
        {28, AES_BIT},
        {WuxCodes::COMMAND_CURRENT_PRESET_NAME, CURRENT_PRESET_NAME},
        {33, SHOW_GLOBAL_EQ},
        {COMMAND_RESET_PEQ, OFF},
        {36, OFF},
        {CODE_LOAD_PROGRESS, LOAD_PROGRESS},
        {48, OFF},
        {49, OFF},
        {50, OFF},
        {WuxCodes::COMMAND_NEXT_BAND, OFF},
        {WuxCodes::COMMAND_PREVIOUS_BAND, OFF},
        {67, NETWORK_EDIT},
        {WuxCodes::COMMAND_DHCP, IP_AUTOMATIC},
        {WuxCodes::COMMAND_ADDRESS, IP_ADDRESS},
        {WuxCodes::COMMAND_PREFIX, IP_PREFIX},
    };
    static constexpr int32_t RESET_CODES[] = {COMMAND_RESET_PEQ};
    static constexpr OfflineMeter OFFLINE_METERS[] = {
        {OBJECT_LIMITER_METER, 0}, {OBJECT_DEQ_METER, 0}, {OBJECT_COMPRESSOR_METER, METER_OFFLINE_LEVEL}};
    return {.cCodes = CODES,
            .cEditor = cEditorValuesOf(m_pcControlPanel.get()),
            .lLastPageCode = static_cast<int32_t>(CWCP::PAGE_MODULES),
            .cPresets = cPresetValuesOf<&WuxDeviceMemoryInfo::ucName>(
                m_abPresetPresent, m_acPresetMemoryInfo, m_cDeviceInfo, PRESET_LIST_SELECTION, RECALL_OPTION_SET_BIT),
            .ucRoutingMode = m_cMemoryInfo.ucRoutingMode,
            .cNetworkEdit = {m_bNetworkEditEnabled, m_cNetworkEditInfo.aucIPAddress, m_cNetworkEditInfo.ucIPMode,
                             m_cNetworkEditInfo.ucPrefixLength},
            .cChannels = {.ulChannels = ulGetNumChannels(),
                          .cCommands = {COMMAND_BYPASS_ALL_EQ, m_abEQBypassAll, RESET_CODES},
                          .fnLevelTop = [](uint32_t) { return WuxCodes::LEVEL_OFFSET; },
                          .lLimiterObject = OBJECT_LIMITER,
                          .lLimiterThreshold = LIMITER_LEVEL,
                          .cOfflineMeters = OFFLINE_METERS,
                          .bBlockFirst = true}};
}

// Answers the device commands particular to this model. Source selects are tried first, because
// their codes are recognised by lookup; the others depend on what the editor shows. An unknown
// code gets an empty message.
CControlMessage CWuxDevice::cGetDeviceValue(const CControlMessage& cQuery)
{
    const int32_t lCode = cQuery.m_lParameter;
    if (const CSourceSelectObj* pcSelect = pcGetDeviceSourceSelect(lCode, cQuery.m_lObject, cQuery.m_lIndex))
    {
        // The type commands are the group's first code and the module's 65.
        const bool bType = lCode == WuxCodes::COMMAND_MODULE_SOURCE_TYPE ||
                           (lCode < WuxCodes::COMMAND_MODULE_SOURCE_TYPE && lCode % 2 == 1);
        if (!bType && cQuery.m_lSubIndex == INDICATOR_TEXT)
            return cIndicatorText(cQuery, *pcSelect);
        CControlMessage cSelectQuery = cQuery;
        // The select knows only its own parameters, 1 for the type and 0 for the source, so the
        // command code is swapped out for the query and put back into the answer.
        cSelectQuery.m_lParameter = bType ? 1 : 0;
        CControlMessage cAnswer = pcSelect->cGetParameter(cSelectQuery);
        cAnswer.m_lParameter = lCode;
        return cAnswer;
    }
    // What the editor shows: a new editor's while none is built.
    const CWuxControlPanel* pcPanel = m_pcControlPanel.get();
    const uint32_t ulPage = CPagedEditorPanel::ulPageOf(pcPanel);
    const auto lSelectedChannel = static_cast<int32_t>(CPagedEditorPanel::ulSelectedChannelOf(pcPanel));
    // Answers -1, no band selected, while there is no editor.
    const auto fnBand = [pcPanel](int32_t lChannel) { return pcPanel ? pcPanel->lGetSelectedEQBand(lChannel) : -1; };
    switch (lCode)
    {
    case CWuxControlPanel::VIEW_EQ:
    case CWuxControlPanel::VIEW_DEQ:
    {
        // Both view buttons share this case. A button is on only while the input processing page
        // is open and its own view is the one shown, so on any other page both are off.
        const uint32_t ulView = pcPanel ? pcPanel->ulGetInputPageView() : CWuxControlPanel::VIEW_EQ;
        return cAnswerValue(cQuery, VALUE_FLAG,
                            ulPage == CWuxControlPanel::PAGE_INPUT_PROC && ulView == static_cast<uint32_t>(lCode));
    }
    case WuxCodes::COMMAND_SELECT_MODULE:
        return cAnswerValue(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(ulSelectedModule()));
    case WuxCodes::COMMAND_SELECT_INPUT:
        return cAnswerValue(cQuery, VALUE_MULTIPLE, lSelectedChannel);
    case WuxCodes::COMMAND_SELECT_OUTPUT:
    case WuxCodes::COMMAND_EXPORT_OUTPUT:
        // Outputs follow the inputs in the channel numbering, and these commands count from 0 at
        // the first output. While an input is selected the value is negative.
        return cAnswerValue(cQuery, VALUE_MULTIPLE, lSelectedChannel - static_cast<int32_t>(WuxProcObjs::NUM_INPUTS));
    // The band commands name no band until one is given.
    case WuxCodes::COMMAND_ADD_BAND:
    case WuxCodes::COMMAND_ACTIVE_EQ_BAND:
        return cAnswerValue(cQuery, VALUE_MULTIPLE, -1);
    case WuxCodes::COMMAND_SELECT_POSITION:
        // Each position asks for itself, with its position in the index word. With no band
        // selected the left side is -1, which no position from 0 up can equal.
        return cAnswerValue(cQuery, VALUE_FLAG, fnBand(lSelectedChannel) == cQuery.m_lIndex ? 1 : 0);
    case WuxCodes::COMMAND_BAND_NUMBER:
    {
        // Each channel's band field names its channel in the object word.
        const int32_t lBand = fnBand(cQuery.m_lObject);
        // Positions count from 0 and the text from 1, so position 0 reads "Band 1".
        return cAnswerText(cQuery, lBand < 0 ? CXPString("- - -") : CXPString("Band " + std::to_string(lBand + 1)));
    }
    default:
        return CControlMessage();
    }
}

// Finds the processing block a channel binding refers to, or null when the channel has no such
// block or an index is out of range. Compressor and DEQ exist on inputs only, the limiter on
// outputs only. The pointer leads into m_cProcObjs, whose contents are replaced in place when
// settings are loaded.
CProcObj* CWuxDevice::pcGetBlock(const CControlBinding& cQuery)
{
    const auto ulChannel = static_cast<uint32_t>(cQuery.m_lChannel);
    if (ulChannel >= ulGetNumChannels())
        return nullptr;
    const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
    // One of these two pointers is null, so each case has to ask bInput before it uses either.
    WuxInputProcObjs* pcInput = bInput ? &m_cProcObjs.m_acInputs[ulChannel] : nullptr;
    WuxOutputProcObjs* pcOutput = bInput ? nullptr : &m_cProcObjs.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS];
    // A negative index becomes a very large number here, so the single upper bound in the cases
    // below rejects it as well.
    const auto ulIndex = static_cast<uint32_t>(cQuery.m_lIndex);
    const auto ulSubIndex = static_cast<uint32_t>(cQuery.m_lSubIndex);
    switch (cQuery.m_lObject)
    {
    case OBJECT_GAIN:
        return bInput ? &pcInput->m_cGain : &pcOutput->m_cGain;
    case OBJECT_MATRIX_GAIN:
        // The bound comes from the input blocks but guards the outputs too, so both kinds need the
        // same number of mixer inputs.
        if (ulSubIndex >= WuxInputProcObjs::NUM_MIXER_INPUTS)
            return nullptr;
        return bInput ? &pcInput->m_acMixerGain[ulSubIndex] : &pcOutput->m_acMixerGain[ulSubIndex];
    case OBJECT_DELAY:
        return bInput ? &pcInput->m_cDelay : &pcOutput->m_cDelay;
    case OBJECT_EQ:
        // For the EQ the index word is a display position, not a slot, and it also reaches the
        // crossover filters behind the bands. The lookup does its own range check.
        return pcGetFilterAtPosition(ulChannel, cQuery.m_lIndex, nullptr);
    case OBJECT_COMPRESSOR:
        return bInput ? &pcInput->m_cCompressor : nullptr;
    case OBJECT_DEQ:
        return bInput && ulIndex < WuxInputProcObjs::DEQ_BANDS ? &pcInput->m_acDEQ[ulIndex] : nullptr;
    case OBJECT_LEVEL_METER:
        return bInput ? &pcInput->m_cLevelMeter : &pcOutput->m_cLevelMeter;
    case OBJECT_LIMITER_METER:
        return bInput ? nullptr : &pcOutput->m_cLimiterMeter;
    case OBJECT_DEQ_METER:
        return bInput && ulIndex < WuxInputProcObjs::DEQ_BANDS ? &pcInput->m_acDEQMeter[ulIndex] : nullptr;
    case OBJECT_COMPRESSOR_METER:
        return bInput ? &pcInput->m_cCompressorMeter : nullptr;
    case OBJECT_LIMITER:
        return bInput ? nullptr : &pcOutput->m_cLimiter;
    case OBJECT_SOURCE_SELECT:
        if (ulIndex >= WuxInputProcObjs::NUM_MIXER_INPUTS)
            return nullptr;
        return bInput ? &pcInput->m_acSourceSelect[ulIndex] : &pcOutput->m_acSourceSelect[ulIndex];
    default:
        return nullptr;
    }
}

// Tells whether a control can be used at the moment. Channel items are decided elsewhere; here are
// the device commands, whose object word names a channel or, for source commands, the select's
// group or module. Commands without a case are enabled.
bool CWuxDevice::bIsParameterEnabled(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel != CControlBinding::CHANNEL_DEVICE)
        return bIsChannelItemEnabled(cQuery);
    const int32_t lChannel = cQuery.m_lObject;
    const bool bChannel = lChannel >= 0 && lChannel < static_cast<int32_t>(ulGetNumChannels());
    const bool bInput = bChannel && lChannel < static_cast<int32_t>(ulGetNumInputs());
    const uint32_t ulOutput = bInput || !bChannel ? 0 : static_cast<uint32_t>(lChannel) - ulGetNumInputs();
    // Zero when the object word names no channel, which keeps the band commands disabled for it.
    const uint32_t ulBands = bInput     ? ulGetInputEQBandCount(static_cast<uint32_t>(lChannel))
                             : bChannel ? ulGetOutputEQBandCount(ulOutput)
                                        : 0;
    const auto fnType = [](const CSourceSelectObj& cSelect)
    {
        CControlMessage cTypeQuery;
        cTypeQuery.m_lParameter = 1;
        return cSelect.cGetParameter(cTypeQuery).m_lValue;
    };
    const bool bNetworkEditable = m_bNetworkEditEnabled && m_bOnline;
    switch (cQuery.m_lParameter)
    {
    case WuxCodes::COMMAND_REMOVE_BAND:
    {
        // Besides the empty channel this stops an object word that names no channel, before it is
        // used to ask the panel or look up a slot.
        if (ulBands == 0)
            return false;
        // A new editor has no band selected.
        const int32_t lPosition = m_pcControlPanel ? m_pcControlPanel->lGetSelectedEQBand(lChannel) : -1;
        if (lPosition < 0)
            return false;
        // Input bands can be removed freely. On an output the selected position is translated to
        // its slot, and that band must not be locked.
        return bInput || m_cProcObjs.m_acOutputs[ulOutput]
                             .m_acEQ[ulGetEQBandAtPosition(static_cast<uint32_t>(lChannel), lPosition, 0)]
                             .bIsUnlocked();
    }
    case COMMAND_RESET_PEQ:
    {
        // This command carries its channel in the index word, unlike the band commands around it.
        const bool bInputChannel = cQuery.m_lIndex < static_cast<int32_t>(ulGetNumInputs());
        // The reset is refused only when three things hold together: the device is locked, its
        // lock mode is restricted, and the flag for this kind of channel is set, bit 2 for inputs
        // or bit 14 for outputs.
        return !(bIsLocked() && (m_cDeviceInfo.usLockMode & WuxDeviceInfo::LOCK_MODE_RESTRICTED) != 0 &&
                 (m_cDeviceInfo.ulRestrictionFlags & (bInputChannel ? 1u << 2 : 1u << 14)) != 0);
    }
    case WuxCodes::COMMAND_NEXT_BAND:
    case WuxCodes::COMMAND_PREVIOUS_BAND:
        return ulBands > 0;
    case WuxCodes::COMMAND_MODULE_SOURCE_TYPE:
        // Source columns are filled from left to right. Column 2 opens only if columns 1 and 0
        // both have a type above 1; a type of 0 or 1 closes everything to its right. Column 0 has
        // nothing before it and is open.
        for (int32_t lColumn = cQuery.m_lIndex - 1; lColumn >= 0; --lColumn)
        {
            const CSourceSelectObj* pcEarlier =
                pcGetDeviceSourceSelect(WuxCodes::COMMAND_MODULE_SOURCE_TYPE, lChannel, lColumn);
            if (pcEarlier == nullptr || fnType(*pcEarlier) <= 1)
                return false;
        }
        return true;
    case COMMAND_GROUP1_SOURCE:
    case COMMAND_GROUP2_SOURCE:
    case COMMAND_GROUP3_SOURCE:
    case WuxCodes::COMMAND_MODULE_SOURCE:
    {
        const CSourceSelectObj* pcSelect = pcGetDeviceSourceSelect(cQuery.m_lParameter, lChannel, cQuery.m_lIndex);
        // A source can be chosen only once the select has a type.
        return pcSelect != nullptr && fnType(*pcSelect) != 0;
    }
    case WuxCodes::COMMAND_DHCP:
    case WuxCodes::COMMAND_APPLY_NETWORK:
        return bNetworkEditable;
    case WuxCodes::COMMAND_ADDRESS:
    case WuxCodes::COMMAND_PREFIX:
        // Address and prefix need IP mode 1 in the edited settings, on top of editing being
        // enabled and the device online.
        return bNetworkEditable && m_cNetworkEditInfo.ucIPMode == 1;
    default:
        return true;
    }
}
