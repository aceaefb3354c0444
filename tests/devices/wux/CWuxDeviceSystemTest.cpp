#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/wallpanels/CGirDevice.h"
#include "support/ByteBuilder.h"

#include <cstring>
#include <string>

namespace
{
constexpr MACAddress OWN_MAC = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
constexpr MACAddress OTHER_MAC = {0x02, 0x11, 0x22, 0x33, 0x44, 0x66};

// The unit-wide commands of the System page and the actions of wall panels, on a device that is not online.
class CWuxDeviceSystemTest : public CWuxDeviceFixture
{
protected:
    CWuxDevice& cOwnWux()
    {
        CWuxDevice& cDevice = cAddWux();
        cDevice.m_cMACAddress = OWN_MAC;
        return cDevice;
    }

    // A device-level command as its control sends it, then what it left for the main thread.
    void vCommand(CWuxDevice& cDevice, int32_t lCode, int32_t lValue, int32_t lIndex = 0, int32_t lObject = 0,
                  const std::string& strText = "")
    {
        CControlMessage cMessage(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, lObject, lCode, lIndex, 0));
        cMessage.m_lValue = lValue;
        cMessage.m_strText = CXPString(strText);
        {
            CDeviceLock cLock(cDevice.m_cMutex);
            cDevice.vSetParameter(cMessage, true, false);
        }
        m_cServices.cQueue().ulRunPending();
    }

    // The one message queued since the last look, as the unit gets it.
    static ByteVector vecTakeOnly(CWuxDevice& cDevice)
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        EXPECT_EQ(cDevice.m_cMessageQueue.size(), 1u);
        if (cDevice.m_cMessageQueue.empty())
            return {};
        ByteVector vecMessage = vecBytes(*cDevice.m_cMessageQueue.front());
        cDevice.vClearMessageQueue();
        return vecMessage;
    }

    int32_t lValueOf(CWuxDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex = 0,
                     int32_t lSubIndex = 0)
    {
        const CControlMessage cValue = m_cCore.cGetControlValue(CControlMessage(CControlBinding(
            static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, lObject, lParameter, lIndex, lSubIndex)));
        return cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
    }

    std::vector<std::string> vecTakeAlerts()
    {
        std::vector<std::string> vecTexts;
        for (const CQuestion& cAlert : m_cServices.cWindow().m_cAlerts)
            vecTexts.push_back(cAlert.strInformative);
        m_cServices.cWindow().m_cAlerts.clear();
        return vecTexts;
    }
};

// A wall panel's item: its type and name, then the entries as given.
CByteBuilder cItem(uint32_t ulType)
{
    CByteBuilder cBuilder;
    cBuilder.cAddInt32(0).cAddInt32(ulType).cAddRepeated(60, 0);
    return cBuilder;
}

// An entry of a gain, routing or source-select item: MAC, a word not read, kind, channel, input (and, for gain
// and routing entries, the mute word).
void vAddTarget(CByteBuilder& cBuilder, const MACAddress& cMAC, uint32_t ulKind, uint32_t ulChannel, uint32_t ulInput)
{
    cBuilder.cAddBytes(ByteVector(cMAC.begin(), cMAC.end())).cAddInt32(0).cAddInt32(ulKind).cAddInt32(ulChannel);
    cBuilder.cAddInt32(ulInput);
}
} // namespace

