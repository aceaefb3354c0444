/*
 * Sends edits and queries to a device as control messages and checks the blocks they change, the
 * linked channels that follow and the messages queued for the unit. A message addresses its target
 * by channel, object, parameter, index and sub-index, with channel -1 for the device itself, 0 to
 * 3 for inputs and 4 to 11 for outputs. Ordinary edits are queued once the device is online, while
 * offline they change the settings alone. Tests that count messages clear the queue first, so that
 * the count belongs to the edit under test.
 */
#include "devices/mok/CMokDevice.h"

#include "MokDeviceFixture.h"
#include "devices/CommsMessageIDs.h"
#include "devices/wallpanels/CGirDevice.h"
#include "panels/mok/CMokControlPanel.h"

#include <cstring>

namespace
{
constexpr uint32_t GIR_TYPE = 401;

class CMokDeviceParameterTest : public CMokDeviceFixture
{
protected:
    // Inputs A, B and D in one group; outputs 3 and 5 (channels 6 and 8) in another.
    static void vLinkGroups(CMokDevice& cDevice)
    {
        // Mask bits count within a side: channel 6 is the third output and so bit 2, channel 8 the
        // fifth and so bit 4.
        for (const uint32_t ulInput : {0u, 1u, 3u})
            cDevice.m_cMemoryInfo.ucLinkMasks[ulInput] = 1u << 0 | 1u << 1 | 1u << 3;
        for (const uint32_t ulChannel : {6u, 8u})
            cDevice.m_cMemoryInfo.ucLinkMasks[ulChannel] = 1u << 2 | 1u << 4;
    }

    // Locked with a PIN, the panel restricted (or not) by the flags.
    static void vRestrict(CMokDevice& cDevice, uint32_t ulFlags, bool bRestrictedPanel = true)
    {
        cDevice.m_cDeviceInfo.usLockCode = 4321;
        // Without mode 2 the restriction flags are stored but withdraw nothing, as the two cases
        // with bit 18 show.
        cDevice.m_cDeviceInfo.usLockMode = bRestrictedPanel ? 2 : 0;
        cDevice.m_cDeviceInfo.ulRestrictionFlags = ulFlags;
    }

    static std::string strText(CMokDevice& cDevice, const CControlMessage& cQuery)
    {
        return cDevice.cGetParameter(cQuery).m_strText.strGetString();
    }
};
} // namespace

