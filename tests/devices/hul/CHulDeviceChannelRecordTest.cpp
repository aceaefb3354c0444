/*
 * Feeds channel records, as a Hul unit sends them, to a device and checks the settings that
 * result. Input and output blocks are put together byte by byte from their layouts and wrapped in
 * a message with the channel number, which the device handles while its mutex is held. The tests
 * then read the settings image. They cover the offset added to thresholds, the way channel numbers
 * map to the image's arrays, and records that must be refused without changing anything.
 */
#include "devices/SettingsImageFixture.h"
#include "devices/hul/HulDeviceFixture.h"

#include <string>
#include <vector>

namespace
{
using CHulDeviceChannelRecordTest = CHulDeviceFixture;

// Two dynamic-EQ bands in their block form, at 440 Hz and 550 Hz.
ByteVector vecDynamicBands()
{
    ByteVector vecBands(2 * CDEQObj::BLOCK_BYTES);
    for (uint32_t ulBand : {0U, 1U})
    {
        CDEQObj cBand;
        // Value 2 is the frequency in hundredths of a hertz: 44000 for band 0 and 44000 + 11000 =
        // 55000 for band 1. The two differ so that swapped bands would show.
        vSetValue(cBand, 2, 44000 + 11000 * static_cast<int32_t>(ulBand));
        cBand.ulWriteBlock(vecBands.data() + ulBand * CDEQObj::BLOCK_BYTES, CDEQObj::BLOCK_BYTES);
    }
    return vecBands;
}

// An input block written out from its layout: gain, 6 EQ bands, high-pass, compressor, the two dynamic-EQ
// bands, delay.
ByteVector vecInputBlock(int32_t lGain, int32_t lCompressorThreshold, int32_t lDelay)
{
    CByteBuilder cBytes;
    // The first of the four bytes behind the gain's words is its mute, set here so that the tests
    // can see it arrive as value 1 of the gain.
    cBytes.cAddInt32(lGain).cAddInt32(0).cAddInt32(0).cAddBytes({1, 0, 0, 0});
    const int32_t alFrequencies[6] = {6350, 12500, 25000, 50000, 100000, 200000};
    for (int32_t lFrequency : alFrequencies)
        cBytes.cAddInt32(0).cAddInt32(lFrequency).cAddInt32(0).cAddInt32(300).cAddBytes({0, 0, 0, 0});
    cBytes.cAddInt32(108).cAddInt32(1000).cAddBytes({0, 0, 0, 0});
    cBytes.cAddInt32(lCompressorThreshold).cAddInt32(1000).cAddInt32(50000).cAddInt32(0).cAddInt32(2).cAddInt32(0);
    cBytes.cAddBytes(vecDynamicBands());
    cBytes.cAddInt32(lDelay).cAddInt32(0).cAddInt32(0);
    return cBytes;
}

// An output block of a two-input model: gain with its lock, two crosspoints, 8 EQ bands, high-pass, low-pass,
// the two dynamic-EQ bands, limiter, delay.
ByteVector vecOutputBlock(uint8_t ucGainLock, uint8_t ucCrosspointLock, int32_t lLimiterThreshold)
{
    CByteBuilder cBytes;
    // The second of the four bytes is the lock. The crosspoints below use the same form, with
    // their own lock, so a mix-up between the two shows.
    cBytes.cAddInt32(-200).cAddInt32(0).cAddInt32(0).cAddBytes({0, ucGainLock, 0, 0});
    // The crosspoint gains differ by input, 0 and -100, to show which input each one belongs to.
    for (int32_t lInput = 0; lInput < 2; ++lInput)
        cBytes.cAddInt32(-100 * lInput).cAddInt32(0).cAddInt32(0).cAddBytes({1, ucCrosspointLock, 0, 0});
    const int32_t alFrequencies[8] = {6350, 12500, 25000, 50000, 100000, 200000, 400000, 800000};
    for (int32_t lFrequency : alFrequencies)
        cBytes.cAddInt32(0).cAddInt32(lFrequency).cAddInt32(0).cAddInt32(300).cAddBytes({0, 0, 0, 0});
    cBytes.cAddInt32(108).cAddInt32(1000).cAddBytes({0, 0, 0, 0});
    cBytes.cAddInt32(208).cAddInt32(2000000).cAddBytes({1, 0, 0, 0});
    cBytes.cAddBytes(vecDynamicBands());
    cBytes.cAddInt32(lLimiterThreshold).cAddInt32(45000).cAddInt32(16).cAddInt32(400).cAddInt32(16).cAddInt32(1);
    cBytes.cAddBytes({0, 0, 0, 0});
    cBytes.cAddInt32(300).cAddInt32(0).cAddBytes({0, 0, 0, 0});
    return cBytes;
}

bool bHandle(CHulDevice& cDevice, int32_t lChannel, const ByteVector& vecPayload)
{
    CCommsMessage cMessage;
    cMessage.vBuild(lChannel, 0xFFFFFFFF, 104, static_cast<uint32_t>(vecPayload.size()), vecPayload.data(), false);
    // bHandleChannelMessage is called with the device's mutex held, so the lock is taken here and
    // kept until it returns.
    CDeviceLock cLock(cDevice.m_cMutex);
    return cDevice.bHandleChannelMessage(cMessage);
}
} // namespace

