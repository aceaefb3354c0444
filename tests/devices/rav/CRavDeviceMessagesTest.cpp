/*
 * Feeds hand-built payloads straight into a device's message handlers and looks at the parameters,
 * queued messages and posted events that result. Handlers are called with the device's mutex held,
 * while events and alerts wait in the main queue until it is run. The payloads are laid out byte
 * by byte, so the offsets and lengths in the tests have to agree with the builders. Several tests
 * send short or out-of-range data to pin down what the device ignores and what it limits.
 */
#include "RavDeviceFixture.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/LimiterRanges.h"

#include <string>

namespace
{
class CRavDeviceMessagesTest : public CRavDeviceFixture
{
protected:
    // A wall-panel target: MAC, type code, kind, channel, input.
    static ByteVector vecTarget(const MACAddress& cMAC, uint32_t ulChannel, uint32_t ulInput)
    {
        // Six address bytes and four 32-bit words make 22 bytes, the stride used further down to
        // find a count behind two targets.
        return CByteBuilder()
            .cAddBytes(ByteVector(cMAC.begin(), cMAC.end()))
            .cAddInt32(RAV_8_OUTPUTS)
            .cAddInt32(1)
            .cAddInt32(ulChannel)
            .cAddInt32(ulInput);
    }

    // Bypasses the link to the unit: the handler gets the payload directly, under the lock.
    void vReceive(CRavDevice& cDevice, uint32_t ulMessageID, const ByteVector& vecPayload)
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        cDevice.vHandleDeviceMessage(ulMessageID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data());
    }

    // The events posted so far, delivered.
    std::vector<CUIEvent> cDelivered()
    {
        // The window's list keeps growing until vClearEvents, so tests call this once and clear
        // the list to get rid of events from adding the device.
        m_cServices.cQueue().ulRunPending();
        return m_cServices.cWindow().cEvents();
    }

    // Type 1 with code 1 is the mute of the crosspoint between an output channel and an input of
    // the same device; 1 means muted.
    int32_t lCrosspointMute(CRavDevice& cDevice, int32_t lChannel, int32_t lInput)
    {
        return cDevice
            .cGetParameter(cQuery(cDevice, lChannel, 1, 1, static_cast<int32_t>(cDevice.m_ulDeviceID), lInput))
            .m_lValue;
    }
};
} // namespace

TEST_F(CRavDeviceMessagesTest, ReadingTheUnitQueuesInformationMemoryChannelsAndDirectoryInOrder)
{
    CRavDevice& cDevice = cAddRav(RAV_6_OUTPUTS);
    const ByteVector vecZero = CByteBuilder().cAddInt32(0);
    std::vector<ByteVector> vecExpected = {vecRecord(-1, 0, 104, vecZero), vecRecord(-1, 0, 119, vecZero)};
    // Ten channels are the four inputs and the six outputs of this model, which gives 2 + 10 + 1 =
    // 13 messages. Comparing whole vectors also checks their order.
    for (int32_t lChannel = 0; lChannel < 10; ++lChannel)
        vecExpected.push_back(vecRecord(lChannel, 0xFFFFFFFF, 104, vecZero));
    vecExpected.push_back(vecRecord(-1, 0, 118, vecZero));
    cDevice.vSyncSettingsOnConnect(0);
    EXPECT_EQ(vecQueued(cDevice), vecExpected);
}

TEST_F(CRavDeviceMessagesTest, TheLockedSettingsBoxIsShownOnlyOnceGoingOnlineHasLetTheDeviceGo)
{
    CRavDevice& cDevice = cAddRav();
    // A firmware version that cannot take locked settings, which the locked parameter set next
    // turns into a refusal.
    cDevice.m_cDeviceInfo.ulFirmwareVersion = 600371;
    cDevice.m_cProcObjs.m_acChannelGain[CRavDevice::NUM_INPUTS].pcSetParameter(
        cEdit(cDevice, static_cast<int32_t>(CRavDevice::NUM_INPUTS), 0, 6, 0, 0, VALUE_INTEGER, 1), false);
    ASSERT_TRUE(cDevice.m_cProcObjs.bHasLockedParameters());
    {
        // Sending the document's settings, as going online does: with the device held.
        std::lock_guard cLock(cDevice.m_cMutex);
        // Argument 1 sends the document's settings, whereas 0 reads the unit's. The refusal
        // therefore has to switch from the first way to the second within this call.
        cDevice.vSyncSettingsOnConnect(1);
    }
    // The alert is still just posted. Showing it here would keep the device's mutex held for as
    // long as the box stayed open.
    EXPECT_TRUE(m_cServices.cWindow().m_cAlerts.empty());
    m_cServices.cQueue().ulRunPending();
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative,
              "Cannot load locked settings into this firmware version. Getting settings from device instead");
    // The settings are read from the unit instead.
    const std::vector<ByteVector> vecQueue = vecQueued(cDevice);
    // front and back are undefined on an empty vector, so the test has to stop here if nothing was
    // queued.
    ASSERT_FALSE(vecQueue.empty());
    EXPECT_EQ(vecQueue.front(), vecRecord(-1, 0, GET_DEVICE_INFO, CByteBuilder().cAddInt32(0)));
    EXPECT_EQ(vecQueue.back(), vecRecord(-1, 0, GET_PRESET_DIRECTORY, CByteBuilder().cAddInt32(0)));
}

