/*
 * Compacts rectangle lists in place, with one shared routine that takes the test for a void
 * rectangle from its caller.
 */
#include "drawing/DrawHelpers.h"

#include <algorithm>

namespace
{
template <typename TRect, typename TIsVoid> void vRemoveDuplicates(std::vector<TRect>& vecRects, TIsVoid fnIsVoid)
{
    if (vecRects.empty())
        return;
    auto itKeptEnd = vecRects.begin() + 1;
    for (auto it = itKeptEnd; it != vecRects.end(); ++it)
    {
        // The search covers just the kept front part: A, void, A, B ends as A, B.
        if (fnIsVoid(*it) || std::find(vecRects.begin(), itKeptEnd, *it) != itKeptEnd)
            continue;
        *itKeptEnd++ = *it;
    }
    vecRects.erase(itKeptEnd, vecRects.end());
}
} // namespace

void DrawHelpers::vRemoveDuplicateRects(std::vector<CXPRect>& vecRects)
{
    vRemoveDuplicates(vecRects, [](const CXPRect& cRect) { return cRect == CXPRect{}; });
}

void DrawHelpers::vRemoveDuplicateDrawRects(std::vector<CDrawRect>& vecRects)
{
    // Written as a negation so that a NaN size also counts as void.
    vRemoveDuplicates(vecRects, [](const CDrawRect& cRect) { return !(cRect.dWidth > 0.0 && cRect.dHeight > 0.0); });
}