TEST_F(CWuxDeviceSystemTest, SystemCommandsQueueTheirMessagesByteForByte)
{
    CWuxDevice& cDevice = cOwnWux();
    const std::string strFifty(50, 'n');

    vCommand(cDevice, 11, 1, 0, 0, strFifty);
    EXPECT_EQ(cDevice.m_strName.strGetString(), std::string(49, 'n'));
    EXPECT_EQ(
        vecTakeOnly(cDevice),
        vecWuxRecord(-1, 0, SET_DEVICE_NAME, CByteBuilder().cAddInt32(50).cAddChars(std::string(49, 'n')).cAddByte(0)));

    vCommand(cDevice, 13, 1);
    EXPECT_EQ(vecTakeOnly(cDevice), vecWuxRecord(-1, 0, FLASH_ID, CByteBuilder().cAddInt32(0)));

    // A channel name keeps 11 characters and its terminator; the names go with the routing mode behind them.
    vCommand(cDevice, 22, 1, 0, 3, "Subwoofer Left");
    EXPECT_EQ(cDevice.strGetChannelName(3).strGetString(), "Subwoofer L");
    CByteBuilder cNames;
    cNames.cAddInt32(105);
    for (uint32_t ulChannel = 0; ulChannel < 8; ++ulChannel)
        cNames.cAddBytes(ByteVector(cDevice.m_cMemoryInfo.ucChannelNames[ulChannel],
                                    cDevice.m_cMemoryInfo.ucChannelNames[ulChannel] + 12));
    cNames.cAddBytes(ByteVector(cDevice.m_cMemoryInfo.ucChannelNames[8], cDevice.m_cMemoryInfo.ucChannelNames[8] + 8));
    cNames.cAddByte(cDevice.m_cMemoryInfo.ucRoutingMode);
    EXPECT_EQ(vecTakeOnly(cDevice), vecWuxRecord(-1, 0, SET_CHANNEL_NAMES, cNames));
    vCommand(cDevice, 22, 1, 0, 16, "None");
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());

    // AES input bits: index 9 is beyond the byte and changes nothing, yet the flags still go.
    const struct
    {
        int32_t lIndex, lValue;
        uint8_t ucFlags;
    } AES[] = {{2, 1, 0x04}, {7, 1, 0x84}, {9, 1, 0x84}, {2, 0, 0x80}};
    for (const auto& cStep : AES)
    {
        vCommand(cDevice, 28, cStep.lValue, cStep.lIndex);
        EXPECT_EQ(vecTakeOnly(cDevice), vecWuxRecord(-1, 0, SET_AES_SETUP, CByteBuilder().cAddInt32(cStep.ucFlags)))
            << cStep.lIndex;
    }
}

TEST_F(CWuxDeviceSystemTest, NetworkEditsStartFromTheUnitsAddressAndRefuseOneAnotherUnitHolds)
{
    CWuxDevice& cDevice = cOwnWux();
    cDevice.m_strIPAddress = "10.0.0.5";
    CWuxDevice& cOther = cAddWux();
    cOther.m_strIPAddress = "10.0.0.9";

    // Enabling on a unit with no static address starts from the address it is reached at, with prefix 16.
    vCommand(cDevice, 67, 1);
    EXPECT_TRUE(cDevice.m_bNetworkEditEnabled);
    EXPECT_EQ(ByteVector(cDevice.m_cNetworkEditInfo.aucIPAddress, cDevice.m_cNetworkEditInfo.aucIPAddress + 4),
              (ByteVector{10, 0, 0, 5}));
    EXPECT_EQ(cDevice.m_cNetworkEditInfo.ucPrefixLength, 16);
    vCommand(cDevice, 68, 0);
    vCommand(cDevice, 70, 24);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());

    // Another unit's address is refused and nothing changes.
    vCommand(cDevice, 69, static_cast<int32_t>(0x0A000009));
    vCommand(cDevice, 71, 1);
    EXPECT_EQ(vecTakeAlerts(),
              std::vector<std::string>{"This IP is already taken by a connected device. \nPlease Enter a Unique IP"});
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucIPMode, 0);

    // The unit's own address is taken by itself only.
    vCommand(cDevice, 69, static_cast<int32_t>(0x0A000005));
    vCommand(cDevice, 71, 1);
    EXPECT_TRUE(vecTakeAlerts().empty());
    EXPECT_EQ(vecTakeOnly(cDevice), vecWuxRecord(-1, 0, CWuxDevice::MSG_SET_IP_CONFIG, {1, 10, 0, 0, 5, 24}));

    // Back to DHCP: the address and prefix go as zero.
    vCommand(cDevice, 68, 1);
    vCommand(cDevice, 71, 1);
    EXPECT_EQ(vecTakeOnly(cDevice), vecWuxRecord(-1, 0, CWuxDevice::MSG_SET_IP_CONFIG, {0, 0, 0, 0, 0, 0}));
}

