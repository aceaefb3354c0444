/*
 * Checks the Jux processing image against the byte record that cJuxRecord builds separately, so
 * that a block stored or loaded in the wrong order shows as a difference. Marked records test the
 * place of each kind of block, and default records serve as the expected result after a skipped
 * load or after clearing a lock. The last test sets one lock at a time to find which blocks make
 * the image count as locked.
 */
#include "devices/JuxProcObjs.h"

#include "JuxImageFixture.h"

#include <gtest/gtest.h>

TEST(JuxProcObjs, NewImageStoresEveryBlockAtItsDefaults)
{
    JuxProcObjs cImage;
    EXPECT_EQ(vecStoreImage(cImage), cJuxRecord(false).vecBytes());
}

TEST(JuxProcObjs, EveryBlockLoadsIntoItsPlaceAndStoresBackUnchanged)
{
    // The indices checked below differ within each pair, as in band 7 3 or matrix 6 1, so swapped
    // dimensions would fetch another block's mark.
    const CImageFixture cFixture = cJuxRecord(true, 0x02);
    JuxProcObjs cImage;
    const ImageLoad cLoad = cLoadImage(cImage, cFixture.vecBytes());
    EXPECT_TRUE(cLoad.bGood);
    EXPECT_EQ(cLoad.ulUnread, 0u);

    EXPECT_EQ(lValueOf(cImage.m_acChannelGain[12], 0), cFixture.lMarkOf("gain 12"));
    EXPECT_EQ(lValueOf(cImage.m_acDelay[5], 0), cFixture.lMarkOf("delay 5"));
    EXPECT_EQ(lValueOf(cImage.m_acInputEQ[7][3], 2), cFixture.lMarkOf("input band 7 3"));
    EXPECT_EQ(lValueOf(cImage.m_acInputFilter[6], 2), cFixture.lMarkOf("input filter 6"));
    EXPECT_EQ(lValueOf(cImage.m_acDEQ[5][1], 2), cFixture.lMarkOf("deq 5 1"));
    EXPECT_EQ(lValueOf(cImage.m_acCompressor[4], 1), cFixture.lMarkOf("compressor 4"));
    EXPECT_EQ(lValueOf(cImage.m_acOutputEQ[3][15], 2), cFixture.lMarkOf("output band 3 15"));
    EXPECT_EQ(lValueOf(cImage.m_acHighPass[7], 2), cFixture.lMarkOf("high-pass 7"));
    EXPECT_EQ(lValueOf(cImage.m_acLowPass[0], 2), cFixture.lMarkOf("low-pass 0"));
    EXPECT_EQ(lValueOf(cImage.m_acOutputGain2[2], 0), cFixture.lMarkOf("second gain 2"));
    EXPECT_EQ(lValueOf(cImage.m_acLimiter[1], 1), cFixture.lMarkOf("limiter 1"));
    EXPECT_EQ(lValueOf(cImage.m_acMatrixGain[6][1], 0), cFixture.lMarkOf("matrix 6 1"));
    // Local and network crosspoints are separate arrays, both indexed by input and then output;
    // this one is network input 2 into output 7.
    EXPECT_EQ(lValueOf(cImage.m_acNetworkMatrixGain[2][7], 0), cFixture.lMarkOf("network 2 7"));

    EXPECT_EQ(vecStoreImage(cImage), cFixture.vecBytes());
    EXPECT_TRUE(cImage.bHasLockedParameters());
    cImage.vClearLocks();
    EXPECT_FALSE(cImage.bHasLockedParameters());
    // Only the lock words may differ from the loaded record, so the marks must survive the
    // clearing.
    EXPECT_EQ(vecStoreImage(cImage), cJuxRecord(true).vecBytes());
}

TEST(JuxProcObjs, AnotherVersionReadsOnlyItsVersionWordAndAShortRecordFails)
{
    JuxProcObjs cImage;
    const ByteVector vecRecord = cJuxRecord(true, 0, 2).vecBytes();
    // All but the 4-byte version word stays unread when the version is 2, and the defaults remain
    // in place.
    EXPECT_EQ(cLoadImage(cImage, vecRecord).ulUnread, vecRecord.size() - 4);
    EXPECT_EQ(vecStoreImage(cImage), cJuxRecord(false).vecBytes());

    const ByteVector vecGood = cJuxRecord(true).vecBytes();
    // The version word is valid here, so the load goes on into the blocks and fails where the
    // bytes run out.
    EXPECT_FALSE(cLoadImage(cImage, ByteVector(vecGood.begin(), vecGood.begin() + 1000)).bGood);
}

TEST(JuxProcObjs, OnlyTheOutputProcessingCountsAsLocked)
{
    struct Case
    {
        const char* pchBlock;
        void (*fnLock)(JuxProcObjs&);
        bool bCounts;
    };
    // Channels 0 to 7 are inputs and 8 to 15 outputs, so gain 7 and gain 8 lie on either side of
    // the boundary and must give opposite answers.
    const Case acCases[] = {
        {"output gain", [](JuxProcObjs& c) { vSetValue(c.m_acChannelGain[8], 6, 0x01); }, true},
        {"output delay", [](JuxProcObjs& c) { vSetValue(c.m_acDelay[15], 2, 0x01); }, true},
        {"output band", [](JuxProcObjs& c) { vSetValue(c.m_acOutputEQ[0][0], 6, 0x01); }, true},
        {"limiter", [](JuxProcObjs& c) { vSetValue(c.m_acLimiter[7], 7, 0x01); }, true},
        {"input gain", [](JuxProcObjs& c) { vSetValue(c.m_acChannelGain[7], 6, 0x01); }, false},
        // The locked-preset window locks it ("band gain"): a preset carrying it is not locked again.
        {"second gain", [](JuxProcObjs& c) { vSetValue(c.m_acOutputGain2[0], 6, 0x01); }, true},
        {"network crosspoint", [](JuxProcObjs& c) { vSetValue(c.m_acNetworkMatrixGain[7][7], 6, 0x01); }, false},
    };
    for (const Case& cCase : acCases)
    {
        JuxProcObjs cImage;
        cCase.fnLock(cImage);
        EXPECT_EQ(cImage.bHasLockedParameters(), cCase.bCounts) << cCase.pchBlock;
        cImage.vClearLocks();
        // This holds for the cases that do not count too: a lock left on an input gain or a
        // network crosspoint would show up in these bytes.
        EXPECT_EQ(vecStoreImage(cImage), cJuxRecord(false).vecBytes()) << cCase.pchBlock;
    }
}
