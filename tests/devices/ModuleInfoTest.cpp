/*
 * Checks the defaults, the archive form and the refusals of ModuleInfo. vecSampleRecord builds by
 * hand the bytes that cSampleModule must store as, so vSerialiseModuleInfo is held against a fixed
 * layout in both directions and not merely against itself. vecStore and cLoad run that same
 * function for storing and for loading, so a change of layout has to be made in the hand-written
 * record too.
 */
#include "devices/ModuleInfo.h"

#include "SettingsImageFixture.h"

#include <gtest/gtest.h>

namespace
{
// Writes the length as a 32-bit word, low byte first, then the characters without a terminator:
// "Top" becomes 3, 0, 0, 0, 'T', 'o', 'p', and an empty string is four zero bytes.
CByteBuilder& cAddText(CByteBuilder& cBytes, const std::string& strText)
{
    return cBytes.cAddInt32(static_cast<int64_t>(strText.size())).cAddBytes(ByteVector(strText.begin(), strText.end()));
}

// A two-channel module whose every field holds a value of its own.
ModuleInfo cSampleModule()
{
    ModuleInfo cInfo;
    cInfo.m_strName = "Top";
    cInfo.m_strDescription = "2-Way";
    cInfo.m_astrChannelNames = {"Low", "High", "", "", "", ""};
    cInfo.m_strNotes = "Notes";
    cInfo.m_aucChannelOutputs = {4, 5, 255, 255, 255, 255};
    cInfo.m_ulNumChannels = 2;
    cInfo.m_cGUID = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};
    cInfo.m_ulNumber2 = 0x0203;
    cInfo.m_strText = "Qov";
    vSetValue(cInfo.m_cGain, 0, -600);
    vSetValue(cInfo.m_cDelay, 0, 1500);
    cInfo.m_aulNumbers = {7, 8, 9, 10};
    cInfo.m_ucFlag = 1;
    cInfo.m_ulLastNumber = 0x44;
    return cInfo;
}

// The archive form as the layout gives it. "Qov" is 51 6F 76, Base64 "UW92".
ByteVector vecSampleRecord(uint32_t ulVersion, uint32_t ulNumChannels = 2)
{
    CByteBuilder cBytes;
    cBytes.cAddInt32(ulVersion);
    cAddText(cBytes, "Top");
    cAddText(cBytes, "2-Way");
    cAddText(cBytes, "Notes");
    cBytes.cAddInt32(ulNumChannels).cAddInt32(0x0203);
    // The text's three bytes fill exactly four Base64 characters, so the count is 4 and no padding
    // follows.
    cBytes.cAddInt32(1).cAddInt32(4).cAddBytes({'U', 'W', '9', '2'});
    cBytes.cAddBytes({4, 5, 255, 255, 255, 255});
    for (const char* pchName : {"Low", "High", "", "", "", ""})
        cAddText(cBytes, pchName);
    // A version 1 record goes straight from the channel names to the gain, so leaving these words
    // out is the whole difference between the two layouts.
    if (ulVersion == 2)
        cBytes.cAddInt32(7).cAddInt32(8).cAddInt32(9).cAddInt32(10).cAddByte(1).cAddInt32(0x44);
    // The gain (level -600) and the delay (1500 us) in their own forms, then the GUID record.
    cBytes.cAddInt32(1).cAddInt32(-600).cAddInt32(0).cAddInt32(0).cAddByte(0).cAddByte(0);
    cBytes.cAddInt32(1).cAddInt32(1500).cAddInt32(0).cAddByte(0);
    cBytes.cAddInt32(1);
    for (uint8_t ucByte = 0x10; ucByte < 0x20; ++ucByte)
        cBytes.cAddByte(ucByte);
    return cBytes;
}

// Takes its own copy, so a temporary such as cSampleModule() can be handed to the serialiser.
ByteVector vecStore(ModuleInfo cInfo)
{
    return vecStoreRecord(vSerialiseModuleInfo, cInfo);
}

ImageLoad cLoad(ModuleInfo& cInfo, const ByteVector& vecBytes)
{
    return cLoadRecord(vSerialiseModuleInfo, cInfo, vecBytes);
}
} // namespace

