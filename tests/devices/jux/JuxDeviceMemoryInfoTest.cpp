/*
 * Checks how the Jux memory information is laid out in memory and how it is turned into archive
 * bytes and back. cSampleInfo fills the structure and vecSampleRecord writes the expected bytes by
 * hand from the same values, so the two have to be changed together. vecStore and cLoad run the
 * one serialising function in its two directions, and the tests compare their results with the
 * hand-written record.
 */
#include "devices/jux/JuxDeviceMemoryInfo.h"

#include "devices/MemoryInfoFixture.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace
{
// The fields get values that differ from each other, so a swapped or skipped field changes the
// stored bytes. The three mask arrays use 0x10, 0x20 and 0x30 plus the channel, which do not
// overlap for 16 channels.
JuxDeviceMemoryInfo cSampleInfo()
{
    JuxDeviceMemoryInfo cInfo;
    vSetText(cInfo.ucName, "Current Settings");
    for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        vSetText(cInfo.ucChannelNames[ulChannel], "Ch " + std::to_string(ulChannel));
    cInfo.ulSampleRate = 48000;
    cInfo.ulReserved1 = 0x01020304;
    cInfo.ulRecallFlags = 0x0A;
    cInfo.ulReserved2 = 0x05060708;
    cInfo.ucMemVersion = 9;
    cInfo.ucRoutingMode = 6;
    cInfo.ucReserved3[0] = 0xF1;
    cInfo.ucReserved3[1] = 0xF2;
    for (uint8_t ucChannel = 0; ucChannel < 16; ++ucChannel)
    {
        cInfo.ucLinkMasks[ucChannel] = static_cast<uint8_t>(0x10 + ucChannel);
        cInfo.ucMasks2[ucChannel] = static_cast<uint8_t>(0x20 + ucChannel);
        cInfo.ucMasks3[ucChannel] = static_cast<uint8_t>(0x30 + ucChannel);
    }
    for (size_t ulByte = 0; ulByte < 188; ++ulByte)
        cInfo.ucReserved4[ulByte] = static_cast<uint8_t>(ulByte);
    return cInfo;
}

// The layout's archive order: the three mask bytes of each channel stand together.
ByteVector vecSampleRecord(uint32_t ulVersion = 1)
{
    // The version word comes first and is not part of the structure. The rest adds up to 64 + 192
    // + 16 + 4 + 48 + 188 = 512 bytes, so a record has 516.
    CByteBuilder cBytes;
    cBytes.cAddInt32(ulVersion).cAddBytes(vecTextField("Current Settings", 64));
    for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        cBytes.cAddBytes(vecTextField("Ch " + std::to_string(ulChannel), 12));
    cBytes.cAddInt32(48000).cAddInt32(0x01020304).cAddInt32(0x0A).cAddInt32(0x05060708).cAddBytes({9, 6, 0xF1, 0xF2});
    for (uint8_t ucChannel = 0; ucChannel < 16; ++ucChannel)
        cBytes.cAddBytes({static_cast<uint8_t>(0x10 + ucChannel), static_cast<uint8_t>(0x20 + ucChannel),
                          static_cast<uint8_t>(0x30 + ucChannel)});
    for (size_t ulByte = 0; ulByte < 188; ++ulByte)
        cBytes.cAddByte(static_cast<uint8_t>(ulByte));
    return cBytes;
}

// Takes a copy, so storing cannot alter the caller's structure and a temporary can be passed.
ByteVector vecStore(JuxDeviceMemoryInfo cInfo)
{
    return vecStoreRecord(vSerialiseJuxDeviceMemoryInfo, cInfo);
}

// Loads into the caller's structure; the result tells whether the archive stayed good and how many
// bytes were left unread.
ImageLoad cLoad(JuxDeviceMemoryInfo& cInfo, const ByteVector& vecRecord)
{
    return cLoadRecord(vSerialiseJuxDeviceMemoryInfo, cInfo, vecRecord);
}
} // namespace

TEST(JuxDeviceMemoryInfo, TheRecordHasTheUnitsLayout)
{
    // The name (64) and 16 channel names of 12 bytes put the sample rate at 256. In memory the
    // masks are three separate arrays of 16, at 276, 292 and 308, unlike in the record.
    EXPECT_EQ(offsetof(JuxDeviceMemoryInfo, ulSampleRate), 256u);
    EXPECT_EQ(offsetof(JuxDeviceMemoryInfo, ucRoutingMode), 273u);
    EXPECT_EQ(offsetof(JuxDeviceMemoryInfo, ucLinkMasks), 276u);
    EXPECT_EQ(offsetof(JuxDeviceMemoryInfo, ucMasks2), 292u);
    EXPECT_EQ(offsetof(JuxDeviceMemoryInfo, ucMasks3), 308u);
    EXPECT_EQ(offsetof(JuxDeviceMemoryInfo, ucReserved4), 324u);
}

TEST(JuxDeviceMemoryInfo, StoresTheMasksChannelByChannelAndLoadsThemBack)
{
    const ByteVector vecRecord = vecSampleRecord();
    EXPECT_EQ(vecRecord.size(), 516u);
    EXPECT_EQ(vecStore(cSampleInfo()), vecRecord);
    JuxDeviceMemoryInfo cInfo;
    const ImageLoad cResult = cLoad(cInfo, vecRecord);
    EXPECT_TRUE(cResult.bGood);
    EXPECT_EQ(cResult.ulUnread, 0u);
    // Channel 15's third mask, 0x30 + 15, is the last mask byte of the record, so it comes out
    // wrong if the interleaving slips anywhere.
    EXPECT_EQ(cInfo.ucMasks3[15], 0x3F);
    EXPECT_EQ(vecStore(cInfo), vecRecord);
}

TEST(JuxDeviceMemoryInfo, AnotherVersionOrAShortRecordChangesNothing)
{
    JuxDeviceMemoryInfo cInfo = cSampleInfo();
    // Only the version word of the 516 bytes is consumed, which leaves 512, and the values held
    // before stay.
    EXPECT_EQ(cLoad(cInfo, vecSampleRecord(2)).ulUnread, 512u);
    EXPECT_EQ(vecStore(cInfo), vecSampleRecord());

    JuxDeviceMemoryInfo cFresh;
    const ByteVector vecRecord = vecSampleRecord();
    // At 300 bytes the record ends among the masks, after complete names and sample rate. The
    // structure must still equal a new one, so fields may not be applied as they are read.
    EXPECT_FALSE(cLoad(cFresh, ByteVector(vecRecord.begin(), vecRecord.begin() + 300)).bGood);
    EXPECT_EQ(vecStore(cFresh), vecStore(JuxDeviceMemoryInfo()));
}
