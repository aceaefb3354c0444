/*
 * Checks how CRavDevice takes a control edit: what changes in its copy of the settings and which
 * records it queues for the unit. Edits go in either through vSet, which calls vSetParameter
 * directly with the mutex held, or through vDispatch, which goes by way of the core. Results are
 * read back with cGetParameter, and queued records are compared byte for byte with ones built by
 * the helpers below. Two tables cover the object codes and the restriction flags; the remaining
 * tests cover links, limiter timing, routing mode, EQ bypass, bad indexes and the preset's
 * modified mark.
 */
#include "devices/rav/CRavDevice.h"

#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/rav/RavDeviceFixture.h"

#include <string>

namespace
{
class CRavDeviceSetParameterTest : public CRavDeviceFixture
{
protected:
    // The tests start online because an ordinary edit made offline changes the copy but queues no
    // record.
    void SetUp() override { vGoOnline(); }

    // Applies the edit as the dispatcher does, with the device's mutex held.
    static void vSet(CRavDevice& cDevice, const CControlMessage& cMessage, bool bSend, bool bNoRepeat = false)
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vSetParameter(cMessage, bSend, bNoRepeat);
    }

    // The value a control shows: levels in value 2, everything else in value 1.
    static int32_t lShown(CRavDevice& cDevice, const CControlMessage& cMessage)
    {
        const CControlMessage cAnswer = cDevice.cGetParameter(cMessage);
        return cAnswer.m_lValueKind == VALUE_GAIN ? cAnswer.m_lValue2 : cAnswer.m_lValue;
    }
    // The counterpart of lShown for the edit itself: it picks the field by the same rule, so the
    // two results can be compared directly.
    static int32_t lEdited(const CControlMessage& cMessage)
    {
        return cMessage.m_lValueKind == VALUE_GAIN ? cMessage.m_lValue2 : cMessage.m_lValue;
    }
};

// One edit and the records it must produce. For a level the number goes in lValue2 and lValue
// stays 0; for the other kinds it is the reverse. An empty vecExpected means that the edit changes
// the copy but sends nothing.
struct ChannelEditCase
{
    const char* pchName;
    int32_t lChannel;
    int32_t lObject;
    int32_t lParameter;
    int32_t lIndex;
    int32_t lSubIndex;
    int32_t lKind;
    int32_t lValue;
    int32_t lValue2;
    // The records queued for the unit, in order, written out from the block layouts.
    std::vector<ByteVector> vecExpected;
};

// Bit 0 of the flags is the mute and bit 1 the polarity. Level and flags travel together, so a
// mute edit also repeats the current level: after a level of -800, muting sends vecGain(-800, 1).
ByteVector vecGain(int32_t lLevel, uint8_t ucFlags)
{
    // level, flags, lock byte, second and third level.
    return CByteBuilder().cAddInt32(lLevel).cAddByte(ucFlags).cAddByte(0).cAddInt32(0).cAddInt32(0);
}

// The whole filter goes out whichever field was edited, so a test must also give the defaults of
// the untouched fields. Frequencies are in hundredths of a hertz: 8000 is 80 Hz.
ByteVector vecFilter(int32_t lGain, uint32_t ulFrequency, uint32_t ulQ, uint32_t ulType, uint32_t ulIndex,
                     uint8_t ucBypass)
{
    return CByteBuilder()
        .cAddInt32(lGain)
        .cAddInt32(ulFrequency)
        .cAddInt32(ulQ)
        .cAddInt32(ulType)
        .cAddInt32(ulIndex)
        .cAddByte(ucBypass)
        .cAddByte(0);
}

// The threshold is given as sent, not as set: an edit to 1000 goes out as -1200, which fits an
// offset of 2200. The attack is in thousandths of a millisecond, so 8000 is 8 ms.
ByteVector vecLimiter(int32_t lThresholdSent, uint32_t ulAttack)
{
    // threshold less the offset, attack, release, clip threshold, clip release, auto, lock byte.
    return CByteBuilder()
        .cAddInt32(lThresholdSent)
        .cAddInt32(ulAttack)
        .cAddInt32(16)
        .cAddInt32(400)
        .cAddInt32(16)
        .cAddInt32(1)
        .cAddByte(0);
}

