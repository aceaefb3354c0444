/*
 * Checks how a 127.x.y.0/24 block is named, chosen and parsed. The block's two numbers come from
 * an index, from the process id or from text, and the addresses are built from them. The process
 * id test compares against cFromIndex, so it relies on the mapping that the index test pins down.
 */
#include "devsim/CSimLoopbackBlock.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(CSimLoopbackBlockTest, NamesTheApplicationAndUnitAddresses)
{
    const CSimLoopbackBlock cBlock{12, 34};
    EXPECT_EQ(cBlock.strApplicationAddress(), "127.12.34.1");
    // Unit n has host number n + 2 because .1 belongs to the application, so index 252 gives .254.
    EXPECT_EQ(cBlock.strUnitAddress(0), "127.12.34.2");
    EXPECT_EQ(cBlock.strUnitAddress(252), "127.12.34.254");
    EXPECT_EQ(cBlock.strText(), "127.12.34.0/24");
}

TEST(CSimLoopbackBlockTest, IndexesSpreadOverBlocksOutside127Dot0)
{
    EXPECT_EQ(CSimLoopbackBlock::cFromIndex(0), (CSimLoopbackBlock{1, 0}));
    // The second number is 1 + index / 256 and the third is index % 256, so 257 gives 2 and 1.
    // After 254 the second number wraps to 1.
    EXPECT_EQ(CSimLoopbackBlock::cFromIndex(257), (CSimLoopbackBlock{2, 1}));
    EXPECT_EQ(CSimLoopbackBlock::cFromIndex(254 * 256 - 1), (CSimLoopbackBlock{254, 255}));
    EXPECT_EQ(CSimLoopbackBlock::cFromIndex(254 * 256), (CSimLoopbackBlock{1, 0}));
}

TEST(CSimLoopbackBlockTest, ProcessBlockComesFromTheProcessIdWhenFree)
{
    const CSimLoopbackBlock cBlock = CSimLoopbackBlock::cForProcess();
    EXPECT_GE(cBlock.m_ucSecond, 1);
    EXPECT_LE(cBlock.m_ucSecond, 254);
    const uint32_t ulPid = static_cast<uint32_t>(getpid());
    bool bNearPid = false;
    // Accepts a match at up to 31 steps past the process id, for when earlier blocks are taken.
    for (uint32_t ulTry = 0; ulTry < 32; ++ulTry)
        bNearPid = bNearPid || cBlock == CSimLoopbackBlock::cFromIndex(ulPid + ulTry);
    EXPECT_TRUE(bNearPid);
}

TEST(CSimLoopbackBlockTest, ParsesOnlyLoopbackBlocks)
{
    struct CCase
    {
        const char* pchText;
        bool bAccepted;
        CSimLoopbackBlock cBlock;
    };
    const CCase acCases[] = {
        {"127.10.20.0", true, {10, 20}}, {"127.10.20.0/24", true, {10, 20}}, {"127.0.0.0", true, {0, 0}},
        {"10.1.2.0", false, {}},         {"128.0.0.0", false, {}},           {"255.255.255.0", false, {}},
        {"0.0.0.0", false, {}},          {"127.10.20.5", false, {}},         {"127.10.20", false, {}},
        {"127.10.20.0/16", false, {}},   {"localhost", false, {}},           {"", false, {}},
        {"127.300.1.0", false, {}},
    };
    for (const CCase& cCase : acCases)
    {
        // No case expects 99.99, so an accepted text that leaves cBlock unwritten fails the
        // comparison.
        CSimLoopbackBlock cBlock{99, 99};
        std::string strError;
        EXPECT_EQ(CSimLoopbackBlock::bParse(cCase.pchText, cBlock, strError), cCase.bAccepted) << cCase.pchText;
        if (cCase.bAccepted)
            EXPECT_EQ(cBlock, cCase.cBlock) << cCase.pchText;
        else
            EXPECT_FALSE(strError.empty()) << cCase.pchText;
    }
    std::string strError;
    CSimLoopbackBlock cBlock;
    EXPECT_FALSE(CSimLoopbackBlock::bParse("192.168.1.0", cBlock, strError));
    EXPECT_EQ(strError, "refused: 192.168.1.0 is outside 127.0.0.0/8");
}
