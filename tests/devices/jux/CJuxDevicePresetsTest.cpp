/*
 * Checks what recalling, storing, deleting and resetting presets do to a Jux device's local state
 * and to its message queue. Each device keeps its live settings, one image and one memory record
 * per preset, and a flag that tells whether the preset is stored; the tests fill these directly,
 * call the operation and compare them with the bytes queued for the unit. A recall copies from
 * image to live settings and a store copies back, so the state of bypass-all has to be settled in
 * between. The last test looks only at the link flags reported for single parameters.
 */
#include "JuxDeviceFixture.h"
#include "devices/CommsMessageIDs.h"
#include "devices/MemoryInfoFixture.h"

#include <cstring>

namespace
{
class CJuxDevicePresetsTest : public CJuxDeviceFixture
{
protected:
    void SetUp() override { m_pcDevice = &cAddJux(); }

    // Names a parameter without a channel or object, because it goes straight to one processing
    // block. Parameter 0 is treated as a gain and uses m_lValue2; the others are flags in
    // m_lValue, and lRead follows the same split.
    static CControlMessage cParameter(int32_t lParameter, int32_t lValue = 0)
    {
        CControlMessage cMessage;
        cMessage.m_lParameter = lParameter;
        cMessage.m_lValueKind = lParameter == 0 ? VALUE_GAIN : VALUE_FLAG;
        (lParameter == 0 ? cMessage.m_lValue2 : cMessage.m_lValue) = lValue;
        return cMessage;
    }

    static int32_t lRead(const CProcObj& cBlock, int32_t lParameter)
    {
        const CControlMessage cValue = cBlock.cGetParameter(cParameter(lParameter));
        return lParameter == 0 ? cValue.m_lValue2 : cValue.m_lValue;
    }

    CJuxDevice* m_pcDevice = nullptr;
};

} // namespace

TEST_F(CJuxDevicePresetsTest, ARecallTakesWhatItsFlagsAllowAndMutesTheOutputsUnlessBitZeroIsSet)
{
    struct Case
    {
        // Bit 0 leaves the outputs unmuted, bit 1 keeps the inputs out of the recall, bit 2 the
        // matrix and bit 3 the outputs. A part left out stays at its default: with flags 2, input
        // 0 keeps gain 0 and the name "Input 1", while the crosspoint still becomes -900.
        uint32_t ulFlags;
        int32_t lInputGain;
        int32_t lCrosspoint;
        int32_t lOutputGain;
        int32_t lOutputMute;
        const char* pchInputName;
        const char* pchOutputName;
    };
    for (const Case& cCase : {Case{0, -300, -900, -600, 1, "Mic", "Left"}, Case{1, -300, -900, -600, 0, "Mic", "Left"},
                              Case{2, 0, -900, -600, 1, "Input 1", "Left"}, Case{4, -300, 0, -600, 1, "Mic", "Left"},
                              Case{8, -300, -900, 0, 1, "Mic", "Output 1"}})
    {
        SCOPED_TRACE(cCase.ulFlags);
        CJuxDevice& cDevice = cAddJux();
        JuxProcObjs& cPreset = cDevice.m_cPresetImages[3];
        cPreset.m_acChannelGain[0].pcSetParameter(cParameter(0, -300), false);
        cPreset.m_acMatrixGain[0][0].pcSetParameter(cParameter(0, -900), false);
        cPreset.m_acChannelGain[8].pcSetParameter(cParameter(0, -600), false);
        vSetText(cDevice.m_cPresetMemoryInfo[3].ucChannelNames[0], "Mic");
        vSetText(cDevice.m_cPresetMemoryInfo[3].ucChannelNames[8], "Left");
        cDevice.m_cPresetMemoryInfo[3].ulRecallFlags = cCase.ulFlags;
        cDevice.vApplyPresetRecall(3);
        // The preset is not marked as stored yet, so applying it must not make it the current one.
        EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
        cDevice.m_bPresetPresent[3] = 1;
        cDevice.vClearMessageQueue();
        cDevice.vRecallPreset(3);
        // One recall message is enough: the values are copied locally, and no message per
        // parameter may follow.
        EXPECT_EQ(vecQueued(cDevice), (std::vector<ByteVector>{vecRequest(RECALL_PRESET, 3)}));
        EXPECT_EQ(cDevice.ulGetCurrentPreset(), 3u);
        const JuxProcObjs& cCurrent = cDevice.m_cProcObjs;
        EXPECT_EQ(lRead(cCurrent.m_acChannelGain[0], 0), cCase.lInputGain);
        EXPECT_EQ(lRead(cCurrent.m_acMatrixGain[0][0], 0), cCase.lCrosspoint);
        EXPECT_EQ(lRead(cCurrent.m_acChannelGain[8], 0), cCase.lOutputGain);
        // Channel 15 is an output that the preset image never touched, so a mute here comes from
        // the recall itself.
        EXPECT_EQ(lRead(cCurrent.m_acChannelGain[15], 1), cCase.lOutputMute);
        EXPECT_EQ(strText(cDevice.m_cMemoryInfo.ucChannelNames[0], 12), cCase.pchInputName);
        EXPECT_EQ(strText(cDevice.m_cMemoryInfo.ucChannelNames[8], 12), cCase.pchOutputName);
    }
}

