/*
 * Checks that the Rav memory information record sits at fixed offsets, is stored as version 3 and
 * loads from versions 1, 2 and 3. The helpers fill a struct and, separately, spell out the bytes
 * it must give, so a mistake in the serialiser can't cancel itself out between a store and a load.
 * vecStore and cLoad hand over the same serialise function, so that function sets the field order
 * in both directions.
 */
#include "devices/rav/RavDeviceMemoryInfo.h"

#include "devices/MemoryInfoFixture.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace
{
// A record whose every field holds a value of its own.
RavDeviceMemoryInfo cSampleMemoryInfo()
{
    RavDeviceMemoryInfo cInfo;
    vSetText(cInfo.ucName, "Current Settings");
    for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
        vSetText(cInfo.ucChannelNames[ulChannel], "Name " + std::to_string(ulChannel));
    cInfo.ulSampleRate = 48000;
    cInfo.ulReserved1 = 0x11121314;
    cInfo.ulRecallFlags = 0x15;
    cInfo.ulReserved2 = 0x21222324;
    cInfo.ucMemVersion = 7;
    cInfo.ucRoutingMode = 3;
    cInfo.ucReserved3[0] = 0xC1;
    cInfo.ucReserved3[1] = 0xC2;
    for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
        cInfo.ucLinkMasks[ulChannel] = static_cast<uint8_t>(0x30 + ulChannel);
    for (uint8_t ucByte = 0; ucByte < 16; ++ucByte)
        cInfo.ucReserved4[ucByte] = static_cast<uint8_t>(0xE0 + ucByte);
    return cInfo;
}

// The fields of the sample record in the order of the layout, up to and including the four single bytes.
CByteBuilder cSampleFieldsWithoutLinks()
{
    // These 228 bytes, 64 + 12 * 12 + 4 * 4 + 4, are where the fields of a version 1 record end,
    // so the link masks are left to the caller.
    CByteBuilder cBytes;
    cBytes.cAddBytes(vecTextField("Current Settings", 64));
    for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
        cBytes.cAddBytes(vecTextField("Name " + std::to_string(ulChannel), 12));
    cBytes.cAddInt32(48000).cAddInt32(0x11121314).cAddInt32(0x15).cAddInt32(0x21222324);
    return cBytes.cAddBytes({7, 3, 0xC1, 0xC2});
}

ByteVector vecSampleRecord(uint32_t ulVersion)
{
    // The version word comes ahead of the struct's 256 bytes, so a field's place in the record is
    // its struct offset plus 4.
    CByteBuilder cBytes;
    cBytes.cAddInt32(ulVersion).cAddBytes(cSampleFieldsWithoutLinks());
    for (uint8_t ucChannel = 0; ucChannel < 12; ++ucChannel)
        cBytes.cAddByte(static_cast<uint8_t>(0x30 + ucChannel));
    for (uint8_t ucByte = 0; ucByte < 16; ++ucByte)
        cBytes.cAddByte(static_cast<uint8_t>(0xE0 + ucByte));
    return cBytes;
}

ByteVector vecStore(RavDeviceMemoryInfo cInfo)
{
    return vecStoreRecord(vSerialiseRavDeviceMemoryInfo, cInfo);
}

ImageLoad cLoad(RavDeviceMemoryInfo& cInfo, const ByteVector& vecRecord)
{
    return cLoadRecord(vSerialiseRavDeviceMemoryInfo, cInfo, vecRecord);
}
} // namespace

TEST(RavDeviceMemoryInfo, TheRecordHasTheUnitsLayout)
{
    EXPECT_EQ(offsetof(RavDeviceMemoryInfo, ucChannelNames), 64u);
    EXPECT_EQ(offsetof(RavDeviceMemoryInfo, ulSampleRate), 208u);
    EXPECT_EQ(offsetof(RavDeviceMemoryInfo, ulRecallFlags), 216u);
    EXPECT_EQ(offsetof(RavDeviceMemoryInfo, ucMemVersion), 224u);
    EXPECT_EQ(offsetof(RavDeviceMemoryInfo, ucRoutingMode), 225u);
    EXPECT_EQ(offsetof(RavDeviceMemoryInfo, ucLinkMasks), 228u);
    EXPECT_EQ(offsetof(RavDeviceMemoryInfo, ucReserved4), 240u);
}

TEST(RavDeviceMemoryInfo, StoresVersionThreeAndLoadsVersionsTwoAndThreeAlike)
{
    EXPECT_EQ(vecStore(cSampleMemoryInfo()), vecSampleRecord(3));
    for (uint32_t ulVersion : {2u, 3u})
    {
        RavDeviceMemoryInfo cInfo;
        const ImageLoad cResult = cLoad(cInfo, vecSampleRecord(ulVersion));
        EXPECT_TRUE(cResult.bGood);
        EXPECT_EQ(cResult.ulUnread, 0u);
        EXPECT_EQ(vecStore(cInfo), vecSampleRecord(3)) << ulVersion;
    }
}

TEST(RavDeviceMemoryInfo, VersionOneGivesEveryChannelALinkOfItsOwn)
{
    RavDeviceMemoryInfo cInfo;
    // A version 1 record has no bytes for this field, so the mark must survive the load.
    cInfo.ucReserved4[15] = 0x99;
    const ImageLoad cResult =
        cLoad(cInfo, CByteBuilder().cAddInt32(1).cAddBytes(cSampleFieldsWithoutLinks()).cAddBytes({0xAA, 0xBB}));
    EXPECT_TRUE(cResult.bGood);
    // The two extra bytes must stay unread and not be taken for link masks.
    EXPECT_EQ(cResult.ulUnread, 2u);
    EXPECT_EQ(std::string(cInfo.ucChannelNames[11]), "Name 11");
    EXPECT_EQ(cInfo.ucRoutingMode, 3);
    // The bits count in two groups: channels 0 to 3 start at bit 0, and channels 4 to 11 start at
    // bit 0 again, so channel 11 holds 0x80.
    const uint8_t aucExpected[12] = {0x01, 0x02, 0x04, 0x08, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
    for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
        EXPECT_EQ(cInfo.ucLinkMasks[ulChannel], aucExpected[ulChannel]) << ulChannel;
    EXPECT_EQ(cInfo.ucReserved4[15], 0x99);
}

TEST(RavDeviceMemoryInfo, AnotherVersionOrAShortRecordChangesNothing)
{
    const ByteVector vecBefore = vecStore(cSampleMemoryInfo());
    RavDeviceMemoryInfo cInfo = cSampleMemoryInfo();
    ByteVector vecOther = vecSampleRecord(3);
    vecOther[0] = 4;
    // With version 4 the load stops after the version word: 260 - 4 = 256 bytes stay unread.
    EXPECT_EQ(cLoad(cInfo, vecOther).ulUnread, vecOther.size() - 4);
    EXPECT_EQ(vecStore(cInfo), vecBefore);

    const ByteVector vecShort(vecOther.begin(), vecOther.begin() + 100);
    // The version is put back to 3 so that the length is what fails. The 96 bytes behind it hold
    // the name, two channel names and 8 bytes of a third, and none of them may reach the struct.
    EXPECT_FALSE(
        cLoad(cInfo, CByteBuilder().cAddInt32(3).cAddBytes(ByteVector(vecShort.begin() + 4, vecShort.end()))).bGood);
    EXPECT_EQ(vecStore(cInfo), vecBefore);
}