// The device under test gets id 1 in a fresh core; matrix edits carry it as their index.
std::vector<ChannelEditCase> cChannelEditCases()
{
    // Gain and matrix records carry the edited parameter, while delay, filter, limiter, compressor
    // and dynamic EQ records go out with parameter 0 because they hold the complete block.
    // Parameter -1 on a meter object is a request, sent as 0xFFFFFFFF with four zero bytes; a
    // meter value with parameter 0 is merely stored. The matrix unmute addresses a crosspoint that
    // is already open (output index 3 plus input index 1 is even), so a record is expected even
    // when the value does not change.
    return {
        {"input level", 1, 0, 0, 0, 0, VALUE_GAIN, 0, -1000, {vecRecord(1, 0, 0, vecGain(-1000, 0))}},
        {"output mute", 5, 0, 1, 0, 0, VALUE_FLAG, 1, 0, {vecRecord(5, 0, 1, vecGain(0, 1))}},
        {"input polarity", 0, 0, 2, 0, 0, VALUE_FLAG, 1, 0, {vecRecord(0, 0, 2, vecGain(0, 2))}},
        // Input D into output 3 starts muted (3 + 2 is odd).
        {"matrix level",
         6,
         1,
         0,
         1,
         3,
         VALUE_GAIN,
         0,
         -600,
         {vecRecord(6, 1, 0, CByteBuilder().cAddInt32(1).cAddInt32(3).cAddBytes(vecGain(-600, 1)))}},
        {"matrix unmute",
         7,
         1,
         1,
         1,
         1,
         VALUE_FLAG,
         0,
         0,
         {vecRecord(7, 1, 1, CByteBuilder().cAddInt32(1).cAddInt32(1).cAddBytes(vecGain(0, 0)))}},
        {"delay",
         2,
         2,
         0,
         0,
         0,
         VALUE_DELAY,
         2500,
         0,
         {vecRecord(2, 2, 0, CByteBuilder().cAddInt32(2500).cAddInt32(0).cAddByte(0))}},
        {"input EQ frequency",
         0,
         3,
         2,
         2,
         0,
         VALUE_FREQUENCY,
         30000,
         0,
         {vecRecord(0, 3, 0, vecFilter(0, 30000, 300, 0, 2, 0))}},
        // Frequencies of 10 Hz and below go out as 0.
        {"input high-pass bypass",
         3,
         3,
         5,
         6,
         0,
         VALUE_FLAG,
         1,
         0,
         {vecRecord(3, 3, 0, vecFilter(0, 0, 100, 108, 6, 1))}},
        {"output EQ gain",
         11,
         3,
         1,
         7,
         0,
         VALUE_GAIN,
         0,
         -450,
         {vecRecord(11, 3, 0, vecFilter(-450, 800000, 300, 0, 7, 0))}},
        {"output low-pass frequency",
         9,
         3,
         2,
         9,
         0,
         VALUE_FREQUENCY,
         1500000,
         0,
         {vecRecord(9, 3, 0, vecFilter(0, 1500000, 100, 208, 9, 1))}},
        // With automatic timing on, the limiter takes its attack from the crossover high-pass: 80 Hz gives 8 ms.
        {"output crossover high-pass frequency",
         4,
         3,
         2,
         8,
         0,
         VALUE_FREQUENCY,
         8000,
         0,
         {vecRecord(4, 4, 0, vecLimiter(0, 8000)), vecRecord(4, 3, 0, vecFilter(0, 8000, 100, 108, 8, 0))}},
        {"limiter threshold", 5, 4, 0, 0, 0, VALUE_GAIN, 0, 1000, {vecRecord(5, 4, 0, vecLimiter(-1200, 45000))}},
        {"compressor ratio",
         3,
         5,
         1,
         0,
         0,
         VALUE_INTEGER,
         4,
         0,
         {vecRecord(
             3, 5, 0,
             CByteBuilder().cAddInt32(0).cAddInt32(4).cAddInt32(45000).cAddInt32(720000).cAddInt32(400).cAddByte(0))}},
        {"dynamic EQ gain",
         8,
         6,
         1,
         1,
         0,
         VALUE_GAIN,
         0,
         900,
         {vecRecord(8, 6, 0,
                    CByteBuilder()
                        .cAddInt32(1)
                        .cAddInt32(900)
                        .cAddInt32(100000)
                        .cAddInt32(300)
                        .cAddInt32(0)
                        .cAddInt32(0)
                        .cAddInt32(8)
                        .cAddInt32(45000)
                        .cAddInt32(720000)
                        .cAddInt32(0)
                        .cAddInt32(0x80000002)
                        .cAddBytes({1, 0, 0}))}},
        {"level meter request", 4, 7, -1, 0, 0, VALUE_GAIN, 0, 0, {vecRecord(4, 7, 0xFFFFFFFF, ByteVector(4, 0))}},
        {"dynamic EQ meter request", 2, 9, -1, 1, 0, VALUE_GAIN, 0, 0, {vecRecord(2, 9, 0xFFFFFFFF, ByteVector(4, 0))}},
        {"level meter value", 4, 7, 0, 0, 0, VALUE_GAIN, 0, -1234, {}},
        {"limiter meter value", 10, 8, 0, 0, 0, VALUE_GAIN, 0, -300, {}},
        {"dynamic EQ meter value", 1, 9, 0, 1, 0, VALUE_GAIN, 0, -250, {}},
        {"gain reduction meter value", 0, 10, 0, 0, 0, VALUE_GAIN, 0, -700, {}},
    };
}
} // namespace

