#pragma once

#include "controls/CTargetTreeControl.h"
#include "devices/wallpanels/WallPanelTargets.h"

using CGainTreeNode = CTargetTreeNode<CGainTarget>;

// The gains of the document's devices that a wall-panel item can still take.
class CDeviceGainTreeviewControl : public CTargetTreeControl<CGainTarget>
{
public:
    using CTargetTreeControl::CTargetTreeControl;

    CGainTarget cGetSelectedGain() const { return cGetSelectedTarget(); }

protected:
    const char* pchPointsWord() const override { return "gains"; }
    const char* pchLeafIndent() const override { return "            "; }
};
