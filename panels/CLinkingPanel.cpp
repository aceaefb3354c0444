#include "panels/CLinkingPanel.h"

void CLinkingPanel::vUpdateLists()
{
    // The panel has no lists yet; they arrive with its controls.
}
