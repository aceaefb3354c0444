/*
 * Asks fault plans what to do with a run of datagrams and compares the decisions with the rules
 * added before. A rule gives a fault, a direction, a count of hits and, optionally, a percentage.
 * Each decision can use up part of a rule's count, so the order of the calls is part of what is
 * tested.
 */
#include "devsim/CSimFaultPlan.h"

#include <gtest/gtest.h>

namespace
{
// Changes the plan it is given: hits are used up, and a second call goes on where the first
// stopped. Each datagram is taken as 20 bytes long.
std::vector<ESimFault> cFaults(CSimFaultPlan& cPlan, ESimDirection eDirection, size_t ulCount)
{
    std::vector<ESimFault> cOut;
    for (size_t ulIndex = 0; ulIndex < ulCount; ++ulIndex)
        cOut.push_back(cPlan.cDecide(eDirection, 20).m_eFault);
    return cOut;
}

constexpr ESimFault NONE = ESimFault::None;
constexpr ESimFault DROP = ESimFault::Drop;
constexpr ESimFault DUPLICATE = ESimFault::Duplicate;
} // namespace

TEST(CSimFaultPlanTest, HitsTheNextNDatagramsOfItsDirectionOnly)
{
    CSimFaultPlan cPlan(1);
    cPlan.vAdd({ESimFault::Drop, ESimDirection::Outgoing, 2});
    // Incoming datagrams leave the count of the outgoing rule alone, so both drops are still due
    // on the next line.
    EXPECT_EQ(cFaults(cPlan, ESimDirection::Incoming, 2), (std::vector{NONE, NONE}));
    EXPECT_EQ(cFaults(cPlan, ESimDirection::Outgoing, 3), (std::vector{DROP, DROP, NONE}));
}

TEST(CSimFaultPlanTest, FirstRuleThatHitsDecidesAndLaterRulesWait)
{
    CSimFaultPlan cPlan(1);
    cPlan.vAdd({ESimFault::Drop, ESimDirection::Outgoing, 1});
    cPlan.vAdd({ESimFault::Duplicate, ESimDirection::Outgoing, 1});
    // The first datagram uses up the drop without touching the second rule, whose single hit then
    // falls on the second datagram. The third finds no rule left.
    EXPECT_EQ(cFaults(cPlan, ESimDirection::Outgoing, 3), (std::vector{DROP, DUPLICATE, NONE}));
}

TEST(CSimFaultPlanTest, CountZeroLastsUntilCleared)
{
    CSimFaultPlan cPlan(1);
    cPlan.vAdd({ESimFault::Drop, ESimDirection::Incoming, 0});
    EXPECT_EQ(cFaults(cPlan, ESimDirection::Incoming, 50), std::vector<ESimFault>(50, DROP));
    cPlan.vClear();
    EXPECT_EQ(cPlan.cDecide(ESimDirection::Incoming, 20).m_eFault, NONE);
}

TEST(CSimFaultPlanTest, PercentageIsReproducibleFromTheSeedAndCountsMissesToo)
{
    CSimFaultPlan cFirst(42);
    CSimFaultPlan cSecond(42);
    cFirst.vAdd({ESimFault::Drop, ESimDirection::Outgoing, 0, 30});
    cSecond.vAdd({ESimFault::Drop, ESimDirection::Outgoing, 0, 30});
    const std::vector<ESimFault> cPattern = cFaults(cFirst, ESimDirection::Outgoing, 200);
    EXPECT_EQ(cFaults(cSecond, ESimDirection::Outgoing, 200), cPattern);
    const auto lDrops = std::count(cPattern.begin(), cPattern.end(), DROP);
    // At 30 percent, 200 datagrams give 60 drops on average; the limits leave 30 either way for
    // the random spread.
    EXPECT_GT(lDrops, 30);
    EXPECT_LT(lDrops, 90);

    CSimFaultPlan cNever(7);
    // At 0 percent this rule hits nothing, so all four datagrams go on to the duplicate rule,
    // which has no end.
    cNever.vAdd({ESimFault::Drop, ESimDirection::Outgoing, 3, 0});
    cNever.vAdd({ESimFault::Duplicate, ESimDirection::Outgoing, 0});
    EXPECT_EQ(cFaults(cNever, ESimDirection::Outgoing, 4), std::vector<ESimFault>(4, DUPLICATE));
}

TEST(CSimFaultPlanTest, CorruptionOffsetIsTheRulesOrRandomWithinTheDatagram)
{
    CSimFaultPlan cPlan(3);
    CSimFaultRule cRule{ESimFault::Corrupt, ESimDirection::Outgoing, 1};
    cRule.m_lCorruptOffset = 8;
    cPlan.vAdd(cRule);
    EXPECT_EQ(cPlan.cDecide(ESimDirection::Outgoing, 20).m_ulCorruptOffset, 8u);

    // Offset 20 is one past the last byte of a 20-byte datagram, so the plan has to pick one from
    // 0 to 19 instead. The first rule was used up by the single decision above, so this one
    // decides all 100.
    cRule.m_lCorruptOffset = 20;
    cRule.m_ulCount = 100;
    cPlan.vAdd(cRule);
    for (int32_t lIndex = 0; lIndex < 100; ++lIndex)
    {
        const CSimFaultDecision cDecision = cPlan.cDecide(ESimDirection::Outgoing, 20);
        ASSERT_EQ(cDecision.m_eFault, ESimFault::Corrupt);
        ASSERT_LT(cDecision.m_ulCorruptOffset, 20u);
    }
}

TEST(CSimFaultPlanTest, CorruptInvertsOneByteAndLeavesShortDatagramsAlone)
{
    std::vector<uint8_t> achBytes = {0x00, 0x0F, 0xA5};
    CSimFaultPlan::vCorrupt(achBytes, 1);
    EXPECT_EQ(achBytes, (std::vector<uint8_t>{0x00, 0xF0, 0xA5}));
    // Offset 3 lies just past the three bytes, so nothing changes. The call before turned 0x0F at
    // offset 1 into 0xF0.
    CSimFaultPlan::vCorrupt(achBytes, 3);
    EXPECT_EQ(achBytes, (std::vector<uint8_t>{0x00, 0xF0, 0xA5}));
}
