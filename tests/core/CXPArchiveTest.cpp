/*
 * Pins down the archive's byte format and its behaviour on failure, for archives backed by a file,
 * by an atomic writer and by memory. A store archive puts a four-byte version word first and then
 * raw little-endian fields; a load archive consumes that word on construction, so the first field
 * is read at position 4. One failed read or check marks the archive as bad, and later reads then
 * fail without touching their targets. Most tests share one small sample of three values and its
 * expected bytes, so both must change together.
 */
#include "core/CXPArchive.h"

#include "core/AtomicFileWrite.h"
#include "core/CFileSystemPath.h"
#include "support/ArchiveBytes.h"
#include "support/TestEnvironment.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// Gives each file test a folder to work in; the memory tests further down need none and use plain
// TEST.
class CXPArchiveFileTest : public testing::Test
{
protected:
    std::string strPath(const std::string& strName) const { return m_strFolder + "/" + strName; }
    // The archive takes wide paths while the file helpers take UTF-8, so tests keep the UTF-8 name
    // and convert it at the call.
    static std::wstring strWide(const std::string& strPath) { return strUtf8ToWide(strPath); }

    std::string m_strFolder = strMakeTestFolder("archive");
};

// A few values of different widths, stored back to back.
void vStoreSample(CXPArchive& cArchive)
{
    // Widths of 1, 4 and 2 bytes leave the later fields unaligned, so any padding would show up in
    // the bytes.
    uint8_t ucByte = 0x01;
    int32_t lWord = -2;
    uint16_t usHalf = 0x0304;
    EXPECT_TRUE(cArchive.bSerialise(ucByte));
    EXPECT_TRUE(cArchive.bSerialise(lWord));
    EXPECT_TRUE(cArchive.bSerialise(usHalf));
}

// 01 is the byte, FE FF FF FF is -2 and 04 03 is 0x0304, low byte first: seven bytes in all.
const ByteVector SAMPLE_BYTES = {0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03};
} // namespace

TEST_F(CXPArchiveFileTest, StoredFileBeginsWithVersionTwoAndHoldsRawLittleEndianFields)
{
    // The name is not ASCII, so the path must reach the file system as UTF-8.
    const std::string strFile = strPath("r\xC3\xA9glage.qov");
    {
        CXPArchive cArchive(strWide(strFile), CXPArchive::MODE_STORE);
        EXPECT_TRUE(cArchive.bIsStoring());
        EXPECT_EQ(cArchive.m_lVersion, 2);
        vStoreSample(cArchive);
        // Four bytes of version word plus the seven of the sample.
        EXPECT_EQ(cArchive.lGetPosition(), 11);
        // The contents can be fetched while the file is still open for storing.
        EXPECT_EQ(vecArchiveContents(cArchive), vecWithArchiveHeader(SAMPLE_BYTES));
    }
    // The inner scope has destroyed the archive by now, so the check doesn't depend on when its
    // bytes reach the disk.
    EXPECT_EQ(vecReadFile(strFile), vecWithArchiveHeader(SAMPLE_BYTES));
}

TEST_F(CXPArchiveFileTest, StoringTruncatesAnExistingFile)
{
    const std::string strFile = strPath("old.bin");
    vWriteFile(strFile, ByteVector(100, 0xAA));
    {
        // Opening for storing is enough to replace the file: the 100 old bytes give way to the
        // version word alone.
        CXPArchive cArchive(strWide(strFile), CXPArchive::MODE_STORE);
    }
    EXPECT_EQ(vecReadFile(strFile), (ByteVector{0x02, 0x00, 0x00, 0x00}));
}

TEST_F(CXPArchiveFileTest, LoadingReadsTheVersionWordWithoutJudgingIt)
{
    const std::string strFile = strPath("in.bin");
    vWriteFile(strFile, {0x07, 0x00, 0x00, 0x00, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03});
    CXPArchive cArchive(strWide(strFile), CXPArchive::MODE_LOAD);
    EXPECT_TRUE(cArchive.bIsLoading());
    // An unfamiliar version is reported and the archive stays good, so a caller that cares about
    // the version has to compare it itself.
    EXPECT_EQ(cArchive.m_lVersion, 7);
    EXPECT_EQ(cArchive.lGetPosition(), 4);
    EXPECT_EQ(cArchive.ulGetRemaining(), 7u);
    uint8_t ucByte = 0;
    int32_t lWord = 0;
    uint16_t usHalf = 0;
    EXPECT_TRUE(cArchive.bSerialise(ucByte));
    EXPECT_TRUE(cArchive.bSerialise(lWord));
    EXPECT_TRUE(cArchive.bSerialise(usHalf));
    EXPECT_EQ(ucByte, 0x01);
    EXPECT_EQ(lWord, -2);
    EXPECT_EQ(usHalf, 0x0304);
    EXPECT_EQ(cArchive.ulGetRemaining(), 0u);
    EXPECT_TRUE(cArchive.bIsGood());
}

