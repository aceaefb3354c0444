#pragma once

#include "core/CXPRect.h"

#include <cstdint>

// The sizes of rectangles the Rav editor's layout and paint measure.
namespace RavLayout
{
inline int32_t lWidthOf(const CXPRect& cRect)
{
    return cRect.right - cRect.left;
}

inline int32_t lHeightOf(const CXPRect& cRect)
{
    return cRect.bottom - cRect.top;
}
} // namespace RavLayout
