/*
 * Checks how a Wux device stores parameter edits and what it queues for the unit as a result.
 * Edits built by cEdit go through vDispatch to the processing blocks; the tests then read values
 * back with lValueOf and inspect m_cMessageQueue, where records for the unit wait. Traffic the
 * other way enters through vReceive as channel records, channel requests and preset recalls. The
 * last tests ask the core for the panel's page, view and selection codes and for the names.
 * Channels 0 to 7 are inputs and 8 to 15 outputs, so channel 10 is entry 2 of the outputs.
 */
#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "core/CoreMessages.h"
#include "devices/CLimiterObj.h"
#include "devices/CommsMessageIDs.h"
#include "devices/wux/WuxCodes.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRecord.h"
#include "panels/wux/CWuxControlPanel.h"

#include <cstring>

namespace
{
class CWuxDeviceParameterTest : public CWuxDeviceFixture
{
protected:
    // Lists the channel of each queued message in queue order, so a test can compare targets and
    // sequence at once. A message for the whole device shows up as -1.
    static std::vector<int32_t> vecQueuedChannels(const CWuxDevice& cDevice)
    {
        std::vector<int32_t> vecChannels;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
            vecChannels.push_back(pcMessage->m_lChannel);
        return vecChannels;
    }

    // Adds bands to slots at display positions.
    static void vPlaceBands(std::array<CFilterDynObj, 8>& acBands,
                            std::initializer_list<std::pair<uint32_t, uint32_t>> cPlaces)
    {
        // Each pair is slot, then position: {{0, 1}, {2, 0}} shows slot 2 first and slot 0 second.
        // The blocks are written directly, so nothing is queued and a later count covers only the
        // edits under test.
        for (const auto& [ulSlot, ulPosition] : cPlaces)
        {
            acBands[ulSlot].vSetBandStatus(CFilterDynObj::BAND_IN_USE);
            acBands[ulSlot].vSetBandPosition(ulPosition);
        }
    }
};

// Reads the gain, parameter 1, from the filter block itself. This bypasses the device's lookup by
// display position, so a test can tell which slot an edit really reached. Gains travel in
// m_lValue2.
int32_t lGainOf(const CFilterObj& cFilter)
{
    CControlMessage cQuery;
    cQuery.m_lParameter = 1;
    return cFilter.cGetParameter(cQuery).m_lValue2;
}
} // namespace

TEST_F(CWuxDeviceParameterTest, EachObjectCodeReachesItsBlockAndQueuesItsRecord)
{
    struct Case
    {
        const char* pchName;
        int32_t lChannel, lObject, lParameter, lIndex, lSubIndex, lKind, lValue;
        bool bQueued;
    };
    // One row per object code: 0 level and mute, 1 matrix, 2 delay, 5 compressor, 6 dynamic EQ, 7
    // meter, 16 limiter, 17 source. The meter is the only row that queues nothing, because its
    // value is a reading and not a setting for the unit.
    const Case acCases[] = {
        {"input gain", 2, 0, 0, 0, 0, VALUE_GAIN, -600, true},
        {"output mute", 12, 0, 1, 0, 0, VALUE_FLAG, 1, true},
        {"input matrix gain", 1, 1, 0, 0, 5, VALUE_GAIN, -300, true},
        {"output delay", 9, 2, 0, 0, 0, VALUE_DELAY, 2500, true},
        {"input compressor attack", 3, 5, 2, 0, 0, VALUE_TIME, 5000, true},
        {"dynamic EQ band 2", 0, 6, 2, 2, 0, VALUE_FREQUENCY, 300000, true},
        {"output limiter attack", 15, 16, 2, 0, 0, VALUE_TIME, 3000, true},
        {"input source select", 4, 17, 0, 3, 0, VALUE_MULTIPLE, 6, true},
        {"level meter", 6, 7, 0, 0, 0, VALUE_GAIN, -1234, false},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CWuxDevice& cDevice = cOnlineWux();
        vDispatch(cEdit(cDevice, cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lIndex, cCase.lSubIndex,
                        cCase.lKind, cCase.lValue));
        // Meters read back while the unit is online.
        cDevice.m_bOnline = true;
        EXPECT_EQ(lValueOf(cDevice, cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lIndex, cCase.lSubIndex),
                  cCase.lValue);
        cDevice.m_bOnline = false;
        // An ASSERT, because the check below indexes the first message and must not run on an
        // empty queue.
        ASSERT_EQ(cDevice.m_cMessageQueue.size(), cCase.bQueued ? 1U : 0U);
        if (cCase.bQueued)
        {
            EXPECT_EQ(cDevice.m_cMessageQueue[0]->m_lChannel, cCase.lChannel);
        }
    }
}

