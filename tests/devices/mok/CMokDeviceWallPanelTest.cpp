/*
 * Feeds hand-built wall panel items straight into a Mok device's message handler and checks what
 * they change, then checks the target lists, descriptions and information text that the device
 * offers. SetUp gives the device its MAC, its name and its channel names: items are matched to the
 * device by that MAC, and the descriptions are built from the names. An item goes in through
 * vDeliver, and lValue or vecSettings reads the outcome back. The core is not taken online here,
 * so nothing waits for a unit.
 */
#include "core/Utf8Text.h"
#include "devices/CommsMessageIDs.h"
#include "devices/WallPanelItemBytes.h"
#include "devices/mok/MokDeviceFixture.h"
#include "devices/wallpanels/WallPanelTargets.h"

#include <cstring>
#include <string>

namespace
{
using namespace WallPanelItemBytes;

class CMokDeviceWallPanelTest : public CMokDeviceFixture
{
protected:
    void SetUp() override
    {
        m_pcDevice = &cAddMok();
        std::copy(MINE.begin(), MINE.end(), m_pcDevice->m_cMACAddress.begin());
        m_pcDevice->m_strName = "Hall";
        // Channels 0 to 3 are the inputs and 4 to 11 the outputs, so channel 5 is "Out 2". The
        // descriptions tested further down quote these names.
        const char* apchNames[] = {"In A",  "In B",  "In C",  "In D",  "Out 1", "Out 2",
                                   "Out 3", "Out 4", "Out 5", "Out 6", "Out 7", "Out 8"};
        for (uint32_t ulChannel = 0; ulChannel < CMokDevice::MAX_CHANNELS; ++ulChannel)
            vCopyTextField(m_pcDevice->m_cMemoryInfo.ucChannelNames[ulChannel], 12, apchNames[ulChannel]);
    }

    // The handler runs on the test's own thread with the device's mutex held, so its changes can
    // be read as soon as this returns.
    void vDeliver(const ByteVector& vecItem)
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        m_pcDevice->vHandleDeviceMessage(CONTROL_PANEL_ITEM, static_cast<uint32_t>(vecItem.size()), vecItem.data());
    }

    // For a matrix value the channel is the output and the sub-index the input; the binding's
    // index stays 0.
    int32_t lValue(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lSubIndex = 0)
    {
        return lValueOf(*m_pcDevice, cQuery(*m_pcDevice, lChannel, lObject, lParameter, 0, lSubIndex));
    }

    CMokDevice* m_pcDevice = nullptr;
};
} // namespace

TEST_F(CMokDeviceWallPanelTest, GainAndRoutingChangesReachTheTargetsNamingThisUnit)
{
    // The fields after the item name the value to read back. An lValue of 0 stands for
    // "unchanged", so a case cannot expect a change to 0.
    struct Case
    {
        const char* pchName;
        ByteVector vecItem;
        int32_t lChannel;
        int32_t lObject;
        int32_t lParameter;
        int32_t lSubIndex;
        int32_t lValue;
    };
    // A target holds the MAC, object code, channel, index and state. Object 0 is the channel
    // itself and object 1 the matrix, where the index is the input: 1, 9, 2 lands on channel 9,
    // sub-index 2. Parameter 0 is the gain and 1 the mute.
    const Case acCases[] = {
        {"output gain", vecGainItem(-900, {vecTarget(MINE, 0, 10, 0, 0)}), 10, 0, 0, 0, -900},
        {"input gain", vecGainItem(-400, {vecTarget(MINE, 0, 2, 0, 0)}), 2, 0, 0, 0, -400},
        {"cross-point gain", vecGainItem(-600, {vecTarget(MINE, 1, 9, 2, 0)}), 9, 1, 0, 2, -600},
        {"another unit's gain", vecGainItem(-900, {vecTarget(OTHER, 0, 11, 0, 0)}), 11, 0, 0, 0, 0},
        {"the network kind", vecGainItem(-900, {vecTarget(MINE, 12, 11, 0, 0)}), 11, 1, 0, 0, 0},
        {"channel mute", vecList(3, {vecTarget(MINE, 0, 3, 0, 1)}), 3, 0, 1, 0, 1},
        {"cross-point mute", vecList(3, {vecTarget(MINE, 1, 11, 3, 1)}), 11, 1, 1, 3, 1},
    };
    for (const Case& cCase : acCases)
    {
        // The cases share one device and their changes add up, so the value to compare with is
        // read just before each delivery.
        const int32_t lBefore = lValue(cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lSubIndex);
        vDeliver(cCase.vecItem);
        EXPECT_EQ(lValue(cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lSubIndex),
                  cCase.lValue == 0 ? lBefore : cCase.lValue)
            << cCase.pchName;
    }
}