TEST_F(CXPArchiveFileTest, TruncatedFileKeepsTheBytesNotReadAndFailsLaterReads)
{
    const std::string strFile = strPath("short.bin");
    vWriteFile(strFile, {0x02, 0x00, 0x00, 0x00, 0xAA, 0xBB});
    CXPArchive cArchive(strWide(strFile), CXPArchive::MODE_LOAD);
    // A recognisable pattern, so that bytes the read did not reach can be told from those it
    // filled.
    uint32_t ulWord = 0x11111111;
    EXPECT_FALSE(cArchive.bSerialise(ulWord));
    // Two of the four bytes were there. AA and BB land in the two low bytes, and the upper half
    // keeps its old 0x1111, so a failed read can leave a half-changed value behind.
    EXPECT_EQ(ulWord, 0x1111BBAAu);
    EXPECT_FALSE(cArchive.bIsGood());
    uint8_t ucByte = 0x55;
    EXPECT_FALSE(cArchive.bSerialise(ucByte));
    // Once the archive is bad, a read changes nothing at all, unlike the partial read before it.
    EXPECT_EQ(ucByte, 0x55);
    // A failed file archive reports position 0 rather than the place where it stopped.
    EXPECT_EQ(cArchive.lGetPosition(), 0);
    EXPECT_EQ(cArchive.ulGetRemaining(), 0u);
    // The contents are still the whole file.
    EXPECT_EQ(vecArchiveContents(cArchive), (ByteVector{0x02, 0x00, 0x00, 0x00, 0xAA, 0xBB}));
}

TEST_F(CXPArchiveFileTest, MissingFileLoadsNothingWithoutRaising)
{
    // The constructor reports the failure through bIsGood, so callers must ask before they rely on
    // the data.
    CXPArchive cArchive(strWide(strPath("missing.bin")), CXPArchive::MODE_LOAD);
    EXPECT_FALSE(cArchive.bIsGood());
    int32_t lValue = 42;
    EXPECT_FALSE(cArchive.bSerialise(lValue));
    EXPECT_EQ(lValue, 42);
    EXPECT_EQ(cArchive.lGetPosition(), 0);
    EXPECT_EQ(cArchive.ulGetRemaining(), 0u);
    EXPECT_TRUE(vecArchiveContents(cArchive).empty());
}

TEST_F(CXPArchiveFileTest, StoreIntoMissingFolderFailsQuietly)
{
    // The parent folder does not exist and is not created for the caller, so there is no file to
    // store into.
    CXPArchive cArchive(strWide(strPath("no-such-folder/out.bin")), CXPArchive::MODE_STORE);
    EXPECT_FALSE(cArchive.bIsGood());
    int32_t lValue = 1;
    EXPECT_FALSE(cArchive.bSerialise(lValue));
    EXPECT_EQ(cArchive.lGetPosition(), 0);
}

TEST_F(CXPArchiveFileTest, OtherModeOpensNothingAndSerialisesNothing)
{
    const std::string strFile = strPath("never.bin");
    // The mode 5 is neither loading nor storing, so the archive is inert: reads and writes fail,
    // and the path is not touched.
    CXPArchive cArchive(strWide(strFile), 5);
    EXPECT_EQ(cArchive.m_lMode, 5);
    EXPECT_FALSE(cArchive.bIsLoading());
    EXPECT_FALSE(cArchive.bIsStoring());
    int32_t lValue = 9;
    EXPECT_FALSE(cArchive.bSerialise(lValue));
    EXPECT_EQ(lValue, 9);
    EXPECT_EQ(cArchive.lGetPosition(), 0);
    // Starts off nonzero to show that the length is set to 0 along with the null result.
    uint32_t ulLength = 77;
    EXPECT_EQ(cArchive.pchGetContents(ulLength), nullptr);
    EXPECT_EQ(ulLength, 0u);
    EXPECT_EQ(cArchive.pchCopyBytes(1, 0), nullptr);
    EXPECT_FALSE(std::filesystem::exists(strFile));
}