TEST_F(CMokDeviceParameterTest, EachObjectChangesItsBlockFollowsTheLinksOfItsSideAndQueuesOneMessage)
{
    CMokDevice& cDevice = cAddMok();
    vLinkGroups(cDevice);
    vGoOnline();
    struct Case
    {
        const char* pchName;
        // The words are listed in the order in which the message takes them.
        int32_t lChannel, lObject, lParameter, lIndex, lSubIndex, lKind, lValue;
        bool bLinked; // the other members of the channel's group follow
        bool bApplied;
    };
    // The refused rows probe the edges of the table. Input filter 8 is accepted and 9 is not, and
    // the same holds for output filters 17 and 18, dynamic EQ bands 2 and 3, and graphic EQ bands
    // 27 and 28. A limiter exists on outputs alone and a compressor on inputs alone. Mute,
    // polarity and matrix gains are accepted but do not follow the links.
    const Case acCases[] = {
        {"input level", 0, 0, 0, 0, 0, VALUE_GAIN, -1250, true, true},
        {"input mute", 0, 0, 1, 0, 0, VALUE_FLAG, 1, false, true},
        {"input polarity", 0, 0, 2, 0, 0, VALUE_FLAG, 1, false, true},
        {"input delay", 0, 2, 0, 0, 0, VALUE_DELAY, 3300, true, true},
        {"input band gain", 0, 3, 1, 3, 0, VALUE_GAIN, 450, true, true},
        {"input high-pass", 0, 3, 2, 8, 0, VALUE_FREQUENCY, 12000, true, true},
        {"compressor ratio", 0, 5, 1, 0, 0, VALUE_INTEGER, 4, true, true},
        {"dynamic EQ band 2", 0, 6, 1, 2, 0, VALUE_GAIN, 300, true, true},
        {"graphic EQ band 27", 0, 11, 0, 27, 0, VALUE_GAIN, -600, true, true},
        {"output level", 6, 0, 0, 0, 0, VALUE_GAIN, -700, true, true},
        {"output low-pass", 6, 3, 2, 17, 0, VALUE_FREQUENCY, 800000, true, true},
        {"limiter release", 6, 4, 2, 0, 0, VALUE_MULTIPLE, 32, true, true},
        {"matrix from input C", 6, 1, 0, 0, 2, VALUE_GAIN, -900, false, true},
        {"input filter 9", 0, 3, 1, 9, 0, VALUE_GAIN, 450, false, false},
        {"output filter 18", 6, 3, 1, 18, 0, VALUE_GAIN, 450, false, false},
        {"dynamic EQ band 3", 0, 6, 1, 3, 0, VALUE_GAIN, 300, false, false},
        {"graphic EQ band 28", 0, 11, 0, 28, 0, VALUE_GAIN, -600, false, false},
        {"limiter on an input", 0, 4, 2, 0, 0, VALUE_MULTIPLE, 32, false, false},
        {"compressor on an output", 6, 5, 1, 0, 0, VALUE_INTEGER, 4, false, false},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        // The rows share one device, so messages from the row before must be gone before the queue
        // is counted.
        cDevice.vClearMessageQueue();
        const CControlMessage cChange = cEdit(cDevice, cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lIndex,
                                              cCase.lSubIndex, cCase.lKind, cCase.lValue);
        // The group's other member, and a channel of the same side outside it.
        const int32_t lMember = cCase.lChannel == 0 ? 3 : 8;
        const int32_t lOutsider = cCase.lChannel == 0 ? 2 : 7;
        // Turns the edit into a query for the same parameter on another channel, so that the
        // addresses cannot drift apart.
        auto fnAt = [&](int32_t lChannel)
        {
            CControlMessage cAt = cChange;
            cAt.m_lChannel = lChannel;
            return lValueOf(cDevice, cAt);
        };
        // Stands for the starting value of the member and the outsider too: the rows touch
        // different parameters, and these begin equal on the channels compared.
        const int32_t lBefore = fnAt(cCase.lChannel);
        vDispatch(cChange);
        if (!cCase.bApplied)
        {
            EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
            continue;
        }
        EXPECT_NE(fnAt(cCase.lChannel), lBefore);
        EXPECT_EQ(fnAt(lMember), cCase.bLinked ? fnAt(cCase.lChannel) : lBefore);
        EXPECT_EQ(fnAt(lOutsider), lBefore);
        // The linked channels change in the settings, but just the edited channel's message is
        // queued.
        ASSERT_EQ(cDevice.m_cMessageQueue.size(), 1u);
        EXPECT_EQ(cDevice.m_cMessageQueue.front()->m_lChannel, cCase.lChannel);
        EXPECT_EQ(cDevice.m_cMessageQueue.front()->m_ulBlock, static_cast<uint32_t>(cCase.lObject));
    }
    // Linking never crosses sides: output 1's bit 0 is output 1, not input A.
    EXPECT_TRUE(cDevice.bIsLinkedTo(6, 8));
    EXPECT_FALSE(cDevice.bIsLinkedTo(4, 0));
    EXPECT_FALSE(cDevice.bIsLinkedTo(0, 4));
    // Channel 12 is one past the last output.
    EXPECT_FALSE(cDevice.bIsLinkedTo(0, 12));
}

TEST_F(CMokDeviceParameterTest, OfflineEditsChangeTheSettingsAndQueueNothing)
{
    CMokDevice& cDevice = cAddMok();
    vDispatch(cEdit(cDevice, 5, 0, 0, 0, 0, VALUE_GAIN, -300));
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 5, 0, 0)), -300);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    // A unit's link mask without the channel's own bit still lets the channel take its edits.
    cDevice.m_cMemoryInfo.ucLinkMasks[2] = 0;
    vDispatch(cEdit(cDevice, 2, 2, 0, 0, 0, VALUE_DELAY, 700));
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 2, 2, 0)), 700);
}