TEST_F(CWuxDeviceParameterTest, BlocksTheChannelLacksChangeNothing)
{
    struct Case
    {
        const char* pchName;
        int32_t lChannel, lObject, lParameter, lIndex;
    };
    // Each row misses by one condition: the block exists only on the other kind of channel, the
    // index is one past the last dynamic-EQ band (2), no block answers to the object code, or the
    // channel is one past 15.
    const Case acCases[] = {
        {"compressor of an output", 9, 5, 2, 0},
        {"dynamic EQ band 3", 0, 6, 2, 3},
        {"limiter of an input", 2, 16, 2, 0},
        {"dynamic-EQ meter of an output", 10, 9, 0, 0},
        {"object 4", 1, 4, 0, 0},
        {"channel beyond the 16", 16, 0, 0, 0},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CWuxDevice& cDevice = cOnlineWux();
        // The whole set of processing objects is serialised before and after the edit, so a write
        // that landed in a neighbouring block would show up as well as one in the addressed block.
        CXPArchive cBefore;
        cDevice.m_cProcObjs.vSerialise(cBefore);
        std::vector<CXPRect> cRects;
        // vSetParameter is called directly here instead of through vDispatch, so the test takes
        // the device's mutex itself. The lock lasts to the end of the iteration and covers the
        // comparison too.
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vSetParameter(
            cEdit(cDevice, cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lIndex, 0, VALUE_FREQUENCY, 5000),
            true, false);
        CXPArchive cAfter;
        cDevice.m_cProcObjs.vSerialise(cAfter);
        EXPECT_EQ(vecArchiveContents(cAfter), vecArchiveContents(cBefore));
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    }
}

