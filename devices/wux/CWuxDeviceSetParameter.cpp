// Channel edits of a Wux device: every change a control, the unit or a link makes to a channel block reaches the
// settings copy here, under the device mutex the dispatcher holds, and turns into the unit's message.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/wux/WuxCodes.h"
#include "panels/wux/CWuxControlPanel.h"

#include <algorithm>

namespace
{
// Limiter parameters the couplings touch.
constexpr int32_t LIMITER_FREQUENCY = 0;
constexpr int32_t LIMITER_DUAL_BAND = 12;
constexpr int32_t LIMITER_SECOND_FREQUENCY = 14;
// Sources of a type are numbered 0 to 7; vResetSourceBeyondType treats 8 and above as out of
// range.
constexpr int32_t SOURCES_OF_A_TYPE = 8;
// Modes from 2 upwards are tied to a crossover layout; a matrix gain edit outside the wizard drops
// them back to ROUTING_MODE_FREE.
constexpr uint8_t FIRST_CROSSOVER_ROUTING_MODE = 2;
constexpr uint8_t ROUTING_MODE_FREE = 1;
constexpr uint32_t CHANNEL_NAMES_TABLE_BYTES = 104;
constexpr uint32_t CHANNEL_NAMES_TIMEOUT_MS = 50;
// Four header words and 80 values. The header announces the 80 while loops in vSendGainsReport
// produce the values, so these constants and the channel and mixer counts must change together.
constexpr uint32_t GAINS_REPORT_WORDS = 84;
constexpr uint32_t GAINS_REPORT_VALUES = 80;

// The edit and view bits of the restriction word that guard a channel edit; 0 when none does.
uint32_t ulGuardBits(bool bInput, int32_t lObject, int32_t lParameter)
{
    switch (lObject)
    {
    case CWuxDevice::OBJECT_GAIN:
        if (lParameter == WuxCodes::GAIN_LEVEL)
            return bInput ? 0x3 : 0x3000;
        if (lParameter == WuxCodes::GAIN_MUTE)
            return bInput ? 0x3 : 0x3000000;
        if (lParameter == WuxCodes::GAIN_POLARITY)
            return bInput ? 0x400000 : 0x800000;
        return 0;
    case CWuxDevice::OBJECT_MATRIX_GAIN:
        return 0xC00;
    case CWuxDevice::OBJECT_DELAY:
        return bInput ? 0xC0 : 0xC0000;
    case CWuxDevice::OBJECT_EQ:
        return bInput ? 0xC : 0xC000;
    case CWuxDevice::OBJECT_COMPRESSOR:
        return 0x300;
    case CWuxDevice::OBJECT_DEQ:
        return 0x30;
    case CWuxDevice::OBJECT_LIMITER:
        return 0x300000;
    // Objects without bits here, such as source selects and meters, are never refused by
    // bIsRestricted.
    default:
        return 0;
    }
}

CControlMessage cCopyOn(const CControlMessage& cMessage, uint32_t ulChannel)
{
    CControlMessage cCopy = cMessage;
    cCopy.m_lChannel = static_cast<int32_t>(ulChannel);
    return cCopy;
}

int32_t lValueOf(const CControlMessage& cAnswer)
{
    // A gain message carries its number in m_lValue2 and the other kinds in m_lValue; reading the
    // wrong field would lose the value.
    return cAnswer.m_lValueKind == VALUE_GAIN ? cAnswer.m_lValue2 : cAnswer.m_lValue;
}
} // namespace

bool CWuxDevice::bIsRestricted(const CControlMessage& cMessage, bool bUser)
{
    // Only a user's edit can be refused, and only while the unit is locked in restricted mode;
    // changes from the unit or from couplings pass.
    if (!bUser || !bIsLocked() || (m_cDeviceInfo.usLockMode & WuxDeviceInfo::LOCK_MODE_RESTRICTED) == 0)
        return false;
    const bool bInput = cMessage.m_lChannel < static_cast<int32_t>(WuxProcObjs::NUM_INPUTS);
    // With restriction flags of 0x1000, an output level edit is refused because 0x3000 shares that
    // bit, while an input level edit, guarded by 0x3, goes through.
    return (ulGuardBits(bInput, cMessage.m_lObject, cMessage.m_lParameter) & m_cDeviceInfo.ulRestrictionFlags) != 0;
}

