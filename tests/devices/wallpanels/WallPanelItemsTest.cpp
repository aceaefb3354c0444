/*
 * Checks the stored form of the wall-panel items byte by byte and by round trip. Expected bytes
 * are built with the shared helpers, while the items are written and read through an archive whose
 * first four bytes the two templates below strip and supply. Older layouts are loaded from
 * hand-made bytes, to show which fields they fill and what the others then hold. Further cases
 * cover how targets are matched and when an item counts as resolved.
 */
#include "devices/wallpanels/CGirItemData.h"
#include "devices/wallpanels/CVybItemData.h"
#include "devices/wallpanels/RemoteFileBytes.h"
#include "devices/wallpanels/WallPanelMacs.h"

#include <gtest/gtest.h>

namespace
{
// Returns what the item itself writes. The archive's contents begin with four bytes of its own,
// which are skipped so that expected bytes can start at the item's version.
template <typename T> ByteVector vecStored(T& cItem)
{
    CXPArchive cArchive;
    cItem.bSerialise(cArchive);
    uint32_t ulLength = 0;
    const auto pchBytes = cArchive.pchGetContents(ulLength);
    return ByteVector(pchBytes.get() + 4, pchBytes.get() + ulLength);
}

// The reverse of vecStored: puts a four-byte head before the item's bytes and loads from the
// result. The closing check also fails a test whose item leaves the archive in error, which the
// field checks alone might miss.
template <typename T> void vLoad(T& cItem, const ByteVector& vecBytes)
{
    ByteVector vecArchive{2, 0, 0, 0};
    vecArchive.insert(vecArchive.end(), vecBytes.begin(), vecBytes.end());
    CXPArchive cArchive(vecArchive.data(), static_cast<uint32_t>(vecArchive.size()));
    cItem.bSerialise(cArchive);
    EXPECT_TRUE(cArchive.bIsGood());
}

// Words of a target after its MAC: object code 1, channel 2, index 3, type code 201, state 5, device id 6.
CGainTarget cTarget(const MACAddress& cMAC)
{
    CGainTarget cGain;
    cGain.m_cMAC = cMAC;
    cGain.m_lObjectCode = 1;
    cGain.m_lChannel = 2;
    cGain.m_lIndex = 3;
    cGain.m_lTypeCode = 201;
    cGain.m_lState = 5;
    cGain.m_lDeviceID = 6;
    return cGain;
}

// Returns the same builder, so calls nest and the innermost writes first: version and name, then
// the words in braces.
CByteBuilder& cAddWords(CByteBuilder& cBytes, std::initializer_list<int32_t> cWords)
{
    for (const int32_t lWord : cWords)
        cBytes.cAddInt32(lWord);
    return cBytes;
}
} // namespace

TEST(CGirItemData, EachKindStoresItsNewestVersionWithItsOwnWordOrder)
{
    CGirGainChangeItemData cGain("Level");
    cGain.m_cSettings = {600, -2000, 20, 100, 3};
    cGain.m_vGains = {cTarget(MAC_A)};
    CByteBuilder cGainBytes;
    // Version 3, the five settings in member order and a count of one target.
    cAddWords(cAddText(cGainBytes.cAddInt32(1), "Level"), {3, 600, -2000, 20, 100, 3, 1});
    // A gain item stores the state before the type code (5, 201); the source item below stores
    // them the other way round (201, 5). The distinct values of cTarget make a swap visible.
    cAddWords(cAddMAC(cGainBytes, 1), {1, 2, 3, 5, 201, 6});
    EXPECT_EQ(vecStored(cGain), cGainBytes.vecGetBytes());

    CGirSourceSelectItemData cSource("Source");
    cSource.m_vOutputs = {cTarget(MAC_A)};
    cSource.m_vStates = {{"State 1", {}}};
    CByteBuilder cSourceBytes;
    cAddWords(cAddText(cSourceBytes.cAddInt32(1), "Source"), {2, 1});
    cAddWords(cAddMAC(cSourceBytes, 1), {1, 2, 3, 201, 5, 6}).cAddInt32(1);
    // The state has a name and a gain count of 0, so nothing follows it.
    cAddText(cSourceBytes, "State 1").cAddInt32(0);
    EXPECT_EQ(vecStored(cSource), cSourceBytes.vecGetBytes());

    // Checked by round trip: the device id 7 comes back, so this version stores it.
    CGirPresetRecallItemData cPreset("Scene");
    cPreset.m_vPresets = {{MAC_A, 4, 7}};
    CGirPresetRecallItemData cLoaded;
    vLoad(cLoaded, vecStored(cPreset));
    EXPECT_EQ(cLoaded.m_strName, "Scene");
    ASSERT_EQ(cLoaded.m_vPresets.size(), 1u);
    EXPECT_EQ(cLoaded.m_vPresets[0].m_ulDeviceID, 7u);
}

