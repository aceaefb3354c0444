/*
 * Checks a limiter block whose threshold is held with a level offset added, while the device slot
 * and the device record carry it without. Six 4-byte fields and a lock byte make up the block:
 * threshold, attack, release, clip threshold, clip release and auto. Slots are read as they are,
 * archive records are corrected on load, and bIsValid reports values out of range. Auto and the
 * high-pass frequency act on other fields too, which is why these edits send four refreshes that
 * CRefreshRecorder collects.
 */
#include "devices/CLimiterObj.h"

#include "ProcObjTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
// A limiter with offset 1400 whose slot reads threshold -600 (held as 800), attack 2000, release 8, clip
// threshold 900, clip release 4, auto 0 and lock byte 0x00.
CLimiterObj cPreparedLimiter(uint8_t ucLockByte = 0, uint32_t ulAuto = 0)
{
    CLimiterObj cLimiter;
    // The offset goes in before the read, which adds it to the slot's threshold: -600 + 1400 =
    // 800.
    cLimiter.vApplyLevelOffset(1400);
    const std::vector<uint8_t> vecSlot = CByteBuilder()
                                             .cAddInt32(-600)
                                             .cAddInt32(2000)
                                             .cAddInt32(8)
                                             .cAddInt32(900)
                                             .cAddInt32(4)
                                             .cAddInt32(ulAuto)
                                             .cAddByte(ucLockByte)
                                             .cAddRepeated(3, 0);
    EXPECT_EQ(cLimiter.ulReadBlock(vecSlot.data(), 28), 28u);
    return cLimiter;
}

} // namespace

TEST(CLimiterObj, RecordCarriesEveryFieldWithTheThresholdWithoutTheOffset)
{
    CLimiterObj cLimiter = cPreparedLimiter();
    EXPECT_EQ(lAskedValue(cLimiter, 0), 800);
    // Each sent edit carries the full 25-byte block under message 0, whichever parameter was
    // changed, and index 3 does not appear in it. Of the value 0x102 only the low byte 0x02 is
    // kept as the lock byte. The threshold goes out as 800 - 1400 = -600.
    vExpectRecord(cLimiter.pcSetParameter(cEdit(7, 0x102, 0, 3), true), {.ulMessageID = 0,
                                                                         .vecPayload = CByteBuilder()
                                                                                           .cAddInt32(-600)
                                                                                           .cAddInt32(2000)
                                                                                           .cAddInt32(8)
                                                                                           .cAddInt32(900)
                                                                                           .cAddInt32(4)
                                                                                           .cAddInt32(0)
                                                                                           .cAddByte(0x02)});
    vExpectRecord(cLimiter.pcSetParameter(cEdit(0, 0, 1000), true), {.ulMessageID = 0,
                                                                     .vecPayload = CByteBuilder()
                                                                                       .cAddInt32(-400)
                                                                                       .cAddInt32(2000)
                                                                                       .cAddInt32(8)
                                                                                       .cAddInt32(900)
                                                                                       .cAddInt32(4)
                                                                                       .cAddInt32(0)
                                                                                       .cAddByte(0x02)});
    // Three edits without sending are kept in the block and reach the device with the next record
    // that is sent. The attack is taken although lock byte 0x02 marks it as locked, so the lock
    // affects only the lock answers.
    cLimiter.pcSetParameter(cEdit(1, 3000), false);
    cLimiter.pcSetParameter(cEdit(2, 20), false);
    cLimiter.pcSetParameter(cEdit(3, 0, 1100), false);
    vExpectRecord(cLimiter.pcSetParameter(cEdit(4, 30), true), {.ulMessageID = 0,
                                                                .vecPayload = CByteBuilder()
                                                                                  .cAddInt32(-400)
                                                                                  .cAddInt32(3000)
                                                                                  .cAddInt32(20)
                                                                                  .cAddInt32(1100)
                                                                                  .cAddInt32(30)
                                                                                  .cAddInt32(0)
                                                                                  .cAddByte(0x02)});
    vExpectWholeBlockRequest(cLimiter.pcSetParameter(cEdit(-1), false));
}

