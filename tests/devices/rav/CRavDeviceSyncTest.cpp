#include "RavDeviceFixture.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimIOThread.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRavUnit.h"

#include <boost/asio/ip/address_v4.hpp>

#include <chrono>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace
{
using Bytes = std::vector<uint8_t>;

void vPut(Bytes& achBytes, size_t ulOffset, uint32_t ulWord)
{
    for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
        achBytes.at(ulOffset + ulByte) = static_cast<uint8_t>(ulWord >> (8 * ulByte));
}

// The blocks of one section (or the memory information) as the device would send them.
Bytes achSection(const CRavDevice& cDevice, uint32_t ulPreset, uint32_t ulSection)
{
    const std::unique_ptr<CCommsMessage> pcMessage = cDevice.pcBuildPresetDataMessage(ulPreset, ulSection);
    const uint8_t* pchPayload = pcMessage->pchGetPayload();
    const uint32_t ulSkip = ulSection == CRavDevice::SECTION_MEMORY_INFO ? 8 : 12;
    return Bytes(pchPayload + ulSkip, pchPayload + pcMessage->m_ulPayloadLength);
}

// Where two images first differ, to make a failure readable.
std::string strFirstDifference(const CSimRavImage& cLeft, const CSimRavImage& cRight)
{
    for (uint32_t ulSet = 0; ulSet <= CSimRavImage::NUM_PRESETS; ++ulSet)
    {
        const CSimRavImage::CSettingsSet& cA = cLeft.cSet(ulSet);
        const CSimRavImage::CSettingsSet& cB = cRight.cSet(ulSet);
        const std::string strSet = "set " + std::to_string(ulSet);
        if (cA.m_bStored != cB.m_bStored)
            return strSet + " stored flag";
        if (cA.m_achMemoryInfo != cB.m_achMemoryInfo)
            return strSet + " memory information";
        for (uint32_t ulSection = 0; ulSection < 4; ++ulSection)
            for (size_t ulByte = 0; ulByte < cA.m_cSections[ulSection].size(); ++ulByte)
                if (cA.m_cSections[ulSection][ulByte] != cB.m_cSections[ulSection][ulByte])
                    return strSet + " section " + std::to_string(ulSection) + " byte " + std::to_string(ulByte);
    }
    return "none";
}

// A unit on loopback that speaks Rav, and one Rav device of the document pointed at it.
class CRavDeviceSyncTest : public CRavDeviceFixture
{
protected:
    void SetUp() override
    {
        m_pcUnit = std::make_unique<CSimUnit>(m_cSimThread, CSimFleet::cUnitConfig(m_cBlock, 0, RAV_8_OUTPUTS, 5));
        std::string strError;
        ASSERT_TRUE(m_pcUnit->bStart(strError)) << strError;
        m_pcRav = std::make_unique<CSimRavUnit>(*m_pcUnit);
        m_pcDevice = &cAddRav();
        m_pcDevice->vSetAddresses(m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
    }

    void TearDown() override
    {
        m_pcDevice->vGoOffline();
        m_pcUnit->vStop();
    }

    // The unit's image: the device's defaults with changes to what channel records carry, and two stored
    // presets that differ from the defaults.
    CSimRavImage cUnitImage()
    {
        CSimRavImage cImage;
        CSimRavImage::CSettingsSet& cCurrent = cImage.cSet(0);
        for (uint32_t ulSection = 0; ulSection < 4; ++ulSection)
            cCurrent.m_cSections[ulSection] = achSection(*m_pcDevice, 0, ulSection);
        const Bytes achInfo = achSection(*m_pcDevice, 0, CRavDevice::SECTION_MEMORY_INFO);
        std::copy(achInfo.begin(), achInfo.end(), cCurrent.m_achMemoryInfo.begin());
        cCurrent.m_achMemoryInfo[0] = 'U';
        Bytes& achInputs = cCurrent.m_cSections[0];
        vPut(achInputs, CSimRavImage::ulInputOffset(1), static_cast<uint32_t>(-1200)); // input B level
        achInputs[CSimRavImage::ulInputOffset(1) + 12] = 1;                            // muted
        vPut(achInputs, CSimRavImage::ulInputOffset(2) + 16 + 2 * 16 + 4, 450);        // EQ band 2 gain
        vPut(achInputs, CSimRavImage::ulInputOffset(3) + 136, 2000);                   // delay
        Bytes& achOutputs = cCurrent.m_cSections[1];
        vPut(achOutputs, CSimRavImage::ulOutputOffset(2) + 2 * 16, static_cast<uint32_t>(-600)); // crosspoint C
        achOutputs[CSimRavImage::ulOutputOffset(2) + 2 * 16 + 12] = 1;
        vPut(cCurrent.m_cSections[3], CSimRavImage::ulLevelOffset(6), static_cast<uint32_t>(-300)); // output 7
        for (const uint32_t ulPreset : {2U, 5U})
        {
            CSimRavImage::CSettingsSet& cPreset = cImage.cSet(ulPreset);
            cPreset = cCurrent;
            cPreset.m_achMemoryInfo[0] = static_cast<uint8_t>('0' + ulPreset);
            vPut(cPreset.m_cSections[3], CSimRavImage::ulLevelOffset(0), static_cast<uint32_t>(-100 * ulPreset));
            vPut(cPreset.m_cSections[2], CSimRavImage::ulOutputOffset(5) + 64 + 4,
                 static_cast<uint32_t>(-50 * ulPreset));
        }
        return cImage;
    }

    void vGoOnlineInMode(uint32_t ulMode) { m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), ulMode); }

    bool bEventually(const std::function<bool()>& fnDone, std::chrono::milliseconds cTimeout)
    {
        const auto tDeadline = std::chrono::steady_clock::now() + cTimeout;
        while (std::chrono::steady_clock::now() < tDeadline)
            if (m_cServices.cQueue().bRunUntil(fnDone, 5ms))
                return true;
        return fnDone();
    }

    bool bIdle()
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        return m_pcDevice->m_bOnline && !m_pcDevice->m_pcOutstandingMessage && m_pcDevice->m_cMessageQueue.empty();
    }

    size_t ulEventCount(uint32_t ulCode)
    {
        size_t ulCount = 0;
        for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
            ulCount += cEvent.ulCode == ulCode ? 1 : 0;
        return ulCount;
    }

    bool bReadCompletes(std::chrono::milliseconds cTimeout = 3s)
    {
        return bEventually([this] { return ulEventCount(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS) > 0 && bIdle(); },
                           cTimeout);
    }

    // The device's copy laid out as the unit holds it.
    CSimRavImage cCopy()
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        CSimRavImage cCopy;
        for (uint32_t ulSet = 0; ulSet <= CRavDevice::NUM_USER_PRESETS; ++ulSet)
        {
            CSimRavImage::CSettingsSet& cSet = cCopy.cSet(ulSet);
            cSet.m_bStored = ulSet == 0 || m_pcDevice->m_abPresetStored[ulSet - 1] != 0;
            if (!cSet.m_bStored)
                continue;
            for (uint32_t ulSection = 0; ulSection < 4; ++ulSection)
                cSet.m_cSections[ulSection] = achSection(*m_pcDevice, ulSet, ulSection);
            const Bytes achInfo = achSection(*m_pcDevice, ulSet, CRavDevice::SECTION_MEMORY_INFO);
            std::copy(achInfo.begin(), achInfo.end(), cSet.m_achMemoryInfo.begin());
        }
        return cCopy;
    }

    // The unit's image limited to what the device copies: the current settings and presets 1 to 30.
    static CSimRavImage cOffered(const CSimRavImage& cImage)
    {
        CSimRavImage cOut;
        for (uint32_t ulSet = 0; ulSet <= CRavDevice::NUM_USER_PRESETS; ++ulSet)
            if (cImage.cSet(ulSet).m_bStored)
                cOut.cSet(ulSet) = cImage.cSet(ulSet);
        return cOut;
    }

    boost::asio::ip::udp::endpoint cApplication() const
    {
        return {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT};
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CSimIOThread m_cSimThread;
    std::unique_ptr<CSimUnit> m_pcUnit;
    std::unique_ptr<CSimRavUnit> m_pcRav;
    CRavDevice* m_pcDevice = nullptr;
};
} // namespace

