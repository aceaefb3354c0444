#include "panels/CBaseControlPanel.h"

#include "platform/CPanelView.h"

#include <atomic>

namespace
{
std::atomic<uint64_t> g_ulLastPanelID{0};
}

CBaseControlPanel::CBaseControlPanel(CCore* pcCore) : m_pcCore(pcCore), m_ulPanelID(++g_ulLastPanelID) {}

void CBaseControlPanel::vCloseWindow()
{
    if (m_pcView == nullptr || !m_bOpenInWindow)
        return;
    m_bOpenInWindow = false;
    CPanelView* pcView = m_pcView;
    m_pcView = nullptr;
    pcView->vCloseWindow();
}
