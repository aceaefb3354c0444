/*
 * Drives a Jux device with edits, commands and queries, then checks where the results show: in
 * stored parameter values, in the queue of messages meant for the unit, and in panel or dialog
 * state. Edits go either through the core's dispatcher with vEdit, as a user's would, or straight
 * into vSetParameter with the device's mutex held. Commands that open a dialog or change the panel
 * finish only when the pending work queue is run, so those tests script the answers first, run the
 * queue next and check last. Message counts are taken from the last time the message queue was
 * cleared.
 */
#include "JuxDeviceFixture.h"
#include "controls/CMokPresetControl.h"
#include "devices/CommsMessageIDs.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRecord.h"
#include "panels/jux/CJuxControlPanel.h"

namespace
{
class CJuxDeviceParameterTest : public CJuxDeviceFixture
{
protected:
    void SetUp() override { m_pcDevice = &cAddJux(); }

    // The core goes online on this process's own loopback block, where no unit answers: edits are queued and
    // nothing reaches a unit.
    void vGoOnline()
    {
        const CSimLoopbackBlock cBlock = CSimLoopbackBlock::cForProcess();
        m_cServices.cNetwork().vSetInterfaces({{"en0", cBlock.strApplicationAddress()}});
        m_cServices.cNetwork().vSetDiscoveryDestination({cBlock.strUnitAddress(0), SIM_DISCOVERY_PORT});
        m_cServices.cWindow().vAnswerGoOnlineDialog({true, 0, false});
        m_cCore.vGoOnline(true);
        // A failed ASSERT leaves only this helper, not the calling test, so the test body would
        // still run on with the core offline.
        ASSERT_TRUE(m_cCore.bIsOnline());
        // Drops whatever going online has queued, so that a test can count the messages of its own
        // edits from zero.
        m_pcDevice->vClearMessageQueue();
    }

    // Addresses a parameter of whichever device m_pcDevice points to at the time of the call, so a
    // test that reassigns the pointer also redirects its later bindings. Channel -1 addresses the
    // device itself; 0 to 7 are inputs and 8 to 15 are outputs.
    CControlMessage cBinding(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex = 0,
                             int32_t lSubIndex = 0) const
    {
        return CControlMessage(CControlBinding(static_cast<int32_t>(m_pcDevice->m_ulDeviceID), lChannel, lObject,
                                               lParameter, lIndex, lSubIndex));
    }

    // A user's edit through the dispatcher.
    void vEdit(CControlMessage cMessage, int32_t lKind, int32_t lValue, bool bUser = true)
    {
        // The kind decides which field carries the number: a gain travels in m_lValue2, everything
        // else in m_lValue. lValue() reads back by the same rule, so both must change together.
        cMessage.m_lValueKind = lKind;
        (lKind == VALUE_GAIN ? cMessage.m_lValue2 : cMessage.m_lValue) = lValue;
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cMessage, cRects, nullptr, bUser, false, true);
    }

    // Picks the field by the kind the device returns, not by the kind the caller expects. Gains
    // are in hundredths of a dB, so -600 is -6 dB.
    int32_t lValue(const CControlMessage& cQuery)
    {
        const CControlMessage cValue = m_pcDevice->cGetParameter(cQuery);
        return cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
    }

    // Lists the message IDs in queue order, front first, and leaves the queue as it was, so a test
    // can still look at the message contents afterwards.
    std::vector<uint32_t> vecQueuedIDs() const
    {
        std::vector<uint32_t> vecIDs;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : m_pcDevice->m_cMessageQueue)
            vecIDs.push_back(pcMessage->m_ulMessageID);
        return vecIDs;
    }

    // Borrowed from the fixture, which hands out a reference; nothing here deletes it. A test may
    // point it at another device.
    CJuxDevice* m_pcDevice = nullptr;
};
} // namespace

