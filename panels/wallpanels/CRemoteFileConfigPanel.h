#pragma once

#include "panels/CBaseControlPanel.h"

// The main window's editor of the core's remote file.
class CRemoteFileConfigPanel : public CBaseControlPanel
{
public:
    explicit CRemoteFileConfigPanel(CCore* pcCore) : CBaseControlPanel(pcCore) {}

    CXPString strGetTitle() override { return "Remote File Config Panel"; }

    // Refills the editor's lists from the core's remote file.
    void vRefreshControls();
};
