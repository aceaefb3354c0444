/*
 * Runs vApplyRoutingWizardSettings on freshly added devices and checks the settings it leaves
 * behind. The tests plant edits through the dispatcher, call the wizard with a mode, link masks, a
 * crossover and two flags, then read values back through the core's control query. The first flag
 * asks for the crossover to be applied, the second for a reset of the processing. The first test
 * also looks at the message queue, which offline holds whole blocks.
 */
#include "RavDeviceFixture.h"
#include "devices/CommsMessageIDs.h"

#include <gtest/gtest.h>

namespace
{
class CRavDeviceRoutingWizardTest : public CRavDeviceFixture
{
protected:
    // Every channel linked with itself alone.
    static std::array<uint8_t, 16> aucUnlinked()
    {
        std::array<uint8_t, 16> aucLinks{};
        // Outputs are channels 4 to 11, but their mask bits count from 0 again: channel 5 gets 1
        // << 1 = 2, the same value as input B. Entries 12 to 15 stay zero.
        for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
            aucLinks[ulChannel] = static_cast<uint8_t>(1u << (ulChannel < 4 ? ulChannel : ulChannel - 4));
        return aucLinks;
    }

    int32_t lValue(CRavDevice& cRav, int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex = 0,
                   int32_t lSubIndex = 0)
    {
        const CControlMessage cValue =
            m_cCore.cGetControlValue(cQuery(cRav, lChannel, lObject, lParameter, lIndex, lSubIndex));
        // The kind of the answer, not of the query, picks the field: a level comes back in value
        // 2.
        return cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
    }

    // Per output, the inputs whose crosspoint is open, as letters ("A", "" for none).
    std::vector<std::string> vecRouting(CRavDevice& cRav)
    {
        std::vector<std::string> vecOutputs;
        const auto lID = static_cast<int32_t>(cRav.m_ulDeviceID);
        for (int32_t lOutput = 0; lOutput < static_cast<int32_t>(cRav.ulGetNumOutputs()); ++lOutput)
        {
            std::string strInputs;
            // Parameter 1 of a crosspoint is its mute, so 0 means open. The device's own id is the
            // index and the input is the sub-index.
            for (int32_t lInput = 0; lInput < 4; ++lInput)
                if (lValue(cRav, 4 + lOutput, 1, 1, lID, lInput) == 0)
                    strInputs += static_cast<char>('A' + lInput);
            vecOutputs.push_back(strInputs);
        }
        return vecOutputs;
    }

    static uint32_t ulCount(const CRavDevice& cRav, uint32_t ulMessageID)
    {
        uint32_t ulFound = 0;
        for (const ByteVector& vecMessage : vecQueued(cRav))
        {
            uint32_t ulID = 0;
            // The message ID lies at byte 8, so every queued message must hold at least 12 bytes.
            // Copying it out avoids a misaligned read.
            std::memcpy(&ulID, vecMessage.data() + 8, 4);
            ulFound += ulID == ulMessageID ? 1 : 0;
        }
        return ulFound;
    }
};
} // namespace

TEST_F(CRavDeviceRoutingWizardTest, EachModeRoutesItsInputsAndLeavesEveryOutputMuted)
{
    struct Case
    {
        uint32_t ulMode;
        std::vector<std::string> vecRouting;
    };
    // A fresh device opens the crosspoints where input + output is even.
    const std::vector<std::string> vecDefault = {"AC", "BD", "AC", "BD", "AC", "BD", "AC", "BD"};
    const std::vector<Case> cCases = {
        {0, vecDefault},
        {1, vecDefault},
        {2, {"A", "A", "A", "A", "A", "A", "A", "A"}},
        {3, {"A", "A", "A", "A", "B", "B", "B", "B"}},
        {4, {"A", "A", "B", "B", "C", "C", "D", "D"}},
        {5, {"A", "A", "A", "B", "B", "B", "C", "D"}},
        {6, {"A", "A", "A", "B", "B", "B", "B", "B"}},
        {7, {"A", "A", "B", "B", "C", "D", "C", "D"}},
        {9, {"", "", "", "", "", "", "", ""}},
    };
    for (const Case& cCase : cCases)
    {
        // A new device for each mode keeps the routing of one case from showing up in the next.
        CRavDevice& cRav = cAddRav();
        const auto lID = static_cast<int32_t>(cRav.m_ulDeviceID);
        // Input B into output 2 gets -12 dB, which tells mode 0, where it must survive, from the
        // other modes, where it must return to 0.
        vDispatch(cEdit(cRav, 5, 1, 0, lID, 1, VALUE_GAIN, 0, -1200), false);
        // Output 6 is unmuted first, so the mute check below can pass for it only if the wizard
        // mutes it.
        vDispatch(cEdit(cRav, 9, 0, 1, 0, 0, VALUE_FLAG, 0), false);
        cRav.vApplyRoutingWizardSettings(cCase.ulMode, aucUnlinked(), XoverInfo{}, false, false);
        EXPECT_EQ(vecRouting(cRav), cCase.vecRouting) << cCase.ulMode;
        EXPECT_EQ(cRav.m_cMemoryInfo.ucRoutingMode, cCase.ulMode);
        for (int32_t lChannel = 4; lChannel < 12; ++lChannel)
            EXPECT_EQ(lValue(cRav, lChannel, 0, 1), 1) << cCase.ulMode << " " << lChannel;
        // Mode 0 leaves the crosspoint levels alone; every other sets them to 0 dB.
        EXPECT_EQ(lValue(cRav, 5, 1, 0, lID, 1), cCase.ulMode == 0 ? -1200 : 0) << cCase.ulMode;
        EXPECT_EQ(cRav.m_bRoutingWizardActive, false);
        // Offline the mutes stay in the settings; the names and links and the four sections are queued.
        EXPECT_EQ(vecQueued(cRav).size(), 2u + 4) << cCase.ulMode;
        EXPECT_EQ(ulCount(cRav, SET_PRESET_DATA_BLOCK), 4u) << cCase.ulMode;
    }
}

