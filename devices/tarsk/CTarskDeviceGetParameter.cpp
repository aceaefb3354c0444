// What the core and the controls read of a Tarsk device: values, and whether each may be edited.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "devices/ValueAnswers.h"
#include "devices/tarsk/TarskCodes.h"
#include "panels/tarsk/CTarskControlPanel.h"

namespace
{
constexpr int32_t LEVEL_METER_THRESHOLD = 1;
constexpr int32_t METER_SILENT_LEVEL = -20000;

CXPString strPresetName(const TarskDeviceMemoryInfo& cInfo)
{
    return strFromField(cInfo.ucName, TarskDeviceMemoryInfo::NAME_BYTES);
}
} // namespace

CXPString CTarskDevice::strGetChannelName(uint32_t ulOutput)
{
    if (ulOutput >= NUM_OUTPUTS)
        return CXPString();
    return strFromField(m_cMemoryInfo.ucChannelNames[ulOutput], TarskDeviceMemoryInfo::CHANNEL_NAME_BYTES);
}

CControlMessage CTarskDevice::cGetParameter(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel == CControlBinding::CHANNEL_DEVICE)
        return cGetDeviceValue(cQuery);
    if (cQuery.m_lChannel < 0 || cQuery.m_lChannel >= static_cast<int32_t>(NUM_OUTPUTS))
        return CControlMessage();
    const auto ulOutput = static_cast<uint32_t>(cQuery.m_lChannel);
    switch (cQuery.m_lObject)
    {
    case OBJECT_LEVEL_METER:
        if (cQuery.m_lParameter == LEVEL_METER_THRESHOLD)
            return cAnswerLimiterLine(cQuery, &m_cProcObjs.m_acLimiter[ulOutput], TarskCodes::LIMITER_LEVEL_OFFSET);
        if (!m_bOnline || m_ulFireAlarmMute != 0)
            return cAnswerValue(cQuery, VALUE_GAIN, METER_SILENT_LEVEL);
        return m_cProcObjs.m_acLevelMeter[ulOutput].cGetParameter(cQuery);
    case OBJECT_GAIN_REDUCTION_METER:
        if (!m_bOnline)
            return cAnswerValue(cQuery, VALUE_GAIN, 0);
        return m_cProcObjs.m_acGainReductionMeter[ulOutput].cGetParameter(cQuery);
    case OBJECT_CHANNEL_COMMAND:
        return cAnswerChannelCommand(cQuery, COMMAND_BYPASS_ALL_EQ, m_aucOutputState[ulOutput], {COMMAND_RESET_EQ});
    default:
        break;
    }
    return cGetBlockParameter(cQuery);
}

