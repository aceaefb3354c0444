// Edits of the sixteen outputs, the network matrix and the network input gains: the settings copy changes, the
// linked outputs follow and the unit's message is queued.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/tarsk/TarskCodes.h"
#include "panels/tarsk/CTarskControlPanel.h"

#include <cstring>

namespace
{
// The one model whose first output's level drives every output.
constexpr uint32_t MASTER_GAIN_MODEL = 507;
// Four header words come before the counted ones: 4 + 528 = 532. The count itself travels in the
// fourth header word, so the two constants must change together.
constexpr uint32_t GAINS_REPORT_WORDS = 532;
constexpr uint32_t GAINS_REPORT_COUNT = 528;

// The bit number must stay below 32, since shifting a 32-bit one any further is undefined.
constexpr uint32_t flag(uint32_t ulBit)
{
    return 1u << ulBit;
}

// A category's edit bit, and with bWithView the view bit beside it.
constexpr uint32_t group(uint32_t ulEditBit, bool bWithView)
{
    // The view bit sits directly above its edit bit: group(6, true) gives bits 6 and 7, 0xC0,
    // while group(6, false) gives 0x40.
    return flag(ulEditBit) | (bWithView ? flag(ulEditBit + 1) : 0);
}
} // namespace

// Translates the block and parameter a binding names into bits of the lock word. vSetParameter
// asks with the view bits included, so a hidden control is refused like a greyed one. A binding
// that matches no category gives 0, which names no bit at all.
uint32_t CTarskDevice::ulGetRestrictionBits(const CControlBinding& cBinding, bool bWithView)
{
    switch (cBinding.m_lObject)
    {
    case OBJECT_GAIN:
        if (cBinding.m_lParameter == TarskCodes::GAIN_LEVEL)
            return group(0, bWithView);
        if (cBinding.m_lParameter == TarskCodes::GAIN_MUTE)
            return group(11, bWithView);
        // Polarity has a view bit alone.
        return cBinding.m_lParameter == TarskCodes::GAIN_POLARITY ? flag(10) : 0;
    case OBJECT_DELAY:
        return group(6, bWithView);
    case OBJECT_FILTER:
    case OBJECT_EQ_GAIN:
        return group(2, bWithView);
    case OBJECT_CHANNEL_COMMAND:
        // Channel commands act on the EQ and share its edit bit, but get no view bit even when
        // bWithView is set.
        return flag(2);
    case OBJECT_LIMITER:
        return group(8, bWithView);
    case OBJECT_CROSSPOINT:
    case OBJECT_NETWORK_INPUT_GAIN:
        return group(4, bWithView);
    default:
        return 0;
    }
}

CFilterObj* CTarskDevice::pcGetFilterObj(uint32_t ulOutput, uint32_t ulIndex)
{
    if (ulOutput >= NUM_OUTPUTS)
        return nullptr;
    // Bands are numbered from 0, and the two crossover filters have index codes of their own. Any
    // other index yields nullptr, which callers must test for.
    if (ulIndex < TarskProcObjs::EQ_BANDS)
        return &m_cProcObjs.m_acEQ[ulOutput][ulIndex];
    if (ulIndex == FILTER_HIGH_PASS)
        return &m_cProcObjs.m_acHighPass[ulOutput];
    return ulIndex == FILTER_LOW_PASS ? &m_cProcObjs.m_acLowPass[ulOutput] : nullptr;
}

