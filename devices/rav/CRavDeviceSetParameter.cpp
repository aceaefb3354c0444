/*
 * Applies control messages to the device's copy of the settings and queues the resulting messages.
 * vSetParameter hands device commands on, drops messages that address no block and passes the rest
 * to the matrix path, the linked path or a meter. The linked path repeats an edit on the linked
 * channels. A change to an output's crossover high-pass also sets its limiter's attack while that
 * limiter is on auto. The matrix and linked paths test the lock restrictions only when bSend is
 * true.
 */
#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/ChannelBlocks.h"
#include "devices/rav/RavDeviceCodes.h"
#include "panels/rav/CRavControlPanel.h"

namespace
{
using RavDeviceCodes::FILTER_BYPASS;
using RavDeviceCodes::GAIN_LEVEL;
using RavDeviceCodes::GAIN_MUTE;
using RavDeviceCodes::GAIN_POLARITY;
constexpr int32_t FILTER_FREQUENCY = 2;
constexpr int32_t LIMITER_AUTO = 5;
// Takes the crossover high-pass frequency, or 0 when that filter is bypassed.
constexpr int32_t LIMITER_ATTACK_FROM_FREQUENCY = 6;
constexpr uint8_t ROUTING_FREE = 1;
// Routing modes from this one on are crossover modes.
constexpr uint8_t FIRST_CROSSOVER_ROUTING = 2;

// Restriction flags of the locking options, one bit each.
constexpr uint32_t flag(uint32_t ulBit)
{
    return 1u << ulBit;
}
} // namespace

// Gives the lock bits that can refuse an edit of this parameter. Inputs and outputs mostly have
// separate bits: an output's level gives flag(12) | flag(13), which is 0x3000, and an input's
// gives flag(0) | flag(1), which is 0x3. A result of 0 means that no lock bit covers the
// parameter.
uint32_t CRavDevice::ulGetRestrictionFlags(const CControlBinding& cBinding, uint32_t ulChannel)
{
    const bool bInput = bIsInput(ulChannel);
    switch (cBinding.m_lObject)
    {
    case OBJECT_GAIN:
        if (cBinding.m_lParameter == GAIN_LEVEL)
            return bInput ? flag(0) | flag(1) : flag(12) | flag(13);
        if (cBinding.m_lParameter == GAIN_MUTE)
            return bInput ? flag(0) | flag(1) : flag(24) | flag(25);
        if (cBinding.m_lParameter == GAIN_POLARITY)
            return bInput ? flag(22) | flag(1) : flag(23);
        return 0;
    case OBJECT_MATRIX:
        return flag(10) | flag(11);
    case OBJECT_DELAY:
        return bInput ? flag(6) | flag(7) : flag(18) | flag(19);
    case OBJECT_FILTER:
        return bInput ? flag(2) | flag(3) : flag(14) | flag(15);
    case OBJECT_LIMITER:
        return bInput ? 0 : flag(20) | flag(21);
    case OBJECT_COMPRESSOR:
        return bInput ? flag(8) | flag(9) : 0;
    case OBJECT_DEQ:
        return bInput ? flag(4) | flag(5) : flag(16) | flag(17);
    default:
        return 0;
    }
}

// Finds the block a binding addresses; the result can be null, so callers check it before use.
// fnOwn supplies the DEQ bands and the meters. OBJECT_LIMITER_METER and
// OBJECT_GAIN_REDUCTION_METER both lead to m_acGainReductionMeter, but the first gives null for an
// input.
CProcObj* CRavDevice::pcGetBlock(const CControlBinding& cBinding)
{
    RavProcObjs& cImage = m_cProcObjs;
    const auto fnOwn = [this, &cImage](int32_t lObject, const ChannelBlockAt& cAt) -> CProcObj*
    {
        switch (lObject)
        {
        case OBJECT_DEQ:
            return pcGetDEQBand(cAt.ulChannel, cAt.ulIndex);
        case OBJECT_LIMITER_METER:
            return cAt.bInput ? nullptr : &cImage.m_acGainReductionMeter[cAt.ulChannel];
        case OBJECT_DEQ_METER:
            return cAt.ulIndex < RavProcObjs::DEQ_BANDS ? &cImage.m_acDEQMeter[cAt.ulChannel][cAt.ulIndex] : nullptr;
        case OBJECT_GAIN_REDUCTION_METER:
            return &cImage.m_acGainReductionMeter[cAt.ulChannel];
        default:
            return nullptr;
        }
    };
    return pcChannelBlock(*this, cBinding, ulGetNumChannels(), fnOwn);
}

