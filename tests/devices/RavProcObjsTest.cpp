/*
 * Checks how a RavProcObjs image is stored, loaded, locked and copied, by comparing its bytes with
 * records that cRavRecord builds. Most tests load a record or change single values, then store the
 * image again and compare it whole, so a block out of place or a leftover lock shows up as a byte
 * difference. Values that the stored bytes do not reveal are read directly through lValueOf.
 */
#include "devices/RavProcObjs.h"

#include "RavImageFixture.h"

#include <gtest/gtest.h>
#include <string>

TEST(RavProcObjs, NewImageStoresEveryBlockAtItsDefaultsUnderVersionTwo)
{
    RavProcObjs cImage;
    EXPECT_EQ(vecStoreImage(cImage), cRavRecord(false).vecBytes());
}

TEST(RavProcObjs, EveryBlockLoadsIntoItsPlaceAndStoresBackUnchanged)
{
    const CImageFixture cFixture = cRavRecord(true);
    RavProcObjs cImage;
    const ImageLoad cLoad = cLoadImage(cImage, cFixture.vecBytes());
    EXPECT_TRUE(cLoad.bGood);
    EXPECT_EQ(cLoad.ulUnread, 0u);

    // A round trip alone would pass if load and store mixed up blocks in the same way, so marks
    // are looked up at separate places in the arrays.
    EXPECT_EQ(lValueOf(cImage.m_acChannelGain[7], 0), cFixture.lMarkOf("gain 7"));
    EXPECT_EQ(lValueOf(cImage.m_acDelay[11], 0), cFixture.lMarkOf("delay 11"));
    EXPECT_EQ(lValueOf(cImage.m_acInputEQ[2][5], 2), cFixture.lMarkOf("input band 2 5"));
    EXPECT_EQ(lValueOf(cImage.m_acInputFilter[3], 2), cFixture.lMarkOf("input filter 3"));
    EXPECT_EQ(lValueOf(cImage.m_acDEQ[1][1], 2), cFixture.lMarkOf("deq 1 1"));
    EXPECT_EQ(lValueOf(cImage.m_acDEQ[9][0], 2), cFixture.lMarkOf("deq 9 0"));
    EXPECT_EQ(lValueOf(cImage.m_acCompressor[3], 1), cFixture.lMarkOf("compressor 3"));
    EXPECT_EQ(lValueOf(cImage.m_acOutputEQ[6][7], 2), cFixture.lMarkOf("output band 6 7"));
    EXPECT_EQ(lValueOf(cImage.m_acHighPass[5], 2), cFixture.lMarkOf("high-pass 5"));
    EXPECT_EQ(lValueOf(cImage.m_acLowPass[2], 2), cFixture.lMarkOf("low-pass 2"));
    EXPECT_EQ(lValueOf(cImage.m_acLimiter[7], 1), cFixture.lMarkOf("limiter 7"));
    EXPECT_EQ(lValueOf(cImage.m_acMatrixGain[2][5], 0), cFixture.lMarkOf("matrix 2 5"));

    EXPECT_EQ(vecStoreImage(cImage), cFixture.vecBytes());
}

TEST(RavProcObjs, VersionOneImageLoadsWithEveryLockDropped)
{
    RavProcObjs cImage;
    EXPECT_TRUE(cLoadImage(cImage, cRavRecord(true, 0x81, 1).vecBytes()).bGood);
    EXPECT_FALSE(cImage.bHasLockedParameters());
    // The image came from version 1 but is stored as version 2, equal to the record built without
    // locks.
    EXPECT_EQ(vecStoreImage(cImage), cRavRecord(true).vecBytes());

    RavProcObjs cLocked;
    EXPECT_TRUE(cLoadImage(cLocked, cRavRecord(true, 0x81).vecBytes()).bGood);
    EXPECT_TRUE(cLocked.bHasLockedParameters());
    // The same lock byte under version 2 survives loading and storing, so the drop above depends
    // on the version word alone.
    EXPECT_EQ(vecStoreImage(cLocked), cRavRecord(true, 0x81).vecBytes());
    cLocked.vClearLocks();
    EXPECT_EQ(vecStoreImage(cLocked), cRavRecord(true).vecBytes());
}

TEST(RavProcObjs, AnotherVersionReadsOnlyItsVersionWord)
{
    RavProcObjs cImage;
    const ByteVector vecRecord = cRavRecord(true, 0, 3).vecBytes();
    const ImageLoad cLoad = cLoadImage(cImage, vecRecord);
    EXPECT_TRUE(cLoad.bGood);
    // Only the 4-byte version word is consumed. The archive stays good, so a caller must look at
    // the unread rest to notice the skipped image.
    EXPECT_EQ(cLoad.ulUnread, vecRecord.size() - 4);
    EXPECT_EQ(vecStoreImage(cImage), cRavRecord(false).vecBytes());
}

