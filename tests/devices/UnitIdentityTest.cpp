// A device is the unit of its MAC address. A device-information record that another unit sends on the device's
// connection (a unit swapped in at its address, or a stranger answering as another device of the document) is
// taken by nothing: the device keeps its name and MAC, and the document keeps its record. The device asks its
// unit again before it sends anything else: another unit's answer takes it offline and the user is told; its own
// unit's answer lets it go on as before. Its own unit's record is taken, a new name among it, and so is any record
// while the device's MAC is still unknown. Every family that takes device information, over a simulated unit of its
// own.

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMethods.h"
#include "devices/BlockCodes.h"
#include "devices/CCommsMessage.h"
#include "devices/CCommsRecordReader.h"
#include "devices/CDevice.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/wux/CWuxDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimWuxUnit.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"
#include "support/RunCoreMethod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/asio/ip/address_v4.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace std::chrono_literals;

namespace
{
// The whole record of a processor unit's channel 0 as it sends it of its own accord: as it answers a request for it.
std::vector<CSimRecord> cAnsweredChannelRecord(CSimUnit& cUnit)
{
    return cUnit.cAnswerTo({0, SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO, {}});
}

// A Wux unit reports a whole channel in a record of its own; the fleet's unit holds its factory channels.
std::vector<CSimRecord> cWuxChannelRecord(CSimUnit&)
{
    return {{0, SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO,
             CSimWuxUnit::achWholeChannelRecord(0, CSimWuxUnit::cFactorySettings()[0].m_cChannels[0])}};
}

struct CIdentityFamily
{
    const char* pchName;
    uint32_t ulTypeCode;
    // The records a unit of the family reports of its own accord that change a device's settings; none for a
    // wall panel.
    std::vector<CSimRecord> (*pfnChannelReport)(CSimUnit&);
};

const CIdentityFamily IDENTITY_FAMILIES[] = {
    {"Rav", 201, cAnsweredChannelRecord},
    {"Tarsk", 502, cAnsweredChannelRecord},
    {"Mok", 301, cAnsweredChannelRecord},
    {"Jux", 501, cAnsweredChannelRecord},
    {"Wux", CWuxDevice::WUX_TYPE, cWuxChannelRecord},
    {"Hul", 226, cAnsweredChannelRecord},
    {"Gir", 401, nullptr},
    {"Vyb", 406, nullptr},
};

// Who answers the device's request for its information. The fleet's unit i has the MAC 02:00:X:Y:00:(2 + i): the
// device is unit 0's, the document's other device unit 1's.
struct CIdentityAnswer
{
    const char* pchName;
    // The device knows its unit's MAC (found by discovery); else it is unmatched, its MAC all zero.
    bool bDeviceKnowsItsUnit;
    // The last byte of the MAC in the record, and the name there.
    uint8_t ucAnsweringMAC;
    const char* pchUnitName;
    bool bTaken;
};

const CIdentityAnswer IDENTITY_ANSWERS[] = {
    {"ItsOwnUnitRenamed", true, 2, "Renamed At The Unit", true},
    {"TheUnitOfAnUnmatchedDevice", false, 2, "Renamed At The Unit", true},
    {"ASwappedUnit", true, 0x99, "Swapped Unit", false},
    {"AStrangerAsTheOtherDevice", true, 3, "Sim Unit 2", false},
};

using CIdentityCase = std::tuple<CIdentityFamily, CIdentityAnswer>;

// Names the cases in a failure instead of dumping their bytes.
void PrintTo(const CIdentityFamily& cFamily, std::ostream* pcStream)
{
    *pcStream << cFamily.pchName;
}
void PrintTo(const CIdentityAnswer& cAnswer, std::ostream* pcStream)
{
    *pcStream << cAnswer.pchName;
}

class CUnitIdentityFixture : public testing::Test
{
protected:
    void TearDown() override
    {
        if (m_pcDevice != nullptr)
            m_pcDevice->vGoOffline();
        if (m_pcFleet)
            m_pcFleet->vStop();
    }

    MACAddress cUnitMAC(uint8_t ucLast) const
    {
        return {0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x00, ucLast};
    }