CProcObj* CTarskDevice::pcGetBlock(const CControlBinding& cBinding)
{
    // The signed test has to come before the conversion: a negative channel would otherwise turn
    // into a huge array index.
    if (cBinding.m_lChannel < 0 || cBinding.m_lChannel >= static_cast<int32_t>(NUM_OUTPUTS))
        return nullptr;
    const auto ulOutput = static_cast<uint32_t>(cBinding.m_lChannel);
    TarskProcObjs& cImage = m_cProcObjs;
    switch (cBinding.m_lObject)
    {
    case OBJECT_GAIN:
        return &cImage.m_acOutputGain[ulOutput];
    case OBJECT_DELAY:
        return &cImage.m_acDelay[ulOutput];
    case OBJECT_FILTER:
        return pcGetFilterObj(ulOutput, static_cast<uint32_t>(cBinding.m_lIndex));
    case OBJECT_LIMITER:
        return &cImage.m_acLimiter[ulOutput];
    case OBJECT_LEVEL_METER:
        return &cImage.m_acLevelMeter[ulOutput];
    case OBJECT_GAIN_REDUCTION_METER:
        return &cImage.m_acGainReductionMeter[ulOutput];
    case OBJECT_CROSSPOINT:
    {
        // The conversion lets one comparison reject both ends, because a negative input number
        // becomes a very large unsigned one. The matrix is stored by input first, then output.
        const auto ulInput = static_cast<uint32_t>(cBinding.m_lSubIndex);
        return ulInput < NUM_NETWORK_INPUTS ? &cImage.m_acCrosspoint[ulInput][ulOutput] : nullptr;
    }
    case OBJECT_EQ_GAIN:
        return &cImage.m_acEQGain[ulOutput];
    case OBJECT_NETWORK_INPUT_GAIN:
        return &cImage.m_acNetworkInputGain[ulOutput];
    default:
        return nullptr;
    }
}

bool CTarskDevice::bIsOutputLinked(uint32_t ulOutput, uint32_t ulOther) const
{
    // Both numbers are checked before the mask is read, since ulOutput indexes the mask array. The
    // group is judged from ulOutput's own mask.
    return ulOutput < NUM_OUTPUTS && ulOther < NUM_OUTPUTS &&
           bIsInLinkGroup(m_cMemoryInfo.ulLinkMasks[ulOutput], ulOutput, ulOther);
}

// Entry point for edits made here (bSend true) and for changes that are just copied in (bSend
// false). The addressed block is changed first, then the preset is marked as modified, and the
// resulting message is queued last. The lock restrictions are consulted just for edits to be sent,
// so a copied-in change is applied whatever the locks say.
void CTarskDevice::vSetParameter(const CControlMessage& cMessage, bool bSend, bool bExempt)
{
    if (cMessage.m_lChannel == CControlBinding::CHANNEL_DEVICE)
    {
        vRunDeviceCommand(cMessage);
        return;
    }
    // A channel beyond the outputs addresses nothing.
    if (cMessage.m_lChannel < 0 || cMessage.m_lChannel >= static_cast<int32_t>(NUM_OUTPUTS))
        return;
    const auto ulOutput = static_cast<uint32_t>(cMessage.m_lChannel);
    // An edit the locked panel hides is refused as well as one it greys.
    const bool bRefused = bSend && bIsRestricted(ulGetRestrictionBits(cMessage, true));
    std::unique_ptr<CCommsMessage> pcMessage;
    switch (cMessage.m_lObject)
    {
    case OBJECT_GAIN:
    case OBJECT_DELAY:
    case OBJECT_EQ_GAIN:
    case OBJECT_FILTER:
    case OBJECT_LIMITER:
        // A filter index that matches no band or crossover filter ends here, before any linked
        // output is touched, the preset is marked or a message is queued.
        if (pcGetBlock(cMessage) == nullptr)
            return;
        pcMessage = pcApplyLinkedEdit(cMessage, bSend, bRefused);
        break;
    case OBJECT_LEVEL_METER:
    case OBJECT_GAIN_REDUCTION_METER:
        // No null test is needed: the channel was checked above, and pcGetBlock returns a meter
        // for every valid channel.
        pcMessage = pcGetBlock(cMessage)->pcSetParameter(cMessage, true);
        break;
    case OBJECT_CROSSPOINT:
    case OBJECT_NETWORK_INPUT_GAIN:
    {
        CProcObj* pcBlock = pcGetBlock(cMessage);
        if (pcBlock == nullptr || bRefused)
            break;
        pcMessage = pcBlock->pcSetParameter(cMessage, true);
        // The report reads the levels back from the settings copy, so it must follow
        // pcSetParameter. A crosspoint mute is not part of the report and triggers none.
        if (cMessage.m_lObject == OBJECT_CROSSPOINT && cMessage.m_lParameter == TarskCodes::GAIN_LEVEL && bSend)
            vReportGainsToWallPanels();
        break;
    }
    // Both commands work on a whole link group through their own helpers and leave pcMessage
    // empty.
    case OBJECT_CHANNEL_COMMAND:
        if (cMessage.m_lParameter == COMMAND_BYPASS_ALL_EQ)
            vToggleBypassAllEQ(cMessage);
        else if (cMessage.m_lParameter == COMMAND_RESET_EQ)
            vResetChannelPEQ(ulOutput);
        break;
    default:
        return;
    }
    // Output mutes and meter settings do not count as a change to the preset. A crosspoint mute
    // does count, because the test also requires OBJECT_GAIN.
    const bool bMute = cMessage.m_lObject == OBJECT_GAIN && cMessage.m_lParameter == TarskCodes::GAIN_MUTE;
    const bool bMeter = cMessage.m_lObject == OBJECT_LEVEL_METER || cMessage.m_lObject == OBJECT_GAIN_REDUCTION_METER;
    if (!bMute && !bMeter && !m_bSuppressPresetModified)
        vSetPresetModified(1);
    vQueueEditMessage(std::move(pcMessage), bSend, bExempt);
}

