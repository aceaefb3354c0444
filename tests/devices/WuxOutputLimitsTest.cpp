/*
 * Checks how WuxOutputLimits loads its binary record and stores it again. The expected records are
 * built by hand from tables of words, so a word that is missing or out of order shows as a
 * difference in bytes. One table holds the default ranges, the other a distinct number in every
 * word. The tests load such records into limits that start at their defaults, then compare the
 * stored image, and in one test single fields too.
 */
#include "devices/WuxOutputLimits.h"

#include "SettingsImageFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
using Entries = std::vector<std::vector<int64_t>>;

// The entries as the layout gives them: level, delay, the 16 bands, high-pass, low-pass, limiter; each with its
// lock word last.
Entries cDefaultEntries()
{
    Entries cEntries = {{-3000, 1500, 0}, {0, 1300000, 0}};
    // The bands are entries 2 to 17, so band n is entry n + 2; high-pass, low-pass and limiter
    // follow as entries 18, 19 and 20.
    for (int iBand = 0; iBand < 16; ++iBand)
        cEntries.push_back({-3000, 1500, 40, 12800, 2000, 2000000, 0});
    cEntries.push_back({1000, 2000000, 0});
    cEntries.push_back({1000, 2000000, 0});
    cEntries.push_back({-3000, 2200, -3000, 2200, 0});
    return cEntries;
}

// Word i of entry e becomes 1000 * (e + 1) + i, so that every word shows where it lands.
Entries cMarkedEntries()
{
    Entries cEntries = cDefaultEntries();
    for (size_t ulEntry = 0; ulEntry < cEntries.size(); ++ulEntry)
        for (size_t ulWord = 0; ulWord < cEntries[ulEntry].size(); ++ulWord)
            cEntries[ulEntry][ulWord] = static_cast<int64_t>(1000 * (ulEntry + 1) + ulWord);
    return cEntries;
}

// Version 1, then each entry as version 1 and its words; the odd entry as a version 2 word alone.
ByteVector vecLimitsRecord(const Entries& cEntries, size_t ulOddEntry = SIZE_MAX)
{
    CByteBuilder cBytes;
    cBytes.cAddInt32(1);
    for (size_t ulEntry = 0; ulEntry < cEntries.size(); ++ulEntry)
    {
        // The odd entry has no words behind its version, so the version word of the next entry
        // follows at once. The default SIZE_MAX matches no entry.
        cBytes.cAddInt32(ulEntry == ulOddEntry ? 2 : 1);
        if (ulEntry != ulOddEntry)
            for (int64_t llWord : cEntries[ulEntry])
                cBytes.cAddInt32(llWord);
    }
    return cBytes;
}
} // namespace

TEST(WuxOutputLimits, NewLimitsAreTheWidestRangesWithoutLocks)
{
    WuxOutputLimits cLimits;
    EXPECT_EQ(vecStoreImage(cLimits), vecLimitsRecord(cDefaultEntries()));
    // A band and the last entry are both changed, so that vSetDefaults has something to undo at
    // either end of the table.
    cLimits.m_acBands[3].m_ulLockWord = 0x80000000;
    cLimits.m_cLimiter.m_lMaxFirstThreshold = 0;
    cLimits.vSetDefaults();
    EXPECT_EQ(vecStoreImage(cLimits), vecLimitsRecord(cDefaultEntries()));
}

TEST(WuxOutputLimits, EveryWordLoadsIntoItsEntryAndStoresBack)
{
    WuxOutputLimits cLimits;
    const ImageLoad cLoad = cLoadImage(cLimits, vecLimitsRecord(cMarkedEntries()));
    EXPECT_TRUE(cLoad.bGood);
    EXPECT_EQ(cLoad.ulUnread, 0u);
    EXPECT_EQ(cLimits.m_cLevel.m_lMin, 1000);
    EXPECT_EQ(cLimits.m_cLevel.m_ulLockWord, 1002u);
    EXPECT_EQ(cLimits.m_cDelay.m_ulMax, 2001u);
    EXPECT_EQ(cLimits.m_acBands[0].m_lMinGain, 3000);
    // Band 15 is entry 17, so its words start at 18000; the maximum frequency is word 5 and gives
    // 18005.
    EXPECT_EQ(cLimits.m_acBands[15].m_ulMaxFrequency, 18005u);
    EXPECT_EQ(cLimits.m_acBands[15].m_ulLockWord, 18006u);
    EXPECT_EQ(cLimits.m_cHighPass.m_ulMinFrequency, 19000u);
    EXPECT_EQ(cLimits.m_cLowPass.m_ulLockWord, 20002u);
    // The limiter's entry gives the second threshold before the first: word 0 is the second's
    // minimum, word 3 the first's maximum.
    EXPECT_EQ(cLimits.m_cLimiter.m_lMinSecondThreshold, 21000);
    EXPECT_EQ(cLimits.m_cLimiter.m_lMaxFirstThreshold, 21003);
    EXPECT_EQ(cLimits.m_cLimiter.m_ulLockWord, 21004u);
    EXPECT_EQ(vecStoreImage(cLimits), vecLimitsRecord(cMarkedEntries()));
}

TEST(WuxOutputLimits, AnEntryOfAnotherVersionKeepsItsValuesWhileTheOthersLoad)
{
    WuxOutputLimits cLimits;
    // Entry 5 is band 3. Its marked values are not in the record, so it must still hold its
    // defaults afterwards.
    const ImageLoad cLoad = cLoadImage(cLimits, vecLimitsRecord(cMarkedEntries(), 5));
    EXPECT_TRUE(cLoad.bGood);
    EXPECT_EQ(cLoad.ulUnread, 0u);
    Entries cExpected = cMarkedEntries();
    cExpected[5] = cDefaultEntries()[5];
    EXPECT_EQ(vecStoreImage(cLimits), vecLimitsRecord(cExpected));
}

TEST(WuxOutputLimits, AnotherRecordVersionOrACutRecordLeavesTheRestAlone)
{
    WuxOutputLimits cLimits;
    ByteVector vecRecord = vecLimitsRecord(cMarkedEntries());
    vecRecord[0] = 2;
    // Only the 4 bytes of the version word are taken; everything behind them stays unread.
    EXPECT_EQ(cLoadImage(cLimits, vecRecord).ulUnread, vecRecord.size() - 4);
    EXPECT_EQ(vecStoreImage(cLimits), vecLimitsRecord(cDefaultEntries()));

    // Cut inside the limiter entry: the entries before it load, the limiter keeps its values.
    const ByteVector vecMarked = vecLimitsRecord(cMarkedEntries());
    // Three bytes less leaves one byte of the limiter's lock word. Its four limits are still whole
    // in the record, yet none of them is taken: an entry loads completely or not at all.
    EXPECT_FALSE(cLoadImage(cLimits, ByteVector(vecMarked.begin(), vecMarked.end() - 3)).bGood);
    Entries cExpected = cMarkedEntries();
    cExpected[20] = cDefaultEntries()[20];
    EXPECT_EQ(vecStoreImage(cLimits), vecLimitsRecord(cExpected));
}
