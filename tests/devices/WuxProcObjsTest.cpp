/*
 * Checks a whole Wux settings image: 8 inputs, 8 outputs and 8 routing entries. Records written by
 * the fixture are loaded and the marks of chosen blocks are looked up by label, with late indexes
 * chosen so that a slip in an earlier part would shift them. The image must store back to the same
 * bytes. Other tests replace one part by an unknown version, set and clear locks, bind limits to a
 * gain and fill a routing entry with its defaults.
 */
#include "devices/WuxProcObjs.h"

#include "WuxRecordFixture.h"

#include <gtest/gtest.h>

TEST(WuxProcObjs, NewImageStoresEveryBlockAtItsDefaults)
{
    WuxProcObjs cImage;
    EXPECT_EQ(vecStoreImage(cImage), cWuxImageRecord(false).vecBytes());
}

TEST(WuxProcObjs, EveryBlockLoadsIntoItsPlaceAndStoresBackUnchanged)
{
    // Every block that takes the fixture's lock byte gets 0x02, so the later clearing has locks to
    // remove throughout the image.
    const CImageFixture cFixture = cWuxImageRecord(true, 0x02);
    WuxProcObjs cImage;
    const ImageLoad cLoad = cLoadImage(cImage, cFixture.vecBytes());
    EXPECT_TRUE(cLoad.bGood);
    EXPECT_EQ(cLoad.ulUnread, 0u);

    const WuxInputProcObjs& cInput = cImage.m_acInputs[6];
    EXPECT_EQ(lValueOf(cInput.m_acEQ[7], 2), cFixture.lMarkOf("input 6 band 7"));
    EXPECT_EQ(lValueOf(cInput.m_cFilter, 2), cFixture.lMarkOf("input 6 filter"));
    EXPECT_EQ(lValueOf(cInput.m_acDEQ[2], 2), cFixture.lMarkOf("input 6 deq 2"));
    EXPECT_EQ(lValueOf(cInput.m_cCompressor, 1), cFixture.lMarkOf("input 6 compressor"));
    EXPECT_EQ(lValueOf(cInput.m_cGain, 0), cFixture.lMarkOf("input 6 gain"));
    EXPECT_EQ(lValueOf(cInput.m_cDelay, 0), cFixture.lMarkOf("input 6 delay"));
    EXPECT_EQ(lValueOf(cInput.m_acMixerGain[4], 0), cFixture.lMarkOf("input 6 mixer 4"));
    EXPECT_EQ(lValueOf(cInput.m_acSourceSelect[5], 0), cFixture.lMarkOf("input 6 select 5"));
    EXPECT_EQ(lValueOf(cImage.m_acOutputs[3].m_cLimiter, 0), cFixture.lMarkOf("output 3 limiter"));
    EXPECT_EQ(cImage.m_acOutputs[7].m_strChannelName, "Out 7");
    EXPECT_EQ(lValueOf(cImage.m_acRouting[5][2], 0), cFixture.lMarkOf("routing 5 2"));

    EXPECT_EQ(vecStoreImage(cImage), cFixture.vecBytes());
    EXPECT_TRUE(cImage.bHasLockedParameters());
    cImage.vClearLocks();
    EXPECT_FALSE(cImage.bHasLockedParameters());
    // The same marks with lock 0: clearing removes the locks and changes no other stored value.
    EXPECT_EQ(vecStoreImage(cImage), cWuxImageRecord(true).vecBytes());
}

TEST(WuxProcObjs, AnOutputOfAnotherVersionIsSkippedWhileTheOthersLoad)
{
    // Output 3 is only a version 2 word with nothing behind it. The loader must go straight on to
    // output 4, or the marks of all later parts would be shifted.
    const CImageFixture cFixture = cWuxImageRecord(true, 0, 3);
    WuxProcObjs cImage;
    const ImageLoad cLoad = cLoadImage(cImage, cFixture.vecBytes());
    EXPECT_TRUE(cLoad.bGood);
    EXPECT_EQ(cLoad.ulUnread, 0u);
    WuxOutputProcObjs cUntouched;
    EXPECT_EQ(vecStoreImage(cImage.m_acOutputs[3]), vecStoreImage(cUntouched));
    EXPECT_EQ(lValueOf(cImage.m_acOutputs[4].m_cGain, 0), cFixture.lMarkOf("output 4 gain"));
    EXPECT_EQ(cImage.m_acOutputs[4].m_strChannelName, "Out 4");
    EXPECT_EQ(lValueOf(cImage.m_acRouting[7][0], 0), cFixture.lMarkOf("routing 7 0"));
}