std::vector<uint32_t> CWuxDevice::vecModuleOutputs(uint32_t ulOutput) const
{
    // An output that no module lists falls back to the first module, so the result may not contain
    // the output that was asked for.
    const ModuleInfo* pcModule = &m_acModules[0];
    for (const ModuleInfo& cModule : m_acModules)
        if (std::find(cModule.m_aucChannelOutputs.begin(), cModule.m_aucChannelOutputs.end(), ulOutput) !=
            cModule.m_aucChannelOutputs.end())
        {
            pcModule = &cModule;
            break;
        }
    std::vector<uint32_t> vecOutputs;
    // The channel count is capped at the array's size, so a larger number in the module's record
    // cannot lead the loop past its end.
    const uint32_t ulCount = std::min<uint32_t>(pcModule->m_ulNumChannels, ModuleInfo::MAX_CHANNELS);
    for (uint32_t ulEntry = 0; ulEntry < ulCount; ++ulEntry)
        if (pcModule->m_aucChannelOutputs[ulEntry] < WuxProcObjs::NUM_OUTPUTS)
            vecOutputs.push_back(pcModule->m_aucChannelOutputs[ulEntry]);
    return vecOutputs;
}

void CWuxDevice::vSetParameter(const CControlMessage& cMessage, bool bUser, bool bExempt)
{
    // Device and module commands use special channel numbers, so they have to branch off before
    // the range test below, which lets only the unit's real channels through.
    if (cMessage.m_lChannel == DEVICE_LEVEL_CHANNEL)
    {
        vRunCommand(cMessage, bUser);
        return;
    }
    if (cMessage.m_lChannel == MODULE_LEVEL_CHANNEL)
    {
        vSetModuleParameter(cMessage, bUser, bExempt);
        return;
    }
    if (cMessage.m_lChannel < 0 || cMessage.m_lChannel >= static_cast<int32_t>(ulGetNumChannels()))
        return;
    // Limits return without vFinishEdit, so this path neither marks the preset as modified nor
    // queues a message from here.
    if (cMessage.m_lObject >= OBJECT_FIRST_LIMITS && cMessage.m_lObject <= OBJECT_LAST_LIMITS)
    {
        vSetLimitsParameter(cMessage);
        return;
    }
    std::unique_ptr<CCommsMessage> pcMessage;
    if (cMessage.m_lObject == OBJECT_CHANNEL_COMMAND)
        vRunChannelCommand(cMessage);
    else if (cMessage.m_lObject == OBJECT_EQ)
        pcMessage = pcSetEQParameter(cMessage, bUser);
    else
    {
        // The coupling runs before the edit is stored, so vCoupleLimiter still reads the old
        // settings and has to take the new value from the message.
        if (cMessage.m_lObject == OBJECT_LIMITER)
            vCoupleLimiter(cMessage, bUser);
        if (!bIsRestricted(cMessage, bUser))
            pcMessage = pcSetBlockParameter(cMessage, bUser);
    }
    vFinishEdit(cMessage, std::move(pcMessage), bUser, bExempt);
}

void CWuxDevice::vFinishEdit(const CControlMessage& cMessage, std::unique_ptr<CCommsMessage> pcMessage, bool bUser,
                             bool bExempt)
{
    const int32_t lObject = cMessage.m_lObject;
    const bool bMute = lObject == OBJECT_GAIN && cMessage.m_lParameter == WuxCodes::GAIN_MUTE;
    // This relies on the meter objects being numbered without gaps from the level meter to the
    // compressor meter; an object numbered between them would also stop marking the preset.
    const bool bMeter = lObject >= OBJECT_LEVEL_METER && lObject <= OBJECT_COMPRESSOR_METER;
    // Mutes and meter readings do not count as changes to the preset, and m_bSuspendPresetModified
    // holds the mark back for every other edit too.
    if (cMessage.m_lChannel >= 0 && !bMute && !bMeter && !m_bSuspendPresetModified)
        vSetPresetModified(1);
    vQueueEditMessage(std::move(pcMessage), bUser, bExempt);
}

