/*
 * Pins the memory layout of HulDeviceMemoryInfo and its two archive versions. One sample record
 * and a hand-built byte form of it serve the tests: storing must give the version 2 bytes, and
 * loading must accept versions 1 and 2. Version 1 carries no link masks, so the load supplies
 * them. An unknown version or a truncated record must leave the target as it was.
 */
#include "devices/hul/HulDeviceMemoryInfo.h"

#include "devices/MemoryInfoFixture.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace
{
// A record whose every field holds a value of its own.
HulDeviceMemoryInfo cSampleInfo()
{
    HulDeviceMemoryInfo cInfo;
    vSetText(cInfo.ucName, "Preset 4");
    for (uint32_t ulSide = 0; ulSide < 8; ++ulSide)
        vSetText(cInfo.ucChannelNames[ulSide], "Name " + std::to_string(ulSide));
    cInfo.ulSampleRate = 48000;
    cInfo.ulReserved1 = 0x11121314;
    // Masks 0x30 to 0x37 differ from the ones a version 1 load fills in, so stored links can be
    // told from supplied ones.
    for (uint32_t ulSide = 0; ulSide < 8; ++ulSide)
        cInfo.ucLinkMasks[ulSide] = static_cast<uint8_t>(0x30 + ulSide);
    cInfo.ulRecallFlags = 0x0B;
    cInfo.ulReserved2 = 0x21222324;
    cInfo.ucMemVersion = 7;
    cInfo.ucReserved3[0] = 0xC1;
    cInfo.ucReserved3[2] = 0xC3;
    return cInfo;
}

// The archive record from the layout: name, names, two words, (links), two words, four bytes.
ByteVector vecSampleRecord(uint32_t ulVersion)
{
    CByteBuilder cBytes;
    cBytes.cAddInt32(ulVersion).cAddBytes(vecTextField("Preset 4", 44));
    for (uint32_t ulSide = 0; ulSide < 8; ++ulSide)
        cBytes.cAddBytes(vecTextField("Name " + std::to_string(ulSide), 12));
    cBytes.cAddInt32(48000).cAddInt32(0x11121314);
    // Leaving out the eight link bytes makes a version 1 record 164 bytes long, version word
    // included, against 172 for version 2.
    if (ulVersion != 1)
        cBytes.cAddBytes({0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37});
    cBytes.cAddInt32(0x0B).cAddInt32(0x21222324);
    return cBytes.cAddBytes({7, 0xC1, 0, 0xC3});
}

// Taking the record by value lets a temporary such as cSampleInfo() be passed and keeps the
// caller's record out of the serialiser's reach.
ByteVector vecStore(HulDeviceMemoryInfo cInfo)
{
    return vecStoreRecord(vSerialiseHulDeviceMemoryInfo, cInfo);
}

ImageLoad cLoad(HulDeviceMemoryInfo& cInfo, const ByteVector& vecRecord)
{
    return cLoadRecord(vSerialiseHulDeviceMemoryInfo, cInfo, vecRecord);
}
} // namespace

TEST(HulDeviceMemoryInfo, TheRecordHasTheUnitsLayout)
{
    // The offsets follow from the field sizes: 44 + 8 * 12 = 140, two words reach 148, eight masks
    // reach 156 and two more words reach 164.
    EXPECT_EQ(offsetof(HulDeviceMemoryInfo, ucChannelNames), 44u);
    EXPECT_EQ(offsetof(HulDeviceMemoryInfo, ulSampleRate), 140u);
    EXPECT_EQ(offsetof(HulDeviceMemoryInfo, ucLinkMasks), 148u);
    EXPECT_EQ(offsetof(HulDeviceMemoryInfo, ulRecallFlags), 156u);
    EXPECT_EQ(offsetof(HulDeviceMemoryInfo, ucMemVersion), 164u);
    const HulDeviceMemoryInfo cNew;
    EXPECT_EQ(cNew.ulSampleRate, 96000u);
    EXPECT_EQ(cNew.ulRecallFlags, 0u);
}

TEST(HulDeviceMemoryInfo, StoresVersionTwoAndLoadsItBack)
{
    EXPECT_EQ(vecStore(cSampleInfo()), vecSampleRecord(2));
    HulDeviceMemoryInfo cInfo;
    const ImageLoad cResult = cLoad(cInfo, vecSampleRecord(2));
    EXPECT_TRUE(cResult.bGood);
    EXPECT_EQ(cResult.ulUnread, 0u);
    EXPECT_EQ(vecStore(cInfo), vecSampleRecord(2));
}

TEST(HulDeviceMemoryInfo, VersionOneLinksEachSlotWithItselfAlone)
{
    HulDeviceMemoryInfo cInfo;
    // The extra 0xAA must be the one byte left unread, which proves the load did not consume link
    // bytes that version 1 lacks.
    const ImageLoad cResult = cLoad(cInfo, CByteBuilder().cAddBytes(vecSampleRecord(1)).cAddBytes({0xAA}));
    EXPECT_TRUE(cResult.bGood);
    EXPECT_EQ(cResult.ulUnread, 1u);
    EXPECT_EQ(std::string(cInfo.ucChannelNames[7]), "Name 7");
    EXPECT_EQ(cInfo.ulRecallFlags, 0x0Bu);
    EXPECT_EQ(cInfo.ucReserved3[2], 0xC3);
    // The bit is the slot's place within its group of four: slot 5 is the second of the upper
    // group, so its mask is 2.
    const uint8_t aucExpected[8] = {1, 2, 4, 8, 1, 2, 4, 8};
    for (uint32_t ulSide = 0; ulSide < 8; ++ulSide)
        EXPECT_EQ(cInfo.ucLinkMasks[ulSide], aucExpected[ulSide]) << ulSide;
}

TEST(HulDeviceMemoryInfo, AnotherVersionOrAShortRecordChangesNothing)
{
    const ByteVector vecBefore = vecStore(cSampleInfo());
    for (uint32_t ulVersion : {0u, 3u})
    {
        HulDeviceMemoryInfo cInfo = cSampleInfo();
        ByteVector vecOther = vecSampleRecord(2);
        vecOther[0] = static_cast<uint8_t>(ulVersion);
        const ImageLoad cResult = cLoad(cInfo, vecOther);
        EXPECT_TRUE(cResult.bGood);
        // Only the four-byte version word is consumed, and the archive stays good: 168 of the 172
        // bytes remain.
        EXPECT_EQ(cResult.ulUnread, vecOther.size() - 4);
        EXPECT_EQ(vecStore(cInfo), vecBefore) << ulVersion;
    }
    for (uint32_t ulVersion : {1u, 2u})
    {
        HulDeviceMemoryInfo cInfo = cSampleInfo();
        const ByteVector vecRecord = vecSampleRecord(ulVersion);
        // Just the final reserved byte is missing, so the load fails at its very end and must
        // still leave the record alone.
        EXPECT_FALSE(cLoad(cInfo, ByteVector(vecRecord.begin(), vecRecord.end() - 1)).bGood) << ulVersion;
        EXPECT_EQ(vecStore(cInfo), vecBefore) << ulVersion;
    }
}
