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
    return strFromField(m_cCurrentMemoryInfo.ucChannelNames[ulOutput], TarskDeviceMemoryInfo::CHANNEL_NAME_BYTES);
}

bool CTarskDevice::bGetPresetRecallOption(uint32_t ulPreset, uint32_t ulOption) const
{
    if (ulPreset >= NUM_USER_PRESETS || m_abPresetValid[ulPreset] == 0)
        return false;
    return bIsRecallOptionOn(m_acPresetMemoryInfo[ulPreset].ulRecallFlags, ulOption, TarskCodes::RECALL_OPTION_SET_BIT);
}

CXPString CTarskDevice::strGetCurrentPresetName()
{
    const uint32_t ulPreset = ulGetCurrentPreset();
    if (ulPreset == NO_PRESET)
        return CXPString();
    return strMarkModified(strPresetName(m_acPresetMemoryInfo[ulPreset]),
                           (m_cDeviceInfo.ucCurrentPreset & TarskDeviceInfo::CURRENT_PRESET_MODIFIED) != 0);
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
        {
            const int32_t lThreshold =
                m_cCurrentProcObjs.m_acLimiter[ulOutput].cGetParameter(CControlMessage()).m_lValue2;
            return cAnswerValue(cQuery, VALUE_GAIN, lThreshold - TarskCodes::LIMITER_LEVEL_OFFSET);
        }
        if (!m_bOnline || m_ulFireAlarmMute != 0)
            return cAnswerValue(cQuery, VALUE_GAIN, METER_SILENT_LEVEL);
        return m_cCurrentProcObjs.m_acLevelMeter[ulOutput].cGetParameter(cQuery);
    case OBJECT_GAIN_REDUCTION_METER:
        if (!m_bOnline)
            return cAnswerValue(cQuery, VALUE_GAIN, 0);
        return m_cCurrentProcObjs.m_acGainReductionMeter[ulOutput].cGetParameter(cQuery);
    case OBJECT_CHANNEL_COMMAND:
        if (cQuery.m_lParameter == COMMAND_BYPASS_ALL_EQ)
            return cAnswerValue(cQuery, VALUE_FLAG, m_aucOutputState[ulOutput]);
        return cQuery.m_lParameter == COMMAND_RESET_EQ ? cAnswerValue(cQuery, VALUE_FLAG, 0) : CControlMessage();
    default:
        break;
    }
    CProcObj* pcBlock = pcGetBlock(cQuery);
    return pcBlock != nullptr ? pcBlock->cGetParameter(cQuery) : CControlMessage();
}