TEST_F(CRavDeviceSetParameterTest, EveryObjectCodeChangesTheCopyAndQueuesItsRecord)
{
    for (const ChannelEditCase& cCase : cChannelEditCases())
    {
        SCOPED_TRACE(cCase.pchName);
        // Each case needs a new device, since the expected records contain the defaults of every
        // field the edit leaves alone.
        CRavDevice& cDevice = cAddRav();
        const auto lID = static_cast<int32_t>(cDevice.m_ulDeviceID);
        // The meters answer what they hold only while the unit is connected.
        cDevice.m_bOnline = true;
        // The matrix index names the device; every other case leaves the test's own index.
        const int32_t lIndex = cCase.lObject == CRavDevice::OBJECT_MATRIX ? lID : cCase.lIndex;
        const CControlMessage cMessage = cEdit(cDevice, cCase.lChannel, cCase.lObject, cCase.lParameter, lIndex,
                                               cCase.lSubIndex, cCase.lKind, cCase.lValue, cCase.lValue2);
        vSet(cDevice, cMessage, true);

        // Copied because the matrix records are patched below, while the table itself is const.
        std::vector<ByteVector> vecExpected = cCase.vecExpected;
        // The table writes id 1, but the loop adds many devices to one core. The index starts at
        // byte 16 of the record, and patching that low byte is enough only for ids below 256.
        if (cCase.lObject == CRavDevice::OBJECT_MATRIX)
            for (ByteVector& vecRecord : vecExpected)
                vecRecord[16] = static_cast<uint8_t>(lID);
        EXPECT_EQ(vecQueued(cDevice), vecExpected);
        // A meter request has parameter -1 and sets nothing, so there is no value to read back.
        if (cCase.lParameter >= 0)
        {
            EXPECT_EQ(lShown(cDevice, cMessage), lEdited(cMessage));
        }
        cDevice.m_bOnline = false;
        m_cCore.vRemoveDevice(cDevice.m_ulDeviceID, false);
    }
}

TEST_F(CRavDeviceSetParameterTest, TheSendFlagsDecideWhetherAndHowTheRecordIsQueued)
{
    CRavDevice& cDevice = cAddRav();
    const CControlMessage cLevel = cEdit(cDevice, 2, 0, 0, 0, 0, VALUE_GAIN, 0, -500);

    // A report of the unit's own changes the copy and sends nothing back.
    vSet(cDevice, cLevel, false);
    EXPECT_EQ(cDevice.cGetParameter(cLevel).m_lValue2, -500);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());

    CControlMessage cLouder = cLevel;
    cLouder.m_lValue2 = -400;
    // The last argument must arrive on the queued message as m_bNoRepeatCheck.
    vSet(cDevice, cLouder, true, true);
    ASSERT_EQ(cDevice.m_cMessageQueue.size(), 1u);
    EXPECT_TRUE(cDevice.m_cMessageQueue.front()->m_bNoRepeatCheck);

    // Offline the copy still changes; the unit gets the value when it next synchronises.
    m_cCore.vGoOnline(false);
    // Cleared after going offline, so that anything found in the queue later can only come from
    // the next edit.
    cDevice.m_cMessageQueue.clear();
    CControlMessage cQuieter = cLevel;
    cQuieter.m_lValue2 = -900;
    vSet(cDevice, cQuieter, true);
    // cLevel serves purely as an address here: the answer is the stored -900, not the -500 it
    // carries itself.
    EXPECT_EQ(cDevice.cGetParameter(cLevel).m_lValue2, -900);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
}

