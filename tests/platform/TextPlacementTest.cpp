#include "platform/TextPlacement.h"

#include <gtest/gtest.h>

TEST(TextPlacement, AlignmentPrefersLeftThenRightThenCentre)
{
    EXPECT_EQ(eTextAlignment(0x21), ETextAlignment::Left);
    EXPECT_EQ(eTextAlignment(0x05), ETextAlignment::Left);
    EXPECT_EQ(eTextAlignment(0x24), ETextAlignment::Right);
    EXPECT_EQ(eTextAlignment(0x22), ETextAlignment::Centre);
    EXPECT_EQ(eTextAlignment(0x00), ETextAlignment::Centre);
}

TEST(TextPlacement, FrameIsCentredOnThePositionTheFlagsChoose)
{
    // Box (10, 20) 100 x 31, size 10, frame height 14, glyph height 8.
    const CDrawRect cBox{10, 20, 100, 31};
    struct SCase
    {
        int32_t lFlags;
        CDrawRect cExpected;
    };
    const SCase aCases[] = {
        // Middle: 20 + trunc(31 / 2) = 35; the frame runs 7 above and below.
        {0x22, {10, 28, 100, 14}},
        // Left: moved right by 10 / 3 = 3 whole points.
        {0x21, {13, 28, 100, 14}},
        {0x24, {10, 28, 100, 14}},
        // Top: half a glyph below the top edge (24); bottom: half a glyph above it (47).
        {0x11, {13, 17, 100, 14}},
        {0x41, {13, 40, 100, 14}},
        // Top wins over bottom.
        {0x52, {10, 17, 100, 14}},
    };
    for (const SCase& cCase : aCases)
        EXPECT_EQ(cPlaceTextFrame(cBox, 10, cCase.lFlags, 14, 8), cCase.cExpected) << std::hex << cCase.lFlags;
}

TEST(TextPlacement, MiddleOfAnInvertedBoxTruncatesTowardZero)
{
    // Height -7: the middle is 3 points up, not 4.
    EXPECT_EQ(cPlaceTextFrame(CDrawRect{0, 100, 50, -7}, 12, 0x22, 10, 6), (CDrawRect{0, 92, 50, 10}));
}

TEST(TextPlacement, RotatedBaselineSitsAtTheFarEdgeOfItsFrame)
{
    // Line height 11 + 3 + 1 = 15: the frame reaches 7.5 + 4 below the anchor; the baseline lies one ascent
    // above that.
    EXPECT_DOUBLE_EQ(dRotatedTextBaseline(11, 3, 1), 0.5);
    EXPECT_DOUBLE_EQ(dRotatedTextBaseline(8, 2, 0), 1.0);
}