TEST(CGirItemData, OlderVersionsLoadWithTheMissingWordsZero)
{
    CByteBuilder cGainV1;
    // Version 1 has three settings and then the target count, and its target ends after the state,
    // with no type code or device id.
    cAddWords(cAddText(cGainV1.cAddInt32(1), "Old"), {1, 600, -2000, 20, 1});
    cAddWords(cAddMAC(cGainV1, 1), {1, 2, 3, 5});
    CGirGainChangeItemData cGain;
    // Set beforehand to show the exception: the flags, absent from version 1, keep the 9 the item
    // already held instead of turning 0.
    cGain.m_cSettings.m_lFlags = 9;
    vLoad(cGain, cGainV1.vecGetBytes());
    EXPECT_EQ(cGain.m_cSettings.m_lMaximum, 600);
    EXPECT_EQ(cGain.m_cSettings.m_lIncrement, 20);
    EXPECT_EQ(cGain.m_cSettings.m_lDisplayOffset, 0);
    EXPECT_EQ(cGain.m_cSettings.m_lFlags, 9);
    ASSERT_EQ(cGain.m_vGains.size(), 1u);
    EXPECT_EQ(cGain.m_vGains[0].m_lState, 5);
    EXPECT_EQ(cGain.m_vGains[0].m_lTypeCode, 0);
    EXPECT_EQ(cGain.m_vGains[0].m_lDeviceID, 0);

    CByteBuilder cPresetV1;
    // Version 1 and a count of one, then the MAC and preset 4. The device id is absent and loads
    // as 0.
    cAddMAC(cAddWords(cAddText(cPresetV1.cAddInt32(1), "Old"), {1, 1}), 1).cAddInt32(4);
    CGirPresetRecallItemData cPreset;
    vLoad(cPreset, cPresetV1.vecGetBytes());
    ASSERT_EQ(cPreset.m_vPresets.size(), 1u);
    EXPECT_EQ(cPreset.m_vPresets[0].m_ulPreset, 4u);
    EXPECT_EQ(cPreset.m_vPresets[0].m_ulDeviceID, 0u);

    CByteBuilder cUnknown;
    // For the unknown version 7 the name is kept and the rest left empty, and vLoad still expects
    // the archive to be good.
    cAddWords(cAddText(cUnknown.cAddInt32(1), "Next"), {7});
    CGirRoutingChangeItemData cRouting;
    vLoad(cRouting, cUnknown.vecGetBytes());
    EXPECT_EQ(cRouting.m_strName, "Next");
    EXPECT_TRUE(cRouting.m_vMutes.empty());
}

TEST(CGirItemData, TypeCodesFollowTheMACAndStateGainsDoNotDecideResolution)
{
    CGirSourceSelectItemData cItem("Source");
    CGainTarget cUnresolved = cTarget(MACAddress{});
    cItem.m_vOutputs = {cTarget(MAC_A), cTarget(MAC_B)};
    cItem.m_vStates = {{"State 1", {cTarget(MAC_A), cUnresolved}}};
    // True although one gain in the state has an all-zero MAC: the outputs decide, and both have
    // theirs.
    EXPECT_TRUE(cItem.bAllTargetsResolved());
    // Each target here has device id 6, so only the MAC tells them apart. Output 0 and the state's
    // first gain change to 405, while the target of MAC_B and the one without a MAC stay at 201.
    cItem.vSetTargetTypeCode(0, MAC_A, 405);
    EXPECT_EQ(cItem.m_vOutputs[0].m_lTypeCode, 405);
    EXPECT_EQ(cItem.m_vOutputs[1].m_lTypeCode, 201);
    EXPECT_EQ(cItem.m_vStates[0].m_vGains[0].m_lTypeCode, 405);
    EXPECT_EQ(cItem.m_vStates[0].m_vGains[1].m_lTypeCode, 201);
    // Here the device id finds the target: the gain with id 6 and no MAC receives MAC_B.
    cItem.vAssignTargetMAC(6, MAC_B);
    EXPECT_EQ(cItem.m_vStates[0].m_vGains[1].m_cMAC, MAC_B);
}

