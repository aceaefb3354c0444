#pragma once

#include "controls/CTargetListControl.h"
#include "devices/wallpanels/WallPanelTargets.h"

// The device presets a wall-panel preset-recall item recalls, or those still to be had.
class CDevicePresetListControl : public CTargetListControl<CPresetTarget>
{
public:
    using CTargetListControl::CTargetListControl;

    void vAddPreset(const CPresetTarget& cPreset) { m_vecTargets.push_back(cPreset); }
    // Whether a preset of the target's device is listed already, whatever its index: by MAC when the target
    // has one, else by the device id given.
    bool bContainsPreset(const CPresetTarget& cPreset, uint32_t ulDeviceID) const;
    CPresetTarget cGetSelectedPreset() const { return cGetSelectedTarget(); }
};
