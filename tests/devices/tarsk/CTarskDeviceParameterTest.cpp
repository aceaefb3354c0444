/*
 * Drives parameter edits and queries through the device and checks which values change, which are
 * refused and what is queued for the unit. An edit is addressed by channel, object, parameter,
 * index and sub-index, and channel -1 reaches settings of the device itself. Most tests dispatch
 * edits as a panel would, where links, restrictions and the online state decide the outcome; a few
 * call the device directly to leave the sending out. The tests go on to the master gain model, the
 * automatic limiter, "Bypass All EQ", the modified mark of a preset, the device-level reads and
 * the meters.
 */
#include "devices/tarsk/CTarskDevice.h"

#include "TarskDeviceFixture.h"
#include "devices/CommsMessageIDs.h"

#include <cstring>

namespace
{
class CTarskDeviceParameterTest : public CTarskDeviceFixture
{
protected:
    // Outputs 3, 4 and 7 in one link group.
    static void vLinkThreeFourSeven(CTarskDevice& cDevice)
    {
        // Each of the three gets the mask 0x98 (8 + 16 + 128), its own bit included, so an edit on
        // one of them finds the other two.
        for (const uint32_t ulOutput : {3u, 4u, 7u})
            cDevice.m_cMemoryInfo.ulLinkMasks[ulOutput] = 1u << 3 | 1u << 4 | 1u << 7;
    }

    // Locked with a PIN, the panel restricted (or not) by the flags.
    static void vRestrict(CTarskDevice& cDevice, uint32_t ulFlags, bool bRestrictedPanel = true)
    {
        // The PIN alone locks the device; the restriction flags take effect only when 0x20000 is
        // set beside it.
        cDevice.m_cDeviceInfo.ulLockWord = 4321u | (bRestrictedPanel ? 0x20000u : 0u);
        cDevice.m_cDeviceInfo.ulRestrictionFlags = ulFlags;
    }

    // Channel, block and id of each queued message.
    static std::vector<std::array<int32_t, 3>> vecHeaders(const CTarskDevice& cDevice)
    {
        // Block and id are cast to signed so that one array can hold all three numbers.
        std::vector<std::array<int32_t, 3>> vecOut;
        for (const auto& pcMessage : cDevice.m_cMessageQueue)
            vecOut.push_back({pcMessage->m_lChannel, static_cast<int32_t>(pcMessage->m_ulBlock),
                              static_cast<int32_t>(pcMessage->m_ulMessageID)});
        return vecOut;
    }
};
} // namespace