// The flag 0x1000000 is bit 24, which guards output mutes. The same edit of channel 10 is sent
// twice: as the user's it leaves the mute at 0 and queues nothing, and with false as the second
// argument of vDispatch it is applied. Refusing the latter would leave the device out of step with
// the unit.
TEST_F(CWuxDeviceParameterTest, ARestrictedLockRefusesTheUsersEditButNotTheUnits)
{
    CWuxDevice& cDevice = cOnlineWux();
    cDevice.m_cDeviceInfo.usPinCode = 1234;
    cDevice.m_cDeviceInfo.usLockMode = WuxDeviceInfo::LOCK_MODE_RESTRICTED;
    cDevice.m_cDeviceInfo.ulRestrictionFlags = 0x1000000;
    cDevice.m_cDeviceInfo.ucCurrentPreset = 3;
    vDispatch(cEdit(cDevice, 10, 0, 1, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(lValueOf(cDevice, 10, 0, 1), 0);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    // Input mutes are guarded by other bits.
    vDispatch(cEdit(cDevice, 1, 0, 1, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(lValueOf(cDevice, 1, 0, 1), 1);
    vDispatch(cEdit(cDevice, 10, 0, 1, 0, 0, VALUE_FLAG, 1), false);
    EXPECT_EQ(lValueOf(cDevice, 10, 0, 1), 1);
}

TEST_F(CWuxDeviceParameterTest, AnOutputsMatrixGainReachesEveryOutputOfItsModuleAndLeavesACrossoverRouting)
{
    CWuxDevice& cDevice = cOnlineWux();
    ModuleInfo& cModule = cDevice.m_acModules[1];
    cModule.m_ulNumChannels = 2;
    // Entries are output numbers, so 2 and 3 mean channels 10 and 11; 255 fills the places beyond
    // m_ulNumChannels.
    cModule.m_aucChannelOutputs = {2, 3, 255, 255, 255, 255};
    cDevice.m_cMemoryInfo.ucRoutingMode = 3;
    vDispatch(cEdit(cDevice, 10, 1, 0, 0, 4, VALUE_GAIN, -900));
    EXPECT_EQ(lValueOf(cDevice, 10, 1, 0, 0, 4), -900);
    EXPECT_EQ(lValueOf(cDevice, 11, 1, 0, 0, 4), -900);
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucRoutingMode, 1);
    // One edit yields three messages: the names record, sent because the routing mode fell from 3
    // to 1, then one record for each of the module's two outputs.
    ASSERT_EQ(vecQueuedIDs(cDevice).size(), 3U);
    EXPECT_EQ(vecQueuedIDs(cDevice)[0], SET_CHANNEL_NAMES);
    const CCommsMessage& cNames = *cDevice.m_cMessageQueue[0];
    ASSERT_EQ(cNames.m_ulPayloadLength, 109U);
    // The routing mode travels in the last byte of the 109-byte names record, at offset 108.
    EXPECT_EQ(cNames.pchGetPayload()[108], 1);
    EXPECT_EQ(vecQueuedChannels(cDevice), (std::vector<int32_t>{-1, 10, 11}));

    // While the routing wizard runs the routing mode stays.
    cDevice.m_cMemoryInfo.ucRoutingMode = 4;
    cDevice.m_bRoutingWizardActive = true;
    vDispatch(cEdit(cDevice, 1, 1, 0, 0, 0, VALUE_GAIN, -100));
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucRoutingMode, 4);
}

// Parameter 0 of object 17 is the chosen source and parameter 1 its type. Sources of a type run
// from 0 to 7, so source 9 cannot survive the change to type 3 and falls back to 0.
TEST_F(CWuxDeviceParameterTest, ASourceTypeChangeLeavesNoSourceBeyondTheEightOfAType)
{
    CWuxDevice& cDevice = cOnlineWux();
    vDispatch(cEdit(cDevice, 2, 17, 0, 1, 0, VALUE_MULTIPLE, 9));
    ASSERT_EQ(lValueOf(cDevice, 2, 17, 0, 1), 9);
    {
        // Empties the queue so that the final count covers the type change alone. The inner scope
        // releases the mutex before the next dispatch.
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vClearMessageQueue();
    }
    vDispatch(cEdit(cDevice, 2, 17, 1, 1, 0, VALUE_MULTIPLE, 3));
    EXPECT_EQ(lValueOf(cDevice, 2, 17, 0, 1), 0);
    EXPECT_EQ(lValueOf(cDevice, 2, 17, 1, 1), 3);
    // Two stored values changed, the type and the source, yet a single record goes out.
    EXPECT_EQ(cDevice.m_cMessageQueue.size(), 1U);
}

TEST_F(CWuxDeviceParameterTest, TheLimitersAutomaticTimingFollowsTheHighPass)
{
    // On the high-pass, parameter 5 is the bypass and 2 the frequency; on the limiter, 11 switches
    // the automatic timing and 2 is the attack. The automatic is switched on while the high-pass
    // is bypassed, so the first check shows that ending the bypass is enough to set the attack.
    CWuxDevice& cDevice = cOnlineWux();
    // Output 2 has no bands: its high-pass stands at position 0.
    vDispatch(cEdit(cDevice, 10, 3, 5, 0, 0, VALUE_FLAG, 1));
    vDispatch(cEdit(cDevice, 10, 16, 11, 0, 0, VALUE_FLAG, 1));
    vDispatch(cEdit(cDevice, 10, 3, 5, 0, 0, VALUE_FLAG, 0));
    EXPECT_EQ(lValueOf(cDevice, 10, 16, 2), static_cast<int32_t>(CLimiterObj::ulAttackForFrequency(
                                                static_cast<uint32_t>(lValueOf(cDevice, 10, 3, 2)))));
    vDispatch(cEdit(cDevice, 10, 3, 2, 0, 0, VALUE_FREQUENCY, 12000));
    EXPECT_EQ(lValueOf(cDevice, 10, 16, 2), static_cast<int32_t>(CLimiterObj::ulAttackForFrequency(12000)));
    // Without the automatic timing the high-pass leaves the limiter alone.
    vDispatch(cEdit(cDevice, 10, 16, 11, 0, 0, VALUE_FLAG, 0));
    // Read after the automatic timing is off, so the comparison below isolates the effect of the
    // frequency edit.
    const int32_t lAttack = lValueOf(cDevice, 10, 16, 2);
    vDispatch(cEdit(cDevice, 10, 3, 2, 0, 0, VALUE_FREQUENCY, 3000));
    EXPECT_EQ(lValueOf(cDevice, 10, 16, 2), lAttack);
}

TEST_F(CWuxDeviceParameterTest, AnEQEditFindsItsSlotFromTheDisplayPositionItNames)
{
    CWuxDevice& cDevice = cOnlineWux();
    // Slots and positions are crossed on purpose: position 0 lies in slot 2. Code that took the
    // index of the edit for a slot would put the gain of 450 into slot 0, which the checks below
    // would catch.
    vPlaceBands(cDevice.m_cProcObjs.m_acInputs[3].m_acEQ, {{0, 1}, {2, 0}});
    vDispatch(cEdit(cDevice, 3, 3, 1, 0, 0, VALUE_GAIN, 450));
    EXPECT_EQ(lGainOf(cDevice.m_cProcObjs.m_acInputs[3].m_acEQ[2]), 450);
    EXPECT_EQ(lGainOf(cDevice.m_cProcObjs.m_acInputs[3].m_acEQ[0]), 0);
    ASSERT_EQ(cDevice.m_cMessageQueue.size(), 1U);
    // The band record carries the slot in its index word.
    EXPECT_EQ(cDevice.m_cMessageQueue[0]->pchGetPayload()[16], 2);
    // Position 2 is the high-pass, sent with index word 8.
    vDispatch(cEdit(cDevice, 3, 3, 2, 2, 0, VALUE_FREQUENCY, 5000));
    EXPECT_EQ(lValueOf(cDevice, 3, 3, 2, 2), 5000);
    ASSERT_EQ(cDevice.m_cMessageQueue.size(), 2U);
    // A position beyond the filters changes nothing.
    vDispatch(cEdit(cDevice, 3, 3, 2, 3, 0, VALUE_FREQUENCY, 7000));
    // The two bands hold positions 0 and 1 and the high-pass 2. An input has no low-pass after it,
    // so position 3 names nothing and the count stays at 2.
    EXPECT_EQ(cDevice.m_cMessageQueue.size(), 2U);
}

TEST_F(CWuxDeviceParameterTest, BandsAreAddedRemovedAndSteppedThroughByDisplayPosition)
{
    CWuxDevice& cDevice = cOnlineWux();
    CWuxControlPanel& cPanel = cDevice.cGetPanel();
    // Panel commands are addressed to channel -1 and carry the channel they act on in the object
    // field. Code 38 adds a band, 39 removes the selected one, and 61 and 62 step the selection.
    auto fnCommand = [this, &cDevice](int32_t lCode, int32_t lChannel, int32_t lValue = 1)
    { vDispatch(cEdit(cDevice, -1, lChannel, lCode, 0, 0, VALUE_MULTIPLE, lValue)); };
    // Adding to an empty output takes slot 0 at position 0 and selects it.
    fnCommand(38, 9, 2);
    EXPECT_EQ(cDevice.ulGetOutputEQBandCount(1), 1U);
    EXPECT_EQ(cDevice.m_cProcObjs.m_acOutputs[1].m_acEQ[0].ulGetBandPosition(), 0);
    EXPECT_EQ(cPanel.lGetSelectedEQBand(9), 0);
    EXPECT_EQ(cDevice.m_cMessageQueue.size(), 1U);
    fnCommand(38, 9, 2);
    fnCommand(38, 9, 2);
    // Removing position 1 of three frees its slot and closes the gap; only the freed slot is sent.
    cPanel.vSelectEQBand(9, 1);
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vClearMessageQueue();
    }
    // The command names no band: it removes the one selected in the panel, here position 1, which
    // lies in slot 1. Slot 2 then moves from position 2 to 1, and the selection is cleared to -1.
    fnCommand(39, 9);
    const auto& acBands = cDevice.m_cProcObjs.m_acOutputs[1].m_acEQ;
    EXPECT_EQ(acBands[0].ulGetBandPosition(), 0);
    EXPECT_TRUE(acBands[1].bIsBandUnused());
    EXPECT_EQ(acBands[2].ulGetBandPosition(), 1);
    EXPECT_EQ(cPanel.lGetSelectedEQBand(9), -1);
    ASSERT_EQ(cDevice.m_cMessageQueue.size(), 1U);
    EXPECT_EQ(cDevice.m_cMessageQueue[0]->pchGetPayload()[16], 1);

    struct Step
    {
        int32_t lCode;
        int32_t lFrom;
        int32_t lTo;
    };
    // Two bands remain, at positions 0 and 1. Code 61 steps forward and 62 back, and both wrap.
    // With two bands either code swaps 0 and 1, so only the start from -1 tells them apart: 61
    // lands on the first band, 62 on the last.
    for (const Step& cStep :
         {Step{61, 1, 0}, Step{61, -1, 0}, Step{61, 0, 1}, Step{62, 0, 1}, Step{62, -1, 1}, Step{62, 1, 0}})
    {
        cPanel.vSelectEQBand(9, cStep.lFrom);
        fnCommand(cStep.lCode, 9);
        EXPECT_EQ(cPanel.lGetSelectedEQBand(9), cStep.lTo) << cStep.lCode << " from " << cStep.lFrom;
    }
    // Input 4 has no bands, so stepping has nowhere to go and must leave the selection at -1.
    cPanel.vSelectEQBand(4, -1);
    fnCommand(62, 4);
    EXPECT_EQ(cPanel.lGetSelectedEQBand(4), -1);

    // An input holds at most eight bands.
    for (int32_t lBand = 0; lBand < 9; ++lBand)
        fnCommand(38, 0, 1);
    // The loop asks for nine bands; with all eight slots taken, the ninth request adds nothing.
    EXPECT_EQ(cDevice.ulGetInputEQBandCount(0), 8U);
}

TEST_F(CWuxDeviceParameterTest, BypassAllRestoresExactlyTheBandsItBypassed)
{
    CWuxDevice& cDevice = cOnlineWux();
    auto& acBands = cDevice.m_cProcObjs.m_acOutputs[0].m_acEQ;
    // Lock word 0x80 shields the bypass of band 4. Bands 2 and 4 are then bypassed directly on
    // their blocks, so the switch meets one bypassed band it may change and one it may not.
    cDevice.m_acOutputLimits[0].m_acBands[4].m_ulLockWord = 0x80;
    CControlMessage cBypass;
    cBypass.m_lParameter = 5;
    cBypass.m_lValue = 1;
    acBands[2].pcSetParameter(cBypass, false);
    acBands[4].pcSetParameter(cBypass, false);
    auto fnBypassed = [&acBands](uint32_t ulBand)
    {
        CControlMessage cQuery;
        cQuery.m_lParameter = 5;
        return acBands[ulBand].cGetParameter(cQuery).m_lValue;
    };
    vDispatch(cEdit(cDevice, 8, -1, 34, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(fnBypassed(0), 1);
    // An output has 16 band slots, and each one except the locked band 4 is sent, which makes 15.
    // Band 2 is among them although it was bypassed already.
    EXPECT_EQ(cDevice.m_cMessageQueue.size(), 15U);
    vDispatch(cEdit(cDevice, 8, -1, 34, 0, 0, VALUE_FLAG, 0));
    EXPECT_EQ(fnBypassed(0), 0);
    // Band 2 was bypassed before the switch went on and still ends up active: switching off clears
    // the bypass of the bands the switch may reach.
    EXPECT_EQ(fnBypassed(2), 0);
    // The locked band kept its bypass throughout.
    EXPECT_EQ(fnBypassed(4), 1);
}

TEST_F(CWuxDeviceParameterTest, AMeterValueIsStoredWithoutMarkingThePresetModified)
{
    CWuxDevice& cDevice = cOnlineWux();
    cDevice.m_cDeviceInfo.ucCurrentPreset = 2;
    cDevice.m_bOnline = true;
    vDispatch(cEdit(cDevice, 3, 7, 0, 0, 0, VALUE_GAIN, -2000), false);
    EXPECT_EQ(lValueOf(cDevice, 3, 7, 0), -2000);
    // The preset number is the sign to watch: it must still be 2. Meter values arrive all the
    // time, and counting them as changes would spoil the preset shown as current.
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 2);
    // Offline the meter reads as silence.
    cDevice.m_bOnline = false;
    EXPECT_EQ(lValueOf(cDevice, 3, 7, 0), -20000);
}

TEST_F(CWuxDeviceParameterTest, ARecallReplacesWhatItsFlagsLetThroughAndMutesTheOutputsUnlessKeptLive)
{
    struct Case
    {
        const char* pchName;
        uint32_t ulFlags;
        bool bInputs;
        bool bOutputs;
        bool bMuted;
    };
    // The flags hold content back: with 0x00 inputs and outputs are both replaced, with 0x0A
    // neither is. Bit 0x01 leaves the outputs unmuted. Muting does not depend on the outputs being
    // replaced, as the last row shows.
    const Case acCases[] = {
        {"everything", 0x00, true, true, true},
        {"outputs kept live", 0x01, true, true, false},
        {"neither inputs nor outputs", 0x0A, false, false, true},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CWuxDevice& cDevice = cAddWux();
        cDevice.m_abPresetPresent[5] = 1;
        WuxDeviceMemoryInfo& cInfo = cDevice.m_acPresetMemoryInfo[5];
        cInfo.ulRecallFlags = cCase.ulFlags;
        std::strcpy(cInfo.ucChannelNames[0], "Lectern");
        std::strcpy(cInfo.ucChannelNames[8], "Fill");
        CControlMessage cLevel;
        cLevel.m_lValue2 = -700;
        // Preset 5 is kept in image 6, one above its index. The live blocks are left alone, so a
        // level of -700 read later can only have come from the recall.
        cDevice.cGetImage(6).m_acInputs[0].m_cGain.pcSetParameter(cLevel, false);
        cDevice.cGetImage(6).m_acOutputs[0].m_cGain.pcSetParameter(cLevel, false);
        vReceive(cDevice, RECALL_PRESET, CByteBuilder().cAddInt32(5));
        EXPECT_EQ(lValueOf(cDevice, 0, 0, 0), cCase.bInputs ? -700 : 0);
        EXPECT_EQ(lValueOf(cDevice, 8, 0, 0), cCase.bOutputs ? -700 : 0);
        EXPECT_EQ(cDevice.strGetChannelName(0).strGetString(), cCase.bInputs ? "Lectern" : "Input A");
        EXPECT_EQ(cDevice.strGetChannelName(8).strGetString(), cCase.bOutputs ? "Fill" : "Output 1");
        // Channel 15 was given no mute in the preset, so a mute found there comes from the recall
        // itself.
        EXPECT_EQ(lValueOf(cDevice, 15, 0, 1), cCase.bMuted ? 1 : 0);
        EXPECT_EQ(cDevice.m_cMemoryInfo.ulRecallFlags, cCase.ulFlags);
        // The recall message counts presets from 0 and ucCurrentPreset from 1, so recalling 5
        // gives 6. That leaves 0 for no preset, the value the last check expects after the refused
        // recall of 7.
        EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 6);
    }
    // A preset that is not stored is not recalled.
    CWuxDevice& cDevice = cAddWux();
    vReceive(cDevice, RECALL_PRESET, CByteBuilder().cAddInt32(7));
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
}

// The check passes without a PIN, and also with one in restricted mode, where the restriction
// flags guard the individual controls instead.
TEST_F(CWuxDeviceParameterTest, TheControlPanelAsksForThePINOnlyOfALockedUnrestrictedDevice)
{
    CWuxDevice& cDevice = cAddWux();
    EXPECT_TRUE(cDevice.bCheckControlPanelPin());
    cDevice.m_cDeviceInfo.usPinCode = 4321;
    cDevice.m_cDeviceInfo.usLockMode = WuxDeviceInfo::LOCK_MODE_RESTRICTED;
    EXPECT_TRUE(cDevice.bCheckControlPanelPin());
}

namespace
{
// A channel record as the unit sends it, zero but for the channel word, the given bands (slot, position, gain) and
// what a unit's blocks hold within their ranges: the crossover filters' types and frequencies, the compressor's and
// the dynamic bands' times and ratios, the limiter's times, clip levels and crossover.
ByteVector vecChannelRecord(uint32_t ulChannel, std::initializer_list<std::array<int32_t, 3>> cBands)
{
    const bool bInput = ulChannel < 8;
    // Both kinds start with 32 bytes of header, followed by 24 bytes per band slot. Eight input
    // slots end at 32 + 8 * 24 = 224 and sixteen output slots at 32 + 16 * 24 = 416, where the
    // crossover filters begin.
    ByteVector vecRecord(bInput ? 456 : 552, 0);
    // Takes a byte offset, not a word index. Nothing checks it, so offset + 4 must stay within the
    // record size chosen above.
    auto fnPut = [&vecRecord](size_t ulOffset, int32_t lWord) { std::memcpy(vecRecord.data() + ulOffset, &lWord, 4); };
    auto fnPutWords = [&fnPut](size_t ulOffset, std::initializer_list<int32_t> cWords)
    {
        for (const int32_t lWord : cWords)
        {
            fnPut(ulOffset, lWord);
            ulOffset += 4;
        }
    };
    fnPut(0, static_cast<int32_t>(ulChannel));
    if (bInput)
    {
        fnPutWords(224, {104, 4000});
        // The compressor starts at 236. The + 4 skips its first word, the threshold, which stays 0
        // for a test to fill in.
        fnPutWords(236 + 4, {5000, 90000, 300, 4});
        for (size_t ulBand = 0; ulBand < 3; ++ulBand)
        {
            // Each dynamic band takes 44 bytes: the three start at 260, 304 and 348 and end at
            // 392, where the matrix entries begin.
            fnPutWords(260 + 44 * ulBand, {1, 100000, 600, 70});
            fnPutWords(260 + 44 * ulBand + 24, {2000, 60000, 0, 2});
        }
    }
    else
    {
        fnPutWords(416, {104, 4000});
        fnPutWords(428, {204, 2000000});
        fnPutWords(440 + 4, {1000, 4, 600, 4, 0, 1000, 4, 600, 4, 100000});
    }
    // Marks every slot unused first, with position 0xFF and -1 in the last word. The loop over
    // cBands has to come second, since it overwrites these marks for the slots in use.
    for (uint32_t ulBand = 0; ulBand < (bInput ? 8U : 16U); ++ulBand)
    {
        fnPut(32 + 24 * ulBand + 4, 100000);
        fnPut(32 + 24 * ulBand + 12, 300);
        vecRecord[32 + 24 * ulBand + 17] = 0xFF;
        fnPut(32 + 24 * ulBand + 20, -1);
    }
    for (const auto& aBand : cBands)
    {
        // The entry is slot, position, gain. For {2, 0, -450} on an input the slot record starts
        // at 32 + 24 * 2 = 80, the gain goes to 88, the position to byte 97, and the 0 at 100
        // marks the slot as used.
        const size_t ulAt = 32 + 24 * static_cast<size_t>(aBand[0]);
        fnPut(ulAt + 8, aBand[2]);
        vecRecord[ulAt + 17] = static_cast<uint8_t>(aBand[1]);
        fnPut(ulAt + 20, 0);
    }
    return vecRecord;
}
} // namespace

TEST_F(CWuxDeviceParameterTest, AChannelRecordFromTheUnitPutsEachBandInItsOwnSlot)
{
    CWuxDevice& cDevice = cAddWux();
    ByteVector vecInput = vecChannelRecord(3, {{0, 1, 300}, {2, 0, -450}});
    const int32_t lThreshold = -1000;
    std::memcpy(vecInput.data() + 236, &lThreshold, 4);
    vecInput[392 + 16 + 4] = 2; // matrix entry 1 muted
    vReceive(cDevice, CWuxDevice::MSG_GET_CHANNEL_DATA, vecInput);
    m_cServices.cQueue().ulRunPending();
    const auto& acBands = cDevice.m_cProcObjs.m_acInputs[3].m_acEQ;
    EXPECT_EQ(lGainOf(acBands[0]), 300);
    EXPECT_EQ(lGainOf(acBands[2]), -450);
    EXPECT_EQ(acBands[2].ulGetBandPosition(), 0);
    EXPECT_TRUE(acBands[1].bIsBandUnused());
    // The threshold goes out as -1000 in the record and reads back as 1200, so the expected value
    // differs from the word sent.
    EXPECT_EQ(lValueOf(cDevice, 3, 5, 0), 1200);
    EXPECT_EQ(lValueOf(cDevice, 3, 1, 1, 0, 1), 1);
    EXPECT_EQ(cDevice.m_ulLoadStepsDone, 1U);
    // Data that came from the unit must not be queued back to it.
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());

    // An output with three bands: the high-pass follows them at position 3, the low-pass at 4.
    ByteVector vecOutput = vecChannelRecord(9, {{0, 0, 100}, {1, 1, 200}, {2, 2, 300}});
    const int32_t lHighPass = 4000;
    const int32_t lLowPass = 1500000;
    std::memcpy(vecOutput.data() + 416 + 4, &lHighPass, 4);
    std::memcpy(vecOutput.data() + 428 + 4, &lLowPass, 4);
    vReceive(cDevice, CWuxDevice::MSG_GET_CHANNEL_DATA, vecOutput);
    EXPECT_EQ(lValueOf(cDevice, 9, 3, 2, 3), 4000);
    EXPECT_EQ(lValueOf(cDevice, 9, 3, 2, 4), 1500000);

    // A channel beyond the 16 or a record cut short applies nothing but still counts.
    ByteVector vecShort = vecChannelRecord(4, {{0, 0, 900}});
    // Dropping one byte leaves 455 of the 456 an input needs. The band count of 0 below shows the
    // record is refused whole, not applied up to the cut.
    vecShort.pop_back();
    vReceive(cDevice, CWuxDevice::MSG_GET_CHANNEL_DATA, vecShort);
    EXPECT_EQ(cDevice.ulGetInputEQBandCount(4), 0U);
    // One step for each of the three records received. Were the refused one left out, a load that
    // waits for its number of steps would not get there.
    EXPECT_EQ(cDevice.m_ulLoadStepsDone, 3U);
}

