/*
 * Checks the stored form of the Tarsk memory information against bytes written out by hand, when
 * storing and when loading, and checks the offsets the struct must have in memory. cSampleInfo and
 * vecSampleRecord describe the same record twice, so a value changed in one has to be changed in
 * the other.
 */
#include "devices/tarsk/TarskDeviceMemoryInfo.h"

#include "devices/MemoryInfoFixture.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace
{
TarskDeviceMemoryInfo cSampleInfo()
{
    TarskDeviceMemoryInfo cInfo;
    vSetText(cInfo.ucName, "Preset 1");
    for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
        vSetText(cInfo.ucChannelNames[ulOutput], "Output " + std::string(1, static_cast<char>('A' + ulOutput)));
    cInfo.ulSampleRate = 96000;
    cInfo.ulReserved1 = 0x01020304;
    cInfo.ulRecallFlags = 5;
    cInfo.ulReserved2 = 0x0A0B0C0D;
    cInfo.ucMemVersion = 1;
    cInfo.ucNamingByte = 2;
    cInfo.ucReserved3[0] = 3;
    cInfo.ucReserved3[1] = 4;
    for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
    {
        // The high digit names the mask array and the low ones the output, so a misplaced word
        // shows where it came from: 0x2009 is ulMasks2[9].
        cInfo.ulLinkMasks[ulOutput] = 0x1000 + ulOutput;
        cInfo.ulMasks2[ulOutput] = 0x2000 + ulOutput;
        cInfo.ulMasks3[ulOutput] = 0x3000 + ulOutput;
    }
    for (uint8_t ucByte = 0; ucByte < 44; ++ucByte)
        cInfo.ucReserved4[ucByte] = static_cast<uint8_t>(0x40 + ucByte);
    return cInfo;
}

// The layout's archive order: the three mask words of each output stand together.
ByteVector vecSampleRecord(uint32_t ulVersion = 1)
{
    CByteBuilder cBytes;
    cBytes.cAddInt32(ulVersion).cAddBytes(vecTextField("Preset 1", 64));
    for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
        cBytes.cAddBytes(vecTextField("Output " + std::string(1, static_cast<char>('A' + ulOutput)), 12));
    cBytes.cAddInt32(96000).cAddInt32(0x01020304).cAddInt32(5).cAddInt32(0x0A0B0C0D).cAddBytes({1, 2, 3, 4});
    for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
        cBytes.cAddInt32(0x1000 + ulOutput).cAddInt32(0x2000 + ulOutput).cAddInt32(0x3000 + ulOutput);
    for (uint8_t ucByte = 0; ucByte < 44; ++ucByte)
        cBytes.cAddByte(static_cast<uint8_t>(0x40 + ucByte));
    return cBytes;
}

ByteVector vecStore(TarskDeviceMemoryInfo cInfo)
{
    return vecStoreRecord(vSerialiseTarskDeviceMemoryInfo, cInfo);
}

ImageLoad cLoad(TarskDeviceMemoryInfo& cInfo, const ByteVector& vecRecord)
{
    return cLoadRecord(vSerialiseTarskDeviceMemoryInfo, cInfo, vecRecord);
}
} // namespace

TEST(TarskDeviceMemoryInfo, TheRecordHasTheUnitsLayout)
{
    // 64 bytes of name and 16 channel names of 12 bytes make 256.
    EXPECT_EQ(offsetof(TarskDeviceMemoryInfo, ulSampleRate), 256u);
    EXPECT_EQ(offsetof(TarskDeviceMemoryInfo, ulRecallFlags), 264u);
    EXPECT_EQ(offsetof(TarskDeviceMemoryInfo, ucNamingByte), 273u);
    EXPECT_EQ(offsetof(TarskDeviceMemoryInfo, ulLinkMasks), 276u);
    // In memory the masks are three arrays of 16 words, 64 bytes apart, though the archive
    // interleaves them.
    EXPECT_EQ(offsetof(TarskDeviceMemoryInfo, ulMasks2), 340u);
    EXPECT_EQ(offsetof(TarskDeviceMemoryInfo, ulMasks3), 404u);
    EXPECT_EQ(offsetof(TarskDeviceMemoryInfo, ucReserved4), 468u);
}

TEST(TarskDeviceMemoryInfo, StoresTheMasksOutputByOutputAndLoadsThemBack)
{
    const ByteVector vecRecord = vecSampleRecord();
    // A version word of 4 bytes, 64 + 192 of names, 16 of words, 4 single bytes, 192 of masks and
    // 44 reserved make 516.
    EXPECT_EQ(vecRecord.size(), 516u);
    EXPECT_EQ(vecStore(cSampleInfo()), vecRecord);
    TarskDeviceMemoryInfo cInfo;
    const ImageLoad cResult = cLoad(cInfo, vecRecord);
    EXPECT_TRUE(cResult.bGood);
    EXPECT_EQ(cResult.ulUnread, 0u);
    EXPECT_EQ(cInfo.ulMasks2[9], 0x2009u);
    EXPECT_EQ(vecStore(cInfo), vecRecord);
}

TEST(TarskDeviceMemoryInfo, AnotherVersionOrAShortRecordChangesNothing)
{
    TarskDeviceMemoryInfo cInfo = cSampleInfo();
    const ByteVector vecOther = vecSampleRecord(2);
    // Only the version word is read from a record of version 2, which leaves 516 - 4 = 512 bytes.
    EXPECT_EQ(cLoad(cInfo, vecOther).ulUnread, 512u);
    EXPECT_EQ(vecStore(cInfo), vecSampleRecord());

    TarskDeviceMemoryInfo cFresh;
    const ByteVector vecRecord = vecSampleRecord();
    // The last byte alone is missing: the load has to fail without keeping the fields it could
    // read, so the record still equals a fresh one.
    EXPECT_FALSE(cLoad(cFresh, ByteVector(vecRecord.begin(), vecRecord.end() - 1)).bGood);
    EXPECT_EQ(vecStore(cFresh), vecStore(TarskDeviceMemoryInfo()));
}
