// The Vyb editor's commands: each changes the panel's settings held here and sends the change to the panel.
#include "devices/wallpanels/CVybDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/RunAfterRelease.h"
#include "devices/wallpanels/VybDeviceDialogs.h"
#include "devices/wallpanels/VybTexts.h"
#include "devices/wallpanels/WallPanelEditorCommands.h"
#include "devices/wallpanels/WallPanelPin.h"
#include "panels/CBaseControlPanel.h"
#include "panels/wallpanels/CVybControlPanel.h"

#include <boost/algorithm/string/replace.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace
{
constexpr uint32_t MIN_CLOCK_FREQUENCY = 3275889;
constexpr uint32_t MAX_CLOCK_FREQUENCY = 3277696;
// Upper limit shared by the screensaver, display off and bezel off timeouts.
constexpr uint32_t MAX_TIMEOUT = 120;

// The first address byte is the highest: 0xC0A80105 becomes 192.168.1.5. The value goes through
// unsigned because an address whose first byte is 128 or more arrives as a negative number.
IPv4Address cAddressFromValue(int32_t lValue)
{
    const auto ulValue = static_cast<uint32_t>(lValue);
    return {static_cast<uint8_t>(ulValue >> 24), static_cast<uint8_t>(ulValue >> 16),
            static_cast<uint8_t>(ulValue >> 8), static_cast<uint8_t>(ulValue)};
}

// An IPv4 value (sub-index 0) or a MAC text (sub-index 1) names a Vek device by one of the two.
template <typename T> bool bSetVekAddress(T& tTarget, const CControlMessage& cMessage)
{
    if (cMessage.m_lSubIndex == 0)
    {
        // A real address drops the MAC, so the device is named by one of the two. Address 0 leaves
        // the MAC in place.
        if (cMessage.m_lValue != 0)
            tTarget.m_cMAC = {};
        tTarget.m_cIPAddress = cAddressFromValue(cMessage.m_lValue);
        return true;
    }
    if (cMessage.m_lSubIndex != 1)
        return false;
    const std::string strText = cMessage.m_strText.strGetString();
    // The IP address is given up only for a valid MAC text, so a mistyped one does not lose it.
    if (bIsValidMacText(strText))
        tTarget.m_cIPAddress = {};
    tTarget.m_cMAC = cReadMacText(strText);
    return true;
}

// Hex: two digits and one separator per byte, bad pairs skipped. ASCII: the two-character escapes of carriage
// return and line feed undone.
void vSetCommandText(CIPCommandInfo& cCommand, const std::string& strText)
{
    // The format already stored in the command decides how the text is read. Changing the format
    // later does not convert bytes that are already stored.
    std::vector<uint8_t> vecBytes;
    if (cCommand.m_lFormat == 1)
    {
        std::string strCommand = strText;
        // The four typed characters GO\r become the three bytes 47 4F 0D.
        boost::algorithm::replace_all(strCommand, "\\r", "\r");
        boost::algorithm::replace_all(strCommand, "\\n", "\n");
        vecBytes.assign(strCommand.begin(), strCommand.end());
    }
    else if (cCommand.m_lFormat == 0)
    {
        // The step of 3 skips the separator without checking what it is, and the bound lets the
        // last pair stand without one. "0D GG 0A" gives the two bytes 0D 0A: the bad pair leaves
        // no gap.
        for (size_t i = 0; i + 2 <= strText.size(); i += 3)
            if (std::isxdigit(static_cast<unsigned char>(strText[i])) &&
                std::isxdigit(static_cast<unsigned char>(strText[i + 1])))
                vecBytes.push_back(static_cast<uint8_t>(std::stoul(strText.substr(i, 2), nullptr, 16)));
    }
    else
        return;
    // Text longer than the buffer is cut. The buffer is zeroed before the copy so that no tail of
    // a longer earlier command remains, and the length counts only the bytes taken from the text.
    vecBytes.resize(std::min(vecBytes.size(), CIPCommandInfo::COMMAND_SIZE));
    std::fill(cCommand.m_achCommand.begin(), cCommand.m_achCommand.end(), 0);
    std::copy(vecBytes.begin(), vecBytes.end(), cCommand.m_achCommand.begin());
    cCommand.m_lCommandLength = static_cast<int32_t>(vecBytes.size());
}

// The list of a gain pane's targets, which a drag reorders.
constexpr int32_t GAINS_CHANGED_LIST = 16;

// lPosition is the row's place after the move. With A B C D, moving row 0 to position 2 first
// leaves B C D and then gives B C A D. A row or position outside the list changes nothing and
// returns false.
bool bMoveGain(std::vector<CGainTarget>& vGains, uint32_t ulRow, int32_t lPosition)
{
    if (ulRow >= vGains.size() || lPosition < 0 || static_cast<size_t>(lPosition) >= vGains.size())
        return false;
    // The copy is needed because erase destroys the entry before it is inserted again.
    const CGainTarget cMoved = vGains[ulRow];
    vGains.erase(vGains.begin() + ulRow);
    vGains.insert(vGains.begin() + lPosition, cMoved);
    return true;
}
} // namespace

