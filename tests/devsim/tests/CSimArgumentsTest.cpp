/*
 * Checks how command line words become an address block, groups of units and a number of seconds,
 * and which lines are refused. The accepted lines are parsed into one reused object, so they also
 * show that groups, seconds and block from an earlier parse do not linger. The refused lines each
 * start from a fresh object.
 */
#include "devsim/CSimArguments.h"

#include <gtest/gtest.h>

namespace
{
// Flattens the groups to {count, type code} in their order, so that a whole list can be compared
// with a literal.
std::vector<std::pair<uint32_t, uint32_t>> cPairs(const CSimArguments& cArguments)
{
    std::vector<std::pair<uint32_t, uint32_t>> cOut;
    for (const CSimFleetGroup& cGroup : cArguments.m_cGroups)
        cOut.emplace_back(cGroup.ulCount, cGroup.ulTypeCode);
    return cOut;
}
using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;
} // namespace

TEST(CSimArgumentsTest, ReadsBlockCountsTypeCodesAndOptionalSeconds)
{
    CSimArguments cArguments;
    std::string strError;
    ASSERT_TRUE(CSimArguments::bParse({"127.40.50.0", "3", "201"}, cArguments, strError)) << strError;
    EXPECT_EQ(cArguments.m_cBlock, (CSimLoopbackBlock{40, 50}));
    EXPECT_EQ(cPairs(cArguments), (Pairs{{3, 201}}));
    EXPECT_EQ(cArguments.m_ulSeconds, 0u);

    // The upper limits: 253 units fit in a block, 254 are refused below, and the type code is the
    // largest 32-bit value. The /24 suffix is optional.
    ASSERT_TRUE(CSimArguments::bParse({"127.1.2.0/24", "253", "4294967295", "10"}, cArguments, strError));
    EXPECT_EQ(cPairs(cArguments), (Pairs{{253, 4294967295u}}));
    EXPECT_EQ(cArguments.m_ulSeconds, 10u);
    EXPECT_FALSE(cArguments.m_bNamespace);

    // Several families at once; the odd one out at the end is the seconds.
    ASSERT_TRUE(CSimArguments::bParse({"127.1.2.0", "2", "201", "1", "401", "250", "405"}, cArguments, strError));
    EXPECT_EQ(cPairs(cArguments), (Pairs{{2, 201}, {1, 401}, {250, 405}}));
    EXPECT_EQ(cArguments.m_ulSeconds, 0u);
    ASSERT_TRUE(CSimArguments::bParse({"127.1.2.0", "2", "201", "1", "401", "30"}, cArguments, strError));
    EXPECT_EQ(cPairs(cArguments), (Pairs{{2, 201}, {1, 401}}));
    EXPECT_EQ(cArguments.m_ulSeconds, 30u);

    ASSERT_TRUE(CSimArguments::bParse({"--namespace", "10.77.1.0", "2", "201"}, cArguments, strError)) << strError;
    EXPECT_TRUE(cArguments.m_bNamespace);
    EXPECT_EQ(cArguments.m_cBlock, (CSimLoopbackBlock{77, 1, 10}));
    EXPECT_EQ(cArguments.m_cBlock.strUnitAddress(0), "10.77.1.2");
    EXPECT_EQ(cPairs(cArguments), (Pairs{{2, 201}}));
}

TEST(CSimArgumentsTest, RefusesBadArgumentsAndLeavesTheOutputAlone)
{
    // Limits apply across groups too: 200 and 54 units are each allowed, but their sum of 254 is
    // over 253. A 127 block is refused with --namespace, a 10 block without it, and the option
    // counts only as the first word. Numbers with a sign, a trailing letter or no digits are
    // refused, as is 4294967296, one past 32 bits.
    const std::vector<std::vector<std::string>> cCases = {
        {},
        {"127.1.2.0", "1"},
        {"127.1.2.0", "1", "201", "5", "extra"},
        {"10.1.2.0", "1", "201"},
        {"192.168.0.0", "1", "201"},
        {"127.1.2.0", "0", "201"},
        {"127.1.2.0", "254", "201"},
        {"127.1.2.0", "-1", "201"},
        {"127.1.2.0", "1x", "201"},
        {"127.1.2.0", "1", "4294967296"},
        {"127.1.2.0", "1", "99999999999"},
        {"127.1.2.0", "1", ""},
        {"127.1.2.0", "1", "201", "+3"},
        {"--namespace", "127.1.2.0", "1", "201"},
        {"--namespace", "192.168.0.0", "1", "201"},
        {"--namespace", "10.1.2.0", "1"},
        {"10.1.2.0", "--namespace", "1", "201"},
        {"127.1.2.0", "200", "201", "54", "401"},
        {"127.1.2.0", "1", "201", "0", "401"},
        {"127.1.2.0", "1", "201", "1", "x401", "5"},
    };
    for (const std::vector<std::string>& cCase : cCases)
    {
        CSimArguments cArguments;
        // A mark that no case passes as its seconds, so a parse that wrote to the output before
        // failing would show.
        cArguments.m_ulSeconds = 77;
        std::string strError;
        EXPECT_FALSE(CSimArguments::bParse(cCase, cArguments, strError)) << testing::PrintToString(cCase);
        EXPECT_FALSE(strError.empty());
        EXPECT_EQ(cArguments.m_ulSeconds, 77u);
    }
}