TEST_F(CMokDeviceParameterTest, ARestrictedPanelWithdrawsItsGroupsOnly)
{
    CMokDevice& cDevice = cAddMok();
    struct Case
    {
        uint32_t ulBit;
        bool bRestrictedPanel;
        int32_t lChannel, lObject, lParameter, lIndex;
        bool bEnabled;
    };
    // A flag bit covers one kind of control on one side: bit 18 withdraws the output delays, and
    // bit 6 the input delays. Bit 12 takes the output level but leaves the mute, which has bit 24.
    // The bypass command 34 on input channel 1 follows the input EQ bit 2 and ignores bit 14, the
    // output EQ.
    const Case acCases[] = {
        {18, true, 5, 2, 0, 0, false},   {18, false, 5, 2, 0, 0, true},  {6, true, 5, 2, 0, 0, true},
        {6, true, 1, 2, 0, 0, false},    {12, true, 5, 0, 0, 0, false},  {12, true, 5, 0, 1, 0, true},
        {24, true, 5, 0, 1, 0, false},   {13, true, 5, 0, 0, 0, true},   {0, true, 1, 0, 1, 0, false},
        {22, true, 1, 0, 2, 0, false},   {23, true, 1, 0, 2, 0, true},   {23, true, 9, 0, 2, 0, false},
        {10, true, 9, 1, 0, 0, false},   {14, true, 9, 3, 0, 16, false}, {2, true, 1, 3, 0, 8, false},
        {4, true, 1, 6, 1, 2, false},    {8, true, 1, 5, 1, 0, false},   {16, true, 1, 11, 0, 3, false},
        {20, true, 9, 4, 2, 0, false},   {2, true, 1, -1, 34, 0, false}, {14, true, 1, -1, 34, 0, true},
        {16, true, 1, -1, 35, 0, false}, {31, true, 1, 7, 0, 0, true},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE("bit " + std::to_string(cCase.ulBit) + " channel " + std::to_string(cCase.lChannel) + " object " +
                     std::to_string(cCase.lObject));
        vRestrict(cDevice, 1u << cCase.ulBit, cCase.bRestrictedPanel);
        EXPECT_EQ(
            cDevice.bIsParameterEnabled(cQuery(cDevice, cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lIndex)),
            cCase.bEnabled);
    }
    // The device-level graphic-EQ and EQ commands name their channel in the index word.
    const struct
    {
        uint32_t ulBit;
        int32_t lParameter, lChannel;
        bool bEnabled;
    } acCommands[] = {{16, 35, 0, false}, {2, 36, 1, false}, {2, 36, 6, true}, {14, 36, 6, false}, {2, 8, 0, true}};
    // Index 6 is an output, so command 36 on it is withdrawn by bit 14 and not by bit 2. Command 8
    // belongs to neither EQ group and stays enabled.
    for (const auto& cCommand : acCommands)
    {
        vRestrict(cDevice, 1u << cCommand.ulBit);
        EXPECT_EQ(cDevice.bIsParameterEnabled(cQuery(cDevice, -1, 0, cCommand.lParameter, cCommand.lChannel)),
                  cCommand.bEnabled)
            << cCommand.lParameter << " " << cCommand.lChannel;
    }
    // An edit refused by the edit or the view bit changes nothing; the same value from the unit is applied.
    for (const uint32_t ulBit : {18u, 19u})
    {
        vRestrict(cDevice, 1u << ulBit);
        vDispatch(cEdit(cDevice, 5, 2, 0, 0, 0, VALUE_DELAY, 500 + ulBit));
        // In the first round the edit to 518 is refused and the delay stays 0; the unit's message
        // then sets 518. In the second round the edit to 519 is refused, which leaves that 518 in
        // place.
        EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 5, 2, 0)), ulBit == 18 ? 0 : 518) << ulBit;
        vDispatch(cEdit(cDevice, 5, 2, 0, 0, 0, VALUE_DELAY, 500 + ulBit), false);
        EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 5, 2, 0)), static_cast<int32_t>(500 + ulBit));
    }
}

