/*
 * Keeps the document side of a Vyb wall panel: it saves and loads the panel, checks and edits the
 * devices its panes point at, and draws its rack tile. Panes are reached in two steps: a position
 * in the page table gives a word, and that word gives the slot where the pane is stored. pcGetPane
 * makes this translation for the target checks, the target edits and the tile's warning, while
 * vSerialise works on the slots directly.
 */
#include "devices/wallpanels/CVybDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "devices/DeviceModels.h"
#include "devices/RunAfterRelease.h"
#include "devices/wallpanels/WallPanelEditorCommands.h"
#include "devices/wallpanels/WallPanelRackTile.h"
#include "panels/wallpanels/CVybControlPanel.h"

#include <algorithm>
#include <boost/format.hpp>
#include <cstdlib>

namespace
{
const char* pchLogoName(uint32_t ulDeviceType)
{
    return ulDeviceType == 406 ? "VekLogoRack" : ulDeviceType == 407 ? "QovLogoSmall" : "KobLogoRack";
}
} // namespace

CVybDevice::CVybDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
                       const MACAddress& cMACAddress)
    : CDSPDevice(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress), m_cLogo(pchLogoName(ulDeviceType))
{
    // Names count from 1 while the array counts from 0, so index 0 becomes "Timed Preset 1".
    for (uint32_t i = 0; i < NUM_TIMED_PRESETS; ++i)
        m_acTimedPresets[i].m_strName = (boost::format("Timed Preset %d") % (i + 1)).str();
    // Made last, because the panel receives this device and its members are set up by then.
    m_pcControlPanel = std::make_unique<CVybControlPanel>(this, pcCore);
}

// Defined here, where CVybControlPanel is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
CVybDevice::~CVybDevice() = default;

CBaseControlPanel* CVybDevice::pcGetControlPanel()
{
    return m_pcControlPanel.get();
}

void CVybDevice::vUpdateEditor(bool bRefresh)
{
    vUpdateWallPanelEditor(*this, bRefresh);
}

void CVybDevice::vSerialise(CXPArchive& cArchive)
{
    if (!bSerialiseWallPanelHead(*this, cArchive))
        return;
    // Holds the number of users in memory for a store; a load overwrites it with the archive's
    // count.
    uint32_t ulUsers = ulGetNumUsers();
    cArchive.bSerialise(ulUsers);
    if (ulUsers > MAX_USERS)
    {
        cArchive.vSetFailed();
        return;
    }
    // A load visits all ten slots so that old users beyond the new count go: loading 3 users fills
    // slots 0 to 2 and empties 3 to 9. A store writes slots 0 to count - 1, which is why the users
    // must sit in the first slots without a gap.
    for (uint32_t ulSlot = 0; ulSlot < MAX_USERS; ++ulSlot)
    {
        if (cArchive.bIsLoading())
            m_acUsers[ulSlot].reset();
        if (ulSlot >= ulUsers)
            continue;
        if (cArchive.bIsLoading())
            m_acUsers[ulSlot].emplace();
        m_acUsers[ulSlot]->bSerialise(cArchive);
    }
    cArchive.bSerialise(m_aulPageTable);
    // Used slots need not be adjacent, so the count is followed by each pane's slot number and
    // kind.
    uint32_t ulPanes = static_cast<uint32_t>(
        std::count_if(m_apcPanes.begin(), m_apcPanes.end(), [](const auto& pcPane) { return pcPane != nullptr; }));
    cArchive.bSerialise(ulPanes);
    if (cArchive.bIsStoring())
    {
        for (uint32_t ulSlot = 0; ulSlot < MAX_PAGES; ++ulSlot)
            if (m_apcPanes[ulSlot] != nullptr)
            {
                cArchive.bWrite(ulSlot);
                cArchive.bWrite(m_apcPanes[ulSlot]->ulGetItemType());
                m_apcPanes[ulSlot]->bSerialise(cArchive);
            }
    }
    else if (cArchive.bIsLoading())
    {
        if (ulPanes > MAX_PAGES)
        {
            cArchive.vSetFailed();
            return;
        }
        for (uint32_t i = 0; i < ulPanes && cArchive.bIsGood(); ++i)
        {
            uint32_t ulSlot = 0;
            uint32_t ulKind = 0;
            cArchive.bRead(ulSlot);
            cArchive.bRead(ulKind);
            // Checked before it serves as an index into the pane array.
            if (ulSlot >= MAX_PAGES)
            {
                cArchive.vSetFailed();
                return;
            }
            // The new pane replaces the one in that slot. When no pane is created for the kind,
            // the slot stays empty and nothing more is read for that entry.
            m_apcPanes[ulSlot] = pcCreateVybItem(ulKind);
            if (m_apcPanes[ulSlot] != nullptr)
                m_apcPanes[ulSlot]->bSerialise(cArchive);
        }
    }
    // No count is stored, as the number of timed presets is fixed.
    for (CVybTimedPresetRecallItemData& cTimed : m_acTimedPresets)
        cTimed.bSerialise(cArchive);
}

