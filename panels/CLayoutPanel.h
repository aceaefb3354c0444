#pragma once

#include "panels/CBaseControlPanel.h"

// The layout panel of the main window; it is never shown.
class CLayoutPanel : public CBaseControlPanel
{
public:
    explicit CLayoutPanel(CCore* pcCore) : CBaseControlPanel(pcCore) {}

    CXPString strGetTitle() override { return "Layout"; }
};