TEST_F(CJuxDeviceParameterTest, AnEditReachesTheLinkedChannelsOfItsKindButMuteAndPolarityStayPerChannel)
{
    vGoOnline();
    // A mask counts channels within its own kind. 0x24 has bits 2 and 5, which for an input means
    // channels 2 and 5. 0x12 on output 9 has bits 1 and 4, and outputs start at 8, so it means
    // channels 9 and 12.
    m_pcDevice->m_cMemoryInfo.ucLinkMasks[2] = 0x24; // input 2 with input 5
    m_pcDevice->m_cMemoryInfo.ucLinkMasks[9] = 0x12; // output 9 with output 12
    vEdit(cBinding(2, CJuxDevice::OBJECT_GAIN, 0), VALUE_GAIN, -600);
    EXPECT_EQ(lValue(cBinding(5, CJuxDevice::OBJECT_GAIN, 0)), -600);
    // Channel 13 is 8 + 5, the output that shares bit 5 with input 5. It must stay at 0, or the
    // input's mask has been applied to the outputs as well.
    EXPECT_EQ(lValue(cBinding(13, CJuxDevice::OBJECT_GAIN, 0)), 0);
    // The linked channel changes in the local copy, but only the edited channel is put in a
    // message; a second entry here would mean that the link partner is sent too.
    EXPECT_EQ(m_pcDevice->m_cMessageQueue.size(), 1u);
    EXPECT_EQ(m_pcDevice->m_cMessageQueue.front()->m_lChannel, 2);
    vEdit(cBinding(2, CJuxDevice::OBJECT_GAIN, 1), VALUE_FLAG, 1);
    EXPECT_EQ(lValue(cBinding(2, CJuxDevice::OBJECT_GAIN, 1)), 1);
    EXPECT_EQ(lValue(cBinding(5, CJuxDevice::OBJECT_GAIN, 1)), 0);
    vEdit(cBinding(9, CJuxDevice::OBJECT_FILTER, 1, 4), VALUE_GAIN, 300);
    EXPECT_EQ(lValue(cBinding(12, CJuxDevice::OBJECT_FILTER, 1, 4)), 300);
    // Input 1 shares bit 1 with output 9, so it would pick up the 300 if the output's mask were
    // used without adding 8.
    EXPECT_EQ(lValue(cBinding(1, CJuxDevice::OBJECT_FILTER, 1, 4)), 0);
    // The band meter of an output is its filter.
    vEdit(cBinding(9, CJuxDevice::OBJECT_DEQ_METER, 1, 5), VALUE_GAIN, -300);
    EXPECT_EQ(lValue(cBinding(9, CJuxDevice::OBJECT_FILTER, 1, 5)), -300);
}

TEST_F(CJuxDeviceParameterTest, RestrictionsRefuseAUsersEditOnlyWhileLockedWithTheRestrictedPanel)
{
    vGoOnline();
    struct Case
    {
        // Each case needs two things in the lock word before a restriction counts: the 0x20000 bit
        // and a nonzero lower part. 0x01234 lacks the first and 0x20000 the second, so both let
        // the edit through.
        uint32_t ulLockWord;
        uint32_t ulFlags;
        bool bUser;
        int32_t lChannel;
        int32_t lParameter;
        // Applied and enabled are separate answers. Flag bit 12 refuses the user's gain edit on
        // channel 8 and also disables the parameter, while bit 13 refuses the same edit but leaves
        // it enabled. An edit that is not the user's is applied even though the parameter reads
        // disabled, since bIsParameterEnabled is not told who is asking.
        bool bApplied;
        bool bEnabled;
    };
    for (const Case& cCase :
         {Case{0x21234, 1u << 12, true, 8, 0, false, false}, Case{0x21234, 1u << 12, false, 8, 0, true, false},
          Case{0x21234, 1u << 12, true, 8, 1, true, true}, Case{0x21234, 1u << 12, true, 0, 0, true, true},
          Case{0x21234, 1u << 13, true, 8, 0, false, true}, Case{0x01234, 1u << 12, true, 8, 0, true, true},
          Case{0x20000, 1u << 12, true, 8, 0, true, true}})
    {
        m_pcDevice->m_cDeviceInfo.ulLockWord = cCase.ulLockWord;
        m_pcDevice->m_cDeviceInfo.ulRestrictionFlags = cCase.ulFlags;
        const CControlMessage cTarget = cBinding(cCase.lChannel, CJuxDevice::OBJECT_GAIN, cCase.lParameter);
        const int32_t lBefore = lValue(cTarget);
        // The cases share one device, so an applied edit stays for the next case. Writing 1 over 0
        // and 0 over anything else makes sure that the new value differs from the old one, without
        // which an applied edit would look refused.
        vEdit(cTarget, cCase.lParameter == 0 ? VALUE_GAIN : VALUE_FLAG, lBefore == 0 ? 1 : 0, cCase.bUser);
        EXPECT_EQ(lValue(cTarget) != lBefore, cCase.bApplied) << std::hex << cCase.ulLockWord << " " << cCase.ulFlags;
        EXPECT_EQ(m_pcDevice->bIsParameterEnabled(cTarget), cCase.bEnabled);
    }
    // A model without network channels never takes a user's network-matrix edit.
    CJuxDevice& cPlain = cAddJux(508);
    // Built by hand because cBinding would fill in the ID of m_pcDevice, and this binding has to
    // name the second device.
    CControlMessage cCrosspoint(
        CControlBinding(static_cast<int32_t>(cPlain.m_ulDeviceID), 9, CJuxDevice::OBJECT_NETWORK_MATRIX, 0, 0, 1));
    EXPECT_FALSE(cPlain.bIsParameterEnabled(cCrosspoint));
}

