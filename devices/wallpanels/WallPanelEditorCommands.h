#pragma once

#include "devices/RunAfterRelease.h"

#include <cstdint>

// Editor commands both wall-panel families handle alike.

// The range a gain change item's maximum and minimum may take, in 1/100 dB; a matrix gain tops out at 0 dB.
namespace WallPanelGainLimits
{
constexpr int32_t MAX_GAIN = 1500;
constexpr int32_t MAX_MATRIX_GAIN = 0;
constexpr int32_t MIN_GAIN = -3000;
} // namespace WallPanelGainLimits

// The in-place name field over the selected page's row opens once the dispatcher lets the device go: the field's
// answer comes back through the dispatcher, which takes the device again.
template <class TPanel> void vStartWallPanelPageRename(TPanel& cPanel)
{
    vRunAfterReleaseAs(cPanel, [](TPanel& cFound) { cFound.pcGetEditor()->vStartPageRename(); });
}
