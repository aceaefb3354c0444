/*
 * Feeds hand-built wall panel items to a Jux device and checks which of its settings move, then
 * checks the lists and texts the device gives about itself. Items name their targets by MAC
 * address, and SetUp gives the device the address MINE, so a target with OTHER has to leave it as
 * it was. Items go in through vDeliver. Results come back through lValue for one parameter, or
 * through vecSettings, which packs the current image and the memory information into bytes for a
 * comparison before and after. Within a test the device keeps what earlier items did to it.
 */
#include "JuxDeviceFixture.h"
#include "devices/CommsMessageIDs.h"
#include "devices/WallPanelItemBytes.h"
#include "devices/wallpanels/WallPanelTargets.h"

#include <cstdio>
#include <cstring>

#include <string>

namespace
{
using namespace WallPanelItemBytes;

class CJuxDeviceWallPanelTest : public CJuxDeviceFixture
{
protected:
    void SetUp() override
    {
        // The core owns the device, so the plain pointer stays good for as long as the fixture's
        // core holds it.
        m_pcDevice = &cAddJux();
        std::copy(MINE.begin(), MINE.end(), m_pcDevice->m_cMACAddress.begin());
    }

    // Hands the item over as the payload of a CONTROL_PANEL_ITEM message, with the vector's size
    // as its length, so a shortened vector stands for a shortened message.
    void vDeliver(const ByteVector& vecItem)
    {
        // The handler is called with the device's mutex held; the lock ends with this function,
        // before a test reads values back.
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        m_pcDevice->vHandleDeviceMessage(CONTROL_PANEL_ITEM, static_cast<uint32_t>(vecItem.size()), vecItem.data());
    }

    // Reads one parameter through the device's own query path, so the tests see what a caller of
    // cGetParameter sees and not the raw image.
    int32_t lValue(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lSubIndex = 0)
    {
        // A cross-point binding carries the device id as its index and the matrix input as its
        // sub-index; other objects use index 0.
        const bool bMatrix = lObject == CJuxDevice::OBJECT_LOCAL_MATRIX || lObject == CJuxDevice::OBJECT_NETWORK_MATRIX;
        const auto lDevice = static_cast<int32_t>(m_pcDevice->m_ulDeviceID);
        const CControlMessage cValue = m_pcDevice->cGetParameter(
            CControlMessage(CControlBinding(lDevice, lChannel, lObject, lParameter, bMatrix ? lDevice : 0, lSubIndex)));
        // Gains arrive in the second value field and other kinds, such as mutes, in the first, so
        // the kind has to be looked at before a value is compared.
        return cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
    }

    CJuxDevice* m_pcDevice = nullptr;
};
} // namespace

TEST_F(CJuxDeviceWallPanelTest, GainAndRoutingChangesReachTheTargetsNamingThisUnit)
{
    // One item and the parameter it aims at. An expected value of 0 means that the item must not
    // change the parameter, so a case cannot use it to ask for a real change to 0.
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
    // In a target the kind, channel, matrix input and state follow the address. For example (MINE,
    // 1, 9, 2, 0) is object 1 on channel 9 with sub-index 2. Kind 12 is the network matrix, and
    // list type 3 carries mutes, whose state is the last number.
    const Case acCases[] = {
        {"channel gain", vecGainItem(-900, {vecTarget(MINE, 0, 10, 0, 0)}), 10, 0, 0, 0, -900},
        {"local cross-point gain", vecGainItem(-600, {vecTarget(MINE, 1, 9, 2, 0)}), 9, 1, 0, 2, -600},
        {"network cross-point gain", vecGainItem(-300, {vecTarget(MINE, 12, 15, 7, 0)}), 15, 12, 0, 7, -300},
        {"another unit's gain", vecGainItem(-900, {vecTarget(OTHER, 0, 11, 0, 0)}), 11, 0, 0, 0, 0},
        {"a kind without a block", vecGainItem(-900, {vecTarget(MINE, 5, 11, 0, 0)}), 11, 0, 0, 0, 0},
        {"channel mute", vecList(3, {vecTarget(MINE, 0, 3, 0, 1)}), 3, 0, 1, 0, 1},
        {"local cross-point mute", vecList(3, {vecTarget(MINE, 1, 12, 4, 1)}), 12, 1, 1, 4, 1},
        {"network cross-point mute", vecList(3, {vecTarget(MINE, 12, 12, 4, 1)}), 12, 12, 1, 4, 1},
    };
    for (const Case& cCase : acCases)
    {
        // Read for each case just before delivery, because the unchanged cases are compared with
        // this value and not with a fixed default.
        const int32_t lBefore = lValue(cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lSubIndex);
        vDeliver(cCase.vecItem);
        EXPECT_EQ(lValue(cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lSubIndex),
                  cCase.lValue == 0 ? lBefore : cCase.lValue)
            << cCase.pchName;
    }
}