// Applies one edit to the output and to those that follow it, chosen by the predicate handed to
// pcApplyToLinkedChannels. The channel must already be in range, as vSetParameter ensures.
std::unique_ptr<CCommsMessage> CTarskDevice::pcApplyLinkedEdit(const CControlMessage& cMessage, bool bSend,
                                                               bool bRefused)
{
    const auto ulOutput = static_cast<uint32_t>(cMessage.m_lChannel);
    // On this model a level edit reaches every output whatever the link masks say. Its mutes,
    // polarity and other blocks still follow the masks.
    const bool bMasterGain = m_ulDeviceType == MASTER_GAIN_MODEL && cMessage.m_lObject == OBJECT_GAIN &&
                             cMessage.m_lParameter == TarskCodes::GAIN_LEVEL;
    std::unique_ptr<CCommsMessage> pcMessage = pcApplyToLinkedChannels(
        cMessage, NUM_OUTPUTS,
        [this, bMasterGain, ulOutput](uint32_t ulMember) { return bMasterGain || bIsOutputLinked(ulOutput, ulMember); },
        FILTER_HIGH_PASS, bSend, bRefused);
    // The unit mirrors the master gain itself: only the first output's level goes out.
    if (bMasterGain && ulOutput != 0)
        pcMessage.reset();
    // Runs after the edit so that the report holds the new levels of the linked outputs too.
    // Refused edits and changes copied in with bSend false cause no report.
    if (!bRefused && bSend && cMessage.m_lObject == OBJECT_GAIN && cMessage.m_lParameter == TarskCodes::GAIN_LEVEL)
        vReportGainsToWallPanels();
    return pcMessage;
}

void CTarskDevice::vToggleBypassAllEQ(const CControlMessage& cMessage)
{
    const auto ulOutput = static_cast<uint32_t>(cMessage.m_lChannel);
    // The three functions tell the shared helper which outputs belong to the group, how many bands
    // each has and where a band lives. They reach just m_acEQ, so the high-pass and low-pass
    // filters are left out.
    vBypassAllEQOfGroup(
        cMessage, [this, ulOutput](uint32_t ulMember) { return bIsOutputLinked(ulOutput, ulMember); },
        [](uint32_t) { return TarskProcObjs::EQ_BANDS; },
        [this](uint32_t ulMember, uint32_t ulBand) -> CFilterObj& { return m_cProcObjs.m_acEQ[ulMember][ulBand]; },
        m_aucOutputState, m_aulOutputMasks);
}

