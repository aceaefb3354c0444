#include "panels/CBaseControlPanel.h"

#include "platform/CPanelView.h"

void CBaseControlPanel::vCloseWindow()
{
    if (m_pcView == nullptr || !m_bOpenInWindow)
        return;
    m_bOpenInWindow = false;
    CPanelView* pcView = m_pcView;
    m_pcView = nullptr;
    pcView->vCloseWindow();
}
