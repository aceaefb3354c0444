// Channel edits and reads of a Hul device: the block a binding addresses, link groups, the high-pass to limiter
// coupling, and the values, enabling and locks the controls ask for.
#include "devices/hul/CHulDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "panels/hul/CHulControlPanel.h"

namespace
{
// Parameter numbers count within one kind of block, so a number means nothing without its object:
// 5 is the bypass of a filter but the auto switch of a limiter.
constexpr int32_t GAIN_MUTE = 1;
constexpr int32_t FILTER_FREQUENCY = 2;
constexpr int32_t FILTER_BYPASS = 5;
constexpr int32_t LIMITER_THRESHOLD = 0;
constexpr int32_t LIMITER_AUTO = 5;
// Takes a high-pass frequency in that frequency's own value kind, or 0 while the high-pass is
// bypassed.
constexpr int32_t LIMITER_TIME_FROM_FREQUENCY = 6;
constexpr int32_t LEVEL_METER_LIMITER_MARK = 1;
// Answered for level and compressor meters while the unit is not online; the limiter and DEQ
// meters answer 0 then.
constexpr int32_t OFFLINE_METER_LEVEL = -20000;
// No bypass edit: the filter's own state counts.
constexpr int32_t NO_BYPASS_EDIT = -1;
} // namespace

// Turns the channel into a side position, then lets the object pick the array. Null answers a
// negative channel, a position past the layout, an object that side lacks (a limiter on an input,
// a compressor on an output) and an unknown object, so callers test the result before using it.
CProcObj* CHulDevice::pcGetBlock(const CControlBinding& cBinding)
{
    if (cBinding.m_lChannel < 0)
        return nullptr;
    const auto ulChannel = static_cast<uint32_t>(cBinding.m_lChannel);
    const uint32_t ulSide = ulSidePosition(ulChannel);
    if (ulSide >= MAX_CHANNELS)
        return nullptr;
    const bool bInput = ulSide < HulDeviceMemoryInfo::NUM_INPUTS;
    // Wraps to a huge number for an input, so each use below has to stand behind a bInput test.
    // Position NUM_INPUTS + 2 gives output 2.
    const uint32_t ulOutput = ulSide - HulDeviceMemoryInfo::NUM_INPUTS;
    const auto ulIndex = static_cast<uint32_t>(cBinding.m_lIndex);
    switch (cBinding.m_lObject)
    {
    case OBJECT_GAIN:
        return &m_cProcObjs.m_acChannelGain[ulChannel];
    case OBJECT_MATRIX_GAIN:
    {
        // A negative sub-index becomes a huge unsigned source and fails the same range test as one
        // past the model's inputs.
        const auto ulSource = static_cast<uint32_t>(cBinding.m_lSubIndex);
        return bInput || ulSource >= ulGetInputCount() ? nullptr : &m_cProcObjs.m_acMatrixGain[ulSource][ulOutput];
    }
    case OBJECT_DELAY:
        return &m_cProcObjs.m_acDelay[ulChannel];
    case OBJECT_FILTER:
        return pcGetFilterObj(ulChannel, ulIndex);
    case OBJECT_LIMITER:
        return bInput ? nullptr : &m_cProcObjs.m_acLimiter[ulOutput];
    case OBJECT_COMPRESSOR:
        return bInput ? &m_cProcObjs.m_acCompressor[ulSide] : nullptr;
    case OBJECT_DEQ:
        return pcGetDEQBand(ulChannel, ulIndex);
    case OBJECT_LEVEL_METER:
        return &m_cProcObjs.m_acLevelMeter[ulChannel];
    case OBJECT_LIMITER_METER:
        return bInput ? nullptr : &m_cProcObjs.m_acLimiterMeter[ulOutput];
    case OBJECT_DEQ_METER:
        // The band is checked here because it indexes the array directly; the filter and DEQ cases
        // hand theirs to their own lookups.
        return ulIndex < HulProcObjs::DEQ_BANDS ? &m_cProcObjs.m_acDEQMeter[ulSide][ulIndex] : nullptr;
    case OBJECT_COMPRESSOR_METER:
        return bInput ? &m_cProcObjs.m_acCompressorMeter[ulSide] : nullptr;
    default:
        return nullptr;
    }
}