void CTarskDevice::vResetChannelPEQ(uint32_t ulOutput)
{
    if (ulOutput >= NUM_OUTPUTS)
        return;
    // Each band's default frequency depends on its number alone, so linked outputs end up alike.
    // The last argument supplies the sections from SECTION_FIRST_OUTPUTS onwards and the builder
    // of their messages.
    vResetGroupBands(
        NUM_OUTPUTS, [this, ulOutput](uint32_t ulMember) { return bIsOutputLinked(ulOutput, ulMember); },
        [](uint32_t) { return TarskProcObjs::EQ_BANDS; },
        [this](uint32_t ulMember, uint32_t ulBand) -> CFilterObj& { return m_cProcObjs.m_acEQ[ulMember][ulBand]; },
        [](uint32_t, uint32_t ulBand) { return ulGetDefaultBandFrequency(ulBand); },
        {std::span<const uint32_t>(TARSK_SECTIONS).subspan(SECTION_FIRST_OUTPUTS),
         [this](uint32_t ulSection) { return pcBuildPresetDataMessage(0, ulSection); }});
    // Linked outputs may have changed as well, so the whole panel is redrawn rather than one
    // channel.
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CTarskDevice::vSetPresetModified(uint32_t ulModified)
{
    // One byte holds both the preset number and the modified flag, each under its own mask. Number
    // bits of zero are treated here like suppressed marking.
    uint8_t& ucCurrentPreset = m_cDeviceInfo.ucCurrentPreset;
    vMarkPresetModified(ulModified, ucCurrentPreset, TarskDeviceInfo::CURRENT_PRESET_MODIFIED,
                        m_bSuppressPresetModified || (ucCurrentPreset & TarskDeviceInfo::CURRENT_PRESET_NUMBER) == 0,
                        CODE_CURRENT_PRESET_NAME);
}

// Builds a snapshot of every output level and crosspoint level from the settings copy. Words 0 to
// 3 are the header, the output levels start at word 4 and the matrix at word 20, after sixteen
// outputs.
void CTarskDevice::vReportGainsToWallPanels()
{
    // Words past the matrix carry nothing of this family and go out as zeros.
    std::vector<uint32_t> vecWords(GAINS_REPORT_WORDS, 0);
    vecWords[0] = m_ulDeviceType;
    std::memcpy(&vecWords[1], m_cMACAddress.data(), 4);
    // The last two address bytes fill the low half of the word, the fifth lowest: 0x05 and 0x06
    // give 0x0605.
    vecWords[2] = static_cast<uint32_t>(m_cMACAddress[4]) | static_cast<uint32_t>(m_cMACAddress[5]) << 8;
    vecWords[3] = GAINS_REPORT_COUNT;
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        vecWords[4 + ulOutput] = static_cast<uint32_t>(
            cGetParameter(CControlMessage(CControlBinding(static_cast<int32_t>(m_ulDeviceID),
                                                          static_cast<int32_t>(ulOutput), OBJECT_GAIN, 0, 0, 0)))
                .m_lValue2);
    // The report keeps the inputs of one output together, the reverse of the stored matrix. Output
    // 2, input 5 lands at word 20 + 2 * NUM_NETWORK_INPUTS + 5.
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        for (uint32_t ulInput = 0; ulInput < NUM_NETWORK_INPUTS; ++ulInput)
            vecWords[20 + ulOutput * NUM_NETWORK_INPUTS + ulInput] = static_cast<uint32_t>(
                cGetParameter(
                    CControlMessage(CControlBinding(static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulOutput),
                                                    OBJECT_CROSSPOINT, 0, 0, static_cast<int32_t>(ulInput))))
                    .m_lValue2);
    // The length is passed in bytes: 532 words make 2128.
    m_pcCore->vSendGainsToWallPanels(static_cast<uint32_t>(vecWords.size() * 4),
                                     reinterpret_cast<const uint8_t*>(vecWords.data()));
}