// Parameter 1 of a cross-point is its mute, so 0 means that the input is heard and 1 that it is
// off. Naming an output as a target turns off its inputs in both matrices, and the on-states then
// open the chosen ones.
TEST_F(CJuxDeviceWallPanelTest, ASourceSelectionLeavesOnlyTheSourcesInputsOn)
{
    // Output 9 takes input 2 from the local matrix only; output 10 is named with no on-state at all.
    vDeliver(vecSourceItem({vecTarget(MINE, 1, 9, 0), vecTarget(MINE, 1, 10, 0), vecTarget(OTHER, 1, 11, 0)},
                           {vecTarget(MINE, 1, 9, 2), vecTarget(OTHER, 1, 9, 3)}));
    for (int32_t lInput = 0; lInput < 8; ++lInput)
    {
        // Input 3 must stay off here although an on-state names output 9 with it, since that
        // on-state belongs to the other unit.
        EXPECT_EQ(lValue(9, CJuxDevice::OBJECT_LOCAL_MATRIX, 1, lInput), lInput == 2 ? 0 : 1) << lInput;
        EXPECT_EQ(lValue(9, CJuxDevice::OBJECT_NETWORK_MATRIX, 1, lInput), 1) << lInput;
        EXPECT_EQ(lValue(10, CJuxDevice::OBJECT_LOCAL_MATRIX, 1, lInput), 1) << lInput;
        EXPECT_EQ(lValue(10, CJuxDevice::OBJECT_NETWORK_MATRIX, 1, lInput), 1) << lInput;
    }
    // Another unit's output keeps the defaults.
    const ByteVector vecBefore = vecSettings(*m_pcDevice);
    // The whole settings are compared this time, so a stray change on an output other than 11
    // would show as well.
    vDeliver(vecSourceItem({vecTarget(OTHER, 1, 11, 0)}, {}));
    EXPECT_EQ(vecSettings(*m_pcDevice), vecBefore);
}

TEST_F(CJuxDeviceWallPanelTest, APresetRecallTakesTheStoredPresetOfThisUnitOnly)
{
    // The slot is marked as stored first, so that the recall has a preset to take. Slots count
    // from 0, while ucCurrentPreset counts from 1 and holds 0 when none is recalled: slot 4 reads
    // back as 5.
    m_pcDevice->m_bPresetPresent[4] = 1;
    const ByteVector vecPreset = CByteBuilder().cAddBytes(OTHER).cAddInt32(4);
    vDeliver(vecList(1, {vecPreset}));
    EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ucCurrentPreset, 0);
    const ByteVector vecMine = CByteBuilder().cAddBytes(MINE).cAddInt32(4);
    // The foreign entry stands first, so the device has to go past it to find its own.
    vDeliver(vecList(1, {vecPreset, vecMine}));
    EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ucCurrentPreset, 5);
}

// Each item breaks one rule of length, count or range, and must be dropped without touching the
// settings or reading outside its bytes.
TEST_F(CJuxDeviceWallPanelTest, ItemsReachingBeyondThemselvesOrTheChannelsChangeNothing)
{
    // The same item sets channel 10 to -900 in the first test, so the damaged copies made from it
    // fail for their damage alone.
    const ByteVector vecGain = vecGainItem(-900, {vecTarget(MINE, 0, 10, 0, 0)});
    ByteVector vecCountTooLarge = vecGain;
    // The target count stands at byte 80. The item carries one target and now claims two.
    vecCountTooLarge.at(80) = 2;
    ByteVector vecOnStatesTooMany = vecSourceItem({vecTarget(MINE, 1, 9, 0)}, {});
    // The item was built with an empty on-state list, and this byte makes it claim one on-state
    // that would lie past its end.
    vecOnStatesTooMany.at(72 + 22) = 1;
    // The range cases sit just outside the limits: channels run from 0 to 15, matrix outputs start
    // at channel 8, and matrix inputs run from 0 to 7.
    const std::pair<const char*, ByteVector> acCases[] = {
        {"gain entries past the gain word", vecCountTooLarge},
        {"gain item without its tail", ByteVector(vecGain.begin(), vecGain.end() - 5)},
        {"on-states past the end", vecOnStatesTooMany},
        {"gain item cut at its count", ByteVector(vecGain.begin(), vecGain.begin() + 80)},
        {"gain on channel 16", vecGainItem(-900, {vecTarget(MINE, 0, 16, 0, 0)})},
        {"matrix of an input", vecGainItem(-900, {vecTarget(MINE, 1, 7, 0, 0)})},
        {"matrix input 8", vecList(3, {vecTarget(MINE, 12, 9, 8, 1)})},
        {"source into an input", vecSourceItem({vecTarget(MINE, 1, 3, 0)}, {})},
        {"another type", vecList(5, {vecTarget(MINE, 0, 10, 0, 1)})},
        {"a bare type word", CByteBuilder().cAddInt32(0).cAddInt32(2)},
    };
    // Taken once for the whole table, so a change made by one item also fails the cases after it;
    // the first failing name is the one to look at.
    const ByteVector vecBefore = vecSettings(*m_pcDevice);
    for (const auto& [pchName, vecItem] : acCases)
    {
        vDeliver(vecItem);
        EXPECT_EQ(vecSettings(*m_pcDevice), vecBefore) << pchName;
    }
}