// Carries out one edit: finds the block, applies the value there or across the link group, keeps
// the limiter time in step with the high-pass, then marks the preset modified and queues the
// message. An edit whose block does not exist is dropped before anything changes.
void CHulDevice::vSetParameter(const CControlMessage& cMessage, bool bSend, bool bExempt)
{
    if (cMessage.m_lChannel == CControlBinding::CHANNEL_DEVICE)
    {
        vRunCommand(cMessage);
        return;
    }
    CProcObj* pcBlock = pcGetBlock(cMessage);
    if (pcBlock == nullptr)
        return;
    std::unique_ptr<CCommsMessage> pcMessage;
    switch (cMessage.m_lObject)
    {
    // Matrix gains and meters do not follow link groups: the edit reaches the addressed block
    // alone.
    case OBJECT_MATRIX_GAIN:
    case OBJECT_LEVEL_METER:
    case OBJECT_LIMITER_METER:
    case OBJECT_DEQ_METER:
    case OBJECT_COMPRESSOR_METER:
        pcMessage = pcBlock->pcSetParameter(cMessage, true);
        break;
    default:
        // Switching auto off, or any value but 1, leaves the limiter times as they are.
        if (cMessage.m_lObject == OBJECT_LIMITER && cMessage.m_lParameter == LIMITER_AUTO && cMessage.m_lValue == 1)
        {
            // Worked out once from the edited output's high-pass, for it and every output linked with it.
            const CControlBinding cHighPass(cMessage.m_lTarget, cMessage.m_lChannel, OBJECT_FILTER, FILTER_FREQUENCY,
                                            FILTER_OUTPUT_HIGH_PASS, 0);
            const CControlMessage cFrequency = cGetParameter(CControlMessage(cHighPass));
            CControlMessage cBypassQuery(cHighPass);
            cBypassQuery.m_lParameter = FILTER_BYPASS;
            const bool bBypassed = cGetParameter(cBypassQuery).m_lValue != 0;
            for (uint32_t ulOutput = ulGetInputCount(); ulOutput < ulGetNumChannels(); ++ulOutput)
            {
                if (!bAreChannelsLinked(static_cast<uint32_t>(cMessage.m_lChannel), ulOutput))
                    continue;
                CControlMessage cTime(CControlBinding(cMessage.m_lTarget, static_cast<int32_t>(ulOutput),
                                                      OBJECT_LIMITER, LIMITER_TIME_FROM_FREQUENCY, 0, 0));
                cTime.m_lValueKind = cFrequency.m_lValueKind;
                // With a frequency value of 100, each linked limiter gets 100, or 0 if the edited
                // output's high-pass is bypassed.
                cTime.m_lValue = bBypassed ? 0 : cFrequency.m_lValue;
                std::vector<CXPRect> cRects;
                // The fourth argument is the send flag, as in vCoupleHighPassToLimiter: here it is
                // false whatever bSend says.
                m_pcCore->vHandleControlMessage(cTime, cRects, nullptr, false, false, true);
            }
        }
        // Has to run before the coupling below, which reads the frequency back from the filter and
        // would otherwise pass on the old one.
        pcMessage = pcApplyLinkedEdit(cMessage);
        if (cMessage.m_lObject == OBJECT_FILTER && cMessage.m_lIndex == FILTER_OUTPUT_HIGH_PASS &&
            !bIsInput(static_cast<uint32_t>(cMessage.m_lChannel)) &&
            (cMessage.m_lParameter == FILTER_FREQUENCY || cMessage.m_lParameter == FILTER_BYPASS))
        {
            // A bypass edit hands its new value on; a frequency edit hands on NO_BYPASS_EDIT, so
            // that each output's stored bypass is read instead.
            const int32_t lBypassEdit = cMessage.m_lParameter == FILTER_BYPASS ? cMessage.m_lValue : NO_BYPASS_EDIT;
            // Each linked output is coupled from its own filter and its own auto switch, but only
            // the edited output's time is allowed to be sent.
            for (uint32_t ulOutput = ulGetInputCount(); ulOutput < ulGetNumChannels(); ++ulOutput)
                if (bAreChannelsLinked(static_cast<uint32_t>(cMessage.m_lChannel), ulOutput))
                    vCoupleHighPassToLimiter(cMessage.m_lTarget, ulOutput,
                                             bSend && ulOutput == static_cast<uint32_t>(cMessage.m_lChannel),
                                             lBypassEdit);
        }
        break;
    }
    // Linked channels changed with the edited one: their graphs compute their curves afresh.
    if (cMessage.m_lObject == OBJECT_FILTER || cMessage.m_lObject == OBJECT_COMPRESSOR)
        vRunOnBuiltPanel(
            [](CHulControlPanel& cPanel)
            {
                cPanel.vRefreshEQGraphs();
                cPanel.vRefreshCompGraphs();
            });
    // Relies on the object numbering: the meters must stay at OBJECT_LEVEL_METER and above, with
    // no settable block among them. cGetParameter makes the same assumption.
    const bool bMeter = cMessage.m_lObject >= OBJECT_LEVEL_METER;
    const bool bMute = cMessage.m_lObject == OBJECT_GAIN && cMessage.m_lParameter == GAIN_MUTE;
    // Meter edits, channel mutes and values arriving while device settings are being applied do
    // not count as changes to the preset.
    if (!bMeter && !bMute && !m_bApplyingDeviceSettings)
        vSetPresetModified(1);
    vQueueEditMessage(std::move(pcMessage), bSend, bExempt);
}

// Lets the shared helper visit the device's channels and keeps those in the edited channel's link
// group. The message it returns is left for the caller to queue.
std::unique_ptr<CCommsMessage> CHulDevice::pcApplyLinkedEdit(const CControlMessage& cMessage)
{
    const auto ulChannel = static_cast<uint32_t>(cMessage.m_lChannel);
    // The high-pass and the auto limiter are coupled by the caller, through the dispatcher.
    return pcApplyToLinkedChannels(
        cMessage, ulGetNumChannels(),
        [this, ulChannel](uint32_t ulMember) { return bAreChannelsLinked(ulChannel, ulMember); }, -1, false, false);
}

