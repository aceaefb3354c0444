#include "devices/mok/CMokDevice.h"

namespace
{
constexpr int32_t OBJECT_CHANNEL_COMMAND = -1;
constexpr int32_t COMMAND_BYPASS_ALL_EQ = 34;
constexpr int32_t COMMAND_RESET_GEQ = 35;
constexpr int32_t COMMAND_RESET_EQ = 36;
constexpr int32_t LIMITER_LINE = 1;
constexpr int32_t LEVEL_OFFSET = 2200;
constexpr int32_t OFFLINE_LEVEL = -20000;

CControlMessage cAnswer(const CControlMessage& cQuery, int32_t lKind, int32_t lValue)
{
    CControlMessage cMessage(static_cast<const CControlBinding&>(cQuery));
    cMessage.m_lValueKind = lKind;
    (lKind == VALUE_GAIN ? cMessage.m_lValue2 : cMessage.m_lValue) = lValue;
    return cMessage;
}
} // namespace

CProcObj* CMokDevice::pcGetBlock(const CControlBinding& cBinding)
{
    if (cBinding.m_lChannel < 0 || cBinding.m_lChannel >= static_cast<int32_t>(NUM_CHANNELS))
        return nullptr;
    const auto ulChannel = static_cast<uint32_t>(cBinding.m_lChannel);
    const bool bInput = ulChannel < NUM_INPUTS;
    const uint32_t ulOutput = ulChannel - NUM_INPUTS;
    const auto ulIndex = static_cast<uint32_t>(cBinding.m_lIndex);
    const auto ulSubIndex = static_cast<uint32_t>(cBinding.m_lSubIndex);
    MokProcObjs& cImage = m_cCurrentProcObjs;
    switch (cBinding.m_lObject)
    {
    case OBJECT_GAIN:
        return &cImage.m_acChannelGain[ulChannel];
    case OBJECT_MATRIX:
        return !bInput && ulSubIndex < NUM_INPUTS ? &cImage.m_acMatrixGain[ulSubIndex][ulOutput] : nullptr;
    case OBJECT_DELAY:
        return &cImage.m_acDelay[ulChannel];
    case OBJECT_FILTER:
        if (bInput)
            return ulIndex < MokProcObjs::INPUT_EQ_BANDS    ? &cImage.m_acInputEQ[ulChannel][ulIndex]
                   : ulIndex == MokProcObjs::INPUT_EQ_BANDS ? &cImage.m_acInputFilter[ulChannel]
                                                            : nullptr;
        if (ulIndex < MokProcObjs::OUTPUT_EQ_BANDS)
            return &cImage.m_acOutputEQ[ulOutput][ulIndex];
        if (ulIndex == FILTER_HIGH_PASS)
            return &cImage.m_acHighPass[ulOutput];
        return ulIndex == FILTER_LOW_PASS ? &cImage.m_acLowPass[ulOutput] : nullptr;
    case OBJECT_LIMITER:
        return bInput ? nullptr : &cImage.m_acLimiter[ulOutput];
    case OBJECT_COMPRESSOR:
        return bInput ? &cImage.m_acCompressor[ulChannel] : nullptr;
    case OBJECT_DEQ:
        return bInput && ulIndex < MokProcObjs::DEQ_BANDS ? &cImage.m_acDEQ[ulChannel][ulIndex] : nullptr;
    case OBJECT_GEQ:
        return bInput && ulIndex < CGEQObj::BAND_COUNT ? &cImage.m_acGEQ[ulChannel] : nullptr;
    default:
        return nullptr;
    }
}

CControlMessage CMokDevice::cGetParameter(const CControlMessage& cQuery)
{
    const CControlBinding& cBinding = cQuery;
    if (cBinding.m_lChannel < 0 || cBinding.m_lChannel >= static_cast<int32_t>(NUM_CHANNELS))
        return CControlMessage();
    const auto ulChannel = static_cast<uint32_t>(cBinding.m_lChannel);
    const bool bInput = ulChannel < NUM_INPUTS;
    switch (cBinding.m_lObject)
    {
    case OBJECT_LEVEL_METER:
        if (cBinding.m_lParameter == LIMITER_LINE)
        {
            if (bInput)
                return cAnswer(cQuery, VALUE_GAIN, 0);
            CControlMessage cThreshold;
            const int32_t lThreshold =
                m_cCurrentProcObjs.m_acLimiter[ulChannel - NUM_INPUTS].cGetParameter(cThreshold).m_lValue2;
            return cAnswer(cQuery, VALUE_GAIN, lThreshold - LEVEL_OFFSET);
        }
        return m_bOnline ? m_cCurrentProcObjs.m_acLevelMeter[ulChannel].cGetParameter(cQuery)
                         : cAnswer(cQuery, VALUE_GAIN, OFFLINE_LEVEL);
    case OBJECT_LIMITER_METER:
    case OBJECT_DEQ_METER:
    case OBJECT_COMPRESSOR_METER:
    {
        CProcObj* pcMeter = pcGetMeter(ulChannel, cBinding.m_lObject, cBinding.m_lIndex);
        if (pcMeter == nullptr)
            return CControlMessage();
        if (m_bOnline)
            return pcMeter->cGetParameter(cQuery);
        return cAnswer(cQuery, VALUE_GAIN, cBinding.m_lObject == OBJECT_COMPRESSOR_METER ? OFFLINE_LEVEL : 0);
    }
    case OBJECT_CHANNEL_COMMAND:
        if (cBinding.m_lParameter == COMMAND_BYPASS_ALL_EQ)
            return cAnswer(cQuery, VALUE_FLAG, m_aucBypassAllEQ[ulChannel]);
        if (cBinding.m_lParameter == COMMAND_RESET_GEQ || cBinding.m_lParameter == COMMAND_RESET_EQ)
            return cAnswer(cQuery, VALUE_FLAG, 0);
        return CControlMessage();
    default:
    {
        CProcObj* pcBlock = pcGetBlock(cBinding);
        return pcBlock != nullptr ? pcBlock->cGetParameter(cQuery) : CControlMessage();
    }
    }
}
