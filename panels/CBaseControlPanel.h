#pragma once

#include "core/CXPString.h"

#include <cstdint>

class CCore;
class CPanelView;

// The base of every panel: the device control panels, the wall-panel editors and the main-window views.
class CBaseControlPanel
{
public:
    explicit CBaseControlPanel(CCore* pcCore);
    virtual ~CBaseControlPanel() = default;
    CBaseControlPanel(const CBaseControlPanel&) = delete;
    CBaseControlPanel& operator=(const CBaseControlPanel&) = delete;

    virtual CXPString strGetTitle() = 0;

    // Names the panel in core events: unique in the process, never reused, never 0.
    uint64_t ulGetPanelID() const { return m_ulPanelID; }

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

private:
    const uint64_t m_ulPanelID;
};
