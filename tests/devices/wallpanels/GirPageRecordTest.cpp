/*
 * Pins down the byte layout of the page records exchanged with a panel, building them, sizing them
 * and reading them back. cHead, cAddEntry and the byte builder put together the expected bytes by
 * hand, independently of GirPageRecord, and the tests compare these with what vecBuild returns.
 * The reading tests start from a built record and alter single bytes at known offsets, so a change
 * to the layout means adjusting the offsets too.
 */
#include "devices/wallpanels/GirPageRecord.h"
#include "devices/wallpanels/WallPanelMacs.h"
#include "support/ByteBuilder.h"

#include <gtest/gtest.h>

namespace
{
// Only the channel differs between targets, so it shows whether entries keep their order. The
// device ID is set so that a test can see it is not carried in the record.
CGainTarget cTarget(int32_t lChannel)
{
    CGainTarget cGain;
    cGain.m_cMAC = MAC_A;
    cGain.m_lTypeCode = 201;
    cGain.m_lObjectCode = 1;
    cGain.m_lChannel = lChannel;
    cGain.m_lIndex = 2;
    cGain.m_lState = 1;
    cGain.m_lDeviceID = 9;
    return cGain;
}

CByteBuilder cHead(uint32_t ulLength, uint32_t ulSlot, uint32_t ulKind, const std::string& strName)
{
    CByteBuilder cBytes;
    cBytes.cAddInt32(ulLength).cAddInt32(ulSlot).cAddInt32(ulKind).cAddChars(strName);
    // The head is always 72 bytes: three words of 4 and a name field of 60. The name must not be
    // longer than 60, since the subtraction is unsigned.
    cBytes.cAddRepeated(60 - strName.size(), 0);
    return cBytes;
}

CByteBuilder& cAddEntry(CByteBuilder& cBytes, int32_t lChannel, bool bState)
{
    // An entry takes 22 bytes, 6 for the address and 16 for four words, or 26 with the state. The
    // same builder is returned, so calls can be nested.
    cBytes.cAddBytes({0x00, 0x1B, 0x50, 0x00, 0x00, 0x01}).cAddInt32(201).cAddInt32(1).cAddInt32(lChannel).cAddInt32(2);
    return bState ? cBytes.cAddInt32(1) : cBytes;
}
} // namespace

TEST(GirPageRecord, EachKindIsLaidOutByteForByteAndSizedAsItsMessage)
{
    CGirPresetRecallItemData cNoPresets("Scenes");
    CGirPresetRecallItemData cPresets("Scenes");
    cPresets.m_vPresets = {{MAC_A, 1, 9}, {MAC_A, 2, 9}, {MAC_A, 3, 9}};
    CGirGainChangeItemData cGain("Level");
    cGain.m_cSettings = {600, -2000, 20, 100, 3};
    cGain.m_vGains = {cTarget(4), cTarget(5)};
    CGirRoutingChangeItemData cMute("Mute");
    cMute.m_vMutes = {{cTarget(6)}};
    CGirSourceSelectItemData cSource("Source");
    cSource.m_vOutputs = {cTarget(7)};
    cSource.m_vStates = {{"Off", {}}, {"On", {cTarget(1), cTarget(2), cTarget(3)}}};

    // The length counts the head but not the four closing zeros: 72 + 4 for the count + 3 presets
    // of 10 bytes = 106.
    CByteBuilder cPresetBytes = cHead(106, 3, 1, "Scenes");
    cPresetBytes.cAddInt32(3);
    for (uint8_t ucPreset = 1; ucPreset <= 3; ++ucPreset)
        cPresetBytes.cAddBytes({0x00, 0x1B, 0x50, 0x00, 0x00, 0x01}).cAddInt32(ucPreset);
    CByteBuilder cGainBytes = cHead(148, 3, 2, "Level");
    // The record puts the lower limit before the upper one, the reverse of m_cSettings, and the
    // last two settings come after the targets. The length is 72 + 16 + 2 * 26 + 8 = 148.
    cAddEntry(cAddEntry(cGainBytes.cAddInt32(-2000).cAddInt32(600).cAddInt32(20).cAddInt32(2), 4, true), 5, true);
    cGainBytes.cAddInt32(100).cAddInt32(3);
    CByteBuilder cMuteBytes = cHead(102, 3, 3, "Mute");
    cAddEntry(cMuteBytes.cAddInt32(1), 6, true);
    // Outputs and gains of a source page carry no state, so entries take 22 bytes: 72 + 4 + 22 + 4
    // + 64 for "Off" + 64 + 3 * 22 for "On" = 296.
    CByteBuilder cSourceBytes = cHead(296, 3, 4, "Source");
    cAddEntry(cSourceBytes.cAddInt32(1), 7, false).cAddInt32(2).cAddChars("Off").cAddRepeated(57, 0).cAddInt32(0);
    cSourceBytes.cAddChars("On").cAddRepeated(58, 0).cAddInt32(3);
    for (int32_t lChannel : {1, 2, 3})
        cAddEntry(cSourceBytes, lChannel, false);

    struct CCase
    {
        const CGirItemData& cPage;
        ByteVector vecRecord;
    };
    for (const CCase& cCase : {CCase{cNoPresets, cHead(76, 3, 1, "Scenes").cAddInt32(0).vecGetBytes()},
                               CCase{cPresets, cPresetBytes.vecGetBytes()}, CCase{cGain, cGainBytes.vecGetBytes()},
                               CCase{cMute, cMuteBytes.vecGetBytes()}, CCase{cSource, cSourceBytes.vecGetBytes()}})
    {
        ByteVector vecExpected = cCase.vecRecord;
        // Four zero bytes close each message. They are part of the message size but not of the
        // length in the head.
        vecExpected.insert(vecExpected.end(), 4, 0);
        EXPECT_EQ(GirPageRecord::vecBuild(cCase.cPage, 3), vecExpected) << cCase.cPage.m_strName;
        EXPECT_EQ(GirPageRecord::ulGetMessageSize(&cCase.cPage), vecExpected.size()) << cCase.cPage.m_strName;
    }
    EXPECT_EQ(GirPageRecord::ulGetMessageSize(nullptr), 0u);
}

