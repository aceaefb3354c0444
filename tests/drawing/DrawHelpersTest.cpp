/*
 * Checks the two in-place filters that thin a list of rectangles, one for integer edges and one
 * for origin and size in doubles, against small tables of lists before and after.
 */
#include "drawing/DrawHelpers.h"

#include <gtest/gtest.h>

namespace
{
const CXPRect kcA{1, 2, 3, 4};
const CXPRect kcB{5, 6, 7, 8};
const CXPRect kcZero{};
} // namespace

TEST(DrawHelpers, DuplicateRectsKeepTheirFirstOccurrenceInOrder)
{
    struct SCase
    {
        std::vector<CXPRect> vecIn, vecOut;
    };
    // An all-zero rectangle stays only in first place: after kcA it goes, before kcA it stays,
    // once.
    const SCase aCases[] = {
        {{kcA, kcB, kcA, kcZero, kcB}, {kcA, kcB}},
        {{kcZero, kcA, kcZero}, {kcZero, kcA}},
        {{}, {}},
        {{kcB, kcB, kcB}, {kcB}},
        {{kcB, kcA, kcZero, kcZero, kcA, kcB}, {kcB, kcA}},
        // Empty but not all zero: kept.
        {{kcA, CXPRect{3, 3, 3, 9}, CXPRect{3, 3, 3, 9}}, {kcA, CXPRect{3, 3, 3, 9}}},
    };
    for (const SCase& cCase : aCases)
    {
        std::vector<CXPRect> vecRects = cCase.vecIn;
        DrawHelpers::vRemoveDuplicateRects(vecRects);
        EXPECT_EQ(vecRects, cCase.vecOut);
    }
}

TEST(DrawHelpers, DuplicateDrawRectsAlsoLoseEveryLaterRectWithoutArea)
{
    const CDrawRect cA{1, 2, 3, 4}, cB{0.5, 0.5, 10, 10};
    struct SCase
    {
        std::vector<CDrawRect> vecIn, vecOut;
    };
    // A width or height of 0 or less counts as no area, yet the first rectangle stays whatever its
    // size.
    const SCase aCases[] = {
        {{cA, CDrawRect{9, 9, 0, 5}, cB, CDrawRect{9, 9, 5, -1}, cA}, {cA, cB}},
        {{CDrawRect{9, 9, 0, 5}, cA, CDrawRect{}}, {CDrawRect{9, 9, 0, 5}, cA}},
        {{}, {}},
    };
    for (const SCase& cCase : aCases)
    {
        std::vector<CDrawRect> vecRects = cCase.vecIn;
        DrawHelpers::vRemoveDuplicateDrawRects(vecRects);
        EXPECT_EQ(vecRects, cCase.vecOut);
    }
}
