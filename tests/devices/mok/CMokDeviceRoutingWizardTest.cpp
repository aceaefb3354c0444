/*
 * Checks what applying a routing wizard mode and renaming the channels do to a device's settings
 * and message queue. The tests read most results back through the device's query path instead of
 * its raw blocks, using channels 0 to 3 for inputs and 4 to 11 for outputs. Crossover values, link
 * masks, matrix crosspoints and output mutes are compared after one apply, and the order of the
 * queued sections is checked too. The naming test sets the routing mode by hand, because the names
 * are derived from that field.
 */
#include "devices/CommsMessageIDs.h"
#include "devices/mok/MokDeviceFixture.h"

namespace
{
class CMokDeviceRoutingWizardTest : public CMokDeviceFixture
{
protected:
    int32_t lValue(CMokDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex = 0,
                   int32_t lSubIndex = 0)
    {
        return lValueOf(cDevice, cQuery(cDevice, lChannel, lObject, lParameter, lIndex, lSubIndex));
    }
    // Parameter 1 of a crosspoint is its mute and parameter 0 its level. The output picks the
    // channel, the device's own ID is the index and the input is the sub-index.
    bool bCrosspointMuted(CMokDevice& cDevice, uint32_t ulOutput, uint32_t ulInput)
    {
        return lValue(cDevice, static_cast<int32_t>(4 + ulOutput), CMokDevice::OBJECT_MATRIX, 1,
                      static_cast<int32_t>(cDevice.m_ulDeviceID), static_cast<int32_t>(ulInput)) != 0;
    }
    std::vector<std::string> vecNames(const CMokDevice& cDevice)
    {
        std::vector<std::string> vecTexts;
        // Building a string from each name stops at its terminator, so bytes left behind it don't
        // affect the comparison.
        for (const auto& acName : cDevice.m_cMemoryInfo.ucChannelNames)
            vecTexts.emplace_back(acName);
        return vecTexts;
    }
};
} // namespace

TEST_F(CMokDeviceRoutingWizardTest, AFourWayPairCrossoverReachesTheLinkedOutputsAndTheMatrixRoutesTheMode)
{
    CMokDevice& cDevice = cAddMok();
    // Bits count within the inputs or within the outputs, not across both. Each input is linked to
    // itself alone, while 0b01010101 joins outputs 0, 2, 4 and 6 and 0b10101010 joins 1, 3, 5 and
    // 7.
    std::array<uint8_t, 16> aucLinks{0b0001, 0b0010, 0b0100, 0b1000};
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
        aucLinks[4 + ulOutput] = ulOutput % 2 == 0 ? 0b01010101 : 0b10101010;
    XoverInfo cXover;
    // Entry 1 is the point where the two halves of a pair meet: the same frequency must come back
    // as the low pass of the even outputs and the high pass of the odd ones.
    cXover.ulFreqs[1] = 120000;
    cXover.ulXoverTypes[1] = 108;
    cXover.ulDelays[1] = 250;
    cXover.lGains[0] = -300;
    cDevice.vApplyRoutingWizardSettings(4, aucLinks, cXover, true, false);

    EXPECT_EQ(cDevice.m_cMemoryInfo.ucRoutingMode, 4);
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucLinkMasks[9], 0b10101010);
    for (const uint32_t ulOutput : {0u, 2u, 4u, 6u})
    {
        SCOPED_TRACE(ulOutput);
        const auto lChannel = static_cast<int32_t>(4 + ulOutput);
        EXPECT_EQ(lValue(cDevice, lChannel, CMokDevice::OBJECT_FILTER, 2, CMokDevice::FILTER_LOW_PASS), 120000);
        // The type is not stored as given: 108 from the wizard reads back as 208 on the low pass.
        EXPECT_EQ(lValue(cDevice, lChannel, CMokDevice::OBJECT_FILTER, 4, CMokDevice::FILTER_LOW_PASS), 208);
        EXPECT_EQ(lValue(cDevice, lChannel, CMokDevice::OBJECT_GAIN, 0), -300);
    }
    for (const uint32_t ulOutput : {1u, 3u, 5u, 7u})
        EXPECT_EQ(lValue(cDevice, static_cast<int32_t>(4 + ulOutput), CMokDevice::OBJECT_FILTER, 2,
                         CMokDevice::FILTER_HIGH_PASS),
                  120000);
    // Input n feeds outputs 2n and 2n + 1 and is muted elsewhere. Output 5, for example, is open
    // to input 2 alone, as 5 / 2 is 2.
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
        for (uint32_t ulInput = 0; ulInput < 4; ++ulInput)
            EXPECT_EQ(bCrosspointMuted(cDevice, ulOutput, ulInput), ulInput != ulOutput / 2) << ulOutput << ulInput;
    std::vector<uint32_t> vecSections;
    for (const QueuedMok& cQueued : vecQueued(cDevice))
        if (cQueued.ulID == SET_PRESET_DATA_BLOCK)
            vecSections.push_back(cQueued.vecPayload.at(4));
    // Section 2 comes last here, after the channel sections, whereas a settings reset sends it
    // first.
    EXPECT_EQ(vecSections, (std::vector<uint32_t>{0, 1, 3, 4, 2}));
}