TEST_F(CJuxDeviceParameterTest, BypassAllReleasesOnlyTheBandsItBypassed)
{
    vGoOnline();
    // Band 3 is bypassed by hand beforehand (parameter 5 is the bypass), and its message is then
    // cleared, so that the count below covers the command alone.
    vEdit(cBinding(3, CJuxDevice::OBJECT_FILTER, 5, 3), VALUE_FLAG, 1);
    m_pcDevice->vClearMessageQueue();
    const CControlMessage cCommand = cBinding(3, CJuxDevice::OBJECT_CHANNEL_COMMAND, CJuxDevice::COMMAND_BYPASS_ALL_EQ);
    vEdit(cCommand, VALUE_FLAG, 1);
    for (int32_t lBand = 0; lBand < 8; ++lBand)
        EXPECT_EQ(lValue(cBinding(3, CJuxDevice::OBJECT_FILTER, 5, lBand)), 1) << lBand;
    // Eight bands read bypassed but only seven messages go out, because band 3 was already
    // bypassed and needs no change.
    EXPECT_EQ(m_pcDevice->m_cMessageQueue.size(), 7u);
    EXPECT_EQ(lValue(cCommand), 1);
    vEdit(cCommand, VALUE_FLAG, 0);
    // Releasing must restore the state from before the command: the seven bands it switched return
    // to 0, and band 3, which the user had bypassed, stays at 1.
    for (int32_t lBand = 0; lBand < 8; ++lBand)
        EXPECT_EQ(lValue(cBinding(3, CJuxDevice::OBJECT_FILTER, 5, lBand)), lBand == 3 ? 1 : 0) << lBand;
}

TEST_F(CJuxDeviceParameterTest, ALocalMatrixEditOutsideTheWizardEndsItsRoutingModeFirst)
{
    vGoOnline();
    m_pcDevice->m_cMemoryInfo.ucRoutingMode = 3;
    vEdit(cBinding(10, CJuxDevice::OBJECT_LOCAL_MATRIX, 0, 0, 4), VALUE_GAIN, -900);
    EXPECT_EQ(m_pcDevice->m_cMemoryInfo.ucRoutingMode, 1);
    // The order matters: the names record, which carries the new routing mode, and the links go
    // out before the edit itself, whose message has ID 0.
    EXPECT_EQ(vecQueuedIDs(), (std::vector<uint32_t>{SET_CHANNEL_NAMES, SET_LINKS, 0}));
    const ByteVector vecNames = vecQueued(*m_pcDevice)[0];
    // After the first 16 bytes come 197 bytes of payload: a four-byte length and 193 bytes of
    // data, which are 16 channel names of 12 bytes plus one byte for the routing mode. Byte 16 is
    // thus the low byte of the length, 193, and the last byte is the mode, now 1.
    ASSERT_EQ(vecNames.size(), 16u + 197);
    EXPECT_EQ(vecNames[16], 193);
    EXPECT_EQ(vecNames.back(), 1);
    EXPECT_EQ(lValue(cBinding(10, CJuxDevice::OBJECT_LOCAL_MATRIX, 0, 0, 4)), -900);
}

