/*
 * Checks how a Mok device's memory information is laid out and how its archive record is stored
 * and loaded across versions. cSampleInfo fills the structure and vecRecord builds the matching
 * bytes by hand, so storing and loading are each held to an independent form. The archive form is
 * a version word followed by the 256 bytes of the structure; storing writes version 4. After a
 * load, most tests store the structure again and compare bytes, which checks all fields at once.
 */
#include "devices/mok/MokDeviceMemoryInfo.h"

#include "devices/MemoryInfoFixture.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace
{
MokDeviceMemoryInfo cSampleInfo()
{
    MokDeviceMemoryInfo cInfo;
    vSetText(cInfo.cName, "Preset 12");
    for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
        vSetText(cInfo.ucChannelNames[ulChannel], "Ch " + std::to_string(ulChannel));
    cInfo.ulSampleRate = 44100;
    cInfo.ulDeviceWord = 0x0D0E0F10;
    cInfo.ulRecallFlags = 0x0B;
    cInfo.ulFIRConfigFlags = 3;
    cInfo.ucMemVersion = 2;
    cInfo.ucRoutingMode = 1;
    cInfo.ucFIRMode = 3;
    cInfo.ucFIRUsedChannels = 0xA5;
    for (uint8_t ucChannel = 0; ucChannel < 12; ++ucChannel)
        cInfo.ucLinkMasks[ucChannel] = static_cast<uint8_t>(0x50 + ucChannel);
    // Low and high byte differ for each output, so swapped bytes or shifted entries show: output 2
    // gets 0x0302, stored as 02 03.
    for (uint16_t usOutput = 0; usOutput < 8; ++usOutput)
        cInfo.sFIRDelayCompensation[usOutput] = static_cast<uint16_t>(0x100 * (usOutput + 1) + usOutput);
    return cInfo;
}

// Name, channel names, the four words and the four bytes, as the layout orders them.
CByteBuilder cFieldsWithoutLinks(uint32_t ulFIRFlags, uint8_t ucFIRMode, uint8_t ucFIRUsed)
{
    CByteBuilder cBytes;
    cBytes.cAddBytes(vecTextField("Preset 12", 64));
    for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
        cBytes.cAddBytes(vecTextField("Ch " + std::to_string(ulChannel), 12));
    cBytes.cAddInt32(44100).cAddInt32(0x0D0E0F10).cAddInt32(0x0B).cAddInt32(ulFIRFlags);
    return cBytes.cAddBytes({2, 1, ucFIRMode, ucFIRUsed});
}

// Without FIR the record keeps its length and has zeros in the FIR flags, mode, used channels and
// delays. The link masks stay as they are.
ByteVector vecRecord(uint32_t ulVersion, bool bWithFIR = true)
{
    CByteBuilder cBytes;
    cBytes.cAddInt32(ulVersion).cAddBytes(bWithFIR ? cFieldsWithoutLinks(3, 3, 0xA5) : cFieldsWithoutLinks(0, 0, 0));
    for (uint8_t ucChannel = 0; ucChannel < 12; ++ucChannel)
        cBytes.cAddByte(static_cast<uint8_t>(0x50 + ucChannel));
    for (uint16_t usOutput = 0; usOutput < 8; ++usOutput)
        cBytes.cAddByte(bWithFIR ? static_cast<uint8_t>(usOutput) : 0).cAddByte(bWithFIR ? usOutput + 1 : 0);
    return cBytes;
}

// Takes a copy because the same function loads and stores, and so needs a structure it may write
// to.
ByteVector vecStore(MokDeviceMemoryInfo cInfo)
{
    return vecStoreRecord(vSerialiseMokDeviceMemoryInfo, cInfo);
}

ImageLoad cLoad(MokDeviceMemoryInfo& cInfo, const ByteVector& vecBytes)
{
    return cLoadRecord(vSerialiseMokDeviceMemoryInfo, cInfo, vecBytes);
}
} // namespace