// Parameter 1 is a mute, so an input that is on reads 0 and one that is off reads 1. The item's
// first list names the outputs to switch, its second the inputs to leave on.
TEST_F(CMokDeviceWallPanelTest, ASourceSelectionLeavesOnlyTheSourcesInputsOnAndAPresetItemRecallsThisUnitsPreset)
{
    // Output 2 (channel 5) takes input C; output 3 is named with no on-state at all; output 4 is another unit's.
    std::vector<int32_t> vecOtherBefore;
    // Output 4's mutes are recorded first, so the test need not assume how a new device starts.
    for (int32_t lInput = 0; lInput < 4; ++lInput)
        vecOtherBefore.push_back(lValue(7, CMokDevice::OBJECT_MATRIX, 1, lInput));
    vDeliver(vecSourceItem({vecTarget(MINE, 1, 5, 0), vecTarget(MINE, 1, 6, 0), vecTarget(OTHER, 1, 7, 0)},
                           {vecTarget(MINE, 1, 5, 2), vecTarget(OTHER, 1, 5, 3)}));
    for (int32_t lInput = 0; lInput < 4; ++lInput)
    {
        // Only input 2 is on. The entry for input 3 of the same output carries the other unit's
        // MAC and must not count.
        EXPECT_EQ(lValue(5, CMokDevice::OBJECT_MATRIX, 1, lInput), lInput == 2 ? 0 : 1) << lInput;
        EXPECT_EQ(lValue(6, CMokDevice::OBJECT_MATRIX, 1, lInput), 1) << lInput;
        EXPECT_EQ(lValue(7, CMokDevice::OBJECT_MATRIX, 1, lInput), vecOtherBefore[static_cast<size_t>(lInput)])
            << lInput;
    }
    // Valid flags and the item count presets from 0, while ucCurrentPreset counts from 1: index 4
    // is recalled as preset 5.
    m_pcDevice->m_abPresetValid[4] = 1;
    const ByteVector vecOthers = CByteBuilder().cAddBytes(OTHER).cAddInt32(4);
    vDeliver(vecList(1, {vecOthers}));
    EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ucCurrentPreset, 0);
    // This unit's entry comes second, so the handler has to look past the entry of another unit to
    // find it.
    vDeliver(vecList(1, {vecOthers, CByteBuilder().cAddBytes(MINE).cAddInt32(4)}));
    EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ucCurrentPreset, 5);
}

