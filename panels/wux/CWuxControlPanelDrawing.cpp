// What each page paints under its controls.
#include "panels/wux/CWuxControlPanel.h"

#include "core/CCore.h"
#include "panels/EditorDrawing.h"

void CWuxControlPanel::vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    vDrawEditorBackground(cContext, cDirty, ulGetBackgroundColour(), m_pcCore != nullptr && m_pcCore->bIsGlobalMute(),
                          m_lWidth, m_lHeight);
    switch (m_ulCurrentPage)
    {
    case PAGE_OUTPUT_ROUTING:
        vDrawRoutingPage(cContext, cDirty);
        break;
    case PAGE_PRESETS:
        vDrawPresetsPage(cContext, cDirty);
        break;
    case PAGE_SYSTEM:
        vDrawSystemPage(cContext, cDirty);
        break;
    case PAGE_FAILOVER:
        vDrawFailoverPage(cContext, cDirty);
        break;
    default:
        break;
    }
}