    // The payload of the fleet's unit's device-information answer: the type code, a zero word, its record.
    ByteVector vecInfoPayload(uint32_t ulTypeCode, uint32_t ulUnit) const
    {
        const CSimUnitConfig cConfig = CSimFleet::cUnitConfig(m_cBlock, ulUnit, ulTypeCode, 1);
        return CByteBuilder()
            .cAddInt32(static_cast<int32_t>(ulTypeCode))
            .cAddInt32(0)
            .cAddBytes(cConfig.m_achDeviceInfo);
    }

    // The device a discovery answer carrying the unit's record makes in the first round, added to the document.
    CDevice& cDiscovered(uint32_t ulTypeCode, uint32_t ulUnit)
    {
        const ByteVector vecPayload = vecInfoPayload(ulTypeCode, ulUnit);
        CCommsMessage cAnswer;
        cAnswer.vBuild(DEVICE_LEVEL_CHANNEL, 0, GET_DEVICE_INFO, static_cast<uint32_t>(vecPayload.size()),
                       vecPayload.data(), false);
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDiscoveredDevice(cAnswer, m_cBlock.strUnitAddress(ulUnit),
                                                                             m_cBlock.strApplicationAddress(), 1);
        EXPECT_NE(pcDevice, nullptr);
        CDevice& cDevice = *pcDevice;
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return cDevice;
    }

    static ByteVector vecDocumentRecord(CDevice& cDevice)
    {
        CXPArchive cArchive;
        cDevice.vSerialise(cArchive);
        return vecArchiveContents(cArchive);
    }

    // The device read back from its document record.
    std::unique_ptr<CDevice> pcReopened(CDevice& cDevice)
    {
        std::unique_ptr<CDevice> pcCopy = m_cCore.pcCreateDevice(cDevice.m_ulDeviceType, 0, "", "");
        CLoadArchive cLoad(vecDocumentRecord(cDevice));
        pcCopy->vSerialise(*cLoad);
        EXPECT_TRUE(cLoad->bIsGood());
        return pcCopy;
    }

    // The device-level requests for device information the unit has received on its connection, and whether any
    // other datagram came between the first two.
    std::pair<size_t, bool> cInfoRequests() const
    {
        CCommsMessage cKeepAlive;
        cKeepAlive.vBuildKeepAlive();
        const ByteVector vecKeepAlive(cKeepAlive.m_pchBuffer.get(), cKeepAlive.m_pchBuffer.get() + cKeepAlive.m_ulSize);
        size_t ulRequests = 0;
        bool bBetween = false;
        for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(0).cReceived())
        {
            if (cDatagram.m_cLocal.port() != CDevice::DEVICE_PORT || cDatagram.m_achBytes == vecKeepAlive)
                continue;
            CCommsRecordReader cReader(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size());
            CCommsRecord cRecord;
            const bool bRequest = cReader.bGetNextRecord(cRecord) && cRecord.m_lChannel == DEVICE_LEVEL_CHANNEL &&
                                  cRecord.m_ulMessageID == GET_DEVICE_INFO;
            if (bRequest)
                ++ulRequests;
            else if (ulRequests == 1)
                bBetween = true;
        }
        return {ulRequests, bBetween};
    }

    bool bEventually(const std::function<bool()>& fnDone) { return m_cServices.cQueue().bRunUntil(fnDone); }