// Works in two stages. The first switch runs before this method takes the lock and mostly hands
// over work that opens windows or asks other devices. The second stage takes the lock, edits the
// settings and queues the messages. Codes that neither stage knows go to vSetPaneParameter for the
// selected pane.
void CVybDevice::vSetParameter(const CControlMessage& cMessage, bool, bool)
{
    if (cMessage.m_lChannel != CControlBinding::CHANNEL_DEVICE)
        return;
    // What asks the user waits until the dispatcher has let the device go.
    switch (cMessage.m_lParameter)
    {
    case 1:
        vRunAfterReleaseAs(
            *this,
            [](CVybDevice& cVyb)
            {
                lRunVybFirmwareDialog(cVyb, cVyb.m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_VYB).m_strPath);
                vWallPanelFirmwareWindowClosed(cVyb, cVyb.bTakeFirmwareUploadSuccess(), CCore::FIRMWARE_VYB);
            });
        return;
    // The code is captured by value, since the message is only a reference and the function runs
    // after this call has ended.
    case 27:
    case 102:
        vRunAfterReleaseAs(*this,
                           [lCode = cMessage.m_lParameter](CVybDevice& cVyb)
                           {
                               bool bOnline = false;
                               {
                                   // The lock covers just the reading of the flag. It is released
                                   // before the message box or the file choice opens, so the
                                   // device is not held while the user decides.
                                   CDeviceLock cLock(cVyb.m_cMutex);
                                   bOnline = cVyb.m_bOnline;
                               }
                               if (!bOnline)
                                   bShowMessageBox("Cannot set bitmap file when offline", 0);
                               else if (lCode == 27)
                                   bChooseVybScreensaverImage(cVyb);
                               else
                                   bChooseVybLogoImage(cVyb);
                           });
        return;
    case 87:
        vRunAfterReleaseAs(*this, [](CVybDevice& cVyb) { bChooseVybEveFlashFile(cVyb); });
        return;
    case 30:
        vRunAfterReleaseAs(*this,
                           [](CVybDevice& cVyb)
                           {
                               vRunWallPanelLockCommand(cVyb);
                               cVyb.vUpdateEditor(true);
                           });
        return;
    case 7:
        vStartWallPanelPageRename(*this);
        return;
    case CVybControlPanel::PAGE_PANES:
    case CVybControlPanel::PAGE_TIMED_PRESETS:
    case CVybControlPanel::PAGE_SETTINGS:
        // The page's lists ask every device: the switch waits until the dispatcher lets this one go.
        vRunAfterReleaseAs(*this,
                           [ulPage = static_cast<uint32_t>(cMessage.m_lParameter)](CVybDevice& cVyb)
                           {
                               cVyb.m_pcControlPanel->vSetPage(ulPage);
                               cVyb.m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL,
                                                             cVyb.m_pcControlPanel->ulGetPanelID(), 0);
                           });
        return;
    case 57:
        vRunAfterReleaseAs(*this, [](CVybDevice& cVyb) { vShowVybAddPaneMenu(cVyb); });
        return;
    case PANE_COLOUR_CODE:
        vOpenPaneColourPicker();
        return;
    case 18:
        // Only a gain change pane takes a gain; for another nothing happens, and nothing is sent.
        if (dynamic_cast<CVybGainChangeItemData*>(pcGetSelectedPane()) == nullptr)
            return;
        [[fallthrough]];
    // The codes from here to 118, together with 18, are the keys of the table in
    // vRunPaneOperation. That table is read with at(), which throws on a missing key, so a code
    // added here needs an entry there.
    case 14:
    case 15:
    case 19:
    case 24:
    case 25:
    case 38:
    case 39:
    case 42:
    case 43:
    case 45:
    case 46:
    case 80:
    case 81:
    case 111:
    case 112:
    case 113:
    case 114:
    case 117:
    case 118:
        // The editor's lists ask every device for its targets: not while this one is held.
        vRunAfterRelease(
            [lCode = cMessage.m_lParameter](CDevice& cDevice)
            {
                if (auto* pcVyb = dynamic_cast<CVybDevice*>(&cDevice))
                    pcVyb->vRunPaneOperation(lCode);
            });
        return;
    case BEZEL_COLOUR_CODE:
        vOpenBezelColourPicker();
        return;
    default:
        break;
    }
    // The lock is held from here to the end, vSetPaneParameter included. Anything that waits for
    // the user or asks other devices belongs in the switch above.
    CDeviceLock cLock(m_cMutex);
    // The network fields are tried first, and a code taken there ends the command.
    if (bEditWallPanelNetwork(*this, NETWORK_CODES, cMessage))
        return;
    const auto ulValue = static_cast<uint32_t>(cMessage.m_lValue);
    const std::string strText = cMessage.m_strText.strGetString();
    // The limit keeps the reference inside the array. It is bound before the switch, so choosing
    // another preset with code 82 takes effect from the next command on.
    CVybTimedPresetRecallItemData& cTimed = m_acTimedPresets[std::min(m_ulSelectedTimedPreset, NUM_TIMED_PRESETS - 1)];
    // Changes to the schedule send the header along with the preset. A rename, code 83, sends the
    // preset alone.
    const auto vSendTimed = [&]
    {
        vSendTimedPresetHeaderUpdateMessage();
        vSendTimedPresetUpdateMessage(m_ulSelectedTimedPreset);
    };
    const auto vSendDisplay = [&] { vSendDisplaySettingsMessage(); };
    // The day codes are consecutive, so the distance from the first one is the day's index. Value
    // 1 sets the day and any other value clears it.
    if (cMessage.m_lParameter >= FIRST_DAY_CODE && cMessage.m_lParameter <= LAST_DAY_CODE)
    {
        cTimed.vScheduleOn(static_cast<uint32_t>(cMessage.m_lParameter - FIRST_DAY_CODE), cMessage.m_lValue == 1);
        vUpdateEditor(true);
        vSendTimed();
        return;
    }
    switch (cMessage.m_lParameter)
    {
    case 0:
        vRenameWallPanel(*this, strText);
        break;
    case 2:
        vSendFlashIdMessage();
        break;
    case 71:
        vSendDateTimeMessage();
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_RACK, 0, 0);
        vUpdateEditor(true);
        break;
    case 88:
    {
        // The frequency goes out as the four bytes it has in memory, taken from a local copy.
        const uint32_t ulFrequency = m_ulClockFrequency;
        vQueue(SET_RTC_FREQUENCY,
               std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&ulFrequency),
                                    reinterpret_cast<const uint8_t*>(&ulFrequency) + 4),
               30, true);
        break;
    }
    // Only stores the frequency, held within the two limits. Code 88 is what sends it.
    case 89:
        m_ulClockFrequency = std::clamp(ulValue, MIN_CLOCK_FREQUENCY, MAX_CLOCK_FREQUENCY);
        break;
    // 0 is allowed here, while the display off timeout below is at least 1: there 0 becomes 1 and
    // 500 becomes 120.
    case 28:
        m_cDeviceInfo.vSetWord(VybDeviceInfo::SCREENSAVER_TIMEOUT, std::min(ulValue, MAX_TIMEOUT));
        vSendDisplay();
        break;
    case 29:
        m_cDeviceInfo.vSetWord(VybDeviceInfo::DISPLAY_OFF_TIMEOUT, std::clamp(ulValue, 1u, MAX_TIMEOUT));
        vSendDisplay();
        break;
    // This setting is a single byte, so the low eight bits of the value are taken and then
    // limited: 200 is stored as 120.
    case 101:
        m_cDeviceInfo.vSetByte(VybDeviceInfo::BEZEL_OFF_TIMEOUT,
                               static_cast<uint8_t>(std::min<uint32_t>(ulValue & 0xFF, MAX_TIMEOUT)));
        vSendDisplay();
        break;
    // The codes do not follow the order of the stored values: 59 stores 0, 58 stores 1 and 60
    // stores 2.
    case 58:
    case 59:
    case 60:
        m_cDeviceInfo.vSetWord(VybDeviceInfo::ORIENTATION, cMessage.m_lParameter == 59   ? 0
                                                           : cMessage.m_lParameter == 58 ? 1
                                                                                         : 2);
        vSendDisplay();
        vUpdateEditor(false);
        break;
    // Flips the stored flag and ignores the value in the message, unlike code 99, which sets its
    // flag from the value.
    case 72:
        m_cDeviceInfo.vSetByte(VybDeviceInfo::BEZEL_FOLLOWS_PANE,
                               m_cDeviceInfo.ucGetByte(VybDeviceInfo::BEZEL_FOLLOWS_PANE) != 0 ? 0 : 1);
        vSendDisplay();
        vUpdateEditor(false);
        break;
    case 99:
        m_cDeviceInfo.vSetByte(VybDeviceInfo::DAYLIGHT_SAVING, cMessage.m_lValue == 1 ? 1 : 0);
        vSendDisplay();
        vUpdateEditor(false);
        break;
    case 100:
        m_cDeviceInfo.vSetByte(VybDeviceInfo::DAYLIGHT_SAVING_REGION, static_cast<uint8_t>(ulValue));
        vSendDisplay();
        break;
    case 6:
        vDeleteSelectedPage();
        vUpdateEditor(true);
        break;
    // The pane pointer is non-null only for a valid selection, which makes the index into the page
    // table below valid as well.
    case 8:
        if (CVybItemData* pcPane = pcGetSelectedPane())
        {
            pcPane->m_strName = strText;
            vUpdateEditor(false);
            vSendPaneUpdateMessage(ulPaneSlot(m_aulPageTable[static_cast<uint32_t>(m_lSelectedPage)]));
        }
        break;
    // The selected states are indexes into lists of the pane being left, so a page change sets
    // both to the first entry. A position past the last page keeps the selection and only
    // refreshes the editor.
    case 9:
        if (ulValue < ulGetNumPages())
        {
            m_lSelectedPage = cMessage.m_lValue;
            m_ulSelectedState = 0;
            m_ulSelectedVekState = 0;
        }
        vUpdateEditor(true);
        break;
    // Swaps two pages rather than shifting those between them: with A B C D and A selected, value
    // 2 gives C B A D. Only the page words trade places. The panes keep their slots, so no pane
    // has to be sent again, and the selection follows the moved page.
    case 49:
    {
        const uint32_t ulPages = ulGetNumPages();
        if (m_lSelectedPage >= 0 && static_cast<uint32_t>(m_lSelectedPage) < ulPages && ulValue < ulPages)
        {
            std::swap(m_aulPageTable[static_cast<uint32_t>(m_lSelectedPage)], m_aulPageTable[ulValue]);
            m_lSelectedPage = cMessage.m_lValue;
            vSendPageInfoUpdateMessage();
            vUpdateEditor(true);
        }
        break;
    }
    case 62:
    {
        // The index is the page position and the sub-index the user. As unsigned numbers, negative
        // ones become huge and fail the range test below.
        const auto ulPosition = static_cast<uint32_t>(cMessage.m_lIndex);
        const auto ulUser = static_cast<uint32_t>(cMessage.m_lSubIndex);
        if (ulPosition < ulGetNumPages() && ulUser < MAX_USERS)
        {
            // User 2 has bit 10, 0x400. Only this bit changes, so slot, kind and the other users'
            // access stay as they were.
            const uint32_t ulBit = 1u << (8 + ulUser);
            m_aulPageTable[ulPosition] =
                cMessage.m_lValue == 1 ? (m_aulPageTable[ulPosition] | ulBit) : (m_aulPageTable[ulPosition] & ~ulBit);
            vSendPageInfoUpdateMessage();
            vUpdateEditor(true);
        }
        break;
    }
    case 51:
        vAddUser();
        break;
    case 52:
        vDeleteSelectedUser();
        break;
    case 54:
        if (m_ulSelectedUser < MAX_USERS && m_acUsers[m_ulSelectedUser].has_value())
        {
            m_acUsers[m_ulSelectedUser]->m_strName = strText;
            vSendUserInfoUpdateMessage();
            vUpdateEditor(true);
        }
        break;
    // Comparing with the user count is enough because users are added at the first free slot and
    // deletion closes the gap.
    case 55:
        if (ulValue < ulGetNumUsers())
            m_ulSelectedUser = ulValue;
        vUpdateEditor(true);
        break;
    case 61:
    {
        const char* pchText = strText.c_str();
        char* pchEnd = nullptr;
        const unsigned long long ullPin = std::strtoull(pchText, &pchEnd, 10);
        // An end pointer still at the start means no number was read, and the old PIN stays.
        // Reading stops at the first character that is no digit, so "12ab" sets 12.
        if (pchEnd != pchText && m_ulSelectedUser < MAX_USERS && m_acUsers[m_ulSelectedUser].has_value())
        {
            m_acUsers[m_ulSelectedUser]->m_lPin = static_cast<int32_t>(static_cast<uint32_t>(ullPin));
            vSendUserInfoUpdateMessage();
            vUpdateEditor(true);
        }
        break;
    }
    case 82:
        if (ulValue < NUM_TIMED_PRESETS)
            m_ulSelectedTimedPreset = ulValue;
        vUpdateEditor(true);
        break;
    case 83:
        cTimed.m_strName = strText;
        vUpdateEditor(false);
        vSendTimedPresetUpdateMessage(m_ulSelectedTimedPreset);
        break;
    // Bit 0 of the flags switches the preset on or off. The other bits are kept.
    case 84:
        cTimed.m_ucScheduleFlags = static_cast<uint8_t>(cMessage.m_lValue == 1 ? (cTimed.m_ucScheduleFlags | 1)
                                                                               : (cTimed.m_ucScheduleFlags & ~1));
        vUpdateEditor(true);
        vSendTimed();
        break;
    case 90:
        // A panel's clock has no hour 24.
        cTimed.m_ucHour = static_cast<uint8_t>(std::min<uint32_t>(ulValue & 0xFF, 23));
        vSendTimed();
        break;
    // Limited like the hour above: 75 becomes 59.
    case 91:
        cTimed.m_ucMinute = static_cast<uint8_t>(std::min<uint32_t>(ulValue & 0xFF, 59));
        vSendTimed();
        break;
    default:
        vSetPaneParameter(cMessage);
        break;
    }
}

