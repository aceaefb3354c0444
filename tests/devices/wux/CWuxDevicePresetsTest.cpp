/*
 * Drives a device's preset commands through its control messages and checks the resulting
 * settings, the name and flags of the preset slots, and the exact bytes left in the send queue. A
 * command goes in under the device lock, then the pending window work runs, so a question a
 * command asks must have its answer set beforehand. The settings come from changing blocks
 * directly, and the queue is emptied between steps so that each comparison sees only what the last
 * step queued. Later tests also cover a channel's EQ reset with its control panel, and messages of
 * two presets waiting together.
 */
#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "devices/CFilterDynObj.h"
#include "devices/CommsMessageIDs.h"
#include "panels/wux/CWuxControlPanel.h"
#include "support/ByteBuilder.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

// The Presets page's commands on a device that is not online: what they change and queue.
class CWuxDevicePresetsTest : public CWuxDeviceFixture
{
protected:
    // Sends a device-level command: channel -1 and block 0, with the code choosing the action.
    // Here 19 with index 100 picks the zero-based slot that 14 stores, 15 recalls and 16 deletes;
    // 18 renames and 20 sets an option of the slot given as the index; 27 resets the current
    // settings.
    void vCommand(CWuxDevice& cDevice, int32_t lCode, int32_t lValue, int32_t lIndex = 0, int32_t lSubIndex = 0,
                  const std::string& strText = "")
    {
        CControlMessage cMessage(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, lCode, lIndex, lSubIndex));
        cMessage.m_lValue = lValue;
        cMessage.m_strText = CXPString(strText);
        {
            // The inner braces release the lock before the pending work runs, so that work does
            // not run under it.
            CDeviceLock cLock(cDevice.m_cMutex);
            cDevice.vSetParameter(cMessage, true, false);
        }
        m_cServices.cQueue().ulRunPending();
    }

    // Copies the bytes of the waiting messages in queue order and then empties the queue, both
    // under one lock. A second call therefore returns only what was queued since the first.
    static std::vector<ByteVector> vecTakeQueued(CWuxDevice& cDevice)
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        std::vector<ByteVector> vecMessages;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
            vecMessages.push_back(vecBytes(*pcMessage));
        cDevice.vClearMessageQueue();
        return vecMessages;
    }

    // A gain block carries its level in m_lValue2, not in m_lValue, and a query with default
    // fields asks for it.
    static int32_t lLevel(const CGainObj& cGain)
    {
        CControlMessage cQuery;
        return cGain.cGetParameter(cQuery).m_lValue2;
    }

    // The parameter picks the flag: 1 on a gain block is its mute, 5 on an EQ band its bypass,
    // where 0 means the band is live.
    static int32_t lFlag(const CProcObj& cBlock, int32_t lParameter)
    {
        CControlMessage cQuery;
        cQuery.m_lParameter = lParameter;
        return cBlock.cGetParameter(cQuery).m_lValue;
    }

    // Writes to the block itself rather than through the device, so the exact queue comparisons
    // after it see only the messages of the commands.
    static void vSetLevel(CGainObj& cGain, int32_t lLevel)
    {
        CControlMessage cLevel;
        cLevel.m_lValue2 = lLevel;
        cGain.pcSetParameter(cLevel, false);
    }
};
} // namespace

