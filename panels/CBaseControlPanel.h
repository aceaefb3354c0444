#pragma once

#include "core/CXPString.h"

class CCore;
class CPanelView;

// The base of every panel: the device control panels, the wall-panel editors and the main-window views.
class CBaseControlPanel
{
public:
    explicit CBaseControlPanel(CCore* pcCore) : m_pcCore(pcCore) {}
    virtual ~CBaseControlPanel() = default;
    CBaseControlPanel(const CBaseControlPanel&) = delete;
    CBaseControlPanel& operator=(const CBaseControlPanel&) = delete;

    virtual CXPString strGetTitle() = 0;

    // The hosting view takes the panel, or leaves it with null.
    void vSetView(CPanelView* pcView) { m_pcView = pcView; }
    // The hosting view, or null when the panel has none.
    CPanelView* pcGetView() const { return m_pcView; }

    // When the panel is shown in a window of its own: clears the open flag, closes that window and forgets the
    // view. Otherwise nothing.
    void vCloseWindow();

    // Set while the panel is shown in a window of its own.
    bool m_bOpenInWindow = false;

protected:
    CPanelView* m_pcView = nullptr;
    CCore* m_pcCore;
};
