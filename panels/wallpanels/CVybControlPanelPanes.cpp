// The editors of the seven pane kinds on the Panes page.
#include "panels/wallpanels/CVybControlPanel.h"

void CVybControlPanel::vCreatePaneEditors() {}