CFilterObj* CRavDevice::pcGetFilterObj(uint32_t ulChannel, uint32_t ulIndex)
{
    return m_cProcObjs.pcFilterAt(ulChannel, ulIndex, FILTER_INPUT_HIGH_PASS, FILTER_CROSSOVER_HIGH_PASS,
                                  FILTER_CROSSOVER_LOW_PASS);
}

CDEQObj* CRavDevice::pcGetDEQBand(uint32_t ulChannel, uint32_t ulBand)
{
    if (ulChannel >= MAX_CHANNELS || ulBand >= RavProcObjs::DEQ_BANDS)
        return nullptr;
    return &m_cProcObjs.m_acDEQ[ulChannel][ulBand];
}

// After the device commands, each early return leaves the preset's modified state alone and queues
// nothing. What gets past the switch reaches vQueueEditMessage even with a null message, as after
// the EQ commands.
void CRavDevice::vSetParameter(const CControlMessage& cMessage, bool bSend, bool bNoRepeat)
{
    if (cMessage.m_lChannel == CControlBinding::CHANNEL_DEVICE)
    {
        vRunDeviceCommand(cMessage);
        return;
    }
    // A channel beyond the model's outputs addresses nothing.
    if (cMessage.m_lChannel < 0 || cMessage.m_lChannel >= static_cast<int32_t>(ulGetNumChannels()))
        return;
    std::unique_ptr<CCommsMessage> pcMessage;
    switch (cMessage.m_lObject)
    {
    case OBJECT_CHANNEL_COMMAND:
        if (cMessage.m_lParameter == COMMAND_BYPASS_ALL_EQ)
            vToggleBypassAllEQ(cMessage);
        else if (cMessage.m_lParameter == COMMAND_RESET_EQ)
            vResetChannelPEQ(static_cast<uint32_t>(cMessage.m_lChannel));
        else
            return;
        break;
    case OBJECT_MATRIX:
    {
        CProcObj* pcCrosspoint = pcGetBlock(cMessage);
        if (pcCrosspoint == nullptr)
            return;
        pcMessage = pcApplyMatrixEdit(cMessage, *pcCrosspoint, bSend);
        break;
    }
    case OBJECT_LEVEL_METER:
    case OBJECT_LIMITER_METER:
    case OBJECT_DEQ_METER:
    case OBJECT_GAIN_REDUCTION_METER:
    {
        CProcObj* pcMeter = pcGetBlock(cMessage);
        if (pcMeter == nullptr)
            return;
        pcMessage = pcMeter->pcSetParameter(cMessage, true);
        break;
    }
    case OBJECT_GAIN:
    case OBJECT_DELAY:
    case OBJECT_FILTER:
    case OBJECT_LIMITER:
    case OBJECT_COMPRESSOR:
    case OBJECT_DEQ:
        // pcApplyLinkedEdit dereferences this block unchecked, so a binding without one must stop
        // here.
        if (pcGetBlock(cMessage) == nullptr)
            return;
        pcMessage = pcApplyLinkedEdit(cMessage, bSend);
        break;
    default:
        return;
    }

    // Mutes, meters and edits made while m_bApplyingDeviceSettings is set do not mark the preset
    // as modified. The range test for meters needs their object codes to stay together, with no
    // other object between the first and the last.
    const bool bMute = cMessage.m_lObject == OBJECT_GAIN && cMessage.m_lParameter == GAIN_MUTE;
    const bool bMeter = cMessage.m_lObject >= OBJECT_LEVEL_METER && cMessage.m_lObject <= OBJECT_GAIN_REDUCTION_METER;
    if (!bMute && !bMeter && !m_bApplyingDeviceSettings)
        vSetPresetModified(1);
    vQueueEditMessage(std::move(pcMessage), bSend, bNoRepeat);
}