TEST(CLimiterObj, AutoOnRestoresTheReleasesAndClipThresholdAndEveryAutoChangeRefreshes)
{
    struct Case
    {
        uint32_t ulAuto;
        uint32_t ulRelease;
        int32_t lClipThreshold;
        uint32_t ulClipRelease;
    };
    // Only the value 1 puts release, clip threshold and clip release back to 16, 400 and 16. 2
    // counts as on in the answer but leaves them alone, and setting 0 on a block that is already
    // at 0 still sends the refreshes. The attack stays at 2000 in all three cases.
    for (const Case& cCase : {Case{1, 16, 400, 16}, Case{0, 8, 900, 4}, Case{2, 8, 900, 4}})
    {
        SCOPED_TRACE(cCase.ulAuto);
        CLimiterObj cLimiter = cPreparedLimiter();
        CRefreshRecorder cRecorder;
        cLimiter.pcSetParameter(cEdit(5, static_cast<int32_t>(cCase.ulAuto)), false);
        // Each entry is parameter, value kind and value, and the order from 1 to 4 is part of the
        // check.
        EXPECT_EQ(cRecorder.vecSeen(),
                  (std::vector<CRefreshRecorder::Seen>{{1, 8, 2000},
                                                       {2, 5, static_cast<int32_t>(cCase.ulRelease)},
                                                       {3, 1, cCase.lClipThreshold},
                                                       {4, 5, static_cast<int32_t>(cCase.ulClipRelease)}}));
        EXPECT_EQ(lAskedValue(cLimiter, 5), cCase.ulAuto != 0 ? 1 : 0);
        std::vector<uint8_t> vecSlot = vecWriteSlot(cLimiter, 28);
        // Auto is the sixth word, so it starts at byte 20. The slot keeps the raw number, 2
        // included, while the answer above is reduced to 0 or 1.
        EXPECT_EQ(vecSlot[20], cCase.ulAuto);
    }
}

TEST(CLimiterObj, AttackFollowsTheHighPassFrequency)
{
    struct Case
    {
        uint32_t ulFrequency;
        uint32_t ulAttack;
    };
    // The attack falls in steps as the frequency rises, and a step starts exactly at its limit:
    // 3099 still gives 45000, 3100 gives 16000. 0xFFFFFFFF passes through the edit as -1 and has
    // to be taken as unsigned again; as a negative number it would land in the lowest step instead
    // of giving 300.
    const std::vector<Case> vecCases = {
        {0, 45000},    {3099, 45000}, {3100, 16000}, {6299, 16000}, {6300, 8000},  {8000, 8000},  {12500, 4000},
        {24999, 4000}, {25000, 2000}, {50000, 1000}, {100000, 500}, {199999, 500}, {200000, 300}, {0xFFFFFFFF, 300},
    };
    for (const Case& cCase : vecCases)
    {
        CLimiterObj cLimiter = cPreparedLimiter();
        CRefreshRecorder cRecorder;
        cLimiter.pcSetParameter(cEdit(6, static_cast<int32_t>(cCase.ulFrequency)), false);
        EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cLimiter, 1)), cCase.ulAttack) << cCase.ulFrequency;
        // A frequency edit refreshes the same number of parameters as an auto edit, and its result
        // must agree with the static lookup on the next line.
        EXPECT_EQ(cRecorder.vecSeen().size(), 4u);
        EXPECT_EQ(CLimiterObj::ulAttackForFrequency(cCase.ulFrequency), cCase.ulAttack);
    }
}

TEST(CLimiterObj, AnswersKinds)
{
    // Auto is 7 in the slot so that the answer of 1 below shows the reduction to a plain switch.
    const CLimiterObj cLimiter = cPreparedLimiter(0, 7);
    const std::vector<std::pair<int32_t, int32_t>> vecKinds = {{0, 1}, {1, 8}, {2, 5}, {3, 1}, {4, 5}, {5, 4}};
    for (const auto& [lParameter, lKind] : vecKinds)
        EXPECT_EQ(cLimiter.cGetParameter(cAsk(lParameter)).m_lValueKind, lKind) << lParameter;
    EXPECT_EQ(lAskedValue(cLimiter, 5), 1);
    // Parameter 6 takes a frequency and parameter 7 the lock byte, but neither can be asked for.
    EXPECT_TRUE(bIsEmptyAnswer(cLimiter.cGetParameter(cAsk(6))));
    EXPECT_TRUE(bIsEmptyAnswer(cLimiter.cGetParameter(cAsk(7))));
}

