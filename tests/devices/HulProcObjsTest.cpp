/*
 * Checks the Hul processing image against its byte record in both directions: a new image stores
 * the default record, a marked record lands in the right blocks, and storing gives the same bytes
 * back. The expected bytes come from cHulRecord, which builds the layout separately, so a block
 * stored out of order shows as a byte difference. The remaining tests cover other versions and
 * short records, which locks count, how they are cleared, and copying. Each test builds its own
 * images, so the order of the tests does not matter.
 */
#include "devices/HulProcObjs.h"

#include "HulImageFixture.h"

#include <gtest/gtest.h>
#include <string>

TEST(HulProcObjs, NewImageStoresEveryBlockAtItsDefaultsUnderVersionOne)
{
    HulProcObjs cImage;
    EXPECT_EQ(vecStoreImage(cImage), cHulRecord(false).vecBytes());
    EXPECT_EQ(cImage.m_acChannelGain[7].ulGetBlockFormat(), CGainObj::FORMAT_FULL);
}

TEST(HulProcObjs, EveryBlockLoadsIntoItsPlaceAndStoresBackUnchanged)
{
    // Each mark is looked up by the block's name, so a value loaded into a neighbouring block
    // fails the comparison. The lock word 0x01 gives vClearLocks something to remove at the end.
    const CImageFixture cFixture = cHulRecord(true, 0x01);
    HulProcObjs cImage;
    const ImageLoad cLoad = cLoadImage(cImage, cFixture.vecBytes());
    EXPECT_TRUE(cLoad.bGood);
    EXPECT_EQ(cLoad.ulUnread, 0u);

    EXPECT_EQ(lValueOf(cImage.m_acChannelGain[7], 0), cFixture.lMarkOf("gain 7"));
    EXPECT_EQ(lValueOf(cImage.m_acDelay[5], 0), cFixture.lMarkOf("delay 5"));
    EXPECT_EQ(lValueOf(cImage.m_acInputEQ[3][5], 2), cFixture.lMarkOf("input band 3 5"));
    EXPECT_EQ(lValueOf(cImage.m_acInputFilter[1], 2), cFixture.lMarkOf("input high-pass 1"));
    EXPECT_EQ(lValueOf(cImage.m_acDEQ[2][1], 2), cFixture.lMarkOf("input deq 2 1"));
    // Input and output slots share this array, with the outputs after the four inputs: output slot
    // 3 is at 4 + 3 = 7.
    EXPECT_EQ(lValueOf(cImage.m_acDEQ[4 + 3][0], 2), cFixture.lMarkOf("output deq 3 0"));
    EXPECT_EQ(lValueOf(cImage.m_acCompressor[2], 1), cFixture.lMarkOf("compressor 2"));
    EXPECT_EQ(lValueOf(cImage.m_acOutputEQ[1][7], 2), cFixture.lMarkOf("output band 1 7"));
    EXPECT_EQ(lValueOf(cImage.m_acHighPass[3], 2), cFixture.lMarkOf("high-pass 3"));
    EXPECT_EQ(lValueOf(cImage.m_acLowPass[0], 2), cFixture.lMarkOf("low-pass 0"));
    EXPECT_EQ(lValueOf(cImage.m_acLimiter[2], 1), cFixture.lMarkOf("limiter 2"));
    // Indexed by input slot, then output slot, while the record writes the four inputs inside each
    // output.
    EXPECT_EQ(lValueOf(cImage.m_acMatrixGain[3][1], 0), cFixture.lMarkOf("matrix 3 1"));

    EXPECT_EQ(vecStoreImage(cImage), cFixture.vecBytes());
    cImage.vClearLocks();
    EXPECT_FALSE(cImage.bHasLockedParameters());
    // The same marks with lock word 0: clearing the locks leaves every stored setting as it was
    // loaded.
    EXPECT_EQ(vecStoreImage(cImage), cHulRecord(true).vecBytes());
}

