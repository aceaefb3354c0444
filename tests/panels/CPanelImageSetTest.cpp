/*
 * Checks that a counted image set loads for its first holder, keeps the same images for a second
 * and drops them when the count is back at 0. One set runs through counts 1, 2, 1, 0 and then
 * starts again.
 */
#include "panels/CPanelImageSet.h"

#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
constexpr std::array<const char*, 2> NAMES = {"FaderKnobBlue", "MuteButtonOn"};
}

// The first holder loads the set, later holders share it, the last one frees it and the next loads it afresh.
TEST(CPanelImageSetTest, TheFirstHolderLoadsAndTheLastFrees)
{
    CScopedScriptedServices cServices;
    cServices.cGraphics().pcAddNamedImage("FaderKnobBlue", 20, 36);
    CPanelImageSet cSet(NAMES);
    EXPECT_EQ(cSet.pcGet(0), nullptr);
    cSet.vAcquire();
    const CXPImage* pcFirst = cSet.pcGet(0);
    ASSERT_NE(pcFirst, nullptr);
    EXPECT_NE(cSet.pcGet(1), nullptr);
    EXPECT_EQ(cSet.pcGet(2), nullptr);
    EXPECT_EQ(cSet.lWidth(0), 20);
    EXPECT_EQ(cSet.lHeight(0), 36);
    cSet.vAcquire();
    EXPECT_EQ(cSet.ulGetUsers(), 2u);
    EXPECT_EQ(cSet.pcGet(0), pcFirst);
    cSet.vRelease();
    EXPECT_EQ(cSet.pcGet(0), pcFirst);
    cSet.vRelease();
    EXPECT_EQ(cSet.ulGetUsers(), 0u);
    EXPECT_EQ(cSet.pcGet(0), nullptr);
    EXPECT_EQ(cSet.lWidth(0), 0);
    // A release with no holder leaves the count at 0, so the next acquire is again a first one and
    // loads.
    cSet.vRelease();
    EXPECT_EQ(cSet.ulGetUsers(), 0u);
    cSet.vAcquire();
    EXPECT_NE(cSet.pcGet(1), nullptr);
    cSet.vRelease();
}
