/*
 * Stores and loads the file properties record through one bSerialise(), whose direction depends on
 * the archive it is given, and compares the bytes or fields with a record written out by hand.
 */
#include "core/CFileProperties.h"

#include "core/CXPArchive.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"

#include <gtest/gtest.h>

namespace
{
// A record takes 22 bytes: a four-byte version, two single bytes and four four-byte words.
const ByteVector DEFAULT_RECORD = {0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
}

TEST(CFileProperties, StoresVersionTheTwoBytesAndTheFourWords)
{
    CFileProperties cProperties;
    CXPArchive cArchive;
    ASSERT_TRUE(cProperties.bSerialise(cArchive));
    EXPECT_EQ(vecStoredRecord(cArchive), DEFAULT_RECORD);
}

TEST(CFileProperties, LoadsTheNextDeviceIdAndCarriesTheOtherValues)
{
    // The values differ from one another, so two fields read in the wrong order would show, and -3
    // shows that the words are signed.
    const ByteVector vecRecord = CByteBuilder()
                                     .cAddInt32(1)
                                     .cAddBytes({7, 8})
                                     .cAddInt32(-3)
                                     .cAddInt32(4)
                                     .cAddInt32(5)
                                     .cAddInt32(42)
                                     .vecGetBytes();
    CFileProperties cProperties;
    CLoadArchive cArchive(vecWithArchiveHeader(vecRecord));
    ASSERT_TRUE(cProperties.bSerialise(*cArchive));
    EXPECT_EQ(cProperties.m_ucFlag1, 7);
    EXPECT_EQ(cProperties.m_ucFlag2, 8);
    EXPECT_EQ(cProperties.m_lValue1, -3);
    EXPECT_EQ(cProperties.m_lValue2, 4);
    EXPECT_EQ(cProperties.m_lValue3, 5);
    EXPECT_EQ(cProperties.m_lNextDeviceID, 42);
}

TEST(CFileProperties, RefusesAnotherVersionAndAShortRecord)
{
    // Each record breaks one rule and is valid otherwise: the first has version 2, the second
    // lacks the last of its 22 bytes and ends inside the next device ID.
    ByteVector vecOtherVersion = DEFAULT_RECORD;
    vecOtherVersion[0] = 2;
    const ByteVector vecShort(DEFAULT_RECORD.begin(), DEFAULT_RECORD.end() - 1);
    for (const ByteVector& vecRecord : {vecOtherVersion, vecShort})
    {
        CFileProperties cProperties;
        CLoadArchive cArchive(vecWithArchiveHeader(vecRecord));
        EXPECT_FALSE(cProperties.bSerialise(*cArchive));
    }
}