TEST_F(CMokDeviceParameterTest, AMatrixEditEndsTheWizardsRoutingModeAndSendsTheNamesAndLinksFirst)
{
    CMokDevice& cDevice = cAddMok();
    vGoOnline();
    cDevice.m_cMemoryInfo.ucRoutingMode = 3;
    cDevice.m_bRoutingWizardActive = true;
    vDispatch(cEdit(cDevice, 6, 1, 0, 0, 1, VALUE_GAIN, -500));
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucRoutingMode, 3);
    // While the wizard is active the mode stays 3, and the gain is the one message queued.
    EXPECT_EQ(vecQueuedIDs(cDevice).size(), 1u);

    cDevice.vClearMessageQueue();
    cDevice.m_bRoutingWizardActive = false;
    vDispatch(cEdit(cDevice, 6, 1, 0, 0, 1, VALUE_GAIN, -800));
    // Outside the wizard a manual matrix edit sets the mode from 3 to 1. The unit learns this from
    // the last byte of the names message, so that message goes out ahead of the gain.
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucRoutingMode, 1);
    const std::vector<QueuedMok> vecMessages = vecQueued(cDevice);
    ASSERT_EQ(vecMessages.size(), 3u);
    CByteBuilder cNames;
    // The length word counts 144 bytes of names, 12 channels of 12 bytes, and the routing mode
    // byte behind them.
    cNames.cAddInt32(145).cAddBytes(
        ByteVector(reinterpret_cast<const uint8_t*>(cDevice.m_cMemoryInfo.ucChannelNames),
                   reinterpret_cast<const uint8_t*>(cDevice.m_cMemoryInfo.ucChannelNames) + 144));
    cNames.cAddByte(1);
    EXPECT_EQ(vecMessages[0], (QueuedMok{-1, 0, SET_CHANNEL_NAMES, cNames.vecGetBytes()}));
    // With no links set, a channel's mask holds just its own bit. The outputs start again at 1
    // because their bits count within their own side.
    EXPECT_EQ(vecMessages[1], (QueuedMok{-1, 0, SET_LINKS, {1, 2, 4, 8, 1, 2, 4, 8, 16, 32, 64, 128}}));
    EXPECT_EQ(vecMessages[2].lChannel, 6);
    EXPECT_EQ(vecMessages[2].ulBlock, 1u);
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 6, 1, 0, 0, 1)), -800);
}

TEST_F(CMokDeviceParameterTest, TheHighPassGivesTheAutoLimiterItsTimeConstant)
{
    CMokDevice& cDevice = cAddMok();
    // Parameter 1 of the limiter holds the time constant that automatic mode derives from the
    // high-pass.
    const CControlMessage cTime = cQuery(cDevice, 5, 4, 1);
    auto fnAttack = [](uint32_t ulFrequency)
    { return static_cast<int32_t>(CLimiterObj::ulAttackForFrequency(ulFrequency)); };
    // Guards the test itself: if two of these frequencies gave the same attack, the checks below
    // could not tell them apart.
    ASSERT_NE(fnAttack(0), fnAttack(12000));
    ASSERT_NE(fnAttack(15000), fnAttack(12000));
    // Automatic mode is off while the frequency changes, so switching it on afterwards has to pick
    // up the frequency already set.
    vDispatch(cEdit(cDevice, 5, 4, 5, 0, 0, VALUE_FLAG, 0));
    vDispatch(cEdit(cDevice, 5, 3, 2, 16, 0, VALUE_FREQUENCY, 12000));
    vDispatch(cEdit(cDevice, 5, 4, 5, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(lValueOf(cDevice, cTime), fnAttack(12000));
    vDispatch(cEdit(cDevice, 5, 3, 5, 16, 0, VALUE_FLAG, 1));
    // A bypassed high-pass counts as frequency 0 for the limiter.
    EXPECT_EQ(lValueOf(cDevice, cTime), fnAttack(0));
    vDispatch(cEdit(cDevice, 5, 3, 2, 16, 0, VALUE_FREQUENCY, 15000));
    // Changing the frequency under bypass is stored but leaves the time constant alone. It takes
    // effect when the bypass ends, which gives the attack for 15000 below.
    EXPECT_EQ(lValueOf(cDevice, cTime), fnAttack(0));
    vDispatch(cEdit(cDevice, 5, 3, 5, 16, 0, VALUE_FLAG, 0));
    EXPECT_EQ(lValueOf(cDevice, cTime), fnAttack(15000));
}

TEST_F(CMokDeviceParameterTest, BypassAllEQKeepsTheBandsBypassedBeforeAndSkipsLockedOnes)
{
    CMokDevice& cDevice = cAddMok();
    // Bands 2 and 5 are bypassed by hand and band 6 is locked, so the command has the other five
    // of the eight bands to change.
    vDispatch(cEdit(cDevice, 1, 3, 5, 2, 0, VALUE_FLAG, 1));
    vDispatch(cEdit(cDevice, 1, 3, 5, 5, 0, VALUE_FLAG, 1));
    vDispatch(cEdit(cDevice, 1, 3, 6, 6, 0, VALUE_MULTIPLE, 0x10));
    cDevice.vClearMessageQueue();
    vDispatch(cEdit(cDevice, 1, -1, 34, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 1, -1, 34)).m_lValue, 1);
    // The mask records the bands that the command itself bypassed: 0xFF without bits 2, 5 and 6 is
    // 0x9B. Undoing the bypass depends on it, because the bands' own flags no longer tell who set
    // them.
    EXPECT_EQ(cDevice.m_aulBypassAllEQMasks[1], 0xFFu & ~(1u << 2 | 1u << 5 | 1u << 6));
    // Queued whether online or not: five band bypasses, none of them merged with a later one.
    ASSERT_EQ(cDevice.m_cMessageQueue.size(), 5u);
    EXPECT_TRUE(cDevice.m_cMessageQueue.front()->m_bNoRepeatCheck);
    // The locked band 6 stays active; bands 2 and 5 read 1 from the edits made earlier.
    for (int32_t lBand = 0; lBand < 8; ++lBand)
        EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 1, 3, 5, lBand)), lBand == 6 ? 0 : 1) << lBand;
    vDispatch(cEdit(cDevice, 1, -1, 34, 0, 0, VALUE_FLAG, 0));
    // Releasing the command frees the recorded bands, so the two set by hand remain bypassed.
    for (int32_t lBand = 0; lBand < 8; ++lBand)
        EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 1, 3, 5, lBand)), lBand == 2 || lBand == 5 ? 1 : 0) << lBand;
    // The mask must end empty, or a later release would free bands that a user has since bypassed.
    EXPECT_EQ(cDevice.m_aulBypassAllEQMasks[1], 0u);
}

