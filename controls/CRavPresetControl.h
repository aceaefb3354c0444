#pragma once

#include "controls/CPresetListControl.h"

// The Rav panel's presets: recall flags at parameter 18, renamed at parameter 16.
class CRavPresetControl : public CPresetListControl
{
public:
    CRavPresetControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                      uint32_t ulRows, uint32_t ulStyle)
        : CPresetListControl(pcOwner, cRect, cBinding, ulRows, ulStyle, CFamily{18, {0, 1, 2, 3}, 16, false})
    {
    }
};
