#pragma once

#include "core/CXPRect.h"
#include "platform/CDrawTypes.h"

#include <vector>

// Tidies the lists of rectangles that hosting views are about to redraw.
class DrawHelpers
{
public:
    // Keeps the first occurrence of each rectangle, in order, and drops every later {0, 0, 0, 0}; the first
    // rectangle always stays.
    static void vRemoveDuplicateRects(std::vector<CXPRect>& vecRects);
    // The same for drawing rectangles, dropping every later rectangle with no area (width or height 0 or
    // less).
    static void vRemoveDuplicateDrawRects(std::vector<CDrawRect>& vecRects);
};