// Applies one edit to the addressed channel and to those linked with it, and returns the message
// of the addressed channel alone. For a level edit on channel 5 linked with 7, both blocks are set
// but the message from 7 is dropped. Locks are tested per channel and only with bSend, so an edit
// made with sending off passes them.
std::unique_ptr<CCommsMessage> CRavDevice::pcApplyLinkedEdit(const CControlMessage& cMessage, bool bSend)
{
    const auto ulChannel = static_cast<uint32_t>(cMessage.m_lChannel);
    // Passes the frequency on with sending off, before the loop below switches the limiters to
    // auto.
    if (cMessage.m_lObject == OBJECT_LIMITER && cMessage.m_lParameter == LIMITER_AUTO && cMessage.m_lValue == 1)
        vPassAutoTimingToLinkedLimiters(cMessage);

    // The unit mirrors its own links, so only the addressed channel's message goes out.
    const bool bOwnChannelOnly = cMessage.m_lObject == OBJECT_GAIN &&
                                 (cMessage.m_lParameter == GAIN_MUTE || cMessage.m_lParameter == GAIN_POLARITY);
    std::unique_ptr<CCommsMessage> pcMessage;
    bool bApplied = false;
    std::vector<uint32_t> vecAppliedLinks;
    std::vector<CXPRect> cRects;
    for (uint32_t ulSlot = 0; ulSlot < ulGetNumChannels(); ++ulSlot)
    {
        if (ulSlot != ulChannel && !bIsChannelLinked(ulChannel, ulSlot))
            continue;
        const bool bRefused = bSend && bIsRestricted(ulGetRestrictionFlags(cMessage, ulSlot));
        if (ulSlot == ulChannel)
        {
            if (!bRefused)
            {
                pcMessage = pcGetBlock(cMessage)->pcSetParameter(cMessage, true);
                bApplied = true;
            }
            continue;
        }
        CControlMessage cCopy = cMessage;
        cCopy.m_lChannel = static_cast<int32_t>(ulSlot);
        CProcObj* pcBlock = pcGetBlock(cCopy);
        // Mute and polarity are not copied to linked channels, yet the open panels of those
        // channels are still updated below.
        if (!bOwnChannelOnly && !bRefused && pcBlock != nullptr)
        {
            pcBlock->pcSetParameter(cCopy, false);
            vecAppliedLinks.push_back(ulSlot);
        }
        m_pcCore->vUpdateOpenPanelsForParameter(cCopy, cRects, nullptr);
    }
    // When the addressed channel refused the edit, neither the wall panels nor the limiters are
    // told.
    if (!bApplied)
        return pcMessage;

    if (cMessage.m_lObject == OBJECT_GAIN && cMessage.m_lParameter == GAIN_LEVEL && bSend)
        vReportGainsToWallPanels();
    if (cMessage.m_lObject == OBJECT_FILTER && !bIsInput(ulChannel) &&
        cMessage.m_lIndex == FILTER_CROSSOVER_HIGH_PASS &&
        (cMessage.m_lParameter == FILTER_FREQUENCY || cMessage.m_lParameter == FILTER_BYPASS))
    {
        // A bypass edit hands over its own value. A frequency edit leaves this empty, and the
        // stored bypass state is read instead.
        std::optional<bool> bBypassEdit;
        if (cMessage.m_lParameter == FILTER_BYPASS)
            bBypassEdit = cMessage.m_lValue != 0;
        vCoupleCrossoverToLimiter(cMessage.m_lTarget, ulChannel, bSend, bBypassEdit);
        // Only the linked outputs whose filter was set are coupled, and with sending off.
        for (uint32_t ulLinked : vecAppliedLinks)
            vCoupleCrossoverToLimiter(cMessage.m_lTarget, ulLinked, false, bBypassEdit);
    }
    return pcMessage;
}

// Sets the limiter's attack from the output's crossover high-pass, and does nothing unless the
// limiter's auto setting reads 1. The frequency value is passed on unchanged with its value kind:
// a stored 8000 arrives as 8000, or as 0 when the filter is bypassed.
void CRavDevice::vCoupleCrossoverToLimiter(int32_t lTarget, uint32_t ulOutput, bool bSend,
                                           std::optional<bool> bBypassEdit)
{
    const auto lOutput = static_cast<int32_t>(ulOutput);
    const CControlMessage cFrequency = cGetParameter(CControlMessage(
        CControlBinding(lTarget, lOutput, OBJECT_FILTER, FILTER_FREQUENCY, FILTER_CROSSOVER_HIGH_PASS, 0)));
    const CControlMessage cAuto =
        cGetParameter(CControlMessage(CControlBinding(lTarget, lOutput, OBJECT_LIMITER, LIMITER_AUTO, 0, 0)));
    if (cAuto.m_lValue != 1)
        return;
    const bool bBypassed =
        bBypassEdit.has_value()
            ? *bBypassEdit
            : cGetParameter(CControlMessage(CControlBinding(lTarget, lOutput, OBJECT_FILTER, FILTER_BYPASS,
                                                            FILTER_CROSSOVER_HIGH_PASS, 0)))
                      .m_lValue != 0;
    CControlMessage cAttack(CControlBinding(lTarget, lOutput, OBJECT_LIMITER, LIMITER_ATTACK_FROM_FREQUENCY, 0, 0));
    cAttack.m_lValueKind = cFrequency.m_lValueKind;
    cAttack.m_lValue = bBypassed ? 0 : cFrequency.m_lValue;
    std::vector<CXPRect> cRects;
    // The message carries a limiter parameter other than LIMITER_AUTO, so it starts no further
    // coupling if it comes back through pcApplyLinkedEdit.
    m_pcCore->vHandleControlMessage(cAttack, cRects, nullptr, bSend, false, true);
}