// Copies one output's high-pass frequency into its limiter time, provided that limiter is on auto;
// otherwise nothing changes. For a frequency value of 100, lBypassEdit 0 writes 100, 1 writes 0,
// and NO_BYPASS_EDIT lets the filter's stored bypass decide.
void CHulDevice::vCoupleHighPassToLimiter(int32_t lTarget, uint32_t ulOutput, bool bSend, int32_t lBypassEdit)
{
    const auto lOutput = static_cast<int32_t>(ulOutput);
    const CControlMessage cFrequency = cGetParameter(CControlMessage(
        CControlBinding(lTarget, lOutput, OBJECT_FILTER, FILTER_FREQUENCY, FILTER_OUTPUT_HIGH_PASS, 0)));
    if (cGetParameter(CControlMessage(CControlBinding(lTarget, lOutput, OBJECT_LIMITER, LIMITER_AUTO, 0, 0)))
            .m_lValue != 1)
        return;
    const bool bBypassed =
        lBypassEdit != NO_BYPASS_EDIT
            ? lBypassEdit == 1
            : cGetParameter(CControlMessage(CControlBinding(lTarget, lOutput, OBJECT_FILTER, FILTER_BYPASS,
                                                            FILTER_OUTPUT_HIGH_PASS, 0)))
                      .m_lValue == 1;
    CControlMessage cTime(CControlBinding(lTarget, lOutput, OBJECT_LIMITER, LIMITER_TIME_FROM_FREQUENCY, 0, 0));
    cTime.m_lValueKind = cFrequency.m_lValueKind;
    cTime.m_lValue = bBypassed ? 0 : cFrequency.m_lValue;
    std::vector<CXPRect> cRects;
    m_pcCore->vHandleControlMessage(cTime, cRects, nullptr, bSend, false, true);
}

// Answers from the block itself except in three cases: device-level queries go to the commands,
// the limiter mark is calculated from the limiter, and meters of an offline unit get fixed values.
// A query for a block that does not exist gets a default-constructed message.
CControlMessage CHulDevice::cGetParameter(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel == CControlBinding::CHANNEL_DEVICE)
        return cGetCommandValue(cQuery);
    CProcObj* pcBlock = pcGetBlock(cQuery);
    if (pcBlock == nullptr)
        return CControlMessage();
    const int32_t lObject = cQuery.m_lObject;
    // Stands before the offline test because the mark comes from a setting, not a measurement, and
    // so is also answered without a connection.
    if (lObject == OBJECT_LEVEL_METER && cQuery.m_lParameter == LEVEL_METER_LIMITER_MARK)
    {
        CControlMessage cAnswer(cQuery);
        cAnswer.m_lValueKind = VALUE_GAIN;
        cAnswer.m_lValue = 0;
        cAnswer.m_lValue2 = 0;
        // Inputs have no limiter and keep the mark at 0. The unchecked pcGetBlock result below
        // depends on this test, since a limiter lookup on an input gives null.
        if (!bIsInput(static_cast<uint32_t>(cQuery.m_lChannel)))
        {
            CControlMessage cThreshold(cQuery);
            cThreshold.m_lObject = OBJECT_LIMITER;
            cThreshold.m_lParameter = LIMITER_THRESHOLD;
            const CControlMessage cLimiter = pcGetBlock(cThreshold)->cGetParameter(cThreshold);
            // A VALUE_GAIN message carries its level in m_lValue2, other kinds in m_lValue.
            const int32_t lThreshold = cLimiter.m_lValueKind == VALUE_GAIN ? cLimiter.m_lValue2 : cLimiter.m_lValue;
            // The mark is relative to the highest threshold: a threshold at the maximum gives 0,
            // one 600 below it gives -600.
            cAnswer.m_lValue2 = lThreshold - lGetLimiterThresholdMax();
        }
        return cAnswer;
    }
    if (!m_bOnline && lObject >= OBJECT_LEVEL_METER)
    {
        CControlMessage cAnswer(cQuery);
        cAnswer.m_lValueKind = VALUE_GAIN;
        cAnswer.m_lValue = 0;
        cAnswer.m_lValue2 =
            lObject == OBJECT_LEVEL_METER || lObject == OBJECT_COMPRESSOR_METER ? OFFLINE_METER_LEVEL : 0;
        return cAnswer;
    }
    return pcBlock->cGetParameter(cQuery);
}

// Device-level commands are enabled without a lookup, a missing block counts as disabled, and
// otherwise the block decides.
bool CHulDevice::bIsParameterEnabled(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel == CControlBinding::CHANNEL_DEVICE)
        return true;
    const CProcObj* pcBlock = pcGetBlock(cQuery);
    return pcBlock != nullptr && pcBlock->bIsParameterEnabled(cQuery);
}
