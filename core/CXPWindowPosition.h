#pragma once

#include "core/CXPPoint.h"
#include "core/CXPRect.h"

#include <cstdint>

class CXPArchive;

// Where a window sits: its show state, its minimised and maximised corners and its normal frame.
struct CXPWindowPosition
{
    uint32_t ulFlags = 0;
    uint32_t ulShowCmd = 3;
    CXPPoint ptMaxPosition{-1, -1};
    CXPPoint ptMinPosition{-1, -1};
    CXPRect rcNormalPosition{-1, -1, 500, 500};

    // Version 1, the flags, the show state, each point as version 1, x, y, then the rectangle as version 1,
    // left, right, top, bottom (that order). A record, point or rectangle of another version reads nothing
    // more of itself and keeps its values. False when the archive failed.
    bool bSerialise(CXPArchive& cArchive);
};