// Gives the addressed channel's high-pass frequency, not each output's own, to the limiters of
// that channel and of the outputs linked with it. The loop starts at NUM_INPUTS, so an input is
// never a target.
void CRavDevice::vPassAutoTimingToLinkedLimiters(const CControlMessage& cMessage)
{
    const CControlBinding cHighPass(cMessage.m_lTarget, cMessage.m_lChannel, OBJECT_FILTER, FILTER_FREQUENCY,
                                    FILTER_CROSSOVER_HIGH_PASS, 0);
    const CControlMessage cFrequency = cGetParameter(CControlMessage(cHighPass));
    CControlMessage cBypassQuery(cHighPass);
    cBypassQuery.m_lParameter = FILTER_BYPASS;
    const bool bBypassed = cGetParameter(cBypassQuery).m_lValue != 0;
    const auto ulChannel = static_cast<uint32_t>(cMessage.m_lChannel);
    for (uint32_t ulOutput = NUM_INPUTS; ulOutput < MAX_CHANNELS; ++ulOutput)
    {
        if (ulOutput != ulChannel && !bIsChannelLinked(ulChannel, ulOutput))
            continue;
        CControlMessage cAttack(CControlBinding(cMessage.m_lTarget, static_cast<int32_t>(ulOutput), OBJECT_LIMITER,
                                                LIMITER_ATTACK_FROM_FREQUENCY, 0, 0));
        cAttack.m_lValueKind = cFrequency.m_lValueKind;
        cAttack.m_lValue = bBypassed ? 0 : cFrequency.m_lValue;
        std::vector<CXPRect> cRects;
        m_pcCore->vHandleControlMessage(cAttack, cRects, nullptr, false, false, true);
    }
}

// Changes a single crosspoint; unlike pcApplyLinkedEdit, it does not repeat the edit on linked
// channels. A refused edit returns null before anything changes, the routing mode included.
std::unique_ptr<CCommsMessage> CRavDevice::pcApplyMatrixEdit(const CControlMessage& cMessage, CProcObj& cCrosspoint,
                                                             bool bSend)
{
    if (bSend && bIsRestricted(ulGetRestrictionFlags(cMessage, static_cast<uint32_t>(cMessage.m_lChannel))))
        return nullptr;
    // A stored mode of 3 becomes 1 here, while 0 and 1 stay as they are. While the wizard runs the
    // mode is kept, so matrix edits made then do not cancel it.
    if (m_cMemoryInfo.ucRoutingMode >= FIRST_CROSSOVER_ROUTING && !m_bRoutingWizardActive)
    {
        // A free edit of the matrix leaves the crossover mode the wizard set up.
        m_cMemoryInfo.ucRoutingMode = ROUTING_FREE;
        vSendChannelNamesAndLinks();
        vRunOnBuiltPanel([](CRavControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); });
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
    }
    std::unique_ptr<CCommsMessage> pcMessage = cCrosspoint.pcSetParameter(cMessage, true);
    if (cMessage.m_lParameter == GAIN_LEVEL && bSend)
        vReportGainsToWallPanels();
    return pcMessage;
}

// Acts on the channel and those linked with it. The bypass flags and saved band states are
// members, so they last from one toggle to the next.
void CRavDevice::vToggleBypassAllEQ(const CControlMessage& cMessage)
{
    vBypassAllEQOfGroup(cMessage, fnEditedWith(static_cast<uint32_t>(cMessage.m_lChannel)), fnBandsOf(), fnBandOf(),
                        m_abEQBypassActive, m_aulSavedBandStates);
}

std::function<bool(uint32_t)> CRavDevice::fnEditedWith(uint32_t ulChannel) const
{
    return [this, ulChannel](uint32_t ulSlot) { return ulSlot == ulChannel || bIsChannelLinked(ulChannel, ulSlot); };
}

std::function<uint32_t(uint32_t)> CRavDevice::fnBandsOf() const
{
    return [](uint32_t ulSlot)
    { return bIsInput(ulSlot) ? RavProcObjs::INPUT_EQ_BANDS : RavProcObjs::OUTPUT_EQ_BANDS; };
}

// The band must be one that pcGetFilterObj knows for the channel, because its pointer is
// dereferenced directly.
CDSPDevice::FnBand CRavDevice::fnBandOf()
{
    return [this](uint32_t ulSlot, uint32_t ulBand) -> CFilterObj& { return *pcGetFilterObj(ulSlot, ulBand); };
}
