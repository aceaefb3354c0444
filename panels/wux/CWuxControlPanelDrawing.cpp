// What each page paints under its controls.
#include "panels/wux/CWuxControlPanel.h"

#include "platform/CGraphicsContext.h"

// Paints the common frame, then the page background, between a saved and restored graphics state,
// unless a redraw shortcut applies.
void CWuxControlPanel::vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (bIsRedrawShortcut(cDirty))
        return;
    cContext.vSaveState();
    vDrawCommonFrame(cContext, cDirty);
    vDrawPageBackground(cContext, cDirty);
    cContext.vRestoreState();
}
