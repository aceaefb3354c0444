/*
 * Checks how a device's preset operations change its local state and which messages they leave in
 * its queue. Each test takes a device from cAddMok, writes its fields directly, calls one
 * operation and then compares both the queued IDs or payloads and the stored images, headers and
 * flags. Two numberings meet here: the preset calls and arrays count slots from 0, while
 * ucCurrentPreset holds the slot plus one, with 0 for none. Channel arrays run over the inputs
 * first and then the outputs, so output index n sits at NUM_INPUTS + n.
 */
#include "core/Utf8Text.h"
#include "devices/CommsMessageIDs.h"
#include "devices/mok/MokDeviceFixture.h"

#include <cstring>

namespace
{
// Position of the bypass value inside an EQ band's block, as read through lBlockValue: 1 is a
// bypassed band, 0 an active one.
constexpr int32_t FILTER_BYPASS = 5;

class CMokDevicePresetsTest : public CMokDeviceFixture
{
protected:
    // Value 1 of a channel's gain block is its mute. One output reading 0 there is enough to fail
    // the check, and inputs are skipped by starting at NUM_INPUTS.
    static bool bOutputsMuted(const MokProcObjs& cImage)
    {
        for (uint32_t ulOutput = 0; ulOutput < CMokDevice::NUM_OUTPUTS; ++ulOutput)
            if (lBlockValue(cImage.m_acChannelGain[CMokDevice::NUM_INPUTS + ulOutput], 1) == 0)
                return false;
        return true;
    }
};
} // namespace

TEST_F(CMokDevicePresetsTest, StoringSendsTheSlotsNameWithTheCurrentHeaderAndKeepsNameAndRecallFlags)
{
    CMokDevice& cDevice = cAddMok();
    MokDeviceMemoryInfo& cCurrent = cDevice.m_cMemoryInfo;
    vCopyTextField(cCurrent.cName, 64, "Current");
    vCopyTextField(cCurrent.ucChannelNames[5], 12, "Sub L");
    cCurrent.ucLinkMasks[4] = 0x03;
    cCurrent.ucRoutingMode = 2;
    // These flags belong to the current settings and must not leak into the slot: the slot is
    // expected to read 0 after the first store, not 0x1F.
    cCurrent.ulRecallFlags = 0x1F;
    vSetBlock(cDevice.m_cProcObjs.m_acDelay[2], 0, VALUE_DELAY, 1200);
    // The slot's name differs from the current one on purpose, so the payload shows which of the
    // two was sent.
    vCopyTextField(cDevice.m_acPresetMemoryInfo[7].cName, 64, "Evening");

    cDevice.vStorePreset(7);
    // The second integer counts the bytes that follow it: 64 for the name, 144 for twelve channel
    // names of 12, 12 link masks and 1 routing mode make 221. With the two 4-byte integers in
    // front, the whole payload is 229 bytes.
    ByteVector vecExpected = CByteBuilder().cAddInt32(7).cAddInt32(221).vecGetBytes();
    vecExpected.insert(vecExpected.end(), cDevice.m_acPresetMemoryInfo[7].cName,
                       cDevice.m_acPresetMemoryInfo[7].cName + 64);
    const auto* pchNames = reinterpret_cast<const uint8_t*>(cCurrent.ucChannelNames);
    vecExpected.insert(vecExpected.end(), pchNames, pchNames + 144);
    vecExpected.insert(vecExpected.end(), cCurrent.ucLinkMasks, cCurrent.ucLinkMasks + 12);
    vecExpected.push_back(2);
    ASSERT_EQ(vecQueued(cDevice), (std::vector<QueuedMok>{{-1, 0, STORE_PRESET, vecExpected}}));
    EXPECT_EQ(vecExpected.size(), 229u);
    EXPECT_EQ(cDevice.m_cMessageQueue.front()->m_ulTimeout, 200u);
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[7].cName, "Evening");
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[7].ucChannelNames[5], "Sub L");
    // An empty slot gets recall flags 0; a stored one keeps its own.
    EXPECT_EQ(cDevice.m_acPresetMemoryInfo[7].ulRecallFlags, 0u);
    EXPECT_EQ(lBlockValue(cDevice.m_cPresetImages[7].m_acDelay[2], 0), 1200);
    EXPECT_EQ(cDevice.ulGetCurrentPreset(), 7u);
    // A value unlike both 0 and the current 0x1F, so that a second store which reset or copied the
    // flags would show.
    cDevice.m_acPresetMemoryInfo[7].ulRecallFlags = 0x05;
    cDevice.vStorePreset(7);
    EXPECT_EQ(cDevice.m_acPresetMemoryInfo[7].ulRecallFlags, 0x05u);
}

