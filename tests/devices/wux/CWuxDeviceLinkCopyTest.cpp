/*
 * Checks what one device takes over from another, as a whole through vCopyDeviceSettings or one
 * channel at a time through vCopyChannelSettings, and which link flags a control edit gets. The
 * copy tests fill a source, copy into a newly added device, then compare the target's stored
 * values and the message IDs waiting in its queue. A gain, delay or coefficient that reads zero
 * afterwards was left out, because the source sets the compared ones to other values. Channel
 * numbers run over both kinds: inputs from 0, outputs from 8.
 */
#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "core/CLink.h"

#include <algorithm>
#include <cstring>

namespace
{
class CWuxDeviceLinkCopyTest : public CWuxDeviceFixture
{
protected:
    // A source whose input 2 has gain -600 and delay 300, and whose output 1 has gain -200, a FIR coefficient,
    // an output name and FIR mode 1.
    CWuxDevice& cSource()
    {
        CWuxDevice& cDevice = cAddWux();
        vSetBlockValue(cDevice.m_cProcObjs.m_acInputs[2].m_cGain, 0, VALUE_GAIN, -600);
        vSetBlockValue(cDevice.m_cProcObjs.m_acInputs[2].m_cDelay, 0, VALUE_DELAY, 300);
        WuxOutputProcObjs& cOutput = cDevice.m_cProcObjs.m_acOutputs[1];
        vSetBlockValue(cOutput.m_cGain, 0, VALUE_GAIN, -200);
        cOutput.m_alFIRCoefficients[0] = 77;
        cOutput.m_strChannelName = "Horn.fir";
        cDevice.m_cMemoryInfo.ucFIRMode = 1;
        // Bit 1 stands for output 1, the output that got the coefficient and the name above.
        cDevice.m_cMemoryInfo.ucFIROutputMask = 0x02;
        std::strcpy(cDevice.m_cMemoryInfo.ucName, "Source");
        return cDevice;
    }
};
} // namespace

// The category bit means "leave out" only together with OPTION_LINK_ALL_EXCEPT; in the other two
// rows the input gain is copied although its bit is set. The delay arrives as 300 in each row, so
// leaving out the gains does not take the delay with it.
TEST_F(CWuxDeviceLinkCopyTest, LinkAllExceptLeavesOutTheTickedCategoriesOnly)
{
    struct Case
    {
        const char* pchName;
        uint32_t ulFlags;
        int32_t lInputGain, lInputDelay;
    };
    const Case acCases[] = {
        {"link all", CLink::OPTION_LINK_ALL | CLink::OPTION_INPUT_GAINS, -600, 300},
        {"all but the input gains", CLink::OPTION_LINK_ALL_EXCEPT | CLink::OPTION_INPUT_GAINS, 0, 300},
        {"a category without its mode", CLink::OPTION_INPUT_GAINS, -600, 300},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        // A new pair for each row keeps values copied by an earlier row from satisfying a later
        // one.
        CWuxDevice& cFrom = cSource();
        CWuxDevice& cTo = cAddWux();
        cTo.vCopyDeviceSettings(&cFrom, cCase.ulFlags);
        EXPECT_EQ(lBlockValue(cTo.m_cProcObjs.m_acInputs[2].m_cGain, 0), cCase.lInputGain);
        EXPECT_EQ(lBlockValue(cTo.m_cProcObjs.m_acInputs[2].m_cDelay, 0), cCase.lInputDelay);
    }
}

TEST_F(CWuxDeviceLinkCopyTest, ADeviceCopyKeepsItsOwnRateRoutingModulesAndLimits)
{
    CWuxDevice& cFrom = cSource();
    CWuxDevice& cTo = cAddWux();
    // These are set before the copy so that a kept value can be told from an overwritten one. The
    // current preset is the exception: it goes from 4 to 0.
    cTo.m_cMemoryInfo.ulSampleRate = 48000;
    cTo.m_cMemoryInfo.ucRoutingMode = 3;
    cTo.m_cMemoryInfo.ucModuleOrder[0] = 7;
    cTo.m_cDeviceInfo.ucCurrentPreset = 4;
    // This device's output 1 may not rise above -300.
    cTo.m_acOutputLimits[1].m_cLevel = {-1000, -300, 0};
    cTo.vCopyDeviceSettings(&cFrom, CLink::OPTION_LINK_ALL_EXCEPT | CLink::OPTION_OUTPUT_EQ);
    EXPECT_EQ(std::string(cTo.m_cMemoryInfo.ucName), "Source");
    EXPECT_EQ(cTo.m_cMemoryInfo.ulSampleRate, 48000u);
    EXPECT_EQ(cTo.m_cMemoryInfo.ucRoutingMode, 3);
    EXPECT_EQ(cTo.m_cMemoryInfo.ucModuleOrder[0], 7);
    EXPECT_EQ(cTo.m_cDeviceInfo.ucCurrentPreset, 0);
    // Output EQ left out: the coefficients and the name stay this device's, the FIR mode is the source's.
    EXPECT_EQ(cTo.m_cProcObjs.m_acOutputs[1].m_alFIRCoefficients[0], 0);
    EXPECT_EQ(cTo.m_cProcObjs.m_acOutputs[1].m_strChannelName.strGetString(), "");
    EXPECT_EQ(cTo.m_cMemoryInfo.ucFIRMode, 1);
    // The copied gain of -2 dB is bound to this device's limits and held within them.
    EXPECT_EQ(lBlockValue(cTo.m_cProcObjs.m_acOutputs[1].m_cGain, 0), -300);
    // The source's -200 lies above the ceiling of -300, so the copy already lowered it. A later
    // write of 500 that also ends at -300 shows that the block goes on obeying this device's
    // limits after the copy.
    vSetBlockValue(cTo.m_cProcObjs.m_acOutputs[1].m_cGain, 0, VALUE_GAIN, 500);
    EXPECT_EQ(lBlockValue(cTo.m_cProcObjs.m_acOutputs[1].m_cGain, 0), -300);
    // The memory information, 16 channels, 8 output limits and 8 modules, then the FIR configuration.
    const std::vector<uint32_t> vecIDs = vecQueuedIDs(cTo);
    // 1 + 16 + 8 + 8 = 33. It is a lower bound because the FIR messages are not counted here.
    ASSERT_GE(vecIDs.size(), 33u);
    EXPECT_EQ(vecIDs[0], 125u);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), CWuxDevice::MSG_SET_CHANNEL_DATA), 16);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), CWuxDevice::MSG_SET_CHANNEL_LIMITS), 8);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), CWuxDevice::MSG_SET_MODULE_INFO), 8);
}

