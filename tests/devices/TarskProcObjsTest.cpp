#include "devices/TarskProcObjs.h"

#include "SettingsImageFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
std::string strNumbered(const char* pchName, uint32_t ulFirst, uint32_t ulSecond)
{
    return std::string(pchName) + " " + std::to_string(ulFirst) + " " + std::to_string(ulSecond);
}

// The record as the layout gives it: per output gain and delay; then per output 16 bands, high-pass, low-pass,
// EQ gain, limiter, the network input gain of the same number and the crosspoints of its column, rows 0 to 15.
CImageFixture cTarskRecord(bool bMarked, uint8_t ucLock = 0, uint32_t ulVersion = 1)
{
    CImageFixture cFixture(bMarked, ucLock);
    cFixture.cWord(ulVersion);
    for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
        cFixture.cGain("gain " + std::to_string(ulOutput)).cDelay("delay " + std::to_string(ulOutput));
    for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
    {
        const std::string strOutput = std::to_string(ulOutput);
        for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
            cFixture.cFilter(strNumbered("band", ulOutput, ulBand));
        cFixture.cFilter("high-pass " + strOutput).cFilter("low-pass " + strOutput);
        cFixture.cGain("eq gain " + strOutput).cLimiter("limiter " + strOutput).cGain("network gain " + strOutput);
        for (uint32_t ulRow = 0; ulRow < 16; ++ulRow)
            cFixture.cGain(strNumbered("crosspoint", ulRow, ulOutput));
    }
    return cFixture;
}
} // namespace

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
        EXPECT_EQ(vecStoreImage(cImage), cTarskRecord(false).vecBytes()) << cCase.pchBlock;
    }
}