TEST_F(CMokDeviceParameterTest, ChannelCommandsFlattenTheGraphicEQAndResetTheLinkedUnlockedBands)
{
    CMokDevice& cDevice = cAddMok();
    vLinkGroups(cDevice);
    // Moves a low and a high filter of both linked outputs off their defaults, so that a reset can
    // be seen in each.
    for (const int32_t lChannel : {6, 8})
        for (const int32_t lBand : {0, 15})
            vDispatch(cEdit(cDevice, lChannel, 3, 2, lBand, 0, VALUE_FREQUENCY, 100000));
    // Locked on output 5 alone: a lock edit would follow the link.
    vSetBlock(*cDevice.pcGetFilterObj(8, 15), 6, VALUE_MULTIPLE, 0x10);
    cDevice.vClearMessageQueue();
    vDispatch(cEdit(cDevice, 6, -1, 36, 0, 0, VALUE_FLAG, 1));
    // Command 36 puts the default frequencies back, 3175 for filter 0 and 560000 for filter 15.
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 6, 3, 2, 0)), 3175);
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 8, 3, 2, 0)), 3175);
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 6, 3, 2, 15)), 560000);
    // The lock is checked on each channel separately: filter 15 resets on channel 6, but its
    // locked partner on channel 8 keeps 100000.
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 8, 3, 2, 15)), 100000);
    // The reset sends its changes as preset data blocks instead of a message per band.
    EXPECT_EQ(vecQueuedIDs(cDevice), (std::vector<uint32_t>{SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK}));

    cDevice.vClearMessageQueue();
    for (const int32_t lInput : {0, 3})
        vDispatch(cEdit(cDevice, lInput, 11, 0, 4, 0, VALUE_GAIN, -600));
    cDevice.vClearMessageQueue();
    vDispatch(cEdit(cDevice, 6, -1, 35, 0, 0, VALUE_FLAG, 1));
    // Outputs have no graphic EQ, so command 35 on channel 6 does nothing and queues nothing.
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    vDispatch(cEdit(cDevice, 0, -1, 35, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 0, 11, 0, 4)), 0);
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 3, 11, 0, 4)), 0);
    // Input 3 was flattened through its link to input 0, yet a single message for input 0 goes
    // out.
    ASSERT_EQ(cDevice.m_cMessageQueue.size(), 1u);
    EXPECT_EQ(cDevice.m_cMessageQueue.front()->m_lChannel, 0);
}

