/*
 * Checks how a Rav device info record is written to an archive and read back. cSampleInfo gives
 * the record in memory and vecSampleRecord the same values as bytes, built independently of the
 * serialiser, so storing and loading are each tested against a fixed layout. The loads that must
 * fail start from a filled record and compare it whole afterwards.
 */
#include "devices/rav/RavDeviceInfo.h"

#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
RavDeviceInfo cSampleInfo()
{
    RavDeviceInfo cInfo{};
    std::strcpy(cInfo.szDeviceName, "Stage Left");
    // Set to a nonzero value because the archive form leaves this byte out.
    cInfo.aucReserved1[0] = 0x77;
    const uint8_t aucMAC[6] = {0x02, 0x00, 0x11, 0x22, 0x33, 0x44};
    std::memcpy(cInfo.ucMAC, aucMAC, 6);
    cInfo.ulFirmwareVersion = 10203004;
    cInfo.ulSampleRate = 48000;
    cInfo.ulGlobalMute = 1;
    cInfo.usLockCode = 1234;
    cInfo.usLockMode = 2;
    cInfo.ulLockFlags = 0x80000001;
    cInfo.ucReserved80 = 9;
    cInfo.ucAESSetup = 3;
    cInfo.ucReserved82 = 64;
    cInfo.ucCurrentPreset = 0x85;
    return cInfo;
}

// The record's archive form written out from its layout.
ByteVector vecSampleRecord()
{
    ByteVector vecName(50, 0);
    std::memcpy(vecName.data(), "Stage Left", 10);
    // 86 bytes: the version, 50 of name, the address padded to eight, then the numbers with the
    // low byte first, so lock code 1234 is D2 04.
    return CByteBuilder()
        .cAddInt32(1)
        .cAddBytes(vecName)
        .cAddBytes({0x02, 0x00, 0x11, 0x22, 0x33, 0x44, 0, 0})
        .cAddInt32(10203004)
        .cAddInt32(48000)
        .cAddInt32(1)
        .cAddBytes({0xD2, 0x04, 0x02, 0x00})
        .cAddInt32(0x80000001)
        .cAddBytes({9, 3, 64, 0x85});
}
} // namespace

TEST(RavDeviceInfoTest, TheArchiveFormLeavesOutOnlyTheBytesAfterTheName)
{
    RavDeviceInfo cInfo = cSampleInfo();
    CXPArchive cStore;
    vSerialiseRavDeviceInfo(cInfo, cStore);
    EXPECT_EQ(vecStoredRecord(cStore), vecSampleRecord());

    RavDeviceInfo cLoaded{};
    CLoadArchive cLoad(vecWithArchiveHeader(vecSampleRecord()));
    vSerialiseRavDeviceInfo(cLoaded, *cLoad);
    EXPECT_TRUE(cLoad->bIsGood());
    // The loaded record began as zeros and the archive does not carry this byte.
    cInfo.aucReserved1[0] = 0;
    EXPECT_EQ(std::memcmp(&cLoaded, &cInfo, sizeof(cInfo)), 0);
}

TEST(RavDeviceInfoTest, AnotherVersionOrAShortRecordLeavesTheRecordAsItWas)
{
    const RavDeviceInfo cBefore = cSampleInfo();
    ByteVector vecVersion2 = vecSampleRecord();
    vecVersion2[0] = 2;
    {
        RavDeviceInfo cInfo = cBefore;
        CLoadArchive cLoad(vecWithArchiveHeader(vecVersion2));
        vSerialiseRavDeviceInfo(cInfo, *cLoad);
        EXPECT_EQ(std::memcmp(&cInfo, &cBefore, sizeof(cInfo)), 0);
        // Only the four version bytes were consumed: 86 - 4 = 82.
        EXPECT_EQ(cLoad->ulGetRemaining(), 82u);
    }
    ByteVector vecOther = vecSampleRecord();
    // A different name makes a partly loaded record visible.
    std::memset(vecOther.data() + 4, 'x', 50);
    // Cuts run from 1 byte, losing just the last field, to 82, leaving the version alone.
    for (size_t ulCut = 1; ulCut < vecOther.size(); ulCut += 9)
    {
        RavDeviceInfo cInfo = cBefore;
        CLoadArchive cLoad(
            vecWithArchiveHeader(ByteVector(vecOther.begin(), vecOther.end() - static_cast<long>(ulCut))));
        vSerialiseRavDeviceInfo(cInfo, *cLoad);
        EXPECT_FALSE(cLoad->bIsGood()) << ulCut;
        EXPECT_EQ(std::memcmp(&cInfo, &cBefore, sizeof(cInfo)), 0) << ulCut;
    }
}