TEST_F(CJuxDeviceParameterTest, DeviceLevelCodesQueueTheirMessagesWhetherOnlineOrNot)
{
    struct Case
    {
        const char* pchWhat;
        CControlMessage cMessage;
        ByteVector vecSent;
    };
    // Builds a device-level message, with channel -1. The object defaults to 0, but code 21 uses
    // it for the number of the channel to be named.
    auto fnCode = [this](int32_t lCode, int32_t lValue, int32_t lIndex = 0, int32_t lSubIndex = 0, int32_t lObject = 0,
                         const std::string& strText = "")
    {
        CControlMessage cMessage = cBinding(-1, lObject, lCode, lIndex, lSubIndex);
        cMessage.m_lValueKind = VALUE_MULTIPLE;
        cMessage.m_lValue = lValue;
        cMessage.m_strText = CXPString(strText);
        return cMessage;
    };
    m_pcDevice->m_bPresetPresent[6] = 1;
    m_pcDevice->m_ulSelectedPreset = 6;
    CByteBuilder cConfig;
    // Expected words for the eight network outputs. Code 40 puts 5 in the low half of output 2's
    // word. Code 41 then puts 3 in its high half, giving 0x30000 + 5; the other outputs keep
    // 0x10000 plus their own number.
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
        cConfig.cAddInt32(ulOutput == 2 ? 0x10000 + 5 : 0x10000 + ulOutput);
    CByteBuilder cSource;
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
        cSource.cAddInt32(ulOutput == 2 ? 0x30000 + 5 : 0x10000 + ulOutput);
    // The order of the cases matters, because they build on one device's state. The contact preset
    // comes first and leaves 9 << 3 = 72 in byte 1; the contact function then fills the low three
    // bits, so the byte becomes 72 | 3 = 75. The network source case likewise keeps the 5 that the
    // case before it stored.
    for (const Case& cCase :
         {Case{"contact preset", fnCode(42, 9, 1), vecRecord(-1, 0, SET_MODE_BYTES, {0, 9 << 3, 0, 0})},
          Case{"contact function", fnCode(36, 3, 1), vecRecord(-1, 0, SET_MODE_BYTES, {0, 9 << 3 | 3, 0, 0})},
          Case{"failover", fnCode(38, 1), vecRecord(-1, 0, 144, CByteBuilder().cAddInt32(1))},
          Case{"network out channel", fnCode(40, 5, 2), vecRecord(-1, 0, 152, cConfig)},
          Case{"network out source", fnCode(41, 1, 3, 2), vecRecord(-1, 0, 152, cSource)},
          Case{"recall option", fnCode(19, 0, 6, 1),
               vecRecord(-1, 0, SET_PRESET_RECALL_FLAGS, CByteBuilder().cAddInt32(6).cAddInt32(2))},
          Case{"flash id", fnCode(12, 1), vecRecord(-1, 0, FLASH_ID, CByteBuilder().cAddInt32(0))},
          Case{"preset name", fnCode(17, 0, 6, 0, 0, std::string(70, 'p')),
               vecRecord(-1, 0, SET_PRESET_NAME,
                         CByteBuilder().cAddInt32(6).cAddInt32(64).cAddRepeated(63, 'p').cAddByte(0))}})
    {
        SCOPED_TRACE(cCase.pchWhat);
        m_pcDevice->vClearMessageQueue();
        {
            // vSetParameter is called directly here, so the test takes the mutex itself and holds
            // it just for the call.
            std::lock_guard cLock(m_pcDevice->m_cMutex);
            m_pcDevice->vSetParameter(cCase.cMessage, true, false);
        }
        ASSERT_EQ(m_pcDevice->m_cMessageQueue.size(), 1u);
        EXPECT_EQ(vecQueued(*m_pcDevice)[0], cCase.vecSent);
    }
    // The channel name keeps 11 characters and goes out with the routing mode and the links.
    m_pcDevice->vClearMessageQueue();
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        m_pcDevice->vSetParameter(fnCode(21, 0, 0, 0, 9, "Subwoofer Left"), true, false);
    }
    // A name field is 12 bytes long and needs one for the terminating zero, which leaves 11
    // characters: nine for the first word, the space and the L.
    EXPECT_EQ(m_pcDevice->strGetChannelName(9).strGetString(), "Subwoofer L");
    EXPECT_EQ(vecQueuedIDs(), (std::vector<uint32_t>{SET_CHANNEL_NAMES, SET_LINKS}));
}