TEST_F(CRavDeviceSyncTest, ReadingTheUnitFillsTheCopyWithItsImageAndEndsOnce)
{
    const CSimRavImage cImage = cUnitImage();
    m_pcRav->vSetImage(cImage);
    vGoOnlineInMode(0);
    ASSERT_TRUE(bReadCompletes());
    EXPECT_TRUE(cCopy() == cOffered(cImage)) << strFirstDifference(cCopy(), cOffered(cImage));
    EXPECT_EQ(ulEventCount(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS), 1U);
    std::lock_guard cLock(m_pcDevice->m_cMutex);
    EXPECT_FALSE(m_pcDevice->m_bLoadingSettings);
    EXPECT_EQ(m_pcDevice->m_strName.strGetString(), "Sim Unit 1");
}

TEST_F(CRavDeviceSyncTest, ReadCompletesThroughDroppedDuplicatedAndDelayedDatagrams)
{
    const CSimRavImage cImage = cUnitImage();
    m_pcRav->vSetImage(cImage);
    for (const ESimDirection eDirection : {ESimDirection::Incoming, ESimDirection::Outgoing})
    {
        m_pcUnit->vInjectFault({ESimFault::Drop, eDirection, 0, 4, 0, -1});
        m_pcUnit->vInjectFault({ESimFault::Duplicate, eDirection, 0, 3, 0, -1});
        m_pcUnit->vInjectFault({ESimFault::Delay, eDirection, 0, 3, 15, -1});
    }
    vGoOnlineInMode(0);
    ASSERT_TRUE(bReadCompletes(8s));
    size_t ulHit = 0;
    for (const CSimDatagram& cDatagram : m_pcUnit->cReceived())
        ulHit += cDatagram.m_eFault != ESimFault::None ? 1 : 0;
    EXPECT_GT(ulHit, 0U) << "no fault was injected on the way in";
    EXPECT_TRUE(cCopy() == cOffered(cImage)) << strFirstDifference(cCopy(), cOffered(cImage));
    EXPECT_EQ(ulEventCount(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS), 1U);
}