TEST_F(CTarskDeviceParameterTest, EachObjectCodeChangesItsBlockFollowsTheLinksAndQueuesOneMessage)
{
    CTarskDevice& cDevice = cAddTarsk();
    vLinkThreeFourSeven(cDevice);
    // Needed for the queue checks: offline, these edits change the copy but queue nothing.
    vGoOnline();
    struct Case
    {
        const char* pchName;
        int32_t lObject, lParameter, lIndex, lSubIndex, lKind, lValue;
        bool bLinked; // outputs 4 and 7 follow
        bool bQueued;
    };
    // Level, delay, filters, limiter and EQ gain follow the links; mute, polarity, crosspoints and
    // the network input gain stay with the output edited. The last two rows address a filter past
    // index 17 and an object that takes no edit, so nothing may be queued.
    const Case acCases[] = {
        {"level", 0, 0, 0, 0, VALUE_GAIN, -1250, true, true},
        {"mute", 0, 1, 0, 0, VALUE_FLAG, 1, false, true},
        {"polarity", 0, 2, 0, 0, VALUE_FLAG, 1, false, true},
        {"delay", 2, 0, 0, 0, VALUE_DELAY, 3300, true, true},
        {"band gain", 3, 1, 5, 0, VALUE_GAIN, 450, true, true},
        {"low-pass frequency", 3, 2, 17, 0, VALUE_FREQUENCY, 800000, true, true},
        {"limiter release", 4, 2, 0, 0, VALUE_MULTIPLE, 32, true, true},
        {"EQ gain", 13, 0, 0, 0, VALUE_GAIN, -300, true, true},
        {"crosspoint", 12, 0, 0, 9, VALUE_GAIN, -600, false, true},
        {"network input gain", 14, 0, 0, 0, VALUE_GAIN, -900, false, true},
        {"filter index 18", 3, 1, 18, 0, VALUE_GAIN, 450, false, false},
        {"object 1", 1, 0, 0, 0, VALUE_GAIN, -100, false, false},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        cDevice.vClearMessageQueue();
        const CControlMessage cChange = cEdit(cDevice, 3, cCase.lObject, cCase.lParameter, cCase.lIndex,
                                              cCase.lSubIndex, cCase.lKind, cCase.lValue);
        // Read from output 3 but also used below for 4, 5 and 7. That holds because the outputs
        // start alike and each row edits a value no earlier row touched.
        const int32_t lBefore = lValueOf(cDevice, cChange);
        vDispatch(cChange);
        if (cCase.bQueued)
        {
            EXPECT_EQ(lValueOf(cDevice, cChange), cCase.lValue);
            // One message for output 3, even where 4 and 7 have changed with it.
            ASSERT_EQ(vecHeaders(cDevice).size(), 1u);
            EXPECT_EQ(vecHeaders(cDevice)[0][0], 3);
            EXPECT_EQ(vecHeaders(cDevice)[0][1], cCase.lObject);
        }
        else
            EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
        for (const int32_t lLinked : {4, 7})
        {
            // The edit doubles as a query with another channel: reading uses its address.
            CControlMessage cOther = cChange;
            cOther.m_lChannel = lLinked;
            EXPECT_EQ(lValueOf(cDevice, cOther), cCase.bLinked ? cCase.lValue : lBefore) << lLinked;
        }
        CControlMessage cUnlinked = cChange;
        cUnlinked.m_lChannel = 5;
        EXPECT_EQ(lValueOf(cDevice, cUnlinked), lBefore);
    }
    // Offline the copy changes and nothing is queued.
    m_cCore.vGoOnline(false);
    cDevice.vClearMessageQueue();
    vDispatch(cEdit(cDevice, 9, 2, 0, 0, 0, VALUE_DELAY, 77));
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 9, 2, 0)), 77);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
}

