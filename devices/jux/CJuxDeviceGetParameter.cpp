// What the core and the controls read of a Jux device: values, and whether each may be edited.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "devices/ValueAnswers.h"
#include "devices/jux/JuxCodes.h"
#include "panels/jux/CJuxControlPanel.h"

namespace
{
constexpr int32_t LEVEL_METER_THRESHOLD = 1;
constexpr int32_t METER_SILENT_LEVEL = -20000;
constexpr uint32_t RECALL_OPTION_SET_BIT = 4;

CXPString strPresetName(const JuxDeviceMemoryInfo& cInfo)
{
    return strFromField(cInfo.ucName, JuxDeviceMemoryInfo::NAME_BYTES);
}

} // namespace

int32_t CJuxDevice::lGetEditRestriction(int32_t lObject, int32_t lParameter, bool bInput)
{
    switch (lObject)
    {
    case OBJECT_GAIN:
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
    case OBJECT_DEQ_METER:
        return bInput ? -1 : 14;
    default:
        return -1;
    }
}

CFilterObj* CJuxDevice::pcGetFilterObj(uint32_t ulChannel, uint32_t ulBand)
{
    if (ulChannel < JuxProcObjs::NUM_INPUTS)
    {
        if (ulBand < JuxProcObjs::INPUT_EQ_BANDS)
            return &m_cProcObjs.m_acInputEQ[ulChannel][ulBand];
        return ulBand == INPUT_HIGH_PASS ? &m_cProcObjs.m_acInputFilter[ulChannel] : nullptr;
    }
    if (ulChannel >= MAX_CHANNELS)
        return nullptr;
    const uint32_t ulOutput = ulChannel - JuxProcObjs::NUM_INPUTS;
    if (ulBand < JuxProcObjs::OUTPUT_EQ_BANDS)
        return &m_cProcObjs.m_acOutputEQ[ulOutput][ulBand];
    if (ulBand == OUTPUT_HIGH_PASS)
        return &m_cProcObjs.m_acHighPass[ulOutput];
    return ulBand == OUTPUT_LOW_PASS ? &m_cProcObjs.m_acLowPass[ulOutput] : nullptr;
}

CDEQObj* CJuxDevice::pcGetDEQBand(uint32_t ulChannel, uint32_t ulBand)
{
    return ulChannel < JuxProcObjs::NUM_INPUTS && ulBand < JuxProcObjs::DEQ_BANDS
               ? &m_cProcObjs.m_acDEQ[ulChannel][ulBand]
               : nullptr;
}

CProcObj* CJuxDevice::pcGetBlock(const CControlBinding& cBinding)
{
    if (cBinding.m_lChannel < 0 || cBinding.m_lChannel >= static_cast<int32_t>(MAX_CHANNELS))
        return nullptr;
    const auto ulChannel = static_cast<uint32_t>(cBinding.m_lChannel);
    const bool bInput = ulChannel < JuxProcObjs::NUM_INPUTS;
    const uint32_t ulOutput = ulChannel - JuxProcObjs::NUM_INPUTS;
    const auto ulIndex = static_cast<uint32_t>(cBinding.m_lIndex);
    const auto ulSubIndex = static_cast<uint32_t>(cBinding.m_lSubIndex);
    JuxProcObjs& cImage = m_cProcObjs;
    switch (cBinding.m_lObject)
    {
    case OBJECT_GAIN:
        return &cImage.m_acChannelGain[ulChannel];
    case OBJECT_DELAY:
        return &cImage.m_acDelay[ulChannel];
    case OBJECT_FILTER:
        return pcGetFilterObj(ulChannel, ulIndex);
    case OBJECT_LEVEL_METER:
        return &cImage.m_acLevelMeter[ulChannel];
    case OBJECT_LOCAL_MATRIX:
        return !bInput && ulSubIndex < JuxProcObjs::NUM_INPUTS ? &cImage.m_acMatrixGain[ulSubIndex][ulOutput] : nullptr;
    case OBJECT_NETWORK_MATRIX:
        return !bInput && ulSubIndex < JuxProcObjs::NUM_NETWORK_INPUTS
                   ? &cImage.m_acNetworkMatrixGain[ulSubIndex][ulOutput]
                   : nullptr;
    case OBJECT_LIMITER:
        return bInput ? nullptr : &cImage.m_acLimiter[ulOutput];
    case OBJECT_OUTPUT_METER:
        return bInput ? nullptr : &cImage.m_acLimiterMeter[ulOutput];
    case OBJECT_OUTPUT_GAIN2:
        return bInput ? nullptr : &cImage.m_acOutputGain2[ulOutput];
    case OBJECT_COMPRESSOR:
        return bInput ? &cImage.m_acCompressor[ulChannel] : nullptr;
    case OBJECT_INPUT_METER:
        return bInput ? &cImage.m_acCompressorMeter[ulChannel] : nullptr;
    case OBJECT_DEQ:
        return ulChannel < ulGetNumInputs() ? pcGetDEQBand(ulChannel, ulIndex) : nullptr;
    case OBJECT_DEQ_METER:
        if (ulChannel < ulGetNumInputs())
            return ulIndex < JuxProcObjs::DEQ_BANDS ? &cImage.m_acDEQMeter[ulChannel][ulIndex] : nullptr;
        return pcGetFilterObj(ulChannel, ulIndex);
    default:
        return nullptr;
    }
}

