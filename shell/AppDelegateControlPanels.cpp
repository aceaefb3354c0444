/*
 * Opens, finds and removes the separate windows that show panels, at most one for each panel id.
 * m_cControlPanels lists the windows. The callback given to a window only posts a message to the
 * core; the window stays listed until the resulting event leads to removePanel.
 */
#include "shell/AppDelegate.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "panels/CBaseControlPanel.h"
#include "shell/ControlPanel.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"

#include <algorithm>

void AppDelegate::createControlPanel(CBaseControlPanel* pcPanel)
{
    if (ControlPanel* pcShown = pcFindControlPanel(pcPanel->ulGetPanelID()))
    {
        pcShown->raise();
        pcShown->activateWindow();
        return;
    }
    auto* pcWindow = new ControlPanel(
        m_pcMainWindow.get(), [this](ControlPanel& cClosing)
        { m_pcCore->vPostUIMessage(CORE_MESSAGE_CLOSE_PROC_OBJ_CONTROL_PANEL, cClosing.ulGetPanelID(), 0); });
    // Over the main window, level with the top of its sidebar.
    if (m_pcMainWindow)
    {
        const QRect cFrame = m_pcMainWindow->frameGeometry();
        const QPoint cSidebarTop = m_pcMainWindow->pcGetSideBarView()->mapToGlobal(QPoint(0, 0));
        pcWindow->move(cFrame.x(), cSidebarTop.y());
    }
    m_cControlPanels.push_back(pcWindow);
    pcWindow->setPanel(pcPanel);
    pcPanel->m_bOpenInWindow = true;
    pcWindow->show();
}

void AppDelegate::removePanel(ControlPanel* pcWindow)
{
    pcWindow->hide();
    pcWindow->vDetachPanel();
    std::erase(m_cControlPanels, pcWindow);
    // Deletion waits for the event loop, because the window may still be handling an event of its
    // own.
    pcWindow->deleteLater();
}

void AppDelegate::vRemoveAllControlPanels()
{
    // removePanel erases from this vector, so the loop takes the last entry each time instead of
    // iterating.
    while (!m_cControlPanels.empty())
        removePanel(m_cControlPanels.back());
}

ControlPanel* AppDelegate::pcFindControlPanel(uint64_t ulPanelID) const
{
    // A window without a panel is skipped before its id is asked for.
    const auto it = std::find_if(m_cControlPanels.begin(), m_cControlPanels.end(),
                                 [ulPanelID](ControlPanel* pcWindow)
                                 { return pcWindow->getPanel() != nullptr && pcWindow->ulGetPanelID() == ulPanelID; });
    return it != m_cControlPanels.end() ? *it : nullptr;
}