TEST(HulProcObjs, AnotherVersionReadsOnlyItsVersionWordAndAShortRecordFails)
{
    HulProcObjs cImage;
    const ByteVector vecRecord = cHulRecord(true, 0, 2).vecBytes();
    const ImageLoad cLoad = cLoadImage(cImage, vecRecord);
    EXPECT_TRUE(cLoad.bGood);
    // Version 2 still counts as a good load, but only the 4 bytes of the version word are consumed
    // and the image keeps its defaults.
    EXPECT_EQ(cLoad.ulUnread, vecRecord.size() - 4);
    EXPECT_EQ(vecStoreImage(cImage), cHulRecord(false).vecBytes());

    const ByteVector vecGood = cHulRecord(true).vecBytes();
    // Length 2 ends inside the version word, 100 inside the blocks, and the last one lacks a
    // single byte.
    for (size_t ulLength : {size_t{2}, size_t{100}, vecGood.size() - 1})
        EXPECT_FALSE(cLoadImage(cImage, ByteVector(vecGood.begin(), vecGood.begin() + ulLength)).bGood) << ulLength;
}

TEST(HulProcObjs, OnlyALockOnAnOutputBlockCounts)
{
    struct Case
    {
        const char* pchBlock;
        void (*fnLock)(HulProcObjs&);
        bool bCounts;
    };
    // Output slot o is channel number 2 + o on every model.
    const Case acCases[] = {
        {"first output gain", [](HulProcObjs& c) { vSetValue(c.m_acChannelGain[2], 6, 0x01); }, true},
        {"fourth output delay", [](HulProcObjs& c) { vSetValue(c.m_acDelay[5], 2, 0x01); }, true},
        {"output band", [](HulProcObjs& c) { vSetValue(c.m_acOutputEQ[3][7], 6, 0x10); }, true},
        {"high-pass", [](HulProcObjs& c) { vSetValue(c.m_acHighPass[0], 6, 0x02); }, true},
        {"low-pass", [](HulProcObjs& c) { vSetValue(c.m_acLowPass[3], 6, 0x02); }, true},
        {"limiter", [](HulProcObjs& c) { vSetValue(c.m_acLimiter[1], 7, 0x80); }, true},
        {"input gain", [](HulProcObjs& c) { vSetValue(c.m_acChannelGain[1], 6, 0x01); }, false},
        {"gain past the outputs", [](HulProcObjs& c) { vSetValue(c.m_acChannelGain[6], 6, 0x01); }, false},
        {"input band", [](HulProcObjs& c) { vSetValue(c.m_acInputEQ[0][2], 6, 0x01); }, false},
        {"input high-pass", [](HulProcObjs& c) { vSetValue(c.m_acInputFilter[1], 6, 0x01); }, false},
        {"matrix gain", [](HulProcObjs& c) { vSetValue(c.m_acMatrixGain[1][3], 6, 0x01); }, false},
    };
    for (const Case& cCase : acCases)
    {
        // A new image for each case, so a lock from the case before cannot affect the result.
        HulProcObjs cImage;
        cCase.fnLock(cImage);
        EXPECT_EQ(cImage.bHasLockedParameters(), cCase.bCounts) << cCase.pchBlock;
        cImage.vClearLocks();
        EXPECT_FALSE(cImage.bHasLockedParameters()) << cCase.pchBlock;
        // The default bytes must return even where the lock did not count, so vClearLocks has to
        // reach the input and matrix blocks as well.
        EXPECT_EQ(vecStoreImage(cImage), cHulRecord(false).vecBytes()) << cCase.pchBlock;
    }
}

TEST(HulProcObjs, ACopyTakesLocksAndMeterReadingsAndStaysApartFromItsSource)
{
    HulProcObjs cSource;
    cLoadImage(cSource, cHulRecord(true, 0x01).vecBytes());
    // The record has no meter readings, so these are set by hand and compared directly below; the
    // byte comparison would miss them.
    vSetValue(cSource.m_acLevelMeter[3], 0, -1234);
    vSetValue(cSource.m_acLimiterMeter[2], 0, -55);

    HulProcObjs cCopy;
    cCopy = cSource;
    // Changed only after the assignment: a copy sharing its blocks with the source would now show
    // -999 and 0.
    vSetValue(cSource.m_acChannelGain[0], 0, -999);
    vSetValue(cSource.m_acLevelMeter[3], 0, 0);

    EXPECT_EQ(vecStoreImage(cCopy), cHulRecord(true, 0x01).vecBytes());
    EXPECT_TRUE(cCopy.bHasLockedParameters());
    EXPECT_EQ(lValueOf(cCopy.m_acLevelMeter[3], 0), -1234);
    EXPECT_EQ(lValueOf(cCopy.m_acLimiterMeter[2], 0), -55);
}