bool CJuxDevice::bIsChannelLinked(uint32_t ulChannel, uint32_t ulOther) const
{
    if (ulChannel >= MAX_CHANNELS || ulOther >= MAX_CHANNELS ||
        (ulChannel < JuxProcObjs::NUM_INPUTS) != (ulOther < JuxProcObjs::NUM_INPUTS))
        return false;
    return bIsInLinkGroup(m_cMemoryInfo.ucLinkMasks[ulChannel], ulChannel % JuxProcObjs::NUM_INPUTS,
                          ulOther % JuxProcObjs::NUM_INPUTS);
}

bool CJuxDevice::bIsRestricted(int32_t lBit) const
{
    return lBit >= 0 && m_cDeviceInfo.usGetLockCode() != 0 &&
           (m_cDeviceInfo.ulLockWord & LOCK_MODE_RESTRICTED_PANEL) != 0 &&
           (m_cDeviceInfo.ulRestrictionFlags >> lBit & 1u) != 0;
}

int32_t CJuxDevice::lGetMaxLevel(uint32_t ulChannel) const
{
    return bHasLetteredOutputs() && ulChannel < 12 ? 1400 : 2200;
}

CXPString CJuxDevice::strGetChannelName(uint32_t ulChannel)
{
    if (ulChannel >= MAX_CHANNELS)
        return CXPString();
    return strFromField(m_cMemoryInfo.ucChannelNames[ulChannel], JuxDeviceMemoryInfo::CHANNEL_NAME_BYTES);
}

bool CJuxDevice::bGetPresetRecallOption(uint32_t ulPreset, uint32_t ulOption) const
{
    if (ulPreset >= NUM_PRESETS || m_bPresetPresent[ulPreset] == 0)
        return false;
    return bIsRecallOptionOn(m_cPresetMemoryInfo[ulPreset].ulRecallFlags, ulOption, RECALL_OPTION_SET_BIT);
}

uint32_t CJuxDevice::ulGetCurrentPreset()
{
    return ulPresetFromCurrentByte(m_cDeviceInfo.ucCurrentPreset, NUM_PRESETS);
}

CXPString CJuxDevice::strGetCurrentPresetName()
{
    const uint32_t ulPreset = ulGetCurrentPreset();
    if (ulPreset == NO_PRESET)
        return CXPString();
    return strMarkModified(strPresetName(m_cPresetMemoryInfo[ulPreset]),
                           (m_cDeviceInfo.ucCurrentPreset & JuxDeviceInfo::CURRENT_PRESET_MODIFIED) != 0);
}