// Applies a command to the selected pane, according to the pane's actual class; a code that class
// does not use is ignored. The caller must hold the device lock. Each branch reports through
// bChanged whether the pane is to be sent, and the sending and redrawing happen once, at the end.
void CVybDevice::vSetPaneParameter(const CControlMessage& cMessage)
{
    CVybItemData* pcPane = pcGetSelectedPane();
    if (pcPane == nullptr)
        return;
    const uint32_t ulSlot = ulPaneSlot(m_aulPageTable[static_cast<uint32_t>(m_lSelectedPage)]);
    const std::string strText = cMessage.m_strText.strGetString();
    const int32_t lParameter = cMessage.m_lParameter;
    bool bChanged = false;
    if (auto* pcGain = dynamic_cast<CVybGainChangeItemData*>(pcPane))
    {
        CGainChangeSettings& cSettings = pcGain->m_cSettings;
        // Starts as true and is withdrawn by the last else, so a new code needs only its own
        // branch. The range ends and the row move can still refuse, and then nothing is sent.
        bChanged = true;
        if (lParameter == 20 || lParameter == 21)
            bChanged = bSetGainRangeEnd(*pcGain, lParameter, cMessage.m_lValue2);
        else if (lParameter == 31)
            cSettings.m_lDisplayOffset = cMessage.m_lValue2;
        else if (lParameter == 32)
            cSettings.m_lIncrement = cMessage.m_lValue;
        else if (lParameter == 33 || lParameter == 34)
            vSetDisplayFlag(cSettings.m_lFlags, lParameter == 33 ? 1 : 2, cMessage.m_lValue);
        else if (lParameter == 50 && cMessage.m_lIndex == GAINS_CHANGED_LIST)
            bChanged = bMoveGain(pcGain->m_vGains, m_pcControlPanel->ulGetSelectedGainRow(), cMessage.m_lValue);
        else
            bChanged = false;
    }
    else if (auto* pcRouting = dynamic_cast<CVybRoutingChangeItemData*>(pcPane);
             pcRouting != nullptr && lParameter == 26)
    {
        // The index is the row in the pane's mute list and the sub-index carries the new state.
        // Without an entry for the row, nothing is sent.
        if (CMuteTarget* pcMute = pcListEntry(pcRouting->m_vMutes, cMessage.m_lIndex))
        {
            pcMute->m_lState = cMessage.m_lSubIndex;
            bChanged = true;
        }
    }
    else if (auto* pcSource = dynamic_cast<CVybSourceSelectItemData*>(pcPane))
    {
        bChanged = lParameter == 36 || lParameter == 37 || lParameter == 40 || lParameter == 41 || lParameter == 47;
        // The cast turns a negative value into a huge one, so one comparison rejects both ends.
        if (lParameter == 44 && static_cast<uint32_t>(cMessage.m_lValue) < pcSource->m_vStates.size())
        {
            m_ulSelectedState = static_cast<uint32_t>(cMessage.m_lValue);
            bChanged = true;
        }
        else if (lParameter == 48 && m_ulSelectedState < pcSource->m_vStates.size())
        {
            pcSource->m_vStates[m_ulSelectedState].m_strName = strText;
            bChanged = true;
        }
    }
    else if (auto* pcCommands = dynamic_cast<CVybIPCommandItemData*>(pcPane))
    {
        // The index says which of the pane's commands is edited. One outside the array ends the
        // call before anything is touched, sent or redrawn.
        if (cMessage.m_lIndex < 0 || static_cast<size_t>(cMessage.m_lIndex) >= pcCommands->m_acCommands.size())
            return;
        CIPCommandInfo& cCommand = pcCommands->m_acCommands[static_cast<size_t>(cMessage.m_lIndex)];
        bChanged = true;
        // The text of code 68 is read in the format that code 65 stored, so the format has to be
        // set before the text. Code 64 flips the enabled flag whatever the value is.
        switch (lParameter)
        {
        case 64:
            cCommand.m_ucEnabled = cCommand.m_ucEnabled != 0 ? 0 : 1;
            break;
        case 65:
            cCommand.m_lFormat = cMessage.m_lValue;
            break;
        case 66:
            cCommand.m_ulIPAddress = static_cast<uint32_t>(cMessage.m_lValue);
            break;
        case 67:
            cCommand.m_lPort = cMessage.m_lValue;
            break;
        case 73:
            cCommand.m_lProtocol = cMessage.m_lValue;
            break;
        case 68:
            vSetCommandText(cCommand, strText);
            break;
        case 69:
            cCommand.vSetName(strText);
            break;
        default:
            bChanged = false;
            break;
        }
    }
    else if (auto* pcVekGain = dynamic_cast<CVybVekGainChangeItemData*>(pcPane))
    {
        // Codes 107, 108 and 109 stand for flag bits 1, 2 and 4, from 1 shifted by the code minus
        // 107. The codes after them work on the channel entry the index names, and do nothing when
        // there is none.
        bChanged = true;
        if (lParameter == 105)
            pcVekGain->m_lDisplayOffset = cMessage.m_lValue2;
        else if (lParameter == 106)
            pcVekGain->m_lIncrement = cMessage.m_lValue;
        else if (lParameter >= 107 && lParameter <= 109)
            vSetDisplayFlag(pcVekGain->m_lFlags, 1 << (lParameter - 107), cMessage.m_lValue);
        else if (CVekGainTarget* pcChannel = pcListEntry(pcVekGain->m_vChannels, cMessage.m_lIndex);
                 pcChannel != nullptr && lParameter == 119 && cMessage.m_lSubIndex >= 0 && cMessage.m_lSubIndex < 32)
        {
            // One bit per channel, so sub-index 3 is mask bit 8. The shift is done on an unsigned
            // 1 because sub-index 31 reaches the sign bit.
            const int32_t lBit = static_cast<int32_t>(1u << cMessage.m_lSubIndex);
            pcChannel->m_lChannelMask =
                cMessage.m_lValue != 0 ? (pcChannel->m_lChannelMask | lBit) : (pcChannel->m_lChannelMask & ~lBit);
        }
        else if (pcChannel != nullptr && lParameter == 120)
            bChanged = bSetVekAddress(*pcChannel, cMessage);
        else
            bChanged = false;
    }
    else if (auto* pcVekSource = dynamic_cast<CVybVekSourceSelectItemData*>(pcPane))
    {
        // Null when the selected state is past the end of the list, as with an empty list. The
        // rename and the source edit below both depend on this test.
        CVekSourceState* pcState = m_ulSelectedVekState < pcVekSource->m_vStates.size()
                                       ? &pcVekSource->m_vStates[m_ulSelectedVekState]
                                       : nullptr;
        if (lParameter == 110 && static_cast<uint32_t>(cMessage.m_lValue) < pcVekSource->m_vStates.size())
        {
            m_ulSelectedVekState = static_cast<uint32_t>(cMessage.m_lValue);
            bChanged = true;
        }
        else if (lParameter == 115 && pcState != nullptr)
        {
            pcState->m_strName = strText;
            bChanged = true;
        }
        else if (lParameter == 122 && pcState != nullptr)
        {
            if (CVekSourceTarget* pcTarget = pcListEntry(pcState->m_vSources, cMessage.m_lIndex))
            {
                // The source goes back to the panel whichever column was edited, even one that stores nothing.
                bChanged = true;
                // Sub-index 2 is the channel and 3 the input, given by name. The rest goes to
                // bSetVekAddress, which takes 0 as the IP address and 1 as the MAC text.
                if (cMessage.m_lSubIndex == 2)
                    pcTarget->m_lChannel = cMessage.m_lValue;
                else if (cMessage.m_lSubIndex == 3)
                    pcTarget->m_lInput = lVekInputFromName(strText);
                else
                    bSetVekAddress(*pcTarget, cMessage);
            }
        }
    }
    if (!bChanged)
        return;
    // The whole pane is sent for every accepted edit, using the slot read before the branches.
    vSendPaneUpdateMessage(ulSlot);
    // The value fields and flags redraw themselves; a selection, a rename or a move refills the lists.
    const bool bRefill =
        lParameter == 44 || lParameter == 48 || lParameter == 50 || lParameter == 110 || lParameter == 115;
    // Codes 20 to 34 and 105 to 109 skip the editor update. Code 66, for example, updates without
    // refilling the lists, and 48 refills them.
    if (bRefill || lParameter < 20 || (lParameter > 34 && lParameter < 105) || lParameter > 109)
        vUpdateEditor(bRefill);
}

