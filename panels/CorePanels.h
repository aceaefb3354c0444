#pragma once

#include "controls/CBaseControl.h"
#include "core/CControlBinding.h"
#include "core/CXPRect.h"

#include <cstdint>

// What the core's own panels do with their controls: bind one to a core method, and move one keeping its size.
namespace CorePanels
{
inline CControlBinding cCoreBinding(int32_t lMethod, int32_t lIndex = 0)
{
    return CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, lIndex, 0);
}

inline void vMoveTo(CBaseControl* pcControl, int32_t lX, int32_t lY)
{
    const CXPRect& cRect = pcControl->m_cRect;
    pcControl->vSetRect(CXPRect{lX, lY, lX + cRect.right - cRect.left, lY + cRect.bottom - cRect.top});
}
} // namespace CorePanels