TEST_F(CTarskDeviceParameterTest, ARestrictedPanelRefusesTheGuardedEditsOnly)
{
    CTarskDevice& cDevice = cAddTarsk();
    struct Case
    {
        uint32_t ulFlags;
        bool bRestrictedPanel;
        int32_t lObject, lParameter;
        bool bEnabled;
    };
    // The flags that guard edits are bit 0 for level, 11 for mute, 10 for polarity, 6 for delay, 2
    // for the filters, the EQ gain and "Bypass All EQ" (object -1, code 32), 8 for the limiter and
    // 4 for crosspoints and network input gain. The second row has the flag but no restricted
    // panel, so it stays enabled. Bits 7 and 1 do not disable a query, and object 7, the meters,
    // stays enabled under all sixteen flags.
    const Case acCases[] = {
        {1u << 6, true, 2, 0, false},   {1u << 6, false, 2, 0, true}, {1u << 7, true, 2, 0, true},
        {1u << 0, true, 0, 0, false},   {1u << 1, true, 0, 0, true},  {1u << 11, true, 0, 1, false},
        {1u << 10, true, 0, 2, false},  {1u << 2, true, 3, 1, false}, {1u << 2, true, 13, 0, false},
        {1u << 2, true, -1, 32, false}, {1u << 8, true, 4, 0, false}, {1u << 4, true, 12, 0, false},
        {1u << 4, true, 14, 0, false},  {0xFFFF, true, 7, 0, true},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(std::to_string(cCase.ulFlags) + " object " + std::to_string(cCase.lObject));
        vRestrict(cDevice, cCase.ulFlags, cCase.bRestrictedPanel);
        EXPECT_EQ(cDevice.bIsParameterEnabled(cQuery(cDevice, 2, cCase.lObject, cCase.lParameter, 0, 1)),
                  cCase.bEnabled);
    }
    // A refused edit changes nothing; the same edit from the unit (nothing sent) is applied.
    vRestrict(cDevice, 1u << 6);
    vDispatch(cEdit(cDevice, 2, 2, 0, 0, 0, VALUE_DELAY, 500));
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 2, 2, 0)), 0);
    // The second argument is what separates the two edits: with false the restriction is not
    // applied.
    vDispatch(cEdit(cDevice, 2, 2, 0, 0, 0, VALUE_DELAY, 500), false);
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 2, 2, 0)), 500);
    // A category the locked panel hides is enabled to the queries but its edits are refused as well.
    struct HiddenCase
    {
        uint32_t ulViewFlag;
        int32_t lObject, lParameter, lIndex, lSubIndex, lKind, lValue;
    };
    // Each category has a second bit for hiding it: 7 for delay, 1 for level, 12 for mute, 3 for
    // the filters, 9 for the limiter and 5 for crosspoints.
    const HiddenCase acHidden[] = {
        {1u << 7, 2, 0, 0, 0, VALUE_DELAY, 900}, {1u << 1, 0, 0, 0, 0, VALUE_GAIN, -300},
        {1u << 12, 0, 1, 0, 0, VALUE_FLAG, 1},   {1u << 3, 3, 2, 4, 0, VALUE_FREQUENCY, 50000},
        {1u << 9, 4, 0, 0, 0, VALUE_GAIN, -900}, {1u << 5, 12, 0, 0, 3, VALUE_GAIN, -1200},
    };
    for (const HiddenCase& cCase : acHidden)
    {
        SCOPED_TRACE(std::to_string(cCase.ulViewFlag) + " object " + std::to_string(cCase.lObject));
        // Sets the hiding bit alone, without the guarding bit of the same category, so the refusal
        // below can come from nothing else.
        vRestrict(cDevice, cCase.ulViewFlag);
        const CControlMessage cBefore =
            cDevice.cGetParameter(cQuery(cDevice, 2, cCase.lObject, cCase.lParameter, cCase.lIndex, cCase.lSubIndex));
        vDispatch(cEdit(cDevice, 2, cCase.lObject, cCase.lParameter, cCase.lIndex, cCase.lSubIndex, cCase.lKind,
                        cCase.lValue));
        const CControlMessage cAfter =
            cDevice.cGetParameter(cQuery(cDevice, 2, cCase.lObject, cCase.lParameter, cCase.lIndex, cCase.lSubIndex));
        EXPECT_EQ(cAfter.m_lValue, cBefore.m_lValue);
        // Both fields are compared because gains are reported in the second and the other kinds in
        // the first.
        EXPECT_EQ(cAfter.m_lValue2, cBefore.m_lValue2);
        // Unlocked, the same edit is taken.
        vRestrict(cDevice, 0);
        // The lock word still holds the PIN and 0x20000 at this point; it is the cleared flags
        // that let the edit through.
        vDispatch(cEdit(cDevice, 2, cCase.lObject, cCase.lParameter, cCase.lIndex, cCase.lSubIndex, cCase.lKind,
                        cCase.lValue));
        const CControlMessage cTaken =
            cDevice.cGetParameter(cQuery(cDevice, 2, cCase.lObject, cCase.lParameter, cCase.lIndex, cCase.lSubIndex));
        EXPECT_EQ(cCase.lKind == VALUE_GAIN ? cTaken.m_lValue2 : cTaken.m_lValue, cCase.lValue);
    }
}

TEST_F(CTarskDeviceParameterTest, TheMasterGainModelMirrorsTheLevelOnEveryOutputAndSendsOnlyTheFirst)
{
    CTarskDevice& cDevice = cAddTarsk(507);
    vGoOnline();
    vDispatch(cEdit(cDevice, 0, 0, 0, 0, 0, VALUE_GAIN, -400));
    // One message, for output 0, although the level goes to all 16 outputs.
    EXPECT_EQ(vecHeaders(cDevice), (std::vector<std::array<int32_t, 3>>{{0, 0, 0}}));
    cDevice.vClearMessageQueue();
    vDispatch(cEdit(cDevice, 6, 0, 0, 0, 0, VALUE_GAIN, -700));
    // An edit on another output changes every copy in the same way but sends nothing.
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    for (int32_t lOutput = 0; lOutput < 16; ++lOutput)
        EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, lOutput, 0, 0)), -700) << lOutput;
}