    // What the user is told when another unit answers the device's request for its information.
    std::string strOfflineAlert(const MACAddress& cAnswering) const
    {
        return "\"" + m_pcDevice->m_strName.m_strString + "\" is now offline: another unit, with the MAC address " +
               strMACAddressText(cAnswering) + ", answers at its address " + m_cBlock.strUnitAddress(0) + ".";
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    std::unique_ptr<CSimFleet> m_pcFleet;
    CDevice* m_pcDevice = nullptr;
    CDevice* m_pcOther = nullptr;
};

class CUnitIdentityTest : public CUnitIdentityFixture, public testing::WithParamInterface<CIdentityCase>
{
};

size_t ulCount(const std::string& strText, const std::string& strPart)
{
    size_t ulFound = 0;
    for (size_t ulAt = strText.find(strPart); ulAt != std::string::npos; ulAt = strText.find(strPart, ulAt + 1))
        ++ulFound;
    return ulFound;
}

// A device read by its unit, then records of another unit on its connection, each family's unit serving what it
// holds.
class CForeignUnitTest : public CUnitIdentityFixture, public testing::WithParamInterface<CIdentityFamily>
{
protected:
    // The device found by unit 0 and online with nothing left to read; the document's other device is unit 1's.
    void vReadByItsUnit()
    {
        m_pcFleet = std::make_unique<CSimFleet>(m_cBlock, 1, GetParam().ulTypeCode);
        m_pcFleet->vServeFamilies();
        std::string strError;
        ASSERT_TRUE(m_pcFleet->bStart(strError)) << strError;
        m_pcOther = &cDiscovered(GetParam().ulTypeCode, 1);
        m_pcDevice = &cDiscovered(GetParam().ulTypeCode, 0);
        m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
        ASSERT_TRUE(bEventually([this] { return bOnlineAndIdle(); }));
        m_cServices.cWindow().vecTakeAlertTexts();
    }

    bool bOnlineAndIdle()
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        return m_pcDevice->m_bOnline && !m_pcDevice->m_bLoadingSettings && !m_pcDevice->m_pcOutstandingMessage &&
               m_pcDevice->m_cMessageQueue.empty();
    }

    // Unit 0 becomes another unit at the same address: a new MAC and name in its device information.
    void vSwapUnit()
    {
        ByteVector vecName(SWAPPED_NAME, SWAPPED_NAME + std::string(SWAPPED_NAME).size());
        vecName.resize(50, 0);
        m_pcFleet->cUnit(0).vPatchDeviceInfo(0, vecName);
        m_pcFleet->cUnit(0).vPatchDeviceInfo(52, ByteVector(SWAPPED_MAC.begin(), SWAPPED_MAC.end()));
    }

    // Unit 0 sends the records unasked to the device's connection, in one datagram.
    void vSendUnasked(const std::vector<CSimRecord>& vecRecords)
    {
        ByteVector vecDatagram;
        for (const CSimRecord& cRecord : vecRecords)
            cRecord.vAppendTo(vecDatagram);
        m_pcFleet->cUnit(0).vSend(
            {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), CDevice::DEVICE_PORT}, vecDatagram);
    }

    // A device-information record as a unit sends it: its payload with the type code in front.
    static CSimRecord cInfoRecord(const ByteVector& vecPayload)
    {
        return {DEVICE_LEVEL_CHANNEL, 0, SIM_MSG_GET_DEVICE_INFO, vecPayload};
    }

    // The records unit 0 has received on its connection since it last forgot them, keep-alives left out.
    std::vector<CSimRecord> cReceivedRecords() const
    {
        CCommsMessage cKeepAlive;
        cKeepAlive.vBuildKeepAlive();
        const ByteVector vecKeepAlive(cKeepAlive.m_pchBuffer.get(), cKeepAlive.m_pchBuffer.get() + cKeepAlive.m_ulSize);
        std::vector<CSimRecord> vecRecords;
        for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(0).cReceived())
            if (cDatagram.m_cLocal.port() == CDevice::DEVICE_PORT && cDatagram.m_achBytes != vecKeepAlive)
                for (const CSimRecord& cRecord :
                     CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                    vecRecords.push_back(cRecord);
        return vecRecords;
    }

    static size_t ulCountOf(const std::vector<CSimRecord>& vecRecords, uint32_t ulMessageID)
    {
        return static_cast<size_t>(std::count_if(vecRecords.begin(), vecRecords.end(),
                                                 [ulMessageID](const CSimRecord& cRecord)
                                                 { return cRecord.m_ulMessageID == ulMessageID; }));
    }

    static constexpr const char* SWAPPED_NAME = "Swapped Unit";
    const MACAddress SWAPPED_MAC = cUnitMAC(0x99);
};
} // namespace

