#include "panels/wallpanels/CRemoteFileConfigPanel.h"

void CRemoteFileConfigPanel::vRefreshControls()
{
    // The editor has no controls yet; they arrive with its own construction.
}
