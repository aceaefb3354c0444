/*
 * Compares the Tarsk image with the byte record that cTarskRecord builds: its defaults, the place
 * of each kind of block, another version, a short record and the locks. The fixture is both the
 * bytes to load and the bytes expected from a store, and its marked form lets a test look up a
 * block's value by label. Comparing whole stored records also covers the blocks that no single
 * check names. Each test makes its own images, so their order does not matter.
 */
#include "devices/TarskProcObjs.h"

#include "TarskImageFixture.h"

#include <gtest/gtest.h>
#include <string>

TEST(TarskProcObjs, NewImageStoresEveryBlockAtItsDefaults)
{
    TarskProcObjs cImage;
    EXPECT_EQ(vecStoreImage(cImage), cTarskRecord(false).vecBytes());
}

TEST(TarskProcObjs, EveryBlockLoadsIntoItsPlaceAndStoresBackUnchanged)
{
    const CImageFixture cFixture = cTarskRecord(true, 0x04);
    TarskProcObjs cImage;
    const ImageLoad cLoad = cLoadImage(cImage, cFixture.vecBytes());
    EXPECT_TRUE(cLoad.bGood);
    EXPECT_EQ(cLoad.ulUnread, 0u);

    // The indices differ from line to line, so a block loaded into a neighbour's place shows
    // another mark.
    EXPECT_EQ(lValueOf(cImage.m_acOutputGain[15], 0), cFixture.lMarkOf("gain 15"));
    EXPECT_EQ(lValueOf(cImage.m_acDelay[9], 0), cFixture.lMarkOf("delay 9"));
    EXPECT_EQ(lValueOf(cImage.m_acEQ[4][13], 2), cFixture.lMarkOf("band 4 13"));
    EXPECT_EQ(lValueOf(cImage.m_acHighPass[12], 2), cFixture.lMarkOf("high-pass 12"));
    EXPECT_EQ(lValueOf(cImage.m_acLowPass[1], 2), cFixture.lMarkOf("low-pass 1"));
    EXPECT_EQ(lValueOf(cImage.m_acEQGain[6], 0), cFixture.lMarkOf("eq gain 6"));
    EXPECT_EQ(lValueOf(cImage.m_acLimiter[10], 1), cFixture.lMarkOf("limiter 10"));
    EXPECT_EQ(lValueOf(cImage.m_acNetworkInputGain[3], 0), cFixture.lMarkOf("network gain 3"));
    // Row 11, column 2: the crosspoint that feeds output 2 from network input 11.
    EXPECT_EQ(lValueOf(cImage.m_acCrosspoint[11][2], 0), cFixture.lMarkOf("crosspoint 11 2"));

    // Stored before vClearLocks, while the image still has the fixture's lock value 0x04.
    EXPECT_EQ(vecStoreImage(cImage), cFixture.vecBytes());
    EXPECT_TRUE(cImage.bHasLockedParameters());
    cImage.vClearLocks();
    EXPECT_FALSE(cImage.bHasLockedParameters());
    EXPECT_EQ(vecStoreImage(cImage), cTarskRecord(true).vecBytes());
}

TEST(TarskProcObjs, AnotherVersionReadsOnlyItsVersionWordAndAShortRecordFails)
{
    TarskProcObjs cImage;
    const ByteVector vecRecord = cTarskRecord(true, 0, 2).vecBytes();
    const ImageLoad cLoad = cLoadImage(cImage, vecRecord);
    EXPECT_TRUE(cLoad.bGood);
    // Only the four bytes of the version word are used up, and the load still counts as good.
    EXPECT_EQ(cLoad.ulUnread, vecRecord.size() - 4);
    EXPECT_EQ(vecStoreImage(cImage), cTarskRecord(false).vecBytes());

    const ByteVector vecGood = cTarskRecord(true).vecBytes();
    EXPECT_FALSE(cLoadImage(cImage, ByteVector(vecGood.begin(), vecGood.end() - 1)).bGood);
}

TEST(TarskProcObjs, OnlyTheOutputProcessingCountsAsLocked)
{
    struct Case
    {
        const char* pchBlock;
        void (*fnLock)(TarskProcObjs&);
        bool bCounts;
    };
    // The lock sits at a different index by block: 6 in gains and filters, 2 in a delay, 7 in a
    // limiter.
    const Case acCases[] = {
        {"output gain", [](TarskProcObjs& c) { vSetValue(c.m_acOutputGain[0], 6, 0x01); }, true},
        {"delay", [](TarskProcObjs& c) { vSetValue(c.m_acDelay[15], 2, 0x01); }, true},
        {"band", [](TarskProcObjs& c) { vSetValue(c.m_acEQ[8][15], 6, 0x01); }, true},
        {"high-pass", [](TarskProcObjs& c) { vSetValue(c.m_acHighPass[2], 6, 0x01); }, true},
        {"low-pass", [](TarskProcObjs& c) { vSetValue(c.m_acLowPass[2], 6, 0x01); }, true},
        {"limiter", [](TarskProcObjs& c) { vSetValue(c.m_acLimiter[2], 7, 0x01); }, true},
        {"eq gain", [](TarskProcObjs& c) { vSetValue(c.m_acEQGain[2], 6, 0x01); }, false},
        {"network gain", [](TarskProcObjs& c) { vSetValue(c.m_acNetworkInputGain[2], 6, 0x01); }, false},
        {"crosspoint", [](TarskProcObjs& c) { vSetValue(c.m_acCrosspoint[5][9], 6, 0x01); }, false},
    };
    for (const Case& cCase : acCases)
    {
        TarskProcObjs cImage;
        cCase.fnLock(cImage);
        EXPECT_EQ(cImage.bHasLockedParameters(), cCase.bCounts) << cCase.pchBlock;
        cImage.vClearLocks();
        // Holds for the uncounted blocks too: vClearLocks also clears locks that
        // bHasLockedParameters passes over.
        EXPECT_EQ(vecStoreImage(cImage), cTarskRecord(false).vecBytes()) << cCase.pchBlock;
    }
}
