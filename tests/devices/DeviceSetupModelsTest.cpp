/*
 * Tests the models behind the setup windows without any window: channel link groups, crossover
 * types and fields, and the FIR filter configuration. Link groups are bit masks, one per channel
 * with bit n for channel n, and the FIR tests use the same form to make linked channels act
 * together. Field text is parsed into scaled whole numbers, with refused input giving no value.
 * The FIR tests run one configuration through a sequence of modes, enables and loads, so their
 * later checks depend on the state left by earlier lines.
 */
#include "devices/CFIRConfiguration.h"
#include "devices/CLinkPartition.h"
#include "devices/CrossoverLayout.h"
#include "devices/XoverInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
// With bOn set the click joins the groups of the two channels; without it, a channel leaves the
// group.
struct Click
{
    uint32_t ulRow, ulColumn;
    bool bOn;
};

// Members of a group all carry the same mask, their own bit included, and a lone channel has just
// its own bit. The leader is the lowest channel of a group, so a lone channel leads itself.
struct PartitionCase
{
    const char* pchName;
    uint32_t ulChannels;
    std::vector<Click> cClicks;
    std::vector<uint32_t> cMasks;
    std::vector<bool> cLeaders;
};

// One table serves both the routing wizard's matrices and the link-matrix windows: a click is a row and a
// column counted from 0, whatever the window's tags.
TEST(CLinkPartitionTest, ClicksKeepAPartition)
{
    // In "join from a later row", (1, 4) gives channels 1 and 4 the mask 18, then (2, 4) brings in
    // channel 2 for 2 + 4 + 16 = 22, led by channel 1. In the leaving case, clearing (0, 2) takes
    // out channel 2 alone, and channels 0, 4 and 6 stay together on 1 + 16 + 64 = 81.
    const PartitionCase CASES[] = {
        {"join two pairs", 4, {{0, 1, true}, {2, 3, true}, {0, 2, true}}, {15, 15, 15, 15}, {1, 0, 0, 0}},
        {"split the last of three", 4, {{0, 1, true}, {0, 2, true}, {0, 2, false}}, {3, 3, 4, 8}, {1, 0, 1, 1}},
        {"join from a later row", 8, {{1, 4, true}, {2, 4, true}}, {1, 22, 22, 8, 22, 32, 64, 128},
         {1, 1, 0, 1, 0, 1, 1, 1}},
        {"diagonal changes nothing", 4, {{1, 1, false}, {1, 1, true}}, {1, 2, 4, 8}, {1, 1, 1, 1}},
        {"leaving keeps the others together", 8, {{0, 2, true}, {0, 4, true}, {0, 6, true}, {0, 2, false}},
         {81, 2, 4, 8, 81, 32, 81, 128}, {1, 1, 1, 1, 0, 1, 0, 1}},
        {"out of range ignored", 4, {{0, 7, true}, {9, 1, true}}, {1, 2, 4, 8}, {1, 1, 1, 1}},
        {"sixteen outputs", 16, {{14, 15, true}}, {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192,
                                                   0xC000, 0xC000},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
    };
    for (const auto& cCase : CASES)
    {
        CLinkPartition cPartition(cCase.ulChannels);
        for (const Click& cClick : cCase.cClicks)
            cPartition.vSetLinked(cClick.ulRow, cClick.ulColumn, cClick.bOn);
        EXPECT_EQ(cPartition.cGetMasks(), cCase.cMasks) << cCase.pchName;
        for (uint32_t ulChannel = 0; ulChannel < cCase.ulChannels; ++ulChannel)
            EXPECT_EQ(cPartition.bIsLeader(ulChannel), cCase.cLeaders[ulChannel]) << cCase.pchName << ulChannel;
        // Unlinking must give the same state as a new partition, whatever the clicks before it.
        cPartition.vUnlinkAll();
        EXPECT_EQ(cPartition, CLinkPartition(cCase.ulChannels)) << cCase.pchName;
    }
}

TEST(CLinkPartitionTest, RoutingPresetsAndDeviceMasks)
{
    struct PresetCase
    {
        uint32_t ulMode, ulInputs;
        std::vector<uint32_t> cInputs, cOutputs;
    };
    // Outputs start with 1+2 and 7+8 linked; inputs with the last two linked.
    const PresetCase CASES[] = {
        {0, 4, {1, 2, 12, 12}, {3, 3, 4, 8, 16, 32, 192, 192}},
        {1, 4, {1, 2, 12, 12}, {3, 3, 4, 8, 16, 32, 192, 192}},
        {2, 4, {1, 2, 4, 8}, {1, 2, 4, 8, 16, 32, 64, 128}},
        {3, 4, {3, 3, 4, 8}, {17, 34, 68, 136, 17, 34, 68, 136}},
        {3, 8, {3, 3, 4, 8, 16, 32, 64, 128}, {17, 34, 68, 136, 17, 34, 68, 136}},
        {4, 4, {1, 2, 4, 8}, {85, 170, 85, 170, 85, 170, 85, 170}},
        {5, 4, {3, 3, 4, 8}, {9, 18, 36, 9, 18, 36, 64, 128}},
        {6, 4, {3, 3, 4, 8}, {9, 18, 36, 9, 18, 36, 64, 128}},
        {7, 4, {3, 3, 4, 8}, {5, 10, 5, 10, 16, 32, 192, 192}},
    };
    for (const auto& cCase : CASES)
    {
        CLinkPartition cInputs(cCase.ulInputs), cOutputs(8);
        // Links made beforehand show whether a mode keeps, clears or replaces them; on blank
        // partitions, modes 0 and 2 would look alike.
        cInputs.vSetLinked(cCase.ulInputs - 2, cCase.ulInputs - 1, true);
        cOutputs.vSetLinked(0, 1, true);
        cOutputs.vSetLinked(6, 7, true);
        vApplyRoutingModeLinks(cCase.ulMode, cInputs, cOutputs);
        EXPECT_EQ(cInputs.cGetMasks(), cCase.cInputs) << cCase.ulMode;
        EXPECT_EQ(cOutputs.cGetMasks(), cCase.cOutputs) << cCase.ulMode;
    }
    // Masks from a device record that are no partition are not shown as they are.
    CLinkPartition cPartition(4);
    cPartition.vSetMasks({3, 3, 4, 8});
    EXPECT_EQ(cPartition.cGetMasks(), (std::vector<uint32_t>{3, 3, 4, 8}));
    // In turn: channel 0 claims channel 1 but not the reverse, channel 0 lacks its own bit, 24
    // names a fifth channel, and two masks are too few for four channels. Each gives an unlinked
    // partition; the first follows a valid link, so the old links are not kept either.
    for (const std::vector<uint32_t>& cBad : {std::vector<uint32_t>{3, 2, 4, 8}, {0, 2, 4, 8}, {1, 2, 4, 24}, {1, 2}})
    {
        cPartition.vSetMasks(cBad);
        EXPECT_EQ(cPartition, CLinkPartition(4));
    }
}

TEST(CrossoverLayoutTest, EverySlopeCodeRoundTripsAndTheTypeListDependsOn48dB)
{
    // The codes must survive the trip through their text, which needs a distinct text for each
    // type. Codes just outside the range give an empty text.
    for (uint32_t ulType = FIRST_XOVER_TYPE; ulType < FIRST_XOVER_TYPE + XOVER_TYPE_COUNT; ++ulType)
        EXPECT_EQ(oParseXoverType(strGetXoverTypeText(ulType)), ulType);
    EXPECT_EQ(strGetXoverTypeText(103), "12dB Linkwitz-Riley");
    EXPECT_EQ(strGetXoverTypeText(111), "48dB Linkwitz-Riley");
    EXPECT_EQ(strGetXoverTypeText(99), "");
    EXPECT_EQ(strGetXoverTypeText(112), "");
    // The names spell Riley with a capital, and the lower-case spelling gives no value.
    EXPECT_FALSE(oParseXoverType("24dB Linkwitz-riley"));
    EXPECT_EQ(ulGetXoverTypeCount(false), 9u);
    EXPECT_EQ(ulGetXoverTypeCount(true), 12u);
}

TEST(CrossoverLayoutTest, WaysAndRowsPerMode)
{
    for (uint32_t ulMode = 0; ulMode < 8; ++ulMode)
    {
        const uint32_t ulWays = ulGetCrossoverWays(ulMode);
        EXPECT_EQ(cGetCrossoverWayNames(ulMode).size(), ulWays);
        // There is one label more than there are ways: a filter at each end and a crossover
        // between neighbours, so two ways give three labels. A mode without ways has no labels at
        // all.
        EXPECT_EQ(cGetCrossoverFilterLabels(ulMode).size(), ulWays ? ulWays + 1 : 0);
    }
    EXPECT_EQ(ulGetCrossoverWays(3), 4u);
    EXPECT_EQ(cGetCrossoverWayNames(6), (std::vector<std::string>{"LF", "MF", "HF"}));
    EXPECT_EQ(cGetCrossoverFilterLabels(7), (std::vector<std::string>{"HPF", "LF/HF Xover", "LPF"}));
}

TEST(CrossoverLayoutTest, FieldsFormatAndParseIntoRangeCheckedWords)
{
    // Frequency and level words hold hundredths and delay words thousandths. The frequency text
    // drops the fraction, so 123456 shows as 1234 and not 1234.56.
    const XoverInfo cDefaults;
    EXPECT_EQ(strFormatXoverFrequency(cDefaults.ulFreqs[0]), "10");
    EXPECT_EQ(strFormatXoverFrequency(123456), "1234");
    EXPECT_EQ(strFormatXoverDelay(0), "0.000");
    EXPECT_EQ(strFormatXoverDelay(1234), "1.234");
    EXPECT_EQ(strFormatXoverLevel(-250), "-2.5");
    EXPECT_EQ(strFormatXoverLevel(0), "0.0");

    EXPECT_EQ(oParseUnsignedWord("1234.5", 100), 123450u);
    EXPECT_EQ(oParseUnsignedWord("1.2349", 1000), 1234u);  // truncated, not rounded
    EXPECT_EQ(oParseSignedWord("-3.99", 100), -399);
    // The whole text must be a finite number. A plain strtod would skip the leading space, stop
    // quietly at the x and accept nan and inf.
    for (const char* pchBad : {"", "abc", "1.2.3", " 1", "1x", "-", "nan", "inf", "1e400"})
        EXPECT_FALSE(oParseUnsignedWord(pchBad, 100)) << pchBad;
    EXPECT_FALSE(oParseUnsignedWord("-1", 100));
    // The limit applies after scaling: 42949673 * 100 is 4294967300, just over the 32-bit maximum
    // of 4294967295. The signed cases pass 2147483647 and -2147483648 in the same way, while
    // -21474836 still fits.
    EXPECT_FALSE(oParseUnsignedWord("42949673", 100));
    EXPECT_FALSE(oParseSignedWord("21474837", 100));
    EXPECT_FALSE(oParseSignedWord("-21474837", 100));
    EXPECT_EQ(oParseSignedWord("-21474836", 100), -2147483600);

    // Half-typed text must be let through even where the finished parse refuses it, or the user
    // could not begin a number. A lone minus passes only where the flag permits a sign.
    EXPECT_TRUE(bIsPartialNumberValid("", false));
    EXPECT_TRUE(bIsPartialNumberValid("-", true));
    EXPECT_FALSE(bIsPartialNumberValid("-", false));
    EXPECT_TRUE(bIsPartialNumberValid("12.", false));
    EXPECT_FALSE(bIsPartialNumberValid("12a", true));
}

class CFIRConfigurationTest : public ::testing::Test
{
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    std::filesystem::path m_cFolder = std::filesystem::temp_directory_path() /
                                      ("qov-fir-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(m_cFolder); }
    void TearDown() override { std::filesystem::remove_all(m_cFolder); }

    // Binary mode keeps the line endings as given. The temporary stream closes at the end of its
    // statement, so the file is complete before its path is returned, and a repeated name
    // overwrites the earlier file.
    std::string strFile(const std::string& strName, const std::string& strText)
    {
        const auto cPath = m_cFolder / strName;
        std::ofstream(cPath, std::ios::binary) << strText;
        return cPath.string();
    }
    static std::string strValues(uint32_t ulCount, const char* pchValue)
    {
        std::string strText;
        for (uint32_t ulIndex = 0; ulIndex < ulCount; ++ulIndex)
            strText += std::string(pchValue) + "\r\n";
        return strText;
    }
};

TEST_F(CFIRConfigurationTest, CoefficientFilesGoodAndBad)
{
    CFIRConfiguration cConfig;
    // The two 48s link channels 4 and 5 (16 + 32), so enabling or loading channel 4 must act on
    // both, giving 0x30.
    cConfig.m_ucLinkMasks = {1, 2, 4, 8, 48, 48, 64, 128};
    ASSERT_EQ(cConfig.eRequestMode(1), CFIRConfiguration::EModeChange::Changed);
    ASSERT_EQ(cConfig.eSetEnabled(4, true), CFIRConfiguration::EEnable::Enabled);
    EXPECT_EQ(cConfig.m_ucUsedChannels, 0x30);

    std::string strError;
    ASSERT_TRUE(cConfig.bLoadCoefficients(4, strFile("good.csv", "0.5,-0.25\n1e-1\n"), strError));
    EXPECT_EQ(cConfig.m_ucLoadedChannels, 0x30);
    EXPECT_EQ(cConfig.m_cFileNames[5], "good.csv");
    // Coefficients are stored with 24 fraction bits: 0.5 * 16777216 = 8388608. The third value,
    // 0.1, gives 1677721.6 and is truncated.
    EXPECT_EQ(cConfig.m_cCoefficients[5][0], 8388608);
    EXPECT_EQ(cConfig.m_cCoefficients[5][1], -4194304);
    EXPECT_EQ(cConfig.m_cCoefficients[5][2], 1677721);
    EXPECT_EQ(cConfig.m_cCoefficients[5][3], 0);
    EXPECT_TRUE(cConfig.bReadyToApply());

    // A refused load must leave the whole configuration as it was, so each bad file is compared
    // with this copy.
    const CFIRConfiguration cBefore = cConfig;
    // Text that is no number gets the same message as a file with too many values, and a number
    // beyond a double's range gets the gain message.
    const std::pair<std::string, const char*> BAD[] = {
        {strValues(257, "0.001"), FIR_TOO_MANY_TEXT},
        {"0.1,zero,0.2", FIR_TOO_MANY_TEXT},
        {"0,5\n0,25\n", FIR_GAIN_TOO_HIGH_TEXT},  // a decimal comma reads as separate values
        {"2.5,1.6", FIR_GAIN_TOO_HIGH_TEXT},
        {"-200,1", FIR_GAIN_TOO_HIGH_TEXT},  // outside a 24-fraction-bit word
        {"1e999", FIR_GAIN_TOO_HIGH_TEXT},
    };
    for (const auto& [strText, pchMessage] : BAD)
    {
        // Cleared so that the message of the case before cannot pass for this one.
        strError.clear();
        EXPECT_FALSE(cConfig.bLoadCoefficients(4, strFile("bad.txt", strText), strError)) << strText;
        EXPECT_EQ(strError, pchMessage) << strText;
        EXPECT_EQ(cConfig, cBefore) << strText;
    }
    // Short files and missing files fill with zeros; a file too long for 256 taps loads in 1024.
    EXPECT_TRUE(cConfig.bLoadCoefficients(4, strFile("short.txt", "0.25"), strError));
    // The first load left -4194304 at this tap, so zero shows that a shorter file also clears the
    // old tail.
    EXPECT_EQ(cConfig.m_cCoefficients[4][1], 0);
    EXPECT_TRUE(cConfig.bLoadCoefficients(4, (m_cFolder / "missing.txt").string(), strError));
    EXPECT_EQ(cConfig.m_cCoefficients[4][0], 0);
    cConfig.vSetMode(3);
    EXPECT_EQ(cConfig.eSetEnabled(0, true), CFIRConfiguration::EEnable::Enabled);
    // Mode 1 refused 257 values, while mode 3 takes 300. The last lands at index 299 as 0.001 *
    // 16777216, truncated to 16777.
    EXPECT_TRUE(cConfig.bLoadCoefficients(0, strFile("long.txt", strValues(300, "0.001")), strError));
    EXPECT_EQ(cConfig.m_cCoefficients[0][299], 16777);
    EXPECT_EQ(cConfig.m_cCoefficients[0][300], 0);
}

TEST_F(CFIRConfigurationTest, ModesEnablesAndCompensation)
{
    CFIRConfiguration cConfig;
    cConfig.m_ucLinkMasks = {1, 2, 12, 12, 16, 32, 64, 128};
    // A marker that shows which mode changes keep the coefficients and which clear them.
    cConfig.m_cCoefficients[0][0] = 77;
    cConfig.m_ulFlags = 2;  // every FIR filter locked

    // In mode 0 nothing can be enabled; leaving mode 0 asks nothing and keeps the coefficients.
    EXPECT_EQ(cConfig.eSetEnabled(0, true), CFIRConfiguration::EEnable::Disabled);
    EXPECT_EQ(cConfig.m_ucUsedChannels, 0);
    EXPECT_EQ(cConfig.eRequestMode(2), CFIRConfiguration::EModeChange::Changed);
    // Leaving mode 0 also turned on delay compensation, bit 0, beside the lock bit.
    EXPECT_EQ(cConfig.m_ulFlags, 3u);
    EXPECT_EQ(cConfig.m_cCoefficients[0][0], 77);
    EXPECT_EQ(cConfig.eRequestMode(2), CFIRConfiguration::EModeChange::Unchanged);
    // The request only reports that the change needs the user's consent, and the mode stays 2. The
    // caller makes the change with vSetMode, which does not ask and clears the coefficients.
    EXPECT_EQ(cConfig.eRequestMode(3), CFIRConfiguration::EModeChange::NeedsConfirmation);
    EXPECT_EQ(cConfig.m_ucMode, 2);

    cConfig.vSetMode(3);
    EXPECT_EQ(cConfig.m_cCoefficients[0][0], 0);
    EXPECT_EQ(cConfig.eSetEnabled(0, true), CFIRConfiguration::EEnable::Enabled);
    // Channel 2 brings its linked channel 3 along, which with channel 0 would make three where
    // this mode takes two. The refusal changes nothing, so the single channel 4 still fits
    // afterwards.
    EXPECT_EQ(cConfig.eSetEnabled(2, true), CFIRConfiguration::EEnable::TooManyChannels);  // 2 + 2 - 1 > 2
    EXPECT_EQ(cConfig.m_ucUsedChannels, 1);
    EXPECT_EQ(cConfig.eSetEnabled(4, true), CFIRConfiguration::EEnable::Enabled);
    // Channels 0 and 4 are in use but have no coefficients loaded, which blocks applying.
    EXPECT_FALSE(cConfig.bReadyToApply());
    EXPECT_EQ(cConfig.eSetEnabled(4, false), CFIRConfiguration::EEnable::Disabled);
    EXPECT_EQ(cConfig.m_ucUsedChannels, 1);

    // Turning compensation off keeps the lock bit.
    cConfig.vSetDelayCompensation(false);
    EXPECT_EQ(cConfig.m_ulFlags, 2u);
    cConfig.vSetDelayCompensation(true);
    EXPECT_EQ(cConfig.m_ulFlags, 3u);

    // Peaks at taps 3 and 1 in mode 2: latest 3; first two used outputs +1, unused +2.
    cConfig.vSetMode(2);
    // 0x21 puts outputs 0 and 5 in use. The peak is the largest absolute value, so -500 counts.
    // Output 0 gets 3 - 3 + 1 = 1, output 5 gets 3 - 1 + 2 - 1 = 3, and the unused outputs get 3 +
    // 2 = 5. This relies on compensation still being on from above.
    cConfig.m_ucUsedChannels = 0x21;
    cConfig.m_cCoefficients[0][3] = -500;
    cConfig.m_cCoefficients[5][1] = 400;
    EXPECT_EQ(cConfig.cComputeDelayCompensation(),
              (std::array<uint16_t, 8>{1, 5, 5, 5, 5, 3, 5, 5}));
    // Without compensation the peaks no longer count, and just the fixed 1 or 2 remains.
    cConfig.vSetDelayCompensation(false);
    EXPECT_EQ(cConfig.cComputeDelayCompensation(), (std::array<uint16_t, 8>{1, 2, 2, 2, 2, 1, 2, 2}));
}
}  // namespace
