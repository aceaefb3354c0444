/*
 * Checks the fixed-size identifiers: making GUIDs, comparing and printing MAC addresses, parsing
 * IPv4 text, and the archive form of the first two. Both archive forms are a version word of 1
 * followed by the raw bytes in array order. A load either replaces the whole identifier or leaves
 * the previous one, and since the load functions are called without a result here, the tests judge
 * them by the value and the archive's state. The IPv4 parser instead zeroes its output on failure.
 */
#include "core/Identifiers.h"

#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace
{
// Sixteen different bytes, so that a swapped or reversed order would be seen.
const GUID SAMPLE_GUID = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                          0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
const MACAddress SAMPLE_MAC = {0x00, 0x1C, 0xA2, 0x0B, 0x3D, 0xF0};
} // namespace

TEST(GUID, NilIsAllZeroAndRandomIsVersionFourWithTheRfc4122Variant)
{
    // Starts from a filled GUID to show that the nil request overwrites old bytes.
    GUID cGUID = SAMPLE_GUID;
    vGenerateGUID(cGUID, true);
    EXPECT_EQ(cGUID, GUID{});

    GUID cFirst{};
    GUID cSecond{};
    vGenerateGUID(cFirst, false);
    vGenerateGUID(cSecond, false);
    EXPECT_NE(cFirst, cSecond);
    for (const GUID& cRandom : {cFirst, cSecond})
    {
        // The high four bits of byte 6 hold the version, and the top two bits of byte 8 must be
        // binary 10, hence 0x80 under the mask 0xC0.
        EXPECT_EQ(cRandom[6] & 0xF0, 0x40);
        EXPECT_EQ(cRandom[8] & 0xC0, 0x80);
    }
}

