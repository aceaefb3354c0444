/*
 * Drives the routing wizard of a Jux device without a connected unit. The tests hand a mode
 * number, a link mask per channel and a set of crossover points to vApplyRoutingWizardSettings, or
 * call vAutoRenameChannels, then read the result back from the device's processing objects, its
 * memory information and its message queue. Inputs are channels 0 to 7 and outputs channels 8 to
 * 15 wherever one array holds both.
 */
#include "devices/RoutingModes.h"
#include "devices/SettingsImageFixture.h"
#include "devices/jux/JuxDeviceFixture.h"

#include <cstdio>
#include <utility>

namespace
{
// These two are positions handed to lValueOf to pick one value out of a filter object.
constexpr int32_t FILTER_FREQUENCY = 2;
constexpr int32_t FILTER_TYPE = 4;
constexpr uint32_t NON_LETTERED_FOUR_INPUTS = 525;

class CJuxDeviceRoutingWizardTest : public CJuxDeviceFixture
{
protected:
    // Gives each channel a mask with just its own bit, counted within its group of eight, so no
    // channel starts out linked to another. Channels 0 and 8 both get 0x01, channels 7 and 15 both
    // get 0x80.
    CJuxDevice& cJux(uint32_t ulType)
    {
        CJuxDevice& cDevice = cAddJux(ulType);
        for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
            cDevice.m_cMemoryInfo.ucLinkMasks[ulChannel] = static_cast<uint8_t>(1u << (ulChannel % 8));
        return cDevice;
    }

    // The same masks that cJux writes, in the form the wizard takes, so passing them on leaves the
    // links as they were.
    static CRoutingWizardTarget::LinkBytes aucOwnLinks()
    {
        CRoutingWizardTarget::LinkBytes aucLinks{};
        for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
            aucLinks[ulChannel] = static_cast<uint8_t>(1u << (ulChannel % 8));
        return aucLinks;
    }

    // Value 1 of a gain is its mute, value 0 its level.
    static bool bMuted(const CGainObj& cGain) { return lValueOf(cGain, 1) != 0; }

    // Way n of the crossover lies between points n and n + 1: way 0 runs from 2000 to 80000, way 1
    // from 80000 to 200000. The types, gain and limiter set here sit at indices the tests read
    // back or pass through; the entries not named keep their defaults.
    static XoverInfo cCrossover()
    {
        XoverInfo cXover;
        cXover.ulFreqs[0] = 2000;
        cXover.ulFreqs[1] = 80000;
        cXover.ulFreqs[2] = 200000;
        cXover.ulFreqs[3] = 500000;
        cXover.ulFreqs[4] = 1200000;
        cXover.ulXoverTypes[1] = 102;
        cXover.ulXoverTypes[4] = 104;
        cXover.lGains[1] = -300;
        cXover.lLimiters[1] = 600;
        return cXover;
    }
};
} // namespace

TEST_F(CJuxDeviceRoutingWizardTest, ModesFeedTheirInputsToTheirOutputs)
{
    struct Case
    {
        uint32_t ulMode;
        // Per output, the inputs (of eight) that feed it, as a mask.
        std::array<uint8_t, 8> aucFeeds;
    };
    // Bit n stands for input n: 0x54 is inputs 2, 4 and 6, and 0xA8 is inputs 3, 5 and 7. The
    // empty braces of modes 1 and 8 zero the array, so there no input may feed an output.
    const std::vector<Case> vecCases = {
        {2, {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01}},
        {3, {0x01, 0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x02}},
        {4, {0x01, 0x01, 0x02, 0x02, 0x04, 0x04, 0x08, 0x08}},
        {5, {0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x54, 0xA8}},
        {6, {0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02}},
        {7, {0x01, 0x01, 0x02, 0x02, 0x54, 0xA8, 0x54, 0xA8}},
        {1, {}},
        {8, {}},
    };
    for (const Case& cCase : vecCases)
        for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
            for (uint32_t ulInput = 0; ulInput < 8; ++ulInput)
                EXPECT_EQ(bRoutingModeFeeds(cCase.ulMode, ulInput, ulOutput),
                          (cCase.aucFeeds[ulOutput] >> ulInput & 1u) != 0)
                    << "mode " << cCase.ulMode << " input " << ulInput << " output " << ulOutput;
}