TEST(CVybItemData, SourceSelectOfTheFirstVersionLoadsItsOldOrderAndStoresTheNaturalOne)
{
    CByteBuilder cOld;
    cAddItemBase(cOld, "Source").cAddInt32(1).cAddInt32(1);
    // The old order is object code, channel, index, type code, state, device id. Read in the new
    // order, the type code would come out as 1 instead of 201.
    cAddWords(cAddMAC(cOld, 1), {1, 2, 3, 201, 5, 6}).cAddInt32(1);
    cAddWords(cAddMAC(cAddText(cOld, "State 1").cAddInt32(1), 2), {1, 2, 3, 201, 5, 6});
    CVybSourceSelectItemData cItem;
    vLoad(cItem, cOld.vecGetBytes());
    ASSERT_EQ(cItem.m_vOutputs.size(), 1u);
    EXPECT_EQ(cItem.m_vOutputs[0].m_lTypeCode, 201);
    EXPECT_EQ(cItem.m_vOutputs[0].m_lState, 5);
    EXPECT_EQ(cItem.m_vStates.at(0).m_vGains.at(0).m_cMAC, MAC_B);

    CByteBuilder cNew;
    cAddItemBase(cNew, "Source").cAddInt32(2).cAddInt32(1);
    // The item is stored as version 2 whatever it was loaded from, with the type code now first,
    // in the outputs and in the states' gains alike.
    cAddWords(cAddMAC(cNew, 1), {201, 1, 2, 3, 5, 6}).cAddInt32(1);
    cAddWords(cAddMAC(cAddText(cNew, "State 1").cAddInt32(1), 2), {201, 1, 2, 3, 5, 6});
    EXPECT_EQ(vecStored(cItem), cNew.vecGetBytes());
}

TEST(CVybItemData, IPCommandPaneKeepsEveryButtonWithItsEnabledByte)
{
    CVybIPCommandItemData cItem("Lights", 0xFF102030);
    EXPECT_STREQ(cItem.m_acCommands[2].m_achName.data(), "Button 3");
    EXPECT_EQ(cItem.m_acCommands[0].m_lPort, 1);
    cItem.m_acCommands[1].m_ucEnabled = 1;
    // 300 does not fit in one byte, where it would come back as 44, so the length must be stored
    // wider.
    cItem.m_acCommands[1].m_lCommandLength = 300;
    CVybIPCommandItemData cLoaded;
    vLoad(cLoaded, vecStored(cItem));
    EXPECT_EQ(cLoaded.m_acCommands[1].m_ucEnabled, 1);
    EXPECT_EQ(cLoaded.m_acCommands[1].m_lCommandLength, 300);
    EXPECT_EQ(cLoaded.m_cColour, (CXPColour{0xFF, 0x10, 0x20, 0x30}));
    // Storing the loaded item again must give the same bytes, which covers the stored fields not
    // compared one by one.
    EXPECT_EQ(vecStored(cLoaded), vecStored(cItem));
}

