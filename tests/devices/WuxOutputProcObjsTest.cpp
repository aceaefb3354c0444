/*
 * Checks the record of a single Wux output: its processing blocks, its FIR coefficients and its
 * channel name. The fixture writes a record from the layout and keeps a mark for each labelled
 * block, so a test can load the bytes, look for a block's mark in the matching member and compare
 * the stored image with the same bytes. Further tests cover refused and cut records, what a reset
 * leaves alone, and copies that must not affect each other's coefficients.
 */
#include "devices/WuxOutputProcObjs.h"

#include "WuxRecordFixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
// The blocks get no label prefix, so marks are looked up by plain names such as "band 15".
// Unmarked with lock 0, this is the record of a new output.
CImageFixture cOutputRecord(bool bMarked, uint8_t ucLock = 0, const std::string& strName = "")
{
    CImageFixture cFixture(bMarked, ucLock);
    vAddWuxOutput(cFixture, "", strName);
    return cFixture;
}
} // namespace

TEST(WuxOutputProcObjs, NewOutputStoresEveryBlockAtItsDefaults)
{
    WuxOutputProcObjs cOutput;
    EXPECT_EQ(vecStoreImage(cOutput), cOutputRecord(false).vecBytes());
}

TEST(WuxOutputProcObjs, EveryBlockLoadsIntoItsPlaceAndStoresBackUnchanged)
{
    const CImageFixture cFixture = cOutputRecord(true, 0x01, "Horn.txt");
    WuxOutputProcObjs cOutput;
    const ImageLoad cLoad = cLoadImage(cOutput, cFixture.vecBytes());
    EXPECT_TRUE(cLoad.bGood);
    EXPECT_EQ(cLoad.ulUnread, 0u);
    EXPECT_EQ(lValueOf(cOutput.m_acEQ[15], 2), cFixture.lMarkOf("band 15"));
    EXPECT_EQ(lValueOf(cOutput.m_cHighPass, 2), cFixture.lMarkOf("high-pass"));
    EXPECT_EQ(lValueOf(cOutput.m_cLowPass, 2), cFixture.lMarkOf("low-pass"));
    EXPECT_EQ(lValueOf(cOutput.m_cLimiter, 0), cFixture.lMarkOf("limiter"));
    EXPECT_EQ(lValueOf(cOutput.m_cGain, 0), cFixture.lMarkOf("gain"));
    EXPECT_EQ(lValueOf(cOutput.m_cDelay, 0), cFixture.lMarkOf("delay"));
    EXPECT_EQ(lValueOf(cOutput.m_acMixerGain[7], 0), cFixture.lMarkOf("mixer 7"));
    EXPECT_EQ(lValueOf(cOutput.m_acSourceSelect[0], 0), cFixture.lMarkOf("select 0"));
    // Coefficient i is written as the mark of "fir" times 10000 plus i, so the last of the 1024
    // shows that the whole table kept its order.
    EXPECT_EQ(cOutput.m_alFIRCoefficients[1023], cFixture.lMarkOf("fir") * 10000 + 1023);
    EXPECT_EQ(cOutput.m_strChannelName, "Horn.txt");
    EXPECT_EQ(vecStoreImage(cOutput), cFixture.vecBytes());
}

TEST(WuxOutputProcObjs, AnotherVersionOrARecordCutInItsCoefficientsLeavesThemAlone)
{
    WuxOutputProcObjs cOutput;
    CImageFixture cOdd(true);
    vAddWuxOutput(cOdd, "", "x", 2);
    // The version word is read and the rest of the record is left unread, which is why no block
    // changes.
    EXPECT_EQ(cLoadImage(cOutput, cOdd.vecBytes()).ulUnread, cOdd.vecBytes().size() - 4);
    EXPECT_EQ(vecStoreImage(cOutput), cOutputRecord(false).vecBytes());

    const ByteVector vecRecord = cOutputRecord(true).vecBytes();
    // The 12 bytes taken off reach past the empty name into the coefficients. The first
    // coefficient is still in the record but stays 0, so the table is taken only when it is whole.
    EXPECT_FALSE(cLoadImage(cOutput, ByteVector(vecRecord.begin(), vecRecord.end() - 8 - 4)).bGood);
    EXPECT_EQ(cOutput.m_alFIRCoefficients[0], 0);
    EXPECT_EQ(cOutput.m_strChannelName, "");
}

