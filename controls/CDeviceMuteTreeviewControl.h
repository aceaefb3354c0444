#pragma once

#include "controls/CTargetTreeControl.h"
#include "devices/wallpanels/WallPanelTargets.h"

using CMuteTreeNode = CTargetTreeNode<CMuteTarget>;

// The mutes of the document's devices that a wall-panel item can still take.
class CDeviceMuteTreeviewControl : public CTargetTreeControl<CMuteTarget>
{
public:
    using CTargetTreeControl::CTargetTreeControl;

    CMuteTarget cGetSelectedMute() const { return cGetSelectedTarget(); }

protected:
    const char* pchPointsWord() const override { return "Mutes"; }
    const char* pchLeafIndent() const override { return "        "; }
};