// Frees the pane and closes the gap in the page table, so that ulGetNumPages keeps counting
// correctly. The lock and the editor update are left to the caller.
void CVybDevice::vDeleteSelectedPage()
{
    const uint32_t ulPages = ulGetNumPages();
    if (ulPages == 0 || m_lSelectedPage < 0 || static_cast<uint32_t>(m_lSelectedPage) >= ulPages)
        return;
    const auto ulSelected = static_cast<uint32_t>(m_lSelectedPage);
    // The slot has to be read before the words move, since afterwards this position holds the next
    // page's word.
    const uint32_t ulSlot = ulPaneSlot(m_aulPageTable[ulSelected]);
    if (ulSlot < MAX_PAGES)
        m_apcPanes[ulSlot].reset();
    std::printf("Deleting page %d\n", static_cast<int>(ulSelected));
    // With four pages and position 1 deleted, words 2 and 3 move to 1 and 2, and the old last
    // entry is then cleared. Without the clearing the last page would be listed twice.
    std::copy(m_aulPageTable.begin() + ulSelected + 1, m_aulPageTable.begin() + ulPages,
              m_aulPageTable.begin() + ulSelected);
    m_aulPageTable[ulPages - 1] = 0;
    vSendPageInfoUpdateMessage();
    // After the last page is deleted, the selection steps back to the new last one: of four pages,
    // deleting position 3 selects 2. Otherwise it stays and now means the page that moved up. With
    // no page left it is 0, which pcGetSelectedPane answers with null.
    if (ulSelected >= ulPages - 1)
        m_lSelectedPage = ulPages > 1 ? static_cast<int32_t>(ulPages) - 2 : 0;
}

