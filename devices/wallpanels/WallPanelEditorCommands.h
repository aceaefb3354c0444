#pragma once

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "core/Identifiers.h"
#include "devices/CDeviceMutex.h"
#include "devices/NetworkSettingsEdit.h"
#include "devices/RunAfterRelease.h"
#include "devices/wallpanels/WallPanelItemKinds.h"
#include "devices/wallpanels/WallPanelNetworkCodes.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

// Editor commands and document work both wall-panel families handle alike.

// The range a gain change item's maximum and minimum may take, in 1/100 dB; a matrix gain tops out at 0 dB.
namespace WallPanelGainLimits
{
constexpr int32_t MAX_GAIN = 1500;
constexpr int32_t MAX_MATRIX_GAIN = 0;
constexpr int32_t MIN_GAIN = -3000;
} // namespace WallPanelGainLimits

// A display flag of a gain item or pane from its check box: set for a non-zero value, cleared for 0.
inline void vSetDisplayFlag(int32_t& lFlags, int32_t lBit, int32_t lValue)
{
    lFlags = lValue != 0 ? (lFlags | lBit) : (lFlags & ~lBit);
}

// Whether a target of the gain change is a matrix cross-point (object 1 or 12).
template <class TBase> bool bHasMatrixGainTarget(const CGainChangeItem<TBase>& cItem)
{
    return std::any_of(cItem.m_vGains.begin(), cItem.m_vGains.end(),
                       [](const CGainTarget& cTarget)
                       { return cTarget.m_lObjectCode == 1 || cTarget.m_lObjectCode == 12; });
}

// Code 20 sets the gain change's maximum, above its minimum and at most its top (0 dB with a matrix target); code
// 21 its minimum, below its maximum and at least the lowest gain. False when the value is refused.
template <class TBase> bool bSetGainRangeEnd(CGainChangeItem<TBase>& cItem, int32_t lCode, int32_t lValue)
{
    CGainChangeSettings& cSettings = cItem.m_cSettings;
    if (lCode == 20 && lValue > cSettings.m_lMinimum)
        cSettings.m_lMaximum = std::min(lValue, bHasMatrixGainTarget(cItem) ? WallPanelGainLimits::MAX_MATRIX_GAIN
                                                                            : WallPanelGainLimits::MAX_GAIN);
    else if (lCode == 21 && lValue < cSettings.m_lMaximum)
        cSettings.m_lMinimum = std::max(lValue, WallPanelGainLimits::MIN_GAIN);
    else
        return false;
    return true;
}

// After a gain was added: a matrix target keeps the maximum at or below 0 dB.
template <class TBase> void vHoldMatrixGainMaximum(CGainChangeItem<TBase>& cItem)
{
    if (bHasMatrixGainTarget(cItem) && cItem.m_cSettings.m_lMaximum > WallPanelGainLimits::MAX_MATRIX_GAIN)
        cItem.m_cSettings.m_lMaximum = WallPanelGainLimits::MAX_MATRIX_GAIN;
}

// The panel renamed from its editor: a name longer than the information record's name field is cut one byte
// shorter than the field; the name goes to the panel, and the rack and main view are redrawn.
template <class TPanel> void vRenameWallPanel(TPanel& cPanel, std::string strName)
{
    constexpr size_t NAME_SIZE = decltype(cPanel.m_cDeviceInfo)::NAME_SIZE;
    if (strName.size() > NAME_SIZE)
        strName.resize(NAME_SIZE - 1);
    cPanel.m_strName = CXPString(strName);
    cPanel.vSendDeviceNameMessage();
    cPanel.m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_RACK, 0, 0);
    cPanel.m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}

// After the firmware window has closed, with whether the panel completed a load: only then does the newest image
// the core found in the family's slot become the panel's version. The rack and the editor are redrawn.
template <class TPanel> void vWallPanelFirmwareWindowClosed(TPanel& cPanel, bool bLoaded, CCore::EFirmwareSlot eSlot)
{
    const int32_t lNewest = cPanel.m_pcCore->cGetFirmwareRecord(eSlot).m_lVersion;
    if (bLoaded && lNewest > 0)
    {
        CDeviceLock cLock(cPanel.m_cMutex);
        cPanel.m_cDeviceInfo.vSetFirmwareVersion(static_cast<uint32_t>(lNewest));
    }
    cPanel.m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_RACK, 0, 0);
    cPanel.m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, cPanel.pcGetEditor()->ulGetPanelID(), 0);
}

