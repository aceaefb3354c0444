/*
 * Checks that a colour of four bytes, given as alpha, red, green, blue, comes through packing into
 * one word, scaling to doubles and halving.
 */
#include "drawing/CXPColour.h"

#include <gtest/gtest.h>

TEST(CXPColour, AnARGBWordSplitsMostSignificantByteFirst)
{
    const CXPColour cColour = CXPColour::cFromARGB(0x80FF4020);
    EXPECT_EQ(cColour.ucAlpha, 0x80);
    EXPECT_EQ(cColour.ucRed, 0xFF);
    EXPECT_EQ(cColour.ucGreen, 0x40);
    EXPECT_EQ(cColour.ucBlue, 0x20);
    EXPECT_EQ(cColour.ulGetARGB(), 0x80FF4020u);
    EXPECT_EQ((CXPColour{255, 1, 2, 3}.ulGetARGB()), 0xFF010203u);
}

TEST(CXPColour, DrawingColourDividesEachByteBy255)
{
    // Alpha moves from first to last; 51 / 255 gives 0.2.
    EXPECT_EQ((CXPColour{255, 0, 51, 255}.cToDrawColour()), (CDrawColour{0.0, 0.2, 1.0, 1.0}));
    EXPECT_EQ((CXPColour{0, 255, 255, 255}.cToDrawColour()), (CDrawColour{1.0, 1.0, 1.0, 0.0}));
}

TEST(CXPColour, TheHalvedLookRoundsEachColourDownAndIsOpaque)
{
    // 255 halves to 127 and 3 to 1; alpha 0x40 becomes 255.
    EXPECT_EQ((CXPColour{0x40, 255, 128, 3}.cHalved()), (CXPColour{255, 127, 64, 1}));
}