CControlMessage CJuxDevice::cGetParameter(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel == CControlBinding::CHANNEL_DEVICE)
        return cGetDeviceValue(cQuery);
    if (cQuery.m_lChannel < 0 || cQuery.m_lChannel >= static_cast<int32_t>(MAX_CHANNELS))
        return CControlMessage();
    const auto ulChannel = static_cast<uint32_t>(cQuery.m_lChannel);
    const bool bInput = ulChannel < JuxProcObjs::NUM_INPUTS;
    switch (cQuery.m_lObject)
    {
    case OBJECT_LEVEL_METER:
        if (cQuery.m_lParameter == LEVEL_METER_THRESHOLD)
        {
            if (bInput)
                return cAnswerValue(cQuery, VALUE_GAIN, 0);
            const int32_t lThreshold =
                m_cProcObjs.m_acLimiter[ulChannel - JuxProcObjs::NUM_INPUTS].cGetParameter(CControlMessage()).m_lValue2;
            return cAnswerValue(cQuery, VALUE_GAIN, lThreshold - lGetMaxLevel(ulChannel));
        }
        if (!m_bOnline || m_ulFireAlarmMute != 0)
            return cAnswerValue(cQuery, VALUE_GAIN, METER_SILENT_LEVEL);
        break;
    case OBJECT_OUTPUT_METER:
    case OBJECT_DEQ_METER:
        if (!m_bOnline)
            return cAnswerValue(cQuery, VALUE_GAIN, 0);
        break;
    case OBJECT_INPUT_METER:
        if (!m_bOnline)
            return cAnswerValue(cQuery, VALUE_GAIN, METER_SILENT_LEVEL);
        break;
    case OBJECT_CHANNEL_COMMAND:
        if (cQuery.m_lParameter == COMMAND_BYPASS_ALL_EQ)
            return cAnswerValue(cQuery, VALUE_FLAG, m_bEQBypassAll[ulChannel]);
        return cQuery.m_lParameter == COMMAND_RESET_PEQ ? cAnswerValue(cQuery, VALUE_FLAG, 0) : CControlMessage();
    default:
        break;
    }
    CProcObj* pcBlock = pcGetBlock(cQuery);
    return pcBlock != nullptr ? pcBlock->cGetParameter(cQuery) : CControlMessage();
}

