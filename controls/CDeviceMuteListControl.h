#pragma once

#include "controls/CTargetListControl.h"
#include "devices/wallpanels/WallPanelTargets.h"

// The mutes a wall-panel routing-change item switches, each row optionally with a box at its right end that
// shows and toggles the state the item gives the mute.
class CDeviceMuteListControl : public CTargetListControl<CMuteTarget>
{
public:
    CDeviceMuteListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                           bool bShowStateBoxes, uint32_t ulStyle);

    void vDrawRow(CGraphicsContext& cContext, uint32_t ulRow) override;

    void vAddMute(const CMuteTarget& cMute) { m_vecTargets.push_back(cMute); }
    bool bContainsMute(const CMuteTarget& cMute) const;

    // The 14-wide strip at the row's right end.
    CXPRect cGetStateBoxRect(uint32_t ulRow);

protected:
    // A press on the state box switches the item's state of that mute and takes the state the device keeps.
    bool bPressRow(uint32_t ulRow, const CXPPoint& cPoint, std::vector<CXPRect>& vecRects) override;

private:
    bool m_bShowStateBoxes;
};
