#pragma once

#include "devices/RunAfterRelease.h"

// Editor commands both wall-panel families handle alike.

// The in-place name field over the selected page's row opens once the dispatcher lets the device go: the field's
// answer comes back through the dispatcher, which takes the device again.
template <class TPanel> void vStartWallPanelPageRename(TPanel& cPanel)
{
    vRunAfterReleaseAs(cPanel, [](TPanel& cFound) { cFound.pcGetEditor()->vStartPageRename(); });
}
