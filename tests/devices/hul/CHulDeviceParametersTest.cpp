/*
 * Drives single parameters of a Hul device through edits and queries and checks what else each
 * edit changes. An edit can reach linked channels, the limiter's automatic time, the modified mark
 * of the current preset and, when online, the message queue. Tests that need links write the masks
 * straight into the memory information, so the edit under test is the first thing to act on them.
 * Queries give the results back, including meter floors while offline and empty answers for
 * addresses the model lacks.
 */
#include "devices/SettingsImageFixture.h"
#include "devices/hul/HulDeviceFixture.h"

#include <climits>
#include <string>
#include <vector>

namespace
{
class CHulDeviceParametersTest : public CHulDeviceFixture
{
protected:
    // Index and sub-index default to 0, which suits objects that exist once per channel; filters
    // and dynamic EQ need the index, and the matrix the sub-index.
    int32_t lRead(CHulDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex = 0,
                  int32_t lSubIndex = 0)
    {
        return lValue(cDevice.cGetParameter(cQuery(cDevice, lChannel, lObject, lParameter, lIndex, lSubIndex)));
    }
    // Sets the masks without copying settings within a group and without queueing a message, both
    // of which vSetLinking does. The list must not be longer than the mask array, as the copy goes
    // by the list's length.
    static void vLink(CHulDevice& cDevice, std::initializer_list<uint8_t> cMasks)
    {
        std::copy(cMasks.begin(), cMasks.end(), cDevice.m_cMemoryInfo.ucLinkMasks);
    }
};

// The limiter time a high-pass frequency gives, from a limiter of its own.
int32_t lAttackFor(int32_t lFrequency)
{
    // The tests compare with this result and not with fixed times, so they check that the device
    // hands over the right frequency and leave the formula to the limiter.
    CLimiterObj cLimiter;
    cLimiter.vSetDefaults();
    CControlMessage cChange;
    cChange.m_lParameter = 6;
    cChange.m_lValueKind = VALUE_FREQUENCY;
    cChange.m_lValue = lFrequency;
    cLimiter.pcSetParameter(cChange, false);
    return lValueOf(cLimiter, 1);
}
} // namespace

TEST_F(CHulDeviceParametersTest, AnEditReachesTheLinkedChannelsButOnlyItsOwnMessageIsSent)
{
    struct Case
    {
        const char* pchName;
        int32_t lChannel, lObject, lParameter, lIndex, lSubIndex, lKind, lValue;
        int32_t lOther;
        bool bMirrored;
    };
    // Inputs A and B are linked, and so are outputs 1 and 2. Gain, dynamics, filters and delay are
    // mirrored in either direction, but mute, polarity and the matrix stay with their own channel.
    // Filter index 6 is the high-pass of an input, and 9 is the low-pass of an output, behind its
    // eight bands and the high-pass at 8.
    const Case acCases[] = {
        {"input gain", 0, CHulDevice::OBJECT_GAIN, 0, 0, 0, VALUE_GAIN, -900, 1, true},
        {"input mute", 0, CHulDevice::OBJECT_GAIN, 1, 0, 0, VALUE_FLAG, 1, 1, false},
        {"input polarity", 1, CHulDevice::OBJECT_GAIN, 2, 0, 0, VALUE_FLAG, 1, 0, false},
        {"dynamic EQ from B", 1, CHulDevice::OBJECT_DEQ, 2, 1, 0, VALUE_FREQUENCY, 30000, 0, true},
        {"compressor", 0, CHulDevice::OBJECT_COMPRESSOR, 1, 0, 0, VALUE_INTEGER, 4, 1, true},
        {"input high-pass", 1, CHulDevice::OBJECT_FILTER, 2, 6, 0, VALUE_FREQUENCY, 4000, 0, true},
        {"output delay", 2, CHulDevice::OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, 700, 3, true},
        {"output low-pass", 3, CHulDevice::OBJECT_FILTER, 2, 9, 0, VALUE_FREQUENCY, 900000, 2, true},
        {"limiter", 2, CHulDevice::OBJECT_LIMITER, 0, 0, 0, VALUE_GAIN, 400, 3, true},
        {"matrix", 2, CHulDevice::OBJECT_MATRIX_GAIN, 0, 0, 1, VALUE_GAIN, -500, 3, false},
        {"unlinked output", 4, CHulDevice::OBJECT_GAIN, 0, 0, 0, VALUE_GAIN, -300, 2, false},
    };
    // Edits are queued only while online, and this test counts messages.
    vGoOnline();
    for (const Case& cCase : acCases)
    {
        CHulDevice& cDevice = cAddHul();
        vLink(cDevice, {0x03, 0x03, 0x04, 0x08, 0x03, 0x03, 0x04, 0x08});
        // The other channel's value is read first because the default differs from one parameter
        // to another; an edit that is not mirrored must leave exactly this value.
        const int32_t lOtherBefore =
            lRead(cDevice, cCase.lOther, cCase.lObject, cCase.lParameter, cCase.lIndex, cCase.lSubIndex);
        vDispatch(cEdit(cDevice, cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lIndex, cCase.lSubIndex,
                        cCase.lKind, cCase.lValue));
        EXPECT_EQ(lRead(cDevice, cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lIndex, cCase.lSubIndex),
                  cCase.lValue)
            << cCase.pchName;
        EXPECT_EQ(lRead(cDevice, cCase.lOther, cCase.lObject, cCase.lParameter, cCase.lIndex, cCase.lSubIndex),
                  cCase.bMirrored ? cCase.lValue : lOtherBefore)
            << cCase.pchName;
        std::vector<Queued> vecMessages;
        {
            // The core is online here, so the queue is read under the device's mutex.
            CDeviceLock cLock(cDevice.m_cMutex);
            vecMessages = vecQueued(cDevice);
        }
        // One message even when two channels changed. It names the edited channel, and the
        // mirrored change is not sent separately.
        ASSERT_EQ(vecMessages.size(), 1u) << cCase.pchName;
        EXPECT_EQ(vecMessages[0].lChannel, cCase.lChannel) << cCase.pchName;
        EXPECT_EQ(static_cast<int32_t>(vecMessages[0].ulBlock), cCase.lObject) << cCase.pchName;
    }
    m_cCore.vGoOnline(false);
}