TEST_F(CWuxDevicePresetsTest, StoringCopiesTheSettingsKeepsThePresetsNameAndOptionsAndQueuesItsRecord)
{
    CWuxDevice& cDevice = cAddWux();
    vSetLevel(cDevice.m_cProcObjs.m_acOutputs[1].m_cGain, -450);
    std::strcpy(cDevice.m_acPresetMemoryInfo[6].ucName, "Matinee");
    cDevice.m_acPresetMemoryInfo[6].ulRecallFlags = 0x0A;
    // Channel 3 bypassed as a whole, with band 1 switched off by that bypass: the store keeps band 1 live.
    cDevice.m_abEQBypassAll[3] = 1;
    // Bit n of the mask stands for band n, so this marks band 1 alone as switched off by the
    // channel's bypass.
    cDevice.m_aulEQBypassMask[3] = 1u << 1;
    vCommand(cDevice, 19, 6, 100);

    // An empty slot is stored without a question; the preset takes no options.
    vCommand(cDevice, 14, 1);
    EXPECT_EQ(cDevice.m_abPresetPresent[6], 1);
    // The slot held 0x0A but was not marked as stored, so those flags are dropped, while its name
    // survives.
    EXPECT_EQ(cDevice.m_acPresetMemoryInfo[6].ulRecallFlags, 0u);
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[6].ucName, "Matinee");
    // Images are numbered one above the slots: slot 6 is image 7. The current preset number counts
    // the same way, which leaves 0 free to mean no preset.
    EXPECT_EQ(lLevel(cDevice.cGetImage(7).m_acOutputs[1].m_cGain), -450);
    EXPECT_EQ(lFlag(cDevice.cGetImage(7).m_acInputs[3].m_acEQ[1], 5), 0);
    // Band 2 is not in the bypass mask, so its own bypass flag reaches the stored copy unchanged.
    EXPECT_EQ(lFlag(cDevice.cGetImage(7).m_acInputs[3].m_acEQ[2], 5), 1);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 7);
    CByteBuilder cStore;
    // The slot, then the length of what follows: a 64-byte name field (7 characters and 57 zeros)
    // and 121 bytes starting at the channel names, 64 + 121 = 185.
    cStore.cAddInt32(6).cAddInt32(185).cAddChars("Matinee").cAddRepeated(57, 0);
    const auto* pchNames = reinterpret_cast<const uint8_t*>(cDevice.m_cMemoryInfo.ucChannelNames);
    cStore.cAddBytes(ByteVector(pchNames, pchNames + 121));
    // Comparing with a list of one record also proves that the store queued nothing else.
    EXPECT_EQ(vecTakeQueued(cDevice), std::vector<ByteVector>{vecWuxRecord(-1, 0, STORE_PRESET, cStore)});

    // Storing over it asks first and carries its options over; Cancel leaves everything.
    cDevice.m_acPresetMemoryInfo[6].ulRecallFlags = 0x11;
    // The answer has to be in place before the command, because vCommand runs the pending work,
    // and with it the question, before it returns.
    m_cServices.cWindow().vAnswerQuestion("This will overwrite the currently stored preset. Continue?",
                                          FIRST_BUTTON + 1);
    vCommand(cDevice, 14, 1);
    EXPECT_TRUE(vecTakeQueued(cDevice).empty());
    m_cServices.cWindow().vAnswerQuestion("This will overwrite the currently stored preset. Continue?", FIRST_BUTTON);
    vCommand(cDevice, 14, 1);
    // The kept options show up in the current settings' record as well, since that record is what
    // gets stored.
    EXPECT_EQ(cDevice.m_cMemoryInfo.ulRecallFlags, 0x11u);
    EXPECT_EQ(vecTakeQueued(cDevice).size(), 1u);
}

