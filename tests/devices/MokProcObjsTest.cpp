/*
 * Checks how the Mok image loads, stores, copies and unlocks. The records come from cMokRecord,
 * which writes the blocks in layout order with a separate mark in each, so a block loaded into the
 * wrong place shows either in a looked-up mark or in the bytes stored back. Most tests compare
 * whole stored images, which covers the blocks they don't name.
 */
#include "devices/MokProcObjs.h"

#include "MokImageFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
// An image loaded from the fully marked version 4 record, so that what a later load clears shows.
MokProcObjs cFullImage()
{
    MokProcObjs cImage;
    // An empty MokRecord means marked, unlocked and version 4, with FIR coefficients and names.
    cLoadImage(cImage, cMokRecord({}).vecBytes());
    return cImage;
}
} // namespace

TEST(MokProcObjs, NewImageStoresEveryBlockAtItsDefaultsWithEmptyFIRs)
{
    MokProcObjs cImage;
    // The expected record keeps version 4, so a new image already stores the FIR coefficients and
    // the names, though they are unmarked.
    EXPECT_EQ(vecStoreImage(cImage), cMokRecord({.bMarked = false}).vecBytes());
}

TEST(MokProcObjs, EveryBlockLoadsIntoItsPlaceAndStoresBackUnchanged)
{
    const CImageFixture cFixture = cMokRecord({.ucLock = 0x01});
    MokProcObjs cImage;
    const ImageLoad cLoad = cLoadImage(cImage, cFixture.vecBytes());
    EXPECT_TRUE(cLoad.bGood);
    EXPECT_EQ(cLoad.ulUnread, 0u);

    EXPECT_EQ(lValueOf(cImage.m_acChannelGain[10], 0), cFixture.lMarkOf("gain 10"));
    EXPECT_EQ(lValueOf(cImage.m_acDelay[2], 0), cFixture.lMarkOf("delay 2"));
    EXPECT_EQ(lValueOf(cImage.m_acInputEQ[3][7], 2), cFixture.lMarkOf("input band 3 7"));
    EXPECT_EQ(lValueOf(cImage.m_acInputFilter[1], 2), cFixture.lMarkOf("input filter 1"));
    EXPECT_EQ(lValueOf(cImage.m_acDEQ[2][2], 2), cFixture.lMarkOf("deq 2 2"));
    EXPECT_EQ(lValueOf(cImage.m_acCompressor[0], 1), cFixture.lMarkOf("compressor 0"));
    EXPECT_EQ(lValueOf(cImage.m_acGEQ[3], 0), cFixture.lMarkOf("geq 3"));
    EXPECT_EQ(lValueOf(cImage.m_acOutputEQ[5][9], 2), cFixture.lMarkOf("output band 5 9"));
    EXPECT_EQ(lValueOf(cImage.m_acHighPass[4], 2), cFixture.lMarkOf("high-pass 4"));
    EXPECT_EQ(lValueOf(cImage.m_acLowPass[6], 2), cFixture.lMarkOf("low-pass 6"));
    EXPECT_EQ(lValueOf(cImage.m_acLimiter[3], 1), cFixture.lMarkOf("limiter 3"));
    // The record runs output by output, but the image is indexed by input first: this is input 3
    // into output 0.
    EXPECT_EQ(lValueOf(cImage.m_acMatrixGain[3][0], 0), cFixture.lMarkOf("matrix 3 0"));
    EXPECT_NE(cImage.m_alFIRCoefficients[5][1023], 0);
    // The fixture's marks of neighbouring outputs lie 10000 apart. Comparing the last coefficient
    // of two outputs shows that neither run has slipped into the other.
    EXPECT_EQ(cImage.m_alFIRCoefficients[5][1023] - cImage.m_alFIRCoefficients[4][1023], 10000);
    EXPECT_EQ(cImage.m_astrFIRNames[7], "speaker 7.csv");

    EXPECT_EQ(vecStoreImage(cImage), cFixture.vecBytes());
    EXPECT_TRUE(cImage.bHasLockedParameters());
}

