#pragma once

#include "panels/CBaseControlPanel.h"

// The main window's panel of device and channel links.
class CLinkingPanel : public CBaseControlPanel
{
public:
    explicit CLinkingPanel(CCore* pcCore) : CBaseControlPanel(pcCore) {}

    CXPString strGetTitle() override { return "Linking Panel"; }

    // Rebuilds the lists from the core's devices and its selected link.
    void vUpdateLists();
};