// Flags 0x00 let everything through and mute the outputs; 0x01 leaves out the muting; 0x0A, which
// is 0x02 and 0x08 together, keeps the current input and output levels but still mutes.
TEST_F(CWuxDevicePresetsTest, RecallCopiesWhatTheOptionsLetThroughAndTheFirstFourRoutes)
{
    const struct
    {
        uint32_t ulFlags;
        bool bInputs, bOutputs, bMuted;
    } CASES[] = {{0x00, true, true, true}, {0x01, true, true, false}, {0x0A, false, false, true}};
    for (const auto& cCase : CASES)
    {
        SCOPED_TRACE(cCase.ulFlags);
        // Each case takes a device of its own, so a level that the recall leaves alone still reads
        // its default of 0.
        CWuxDevice& cDevice = cAddWux();
        cDevice.m_abPresetPresent[2] = 1;
        cDevice.m_acPresetMemoryInfo[2].ulRecallFlags = cCase.ulFlags;
        std::strcpy(cDevice.m_acPresetMemoryInfo[2].ucName, "Evening");
        WuxProcObjs& cPreset = cDevice.cGetImage(3);
        vSetLevel(cPreset.m_acInputs[0].m_cGain, -300);
        vSetLevel(cPreset.m_acOutputs[4].m_cGain, -900);
        // The eight routes get different levels, -100 to -107, so a route copied to the wrong
        // place would show. Only routes 0 to 3 may arrive; 4 to 7 must stay at 0.
        for (uint32_t ulRoute = 0; ulRoute < 8; ++ulRoute)
            vSetLevel(cPreset.m_acOutputs[4].m_acMixerGain[ulRoute], -100 - static_cast<int32_t>(ulRoute));
        vCommand(cDevice, 19, 2, 100);
        vCommand(cDevice, 15, 1);

        EXPECT_EQ(vecTakeQueued(cDevice),
                  std::vector<ByteVector>{vecWuxRecord(-1, 0, RECALL_PRESET, CByteBuilder().cAddInt32(2))});
        EXPECT_EQ(lLevel(cDevice.m_cProcObjs.m_acInputs[0].m_cGain), cCase.bInputs ? -300 : 0);
        EXPECT_EQ(lLevel(cDevice.m_cProcObjs.m_acOutputs[4].m_cGain), cCase.bOutputs ? -900 : 0);
        for (uint32_t ulRoute = 0; ulRoute < 8; ++ulRoute)
            EXPECT_EQ(lLevel(cDevice.m_cProcObjs.m_acOutputs[4].m_acMixerGain[ulRoute]),
                      cCase.bOutputs && ulRoute < 4 ? -100 - static_cast<int32_t>(ulRoute) : 0)
                << ulRoute;
        for (const WuxOutputProcObjs& cOutput : cDevice.m_cProcObjs.m_acOutputs)
            EXPECT_EQ(lFlag(cOutput.m_cGain, 1), cCase.bMuted ? 1 : 0);
        // The name and the current preset number change in all three cases, whatever the options
        // hold back.
        EXPECT_STREQ(cDevice.m_cMemoryInfo.ucName, "Evening");
        EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 3);
    }
}

