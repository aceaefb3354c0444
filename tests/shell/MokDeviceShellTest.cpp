#include "UnitShellFixture.h"
#include "core/CRack.h"
#include "core/CoreMethods.h"
#include "devices/CommsMessageIDs.h"
#include "devices/mok/CMokDevice.h"
#include "devices/mok/MokWholeChannel.h"
#include "devsim/CSimMokUnit.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"

namespace
{
constexpr uint32_t MOK_TYPE = 301;
constexpr uint32_t GET_PRESET_DIRECTORY_ID = 118;

class MokDeviceShellTest : public CUnitShellFixture
{
protected:
    MokDeviceShellTest() : CUnitShellFixture(MOK_TYPE) {}

    // The unit found, read and online, with nothing left to send.
    CMokDevice* pcOnline()
    {
        std::string strError;
        EXPECT_TRUE(m_cFleet.bStart(strError)) << strError;
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        const bool bIdle = bProcessEventsUntil(
            [this]
            {
                if (cCore().cGetDevices().size() != 1 || !cCore().cGetDevices()[0]->m_bOnline)
                    return false;
                CDevice& cDevice = *cCore().cGetDevices()[0];
                CDeviceLock cLock(cDevice.m_cMutex);
                return !cDevice.m_bLoadingSettings && cDevice.m_cMessageQueue.empty();
            },
            20000);
        EXPECT_TRUE(bIdle);
        return bIdle ? dynamic_cast<CMokDevice*>(cCore().cGetDevices()[0].get()) : nullptr;
    }

    // An edit as a control of the device's editor sends it, through the dispatcher.
    void vEdit(const CMokDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lSubIndex,
               int32_t lKind, int32_t lValue)
    {
        CControlMessage cEdit(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, lObject, lParameter, 0, lSubIndex));
        cEdit.m_lValueKind = lKind;
        (lKind == VALUE_GAIN ? cEdit.m_lValue2 : cEdit.m_lValue) = lValue;
        std::vector<CXPRect> cRects;
        cCore().vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
    }

    // The channel records, names and links the unit has received since the mark, as channel, block and id.
    std::vector<std::array<int64_t, 3>> vecReceivedSince(size_t ulMark)
    {
        std::vector<std::array<int64_t, 3>> vecRecords;
        const std::vector<CSimDatagram> cDatagrams = m_cFleet.cUnit(0).cReceived();
        for (size_t ulDatagram = ulMark; ulDatagram < cDatagrams.size(); ++ulDatagram)
            for (const CSimRecord& cRecord : CSimRecord::cParseRecords(cDatagrams[ulDatagram].m_achBytes.data(),
                                                                       cDatagrams[ulDatagram].m_achBytes.size()))
                if (cRecord.m_lChannel >= 0 || cRecord.m_ulMessageID == SET_CHANNEL_NAMES ||
                    cRecord.m_ulMessageID == SET_LINKS)
                    vecRecords.push_back({cRecord.m_lChannel, cRecord.m_ulBlock, cRecord.m_ulMessageID});
        return vecRecords;
    }

    bool bIdle(CMokDevice& cDevice)
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        return cDevice.m_cMessageQueue.empty();
    }
};
} // namespace

TEST_F(MokDeviceShellTest, AMokUnitFoundOnlineBecomesAMokDeviceInTheSidebarAndIsRead)
{
    std::string strError;
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(cCore().bIsOnline());
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }, 5000));
    auto* pcDevice = dynamic_cast<CMokDevice*>(cCore().cGetDevices()[0].get());
    ASSERT_NE(pcDevice, nullptr);
    EXPECT_EQ(cCore().cGetRacks().at(0)->m_cDevices, std::vector<CDevice*>{pcDevice});
    EXPECT_EQ(cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice),
              (CXPRect{0, 20, cWindow().pcGetSideBarView()->width(), 60}));
    // Found online, the device reads the unit: its requests end with the preset directory, and the unit's
    // information gives the device its name.
    EXPECT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(GET_PRESET_DIRECTORY_ID); }, 5000));
    EXPECT_TRUE(bProcessEventsUntil([pcDevice] { return pcDevice->m_strName == "Sim Unit 1"; }, 5000));
    // Its tile of four input and eight output meters stands first in the system monitor.
    const CXPRect cTile = cCore().pcGetSysMonPanel()->cGetDeviceTileRect(0);
    EXPECT_EQ(cTile.right - cTile.left, 202);
}