TEST_F(CJuxDeviceRoutingWizardTest, TwoWayCrossoversGoToTheFirstOutputsAndEachLinkGroupTakesItsFirstOutput)
{
    CJuxDevice& cDevice = cJux(NON_LETTERED_FOUR_INPUTS);
    CRoutingWizardTarget::LinkBytes aucLinks = aucOwnLinks();
    // 0x55 has bits 0, 2, 4 and 6 set, which links the even outputs into one group; 0xAA below
    // does the same for the odd ones. Output masks start at index 8.
    for (const uint32_t ulOutput : {0u, 2u, 4u, 6u})
        aucLinks[8 + ulOutput] = 0x55;
    for (const uint32_t ulOutput : {1u, 3u, 5u, 7u})
        aucLinks[8 + ulOutput] = 0xAA;
    const XoverInfo cXover = cCrossover();
    cDevice.vApplyRoutingWizardSettings(4, aucLinks, cXover, true, false);

    JuxProcObjs& cImage = cDevice.m_cProcObjs;
    // Output 1 is way 1, so its band starts at point 1 and ends at point 2, with the type and gain
    // of index 1.
    EXPECT_EQ(lValueOf(cImage.m_acHighPass[1], FILTER_FREQUENCY), 80000);
    EXPECT_EQ(lValueOf(cImage.m_acLowPass[1], FILTER_FREQUENCY), 200000);
    EXPECT_EQ(lValueOf(cImage.m_acHighPass[1], FILTER_TYPE), 102);
    EXPECT_EQ(lValueOf(cImage.m_acChannelGain[9], 0), -300);
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
    {
        SCOPED_TRACE(ulOutput);
        EXPECT_TRUE(bMuted(cImage.m_acChannelGain[8 + ulOutput]));
        // Outputs alternate between way 0 and way 1, and each pair shares an input: output 5 is
        // way 1 of input 5 / 2 = 2, so in its column just that crosspoint is open.
        EXPECT_EQ(lValueOf(cImage.m_acHighPass[ulOutput], FILTER_FREQUENCY), ulOutput % 2 == 0 ? 2000 : 80000);
        EXPECT_EQ(lValueOf(cImage.m_acLowPass[ulOutput], FILTER_FREQUENCY), ulOutput % 2 == 0 ? 80000 : 200000);
        for (uint32_t ulInput = 0; ulInput < 4; ++ulInput)
            EXPECT_EQ(bMuted(cImage.m_acMatrixGain[ulInput][ulOutput]), ulInput != ulOutput / 2) << ulInput;
        EXPECT_EQ(cDevice.m_cMemoryInfo.ucLinkMasks[8 + ulOutput], aucLinks[8 + ulOutput]);
    }
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucRoutingMode, 4);
    // The settings go last, all seven sections of them.
    const std::vector<ByteVector> vecQueue = vecQueued(cDevice);
    // Must stop the test here, because end() - 7 below is invalid on a shorter queue.
    ASSERT_GE(vecQueue.size(), 7u);
    // The first message of a set is its memory information, hence the + 1 that leaves the seven
    // sections.
    const std::vector<ByteVector> vecSet0 = vecSet(cDevice, 0);
    EXPECT_EQ(std::vector<ByteVector>(vecQueue.end() - 7, vecQueue.end()),
              std::vector<ByteVector>(vecSet0.begin() + 1, vecSet0.end()));

    // The fourth way of a four-way crossover: between points 3 and 4.
    CJuxDevice& cFourWay = cJux(501);
    cFourWay.vApplyRoutingWizardSettings(3, aucOwnLinks(), cXover, true, false);
    EXPECT_EQ(lValueOf(cFourWay.m_cProcObjs.m_acHighPass[3], FILTER_FREQUENCY), 500000);
    EXPECT_EQ(lValueOf(cFourWay.m_cProcObjs.m_acLowPass[3], FILTER_FREQUENCY), 1200000);
    // A low-pass carries a different type number from the crossover point it is set from: 104 at
    // point 4 arrives as 204, while the high-pass above kept its 102.
    EXPECT_EQ(lValueOf(cFourWay.m_cProcObjs.m_acLowPass[3], FILTER_TYPE), 204);
}