TEST_F(CXPArchiveFileTest, StoringThroughAWriterPutsTheSameBytesInPlaceOnlyOnCommit)
{
    const std::string strFile = strPath("through.bin");
    // An older file is in place first, so the test can see whether it survives until the commit.
    vWriteFile(strFile, ByteVector{0xAA});
    // Declared outside the inner scope because the archive stores through it and the commit comes
    // after the archive is gone.
    CAtomicFileWriter cWriter(strWide(strFile));
    {
        CXPArchive cArchive(cWriter);
        EXPECT_TRUE(cArchive.bIsStoring());
        vStoreSample(cArchive);
        EXPECT_EQ(cArchive.lGetPosition(), 11);
        EXPECT_TRUE(cArchive.bIsGood());
        uint32_t ulLength = 77;
        // The bytes go on to the writer, so unlike a plain file archive this one has no contents
        // to hand back, even though it is good.
        EXPECT_EQ(cArchive.pchGetContents(ulLength), nullptr);
        EXPECT_EQ(ulLength, 0u);
    }
    // The archive's end does not publish anything; the old byte stays until bCommit.
    EXPECT_EQ(vecReadFile(strFile), ByteVector{0xAA});
    ASSERT_TRUE(cWriter.bCommit());
    EXPECT_EQ(vecReadFile(strFile), vecWithArchiveHeader(SAMPLE_BYTES));
}

TEST(CXPArchiveMemory, StoreWritesVersionWordFirstThenFieldsWithoutPadding)
{
    CXPArchive cArchive;
    EXPECT_TRUE(cArchive.bIsStoring());
    EXPECT_EQ(cArchive.m_lVersion, 2);
    // The version word is written by the constructor, before the caller stores a field.
    EXPECT_EQ(cArchive.lGetPosition(), 4);
    vStoreSample(cArchive);
    EXPECT_EQ(cArchive.lGetPosition(), 11);
    EXPECT_EQ(vecArchiveContents(cArchive), vecWithArchiveHeader(SAMPLE_BYTES));
}

TEST(CXPArchiveMemory, LoadReadsVersionWordThenFieldsAndTracksPosition)
{
    CLoadArchive cArchive(vecWithArchiveHeader(SAMPLE_BYTES));
    EXPECT_TRUE(cArchive->bIsLoading());
    EXPECT_EQ(cArchive->m_lVersion, 2);
    // Loading has already taken the version word, which leaves the seven sample bytes.
    EXPECT_EQ(cArchive->lGetPosition(), 4);
    EXPECT_EQ(cArchive->ulGetRemaining(), 7u);
    uint8_t ucByte = 0;
    EXPECT_TRUE(cArchive->bSerialise(ucByte));
    EXPECT_EQ(cArchive->lGetPosition(), 5);
    int32_t lWord = 0;
    EXPECT_TRUE(cArchive->bSerialise(lWord));
    EXPECT_EQ(lWord, -2);
    EXPECT_EQ(cArchive->lGetPosition(), 9);
    EXPECT_EQ(cArchive->ulGetRemaining(), 2u);
}

TEST(CXPArchiveMemory, TruncatedBufferKeepsTheBytesNotReadAndNeverReadsPastTheEnd)
{
    CLoadArchive cArchive({0x02, 0x00, 0x00, 0x00, 0xAA, 0xBB});
    uint32_t ulWord = 0x11111111;
    EXPECT_FALSE(cArchive->bSerialise(ulWord));
    // The same partial result as from a file: the two bytes present fill the low half of the word.
    EXPECT_EQ(ulWord, 0x1111BBAAu);
    EXPECT_FALSE(cArchive->bIsGood());
    uint8_t ucByte = 0x55;
    EXPECT_FALSE(cArchive->bSerialise(ucByte));
    EXPECT_EQ(ucByte, 0x55);
}

