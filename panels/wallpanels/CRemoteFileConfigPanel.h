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
    // The gain targets that name the device by id alone leave every gain control of the core's remote file.
    void vRemoveDeviceFromGainItems(uint32_t ulDeviceID);
};
