/*
 * Checks two operations that reach beyond the parameter they start from. Resetting a channel's
 * equalizer spreads over the link masks and sends whole preset sections, and a level edit makes a
 * gain report for the wall panels. Edits go through vDispatch, and the results are read from the
 * message queues. The wall panel's report shows up there only after the main queue has been run.
 */
#include "devices/rav/CRavDevice.h"

#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/rav/RavDeviceFixture.h"
#include "devices/wallpanels/CGirDevice.h"
#include "panels/CBaseControlPanel.h"

namespace
{
class CRavDeviceOperationsTest : public CRavDeviceFixture
{
protected:
    void SetUp() override { vGoOnline(); }

    int32_t lBandGain(CRavDevice& cDevice, int32_t lChannel, int32_t lBand)
    {
        return cDevice.cGetParameter(cQuery(cDevice, lChannel, 3, 1, lBand)).m_lValue2;
    }
    int32_t lBandFrequency(CRavDevice& cDevice, int32_t lChannel, int32_t lBand)
    {
        return cDevice.cGetParameter(cQuery(cDevice, lChannel, 3, 2, lBand)).m_lValue;
    }
};
} // namespace

TEST_F(CRavDeviceOperationsTest, ResettingAChannelsEQResetsItsLinkedChannelsAndSendsTheirSections)
{
    CRavDevice& cDevice = cAddRav();
    // Bit n of a mask stands for output channel 4 + n, so 0b0110 links channels 5 and 6, and both
    // hold the same mask.
    cDevice.m_cMemoryInfo.ucLinkMasks[5] = 0b0110;
    cDevice.m_cMemoryInfo.ucLinkMasks[6] = 0b0110;
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        // Channel 7 gets the same gain as channel 5 but is outside the link, so it shows whether
        // the reset goes too far.
        for (int32_t lChannel : {5, 7})
            cDevice.vSetParameter(cEdit(cDevice, lChannel, 3, 1, 0, 0, VALUE_GAIN, 0, 600), false, false);
        cDevice.vSetParameter(cEdit(cDevice, 6, 3, 2, 2, 0, VALUE_FREQUENCY, 4444), false, false);
        cDevice.vSetParameter(cEdit(cDevice, 6, 3, 1, 7, 0, VALUE_GAIN, 0, -900), false, false);
        // Value 1 of parameter 6 locks the band. It comes after the gain, so that the locked band
        // holds a value worth keeping.
        cDevice.vSetParameter(cEdit(cDevice, 6, 3, 6, 7, 0, VALUE_INTEGER, 0x01), false, false);
        cDevice.vSetParameter(cEdit(cDevice, 5, 3, 2, 8, 0, VALUE_FREQUENCY, 9000), false, false);
    }
    m_cServices.cWindow().vClearEvents();
    vDispatch(cEdit(cDevice, 5, -1, 34, 0, 0, VALUE_FLAG, 1));

    EXPECT_EQ(lBandGain(cDevice, 5, 0), 0);
    EXPECT_EQ(lBandGain(cDevice, 6, 0), 0);
    EXPECT_EQ(lBandFrequency(cDevice, 6, 2), 25000);
    // A locked band, an unlinked channel and the crossover stay as they were.
    EXPECT_EQ(lBandGain(cDevice, 6, 7), -900);
    EXPECT_EQ(lBandGain(cDevice, 7, 0), 600);
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 5, 3, 2, 8)).m_lValue, 9000);
    // The expected messages are built from the device after the reset, so they also prove that the
    // sections sent hold the new values. The two channels touch sections 1 and 2, and each is sent
    // once.
    EXPECT_EQ(vecQueued(cDevice), (std::vector<ByteVector>{vecBytes(*cDevice.pcBuildPresetDataMessage(0, 1)),
                                                           vecBytes(*cDevice.pcBuildPresetDataMessage(0, 2))}));
    EXPECT_EQ(m_cServices.cWindow().cEventCodes()[0], CORE_MESSAGE_REDRAW_PANEL_ALL);

    cDevice.m_cMessageQueue.clear();
    // Channel 2 has no link, so its own section 0 is enough.
    vDispatch(cEdit(cDevice, 2, -1, 34, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(vecQueued(cDevice), (std::vector<ByteVector>{vecBytes(*cDevice.pcBuildPresetDataMessage(0, 0))}));

    // A channel beyond the slots only redraws.
    cDevice.m_cMessageQueue.clear();
    m_cServices.cWindow().vClearEvents();
    // Slots run from 0 to 11, which makes 12 the first index outside them.
    cDevice.vResetChannelPEQ(12);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    EXPECT_EQ(m_cServices.cWindow().cEventCodes(), std::vector<uint32_t>{CORE_MESSAGE_REDRAW_PANEL_ALL});
}

TEST_F(CRavDeviceOperationsTest, LevelEditsReportEveryGainToTheWallPanels)
{
    CRavDevice& cDevice = cAddRav();
    cDevice.m_cMACAddress = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::unique_ptr<CDevice> pcPanel = m_cCore.pcCreateDevice(401, 0, "", "");
    // Ownership moves to the core below, so this plain pointer is kept to reach the panel's queue.
    auto* pcGir = dynamic_cast<CGirDevice*>(pcPanel.get());
    ASSERT_NE(pcGir, nullptr);
    m_cCore.vAddDevice(std::move(pcPanel), 0, false);
    const auto lID = static_cast<int32_t>(cDevice.m_ulDeviceID);

    vDispatch(cEdit(cDevice, 0, 0, 0, 0, 0, VALUE_GAIN, 0, -500));
    // Crosspoints are addressed by the source device's ID and the input. Channel 5 is the output
    // with index 1, where the -700 is expected in the report.
    vDispatch(cEdit(cDevice, 5, 1, 0, lID, 2, VALUE_GAIN, 0, -700));
    // A unit's own report is not passed on, nor is a mute.
    vDispatch(cEdit(cDevice, 9, 0, 0, 0, 0, VALUE_GAIN, 0, -100), false);
    vDispatch(cEdit(cDevice, 9, 0, 1, 0, 0, VALUE_FLAG, 1));
    // The report reaches the panel from the main thread's queue, with no processor held.
    EXPECT_TRUE(pcGir->m_cMessageQueue.empty());
    m_cServices.cQueue().ulRunPending();

    CByteBuilder cReport;
    cReport.cAddInt32(201).cAddBytes({0x02, 0x11, 0x22, 0x33, 0x44, 0x55, 0, 0}).cAddInt32(44);
    // Channel 9 is expected at 0, since its -100 came in without making a report of its own.
    for (int32_t lChannel = 0; lChannel < 12; ++lChannel)
        cReport.cAddInt32(lChannel == 0 ? -500 : 0);
    for (int32_t lOutput = 0; lOutput < 8; ++lOutput)
        for (int32_t lInput = 0; lInput < 4; ++lInput)
            cReport.cAddInt32(lOutput == 1 && lInput == 2 ? -700 : 0);
    // 4 + 8 + 4 bytes of header and 44 gains of 4 bytes: 16 + 176 = 192.
    ASSERT_EQ(cReport.vecGetBytes().size(), 192u);
    // The newer report replaced the older one in the panel's queue.
    ASSERT_EQ(pcGir->m_cMessageQueue.size(), 1u);
    EXPECT_EQ(vecBytes(*pcGir->m_cMessageQueue.front()), vecRecord(-1, 0, CONTROL_PANEL_GET_GAINS, cReport));
    EXPECT_FALSE(pcGir->m_cMessageQueue.front()->m_bWaitForReply);
}
