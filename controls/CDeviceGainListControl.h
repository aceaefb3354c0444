#pragma once

#include "controls/CTargetListControl.h"
#include "devices/wallpanels/WallPanelTargets.h"

// The gains a wall-panel gain-change item moves. With style bit 0 a drag over the rows moves the item's
// selected gain to the row under the pointer, one step per row entered.
class CDeviceGainListControl : public CTargetListControl<CGainTarget>
{
public:
    static constexpr uint32_t STYLE_DRAG_TO_MOVE = 1;

    using CTargetListControl::CTargetListControl;

    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;

    void vAddGain(const CGainTarget& cGain) { m_vecTargets.push_back(cGain); }
    // The same point of the same device (by MAC, or by id when the target has none) is listed already.
    bool bContainsGain(const CGainTarget& cGain) const;
    CGainTarget cGetSelectedGain() const { return cGetSelectedTarget(); }
};