// Follows the high-pass, filter 16, into the limiter's attack while the automatic mode (object 4,
// parameter 5) is on. A bypassed high-pass counts as frequency 0.
TEST_F(CTarskDeviceParameterTest, TheHighPassGivesTheAutoLimiterItsTimeConstant)
{
    CTarskDevice& cDevice = cAddTarsk();
    // The limiter keeps the attack that the frequency it was given calls for.
    const CControlMessage cTime = cQuery(cDevice, 1, 4, 1);
    auto fnAttack = [](uint32_t ulFrequency)
    { return static_cast<int32_t>(CLimiterObj::ulAttackForFrequency(ulFrequency)); };
    // If these frequencies gave the same attack, the checks below would pass without showing
    // anything.
    ASSERT_NE(fnAttack(0), fnAttack(12000));
    ASSERT_NE(fnAttack(15000), fnAttack(12000));
    // The automatic mode goes off before the frequency is set and on after it, so switching it on
    // must itself fetch the frequency already there.
    vDispatch(cEdit(cDevice, 1, 4, 5, 0, 0, VALUE_FLAG, 0));
    vDispatch(cEdit(cDevice, 1, 3, 2, 16, 0, VALUE_FREQUENCY, 12000));
    vDispatch(cEdit(cDevice, 1, 4, 5, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(lValueOf(cDevice, cTime), fnAttack(12000));
    vDispatch(cEdit(cDevice, 1, 3, 5, 16, 0, VALUE_FLAG, 1));
    EXPECT_EQ(lValueOf(cDevice, cTime), fnAttack(0));
    vDispatch(cEdit(cDevice, 1, 3, 2, 16, 0, VALUE_FREQUENCY, 15000));
    // The new frequency is stored but has no effect on the limiter while the filter is bypassed;
    // lifting the bypass brings it in.
    EXPECT_EQ(lValueOf(cDevice, cTime), fnAttack(0));
    vDispatch(cEdit(cDevice, 1, 3, 5, 16, 0, VALUE_FLAG, 0));
    EXPECT_EQ(lValueOf(cDevice, cTime), fnAttack(15000));
}

TEST_F(CTarskDeviceParameterTest, BypassAllEQKeepsTheBandsBypassedBeforeAndSkipsLockedOnes)
{
    CTarskDevice& cDevice = cAddTarsk();
    vDispatch(cEdit(cDevice, 2, 3, 5, 2, 0, VALUE_FLAG, 1));
    vDispatch(cEdit(cDevice, 2, 3, 5, 5, 0, VALUE_FLAG, 1));
    // Locks band 9 through parameter 6, so the command has to leave it alone.
    vDispatch(cEdit(cDevice, 2, 3, 6, 9, 0, VALUE_MULTIPLE, 0x10));
    cDevice.vClearMessageQueue();
    vDispatch(cEdit(cDevice, 2, -1, 32, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 2, -1, 32)).m_lValue, 1);
    // The mask notes the bands the command itself bypassed: bits 2, 5 and 9 are missing, which
    // gives 0xFDDB and leaves 13 bands.
    EXPECT_EQ(cDevice.m_aulOutputMasks[2], 0xFFFFu & ~(1u << 2 | 1u << 5 | 1u << 9));
    // Queued whether online or not: thirteen band bypasses.
    EXPECT_EQ(cDevice.m_cMessageQueue.size(), 13u);
    for (int32_t lBand = 0; lBand < 16; ++lBand)
        EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 2, 3, 5, lBand)), lBand == 9 ? 0 : 1) << lBand;
    vDispatch(cEdit(cDevice, 2, -1, 32, 0, 0, VALUE_FLAG, 0));
    // Releasing clears only the bands noted in the mask, so 2 and 5 keep the bypass they had
    // before the command.
    for (int32_t lBand = 0; lBand < 16; ++lBand)
        EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 2, 3, 5, lBand)), lBand == 2 || lBand == 5 ? 1 : 0) << lBand;
    EXPECT_EQ(cDevice.m_aulOutputMasks[2], 0u);
}