TEST_F(CJuxDevicePresetsTest, AStoreSendsTheRecordAndKeepsThePresetsNameAndOptions)
{
    vSetText(m_pcDevice->m_cPresetMemoryInfo[7].ucName, "Sermon");
    m_pcDevice->m_cPresetMemoryInfo[7].ulRecallFlags = 9;
    m_pcDevice->m_bPresetPresent[7] = 1;
    vSetText(m_pcDevice->m_cMemoryInfo.ucChannelNames[2], "Choir");
    m_pcDevice->m_cMemoryInfo.ucRoutingMode = 4;
    // Input 1's bypass-all is on and had switched band 2 only: the stored copy holds band 2 open, the rest bypassed.
    m_pcDevice->m_bEQBypassAll[1] = 1;
    m_pcDevice->m_ulEQBypassSaved[1] = 1u << 2;
    m_pcDevice->vClearMessageQueue();
    m_pcDevice->vStorePreset(7);
    CByteBuilder cRecord;
    // The length 305 is the preset name of 64, 16 channel names of 12 (192), three sets of 16 link
    // masks (48) and one byte for the routing mode.
    cRecord.cAddInt32(7).cAddInt32(305).cAddBytes(vecTextField("Sermon", 64));
    for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        cRecord.cAddBytes(ByteVector(m_pcDevice->m_cMemoryInfo.ucChannelNames[ulChannel],
                                     m_pcDevice->m_cMemoryInfo.ucChannelNames[ulChannel] + 12));
    // With no links set, each channel's mask holds just its own bit within its kind, so channel 10
    // has 1 << 2 = 4.
    for (uint32_t ulMask = 0; ulMask < 3; ++ulMask)
        for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
            cRecord.cAddByte(static_cast<uint8_t>(1u << (ulChannel % 8)));
    cRecord.cAddByte(4);
    ASSERT_EQ(m_pcDevice->m_cMessageQueue.size(), 1u);
    EXPECT_EQ(vecQueued(*m_pcDevice)[0], vecRecord(-1, 0, STORE_PRESET, cRecord));
    EXPECT_EQ(m_pcDevice->m_cMessageQueue.front()->m_ulTimeout, 300u);
    EXPECT_EQ(strText(m_pcDevice->m_cPresetMemoryInfo[7].ucName, 64), "Sermon");
    EXPECT_EQ(strText(m_pcDevice->m_cPresetMemoryInfo[7].ucChannelNames[2], 12), "Choir");
    EXPECT_EQ(m_pcDevice->m_cPresetMemoryInfo[7].ulRecallFlags, 9u);
    EXPECT_EQ(m_pcDevice->ulGetCurrentPreset(), 7u);
    const JuxProcObjs& cStored = m_pcDevice->m_cPresetImages[7];
    // The stored bypasses come from the saved mask. Only bit 2 is set, so band 2 is stored as 0
    // and the other seven as 1, although the test never set a live band.
    for (uint32_t ulBand = 0; ulBand < 8; ++ulBand)
        EXPECT_EQ(lRead(cStored.m_acInputEQ[1][ulBand], 5), ulBand == 2 ? 0 : 1) << ulBand;
    // A preset stored for the first time starts without recall options.
    m_pcDevice->m_cPresetMemoryInfo[8].ulRecallFlags = 3;
    m_pcDevice->vStorePreset(8);
    EXPECT_EQ(m_pcDevice->m_cPresetMemoryInfo[8].ulRecallFlags, 0u);

    // A recall the unit reports ends bypass-all: storing again keeps the recalled bands as they are.
    m_pcDevice->m_bEQBypassAll[1] = 1;
    // A different band from before, so that leftover bypass state would show: the next store would
    // then open band 5 instead of band 2.
    m_pcDevice->m_ulEQBypassSaved[1] = 1u << 5;
    // The preset number as a four-byte word, lowest byte first, so this reports preset 7.
    const uint8_t aucRecall[4] = {7, 0, 0, 0};
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        m_pcDevice->vHandleDeviceMessage(RECALL_PRESET, sizeof(aucRecall), aucRecall);
    }
    EXPECT_EQ(m_pcDevice->m_bEQBypassAll[1], 0);
    EXPECT_EQ(m_pcDevice->m_ulEQBypassSaved[1], 0u);
    m_pcDevice->vStorePreset(9);
    for (uint32_t ulBand = 0; ulBand < 8; ++ulBand)
        EXPECT_EQ(lRead(m_pcDevice->m_cPresetImages[9].m_acInputEQ[1][ulBand], 5),
                  lRead(cStored.m_acInputEQ[1][ulBand], 5))
            << ulBand;
}

