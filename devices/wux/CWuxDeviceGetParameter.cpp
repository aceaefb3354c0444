// The current value of a Wux binding: what a control shows and what the dispatcher compares an edit with.
#include "devices/wux/CWuxDevice.h"

#include "devices/CommsMessageIDs.h"
#include "devices/wux/WuxCodes.h"
#include "panels/wux/CWuxControlPanel.h"

#include <cstring>
#include <optional>
#include <string>

namespace
{
constexpr int32_t COMMAND_PRESET_LIST = 19;
constexpr int32_t COMMAND_PRESET_RECALL_OPTION = 20;
// The level meter's second parameter: the limiter threshold against the top of the level range.
constexpr int32_t METER_THRESHOLD_LINE = 1;
constexpr int32_t LIMITER_LEVEL = 4;
constexpr int32_t OFFLINE_LEVEL = -20000;
constexpr int32_t COMMAND_GROUP1_SOURCE = 56;
constexpr int32_t COMMAND_GROUP2_SOURCE = 58;
constexpr int32_t COMMAND_GROUP3_SOURCE = 60;
// The sub-index under which a source select answers the text of the System page's indicator box.
constexpr int32_t INDICATOR_TEXT = 6;

// The select's input counted from 1; empty while it has no source.
CControlMessage cIndicatorText(const CControlMessage& cQuery, const CSourceSelectObj& cSelect)
{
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

CControlMessage CWuxDevice::cGetParameter(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel == DEVICE_LEVEL_CHANNEL)
    {
        if (const CSourceSelectObj* pcSelect =
                pcGetDeviceSourceSelect(cQuery.m_lParameter, cQuery.m_lObject, cQuery.m_lIndex))
        {
            // The type commands are the group's first code and the module's 65.
            const bool bType =
                cQuery.m_lParameter == WuxCodes::COMMAND_MODULE_SOURCE_TYPE ||
                (cQuery.m_lParameter < WuxCodes::COMMAND_MODULE_SOURCE_TYPE && cQuery.m_lParameter % 2 == 1);
            if (!bType && cQuery.m_lSubIndex == INDICATOR_TEXT)
                return cIndicatorText(cQuery, *pcSelect);
            CControlMessage cSelectQuery = cQuery;
            cSelectQuery.m_lParameter = bType ? 1 : 0;
            CControlMessage cAnswer = pcSelect->cGetParameter(cSelectQuery);
            cAnswer.m_lParameter = cQuery.m_lParameter;
            return cAnswer;
        }
        if (cQuery.m_lParameter == COMMAND_PRESET_LIST)
            return cGetPresetListParameter(cQuery);
        if (cQuery.m_lParameter == COMMAND_PRESET_RECALL_OPTION)
            return cGetPresetRecallOption(cQuery);
        if (std::optional<CControlMessage> oSystem = oGetSystemParameter(cQuery))
            return *oSystem;
        if (std::optional<CControlMessage> oNavigation = oGetNavigationParameter(cQuery))
            return *oNavigation;
        // The rename fields show the unit's name and the name of the channel in the object word.
        if (cQuery.m_lParameter == WuxCodes::COMMAND_RENAME_UNIT ||
            (cQuery.m_lParameter == WuxCodes::COMMAND_RENAME_CHANNEL && cQuery.m_lObject >= 0 &&
             cQuery.m_lObject < static_cast<int32_t>(MAX_CHANNELS)))
        {
            CControlMessage cAnswer = cQuery;
            cAnswer.m_lValueKind = VALUE_STRING;
            cAnswer.m_strText = cQuery.m_lParameter == WuxCodes::COMMAND_RENAME_UNIT
                                    ? m_strName
                                    : strGetChannelName(static_cast<uint32_t>(cQuery.m_lObject));
            return cAnswer;
        }
        if (cQuery.m_lParameter != WuxCodes::COMMAND_CURRENT_PRESET_NAME)
            return CControlMessage();
        CControlMessage cAnswer = cQuery;
        cAnswer.m_lValueKind = VALUE_STRING;
        const uint32_t ulCurrent = m_cDeviceInfo.ucCurrentPreset & WuxDeviceInfo::CURRENT_PRESET_NUMBER;
        const char* pchName = ulCurrent >= 1 && ulCurrent <= NUM_PRESETS ? m_acPresetMemoryInfo[ulCurrent - 1].ucName
                                                                         : m_cMemoryInfo.ucName;
        cAnswer.m_strText =
            CXPString(pchName, static_cast<uint32_t>(strnlen(pchName, WuxDeviceMemoryInfo::NAME_BYTES)));
        return cAnswer;
    }
    if (cQuery.m_lChannel == MODULE_LEVEL_CHANNEL)
        return cGetModuleParameter(cQuery);
    if (cQuery.m_lChannel < 0 || cQuery.m_lChannel >= static_cast<int32_t>(ulGetNumChannels()))
        return CControlMessage();
    if (cQuery.m_lObject >= OBJECT_FIRST_LIMITS && cQuery.m_lObject <= OBJECT_LAST_LIMITS)
        return cGetLimitsParameter(cQuery);
    const auto ulChannel = static_cast<uint32_t>(cQuery.m_lChannel);
    if (cQuery.m_lObject == OBJECT_CHANNEL_COMMAND)
    {
        if (cQuery.m_lParameter != COMMAND_BYPASS_ALL_EQ)
            return CControlMessage();
        CControlMessage cAnswer = cQuery;
        cAnswer.m_lValueKind = VALUE_FLAG;
        cAnswer.m_lValue = m_abEQBypassAll[ulChannel] != 0 ? 1 : 0;
        return cAnswer;
    }
    if (cQuery.m_lObject == OBJECT_LEVEL_METER)
        return cGetLevelMeterParameter(cQuery);
    const CProcObj* pcBlock = pcGetBlock(cQuery);
    if (pcBlock != nullptr && cQuery.m_lObject == OBJECT_SOURCE_SELECT && cQuery.m_lSubIndex == INDICATOR_TEXT)
        return cIndicatorText(cQuery, *static_cast<const CSourceSelectObj*>(pcBlock));
    return pcBlock != nullptr ? pcBlock->cGetParameter(cQuery) : CControlMessage();
}

CControlMessage CWuxDevice::cGetLevelMeterParameter(const CControlMessage& cQuery)
{
    const auto ulChannel = static_cast<uint32_t>(cQuery.m_lChannel);
    const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
    CControlMessage cAnswer = cQuery;
    cAnswer.m_lValueKind = VALUE_GAIN;
    if (cQuery.m_lParameter == METER_THRESHOLD_LINE)
    {
        cAnswer.m_lValue2 = 0;
        if (!bInput)
        {
            CControlMessage cThreshold;
            cThreshold.m_lParameter = LIMITER_LEVEL;
            cAnswer.m_lValue2 = m_cProcObjs.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS]
                                    .m_cLimiter.cGetParameter(cThreshold)
                                    .m_lValue2 -
                                WuxCodes::LEVEL_OFFSET;
        }
        return cAnswer;
    }
    if (!m_bOnline)
    {
        cAnswer.m_lValue2 = OFFLINE_LEVEL;
        return cAnswer;
    }
    return pcGetBlock(cQuery)->cGetParameter(cQuery);
}