TEST_F(MokDeviceShellTest, EditsReachTheUnitOnceAndTheLinkedInputsFollowInTheProgram)
{
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    {
        CDeviceLock cLock(pcDevice->m_cMutex);
        pcDevice->m_cCurrentMemoryInfo.ucLinkMasks[0] = 0b0011;
        pcDevice->m_cCurrentMemoryInfo.ucLinkMasks[1] = 0b0011;
        pcDevice->m_cCurrentMemoryInfo.ucRoutingMode = 3;
    }
    const size_t ulMark = m_cFleet.cUnit(0).cReceived().size();
    vEdit(*pcDevice, 0, CMokDevice::OBJECT_DELAY, 0, 0, VALUE_DELAY, 3300);
    // A matrix edit leaves the crossover routing mode: the names and links go first.
    vEdit(*pcDevice, 6, CMokDevice::OBJECT_MATRIX, 0, 1, VALUE_GAIN, -900);
    ASSERT_TRUE(bProcessEventsUntil([&] { return bIdle(*pcDevice) && vecReceivedSince(ulMark).size() >= 4; }, 5000));
    EXPECT_EQ(vecReceivedSince(ulMark), (std::vector<std::array<int64_t, 3>>{{0, CMokDevice::OBJECT_DELAY, 0},
                                                                             {-1, 0, SET_CHANNEL_NAMES},
                                                                             {-1, 0, SET_LINKS},
                                                                             {6, CMokDevice::OBJECT_MATRIX, 0}}));
    CDeviceLock cLock(pcDevice->m_cMutex);
    EXPECT_EQ(pcDevice->m_cCurrentMemoryInfo.ucRoutingMode, 1);
    for (const int32_t lInput : {0, 1})
        EXPECT_EQ(pcDevice
                      ->cGetParameter(CControlMessage(CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID),
                                                                      lInput, CMokDevice::OBJECT_DELAY, 0, 0, 0)))
                      .m_lValue,
                  3300);
}

TEST_F(MokDeviceShellTest, TheUnitsChannelSettingsAreReadWhenItIsFoundOnline)
{
    CSimMokUnit cUnit(m_cFleet.cUnit(0));
    {
        // Records in the unit's layout, written from a device of the model holding the defaults.
        std::unique_ptr<CDevice> pcScratch = cCore().pcCreateDevice(MOK_TYPE, 0, "", "");
        auto& cScratch = dynamic_cast<CMokDevice&>(*pcScratch);
        CByteBuilder cDelay;
        cDelay.cAddInt32(2500);
        ByteVector vecInput = vecMokWholeChannel(cScratch, 1);
        std::copy(cDelay.vecGetBytes().begin(), cDelay.vecGetBytes().end(), vecInput.begin() + 460);
        cUnit.vSetChannelRecord(1, vecInput);
        CByteBuilder cLevel;
        cLevel.cAddInt32(-600);
        ByteVector vecOutput = vecMokWholeChannel(cScratch, 5);
        std::copy(cLevel.vecGetBytes().begin(), cLevel.vecGetBytes().end(), vecOutput.begin() + 344);
        cUnit.vSetChannelRecord(5, vecOutput);
    }
    CMokDevice* pcDevice = pcOnline();
    ASSERT_NE(pcDevice, nullptr);
    auto fnValue = [pcDevice](int32_t lChannel, int32_t lObject)
    {
        CDeviceLock cLock(pcDevice->m_cMutex);
        const CControlMessage cValue = pcDevice->cGetParameter(
            CControlMessage(CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), lChannel, lObject, 0, 0, 0)));
        return lObject == CMokDevice::OBJECT_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
    };
    // The unit's values travel through the dispatcher as edits do.
    EXPECT_TRUE(bProcessEventsUntil(
        [&] { return fnValue(1, CMokDevice::OBJECT_DELAY) == 2500 && fnValue(5, CMokDevice::OBJECT_GAIN) == -600; },
        5000));
    EXPECT_EQ(fnValue(0, CMokDevice::OBJECT_DELAY), 0);
}