TEST_F(CMokDevicePresetsTest, StoringWhileBypassAllEQIsOnStoresTheBypassedBandsActiveAndTheOthersBypassed)
{
    CMokDevice& cDevice = cAddMok();
    // Input B bypassed bands 0 and 2; output 3 (channel 6) bypassed band 15.
    cDevice.m_aucBypassAllEQ[1] = 1;
    // One bit per band, bit 0 being band 0. The mask names the bands that the switch itself
    // bypassed, so 0b101 gives bands 0 and 2 back as active in the stored image, and the rest
    // count as bypassed already.
    cDevice.m_aulBypassAllEQMasks[1] = 0b101;
    cDevice.m_aucBypassAllEQ[6] = 1;
    cDevice.m_aulBypassAllEQMasks[6] = 1u << 15;
    cDevice.vStorePreset(0);
    const MokProcObjs& cStored = cDevice.m_cPresetImages[0];
    // The conditional binds more loosely than ||, so bands 0 and 2 both expect 0 and the others 1.
    for (uint32_t ulBand = 0; ulBand < MokProcObjs::INPUT_EQ_BANDS; ++ulBand)
        EXPECT_EQ(lBlockValue(cStored.m_acInputEQ[1][ulBand], FILTER_BYPASS), ulBand == 0 || ulBand == 2 ? 0 : 1)
            << ulBand;
    for (uint32_t ulBand = 0; ulBand < MokProcObjs::OUTPUT_EQ_BANDS; ++ulBand)
        EXPECT_EQ(lBlockValue(cStored.m_acOutputEQ[2][ulBand], FILTER_BYPASS), ulBand == 15 ? 0 : 1) << ulBand;
    // The current settings and the other channels are left as they were.
    EXPECT_EQ(lBlockValue(cDevice.m_cProcObjs.m_acInputEQ[1][1], FILTER_BYPASS), 0);
    EXPECT_EQ(lBlockValue(cStored.m_acInputEQ[0][1], FILTER_BYPASS), 0);
}

TEST_F(CMokDevicePresetsTest, DeletingClearsTheCurrentPresetOnlyWhenItIsTheOneDeleted)
{
    // 4 and 0x84 both mean slot 3 is current, since the high bit is a mark beside the number and
    // must be ignored in the comparison. 5 means slot 4, which has to survive the delete.
    for (const uint8_t ucCurrent : {uint8_t{4}, uint8_t{0x84}, uint8_t{5}})
    {
        CMokDevice& cDevice = cAddMok();
        cDevice.m_abPresetValid[3] = 1;
        cDevice.m_acPresetMemoryInfo[3].ulRecallFlags = 6;
        vCopyTextField(cDevice.m_acPresetMemoryInfo[3].cName, 64, "Show");
        cDevice.m_cDeviceInfo.ucCurrentPreset = ucCurrent;
        cDevice.vDeletePreset(3);
        EXPECT_EQ(vecQueued(cDevice),
                  (std::vector<QueuedMok>{{-1, 0, DELETE_PRESET, CByteBuilder().cAddInt32(3).vecGetBytes()}}));
        EXPECT_EQ(cDevice.m_abPresetValid[3], 0);
        // The default name counts from 1, so slot 3 falls back to "Preset 4".
        EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[3].cName, "Preset 4");
        EXPECT_EQ(cDevice.m_acPresetMemoryInfo[3].ulRecallFlags, 0u);
        EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, ucCurrent == 5 ? 5 : 0);
    }
}

TEST_F(CMokDevicePresetsTest, ARecallOfAStoredPresetTellsTheUnitAndAnEmptySlotSendsNothing)
{
    CMokDevice& cDevice = cAddMok();
    // Slot 9 is not marked valid yet, so this call must leave the queue empty. The same call after
    // the flag is set has to send the index and copy the slot's image into the current settings.
    cDevice.vRecallPreset(9);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    cDevice.m_abPresetValid[9] = 1;
    vSetBlock(cDevice.m_cPresetImages[9].m_acDelay[0], 0, VALUE_DELAY, 700);
    cDevice.vRecallPreset(9);
    EXPECT_EQ(vecQueued(cDevice),
              (std::vector<QueuedMok>{{-1, 0, RECALL_PRESET, CByteBuilder().cAddInt32(9).vecGetBytes()}}));
    EXPECT_EQ(lBlockValue(cDevice.m_cProcObjs.m_acDelay[0], 0), 700);
    EXPECT_EQ(cDevice.ulGetCurrentPreset(), 9u);
}

