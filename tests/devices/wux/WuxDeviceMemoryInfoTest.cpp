/*
 * Checks how a Wux memory information record is loaded and stored by
 * vSerialiseWuxDeviceMemoryInfo. The helpers build the expected bytes field by field, so the
 * serialiser is compared with a layout written out here and not with its own output. Each load
 * test feeds vecRecord's bytes to cLoad, then uses vecStore to turn the resulting record back into
 * bytes, which exposes every stored field in one comparison.
 */
#include "devices/wux/WuxDeviceMemoryInfo.h"

#include "devices/MemoryInfoFixture.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <iterator>

namespace
{
const std::string NAME_64(64, 'N');

// Fields 1-10 of the layout: name, channel names, the four words and the four bytes.
CByteBuilder cFieldsToMask(uint32_t ulFIRFlags, uint8_t ucFIRMode, uint8_t ucFIRMask)
{
    // The names take 64 + 16 * 12 = 256 bytes; four words and four single bytes bring the total to
    // 276.
    CByteBuilder cBytes;
    cBytes.cAddBytes(vecTextField(NAME_64, 64));
    for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        cBytes.cAddBytes(vecTextField("Channel " + std::to_string(ulChannel), 12));
    cBytes.cAddInt32(48000).cAddInt32(0x0102).cAddInt32(0x13).cAddInt32(ulFIRFlags);
    return cBytes.cAddBytes({0x77, 5, ucFIRMode, ucFIRMask});
}

// Field 11: one 16-bit word per output.
ByteVector vecFIRWords(bool bSet)
{
    // The low byte comes first: output 7 gives 0x17, 0x80, which loads as the word 0x8017.
    CByteBuilder cBytes;
    for (uint8_t ucOutput = 0; ucOutput < 8; ++ucOutput)
        cBytes.cAddBytes(
            {bSet ? static_cast<uint8_t>(0x10 + ucOutput) : uint8_t{0}, bSet ? uint8_t{0x80} : uint8_t{0}});
    return cBytes;
}

// Behind the version word come 276 bytes, 16 more from version 2 on, and the 8 order bytes for
// version 4 alone. The default order differs from a new record's 0 to 7, so a load that skipped it
// would be noticed.
ByteVector vecRecord(uint32_t ulVersion, const ByteVector& vecOrder = {7, 6, 5, 4, 255, 255, 255, 255})
{
    CByteBuilder cBytes;
    cBytes.cAddInt32(ulVersion).cAddBytes(cFieldsToMask(0xF00F, 1, 0x81));
    if (ulVersion > 1)
        cBytes.cAddBytes(vecFIRWords(true));
    if (ulVersion == 4)
        cBytes.cAddBytes(vecOrder);
    return cBytes;
}

// Takes the record by value, so storing cannot change the caller's copy.
ByteVector vecStore(WuxDeviceMemoryInfo cInfo)
{
    return vecStoreRecord(vSerialiseWuxDeviceMemoryInfo, cInfo);
}

ImageLoad cLoad(WuxDeviceMemoryInfo& cInfo, const ByteVector& vecBytes)
{
    return cLoadRecord(vSerialiseWuxDeviceMemoryInfo, cInfo, vecBytes);
}

// A record whose module order is 3, 1, 2, 0, 4, 5, 6, 7.
WuxDeviceMemoryInfo cReordered()
{
    WuxDeviceMemoryInfo cInfo;
    const uint8_t aucOrder[8] = {3, 1, 2, 0, 4, 5, 6, 7};
    std::copy(std::begin(aucOrder), std::end(aucOrder), cInfo.ucModuleOrder);
    return cInfo;
}
} // namespace

TEST(WuxDeviceMemoryInfo, TheRecordHasTheUnitsLayoutWithoutGaps)
{
    EXPECT_EQ(offsetof(WuxDeviceMemoryInfo, ulSampleRate), 256u);
    EXPECT_EQ(offsetof(WuxDeviceMemoryInfo, ucRoutingMode), 273u);
    EXPECT_EQ(offsetof(WuxDeviceMemoryInfo, usFIROutputWords), 276u);
    EXPECT_EQ(offsetof(WuxDeviceMemoryInfo, ucModuleOrder), 292u);
    const WuxDeviceMemoryInfo cNew;
    EXPECT_EQ(std::vector<uint8_t>(std::begin(cNew.ucModuleOrder), std::end(cNew.ucModuleOrder)),
              (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(WuxDeviceMemoryInfo, StoresVersionFourInThreeHundredAndFourBytesAndLoadsItBack)
{
    WuxDeviceMemoryInfo cInfo;
    const ImageLoad cResult = cLoad(cInfo, vecRecord(4));
    EXPECT_TRUE(cResult.bGood);
    EXPECT_EQ(cResult.ulUnread, 0u);
    EXPECT_EQ(std::string(cInfo.ucName, 64), NAME_64);
    EXPECT_EQ(cInfo.usFIROutputWords[7], 0x8017);
    const ByteVector vecStored = vecStore(cInfo);
    EXPECT_EQ(vecStored.size(), 304u);
    EXPECT_EQ(vecStored, vecRecord(4));
}

TEST(WuxDeviceMemoryInfo, OlderVersionsDropTheFIRConfigurationAndKeepTheModuleOrder)
{
    struct Case
    {
        uint32_t ulVersion;
        size_t ulConsumed;
    };
    for (const Case& cCase : {Case{1, 280}, Case{2, 296}, Case{3, 296}})
    {
        // This order is neither the default nor vecRecord's, so resetting or overwriting it would
        // fail the comparison below.
        WuxDeviceMemoryInfo cInfo = cReordered();
        // The two extra bytes show where the load stops: 4 + 276 = 280 for version 1, and 16 more
        // for versions 2 and 3.
        const ByteVector vecBytes = CByteBuilder().cAddBytes(vecRecord(cCase.ulVersion)).cAddBytes({0xEE, 0xEE});
        const ImageLoad cResult = cLoad(cInfo, vecBytes);
        EXPECT_TRUE(cResult.bGood);
        EXPECT_EQ(vecBytes.size() - cResult.ulUnread, cCase.ulConsumed) << cCase.ulVersion;
        // The loaded bytes held flags 0xF00F, mode 1 and mask 0x81, yet zeros are expected for
        // them and for the output words.
        const ByteVector vecExpected = CByteBuilder()
                                           .cAddInt32(4)
                                           .cAddBytes(cFieldsToMask(0, 0, 0))
                                           .cAddBytes(vecFIRWords(false))
                                           .cAddBytes({3, 1, 2, 0, 4, 5, 6, 7});
        EXPECT_EQ(vecStore(cInfo), vecExpected) << cCase.ulVersion;
    }
}

TEST(WuxDeviceMemoryInfo, AnotherVersionConsumesOnlyItsWordAndAShortRecordNothing)
{
    WuxDeviceMemoryInfo cInfo = cReordered();
    const ByteVector vecBefore = vecStore(cInfo);
    // The version 5 record is 296 bytes long, so 292 must be left unread.
    EXPECT_EQ(cLoad(cInfo, vecRecord(5)).ulUnread, vecRecord(5).size() - 4);
    EXPECT_EQ(vecStore(cInfo), vecBefore);
    const ByteVector vecFull = vecRecord(4);
    // Only the last order byte is missing, and still no field may have changed.
    EXPECT_FALSE(cLoad(cInfo, ByteVector(vecFull.begin(), vecFull.end() - 1)).bGood);
    EXPECT_EQ(vecStore(cInfo), vecBefore);
}