TEST(CVybItemData, VekPanesIgnoreMACAssignmentAndKeepEntriesOfAWrongVersionEmpty)
{
    CByteBuilder cBytes;
    cAddItemBase(cBytes, "Zone").cAddInt32(1).cAddInt32(20).cAddInt32(-300).cAddInt32(4).cAddInt32(2);
    cAddMAC(cBytes.cAddInt32(1), 1).cAddInt32(1).cAddBytes({10, 0, 0, 5}).cAddInt32(0x3);
    // The second entry is only the unsupported version 2, and the data ends there. It still counts
    // as a channel but keeps its empty values, and nothing more may be read for it.
    cBytes.cAddInt32(2);
    CVybVekGainChangeItemData cItem;
    vLoad(cItem, cBytes.vecGetBytes());
    ASSERT_EQ(cItem.m_vChannels.size(), 2u);
    EXPECT_EQ(cItem.m_vChannels[0].m_cIPAddress, (IPv4Address{10, 0, 0, 5}));
    EXPECT_EQ(cItem.m_vChannels[0].m_lChannelMask, 3);
    EXPECT_EQ(cItem.m_vChannels[1].m_lChannelMask, 0);
    EXPECT_EQ(cItem.m_lFlags, CVybVekGainChangeItemData::SUBZONE);
    cItem.vAssignTargetMAC(0, MAC_A);
    // Resolved even though the second channel has neither MAC nor address.
    EXPECT_TRUE(cItem.bAllTargetsResolved());

    CVybVekSourceSelectItemData cSource("Inputs", 0xFF000000);
    // One source is named by MAC and the other by IP address. Checking the second state also shows
    // that the first was read to its exact end.
    cSource.m_vStates = {{"State 1", {{MAC_A, {}, 1, 2}}}, {"State 2", {{{}, {10, 0, 0, 6}, 3, 4}}}};
    CVybVekSourceSelectItemData cLoaded;
    vLoad(cLoaded, vecStored(cSource));
    ASSERT_EQ(cLoaded.m_vStates.size(), 2u);
    EXPECT_EQ(cLoaded.m_vStates[1].m_vSources.at(0).m_cIPAddress, (IPv4Address{10, 0, 0, 6}));
    EXPECT_EQ(cLoaded.m_vStates[1].m_vSources.at(0).m_lInput, 4);
}

TEST(CVybTimedPresetRecallItemData, KeepsItsScheduleAndPresetsButNotTheirDeviceIDs)
{
    CVybTimedPresetRecallItemData cNew;
    EXPECT_EQ(cNew.m_ucScheduleFlags, 0);
    EXPECT_EQ(cNew.m_ucHour, 18);
    EXPECT_EQ(cNew.m_ucMinute, 0);

    CVybTimedPresetRecallItemData cItem;
    cItem.m_strName = "Timed Preset 1";
    // The two flags together make the 0x03 expected in the stored bytes.
    cItem.m_ucScheduleFlags = CVybTimedPresetRecallItemData::ENABLED | CVybTimedPresetRecallItemData::MONDAY;
    cItem.m_ucHour = 7;
    cItem.m_ucMinute = 30;
    cItem.m_vPresets = {{MAC_A, 2, 9}};
    CByteBuilder cExpected;
    // No colour follows the name here, unlike the panes: next come flags, hour, minute and a zero
    // byte, then the preset count.
    cAddText(cExpected.cAddInt32(1), "Timed Preset 1").cAddBytes({0x03, 7, 30, 0}).cAddInt32(1);
    // Only the MAC and preset 2 are stored; device id 9 is dropped and reads as 0 after loading.
    cAddMAC(cExpected, 1).cAddInt32(2);
    EXPECT_EQ(vecStored(cItem), cExpected.vecGetBytes());
    CVybTimedPresetRecallItemData cLoaded;
    vLoad(cLoaded, cExpected.vecGetBytes());
    EXPECT_EQ(cLoaded.m_ucMinute, 30);
    ASSERT_EQ(cLoaded.m_vPresets.size(), 1u);
    EXPECT_EQ(cLoaded.m_vPresets[0].m_cMAC, MAC_A);
    EXPECT_EQ(cLoaded.m_vPresets[0].m_ulDeviceID, 0u);

    CByteBuilder cLate;
    // 24:60 is out of range in both parts. Each is held to its own limit, giving 23:59, with no
    // carry into the next hour or day.
    cAddText(cLate.cAddInt32(1), "Late").cAddBytes({0x01, 24, 60, 0}).cAddInt32(0);
    vLoad(cLoaded, cLate.vecGetBytes());
    EXPECT_EQ(cLoaded.m_ucHour, 23);
    EXPECT_EQ(cLoaded.m_ucMinute, 59);
}