TEST(MokProcObjs, OlderVersionsLoadWithoutWhatTheyLack)
{
    struct Case
    {
        uint32_t ulVersion;
        MokRecord cStored;
    };
    const Case acCases[] = {
        {3, {.bNamed = false}},
        {2, {.bMarkedFIR = false, .bNamed = false}},
        {1, {.bMarkedFIR = false, .bNamed = false}},
    };
    for (const Case& cCase : acCases)
    {
        // Starting from a full image makes the load clear what the older record lacks. A new image
        // would pass even if the old names and coefficients were left standing.
        MokProcObjs cImage = cFullImage();
        const ImageLoad cLoad =
            cLoadImage(cImage, cMokRecord({.ucLock = 0x01, .ulVersion = cCase.ulVersion}).vecBytes());
        EXPECT_TRUE(cLoad.bGood) << cCase.ulVersion;
        EXPECT_EQ(cLoad.ulUnread, 0u) << cCase.ulVersion;
        // Version 1 images also come without locks.
        MokRecord cExpected = cCase.cStored;
        cExpected.ucLock = cCase.ulVersion == 1 ? 0 : 0x01;
        // An image stores as version 4 whatever it was loaded from, so the expected record leaves
        // its version at the default.
        EXPECT_EQ(vecStoreImage(cImage), cMokRecord(cExpected).vecBytes()) << cCase.ulVersion;
    }
}

TEST(MokProcObjs, AnotherVersionReadsOnlyItsVersionWordAndShortFIRDataFails)
{
    MokProcObjs cImage = cFullImage();
    // The record is unmarked, so a block taken from it would wipe a mark and show in the
    // comparison below.
    const ByteVector vecRecord = cMokRecord({.bMarked = false, .ulVersion = 5}).vecBytes();
    EXPECT_EQ(cLoadImage(cImage, vecRecord).ulUnread, vecRecord.size() - 4);
    EXPECT_EQ(vecStoreImage(cImage), cMokRecord({}).vecBytes());

    // Cut inside the coefficients of the last output (behind them come 8 empty names of 8 bytes): no
    // coefficient is taken.
    const ByteVector vecFull = cMokRecord({.bMarked = false}).vecBytes();
    const ByteVector vecShort(vecFull.begin(), vecFull.end() - 8 * 8 - 100);
    EXPECT_FALSE(cLoadImage(cImage, vecShort).bGood);
    // Output 0 lies whole in front of the cut, yet it keeps its old coefficients: the eight
    // outputs are taken together or not at all.
    EXPECT_NE(cImage.m_alFIRCoefficients[0][0], 0);
    EXPECT_NE(cImage.m_alFIRCoefficients[7][1023], 0);
}

TEST(MokProcObjs, ClearingLocksLeavesOnlyUnlockedBlocks)
{
    MokProcObjs cImage;
    cLoadImage(cImage, cMokRecord({.ucLock = 0x90}).vecBytes());
    cImage.vClearLocks();
    EXPECT_FALSE(cImage.bHasLockedParameters());
    // Only the locks go. The marks must survive, so the result equals the same record written
    // without a lock.
    EXPECT_EQ(vecStoreImage(cImage), cMokRecord({}).vecBytes());

    MokProcObjs cInputLocked;
    // Channel 3 is the last of the four inputs. A locked input gain or matrix gain does not count
    // as a locked parameter, whereas the lock on the last output's delay below does.
    vSetValue(cInputLocked.m_acChannelGain[3], 6, 0x01);
    vSetValue(cInputLocked.m_acMatrixGain[3][7], 6, 0x01);
    EXPECT_FALSE(cInputLocked.bHasLockedParameters());
    vSetValue(cInputLocked.m_acDelay[11], 2, 0x01);
    EXPECT_TRUE(cInputLocked.bHasLockedParameters());
}

TEST(MokProcObjs, ACopyTakesTheFIRDataAndNames)
{
    const MokProcObjs cSource = cFullImage();
    MokProcObjs cCopy;
    cCopy = cSource;
    // The expected bytes include the marked coefficients and the eight names, so a copy that left
    // them behind would differ.
    EXPECT_EQ(vecStoreImage(cCopy), cMokRecord({}).vecBytes());
}