TEST_F(CMokDevicePresetsTest, EveryRecallEndsBypassAllEQ)
{
    // A switch left on would later restore the bands it bypassed before, over the recalled preset's own.
    struct Case
    {
        const char* pchName;
        void (*pfnRecall)(CMokDevice&, uint32_t);
    };
    // The lambdas capture nothing, which lets them convert to plain function pointers. Each drives
    // a different entry point with the same slot number.
    const Case acCases[] = {
        {"global preset recall", [](CMokDevice& cDevice, uint32_t ulPreset) { cDevice.vRecallPreset(ulPreset); }},
        {"the unit's own recall",
         [](CMokDevice& cDevice, uint32_t ulPreset)
         {
             // The payload is a named vector because the handler gets a raw pointer into it, which
             // must stay valid for the whole call.
             const std::vector<uint8_t> vecPayload = CByteBuilder().cAddInt32(ulPreset).vecGetBytes();
             cDevice.vHandleDeviceMessage(RECALL_PRESET, static_cast<uint32_t>(vecPayload.size()), vecPayload.data());
         }},
        {"the Presets page's recall",
         [](CMokDevice& cDevice, uint32_t ulPreset) { cDevice.vRecallPresetFromPanel(ulPreset); }},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CMokDevice& cDevice = cAddMok();
        cDevice.m_abPresetValid[4] = 1;
        cDevice.m_aucBypassAllEQ[1] = 1;
        cDevice.m_aulBypassAllEQMasks[1] = 0b11;
        // Channel 9 is an output and channel 1 an input, so both halves of the arrays have
        // something to clear.
        cDevice.m_aucBypassAllEQ[9] = 1;
        cDevice.m_aulBypassAllEQMasks[9] = 1u << 12;
        cCase.pfnRecall(cDevice, 4);
        EXPECT_EQ(cDevice.ulGetCurrentPreset(), 4u);
        // The masks are checked along with the switches, because a mask left behind would name
        // bands of the settings that the recall replaced.
        for (uint32_t ulChannel = 0; ulChannel < CMokDevice::MAX_CHANNELS; ++ulChannel)
        {
            EXPECT_EQ(cDevice.m_aucBypassAllEQ[ulChannel], 0) << ulChannel;
            EXPECT_EQ(cDevice.m_aulBypassAllEQMasks[ulChannel], 0u) << ulChannel;
        }
    }
}

TEST_F(CMokDevicePresetsTest, AResetSendsTheDefaultsWithTheOutputsMutedMatrixFirstThenFIROff)
{
    // The version that first has FIR and the one just below it, to pin the boundary from both
    // sides.
    for (const uint32_t ulFirmware : {MOK_FIRMWARE_WITH_FIR, MOK_FIRMWARE_WITH_FIR - 1})
    {
        CMokDevice& cDevice = cAddMok();
        cDevice.m_cDeviceInfo.ulFirmwareVersion = ulFirmware;
        cDevice.m_cDeviceInfo.ucCurrentPreset = 0x83;
        cDevice.m_aucBypassAllEQ[2] = 1;
        cDevice.m_cMemoryInfo.ucFIRMode = 1;
        cDevice.m_cMemoryInfo.ucFIRUsedChannels = 1;
        vSetBlock(cDevice.m_cProcObjs.m_acDelay[0], 0, VALUE_DELAY, 900);
        cDevice.vResetSettings();
        const std::vector<uint32_t> vecIDs = vecQueuedIDs(cDevice);
        // The iterators begin() + 6 below need at least six messages, so a shorter queue has to
        // stop the test here.
        ASSERT_GE(vecIDs.size(), 6u);
        EXPECT_EQ(std::vector<uint32_t>(vecIDs.begin(), vecIDs.begin() + 6),
                  (std::vector<uint32_t>{SET_PRESET_DATA_BLOCK, SET_MEMORY_INFO, SET_PRESET_DATA_BLOCK,
                                         SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK}));
        std::vector<uint32_t> vecSections;
        // Byte 4 of the payload, just past the first four bytes, holds the section number. Section
        // 2 must lead, ahead of the memory info, and 0, 1, 3 and 4 follow it.
        for (const QueuedMok& cMessage : vecQueued(cDevice))
            if (cMessage.ulID == SET_PRESET_DATA_BLOCK)
                vecSections.push_back(cMessage.vecPayload.at(4));
        EXPECT_EQ(vecSections, (std::vector<uint32_t>{2, 0, 1, 3, 4}));
        // The defaults keep no FIR: firmware that runs FIR is told to turn it off.
        EXPECT_EQ(std::vector<uint32_t>(vecIDs.begin() + 6, vecIDs.end()), ulFirmware == MOK_FIRMWARE_WITH_FIR
                                                                               ? std::vector<uint32_t>{SET_FIR_CONFIG}
                                                                               : std::vector<uint32_t>{});
        EXPECT_STREQ(cDevice.m_cMemoryInfo.cName, "Current Settings");
        EXPECT_TRUE(bOutputsMuted(cDevice.m_cProcObjs));
        EXPECT_EQ(lBlockValue(cDevice.m_cProcObjs.m_acDelay[0], 0), 0);
        // 0x83 named slot 2 as current. After a reset the settings match no slot, so the field
        // goes back to 0, high bit included.
        EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
        EXPECT_EQ(cDevice.m_aucBypassAllEQ[2], 0);
    }
}