TEST_F(CHulDeviceParametersTest, TheLimiterTakesItsAutomaticTimeFromTheHighPassOfItsOutput)
{
    CHulDevice& cDevice = cAddHul();
    vLink(cDevice, {0x01, 0x02, 0x04, 0x08, 0x03, 0x03, 0x04, 0x08});
    // Automatic time is switched off first, so that the high-pass edit below can be shown to have
    // no effect on the attack.
    for (int32_t lChannel : {2, 3})
        vDispatch(cEdit(cDevice, lChannel, CHulDevice::OBJECT_LIMITER, 5, 0, 0, VALUE_FLAG, 0));
    const int32_t lDefaultAttack = lRead(cDevice, 2, CHulDevice::OBJECT_LIMITER, 1);
    // Without automatic time the high-pass leaves the limiter alone.
    vDispatch(cEdit(cDevice, 2, CHulDevice::OBJECT_FILTER, 2, 8, 0, VALUE_FREQUENCY, 15000));
    EXPECT_EQ(lRead(cDevice, 2, CHulDevice::OBJECT_LIMITER, 1), lDefaultAttack);

    // Switching it on takes the current frequency, for the output and the one linked with it.
    vDispatch(cEdit(cDevice, 2, CHulDevice::OBJECT_LIMITER, 5, 0, 0, VALUE_FLAG, 1));
    for (int32_t lChannel : {2, 3})
    {
        EXPECT_EQ(lRead(cDevice, lChannel, CHulDevice::OBJECT_LIMITER, 5), 1) << lChannel;
        EXPECT_EQ(lRead(cDevice, lChannel, CHulDevice::OBJECT_LIMITER, 1), lAttackFor(15000)) << lChannel;
    }
    vDispatch(cEdit(cDevice, 2, CHulDevice::OBJECT_FILTER, 2, 8, 0, VALUE_FREQUENCY, 40000));
    // Channel 3 was not edited. Its high-pass follows through the link, and its limiter must then
    // take the new frequency as well.
    EXPECT_EQ(lRead(cDevice, 3, CHulDevice::OBJECT_LIMITER, 1), lAttackFor(40000));
    // Guards the checks above: if both frequencies gave the same time, they would pass without the
    // limiter following anything.
    EXPECT_NE(lAttackFor(40000), lAttackFor(15000));
}

TEST_F(CHulDeviceParametersTest, OnlyEditsOfSettingsMarkTheCurrentPresetModifiedAndNothingIsSentOffline)
{
    struct Case
    {
        const char* pchName;
        int32_t lObject, lParameter, lKind, lValue;
        bool bLoading;
        bool bMarks;
    };
    // Marking sets the high bit, so preset 2 becomes 0x82. A mute does not count as a change of
    // the preset, nor does anything set while the device's settings are being applied.
    const Case acCases[] = {
        {"gain", CHulDevice::OBJECT_GAIN, 0, VALUE_GAIN, -100, false, true},
        {"mute", CHulDevice::OBJECT_GAIN, 1, VALUE_FLAG, 1, false, false},
        {"gain while loading", CHulDevice::OBJECT_GAIN, 0, VALUE_GAIN, -100, true, false},
        {"meter", CHulDevice::OBJECT_LEVEL_METER, 0, VALUE_GAIN, -100, false, false},
    };
    for (const Case& cCase : acCases)
    {
        CHulDevice& cDevice = cAddHul();
        cDevice.m_cDeviceInfo.ucCurrentPreset = 2;
        cDevice.m_bApplyingDeviceSettings = cCase.bLoading;
        vDispatch(cEdit(cDevice, 0, cCase.lObject, cCase.lParameter, 0, 0, cCase.lKind, cCase.lValue));
        EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, cCase.bMarks ? 0x82 : 2) << cCase.pchName;
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty()) << cCase.pchName;
    }
}