TEST_F(CWuxDevicePresetsTest, RenameDeleteAndRecallOptionsChangeThePresetAndTellTheUnit)
{
    CWuxDevice& cDevice = cAddWux();
    cDevice.m_abPresetPresent[4] = 1;
    // Number 5 is slot 4, the slot that is renamed and later deleted below.
    cDevice.m_cDeviceInfo.ucCurrentPreset = 5;

    // A 70-character name keeps 63 characters.
    vCommand(cDevice, 18, 1, 4, 0, std::string(70, 'r'));
    EXPECT_EQ(std::string(cDevice.m_acPresetMemoryInfo[4].ucName), std::string(63, 'r'));
    CByteBuilder cName;
    // The length 64 counts the 63 characters kept and the closing zero byte.
    cName.cAddInt32(4).cAddInt32(64).cAddChars(std::string(63, 'r')).cAddByte(0);
    EXPECT_EQ(vecTakeQueued(cDevice), std::vector<ByteVector>{vecWuxRecord(-1, 0, SET_PRESET_NAME, cName)});
    // Index 100 lies beyond the slots, so the rename is dropped without a message.
    vCommand(cDevice, 18, 1, 100, 0, "Beyond");
    EXPECT_TRUE(vecTakeQueued(cDevice).empty());

    // Boxes 0 to 3 set their bit when unticked, box 4 when ticked; a preset not stored keeps its flags but the
    // unit still hears them.
    const struct
    {
        int32_t lPreset, lBox, lValue;
        uint32_t ulFlags;
    } OPTIONS[] = {{4, 4, 1, 0x10}, {4, 0, 0, 0x11}, {4, 0, 1, 0x10}, {4, 9, 1, 0x10}, {7, 1, 0, 0}};
    // The rows build on each other, so their order matters: ticking box 4 gives 0x10, unticking
    // box 0 adds 0x01 for 0x11, and ticking it again returns to 0x10. Box 9 has no bit, yet the
    // unchanged 0x10 is sent. Slot 7 is not stored, so 0 goes out.
    for (const auto& cOption : OPTIONS)
    {
        vCommand(cDevice, 20, cOption.lValue, cOption.lPreset, cOption.lBox);
        EXPECT_EQ(vecTakeQueued(cDevice), std::vector<ByteVector>{vecWuxRecord(
                                              -1, 0, SET_PRESET_RECALL_FLAGS,
                                              CByteBuilder().cAddInt32(cOption.lPreset).cAddInt32(cOption.ulFlags))})
            << cOption.lPreset << " " << cOption.lBox;
    }
    // The boxes read back as the list shows them: ticked where the option is on (the inputs are kept here); a preset
    // not stored, a slot marked other than 1 and a box beyond the five read unticked.
    cDevice.m_acPresetMemoryInfo[4].ulRecallFlags = 0x12;
    // A slot counts as stored only when marked exactly 1, so a test for non-zero would wrongly
    // tick its box.
    cDevice.m_abPresetPresent[5] = 2;
    const struct
    {
        int32_t lPreset, lBox, lTicked;
    } READS[] = {{4, 0, 1}, {4, 1, 0}, {4, 2, 1}, {4, 3, 1}, {4, 4, 1}, {4, 5, 0}, {5, 0, 0}, {7, 0, 0}, {100, 0, 0}};
    for (const auto& cRead : READS)
    {
        const CControlMessage cTicked = cDevice.cGetParameter(CControlMessage(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, 20, cRead.lPreset, cRead.lBox)));
        EXPECT_EQ(cTicked.m_lValueKind, VALUE_FLAG);
        EXPECT_EQ(cTicked.m_lValue, cRead.lTicked) << cRead.lPreset << " " << cRead.lBox;
    }

    // Deleting the current preset leaves no current preset and gives the slot its default name.
    vCommand(cDevice, 19, 4, 100);
    m_cServices.cWindow().vAnswerQuestion("This will permanently delete the currently selected preset. Continue?",
                                          FIRST_BUTTON);
    vCommand(cDevice, 16, 1);
    EXPECT_EQ(cDevice.m_abPresetPresent[4], 0);
    // The default name counts from one: slot 4 becomes "Preset 5".
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[4].ucName, "Preset 5");
    EXPECT_EQ(cDevice.m_acPresetMemoryInfo[4].ulRecallFlags, 0u);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
    EXPECT_EQ(vecTakeQueued(cDevice),
              std::vector<ByteVector>{vecWuxRecord(-1, 0, DELETE_PRESET, CByteBuilder().cAddInt32(4))});
    // Nothing is stored there now: no question, nothing queued.
    vCommand(cDevice, 16, 1);
    EXPECT_TRUE(vecTakeQueued(cDevice).empty());
}

