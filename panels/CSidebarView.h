#pragma once

#include "panels/CBaseControlPanel.h"

// The main window's sidebar of racks and devices.
class CSidebarView : public CBaseControlPanel
{
public:
    explicit CSidebarView(CCore* pcCore) : CBaseControlPanel(pcCore) {}

    CXPString strGetTitle() override { return "Sidebar View"; }
};
