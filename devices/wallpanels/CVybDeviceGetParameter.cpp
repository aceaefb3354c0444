// What the Vyb editor shows: every control's value, read from the panel's settings held here.
#include "devices/wallpanels/CVybDevice.h"

#include "devices/wallpanels/VybTexts.h"
#include "devices/wallpanels/WallPanelEditorCommands.h"
#include "panels/wallpanels/CVybControlPanel.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/format.hpp>

namespace
{
// The query is copied so that the answer keeps its channel, parameter and indices, and only kind,
// values and text are replaced. A gain travels in m_lValue2 with m_lValue at 0, every other kind
// the other way round: a VALUE_GAIN of -20 gives m_lValue 0 and m_lValue2 -20.
CControlMessage cAnswer(const CControlMessage& cQuery, int32_t lKind, int32_t lValue)
{
    CControlMessage cResult(cQuery);
    cResult.m_lValueKind = lKind;
    cResult.m_lValue = lKind == VALUE_GAIN ? 0 : lValue;
    cResult.m_lValue2 = lKind == VALUE_GAIN ? lValue : 0;
    // The copy brought the query's own text along, which must not go back with a numeric answer.
    cResult.m_strText = CXPString();
    return cResult;
}

CControlMessage cText(const CControlMessage& cQuery, const std::string& strText)
{
    CControlMessage cResult;
    cResult.vSetText(cQuery, CXPString(strText));
    return cResult;
}

int32_t lAddressValue(const IPv4Address& cAddress)
{
    return static_cast<int32_t>((uint32_t{cAddress[0]} << 24) | (uint32_t{cAddress[1]} << 16) |
                                (uint32_t{cAddress[2]} << 8) | cAddress[3]);
}

// The stored length, not a terminator, decides where the command ends, so zero bytes inside it
// survive. Format 1 gives text in which a carriage return shows as the two characters \r and a
// line feed as \n. Any other format gives hex pairs: the bytes 0x0D 0x41 become "0D 41 " with a
// trailing blank.
std::string strCommandText(const CIPCommandInfo& cCommand)
{
    const auto* pchBytes = reinterpret_cast<const char*>(cCommand.m_achCommand.data());
    const std::string strCommand(pchBytes, static_cast<size_t>(cCommand.m_lCommandLength));
    if (cCommand.m_lFormat == 1)
    {
        std::string strText = strCommand;
        boost::algorithm::replace_all(strText, "\r", "\\r");
        boost::algorithm::replace_all(strText, "\n", "\\n");
        return strText;
    }
    std::string strText;
    // The step through uint8_t matters where char is signed: 0xFF would otherwise widen to -1 and
    // print as FFFFFFFF. The int is needed because boost::format prints a char as a character.
    for (const char chByte : strCommand)
        strText += (boost::format("%02X ") % static_cast<int>(static_cast<uint8_t>(chByte))).str();
    return strText;
}

// The answer for whatever has no value: another channel, an index out of range, or a code the
// selected pane does not know. Unlike the results of cAnswer it carries nothing over from the
// query.
const CControlMessage ZERO_ANSWER;
} // namespace

