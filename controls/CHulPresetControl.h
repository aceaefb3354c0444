#pragma once

#include "controls/CPresetListControl.h"

// The Hul panel's presets: recall flags at parameter 14, renamed at parameter 12. A press on a line shared by
// two rows or two boxes acts on both.
class CHulPresetControl : public CPresetListControl
{
public:
    CHulPresetControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                      uint32_t ulRows, uint32_t ulStyle)
        : CPresetListControl(pcOwner, cRect, cBinding, ulRows, ulStyle, CFamily{14, {0, 1, 2, 3}, 12, true})
    {
    }
};