TEST_F(CJuxDeviceRoutingWizardTest, ModesWithoutACrossoverKeepTheFiltersAndTheMixModesKeepTheirMutes)
{
    struct Case
    {
        uint32_t ulMode;
        bool bMatrixGainsZeroed;
        bool bMutesKept;
    };
    for (const Case& cCase : std::vector<Case>{{0, false, true}, {1, true, true}, {2, true, false}})
    {
        SCOPED_TRACE(cCase.ulMode);
        CJuxDevice& cDevice = cJux(501);
        vSetValue(cDevice.m_cProcObjs.m_acMatrixGain[3][5], 0, -1200);
        // Copied after the -1200 is set and before the wizard runs, so the checks compare against
        // the real starting state instead of assumed defaults.
        const auto pcBefore = std::make_unique<JuxProcObjs>(cDevice.m_cProcObjs);
        cDevice.vApplyRoutingWizardSettings(cCase.ulMode, aucOwnLinks(), cCrossover(), true, false);
        EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acHighPass[0], FILTER_FREQUENCY),
                  lValueOf(pcBefore->m_acHighPass[0], FILTER_FREQUENCY));
        EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acMatrixGain[3][5], 0), cCase.bMatrixGainsZeroed ? 0 : -1200);
        EXPECT_EQ(bMuted(cDevice.m_cProcObjs.m_acMatrixGain[3][5]),
                  cCase.bMutesKept ? bMuted(pcBefore->m_acMatrixGain[3][5]) : true);
        if (cCase.ulMode == 2)
        {
            // In mode 2 input 0 feeds every output, so its crosspoint opens while that of input 3
            // is muted.
            EXPECT_FALSE(bMuted(cDevice.m_cProcObjs.m_acMatrixGain[0][5]));
        }
    }

    // A reset brings the processing back to its defaults but keeps the matrix, the names and the links.
    CJuxDevice& cDevice = cJux(501);
    vSetValue(cDevice.m_cProcObjs.m_acDelay[2], 0, 4000);
    vSetValue(cDevice.m_cProcObjs.m_acMatrixGain[1][1], 0, -700);
    std::snprintf(cDevice.m_cMemoryInfo.ucChannelNames[2], 12, "Kick");
    cDevice.vApplyRoutingWizardSettings(0, aucOwnLinks(), XoverInfo(), false, true);
    EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acDelay[2], 0), 0);
    EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acMatrixGain[1][1], 0), -700);
    EXPECT_STREQ(cDevice.m_cMemoryInfo.ucChannelNames[2], "Kick");
}

TEST_F(CJuxDeviceRoutingWizardTest, ChannelsAreNamedAfterTheModeAndTheModelsLetters)
{
    struct Case
    {
        uint32_t ulType;
        uint32_t ulMode;
        std::vector<std::pair<uint32_t, const char*>> vecNames;
    };
    const std::vector<Case> vecCases = {
        {511, 0, {{0, "Input A"}, {7, "Input H"}, {8, "Output A"}, {15, "Output H"}}},
        {501, 1, {{0, "Input 1"}, {7, "Input 8"}, {8, "Output 1"}, {15, "Output 8"}}},
        {501, 2, {{0, "Input 1"}, {1, "Unused"}, {7, "Unused"}, {9, "Output 2"}}},
        {501, 4, {{3, "Input 4"}, {4, "Unused"}, {8, "A LF"}, {15, "D HF"}}},
        {501, 5, {{2, "Aux In 1"}, {6, "Unused"}, {10, "Left HF"}, {15, "Aux Out 2"}}},
        {501, 6, {{0, "In Left"}, {13, "Right HF"}, {14, "Unused"}, {15, "Unused"}}},
        {501, 3, {{1, "In Right"}, {9, "Left LMF"}, {14, "Right HMF"}}},
        {501, 7, {{3, "Aux In 2"}, {12, "Aux Out 1"}, {15, "Unused"}}},
        {501, 8, {{0, "Was"}, {8, "Was"}}},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.ulMode);
        CJuxDevice& cDevice = cJux(cCase.ulType);
        // A known text in every name shows which ones the renaming writes; mode 8 must leave it
        // standing.
        for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
            std::snprintf(cDevice.m_cMemoryInfo.ucChannelNames[ulChannel], 12, "Was");
        cDevice.m_cMemoryInfo.ucRoutingMode = static_cast<uint8_t>(cCase.ulMode);
        cDevice.vAutoRenameChannels();
        for (const auto& [ulChannel, pchName] : cCase.vecNames)
            EXPECT_STREQ(cDevice.m_cMemoryInfo.ucChannelNames[ulChannel], pchName) << ulChannel;
        // One preset data message is expected whatever the mode, even for mode 8, where the names
        // checked do not change.
        EXPECT_EQ(vecQueued(cDevice), (std::vector<ByteVector>{vecBytes(*cDevice.pcBuildPresetDataMessage(0, 125))}));
    }
}