TEST(CXPArchiveMemory, EnsuringMoreBytesThanRemainFailsTheArchiveWithoutMoving)
{
    CLoadArchive cArchive(vecWithArchiveHeader(SAMPLE_BYTES));
    // Exactly seven bytes remain, so asking for seven passes, and the check consumes none of them.
    EXPECT_TRUE(cArchive->bEnsureRemaining(7));
    EXPECT_EQ(cArchive->lGetPosition(), 4);
    EXPECT_TRUE(cArchive->bIsGood());
    // One byte too many is enough to fail the whole archive. The read below then fails although
    // seven unread bytes are left.
    EXPECT_FALSE(cArchive->bEnsureRemaining(8));
    EXPECT_FALSE(cArchive->bIsGood());
    uint8_t ucByte = 0x55;
    EXPECT_FALSE(cArchive->bSerialise(ucByte));
    EXPECT_EQ(ucByte, 0x55);
}

TEST(CXPArchiveMemory, BufferShorterThanTheVersionWordOrNullLoadsNothing)
{
    // Two bytes cannot hold the four-byte version word, so the archive is bad from the start.
    CLoadArchive cShort({0x02, 0x00});
    EXPECT_FALSE(cShort->bIsGood());
    uint8_t ucByte = 0x55;
    EXPECT_FALSE(cShort->bSerialise(ucByte));
    EXPECT_EQ(ucByte, 0x55);

    // The stated length of 100 must not count when the pointer is null. The cast picks the
    // constructor that takes a buffer.
    CXPArchive cNull(static_cast<const void*>(nullptr), 100);
    EXPECT_FALSE(cNull.bIsGood());
    EXPECT_EQ(cNull.ulGetRemaining(), 0u);
    EXPECT_TRUE(vecArchiveContents(cNull).empty());
}

TEST(CXPArchiveMemory, ContentsOfALoadArchiveAreTheWholeBufferAndLeaveThePositionAlone)
{
    const ByteVector vecBytes = vecWithArchiveHeader(SAMPLE_BYTES);
    CLoadArchive cArchive(vecBytes);
    uint8_t ucByte = 0;
    ASSERT_TRUE(cArchive->bSerialise(ucByte));
    EXPECT_EQ(vecArchiveContents(*cArchive), vecBytes);
    // Still 4 + 1: fetching the contents did not move the position, and the next read goes on with
    // the word behind the byte.
    EXPECT_EQ(cArchive->lGetPosition(), 5);
    int32_t lWord = 0;
    EXPECT_TRUE(cArchive->bSerialise(lWord));
    EXPECT_EQ(lWord, -2);
}

TEST(CXPArchiveMemory, StoredContentsLoadBackThroughAMemoryArchive)
{
    CXPArchive cStore;
    vStoreSample(cStore);
    CLoadArchive cLoad(vecArchiveContents(cStore));
    uint8_t ucByte = 0;
    int32_t lWord = 0;
    uint16_t usHalf = 0;
    EXPECT_TRUE(cLoad->bSerialise(ucByte) && cLoad->bSerialise(lWord) && cLoad->bSerialise(usHalf));
    EXPECT_EQ(ucByte, 0x01);
    EXPECT_EQ(lWord, -2);
    EXPECT_EQ(usHalf, 0x0304);
}

TEST(CXPArchiveMemory, CopyBytesTakesARangeOfAStoreArchiveAndRefusesAnythingOutside)
{
    CXPArchive cArchive;
    vStoreSample(cArchive);
    // The arguments are a count and then a position. Position 5 lies behind the version word and
    // the single byte, so these four bytes are the stored -2.
    const auto pchCopy = cArchive.pchCopyBytes(4, 5);
    ASSERT_NE(pchCopy, nullptr);
    EXPECT_EQ(ByteVector(pchCopy.get(), pchCopy.get() + 4), (ByteVector{0xFE, 0xFF, 0xFF, 0xFF}));
    // A range that ends exactly at the end, here all 11 bytes, is still allowed.
    EXPECT_NE(cArchive.pchCopyBytes(11, 0), nullptr);

    struct SRange
    {
        uint32_t ulCount;
        uint32_t ulPosition;
    };
    // In turn: one byte too many, a start at the very end, and an end at 12 where 11 is the limit.
    // In the last two, count plus position wraps round to 1 in 32 bits, so a plain sum would
    // wrongly look small enough.
    for (const SRange sRange :
         {SRange{12, 0}, SRange{1, 11}, SRange{4, 8}, SRange{2, 0xFFFFFFFF}, SRange{0xFFFFFFFF, 2}})
        EXPECT_EQ(cArchive.pchCopyBytes(sRange.ulCount, sRange.ulPosition), nullptr)
            << sRange.ulCount << " at " << sRange.ulPosition;

    CLoadArchive cLoad(vecWithArchiveHeader(SAMPLE_BYTES));
    // Copying is for store archives; a load archive refuses even a range that lies within its
    // buffer.
    EXPECT_EQ(cLoad->pchCopyBytes(1, 0), nullptr);
}

