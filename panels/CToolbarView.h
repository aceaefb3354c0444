#pragma once

#include "panels/CBaseControlPanel.h"

// The main window's toolbar.
class CToolbarView : public CBaseControlPanel
{
public:
    explicit CToolbarView(CCore* pcCore) : CBaseControlPanel(pcCore) {}

    CXPString strGetTitle() override { return "Toolbar View"; }
};
