#pragma once

#include "panels/CBaseControlPanel.h"

class CRemotePageListControl;
class CUserListControl;

// The main window's editor of the core's remote file.
class CRemoteFileConfigPanel : public CBaseControlPanel
{
public:
    explicit CRemoteFileConfigPanel(CCore* pcCore);

    CXPString strGetTitle() override { return "Remote File Config Panel"; }

    // Refills the editor's lists from the core's remote file.
    void vRefreshControls();
    // The gain targets that name the device by id alone leave every gain control of the core's remote file.
    void vRemoveDeviceFromGainItems(uint32_t ulDeviceID);

    CUserListControl* pcGetUserList() const { return m_pcUserList; }
    CRemotePageListControl* pcGetPageList() const { return m_pcPageList; }

private:
    CUserListControl* m_pcUserList = nullptr;
    CRemotePageListControl* m_pcPageList = nullptr;
};