TEST_F(CWuxDevicePresetsTest, ResetMutesEveryOutputAndSendsTheCurrentSettingsAndTheFirstEditMarksThePresetOnce)
{
    CWuxDevice& cDevice = cAddWux();
    cDevice.m_cDeviceInfo.ucCurrentPreset = 3;
    // Firmware that takes FIR configurations.
    cDevice.m_cDeviceInfo.ulFirmwareVersion = CWuxDevice::FIRMWARE_FIR;
    vSetLevel(cDevice.m_cProcObjs.m_acInputs[2].m_cGain, -700);
    m_cServices.cWindow().vAnswerQuestion("This will reset the current settings and mute the device. Continue?",
                                          FIRST_BUTTON);
    vCommand(cDevice, 27, 1);
    EXPECT_EQ(lLevel(cDevice.m_cProcObjs.m_acInputs[2].m_cGain), 0);
    for (const WuxOutputProcObjs& cOutput : cDevice.m_cProcObjs.m_acOutputs)
        EXPECT_EQ(lFlag(cOutput.m_cGain, 1), 1);
    EXPECT_STREQ(cDevice.m_cMemoryInfo.ucName, "Current Settings");
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
    // The record, the source selects, 16 channels, 8 limits, 8 modules with their failover sources and the FIR
    // configuration: the unit takes the defaults the sources went back to as well.
    const std::vector<uint32_t> vecIDs = vecQueuedIDs(cDevice);
    // The total is 43. The two counts by message ID below make sure that the source selects and
    // module sources are really among them.
    EXPECT_EQ(vecIDs.size(), 1u + 1 + 16 + 8 + 8 + 8 + 1);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), CWuxDevice::MSG_SET_SOURCE_SELECTS), 1);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), CWuxDevice::MSG_SET_MODULE_SOURCES), 8);
    vecTakeQueued(cDevice);

    cDevice.m_cDeviceInfo.ucCurrentPreset = 3;
    CControlMessage cLevel(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), 2, 0, 0, 0, 0));
    cLevel.m_lValueKind = VALUE_GAIN;
    // The first edit sets 0x80 on top of preset number 3, giving 0x83. The second finds the mark
    // already there and must leave the number as it is.
    for (const int32_t lValue : {-100, -200})
    {
        cLevel.m_lValue2 = lValue;
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vSetParameter(cLevel, false, false);
        EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0x83);
    }
}

TEST_F(CWuxDevicePresetsTest, AChannelEQResetTakesItsBandsAwayButAnOutputsLockedOnesAndClearsTheSelection)
{
    struct Case
    {
        const char* pchName;
        uint32_t ulChannel;
        uint32_t ulBands;
        // The slot whose band the output's module locks; -1 for none.
        int32_t lLockedSlot;
        uint32_t ulLeft;
    };
    const std::vector<Case> cCases = {
        {"an input with every band", 1, WuxInputProcObjs::NUM_BANDS, -1, 0},
        {"an output", 9, 5, -1, 0},
        {"an output with a locked band", 9, 5, 3, 1},
    };
    for (const Case& cCase : cCases)
    {
        CWuxDevice& cDevice = cAddWux();
        auto& cPanel = static_cast<CWuxControlPanel&>(*cDevice.pcGetControlPanel());
        // Channels count the inputs first and then the outputs, so channel 9 is output 1. For an
        // input the unsigned subtraction below wraps round, which does no harm as long as ulOutput
        // is used for outputs only.
        const bool bInput = cCase.ulChannel < WuxProcObjs::NUM_INPUTS;
        const uint32_t ulOutput = cCase.ulChannel - WuxProcObjs::NUM_INPUTS;
        // Returns a reference, so changes reach the device's own band and later calls see what the
        // reset did to it.
        const auto fnBand = [&](uint32_t ulSlot) -> CFilterDynObj&
        {
            return bInput ? cDevice.m_cProcObjs.m_acInputs[cCase.ulChannel].m_acEQ[ulSlot]
                          : cDevice.m_cProcObjs.m_acOutputs[ulOutput].m_acEQ[ulSlot];
        };
        for (uint32_t ulSlot = 0; ulSlot < cCase.ulBands; ++ulSlot)
        {
            fnBand(ulSlot).vSetBandStatus(CFilterDynObj::BAND_IN_USE);
            fnBand(ulSlot).vSetBandPosition(ulSlot);
        }
        // The lock sits in the output's limits under the same slot number as the band it protects.
        if (cCase.lLockedSlot >= 0)
            cDevice.m_acOutputLimits[ulOutput].m_acBands[static_cast<size_t>(cCase.lLockedSlot)].m_ulLockWord =
                0x80000000;
        // The bands were changed behind the panel's back, so it reloads before one of them is
        // selected. Without a selection, the check for -1 at the end would prove nothing.
        cPanel.vReloadGraphs();
        cPanel.vSelectEQBand(static_cast<int32_t>(cCase.ulChannel), 1);

        cDevice.vResetChannelPEQ(cCase.ulChannel);
        m_cServices.cQueue().ulRunPending();

        const uint32_t ulLeft =
            bInput ? cDevice.ulGetInputEQBandCount(cCase.ulChannel) : cDevice.ulGetOutputEQBandCount(ulOutput);
        EXPECT_EQ(ulLeft, cCase.ulLeft) << cCase.pchName;
        if (cCase.lLockedSlot >= 0)
        {
            const CFilterDynObj& cLocked = fnBand(static_cast<uint32_t>(cCase.lLockedSlot));
            EXPECT_EQ(cLocked.lGetBandStatus(), CFilterDynObj::BAND_IN_USE) << cCase.pchName;
            // The locked band stood at position 3 and is the only one left, so it moves up to 0;
            // the positions in use stay without gaps, while the slot itself does not change.
            EXPECT_EQ(cLocked.ulGetBandPosition(), 0) << cCase.pchName;
        }
        EXPECT_EQ(cPanel.lGetSelectedEQBand(static_cast<int32_t>(cCase.ulChannel)), -1) << cCase.pchName;
        // The channel has room again: the first free slot takes the next band.
        uint32_t ulFree = 0;
        // Counts the slots the reset really gave back: with slot 3 locked, 5 - 1 = 4 are free.
        for (uint32_t ulSlot = 0; ulSlot < cCase.ulBands; ++ulSlot)
            ulFree += fnBand(ulSlot).bIsBandUnused() ? 1 : 0;
        EXPECT_EQ(ulFree, cCase.ulBands - cCase.ulLeft) << cCase.pchName;
    }
}

