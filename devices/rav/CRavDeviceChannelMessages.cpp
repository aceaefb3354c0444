// Channel records of a Rav unit: every value becomes one edit through the dispatcher with sending off, so the
// settings copy, the linked devices and the open panels follow the unit and nothing is echoed back to it.
#include "devices/rav/CRavDevice.h"

#include "devices/CRecordCursor.h"
#include "devices/CommsMessageIDs.h"
#include "platform/DiagnosticLog.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
constexpr uint32_t ALL_BLOCKS = 0xFFFFFFFF;
constexpr uint32_t BLOCK_GAIN = 0;
constexpr uint32_t BLOCK_DELAY = 2;
constexpr uint32_t BLOCK_FILTER = 3;
constexpr uint32_t BLOCK_LIMITER = 4;

// Block sizes inside channel records.
constexpr uint32_t GAIN_BYTES = 14;
constexpr uint32_t EQ_BYTES = 18;
constexpr uint32_t XOVER_BYTES = 10;
constexpr uint32_t COMPRESSOR_BYTES = 21;
constexpr uint32_t DELAY_BYTES = 9;
constexpr uint32_t DEQ_BYTES = 43;
constexpr uint32_t LIMITER_BYTES = 25;
constexpr uint32_t INPUT_RECORD_BYTES =
    GAIN_BYTES + 6 * EQ_BYTES + COMPRESSOR_BYTES + DELAY_BYTES + XOVER_BYTES + 2 * DEQ_BYTES;
// Behind the crosspoints, one per input.
constexpr uint32_t OUTPUT_RECORD_TAIL_BYTES =
    8 * EQ_BYTES + 2 * XOVER_BYTES + 2 * DEQ_BYTES + GAIN_BYTES + LIMITER_BYTES + DELAY_BYTES;
constexpr uint32_t SINGLE_LIMITER_BYTES = 24;

} // namespace