TEST_F(CWuxDeviceSystemTest, TheLockCommandLocksWithAConfirmedPinAndUnlocksWithTheSamePin)
{
    CWuxDevice& cDevice = cOwnWux();
    cDevice.m_cDeviceInfo.ulRestrictionFlags = 0x3000;
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to lock device", {1234 + 0x20000});
    m_cServices.cWindow().vAnswerPinDialog("Confirm PIN to lock device", {1234});
    vCommand(cDevice, 32, 1);
    EXPECT_EQ(cDevice.m_cDeviceInfo.usPinCode, 1234);
    EXPECT_EQ(cDevice.m_cDeviceInfo.usLockMode, 2);
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        ASSERT_EQ(cDevice.m_cMessageQueue.size(), 2u);
        EXPECT_EQ(vecBytes(*cDevice.m_cMessageQueue[0]),
                  vecWuxRecord(-1, 0, SET_LOCK_CODE, CByteBuilder().cAddInt32(1234 + 0x20000)));
        EXPECT_EQ(vecBytes(*cDevice.m_cMessageQueue[1]),
                  vecWuxRecord(-1, 0, SET_LOCK_FLAGS, CByteBuilder().cAddInt32(0x3000)));
        cDevice.vClearMessageQueue();
    }

    // A wrong PIN is counted and changes nothing; the right one keeps the lock mode.
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to unlock device", {4321});
    vCommand(cDevice, 32, 1);
    EXPECT_EQ(vecTakeAlerts(), std::vector<std::string>{"Wrong PIN number"});
    EXPECT_TRUE(cDevice.bIsLocked());
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to unlock device", {1234});
    vCommand(cDevice, 32, 1);
    EXPECT_FALSE(cDevice.bIsLocked());
    EXPECT_EQ(vecTakeOnly(cDevice), vecWuxRecord(-1, 0, SET_LOCK_CODE, CByteBuilder().cAddInt32(0x20000)));

    // A PIN of 0000 locks nothing.
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to lock device", {0});
    vCommand(cDevice, 32, 1);
    EXPECT_EQ(vecTakeAlerts(), std::vector<std::string>{"Cannot lock device with a PIN of 0000"});
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
}

TEST_F(CWuxDeviceSystemTest, UserLevelEditsReportEveryGainToTheWallPanels)
{
    CWuxDevice& cDevice = cOwnWux();
    std::unique_ptr<CDevice> pcPanel = m_cCore.pcCreateDevice(401, 0, "", "");
    auto* pcGir = dynamic_cast<CGirDevice*>(pcPanel.get());
    ASSERT_NE(pcGir, nullptr);
    m_cCore.vAddDevice(std::move(pcPanel), 0, false);
    const auto lID = static_cast<int32_t>(cDevice.m_ulDeviceID);
    const auto fnEdit = [&](int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lSubIndex, int32_t lKind,
                            int32_t lValue, bool bUser)
    {
        CControlMessage cEdit(CControlBinding(lID, lChannel, lObject, lParameter, lID, lSubIndex));
        cEdit.m_lValueKind = lKind;
        (lKind == VALUE_GAIN ? cEdit.m_lValue2 : cEdit.m_lValue) = lValue;
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cEdit, cRects, nullptr, bUser, false, true);
    };
    fnEdit(3, 0, 0, 0, VALUE_GAIN, -500, true);
    fnEdit(10, 1, 0, 6, VALUE_GAIN, -700, true);
    // A unit's own report is not passed on, nor is a mute.
    fnEdit(12, 0, 0, 0, VALUE_GAIN, -100, false);
    fnEdit(12, 0, 1, 0, VALUE_FLAG, 1, true);
    m_cServices.cQueue().ulRunPending();

    CByteBuilder cExpected;
    cExpected.cAddInt32(CWuxDevice::WUX_TYPE)
        .cAddBytes(ByteVector(OWN_MAC.begin(), OWN_MAC.end()))
        .cAddBytes({0, 0})
        .cAddInt32(80);
    for (int32_t lChannel = 0; lChannel < 16; ++lChannel)
        cExpected.cAddInt32(lChannel == 3 ? -500 : 0);
    for (int32_t lOutput = 0; lOutput < 8; ++lOutput)
        for (int32_t lInput = 0; lInput < 8; ++lInput)
            cExpected.cAddInt32(lOutput == 2 && lInput == 6 ? -700 : 0);
    ASSERT_EQ(cExpected.vecGetBytes().size(), 336u);
    ASSERT_EQ(pcGir->m_cMessageQueue.size(), 1u);
    EXPECT_EQ(vecBytes(*pcGir->m_cMessageQueue.front()),
              vecWuxRecord(-1, 0, CONTROL_PANEL_GET_GAINS, cExpected.vecGetBytes()));
}