TEST_F(CRavDeviceSyncTest, SendingTheDocumentMakesTheUnitsImageEqualIt)
{
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        m_pcDevice->m_abPresetStored[0] = 1;
        m_pcDevice->m_abPresetStored[3] = 1;
        std::vector<CXPRect> cRects;
        CControlMessage cEdit(CControlBinding(static_cast<int32_t>(m_pcDevice->m_ulDeviceID), 5, 0, 0, 0, 0));
        cEdit.m_lValueKind = VALUE_GAIN;
        cEdit.m_lValue2 = -700;
        m_pcDevice->vSetParameter(cEdit, false, false);
        std::snprintf(m_pcDevice->m_acPresetMemoryInfo[3].ucName, 64, "Four");
    }
    vGoOnlineInMode(1);
    ASSERT_TRUE(bEventually([this] { return bIdle(); }, 3s));
    CSimRavImage cUnit = m_pcRav->cImage();
    EXPECT_TRUE(cOffered(cUnit) == cCopy()) << strFirstDifference(cOffered(cUnit), cCopy());
    EXPECT_EQ(ulEventCount(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS), 0U);
}

TEST_F(CRavDeviceSyncTest, MetersUpdateTheMeterObjectsWithAFloorForSilence)
{
    m_pcRav->vSetImage(cUnitImage());
    vGoOnlineInMode(0);
    ASSERT_TRUE(bReadCompletes());
    std::vector<uint32_t> aulWords(56, 0);
    aulWords[0] = 0x800000;    // input A at full scale: 0 dB + 76
    aulWords[4] = 0;           // input B silent: the floor + 76
    aulWords[5] = 0xFFFFFFFB;  // input B gain reduction below zero: the floor
    aulWords[24] = 0x1000000;  // output 1 limiter: 0 dB
    aulWords[32] = 0x400000;   // output 1 level: -6.02 dB - 76
    aulWords[33] = 0xFFFFFFFF; // output 2 level "all bits": silent, the floor without the offset
    m_pcRav->vSendMeters(cApplication(), aulWords);
    auto fnLevel = [this](const CProcObj& cMeter)
    {
        CControlMessage cQuery(CControlBinding(0, 0, 7, 0, 0, 0));
        return cMeter.cGetParameter(cQuery).m_lValue2;
    };
    ASSERT_TRUE(bEventually(
        [&]
        {
            std::lock_guard cLock(m_pcDevice->m_cMutex);
            return fnLevel(m_pcDevice->m_cProcObjs.m_acLevelMeter[0]) == 76;
        },
        2s));
    std::lock_guard cLock(m_pcDevice->m_cMutex);
    const RavProcObjs& cImage = m_pcDevice->m_cProcObjs;
    EXPECT_EQ(fnLevel(cImage.m_acLevelMeter[1]), -13847 + 76);
    EXPECT_EQ(fnLevel(cImage.m_acGainReductionMeter[1]), -13847);
    EXPECT_EQ(fnLevel(cImage.m_acGainReductionMeter[4]), 0);
    EXPECT_EQ(fnLevel(cImage.m_acLevelMeter[4]), -602 - 76);
    EXPECT_EQ(fnLevel(cImage.m_acLevelMeter[5]), -13847);
}