TEST_F(CMokDeviceParameterTest, EditsMarkTheCurrentPresetModifiedExceptMutesMetersAndUnitSettings)
{
    CMokDevice& cDevice = cAddMok();
    std::strcpy(cDevice.m_acPresetMemoryInfo[3].cName, "Evening");
    cDevice.m_abPresetValid[3] = 1;
    struct Case
    {
        int32_t lChannel, lObject, lParameter, lSubIndex, lKind, lValue;
        bool bSuppressed;
        bool bMarked;
    };
    // The fourth case is an ordinary level edit that would mark the preset if marking were not
    // suppressed. The fifth shows that parameter 1 of the matrix object marks it, although
    // parameter 1 of the gain object, the channel mute, does not.
    for (const Case& cCase :
         {Case{0, 0, 1, 0, VALUE_FLAG, 1, false, false}, Case{0, 7, 0, 0, VALUE_GAIN, -100, false, false},
          Case{9, 8, 0, 0, VALUE_GAIN, -100, false, false}, Case{0, 0, 0, 0, VALUE_GAIN, -100, true, false},
          Case{9, 1, 1, 0, VALUE_FLAG, 0, false, true}, Case{2, 2, 0, 0, VALUE_DELAY, 10, false, true},
          Case{2, -1, 34, 0, VALUE_FLAG, 1, false, true}})
    {
        // Preset numbers count from 1 here, so 4 is the "Evening" stored at index 3. It is set
        // again for each case because a mark from the case before would remain.
        cDevice.m_cDeviceInfo.ucCurrentPreset = 4;
        cDevice.m_bSuppressPresetModified = cCase.bSuppressed;
        cDevice.vSetParameter(cEdit(cDevice, cCase.lChannel, cCase.lObject, cCase.lParameter, 0, cCase.lSubIndex,
                                    cCase.lKind, cCase.lValue),
                              false, false);
        // The mark is the top bit: 4 becomes 0x84, and the name is then shown with a star.
        EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, cCase.bMarked ? 0x84 : 4) << cCase.lObject;
        EXPECT_EQ(strText(cDevice, cQuery(cDevice, -1, 0, 31)), cCase.bMarked ? "*Evening" : "Evening");
    }
    cDevice.m_bSuppressPresetModified = false;
    cDevice.m_cDeviceInfo.ucCurrentPreset = 0;
    cDevice.vSetPresetModified(1);
    // With no current preset there is nothing to mark, so 0 must not turn into 0x80.
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
    EXPECT_EQ(strText(cDevice, cQuery(cDevice, -1, 0, 31)), "");
}