TEST_F(CWuxDeviceParameterTest, TheUnitsRequestForAChannelQueuesExactlyThatChannel)
{
    CWuxDevice& cDevice = cAddWux();
    vReceive(cDevice, CWuxDevice::MSG_REQUEST_CHANNEL_DATA, CByteBuilder().cAddInt32(12));
    m_cServices.cQueue().ulRunPending();
    // Comparing the full list of IDs rules out records for other channels. The first payload byte
    // is the low byte of the channel word.
    ASSERT_EQ(vecQueuedIDs(cDevice), std::vector<uint32_t>{CWuxDevice::MSG_SET_CHANNEL_DATA});
    EXPECT_EQ(cDevice.m_cMessageQueue[0]->pchGetPayload()[0], 12);
}

// The page tabs, the view buttons and the selectors read what the panel shows.
TEST_F(CWuxDeviceParameterTest, ThePanelsPageViewAndSelectionsAnswerTheirCodes)
{
    CWuxDevice& cDevice = cAddWux();
    CWuxControlPanel& cPanel = cDevice.cGetPanel();
    using CWCP = CWuxControlPanel;
    struct Case
    {
        const char* pchName;
        uint32_t ulPage;
        uint32_t ulView;
        uint32_t ulChannel;
        int32_t lCode;
        int32_t lKind;
        int32_t lValue;
    };
    // Codes 6 and 7 need both the input page and their own view, while code 1, the input tab, is
    // lit in either view. Codes 10 and 46 give the output number, so channel 11 answers 3.
    const Case acCases[] = {
        {"routing tab on its page", CWCP::PAGE_OUTPUT_ROUTING, CWCP::VIEW_EQ, 0, 0, VALUE_FLAG, 1},
        {"input tab elsewhere", CWCP::PAGE_OUTPUT_ROUTING, CWCP::VIEW_EQ, 0, 1, VALUE_FLAG, 0},
        {"EQ view elsewhere", CWCP::PAGE_OUTPUT_ROUTING, CWCP::VIEW_EQ, 0, 6, VALUE_FLAG, 0},
        {"EQ view on the input page", CWCP::PAGE_INPUT_PROC, CWCP::VIEW_EQ, 0, 6, VALUE_FLAG, 1},
        {"dynamic EQ view in the EQ view", CWCP::PAGE_INPUT_PROC, CWCP::VIEW_EQ, 0, 7, VALUE_FLAG, 0},
        {"dynamic EQ view", CWCP::PAGE_INPUT_PROC, CWCP::VIEW_DEQ, 0, 7, VALUE_FLAG, 1},
        {"input tab in the dynamic EQ view", CWCP::PAGE_INPUT_PROC, CWCP::VIEW_DEQ, 0, 1, VALUE_FLAG, 1},
        {"output tab", CWCP::PAGE_OUTPUT_PROC, CWCP::VIEW_EQ, 8, 2, VALUE_FLAG, 1},
        {"presets tab", CWCP::PAGE_PRESETS, CWCP::VIEW_EQ, 0, 3, VALUE_FLAG, 1},
        {"system tab", CWCP::PAGE_SYSTEM, CWCP::VIEW_EQ, 0, 4, VALUE_FLAG, 1},
        {"modules tab", CWCP::PAGE_MODULES, CWCP::VIEW_EQ, 0, 5, VALUE_FLAG, 1},
        {"failover tab elsewhere", CWCP::PAGE_MODULES, CWCP::VIEW_EQ, 0, 64, VALUE_FLAG, 0},
        {"failover tab", CWCP::PAGE_FAILOVER, CWCP::VIEW_EQ, 0, 64, VALUE_FLAG, 1},
        {"module export page", CWCP::PAGE_MODULE_EDITOR, CWCP::VIEW_EQ, 11, 45, VALUE_FLAG, 1},
        {"selected module", CWCP::PAGE_OUTPUT_PROC, CWCP::VIEW_EQ, 11, 8, VALUE_MULTIPLE, 5},
        {"selected channel", CWCP::PAGE_OUTPUT_PROC, CWCP::VIEW_EQ, 11, 9, VALUE_MULTIPLE, 11},
        {"selected output", CWCP::PAGE_OUTPUT_PROC, CWCP::VIEW_EQ, 11, 10, VALUE_MULTIPLE, 3},
        {"export page's output", CWCP::PAGE_MODULE_EDITOR, CWCP::VIEW_EQ, 11, 46, VALUE_MULTIPLE, 3},
    };
    // Set once before the loop: the module must still read 5 after many channel selections.
    cPanel.vSelectModule(5);
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        // One panel serves all rows, so each row sets channel, view and page anew. The page comes
        // last, so the table's page holds whatever the other two calls do.
        cPanel.vSelectChannel(cCase.ulChannel);
        cPanel.vSetInputPageView(cCase.ulView);
        cPanel.vSetPage(cCase.ulPage);
        const CControlMessage cAnswer =
            m_cCore.cGetControlValue(cEdit(cDevice, CControlBinding::CHANNEL_DEVICE, 0, cCase.lCode, 0, 0, 0, 0));
        EXPECT_EQ(cAnswer.m_lValueKind, cCase.lKind);
        EXPECT_EQ(cAnswer.m_lValue, cCase.lValue);
        EXPECT_EQ(cAnswer.m_lParameter, cCase.lCode);
    }
}