TEST_F(CJuxDevicePresetsTest, ADeleteAndAResetLeaveNoCurrentPreset)
{
    m_pcDevice->m_bPresetPresent[4] = 1;
    vSetText(m_pcDevice->m_cPresetMemoryInfo[4].ucName, "Gig");
    // Stored as the index plus one, so 5 makes preset 4 the current one, the same preset that is
    // deleted below.
    m_pcDevice->m_cDeviceInfo.ucCurrentPreset = 5;
    m_pcDevice->m_ulSelectedPreset = 4;
    m_pcDevice->vClearMessageQueue();
    m_pcDevice->vDeletePreset(m_pcDevice->m_ulSelectedPreset);
    EXPECT_EQ(vecQueued(*m_pcDevice), (std::vector<ByteVector>{vecRequest(DELETE_PRESET, 4)}));
    EXPECT_EQ(m_pcDevice->m_bPresetPresent[4], 0);
    // Deleting puts back the default name, which counts from one: index 4 becomes "Preset 5".
    EXPECT_EQ(strText(m_pcDevice->m_cPresetMemoryInfo[4].ucName, 64), "Preset 5");
    EXPECT_EQ(m_pcDevice->ulGetCurrentPreset(), CDevice::NO_PRESET);

    m_pcDevice->m_cProcObjs.m_acChannelGain[1].pcSetParameter(cParameter(0, -1200), false);
    m_pcDevice->m_cDeviceInfo.ucCurrentPreset = 2;
    m_pcDevice->vClearMessageQueue();
    m_pcDevice->vResetSettings();
    EXPECT_EQ(lRead(m_pcDevice->m_cProcObjs.m_acChannelGain[1], 0), 0);
    // A reset leaves the outputs, channels 8 to 15, muted and the inputs open.
    for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        EXPECT_EQ(lRead(m_pcDevice->m_cProcObjs.m_acChannelGain[ulChannel], 1), ulChannel >= 8 ? 1 : 0);
    EXPECT_EQ(vecQueued(*m_pcDevice), vecSet(*m_pcDevice, 0));
    EXPECT_EQ(m_pcDevice->ulGetCurrentPreset(), CDevice::NO_PRESET);
}

TEST_F(CJuxDevicePresetsTest, ChannelEditsFollowLinksAndDeviceCommandsAreKeptOrRefused)
{
    struct Case
    {
        int32_t lChannel;
        int32_t lCode;
        uint32_t ulFlags;
    };
    // The channel alone does not decide the flags: codes 34 and 35 are sent to the device, with
    // channel -1, and still expect the same 1 as the edit on channel 3.
    for (const Case& cCase : {Case{3, 0, 1}, Case{-1, 12, 2}, Case{-1, 13, 10}, Case{-1, 17, 2}, Case{-1, 33, 2},
                              Case{-1, 34, 1}, Case{-1, 35, 1}, Case{-1, 36, 10}, Case{-1, 42, 10}, Case{-1, 43, 2}})
    {
        CControlMessage cMessage;
        cMessage.m_lChannel = cCase.lChannel;
        cMessage.m_lParameter = cCase.lCode;
        EXPECT_EQ(m_pcDevice->ulGetLinkFlags(cMessage), cCase.ulFlags) << cCase.lCode;
    }
}