std::unique_ptr<CCommsMessage> CWuxDevice::pcSetBlockParameter(const CControlMessage& cMessage, bool bUser)
{
    const auto ulChannel = static_cast<uint32_t>(cMessage.m_lChannel);
    const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
    // Exactly one of the two pointers is set, so each case must test bInput before using either.
    // Channel 10, with eight inputs, is output 2.
    WuxInputProcObjs* pcInput = bInput ? &m_cProcObjs.m_acInputs[ulChannel] : nullptr;
    WuxOutputProcObjs* pcOutput = bInput ? nullptr : &m_cProcObjs.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS];
    // A negative index becomes a very large unsigned number, so the single upper-bound tests below
    // reject it as well.
    const auto ulIndex = static_cast<uint32_t>(cMessage.m_lIndex);
    switch (cMessage.m_lObject)
    {
    case OBJECT_GAIN:
    {
        std::unique_ptr<CCommsMessage> pcMessage =
            (bInput ? pcInput->m_cGain : pcOutput->m_cGain).pcSetParameter(cMessage, true);
        // The report reads the gains back through cGetParameter, so it has to follow the set
        // above; sent earlier, it would carry the old level.
        if (bUser && cMessage.m_lParameter == WuxCodes::GAIN_LEVEL)
            vSendGainsReport();
        return pcMessage;
    }
    case OBJECT_MATRIX_GAIN:
        return pcSetMatrixGain(cMessage, bUser);
    case OBJECT_DELAY:
        return (bInput ? pcInput->m_cDelay : pcOutput->m_cDelay).pcSetParameter(cMessage, true);
    case OBJECT_COMPRESSOR:
        return bInput ? pcInput->m_cCompressor.pcSetParameter(cMessage, true) : nullptr;
    case OBJECT_DEQ:
        if (!bInput || ulIndex >= WuxInputProcObjs::DEQ_BANDS)
            return nullptr;
        return pcInput->m_acDEQ[ulIndex].pcSetParameter(cMessage, true);
    case OBJECT_LEVEL_METER:
        return (bInput ? pcInput->m_cLevelMeter : pcOutput->m_cLevelMeter).pcSetParameter(cMessage, true);
    case OBJECT_LIMITER_METER:
        return bInput ? nullptr : pcOutput->m_cLimiterMeter.pcSetParameter(cMessage, true);
    case OBJECT_DEQ_METER:
        if (!bInput || ulIndex >= WuxInputProcObjs::DEQ_BANDS)
            return nullptr;
        return pcInput->m_acDEQMeter[ulIndex].pcSetParameter(cMessage, true);
    case OBJECT_COMPRESSOR_METER:
        return bInput ? pcInput->m_cCompressorMeter.pcSetParameter(cMessage, true) : nullptr;
    case OBJECT_LIMITER:
    {
        if (bInput)
            return nullptr;
        std::unique_ptr<CCommsMessage> pcMessage = pcOutput->m_cLimiter.pcSetParameter(cMessage, true);
        // Changing the dual-band switch brings the open panel to the output page and repaints it,
        // whichever way the switch went.
        if (cMessage.m_lParameter == LIMITER_DUAL_BAND)
        {
            vRunOnPanel([](CWuxControlPanel& cPanel) { cPanel.vSetPage(CWuxControlPanel::PAGE_OUTPUT_PROC); });
            m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
        }
        return pcMessage;
    }
    case OBJECT_SOURCE_SELECT:
        if (ulIndex >= WuxInputProcObjs::NUM_MIXER_INPUTS)
            return nullptr;
        if (bInput)
        {
            CSourceSelectObj& cSelect = pcInput->m_acSourceSelect[ulIndex];
            std::unique_ptr<CCommsMessage> pcMessage = cSelect.pcSetParameter(cMessage, true);
            if (cMessage.m_lParameter == WuxCodes::SELECT_SOURCE_TYPE)
            {
                // The new type is stored first, then a source number that does not fit is reset,
                // and last the panel's list is filled for the new type.
                vResetSourceBeyondType(cSelect);
                vRefillSourceChannels(cMessage.m_lChannel, cMessage.m_lIndex, cMessage.m_lValue);
            }
            return pcMessage;
        }
        // An output's source belongs to its whole module. vSetAcrossModule queues a message for
        // each member itself, so there is none to return.
        vSetAcrossModule(cMessage, bUser);
        return nullptr;
    default:
        return nullptr;
    }
}

