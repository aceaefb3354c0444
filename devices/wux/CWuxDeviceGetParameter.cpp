// The current value of a Wux binding: what a control shows and what the dispatcher compares an edit with.
#include "devices/wux/CWuxDevice.h"

#include "devices/CommsMessageIDs.h"

#include <cstring>

namespace
{
constexpr int32_t COMMAND_CURRENT_PRESET_NAME = 31;
constexpr int32_t COMMAND_MODULE_SOURCE_TYPE = 65;
} // namespace

CControlMessage CWuxDevice::cGetParameter(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel == DEVICE_LEVEL_CHANNEL)
    {
        if (const CSourceSelectObj* pcSelect =
                pcGetDeviceSourceSelect(cQuery.m_lParameter, cQuery.m_lObject, cQuery.m_lIndex))
        {
            // The type commands are the group's first code and the module's 65.
            const bool bType = cQuery.m_lParameter == COMMAND_MODULE_SOURCE_TYPE ||
                               (cQuery.m_lParameter < COMMAND_MODULE_SOURCE_TYPE && cQuery.m_lParameter % 2 == 1);
            CControlMessage cSelectQuery = cQuery;
            cSelectQuery.m_lParameter = bType ? 1 : 0;
            CControlMessage cAnswer = pcSelect->cGetParameter(cSelectQuery);
            cAnswer.m_lParameter = cQuery.m_lParameter;
            return cAnswer;
        }
        if (cQuery.m_lParameter != COMMAND_CURRENT_PRESET_NAME)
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
    if (cQuery.m_lChannel < 0 || cQuery.m_lChannel >= static_cast<int32_t>(ulGetNumChannels()))
        return CControlMessage();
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
    const CProcObj* pcBlock = pcGetBlock(cQuery);
    return pcBlock != nullptr ? pcBlock->cGetParameter(cQuery) : CControlMessage();
}

CProcObj* CWuxDevice::pcGetBlock(const CControlMessage& cQuery)
{
    const auto ulChannel = static_cast<uint32_t>(cQuery.m_lChannel);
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