TEST_F(CMokDeviceWallPanelTest, ItemsReachingBeyondThemselvesOrTheChannelsChangeNothing)
{
    const ByteVector vecGain = vecGainItem(-900, {vecTarget(MINE, 0, 10, 0, 0)});
    ByteVector vecCountTooLarge = vecGain;
    // Byte 80 holds the number of entries. Raised to 2 while the item carries one, it makes the
    // item claim more than it holds.
    vecCountTooLarge.at(80) = 2;
    // The channel and input cases sit just past a limit: channel 12 follows the last output, input
    // 4 follows the last input, and channel 3 is an input and so has no matrix.
    const std::pair<const char*, ByteVector> acCases[] = {
        {"gain entries past the gain word", vecCountTooLarge},
        {"gain item cut at its count", ByteVector(vecGain.begin(), vecGain.begin() + 80)},
        {"gain on channel 12", vecGainItem(-900, {vecTarget(MINE, 0, 12, 0, 0)})},
        {"matrix of an input", vecGainItem(-900, {vecTarget(MINE, 1, 3, 0, 0)})},
        {"matrix input 4", vecList(3, {vecTarget(MINE, 1, 9, 4, 1)})},
        {"source into an input", vecSourceItem({vecTarget(MINE, 1, 3, 0)}, {})},
        {"another type", vecList(5, {vecTarget(MINE, 0, 10, 0, 1)})},
    };
    // One snapshot serves all cases, since none may change anything. It covers the blocks and
    // memory information, not the current preset number.
    const ByteVector vecBefore = vecSettings(*m_pcDevice);
    for (const auto& [pchName, vecItem] : acCases)
    {
        vDeliver(vecItem);
        EXPECT_EQ(vecSettings(*m_pcDevice), vecBefore) << pchName;
    }
}