TEST_F(CJuxDeviceWallPanelTest, TheStoredPresetsAreListedAndDescribedByName)
{
    m_pcDevice->m_strName = "Hall";
    // Slot 7 is filled before slot 3 to show that the list follows the slot number and not the
    // order of storing.
    for (const uint32_t ulPreset : {7u, 3u})
    {
        m_pcDevice->m_bPresetPresent[ulPreset] = 1;
        std::snprintf(m_pcDevice->m_cPresetMemoryInfo[ulPreset].ucName, JuxDeviceMemoryInfo::NAME_BYTES, "Show %u",
                      ulPreset);
    }
    std::vector<CPresetTarget> vTargets;
    m_pcDevice->vGetPresetList(vTargets);
    ASSERT_EQ(vTargets.size(), 2u);
    EXPECT_EQ(vTargets[0].m_ulPreset, 3u);
    EXPECT_EQ(vTargets[1].m_ulPreset, 7u);
    EXPECT_EQ(ByteVector(vTargets[1].m_cMAC.begin(), vTargets[1].m_cMAC.end()), MINE);
    EXPECT_EQ(vTargets[1].m_ulDeviceID, m_pcDevice->m_ulDeviceID);
    EXPECT_EQ(m_pcDevice->strGetPresetDescription(3).strGetString(), "Hall - Show 3");
    // A slot without a stored preset and a number as high as 100 get the same text, so a caller
    // can ask for any number without checking it first.
    EXPECT_EQ(m_pcDevice->strGetPresetDescription(5).strGetString(), "Hall - Invalid Preset");
    EXPECT_EQ(m_pcDevice->strGetPresetDescription(100).strGetString(), "Hall - Invalid Preset");
}