TEST(WuxProcObjs, ARoutingEntryOfAnotherVersionIsSkippedWhileTheOthersLoad)
{
    // The 8 is beyond the last output, so all outputs are regular and only routing entry 2 has the
    // other version.
    const CImageFixture cFixture = cWuxImageRecord(true, 0, 8, 2);
    WuxProcObjs cImage;
    const ImageLoad cLoad = cLoadImage(cImage, cFixture.vecBytes());
    EXPECT_TRUE(cLoad.bGood);
    EXPECT_EQ(cLoad.ulUnread, 0u);
    // A new entry gives the values that the skipped one must still have; entries 1 and 3 on either
    // side must hold their marks.
    const WuxRoutingEntry acUntouched;
    for (uint32_t ulSelect = 0; ulSelect < 3; ++ulSelect)
    {
        EXPECT_EQ(lValueOf(cImage.m_acRouting[2][ulSelect], 0), lValueOf(acUntouched[ulSelect], 0)) << ulSelect;
        EXPECT_EQ(lValueOf(cImage.m_acRouting[3][ulSelect], 0),
                  cFixture.lMarkOf("routing 3 " + std::to_string(ulSelect)))
            << ulSelect;
    }
    EXPECT_EQ(lValueOf(cImage.m_acRouting[1][2], 0), cFixture.lMarkOf("routing 1 2"));
    EXPECT_EQ(cImage.m_acOutputs[7].m_strChannelName, "Out 7");
}

TEST(WuxProcObjs, OnlyTheOutputProcessingCountsAsLocked)
{
    struct Case
    {
        const char* pchBlock;
        void (*fnLock)(WuxProcObjs&);
        bool bCounts;
    };
    // The second argument of vSetValue picks the lock, which is value 6 in the gains and filters
    // but value 2 in the delays.
    const Case acCases[] = {
        {"output gain", [](WuxProcObjs& c) { vSetValue(c.m_acOutputs[7].m_cGain, 6, 0x01); }, true},
        {"output delay", [](WuxProcObjs& c) { vSetValue(c.m_acOutputs[0].m_cDelay, 2, 0x01); }, true},
        {"high-pass", [](WuxProcObjs& c) { vSetValue(c.m_acOutputs[1].m_cHighPass, 6, 0x01); }, true},
        {"low-pass", [](WuxProcObjs& c) { vSetValue(c.m_acOutputs[2].m_cLowPass, 6, 0x01); }, true},
        {"output mixer gain", [](WuxProcObjs& c) { vSetValue(c.m_acOutputs[2].m_acMixerGain[1], 6, 0x01); }, false},
        {"input gain", [](WuxProcObjs& c) { vSetValue(c.m_acInputs[2].m_cGain, 6, 0x01); }, false},
        {"input filter", [](WuxProcObjs& c) { vSetValue(c.m_acInputs[2].m_cFilter, 6, 0x01); }, false},
    };
    for (const Case& cCase : acCases)
    {
        WuxProcObjs cImage;
        cCase.fnLock(cImage);
        EXPECT_EQ(cImage.bHasLockedParameters(), cCase.bCounts) << cCase.pchBlock;
        // Locks that do not count are cleared as well: after each case the image must equal the
        // default record, where every lock is 0.
        cImage.vClearLocks();
        EXPECT_EQ(vecStoreImage(cImage), cWuxImageRecord(false).vecBytes()) << cCase.pchBlock;
    }
}

TEST(WuxProcObjs, ACopyTakesTheValuesButNotTheLimitsBinding)
{
    // Declared before the image that is bound to it by address, so it is destroyed after that
    // image.
    const GainLimitsEntry cLevelLimits = {-100, 100, 0};
    WuxProcObjs cSource;
    cLoadImage(cSource, cWuxImageRecord(true).vecBytes());
    cSource.m_acOutputs[0].m_cGain.vSetLockInfo(&cLevelLimits);

    WuxProcObjs cCopy = cSource;
    // Compared before either gain is written. The copy was made after the binding, so a match also
    // shows that binding the limits changed no stored value.
    EXPECT_EQ(vecStoreImage(cCopy), cWuxImageRecord(true).vecBytes());
    // Both gains are given 500. The source is held to the maximum of its limits, 100, while the
    // copy has no limits bound and keeps 500.
    vSetValue(cSource.m_acOutputs[0].m_cGain, 0, 500);
    vSetValue(cCopy.m_acOutputs[0].m_cGain, 0, 500);
    EXPECT_EQ(lValueOf(cSource.m_acOutputs[0].m_cGain, 0), 100);
    EXPECT_EQ(lValueOf(cCopy.m_acOutputs[0].m_cGain, 0), 500);
}

TEST(WuxProcObjs, ARoutingEntryTakesItsSourceWithModesThreeTwoOne)
{
    WuxRoutingEntry acEntry;
    // All three selects take source 5, and their modes count down: 3 - 0 = 3, 3 - 1 = 2, 3 - 2 =
    // 1.
    vApplyDefaultParameters(acEntry, 5);
    for (size_t ulSelect = 0; ulSelect < acEntry.size(); ++ulSelect)
    {
        EXPECT_EQ(lValueOf(acEntry[ulSelect], 0), 5) << ulSelect;
        EXPECT_EQ(lValueOf(acEntry[ulSelect], 1), static_cast<int32_t>(3 - ulSelect)) << ulSelect;
    }
}