void CWuxDevice::vRefillSourceChannels(int32_t lChannel, int32_t lSource, int32_t lType)
{
    vRunOnPanel(
        [lChannel, lSource, lType](CWuxControlPanel& cPanel)
        {
            const auto ulChannel = static_cast<uint32_t>(lChannel);
            cPanel.vFillSourceChannelList(ulChannel, static_cast<uint32_t>(lSource), lType);
            // The System page's boxes: group 5 the inputs' selects, group 6 the outputs'.
            const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
            cPanel.vSetSourceTypeColour(bInput ? 5 : 6, bInput ? ulChannel : ulChannel - WuxProcObjs::NUM_INPUTS,
                                        static_cast<uint32_t>(lSource), lType);
        });
}

void CWuxDevice::vResetSourceBeyondType(CSourceSelectObj& cSelect)
{
    CControlMessage cQuery;
    cQuery.m_lParameter = WuxCodes::SELECT_SOURCE;
    // A stored source of 7 stays, while 11 is reset. The set below discards whatever message it
    // returns, so the reset changes the settings copy without queueing anything from here.
    if (cSelect.cGetParameter(cQuery).m_lValue < SOURCES_OF_A_TYPE)
        return;
    CControlMessage cReset;
    cReset.m_lParameter = WuxCodes::SELECT_SOURCE;
    cSelect.pcSetParameter(cReset, false);
}

std::unique_ptr<CCommsMessage> CWuxDevice::pcSetMatrixGain(const CControlMessage& cMessage, bool bUser)
{
    // A matrix gain changed outside the wizard or a routing update no longer fits the chosen
    // crossover layout, so the mode becomes free. The channel names message follows because it
    // also carries the routing mode.
    if (m_cMemoryInfo.ucRoutingMode >= FIRST_CROSSOVER_ROUTING_MODE && !m_bRoutingWizardActive && !m_bRoutingUpdate)
    {
        m_cMemoryInfo.ucRoutingMode = ROUTING_MODE_FREE;
        vSendChannelNames();
        vRefreshPanel();
    }
    const auto ulChannel = static_cast<uint32_t>(cMessage.m_lChannel);
    const auto ulSubIndex = static_cast<uint32_t>(cMessage.m_lSubIndex);
    if (ulSubIndex >= WuxInputProcObjs::NUM_MIXER_INPUTS)
        return nullptr;
    std::unique_ptr<CCommsMessage> pcMessage;
    // An input's mixer gain is its own and gives one message to return. For an output, only level
    // and mute are taken, and they go to every output of its module; its other matrix parameters
    // are ignored.
    if (ulChannel < WuxProcObjs::NUM_INPUTS)
        pcMessage = m_cProcObjs.m_acInputs[ulChannel].m_acMixerGain[ulSubIndex].pcSetParameter(cMessage, true);
    else if (cMessage.m_lParameter == WuxCodes::GAIN_LEVEL || cMessage.m_lParameter == WuxCodes::GAIN_MUTE)
        vSetAcrossModule(cMessage, bUser);
    if (bUser && cMessage.m_lParameter == WuxCodes::GAIN_LEVEL)
        vSendGainsReport();
    return pcMessage;
}

void CWuxDevice::vSetAcrossModule(const CControlMessage& cMessage, bool bUser)
{
    // The channel must be an output, or this subtraction wraps round. The callers have also
    // range-checked m_lIndex for a source and m_lSubIndex for a gain, which are used below without
    // another test.
    const uint32_t ulOutput = static_cast<uint32_t>(cMessage.m_lChannel) - WuxProcObjs::NUM_INPUTS;
    const bool bSource = cMessage.m_lObject == OBJECT_SOURCE_SELECT;
    for (const uint32_t ulMember : vecModuleOutputs(ulOutput))
    {
        CControlMessage cCopy = cCopyOn(cMessage, WuxProcObjs::NUM_INPUTS + ulMember);
        WuxOutputProcObjs& cOutput = m_cProcObjs.m_acOutputs[ulMember];
        std::unique_ptr<CCommsMessage> pcMessage;
        if (bSource)
        {
            cCopy.m_lSubIndex = 0;
            cCopy.m_lValue2 = 0;
            CSourceSelectObj& cSelect = cOutput.m_acSourceSelect[static_cast<size_t>(cMessage.m_lIndex)];
            pcMessage = cSelect.pcSetParameter(cCopy, true);
            if (cMessage.m_lParameter == WuxCodes::SELECT_SOURCE_TYPE)
            {
                vResetSourceBeyondType(cSelect);
                vRefillSourceChannels(cCopy.m_lChannel, cMessage.m_lIndex, cMessage.m_lValue);
            }
        }
        else
            pcMessage = cOutput.m_acMixerGain[static_cast<size_t>(cMessage.m_lSubIndex)].pcSetParameter(cCopy, true);
        std::vector<CXPRect> vecRects;
        // Each member's controls are refreshed here, since the edit itself names only one channel
        // of the module.
        m_pcCore->vUpdateOpenPanelsForParameter(cCopy, vecRects, nullptr);
        // The settings copy and the panels have already changed at this point; a change that is
        // not the user's, or one made offline, just sends nothing to the unit.
        if (pcMessage && bUser && m_pcCore->bIsOnline())
        {
            pcMessage->m_bNoRepeatCheck = true;
            vAddCommsMessage(std::move(pcMessage));
        }
    }
}