TEST_F(CHulDeviceChannelRecordTest, AnInputRecordSetsTheChannelWithThresholdsMadeAbsolute)
{
    struct Case
    {
        uint32_t ulType;
        int32_t lThreshold;
    };
    // The block holds the threshold relative to a level that depends on the model: -1000 becomes
    // 200 with an offset of 1200 for type 223, and 1200 with an offset of 2200 for type 203.
    for (const Case& cCase : {Case{223, 200}, Case{203, 1200}})
    {
        CHulDevice& cDevice = cAddHul(cCase.ulType);
        // The band gets another frequency first, so the 44000 checked below can only come from the
        // record.
        vSetValue(cDevice.m_cProcObjs.m_acDEQ[1][0], 2, 30000);
        ASSERT_TRUE(bHandle(cDevice, 1, vecInputBlock(-1500, -1000, 2500)));
        EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acCompressor[1], 0), cCase.lThreshold) << cCase.ulType;
        EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acChannelGain[1], 0), -1500);
        EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acChannelGain[1], 1), 1);
        EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acDelay[1], 0), 2500);
        EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acInputFilter[1], 2), 1000);
        // The dynamic bands are taken as the unit gives them.
        EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acDEQ[1][0], 2), 44000);
        EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acDEQ[1][1], 2), 55000);
        // Values from the unit leave the preset's mark alone and are not sent back.
        EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 255);
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    }
}

TEST_F(CHulDeviceChannelRecordTest, AnOutputRecordSetsLocksCrosspointsAndTheLimiter)
{
    CHulDevice& cDevice = cAddHul(HUL_2_OUTPUTS);
    // The model has two inputs, so channel 3 is its second output. Gains and delays are indexed by
    // channel, while the limiter, the low-pass and the second index of the matrix use the output
    // number, 1.
    ASSERT_TRUE(bHandle(cDevice, 3, vecOutputBlock(0x01, 0x04, -300)));
    const HulProcObjs& cImage = cDevice.m_cProcObjs;
    EXPECT_EQ(cImage.m_acChannelGain[3].ucGetLockByte(), 0x01);
    EXPECT_EQ(cImage.m_acMatrixGain[0][1].ucGetLockByte(), 0x04);
    EXPECT_EQ(cImage.m_acMatrixGain[1][1].ucGetLockByte(), 0x04);
    EXPECT_EQ(lValueOf(cImage.m_acMatrixGain[1][1], 0), -100);
    EXPECT_EQ(lValueOf(cImage.m_acMatrixGain[1][1], 1), 1);
    // The limiter's threshold is relative as well: -300 becomes 1100, an offset of 1400.
    EXPECT_EQ(lValueOf(cImage.m_acLimiter[1], 0), 1100);
    EXPECT_EQ(lValueOf(cImage.m_acLowPass[1], 2), 2000000);
    EXPECT_EQ(lValueOf(cImage.m_acDelay[3], 0), 300);
    // Outputs start at slot 4 of the dynamic-EQ array whatever the number of inputs in use here,
    // so output 1 is slot 5.
    EXPECT_EQ(lValueOf(cImage.m_acDEQ[5][1], 2), 55000);
    EXPECT_TRUE(cImage.bHasLockedParameters());
}

TEST_F(CHulDeviceChannelRecordTest, RecordsForNoChannelOfTheModelOrCutShortAreRefused)
{
    CHulDevice& cDevice = cAddHul(HUL_2_OUTPUTS);
    const ByteVector vecBefore = vecSettings(cDevice);
    const ByteVector vecInput = vecInputBlock(-1500, -1000, 2500);
    const ByteVector vecOutput = vecOutputBlock(1, 1, 0);
    // The valid channels are 0 to 3, so -1 and 4 lie just outside on either side.
    EXPECT_FALSE(bHandle(cDevice, -1, vecInput));
    EXPECT_FALSE(bHandle(cDevice, 4, vecOutput));
    // One byte short is enough to refuse a block, for inputs and outputs alike. The settings are
    // compared at the end because no part of a short block may have been applied.
    EXPECT_FALSE(bHandle(cDevice, 0, ByteVector(vecInput.begin(), vecInput.end() - 1)));
    EXPECT_FALSE(bHandle(cDevice, 2, ByteVector(vecOutput.begin(), vecOutput.end() - 1)));
    EXPECT_EQ(vecSettings(cDevice), vecBefore);
}