TEST_F(CJuxDeviceParameterTest, QueriesReadPresetsPagesLinksAndTheNetworkFields)
{
    struct Case
    {
        const char* pchWhat;
        CControlMessage cQuery;
        int32_t lValue;
        std::string strText;
    };
    // Inputs 0 and 1 carry the same mask, bits 0 and 1, so they form one pair. That is why channel
    // 1 reads as selected while input 0 is the selected one, and why the linked names list both.
    m_pcDevice->m_cMemoryInfo.ucLinkMasks[0] = 0x03;
    m_pcDevice->m_cMemoryInfo.ucLinkMasks[1] = 0x03;
    m_pcDevice->m_bPresetPresent[2] = 1;
    std::snprintf(m_pcDevice->m_cPresetMemoryInfo[2].ucName, 64, "Talk");
    // The low bits hold the preset's index plus one, so 3 means preset 2, and the high bit marks
    // it as changed, which puts the asterisk before its name.
    m_pcDevice->m_cDeviceInfo.ucCurrentPreset = 0x83;
    m_pcDevice->m_ulSelectedPreset = 2;
    m_pcDevice->m_cDeviceInfo.aucModeBytes[1] = 9 << 3 | 3;
    m_pcDevice->vSetAddresses("127.0.0.9", "127.0.0.1");
    for (const Case& cCase :
         {Case{"presets tab", cBinding(-1, 0, 6), 0, ""}, Case{"inputs tab", cBinding(-1, 0, 0), 1, ""},
          Case{"input 1 with selected input 0", cBinding(-1, 1, 9), 1, ""}, Case{"input 2", cBinding(-1, 2, 9), 0, ""},
          Case{"empty preset", cBinding(-1, 0, 18, 5), 0, "--"},
          Case{"empty preset present", cBinding(-1, 0, 18, 5, 1), 0, ""},
          Case{"stored preset", cBinding(-1, 0, 18, 2), 0, "Talk"}, Case{"selection", cBinding(-1, 0, 18, 100), 2, ""},
          Case{"changed current preset", cBinding(-1, 0, 31), 0, "*Talk"},
          Case{"linked names", cBinding(-1, 0, 30), 0, "Input 1 \\ Input 2"},
          Case{"contact function", cBinding(-1, 0, 36, 1), 3, ""},
          Case{"contact preset", cBinding(-1, 0, 42, 1), 9, ""},
          Case{"address as text", cBinding(-1, 0, 47), 0, "127.0.0.9"},
          Case{"output threshold", cBinding(12, 7, 1), 0, ""}})
    {
        SCOPED_TRACE(cCase.pchWhat);
        const CControlMessage cValue = m_pcDevice->cGetParameter(cCase.cQuery);
        EXPECT_EQ(cValue.m_strText.strGetString(), cCase.strText);
        // The number is compared only in cases that expect no text; where a text is given, the 0
        // in the table is a filler.
        if (cCase.strText.empty())
        {
            EXPECT_EQ(cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue, cCase.lValue);
        }
    }
    // Offline every level meter reads -200 dB and the band meters 0.
    EXPECT_EQ(lValue(cBinding(3, CJuxDevice::OBJECT_LEVEL_METER, 0)), -20000);
    EXPECT_EQ(lValue(cBinding(3, CJuxDevice::OBJECT_INPUT_METER, 0)), -20000);
    EXPECT_EQ(lValue(cBinding(3, CJuxDevice::OBJECT_DEQ_METER, 0)), 0);
    EXPECT_EQ(m_pcDevice->lGetMaxLevel(11), 2200);
    CJuxDevice& cLettered = cAddJux(JUX_LETTERED);
    EXPECT_EQ(cLettered.lGetMaxLevel(11), 1400);
    EXPECT_EQ(cLettered.lGetMaxLevel(12), 2200);
    // Editing the network settings turns the address into a value that follows the edits.
    {
        // Code 47 answered with text above. Once code 45 is set to 1 it answers with a number, the
        // first part of the address in the highest byte: 127 is 0x7F and the final 9 is 0x09,
        // hence 0x7F000009.
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        CControlMessage cEnable = cBinding(-1, 0, 45);
        cEnable.m_lValue = 1;
        m_pcDevice->vSetParameter(cEnable, true, false);
    }
    const CControlMessage cAddress = m_pcDevice->cGetParameter(cBinding(-1, 0, 47));
    EXPECT_EQ(cAddress.m_lValueKind, VALUE_IP_ADDRESS);
    EXPECT_EQ(static_cast<uint32_t>(cAddress.m_lValue), 0x7F000009u);
    EXPECT_EQ(lValue(cBinding(-1, 0, 48)), 16);
}

