/*
 * Loads module data into a device's outputs and checks the refusal of linked selections, the
 * question before the load, and the values, names, locks and messages that result. A selection
 * holds one entry per module channel: the output it goes to, counted from 0, or -1 to leave it
 * out. Device channels count the four inputs first, so output 0 of a selection is channel 4 in the
 * queries.
 */
#include "devices/CommsMessageIDs.h"
#include "devices/ModuleDataFixture.h"
#include "devices/mok/MokDeviceFixture.h"

namespace
{
class CMokDeviceModulesTest : public CMokDeviceFixture
{
protected:
    int32_t lGain(CMokDevice& cDevice, uint32_t ulChannel)
    {
        return lValueOf(cDevice, cQuery(cDevice, static_cast<int32_t>(ulChannel), CMokDevice::OBJECT_GAIN, 0));
    }
};
} // namespace

TEST_F(CMokDeviceModulesTest, LinkedSelectionsAreRefusedAndTheQuestionListsEveryOutputTheLoadReaches)
{
    CMokDevice& cDevice = cAddMok();
    // Channels 4 and 6 are outputs 1 and 3. Their mask counts outputs, so bits 0 and 2 join them.
    cDevice.m_cMemoryInfo.ucLinkMasks[4] = cDevice.m_cMemoryInfo.ucLinkMasks[6] = 0b101;
    EXPECT_FALSE(cDevice.bAreChannelsUnlinked(alSelect({0, 2})));
    EXPECT_FALSE(cDevice.bConfirmModuleLoad(alSelect({2, 0})));
    // The two refusals together raise a single alert.
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative,
              "Cannot load module as 2 or more of the selected channels are linked together.\n");

    EXPECT_TRUE(cDevice.bAreChannelsUnlinked(alSelect({0, 1})));
    // The selection {1, -1, 0} reaches outputs 2 and 1. Output 3 is listed because it is linked to
    // output 1, and the list runs in output order, not in selection order.
    const std::string strQuestion = "Loading this module will overwrite any changes made to the following output "
                                    "channels:\nChannel 1\nChannel 2\nChannel 3\n";
    for (const uint32_t ulButton : {FIRST_BUTTON, FIRST_BUTTON + 1})
    {
        m_cServices.cWindow().vAnswerQuestion(strQuestion, ulButton);
        EXPECT_EQ(cDevice.bConfirmModuleLoad(alSelect({1, -1, 0})), ulButton == FIRST_BUTTON);
    }
}

TEST_F(CMokDeviceModulesTest, AModuleLoadsIntoTheOutputsWithItsLocksNamesAndFIRAndTheLinkedOutputsFollow)
{
    CMokDevice& cDevice = cAddMok();
    cDevice.m_cDeviceInfo.ulFirmwareVersion = MOK_FIRMWARE_WITH_FIR;
    cDevice.m_cMemoryInfo.ucLinkMasks[4] = cDevice.m_cMemoryInfo.ucLinkMasks[6] = 0b101;
    const ByteVector vecData = vecModule({{.strName = "Low Frequency Horn 20ch",
                                           .lGain = -600,
                                           .ulGainLock = 0x20,
                                           .ulHighPassLock = 0x40,
                                           .lFIRMark = 7},
                                          {.strName = "High", .lGain = -300, .lFIRMark = 0}});
    // The -1 leaves the module's second channel out, so "High" goes nowhere.
    cDevice.vLoadModule(vecData.data(), static_cast<uint32_t>(vecData.size()), alSelect({0, -1}), false);
    for (const uint32_t ulChannel : {4u, 6u})
    {
        SCOPED_TRACE(ulChannel);
        EXPECT_EQ(lGain(cDevice, ulChannel), -600);
        // The name is cut to 11 characters, leaving room for a terminator in its 12 bytes.
        EXPECT_STREQ(cDevice.m_cMemoryInfo.ucChannelNames[ulChannel], "Low Frequen");
        // Lock values are translated, not copied: 0x20 on the gain becomes 0x02, and 0x40 on the
        // high-pass becomes 0x80.
        EXPECT_EQ(cDevice.m_cProcObjs.m_acChannelGain[ulChannel].ucGetLockByte(), 0x02);
    }
    EXPECT_EQ(cDevice.m_cProcObjs.m_acHighPass[0].ucGetLockByte(), 0x80);
    EXPECT_EQ(cDevice.m_cProcObjs.m_acLowPass[0].ucGetLockByte(), 0);
    EXPECT_EQ(cDevice.m_cProcObjs.m_alFIRCoefficients[0][5], 12);
    // The FIR data is not copied along a link: output 3 keeps its own coefficients.
    EXPECT_EQ(cDevice.m_cProcObjs.m_alFIRCoefficients[2][5], 0);
    // Output 2 is neither selected nor linked, so it keeps its level.
    EXPECT_EQ(lGain(cDevice, 5), 0);
    EXPECT_EQ(vecQueuedIDs(cDevice),
              (std::vector<uint32_t>{SET_MEMORY_INFO, SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK,
                                     SET_PRESET_DATA_BLOCK, SET_FIR_CONFIG}));

    // A module cut short, or one channel sent to an output the device does not have, loads nothing.
    CMokDevice& cOther = cAddMok();
    const ByteVector vecBefore = vecSettings(cOther);
    for (const size_t ulSize : {size_t{0}, size_t{7}, vecData.size() - 1})
        cOther.vLoadModule(vecData.data(), static_cast<uint32_t>(ulSize), alSelect({0, 1}), false);
    // Outputs run from 0 to 7. The 8 refuses the whole load, including the valid first entry.
    cOther.vLoadModule(vecData.data(), static_cast<uint32_t>(vecData.size()), alSelect({0, 8}), false);
    EXPECT_EQ(vecSettings(cOther), vecBefore);
    EXPECT_TRUE(cOther.m_cMessageQueue.empty());
}

TEST_F(CMokDeviceModulesTest, AModulesValuesOutOfRangeAreHeldAsTheyLoad)
{
    struct Case
    {
        const char* pchName;
        ModuleChannel cChannel;
        int32_t lGain;
        int32_t lDelay;
    };
    // Out-of-range values are brought to the nearest limit instead of failing the load: 4000
    // becomes 1500, and -20000 becomes -10000.
    const std::vector<Case> acCases = {
        {"gain too high", {.strName = "Loud", .lGain = 4000}, 1500, 0},
        {"gain too low", {.strName = "Quiet", .lGain = -20000}, -10000, 0},
        {"delay too long", {.strName = "Far", .ulDelay = 0x7FFFFFFF}, 0, 1300000},
    };
    for (const Case& cCase : acCases)
    {
        CMokDevice& cDevice = cAddMok();
        const ByteVector vecData = vecModule({cCase.cChannel});
        cDevice.vLoadModule(vecData.data(), static_cast<uint32_t>(vecData.size()), alSelect({3}), false);
        EXPECT_EQ(lGain(cDevice, 7), cCase.lGain) << cCase.pchName;
        EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 7, CMokDevice::OBJECT_DELAY, 0)), cCase.lDelay) << cCase.pchName;
        // The limits also have to satisfy the settings' own validity check.
        EXPECT_TRUE(cDevice.m_cProcObjs.bIsValid()) << cCase.pchName;
    }
}
