/*
 * Brings views up to date after the document or the mute state has changed: wall-panel editors
 * rebuild what they show of the devices, and the toolbar is redrawn.
 */
#include "core/CCore.h"

#include "core/CoreMessages.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/CVybDevice.h"
#include "panels/CToolbarView.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"

void CCore::vUpdateWallPanelItems()
{
    // The wall-panel editors offer the document's devices and mark pages naming missing ones.
    for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
        if (auto* pcGir = dynamic_cast<CGirDevice*>(pcDevice.get()))
            pcGir->vUpdateEditor(true);
        else if (auto* pcVyb = dynamic_cast<CVybDevice*>(pcDevice.get()))
            pcVyb->vUpdateEditor(true);
    // The remote file editor is refreshed just while it is the current panel.
    if (m_pcCurrentMainPanel == m_pcRemoteFileConfigPanel.get())
        vRefreshRemoteFileEditor();
}

void CCore::vRefreshToolbar()
{
    m_pcToolbarView->vUpdateGlobalMuteButton();
    vPostUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
}
