/*
 * Checks a string that holds counted bytes rather than text ended by a NUL, and the record it
 * stores: a version word of 1, a byte count and the bytes. Loading treats bad input in different
 * ways. A wrong version leaves the old value alone, a count beyond the remaining bytes empties the
 * string and fails the archive, and a negative count is read as an empty string without failure.
 */
#include "core/CXPString.h"

#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

TEST(CXPString, HoldsBytesIncludingNulAndComparesLengthAndBytes)
{
    // The length is passed explicitly, because a plain C string would end at the NUL after the
    // first letter.
    const CXPString strWithNul("a\0b", 3);
    EXPECT_EQ(strWithNul.ulGetLength(), 3u);
    EXPECT_TRUE(strWithNul != "a");
    EXPECT_TRUE(CXPString("abc") == "abc");
    EXPECT_TRUE(CXPString("abc") != "abd");
    EXPECT_TRUE(CXPString("abc") != "ab");
    EXPECT_TRUE(CXPString() == "");
    // A null pointer is accepted and gives an empty string.
    EXPECT_TRUE(CXPString(static_cast<const char*>(nullptr)).bIsEmpty());

    CXPString strText = "Main";
    strText += CXPString(" Rack");
    EXPECT_EQ(strText.strGetString(), "Main Rack");
    strText.vClear();
    EXPECT_TRUE(strText.bIsEmpty());
}

TEST(CXPString, CharAtPastTheEndIsABlankAndRightTwoTakesTheLastTwoBytes)
{
    const CXPString strText("xy");
    EXPECT_EQ(strText.cGetCharAt(1), 'y');
    // Index 2 equals the length, the first position past the end; a blank comes back instead of a
    // read beyond the bytes.
    EXPECT_EQ(strText.cGetCharAt(2), ' ');
    EXPECT_EQ(strText.cGetCharAt(0xFFFFFFFF), ' ');
    EXPECT_TRUE(CXPString("Input 12").strRightTwo() == "12");
    // With fewer than two bytes, the whole string is returned.
    EXPECT_TRUE(CXPString("7").strRightTwo() == "7");
    EXPECT_TRUE(CXPString().strRightTwo() == "");
}

TEST(CXPString, StoresVersionOneCountAndBytesWithoutTerminator)
{
    struct SCase
    {
        CXPString strValue;
        ByteVector vecExpected;
    };
    // The last row holds a NUL and a byte above 0x7F, neither of which may end or change the
    // stored bytes.
    const SCase aCases[] = {
        {CXPString(), {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {CXPString("abc"), {0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63}},
        {CXPString("\x00\xFF", 2), {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0xFF}},
    };
    for (const SCase& sCase : aCases)
    {
        CXPArchive cArchive;
        CXPString strValue = sCase.strValue;
        EXPECT_TRUE(strValue.bSerialise(cArchive));
        const ByteVector vecRecord = vecStoredRecord(cArchive);
        EXPECT_EQ(vecRecord, sCase.vecExpected);

        CLoadArchive cLoad(vecWithArchiveHeader(vecRecord));
        // Starts with other text, so loading has to replace the value, also with an empty one.
        CXPString strLoaded("previous");
        EXPECT_TRUE(strLoaded.bSerialise(*cLoad));
        EXPECT_TRUE(strLoaded == sCase.strValue);
        EXPECT_EQ(cLoad->ulGetRemaining(), 0u);
    }
}

TEST(CXPString, WrongVersionLeavesTheStringAndReadsNothingMore)
{
    CLoadArchive cArchive(vecWithArchiveHeader({0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x7A}));
    CXPString strValue("kept");
    EXPECT_FALSE(strValue.bSerialise(*cArchive));
    EXPECT_TRUE(strValue == "kept");
    // Four bytes of archive version and four of string version: the count behind them stays
    // unread.
    EXPECT_EQ(cArchive->lGetPosition(), 8);
}

TEST(CXPString, CountLargerThanWhatRemainsIsRefused)
{
    // The first record claims four bytes with three left, the second 0x7FFFFFFF with one left.
    const ByteVector vecOneShort = {0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63};
    const ByteVector vecHuge = {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x61};
    for (const ByteVector& vecRecord : {vecOneShort, vecHuge})
    {
        CLoadArchive cArchive(vecWithArchiveHeader(vecRecord));
        CXPString strValue("previous");
        EXPECT_FALSE(strValue.bSerialise(*cArchive));
        EXPECT_FALSE(cArchive->bIsGood());
        // The old text is gone here, unlike after a wrong version.
        EXPECT_TRUE(strValue.bIsEmpty());
    }
}

TEST(CXPString, ZeroOrNegativeCountGivesAnEmptyStringAndTruncatedCountFails)
{
    // The counts are 0 and -2. The byte behind them is not part of the string and must still be
    // there for the next reader.
    for (const ByteVector& vecRecord : {ByteVector{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x61},
                                        ByteVector{0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x61}})
    {
        CLoadArchive cArchive(vecWithArchiveHeader(vecRecord));
        CXPString strValue("previous");
        EXPECT_TRUE(strValue.bSerialise(*cArchive));
        EXPECT_TRUE(strValue.bIsEmpty());
        EXPECT_EQ(cArchive->ulGetRemaining(), 1u);
    }

    // The record breaks off halfway through the count, which fails the archive instead of passing
    // as a short string.
    CLoadArchive cTruncated(vecWithArchiveHeader({0x01, 0x00, 0x00, 0x00, 0x03, 0x00}));
    CXPString strValue("previous");
    EXPECT_FALSE(strValue.bSerialise(*cTruncated));
    EXPECT_FALSE(cTruncated->bIsGood());
}

TEST(CXPString, SerialiseDoesNothingInAnotherMode)
{
    // The mode 3 is neither loading nor storing, so the string must stay as it is.
    CXPArchive cArchive(std::wstring(L"unused"), 3);
    CXPString strValue("kept");
    EXPECT_FALSE(strValue.bSerialise(cArchive));
    EXPECT_TRUE(strValue == "kept");
}