TEST(CLimiterObj, LockTestsReadTheLockByteAndAutoMode)
{
    struct Case
    {
        uint8_t ucLockByte;
        uint32_t ulAuto;
        int32_t lParameter;
        bool bEnabled;
        bool bLocked;
    };
    // Parameter p from 0 to 5 is locked by bit 0x01 shifted left by p, or by 0x80. Any auto value
    // other than 0 disables parameters 1 to 4 without locking them, while threshold and auto
    // itself stay enabled. So lock 0x00 with auto 2 gives disabled and not locked for the release,
    // and lock 0x04 with auto 0 gives disabled and locked. Parameters 6 and 7 are neither enabled
    // nor locked, even with 0xFF.
    const std::vector<Case> vecCases = {
        {0x00, 0, 0, true, false},  {0x01, 0, 0, false, true},  {0x80, 0, 0, false, true},  {0x00, 1, 0, true, false},
        {0x02, 0, 1, false, true},  {0x00, 1, 1, false, false}, {0x00, 0, 1, true, false},  {0x04, 0, 2, false, true},
        {0x00, 2, 2, false, false}, {0x08, 0, 3, false, true},  {0x00, 1, 3, false, false}, {0x10, 0, 4, false, true},
        {0x00, 1, 4, false, false}, {0x20, 0, 5, false, true},  {0x00, 1, 5, true, false},  {0x80, 0, 5, false, true},
        {0x01, 0, 5, true, false},  {0x00, 0, 6, false, false}, {0xFF, 0, 7, false, false},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(testing::Message() << "lock 0x" << std::hex << int(cCase.ucLockByte) << std::dec << " auto "
                                        << cCase.ulAuto << " parameter " << cCase.lParameter);
        const CLimiterObj cLimiter = cPreparedLimiter(cCase.ucLockByte, cCase.ulAuto);
        // The locked flag is passed twice because read-only has the same answer as locked in this
        // block.
        vExpectLockAnswers(cLimiter, cCase.lParameter, cCase.bEnabled, cCase.bLocked, cCase.bLocked);
    }
}

TEST(CLimiterObj, SlotRoundTripsAndRefusesAShortBuffer)
{
    const std::vector<uint8_t> vecSlot = CByteBuilder()
                                             .cAddInt32(-2200)
                                             .cAddInt32(45000)
                                             .cAddInt32(16)
                                             .cAddInt32(400)
                                             .cAddInt32(16)
                                             .cAddInt32(1)
                                             .cAddByte(0x81)
                                             .cAddRepeated(3, 0x9C);
    CLimiterObj cLimiter;
    // With an offset of 2200 the slot's -2200 is held as 0, and writing has to take the same 2200
    // off again for the bytes to match.
    cLimiter.vApplyLevelOffset(2200);
    EXPECT_EQ(cLimiter.ulReadBlock(vecSlot.data(), 28), 28u);
    EXPECT_EQ(lAskedValue(cLimiter, 0), 0);
    EXPECT_EQ(vecWriteSlot(cLimiter, 28, 0x9C), vecSlot);

    std::vector<uint8_t> vecShort(27, 0x13);
    EXPECT_EQ(cLimiter.ulReadBlock(vecShort.data(), 27), 0u);
    EXPECT_EQ(cLimiter.ulWriteBlock(vecShort.data(), 27), 0u);
    EXPECT_EQ(vecShort, std::vector<uint8_t>(27, 0x13));
    // The same comparison as before the short calls shows that a refused read leaves the block as
    // it was.
    EXPECT_EQ(vecWriteSlot(cLimiter, 28, 0x9C), vecSlot);
}

TEST(CLimiterObj, ArchiveRecordRoundTripsAndRestoresStrayValuesOnLoad)
{
    CLimiterObj cLimiter = cPreparedLimiter(0x04);
    // The archive holds the threshold with the offset, 800, where the slot has -600. Version, six
    // words and the lock byte make 29 bytes; the three reserved bytes of the slot are not stored.
    const std::vector<uint8_t> vecRecord = CByteBuilder()
                                               .cAddInt32(1)
                                               .cAddInt32(800)
                                               .cAddInt32(2000)
                                               .cAddInt32(8)
                                               .cAddInt32(900)
                                               .cAddInt32(4)
                                               .cAddInt32(0)
                                               .cAddByte(0x04);
    EXPECT_EQ(vecStore(cLimiter), vecRecord);

    struct Case
    {
        int32_t lThreshold;
        uint32_t ulRelease;
        int32_t lClipThreshold;
        uint32_t ulClipRelease;
        int32_t lThresholdAfter;
        uint32_t ulReleaseAfter;
        int32_t lClipThresholdAfter;
        uint32_t ulClipReleaseAfter;
    };
    // A stray threshold moves to the nearest end, 1401 to 1400 and -3801 to -3800. The other three
    // go back to their defaults instead: a release of 1 or 33 becomes 16 and not 2 or 32, and a
    // clip threshold of 199 or 1201 becomes 400. The first and last rows show that 2, 32, 200 and
    // 1200 themselves are kept.
    const std::vector<Case> vecCases = {
        {1400, 2, 200, 32, 1400, 2, 200, 32},
        {1401, 1, 199, 33, 1400, 16, 400, 16},
        {-3800, 33, 1201, 1, -3800, 16, 400, 16},
        {-3801, 32, 1200, 2, -3800, 32, 1200, 2},
    };
    for (const Case& cCase : vecCases)
    {
        CLimiterObj cLoaded;
        // The offset is set before the load and is not part of the record, so it has to be
        // supplied separately.
        cLoaded.vApplyLevelOffset(1400);
        EXPECT_TRUE(bLoad(cLoaded, CByteBuilder()
                                       .cAddInt32(1)
                                       .cAddInt32(cCase.lThreshold)
                                       .cAddInt32(2000)
                                       .cAddInt32(cCase.ulRelease)
                                       .cAddInt32(cCase.lClipThreshold)
                                       .cAddInt32(cCase.ulClipRelease)
                                       .cAddInt32(0)
                                       .cAddByte(0)));
        EXPECT_EQ(vecStore(cLoaded), CByteBuilder()
                                         .cAddInt32(1)
                                         .cAddInt32(cCase.lThresholdAfter)
                                         .cAddInt32(2000)
                                         .cAddInt32(cCase.ulReleaseAfter)
                                         .cAddInt32(cCase.lClipThresholdAfter)
                                         .cAddInt32(cCase.ulClipReleaseAfter)
                                         .cAddInt32(0)
                                         .cAddByte(0)
                                         .vecGetBytes());
    }

    EXPECT_TRUE(bLoad(cLimiter, CByteBuilder()
                                    .cAddInt32(5)
                                    .cAddInt32(0)
                                    .cAddInt32(0)
                                    .cAddInt32(0)
                                    .cAddInt32(0)
                                    .cAddInt32(0)
                                    .cAddInt32(0)
                                    .cAddByte(0)));
    // Here only the lock byte is missing. Neither this record nor the one with version 5 may leave
    // any of its zeros in the block, although the version 5 load returns true.
    EXPECT_FALSE(bLoad(
        cLimiter,
        CByteBuilder().cAddInt32(1).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0)));
    EXPECT_EQ(vecStore(cLimiter), vecRecord);
}

