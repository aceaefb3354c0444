#include "devices/JuxProcObjs.h"

#include "SettingsImageFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
std::string strNumbered(const char* pchName, uint32_t ulFirst, uint32_t ulSecond)
{
    return std::string(pchName) + " " + std::to_string(ulFirst) + " " + std::to_string(ulSecond);
}

// The record as the layout gives it: per channel gain and delay; per input 8 bands, the input filter, 2 dynamic
// bands and the compressor; per output 16 bands, high-pass, low-pass, second gain, limiter, the local matrix
// gains from inputs 0 to 7 and the network matrix gains from network inputs 0 to 7.
CImageFixture cJuxRecord(bool bMarked, uint8_t ucLock = 0, uint32_t ulVersion = 1)
{
    CImageFixture cFixture(bMarked, ucLock);
    cFixture.cWord(ulVersion);
    for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        cFixture.cGain("gain " + std::to_string(ulChannel)).cDelay("delay " + std::to_string(ulChannel));
    for (uint32_t ulInput = 0; ulInput < 8; ++ulInput)
    {
        for (uint32_t ulBand = 0; ulBand < 8; ++ulBand)
            cFixture.cFilter(strNumbered("input band", ulInput, ulBand));
        cFixture.cFilter("input filter " + std::to_string(ulInput));
        cFixture.cDEQ(strNumbered("deq", ulInput, 0)).cDEQ(strNumbered("deq", ulInput, 1));
        cFixture.cCompressor("compressor " + std::to_string(ulInput));
    }
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
    {
        const std::string strOutput = std::to_string(ulOutput);
        for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
            cFixture.cFilter(strNumbered("output band", ulOutput, ulBand));
        cFixture.cFilter("high-pass " + strOutput).cFilter("low-pass " + strOutput);
        cFixture.cGain("second gain " + strOutput).cLimiter("limiter " + strOutput);
        for (uint32_t ulInput = 0; ulInput < 8; ++ulInput)
            cFixture.cGain(strNumbered("matrix", ulInput, ulOutput));
        for (uint32_t ulInput = 0; ulInput < 8; ++ulInput)
            cFixture.cGain(strNumbered("network", ulInput, ulOutput));
    }
    return cFixture;
}
} // namespace

TEST(JuxProcObjs, NewImageStoresEveryBlockAtItsDefaults)
{
    JuxProcObjs cImage;
    EXPECT_EQ(vecStoreImage(cImage), cJuxRecord(false).vecBytes());
}

TEST(JuxProcObjs, EveryBlockLoadsIntoItsPlaceAndStoresBackUnchanged)
{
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
    EXPECT_EQ(lValueOf(cImage.m_acNetworkMatrixGain[2][7], 0), cFixture.lMarkOf("network 2 7"));

    EXPECT_EQ(vecStoreImage(cImage), cFixture.vecBytes());
    EXPECT_TRUE(cImage.bHasLockedParameters());
    cImage.vClearLocks();
    EXPECT_FALSE(cImage.bHasLockedParameters());
    EXPECT_EQ(vecStoreImage(cImage), cJuxRecord(true).vecBytes());
}

TEST(JuxProcObjs, AnotherVersionReadsOnlyItsVersionWordAndAShortRecordFails)
{
    JuxProcObjs cImage;
    const ByteVector vecRecord = cJuxRecord(true, 0, 2).vecBytes();
    EXPECT_EQ(cLoadImage(cImage, vecRecord).ulUnread, vecRecord.size() - 4);
    EXPECT_EQ(vecStoreImage(cImage), cJuxRecord(false).vecBytes());

    const ByteVector vecGood = cJuxRecord(true).vecBytes();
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
    const Case acCases[] = {
        {"output gain", [](JuxProcObjs& c) { vSetValue(c.m_acChannelGain[8], 6, 0x01); }, true},
        {"output delay", [](JuxProcObjs& c) { vSetValue(c.m_acDelay[15], 2, 0x01); }, true},
        {"output band", [](JuxProcObjs& c) { vSetValue(c.m_acOutputEQ[0][0], 6, 0x01); }, true},
        {"limiter", [](JuxProcObjs& c) { vSetValue(c.m_acLimiter[7], 7, 0x01); }, true},
        {"input gain", [](JuxProcObjs& c) { vSetValue(c.m_acChannelGain[7], 6, 0x01); }, false},
        {"second gain", [](JuxProcObjs& c) { vSetValue(c.m_acOutputGain2[0], 6, 0x01); }, false},
        {"network crosspoint", [](JuxProcObjs& c) { vSetValue(c.m_acNetworkMatrixGain[7][7], 6, 0x01); }, false},
    };
    for (const Case& cCase : acCases)
    {
        JuxProcObjs cImage;
        cCase.fnLock(cImage);
        EXPECT_EQ(cImage.bHasLockedParameters(), cCase.bCounts) << cCase.pchBlock;
        cImage.vClearLocks();
        EXPECT_EQ(vecStoreImage(cImage), cJuxRecord(false).vecBytes()) << cCase.pchBlock;
    }
}
