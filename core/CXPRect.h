#pragma once

#include "core/CXPPoint.h"

#include <cstdint>

// An integer rectangle {left, top, right, bottom} in a flipped view (y grows downward).
struct CXPRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const CXPRect&) const = default;

    // No area: the left edge on the right edge or the top edge on the bottom edge.
    bool bIsEmpty() const { return left == right || top == bottom; }
    // Inclusive on all four edges, as every hit test of the panels and controls is.
    bool bContains(const CXPPoint& cPoint) const;
    // Swaps the edges so that left <= right and top <= bottom.
    void vNormalise();
};

// The rectangle with its edges swapped where needed so that left <= right and top <= bottom.
inline CXPRect cNormalised(CXPRect cRect)
{
    cRect.vNormalise();
    return cRect;
}

// Whether the two rectangles share a point, edges included: rectangles that only touch meet.
bool bRectsMeet(const CXPRect& cFirst, const CXPRect& cSecond);

// cDestination = the smallest rectangle holding both; an empty rectangle takes no part, and when both are
// empty the destination is {0, 0, 0, 0}. Returns whether the result is not empty. The destination may be
// one of the sources.
bool bUnionRect(CXPRect& cDestination, const CXPRect& cFirst, const CXPRect& cSecond);