uint32_t CVybDevice::ulGetNumUsers() const
{
    return static_cast<uint32_t>(
        std::count_if(m_acUsers.begin(), m_acUsers.end(), [](const auto& cUser) { return cUser.has_value(); }));
}

CVybItemData* CVybDevice::pcGetPane(uint32_t ulPosition) const
{
    // For example, the word 0x05000102 has kind 2 and slot 5, so it yields the pane in
    // m_apcPanes[5]. A word of kind 0 yields null whatever its other bits hold.
    if (ulPosition >= MAX_PAGES || ulPaneKind(m_aulPageTable[ulPosition]) == 0)
        return nullptr;
    const uint32_t ulSlot = ulPaneSlot(m_aulPageTable[ulPosition]);
    // The slot field has eight bits and can reach 255, beyond the 100 slots.
    return ulSlot < MAX_PAGES ? m_apcPanes[ulSlot].get() : nullptr;
}

bool CVybDevice::bIsConfigValid()
{
    // Goes through the page table, so a pane that no page word names does not count.
    for (uint32_t ulPosition = 0; ulPosition < MAX_PAGES; ++ulPosition)
        if (const CVybItemData* pcPane = pcGetPane(ulPosition); pcPane != nullptr && !pcPane->bAllTargetsResolved())
            return false;
    return std::all_of(m_acTimedPresets.begin(), m_acTimedPresets.end(),
                       [](const CVybTimedPresetRecallItemData& cTimed) { return cTimed.bAllTargetsResolved(); });
}

bool CVybDevice::bRemoveDeviceFromPanes(uint32_t ulDeviceID)
{
    bool bRemoved = false;
    // Held for the whole pass, as the target lists are changed in place.
    CDeviceLock cLock(m_cMutex);
    for (uint32_t ulPosition = 0; ulPosition < MAX_PAGES; ++ulPosition)
    {
        // Null for an empty position; each cast below then gives null too, and the position is
        // passed over. The |= still runs every removal after one has succeeded.
        CVybItemData* pcPane = pcGetPane(ulPosition);
        if (auto* pcPresets = dynamic_cast<CVybPresetRecallItemData*>(pcPane))
            bRemoved |= bRemoveTargetsNamingOnlyID(pcPresets->m_vPresets, ulDeviceID);
        else if (auto* pcGains = dynamic_cast<CVybGainChangeItemData*>(pcPane))
            bRemoved |= bRemoveTargetsNamingOnlyID(pcGains->m_vGains, ulDeviceID);
        else if (auto* pcMutes = dynamic_cast<CVybRoutingChangeItemData*>(pcPane))
            bRemoved |= bRemoveTargetsNamingOnlyID(pcMutes->m_vMutes, ulDeviceID);
        else if (auto* pcSources = dynamic_cast<CVybSourceSelectItemData*>(pcPane))
            bRemoved |= bRemoveSourceTargetsNamingOnlyID(pcSources->m_vOutputs, pcSources->m_vStates, ulDeviceID);
    }
    return bRemoved;
}

