/*
 * Checks the items of a remote control page and the target records they hold, without any device
 * or file around them. Items are stored to and loaded from bare bytes, so the tests can state the
 * exact layout or feed in a damaged one. Targets are resolved by assigning a MAC address to a
 * device ID, and the item kinds differ in which targets they count: source select looks at its
 * outputs only, and an IP command has none.
 */
#include "devices/wallpanels/CRemoteControlItemData.h"
#include "devices/wallpanels/RemoteFileBytes.h"
#include "devices/wallpanels/WallPanelMacs.h"

#include <gtest/gtest.h>

namespace
{
// Leaves out the four bytes the archive puts in front of its contents, so that the result holds
// the item alone and can be compared with hand-written bytes.
ByteVector vecStored(CRemoteControlItemData& cItem)
{
    CXPArchive cArchive;
    cItem.vSerialise(cArchive);
    uint32_t ulLength = 0;
    const auto pchBytes = cArchive.pchGetContents(ulLength);
    return ByteVector(pchBytes.get() + 4, pchBytes.get() + ulLength);
}

// Counterpart of vecStored: puts the four leading archive bytes back before loading. It expects
// the read to succeed, so a test of a failing read has to build its archive itself.
void vLoad(CRemoteControlItemData& cItem, const CByteBuilder& cBytes)
{
    ByteVector vecArchive{2, 0, 0, 0};
    vecArchive.insert(vecArchive.end(), cBytes.vecGetBytes().begin(), cBytes.vecGetBytes().end());
    CXPArchive cArchive(vecArchive.data(), static_cast<uint32_t>(vecArchive.size()));
    cItem.vSerialise(cArchive);
    EXPECT_TRUE(cArchive.bIsGood());
}

CGainTarget cTarget(const MACAddress& cMAC, int32_t lDeviceID, int32_t lChannel)
{
    CGainTarget cGain;
    cGain.m_cMAC = cMAC;
    cGain.m_lDeviceID = lDeviceID;
    cGain.m_lChannel = lChannel;
    return cGain;
}
} // namespace

TEST(WallPanelTargets, GainPointsMatchByMACOrElseByDeviceIDAndByTheirWords)
{
    // Every probe is compared with this target: MAC_A, device ID 7, channel 3.
    const CGainTarget cListed = cTarget(MAC_A, 7, 3);
    struct CCase
    {
        const char* pchName;
        CGainTarget cProbe;
        bool bMatches;
    };
    CGainTarget cOtherWord = cTarget(MAC_A, 7, 3);
    cOtherWord.m_lIndex = 1;
    // A different ID still matches because both sides have the same nonzero MAC address; the ID
    // decides only when the probe's address is zero.
    CGainTarget cOtherType = cTarget(MAC_A, 9, 3);
    cOtherType.m_lTypeCode = 405;
    cOtherType.m_lState = 1;
    for (const CCase& cCase :
         {CCase{"same MAC", cTarget(MAC_A, 7, 3), true},
          CCase{"unresolved, same id", cTarget(MACAddress{}, 7, 3), true},
          CCase{"unresolved, other id", cTarget(MACAddress{}, 8, 3), false},
          CCase{"other MAC, same id", cTarget(MAC_B, 7, 3), false}, CCase{"other channel", cTarget(MAC_A, 7, 4), false},
          CCase{"other index", cOtherWord, false}, CCase{"type, state and id not compared", cOtherType, true}})
        EXPECT_EQ(cCase.cProbe.bMatches(cListed), cCase.bMatches) << cCase.pchName;
}

TEST(WallPanelTargets, NewRecordsHoldTheirDefaults)
{
    const CIPCommandInfo cInfo;
    EXPECT_EQ(cInfo.m_ulIPAddress, 0xC0A80064u);
    EXPECT_EQ(cInfo.m_lPort, 1992);
    EXPECT_EQ(cInfo.m_lFormat, 0);
    EXPECT_EQ(cInfo.m_lProtocol, 0);
    EXPECT_EQ(cInfo.m_ucEnabled, 0);
    // The command inside a new item does not keep the defaults of a bare one: its port is 1
    // instead of 1992, and it already has a name.
    const CRemoteIPCommandItemData cItem;
    EXPECT_EQ(cItem.m_cCommand.m_lPort, 1);
    EXPECT_STREQ(cItem.m_cCommand.m_achName.data(), "Button");
    EXPECT_EQ(cItem.m_cColour, OPAQUE_BLACK);
    EXPECT_TRUE(bIsMACZero(CPresetTarget{}.m_cMAC));
    EXPECT_EQ(CGainTarget{}.m_lDeviceID, 0);
}

TEST(CRemoteControlItemData, GainChangeStoresItsDefaultsAfterTheBasePart)
{
    CRemoteGainChangeItemData cItem("Fader", 0xFF102030);
    CByteBuilder cExpected;
    // After the base part come the item's version 1, five settings words with the minimum of -1000
    // second, and a gain count of 0.
    cAddItemBase(cExpected, "Fader").cAddInt32(1).cAddInt32(1000).cAddInt32(-1000).cAddInt32(50).cAddInt32(0);
    cExpected.cAddInt32(0).cAddInt32(0);
    EXPECT_EQ(vecStored(cItem), cExpected.vecGetBytes());
}