TEST_F(CTarskDeviceParameterTest, EditsMarkTheCurrentPresetModifiedExceptMutesMetersAndUnitSettings)
{
    CTarskDevice& cDevice = cAddTarsk();
    std::strcpy(cDevice.m_acPresetMemoryInfo[3].ucName, "Evening");
    cDevice.m_abPresetValid[3] = 1;
    struct Case
    {
        int32_t lObject, lParameter, lKind, lValue;
        bool bSuppressed;
        bool bMarked;
    };
    for (const Case& cCase : {Case{0, 1, VALUE_FLAG, 1, false, false}, Case{7, 0, VALUE_GAIN, -100, false, false},
                              Case{0, 0, VALUE_GAIN, -100, true, false}, Case{12, 1, VALUE_FLAG, 0, false, true},
                              Case{2, 0, VALUE_DELAY, 10, false, true}})
    {
        // Set again for every case, because the mark from one edit would otherwise carry over to
        // the next. Number 4 is the preset at index 3, and with the mark 0x80 it becomes 0x84.
        cDevice.m_cDeviceInfo.ucCurrentPreset = 4;
        cDevice.m_bSuppressPresetModified = cCase.bSuppressed;
        CControlMessage cChange = cEdit(cDevice, 0, cCase.lObject, cCase.lParameter, 0, 5, cCase.lKind, cCase.lValue);
        cDevice.vSetParameter(cChange, false, false);
        EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, cCase.bMarked ? 0x84 : 4) << cCase.lObject;
        // Code 29 reads the current preset's name, with an asterisk in front once it is marked.
        EXPECT_STREQ(cDevice.cGetParameter(cQuery(cDevice, -1, 0, 29)).m_strText.strGetString().c_str(),
                     cCase.bMarked ? "*Evening" : "Evening");
    }
    cDevice.m_bSuppressPresetModified = false;
}