void CVybDevice::vAssignItemTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC)
{
    for (uint32_t ulPosition = 0; ulPosition < MAX_PAGES; ++ulPosition)
        if (CVybItemData* pcPane = pcGetPane(ulPosition))
            pcPane->vAssignTargetMAC(ulDeviceID, cMAC);
    for (CVybTimedPresetRecallItemData& cTimed : m_acTimedPresets)
        cTimed.vAssignTargetMAC(ulDeviceID, cMAC);
}

bool CVybDevice::bArePaneTargetsAvailable(uint32_t ulPosition)
{
    const CVybItemData* pcPane = pcGetPane(ulPosition);
    // An empty position has no target that could be absent.
    if (pcPane == nullptr)
        return true;
    const auto fnPresent = [this](const MACAddress& cMAC)
    {
        // A target without a MAC cannot be looked up among the devices, so it counts as present.
        if (bIsMACZero(cMAC))
            return true;
        const auto& cDevices = m_pcCore->cGetDevices();
        return std::any_of(cDevices.begin(), cDevices.end(),
                           [&cMAC](const std::unique_ptr<CDevice>& pcDevice) {
                               return !bIsMACZero(pcDevice->m_cMACAddress) &&
                                      bMACAddressesEqual(pcDevice->m_cMACAddress, cMAC);
                           });
    };
    const auto fnAll = [&fnPresent](const auto& vTargets)
    {
        return std::all_of(vTargets.begin(), vTargets.end(),
                           [&fnPresent](const auto& cTarget) { return fnPresent(cTarget.m_cMAC); });
    };
    if (const auto* pcPresets = dynamic_cast<const CVybPresetRecallItemData*>(pcPane))
        return fnAll(pcPresets->m_vPresets);
    if (const auto* pcGains = dynamic_cast<const CVybGainChangeItemData*>(pcPane))
        return fnAll(pcGains->m_vGains);
    if (const auto* pcMutes = dynamic_cast<const CVybRoutingChangeItemData*>(pcPane))
        return fnAll(pcMutes->m_vMutes);
    if (const auto* pcSource = dynamic_cast<const CVybSourceSelectItemData*>(pcPane))
        return fnAll(pcSource->m_vOutputs);
    // Other pane kinds are not checked for devices and count as available.
    return true;
}

bool CVybDevice::bAllPaneTargetsAvailable()
{
    // Ends at the first zero word, which relies on used entries coming first in the table.
    for (uint32_t ulPosition = 0; ulPosition < MAX_PAGES && m_aulPageTable[ulPosition] != 0; ++ulPosition)
        if (!bArePaneTargetsAvailable(ulPosition))
            return false;
    return true;
}

bool CVybDevice::bIsFirmwareUpdateAvailable()
{
    // A version of 0 never reports an update. The cast to 64 bits keeps a version above 0x7FFFFFFF
    // positive in the comparison.
    const uint32_t ulVersion = m_cDeviceInfo.ulGetFirmwareVersion();
    return m_ulDeviceType >= 405 && m_ulDeviceType <= 407 && ulVersion != 0 &&
           static_cast<int64_t>(ulVersion) < m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_VYB).m_lVersion;
}

uint32_t CVybDevice::vDrawRackTile(CGraphicsContext* pcContext, const CXPRect& cTile)
{
    // Without a context nothing is drawn, but the caller still gets the tile's height.
    if (pcContext == nullptr)
        return RACK_TILE_HEIGHT;
    const bool bOnline = m_bOnline;
    // The clock may differ by up to 60 seconds either way: an offset of -60 passes, -61 raises the
    // notice.
    const bool bNotice = bOnline && (bIsFirmwareUpdateAvailable() || std::abs(m_lClockOffset.load()) > 60);
    // The lamp value is 0 offline, 1 online and 2 online with a notice. A pane target whose device
    // is absent only turns on the warning icon; the lamp stays at 1.
    vDrawWallPanelRackTile(*pcContext, cTile, m_cLogo, m_strName, pchGetModelLine(m_ulDeviceType), 0,
                           !bOnline  ? 0
                           : bNotice ? 2
                                     : 1,
                           bNotice || (bOnline && !bAllPaneTargetsAvailable()), m_cWarningIcon);
    return RACK_TILE_HEIGHT;
}