TEST(MokDeviceMemoryInfo, TheRecordHasTheUnitsLayout)
{
    // The name's 64 bytes and twelve channel names of 12 bytes come to 208. Four words and four
    // bytes then lead to the link masks at 228, and twelve of those to the delays at 240.
    EXPECT_EQ(offsetof(MokDeviceMemoryInfo, ulSampleRate), 208u);
    EXPECT_EQ(offsetof(MokDeviceMemoryInfo, ulFIRConfigFlags), 220u);
    EXPECT_EQ(offsetof(MokDeviceMemoryInfo, ucFIRMode), 226u);
    EXPECT_EQ(offsetof(MokDeviceMemoryInfo, ucLinkMasks), 228u);
    EXPECT_EQ(offsetof(MokDeviceMemoryInfo, sFIRDelayCompensation), 240u);
}

TEST(MokDeviceMemoryInfo, StoresVersionFourAndLoadsItBack)
{
    EXPECT_EQ(vecStore(cSampleInfo()), vecRecord(4));
    MokDeviceMemoryInfo cInfo;
    const ImageLoad cResult = cLoad(cInfo, vecRecord(4));
    EXPECT_TRUE(cResult.bGood);
    EXPECT_EQ(cResult.ulUnread, 0u);
    EXPECT_EQ(vecStore(cInfo), vecRecord(4));
}

TEST(MokDeviceMemoryInfo, VersionsTwoAndThreeLoadWithoutTheFIRConfiguration)
{
    // These records do carry FIR values. The load has to read past them, leaving nothing unread,
    // yet drop them, so storing again gives a version 4 record with zeros there.
    for (uint32_t ulVersion : {2u, 3u})
    {
        MokDeviceMemoryInfo cInfo;
        const ImageLoad cResult = cLoad(cInfo, vecRecord(ulVersion));
        EXPECT_TRUE(cResult.bGood);
        EXPECT_EQ(cResult.ulUnread, 0u);
        EXPECT_EQ(vecStore(cInfo), vecRecord(4, false)) << ulVersion;
    }
}

TEST(MokDeviceMemoryInfo, VersionOneStopsBeforeTheLinksAndGivesEveryChannelItsOwnBit)
{
    // Starting from the filled sample shows that the load itself clears the FIR fields and
    // replaces the link masks, which this record does not contain.
    MokDeviceMemoryInfo cInfo = cSampleInfo();
    const ImageLoad cResult = cLoad(cInfo, CByteBuilder().cAddInt32(1).cAddBytes(cFieldsWithoutLinks(3, 3, 0xA5)));
    EXPECT_TRUE(cResult.bGood);
    EXPECT_EQ(cResult.ulUnread, 0u);
    // Bits are counted separately for inputs and outputs: channels 0 to 3 take bits 0 to 3, then
    // channel 4 starts again at bit 0 and channel 11 ends at 0x80.
    const uint8_t aucExpected[12] = {0x01, 0x02, 0x04, 0x08, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
    for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
        EXPECT_EQ(cInfo.ucLinkMasks[ulChannel], aucExpected[ulChannel]) << ulChannel;
    EXPECT_EQ(cInfo.ulFIRConfigFlags, 0u);
    EXPECT_EQ(cInfo.ucFIRMode, 0);
    EXPECT_EQ(cInfo.ucFIRUsedChannels, 0);
    EXPECT_EQ(cInfo.sFIRDelayCompensation[7], 0);
    EXPECT_EQ(cInfo.ucRoutingMode, 1);
}

TEST(MokDeviceMemoryInfo, AnotherVersionOrAShortRecordChangesNothing)
{
    MokDeviceMemoryInfo cInfo = cSampleInfo();
    // 256 bytes left over means that only the version word was read.
    EXPECT_EQ(cLoad(cInfo, vecRecord(5)).ulUnread, 256u);
    EXPECT_EQ(vecStore(cInfo), vecRecord(4));
    const ByteVector vecFull = vecRecord(4);
    // Two bytes fewer cuts off the last output's delay, so the load fails, and the 0x0807 already
    // held there has to survive.
    EXPECT_FALSE(cLoad(cInfo, ByteVector(vecFull.begin(), vecFull.end() - 2)).bGood);
    EXPECT_EQ(vecStore(cInfo), vecRecord(4));
}