// The lookup runs in stages: network codes, weekday codes, codes of the device as a whole, then
// codes that mean something only for the type of the selected pane. The first stage that knows a
// code answers it, so a number added to an early stage hides the same number in a later one.
CControlMessage CVybDevice::cGetParameter(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel != CControlBinding::CHANNEL_DEVICE)
        return ZERO_ANSWER;
    // Held until the answer has been built, because the pane pointers and the timed preset
    // reference below point straight into the device's own data.
    CDeviceLock cLock(m_cMutex);
    if (std::optional<CControlMessage> oNetwork = oWallPanelNetworkValue(*this, NETWORK_CODES, cQuery))
        return *oNetwork;
    const int32_t lCode = cQuery.m_lParameter;
    // As unsigned, a negative index becomes huge (-1 turns into 4294967295), so the single upper
    // bound checks below reject it too.
    const auto ulIndex = static_cast<uint32_t>(cQuery.m_lIndex);
    const uint8_t* pchInfo = m_cDeviceInfo.pchGetBytes();
    // The clamp keeps the reference inside the array even when the selection lies beyond it. The
    // weekday, hour and minute codes all read this preset.
    const CVybTimedPresetRecallItemData& cTimed =
        m_acTimedPresets[std::min(m_ulSelectedTimedPreset, NUM_TIMED_PRESETS - 1)];
    if (lCode >= FIRST_DAY_CODE && lCode <= LAST_DAY_CODE)
        return cAnswer(cQuery, VALUE_FLAG,
                       cTimed.bIsScheduledOn(static_cast<uint32_t>(lCode - FIRST_DAY_CODE)) ? 1 : 0);
    switch (lCode)
    {
    case 0:
        return cText(cQuery, m_strName.strGetString());
    case 1:
        return cAnswer(cQuery, VALUE_FLAG, 0);
    case 9:
        return cAnswer(cQuery, VALUE_MULTIPLE, m_lSelectedPage);
    case 10:
        return cAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(ulGetNumPages()));
    case 11:
        if (const CVybItemData* pcPane = pcGetPane(ulIndex))
            return cText(cQuery, pcPane->m_strName);
        return ZERO_ANSWER;
    case 28:
        return cAnswer(cQuery, VALUE_INTEGER,
                       static_cast<int32_t>(m_cDeviceInfo.ulGetWord(VybDeviceInfo::SCREENSAVER_TIMEOUT)));
    case 29:
        return cAnswer(cQuery, VALUE_INTEGER,
                       static_cast<int32_t>(m_cDeviceInfo.ulGetWord(VybDeviceInfo::DISPLAY_OFF_TIMEOUT)));
    case 101:
        return cAnswer(cQuery, VALUE_INTEGER, pchInfo[VybDeviceInfo::BEZEL_OFF_TIMEOUT]);
    case 58:
    case 59:
    case 60:
    {
        // Three exclusive buttons share one stored word: 59 stands for 0, 58 for 1 and 60 for 2.
        // With 1 stored, code 58 answers 1 and the other two answer 0.
        const uint32_t ulOrientation = m_cDeviceInfo.ulGetWord(VybDeviceInfo::ORIENTATION);
        return cAnswer(cQuery, VALUE_FLAG, ulOrientation == (lCode == 59 ? 0u : lCode == 58 ? 1u : 2u) ? 1 : 0);
    }
    case 72:
        return cAnswer(cQuery, VALUE_FLAG, pchInfo[VybDeviceInfo::BEZEL_FOLLOWS_PANE]);
    case 99:
        return cAnswer(cQuery, VALUE_FLAG, pchInfo[VybDeviceInfo::DAYLIGHT_SAVING]);
    case 100:
        return cAnswer(cQuery, VALUE_MULTIPLE, pchInfo[VybDeviceInfo::DAYLIGHT_SAVING_REGION]);
    case 70:
    case 74:
        return cAnswer(cQuery, VALUE_FLAG, 1);
    // These codes are also the page numbers of the control panel, so a page button is lit when its
    // own code equals the current page.
    case CVybControlPanel::PAGE_PANES:
    case CVybControlPanel::PAGE_TIMED_PRESETS:
    case CVybControlPanel::PAGE_SETTINGS:
        return cAnswer(cQuery, VALUE_FLAG,
                       m_pcControlPanel->ulGetCurrentPage() == static_cast<uint32_t>(lCode) ? 1 : 0);
    case 55:
        return cAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulSelectedUser));
    case 56:
        return cAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(ulGetNumUsers()));
    case 62:
        // The sub-index becomes a shift count below, so it is checked at both ends first. User n
        // has bit 8 + n of the page word: with the word 0x0400, sub-index 2 reads bit 10 and
        // answers 1.
        if (ulIndex >= MAX_PAGES || cQuery.m_lSubIndex < 0 || cQuery.m_lSubIndex >= static_cast<int32_t>(MAX_USERS))
            return ZERO_ANSWER;
        return cAnswer(cQuery, VALUE_FLAG, (m_aulPageTable[ulIndex] >> (8 + cQuery.m_lSubIndex)) & 1);
    case 82:
        return cAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulSelectedTimedPreset));
    case 84:
    case 85:
        if (ulIndex >= NUM_TIMED_PRESETS)
            return ZERO_ANSWER;
        return lCode == 84 ? cAnswer(cQuery, VALUE_FLAG, m_acTimedPresets[ulIndex].m_ucScheduleFlags & 1)
                           : cText(cQuery, m_acTimedPresets[ulIndex].m_strName);
    case 86:
        return cAnswer(cQuery, VALUE_MULTIPLE, NUM_TIMED_PRESETS);
    case 90:
        return cAnswer(cQuery, VALUE_TWO_DIGIT, cTimed.m_ucHour);
    case 91:
        return cAnswer(cQuery, VALUE_TWO_DIGIT, cTimed.m_ucMinute);
    case 89:
        return cAnswer(cQuery, VALUE_INTEGER, static_cast<int32_t>(m_ulClockFrequency));
    default:
        break;
    }
    // Codes the switch did not answer depend on the selected pane. With none selected the pointer
    // is null, each dynamic_cast of it gives null as well, and control drops through to the zero
    // answer at the end.
    const CVybItemData* pcPane = pcGetSelectedPane();
    if (const auto* pcGain = dynamic_cast<const CVybGainChangeItemData*>(pcPane))
    {
        const CGainChangeSettings& cSettings = pcGain->m_cSettings;
        switch (lCode)
        {
        case 20:
            return cAnswer(cQuery, VALUE_GAIN, cSettings.m_lMaximum);
        case 21:
            return cAnswer(cQuery, VALUE_GAIN, cSettings.m_lMinimum);
        case 31:
            return cAnswer(cQuery, VALUE_GAIN, cSettings.m_lDisplayOffset);
        case 32:
            // A stored increment of 0 is shown as 10; other values are shown as they are.
            return cAnswer(cQuery, VALUE_MULTIPLE, cSettings.m_lIncrement == 0 ? 10 : cSettings.m_lIncrement);
        case 33:
        case 34:
            // Code 33 reads bit 0 and code 34 bit 1, so flags of 2 answer 0 and 1.
            return cAnswer(cQuery, VALUE_FLAG, (cSettings.m_lFlags >> (lCode - 33)) & 1);
        default:
            return ZERO_ANSWER;
        }
    }
    if (const auto* pcRouting = dynamic_cast<const CVybRoutingChangeItemData*>(pcPane))
    {
        const CMuteTarget* pcMute = pcListEntry(pcRouting->m_vMutes, cQuery.m_lIndex);
        return lCode == 26 && pcMute != nullptr ? cAnswer(cQuery, VALUE_FLAG, pcMute->m_lState) : ZERO_ANSWER;
    }
    // An empty state list has no selected state to report, so it gets the zero answer even for
    // code 44.
    if (const auto* pcSource = dynamic_cast<const CVybSourceSelectItemData*>(pcPane))
        return lCode == 44 && !pcSource->m_vStates.empty()
                   ? cAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulSelectedState))
                   : ZERO_ANSWER;
    if (const auto* pcCommands = dynamic_cast<const CVybIPCommandItemData*>(pcPane))
    {
        // For this pane type the index picks one of its commands, and it must be checked before
        // any of the codes below reads the entry.
        if (ulIndex >= pcCommands->m_acCommands.size())
            return ZERO_ANSWER;
        const CIPCommandInfo& cCommand = pcCommands->m_acCommands[ulIndex];
        switch (lCode)
        {
        case 64:
            return cAnswer(cQuery, VALUE_FLAG, cCommand.m_ucEnabled);
        case 65:
            return cAnswer(cQuery, VALUE_MULTIPLE, cCommand.m_lFormat);
        case 66:
            return cAnswer(cQuery, VALUE_IP_ADDRESS, static_cast<int32_t>(cCommand.m_ulIPAddress));
        case 67:
            return cAnswer(cQuery, VALUE_INTEGER, cCommand.m_lPort);
        case 73:
            return cAnswer(cQuery, VALUE_MULTIPLE, cCommand.m_lProtocol);
        case 68:
            // Only formats 0 (hex) and 1 (text) have a readable form, so a command in another
            // format shows nothing.
            return cCommand.m_lFormat == 0 || cCommand.m_lFormat == 1 ? cText(cQuery, strCommandText(cCommand))
                                                                      : ZERO_ANSWER;
        case 69:
            // A name that fills its array has no terminator, and strnlen stops at the array's end
            // in that case.
            return cText(cQuery, std::string(cCommand.m_achName.data(),
                                             strnlen(cCommand.m_achName.data(), cCommand.m_achName.size())));
        default:
            return ZERO_ANSWER;
        }
    }
    if (const auto* pcVekGain = dynamic_cast<const CVybVekGainChangeItemData*>(pcPane))
    {
        // May be null. Codes 105 to 109 describe the whole pane and don't use it, so each case
        // that does need a channel tests it for itself.
        const CVekGainTarget* pcChannel = pcListEntry(pcVekGain->m_vChannels, cQuery.m_lIndex);
        switch (lCode)
        {
        case 105:
            return cAnswer(cQuery, VALUE_GAIN, pcVekGain->m_lDisplayOffset);
        case 106:
            return cAnswer(cQuery, VALUE_MULTIPLE, pcVekGain->m_lIncrement == 0 ? 10 : pcVekGain->m_lIncrement);
        case 107:
        case 108:
        case 109:
            // Codes 107, 108 and 109 read bits 0, 1 and 2 of the flags.
            return cAnswer(cQuery, VALUE_FLAG, (pcVekGain->m_lFlags >> (lCode - 107)) & 1);
        case 116:
            if (pcChannel == nullptr || (cQuery.m_lSubIndex != 0 && cQuery.m_lSubIndex != 1))
                return ZERO_ANSWER;
            return cText(cQuery, (cQuery.m_lSubIndex == 1 ? strFormatMAC(pcChannel->m_cMAC)
                                                          : strFormatVekIPv4(pcChannel->m_cIPAddress))
                                     .strGetString());
        case 119:
            // One flag per bit of the mask. The limit of 31 keeps the shift within the 32-bit
            // word, where a larger count would be undefined: for a mask of 0x80000001 sub-indices
            // 0 and 31 answer 1, the others 0.
            if (pcChannel == nullptr || cQuery.m_lSubIndex < 0 || cQuery.m_lSubIndex > 31)
                return ZERO_ANSWER;
            return cAnswer(cQuery, VALUE_FLAG,
                           (static_cast<uint32_t>(pcChannel->m_lChannelMask) >> cQuery.m_lSubIndex) & 1);
        case 120:
        {
            if (pcChannel == nullptr || cQuery.m_lSubIndex != 0)
                return ZERO_ANSWER;
            return cAnswer(cQuery, VALUE_IP_ADDRESS, lAddressValue(pcChannel->m_cIPAddress));
        }
        default:
            return ZERO_ANSWER;
        }
    }
    if (const auto* pcVekSource = dynamic_cast<const CVybVekSourceSelectItemData*>(pcPane))
    {
        if (pcVekSource->m_vStates.empty())
            return ZERO_ANSWER;
        if (lCode == 110)
            return cAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulSelectedVekState));
        // Code 110 has already reported the selection as it stands; from here on it is a
        // subscript, so it has to lie within this pane's states.
        if (m_ulSelectedVekState >= pcVekSource->m_vStates.size())
            return ZERO_ANSWER;
        const CVekSourceTarget* pcSource =
            pcListEntry(pcVekSource->m_vStates[m_ulSelectedVekState].m_vSources, cQuery.m_lIndex);
        if (pcSource == nullptr)
            return ZERO_ANSWER;
        if (lCode == 122 && cQuery.m_lSubIndex == 0)
            return cAnswer(cQuery, VALUE_IP_ADDRESS, lAddressValue(pcSource->m_cIPAddress));
        // This also catches code 122 with a sub-index other than 0.
        if (lCode != 121)
            return ZERO_ANSWER;
        // The sub-index is the column of the source list: IP address, MAC address, channel, input
        // name.
        switch (cQuery.m_lSubIndex)
        {
        case 0:
            return cText(cQuery, strFormatVekIPv4(pcSource->m_cIPAddress).strGetString());
        case 1:
            return cText(cQuery, strFormatMAC(pcSource->m_cMAC).strGetString());
        case 2:
            return cText(cQuery, std::to_string(pcSource->m_lChannel));
        case 3:
            return cText(cQuery, strVekInputName(pcSource->m_lInput));
        default:
            return ZERO_ANSWER;
        }
    }
    return ZERO_ANSWER;
}

