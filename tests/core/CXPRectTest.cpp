/*
 * Checks the rectangle rules that hit testing and redrawing style code would lean on: edges belong
 * to the rectangle, so touching counts as meeting, while a rectangle whose opposite edges coincide
 * is empty and adds nothing to a union. Values are given in the order left, top, right, bottom.
 */
#include "core/CXPRect.h"

#include <gtest/gtest.h>

TEST(CXPRect, ContainsIsInclusiveOnAllFourEdges)
{
    const CXPRect cRect{10, 20, 30, 40};
    struct SCase
    {
        CXPPoint cPoint;
        bool bInside;
    };
    // The corners are inside; one step beyond each edge, such as x = 31 against a right edge of
    // 30, is outside.
    const SCase aCases[] = {
        {{10, 20}, true}, {{30, 40}, true},  {{10, 40}, true},  {{30, 20}, true},  {{20, 30}, true},
        {{9, 30}, false}, {{31, 30}, false}, {{20, 19}, false}, {{20, 41}, false},
    };
    for (const SCase& cCase : aCases)
        EXPECT_EQ(cRect.bContains(cCase.cPoint), cCase.bInside) << cCase.cPoint.x << "," << cCase.cPoint.y;
}

TEST(CXPRect, EmptyWhenEitherPairOfEdgesMeets)
{
    EXPECT_TRUE(CXPRect{}.bIsEmpty());
    EXPECT_TRUE((CXPRect{5, 1, 5, 9}.bIsEmpty()));
    EXPECT_TRUE((CXPRect{1, 5, 9, 5}.bIsEmpty()));
    EXPECT_FALSE((CXPRect{1, 1, 2, 2}.bIsEmpty()));
    // Reversed edges don't make a rectangle empty, only equal ones do.
    EXPECT_FALSE((CXPRect{2, 2, 1, 1}.bIsEmpty()));
}

TEST(CXPRect, NormaliseSwapsReversedEdges)
{
    CXPRect cRect{30, 40, 10, 20};
    cRect.vNormalise();
    EXPECT_EQ(cRect, (CXPRect{10, 20, 30, 40}));
    // Just top and bottom are reversed here, so the two axes must be handled separately.
    CXPRect cMixed{10, 40, 30, 20};
    cMixed.vNormalise();
    EXPECT_EQ(cMixed, (CXPRect{10, 20, 30, 40}));
}

TEST(CXPRect, UnionIgnoresEmptyRectangles)
{
    struct SCase
    {
        CXPRect cFirst, cSecond, cExpected;
        bool bResult;
    };
    // The union takes the smaller left and top and the larger right and bottom, even across a gap:
    // the second row gives -5, -7, 3, 8. With two empty sources the result is all zero and the
    // return value false.
    const SCase aCases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 30}, {0, 0, 20, 30}, true},
        {{-5, 3, 1, 4}, {2, -7, 3, 8}, {-5, -7, 3, 8}, true},
        {{0, 0, 0, 0}, {5, 5, 20, 30}, {5, 5, 20, 30}, true},
        {{5, 5, 20, 30}, {100, 100, 100, 200}, {5, 5, 20, 30}, true},
        {{1, 1, 1, 5}, {2, 2, 8, 2}, {0, 0, 0, 0}, false},
    };
    for (const SCase& cCase : aCases)
    {
        // Filled with 99 so that an untouched result would be noticed.
        CXPRect cResult{99, 99, 99, 99};
        EXPECT_EQ(bUnionRect(cResult, cCase.cFirst, cCase.cSecond), cCase.bResult);
        EXPECT_EQ(cResult, cCase.cExpected);
    }
}

TEST(CXPRect, UnionMayWriteOverASource)
{
    CXPRect cRect{0, 0, 10, 10};
    // The result is also the first source, so its edges must not be overwritten before they have
    // been used.
    EXPECT_TRUE(bUnionRect(cRect, cRect, CXPRect{5, 5, 20, 30}));
    EXPECT_EQ(cRect, (CXPRect{0, 0, 20, 30}));
}

TEST(CXPRect, RectanglesMeetWhenTheyOverlapOrTouch)
{
    const CXPRect cRect{10, 20, 30, 40};
    struct SCase
    {
        CXPRect cOther;
        bool bMeets;
    };
    // Sharing one corner, as at 10, 20, is enough to meet; a gap of one unit, 30 against 31, is
    // not.
    const SCase aCases[] = {
        {{15, 25, 20, 30}, true},  {{0, 0, 10, 20}, true},   {{30, 40, 50, 60}, true},
        {{0, 25, 10, 30}, true},   {{0, 0, 100, 100}, true}, {{0, 0, 9, 100}, false},
        {{31, 0, 40, 100}, false}, {{0, 0, 100, 19}, false}, {{0, 41, 100, 50}, false},
    };
    for (const SCase& cCase : aCases)
    {
        EXPECT_EQ(bRectsMeet(cRect, cCase.cOther), cCase.bMeets) << cCase.cOther.left << "," << cCase.cOther.top;
        // The answer must not depend on which rectangle comes first.
        EXPECT_EQ(bRectsMeet(cCase.cOther, cRect), cCase.bMeets);
    }
}