TEST_F(CRavDeviceRoutingWizardTest, TheCrossoverGoesToTheFirstWaysAndTheNewLinksCarryItToTheOtherGroups)
{
    CRavDevice& cRav = cAddRav();
    const XoverInfo cXover{{100, 200, 0, 0}, {2000, 120000, 1500000, 0, 0}, {100, 104, 101, 0, 0}, {-300, -600, 0, 0},
                           {1000, 800, 0, 0}};
    std::array<uint8_t, 16> aucLinks = aucUnlinked();
    // Bits 0, 2, 4 and 6 (0x55) link outputs 1, 3, 5 and 7; 0xAA links the even-numbered ones. In
    // mode 4 these are the first and second ways of the four groups.
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
        aucLinks[4 + ulOutput] = ulOutput % 2 == 0 ? 0x55 : 0xAA;
    aucLinks[0] = aucLinks[1] = 0x03;
    // Set before the wizard runs, while A is still linked with itself alone, so B can get the 77
    // only through the new masks.
    vDispatch(cEdit(cRav, 0, 2, 0, 0, 0, VALUE_DELAY, 77), false);
    cRav.vApplyRoutingWizardSettings(4, aucLinks, cXover, true, false);

    EXPECT_EQ(vecRouting(cRav), (std::vector<std::string>{"A", "A", "B", "B", "C", "C", "D", "D"}));
    for (int32_t lOutput = 0; lOutput < 8; ++lOutput)
    {
        const int32_t lChannel = 4 + lOutput;
        const size_t ulWay = static_cast<size_t>(lOutput % 2);
        // Band 8 is the high-pass and band 9 the low-pass. Way 0 runs from 2000 to 120000 and way
        // 1 from 120000 to 1500000, so neighbouring ways share a crossover point.
        EXPECT_EQ(lValue(cRav, lChannel, 3, 2, 8), static_cast<int32_t>(cXover.ulFreqs[ulWay])) << lOutput;
        EXPECT_EQ(lValue(cRav, lChannel, 3, 2, 9), static_cast<int32_t>(cXover.ulFreqs[ulWay + 1])) << lOutput;
        EXPECT_EQ(lValue(cRav, lChannel, 3, 4, 8), static_cast<int32_t>(cXover.ulXoverTypes[ulWay])) << lOutput;
        // The low-pass of a point takes the point's slope as a low-pass code.
        EXPECT_EQ(lValue(cRav, lChannel, 3, 4, 9), static_cast<int32_t>(cXover.ulXoverTypes[ulWay + 1]) + 100)
            << lOutput;
        EXPECT_EQ(lValue(cRav, lChannel, 3, 5, 9), 0) << lOutput;
        EXPECT_EQ(lValue(cRav, lChannel, 2, 0), static_cast<int32_t>(cXover.ulDelays[ulWay])) << lOutput;
        EXPECT_EQ(lValue(cRav, lChannel, 0, 0), cXover.lGains[ulWay]) << lOutput;
        EXPECT_EQ(lValue(cRav, lChannel, 0, 1), 1) << lOutput;
    }
    EXPECT_EQ(cRav.m_cMemoryInfo.ucLinkMasks[5], 0xAA);
    // Input A's processing reaches input B, linked with it.
    EXPECT_EQ(lValue(cRav, 1, 2, 0), 77);
    EXPECT_NE(lValue(cRav, 2, 2, 0), 77);
}

TEST_F(CRavDeviceRoutingWizardTest, TheCrossoverIsLeftAloneInTheModesWithoutOneAndAResetKeepsTheCrosspoints)
{
    const XoverInfo cXover{{0, 0, 0, 0}, {2000, 120000, 0, 0, 0}, {104, 104, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (uint32_t ulMode : {1u, 2u})
    {
        CRavDevice& cRav = cAddRav();
        // Taken from the same device before the wizard runs, so the check does not depend on
        // knowing the default low-pass frequency.
        const int32_t lBefore = lValue(cRav, 4, 3, 2, 9);
        cRav.vApplyRoutingWizardSettings(ulMode, aucUnlinked(), cXover, true, false);
        EXPECT_EQ(lValue(cRav, 4, 3, 2, 9), lBefore) << ulMode;
    }

    CRavDevice& cRav = cAddRav();
    const auto lID = static_cast<int32_t>(cRav.m_ulDeviceID);
    // Three edits that the reset has to treat differently: the crosspoint level must stay, while
    // the output delay and the input EQ gain must go back to 0.
    vDispatch(cEdit(cRav, 6, 1, 0, lID, 2, VALUE_GAIN, 0, -900), false);
    vDispatch(cEdit(cRav, 6, 2, 0, 0, 0, VALUE_DELAY, 300), false);
    vDispatch(cEdit(cRav, 1, 3, 1, 2, 0, VALUE_GAIN, 0, 600), false);
    cRav.vApplyRoutingWizardSettings(0, aucUnlinked(), cXover, false, true);
    EXPECT_EQ(lValue(cRav, 6, 1, 0, lID, 2), -900);
    EXPECT_EQ(lValue(cRav, 6, 2, 0), 0);
    EXPECT_EQ(lValue(cRav, 1, 3, 1, 2), 0);
}