TEST_F(CJuxDeviceParameterTest, ALockedPresetsBandLocksItsParametersAndTheBandMeterAddressSharesThem)
{
    // Output 2's band 2 carries the frequency lock of a locked preset, as the unit reports it.
    vEdit(cBinding(9, CJuxDevice::OBJECT_FILTER, 6, 2), VALUE_MULTIPLE, 0x02, false);
    struct Case
    {
        const char* pchName;
        CControlMessage cQuery;
        bool bLocked;
    };
    // The second row reaches the locked band through another object and must find the same lock.
    // The rows after it each change one part of the locked address, so a lock that spreads to a
    // neighbouring parameter, band, channel or object shows up by name. The last row also checks
    // that a band number out of range simply answers false.
    const Case acCases[] = {
        {"locked frequency", cBinding(9, CJuxDevice::OBJECT_FILTER, 2, 2), true},
        {"the same band through the band-meter address", cBinding(9, CJuxDevice::OBJECT_DEQ_METER, 2, 2), true},
        {"the band's bypass", cBinding(9, CJuxDevice::OBJECT_FILTER, 5, 2), false},
        {"the next band", cBinding(9, CJuxDevice::OBJECT_FILTER, 2, 3), false},
        {"the same band of another output", cBinding(10, CJuxDevice::OBJECT_FILTER, 2, 2), false},
        {"a device-level code", cBinding(-1, CJuxDevice::OBJECT_FILTER, 2, 2), false},
        {"object 11", cBinding(9, 11, 2, 2), false},
        {"a band beyond the low-pass", cBinding(9, CJuxDevice::OBJECT_FILTER, 2, 18), false},
    };
    for (const Case& cCase : acCases)
    {
        EXPECT_EQ(m_pcDevice->bIsParameterLocked(cCase.cQuery), cCase.bLocked) << cCase.pchName;
        EXPECT_EQ(m_pcDevice->bIsParameterReadOnly(cCase.cQuery), cCase.bLocked) << cCase.pchName;
    }
}

TEST_F(CJuxDeviceParameterTest, TheLockCommandAsksThePinTwiceSendsTheWordAndFlagsAndUnlockingKeepsTheMode)
{
    m_pcDevice->m_cDeviceInfo.ulRestrictionFlags = 0x1005;
    // The first answer carries the PIN together with the 0x20000 bit, the second the PIN alone.
    // The confirmation must therefore match on the PIN part, while the word that is sent keeps the
    // bit from the first dialog.
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to lock device", {0x20000 + 4321});
    m_cServices.cWindow().vAnswerPinDialog("Confirm PIN to lock device", {4321});
    // The same command with the same value 1 both locks and unlocks; the device's current state
    // decides which. The dialogs appear only when the pending work is run.
    const auto fnLockCommand = [this]
    {
        vEdit(cBinding(-1, 0, CJuxDevice::CODE_LOCK), VALUE_FLAG, 1);
        m_cServices.cQueue().ulRunPending();
    };
    // Returns the ID and first payload word of each queued message and empties the queue, so the
    // second call sees the unlocking alone. The word is copied out because the payload is a plain
    // run of bytes.
    const auto fnQueuedWords = [this]
    {
        std::vector<std::pair<uint32_t, uint32_t>> cWords;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : m_pcDevice->m_cMessageQueue)
        {
            uint32_t ulWord = 0;
            std::memcpy(&ulWord, pcMessage->pchGetPayload(), 4);
            cWords.emplace_back(pcMessage->m_ulMessageID, ulWord);
        }
        m_pcDevice->m_cMessageQueue.clear();
        return cWords;
    };
    fnLockCommand();
    EXPECT_EQ(fnQueuedWords(),
              (std::vector<std::pair<uint32_t, uint32_t>>{{SET_LOCK_CODE, 0x20000 + 4321}, {SET_LOCK_FLAGS, 0x1005}}));
    EXPECT_TRUE(m_pcDevice->bIsLocked());
    const CPinDialogRequest& cFirst = m_cServices.cWindow().m_cPinDialogs.at(0);
    EXPECT_FALSE(cFirst.bShowFrontPanelRecallCheck);
    EXPECT_TRUE(cFirst.bShowRestrictedCPCheckbox);

    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to unlock device", {4321});
    fnLockCommand();
    // Unlocking sends the word with its PIN part zero but the 0x20000 bit still set, and no flags
    // message, so the restricted mode and its flags are there for the next lock.
    EXPECT_EQ(fnQueuedWords(), (std::vector<std::pair<uint32_t, uint32_t>>{{SET_LOCK_CODE, 0x20000}}));
    EXPECT_FALSE(m_pcDevice->bIsLocked());
    EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ulRestrictionFlags, 0x1005u);
}