TEST_F(CTarskDeviceParameterTest, DeviceLevelReadsAnswerFromTheDevicesRecords)
{
    CTarskDevice& cDevice = cAddTarsk();
    vLinkThreeFourSeven(cDevice);
    std::strcpy(cDevice.m_cMemoryInfo.ucChannelNames[3], "Stage L");
    std::strcpy(cDevice.m_acPresetMemoryInfo[1].ucName, "Matinee");
    cDevice.m_abPresetValid[1] = 1;
    cDevice.m_acPresetMemoryInfo[1].ulRecallFlags = 0x11;
    cDevice.m_cDeviceInfo.ucCurrentPreset = 2;
    // Puts two values into one byte, 5 * 8 + 4 = 44: code 34 reads back the low three bits as 4,
    // and code 38 the part above them as 5.
    cDevice.m_cDeviceInfo.aucModeBytes[2] = 5 << 3 | 4;
    cDevice.m_cDeviceInfo.ucAESSetup = 0x04;
    cDevice.m_ulSelectedPreset = 6;
    struct Case
    {
        int32_t lObject, lCode, lIndex, lSubIndex;
        int32_t lKind;
        int32_t lValue;
        const char* pchText;
    };
    // Some codes give the object field another meaning: codes 19 and 28 take it as the output.
    // Outputs 4 and 7 have no name of their own, so the group's text falls back to "Output 5" and
    // "Output 8", counted from 1. A preset slot that is not stored reads "--", index 30, just past
    // the presets, gives the selected preset, and an unknown code such as 99 returns an empty
    // value of kind 0.
    const Case acCases[] = {
        {0, 0, 0, 0, VALUE_FLAG, 1, ""},
        {0, 4, 0, 0, VALUE_FLAG, 0, ""},
        {4, 7, 0, 0, VALUE_FLAG, 0, ""},
        {0, 8, 0, 0, VALUE_STRING, 0, "Device 1"},
        {0, 16, 1, 0, VALUE_STRING, 0, "Matinee"},
        {0, 16, 2, 0, VALUE_STRING, 0, "--"},
        {0, 16, 30, 0, VALUE_MULTIPLE, 6, ""},
        {0, 16, 1, 1, VALUE_FLAG, 1, ""},
        {0, 17, 1, 0, VALUE_FLAG, 0, ""},
        {0, 17, 1, 1, VALUE_FLAG, 1, ""},
        {0, 17, 1, 4, VALUE_FLAG, 1, ""},
        {0, 17, 2, 1, VALUE_FLAG, 0, ""},
        {3, 19, 0, 0, VALUE_STRING, 0, "Stage L"},
        {0, 25, 2, 0, VALUE_MULTIPLE, 1, ""},
        {4, 28, 0, 0, VALUE_STRING, 0, "Stage L \\ Output 5 \\ Output 8"},
        {5, 28, 0, 0, VALUE_STRING, 0, "Output 6"},
        {0, 29, 0, 0, VALUE_STRING, 0, "Matinee"},
        {0, 34, 2, 0, VALUE_MULTIPLE, 4, ""},
        {0, 37, 1, 0, VALUE_FLAG, 1, ""},
        {0, 37, 2, 0, VALUE_FLAG, 0, ""},
        {0, 38, 2, 0, VALUE_MULTIPLE, 5, ""},
        {0, 43, 0, 0, VALUE_FLAG, 1, ""},
        {0, 99, 0, 0, 0, 0, ""},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.lCode);
        const CControlMessage cValue =
            cDevice.cGetParameter(cQuery(cDevice, -1, cCase.lObject, cCase.lCode, cCase.lIndex, cCase.lSubIndex));
        EXPECT_EQ(cValue.m_lValueKind, cCase.lKind);
        EXPECT_EQ(cValue.m_lValue, cCase.lValue);
        EXPECT_EQ(cValue.m_strText.strGetString(), cCase.pchText);
    }
    // Output 16 and filter 18 are the first past the end; they give an empty name and a null
    // pointer, so callers of the filter lookup have to check for null.
    EXPECT_EQ(cDevice.strGetChannelName(16).strGetString(), "");
    EXPECT_EQ(cDevice.pcGetFilterObj(0, 18), nullptr);
    for (const auto& [lCode, ulFlags] : {std::pair<int32_t, uint32_t>{10, 2},
                                         {11, 10},
                                         {14, 2},
                                         {28, 2},
                                         {29, 10},
                                         {32, 1},
                                         {33, 1},
                                         {38, 10},
                                         {39, 2}})
        EXPECT_EQ(cDevice.ulGetLinkFlags(cQuery(cDevice, -1, 0, lCode)), ulFlags) << lCode;
    EXPECT_EQ(cDevice.ulGetLinkFlags(cQuery(cDevice, 3, 0, 0)), 1u);
}

TEST_F(CTarskDeviceParameterTest, MetersReadSilentOfflineOrUnderTheFireAlarm)
{
    CTarskDevice& cDevice = cAddTarsk();
    vDispatch(cEdit(cDevice, 5, 4, 0, 0, 0, VALUE_GAIN, 1500));
    // Parameter 1 is worked out from the limiter threshold less the offset of 2200, here -700, and
    // so it is available offline too.
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 5, 7, 1)).m_lValue2, 1500 - 2200);
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 5, 7, 0)).m_lValue2, -20000);
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 5, 8, 0)).m_lValue2, 0);
    vGoOnline();
    cDevice.m_bOnline = true;
    // No meter record has been received; the same reading goes from the silent -20000 to -6000
    // just by being online.
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 5, 7, 0)).m_lValue2, -6000);
    cDevice.m_ulFireAlarmMute = 1;
    // The alarm silences the meter while the device is still online.
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 5, 7, 0)).m_lValue2, -20000);
    cDevice.m_bOnline = false;
}