TEST_F(CWuxDeviceSystemTest, WallPanelItemsChangeOnlyWhatTheyNameOnThisUnit)
{
    CWuxDevice& cDevice = cOwnWux();
    const auto lID = static_cast<int32_t>(cDevice.m_ulDeviceID);
    // Presets 4 and 6 hold different output levels; their recall flags keep the outputs live.
    for (const uint32_t ulPreset : {4u, 6u})
    {
        cDevice.m_abPresetPresent[ulPreset] = 1;
        cDevice.m_acPresetMemoryInfo[ulPreset].ulRecallFlags = 1;
        CControlMessage cLevel;
        cLevel.m_lValue2 = -100 * static_cast<int32_t>(ulPreset);
        cDevice.cGetImage(ulPreset + 1).m_acOutputs[0].m_cGain.pcSetParameter(cLevel, false);
    }

    // Two recalls for this unit, one for another: the last of this unit's wins.
    CByteBuilder cRecall = cItem(1);
    cRecall.cAddInt32(3);
    for (const auto& [cMAC, ulPreset] : {std::pair{OWN_MAC, 6u}, {OWN_MAC, 4u}, {OTHER_MAC, 6u}})
        cRecall.cAddBytes(ByteVector(cMAC.begin(), cMAC.end())).cAddInt32(ulPreset);
    vReceive(cDevice, CONTROL_PANEL_ITEM, cRecall);
    EXPECT_EQ(lValueOf(cDevice, 8, 0, 0), -400);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 5);

    // Gains: kind 0 a channel level, kind 1 one matrix gain, other kinds and channels beyond 15 nothing.
    CByteBuilder cGain = cItem(2);
    cGain.cAddRepeated(12, 0).cAddInt32(4);
    for (const auto& aTarget : {std::array<uint32_t, 3>{0, 2, 0}, {1, 10, 3}, {5, 11, 0}, {0, 16, 0}})
    {
        vAddTarget(cGain, OWN_MAC, aTarget[0], aTarget[1], aTarget[2]);
        cGain.cAddInt32(0);
    }
    cGain.cAddInt32(static_cast<uint32_t>(-650)).cAddInt32(0);
    vReceive(cDevice, CONTROL_PANEL_ITEM, cGain);
    EXPECT_EQ(lValueOf(cDevice, 2, 0, 0), -650);
    EXPECT_EQ(lValueOf(cDevice, 10, 1, 0, lID, 3), -650);
    EXPECT_EQ(lValueOf(cDevice, 10, 1, 0, lID, 2), 0);
    EXPECT_EQ(lValueOf(cDevice, 11, 0, 0), 0);

    // Routing: kind 0 a channel mute, kind 1 a matrix mute.
    CByteBuilder cRouting = cItem(3);
    cRouting.cAddInt32(2);
    vAddTarget(cRouting, OWN_MAC, 0, 5, 0);
    cRouting.cAddInt32(1);
    vAddTarget(cRouting, OWN_MAC, 1, 12, 7);
    cRouting.cAddInt32(1);
    vReceive(cDevice, CONTROL_PANEL_ITEM, cRouting);
    EXPECT_EQ(lValueOf(cDevice, 5, 0, 1), 1);
    EXPECT_EQ(lValueOf(cDevice, 12, 1, 1, lID, 7), 1);

    // Source select: output 9 of this unit with routes 2 and 5 on; the on-states of another unit count for
    // nothing, so output 13 is muted from every input.
    CByteBuilder cSelect = cItem(4);
    cSelect.cAddInt32(2);
    vAddTarget(cSelect, OWN_MAC, 0, 9, 0);
    vAddTarget(cSelect, OWN_MAC, 0, 13, 0);
    cSelect.cAddInt32(3);
    vAddTarget(cSelect, OWN_MAC, 1, 9, 2);
    vAddTarget(cSelect, OWN_MAC, 1, 9, 5);
    vAddTarget(cSelect, OTHER_MAC, 1, 13, 1);
    vReceive(cDevice, CONTROL_PANEL_ITEM, cSelect);
    for (int32_t lInput = 0; lInput < 8; ++lInput)
    {
        EXPECT_EQ(lValueOf(cDevice, 9, 1, 1, lID, lInput), lInput == 2 || lInput == 5 ? 0 : 1) << lInput;
        EXPECT_EQ(lValueOf(cDevice, 13, 1, 1, lID, lInput), 1) << lInput;
    }

    // A count beyond the payload drops the whole item; nothing reaches the unit for any of them.
    CByteBuilder cShort = cItem(3);
    cShort.cAddInt32(2);
    vAddTarget(cShort, OWN_MAC, 0, 6, 0);
    cShort.cAddInt32(1);
    vReceive(cDevice, CONTROL_PANEL_ITEM, cShort);
    EXPECT_EQ(lValueOf(cDevice, 6, 0, 1), 0);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
}