TEST_F(CJuxDeviceParameterTest, ResettingAChannelsParametricEQAsksFirst)
{
    vEdit(cBinding(9, CJuxDevice::OBJECT_FILTER, 1, 3), VALUE_GAIN, 600, false);
    ASSERT_EQ(lValue(cBinding(9, CJuxDevice::OBJECT_FILTER, 1, 3)), 600);
    // The refusal has to come first: the gain is set to 600 just once, and the accepted question
    // resets it to 0.
    for (const bool bAnswer : {false, true})
    {
        m_cServices.cWindow().vAnswerQuestion(
            "This will reset all PEQ to default settings. Are you sure you want to continue?",
            bAnswer ? FIRST_BUTTON : FIRST_BUTTON + 1);
        // The command is addressed to the device, and the channel to reset travels in the index,
        // here 9.
        vEdit(cBinding(-1, 0, CJuxDevice::COMMAND_RESET_PEQ, 9), VALUE_FLAG, 1);
        m_cServices.cQueue().ulRunPending();
        EXPECT_EQ(lValue(cBinding(9, CJuxDevice::OBJECT_FILTER, 1, 3)), bAnswer ? 0 : 600) << bAnswer;
    }
}

TEST_F(CJuxDeviceParameterTest, TheRenameCommandOpensTheListsNameEditorForAStoredPresetOnThePresetsPageOnly)
{
    struct Case
    {
        const char* pchWhat;
        bool bStored, bPresetsPage;
        uint32_t ulEditedRow;
    };
    for (const Case& cCase : {Case{"stored, presets page", true, true, 6}, Case{"another page", true, false, 0},
                              Case{"empty preset", false, true, 0}})
    {
        SCOPED_TRACE(cCase.pchWhat);
        // Each case gets a new device, and with it a new panel, so an editor opened by one case
        // cannot be seen by the next. cBinding follows the reassigned pointer.
        m_pcDevice = &cAddJux();
        auto& cPanel = dynamic_cast<CJuxControlPanel&>(*m_pcDevice->pcGetControlPanel());
        m_pcDevice->m_bPresetPresent[6] = cCase.bStored ? 1 : 0;
        m_pcDevice->m_ulSelectedPreset = 6;
        cPanel.vSetPage(cCase.bPresetsPage ? CJuxControlPanel::PAGE_PRESETS : CJuxControlPanel::PAGE_EQ);
        {
            std::lock_guard cLock(m_pcDevice->m_cMutex);
            m_pcDevice->vSetParameter(cBinding(-1, 0, CJuxDevice::CODE_RENAME_PRESET), true, false);
        }
        m_cServices.cQueue().ulRunPending();
        // Row 6 is the selected preset, and 0 means that no row is being edited. Opening the
        // editor sends nothing, so the message queue stays empty in every case.
        EXPECT_EQ(cPanel.pcGetPresetList()->m_ulEditedRow, cCase.ulEditedRow);
        EXPECT_TRUE(m_pcDevice->m_cMessageQueue.empty());
    }
}

