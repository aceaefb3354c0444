// The channel record of a Hul unit: every value becomes one edit through the dispatcher with sending off, so the
// settings copy, the linked devices and the open panels follow the unit and nothing is echoed back to it.
#include "devices/hul/CHulDevice.h"

#include "core/CCore.h"
#include "devices/CRecordCursor.h"
#include "platform/DiagnosticLog.h"

namespace
{
constexpr uint32_t INPUT_RECORD_BYTES = 272;
constexpr uint32_t OUTPUT_RECORD_BYTES = 360;
} // namespace

bool CHulDevice::bHandleChannelMessage(const CCommsMessage& cMessage)
{
    const int32_t lChannel = cMessage.m_lChannel;
    const uint32_t ulInputs = ulGetInputCount();
    if (lChannel < 0 || static_cast<uint32_t>(lChannel) >= ulGetNumChannels())
        return false;
    const bool bInput = static_cast<uint32_t>(lChannel) < ulInputs;
    const uint8_t* pchPayload = cMessage.pchGetPayload();
    // A record shorter than its block is not read at all.
    if (pchPayload == nullptr || cMessage.m_ulPayloadLength < (bInput ? INPUT_RECORD_BYTES : OUTPUT_RECORD_BYTES))
        return false;
    CRecordCursor cRead(pchPayload);
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    auto fnApply = [this, lChannel, lDevice](int32_t lObject, int32_t lParameter, int32_t lIndex, int32_t lKind,
                                             int32_t lValue, int32_t lSubIndex = 0)
    {
        CControlMessage cEdit(CControlBinding(lDevice, lChannel, lObject, lParameter, lIndex, lSubIndex));
        cEdit.m_lValueKind = lKind;
        (lKind == VALUE_GAIN ? cEdit.m_lValue2 : cEdit.m_lValue) = lValue;
        std::vector<CXPRect> cRects;
        m_pcCore->vHandleControlMessage(cEdit, cRects, nullptr, false, false, true);
    };
    auto fnFilter = [&](int32_t lBand, bool bEQ, bool bLock)
    {
        const int32_t lType = cRead.lWord();
        const int32_t lFrequency = cRead.lWord();
        const int32_t lGain = bEQ ? cRead.lWord() : 0;
        const int32_t lQ = bEQ ? cRead.lWord() : 0;
        const int32_t lBypass = cRead.lByte();
        const int32_t lLock = cRead.lByte();
        cRead.vSkip(2);
        if (bLock)
            fnApply(OBJECT_FILTER, 6, lBand, VALUE_MULTIPLE, lLock);
        fnApply(OBJECT_FILTER, 4, lBand, VALUE_MULTIPLE, lType);
        fnApply(OBJECT_FILTER, 2, lBand, VALUE_FREQUENCY, lFrequency);
        if (bEQ)
        {
            fnApply(OBJECT_FILTER, 1, lBand, VALUE_GAIN, lGain);
            fnApply(OBJECT_FILTER, 3, lBand, VALUE_Q, lQ);
        }
        fnApply(OBJECT_FILTER, 5, lBand, VALUE_FLAG, lBypass);
    };
    // The two dynamic-EQ bands lie in their own block form and go into the copy as they are.
    auto fnReadDynamicBands = [&]()
    {
        for (uint32_t ulBand = 0; ulBand < HulProcObjs::DEQ_BANDS; ++ulBand)
        {
            pcGetDEQBand(static_cast<uint32_t>(lChannel), ulBand)->ulReadBlock(cRead.pchHere(), CDEQObj::BLOCK_BYTES);
            cRead.vSkip(CDEQObj::BLOCK_BYTES);
        }
    };

    // Values from the unit leave the current preset's mark alone.
    m_bApplyingDeviceSettings = true;
    vLogDiagnosticFormat("CHulDevice::bHandleChannelMessage channel = %d\n", lChannel);
    const int32_t lGain = cRead.lWord();
    cRead.vSkip(8);
    const int32_t lFlags = cRead.lByte();
    const int32_t lGainLock = cRead.lByte();
    cRead.vSkip(2);
    if (!bInput)
        fnApply(OBJECT_GAIN, 6, 0, VALUE_MULTIPLE, lGainLock);
    fnApply(OBJECT_GAIN, 0, 0, VALUE_GAIN, lGain);
    fnApply(OBJECT_GAIN, 1, 0, VALUE_FLAG, lFlags & 1);
    fnApply(OBJECT_GAIN, 2, 0, VALUE_FLAG, lFlags >> 1 & 1);
    if (bInput)
    {
        for (int32_t lBand = 0; lBand < static_cast<int32_t>(HulProcObjs::INPUT_EQ_BANDS); ++lBand)
            fnFilter(lBand, true, false);
        fnFilter(FILTER_INPUT_HIGH_PASS, false, false);
        const int32_t lThreshold = cRead.lLevelBelow(lGetMaxLevel());
        const int32_t lAttack = cRead.lWord();
        const int32_t lRelease = cRead.lWord();
        const int32_t lKnee = cRead.lWord();
        const int32_t lRatio = cRead.lWord();
        cRead.vSkip(4);
        fnApply(OBJECT_COMPRESSOR, 0, 0, VALUE_GAIN, lThreshold);
        fnApply(OBJECT_COMPRESSOR, 2, 0, VALUE_TIME, lAttack);
        fnApply(OBJECT_COMPRESSOR, 3, 0, VALUE_TIME, lRelease);
        fnApply(OBJECT_COMPRESSOR, 4, 0, VALUE_GAIN, lKnee);
        fnApply(OBJECT_COMPRESSOR, 1, 0, VALUE_INTEGER, lRatio);
        fnReadDynamicBands();
        fnApply(OBJECT_DELAY, 0, 0, VALUE_DELAY, cRead.lWord());
    }
    else
    {
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
        {
            const int32_t lLevel = cRead.lWord();
            cRead.vSkip(8);
            const int32_t lMute = cRead.lByte();
            const int32_t lLock = cRead.lByte();
            cRead.vSkip(2);
            const auto lInput = static_cast<int32_t>(ulInput);
            fnApply(OBJECT_MATRIX_GAIN, 6, lDevice, VALUE_MULTIPLE, lLock, lInput);
            fnApply(OBJECT_MATRIX_GAIN, 0, lDevice, VALUE_GAIN, lLevel, lInput);
            fnApply(OBJECT_MATRIX_GAIN, 1, lDevice, VALUE_FLAG, lMute != 0 ? 1 : 0, lInput);
        }
        for (int32_t lBand = 0; lBand < static_cast<int32_t>(HulProcObjs::OUTPUT_EQ_BANDS); ++lBand)
            fnFilter(lBand, true, true);
        fnFilter(FILTER_OUTPUT_HIGH_PASS, false, true);
        fnFilter(FILTER_OUTPUT_LOW_PASS, false, true);
        fnReadDynamicBands();
        const int32_t lThreshold = cRead.lLevelBelow(lGetLimiterThresholdMax());
        const int32_t lAttack = cRead.lWord();
        const int32_t lRelease = cRead.lWord();
        const int32_t lClipThreshold = cRead.lWord();
        const int32_t lClipRelease = cRead.lWord();
        const int32_t lAuto = cRead.lWord();
        const int32_t lLimiterLock = cRead.lByte();
        cRead.vSkip(3);
        fnApply(OBJECT_LIMITER, 7, 0, VALUE_MULTIPLE, lLimiterLock);
        fnApply(OBJECT_LIMITER, 5, 0, VALUE_FLAG, lAuto);
        fnApply(OBJECT_LIMITER, 0, 0, VALUE_GAIN, lThreshold);
        fnApply(OBJECT_LIMITER, 1, 0, VALUE_TIME, lAttack);
        fnApply(OBJECT_LIMITER, 2, 0, VALUE_MULTIPLE, lRelease);
        fnApply(OBJECT_LIMITER, 3, 0, VALUE_GAIN, lClipThreshold);
        fnApply(OBJECT_LIMITER, 4, 0, VALUE_MULTIPLE, lClipRelease);
        const int32_t lDelay = cRead.lWord();
        cRead.vSkip(4);
        fnApply(OBJECT_DELAY, 2, 0, VALUE_MULTIPLE, cRead.lByte());
        fnApply(OBJECT_DELAY, 0, 0, VALUE_DELAY, lDelay);
    }
    m_bApplyingDeviceSettings = false;
    return true;
}