TEST_F(CWuxDevicePresetsTest, EachPresetsStoreDeletionAndNameReachTheUnitWhenAnotherPresetsFollows)
{
    // The messages of two presets differ only in the preset: the second must not take the first one's place in the
    // queue, or the unit never hears of the first.
    const struct
    {
        const char* pchName;
        uint32_t ulID;
        std::function<void(CWuxDevice&, uint32_t)> fnAct;
    } CASES[] = {
        {"store", STORE_PRESET, [](CWuxDevice& cDevice, uint32_t ulPreset) { cDevice.vStorePreset(ulPreset); }},
        {"deletion", DELETE_PRESET, [](CWuxDevice& cDevice, uint32_t ulPreset) { cDevice.vDeletePreset(ulPreset); }},
        {"name", SET_PRESET_NAME,
         [this](CWuxDevice& cDevice, uint32_t ulPreset)
         { vCommand(cDevice, 18, 1, static_cast<int32_t>(ulPreset), 0, "Matinee"); }},
    };
    // Copies the four bytes out instead of casting the pointer, so the offset needs no alignment.
    const auto ulWordAt = [](const ByteVector& vecRecord, size_t ulAt)
    {
        uint32_t ulWord = 0;
        std::memcpy(&ulWord, vecRecord.data() + ulAt, sizeof(ulWord));
        return ulWord;
    };
    for (const auto& cCase : CASES)
    {
        SCOPED_TRACE(cCase.pchName);
        CWuxDevice& cDevice = cAddWux();
        for (const uint32_t ulPreset : {3u, 4u})
        {
            // Both slots count as stored, so that the deletion has something to delete and sends
            // its message.
            cDevice.m_abPresetPresent[ulPreset] = 1;
            cCase.fnAct(cDevice, ulPreset);
        }
        const std::vector<ByteVector> vecQueued = vecTakeQueued(cDevice);
        // Stops here on a wrong count, since the loop below expects one record per preset.
        ASSERT_EQ(vecQueued.size(), 2u);
        for (uint32_t ulAt = 0; ulAt < vecQueued.size(); ++ulAt)
        {
            // Behind the record's channel, block, id and length: the preset.
            EXPECT_EQ(ulWordAt(vecQueued[ulAt], 8), cCase.ulID);
            // Four 4-byte words stand in front, so the preset begins at byte 16. The records must
            // keep the order of the calls: 3 first, then 4.
            EXPECT_EQ(ulWordAt(vecQueued[ulAt], 16), 3 + ulAt);
        }
    }
}