TEST_F(CJuxDeviceParameterTest, PresetsPageAndChannelCommandsKeepTheRulesTheFamiliesShare)
{
    // Runs one command to its end. The mutex is released before the pending work runs, because the
    // inner block closes first.
    auto fnRun = [this](int32_t lCode, int32_t lValue, int32_t lIndex, int32_t lSubIndex, int32_t lObject,
                        const std::string& strText)
    {
        CControlMessage cMessage = cBinding(-1, lObject, lCode, lIndex, lSubIndex);
        cMessage.m_lValueKind = VALUE_MULTIPLE;
        cMessage.m_lValue = lValue;
        cMessage.m_strText = CXPString(strText);
        {
            std::lock_guard cLock(m_pcDevice->m_cMutex);
            m_pcDevice->vSetParameter(cMessage, true, false);
        }
        m_cServices.cQueue().ulRunPending();
    };
    auto& cPanel = dynamic_cast<CJuxControlPanel&>(*m_pcDevice->pcGetControlPanel());
    m_pcDevice->m_bPresetPresent[6] = 1;
    m_pcDevice->m_bPresetPresent[2] = 1;
    // Preset 2 is selected while the commands below name preset 6, so a message built from the
    // selection instead of the index would carry the wrong number.
    m_pcDevice->m_ulSelectedPreset = 2;

    // Each row's recall flags reach the unit however quickly the rows are ticked.
    m_pcDevice->vClearMessageQueue();
    fnRun(CJuxDevice::CODE_RECALL_OPTION, 0, 6, 1, 0, "");
    fnRun(CJuxDevice::CODE_RECALL_OPTION, 0, 2, 1, 0, "");
    // Two messages must remain: if the second replaced the first because their IDs match, preset 6
    // would never get its flags.
    ASSERT_EQ(m_pcDevice->m_cMessageQueue.size(), 2u);
    EXPECT_EQ(vecQueued(*m_pcDevice)[0],
              vecRecord(-1, 0, SET_PRESET_RECALL_FLAGS, CByteBuilder().cAddInt32(6).cAddInt32(2)));

    // A renamed preset is the one the unit is told about, its name cut to whole characters.
    m_pcDevice->vClearMessageQueue();
    // 62 letters and a two-byte character make 64 bytes, but the field has room for 63 and a zero.
    // Cutting at 63 would keep half of the last character, so it is dropped whole and two zeros
    // fill the field.
    const std::string strName = std::string(62, 'p') + "\xC3\xA9";
    fnRun(CJuxDevice::CODE_PRESET_NAME, 0, 6, 0, 0, strName);
    EXPECT_EQ(strText(m_pcDevice->m_cPresetMemoryInfo[6].ucName, 64), std::string(62, 'p'));
    ASSERT_EQ(m_pcDevice->m_cMessageQueue.size(), 1u);
    EXPECT_EQ(vecQueued(*m_pcDevice)[0],
              vecRecord(-1, 0, SET_PRESET_NAME,
                        CByteBuilder().cAddInt32(6).cAddInt32(64).cAddRepeated(62, 'p').cAddRepeated(2, 0)));

    // The device name and a channel name are cut to whole characters too.
    fnRun(CJuxDevice::CODE_DEVICE_NAME, 0, 0, 0, 0, std::string(48, 'd') + "\xC3\xA9" + "x");
    EXPECT_EQ(m_pcDevice->m_strName.strGetString(), std::string(48, 'd'));
    // Ten letters and a two-byte character are 12 bytes against a limit of 11, so the whole
    // character goes and ten letters stay.
    fnRun(CJuxDevice::CODE_CHANNEL_NAME, 0, 0, 0, 9, std::string(10, 'c') + "\xC3\xA9");
    EXPECT_EQ(m_pcDevice->strGetChannelName(9).strGetString(), std::string(10, 'c'));

    // A channel the unit does not have selects nothing, from the channel select or the EQ tab.
    fnRun(CJuxDevice::CODE_CHANNEL_SELECT, 0, 0, 0, 10, "");
    ASSERT_EQ(cPanel.ulGetSelectedChannel(), 10u);
    fnRun(CJuxDevice::CODE_CHANNEL_SELECT, 0, 0, 0, 40, "");
    // The EQ page command still turns the page when its channel, given in the sub-index, does not
    // exist; only the selection is left alone.
    fnRun(CJuxDevice::CODE_PAGE_EQ, 0, 1, 99, 0, "");
    EXPECT_EQ(cPanel.ulGetSelectedChannel(), 10u);
    EXPECT_EQ(cPanel.ulGetCurrentPage(), CJuxControlPanel::PAGE_EQ);
    fnRun(CJuxDevice::CODE_PAGE_EQ, 0, 1, 3, 0, "");
    EXPECT_EQ(cPanel.ulGetSelectedChannel(), 3u);
}