TEST_F(CRavDeviceMessagesTest, SourceSelectUnmutesOnlyTheInputsItsOwnOnStatesName)
{
    CRavDevice& cDevice = cAddRav();
    const MACAddress cMine = cDevice.m_cMACAddress;
    const MACAddress cOther = {9, 9, 9, 9, 9, 9};
    CByteBuilder cItem;
    cItem.cAddInt32(0).cAddInt32(4).cAddRepeated(60, 0); // first word, type 4, name field up to byte 68
    // The off states: a count and its targets, one for this output and one for another unit. They
    // unmute nothing on output 5, whose input A ends up muted.
    cItem.cAddInt32(2).cAddBytes(vecTarget(cMine, 5, 0)).cAddBytes(vecTarget(cOther, 6, 0));
    cItem.cAddInt32(3)
        .cAddBytes(vecTarget(cMine, 5, 2))   // this output, input C
        .cAddBytes(vecTarget(cMine, 6, 0))   // another output
        .cAddBytes(vecTarget(cOther, 5, 1)); // another unit
    const ByteVector vecItem = cItem;
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        cDevice.vHandleDeviceMessage(CONTROL_PANEL_ITEM, static_cast<uint32_t>(vecItem.size()), vecItem.data());
    }
    EXPECT_EQ(lCrosspointMute(cDevice, 5, 0), 1);
    // Input B is named by an on state too, but with another unit's address, so it stays muted.
    // Input D is named nowhere and is muted as well.
    EXPECT_EQ(lCrosspointMute(cDevice, 5, 1), 1);
    EXPECT_EQ(lCrosspointMute(cDevice, 5, 2), 0);
    EXPECT_EQ(lCrosspointMute(cDevice, 5, 3), 1);
    // The second on-state target names input A of output 6, so a single item can open crosspoints
    // on more than one output.
    EXPECT_EQ(lCrosspointMute(cDevice, 6, 0), 0);

    // The same item with one on-state target too many for its bytes changes nothing.
    ByteVector vecShort = vecItem;
    // The on-state count lies behind the 68 leading bytes, the off-state count of 4 bytes and two
    // targets: 72 + 44 = 116. Raising its low byte from 3 to 4 asks for 22 bytes more than the
    // payload has.
    vecShort[72 + 2 * 22] = 4;
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        cDevice.vHandleDeviceMessage(CONTROL_PANEL_ITEM, static_cast<uint32_t>(vecShort.size()), vecShort.data());
    }
    EXPECT_EQ(lCrosspointMute(cDevice, 5, 2), 0);
}

TEST_F(CRavDeviceMessagesTest, DeviceInformationWithAnotherGlobalMuteGetsTheDocumentsMute)
{
    CRavDevice& cDevice = cAddRav();
    for (const uint32_t ulUnitMute : {0U, 1U})
    {
        // Type code, a word, then the record: the global mute word at 68 of the record.
        ByteVector vecInfo = CByteBuilder().cAddInt32(RAV_8_OUTPUTS).cAddInt32(0).cAddRepeated(84, 0);
        // The record begins after two words, so the mute is at byte 76 of the payload. Setting the
        // low byte is enough for a word stored low byte first.
        vecInfo[8 + 68] = static_cast<uint8_t>(ulUnitMute);
        std::lock_guard cLock(cDevice.m_cMutex);
        // Drops what the previous pass queued, so the comparison sees just the answer to this
        // record.
        cDevice.m_cMessageQueue.clear();
        cDevice.vHandleDeviceMessage(GET_DEVICE_INFO, static_cast<uint32_t>(vecInfo.size()), vecInfo.data());
        // The document is unmuted. A unit with mute 0 already agrees and gets no message; a unit
        // with mute 1 is sent message 123 with the word 0.
        const std::vector<ByteVector> vecExpected =
            ulUnitMute == 0 ? std::vector<ByteVector>{}
                            : std::vector<ByteVector>{vecRecord(-1, 0, 123, CByteBuilder().cAddInt32(0))};
        EXPECT_EQ(vecQueued(cDevice), vecExpected) << "unit mute " << ulUnitMute;
    }
}