CProcObj* CWuxDevice::pcGetBlock(const CControlBinding& cQuery)
{
    const auto ulChannel = static_cast<uint32_t>(cQuery.m_lChannel);
    if (ulChannel >= ulGetNumChannels())
        return nullptr;
    const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
    WuxInputProcObjs* pcInput = bInput ? &m_cProcObjs.m_acInputs[ulChannel] : nullptr;
    WuxOutputProcObjs* pcOutput = bInput ? nullptr : &m_cProcObjs.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS];
    const auto ulIndex = static_cast<uint32_t>(cQuery.m_lIndex);
    const auto ulSubIndex = static_cast<uint32_t>(cQuery.m_lSubIndex);
    switch (cQuery.m_lObject)
    {
    case OBJECT_GAIN:
        return bInput ? &pcInput->m_cGain : &pcOutput->m_cGain;
    case OBJECT_MATRIX_GAIN:
        if (ulSubIndex >= WuxInputProcObjs::NUM_MIXER_INPUTS)
            return nullptr;
        return bInput ? &pcInput->m_acMixerGain[ulSubIndex] : &pcOutput->m_acMixerGain[ulSubIndex];
    case OBJECT_DELAY:
        return bInput ? &pcInput->m_cDelay : &pcOutput->m_cDelay;
    case OBJECT_EQ:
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

bool CWuxDevice::bIsParameterEnabled(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel != DEVICE_LEVEL_CHANNEL)
        return bIsChannelItemEnabled(cQuery);
    const int32_t lChannel = cQuery.m_lObject;
    const bool bChannel = lChannel >= 0 && lChannel < static_cast<int32_t>(ulGetNumChannels());
    const bool bInput = bChannel && lChannel < static_cast<int32_t>(ulGetNumInputs());
    const uint32_t ulOutput = bInput || !bChannel ? 0 : static_cast<uint32_t>(lChannel) - ulGetNumInputs();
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
        if (ulBands == 0)
            return false;
        // A new editor has no band selected.
        const int32_t lPosition = m_pcControlPanel ? m_pcControlPanel->lGetSelectedEQBand(lChannel) : -1;
        if (lPosition < 0)
            return false;
        return bInput || m_cProcObjs.m_acOutputs[ulOutput]
                             .m_acEQ[ulGetEQBandAtPosition(static_cast<uint32_t>(lChannel), lPosition, 0)]
                             .bIsUnlocked();
    }
    case COMMAND_RESET_PEQ:
    {
        const bool bInputChannel = cQuery.m_lIndex < static_cast<int32_t>(ulGetNumInputs());
        return !(bIsLocked() && (m_cDeviceInfo.usLockMode & WuxDeviceInfo::LOCK_MODE_RESTRICTED) != 0 &&
                 (m_cDeviceInfo.ulRestrictionFlags & (bInputChannel ? 1u << 2 : 1u << 14)) != 0);
    }
    case WuxCodes::COMMAND_NEXT_BAND:
    case WuxCodes::COMMAND_PREVIOUS_BAND:
        return ulBands > 0;
    case WuxCodes::COMMAND_MODULE_SOURCE_TYPE:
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
        return pcSelect != nullptr && fnType(*pcSelect) != 0;
    }
    case WuxCodes::COMMAND_DHCP:
    case WuxCodes::COMMAND_APPLY_NETWORK:
        return bNetworkEditable;
    case WuxCodes::COMMAND_ADDRESS:
    case WuxCodes::COMMAND_PREFIX:
        return bNetworkEditable && m_cNetworkEditInfo.ucIPMode == 1;
    default:
        return true;
    }
}