TEST_F(CRavDeviceSetParameterTest, LinkedInputsFollowALevelButNotAMute)
{
    CRavDevice& cDevice = cAddRav();
    // Bits 0 and 2 link inputs A and C. Both masks are set, as each channel has its own.
    cDevice.m_cMemoryInfo.ucLinkMasks[0] = 0b0101;
    cDevice.m_cMemoryInfo.ucLinkMasks[2] = 0b0101;

    vDispatch(cEdit(cDevice, 0, 0, 0, 0, 0, VALUE_GAIN, 0, -800));
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 2, 0, 0)).m_lValue2, -800);
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 1, 0, 0)).m_lValue2, 0);
    // The unit mirrors its own links: one record, for input A.
    EXPECT_EQ(vecQueued(cDevice), (std::vector<ByteVector>{vecRecord(0, 0, 0, vecGain(-800, 0))}));

    cDevice.m_cMessageQueue.clear();
    vDispatch(cEdit(cDevice, 0, 0, 1, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 0, 0, 1)).m_lValue, 1);
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 2, 0, 1)).m_lValue, 0);
    // The mute's record still contains the -800 from the earlier edit, since level and flags share
    // one block.
    EXPECT_EQ(vecQueued(cDevice), (std::vector<ByteVector>{vecRecord(0, 0, 1, vecGain(-800, 1))}));

    // Outputs are linked only with outputs: an input bit in an output's mask means output 1 and nothing else.
    cDevice.m_cMessageQueue.clear();
    // Bits 0 and 1 in an output's mask mean outputs 1 and 2, channels 4 and 5. Output 2's own mask
    // is left as it was, so it is the mask of the edited channel that decides who follows.
    cDevice.m_cMemoryInfo.ucLinkMasks[4] = 0b0011;
    vDispatch(cEdit(cDevice, 4, 2, 0, 0, 0, VALUE_DELAY, 1000));
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 5, 2, 0)).m_lValue, 1000);
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 0, 2, 0)).m_lValue, 0);
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 1, 2, 0)).m_lValue, 0);
}

TEST_F(CRavDeviceSetParameterTest, AutomaticLimiterTimingFollowsTheLinkedCrossovers)
{
    CRavDevice& cDevice = cAddRav();
    // Bits 1 and 2 link outputs 2 and 3, which are channels 5 and 6. Output 1 stays outside the
    // group and serves as the control.
    cDevice.m_cMemoryInfo.ucLinkMasks[5] = 0b0110;
    cDevice.m_cMemoryInfo.ucLinkMasks[6] = 0b0110;
    const auto fnAttack = [&](int32_t lChannel)
    { return cDevice.cGetParameter(cQuery(cDevice, lChannel, 4, 1)).m_lValue; };

    // A crossover edit on output 2 sets both linked limiters from 80 Hz; only output 2's records go out.
    vDispatch(cEdit(cDevice, 5, 3, 2, 8, 0, VALUE_FREQUENCY, 8000));
    EXPECT_EQ(fnAttack(5), 8000);
    EXPECT_EQ(fnAttack(6), 8000);
    EXPECT_EQ(fnAttack(4), 45000);
    // The order matters: the limiter's new attack is queued before the filter edit that caused it.
    EXPECT_EQ(vecQueued(cDevice), (std::vector<ByteVector>{vecRecord(5, 4, 0, vecLimiter(0, 8000)),
                                                           vecRecord(5, 3, 0, vecFilter(0, 8000, 100, 108, 8, 0))}));

    // Bypassing the high-pass gives the limiter the attack of frequency 0.
    vDispatch(cEdit(cDevice, 5, 3, 5, 8, 0, VALUE_FLAG, 1));
    EXPECT_EQ(fnAttack(5), 45000);
    EXPECT_EQ(fnAttack(6), 45000);

    // Automatic timing switched on again on output 3 takes the attack from its bypassed filter (frequency 0) for
    // every linked output, before the switch itself.
    vDispatch(cEdit(cDevice, 6, 4, 5, 0, 0, VALUE_FLAG, 0));
    vDispatch(cEdit(cDevice, 6, 4, 1, 0, 0, VALUE_TIME, 500));
    EXPECT_EQ(fnAttack(5), 500);
    vDispatch(cEdit(cDevice, 6, 4, 5, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(fnAttack(5), 45000);
    EXPECT_EQ(fnAttack(6), 45000);
    // The switch was made on output 3, so reading it on output 2 shows that the switch itself
    // follows the link too.
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 5, 4, 5)).m_lValue, 1);

    // With the filter active at 200 Hz it takes that frequency's attack.
    vDispatch(cEdit(cDevice, 6, 4, 5, 0, 0, VALUE_FLAG, 0));
    vDispatch(cEdit(cDevice, 6, 3, 5, 8, 0, VALUE_FLAG, 0));
    vDispatch(cEdit(cDevice, 6, 3, 2, 8, 0, VALUE_FREQUENCY, 20000));
    EXPECT_EQ(fnAttack(6), 45000);
    vDispatch(cEdit(cDevice, 6, 4, 5, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(fnAttack(5), 4000);
    EXPECT_EQ(fnAttack(6), 4000);
}

TEST_F(CRavDeviceSetParameterTest, AMatrixEditLeavesACrossoverRoutingModeUnlessTheWizardRuns)
{
    CRavDevice& cDevice = cAddRav();
    const auto lID = static_cast<int32_t>(cDevice.m_ulDeviceID);
    cDevice.m_cMemoryInfo.ucRoutingMode = 3;
    // While the wizard runs, its own crosspoint edits must not reset the mode it is setting up.
    // The mode stays 3 and a single record, the crosspoint's, is queued.
    cDevice.m_bRoutingWizardActive = true;
    vDispatch(cEdit(cDevice, 4, 1, 0, lID, 0, VALUE_GAIN, 0, -300));
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucRoutingMode, 3);
    EXPECT_EQ(cDevice.m_cMessageQueue.size(), 1u);

    cDevice.m_bRoutingWizardActive = false;
    cDevice.m_cMessageQueue.clear();
    // Pending work and recorded events from the first edit are flushed here, otherwise the event
    // checked at the end might belong to that edit.
    m_cServices.cQueue().ulRunPending();
    m_cServices.cWindow().vClearEvents();
    vDispatch(cEdit(cDevice, 4, 1, 0, lID, 0, VALUE_GAIN, 0, -200));
    // Without the wizard a hand edit of the matrix drops mode 3 back to 1. The mode travels in the
    // names block, which is why names and links go out ahead of the crosspoint.
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucRoutingMode, 1);

    // Names (12 fields of 12 bytes, then the mode), links, then the crosspoint.
    CByteBuilder cNames;
    // The payload length: 12 names of 12 bytes each plus one mode byte, 12 * 12 + 1 = 145.
    cNames.cAddInt32(145);
    for (const char* pchName : {"Input A", "Input B", "Input C", "Input D", "Output 1", "Output 2", "Output 3",
                                "Output 4", "Output 5", "Output 6", "Output 7", "Output 8"})
        cNames.cAddChars(pchName).cAddRepeated(12 - std::string(pchName).size(), 0);
    cNames.cAddByte(1);
    const std::vector<ByteVector> vecExpected = {
        vecRecord(-1, 0, SET_CHANNEL_NAMES, cNames),
        vecRecord(-1, 0, SET_LINKS, {1, 2, 4, 8, 1, 2, 4, 8, 16, 32, 64, 128}),
        vecRecord(4, 1, 0, CByteBuilder().cAddInt32(lID).cAddInt32(0).cAddBytes(vecGain(-200, 0)))};
    EXPECT_EQ(vecQueued(cDevice), vecExpected);
    EXPECT_EQ(cDevice.m_cMessageQueue[0]->m_ulTimeout, 50u);
    // The redraw event reaches the window through the queue, so it can be seen only after the
    // pending work has run.
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(m_cServices.cWindow().cEventCodes()[0], CORE_MESSAGE_REDRAW_DEVICE_PANEL);
}