TEST_F(CMokDeviceParameterTest, DeviceLevelReadsAnswerFromTheDeviceAndItsPanel)
{
    CMokDevice& cDevice = cAddMok();
    cDevice.m_strName = CXPString("Hall");
    std::strcpy(cDevice.m_acPresetMemoryInfo[2].cName, "Matinee");
    cDevice.m_abPresetValid[2] = 1;
    // Bits 0 to 3 keep parts of the settings during a recall, so parameter 19 returns them
    // inverted: sub-index 0 reads 1 with its bit clear, and sub-index 1 reads 0 with its bit set.
    // Sub-indexes 4 and 5 return their bits as they stand.
    cDevice.m_acPresetMemoryInfo[2].ulRecallFlags = 1u << 1 | 1u << 4;
    cDevice.m_ulSelectedPreset = 2;
    std::strcpy(cDevice.m_cMemoryInfo.ucChannelNames[1], "Vox");
    // Joins input A to input B, which the channel label below depends on.
    cDevice.m_cMemoryInfo.ucLinkMasks[0] = 0b0011;
    cDevice.m_cMemoryInfo.ucRoutingMode = 7;
    cDevice.m_cDeviceInfo.ucAESSetup = 0b100;
    cDevice.m_bShowGlobalEQ = true;
    auto& cPanel = static_cast<CMokControlPanel&>(*cDevice.pcGetControlPanel());
    cPanel.vSetPage(CMokControlPanel::PAGE_MAIN);
    cPanel.vSetMainPageView(CMokControlPanel::VIEW_LIMITERS);
    cPanel.vSelectChannel(1);

    struct ValueCase
    {
        int32_t lObject, lParameter, lIndex, lSubIndex;
        int32_t lKind, lValue;
    };
    // For parameter 18 the index is a preset's place in the table, and sub-index 1 asks whether it
    // is stored. Index 100, one past the last preset, returns the selected preset instead, here 2;
    // index 101 reads as 0.
    const ValueCase acValues[] = {
        {0, 0, 0, 0, VALUE_FLAG, 1},      {0, 4, 0, 0, VALUE_FLAG, 0},        {0, 9, 0, 0, VALUE_FLAG, 0},
        {0, 10, 0, 0, VALUE_FLAG, 1},     {0, 7, 0, 0, VALUE_FLAG, 1},        {2, 7, 0, 0, VALUE_FLAG, 0},
        {1, 7, 0, 0, VALUE_FLAG, 1},      {0, 18, 2, 1, VALUE_FLAG, 1},       {0, 18, 3, 1, VALUE_FLAG, 0},
        {0, 18, 100, 1, VALUE_FLAG, 0},   {0, 18, 100, 0, VALUE_MULTIPLE, 2}, {0, 18, 101, 0, VALUE_FLAG, 0},
        {0, 19, 2, 0, VALUE_FLAG, 1},     {0, 19, 2, 1, VALUE_FLAG, 0},       {0, 19, 2, 4, VALUE_FLAG, 1},
        {0, 19, 2, 5, VALUE_FLAG, 0},     {0, 19, 3, 0, VALUE_FLAG, 0},       {0, 27, 2, 0, VALUE_MULTIPLE, 1},
        {0, 27, 1, 0, VALUE_MULTIPLE, 0}, {0, 33, 0, 0, VALUE_FLAG, 1},       {0, 37, 0, 0, VALUE_FLAG, 0},
    };
    for (const ValueCase& cCase : acValues)
    {
        const CControlMessage cValue =
            cDevice.cGetParameter(cQuery(cDevice, -1, cCase.lObject, cCase.lParameter, cCase.lIndex, cCase.lSubIndex));
        EXPECT_EQ(cValue.m_lValueKind, cCase.lKind) << cCase.lParameter << "/" << cCase.lIndex;
        EXPECT_EQ(cValue.m_lValue, cCase.lValue) << cCase.lParameter << "/" << cCase.lIndex << "/" << cCase.lSubIndex;
    }

    struct TextCase
    {
        int32_t lObject, lParameter, lIndex;
        const char* pchText;
    };
    // For parameters 21 and 30 the object word selects the channel. Input A is linked to B, and B
    // is named "Vox", so the label joins both; input C is linked to nothing and stands alone.
    const TextCase acTexts[] = {
        {0, 8, 0, "Hall"},
        {0, 18, 2, "Matinee"},
        {0, 18, 3, "--"},
        {1, 21, 0, "Vox"},
        {0, 30, 0, "Input A \\ Vox"},
        {2, 30, 0, "Input C"},
        {0, 23, 0, "Routing Mode : 2x2 Crossover + 2 Aux"},
    };
    for (const TextCase& cCase : acTexts)
        EXPECT_EQ(strText(cDevice, cQuery(cDevice, -1, cCase.lObject, cCase.lParameter, cCase.lIndex)), cCase.pchText)
            << cCase.lParameter;
    cDevice.m_cMemoryInfo.ucRoutingMode = 8;
    // Mode 7 still has a name and 8 has none, so the text is empty.
    EXPECT_EQ(strText(cDevice, cQuery(cDevice, -1, 0, 23)), "");
    cDevice.m_cMemoryInfo.ucRoutingMode = 0;
    EXPECT_EQ(strText(cDevice, cQuery(cDevice, -1, 0, 23)), "Routing Mode : Mix Matrix");
    // A value kind of 0 means that the query has no answer.
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, -1, 0, 12)).m_lValueKind, 0);

    // Each section received moves the progress display.
    cDevice.m_ulLoadSteps = 3;
    cDevice.m_ulLoadStepsDone = 0;
    cDevice.m_bLoadingSettings = true;
    cDevice.vLoadProgressStep();
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, -1, 0, 38)).m_lValue, 33);
    cDevice.vLoadProgressStep();
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, -1, 0, 38)).m_lValue, 66);
}

TEST_F(CMokDeviceParameterTest, MetersReadTheirFloorOfflineAndTheLimiterLineSitsBelowTheThreshold)
{
    CMokDevice& cDevice = cAddMok();
    // Channel 5 is the second output and so uses limiter 1. With a threshold of 1000 its line is
    // expected at -1200, which is 2200 lower; an input has no limiter, and its line reads 0.
    vSetBlock(cDevice.m_cProcObjs.m_acLimiter[1], 0, VALUE_GAIN, 1000);
    const struct
    {
        // Level meters rest at -20000 while offline, and the meters of gain reduction at 0.
        int32_t lChannel, lObject, lParameter, lIndex, lValue2;
    } acCases[] = {{0, 7, 0, 0, -20000},  {5, 7, 0, 0, -20000}, {5, 8, 0, 0, 0}, {0, 9, 0, 2, 0},
                   {0, 10, 0, 0, -20000}, {5, 7, 1, 0, -1200},  {0, 7, 1, 0, 0}};
    for (const auto& cCase : acCases)
        EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lIndex))
                      .m_lValue2,
                  cCase.lValue2)
            << cCase.lChannel << "/" << cCase.lObject << "/" << cCase.lParameter;
    // Outside the table: an output's graphic EQ, a band above 2, a matrix query on an input.
    for (const CControlMessage& cQueryOutside :
         {cQuery(cDevice, 5, 11, 0, 1), cQuery(cDevice, 0, 9, 0, 3), cQuery(cDevice, 0, 1, 0, 0, 1)})
        EXPECT_EQ(cDevice.cGetParameter(cQueryOutside).m_lValueKind, 0);
}