// Puts a default user in the first free slot, selects it and gives it access to every page. With
// all slots taken nothing happens. The caller must hold the lock.
void CVybDevice::vAddUser()
{
    const auto itFree = std::find_if(m_acUsers.begin(), m_acUsers.end(), [](const auto& cUser) { return !cUser; });
    if (itFree == m_acUsers.end())
        return;
    itFree->emplace();
    m_ulSelectedUser = static_cast<uint32_t>(itFree - m_acUsers.begin());
    const uint32_t ulPages = ulGetNumPages();
    // Stops at the page count: setting a bit in an unused word would make it non-zero, and it
    // would then count as a page.
    for (uint32_t ulPosition = 0; ulPosition < ulPages; ++ulPosition)
        m_aulPageTable[ulPosition] |= 1u << (8 + m_ulSelectedUser);
    vSendUserInfoUpdateMessage();
    vSendPageInfoUpdateMessage();
    vUpdateEditor(true);
}

// Removes the user and moves the later ones down a slot. The access bits in each page word must
// move the same way, or the later users would take over their neighbours' access.
void CVybDevice::vDeleteSelectedUser()
{
    const uint32_t ulSlot = m_ulSelectedUser;
    // Without a user in the slot no access bit is the user's, and the panel is told nothing.
    if (ulSlot >= MAX_USERS || !m_acUsers[ulSlot].has_value())
        return;
    std::move(m_acUsers.begin() + ulSlot + 1, m_acUsers.end(), m_acUsers.begin() + ulSlot);
    // Moving from an optional leaves it holding a value, so the last slot has to be emptied
    // explicitly.
    m_acUsers.back().reset();
    const uint32_t ulPages = ulGetNumPages();
    for (uint32_t ulPosition = 0; ulPosition < ulPages; ++ulPosition)
    {
        const uint32_t ulWord = m_aulPageTable[ulPosition];
        // The bits below the deleted user's, the kind included, stay in place, and those above
        // move down by one. For user 1 and word 0x02000502, open to users 0 and 2, the lower part
        // is 0x102 and the upper part 0x200. The result is 0x02000302, so former user 2 keeps
        // access as user 1.
        const uint32_t ulBelow = ulWord & ((1u << (8 + ulSlot)) - 1);
        // The slot byte is masked off before the shift, or it would slide into the user bits. It
        // is put back unchanged in the next step.
        const uint32_t ulAbove = (ulWord & 0x00FFFFFF) >> (9 + ulSlot) << (8 + ulSlot);
        m_aulPageTable[ulPosition] = (ulWord & 0xFF000000) | ulAbove | ulBelow;
    }
    // The user before the deleted one becomes selected. At slot 0 the selection stays and means
    // the user that moved down, if there is one.
    if (ulSlot > 0)
        m_ulSelectedUser = ulSlot - 1;
    vSendUserInfoUpdateMessage();
    vSendPageInfoUpdateMessage();
    vUpdateEditor(true);
}

