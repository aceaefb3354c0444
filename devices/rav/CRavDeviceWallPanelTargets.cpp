// The presets, gains and mutes a wall panel may act on, and the presets' names in the wall-panel editors.
#include "devices/rav/CRavDevice.h"

#include "devices/wallpanels/WallPanelTargets.h"

CXPString CRavDevice::strGetPresetDescription(uint32_t ulRow)
{
    CDeviceLock cLock(m_cMutex);
    // The range test comes first, so a row past the presets never indexes the array. Such a row
    // and an empty preset get the same description.
    if (ulRow >= NUM_PRESETS || m_abPresetStored[ulRow] == 0)
        return strDescribePreset(nullptr);
    return strDescribePreset(m_acPresetMemoryInfo[ulRow].ucName, RavDeviceMemoryInfo::NAME_BYTES);
}

// Appends without clearing the list. Rows keep their preset index across gaps: with only presets 0
// and 2 stored, the targets carry 0 and 2.
void CRavDevice::vGetPresetList(std::vector<CPresetTarget>& vTargets)
{
    CDeviceLock cLock(m_cMutex);
    for (uint32_t ulRow = 0; ulRow < NUM_PRESETS; ++ulRow)
        if (m_abPresetStored[ulRow] != 0)
            vTargets.push_back(CPresetTarget{m_cMACAddress, ulRow, m_ulDeviceID});
}

void CRavDevice::vGetGainList(std::vector<CGainTarget>& vTargets, uint32_t ulSelection)
{
    vAppendMixGainTargets(vTargets, ulSelection, NUM_INPUTS, NUM_INPUTS, ulGetNumOutputs());
}

void CRavDevice::vGetMuteList(std::vector<CMuteTarget>& vTargets)
{
    vAppendMixMuteTargets(vTargets, NUM_INPUTS, NUM_INPUTS, ulGetNumOutputs());
}