TEST_P(CUnitIdentityTest, OnlyTheDevicesOwnUnitChangesItsNameOrItsRecord)
{
    const auto& [cFamily, cAnswer] = GetParam();
    CDevSimPrinted cPrinted;
    m_pcFleet = std::make_unique<CSimFleet>(m_cBlock, 1, cFamily.ulTypeCode);
    std::string strError;
    ASSERT_TRUE(m_pcFleet->bStart(strError)) << strError;

    m_pcOther = &cDiscovered(cFamily.ulTypeCode, 1);
    if (cAnswer.bDeviceKnowsItsUnit)
        m_pcDevice = &cDiscovered(cFamily.ulTypeCode, 0);
    else
    {
        std::unique_ptr<CDevice> pcDevice =
            m_cCore.pcCreateDevice(cFamily.ulTypeCode, 0, m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
        ASSERT_NE(pcDevice, nullptr);
        m_pcDevice = pcDevice.get();
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
    }
    const CXPString strName = m_pcDevice->m_strName;
    const MACAddress cMAC = m_pcDevice->m_cMACAddress;
    const ByteVector vecRecord = vecDocumentRecord(*m_pcDevice);

    // The unit's record: the name field at its start, the MAC at its bytes 52 to 57.
    ByteVector vecName(cAnswer.pchUnitName, cAnswer.pchUnitName + std::string(cAnswer.pchUnitName).size());
    vecName.resize(50, 0);
    const MACAddress cAnswering = cUnitMAC(cAnswer.ucAnsweringMAC);
    m_pcFleet->cUnit(0).vPatchDeviceInfo(0, vecName);
    m_pcFleet->cUnit(0).vPatchDeviceInfo(52, ByteVector(cAnswering.begin(), cAnswering.end()));

    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    if (cAnswer.bTaken)
        ASSERT_TRUE(bEventually([&] { return m_pcDevice->m_strName == cAnswer.pchUnitName; }));
    else
    {
        // The answer completed nothing: the request goes again before anything else, and its answer by the same
        // unit takes the device offline.
        ASSERT_TRUE(bEventually([&] { return cInfoRequests().first >= 2 && !m_pcDevice->m_bOnline; }));
        EXPECT_FALSE(cInfoRequests().second);
    }
    m_cServices.cQueue().ulRunPending();
    const std::vector<std::string> vecAlerts = m_cServices.cWindow().vecTakeAlertTexts();
    if (cAnswer.bTaken)
        EXPECT_TRUE(vecAlerts.empty());
    else
        EXPECT_EQ(vecAlerts, std::vector<std::string>{strOfflineAlert(cAnswering)});
    m_pcDevice->vGoOffline();
    m_cServices.cQueue().ulRunPending();
    const std::string strPrinted = cPrinted.strTake();

    EXPECT_EQ(m_pcDevice->m_cMACAddress, cMAC);
    const std::unique_ptr<CDevice> pcReopen = pcReopened(*m_pcDevice);
    const std::string strIgnored = "Device info from " + strMACAddressText(cAnswering) + " ignored: \"" +
                                   strName.m_strString + "\" is " + strMACAddressText(cMAC) + "\n";
    if (cAnswer.bTaken)
    {
        EXPECT_EQ(pcReopen->m_cMACAddress, cUnitMAC(2));
        EXPECT_EQ(pcReopen->m_strName, cAnswer.pchUnitName);
        EXPECT_EQ(strPrinted.find(" ignored: "), std::string::npos);
    }
    else
    {
        EXPECT_EQ(m_pcDevice->m_strName, strName);
        EXPECT_EQ(vecDocumentRecord(*m_pcDevice), vecRecord);
        EXPECT_EQ(pcReopen->m_cMACAddress, cMAC);
        EXPECT_NE(pcReopen->m_cMACAddress, m_pcOther->m_cMACAddress);
        EXPECT_EQ(ulCount(strPrinted, strIgnored), 1u) << strIgnored;

        // Handed to the device directly, as a discovery answer is, the record is refused alike.
        const ByteVector vecPayload = m_pcFleet->cUnit(0).achDeviceInfoPayload();
        {
            std::lock_guard cLock(m_pcDevice->m_cMutex);
            m_pcDevice->vHandleDeviceMessage(GET_DEVICE_INFO, static_cast<uint32_t>(vecPayload.size()),
                                             vecPayload.data());
        }
        m_cServices.cQueue().ulRunPending();
        EXPECT_EQ(m_pcDevice->m_strName, strName);
        EXPECT_EQ(vecDocumentRecord(*m_pcDevice), vecRecord);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, CUnitIdentityTest,
                         testing::Combine(testing::ValuesIn(IDENTITY_FAMILIES), testing::ValuesIn(IDENTITY_ANSWERS)),
                         [](const testing::TestParamInfo<CIdentityCase>& cInfo) {
                             return std::string(std::get<0>(cInfo.param).pchName) + "_" +
                                    std::get<1>(cInfo.param).pchName;
                         });

TEST_P(CForeignUnitTest, AUnitSwappedInAtTheAddressTakesNothingAndTheDeviceGoesOffline)
{
    CDevSimPrinted cPrinted;
    ASSERT_NO_FATAL_FAILURE(vReadByItsUnit());
    // The document holds a level its unit does not, so that a record of the unit's taken would show.
    CControlMessage cLevel(CControlBinding(static_cast<int32_t>(m_pcDevice->m_ulDeviceID), 0, BlockCodes::OBJECT_GAIN,
                                           BlockCodes::GAIN_LEVEL, 0, 0));
    cLevel.m_lValueKind = VALUE_GAIN;
    cLevel.m_lValue2 = -1234;
    const ByteVector vecAsRead = vecDocumentRecord(*m_pcDevice);
    if (GetParam().pfnChannelReport != nullptr)
    {
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        m_pcDevice->vSetParameter(cLevel, false, false);
    }
    const ByteVector vecRecord = vecDocumentRecord(*m_pcDevice);
    EXPECT_EQ(vecRecord != vecAsRead, GetParam().pfnChannelReport != nullptr);
    const std::string strName = m_pcDevice->m_strName.m_strString;

    vSwapUnit();
    m_pcFleet->cUnit(0).vClearReceived();
    std::vector<CSimRecord> vecUnasked = {cInfoRecord(m_pcFleet->cUnit(0).achDeviceInfoPayload())};
    if (GetParam().pfnChannelReport != nullptr)
        for (const CSimRecord& cRecord : GetParam().pfnChannelReport(m_pcFleet->cUnit(0)))
            vecUnasked.push_back(cRecord);
    vSendUnasked(vecUnasked);
    ASSERT_TRUE(bEventually([this] { return !m_pcDevice->m_bOnline; }));
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{strOfflineAlert(SWAPPED_MAC)});
    EXPECT_EQ(vecDocumentRecord(*m_pcDevice), vecRecord);

    // An edit made now reaches no unit: the swapped one was only asked who it is.
    vRunCoreMethod(m_cCore, CORE_METHOD_GLOBAL_MUTE, 1);
    m_cServices.cQueue().ulRunPending();
    const std::vector<CSimRecord> vecReceived = cReceivedRecords();
    EXPECT_EQ(ulCountOf(vecReceived, SIM_MSG_GET_DEVICE_INFO), vecReceived.size());
    EXPECT_GE(vecReceived.size(), 1u);

    // Its own unit back at the address is read as any time it comes online.
    m_pcFleet->cUnit(0).vSetDeviceInfo(CSimFleet::cUnitConfig(m_cBlock, 0, GetParam().ulTypeCode, 1).m_achDeviceInfo);
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    ASSERT_TRUE(bEventually([this] { return bOnlineAndIdle(); }));
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(m_pcDevice->m_strName, "Sim Unit 1");
    EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());
    m_pcDevice->vGoOffline();
    const std::string strPrinted = cPrinted.strTake();
    EXPECT_EQ(ulCount(strPrinted, " ignored: "), 1u);
    EXPECT_EQ(ulCount(strPrinted, "Device info from " + strMACAddressText(SWAPPED_MAC) + " ignored: \"" + strName +
                                      "\" is " + strMACAddressText(cUnitMAC(2)) + "\n"),
              1u);
}