// The PIN check comes first and without this method taking the lock. If it fails, the control
// panel is neither refreshed nor shown.
bool CVybDevice::bCheckControlPanelPin()
{
    if (!bPassWallPanelPin(*this))
        return false;
    {
        CDeviceLock cLock(m_cMutex);
        // Holding Shift once the PIN has passed turns the calibration flag on, and opening without
        // it turns the flag off again. It is set before the refresh below, so the refresh can take
        // it into account.
        m_bCalibrationShown = bIsShiftKeyDown();
    }
    m_pcControlPanel->vRefresh();
    m_pcCore->vShowDeviceControlPanel(pcGetControlPanel());
    return true;
}

// The conversion maps mode 1 to 1 and any other mode to 0.
void CVybDevice::vApplyNetworkSettings()
{
    // The panel takes its address mode as a flag.
    vApplyWallPanelNetwork(*this, [](uint8_t ucMode) -> uint8_t { return ucMode == 1 ? 1 : 0; });
}

// Runs after the device has been released by vSetParameter. The control panel carries out the
// operation first, and only then is the lock taken to send the result.
void CVybDevice::vRunPaneOperation(int32_t lCode)
{
    using COperation = void (CVybControlPanel::*)();
    // Built once, on the first call. The entries are member functions of the control panel, called
    // on this device's own panel.
    static const std::map<int32_t, COperation> OPERATIONS = {
        {14, &CVybControlPanel::vAddPresetToPane},        {15, &CVybControlPanel::vRemovePresetFromPane},
        {18, &CVybControlPanel::vAddGainToPane},          {19, &CVybControlPanel::vRemoveGainFromPane},
        {24, &CVybControlPanel::vAddMuteToPane},          {25, &CVybControlPanel::vRemoveMuteFromPane},
        {38, &CVybControlPanel::vAddOutputToPane},        {39, &CVybControlPanel::vRemoveOutputFromPane},
        {42, &CVybControlPanel::vAddSourceToState},       {43, &CVybControlPanel::vRemoveSourceFromState},
        {45, &CVybControlPanel::vAddStateToPane},         {46, &CVybControlPanel::vRemoveStateFromPane},
        {80, &CVybControlPanel::vAddPresetToTimedPreset}, {81, &CVybControlPanel::vRemovePresetFromTimedPreset},
        {111, &CVybControlPanel::vAddVekState},           {112, &CVybControlPanel::vRemoveVekState},
        {113, &CVybControlPanel::vAddVekSourceToState},   {114, &CVybControlPanel::vRemoveVekSourceFromState},
        {117, &CVybControlPanel::vAddVekGainChannel},     {118, &CVybControlPanel::vRemoveVekGainChannel},
    };
    (m_pcControlPanel.get()->*OPERATIONS.at(lCode))();
    // Taken only now because the operations above may ask every device for its targets, which must
    // not happen while this one is held.
    CDeviceLock cLock(m_cMutex);
    // These two change the selected timed preset and not a pane, so they send that preset and
    // leave before the pane is sent.
    if (lCode == 80 || lCode == 81)
    {
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
        vSendTimedPresetUpdateMessage(m_ulSelectedTimedPreset);
        return;
    }
    // The list of states may have grown or shrunk, so the selection goes back to the first. If the
    // list is now empty, vSetPaneParameter finds no state and ignores edits to it.
    if (lCode == 111 || lCode == 112)
        m_ulSelectedVekState = 0;
    auto* pcGains = dynamic_cast<CVybGainChangeItemData*>(pcGetSelectedPane());
    // Done after a gain was added and before the pane is sent, so that one message carries both
    // changes.
    if (lCode == 18 && pcGains != nullptr)
        vHoldMatrixGainMaximum(*pcGains);
    // The pane goes to the panel whether or not the operation changed it.
    if (pcGetSelectedPane() != nullptr)
        vSendPaneUpdateMessage(ulPaneSlot(m_aulPageTable[static_cast<uint32_t>(m_lSelectedPage)]));
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
}
