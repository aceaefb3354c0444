#pragma once

#include "panels/CBaseControlPanel.h"

// The canvas of module blocks in the main window.
class CSystemView : public CBaseControlPanel
{
public:
    explicit CSystemView(CCore* pcCore) : CBaseControlPanel(pcCore) {}

    CXPString strGetTitle() override { return "System View"; }
};