CControlMessage CJuxDevice::cGetDeviceValue(const CControlMessage& cQuery)
{
    const int32_t lCode = cQuery.m_lParameter;
    const auto ulIndex = static_cast<uint32_t>(cQuery.m_lIndex);
    const auto ulObjectChannel = static_cast<uint32_t>(cQuery.m_lObject);
    if ((lCode >= 0 && lCode <= CODE_LAST_PAGE) || lCode == CODE_PAGE_MIXER || lCode == CODE_PAGE_NETWORK_OUT)
        return cAnswerValue(cQuery, VALUE_FLAG,
                            CPagedEditorPanel::ulPageOf(m_pcControlPanel.get(), bHasLetteredOutputs()
                                                                                    ? CJuxControlPanel::PAGE_MIXER
                                                                                    : CJuxControlPanel::PAGE_INPUTS) ==
                                    static_cast<uint32_t>(lCode)
                                ? 1
                                : 0);
    switch (lCode)
    {
    case CODE_CHANNEL_SELECT:
        return cAnswerValue(
            cQuery, VALUE_FLAG,
            bIsChannelLinked(ulObjectChannel, CPagedEditorPanel::ulSelectedChannelOf(m_pcControlPanel.get())) ? 1 : 0);
    case CODE_DEVICE_NAME:
        return cAnswerText(cQuery, m_strName);
    case CODE_FIRMWARE:
        return cAnswerValue(cQuery, VALUE_FLAG, 0);
    case CODE_PRESET_LIST:
        // A row's stored flag answers as the unit or the library file gave it.
        if (ulIndex < NUM_PRESETS && cQuery.m_lSubIndex != 0)
            return cAnswerValue(cQuery, VALUE_FLAG, m_bPresetPresent[ulIndex]);
        return cAnswerPresetList(cQuery, m_bPresetPresent, PRESET_LIST_SELECTION, m_ulSelectedPreset,
                                 [this](uint32_t ulPreset) { return strPresetName(m_cPresetMemoryInfo[ulPreset]); });
    case CODE_RECALL_OPTION:
        return cAnswerValue(cQuery, VALUE_FLAG,
                            bGetPresetRecallOption(ulIndex, static_cast<uint32_t>(cQuery.m_lSubIndex)) ? 1 : 0);
    case CODE_CHANNEL_NAME:
        return cAnswerText(cQuery, strGetChannelName(ulObjectChannel));
    case CODE_EMPTY_TEXT:
        return cAnswerText(cQuery, CXPString());
    case CODE_LINKED_NAMES:
        return cAnswerText(cQuery, strJoinLinkedNames(
                                       MAX_CHANNELS,
                                       [this, ulObjectChannel](uint32_t ulChannel)
                                       { return bIsChannelLinked(ulObjectChannel, ulChannel); },
                                       [this](uint32_t ulChannel) { return strGetChannelName(ulChannel); }));
    case CODE_CURRENT_PRESET_NAME:
        return cAnswerText(cQuery, strGetCurrentPresetName());
    case CODE_SHOW_GLOBAL_EQ:
        return cAnswerValue(cQuery, VALUE_FLAG, m_bShowGlobalEQ ? 1 : 0);
    case COMMAND_BYPASS_ALL_EQ:
        return cAnswerValue(cQuery, VALUE_FLAG, ulIndex < MAX_CHANNELS ? m_bEQBypassAll[ulIndex] : 0);
    case COMMAND_RESET_PEQ:
        return cAnswerValue(cQuery, VALUE_FLAG, 0);
    case CODE_CONTACT_FUNCTION:
        return cAnswerValue(cQuery, VALUE_MULTIPLE,
                            ulIndex < JuxDeviceInfo::NUM_MODE_BYTES ? m_cDeviceInfo.aucModeBytes[ulIndex] & 7 : 0);
    case CODE_DANTE_FAILOVER:
        return cAnswerValue(cQuery, VALUE_FLAG, m_cDeviceInfo.ucDanteFailover != 0 ? 1 : 0);
    case CODE_NETWORK_OUT_CHANNEL:
        return cAnswerValue(cQuery, VALUE_MULTIPLE,
                            ulIndex < JuxDeviceInfo::NUM_NETWORK_OUTPUTS
                                ? static_cast<int32_t>(m_cDeviceInfo.aulNetworkOutConfig[ulIndex] & 0xFF)
                                : 0);
    case CODE_NETWORK_OUT_SOURCE:
    {
        const auto ulOutput = static_cast<uint32_t>(cQuery.m_lSubIndex);
        return cAnswerValue(cQuery, VALUE_FLAG,
                            ulOutput < JuxDeviceInfo::NUM_NETWORK_OUTPUTS &&
                                    m_cDeviceInfo.aulNetworkOutConfig[ulOutput] >> 16 == ulIndex
                                ? 1
                                : 0);
    }
    case CODE_CONTACT_PRESET:
        return cAnswerValue(cQuery, VALUE_MULTIPLE,
                            ulIndex < JuxDeviceInfo::NUM_MODE_BYTES ? m_cDeviceInfo.aucModeBytes[ulIndex] >> 3 : 0);
    case CODE_NETWORK_EDIT:
        return cAnswerValue(cQuery, VALUE_FLAG, m_bNetworkEditEnabled ? 1 : 0);
    case CODE_IP_AUTOMATIC:
        return cAnswerValue(cQuery, VALUE_FLAG, m_cNetworkEdit.ucIPMode == 0 ? 1 : 0);
    case CODE_IP_ADDRESS:
    {
        if (!m_bNetworkEditEnabled && !m_strIPAddress.empty())
            return cAnswerText(cQuery, CXPString(m_strIPAddress));
        uint32_t ulAddress = 0;
        for (const uint8_t ucOctet : m_cNetworkEdit.aucIPAddress)
            ulAddress = ulAddress << 8 | ucOctet;
        return cAnswerValue(cQuery, VALUE_IP_ADDRESS, m_bNetworkEditEnabled ? static_cast<int32_t>(ulAddress) : 0);
    }
    case CODE_IP_PREFIX:
        return cAnswerValue(cQuery, VALUE_INTEGER, m_cNetworkEdit.ucIPPrefixLength);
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
            return bNetworkEditable && m_cNetworkEdit.ucIPMode != 0;
        default:
            return true;
        }
    }
    if (cQuery.m_lChannel < 0 || cQuery.m_lChannel >= static_cast<int32_t>(MAX_CHANNELS))
        return false;
    const bool bInput = cQuery.m_lChannel < static_cast<int32_t>(JuxProcObjs::NUM_INPUTS);
    if (bIsRestricted(lGetEditRestriction(cQuery.m_lObject, cQuery.m_lParameter, bInput)))
        return false;
    if (cQuery.m_lObject == OBJECT_NETWORK_MATRIX && m_ulDeviceType == JuxCodes::TYPE_WITHOUT_NETWORK)
        return false;
    if (cQuery.m_lObject == OBJECT_CHANNEL_COMMAND)
        return cQuery.m_lParameter == COMMAND_BYPASS_ALL_EQ || cQuery.m_lParameter == COMMAND_RESET_PEQ;
    CProcObj* pcBlock = pcGetBlock(cQuery);
    return pcBlock != nullptr && pcBlock->bIsParameterEnabled(cQuery);
}