TEST_F(CRavDeviceMessagesTest, StatusRecordIsStoredUnchangedAndAnnouncedWithoutData)
{
    CRavDevice& cDevice = cAddRav();
    cDelivered();
    m_cServices.cWindow().vClearEvents();
    ByteVector vecStatus;
    // Sixty different bytes from 0xA0 to 0xDB, so a shifted, swapped or cut record would show.
    for (uint8_t ucByte = 0; ucByte < 60; ++ucByte)
        vecStatus.push_back(static_cast<uint8_t>(0xA0 + ucByte));
    vReceive(cDevice, DEVICE_STATUS, vecStatus);
    EXPECT_EQ(ByteVector(cDevice.m_cDeviceStatus.begin(), cDevice.m_cDeviceStatus.end()), vecStatus);
    const std::vector<CUIEvent> cEvents = cDelivered();
    ASSERT_EQ(cEvents.size(), 1U);
    EXPECT_EQ(cEvents[0].ulCode, 1027U);
    // Both data words stay 0; the status itself is found in the device's stored record.
    EXPECT_EQ(cEvents[0].ulData1, 0U);
    EXPECT_EQ(cEvents[0].ulData2, 0U);
}

TEST_F(CRavDeviceMessagesTest, CalibrationResultIsPrintedAndPostedAsTheFirstDataWord)
{
    CRavDevice& cDevice = cAddRav();
    cDelivered();
    m_cServices.cWindow().vClearEvents();
    testing::internal::CaptureStdout();
    // Low byte first these bytes are 0xFFFFFFFE, which is -2 when signed. The text shows the
    // signed value, and the event carries the same bits unsigned.
    vReceive(cDevice, SET_CAL_INFO, {0xFE, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SET_CAL_INFO retval = -2\n");
    const std::vector<CUIEvent> cEvents = cDelivered();
    ASSERT_EQ(cEvents.size(), 1U);
    EXPECT_EQ(cEvents[0].ulCode, 1028U);
    EXPECT_EQ(cEvents[0].ulData1, 0xFFFFFFFEU);
    EXPECT_EQ(cEvents[0].ulData2, 0U);
}

TEST_F(CRavDeviceMessagesTest, SectionRepliesCountTowardsTheSectionsSentButNotTowardsARead)
{
    CRavDevice& cDevice = cAddRav();
    cDevice.m_ulLoadSteps = 8;
    cDevice.m_ulLoadStepsDone = 2;
    const ByteVector vecReply = CByteBuilder().cAddInt32(2).cAddInt32(1);
    testing::internal::CaptureStdout();
    vReceive(cDevice, SET_PRESET_DATA_BLOCK, vecReply);
    // The reply raises the steps done from 2 to 3, and the 37 matches 3 of 8 as a whole
    // percentage, 37.5 cut down.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Set preset data block 2, 1 - 37\n");
    EXPECT_EQ(cDevice.m_ulLoadStepsDone, 3U);

    // A late reply during a read leaves the read's count alone, so that its last section still ends it.
    cDevice.m_bLoadingSettings = true;
    cDevice.m_ulLoadSteps = 8;
    cDevice.m_ulLoadStepsDone = 3;
    vReceive(cDevice, SET_PRESET_DATA_BLOCK, vecReply);
    EXPECT_EQ(cDevice.m_ulLoadStepsDone, 3U);
    // Steps 3 to 7 are the five still missing, and the last brings the count to 8 and ends the
    // read. Had the late reply counted, the read would have ended one section early.
    for (uint32_t ulStep = 3; ulStep < 8; ++ulStep)
        cDevice.vLoadProgressStep();
    EXPECT_FALSE(cDevice.m_bLoadingSettings);
}

TEST_F(CRavDeviceMessagesTest, ShortStatusCalibrationAndSectionRepliesAreIgnored)
{
    struct CCase
    {
        uint32_t ulMessageID;
        size_t ulLength;
    };
    // 59, 3 and 7 are one byte short of the 60, 4 and 8 bytes that these messages need, and 0
    // covers an empty payload.
    for (const CCase& cCase : {CCase{DEVICE_STATUS, 59}, CCase{DEVICE_STATUS, 0}, CCase{SET_CAL_INFO, 3},
                               CCase{SET_CAL_INFO, 0}, CCase{SET_PRESET_DATA_BLOCK, 7}})
    {
        CRavDevice& cDevice = cAddRav();
        cDevice.m_ulLoadSteps = 8;
        cDelivered();
        m_cServices.cWindow().vClearEvents();
        // The filler is not zero, so even a partly copied status would differ from the zeroed
        // record expected below.
        vReceive(cDevice, cCase.ulMessageID, ByteVector(cCase.ulLength, 0x5A));
        EXPECT_EQ(cDevice.m_cDeviceStatus, (std::array<uint8_t, 60>{})) << cCase.ulMessageID << " " << cCase.ulLength;
        EXPECT_EQ(cDevice.m_ulLoadStepsDone, 0U) << cCase.ulMessageID << " " << cCase.ulLength;
        EXPECT_TRUE(cDelivered().empty()) << cCase.ulMessageID << " " << cCase.ulLength;
    }
}

TEST_F(CRavDeviceMessagesTest, AThresholdWordBeyondItsTypeSaturatesAndIsHeldToTheLimitersRange)
{
    CRavDevice& cDevice = cAddRav();
    // A single-limiter record of the first output: threshold below the top, attack, release, clip, its release,
    // automatic timing.
    auto fnThreshold = [&](int32_t lWord)
    {
        const ByteVector vecPayload =
            CByteBuilder().cAddInt32(lWord).cAddInt32(1).cAddInt32(2).cAddInt32(0).cAddInt32(0).cAddInt32(0);
        CCommsMessage cRecord;
        // Channel 4 is the first output and type 4 its limiter, the same pair that the query below
        // reads back.
        cRecord.vBuild(4, 4, 0, static_cast<uint32_t>(vecPayload.size()), vecPayload.data(), false);
        {
            std::lock_guard cLock(cDevice.m_cMutex);
            cDevice.bHandleChannelMessage(cRecord);
        }
        return cDevice.cGetParameter(cQuery(cDevice, 4, 4, 0)).m_lValue2;
    };
    // The word counts from the top of the range: 0 gives the top itself, and -100 gives 100 below
    // it.
    const int32_t lTop = fnThreshold(0);
    EXPECT_EQ(fnThreshold(-100), lTop - 100);
    EXPECT_EQ(fnThreshold(INT32_MAX), lTop);
    // Plain narrowing to 16 bits, for example, would turn INT32_MIN into 0 and so into the top;
    // saturating keeps it at the low end.
    EXPECT_EQ(fnThreshold(INT32_MIN), LimiterRanges::THRESHOLD_MIN);
}

TEST_F(CRavDeviceMessagesTest, AWallPanelReportLeavesTheOutputsASixOutputModelLacks)
{
    CRavDevice& cDevice = cAddRav(RAV_6_OUTPUTS);
    // Header: type code, MAC, padding; then every channel's gain and every crosspoint's gain.
    CByteBuilder cReport;
    cReport.cAddInt32(RAV_6_OUTPUTS)
        .cAddBytes(ByteVector(cDevice.m_cMACAddress.begin(), cDevice.m_cMACAddress.end()))
        .cAddBytes(ByteVector(6, 0));
    // The report has a fixed layout for the largest model, 12 channel gains and 8 x 4 crosspoint
    // gains, even when the sender has fewer outputs.
    for (uint32_t ulValue = 0; ulValue < CRavDevice::MAX_CHANNELS + CRavDevice::MAX_OUTPUTS * 4; ++ulValue)
        cReport.cAddInt32(static_cast<uint32_t>(-500));
    vReceive(cDevice, CONTROL_PANEL_GET_GAINS, cReport);
    std::lock_guard cLock(cDevice.m_cMutex);
    auto fnLevel = [&](int32_t lChannel) { return cDevice.cGetParameter(cQuery(cDevice, lChannel, 0, 0)).m_lValue2; };
    // Channel 9 is the last of this model's ten and takes the gain; 10 and 11 keep their 0.
    EXPECT_EQ(fnLevel(9), -500);
    EXPECT_EQ(fnLevel(10), 0);
    EXPECT_EQ(fnLevel(11), 0);
}