TEST_F(CMokDeviceWallPanelTest, TheStoredPresetsGainsAndMutesAreListedAndDescribed)
{
    // The higher preset is stored first, to show that the list is ordered by preset number and not
    // by when each was filled.
    for (const uint32_t ulPreset : {7u, 3u})
    {
        m_pcDevice->m_abPresetValid[ulPreset] = 1;
        vCopyTextField(m_pcDevice->m_acPresetMemoryInfo[ulPreset].cName, 64, "Show " + std::to_string(ulPreset));
    }
    std::vector<CPresetTarget> vPresets;
    m_pcDevice->vGetPresetList(vPresets);
    ASSERT_EQ(vPresets.size(), 2u);
    EXPECT_EQ(vPresets[0].m_ulPreset, 3u);
    EXPECT_EQ(vPresets[1].m_ulPreset, 7u);
    EXPECT_EQ(ByteVector(vPresets[1].m_cMAC.begin(), vPresets[1].m_cMAC.end()), MINE);
    EXPECT_EQ(m_pcDevice->strGetPresetDescription(3).strGetString(), "Hall - Show 3");
    EXPECT_EQ(m_pcDevice->strGetPresetDescription(5).strGetString(), "Hall - Invalid Preset");

    // Selection 0: the four inputs, the eight outputs, then the matrix output by output.
    const auto fnGains = [this](uint32_t ulSelection)
    {
        std::vector<CGainTarget> vTargets;
        m_pcDevice->vGetGainList(vTargets, ulSelection);
        std::vector<std::array<int32_t, 3>> vecWords;
        for (const CGainTarget& cTarget : vTargets)
            vecWords.push_back({cTarget.m_lObjectCode, cTarget.m_lChannel, cTarget.m_lIndex});
        return vecWords;
    };
    const auto vecAll = fnGains(0);
    // 4 inputs, 8 outputs and 8 x 4 cross-points make 44.
    ASSERT_EQ(vecAll.size(), 44u);
    EXPECT_EQ(vecAll[0], (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(vecAll[4], (std::array<int32_t, 3>{0, 4, 0}));
    EXPECT_EQ(vecAll[12], (std::array<int32_t, 3>{1, 4, 0}));
    // The matrix starts at entry 12 with four entries for each output, so 12 + 4 + 1 = 17 is the
    // second output's second input.
    EXPECT_EQ(vecAll[17], (std::array<int32_t, 3>{1, 5, 1}));
    using Words = std::vector<std::array<int32_t, 3>>;
    EXPECT_EQ(fnGains(1), Words(vecAll.begin() + 4, vecAll.begin() + 12));
    EXPECT_EQ(fnGains(2), Words(vecAll.begin() + 12, vecAll.end()));
    EXPECT_EQ(fnGains(3), Words(vecAll.begin(), vecAll.begin() + 4));
    EXPECT_TRUE(fnGains(4).empty());
    std::vector<CMuteTarget> vMutes;
    m_pcDevice->vGetMuteList(vMutes);
    EXPECT_EQ(vMutes.size(), 44u);

    // The arguments are channel, index and object code, so 5, 2, 1 is the matrix block of "Out 2"
    // fed by input 2, "In C".
    EXPECT_EQ(m_pcDevice->strGetGainDescription(5, 2, 1).strGetString(), "Hall - Out 2 - Matrix Gain from In C");
    EXPECT_EQ(m_pcDevice->strGetMuteDescription(5, 2, 1).strGetString(), "Hall - Out 2 - Matrix Mute from In C");
    EXPECT_EQ(m_pcDevice->strGetGainDescription(1, 0, 0).strGetString(), "Hall - In B");
    // Object codes 2 and 3 name no gain or mute, which gives the invalid text even though channel
    // 1 exists.
    EXPECT_EQ(m_pcDevice->strGetGainDescription(1, 0, 2).strGetString(), "Hall - Invalid Gain");
    EXPECT_EQ(m_pcDevice->strGetMuteDescription(1, 0, 3).strGetString(), "Hall - Invalid Mute");
    EXPECT_EQ(m_pcDevice->strGetChannelName(12).strGetString(), "");
}

TEST_F(CMokDeviceWallPanelTest, TheInformationTextLeavesOutAMissingSerialNumberAndTheModelsHaveTheirModeSections)
{
    m_pcDevice->m_strIPAddress = "127.0.0.9";
    const uint8_t aucMAC[6] = {0, 0x1C, 0x91, 0, 0xAB, 7};
    std::memcpy(m_pcDevice->m_cDeviceInfo.ucMAC, aucMAC, 6);
    m_pcDevice->m_cDeviceInfo.ulSampleRate = 48000;
    // The version is packed in decimal digits: 1, 02, 03 and 004 read as 1.2.3.4.
    m_pcDevice->m_cDeviceInfo.ulFirmwareVersion = 10203004;
    m_pcDevice->m_ulMeterStatus = 3;
    const std::string strHead = "IP : 127.0.0.9\nMAC : 0:28:145:0:171:7 / 00:1C:91:00:AB:07\nSample Rate : 48000\n"
                                "Firmware Version : 1.2.3.4\n";
    // 0 and all bits set both mean that there is no serial number. 4000000000 is above the signed
    // 32-bit range, so it also shows that the number is printed unsigned.
    for (const uint32_t ulSerial : {0u, 0xFFFFFFFFu, 4000000000u})
    {
        std::memcpy(m_pcDevice->m_cDeviceStatus.data() + 56, &ulSerial, 4);
        EXPECT_EQ(m_pcDevice->strGetDeviceInfoText().strGetString(),
                  strHead + (ulSerial == 4000000000u ? "Serial Number : 4000000000\n" : "") +
                      "Message Error Count : 3\n");
    }

    const struct
    {
        uint32_t ulType;
        bool bInputs;
        bool bOutputs;
    } CASES[] = {{301, true, true}, {235, true, true},   {306, true, false},  {318, true, true},
                 {322, true, true}, {302, false, false}, {240, false, false}, {303, false, false}};
    // Each model is made as a further device in the same core. Type 306 has the input section
    // alone, and the last three have neither.
    for (const auto& cCase : CASES)
    {
        CMokDevice& cDevice = cAddMok(cCase.ulType);
        EXPECT_EQ(cDevice.bHasInputModeSelect(), cCase.bInputs) << cCase.ulType;
        EXPECT_EQ(cDevice.bHasOutputModeSelect(), cCase.bOutputs) << cCase.ulType;
    }
}