bool CRavDevice::bHandleChannelMessage(const CCommsMessage& cMessage)
{
    const int32_t lChannel = cMessage.m_lChannel;
    const uint32_t ulInputs = ulGetNumInputs();
    const uint32_t ulChannels = ulInputs + ulGetNumOutputs();
    if (lChannel < 0 || static_cast<uint32_t>(lChannel) >= ulChannels)
        return false;
    const bool bInput = static_cast<uint32_t>(lChannel) < ulInputs;
    const uint32_t ulLength = cMessage.m_ulPayloadLength;
    const uint8_t* pchPayload = cMessage.pchGetPayload();
    if (pchPayload == nullptr)
        return false;
    CRecordCursor cRead(pchPayload);

    auto fnApply = [this, lChannel](int32_t lObject, int32_t lParameter, int32_t lIndex, int32_t lKind, int32_t lValue,
                                    int32_t lSubIndex = 0)
    { vApplyFromUnit(lChannel, lObject, lParameter, lIndex, lSubIndex, lKind, lValue); };
    auto fnGain = [&](bool bLock)
    {
        const int32_t lLevel = cRead.lWord();
        cRead.vSkip(8);
        const int32_t lFlags = cRead.lByte();
        const int32_t lLock = cRead.lByte();
        if (bLock)
            fnApply(OBJECT_GAIN, 6, 0, VALUE_MULTIPLE, lLock);
        fnApply(OBJECT_GAIN, 0, 0, VALUE_GAIN, lLevel);
        fnApply(OBJECT_GAIN, 1, 0, VALUE_FLAG, lFlags & 1);
        fnApply(OBJECT_GAIN, 2, 0, VALUE_FLAG, lFlags >> 1 & 1);
    };
    auto fnEQ = [&](int32_t lBand, bool bLock)
    {
        const int32_t lType = cRead.lWord();
        const int32_t lFrequency = cRead.lWord();
        const int32_t lGain = cRead.lWord();
        const int32_t lQ = cRead.lWord();
        const int32_t lBypass = cRead.lByte();
        const int32_t lLock = cRead.lByte();
        if (bLock)
            fnApply(OBJECT_FILTER, 6, lBand, VALUE_MULTIPLE, lLock);
        fnApply(OBJECT_FILTER, 4, lBand, VALUE_MULTIPLE, lType);
        fnApply(OBJECT_FILTER, 2, lBand, VALUE_FREQUENCY, lFrequency);
        fnApply(OBJECT_FILTER, 1, lBand, VALUE_GAIN, lGain);
        fnApply(OBJECT_FILTER, 3, lBand, VALUE_Q, lQ);
        fnApply(OBJECT_FILTER, 5, lBand, VALUE_FLAG, lBypass);
    };
    auto fnXover = [&](int32_t lBand, bool bLock)
    {
        const int32_t lType = cRead.lWord();
        const int32_t lFrequency = cRead.lWord();
        const int32_t lBypass = cRead.lByte();
        const int32_t lLock = cRead.lByte();
        if (bLock)
            fnApply(OBJECT_FILTER, 6, lBand, VALUE_MULTIPLE, lLock);
        fnApply(OBJECT_FILTER, 4, lBand, VALUE_MULTIPLE, lType);
        fnApply(OBJECT_FILTER, 2, lBand, VALUE_FREQUENCY, lFrequency);
        fnApply(OBJECT_FILTER, 5, lBand, VALUE_FLAG, lBypass);
    };
    auto fnDelay = [&](bool bLock)
    {
        const int32_t lDelay = cRead.lWord();
        cRead.vSkip(4);
        const int32_t lLock = cRead.lByte();
        if (bLock)
            fnApply(OBJECT_DELAY, 2, 0, VALUE_MULTIPLE, lLock);
        fnApply(OBJECT_DELAY, 0, 0, VALUE_DELAY, lDelay);
    };
    auto fnDEQ = [&](int32_t lBand)
    {
        const int32_t lType = cRead.lWord();
        const int32_t lFrequency = cRead.lWord();
        const int32_t lGain = cRead.lWord();
        const int32_t lQ = cRead.lWord();
        const int32_t lBypass = cRead.lByte();
        cRead.vSkip(1);
        const int32_t lThreshold = cRead.lLevelBelow(lGetMaxDEQLevel());
        const int32_t lAttack = cRead.lWord();
        const int32_t lRelease = cRead.lWord();
        const int32_t lKnee = cRead.lWord();
        const int32_t lRatio = cRead.lWord();
        const auto ulMode = static_cast<uint32_t>(cRead.lWord());
        cRead.vSkip(1);
        fnApply(OBJECT_DEQ, 4, lBand, VALUE_MULTIPLE, lType);
        fnApply(OBJECT_DEQ, 2, lBand, VALUE_FREQUENCY, lFrequency);
        fnApply(OBJECT_DEQ, 1, lBand, VALUE_GAIN, lGain);
        fnApply(OBJECT_DEQ, 3, lBand, VALUE_Q, lQ);
        fnApply(OBJECT_DEQ, 11, lBand, VALUE_FLAG, lBypass);
        fnApply(OBJECT_DEQ, 5, lBand, VALUE_GAIN, lThreshold);
        fnApply(OBJECT_DEQ, 7, lBand, VALUE_TIME, lAttack);
        fnApply(OBJECT_DEQ, 8, lBand, VALUE_TIME, lRelease);
        fnApply(OBJECT_DEQ, 9, lBand, VALUE_GAIN, lKnee);
        fnApply(OBJECT_DEQ, 6, lBand, VALUE_INTEGER, lRatio);
        fnApply(OBJECT_DEQ, 10, lBand, VALUE_MULTIPLE, static_cast<int32_t>(ulMode & 0xFF));
        fnApply(OBJECT_DEQ, 12, lBand, VALUE_MULTIPLE, static_cast<int32_t>(ulMode & 0xF0000000));
    };
    auto fnLimiter = [&](bool bLock)
    {
        const int32_t lThreshold = cRead.lLevelBelow(lGetMaxLevel());
        const int32_t lAttack = cRead.lWord();
        const int32_t lRelease = cRead.lWord();
        const int32_t lClip = cRead.lWord();
        const int32_t lClipRelease = cRead.lWord();
        const int32_t lAuto = cRead.lWord();
        if (bLock)
            fnApply(OBJECT_LIMITER, 7, 0, VALUE_MULTIPLE, cRead.lByte());
        fnApply(OBJECT_LIMITER, 5, 0, VALUE_FLAG, lAuto);
        fnApply(OBJECT_LIMITER, 0, 0, VALUE_GAIN, lThreshold);
        fnApply(OBJECT_LIMITER, 1, 0, VALUE_TIME, lAttack);
        fnApply(OBJECT_LIMITER, 2, 0, VALUE_MULTIPLE, lRelease);
        fnApply(OBJECT_LIMITER, 3, 0, VALUE_GAIN, lClip);
        fnApply(OBJECT_LIMITER, 4, 0, VALUE_MULTIPLE, lClipRelease);
    };

    const uint32_t ulBlock = cMessage.m_ulBlock;
    if (ulBlock == ALL_BLOCKS)
    {
        if (cMessage.m_ulMessageID != GET_DEVICE_INFO)
            return false;
        if (bInput)
        {
            if (ulLength < INPUT_RECORD_BYTES)
                return false;
            vLogDiagnosticFormat("CRavDevice::bHandleChannelMessage channel = %d\n", lChannel);
            m_bApplyingDeviceSettings = true;
            fnGain(false);
            for (int32_t lBand = 0; lBand < 6; ++lBand)
                fnEQ(lBand, false);
            const int32_t lThreshold = cRead.lLevelBelow(lGetMaxInputLevel());
            const int32_t lAttack = cRead.lWord();
            const int32_t lRelease = cRead.lWord();
            const int32_t lKnee = cRead.lWord();
            const int32_t lRatio = cRead.lWord();
            cRead.vSkip(1);
            fnApply(OBJECT_COMPRESSOR, 0, 0, VALUE_GAIN, lThreshold);
            fnApply(OBJECT_COMPRESSOR, 2, 0, VALUE_TIME, lAttack);
            fnApply(OBJECT_COMPRESSOR, 3, 0, VALUE_TIME, lRelease);
            fnApply(OBJECT_COMPRESSOR, 4, 0, VALUE_GAIN, lKnee);
            fnApply(OBJECT_COMPRESSOR, 1, 0, VALUE_INTEGER, lRatio);
            fnDelay(false);
            fnXover(FILTER_INPUT_HIGH_PASS, false);
            fnDEQ(0);
            fnDEQ(1);
            m_bApplyingDeviceSettings = false;
            return true;
        }
        if (ulLength < ulInputs * GAIN_BYTES + OUTPUT_RECORD_TAIL_BYTES)
            return false;
        vLogDiagnosticFormat("CRavDevice::bHandleChannelMessage channel = %d\n", lChannel);
        m_bApplyingDeviceSettings = true;
        m_bRoutingWizardActive = true;
        for (uint32_t ulInput = 0; ulInput < ulGetNumInputs(); ++ulInput)
        {
            const int32_t lLevel = cRead.lWord();
            cRead.vSkip(8);
            const int32_t lMute = cRead.lByte() != 0 ? 1 : 0;
            cRead.vSkip(1);
            const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
            fnApply(OBJECT_MATRIX, 0, lDevice, VALUE_GAIN, lLevel, static_cast<int32_t>(ulInput));
            fnApply(OBJECT_MATRIX, 1, lDevice, VALUE_FLAG, lMute, static_cast<int32_t>(ulInput));
        }
        m_bRoutingWizardActive = false;
        for (int32_t lBand = 0; lBand < 8; ++lBand)
            fnEQ(lBand, true);
        fnXover(FILTER_CROSSOVER_HIGH_PASS, true);
        fnXover(FILTER_CROSSOVER_LOW_PASS, true);
        fnDEQ(0);
        fnDEQ(1);
        fnGain(true);
        fnLimiter(true);
        fnDelay(true);
        m_bApplyingDeviceSettings = false;
        return true;
    }

    if (ulBlock == BLOCK_GAIN && ulLength >= GAIN_BYTES)
        fnGain(false);
    else if (ulBlock == BLOCK_DELAY && ulLength >= 4)
        fnApply(OBJECT_DELAY, 0, 0, VALUE_DELAY, cRead.lWord());
    else if (ulBlock == BLOCK_FILTER && ulLength >= 4)
    {
        const uint32_t ulBand = static_cast<uint32_t>(cRead.lWord());
        const uint32_t ulEQBands = bInput ? 6 : 8;
        const auto lBand = static_cast<int32_t>(ulBand);
        if (ulBand < ulEQBands && ulLength >= 4 + EQ_BYTES)
            fnEQ(lBand, false);
        else if ((bInput ? lBand == FILTER_INPUT_HIGH_PASS
                         : lBand == FILTER_CROSSOVER_HIGH_PASS || lBand == FILTER_CROSSOVER_LOW_PASS) &&
                 ulLength >= 4 + XOVER_BYTES)
            fnXover(lBand, false);
    }
    else if (ulBlock == BLOCK_LIMITER && !bInput && ulLength >= SINGLE_LIMITER_BYTES)
        fnLimiter(false);
    return false;
}