TEST_F(CRavDeviceSyncTest, AChannelRecordFromTheUnitChangesTheCopyAndIsNotEchoed)
{
    CSimRavImage cImage = cUnitImage();
    m_pcRav->vSetImage(cImage);
    vGoOnlineInMode(0);
    ASSERT_TRUE(bReadCompletes());
    vPut(cImage.cSet(0).m_cSections[0], CSimRavImage::ulInputOffset(0), static_cast<uint32_t>(-2500));
    vPut(cImage.cSet(0).m_cSections[3], CSimRavImage::ulLevelOffset(1) + 44, 4200);
    m_pcRav->vSetImage(cImage);
    m_pcUnit->vClearReceived();
    m_pcRav->vSendChannelRecord(cApplication(), 0);
    m_pcRav->vSendChannelRecord(cApplication(), 5);
    ASSERT_TRUE(bEventually([&] { return cCopy().cSet(0) == cImage.cSet(0); }, 2s));
    EXPECT_TRUE(bIdle());
    for (const CSimDatagram& cDatagram : m_pcUnit->cReceived())
        for (const CSimRecord& cRecord :
             CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
            EXPECT_EQ(cRecord.m_lChannel, SIM_DEVICE_CHANNEL) << "echoed to channel " << cRecord.m_lChannel;
}

TEST_F(CRavDeviceSyncTest, MalformedRecordsAreDroppedAndTheConnectionStays)
{
    const CSimRavImage cImage = cUnitImage();
    m_pcRav->vSetImage(cImage);
    vGoOnlineInMode(0);
    ASSERT_TRUE(bReadCompletes());
    const CSimRavImage cBefore = cCopy();
    auto fnRecord = [](int32_t lChannel, uint32_t ulBlock, uint32_t ulID, Bytes achPayload) {
        return CSimRecord{lChannel, ulBlock, ulID, std::move(achPayload)}.achBytes();
    };
    Bytes achBadCount(4 + 3, 1);
    vPut(achBadCount, 0, 200);
    Bytes achShortData(12 + 100, 0x55);
    vPut(achShortData, 0, 1);
    vPut(achShortData, 4, 0);
    Bytes achFarPreset(12 + 976, 0x55);
    vPut(achFarPreset, 0, 100);
    Bytes achShortInfo(8 + 100, 0x41);
    vPut(achShortInfo, 0, 2);
    const std::vector<Bytes> cMalformed = {
        fnRecord(-1, 0, GET_DEVICE_INFO, Bytes(91, 'X')),           // one byte short of the information
        fnRecord(-1, 0, GET_PRESET_INFO, achShortInfo),             // memory information cut short
        fnRecord(-1, 0, GET_PRESET_DATA, achShortData),             // section cut short
        fnRecord(-1, 0, GET_PRESET_DATA, achFarPreset),             // preset beyond the hundred
        fnRecord(-1, 0, METER_DATA, Bytes(223, 0xFF)),              // meters cut short
        fnRecord(-1, 0, GET_PRESET_DIRECTORY, achBadCount),         // count beyond the flags
        fnRecord(2, 0xFFFFFFFF, GET_DEVICE_INFO, Bytes(247, 0x7F)), // input record cut short
        fnRecord(9, 0xFFFFFFFF, GET_DEVICE_INFO, Bytes(353, 0x7F)), // output record cut short
        fnRecord(9, 3, 0, {8, 0, 0, 0, 1, 2, 3}),                   // filter record cut short
        fnRecord(1, 0, 0, Bytes(13, 0x7F)),                         // gain record cut short
    };
    for (const Bytes& achDatagram : cMalformed)
        m_pcUnit->vSend(cApplication(), achDatagram);
    // An edit after them arrives: the connection still works.
    m_pcUnit->vClearReceived();
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        auto pcMessage = std::make_unique<CCommsMessage>();
        const uint32_t ulWord = 0;
        pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, 150, 4, &ulWord, true);
        m_pcDevice->vAddCommsMessage(std::move(pcMessage));
    }
    ASSERT_TRUE(m_pcUnit->bWaitForReceived(1, 2s));
    ASSERT_TRUE(bEventually([this] { return bIdle(); }, 2s));
    EXPECT_TRUE(cCopy() == cBefore) << strFirstDifference(cCopy(), cBefore);
    EXPECT_EQ(ulEventCount(CORE_MESSAGE_DEVICE_OFFLINE), 0U);
}