// Decides whether a control can be used, not what it shows. Controls of other channels are
// refused, and a code no rule speaks about counts as enabled.
bool CVybDevice::bIsParameterEnabled(const CControlMessage& cBinding)
{
    if (cBinding.m_lChannel != CControlBinding::CHANNEL_DEVICE)
        return false;
    CDeviceLock cLock(m_cMutex);
    switch (cBinding.m_lParameter)
    {
    case 65:
    case 66:
    case 67:
    case 68:
    case 69:
    case 73:
    {
        const auto* pcCommands = dynamic_cast<const CVybIPCommandItemData*>(pcGetSelectedPane());
        // With no IP command pane selected, or an index that names no command, there is no flag to
        // go by and the control stays enabled.
        if (pcCommands == nullptr || cBinding.m_lIndex < 0 ||
            static_cast<size_t>(cBinding.m_lIndex) >= pcCommands->m_acCommands.size())
            return true;
        // The fields of a command follow the flag that code 64 shows for the same index. Code 64
        // itself is not in this group, so switching a command off does not disable its own switch
        // here.
        return pcCommands->m_acCommands[static_cast<size_t>(cBinding.m_lIndex)].m_ucEnabled != 0;
    }
    case 100:
        // The region matters only while the daylight saving flag, shown by code 99, is set.
        return m_cDeviceInfo.ucGetByte(VybDeviceInfo::DAYLIGHT_SAVING) != 0;
    default:
        return oWallPanelNetworkEnabled(*this, NETWORK_CODES, cBinding.m_lParameter).value_or(true);
    }
}