TEST(RavProcObjs, RecordCutShortFailsWithoutReadingPastItsEnd)
{
    const ByteVector vecRecord = cRavRecord(true).vecBytes();
    // Length 2 cuts into the version word, 4 leaves that word with no blocks behind it, and the
    // last length lacks a single byte.
    for (size_t ulLength : {size_t{2}, size_t{4}, size_t{100}, vecRecord.size() / 2, vecRecord.size() - 1})
    {
        RavProcObjs cImage;
        EXPECT_FALSE(cLoadImage(cImage, ByteVector(vecRecord.begin(), vecRecord.begin() + ulLength)).bGood) << ulLength;
    }
}

TEST(RavProcObjs, OnlyALockOnAnOutputBlockCounts)
{
    struct Case
    {
        const char* pchBlock;
        void (*fnLock)(RavProcObjs&);
        bool bCounts;
    };
    // Gains and delays of inputs and outputs share one array each, so the index decides: a lock on
    // gain 3 is an input's and does not count, while one on gain 4 does.
    const Case acCases[] = {
        {"output gain", [](RavProcObjs& c) { vSetValue(c.m_acChannelGain[4], 6, 0x01); }, true},
        {"output delay", [](RavProcObjs& c) { vSetValue(c.m_acDelay[11], 2, 0x01); }, true},
        {"output band", [](RavProcObjs& c) { vSetValue(c.m_acOutputEQ[7][7], 6, 0x10); }, true},
        {"high-pass", [](RavProcObjs& c) { vSetValue(c.m_acHighPass[0], 6, 0x02); }, true},
        {"low-pass", [](RavProcObjs& c) { vSetValue(c.m_acLowPass[3], 6, 0x02); }, true},
        {"limiter", [](RavProcObjs& c) { vSetValue(c.m_acLimiter[5], 7, 0x80); }, true},
        {"input gain", [](RavProcObjs& c) { vSetValue(c.m_acChannelGain[3], 6, 0x01); }, false},
        {"input delay", [](RavProcObjs& c) { vSetValue(c.m_acDelay[0], 2, 0x01); }, false},
        {"input band", [](RavProcObjs& c) { vSetValue(c.m_acInputEQ[1][2], 6, 0x01); }, false},
        {"input filter", [](RavProcObjs& c) { vSetValue(c.m_acInputFilter[2], 6, 0x01); }, false},
        {"matrix gain", [](RavProcObjs& c) { vSetValue(c.m_acMatrixGain[1][6], 6, 0x01); }, false},
    };
    for (const Case& cCase : acCases)
    {
        RavProcObjs cImage;
        cCase.fnLock(cImage);
        EXPECT_EQ(cImage.bHasLockedParameters(), cCase.bCounts) << cCase.pchBlock;
        cImage.vClearLocks();
        EXPECT_FALSE(cImage.bHasLockedParameters()) << cCase.pchBlock;
        // For the input and matrix cases bHasLockedParameters was false even before the clearing,
        // so only this comparison with a default image proves that vClearLocks removes those locks
        // too.
        EXPECT_EQ(vecStoreImage(cImage), cRavRecord(false).vecBytes()) << cCase.pchBlock;
    }
}

TEST(RavProcObjs, ACopyTakesEveryValueAndStaysApartFromItsSource)
{
    RavProcObjs cSource;
    cLoadImage(cSource, cRavRecord(true, 0x01).vecBytes());
    // Meter values leave no trace in the stored image, as the comparison below still matches the
    // plain record. The copy's meters are therefore checked one by one.
    vSetValue(cSource.m_acLevelMeter[3], 0, -1234);
    vSetValue(cSource.m_acDEQMeter[10][1], 0, -777);

    RavProcObjs cCopy = cSource;
    // Changing the source after the copy would alter the copy's bytes or meters if the two shared
    // any of these blocks.
    vSetValue(cSource.m_acChannelGain[0], 0, -999);
    vSetValue(cSource.m_acLevelMeter[3], 0, 0);

    EXPECT_EQ(vecStoreImage(cCopy), cRavRecord(true, 0x01).vecBytes());
    EXPECT_EQ(lValueOf(cCopy.m_acLevelMeter[3], 0), -1234);
    EXPECT_EQ(lValueOf(cCopy.m_acDEQMeter[10][1], 0), -777);

    // Assignment goes to an image that already exists, a separate path from the copy construction
    // above.
    RavProcObjs cAssigned;
    cAssigned = cCopy;
    EXPECT_EQ(vecStoreImage(cAssigned), cRavRecord(true, 0x01).vecBytes());
}