TEST_F(CJuxDeviceWallPanelTest, GainAndMutePointsAreListedPerModelAndDescribedByChannelNames)
{
    // The expected number of list entries for a model and a selection: 0 asks for everything, 1
    // for output levels, 2 for cross-points and 3 for input levels.
    struct Case
    {
        uint32_t ulType;
        uint32_t ulSelection;
        size_t ulInputLevels, ulOutputLevels, ulCrosspoints, ulNetworkCrosspoints;
    };
    // Cross-point counts are outputs times inputs. The lettered model has 8 outputs and 4 local
    // inputs, which gives 32, and 8 network inputs, which give 64. Type 508 lists no network
    // cross-points.
    const Case acCases[] = {
        {JUX_LETTERED, 0, 4, 8, 32, 64}, {JUX_KOB, 0, 8, 8, 64, 64},      {508, 0, 8, 8, 64, 0},
        {JUX_LETTERED, 1, 0, 8, 0, 0},   {JUX_LETTERED, 2, 0, 0, 32, 64}, {JUX_LETTERED, 3, 4, 0, 0, 0},
    };
    for (const Case& cCase : acCases)
    {
        CJuxDevice& cDevice = cAddJux(cCase.ulType);
        std::vector<CGainTarget> vTargets;
        cDevice.vGetGainList(vTargets, cCase.ulSelection);
        std::vector<int32_t> vecObjects;
        for (const CGainTarget& cTarget : vTargets)
            vecObjects.push_back(cTarget.m_lObjectCode);
        // Levels have object code 0, local cross-points 1 and network cross-points 12, in that
        // order, so comparing the codes checks both the counts and the order of the groups.
        std::vector<int32_t> vecExpected(cCase.ulInputLevels + cCase.ulOutputLevels, 0);
        vecExpected.insert(vecExpected.end(), cCase.ulCrosspoints, 1);
        vecExpected.insert(vecExpected.end(), cCase.ulNetworkCrosspoints, 12);
        EXPECT_EQ(vecObjects, vecExpected) << cCase.ulType << " selection " << cCase.ulSelection;
        if (cCase.ulSelection == 0)
        {
            // Outputs follow the inputs; cross-points run by output, then by input.
            EXPECT_EQ(vTargets[cCase.ulInputLevels].m_lChannel, 8);
            // The second cross-point. With 4 inputs this is entry 13: entries 0 to 11 are levels,
            // entry 12 is output 8 from input 0, and entry 13 is output 8 from input 1.
            const CGainTarget& cCrosspoint = vTargets[cCase.ulInputLevels + 8 + 1];
            EXPECT_EQ(cCrosspoint.m_lChannel, 8);
            EXPECT_EQ(cCrosspoint.m_lIndex, 1);
            EXPECT_EQ(cCrosspoint.m_lTypeCode, static_cast<int32_t>(cCase.ulType));
            std::vector<CMuteTarget> vMutes;
            cDevice.vGetMuteList(vMutes);
            EXPECT_EQ(vMutes.size(), vTargets.size());
        }
    }

    m_pcDevice->m_strName = "Hall";
    std::strcpy(m_pcDevice->m_cMemoryInfo.ucChannelNames[9], "Sub L");
    std::strcpy(m_pcDevice->m_cMemoryInfo.ucChannelNames[2], "Lectern");
    m_pcDevice->m_strNetworkInputNames[4] = "Stream";
    // The arguments are channel, input and object code. The input picks a channel name for the
    // local matrix (1) and a network input name for the network matrix (12), and plays no part for
    // a level (0).
    EXPECT_EQ(m_pcDevice->strGetGainDescription(9, 0, 0).strGetString(), "Hall - Sub L");
    EXPECT_EQ(m_pcDevice->strGetGainDescription(9, 2, 1).strGetString(), "Hall - Sub L - Matrix In from Lectern");
    EXPECT_EQ(m_pcDevice->strGetMuteDescription(9, 4, 12).strGetString(), "Hall - Sub L - Network In Stream");
    // Object code 5, channel 16 and network input 8 have no such point, so the text falls back to
    // the invalid form but keeps the device name.
    EXPECT_EQ(m_pcDevice->strGetGainDescription(9, 2, 5).strGetString(), "Hall - Invalid Gain");
    EXPECT_EQ(m_pcDevice->strGetMuteDescription(16, 0, 0).strGetString(), "Hall - Invalid Mute");
    EXPECT_EQ(m_pcDevice->strGetMuteDescription(9, 8, 12).strGetString(), "Hall - Invalid Mute");
}

TEST_F(CJuxDeviceWallPanelTest, TheInformationTextShowsSerialMacRateFirmwareAndErrors)
{
    // Values below 16 and above 127 show that the decimal form has no padding, while the
    // hexadecimal form has two digits and no sign.
    const uint8_t aucMAC[6] = {0, 28, 145, 0, 10, 255};
    std::memcpy(m_pcDevice->m_cDeviceInfo.ucMAC, aucMAC, 6);
    m_pcDevice->m_cDeviceInfo.ulSampleRate = 96000;
    m_pcDevice->m_cDeviceInfo.ulFirmwareVersion = 200147;
    m_pcDevice->m_ulSystemStatus = 3;
    const std::string strTail = "MAC : 0:28:145:0:10:255 / 00:1C:91:00:0A:FF\nSample Rate : 96000\n"
                                "Firmware Version : 0.2.0.147\nMessage Error Count : 3\n";
    EXPECT_EQ(m_pcDevice->strGetDeviceInfoText().strGetString(), "\n" + strTail);
    const uint32_t ulSerial = 40123;
    // The serial number is read from the four bytes at offset 72 of the status block. Without one,
    // and also when all its bits are set, the first line stays empty but keeps its line break.
    std::memcpy(m_pcDevice->m_cDeviceStatus.data() + 72, &ulSerial, 4);
    EXPECT_EQ(m_pcDevice->strGetDeviceInfoText().strGetString(), "Serial Number : 40123\n" + strTail);
    const uint32_t ulNone = 0xFFFFFFFF;
    std::memcpy(m_pcDevice->m_cDeviceStatus.data() + 72, &ulNone, 4);
    EXPECT_EQ(m_pcDevice->strGetDeviceInfoText().strGetString(), "\n" + strTail);

    // Whether a model can be edited depends on its type number, so a new device is made for each.
    for (const auto& [ulType, bEditable] :
         std::vector<std::pair<uint32_t, bool>>{{501, true}, {508, true}, {511, false}, {514, false}, {521, true}})
        EXPECT_EQ(cAddJux(ulType).bIsEditableModel(), bEditable) << ulType;
}
