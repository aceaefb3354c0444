#include "RavDeviceFixture.h"
#include "devices/CommsMessageIDs.h"

namespace
{
class CRavDeviceMessagesTest : public CRavDeviceFixture
{
protected:
    // A wall-panel target: MAC, type code, kind, channel, input.
    static ByteVector vecTarget(const MACAddress& cMAC, uint32_t ulChannel, uint32_t ulInput)
    {
        return CByteBuilder()
            .cAddBytes(ByteVector(cMAC.begin(), cMAC.end()))
            .cAddInt32(RAV_8_OUTPUTS)
            .cAddInt32(1)
            .cAddInt32(ulChannel)
            .cAddInt32(ulInput);
    }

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
    for (int32_t lChannel = 0; lChannel < 10; ++lChannel)
        vecExpected.push_back(vecRecord(lChannel, 0xFFFFFFFF, 104, vecZero));
    vecExpected.push_back(vecRecord(-1, 0, 118, vecZero));
    cDevice.vSyncSettingsOnConnect(0);
    EXPECT_EQ(vecQueued(cDevice), vecExpected);
}

TEST_F(CRavDeviceMessagesTest, SourceSelectUnmutesOnlyTheInputsItsOwnOnStatesName)
{
    CRavDevice& cDevice = cAddRav();
    const MACAddress cMine = cDevice.m_cMACAddress;
    const MACAddress cOther = {9, 9, 9, 9, 9, 9};
    CByteBuilder cItem;
    cItem.cAddInt32(0).cAddInt32(4).cAddRepeated(60, 0); // first word, type 4, name field up to byte 68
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
    EXPECT_EQ(lCrosspointMute(cDevice, 5, 1), 1);
    EXPECT_EQ(lCrosspointMute(cDevice, 5, 2), 0);
    EXPECT_EQ(lCrosspointMute(cDevice, 5, 3), 1);
    EXPECT_EQ(lCrosspointMute(cDevice, 6, 0), 0);

    // The same item with one on-state target too many for its bytes changes nothing.
    ByteVector vecShort = vecItem;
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
        vecInfo[8 + 68] = static_cast<uint8_t>(ulUnitMute);
        std::lock_guard cLock(cDevice.m_cMutex);
        cDevice.m_cMessageQueue.clear();
        cDevice.vHandleDeviceMessage(GET_DEVICE_INFO, static_cast<uint32_t>(vecInfo.size()), vecInfo.data());
        const std::vector<ByteVector> vecExpected =
            ulUnitMute == 0 ? std::vector<ByteVector>{}
                            : std::vector<ByteVector>{vecRecord(-1, 0, 123, CByteBuilder().cAddInt32(0))};
        EXPECT_EQ(vecQueued(cDevice), vecExpected) << "unit mute " << ulUnitMute;
    }
}