TEST_F(CRavDeviceSetParameterTest, BypassAllEQRestoresExactlyTheBandsItBypassed)
{
    CRavDevice& cDevice = cAddRav();
    const auto fnBypassed = [&](int32_t lChannel, int32_t lBand)
    { return cDevice.cGetParameter(cQuery(cDevice, lChannel, 3, 5, lBand)).m_lValue; };
    // Inputs A and B are linked, so the bands bypassed on B below are bypassed on A as well, and
    // both must come back in the same state.
    cDevice.m_cMemoryInfo.ucLinkMasks[1] = 0b0011;
    cDevice.m_cMemoryInfo.ucLinkMasks[0] = 0b0011;
    vDispatch(cEdit(cDevice, 1, 3, 5, 1, 0, VALUE_FLAG, 1));
    vDispatch(cEdit(cDevice, 1, 3, 5, 4, 0, VALUE_FLAG, 1));
    cDevice.m_cMessageQueue.clear();

    // Offline too: these records are queued whatever the core's state.
    m_cCore.vGoOnline(false);
    // Parameter 33 on object -1 acts as a toggle: the same message, with the same value 1, is used
    // below to switch the bypass off again.
    const CControlMessage cToggle = cEdit(cDevice, 1, -1, 33, 0, 0, VALUE_FLAG, 1);
    vSet(cDevice, cToggle, true);
    EXPECT_EQ(cDevice.cGetParameter(cToggle).m_lValue, 1);
    EXPECT_EQ(cDevice.m_abEQBypassActive[0], 1);
    // A set bit marks a band that was active before the bypass. With bands 1 and 4 already
    // bypassed, bits 0, 2, 3 and 5 remain: 0b101101. This mask is what makes the exact restore
    // possible.
    EXPECT_EQ(cDevice.m_aulSavedBandStates[1], 0b101101u);
    std::vector<ByteVector> vecExpected;
    // Bands 1 and 4 were bypassed already, so no record is due for them. The frequency is looked
    // up by band number, and all records name input B although A changes with it.
    for (uint32_t ulBand : {0u, 2u, 3u, 5u})
        vecExpected.push_back(
            vecRecord(1, 3, 0,
                      vecFilter(0, std::array<uint32_t, 6>{6350, 12500, 25000, 50000, 100000, 200000}[ulBand], 300, 0,
                                ulBand, 1)));
    EXPECT_EQ(vecQueued(cDevice), vecExpected);
    for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
    {
        EXPECT_TRUE(pcMessage->m_bNoRepeatCheck);
    }
    for (int32_t lBand = 0; lBand < 6; ++lBand)
    {
        EXPECT_EQ(fnBypassed(1, lBand), 1);
        EXPECT_EQ(fnBypassed(0, lBand), 1);
    }

    cDevice.m_cMessageQueue.clear();
    vSet(cDevice, cToggle, true);
    EXPECT_EQ(cDevice.m_abEQBypassActive[1], 0);
    // The restore reactivates just the four saved bands; 1 and 4 stay bypassed on both inputs
    // because they were so before the toggle.
    for (int32_t lBand = 0; lBand < 6; ++lBand)
    {
        EXPECT_EQ(fnBypassed(1, lBand), lBand == 1 || lBand == 4 ? 1 : 0) << lBand;
        EXPECT_EQ(fnBypassed(0, lBand), lBand == 1 || lBand == 4 ? 1 : 0) << lBand;
    }
    EXPECT_EQ(cDevice.m_cMessageQueue.size(), 4u);
}