// While the limiter's automatic mode is on, its second frequency follows the first in dual-band
// mode and is 0 otherwise. Turning the mode on also copies the output's high-pass frequency into
// the limiter.
void CWuxDevice::vCoupleLimiter(const CControlMessage& cMessage, bool bUser)
{
    const int32_t lParameter = cMessage.m_lParameter;
    if (cMessage.m_lChannel < static_cast<int32_t>(WuxProcObjs::NUM_INPUTS) ||
        (lParameter != LIMITER_FREQUENCY && lParameter != LIMITER_DUAL_BAND && lParameter != WuxCodes::LIMITER_AUTO))
        return;
    auto fnLimiter = [this, &cMessage](int32_t lLimiterParameter)
    {
        CControlMessage cQuery = cMessage;
        cQuery.m_lParameter = lLimiterParameter;
        return cGetParameter(cQuery);
    };
    // The change goes through the core's control message path like any other edit. The second
    // frequency is not a parameter this method reacts to, so setting it does not start another
    // round of coupling.
    auto fnSet = [this, &cMessage](int32_t lLimiterParameter, int32_t lKind, int32_t lValue, bool bAsUser)
    {
        CControlMessage cChange = cMessage;
        cChange.m_lParameter = lLimiterParameter;
        cChange.m_lValueKind = lKind;
        // The number is put in the field its kind uses, the counterpart of lValueOf, and the other
        // field is cleared so that no value from the original edit is left in it.
        cChange.m_lValue = lKind == VALUE_GAIN ? 0 : lValue;
        cChange.m_lValue2 = lKind == VALUE_GAIN ? lValue : 0;
        std::vector<CXPRect> vecRects;
        m_pcCore->vHandleControlMessage(cChange, vecRects, nullptr, bAsUser, false, true);
    };
    const CControlMessage cFrequency = fnLimiter(LIMITER_FREQUENCY);
    if (lParameter == WuxCodes::LIMITER_AUTO)
    {
        // Switching the automatic mode off leaves the derived frequencies as they stand; only
        // switching it on computes them.
        if (cMessage.m_lValue != 1)
            return;
        const auto ulOutput = static_cast<uint32_t>(cMessage.m_lChannel) - WuxProcObjs::NUM_INPUTS;
        // The high-pass filter sits right after the output's EQ bands, so the band count is its
        // index: with bands 0 to 9 it is at index 10.
        const int32_t lHighPass = static_cast<int32_t>(ulGetOutputEQBandCount(ulOutput));
        CControlMessage cQuery = cMessage;
        cQuery.m_lObject = OBJECT_EQ;
        cQuery.m_lIndex = lHighPass;
        cQuery.m_lParameter = WuxCodes::FILTER_BYPASS;
        const bool bBypassed = cGetParameter(cQuery).m_lValue == 1;
        cQuery.m_lParameter = WuxCodes::FILTER_FREQUENCY;
        // A bypassed high-pass filter counts as frequency 0. These settings are made as the
        // program's changes, not the user's, so bIsRestricted lets them pass.
        fnSet(WuxCodes::LIMITER_HIGH_PASS_FREQUENCY, VALUE_FREQUENCY, bBypassed ? 0 : cGetParameter(cQuery).m_lValue,
              false);
        fnSet(LIMITER_SECOND_FREQUENCY, cFrequency.m_lValueKind,
              fnLimiter(LIMITER_DUAL_BAND).m_lValue == 1 ? lValueOf(cFrequency) : 0, false);
        return;
    }
    if (fnLimiter(WuxCodes::LIMITER_AUTO).m_lValue != 1)
        return;
    // Whichever parameter is being edited comes from the message, because the stored one is still
    // old. In dual-band mode, a change from 1000 to 2000 must write 2000 to the second frequency;
    // the stored value would give 1000.
    const int32_t lDualBand =
        lParameter == LIMITER_DUAL_BAND ? cMessage.m_lValue : fnLimiter(LIMITER_DUAL_BAND).m_lValue;
    const int32_t lFrequency = lParameter == LIMITER_FREQUENCY ? lValueOf(cMessage) : lValueOf(cFrequency);
    fnSet(LIMITER_SECOND_FREQUENCY, cFrequency.m_lValueKind, lDualBand == 1 ? lFrequency : 0, bUser);
}

