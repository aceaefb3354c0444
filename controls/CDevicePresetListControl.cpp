/*
 * Looks through the listed presets for one that belongs to the same device as a given preset.
 */
#include "controls/CDevicePresetListControl.h"

#include "core/CCore.h"

#include <algorithm>

bool CDevicePresetListControl::bContainsPreset(const CPresetTarget& cPreset, uint32_t ulDeviceID) const
{
    const bool bByMAC = !bIsMACZero(cPreset.m_cMAC);
    return std::any_of(m_vecTargets.begin(), m_vecTargets.end(),
                       [&](const CPresetTarget& cListed) {
                           // The target's own device id is not consulted; the caller supplies it.
                           return bByMAC ? bMACAddressesEqual(cPreset.m_cMAC, cListed.m_cMAC)
                                         : cListed.m_ulDeviceID == ulDeviceID;
                       });
}
