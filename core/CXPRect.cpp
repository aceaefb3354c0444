/*
 * Tests, orders and joins integer rectangles by comparing their edges. The tests expect left <=
 * right and top <= bottom; a rectangle with swapped edges contains no point until vNormalise has
 * run.
 */
#include "core/CXPRect.h"

#include <algorithm>
#include <utility>

bool CXPRect::bContains(const CXPPoint& cPoint) const
{
    return left <= cPoint.x && cPoint.x <= right && top <= cPoint.y && cPoint.y <= bottom;
}

void CXPRect::vNormalise()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

bool bRectsMeet(const CXPRect& cFirst, const CXPRect& cSecond)
{
    // {0, 0, 10, 10} and {10, 10, 20, 20} share the corner (10, 10) and meet; with the second
    // starting at 11 they do not.
    return cFirst.left <= cSecond.right && cSecond.left <= cFirst.right && cFirst.top <= cSecond.bottom &&
           cSecond.top <= cFirst.bottom;
}

bool bUnionRect(CXPRect& cDestination, const CXPRect& cFirst, const CXPRect& cSecond)
{
    if (cFirst.bIsEmpty() && cSecond.bIsEmpty())
    {
        cDestination = CXPRect{};
        return false;
    }
    if (cFirst.bIsEmpty())
    {
        cDestination = cSecond;
        return true;
    }
    if (cSecond.bIsEmpty())
    {
        cDestination = cFirst;
        return true;
    }
    // The result is complete before it is assigned, which lets the destination be a source. {0, 0,
    // 10, 10} and {20, 5, 30, 8} give {0, 0, 30, 10}.
    cDestination = CXPRect{std::min(cFirst.left, cSecond.left), std::min(cFirst.top, cSecond.top),
                           std::max(cFirst.right, cSecond.right), std::max(cFirst.bottom, cSecond.bottom)};
    return true;
}