void CWuxDevice::vSendChannelNames()
{
    // The payload is 109 bytes: a four-byte length, 104 bytes of names and the routing mode. The
    // length says 105, as it does not count itself.
    std::vector<uint8_t> vecPayload(4 + CHANNEL_NAMES_TABLE_BYTES + 1, 0);
    const uint32_t ulLength = CHANNEL_NAMES_TABLE_BYTES + 1;
    std::memcpy(vecPayload.data(), &ulLength, 4);
    std::memcpy(vecPayload.data() + 4, m_cMemoryInfo.ucChannelNames, CHANNEL_NAMES_TABLE_BYTES);
    vecPayload.back() = m_cMemoryInfo.ucRoutingMode;
    vQueueDeviceMessage(SET_CHANNEL_NAMES, vecPayload, CHANNEL_NAMES_TIMEOUT_MS, false);
}

void CWuxDevice::vSendGainsReport()
{
    std::vector<uint32_t> aulWords;
    aulWords.reserve(GAINS_REPORT_WORDS);
    aulWords.push_back(m_ulDeviceType);
    // The address is packed with its first byte lowest: bytes 1 to 6 give 0x04030201 and then
    // 0x00000605.
    aulWords.push_back(static_cast<uint32_t>(m_cMACAddress[0]) | static_cast<uint32_t>(m_cMACAddress[1]) << 8 |
                       static_cast<uint32_t>(m_cMACAddress[2]) << 16 | static_cast<uint32_t>(m_cMACAddress[3]) << 24);
    aulWords.push_back(static_cast<uint32_t>(m_cMACAddress[4]) | static_cast<uint32_t>(m_cMACAddress[5]) << 8);
    aulWords.push_back(GAINS_REPORT_VALUES);
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    // The channel levels come first, in channel order. They are read from m_lValue2, where gains
    // are kept, and a negative gain keeps its bit pattern in the unsigned word.
    for (int32_t lChannel = 0; lChannel < static_cast<int32_t>(MAX_CHANNELS); ++lChannel)
        aulWords.push_back(static_cast<uint32_t>(
            cGetParameter(CControlMessage(CControlBinding(lDevice, lChannel, OBJECT_GAIN, WuxCodes::GAIN_LEVEL, 0, 0)))
                .m_lValue2));
    // The matrix follows output by output, with the mixer inputs as the inner loop; swapping the
    // loops would keep the size but put the values in the wrong places for the receiver.
    for (int32_t lOutput = 0; lOutput < static_cast<int32_t>(WuxProcObjs::NUM_OUTPUTS); ++lOutput)
        for (int32_t lInput = 0; lInput < static_cast<int32_t>(WuxOutputProcObjs::NUM_MIXER_INPUTS); ++lInput)
            aulWords.push_back(static_cast<uint32_t>(
                cGetParameter(
                    CControlMessage(CControlBinding(lDevice, static_cast<int32_t>(WuxProcObjs::NUM_INPUTS) + lOutput,
                                                    OBJECT_MATRIX_GAIN, WuxCodes::GAIN_LEVEL, 0, lInput)))
                    .m_lValue2));
    std::vector<uint8_t> vecReport(aulWords.size() * 4);
    std::memcpy(vecReport.data(), aulWords.data(), vecReport.size());
    m_pcCore->vSendGainsToWallPanels(static_cast<uint32_t>(vecReport.size()), vecReport.data());
}