// The slot counts from 0 and the names from 1: slot 2 gives "Module 3" and a GUID ending in 3,
// while the output number stays 2. The five channels not in use hold 255.
TEST(ModuleInfo, DefaultsOfASlotNameTheModuleAndItsOneOutput)
{
    ModuleInfo cInfo;
    cInfo.vSetDefault(2);
    EXPECT_EQ(cInfo.m_strName, "Module 3");
    EXPECT_EQ(cInfo.m_strDescription, "Default 1-Way Module");
    EXPECT_EQ(cInfo.m_astrChannelNames[0], "Output 3");
    EXPECT_EQ(cInfo.m_astrChannelNames[5], "");
    EXPECT_EQ(cInfo.m_strNotes, "Module notes");
    EXPECT_EQ(cInfo.m_aucChannelOutputs, (std::array<uint8_t, 6>{2, 255, 255, 255, 255, 255}));
    EXPECT_EQ(cInfo.m_ulNumChannels, 1u);
    EXPECT_EQ(cInfo.m_cGUID, (GUID{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(cInfo.m_aulNumbers, (std::array<uint32_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(cInfo.m_cGain.ulGetBlockFormat(), CGainObj::FORMAT_SHORT);
    EXPECT_TRUE(cInfo.m_strText.bIsEmpty());
}

TEST(ModuleInfo, StoresVersionTwoWithTheTextInBase64AndLoadsItBack)
{
    EXPECT_EQ(vecStore(cSampleModule()), vecSampleRecord(2));
    ModuleInfo cInfo;
    const ImageLoad cResult = cLoad(cInfo, vecSampleRecord(2));
    EXPECT_TRUE(cResult.bGood);
    EXPECT_EQ(cResult.ulUnread, 0u);
    EXPECT_EQ(cInfo.m_strText, "Qov");
    EXPECT_EQ(cInfo.m_astrChannelNames[1], "High");
    EXPECT_EQ(vecStore(cInfo), vecSampleRecord(2));

    // The copy is compared by its stored bytes, so a stored field that the assignment dropped
    // would show.
    ModuleInfo cCopy;
    cCopy = cInfo;
    EXPECT_EQ(vecStore(cCopy), vecSampleRecord(2));
}

TEST(ModuleInfo, VersionOneKeepsTheNumbersAndTheFlag)
{
    ModuleInfo cInfo;
    const ImageLoad cResult = cLoad(cInfo, vecSampleRecord(1));
    EXPECT_TRUE(cResult.bGood);
    EXPECT_EQ(cResult.ulUnread, 0u);
    EXPECT_EQ(cInfo.m_aulNumbers, (std::array<uint32_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(cInfo.m_ucFlag, 0);
    EXPECT_EQ(cInfo.m_ulLastNumber, 0u);
    // The GUID comes last in the record. Its final byte is right only if the load skipped nothing
    // and read nothing extra where version 2 has its numbers.
    EXPECT_EQ(cInfo.m_cGUID.back(), 0x1F);
}

TEST(ModuleInfo, AChannelCountOutsideOneToSixIsRefused)
{
    // The count stays at the 1 of a fresh object, and the number stored right behind it stays 0,
    // so the load stops at the bad count.
    for (uint32_t ulCount : {0u, 7u, 0xFFFFFFFFu})
    {
        ModuleInfo cInfo;
        EXPECT_FALSE(cLoad(cInfo, vecSampleRecord(2, ulCount)).bGood) << ulCount;
        EXPECT_EQ(cInfo.m_ulNumChannels, 1u) << ulCount;
        EXPECT_EQ(cInfo.m_ulNumber2, 0u) << ulCount;
        EXPECT_EQ(cInfo.m_astrChannelNames[1], "") << ulCount;
    }
    // Nor is such a count ever written.
    ModuleInfo cSeven = cSampleModule();
    cSeven.m_ulNumChannels = 7;
    CXPArchive cArchive;
    vSerialiseModuleInfo(cSeven, cArchive);
    EXPECT_FALSE(cArchive.bIsGood());

    // The record holds six names and six outputs whatever the count says, so the same bytes serve
    // both ends of the range.
    for (uint32_t ulCount : {1u, 6u})
    {
        ModuleInfo cInfo;
        EXPECT_TRUE(cLoad(cInfo, vecSampleRecord(2, ulCount)).bGood) << ulCount;
        EXPECT_EQ(cInfo.m_ulNumChannels, ulCount);
    }
}

TEST(ModuleInfo, ALengthBeyondTheDataOrAnotherVersionReadsNothingFurther)
{
    ModuleInfo cInfo;
    EXPECT_FALSE(cLoad(cInfo, CByteBuilder().cAddInt32(2).cAddInt32(1000).cAddBytes({'A', 'B'})).bGood);
    EXPECT_EQ(cInfo.m_strName, "Module 1");

    ByteVector vecOther = vecSampleRecord(2);
    // Changes the low byte of the version word, making it 3. Only those four bytes may then be
    // consumed.
    vecOther[0] = 3;
    EXPECT_EQ(cLoad(cInfo, vecOther).ulUnread, vecOther.size() - 4);
    EXPECT_EQ(cInfo.m_strName, "Module 1");

    const ByteVector vecFull = vecSampleRecord(2);
    // A step of 7 puts the cuts at 1, 8, 15 and so on, inside words as well as between them.
    for (size_t ulCut = 1; ulCut < vecFull.size(); ulCut += 7)
    {
        ModuleInfo cCut;
        EXPECT_FALSE(cLoad(cCut, ByteVector(vecFull.begin(), vecFull.begin() + ulCut)).bGood) << ulCut;
    }
}

TEST(ModuleInfo, ABase64RecordDecodesIntoAStringInANewArchive)
{
    CLoadArchive cSource(
        vecWithArchiveHeader(CByteBuilder().cAddInt32(1).cAddInt32(4).cAddBytes({'A', 'Q', 'I', 'D'})));
    const std::unique_ptr<CXPArchive> pcDecoded = pcReadBase64Archive(*cSource);
    ASSERT_NE(pcDecoded, nullptr);
    EXPECT_TRUE(pcDecoded->bIsStoring());
    // "AQID" decodes to 1, 2, 3. The new archive holds its own leading word 2, then the length 3,
    // then those bytes.
    EXPECT_EQ(vecArchiveContents(*pcDecoded), (ByteVector{2, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3}));

    // Forty characters are announced and two follow, so no archive comes back.
    CLoadArchive cShort(vecWithArchiveHeader(CByteBuilder().cAddInt32(1).cAddInt32(40).cAddBytes({'A', 'Q'})));
    EXPECT_EQ(pcReadBase64Archive(*cShort), nullptr);
}