TEST_P(CForeignUnitTest, AStrayRecordOfAnotherUnitLeavesTheDeviceWithItsOwnUnitAndLosesNothing)
{
    CDevSimPrinted cPrinted;
    ASSERT_NO_FATAL_FAILURE(vReadByItsUnit());
    const ByteVector vecRecord = vecDocumentRecord(*m_pcDevice);
    CSimUnit& cUnit = m_pcFleet->cUnit(0);
    // The unit keeps its answer to the device's next request for its information until the test lets it go.
    const CSimUnit::FSimHandler fnAnswer = cUnit.fnHandler(SIM_MSG_GET_DEVICE_INFO);
    cUnit.vSetHandler(SIM_MSG_GET_DEVICE_INFO, [](const CSimRecord&) { return std::vector<CSimRecord>{}; });
    cUnit.vClearReceived();

    // The other device's unit answers a discovery, and its answer reaches this device's connection.
    vSendUnasked({cInfoRecord(vecInfoPayload(GetParam().ulTypeCode, 1))});
    ASSERT_TRUE(bEventually([this] { return ulCountOf(cReceivedRecords(), SIM_MSG_GET_DEVICE_INFO) >= 1; }));
    // An edit made meanwhile waits for the device's own unit.
    vRunCoreMethod(m_cCore, CORE_METHOD_GLOBAL_MUTE, 1);
    cUnit.vSetHandler(SIM_MSG_GET_DEVICE_INFO, fnAnswer);
    ASSERT_TRUE(
        bEventually([this] { return bOnlineAndIdle() && ulCountOf(cReceivedRecords(), SET_GLOBAL_MUTE) >= 1; }));

    const std::vector<CSimRecord> vecReceived = cReceivedRecords();
    EXPECT_EQ(vecReceived.front().m_ulMessageID, SIM_MSG_GET_DEVICE_INFO);
    // Nothing but the request for the information went before the edit.
    const auto itMute =
        std::find_if(vecReceived.begin(), vecReceived.end(),
                     [](const CSimRecord& cRecord) { return cRecord.m_ulMessageID == SET_GLOBAL_MUTE; });
    EXPECT_TRUE(std::all_of(vecReceived.begin(), itMute,
                            [](const CSimRecord& cRecord)
                            { return cRecord.m_ulMessageID == SIM_MSG_GET_DEVICE_INFO; }));
    m_cServices.cQueue().ulRunPending();
    EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());
    EXPECT_EQ(vecDocumentRecord(*m_pcDevice), vecRecord);
    m_pcDevice->vGoOffline();
    EXPECT_EQ(ulCount(cPrinted.strTake(), " ignored: "), 1u);
}

