/*
 * Checks the whole remote control file: loading from a buffer, storing, refusing damaged input,
 * and cutting the stored image into blocks for transfer. A hand-written byte image with every kind
 * of item is the reference; a load followed by a store must give it back exactly. Records that
 * carry an unknown version are passed over with defaults, whereas a wrong file version, a cut or
 * an impossible size refuses the file and leaves it empty. For a transfer, the store image has to
 * be built or prepared first, and sizes and blocks are then read from it.
 */
#include "devices/wallpanels/CRemoteFile.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "devices/wallpanels/RemoteFileBytes.h"

#include <gtest/gtest.h>

namespace
{
// Sixteen different bytes, so that any change in their order would be noticed.
const GUID FILE_GUID{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// A file of two users and one page with one item of every kind, as a storage device would hold it.
ByteVector vecFullFile(uint32_t ulFileVersion = 1)
{
    CByteBuilder cBytes;
    // The archive word and the file version fill bytes 0 to 7. The file information takes the next
    // 50, which puts the user count at byte 58; tests below rely on these offsets.
    cBytes.cAddInt32(2).cAddInt32(ulFileVersion);
    cAddText(cBytes.cAddInt32(1), "Hall").cAddInt32(1).cAddBytes(ByteVector(FILE_GUID.begin(), FILE_GUID.end()));
    cAddMAC(cBytes, 0x33).cAddInt32(4321).cAddInt32(0);
    cBytes.cAddInt32(2);
    // A user is a version, a name, a PIN and the permissions.
    cAddText(cBytes.cAddInt32(1), "Ann").cAddInt32(1111).cAddInt32(0);
    cAddText(cBytes.cAddInt32(1), "Bob").cAddInt32(2222).cAddInt32(7);
    // One page, of type 1. The type stands before the page's own version, so the reader knows
    // which class to create.
    cBytes.cAddInt32(1).cAddInt32(1);
    cAddText(cBytes.cAddInt32(1), "Main").cAddInt32(1).cAddRepeated(16, 0xAB).cAddInt32(3);
    cBytes.cAddInt32(1).cAddInt32(6);
    // Each item starts with its type number, 1 to 6 in order, followed by the base part and then
    // the item's own version and data.
    cAddItemBase(cBytes.cAddInt32(1), "Scene").cAddInt32(1).cAddInt32(1);
    cAddMAC(cBytes, 0x01).cAddInt32(4).cAddInt32(7);
    cAddItemBase(cBytes.cAddInt32(2), "Level").cAddInt32(1);
    cBytes.cAddInt32(600).cAddInt32(-2000).cAddInt32(20).cAddInt32(100).cAddInt32(3).cAddInt32(1);
    cAddGain(cBytes, 0x01, 5, 7);
    cAddItemBase(cBytes.cAddInt32(3), "Mute").cAddInt32(1).cAddInt32(1);
    cAddGain(cBytes, 0x00, 6, 8);
    cAddItemBase(cBytes.cAddInt32(4), "Source").cAddInt32(1).cAddInt32(1);
    // The output is followed by a count of two states. Each state is a name, a gain count and its
    // gains; the second has none, to cover the empty list.
    cAddGain(cBytes, 0x01, 9, 7).cAddInt32(2);
    cAddGain(cAddText(cBytes, "State 1").cAddInt32(1), 0x01, 1, 7);
    cAddText(cBytes, "State 2").cAddInt32(0);
    cAddItemBase(cBytes.cAddInt32(5), "Lights").cAddInt32(1).cAddInt32(1).cAddChars("Button");
    // The name and the command are fixed-size fields padded with zeros: 6 + 10 gives 16 bytes, and
    // 3 + 297 gives 300. The used length of 3 is stored separately after them.
    cBytes.cAddRepeated(10, 0).cAddChars("ON\r").cAddRepeated(297, 0).cAddInt32(3).cAddInt32(0x0A000001);
    cBytes.cAddInt32(5000).cAddInt32(1);
    cAddItemBase(cBytes.cAddInt32(6), "Meters").cAddInt32(1).cAddInt32(0).cAddInt32(-6000).cAddInt32(0).cAddInt32(1);
    cAddGain(cBytes, 0x01, 3, 7);
    // The logo ends the file with its length and data, here 4 + 3 bytes; the oversized logo case
    // cuts off exactly these last 7.
    cAddText(cBytes.cAddInt32(1).cAddInt32(1), "logo.png").cAddInt32(3).cAddBytes({0x89, 'P', 'N'});
    return cBytes.vecGetBytes();
}

// Keeps the leading archive word, because bLoadFromBuffer expects it too and the result can then
// be compared with a complete file.
ByteVector vecStored(CRemoteFile& cFile)
{
    CXPArchive cArchive;
    EXPECT_TRUE(cFile.bSerialise(cArchive));
    uint32_t ulLength = 0;
    const auto pchBytes = cArchive.pchGetContents(ulLength);
    return ByteVector(pchBytes.get(), pchBytes.get() + ulLength);
}
} // namespace

TEST(CRemoteFileForm, HandWrittenFileLoadsEveryRecordAndStoresByteForByte)
{
    const ByteVector vecBytes = vecFullFile();
    CRemoteFile cFile;
    ASSERT_TRUE(cFile.bLoadFromBuffer(vecBytes.data(), static_cast<uint32_t>(vecBytes.size())));
    EXPECT_EQ(cFile.m_cInfo.m_strName, "Hall");
    EXPECT_EQ(cFile.m_cInfo.m_cGUID, FILE_GUID);
    EXPECT_EQ(cFile.m_cInfo.m_lLockCode, 4321);
    ASSERT_EQ(cFile.m_vUsers.size(), 2u);
    EXPECT_EQ(cFile.m_vUsers[1].m_strName, "Bob");
    EXPECT_EQ(cFile.m_vUsers[1].m_lPin, 2222);
    EXPECT_EQ(cFile.m_vUsers[1].m_lPermissions, 7);
    ASSERT_EQ(cFile.m_vPages.size(), 1u);
    const auto& cPage = dynamic_cast<const CRemoteFileBasicPage&>(*cFile.m_vPages[0]);
    EXPECT_EQ(cPage.m_strName, "Main");
    EXPECT_EQ(cPage.m_lUserAccess, 3);
    ASSERT_EQ(cPage.ulGetNumItems(), 6u);
    // The type is reported by the created object, so this shows that each number led to the
    // matching class and that the order was kept.
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(cPage.m_vItems[i]->ulGetItemType(), i + 1);
    const auto& cGain = dynamic_cast<const CRemoteGainChangeItemData&>(*cPage.m_vItems[1]);
    EXPECT_EQ(cGain.m_cSettings.m_lMinimum, -2000);
    EXPECT_EQ(cGain.m_vGains.at(0).m_lChannel, 5);
    EXPECT_EQ(cGain.m_cColour, (CXPColour{0xFF, 0x10, 0x20, 0x30}));
    const auto& cSource = dynamic_cast<const CRemoteSourceSelectItemData&>(*cPage.m_vItems[3]);
    ASSERT_EQ(cSource.m_vStates.size(), 2u);
    EXPECT_EQ(cSource.m_vStates[0].m_vGains.size(), 1u);
    EXPECT_TRUE(cSource.m_vStates[1].m_vGains.empty());
    const auto& cCommand = dynamic_cast<const CRemoteIPCommandItemData&>(*cPage.m_vItems[4]).m_cCommand;
    EXPECT_STREQ(cCommand.m_achName.data(), "Button");
    EXPECT_EQ(cCommand.m_lCommandLength, 3);
    // The enabled byte is not part of the file, so the loaded command has its default.
    EXPECT_EQ(cCommand.m_ucEnabled, 0);
    EXPECT_EQ(cFile.m_cLogo.m_strFileName, "logo.png");
    EXPECT_EQ(cFile.m_cLogo.m_cData.size(), 3u);

    EXPECT_EQ(vecStored(cFile), vecBytes);
    // Storing the copy shows that assignment carries over the users, the pages with their items,
    // and the logo.
    CRemoteFile cCopy;
    cCopy = cFile;
    EXPECT_EQ(vecStored(cCopy), vecBytes);
}

TEST(CRemoteFileForm, DamagedFilesAreRefusedWholeAndLeaveItEmpty)
{
    const ByteVector vecGood = vecFullFile();
    struct CCase
    {
        const char* pchName;
        ByteVector vecBytes;
    };
    std::vector<CCase> vCases{{"file version 2", vecFullFile(2)},
                              {"cut in the header", ByteVector(vecGood.begin(), vecGood.begin() + 20)},
                              {"cut in an item", ByteVector(vecGood.begin(), vecGood.begin() + 400)},
                              {"cut in the logo", ByteVector(vecGood.begin(), vecGood.end() - 1)}};
    // A logo longer than any the editor takes.
    ByteVector vecLargeLogo(vecGood.begin(), vecGood.end() - 7);
    CByteBuilder cLogo;
    cLogo.cAddInt32(51201).cAddRepeated(51201, 1);
    vecLargeLogo.insert(vecLargeLogo.end(), cLogo.vecGetBytes().begin(), cLogo.vecGetBytes().end());
    vCases.push_back({"logo above 50kB", vecLargeLogo});
    // A user count that the rest cannot hold.
    ByteVector vecCount = vecGood;
    // This is the highest byte of the user count at byte 58, which turns 2 into 0x7F000002.
    vecCount[4 + 4 + 50 + 3] = 0x7F;
    vCases.push_back({"huge user count", vecCount});
    for (const CCase& cCase : vCases)
    {
        CRemoteFile cFile;
        // A good file is loaded first, so that the checks below prove the refused load cleared the
        // old contents and did not merely leave a new object empty.
        ASSERT_TRUE(cFile.bLoadFromBuffer(vecGood.data(), static_cast<uint32_t>(vecGood.size())));
        EXPECT_FALSE(cFile.bLoadFromBuffer(cCase.vecBytes.data(), static_cast<uint32_t>(cCase.vecBytes.size())))
            << cCase.pchName;
        EXPECT_TRUE(cFile.bIsEmpty()) << cCase.pchName;
        EXPECT_TRUE(cFile.m_cLogo.m_cData.empty()) << cCase.pchName;
    }
}

TEST(CRemoteFileForm, WrongRecordVersionsKeepDefaultsAndReadOn)
{
    // A header of version 2, a user of version 2, a page of type 9 and a negative page count.
    CByteBuilder cBytes;
    // A record with an unknown version takes up just its version word here, so the next word
    // already belongs to the record after it: archive word, file version, header version, then the
    // count of two users.
    cBytes.cAddInt32(2).cAddInt32(1).cAddInt32(2).cAddInt32(2);
    cBytes.cAddInt32(2).cAddInt32(2).cAddInt32(1).cAddInt32(9);
    // The logo follows right after the page type 9. It would be misread if the unknown page took
    // any further bytes.
    cAddText(cBytes.cAddInt32(1).cAddInt32(1), "").cAddInt32(0);
    CRemoteFile cFile;
    ASSERT_TRUE(cFile.bLoadFromBuffer(cBytes.vecGetBytes().data(), static_cast<uint32_t>(cBytes.vecGetBytes().size())));
    ASSERT_EQ(cFile.m_vUsers.size(), 2u);
    EXPECT_EQ(cFile.m_vUsers[0].m_strName, "User");
    EXPECT_TRUE(cFile.m_vPages.empty());

    CByteBuilder cNegative;
    // The user count is -1 and the page count -5; both are read as no entries, and the logo after
    // them still loads.
    cAddText(cNegative.cAddInt32(2).cAddInt32(1).cAddInt32(2).cAddInt32(-1).cAddInt32(-5).cAddInt32(1).cAddInt32(1), "")
        .cAddInt32(0);
    ASSERT_TRUE(
        cFile.bLoadFromBuffer(cNegative.vecGetBytes().data(), static_cast<uint32_t>(cNegative.vecGetBytes().size())));
    EXPECT_TRUE(cFile.bIsEmpty());
}

TEST(CRemoteFileForm, StoreImageIsCutIntoKilobyteBlocks)
{
    // An empty file with a logo of n bytes stores as 78 + n bytes.
    struct CCase
    {
        uint32_t ulImageSize;
        std::vector<uint32_t> vBlocks;
    };
    // The sizes cover an empty logo, a single short block, an exact multiple without an empty
    // block at the end, and a remainder: 1500 is 1024 + 476.
    for (const CCase& cCase : {CCase{78, {78}}, CCase{500, {500}}, CCase{2048, {1024, 1024}}, CCase{1500, {1024, 476}}})
    {
        CRemoteFile cFile;
        cFile.m_cLogo.m_cData.assign(cCase.ulImageSize - 78, 0x5A);
        // The size, the block count and the blocks all come from this image, so it has to be built
        // after the logo is set.
        cFile.vBuildStoreImage();
        ASSERT_EQ(cFile.ulGetStoreImageSize(), cCase.ulImageSize);
        ASSERT_EQ(cFile.ulGetNumStoreBlocks(), cCase.vBlocks.size());
        const ByteVector vecWhole = vecStored(cFile);
        ByteVector vecJoined;
        // Runs one block past the last on purpose: that index must give a null pointer and a
        // length of 0.
        for (uint32_t ulBlock = 0; ulBlock <= cCase.vBlocks.size(); ++ulBlock)
        {
            // Starts at a value no block has, so a length that was not written would be noticed.
            uint32_t ulLength = 99;
            const auto pchBlock = cFile.pchGetStoreBlock(ulBlock, ulLength);
            EXPECT_EQ(ulLength, ulBlock < cCase.vBlocks.size() ? cCase.vBlocks[ulBlock] : 0u);
            EXPECT_EQ(pchBlock == nullptr, ulLength == 0);
            if (pchBlock != nullptr)
                vecJoined.insert(vecJoined.end(), pchBlock.get(), pchBlock.get() + ulLength);
        }
        EXPECT_EQ(vecJoined, vecWhole);
    }
}

TEST(CRemoteFileForm, PreparedStoreCarriesTheDeviceMACAndItsOwnSize)
{
    const ByteVector vecBytes = vecFullFile();
    CRemoteFile cFile;
    ASSERT_TRUE(cFile.bLoadFromBuffer(vecBytes.data(), static_cast<uint32_t>(vecBytes.size())));
    uint32_t ulLength = 1;
    // Before the store is prepared there is no information image, and the length is set to 0
    // instead of keeping its old value.
    EXPECT_EQ(cFile.pchGetInfoImage(ulLength), nullptr);
    EXPECT_EQ(ulLength, 0u);
    const MACAddress cStorage{0x00, 0x1B, 0x50, 0x00, 0x00, 0x99};
    cFile.vPrepareStore(cStorage);
    EXPECT_EQ(cFile.m_cInfo.m_cMAC, cStorage);
    // The size field counts the image it is itself part of. This works because the field has a
    // fixed width, so filling it in does not change the length.
    EXPECT_EQ(static_cast<uint32_t>(cFile.m_cInfo.m_lSize), cFile.ulGetStoreImageSize());
    EXPECT_EQ(cFile.ulGetStoreImageSize(), vecBytes.size());

    const auto pchInfo = cFile.pchGetInfoImage(ulLength);
    // The image is the four-byte archive word followed by the 50 bytes of file information.
    ASSERT_EQ(ulLength, 4u + 50u);
    CRemoteFileInfo cInfo;
    ASSERT_TRUE(bReadRemoteFileInfo(reinterpret_cast<const uint8_t*>(pchInfo.get()), ulLength, cInfo));
    EXPECT_EQ(cInfo.m_cMAC, cStorage);
    EXPECT_EQ(cInfo.m_lSize, cFile.m_cInfo.m_lSize);
    EXPECT_EQ(cInfo.m_cGUID, FILE_GUID);
    uint32_t ulBlock = 0;
    const auto pchBlock = cFile.pchGetStoreBlock(0, ulBlock);
    // In the first block the information starts at byte 8, after the archive word and the file
    // version; in the separate image it starts at byte 4. Both must hold the same 50 bytes.
    EXPECT_EQ(ByteVector(pchBlock.get() + 8, pchBlock.get() + 58), ByteVector(pchInfo.get() + 4, pchInfo.get() + 54));
}

TEST(CRemoteFileForm, UsersAndPagesAreReachedAndDeletedOnlyInRange)
{
    CRemoteFile cFile;
    for (const char* pchName : {"A", "B", "C"})
        cFile.m_vUsers.push_back({pchName, 0, 0});
    cFile.m_vPages.push_back(std::make_unique<CRemoteFileBasicPage>("P"));
    // With three users the valid indexes are 0 to 2, so -1 and 3 test both edges.
    EXPECT_EQ(cFile.pcGetUser(-1), nullptr);
    EXPECT_EQ(cFile.pcGetUser(3), nullptr);
    EXPECT_FALSE(cFile.bDeleteUser(3));
    EXPECT_FALSE(cFile.bDeletePage(1));
    ASSERT_TRUE(cFile.bDeleteUser(0));
    // Deleting closes the gap: the later users move down by one, so an index held from before now
    // means another user.
    EXPECT_EQ(cFile.pcGetUser(0)->m_strName, "B");
    EXPECT_EQ(cFile.pcGetUser(1)->m_strName, "C");
    EXPECT_EQ(cFile.pcGetPage(0)->m_strName, "P");
    EXPECT_TRUE(cFile.bDeletePage(0));
    EXPECT_EQ(cFile.pcGetPage(0), nullptr);
}