TEST_F(CWuxDeviceSystemTest, DeviceLevelControlsAreEnabledOnlyWhenTheirCommandCanAct)
{
    CWuxDevice& cDevice = cOwnWux();
    cDevice.m_cProcObjs.m_acOutputs[2].m_acEQ[5].vSetBandStatus(CFilterDynObj::BAND_IN_USE);
    cDevice.m_cProcObjs.m_acOutputs[2].m_acEQ[5].vSetBandPosition(0);
    // Source types: group 2 entry 2 none, entry 3 type 2; module row 1 column 0 type 1, which leaves no fallback.
    for (const auto& aType : {std::array<int32_t, 4>{57, 0, 2, 0}, {57, 0, 3, 2}, {65, 1, 0, 1}})
    {
        CControlMessage cType(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, aType[1], aType[0], aType[2], 0));
        cType.m_lValue = aType[3];
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vSetParameter(cType, false, false);
    }
    const struct
    {
        const char* pchName;
        int32_t lObject, lCode, lIndex;
        bool bEnabled;
    } CASES[] = {
        {"next band of a channel without bands", 3, 61, 0, false},
        {"next band of an output with one", 10, 61, 0, true},
        {"remove with no band selected", 10, 39, 0, false},
        {"group 2 source without a type", 0, 58, 2, false},
        {"group 2 source with a type", 0, 58, 3, true},
        {"module source type, first column", 1, 65, 0, true},
        {"module source type behind an empty column", 1, 65, 1, false},
        {"DHCP while not editing", 0, 68, 0, false},
        {"lock", 0, 32, 0, true},
    };
    for (const auto& cCase : CASES)
        EXPECT_EQ(m_cCore.bIsControlEnabled(CControlMessage(CControlBinding(
                      static_cast<int32_t>(cDevice.m_ulDeviceID), -1, cCase.lObject, cCase.lCode, cCase.lIndex, 0))),
                  cCase.bEnabled)
            << cCase.pchName;
}
