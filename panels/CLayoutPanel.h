#pragma once

#include "panels/CBaseControlPanel.h"

// The layout panel of the main window: the core owns it but never shows it; it draws nothing and ignores the
// mouse.
class CLayoutPanel : public CBaseControlPanel
{
public:
    explicit CLayoutPanel(CCore* pcCore) : CBaseControlPanel(pcCore) {}

    void vDraw(CGraphicsContext&, const CXPRect&) override {}
    void vMouseEvent(int32_t, const CXPPoint&, int32_t, std::vector<CXPRect>&, int32_t) override {}
    CXPString strGetTitle() override { return "Layout"; }
};