TEST(GUID, ArchiveFormIsVersionOneThenTheSixteenBytes)
{
    CXPArchive cArchive;
    GUID cGUID = SAMPLE_GUID;
    vSerialiseGUID(cGUID, cArchive);
    const ByteVector vecExpected = {0x01, 0x00, 0x00, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55,
                                    0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(vecStoredRecord(cArchive), vecExpected);

    CLoadArchive cLoad(vecWithArchiveHeader(vecExpected));
    GUID cLoaded{};
    vSerialiseGUID(cLoaded, *cLoad);
    EXPECT_EQ(cLoaded, SAMPLE_GUID);
    EXPECT_TRUE(cLoad->bIsGood());
}

TEST(GUID, WrongVersionOrShortRecordKeepsThePreviousGUID)
{
    // Followed by a full sixteen bytes, so the version is the only thing wrong with this record.
    ByteVector vecWrongVersion = {0x02, 0x00, 0x00, 0x00};
    vecWrongVersion.insert(vecWrongVersion.end(), 16, 0xAB);
    // Three of the sixteen GUID bytes are present. They must not be mixed into the old GUID,
    // although a plain integer read does keep such a partial result.
    const ByteVector vecShort = {0x01, 0x00, 0x00, 0x00, 0xAB, 0xAB, 0xAB};
    for (const ByteVector& vecRecord : {vecWrongVersion, vecShort})
    {
        CLoadArchive cLoad(vecWithArchiveHeader(vecRecord));
        GUID cGUID = SAMPLE_GUID;
        vSerialiseGUID(cGUID, *cLoad);
        EXPECT_EQ(cGUID, SAMPLE_GUID);
    }
    // A wrong version word is all that is read.
    CLoadArchive cLoad(vecWithArchiveHeader(vecWrongVersion));
    GUID cGUID{};
    vSerialiseGUID(cGUID, *cLoad);
    // The sixteen bytes stay unread, so the position ends up inside the record and a caller can't
    // simply carry on with the next field.
    EXPECT_EQ(cLoad->ulGetRemaining(), 16u);
}

TEST(MACAddress, EqualOnlyWhenAllSixBytesAreAndZeroIsNotSpecial)
{
    EXPECT_TRUE(bMACAddressesEqual(SAMPLE_MAC, SAMPLE_MAC));
    EXPECT_TRUE(bMACAddressesEqual(MACAddress{}, MACAddress{}));
    for (size_t i = 0; i < SAMPLE_MAC.size(); ++i)
    {
        MACAddress cOther = SAMPLE_MAC;
        // Flips one bit in one byte at a time, so each position has to take part in the
        // comparison.
        cOther[i] ^= 0x01;
        EXPECT_FALSE(bMACAddressesEqual(SAMPLE_MAC, cOther)) << "byte " << i;
        MACAddress cOneByte{};
        // A single bit in any one of the six bytes is enough to make the address nonzero.
        cOneByte[i] = 0x80;
        EXPECT_FALSE(bIsMACZero(cOneByte)) << "byte " << i;
    }
    EXPECT_TRUE(bIsMACZero(MACAddress{}));
}

TEST(MACAddress, TextIsSixUpperCaseHexPairsFirstByteFirst)
{
    EXPECT_EQ(strMACAddressText(SAMPLE_MAC), "00:1C:A2:0B:3D:F0");
    // 0x0A and 0x01 show that small values keep their leading zero.
    EXPECT_EQ(strMACAddressText(MACAddress{0xFF, 0x0A, 0x10, 0x01, 0xA0, 0x9F}), "FF:0A:10:01:A0:9F");
}

TEST(MACAddress, ArchiveFormIsVersionOneThenTheSixBytesInOrder)
{
    CXPArchive cArchive;
    MACAddress cAddress = SAMPLE_MAC;
    vSerialiseMAC(cAddress, cArchive);
    const ByteVector vecExpected = {0x01, 0x00, 0x00, 0x00, 0x00, 0x1C, 0xA2, 0x0B, 0x3D, 0xF0};
    EXPECT_EQ(vecStoredRecord(cArchive), vecExpected);

    CLoadArchive cLoad(vecWithArchiveHeader(vecExpected));
    MACAddress cLoaded{};
    vSerialiseMAC(cLoaded, *cLoad);
    EXPECT_EQ(cLoaded, SAMPLE_MAC);
}

TEST(MACAddress, WrongVersionOrShortRecordKeepsThePreviousAddress)
{
    // The first record has the wrong version and all six bytes, the second the right version and
    // one byte too few.
    for (const ByteVector& vecRecord :
         {ByteVector{0x00, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5, 6}, ByteVector{0x01, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5}})
    {
        CLoadArchive cLoad(vecWithArchiveHeader(vecRecord));
        MACAddress cAddress = SAMPLE_MAC;
        vSerialiseMAC(cAddress, *cLoad);
        EXPECT_EQ(cAddress, SAMPLE_MAC);
    }
}

TEST(IPv4Address, ParsesFourDottedDecimalComponentsKeepingTheLowEightBits)
{
    struct SCase
    {
        const char* pchText;
        IPv4Address cExpected;
    };
    // A component above 255 is reduced, not refused: 300 - 256 = 44, and 256 becomes 0. Leading
    // zeros don't mean octal, so 010 is 10 and not 8. The very long component shows that the digit
    // count isn't limited and that overflow must not disturb the low eight bits.
    const SCase aCases[] = {
        {"192.168.1.20", {192, 168, 1, 20}},
        {"0.0.0.0", {0, 0, 0, 0}},
        {"255.255.255.255", {255, 255, 255, 255}},
        {"300.1.2.3", {44, 1, 2, 3}},
        {"010.001.0.256", {10, 1, 0, 0}},
        // 10^20 - 1 is 255 modulo 256.
        {"99999999999999999999.0.0.1", {255, 0, 0, 1}},
    };
    for (const SCase& sCase : aCases)
    {
        // Starts with nines so that even the zero address has to be written.
        IPv4Address cAddress{9, 9, 9, 9};
        EXPECT_TRUE(bParseIPv4Address(sCase.pchText, cAddress)) << sCase.pchText;
        EXPECT_EQ(cAddress, sCase.cExpected) << sCase.pchText;
        IPv4Address cPlain{9, 9, 9, 9};
        // The variant without a result must give the same address.
        vParseIPv4Address(sCase.pchText, cPlain);
        EXPECT_EQ(cPlain, sCase.cExpected) << sCase.pchText;
    }
}

TEST(IPv4Address, AnyOtherTextGivesZeroAndFalse)
{
    // Covers missing and extra components, empty ones, letters, signs, and blanks or a line feed
    // around otherwise good text; nothing is trimmed.
    for (const char* pchText : {"", "1", "1.2.3", "1.2.3.4.5", "1..2.3", ".1.2.3", "1.2.3.4.", "1.2.3.", "a.b.c.d",
                                "1.2.3.x", " 1.2.3.4", "1.2.3.4 ", "-1.2.3.4", "+1.2.3.4", "1.2.3.4\n", "fe80::1"})
    {
        IPv4Address cAddress{9, 9, 9, 9};
        EXPECT_FALSE(bParseIPv4Address(pchText, cAddress)) << '"' << pchText << '"';
        // The old nines are cleared on failure, so a caller of the variant without a result can't
        // tell bad text from 0.0.0.0.
        EXPECT_EQ(cAddress, IPv4Address{}) << '"' << pchText << '"';
        IPv4Address cPlain{9, 9, 9, 9};
        vParseIPv4Address(pchText, cPlain);
        EXPECT_EQ(cPlain, IPv4Address{}) << '"' << pchText << '"';
    }
}