TEST_F(CWuxDeviceLinkCopyTest, AChannelCopyTakesOneChannelOfTheSameKind)
{
    CWuxDevice& cFrom = cSource();
    CWuxDevice& cTo = cAddWux();
    cTo.vCopyChannelSettings(&cFrom, 2, 5, CLink::OPTION_LINK_ALL);
    EXPECT_EQ(lBlockValue(cTo.m_cProcObjs.m_acInputs[5].m_cGain, 0), -600);
    EXPECT_EQ(vecQueuedIDs(cTo), std::vector<uint32_t>{CWuxDevice::MSG_SET_CHANNEL_DATA});
    // The record names channel 5.
    EXPECT_EQ(cTo.m_cMessageQueue[0]->pchGetPayload()[0], 5);

    {
        // The queue is emptied with the device's mutex held, so the next comparison sees only what
        // the output copy adds.
        CDeviceLock cLock(cTo.m_cMutex);
        cTo.vClearMessageQueue();
    }
    // Channels 9 and 12 are outputs 1 and 4 (9 - 8 and 12 - 8). An output copy queues the
    // channel's limits as well, which the input copy above did not.
    cTo.vCopyChannelSettings(&cFrom, 9, 12, CLink::OPTION_LINK_ALL);
    EXPECT_EQ(lBlockValue(cTo.m_cProcObjs.m_acOutputs[4].m_cGain, 0), -200);
    // A channel copy leaves the FIR coefficients behind.
    EXPECT_EQ(cTo.m_cProcObjs.m_acOutputs[4].m_alFIRCoefficients[0], 0);
    EXPECT_EQ(vecQueuedIDs(cTo),
              (std::vector<uint32_t>{CWuxDevice::MSG_SET_CHANNEL_DATA, CWuxDevice::MSG_SET_CHANNEL_LIMITS}));

    // An input into an output is no copy.
    const ByteVector vecBefore = vecStored(cTo);
    // Channel 2 is an input and channel 12 an output, so the call must leave the target alone.
    // Comparing the whole vecStored result catches a change in any setting it covers, not just in
    // the gain.
    cTo.vCopyChannelSettings(&cFrom, 2, 12, CLink::OPTION_LINK_ALL);
    EXPECT_EQ(vecStored(cTo), vecBefore);
}

TEST_F(CWuxDeviceLinkCopyTest, ChannelEditsGoToLinkedDevicesAndTheUnitsOwnCommandsWarnAndStay)
{
    CWuxDevice& cDevice = cAddWux();
    struct Case
    {
        int32_t lChannel, lCode;
        uint32_t ulFlags;
    };
    // The code decides along with the channel: codes 35 and 34 on channel -1 get the same flag as
    // the edit on channel 3. The values are compared whole, and 10 is 8 + 2, so those rows carry
    // the bit of the rows with 2 and one more.
    for (const Case& cCase : {Case{3, 0, 1}, Case{-1, 35, 1}, Case{-1, 34, 1}, Case{-1, 37, 2}, Case{-1, 14, 10},
                              Case{-1, 25, 10}, Case{-1, 32, 10}, Case{-1, 36, 10}, Case{-1, 17, 2}, Case{-1, 33, 2}})
        EXPECT_EQ(cDevice.ulGetLinkFlags(CControlMessage(CControlBinding(1, cCase.lChannel, 0, cCase.lCode, 0, 0))),
                  cCase.ulFlags)
            << cCase.lChannel << " " << cCase.lCode;
}
