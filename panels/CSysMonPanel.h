#pragma once

#include "panels/CBaseControlPanel.h"

// The system monitor: the main window's panel at start-up.
class CSysMonPanel : public CBaseControlPanel
{
public:
    explicit CSysMonPanel(CCore* pcCore) : CBaseControlPanel(pcCore) {}

    CXPString strGetTitle() override { return "System Monitor"; }
};
