#include "devices/CommsMessageIDs.h"
#include "devices/WallPanelItemBytes.h"
#include "devices/hul/HulDeviceFixture.h"
#include "devices/wallpanels/WallPanelTargets.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A Hul named "Stage" with the MAC the item helpers call mine, its device id 1.
class CHulDeviceWallPanelTest : public CHulDeviceFixture
{
protected:
    CHulDevice& cAddStage(uint32_t ulType)
    {
        CHulDevice& cHul = cAddHul(ulType);
        cHul.m_strName = "Stage";
        std::copy(WallPanelItemBytes::MINE.begin(), WallPanelItemBytes::MINE.end(), cHul.m_cMACAddress.begin());
        return cHul;
    }

    // The item of a wall panel's CONTROL_PANEL_ITEM, handed to every processor by the core.
    void vTouch(const ByteVector& vecItem)
    {
        m_cCore.vPassWallPanelItem(vecItem);
        m_cServices.cQueue().ulRunPending();
    }

    static int32_t lWordAt(const ByteVector& vecPayload, size_t ulOffset)
    {
        int32_t lWord = 0;
        std::memcpy(&lWord, vecPayload.data() + ulOffset, sizeof(lWord));
        return lWord;
    }
};

using WallPanelItemBytes::MINE;
using WallPanelItemBytes::OTHER;
} // namespace

// The points a wall panel can act on, with the unit's MAC, type and id: the channels inputs first, then each
// output's crosspoints from each input; the presets stored among the unit's 25.
TEST_F(CHulDeviceWallPanelTest, ThePresetsGainsAndMutesAreListedPerModelAndDescribedByName)
{
    CHulDevice& cHul = cAddStage(HUL_2_OUTPUTS);
    const auto lID = static_cast<int32_t>(cHul.m_ulDeviceID);
    for (const uint32_t ulSlot : {2u, 24u, 30u})
        cHul.m_abPresetStored[ulSlot] = 1;
    std::strcpy(cHul.m_acPresetMemoryInfo[24].ucName, "Evening");
    std::vector<CPresetTarget> vPresets;
    cHul.vGetPresetList(vPresets);
    ASSERT_EQ(vPresets.size(), 2u);
    EXPECT_EQ(vPresets[1].m_ulPreset, 24u);
    EXPECT_EQ(vPresets[1].ulGetDeviceID(), cHul.m_ulDeviceID);
    EXPECT_EQ(vPresets[1].m_cMAC, cHul.m_cMACAddress);

    using Point = std::array<int32_t, 3>;
    auto fnPoints = [&](uint32_t ulSelection)
    {
        std::vector<CGainTarget> vGains;
        cHul.vGetGainList(vGains, ulSelection);
        std::vector<Point> vecPoints;
        for (const CGainTarget& cGain : vGains)
        {
            EXPECT_EQ(cGain.m_cMAC, cHul.m_cMACAddress);
            EXPECT_EQ(cGain.m_lTypeCode, static_cast<int32_t>(HUL_2_OUTPUTS));
            EXPECT_EQ(cGain.m_lDeviceID, lID);
            vecPoints.push_back({cGain.m_lObjectCode, cGain.m_lChannel, cGain.m_lIndex});
        }
        return vecPoints;
    };
    const std::vector<Point> vecInputs = {{0, 0, 0}, {0, 1, 0}};
    const std::vector<Point> vecOutputs = {{0, 2, 0}, {0, 3, 0}};
    const std::vector<Point> vecCrosspoints = {{1, 2, 0}, {1, 2, 1}, {1, 3, 0}, {1, 3, 1}};
    std::vector<Point> vecAll = vecInputs;
    vecAll.insert(vecAll.end(), vecOutputs.begin(), vecOutputs.end());
    vecAll.insert(vecAll.end(), vecCrosspoints.begin(), vecCrosspoints.end());
    EXPECT_EQ(fnPoints(0), vecAll);
    EXPECT_EQ(fnPoints(1), vecOutputs);
    EXPECT_EQ(fnPoints(2), vecCrosspoints);
    EXPECT_EQ(fnPoints(3), vecInputs);
    std::vector<CMuteTarget> vMutes;
    cHul.vGetMuteList(vMutes);
    ASSERT_EQ(vMutes.size(), vecAll.size());
    EXPECT_EQ((Point{vMutes[5].m_lObjectCode, vMutes[5].m_lChannel, vMutes[5].m_lIndex}), vecAll[5]);

    std::vector<CGainTarget> vFour;
    cAddStage(HUL_4_OUTPUTS).vGetGainList(vFour, 0);
    EXPECT_EQ(vFour.size(), 2u + 4u + 8u);

    EXPECT_EQ(cHul.strGetPresetDescription(24), "Stage - Evening");
    EXPECT_EQ(cHul.strGetPresetDescription(3), "Stage - Invalid Preset");
    EXPECT_EQ(cHul.strGetPresetDescription(30), "Stage - Invalid Preset");
    EXPECT_EQ(cHul.strGetGainDescription(1, 0, 0), "Stage - Input B");
    EXPECT_EQ(cHul.strGetGainDescription(3, 0, 1), "Stage - Output 2 - Matrix Gain from Input A");
    EXPECT_EQ(cHul.strGetMuteDescription(3, 1, 1), "Stage - Output 2 - Matrix Mute from Input B");
    // Points the model lacks: a fifth channel, a crosspoint into an input or from a third input, another kind.
    EXPECT_EQ(cHul.strGetGainDescription(4, 0, 0), "Stage - Invalid Gain");
    EXPECT_EQ(cHul.strGetGainDescription(1, 0, 1), "Stage - Invalid Gain");
    EXPECT_EQ(cHul.strGetMuteDescription(2, 2, 1), "Stage - Invalid Mute");
    EXPECT_EQ(cHul.strGetMuteDescription(2, 0, 12), "Stage - Invalid Mute");
}

