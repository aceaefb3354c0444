#include "core/CCore.h"

#include "core/CoreMessages.h"
#include "panels/CToolbarView.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"

void CCore::vUpdateWallPanelItems()
{
    if (m_pcCurrentMainPanel == m_pcRemoteFileConfigPanel.get())
        vRefreshRemoteFileEditor();
}

void CCore::vRefreshToolbar()
{
    m_pcToolbarView->vUpdateGlobalMuteButton();
    vPostUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
}