TEST(GirPageRecord, NamesAreCutTo59Characters)
{
    for (const size_t ulLength : {59u, 60u, 75u})
    {
        const CGirRoutingChangeItemData cPage(std::string(ulLength, 'n'));
        const ByteVector vecRecord = GirPageRecord::vecBuild(cPage, 0);
        // The name field covers bytes 12 to 71, and its last byte stays zero even for a name of 60
        // or more.
        EXPECT_EQ(std::string(vecRecord.begin() + 12, vecRecord.begin() + 72), std::string(59, 'n') + '\0');
    }
}

TEST(GirPageRecord, ReadingGivesBackWhatWasBuiltWithoutDeviceIDs)
{
    CGirSourceSelectItemData cSource("Source");
    cSource.m_vOutputs = {cTarget(7)};
    cSource.m_vStates = {{"On", {cTarget(1)}}};
    const ByteVector vecRecord = GirPageRecord::vecBuild(cSource, 2);
    const std::unique_ptr<CGirItemData> pcRead =
        GirPageRecord::pcRead(vecRecord.data(), static_cast<uint32_t>(vecRecord.size()));
    const auto& cRead = dynamic_cast<const CGirSourceSelectItemData&>(*pcRead);
    EXPECT_EQ(cRead.m_strName, "Source");
    ASSERT_EQ(cRead.m_vOutputs.size(), 1u);
    EXPECT_EQ(cRead.m_vOutputs[0].m_lChannel, 7);
    // The target was built with state 1 and device ID 9. Neither is in this kind of record, so
    // both come back as 0.
    EXPECT_EQ(cRead.m_vOutputs[0].m_lState, 0);
    EXPECT_EQ(cRead.m_vOutputs[0].m_lDeviceID, 0);
    EXPECT_EQ(cRead.m_vStates.at(0).m_strName, "On");
    EXPECT_EQ(cRead.m_vStates.at(0).m_vGains.at(0).m_lIndex, 2);
}

TEST(GirPageRecord, RecordsThatRunPastTheirLengthOrOfAnotherKindAreRefused)
{
    CGirGainChangeItemData cGain("Level");
    cGain.m_vGains = {cTarget(4)};
    const ByteVector vecGood = GirPageRecord::vecBuild(cGain, 0);
    // A record whose length ends right after its targets: an older panel's, without offset and flags.
    ByteVector vecShort(vecGood.begin(), vecGood.end() - 12);
    vecShort[0] = static_cast<uint8_t>(vecShort.size());
    const std::unique_ptr<CGirItemData> pcShort =
        GirPageRecord::pcRead(vecShort.data(), static_cast<uint32_t>(vecShort.size()));
    ASSERT_NE(pcShort, nullptr);
    EXPECT_EQ(dynamic_cast<const CGirGainChangeItemData&>(*pcShort).m_cSettings.m_lFlags, 0);

    ByteVector vecHugeCount = vecGood;
    // The target count is at 84, after the head and three words. Setting its high byte turns 1
    // into 0x10000001 targets, far more than the bytes present.
    vecHugeCount[84 + 3] = 0x10;
    ByteVector vecKind5 = vecGood;
    vecKind5[8] = 5;
    ByteVector vecLongerThanSent = vecGood;
    // Raises the length from 122 to 4218, beyond the 126 bytes handed over. The last case, of 3
    // bytes, cannot even hold the length word.
    vecLongerThanSent[1] = 0x10;
    for (const ByteVector& vecBad :
         {vecHugeCount, vecKind5, vecLongerThanSent, ByteVector(vecGood.begin(), vecGood.begin() + 3)})
        EXPECT_EQ(GirPageRecord::pcRead(vecBad.data(), static_cast<uint32_t>(vecBad.size())), nullptr);
}

TEST(GirPageRecord, APageLargerThanTheBufferIsNotBuilt)
{
    CGirGainChangeItemData cGain("Level");
    // Sixty targets would need 72 + 16 + 60 * 26 + 8 + 4 = 1660 bytes. The result is empty, not a
    // record cut short.
    cGain.m_vGains.assign(60, cTarget(1));
    EXPECT_TRUE(GirPageRecord::vecBuild(cGain, 0).empty());
}