TEST_P(CForeignUnitTest, ABurstOfAnotherUnitsRecordsIsPrintedOnceAndAsksNoMore)
{
    CDevSimPrinted cPrinted;
    ASSERT_NO_FATAL_FAILURE(vReadByItsUnit());
    vSwapUnit();
    m_pcFleet->cUnit(0).vClearReceived();
    const CSimRecord cInfo = cInfoRecord(m_pcFleet->cUnit(0).achDeviceInfoPayload());
    for (int iRecord = 0; iRecord < 300; ++iRecord)
        vSendUnasked({cInfo});
    // A record of the burst may answer the request before the unit does.
    ASSERT_TRUE(bEventually([this] { return !m_pcDevice->m_bOnline && !cReceivedRecords().empty(); }));
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{strOfflineAlert(SWAPPED_MAC)});
    // The request asked again, and at most its resends.
    const std::vector<CSimRecord> vecReceived = cReceivedRecords();
    EXPECT_EQ(ulCountOf(vecReceived, SIM_MSG_GET_DEVICE_INFO), vecReceived.size());
    EXPECT_LE(vecReceived.size(), 1u + CDevice::MAX_RETRIES);
    EXPECT_EQ(ulCount(cPrinted.strTake(), " ignored: "), 1u);
}

INSTANTIATE_TEST_SUITE_P(Families, CForeignUnitTest, testing::ValuesIn(IDENTITY_FAMILIES),
                         [](const testing::TestParamInfo<CIdentityFamily>& cInfo)
                         { return std::string(cInfo.param.pchName); });