namespace
{
// One edit together with the numbers of the restriction flags that block it. The list holds bit
// numbers, not masks, and an empty list means that no flag may block the edit.
struct RestrictionCase
{
    const char* pchName;
    int32_t lChannel;
    int32_t lObject;
    int32_t lParameter;
    int32_t lIndex;
    int32_t lSubIndex;
    int32_t lKind;
    int32_t lValue;
    int32_t lValue2;
    // Each of these flags alone refuses the edit; no other flag does.
    std::vector<uint32_t> vecRefusingBits;
};

std::vector<RestrictionCase> cRestrictionCases()
{
    // Inputs and outputs have separate flags for the same kind of edit, for example 2 and 3 for
    // input EQ but 14 and 15 for output EQ. The matrix entry uses index 1 directly, which holds
    // because its test adds a single device to a fresh core. A new entry needs a value that
    // differs from the default, or an accepted edit could not be told from a refused one.
    return {
        {"input level", 0, 0, 0, 0, 0, VALUE_GAIN, 0, -100, {0, 1}},
        {"output level", 4, 0, 0, 0, 0, VALUE_GAIN, 0, -100, {12, 13}},
        {"input mute", 1, 0, 1, 0, 0, VALUE_FLAG, 1, 0, {0, 1}},
        {"output mute", 5, 0, 1, 0, 0, VALUE_FLAG, 1, 0, {24, 25}},
        {"input polarity", 2, 0, 2, 0, 0, VALUE_FLAG, 1, 0, {1, 22}},
        {"output polarity", 6, 0, 2, 0, 0, VALUE_FLAG, 1, 0, {23}},
        {"matrix", 7, 1, 0, 1, 2, VALUE_GAIN, 0, -100, {10, 11}},
        {"input delay", 3, 2, 0, 0, 0, VALUE_DELAY, 100, 0, {6, 7}},
        {"output delay", 8, 2, 0, 0, 0, VALUE_DELAY, 100, 0, {18, 19}},
        {"input EQ", 0, 3, 1, 0, 0, VALUE_GAIN, 0, 300, {2, 3}},
        {"output EQ", 9, 3, 1, 3, 0, VALUE_GAIN, 0, 300, {14, 15}},
        {"limiter", 10, 4, 0, 0, 0, VALUE_GAIN, 0, 100, {20, 21}},
        {"compressor", 1, 5, 0, 0, 0, VALUE_GAIN, 0, 100, {8, 9}},
        {"input dynamic EQ", 2, 6, 1, 0, 0, VALUE_GAIN, 0, 700, {4, 5}},
        {"output dynamic EQ", 11, 6, 1, 1, 0, VALUE_GAIN, 0, 700, {16, 17}},
        {"level meter", 4, 7, 0, 0, 0, VALUE_GAIN, 0, -100, {}},
    };
}

// Turns bit numbers into a mask: {0, 1} gives 3. An empty list gives 0, so its complement sets
// every flag, which is what the meter case relies on. Bit numbers must stay below 32.
uint32_t ulFlagsOf(const std::vector<uint32_t>& vecBits)
{
    uint32_t ulFlags = 0;
    for (uint32_t ulBit : vecBits)
        ulFlags |= 1u << ulBit;
    return ulFlags;
}
} // namespace

