/*
 * Exercises a link in three ways: deciding whether a control message belongs to it, handling
 * indexes beyond its member list, and passing through an archive. The archive tests share one
 * hand-built record. Storing a link must give exactly those bytes, loading them must give the link
 * back, and copies with one damage each must be refused.
 */
#include "core/CLink.h"

#include "core/CXPArchive.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"

#include <gtest/gtest.h>

namespace
{
CControlMessage cMessageTo(int32_t lTarget, int32_t lChannel)
{
    CControlMessage cMessage;
    cMessage.m_lTarget = lTarget;
    cMessage.m_lChannel = lChannel;
    return cMessage;
}

// A channel link {A:2, B:5} named "Pair" with option word 0x2006, from the layout.
ByteVector vecPairRecord()
{
    // Every number takes four bytes, low byte first, so the version stands at byte 0, the kind at
    // 4, the member count at 8 and the first member at 12. A member is a leading 1 and then its
    // six fields. The damage test below pokes at these offsets, so a change of layout here must be
    // followed there.
    return CByteBuilder()
        .cAddInt32(1) // version
        .cAddInt32(1) // kind: channel link
        .cAddInt32(2) // member count
        .cAddInt32(1)
        .cAddInt32(10)
        .cAddInt32(2)
        .cAddInt32(0)
        .cAddInt32(0)
        .cAddInt32(0)
        .cAddInt32(0)
        .cAddInt32(1)
        .cAddInt32(11)
        .cAddInt32(5)
        .cAddInt32(-1)
        .cAddInt32(3)
        .cAddInt32(4)
        .cAddInt32(-5)
        .cAddInt32(1)
        .cAddInt32(4)
        .cAddChars("Pair") // name
        .cAddInt32(0x2006) // option word
        .vecGetBytes();
}
} // namespace

TEST(CLink, DeviceLinksHoldDevicesAndChannelLinksChannels)
{
    CLink cDevices(CLink::KIND_DEVICE);
    cDevices.m_cMembers = {{10, 0, 0, 0, 0, 0}, {11, 0, 0, 0, 0, 0}};
    // The message's channel 7 differs from the member's 0, yet it matches: a device link compares
    // the target alone.
    EXPECT_TRUE(cDevices.bIsMember(cMessageTo(11, 7)));
    EXPECT_FALSE(cDevices.bIsMember(cMessageTo(12, 0)));

    CLink cChannels(CLink::KIND_CHANNEL);
    cChannels.m_cMembers = {{10, 2, 0, 0, 0, 0}, {11, 5, 0, 0, 0, 0}};
    EXPECT_TRUE(cChannels.bIsMember(cMessageTo(11, 5)));
    // Channel 2 does occur in the list, but with target 10. Target and channel must match within
    // the same member.
    EXPECT_FALSE(cChannels.bIsMember(cMessageTo(11, 2)));

    for (int32_t lKind : {CLink::KIND_OBJECT, CLink::KIND_PARAMETER})
    {
        // The message equals the member in both target and channel, so only the kind can be the
        // reason for the refusal.
        CLink cOther(lKind);
        cOther.m_cMembers = {{10, 2, 0, 0, 0, 0}};
        EXPECT_FALSE(cOther.bIsMember(cMessageTo(10, 2)));
    }
}

TEST(CLink, MembersOutsideTheListAreZeroAndCannotBeRemoved)
{
    CLink cLink(CLink::KIND_CHANNEL);
    cLink.m_cMembers = {{10, 2, 1, 1, 1, 1}, {11, 5, 0, 0, 0, 0}};
    EXPECT_EQ(cLink.cGetMember(1).m_lChannel, 5);
    // Index 2 is one past the end of two members. Reading there gives a zeroed binding, and
    // removing there leaves the list as it is.
    const CControlBinding cOutside = cLink.cGetMember(2);
    EXPECT_EQ(cOutside.m_lTarget, 0);
    EXPECT_EQ(cOutside.m_lChannel, 0);
    cLink.vRemoveMember(2);
    EXPECT_EQ(cLink.m_cMembers.size(), 2u);
    cLink.vRemoveMember(0);
    ASSERT_EQ(cLink.m_cMembers.size(), 1u);
    EXPECT_EQ(cLink.m_cMembers[0].m_lTarget, 11);
}

TEST(CLinkArchive, StoresKindMembersNameAndOptionsAsTheLayoutGives)
{
    CLink cLink(CLink::KIND_CHANNEL);
    cLink.m_cMembers = {{10, 2, 0, 0, 0, 0}, {11, 5, -1, 3, 4, -5}};
    cLink.m_strName = "Pair";
    cLink.m_lOptions = 0x2006;
    CXPArchive cArchive;
    ASSERT_TRUE(cLink.bSerialise(cArchive));
    EXPECT_EQ(vecStoredRecord(cArchive), vecPairRecord());

    CLink cLoaded;
    CLoadArchive cLoad(vecWithArchiveHeader(vecPairRecord()));
    ASSERT_TRUE(cLoaded.bSerialise(*cLoad));
    EXPECT_EQ(cLoaded.m_lKind, CLink::KIND_CHANNEL);
    ASSERT_EQ(cLoaded.m_cMembers.size(), 2u);
    EXPECT_EQ(cLoaded.m_cMembers[1].m_lObject, -1);
    EXPECT_EQ(cLoaded.m_cMembers[1].m_lSubIndex, -5);
    EXPECT_EQ(cLoaded.m_strName, "Pair");
    EXPECT_EQ(cLoaded.m_lOptions, 0x2006);
}

TEST(CLinkArchive, RefusesDamagedRecords)
{
    ByteVector vecHugeCount = vecPairRecord();
    // The record still has bytes for two members only.
    vecHugeCount[8] = 0xFF; // member count 255
    ByteVector vecNegativeCount = vecPairRecord();
    // Byte 11 is the count's highest byte, so 0x80 sets the sign bit.
    vecNegativeCount[11] = 0x80;
    ByteVector vecMemberVersion = vecPairRecord();
    vecMemberVersion[12] = 2;
    ByteVector vecCut = vecPairRecord();
    // Takes away the last byte of the option word, the final field.
    vecCut.resize(vecCut.size() - 1);
    ByteVector vecOtherVersion = vecPairRecord();
    vecOtherVersion[0] = 2;
    for (const ByteVector& vecRecord : {vecHugeCount, vecNegativeCount, vecMemberVersion, vecCut, vecOtherVersion})
    {
        CLink cLink;
        CLoadArchive cLoad(vecWithArchiveHeader(vecRecord));
        EXPECT_FALSE(cLink.bSerialise(*cLoad));
    }
}