CControlMessage CTarskDevice::cGetDeviceValue(const CControlMessage& cQuery)
{
    const int32_t lCode = cQuery.m_lParameter;
    const auto ulIndex = static_cast<uint32_t>(cQuery.m_lIndex);
    const auto ulObjectOutput = static_cast<uint32_t>(cQuery.m_lObject);
    switch (lCode)
    {
    case CODE_FIRST_PAGE:
    case CODE_FIRST_PAGE + 1:
    case CODE_FIRST_PAGE + 2:
    case CODE_FIRST_PAGE + 3:
    case CODE_FIRST_PAGE + 4:
    case CODE_FIRST_PAGE + 5:
    case CODE_FIRST_PAGE + 6:
        return cAnswerValue(cQuery, VALUE_FLAG,
                            CPagedEditorPanel::ulPageOf(m_pcControlPanel.get()) == static_cast<uint32_t>(lCode) ? 1
                                                                                                                : 0);
    case CODE_LINKED_WITH_SELECTED:
        return cAnswerValue(
            cQuery, VALUE_FLAG,
            bIsOutputLinked(ulObjectOutput, CPagedEditorPanel::ulSelectedChannelOf(m_pcControlPanel.get())) ? 1 : 0);
    case CODE_DEVICE_NAME:
        return cAnswerText(cQuery, m_strName);
    case CODE_PRESET_LIST:
        return cAnswerPresetList(cQuery, std::span(m_abPresetValid).first(NUM_USER_PRESETS),
                                 TarskCodes::PRESET_LIST_SELECTION, m_ulSelectedPreset,
                                 [this](uint32_t ulPreset) { return strPresetName(m_acPresetMemoryInfo[ulPreset]); });
    case CODE_RECALL_OPTION:
        return cAnswerValue(cQuery, VALUE_FLAG,
                            bGetPresetRecallOption(ulIndex, static_cast<uint32_t>(cQuery.m_lSubIndex)) ? 1 : 0);
    case CODE_CHANNEL_NAME:
        return cAnswerText(cQuery, strGetChannelName(ulObjectOutput));
    case CODE_NAME_FIELD:
        return cAnswerText(cQuery, CXPString());
    case CODE_AES_SETUP:
        return cAnswerValue(cQuery, VALUE_MULTIPLE, ulIndex < 8 ? m_cDeviceInfo.ucAESSetup >> ulIndex & 1 : 0);
    case CODE_LINKED_NAMES:
        return cAnswerText(cQuery, strJoinLinkedNames(
                                       NUM_OUTPUTS,
                                       [this, ulObjectOutput](uint32_t ulMember)
                                       { return bIsOutputLinked(ulObjectOutput, ulMember); },
                                       [this](uint32_t ulMember) { return strGetChannelName(ulMember); }));
    case CODE_CURRENT_PRESET_NAME:
        return cAnswerText(cQuery, strGetCurrentPresetName());
    case CODE_SHOW_GLOBAL_EQ:
        return cAnswerValue(cQuery, VALUE_FLAG, m_bShowGlobalEQ ? 1 : 0);
    case COMMAND_BYPASS_ALL_EQ:
        return cAnswerValue(cQuery, VALUE_FLAG, ulIndex < NUM_OUTPUTS ? m_aucOutputState[ulIndex] : 0);
    case CODE_UPGRADE_FIRMWARE:
    case CODE_FORCE_FLAT:
    case CODE_LOCK:
        return cAnswerValue(cQuery, VALUE_FLAG, 0);
    case CODE_CONTACT_MODE:
        return cAnswerValue(cQuery, VALUE_MULTIPLE,
                            ulIndex < TarskDeviceInfo::NUM_MODE_BYTES ? m_cDeviceInfo.aucModeBytes[ulIndex] & 7 : 0);
    case CODE_PRESET_IS_CURRENT:
        return cAnswerValue(cQuery, VALUE_FLAG, m_cDeviceInfo.ucCurrentPreset == ulIndex + 1 ? 1 : 0);
    case CODE_CONTACT_PRESET:
        return cAnswerValue(cQuery, VALUE_MULTIPLE,
                            ulIndex < TarskDeviceInfo::NUM_MODE_BYTES ? m_cDeviceInfo.aucModeBytes[ulIndex] >> 3 : 0);
    case CODE_NETWORK_EDIT:
        return cAnswerValue(cQuery, VALUE_FLAG, m_bNetworkEditEnabled ? 1 : 0);
    case CODE_IP_ADDRESS:
        if (m_bNetworkEditEnabled)
        {
            const uint8_t* pucIP = m_cNetworkEdit.aucStaticIP;
            return cAnswerValue(cQuery, VALUE_IP_ADDRESS,
                                static_cast<int32_t>(static_cast<uint32_t>(pucIP[0]) << 24 |
                                                     static_cast<uint32_t>(pucIP[1]) << 16 |
                                                     static_cast<uint32_t>(pucIP[2]) << 8 | pucIP[3]));
        }
        if (m_strIPAddress.empty())
            return cAnswerValue(cQuery, VALUE_IP_ADDRESS, 0);
        return cAnswerText(cQuery, CXPString(m_strIPAddress));
    case CODE_DHCP:
        return cAnswerValue(cQuery, VALUE_FLAG, m_cNetworkEdit.ucIPMode == 0 ? 1 : 0);
    case CODE_PREFIX:
        return cAnswerValue(cQuery, VALUE_INTEGER, m_cNetworkEdit.ucPrefixLength);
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
    CProcObj* pcBlock = pcGetBlock(cQuery);
    return pcBlock != nullptr && pcBlock->bIsParameterEnabled(cQuery);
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