TEST(CXPArchiveMemory, WriteStringIsALengthThenTheBytesWithoutVersionWord)
{
    CXPArchive cArchive;
    // These strings have no version of their own, in contrast to CXPString records, which begin
    // with one.
    cArchive.vWriteString("xyz");
    cArchive.vWriteString("");
    EXPECT_EQ(vecStoredRecord(cArchive),
              (ByteVector{0x03, 0x00, 0x00, 0x00, 0x78, 0x79, 0x7A, 0x00, 0x00, 0x00, 0x00}));

    CLoadArchive cLoad(vecArchiveContents(cArchive));
    std::string strFirst = "old";
    std::string strSecond = "old";
    cLoad->vReadString(strFirst);
    cLoad->vReadString(strSecond);
    EXPECT_EQ(strFirst, "xyz");
    EXPECT_EQ(strSecond, "");
    EXPECT_TRUE(cLoad->bIsGood());
}

TEST(CXPArchiveMemory, ReadStringRefusesALengthPastTheEndOrNegative)
{
    // The three lengths are 4 with three bytes left, -1, and 0x7FFFFFFF with one byte left.
    const ByteVector vecPastEnd = {0x04, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63};
    const ByteVector vecNegative = {0xFF, 0xFF, 0xFF, 0xFF, 0x61, 0x62, 0x63};
    const ByteVector vecHuge = {0xFF, 0xFF, 0xFF, 0x7F, 0x61};
    for (const ByteVector& vecRecord : {vecPastEnd, vecNegative, vecHuge})
    {
        CLoadArchive cArchive(vecWithArchiveHeader(vecRecord));
        std::string strValue = "kept";
        cArchive->vReadString(strValue);
        // A refused length leaves the old string whole, so the caller has to look at bIsGood to
        // notice the failure.
        EXPECT_EQ(strValue, "kept");
        EXPECT_FALSE(cArchive->bIsGood());
        uint8_t ucByte = 0;
        EXPECT_FALSE(cArchive->bSerialise(ucByte));
    }
}

TEST(CXPArchiveMemory, ReadCountAcceptsWhatTheRestCanHoldAndRefusesMoreOrNegative)
{
    struct CCase
    {
        ByteVector vecRecord;
        uint32_t ulMinSize;
        bool bAccepted;
        uint32_t ulCount;
    };
    // Each record starts with the count itself; ulMinSize is the least number of bytes one item
    // takes. Three items of four bytes need 12 and are refused with 8 left, while a count of 0
    // passes whatever the item size. The last record ends inside the count word.
    const CCase acCases[] = {
        // Two records of four bytes fit in the eight that follow.
        {{0x02, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8}, 4, true, 2},
        {{0x03, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8}, 4, false, 0},
        {{0x00, 0x00, 0x00, 0x00}, 100, true, 0},
        {{0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}, 1, false, 0},
        // A count that would overflow 32 bits when multiplied is still refused.
        {{0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}, 0xFFFFFFFF, false, 0},
        {{0x01, 0x00}, 1, false, 0},
    };
    for (const CCase& cCase : acCases)
    {
        CLoadArchive cArchive(vecWithArchiveHeader(cCase.vecRecord));
        uint32_t ulCount = 0;
        EXPECT_EQ(cArchive->bReadCount(ulCount, cCase.ulMinSize), cCase.bAccepted);
        // A refused count does not reach the caller, who could otherwise size a loop or a buffer
        // by it.
        EXPECT_EQ(ulCount, cCase.ulCount);
        EXPECT_EQ(cArchive->bIsGood(), cCase.bAccepted);
    }
}