TEST(WuxOutputProcObjs, DefaultsResetTheProcessingButKeepTheFIRAndTheName)
{
    const CImageFixture cFixture = cOutputRecord(true, 0x01, "Sub.csv");
    WuxOutputProcObjs cOutput;
    cLoadImage(cOutput, cFixture.vecBytes());
    // The record has no block for the meters, so they are set and checked by value. The reset
    // takes the level meter back to -6000 but leaves the limiter meter at -1500.
    vSetValue(cOutput.m_cLimiterMeter, 0, -1500);
    vSetValue(cOutput.m_cLevelMeter, 0, 300);

    cOutput.vSetDefaults();

    // The crossover filters take their crossover defaults: high-pass type 108 at 10 Hz, low-pass type 208 at
    // 20 kHz and bypassed, both with Q 1.00.
    CImageFixture cExpected(false);
    // Unmarked blocks stand for the reset ones. The two filters are written word by word to pin
    // their values: frequencies count in hundredths of a hertz, so 1000 is 10 Hz, and a Q of 1.00
    // is 100.
    cExpected.cWord(1);
    for (int iBand = 0; iBand < 16; ++iBand)
        cExpected.cDynamicBand();
    cExpected.cBytes(
        CByteBuilder().cAddInt32(1).cAddInt32(0).cAddInt32(1000).cAddInt32(100).cAddInt32(108).cAddBytes({0, 0}));
    cExpected.cBytes(
        CByteBuilder().cAddInt32(1).cAddInt32(0).cAddInt32(2000000).cAddInt32(100).cAddInt32(208).cAddBytes({1, 0}));
    cExpected.cDualBandLimiter().cGain().cDelay();
    for (int iMixer = 0; iMixer < 8; ++iMixer)
        cExpected.cGain();
    for (int iSelect = 0; iSelect < 8; ++iSelect)
        cExpected.cSourceSelect();
    // The coefficients are those of the loaded record, since the reset must not touch them.
    CByteBuilder cFIR;
    for (int32_t lCoefficient = 0; lCoefficient < 1024; ++lCoefficient)
        cFIR.cAddInt32(cFixture.lMarkOf("fir") * 10000 + lCoefficient);
    cExpected.cBytes(cFIR).cText("Sub.csv");
    EXPECT_EQ(vecStoreImage(cOutput), cExpected.vecBytes());
    EXPECT_EQ(lValueOf(cOutput.m_cLevelMeter, 0), -6000);
    EXPECT_EQ(lValueOf(cOutput.m_cLimiterMeter, 0), -1500);
}

// Outputs without a FIR filter share no table: a copy, an assignment, a fill and a load each leave every output
// with the coefficients it was given, and a zero table reads and stores as zeros.
TEST(WuxOutputProcObjs, CoefficientsCopyByValueWhetherZeroOrNot)
{
    WuxOutputProcObjs cOutput;
    cOutput.m_alFIRCoefficients[7] = 5;
    WuxOutputProcObjs cCopy = cOutput;
    cCopy.m_alFIRCoefficients[7] = 6;
    // std::as_const makes the read use the const access, the one that cannot write to the table.
    EXPECT_EQ(std::as_const(cOutput).m_alFIRCoefficients[7], 5);

    cCopy = WuxOutputProcObjs();
    EXPECT_EQ(std::as_const(cCopy).m_alFIRCoefficients[7], 0);
    EXPECT_EQ(vecStoreImage(cCopy), cOutputRecord(false).vecBytes());
    cCopy = cOutput;
    EXPECT_EQ(std::as_const(cCopy).m_alFIRCoefficients, std::as_const(cOutput).m_alFIRCoefficients);

    // Clearing the source after the assignment must leave the 5 in the copy.
    cOutput.m_alFIRCoefficients.fill(0);
    EXPECT_EQ(std::as_const(cOutput).m_alFIRCoefficients[7], 0);
    EXPECT_EQ(std::as_const(cCopy).m_alFIRCoefficients[7], 5);

    // The copy still holds a 5 here, so loading a table of zeros has to replace it and not merely
    // skip it.
    EXPECT_TRUE(cLoadImage(cCopy, cOutputRecord(false).vecBytes()).bGood);
    EXPECT_EQ(std::as_const(cCopy).m_alFIRCoefficients[7], 0);
    EXPECT_EQ(vecStoreImage(cCopy), cOutputRecord(false).vecBytes());
}