TEST_F(CHulDeviceParametersTest, MetersReadTheirFloorOfflineAndTheLimiterMarkFollowsTheThreshold)
{
    CHulDevice& cDevice = cAddHul(223);
    const auto fnAnswer = [&](int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex = 0)
    { return cDevice.cGetParameter(cQuery(cDevice, lChannel, lObject, lParameter, lIndex)); };
    struct Case
    {
        int32_t lChannel, lObject, lIndex;
        int32_t lOffline;
    };
    // Levels are in hundredths of a decibel, so -20000 is -200 dB. Limiter and dynamic EQ meters
    // rest at 0 instead.
    for (const Case& cCase :
         {Case{0, CHulDevice::OBJECT_LEVEL_METER, 0, -20000}, Case{4, CHulDevice::OBJECT_LEVEL_METER, 0, -20000},
          Case{1, CHulDevice::OBJECT_COMPRESSOR_METER, 0, -20000}, Case{3, CHulDevice::OBJECT_LIMITER_METER, 0, 0},
          Case{5, CHulDevice::OBJECT_DEQ_METER, 1, 0}})
    {
        const CControlMessage cAnswer = fnAnswer(cCase.lChannel, cCase.lObject, 0, cCase.lIndex);
        EXPECT_EQ(cAnswer.m_lValueKind, VALUE_GAIN) << cCase.lChannel;
        EXPECT_EQ(cAnswer.m_lValue2, cCase.lOffline) << cCase.lChannel << " " << cCase.lObject;
        EXPECT_EQ(cAnswer.m_lChannel, cCase.lChannel);
    }
    vDispatch(cEdit(cDevice, 2, CHulDevice::OBJECT_LIMITER, 0, 0, 0, VALUE_GAIN, 700));
    // Index 1 of an output's level meter is the limiter mark, 1200 below the threshold: 700 - 1200
    // = -500. An input has no limiter and answers 0.
    EXPECT_EQ(fnAnswer(2, CHulDevice::OBJECT_LEVEL_METER, 1).m_lValue2, 700 - 1200);
    EXPECT_EQ(fnAnswer(0, CHulDevice::OBJECT_LEVEL_METER, 1).m_lValue2, 0);
}

TEST_F(CHulDeviceParametersTest, AddressesOutsideTheModelAnswerNothing)
{
    CHulDevice& cDevice = cAddHul(HUL_2_OUTPUTS);
    // Most of these lie one step past a valid address. Inputs have filters 0 to 6 and outputs 0 to
    // 9, dynamic EQ has bands 0 and 1, and with two outputs the last channel is 3. The limiter
    // exists only on outputs and the compressor only on inputs.
    const CControlMessage acQueries[] = {
        cQuery(cDevice, 0, CHulDevice::OBJECT_FILTER, 2, 7),
        cQuery(cDevice, 2, CHulDevice::OBJECT_FILTER, 2, 10),
        cQuery(cDevice, 0, CHulDevice::OBJECT_DEQ, 2, 2),
        cQuery(cDevice, 0, CHulDevice::OBJECT_DEQ_METER, 0, 2),
        cQuery(cDevice, 4, CHulDevice::OBJECT_GAIN, 0),
        cQuery(cDevice, 0, CHulDevice::OBJECT_LIMITER, 0),
        cQuery(cDevice, 2, CHulDevice::OBJECT_COMPRESSOR, 0),
        cQuery(cDevice, 2, CHulDevice::OBJECT_MATRIX_GAIN, 0, 0, 2),
        cQuery(cDevice, 0, 11, 0),
    };
    for (const CControlMessage& cQueryOf : acQueries)
    {
        const CControlMessage cAnswer = cDevice.cGetParameter(cQueryOf);
        EXPECT_EQ(cAnswer.m_lValueKind, 0) << cQueryOf.m_lChannel << " " << cQueryOf.m_lObject;
        EXPECT_FALSE(cDevice.bIsParameterEnabled(cQueryOf)) << cQueryOf.m_lChannel << " " << cQueryOf.m_lObject;
        // The edit has nothing to change and only has to return. An index used without a check
        // would write outside the arrays here.
        cDevice.vSetParameter(cEdit(cDevice, cQueryOf.m_lChannel, cQueryOf.m_lObject, cQueryOf.m_lParameter,
                                    cQueryOf.m_lIndex, cQueryOf.m_lSubIndex, VALUE_GAIN, -100),
                              true, false);
    }
    // Channel -1 addresses the device itself and must not be caught by the range checks for
    // channels.
    const CControlMessage cDeviceLevel = cQuery(cDevice, -1, 0, 4);
    EXPECT_TRUE(cDevice.bIsParameterEnabled(cDeviceLevel));
    EXPECT_FALSE(cDevice.bIsParameterLocked(cDeviceLevel));
    EXPECT_FALSE(cDevice.bIsParameterReadOnly(cDeviceLevel));
}
