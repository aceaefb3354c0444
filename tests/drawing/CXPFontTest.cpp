/*
 * Checks what a font holds after default construction, after construction with values and after
 * being set again, its size kept as an integer in hundredths of a point.
 */
#include "drawing/CXPFont.h"

#include <gtest/gtest.h>

TEST(CXPFont, DefaultIsOpaqueBlackOxygenAtTenPoints)
{
    const CXPFont cFont;
    EXPECT_EQ(cFont.cColour, (CXPColour{255, 0, 0, 0}));
    EXPECT_EQ(cFont.strName, "Oxygen");
    EXPECT_EQ(cFont.lStyle, 0);
    EXPECT_EQ(cFont.lSize, 1000);
}

TEST(CXPFont, SizeIsPointsTimesAHundredTruncatedAndSaturated)
{
    struct SCase
    {
        float fPoints;
        int32_t lSize;
    };
    // 10.999 x 100 is 1099.9 and truncates to 1099; 1e30 lies far past int32_t and stops at its
    // limit instead of overflowing.
    const SCase aCases[] = {{10.5f, 1050}, {10.999f, 1099},    {8.0f, 800},
                            {-2.5f, -250}, {1e30f, INT32_MAX}, {-1e30f, INT32_MIN}};
    for (const SCase& cCase : aCases)
    {
        CXPFont cFont;
        cFont.vSet("Oxygen", CXPColour{255, 1, 2, 3}, cCase.fPoints);
        EXPECT_EQ(cFont.lSize, cCase.lSize) << cCase.fPoints;
    }
}

TEST(CXPFont, SetReplacesNameAndColourAndResetsTheStyle)
{
    CXPFont cFont("Oxygen", CXPColour{255, 255, 255, 255}, 12.0f);
    EXPECT_EQ(cFont.lSize, 1200);
    // A value other than 0, so that the reset below shows.
    cFont.lStyle = 7;
    cFont.vSetName(CXPString("Other"), CXPColour{128, 10, 20, 30}, 9.0f);
    EXPECT_EQ(cFont.strName, "Other");
    EXPECT_EQ(cFont.cColour, (CXPColour{128, 10, 20, 30}));
    EXPECT_EQ(cFont.lStyle, 0);
    EXPECT_EQ(cFont.lSize, 900);
    // Its own colour handed back in, and a null name.
    cFont.vSet(nullptr, cFont.cColour, 10.0f);
    EXPECT_EQ(cFont.cColour, (CXPColour{128, 10, 20, 30}));
    EXPECT_TRUE(cFont.strName.bIsEmpty());
}