TEST_F(CMokDeviceParameterTest, LinkFlagsFollowTheCommandTable)
{
    CMokDevice& cDevice = cAddMok();
    // A query on a channel returns 1; the codes below are asked of the device itself.
    EXPECT_EQ(cDevice.ulGetLinkFlags(cQuery(cDevice, 3, 2, 0)), 1u);
    // The flags are bits, so 10 is 2 and 8 together. The negative code -5 still gets an answer, 2.
    const std::pair<int32_t, uint32_t> acCodes[] = {{12, 2},  {13, 10}, {15, 10}, {16, 2},  {19, 2}, {20, 10},
                                                    {29, 10}, {30, 2},  {31, 10}, {32, 10}, {33, 2}, {34, 1},
                                                    {36, 1},  {37, 10}, {38, 2},  {-5, 2}};
    for (const auto& [lCode, ulFlags] : acCodes)
        EXPECT_EQ(cDevice.ulGetLinkFlags(cQuery(cDevice, -1, 0, lCode)), ulFlags) << lCode;
}

TEST_F(CMokDeviceParameterTest, LevelEditsReportTheChannelAndMatrixGainsToTheWallPanels)
{
    CMokDevice& cDevice = cAddMok();
    cDevice.m_cMACAddress = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::unique_ptr<CDevice> pcPanel = m_cCore.pcCreateDevice(GIR_TYPE, 0, "", "");
    // Taken before the device moves into the core. The object itself does not move, so this
    // pointer stays usable for as long as the core keeps the device.
    auto* pcGir = dynamic_cast<CGirDevice*>(pcPanel.get());
    ASSERT_NE(pcGir, nullptr);
    m_cCore.vAddDevice(std::move(pcPanel), 0, false);
    vDispatch(cEdit(cDevice, 0, 0, 0, 0, 0, VALUE_GAIN, -500));
    vDispatch(cEdit(cDevice, 5, 1, 0, 0, 2, VALUE_GAIN, -700));
    // Both edits are made before the tasks run, and the panel then holds one report with both
    // gains.
    m_cServices.cQueue().ulRunPending();

    CByteBuilder cReport;
    // The report starts with the type and the MAC address padded to eight bytes. The count 44
    // covers 12 channel gains and 8 * 4 matrix gains.
    cReport.cAddInt32(301).cAddBytes({0x02, 0x11, 0x22, 0x33, 0x44, 0x55, 0, 0}).cAddInt32(44);
    for (int32_t lChannel = 0; lChannel < 12; ++lChannel)
        cReport.cAddInt32(lChannel == 0 ? -500 : 0);
    // Matrix gains run output by output with the four inputs inside. The edit on channel 5 with
    // sub-index 2 therefore lands at output 1, input 2.
    for (int32_t lOutput = 0; lOutput < 8; ++lOutput)
        for (int32_t lInput = 0; lInput < 4; ++lInput)
            cReport.cAddInt32(lOutput == 1 && lInput == 2 ? -700 : 0);
    // The header takes 4 + 8 + 4 = 16 bytes and the gains 44 * 4 = 176, together 192.
    ASSERT_EQ(cReport.vecGetBytes().size(), 192u);
    ASSERT_EQ(pcGir->m_cMessageQueue.size(), 1u);
    const CCommsMessage& cSent = *pcGir->m_cMessageQueue.front();
    EXPECT_EQ(cSent.m_ulMessageID, CONTROL_PANEL_GET_GAINS);
    EXPECT_EQ(ByteVector(cSent.pchGetPayload(), cSent.pchGetPayload() + cSent.m_ulPayloadLength),
              cReport.vecGetBytes());
}