TEST_F(CWuxDeviceParameterTest, TheRenameCodesAnswerTheUnitsAndTheChannelsNames)
{
    CWuxDevice& cDevice = cAddWux();
    // The object field carries the channel for the channel code; for the unit's code it is simply
    // 0.
    const auto fnAsk = [this, &cDevice](int32_t lObject, int32_t lCode)
    {
        return m_cCore.cGetControlValue(
            CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, lObject, lCode, 0, 0)));
    };
    const auto fnRename = [this, &cDevice](int32_t lObject, int32_t lCode, const char* pchName)
    {
        CControlMessage cRename(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, lObject, lCode, 0, 0));
        cRename.m_lValueKind = VALUE_STRING;
        cRename.m_strText = CXPString(pchName);
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cRename, cRects, nullptr, true, false, true);
    };
    // Channel 10 is the third output and default names count from 1, hence Output 3.
    EXPECT_EQ(fnAsk(10, WuxCodes::COMMAND_RENAME_CHANNEL).m_strText.strGetString(), "Output 3");
    fnRename(10, WuxCodes::COMMAND_RENAME_CHANNEL, "Centre");
    fnRename(0, WuxCodes::COMMAND_RENAME_UNIT, "Stage Rack");
    // Both names are read only after both renames, so a rename that overwrote the other's text
    // would be noticed.
    const CControlMessage cChannel = fnAsk(10, WuxCodes::COMMAND_RENAME_CHANNEL);
    EXPECT_EQ(cChannel.m_lValueKind, VALUE_STRING);
    EXPECT_EQ(cChannel.m_strText.strGetString(), "Centre");
    EXPECT_EQ(fnAsk(0, WuxCodes::COMMAND_RENAME_UNIT).m_strText.strGetString(), "Stage Rack");
}