TEST(CRemoteControlItemData, WrongBaseVersionKeepsNameAndColourAndReadsTheOwnPart)
{
    CRemotePresetRecallItemData cItem;
    CByteBuilder cBytes;
    // The words are the base version 2, the item's own version 1 and a count of one preset. With
    // an unknown base version nothing more of the base part is read, so no name or colour may
    // stand between the first two.
    cBytes.cAddInt32(2).cAddInt32(1).cAddInt32(1);
    cAddMAC(cBytes, 0x01).cAddInt32(4).cAddInt32(7);
    vLoad(cItem, cBytes);
    EXPECT_EQ(cItem.m_strName, "");
    EXPECT_EQ(cItem.m_cColour, OPAQUE_BLACK);
    ASSERT_EQ(cItem.m_vPresets.size(), 1u);
    EXPECT_EQ(cItem.m_vPresets[0].m_ulPreset, 4u);
    EXPECT_EQ(cItem.m_vPresets[0].m_ulDeviceID, 7u);
}

TEST(CRemoteControlItemData, SourceSelectResolvesByItsOutputsAndAssignsStatesToo)
{
    CRemoteSourceSelectItemData cItem("Source", 0xFF000000);
    // With no outputs there is nothing left to resolve, which counts as resolved.
    EXPECT_TRUE(cItem.bAllTargetsResolved());
    cItem.m_vOutputs = {cTarget(MAC_A, 7, 1)};
    // Both state gains lack a MAC address, yet the item still reports itself resolved, since its
    // single output has one.
    cItem.m_vStates = {{"State 1", {cTarget(MACAddress{}, 9, 2), cTarget(MACAddress{}, 8, 2)}}};
    EXPECT_TRUE(cItem.bAllTargetsResolved());
    // Only the gain with device ID 9 may change; the one with ID 8 and the output with ID 7 keep
    // what they had.
    cItem.vAssignTargetMAC(9, MAC_B);
    EXPECT_EQ(cItem.m_vStates[0].m_vGains[0].m_cMAC, MAC_B);
    EXPECT_TRUE(bIsMACZero(cItem.m_vStates[0].m_vGains[1].m_cMAC));
    EXPECT_EQ(cItem.m_vOutputs[0].m_cMAC, MAC_A);

    // A gain change item, unlike source select, does count its gains, so it stays unresolved until
    // the assignment.
    CRemoteGainChangeItemData cGain("Fader", 0);
    cGain.m_vGains = {cTarget(MACAddress{}, 9, 1)};
    EXPECT_FALSE(cGain.bAllTargetsResolved());
    cGain.vAssignTargetMAC(9, MAC_B);
    EXPECT_TRUE(cGain.bAllTargetsResolved());
}

TEST(CRemoteControlItemData, IPCommandIgnoresTargetsAndDoesNotStoreItsEnabledByte)
{
    CRemoteIPCommandItemData cItem;
    // Enabled is set to 1 so that the 0 after loading can only be the default of the new item. The
    // length of 2 does survive, which shows that the record itself was read.
    cItem.m_cCommand.m_ucEnabled = 1;
    cItem.m_cCommand.m_lCommandLength = 2;
    cItem.vAssignTargetMAC(0, MAC_A);
    EXPECT_TRUE(cItem.bAllTargetsResolved());
    CByteBuilder cBytes;
    cBytes.cAddBytes(vecStored(cItem));
    CRemoteIPCommandItemData cLoaded;
    vLoad(cLoaded, cBytes);
    EXPECT_EQ(cLoaded.m_cCommand.m_ucEnabled, 0);
    EXPECT_EQ(cLoaded.m_cCommand.m_lCommandLength, 2);
}

TEST(CRemoteControlItemData, CommandLengthBeyondTheBufferFailsTheRead)
{
    // The command buffer holds 300 bytes, so -1 and 301 lie just outside the lengths from 0 to
    // 300.
    for (const int32_t lLength : {-1, 301})
    {
        CRemoteIPCommandItemData cItem;
        cItem.m_cCommand.m_lCommandLength = lLength;
        // The archive is built by hand because vLoad expects a good read. Storing does not check
        // the length, which is how the bad value gets into the bytes.
        ByteVector vecArchive{2, 0, 0, 0};
        const ByteVector vecItem = vecStored(cItem);
        vecArchive.insert(vecArchive.end(), vecItem.begin(), vecItem.end());
        CRemoteIPCommandItemData cLoaded;
        CXPArchive cArchive(vecArchive.data(), static_cast<uint32_t>(vecArchive.size()));
        cLoaded.vSerialise(cArchive);
        EXPECT_FALSE(cArchive.bIsGood()) << lLength;
        // The rejected length must not remain in the item, where later code could use it to index
        // the buffer.
        EXPECT_EQ(cLoaded.m_cCommand.m_lCommandLength, 0) << lLength;
    }
}