// The unit takes no wall-panel items itself, so the application sends it what a touch naming it does, as the
// editor's edits would go, and its copy follows; what names another unit, or a point this model lacks, sends
// nothing.
TEST_F(CHulDeviceWallPanelTest, ATouchNamingTheUnitIsSentToIt)
{
    CHulDevice& cHul = cAddStage(HUL_2_OUTPUTS);
    const auto lID = static_cast<int32_t>(cHul.m_ulDeviceID);
    cHul.m_abPresetStored[4] = 1;
    vGoOnline();
    auto fnTakeQueued = [&]
    {
        std::lock_guard cLock(cHul.m_cMutex);
        std::vector<Queued> vecQueued = CHulDeviceFixture::vecQueued(cHul);
        cHul.m_cMessageQueue.clear();
        return vecQueued;
    };
    fnTakeQueued();

    // Output 1's gain and input B's crosspoint into output 2, at -6.5 dB; another unit's entry and a sixth channel.
    vTouch(WallPanelItemBytes::vecGainItem(
        -650, {WallPanelItemBytes::vecTarget(MINE, 0, 2, 0, 0), WallPanelItemBytes::vecTarget(MINE, 1, 3, 1, 0),
               WallPanelItemBytes::vecTarget(OTHER, 0, 0, 0, 0), WallPanelItemBytes::vecTarget(MINE, 0, 5, 0, 0)}));
    std::vector<Queued> vecSent = fnTakeQueued();
    ASSERT_EQ(vecSent.size(), 2u);
    EXPECT_EQ(
        (std::array<uint32_t, 3>{static_cast<uint32_t>(vecSent[0].lChannel), vecSent[0].ulBlock, vecSent[0].ulID}),
        (std::array<uint32_t, 3>{2, CHulDevice::OBJECT_GAIN, 0}));
    EXPECT_EQ(lWordAt(vecSent[0].vecPayload, 0), -650);
    EXPECT_EQ(
        (std::array<uint32_t, 3>{static_cast<uint32_t>(vecSent[1].lChannel), vecSent[1].ulBlock, vecSent[1].ulID}),
        (std::array<uint32_t, 3>{3, CHulDevice::OBJECT_MATRIX_GAIN, 0}));
    // Index (the device id) and sub-index (the input) before the level.
    EXPECT_EQ(lWordAt(vecSent[1].vecPayload, 0), lID);
    EXPECT_EQ(lWordAt(vecSent[1].vecPayload, 4), 1);
    EXPECT_EQ(lWordAt(vecSent[1].vecPayload, 8), -650);
    EXPECT_EQ(lValue(cHul.cGetParameter(cQuery(cHul, 2, CHulDevice::OBJECT_GAIN, 0))), -650);
    EXPECT_EQ(lValue(cHul.cGetParameter(cQuery(cHul, 3, CHulDevice::OBJECT_MATRIX_GAIN, 0, lID, 1))), -650);

    // Input A muted; the mute is the gain block's parameter 1.
    vTouch(WallPanelItemBytes::vecList(3, {WallPanelItemBytes::vecTarget(MINE, 0, 0, 0, 1)}));
    vecSent = fnTakeQueued();
    ASSERT_EQ(vecSent.size(), 1u);
    EXPECT_EQ(vecSent[0].lChannel, 0);
    EXPECT_EQ(vecSent[0].ulID, 1u);
    EXPECT_EQ(lValue(cHul.cGetParameter(cQuery(cHul, 0, CHulDevice::OBJECT_GAIN, 1))), 1);

    // Preset 5 (slot 4) is recalled at the unit and in the copy; slot 6 holds none.
    vTouch(WallPanelItemBytes::vecList(
        1, {CByteBuilder().cAddBytes(MINE).cAddInt32(6), CByteBuilder().cAddBytes(MINE).cAddInt32(4)}));
    vecSent = fnTakeQueued();
    ASSERT_FALSE(vecSent.empty());
    EXPECT_EQ(vecSent[0], (Queued{-1, 0, RECALL_PRESET, CByteBuilder().cAddInt32(4)}));
    EXPECT_EQ(cHul.m_cDeviceInfo.ucCurrentPreset, 4);

    // A source selection leaves output 1 fed by input B alone.
    vTouch(WallPanelItemBytes::vecSourceItem({WallPanelItemBytes::vecTarget(MINE, 0, 2, 0)},
                                             {WallPanelItemBytes::vecTarget(MINE, 1, 2, 1)}));
    fnTakeQueued();
    EXPECT_EQ(lValue(cHul.cGetParameter(cQuery(cHul, 2, CHulDevice::OBJECT_MATRIX_GAIN, 1, lID, 0))), 1);
    EXPECT_EQ(lValue(cHul.cGetParameter(cQuery(cHul, 2, CHulDevice::OBJECT_MATRIX_GAIN, 1, lID, 1))), 0);

    // Only another unit named: nothing.
    vTouch(WallPanelItemBytes::vecGainItem(-1200, {WallPanelItemBytes::vecTarget(OTHER, 0, 2, 0, 0)}));
    EXPECT_TRUE(fnTakeQueued().empty());
}

