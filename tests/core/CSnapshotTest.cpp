/*
 * Checks how a snapshot is created, stored in an archive and loaded back. The expected record is
 * spelled out field by field, so a change to the stored layout fails here even if storing and
 * loading still agree with each other. The same record, put behind an archive header, feeds the
 * loading half of the round trip, and damaged copies of it feed the refusal test, whose offsets
 * follow the field order of that record.
 */
#include "core/CSnapshot.h"

#include "core/CXPArchive.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"

#include <gtest/gtest.h>

TEST(CSnapshot, StartsEmptyWithItsNameAndANewRandomGUID)
{
    const CSnapshot cFirst("Evening"), cSecond("Evening");
    EXPECT_EQ(cFirst.m_strName, "Evening");
    EXPECT_TRUE(cFirst.m_cEntries.empty());
    // Both snapshots have the same name, so the GUID can't be derived from the name alone.
    EXPECT_NE(cFirst.m_cGUID, cSecond.m_cGUID);
    // A version-4 UUID: the version nibble is 4 and the variant bits are 10.
    EXPECT_EQ(cFirst.m_cGUID[6] >> 4, 4);
    EXPECT_EQ(cFirst.m_cGUID[8] >> 6, 2);
}

namespace
{
// A snapshot "Evening" with GUID 00..0F and one entry for device 9 holding the bytes AA BB, from the layout.
ByteVector vecEveningRecord()
{
    return CByteBuilder()
        .cAddInt32(1)                                                      // version
        .cAddInt32(1)                                                      // GUID version
        .cAddBytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) // GUID
        .cAddInt32(1)                                                      // entry count
        .cAddInt32(9)                                                      // device id
        .cAddInt32(1)                                                      // entry version
        .cAddInt32(9)                                                      // device id again
        .cAddByte(1)                                                       // blob version
        .cAddInt32(2)                                                      // length
        .cAddBytes({0xAA, 0xBB})
        .cAddInt32(1)
        .cAddInt32(7)
        .cAddChars("Evening") // name
        .vecGetBytes();
}
} // namespace

TEST(CSnapshotArchive, StoresGuidEntriesAndNameAsTheLayoutGives)
{
    CSnapshot cSnapshot("Evening");
    // Replaces the random GUID with known bytes, since the stored record is compared byte for
    // byte.
    for (uint8_t ucByte = 0; ucByte < 16; ++ucByte)
        cSnapshot.m_cGUID[ucByte] = ucByte;
    auto pcEntry = std::make_unique<CSnapshotEntry>();
    pcEntry->m_lDeviceID = 9;
    pcEntry->m_cImage = {0xAA, 0xBB};
    cSnapshot.m_cEntries.push_back(std::move(pcEntry));
    CXPArchive cArchive;
    ASSERT_TRUE(cSnapshot.bSerialise(cArchive));
    EXPECT_EQ(vecStoredRecord(cArchive), vecEveningRecord());

    CSnapshot cLoaded("");
    CLoadArchive cLoad(vecWithArchiveHeader(vecEveningRecord()));
    ASSERT_TRUE(cLoaded.bSerialise(*cLoad));
    EXPECT_EQ(cLoaded.m_strName, "Evening");
    EXPECT_EQ(cLoaded.m_cGUID, cSnapshot.m_cGUID);
    ASSERT_EQ(cLoaded.m_cEntries.size(), 1u);
    EXPECT_EQ(cLoaded.m_cEntries[0]->m_lDeviceID, 9);
    EXPECT_EQ(cLoaded.m_cEntries[0]->m_ucVersion, 1);
    EXPECT_EQ(cLoaded.m_cEntries[0]->m_cImage, (ByteVector{0xAA, 0xBB}));
}

TEST(CSnapshotArchive, AnImageFromAnArchiveIsStoredOneBytePaddedWithZero)
{
    // Devices store their image with a length one more than the archive's: the extra byte is a zero that the
    // entry holds, so storing never reads past the image.
    const ByteVector vecArchive = {0x02, 0x00, 0x00, 0x00, 0x01};
    // Five archive bytes go in and six are held; the length word stored below is therefore 6.
    const CSnapshotEntry cEntry(4, vecArchive.data(), static_cast<uint32_t>(vecArchive.size()));
    EXPECT_EQ(cEntry.m_lDeviceID, 4);
    EXPECT_EQ(cEntry.m_cImage, (ByteVector{0x02, 0x00, 0x00, 0x00, 0x01, 0x00}));

    CSnapshotEntry cCopy = cEntry;
    CXPArchive cArchive;
    // The result starts at the entry version. In a full snapshot record another copy of the device
    // id stands before it, which this call does not write.
    ASSERT_TRUE(CSnapshot::bSerialiseEntry(cCopy, cArchive));
    const ByteVector vecExpected = CByteBuilder()
                                       .cAddInt32(1)
                                       .cAddInt32(4)
                                       .cAddByte(1)
                                       .cAddInt32(6)
                                       .cAddBytes({0x02, 0x00, 0x00, 0x00, 0x01, 0x00})
                                       .vecGetBytes();
    EXPECT_EQ(vecStoredRecord(cArchive), vecExpected);
}

TEST(CSnapshotArchive, RefusesLengthsAndCountsPastTheEnd)
{
    ByteVector vecLongImage = vecEveningRecord();
    // Offset 41 is the low byte of the image length: 4 for the version, 20 for the GUID and its
    // version, 4 each for count, id, entry version and second id, and 1 for the blob version. Only
    // 17 bytes follow the length word.
    vecLongImage[4 + 20 + 4 + 4 + 4 + 4 + 1] = 0x40; // image length 64
    ByteVector vecNegativeImage = vecEveningRecord();
    // The highest byte of the same little-endian length, which turns 2 into 0x80000002, a negative
    // number when read as signed.
    vecNegativeImage[4 + 20 + 4 + 4 + 4 + 4 + 1 + 3] = 0x80;
    ByteVector vecManyEntries = vecEveningRecord();
    // Offset 24 is the low byte of the entry count, so 16 entries are claimed with 34 bytes left.
    vecManyEntries[4 + 20] = 0x10;
    ByteVector vecEntryVersion = vecEveningRecord();
    // Offset 32 is the entry version; the rest of the record stays intact.
    vecEntryVersion[4 + 20 + 4 + 4] = 2;
    ByteVector vecCut = vecEveningRecord();
    // Drops the last two letters of the name while its length word still says 7.
    vecCut.resize(vecCut.size() - 2);
    for (const ByteVector& vecRecord : {vecLongImage, vecNegativeImage, vecManyEntries, vecEntryVersion, vecCut})
    {
        CSnapshot cSnapshot("");
        CLoadArchive cLoad(vecWithArchiveHeader(vecRecord));
        EXPECT_FALSE(cSnapshot.bSerialise(*cLoad));
    }
}