TEST(CLimiterObj, ValidityBoundsEveryField)
{
    struct Case
    {
        int32_t lParameter;
        int32_t lValue;
        bool bValid;
    };
    // Each limit is tried with the last value allowed and the first one beyond it. The threshold
    // is given as held, offset included.
    const std::vector<Case> vecCases = {
        {0, -3000, true}, {0, -3001, false}, {0, 1400, true},    {0, 1401, false}, {1, 100, true},
        {1, 99, false},   {1, 100000, true}, {1, 100001, false}, {2, 2, true},     {2, 1, false},
        {2, 32, true},    {2, 33, false},    {3, 200, true},     {3, 199, false},  {3, 1200, true},
        {3, 1201, false}, {4, 2, true},      {4, 1, false},      {4, 32, true},    {4, 33, false},
    };
    for (const Case& cCase : vecCases)
    {
        // A slot as a unit may report it, each parameter's word in order: nothing holds it on the way in.
        std::vector<uint8_t> vecSlot = vecWriteSlot(cPreparedLimiter(), 28);
        // The slot has the threshold without the offset, so the held value 1401 is written as 1
        // and becomes 1401 again on reading. The other parameters go in unchanged, at byte 4 times
        // their number.
        const int32_t lWord = cCase.lParameter == 0 ? cCase.lValue - 1400 : cCase.lValue;
        std::memcpy(vecSlot.data() + 4 * cCase.lParameter, &lWord, 4);
        CLimiterObj cLimiter;
        cLimiter.vApplyLevelOffset(1400);
        ASSERT_EQ(cLimiter.ulReadBlock(vecSlot.data(), 28), 28u);
        // Unlike an archive load, the slot read has corrected nothing, so the bad value is still
        // there to be reported.
        EXPECT_EQ(cLimiter.bIsValid(), cCase.bValid) << cCase.lParameter << " " << cCase.lValue;
    }
}

TEST(CLimiterObj, DefaultsKeepTheOffset)
{
    CLimiterObj cLimiter = cPreparedLimiter(0x80);
    cLimiter.vSetDefaults();
    // Defaults are not all zero: attack 45000, releases 16, clip threshold 400 and auto on, with
    // the lock byte cleared from 0x80.
    EXPECT_EQ(vecStore(cLimiter), CByteBuilder()
                                      .cAddInt32(1)
                                      .cAddInt32(0)
                                      .cAddInt32(45000)
                                      .cAddInt32(16)
                                      .cAddInt32(400)
                                      .cAddInt32(16)
                                      .cAddInt32(1)
                                      .cAddByte(0)
                                      .vecGetBytes());
    // A held threshold of 0 is written as 0 - 1400, whose lowest byte is 0x88. If the defaults had
    // dropped the offset, this byte would be 0.
    EXPECT_EQ(vecWriteSlot(cLimiter, 28)[0], static_cast<uint8_t>(-1400));
}