// A gain a wall panel sends beyond the gain's range (-100 dB to +15 dB) is held to it before the unit and the copy
// take it, for a channel and a crosspoint alike.
TEST_F(CHulDeviceWallPanelTest, AGainBeyondItsRangeIsHeldBeforeItIsSent)
{
    CHulDevice& cHul = cAddStage(HUL_2_OUTPUTS);
    const auto lID = static_cast<int32_t>(cHul.m_ulDeviceID);
    vGoOnline();
    struct Case
    {
        int32_t lGain;
        int32_t lHeld;
    };
    for (const Case& cCase : {Case{99999, 1500}, Case{-20000, -10000}})
    {
        {
            std::lock_guard cLock(cHul.m_cMutex);
            cHul.m_cMessageQueue.clear();
        }
        vTouch(WallPanelItemBytes::vecGainItem(cCase.lGain, {WallPanelItemBytes::vecTarget(MINE, 0, 2, 0, 0),
                                                             WallPanelItemBytes::vecTarget(MINE, 1, 3, 1, 0)}));
        std::lock_guard cLock(cHul.m_cMutex);
        const std::vector<Queued> vecSent = vecQueued(cHul);
        ASSERT_EQ(vecSent.size(), 2u) << cCase.lGain;
        EXPECT_EQ(lWordAt(vecSent[0].vecPayload, 0), cCase.lHeld) << cCase.lGain;
        EXPECT_EQ(lWordAt(vecSent[1].vecPayload, 8), cCase.lHeld) << cCase.lGain;
        EXPECT_EQ(lValue(cHul.cGetParameter(cQuery(cHul, 2, CHulDevice::OBJECT_GAIN, 0))), cCase.lHeld);
        EXPECT_EQ(lValue(cHul.cGetParameter(cQuery(cHul, 3, CHulDevice::OBJECT_MATRIX_GAIN, 0, lID, 1))), cCase.lHeld);
        EXPECT_TRUE(cHul.m_cProcObjs.bIsValid()) << cCase.lGain;
    }
}