TEST_F(CRavDeviceSetParameterTest, ARestrictedPanelRefusesUserEditsButTakesTheUnitsReports)
{
    CRavDevice& cDevice = cAddRav();
    // Meters answer what they hold only while the unit is connected.
    cDevice.m_bOnline = true;
    // One device serves all cases, so its processing settings are saved here and put back before
    // each attempt.
    const RavProcObjs cDefaults = cDevice.m_cProcObjs;
    const ByteVector vecDefaults = vecSettings(cDevice);
    for (const RestrictionCase& cCase : cRestrictionCases())
    {
        SCOPED_TRACE(cCase.pchName);
        const CControlMessage cMessage = cEdit(cDevice, cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lIndex,
                                               cCase.lSubIndex, cCase.lKind, cCase.lValue, cCase.lValue2);
        const auto fnReset = [&]
        {
            cDevice.m_cProcObjs = cDefaults;
            cDevice.m_cMessageQueue.clear();
        };
        // Each flag is tried alone, which shows that one is enough to refuse the edit. Comparing
        // the whole settings image also catches a change in some other field.
        for (uint32_t ulBit : cCase.vecRefusingBits)
        {
            SCOPED_TRACE(ulBit);
            fnReset();
            vRestrict(cDevice, 1u << ulBit);
            vSet(cDevice, cMessage, true);
            EXPECT_EQ(vecSettings(cDevice), vecDefaults);
            EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
            // The unit's own report is taken whatever the restrictions.
            vSet(cDevice, cMessage, false);
            EXPECT_EQ(lShown(cDevice, cMessage), lEdited(cMessage));
            EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
        }

        // Every other flag lets the edit through.
        fnReset();
        // The complement sets all flags but the refusing ones: for {0, 1} that is 0xFFFFFFFC. If
        // the edit passes, the case's list is complete.
        vRestrict(cDevice, ~ulFlagsOf(cCase.vecRefusingBits));
        vSet(cDevice, cMessage, true);
        EXPECT_EQ(lShown(cDevice, cMessage), lEdited(cMessage));

        // Without the restricted-panel mode, or without a PIN, nothing is refused.
        for (uint16_t usPIN : {uint16_t{4321}, uint16_t{0}})
        {
            fnReset();
            vRestrict(cDevice, 0xFFFFFFFF);
            cDevice.m_cDeviceInfo.usLockCode = usPIN;
            if (usPIN != 0)
                cDevice.m_cDeviceInfo.usLockMode = RavDeviceInfo::LOCK_MODE_FRONT_PANEL_RECALL;
            vSet(cDevice, cMessage, true);
            EXPECT_EQ(lShown(cDevice, cMessage), lEdited(cMessage));
        }
    }
    cDevice.m_bOnline = false;
}

TEST_F(CRavDeviceSetParameterTest, ARefusedLinkedChannelKeepsItsValueWhileTheEditedOneChanges)
{
    CRavDevice& cDevice = cAddRav();
    cDevice.m_cMemoryInfo.ucLinkMasks[0] = 0b0011;
    cDevice.m_cMemoryInfo.ucLinkMasks[1] = 0b0011;
    // Refused on every input alike: neither input changes.
    vRestrict(cDevice, 1u << 2);
    vSet(cDevice, cEdit(cDevice, 0, 3, 1, 0, 0, VALUE_GAIN, 0, 600), true);
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 0, 3, 1)).m_lValue2, 0);
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 1, 3, 1)).m_lValue2, 0);
    // The same edit as a report from the unit is accepted despite the flag, and the link still
    // carries it to input B.
    vSet(cDevice, cEdit(cDevice, 0, 3, 1, 0, 0, VALUE_GAIN, 0, 600), false);
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 1, 3, 1)).m_lValue2, 600);
}

