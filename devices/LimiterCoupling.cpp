/*
 * Passes an output's high-pass frequency on to limiters as a control message to the core. One
 * entry point serves an edit of the high-pass and first checks the auto switch of that output's
 * limiter; the other reads one high-pass and gives its value to a list of outputs. Both read
 * through the device and share one helper that builds the message.
 */
#include "devices/LimiterCoupling.h"

#include "core/CCore.h"
#include "devices/BlockCodes.h"
#include "devices/CDevice.h"

namespace
{
CControlMessage cRead(CDevice& cDevice, int32_t lTarget, int32_t lOutput, int32_t lObject, int32_t lParameter,
                      int32_t lIndex)
{
    return cDevice.cGetParameter(CControlMessage(CControlBinding(lTarget, lOutput, lObject, lParameter, lIndex, 0)));
}

void vSendToLimiter(CDevice& cDevice, int32_t lTarget, int32_t lOutput, const CControlMessage& cFrequency,
                    bool bBypassed, bool bSend)
{
    CControlMessage cTime(
        CControlBinding(lTarget, lOutput, BlockCodes::OBJECT_LIMITER, BlockCodes::LIMITER_TIME_FROM_FREQUENCY, 0, 0));
    // The kind is copied from the frequency answer and stays the same when a bypassed filter makes
    // the value 0.
    cTime.m_lValueKind = cFrequency.m_lValueKind;
    cTime.m_lValue = bBypassed ? 0 : cFrequency.m_lValue;
    std::vector<CXPRect> cRects;
    cDevice.m_pcCore->vHandleControlMessage(cTime, cRects, nullptr, bSend, false, true);
}
} // namespace

void vCoupleHighPassToLimiter(CDevice& cDevice, int32_t lTarget, int32_t lOutput, int32_t lHighPassIndex, bool bSend,
                              std::optional<bool> bBypassEdit)
{
    const CControlMessage cFrequency =
        cRead(cDevice, lTarget, lOutput, BlockCodes::OBJECT_FILTER, BlockCodes::FILTER_FREQUENCY, lHighPassIndex);
    // Any answer but 1 counts as auto off, and nothing is sent.
    if (cRead(cDevice, lTarget, lOutput, BlockCodes::OBJECT_LIMITER, BlockCodes::LIMITER_AUTO, 0).m_lValue != 1)
        return;
    // A bypass state given by the caller wins over the filter's own, even when it is false: the
    // frequency is then passed although the filter may still read as bypassed.
    const bool bBypassed = bBypassEdit.has_value() ? *bBypassEdit
                                                   : cRead(cDevice, lTarget, lOutput, BlockCodes::OBJECT_FILTER,
                                                           BlockCodes::FILTER_BYPASS, lHighPassIndex)
                                                             .m_lValue == 1;
    vSendToLimiter(cDevice, lTarget, lOutput, cFrequency, bBypassed, bSend);
}

void vPassHighPassToLimiters(CDevice& cDevice, int32_t lTarget, int32_t lOutput, int32_t lHighPassIndex,
                             const std::vector<int32_t>& vecOutputs)
{
    const CControlMessage cFrequency =
        cRead(cDevice, lTarget, lOutput, BlockCodes::OBJECT_FILTER, BlockCodes::FILTER_FREQUENCY, lHighPassIndex);
    const bool bBypassed =
        cRead(cDevice, lTarget, lOutput, BlockCodes::OBJECT_FILTER, BlockCodes::FILTER_BYPASS, lHighPassIndex)
            .m_lValue == 1;
    // The auto switches are not read here: each listed output gets the value, so the caller
    // decides which limiters follow.
    for (const int32_t lLinked : vecOutputs)
        vSendToLimiter(cDevice, lTarget, lLinked, cFrequency, bBypassed, false);
}