CControlMessage CTarskDevice::cGetDeviceValue(const CControlMessage& cQuery)
{
    using enum EDeviceValue;
    static constexpr DeviceValueCode CODES[] = {
        {CODE_LINKED_WITH_SELECTED, LINKED_WITH_SELECTED},
        {CODE_DEVICE_NAME, DEVICE_NAME},
        {CODE_PRESET_LIST, PRESET_LIST},
        {CODE_RECALL_OPTION, RECALL_OPTION},
        {CODE_CHANNEL_NAME, CHANNEL_NAME},
        {CODE_NAME_FIELD, EMPTY_TEXT},
        {CODE_AES_SETUP, AES_BIT},
        {CODE_LINKED_NAMES, LINKED_NAMES},
        {CODE_CURRENT_PRESET_NAME, CURRENT_PRESET_NAME},
        {CODE_SHOW_GLOBAL_EQ, SHOW_GLOBAL_EQ},
        {CODE_UPGRADE_FIRMWARE, OFF},
        {CODE_FORCE_FLAT, OFF},
        {CODE_LOCK, OFF},
        {CODE_CONTACT_MODE, CONTACT_MODE},
        {CODE_CONTACT_PRESET, CONTACT_PRESET},
        {CODE_NETWORK_EDIT, NETWORK_EDIT},
        {CODE_IP_ADDRESS, IP_ADDRESS},
        {CODE_DHCP, IP_AUTOMATIC},
        {CODE_PREFIX, IP_PREFIX},
    };
    const std::optional<CControlMessage> oShared = oAnswerDeviceValue(
        cQuery, {.cCodes = CODES,
                 .ulPage = CPagedEditorPanel::ulPageOf(m_pcControlPanel.get()),
                 .ulSelectedChannel = CPagedEditorPanel::ulSelectedChannelOf(m_pcControlPanel.get()),
                 .lLastPageCode = CODE_FIRST_PAGE + 6,
                 .ulChannels = NUM_OUTPUTS,
                 .fnLinked = [this](uint32_t ulOutput, uint32_t ulOther) { return bIsOutputLinked(ulOutput, ulOther); },
                 .cPresetStored = std::span(m_abPresetValid).first(NUM_USER_PRESETS),
                 .ulSelectionRow = TarskCodes::PRESET_LIST_SELECTION,
                 .fnPresetName = [this](uint32_t ulPreset) { return strPresetName(m_acPresetMemoryInfo[ulPreset]); },
                 .fnRecallFlags = [this](uint32_t ulPreset) { return m_acPresetMemoryInfo[ulPreset].ulRecallFlags; },
                 .ulRecallSetBit = TarskCodes::RECALL_OPTION_SET_BIT,
                 .bCurrentModified = (m_cDeviceInfo.ucCurrentPreset & TarskDeviceInfo::CURRENT_PRESET_MODIFIED) != 0,
                 .ucAESSetup = m_cDeviceInfo.ucAESSetup,
                 .cModeBytes = m_cDeviceInfo.aucModeBytes,
                 .bNetworkEdit = m_bNetworkEditEnabled,
                 .pucEditAddress = m_cNetworkEdit.aucStaticIP,
                 .ucEditIPMode = m_cNetworkEdit.ucIPMode,
                 .ucEditPrefix = m_cNetworkEdit.ucPrefixLength});
    if (oShared)
        return *oShared;
    const auto ulIndex = static_cast<uint32_t>(cQuery.m_lIndex);
    switch (cQuery.m_lParameter)
    {
    case COMMAND_BYPASS_ALL_EQ:
        return cAnswerValue(cQuery, VALUE_FLAG, ulIndex < NUM_OUTPUTS ? m_aucOutputState[ulIndex] : 0);
    case CODE_PRESET_IS_CURRENT:
        return cAnswerValue(cQuery, VALUE_FLAG, m_cDeviceInfo.ucCurrentPreset == ulIndex + 1 ? 1 : 0);
    default:
        return CControlMessage();
    }
}

bool CTarskDevice::bIsParameterEnabled(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel == CControlBinding::CHANNEL_DEVICE)
    {
        const int32_t lCode = cQuery.m_lParameter;
        if (lCode == COMMAND_BYPASS_ALL_EQ || lCode == COMMAND_RESET_EQ)
            return !bIsRestricted(ulGetEditRestriction(CControlBinding(0, 0, OBJECT_FILTER, 0, 0, 0)));
        const bool bEditing = m_bNetworkEditEnabled && m_bOnline;
        if (lCode == CODE_IP_ADDRESS || lCode == CODE_PREFIX)
            return bEditing && m_cNetworkEdit.ucIPMode == TarskCodes::IP_MODE_STATIC;
        if (lCode == CODE_DHCP || lCode == CODE_APPLY_NETWORK)
            return bEditing;
        return true;
    }
    if (bIsRestricted(ulGetEditRestriction(cQuery)))
        return false;
    if (cQuery.m_lObject == OBJECT_CHANNEL_COMMAND)
        return cQuery.m_lParameter == COMMAND_BYPASS_ALL_EQ || cQuery.m_lParameter == COMMAND_RESET_EQ;
    return bIsBlockParameterEnabled(cQuery);
}

uint32_t CTarskDevice::ulGetLinkFlags(const CControlMessage& cMessage)
{
    if (cMessage.m_lChannel != CControlBinding::CHANNEL_DEVICE)
        return 1;
    const int32_t lCode = cMessage.m_lParameter;
    if (lCode < 11 || lCode > 38)
        return 2;
    // Codes 11 to 38; bit 3 refuses the command on linked devices.
    static constexpr std::array<uint8_t, 28> FLAGS = {10, 10, 10, 2, 2,  2,  2, 10, 10, 10, 10, 10, 10, 10,
                                                      10, 10, 10, 2, 10, 10, 2, 1,  1,  10, 2,  2,  2,  10};
    return FLAGS[static_cast<size_t>(lCode - 11)];
}