// The in-place name field over the selected page's row opens once the dispatcher lets the device go: the field's
// answer comes back through the dispatcher, which takes the device again.
template <class TPanel> void vStartWallPanelPageRename(TPanel& cPanel)
{
    vRunAfterReleaseAs(cPanel, [](TPanel& cFound) { cFound.pcGetEditor()->vStartPageRename(); });
}

// On the main thread once the mutex is free: the editor refreshed when asked, then redrawn. Any thread.
template <class TPanel> void vUpdateWallPanelEditor(TPanel& cPanel, bool bRefresh)
{
    vRunAfterReleaseAs(cPanel,
                       [bRefresh](TPanel& cFound)
                       {
                           if (bRefresh)
                               cFound.pcGetEditor()->vRefresh();
                           cFound.m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL,
                                                           cFound.pcGetEditor()->ulGetPanelID(), 0);
                       });
}

// The network settings pending in a wall panel's editor, applied (vApplyEditedNetworkSettings) and sent: the
// address mode as fnStoredMode keeps it, and a static address with its prefix length, or none.
template <class TPanel, class FMode> void vApplyWallPanelNetwork(TPanel& cPanel, FMode fnStoredMode)
{
    using TInfo = decltype(cPanel.m_cPendingInfo);
    vApplyEditedNetworkSettings(
        cPanel, cPanel.m_cPendingInfo,
        [](const TInfo& cPending) -> std::optional<IPv4Address>
        {
            if (cPending.ucGetAddressMode() != 1)
                return std::nullopt;
            return cPending.cGetIPAddress();
        },
        [&cPanel, fnStoredMode](const TInfo& cPending)
        {
            const bool bStatic = cPending.ucGetAddressMode() == 1;
            cPanel.m_cDeviceInfo.vSetAddressMode(fnStoredMode(cPending.ucGetAddressMode()));
            cPanel.m_cDeviceInfo.vSetIPAddress(bStatic ? cPending.cGetIPAddress() : IPv4Address{});
            cPanel.m_cDeviceInfo.vSetPrefixLength(bStatic ? cPending.ucGetPrefixLength() : 0);
            cPanel.vSendIPConfigMessage();
        });
}

// An edit of the network settings, under the device mutex: "Advanced" starts the pending settings afresh from the
// panel's (with the address the panel answers at, when it reported none, and a 16-bit prefix), the next three
// change them, and "Apply" runs once the dispatcher lets the device go. False for another code.
template <class TPanel>
bool bEditWallPanelNetwork(TPanel& cPanel, const CWallPanelNetworkCodes& cCodes, const CControlMessage& cMessage)
{
    const int32_t lCode = cMessage.m_lParameter;
    const auto ulValue = static_cast<uint32_t>(cMessage.m_lValue);
    if (lCode == cCodes.lAdvanced)
    {
        cPanel.m_bAdvancedEnabled = cMessage.m_lValue != 0;
        cPanel.m_cPendingInfo = cPanel.m_cDeviceInfo;
        IPv4Address cAddress{};
        if (cPanel.m_bAdvancedEnabled && cPanel.m_cPendingInfo.cGetIPAddress() == IPv4Address{} &&
            bParseIPv4Address(cPanel.m_strIPAddress, cAddress))
        {
            cPanel.m_cPendingInfo.vSetIPAddress(cAddress);
            cPanel.m_cPendingInfo.vSetPrefixLength(16);
        }
        cPanel.vUpdateEditor(true);
    }
    else if (lCode == cCodes.lDhcp)
    {
        cPanel.m_cPendingInfo.vSetAddressMode(cMessage.m_lValue == 0 ? 1 : 0);
        cPanel.vUpdateEditor(false);
    }
    else if (lCode == cCodes.lAddress)
    {
        // First octet in the most significant byte.
        cPanel.m_cPendingInfo.vSetIPAddress({static_cast<uint8_t>(ulValue >> 24), static_cast<uint8_t>(ulValue >> 16),
                                             static_cast<uint8_t>(ulValue >> 8), static_cast<uint8_t>(ulValue)});
        cPanel.vUpdateEditor(false);
    }
    else if (lCode == cCodes.lPrefix)
    {
        cPanel.m_cPendingInfo.vSetPrefixLength(static_cast<uint8_t>(ulValue));
        cPanel.vUpdateEditor(false);
    }
    else if (lCode == cCodes.lApply)
        vRunAfterReleaseAs(cPanel, [](TPanel& cFound) { cFound.vApplyNetworkSettings(); });
    else
        return false;
    return true;
}