TEST_F(CMokDeviceRoutingWizardTest, TheFreeModesLeaveTheMutesAndEveryApplyMutesTheOutputsAtOnce)
{
    const struct
    {
        uint32_t ulMode;
        bool bLevelsZero;
        CMokDevice* pcDevice;
    } acCases[] = {{0, false, &cAddMok()}, {1, true, &cAddMok()}};
    // A level other than 0 on one crosspoint tells the two modes apart: mode 0 must keep -1200 and
    // mode 1 must bring it back to 0.
    for (const auto& cCase : acCases)
        vDispatch(cEdit(*cCase.pcDevice, 5, CMokDevice::OBJECT_MATRIX, 0, 0, 2, VALUE_GAIN, -1200), false);
    // Both devices had the same setup, so the first one's mute serves as the reference for both.
    const bool bMutedBefore = bCrosspointMuted(*acCases[0].pcDevice, 1, 1);
    vGoOnline();
    for (const auto& cCase : acCases)
    {
        CMokDevice& cDevice = *cCase.pcDevice;
        cDevice.vApplyRoutingWizardSettings(cCase.ulMode, {}, XoverInfo(), false, false);
        EXPECT_EQ(lValue(cDevice, 5, CMokDevice::OBJECT_MATRIX, 0, 0, 2), cCase.bLevelsZero ? 0 : -1200)
            << cCase.ulMode;
        EXPECT_EQ(bCrosspointMuted(cDevice, 1, 1), bMutedBefore) << cCase.ulMode;
        uint32_t ulMutes = 0;
        {
            // The queue is walked under the device's mutex so that it can't change during the
            // loop. The inner block releases the lock before the reads below.
            CDeviceLock cLock(cDevice.m_cMutex);
            // Counts gain messages on output channels whatever parameter they carry, so an extra
            // gain message would push the total past the expected one per output.
            for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
                ulMutes += pcMessage->m_lChannel >= 4 && pcMessage->m_ulBlock == CMokDevice::OBJECT_GAIN ? 1 : 0;
        }
        EXPECT_EQ(ulMutes, 8u) << cCase.ulMode;
        for (int32_t lChannel = 4; lChannel < 12; ++lChannel)
            EXPECT_EQ(lValue(cDevice, lChannel, CMokDevice::OBJECT_GAIN, 1), 1) << cCase.ulMode << lChannel;
    }
}

TEST_F(CMokDeviceRoutingWizardTest, AutoNamingFollowsTheRoutingMode)
{
    // Names are listed by channel, four inputs and then eight outputs. Mode 2 uses one input and
    // every output, while mode 7 leaves the last two outputs unused.
    const struct
    {
        uint32_t ulType;
        uint8_t ucMode;
        std::vector<std::string> vecNames;
    } acCases[] = {
        {MOK_KOB,
         2,
         {"Input A", "Unused", "Unused", "Unused", "Output 1", "Output 2", "Output 3", "Output 4", "Output 5",
          "Output 6", "Output 7", "Output 8"}},
        {MOK_KOB,
         7,
         {"In Left", "In Right", "Aux In 1", "Aux In 2", "Left LF", "Left HF", "Right LF", "Right HF", "Aux Out 1",
          "Aux Out 2", "Unused", "Unused"}},
    };
    for (const auto& cCase : acCases)
    {
        CMokDevice& cDevice = cAddMok(cCase.ulType);
        cDevice.m_cMemoryInfo.ucRoutingMode = cCase.ucMode;
        cDevice.vAutoRenameChannels();
        EXPECT_EQ(vecNames(cDevice), cCase.vecNames) << int(cCase.ucMode);
        // The names travel together in one header message, not one message per channel.
        EXPECT_EQ(vecQueuedIDs(cDevice), std::vector<uint32_t>{SET_MEMORY_INFO});
    }
    CMokDevice& cUnknown = cAddMok();
    // Mode 8 has no set of names, so the rename must leave the existing ones alone.
    cUnknown.m_cMemoryInfo.ucRoutingMode = 8;
    const std::vector<std::string> vecBefore = vecNames(cUnknown);
    cUnknown.vAutoRenameChannels();
    EXPECT_EQ(vecNames(cUnknown), vecBefore);
}