TEST_F(CRavDeviceSetParameterTest, IndexesOutsideTheSettingsImageAreIgnored)
{
    CRavDevice& cDevice = cAddRav();
    const auto lID = static_cast<int32_t>(cDevice.m_ulDeviceID);
    // A real preset number is set so that a wrongly added modified mark would be noticed in the
    // loop.
    cDevice.m_cDeviceInfo.ucCurrentPreset = 5;
    // An input's mask with output bits, and an output's with every bit: neither reaches past its group.
    cDevice.m_cMemoryInfo.ucLinkMasks[3] = 0xFF;
    cDevice.m_cMemoryInfo.ucLinkMasks[11] = 0xFF;
    const ByteVector vecBefore = vecSettings(cDevice);
    // Covers channels outside 0 to 11, matrix inputs outside 0 to 3 and a matrix edit on an input
    // channel. EQ bands end at 6 for inputs and 9 for outputs, dynamic EQ bands at 1. Limiter and
    // limiter meter exist for outputs alone, the compressor for inputs alone; object 11 and device
    // parameter 35 are unknown.
    const std::vector<CControlMessage> vecOutside = {
        cEdit(cDevice, 12, 0, 0, 0, 0, VALUE_GAIN, 0, -100),   cEdit(cDevice, 1000, 2, 0, 0, 0, VALUE_DELAY, 100),
        cEdit(cDevice, -3, 0, 0, 0, 0, VALUE_GAIN, 0, -100),   cEdit(cDevice, 4, 1, 0, lID, 4, VALUE_GAIN, 0, -100),
        cEdit(cDevice, 4, 1, 0, lID, -1, VALUE_GAIN, 0, -100), cEdit(cDevice, 2, 1, 0, lID, 0, VALUE_GAIN, 0, -100),
        cEdit(cDevice, 0, 3, 1, 7, 0, VALUE_GAIN, 0, 300),     cEdit(cDevice, 4, 3, 1, 10, 0, VALUE_GAIN, 0, 300),
        cEdit(cDevice, 4, 3, 1, -1, 0, VALUE_GAIN, 0, 300),    cEdit(cDevice, 1, 6, 1, 2, 0, VALUE_GAIN, 0, 700),
        cEdit(cDevice, 1, 4, 0, 0, 0, VALUE_GAIN, 0, 100),     cEdit(cDevice, 5, 5, 0, 0, 0, VALUE_GAIN, 0, 100),
        cEdit(cDevice, 0, 8, 0, 0, 0, VALUE_GAIN, 0, -100),    cEdit(cDevice, 0, 9, 0, 2, 0, VALUE_GAIN, 0, -100),
        cEdit(cDevice, 0, 11, 0, 0, 0, VALUE_GAIN, 0, -100),   cEdit(cDevice, 0, -1, 35, 0, 0, VALUE_FLAG, 1),
    };
    for (const CControlMessage& cMessage : vecOutside)
    {
        SCOPED_TRACE(testing::Message() << cMessage.m_lChannel << "/" << cMessage.m_lObject << "/" << cMessage.m_lIndex
                                        << "/" << cMessage.m_lSubIndex);
        vSet(cDevice, cMessage, true);
        EXPECT_EQ(vecSettings(cDevice), vecBefore);
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
        EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 5);
        // Reading such an address must fail as quietly as writing it: the answer has value kind 0.
        EXPECT_EQ(cDevice.cGetParameter(cMessage).m_lValueKind, 0);
    }

    // Within the group the full masks link every input with every other, and nothing beyond.
    vSet(cDevice, cEdit(cDevice, 3, 2, 0, 0, 0, VALUE_DELAY, 100), true);
    for (int32_t lChannel = 0; lChannel < 12; ++lChannel)
        EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, lChannel, 2, 0)).m_lValue, lChannel < 4 ? 100 : 0);
}

TEST_F(CRavDeviceSetParameterTest, EditsMarkTheCurrentPresetModifiedExceptMutesMetersAndUnitSettings)
{
    CRavDevice& cDevice = cAddRav();
    cDevice.m_cDeviceInfo.ucCurrentPreset = 5;
    // A mute and a meter value change the copy, but neither counts as a change to the preset.
    vSet(cDevice, cEdit(cDevice, 4, 0, 1, 0, 0, VALUE_FLAG, 1), true);
    vSet(cDevice, cEdit(cDevice, 4, 7, 0, 0, 0, VALUE_GAIN, 0, -100), true);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 5);

    // While this flag is set, incoming values are the unit's own settings being loaded, so even an
    // EQ gain leaves the mark alone.
    cDevice.m_bApplyingDeviceSettings = true;
    vSet(cDevice, cEdit(cDevice, 4, 3, 1, 0, 0, VALUE_GAIN, 0, 300), false);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 5);

    cDevice.m_bApplyingDeviceSettings = false;
    // A refused edit marks it as well.
    vRestrict(cDevice, 1u << 14);
    vSet(cDevice, cEdit(cDevice, 4, 3, 1, 0, 0, VALUE_GAIN, 0, 300), true);
    // The mark is the top bit of the preset number, 0x80 | 5 = 0x85. In the text shown for the
    // preset it becomes a leading asterisk.
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0x85);
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, -1, 0, 30)).m_strText, "*Preset 5");

    cDevice.vSetPresetModified(0);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 5);
    // Number 0 takes no mark: after an edit that would otherwise set it, the value must still be 0
    // and not 0x80.
    cDevice.m_cDeviceInfo.ucCurrentPreset = 0;
    vSet(cDevice, cEdit(cDevice, 4, 2, 0, 0, 0, VALUE_DELAY, 10), true);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
}