// What the network controls show: the pending address while advanced editing is on, else the address the panel
// answers at as text (an empty address as 0). None for another code.
template <class TPanel>
std::optional<CControlMessage> oWallPanelNetworkValue(TPanel& cPanel, const CWallPanelNetworkCodes& cCodes,
                                                      const CControlMessage& cQuery)
{
    const auto fnAnswer = [&cQuery](int32_t lKind, int32_t lValue)
    {
        CControlMessage cResult(cQuery);
        cResult.m_lValueKind = lKind;
        cResult.m_lValue = lValue;
        cResult.m_lValue2 = 0;
        cResult.m_strText = CXPString();
        return cResult;
    };
    const int32_t lCode = cQuery.m_lParameter;
    if (lCode == cCodes.lAdvanced)
        return fnAnswer(VALUE_FLAG, cPanel.m_bAdvancedEnabled ? 1 : 0);
    if (lCode == cCodes.lDhcp)
        return fnAnswer(VALUE_FLAG, cPanel.m_cPendingInfo.ucGetAddressMode() == 0 ? 1 : 0);
    if (lCode == cCodes.lPrefix)
        return fnAnswer(VALUE_INTEGER, cPanel.m_cPendingInfo.ucGetPrefixLength());
    if (lCode != cCodes.lAddress)
        return std::nullopt;
    if (cPanel.m_bAdvancedEnabled)
    {
        const IPv4Address cAddress = cPanel.m_cPendingInfo.cGetIPAddress();
        return fnAnswer(VALUE_IP_ADDRESS,
                        static_cast<int32_t>(uint32_t{cAddress[0]} << 24 | uint32_t{cAddress[1]} << 16 |
                                             uint32_t{cAddress[2]} << 8 | cAddress[3]));
    }
    if (cPanel.m_strIPAddress.empty())
        return fnAnswer(VALUE_IP_ADDRESS, 0);
    CControlMessage cText;
    cText.vSetText(cQuery, CXPString(cPanel.m_strIPAddress));
    return cText;
}

// Which network controls take input: "DHCP" and "Apply" while advanced editing is on and the panel online, the
// address and prefix besides only for a static address. None for another code.
template <class TPanel>
std::optional<bool> oWallPanelNetworkEnabled(const TPanel& cPanel, const CWallPanelNetworkCodes& cCodes, int32_t lCode)
{
    if (lCode == cCodes.lDhcp || lCode == cCodes.lApply)
        return cPanel.m_bAdvancedEnabled && cPanel.m_bOnline;
    if (lCode == cCodes.lAddress || lCode == cCodes.lPrefix)
        return cPanel.m_bAdvancedEnabled && cPanel.m_bOnline && cPanel.m_cPendingInfo.ucGetAddressMode() == 1;
    return std::nullopt;
}

// The head of a wall panel's document record: the device header, u32 version 1 and the information record
// with the device's MAC. False for another version, which leaves the rest unread.
template <class TPanel> bool bSerialiseWallPanelHead(TPanel& cPanel, CXPArchive& cArchive)
{
    cPanel.CDevice::vSerialise(cArchive);
    uint32_t ulVersion = 1;
    if (!cArchive.bSerialise(ulVersion) || ulVersion != 1)
        return false;
    cPanel.m_cDeviceInfo.vSerialiseWithMAC(cArchive, cPanel.m_cMACAddress);
    return true;
}
