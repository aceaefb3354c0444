#include "core/CCore.h"

#include "core/CLink.h"
#include "core/CoreMessages.h"
#include "devices/CDevice.h"
#include "devices/CDeviceMutex.h"
#include "devices/CommsMessageIDs.h"
#include "devices/WallPanelItemBytes.h"
#include "devices/rav/CRavDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimIOThread.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRavDeviceInfo.h"
#include "devsim/CSimRavUnit.h"
#include "devsim/CSimRecord.h"
#include "devsim/CSimUnit.h"
#include "platform/DiagnosticLog.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"
#include "support/DeviceWaits.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio/ip/udp.hpp>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using boost::asio::ip::udp;

namespace
{
constexpr uint32_t RAV_TYPE = 201;

// The discovery request, written out from its layout: device-level, block 0, id 104, one zero word.
const ByteVector ACH_DISCOVERY_REQUEST = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x68, 0, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0};

// Keeps every device-level record the core hands it.
class CRecordingDevice : public CTestDevice
{
public:
    using CTestDevice::CTestDevice;
    void vHandleDeviceMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload) override
    {
        m_cMessages.push_back(
            {DEVICE_LEVEL_CHANNEL, 0, ulMessageID, ByteVector(pchPayload, pchPayload + ulPayloadLength)});
    }
    std::vector<CSimRecord> m_cMessages;
};

// Hands work on to the test's queue, but refuses the first post made off the main thread.
class CRefusingQueue : public CMainThreadQueue
{
public:
    explicit CRefusingQueue(CScriptedMainThreadQueue& cQueue) : m_cQueue(cQueue) {}
    void vPost(std::function<void()> fnWork) override
    {
        if (!m_cQueue.bIsMainThread() && m_bRefuseNext.exchange(false))
            throw std::runtime_error("queue refused");
        m_cQueue.vPost(std::move(fnWork));
    }
    bool bIsMainThread() const override { return m_cQueue.bIsMainThread(); }

private:
    CScriptedMainThreadQueue& m_cQueue;
    std::atomic<bool> m_bRefuseNext = true;
};

class CCoreCommsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_cServices.cNetwork().vSetInterfaces({{"en0", m_cBlock.strApplicationAddress()}});
        m_cServices.cNetwork().vSetDiscoveryDestination({m_cBlock.strUnitAddress(0), SIM_DISCOVERY_PORT});
    }

    void TearDown() override
    {
        if (m_cCore.bIsOnline())
            m_cCore.vGoOnline(false);
        for (const std::unique_ptr<CSimUnit>& pcUnit : m_cUnits)
            pcUnit->vStop();
    }

    CSimUnit& cStartUnit(uint32_t ulIndex, const MACAddress* pcMAC = nullptr, uint16_t usLockCode = 0,
                         bool bAnswerDiscoveryFromDevicePort = false, uint32_t ulDiscoveryDelayMs = 0)
    {
        CSimUnitConfig cConfig = CSimFleet::cUnitConfig(m_cBlock, ulIndex, RAV_TYPE, 1);
        cConfig.m_bAnswerDiscoveryFromDevicePort = bAnswerDiscoveryFromDevicePort;
        cConfig.m_ulDiscoveryAnswerDelayMs = ulDiscoveryDelayMs;
        CSimRavDeviceInfo cInfo;
        cInfo.m_strName = "Sim Unit " + std::to_string(ulIndex + 1);
        cInfo.m_aucMAC = pcMAC ? *pcMAC : cUnitMAC(ulIndex);
        cInfo.m_usLockCode = usLockCode;
        cConfig.m_achDeviceInfo = cInfo.achBytes();
        m_cUnits.push_back(std::make_unique<CSimUnit>(m_cSimThread, cConfig));
        std::string strError;
        EXPECT_TRUE(m_cUnits.back()->bStart(strError)) << strError;
        return *m_cUnits.back();
    }

    MACAddress cUnitMAC(uint32_t ulIndex) const
    {
        return {0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x00, static_cast<uint8_t>(2 + ulIndex)};
    }

    // A device of the document, offline and without an address.
    CDevice* pcAddDocumentDevice(const MACAddress& cMAC)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(RAV_TYPE, 0, "", "");
        pcDevice->m_cMACAddress = cMAC;
        CDevice* pcAdded = pcDevice.get();
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return pcAdded;
    }

    void vGoOnline(int32_t lChoice)
    {
        if (!m_cCore.cGetDevices().empty())
            m_cServices.cWindow().vAnswerGoOnlineDialog({true, lChoice, false});
        m_cCore.vGoOnline(true);
        ASSERT_TRUE(m_cCore.bIsOnline());
    }

    bool bRunUntil(const std::function<bool()>& fnDone) { return m_cServices.cQueue().bRunUntil(fnDone); }

    bool bAllOnline(size_t ulCount)
    {
        if (m_cCore.cGetDevices().size() != ulCount)
            return false;
        for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
            if (!pcDevice->m_bOnline)
                return false;
        return true;
    }

    std::vector<CSimDatagram> cDiscoveryRequests(const CSimUnit& cUnit) const
    {
        std::vector<CSimDatagram> cRequests;
        for (const CSimDatagram& cDatagram : cUnit.cReceived())
            if (cDatagram.m_cLocal.port() == SIM_DISCOVERY_PORT)
                cRequests.push_back(cDatagram);
        return cRequests;
    }

    // The alerts shown since the last call that tell of another unit at a device's address. The simulated unit gives no
    // settings beyond its information, so a read of it also tells that not every setting was read.
    std::vector<std::string> vecAnotherUnitAlerts()
    {
        std::vector<std::string> vecAlerts;
        for (std::string& strAlert : m_cServices.cWindow().vecTakeAlertTexts())
            if (strAlert.find("\" is now offline: another unit") != std::string::npos)
                vecAlerts.push_back(std::move(strAlert));
        return vecAlerts;
    }

    // Sends one datagram to the core's socket from an address of the block, from a port of its own.
    void vSendToCore(const std::string& strFrom, const ByteVector& achBytes)
    {
        boost::asio::io_context cContext;
        udp::socket cSocket(cContext);
        cSocket.open(udp::v4());
        cSocket.bind({boost::asio::ip::make_address_v4(strFrom), 0});
        cSocket.send_to(boost::asio::buffer(achBytes),
                        {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT});
    }

    // A discovery answer as a unit sends it: the record header, the type code, a spare word, the Rav record.
    static ByteVector cAnswer(const MACAddress& cMAC)
    {
        CSimRavDeviceInfo cInfo;
        cInfo.m_strName = "Crafted";
        std::copy(cMAC.begin(), cMAC.end(), cInfo.m_aucMAC.begin());
        CByteBuilder cPayload;
        cPayload.cAddInt32(RAV_TYPE).cAddInt32(0).cAddBytes(cInfo.achBytes());
        return CSimRecord{DEVICE_LEVEL_CHANNEL, 0, GET_DEVICE_INFO, cPayload.vecGetBytes()}.achBytes();
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CSimIOThread m_cSimThread;
    std::vector<std::unique_ptr<CSimUnit>> m_cUnits;
};
} // namespace

TEST_F(CCoreCommsTest, OneInterfaceDiscoversThroughSocketZeroAndTheUnitIsConnected)
{
    CSimUnit& cUnit = cStartUnit(0);
    vGoOnline(0);
    ASSERT_TRUE(bRunUntil([this] { return bAllOnline(1); }));

    const std::vector<CSimDatagram> cRequests = cDiscoveryRequests(cUnit);
    ASSERT_EQ(cRequests.size(), 1u);
    EXPECT_EQ(cRequests[0].m_achBytes, ACH_DISCOVERY_REQUEST);
    EXPECT_EQ(cRequests[0].m_cSender.address().to_string(), m_cBlock.strApplicationAddress());
    EXPECT_EQ(cRequests[0].m_cSender.port(), 7077);

    // The unit's device information keeps arriving on the communications thread while the device is online.
    CDevice& cDevice = *m_cCore.cGetDevices()[0];
    CDeviceLock cLock(cDevice.m_cMutex);
    EXPECT_EQ(cDevice.m_ulDeviceID, 1u);
    EXPECT_EQ(cDevice.m_strName, "Sim Unit 1");
    EXPECT_EQ(cDevice.m_cMACAddress, cUnitMAC(0));
    EXPECT_EQ(cDevice.m_strIPAddress, m_cBlock.strUnitAddress(0));
    EXPECT_EQ(cDevice.m_strLocalIPAddress, m_cBlock.strApplicationAddress());
}

TEST_F(CCoreCommsTest, DiscoveryIsRepeatedAfterFiveSecondsThenEverySecond)
{
    CSimUnit& cUnit = cStartUnit(0);
    const auto tBeforeOnline = std::chrono::steady_clock::now();
    vGoOnline(0);
    // Each answer wakes the main thread, which then counts the requests.
    ASSERT_TRUE(m_cServices.cQueue().bRunUntil([&cUnit, this] { return cDiscoveryRequests(cUnit).size() >= 3; }));
    const std::vector<CSimDatagram> cRequests = cDiscoveryRequests(cUnit);
    EXPECT_LT(cRequests[0].m_tReceived - tBeforeOnline, 1000ms);
    EXPECT_GE(cRequests[1].m_tReceived - tBeforeOnline, 5000ms);
    EXPECT_LT(cRequests[1].m_tReceived - tBeforeOnline, 5500ms);
    EXPECT_GE(cRequests[2].m_tReceived - tBeforeOnline, 6000ms);
    EXPECT_LT(cRequests[2].m_tReceived - cRequests[1].m_tReceived, 1500ms);
    // Every answer after the first finds the device the first one made.
    EXPECT_EQ(m_cCore.cGetDevices().size(), 1u);
}

TEST_F(CCoreCommsTest, ThreeUsableInterfacesUseTheFirstTwo)
{
    CSimUnit& cUnit = cStartUnit(0);
    const std::string strSecond = m_cBlock.strAddress(250);
    m_cServices.cNetwork().vSetInterfaces({{"lo", m_cBlock.strAddress(249)},
                                           {"en0", m_cBlock.strApplicationAddress()},
                                           {"enp3s0", strSecond},
                                           {"en2", m_cBlock.strAddress(251)}});
    vGoOnline(0);
    ASSERT_TRUE(cUnit.bWaitForReceived(2));
    ASSERT_TRUE(bRunUntil([this] { return bAllOnline(1); }));

    std::vector<std::string> cSenders;
    for (const CSimDatagram& cRequest : cDiscoveryRequests(cUnit))
        cSenders.push_back(cRequest.m_cSender.address().to_string());
    std::sort(cSenders.begin(), cSenders.end());
    std::vector<std::string> cExpected = {m_cBlock.strApplicationAddress(), strSecond};
    std::sort(cExpected.begin(), cExpected.end());
    EXPECT_EQ(cSenders, cExpected);
    // Both answers came from the one unit: one device.
    EXPECT_EQ(m_cCore.cGetDevices().size(), 1u);
}

TEST_F(CCoreCommsTest, AnswerFromAKnownMACBringsTheOfflineDeviceOnline)
{
    cStartUnit(0);
    CDevice* pcDevice = pcAddDocumentDevice(cUnitMAC(0));
    vGoOnline(1);
    EXPECT_FALSE(pcDevice->m_bOnline);
    ASSERT_TRUE(bRunUntil([pcDevice] { return pcDevice->m_bOnline.load(); }));
    EXPECT_EQ(m_cCore.cGetDevices().size(), 1u);
    EXPECT_EQ(pcDevice->m_strIPAddress, m_cBlock.strUnitAddress(0));
    EXPECT_EQ(pcDevice->m_strLocalIPAddress, m_cBlock.strApplicationAddress());
    EXPECT_EQ(pcDevice->m_ulGoOnlineMode, 1u);
    bool bConnected = false;
    for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
        bConnected |= cEvent.ulCode == CORE_MESSAGE_DEVICE_CONNECTED && cEvent.ulData1 == pcDevice->m_ulDeviceID;
    EXPECT_TRUE(bConnected);
}

TEST_F(CCoreCommsTest, AnswerWithAZeroMACAlwaysMakesANewDevice)
{
    const MACAddress cZero{};
    cStartUnit(0, &cZero);
    pcAddDocumentDevice(cZero);
    vGoOnline(0);
    ASSERT_TRUE(bRunUntil([this] { return m_cCore.cGetDevices().size() == 2; }));
    // From another address: the unit's own gives no second new device in the round.
    vSendToCore(m_cBlock.strUnitAddress(1), cAnswer(cZero));
    ASSERT_TRUE(bRunUntil([this] { return m_cCore.cGetDevices().size() == 3; }));
    EXPECT_EQ(m_cCore.ulGetDiscoveredDeviceCount(), 0u);
}

TEST_F(CCoreCommsTest, NewDevicesWaitForMatchingOnlyWhenTheDocumentSendsItsSettings)
{
    struct CCase
    {
        int32_t lMode;
        uint16_t usLockCode;
        size_t ulDevices;
        size_t ulWaiting;
    };
    // Mode 0 adds every new device at once; mode 1 leaves it to be matched to an offline device of its type,
    // unless the new device is locked.
    const CCase acCases[] = {{0, 0, 2, 0}, {1, 0, 1, 1}, {1, 4321, 2, 0}};
    for (const CCase& cCase : acCases)
    {
        m_cCore.vNewFile(false);
        pcAddDocumentDevice(MACAddress{});
        CSimUnit& cUnit = cStartUnit(0, nullptr, cCase.usLockCode);
        vGoOnline(cCase.lMode);
        ASSERT_TRUE(
            bRunUntil([this] { return m_cCore.cGetDevices().size() + m_cCore.ulGetDiscoveredDeviceCount() == 2; }))
            << cCase.lMode;
        EXPECT_EQ(m_cCore.cGetDevices().size(), cCase.ulDevices) << cCase.lMode;
        EXPECT_EQ(m_cCore.ulGetDiscoveredDeviceCount(), cCase.ulWaiting) << cCase.lMode;
        m_cCore.vGoOnline(false);
        EXPECT_EQ(m_cCore.ulGetDiscoveredDeviceCount(), 0u);
        cUnit.vStop();
        m_cUnits.clear();
    }
}

TEST_F(CCoreCommsTest, RepeatedAnswerFindsTheDeviceTheFirstOneAdded)
{
    cStartUnit(0);
    vGoOnline(0);
    ASSERT_TRUE(bRunUntil([this] { return bAllOnline(1); }));
    vSendToCore(m_cBlock.strUnitAddress(0), cAnswer(cUnitMAC(0)));
    // A second unit's answer after it shows that the repeat has been handled.
    vSendToCore(m_cBlock.strUnitAddress(1), cAnswer(cUnitMAC(1)));
    ASSERT_TRUE(bRunUntil([this] { return m_cCore.cGetDevices().size() == 2; }));
    EXPECT_EQ(m_cCore.cGetDevices()[0]->m_cMACAddress, cUnitMAC(0));
    EXPECT_EQ(m_cCore.cGetDevices()[1]->m_cMACAddress, cUnitMAC(1));
}

TEST_F(CCoreCommsTest, AnAnswerNamingAConnectedDeviceFromElsewhereLeavesItsConnection)
{
    cStartUnit(0);
    vGoOnline(0);
    ASSERT_TRUE(bRunUntil([this] { return bAllOnline(1); }));
    // Another address claims the connected unit's MAC; a new unit's answer after it shows it has been handled.
    vSendToCore(m_cBlock.strUnitAddress(1), cAnswer(cUnitMAC(0)));
    vSendToCore(m_cBlock.strUnitAddress(2), cAnswer(cUnitMAC(2)));
    ASSERT_TRUE(bRunUntil([this] { return m_cCore.cGetDevices().size() == 2; }));
    CDevice& cDevice = *m_cCore.cGetDevices()[0];
    CDeviceLock cLock(cDevice.m_cMutex);
    EXPECT_TRUE(cDevice.m_bOnline);
    EXPECT_EQ(cDevice.m_strIPAddress, m_cBlock.strUnitAddress(0));
}

TEST_F(CCoreCommsTest, AUnitSwappedInAtADevicesAddressIsFoundUnderItsOwnMACOnceTheDeviceIsOffline)
{
    struct CCase
    {
        const char* pchName;
        bool bAnswersFromDevicePort;
        int32_t lMode;
        // Once the swapped unit is found: the document's devices, and the devices waiting to be matched.
        size_t ulDevices;
        size_t ulWaiting;
        // The address gave no new device yet while online; otherwise the unit is found once online again.
        bool bFoundWhileOnline;
    };
    // Its discovery answers reach the core's socket, or, from the unit's connection port, the socket of the device
    // connected to its address. It is then offered as any new unit: added, or matched to an unmatched device when
    // the document's settings are sent.
    const CCase acCases[] = {
        {"answering from the discovery port, found there while online", false, 0, 2, 0, false},
        {"answering from the connection port", true, 1, 2, 1, true},
    };
    for (const CCase& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        m_cCore.vNewFile(false);
        if (cCase.lMode == 1)
        {
            pcAddDocumentDevice(cUnitMAC(0));
            pcAddDocumentDevice(MACAddress{});
        }
        CSimUnit& cUnit = cStartUnit(0, nullptr, 0, cCase.bAnswersFromDevicePort);
        vGoOnline(cCase.lMode);
        ASSERT_TRUE(
            bRunUntil([this] { return !m_cCore.cGetDevices().empty() && m_cCore.cGetDevices()[0]->m_bOnline; }));
        CDevice& cDevice = *m_cCore.cGetDevices()[0];
        const std::string strName = cDevice.m_strName.m_strString;

        // Another unit at the unit's address, found by the next rounds of discovery.
        const MACAddress cSwapped = {0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x00, 0x99};
        cUnit.vPatchDeviceInfo(52, ByteVector(cSwapped.begin(), cSwapped.end()));
        const auto fnFound = [&] {
            return m_cCore.cGetDevices().size() + m_cCore.ulGetDiscoveredDeviceCount() ==
                   cCase.ulDevices + cCase.ulWaiting;
        };
        std::vector<std::string> vecAlerts;
        ASSERT_TRUE(m_cServices.cQueue().bRunUntil(
            [&]
            {
                for (std::string& strAlert : vecAnotherUnitAlerts())
                    vecAlerts.push_back(std::move(strAlert));
                return !cDevice.m_bOnline && !vecAlerts.empty() && (fnFound() || !cCase.bFoundWhileOnline);
            }));
        EXPECT_EQ(vecAlerts,
                  std::vector<std::string>{"\"" + strName + "\" is now offline: another unit, with the MAC address " +
                                           strMACAddressText(cSwapped) + ", answers at its address " +
                                           m_cBlock.strUnitAddress(0) + "."});
        if (!cCase.bFoundWhileOnline)
        {
            // The address gave its one new device while online: the unit is found when the user goes online again.
            const size_t ulRounds = cDiscoveryRequests(cUnit).size() + 2;
            ASSERT_TRUE(bRunUntil([&] { return cDiscoveryRequests(cUnit).size() >= ulRounds; }));
            EXPECT_EQ(m_cCore.cGetDevices().size() + m_cCore.ulGetDiscoveredDeviceCount(), 1u);
            m_cCore.vGoOnline(false);
            vGoOnline(cCase.lMode);
            ASSERT_TRUE(bRunUntil(fnFound));
            // Online again, the device was told of the other unit again.
            m_cServices.cWindow().vecTakeAlertTexts();
        }
        EXPECT_EQ(m_cCore.cGetDevices().size(), cCase.ulDevices);
        const CDevice* pcFound =
            cCase.ulWaiting == 0 ? m_cCore.cGetDevices().back().get() : m_cCore.pcGetFirstDiscoveredDevice();
        ASSERT_NE(pcFound, nullptr);
        EXPECT_EQ(pcFound->m_cMACAddress, cSwapped);
        EXPECT_EQ(pcFound->m_strIPAddress, m_cBlock.strUnitAddress(0));
        EXPECT_EQ(cDevice.m_cMACAddress, cUnitMAC(0));
        m_cCore.vGoOnline(false);
        cUnit.vStop();
        m_cUnits.clear();
    }
}

namespace
{
// Another unit at a device's address, as the simulated unit plays it.
enum class EAnotherUnit
{
    // 300 records of other units on the device's connection, 5 ms apart, while its own unit answers every request as
    // itself.
    Burst,
    // Discovery reaches the device's own unit, its connection another unit.
    SharedAddress,
    // So, with its own unit answering discovery from the connection's port, which reaches the device's socket while
    // it asks who answers; it asks four times.
    SharedAddressAskedAgain,
    // Another unit in its place, then its own unit back once the other has answered discovery.
    SwappedAndBack,
};

struct CAnotherUnitCase
{
    const char* pchName;
    EAnotherUnit eCase;
    size_t ulAlerts;
    size_t ulOfflineEvents;
    bool bOnlineAtEnd;
    // Devices the discovery answers add to the document or leave waiting to be matched.
    size_t ulFound;
    // Requests for device information the connection takes a second (begun) while the other unit is about: during
    // the burst, or from the alert until the end or its own unit's return.
    size_t ulMostInfoRequestsASecond;
    // How late its own unit answers discovery, from the connection's port.
    uint32_t ulDiscoveryDelayMs = 0;
};

void PrintTo(const CAnotherUnitCase& cCase, std::ostream* pcStream)
{
    *pcStream << cCase.pchName;
}

size_t ulCountText(const std::string& strText, const std::string& strPart)
{
    size_t ulFound = 0;
    for (size_t ulAt = strText.find(strPart); ulAt != std::string::npos; ulAt = strText.find(strPart, ulAt + 1))
        ++ulFound;
    return ulFound;
}

class CAnotherUnitTest : public CCoreCommsTest, public testing::WithParamInterface<CAnotherUnitCase>
{
protected:
    // The requests for device information the unit's connection took after the time.
    static size_t ulInfoRequestsAfter(const CSimUnit& cUnit, std::chrono::steady_clock::time_point tFrom)
    {
        size_t ulRequests = 0;
        for (const CSimDatagram& cDatagram : cUnit.cReceived())
            if (cDatagram.m_cLocal.port() == SIM_DEVICE_PORT && cDatagram.m_tReceived > tFrom)
                for (const CSimRecord& cRecord :
                     CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                    ulRequests +=
                        cRecord.m_lChannel == DEVICE_LEVEL_CHANNEL && cRecord.m_ulMessageID == GET_DEVICE_INFO;
        return ulRequests;
    }

    // Waits until the unit took that many more discovery requests, running the main thread meanwhile.
    bool bRounds(const CSimUnit& cUnit, size_t ulRounds)
    {
        const size_t ulUntil = cDiscoveryRequests(cUnit).size() + ulRounds;
        return m_cServices.cQueue().bRunUntil([&] { return cDiscoveryRequests(cUnit).size() >= ulUntil; });
    }

    bool bOnlineAndIdle(CDevice& cDevice)
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        return cDevice.m_bOnline && !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage &&
               cDevice.m_cMessageQueue.empty();
    }

    size_t ulOfflineEvents(const CDevice& cDevice)
    {
        size_t ulEvents = 0;
        for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
            ulEvents += cEvent.ulCode == CORE_MESSAGE_DEVICE_OFFLINE && cEvent.ulData1 == cDevice.m_ulDeviceID;
        return ulEvents;
    }
};
} // namespace

TEST_P(CAnotherUnitTest, CostsOneAlertAnEpisodeOneLineABurstAndAddsNothingNobodyAskedFor)
{
    const CAnotherUnitCase& cCase = GetParam();
    const bool bMatching = cCase.eCase == EAnotherUnit::SwappedAndBack;
    // Sending the document's settings, a unit found beside an unmatched device waits for the user to match it.
    if (bMatching)
    {
        pcAddDocumentDevice(cUnitMAC(0));
        pcAddDocumentDevice(MACAddress{});
    }
    const size_t ulDocument = m_cCore.cGetDevices().size();
    const bool bAskedAgain = cCase.eCase == EAnotherUnit::SharedAddressAskedAgain;
    CSimUnit& cUnit = cStartUnit(0, nullptr, 0, bAskedAgain, cCase.ulDiscoveryDelayMs);
    const MACAddress cOther = {0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x00, 0x99};
    const udp::endpoint cApplication(boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()),
                                     SIM_DEVICE_PORT);
    const auto fnDevice = [this]
    {
        for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
            if (pcDevice->m_cMACAddress == cUnitMAC(0))
                return pcDevice.get();
        return static_cast<CDevice*>(nullptr);
    };
    const auto fnAlerted = [this] { return !m_cServices.cWindow().m_cAlerts.empty(); };
    auto tOtherAbout = std::chrono::steady_clock::now();
    auto tOtherGone = tOtherAbout;
    size_t ulInfoRequests = 0;
    std::string strPrinted;
    std::string strPrintedBeforeAsks;

    if (cCase.eCase == EAnotherUnit::SharedAddress || bAskedAgain)
    {
        CSimRavDeviceInfo cOtherInfo;
        cOtherInfo.m_strName = "Other Unit";
        cOtherInfo.m_aucMAC = cOther;
        cUnit.vSetConnectionDeviceInfo(cOtherInfo.achBytes());
        testing::internal::CaptureStdout();
        vGoOnline(0);
        ASSERT_TRUE(m_cServices.cQueue().bRunUntil(
            [&] { return fnDevice() != nullptr && fnAlerted() && ulOfflineEvents(*fnDevice()) == 1; }));
        tOtherAbout = std::chrono::steady_clock::now();
        if (bAskedAgain)
        {
            CDevice& cShared = *fnDevice();
            std::fflush(stdout);
            strPrintedBeforeAsks = testing::internal::GetCapturedStdout();
            testing::internal::CaptureStdout();
            // The user's edit while the device is offline reaches no unit.
            CControlMessage cEdit(
                CControlBinding(static_cast<int32_t>(cShared.m_ulDeviceID), 1, CRavDevice::OBJECT_GAIN, 0, 0, 0));
            cEdit.m_lValueKind = VALUE_GAIN;
            cEdit.m_lValue2 = -600;
            std::vector<CXPRect> cRects;
            m_cCore.vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
            EXPECT_EQ(m_cCore.cGetControlValue(cEdit).m_lValue2, -600);
            for (int iAsk = 0; iAsk < 4; ++iAsk)
            {
                SCOPED_TRACE(iAsk);
                const size_t ulBefore = ulInfoRequestsAfter(cUnit, tOtherAbout);
                {
                    // Its wait before asking again is over.
                    std::lock_guard cLock(cShared.m_cMutex);
                    cShared.m_tAskAgain = std::chrono::steady_clock::now();
                }
                ASSERT_TRUE(m_cServices.cQueue().bRunUntil(
                    [&]
                    {
                        std::lock_guard cLock(cShared.m_cMutex);
                        return ulInfoRequestsAfter(cUnit, tOtherAbout) > ulBefore && !cShared.m_bAskingWhoAnswers;
                    }));
                EXPECT_LE(ulInfoRequestsAfter(cUnit, tOtherAbout) - ulBefore, CDevice::MAX_RETRIES + 1);
                EXPECT_FALSE(cShared.m_bOnline);
            }
            // Nothing but its requests for device information reached the unit's connection, from the start: no read
            // request, however late its own unit answers discovery.
            for (const CSimDatagram& cDatagram : cUnit.cReceived())
                if (cDatagram.m_cLocal.port() == SIM_DEVICE_PORT)
                    for (const CSimRecord& cRecord :
                         CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                    {
                        EXPECT_EQ(cRecord.m_ulMessageID, GET_DEVICE_INFO);
                    }
            EXPECT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
            tOtherAbout = std::chrono::steady_clock::now();
        }
        ASSERT_TRUE(bRounds(cUnit, 3));
        tOtherGone = std::chrono::steady_clock::now();
        ulInfoRequests = ulInfoRequestsAfter(cUnit, tOtherAbout);
    }
    else
    {
        vGoOnline(bMatching ? 1 : 0);
        ASSERT_TRUE(m_cServices.cQueue().bRunUntil([&] { return fnDevice() && bOnlineAndIdle(*fnDevice()); }));
        m_cServices.cQueue().ulRunPending();
        m_cServices.cWindow().vClearEvents();
        // The simulated unit gives no settings beyond its information: what its read told the user is not this
        // test's.
        m_cServices.cWindow().vecTakeAlertTexts();
        testing::internal::CaptureStdout();
        tOtherAbout = std::chrono::steady_clock::now();
    }
    CDevice& cDevice = *fnDevice();

    if (cCase.eCase == EAnotherUnit::Burst)
    {
        cUnit.vSendOtherUnitsBurst(cApplication, 300, 5);
        // A round of discovery after the burst finds whatever it left.
        ASSERT_TRUE(m_cServices.cQueue().bRunUntil([&] { return cUnit.ulBurstRecordsSent() == 300; }));
        tOtherGone = std::chrono::steady_clock::now();
        ulInfoRequests = ulInfoRequestsAfter(cUnit, tOtherAbout);
        ASSERT_TRUE(bRounds(cUnit, 1));
        ASSERT_TRUE(m_cServices.cQueue().bRunUntil([&] { return bOnlineAndIdle(cDevice); }));
    }
    else if (cCase.eCase == EAnotherUnit::SwappedAndBack)
    {
        // The other unit's answer to a discovery reaches the connection.
        cUnit.vPatchDeviceInfo(52, ByteVector(cOther.begin(), cOther.end()));
        cUnit.vSend(cApplication,
                    CSimRecord{DEVICE_LEVEL_CHANNEL, 0, GET_DEVICE_INFO, cUnit.achDeviceInfoPayload()}.achBytes());
        ASSERT_TRUE(m_cServices.cQueue().bRunUntil([&] { return !cDevice.m_bOnline && fnAlerted(); }));
        tOtherAbout = std::chrono::steady_clock::now();
        ASSERT_TRUE(m_cServices.cQueue().bRunUntil([&] { return m_cCore.ulGetDiscoveredDeviceCount() == 1; }));
        tOtherGone = std::chrono::steady_clock::now();
        const MACAddress cOwn = cUnitMAC(0);
        cUnit.vPatchDeviceInfo(52, ByteVector(cOwn.begin(), cOwn.end()));
        ASSERT_TRUE(m_cServices.cQueue().bRunUntil([&] { return bOnlineAndIdle(cDevice); }));
        ulInfoRequests = ulInfoRequestsAfter(cUnit, tOtherAbout) - ulInfoRequestsAfter(cUnit, tOtherGone);
    }
    m_cServices.cQueue().ulRunPending();
    std::fflush(stdout);
    strPrinted = testing::internal::GetCapturedStdout();
    if (bAskedAgain)
    {
        // Asking prints nothing.
        EXPECT_EQ(strPrinted, "");
        strPrinted = strPrintedBeforeAsks + strPrinted;
    }

    EXPECT_EQ(m_cServices.cWindow().m_cAlerts.size(), cCase.ulAlerts) << strPrinted;
    if (cCase.ulAlerts != 0)
    {
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts().front(),
                  "\"Sim Unit 1\" is now offline: another unit, with the MAC address " + strMACAddressText(cOther) +
                      ", answers at its address " + m_cBlock.strUnitAddress(0) + ".");
    }
    EXPECT_EQ(ulOfflineEvents(cDevice), cCase.ulOfflineEvents);
    EXPECT_EQ(cDevice.m_bOnline, cCase.bOnlineAtEnd);
    EXPECT_EQ(m_cCore.cGetDevices().size() - ulDocument + m_cCore.ulGetDiscoveredDeviceCount() - (bMatching ? 0 : 1),
              cCase.ulFound);
    const auto ulSeconds =
        static_cast<size_t>(std::chrono::ceil<std::chrono::seconds>(tOtherGone - tOtherAbout).count());
    EXPECT_LE(ulInfoRequests, cCase.ulMostInfoRequestsASecond * std::max<size_t>(ulSeconds, 1));
    // One line tells of the other unit; the device's own lines stay as a disconnect prints them, and asking again
    // prints nothing.
    EXPECT_EQ(ulCountText(strPrinted, " ignored: \"Sim Unit 1\" is "), 1u) << strPrinted;
    EXPECT_EQ(ulCountText(strPrinted, "Disconnecting socket"), cCase.ulOfflineEvents) << strPrinted;
    if (cCase.eCase == EAnotherUnit::Burst)
    {
        EXPECT_EQ(ulCountText(strPrinted, "\n"), 1u) << strPrinted;
    }
    if (cCase.eCase == EAnotherUnit::SharedAddress || bAskedAgain)
    {
        EXPECT_EQ(ulCountText(strPrinted, "vConnect\n"), 1u) << strPrinted;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CAnotherUnitTest,
    testing::Values(CAnotherUnitCase{"BurstWhileItsOwnUnitAnswers", EAnotherUnit::Burst, 0, 0, true, 0, 2},
                    CAnotherUnitCase{"SharedAddress", EAnotherUnit::SharedAddress, 1, 1, false, 0, 0},
                    CAnotherUnitCase{"SharedAddressAskedAgain", EAnotherUnit::SharedAddressAskedAgain, 1, 1, false, 0,
                                     0},
                    CAnotherUnitCase{"SharedAddressAskedAgainItsUnitAnsweringDiscoveryLate450",
                                     EAnotherUnit::SharedAddressAskedAgain, 1, 1, false, 0, 0, 450},
                    CAnotherUnitCase{"SharedAddressAskedAgainItsUnitAnsweringDiscoveryLate900",
                                     EAnotherUnit::SharedAddressAskedAgain, 1, 1, false, 0, 0, 900},
                    CAnotherUnitCase{"SwappedAndBack", EAnotherUnit::SwappedAndBack, 1, 1, true, 1, 0}),
    [](const testing::TestParamInfo<CAnotherUnitCase>& cInfo) { return std::string(cInfo.param.pchName); });

TEST_F(CCoreCommsTest, AnAddressAnsweringWithANewMACEachRoundGivesOneDeviceAndOneAlertAnOnlinePeriod)
{
    CSimUnit& cUnit = cStartUnit(0);
    cUnit.vTakeNewMACEachDiscovery(52);
    const std::string strIgnored = " at " + m_cBlock.strUnitAddress(0) + " ignored: ";
    size_t ulAlerts = 0;
    const auto fnAlerts = [&] { return ulAlerts += vecAnotherUnitAlerts().size(); };
    // Each period: its first answer gives a device, the next leaves that device to another unit; later rounds add
    // nothing and print one line.
    for (int iPeriod = 1; iPeriod <= 2; ++iPeriod)
    {
        SCOPED_TRACE(iPeriod);
        std::string strPrinted;
        // What is printed so far, read while the capture goes on.
        const auto fnPrinted = [&strPrinted]
        {
            std::fflush(stdout);
            strPrinted += testing::internal::GetCapturedStdout();
            testing::internal::CaptureStdout();
            return strPrinted;
        };
        testing::internal::CaptureStdout();
        vGoOnline(0);
        const bool bAlerted = bRunUntil([&] { return fnAlerts() == static_cast<size_t>(iPeriod); });
        // The newest device leaves once the next MAC address answers on its connection; from then on a new MAC
        // address is ignored. A few rounds more add nothing.
        const bool bIgnored = bAlerted && bRunUntil([&] { return ulCountText(fnPrinted(), strIgnored) != 0; });
        const size_t ulRounds = cDiscoveryRequests(cUnit).size() + 4;
        const bool bRoundsRun = bIgnored && bRunUntil([&] { return cDiscoveryRequests(cUnit).size() >= ulRounds; });
        m_cServices.cQueue().ulRunPending();
        fnPrinted();
        strPrinted += testing::internal::GetCapturedStdout();
        ASSERT_TRUE(bAlerted && bIgnored && bRoundsRun) << strPrinted;
        EXPECT_EQ(m_cCore.cGetDevices().size(), static_cast<size_t>(iPeriod));
        EXPECT_EQ(m_cCore.ulGetDiscoveredDeviceCount(), 0u);
        EXPECT_EQ(fnAlerts(), static_cast<size_t>(iPeriod));
        EXPECT_EQ(ulCountText(strPrinted, strIgnored), 1u) << strPrinted;
        m_cCore.vGoOnline(false);
    }
}

// The window of a user who leaves an alert up, as a modal one stays, until fnClose holds; what is posted meanwhile
// runs, as in a modal loop.
class CModalAlertWindow : public CScriptedWindowServices
{
public:
    CModalAlertWindow(CScriptedMainThreadQueue& cQueue, std::function<bool()> fnClose)
        : m_cQueue(cQueue), m_fnClose(std::move(fnClose))
    {
    }
    void vShowAlert(const std::string& strMessage, const std::string& strInformative) override
    {
        CScriptedWindowServices::vShowAlert(strMessage, strInformative);
        m_ulMostShowing = std::max(m_ulMostShowing, ++m_ulShowing);
        EXPECT_TRUE(m_cQueue.bRunUntil(m_fnClose));
        --m_ulShowing;
    }
    size_t m_ulMostShowing = 0;

private:
    CScriptedMainThreadQueue& m_cQueue;
    std::function<bool()> m_fnClose;
    size_t m_ulShowing = 0;
};

// One host answers discovery from 64 addresses, each with a unit the document does not know, and every connection
// with another unit: each address gives its device, and the user meets one alert at a time; the one after it lists
// the addresses of every other unit told while it showed.
TEST_F(CCoreCommsTest, AlertsAboutOtherUnitsAtManyAddressesComeOneAtATimeAndListTheAddresses)
{
    constexpr uint32_t ADDRESSES = 64;
    CSimFleet cFleet(m_cBlock, ADDRESSES, RAV_TYPE);
    cFleet.vAnswerDiscoveryTogether();
    for (uint32_t ulUnit = 0; ulUnit < ADDRESSES; ++ulUnit)
    {
        CSimRavDeviceInfo cOther;
        cOther.m_strName = "Other Unit";
        cOther.m_aucMAC = {0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x80, static_cast<uint8_t>(2 + ulUnit)};
        cFleet.cUnit(ulUnit).vSetConnectionDeviceInfo(cOther.achBytes());
    }
    std::string strError;
    ASSERT_TRUE(cFleet.bStart(strError)) << strError;
    // The first alert stays up until every device has left its address to the other unit.
    CModalAlertWindow* pcWindow = nullptr;
    const auto fnAllLeft = [&]
    {
        if (m_cCore.cGetDevices().size() != ADDRESSES)
            return false;
        std::set<uint32_t> setLeft;
        for (const CUIEvent& cEvent : pcWindow->cEvents())
            if (cEvent.ulCode == CORE_MESSAGE_DEVICE_OFFLINE)
                setLeft.insert(cEvent.ulData1);
        return setLeft.size() == ADDRESSES;
    };
    CModalAlertWindow cWindow(m_cServices.cQueue(), fnAllLeft);
    pcWindow = &cWindow;
    struct CWindowInstalled
    {
        explicit CWindowInstalled(CWindowServices& cWindow) : m_cPrevious(cGetPlatformServices())
        {
            CPlatformServices cServices = m_cPrevious;
            cServices.pcWindow = &cWindow;
            vInstallPlatformServices(cServices);
        }
        ~CWindowInstalled() { vInstallPlatformServices(m_cPrevious); }
        CPlatformServices m_cPrevious;
    } cInstalled(cWindow);

    testing::internal::CaptureStdout();
    m_cCore.vGoOnline(true);
    const bool bAllLeft =
        bRunUntil([&] { return cWindow.m_cAlerts.size() >= 2 || (fnAllLeft() && !cWindow.m_cAlerts.empty()); });
    m_cServices.cQueue().ulRunPending();
    m_cCore.vGoOnline(false);
    m_cServices.cQueue().ulRunPending();
    const std::string strPrinted = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(bAllLeft) << strPrinted;

    EXPECT_EQ(m_cCore.cGetDevices().size(), ADDRESSES);
    EXPECT_EQ(cWindow.m_ulMostShowing, 1u);
    const std::vector<std::string> vecAlerts = cWindow.vecTakeAlertTexts();
    ASSERT_LE(vecAlerts.size(), 2u);
    EXPECT_NE(vecAlerts.front().find("\" is now offline: another unit, with the MAC address "), std::string::npos);
    std::string strAll;
    for (const std::string& strAlert : vecAlerts)
        strAll += strAlert + "\n";
    for (uint32_t ulUnit = 0; ulUnit < ADDRESSES; ++ulUnit)
    {
        std::string strAddress(1, ' ');
        strAddress.append(m_cBlock.strUnitAddress(ulUnit));
        EXPECT_EQ(ulCountText(strAll, std::string(strAddress).append(".")) +
                      ulCountText(strAll, std::string(strAddress).append(",")),
                  1u)
            << strAll;
    }
    cFleet.vStop();
}

TEST_F(CCoreCommsTest, AFailureWhileHandlingADatagramIsPrintedAndTheSocketGoesOnReceiving)
{
    CRefusingQueue cQueue(m_cServices.cQueue());
    const CPlatformServices cPrevious = cGetPlatformServices();
    CPlatformServices cServices = cPrevious;
    cServices.pcMainThreadQueue = &cQueue;
    vInstallPlatformServices(cServices);
    testing::internal::CaptureStdout();
    vGoOnline(0);
    // The first answer's hand-over to the main thread fails on the communications thread.
    vSendToCore(m_cBlock.strUnitAddress(0), cAnswer(cUnitMAC(0)));
    vSendToCore(m_cBlock.strUnitAddress(1), cAnswer(cUnitMAC(1)));
    const bool bAdded = bRunUntil([this] { return !m_cCore.cGetDevices().empty(); });
    m_cCore.vGoOnline(false);
    vInstallPlatformServices(cPrevious);
    const std::string strOutput = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(bAdded);
    ASSERT_EQ(m_cCore.cGetDevices().size(), 1u);
    EXPECT_EQ(m_cCore.cGetDevices()[0]->m_cMACAddress, cUnitMAC(1));
    EXPECT_NE(strOutput.find("Exception caught : queue refused\n"), std::string::npos);
}

TEST_F(CCoreCommsTest, AnswersTooShortForTypeAndMACAreIgnored)
{
    vGoOnline(0);
    const ByteVector achFull = cAnswer(cUnitMAC(0));
    const ByteVector achEmpty = CSimRecord{DEVICE_LEVEL_CHANNEL, 0, GET_DEVICE_INFO, {}}.achBytes();
    // Payload bytes 0-64: one short of the MAC's end.
    ByteVector achShort(achFull.begin(), achFull.begin() + 16 + 65);
    achShort[12] = 65;
    // States the full payload but carries one byte less.
    const ByteVector achCut(achFull.begin(), achFull.end() - 1);
    for (const ByteVector* pachDatagram : std::initializer_list<const ByteVector*>{&achEmpty, &achShort, &achCut})
        vSendToCore(m_cBlock.strUnitAddress(0), *pachDatagram);
    vSendToCore(m_cBlock.strUnitAddress(1), cAnswer(cUnitMAC(1)));
    ASSERT_TRUE(bRunUntil([this] { return !m_cCore.cGetDevices().empty(); }));
    ASSERT_EQ(m_cCore.cGetDevices().size(), 1u);
    EXPECT_EQ(m_cCore.cGetDevices()[0]->m_cMACAddress, cUnitMAC(1));
}

TEST_F(CCoreCommsTest, WallPanelItemsArePassedOnOnlyFromAWallPanelOfTheDocument)
{
    auto pcProcessor = std::make_unique<CRecordingDevice>(&m_cCore, 1);
    CRecordingDevice* pcRecorder = pcProcessor.get();
    m_cCore.vAddDevice(std::move(pcProcessor), 0, false);
    std::unique_ptr<CDevice> pcPanel = m_cCore.pcCreateDevice(401, 0, m_cBlock.strAddress(200), "");
    m_cCore.vAddDevice(std::move(pcPanel), 0, false);
    vGoOnline(0);

    const auto cItem = [](uint8_t ucName) {
        return CSimRecord{DEVICE_LEVEL_CHANNEL, 0, CONTROL_PANEL_ITEM, {9, 9, 9, 9, 1, 0, 0, 0, ucName}}.achBytes();
    };
    vSendToCore(m_cBlock.strAddress(201), cItem('X'));
    vSendToCore(m_cBlock.strAddress(200), cItem('G'));
    ASSERT_TRUE(bRunUntil([pcRecorder] { return !pcRecorder->m_cMessages.empty(); }));
    // Only the panel's, without the item's first word.
    ASSERT_EQ(pcRecorder->m_cMessages.size(), 1u);
    EXPECT_EQ(pcRecorder->m_cMessages[0], (CSimRecord{DEVICE_LEVEL_CHANNEL, 0, CONTROL_PANEL_ITEM, {1, 0, 0, 0, 'G'}}));
}

TEST_F(CCoreCommsTest, AWallPanelItemOnTwoLinkedProcessorsFinishesWhileBothUnitsReportTheirChanges)
{
    using namespace WallPanelItemBytes;
    std::array<CSimUnit*, 2> apcUnits = {&cStartUnit(0), &cStartUnit(1)};
    const std::string strWallPanel = m_cBlock.strAddress(200);
    m_cCore.vAddDevice(m_cCore.pcCreateDevice(401, 0, strWallPanel, ""), 0, false);
    vGoOnline(0);
    // The second unit is not on the discovery address: its answer comes as a crafted one.
    vSendToCore(m_cBlock.strUnitAddress(1), cAnswer(cUnitMAC(1)));
    std::array<CDevice*, 2> apcProcessors = {};
    ASSERT_TRUE(bRunUntil(
        [&]
        {
            for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
                for (uint32_t ulUnit = 0; ulUnit < 2; ++ulUnit)
                    if (pcDevice->m_bOnline && pcDevice->m_cMACAddress == cUnitMAC(ulUnit))
                        apcProcessors[ulUnit] = pcDevice.get();
            return apcProcessors[0] != nullptr && apcProcessors[1] != nullptr;
        }));
    auto pcLink = std::make_unique<CLink>(CLink::KIND_DEVICE);
    pcLink->m_lOptions = CLink::OPTION_LINK_ALL;
    for (const CDevice* pcProcessor : apcProcessors)
        pcLink->m_cMembers.push_back(CControlBinding(static_cast<int32_t>(pcProcessor->m_ulDeviceID), 0, 0, 0, 0, 0));
    m_cCore.vAddLink(std::move(pcLink));

    const auto fnMAC = [this](uint32_t ulUnit)
    {
        const MACAddress cMAC = cUnitMAC(ulUnit);
        return ByteVector(cMAC.begin(), cMAC.end());
    };
    // The wall panel's item changes input B of both processors; it reaches the core with a leading word.
    const auto fnPanelItem = [&](int32_t lGain)
    {
        ByteVector achPayload(4, 0);
        const ByteVector achItem =
            vecGainItem(lGain, {vecTarget(fnMAC(0), 0, 1, 0, 0), vecTarget(fnMAC(1), 0, 1, 0, 0)});
        achPayload.insert(achPayload.end(), achItem.begin(), achItem.end());
        return CSimRecord{DEVICE_LEVEL_CHANNEL, 0, CONTROL_PANEL_ITEM, achPayload}.achBytes();
    };
    const udp::endpoint cApplication(boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), 7077);
    std::vector<uint32_t> aulMeters(56, 0);
    for (int32_t lRound = 0; lRound < 60; ++lRound)
    {
        // The first unit streams its meters; the second reports changes of its input A, which its link carries
        // to the first processor on the communications thread, while the main thread dispatches the wall
        // panel's items.
        aulMeters[0] = 0x100000 * static_cast<uint32_t>(lRound % 8);
        ByteVector achMeters;
        for (const uint32_t ulWord : aulMeters)
            for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
                achMeters.push_back(static_cast<uint8_t>(ulWord >> (8 * ulByte)));
        apcUnits[0]->vSend(cApplication, CSimRecord{DEVICE_LEVEL_CHANNEL, 0, METER_DATA, achMeters}.achBytes());
        apcUnits[1]->vSend(cApplication, CSimRecord{DEVICE_LEVEL_CHANNEL, 0, CONTROL_PANEL_ITEM,
                                                    vecGainItem(-100 * (lRound % 7), {vecTarget(fnMAC(1), 0, 0, 0, 0)})}
                                             .achBytes());
        vSendToCore(strWallPanel, fnPanelItem(-10 * (lRound % 5)));
        m_cServices.cQueue().vRunFor(2ms);
    }
    vSendToCore(strWallPanel, fnPanelItem(-1234));
    const auto fnInputB = [this](const CDevice& cDevice)
    {
        return m_cCore
            .cGetControlValue(CControlMessage(
                CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), 1, CRavDevice::OBJECT_GAIN, 0, 0, 0)))
            .m_lValue2;
    };
    EXPECT_TRUE(
        bRunUntil([&] { return fnInputB(*apcProcessors[0]) == -1234 && fnInputB(*apcProcessors[1]) == -1234; }));
}

TEST_F(CCoreCommsTest, FlashIDGoesToTheUnitsConnectionPort)
{
    CSimUnit& cUnit = cStartUnit(0);
    vGoOnline(0);
    ASSERT_TRUE(bRunUntil([this] { return bAllOnline(1); }));
    cUnit.vClearReceived();
    m_cCore.vSendFlashIDMessage(m_cBlock.strUnitAddress(0));
    // The device reads its unit meanwhile; the flash request is one datagram among those.
    const ByteVector achFlash = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x70, 0, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0};
    const auto fnFlash = [&cUnit, &achFlash]
    {
        for (const CSimDatagram& cDatagram : cUnit.cReceived())
            if (cDatagram.m_achBytes == achFlash)
                return std::optional<CSimDatagram>(cDatagram);
        return std::optional<CSimDatagram>();
    };
    ASSERT_TRUE(bRunUntil([&fnFlash] { return fnFlash().has_value(); }));
    EXPECT_EQ(fnFlash()->m_cLocal.port(), 7077);
}

TEST_F(CCoreCommsTest, GoingOfflineTakesTheDevicesDownAndTellsTheWindows)
{
    CSimUnit& cUnit = cStartUnit(0);
    vGoOnline(0);
    // The settings read is over and the unit quiet, so that no late reply posts between clearing and going offline.
    ASSERT_TRUE(bRunUntil([this] { return bAllOnline(1) && bDeviceIdle(*m_cCore.cGetDevices()[0]); }));
    cUnit.vSetSilent(true);
    m_cServices.cQueue().ulRunPending();
    m_cServices.cWindow().vClearEvents();
    m_cCore.vGoOnline(false);
    EXPECT_FALSE(m_cCore.bIsOnline());
    EXPECT_FALSE(m_cCore.cGetDevices()[0]->m_bOnline);
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(m_cServices.cWindow().cEventCodes(),
              (std::vector<uint32_t>{CORE_MESSAGE_DEVICE_OFFLINE, CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_REDRAW_TOOLBAR,
                                     CORE_MESSAGE_UPDATE_SYSMON_METERS, CORE_MESSAGE_UPDATE_SYSVIEW_METERS}));
    // The core's port is free again.
    boost::asio::io_context cContext;
    udp::socket cSocket(cContext);
    cSocket.open(udp::v4());
    boost::system::error_code cError;
    cSocket.bind({boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), 7077}, cError);
    EXPECT_FALSE(cError) << cError.message();
}

TEST_F(CCoreCommsTest, OperationsCancelledOnTheWayOfflineGoToTheDebugLogNotToStandardOutput)
{
    std::mutex cLogMutex;
    std::vector<std::string> cLogged;
    vSetDiagnosticSink(
        [&](ELogLevel eLevel, const std::string& strText)
        {
            std::lock_guard cLock(cLogMutex);
            if (eLevel == ELogLevel::Debug)
                cLogged.push_back(strText);
        });
    const auto fnCount = [&](const std::string& strText)
    {
        std::lock_guard cLock(cLogMutex);
        return std::count(cLogged.begin(), cLogged.end(), strText);
    };
    cStartUnit(0);
    testing::internal::CaptureStdout();
    vGoOnline(0);
    ASSERT_TRUE(bRunUntil([this] { return bAllOnline(1); }));
    m_cCore.vGoOnline(false);
    // The core's socket and the device's reads, and the discovery timer. About one run in ten logs fewer of them, so
    // they are waited for but not required; whichever run must not print.
    bRunUntil(
        [&]
        { return fnCount("vReadHandler received ECANCELED") >= 2 && fnCount("vOnTimeout received ECANCELED") >= 1; });
    std::fflush(stdout);
    const std::string strPrinted = testing::internal::GetCapturedStdout();
    vSetDiagnosticSink({});
    EXPECT_EQ(strPrinted.find("ECANCELED"), std::string::npos) << strPrinted;
    // The connection's own lines stay.
    EXPECT_NE(strPrinted.find("vGoOffline\n"), std::string::npos) << strPrinted;
}

TEST_F(CCoreCommsTest, WithoutAUsableInterfaceTheUserIsToldAndTheCoreStaysOffline)
{
    m_cServices.cNetwork().vSetInterfaces(
        {{"lo", m_cBlock.strApplicationAddress()}, {"en0", m_cBlock.strAddress(250), false}});
    CSimUnit& cUnit = cStartUnit(0);
    m_cServices.cQueue().ulRunPending();
    m_cServices.cWindow().vClearEvents();
    m_cCore.vGoOnline(true);
    EXPECT_FALSE(m_cCore.bIsOnline());
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative,
              "Cannot go online: no Ethernet or Wi-Fi interface is up with an IPv4 address.");
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(m_cServices.cWindow().cEventCodes(), std::vector<uint32_t>{CORE_MESSAGE_REDRAW_TOOLBAR});
    EXPECT_TRUE(cUnit.cReceived().empty());
}

TEST_F(CCoreCommsTest, AddressIsAvailableOnlyWhenNobodyHasIt)
{
    m_cServices.cNetwork().vSetInterfaces({{"en0", "10.1.2.3"}, {"lo", "127.0.0.1"}});
    std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(RAV_TYPE, 0, "192.168.1.20", "");
    m_cCore.vAddDevice(std::move(pcDevice), 0, false);
    const std::pair<const char*, bool> acCases[] = {
        {"0.0.0.0", false},     {"192.168.1.20", false},   {"10.1.2.3", false},
        {"192.168.1", false},   {"192.168.1.20.1", false}, {"", false},
        {"192.168.1.21", true}, {"127.0.0.1", true},
    };
    for (const auto& [pchAddress, bAvailable] : acCases)
        EXPECT_EQ(m_cCore.bIsAddressAvailable(pchAddress), bAvailable) << pchAddress;
}

TEST(CCoreCommsLifetimeTest, DestroyingAnOnlineCoreTakesEveryDeviceOffline)
{
    CScopedScriptedServices cServices;
    const CSimLoopbackBlock cBlock = CSimLoopbackBlock::cForProcess();
    cServices.cNetwork().vSetInterfaces({{"en0", cBlock.strApplicationAddress()}});
    cServices.cNetwork().vSetDiscoveryDestination({cBlock.strUnitAddress(0), SIM_DISCOVERY_PORT});
    CSimIOThread cSimThread;
    CSimUnit cUnit(cSimThread, CSimFleet::cUnitConfig(cBlock, 0, RAV_TYPE, 1));
    std::string strError;
    ASSERT_TRUE(cUnit.bStart(strError)) << strError;
    {
        CCore cCore;
        cCore.vGoOnline(true);
        ASSERT_TRUE(cServices.cQueue().bRunUntil(
            [&cCore] { return !cCore.cGetDevices().empty() && cCore.cGetDevices()[0]->m_bOnline; }));
    }
    cServices.cQueue().ulRunPending();
    const std::vector<uint32_t> cCodes = cServices.cWindow().cEventCodes();
    EXPECT_NE(std::find(cCodes.begin(), cCodes.end(), CORE_MESSAGE_DEVICE_OFFLINE), cCodes.end());
    cUnit.vStop();
}

// A Rav unit that answers discovery and every request of its read but one: the read must end saying so, the request
// cost little, and the read complete once the unit answers it again.
TEST_F(CCoreCommsTest, ARequestTheUnitNeverAnswersEndsTheReadWithItsAlertAndTheDeviceWaitsLongerEachTimeToAskAgain)
{
    CSimUnit& cUnit = cStartUnit(0);
    CSimRavUnit cRav(cUnit);
    const CSimUnit::FSimHandler fnMemoryInfo = cUnit.fnHandler(SIM_MSG_GET_PRESET_INFO);
    cUnit.vSetHandler(SIM_MSG_GET_PRESET_INFO, [](const CSimRecord&) { return std::vector<CSimRecord>{}; });
    const auto fnSends = [&cUnit]
    {
        std::vector<std::chrono::steady_clock::time_point> vecSends;
        for (const CSimDatagram& cDatagram : cUnit.cReceived())
            if (cDatagram.m_cLocal.port() == SIM_DEVICE_PORT)
                for (const CSimRecord& cRecord :
                     CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                    if (cRecord.m_lChannel == DEVICE_LEVEL_CHANNEL && cRecord.m_ulMessageID == SIM_MSG_GET_PRESET_INFO)
                        vecSends.push_back(cDatagram.m_tReceived);
        return vecSends;
    };
    const auto fnOfflineEvents = [this]
    {
        size_t ulEvents = 0;
        for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
            ulEvents += cEvent.ulCode == CORE_MESSAGE_DEVICE_OFFLINE;
        return ulEvents;
    };
    const std::string strAlert = CDevice::strIncompleteLoadText("Sim Unit 1");
    vGoOnline(0);

    // Lost once, connected again on the next discovery answer, lost again: the read ends with its alert.
    ASSERT_TRUE(bRunUntil([&] { return !m_cServices.cWindow().m_cAlerts.empty() && fnOfflineEvents() >= 2; }));
    ASSERT_EQ(m_cCore.cGetDevices().size(), 1u);
    CDevice& cDevice = *m_cCore.cGetDevices().front();
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{strAlert});
    std::vector<std::chrono::steady_clock::time_point> vecSends = fnSends();
    ASSERT_EQ(vecSends.size(), 2 * (CDevice::MAX_RETRIES + 1));
    EXPECT_EQ(fnOfflineEvents(), 2u);
    {
        // The next connection waits until ten sends are more than ten seconds apart.
        std::lock_guard cLock(cDevice.m_cMutex);
        EXPECT_FALSE(cDevice.m_bOnline);
        EXPECT_GE(cDevice.m_tReconnectAt, vecSends.front() + 10s);
    }
    // Its unit answers discovery meanwhile, and nothing is sent.
    const size_t ulRounds = cDiscoveryRequests(cUnit).size() + 3;
    ASSERT_TRUE(bRunUntil([&] { return cDiscoveryRequests(cUnit).size() >= ulRounds; }));
    EXPECT_EQ(fnSends().size(), vecSends.size());
    EXPECT_EQ(fnOfflineEvents(), 2u);

    // Each further loss, without a further alert, doubles the wait up to a minute: at most one offline event a minute.
    for (const std::chrono::seconds cWait : {30s, 60s, 60s})
    {
        SCOPED_TRACE(cWait.count());
        const size_t ulEvents = fnOfflineEvents();
        const auto tAsked = std::chrono::steady_clock::now();
        {
            std::lock_guard cLock(cDevice.m_cMutex);
            cDevice.m_tReconnectAt = tAsked;
        }
        ASSERT_TRUE(bRunUntil([&] { return fnOfflineEvents() > ulEvents; }));
        const auto tLost = std::chrono::steady_clock::now();
        EXPECT_EQ(fnSends().size(), vecSends.size() + CDevice::MAX_RETRIES + 1);
        vecSends = fnSends();
        // The loss fell between the two clock readings, however loaded the machine.
        std::lock_guard cLock(cDevice.m_cMutex);
        EXPECT_GE(cDevice.m_tReconnectAt, tAsked + cWait);
        EXPECT_LE(cDevice.m_tReconnectAt, tLost + cWait);
    }
    EXPECT_TRUE(m_cServices.cWindow().m_cAlerts.empty());

    // The unit answers again: the next connection reads it whole.
    cUnit.vSetHandler(SIM_MSG_GET_PRESET_INFO, fnMemoryInfo);
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        cDevice.m_tReconnectAt = std::chrono::steady_clock::now();
    }
    ASSERT_TRUE(bRunUntil(
        [&]
        {
            std::lock_guard cLock(cDevice.m_cMutex);
            return cDevice.m_bOnline && !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage &&
                   cDevice.m_cMessageQueue.empty() && fnSends().size() > vecSends.size();
        }));
    m_cServices.cQueue().ulRunPending();
    EXPECT_TRUE(m_cServices.cWindow().m_cAlerts.empty());
    std::lock_guard cLock(cDevice.m_cMutex);
    EXPECT_EQ(cDevice.m_pcLostTo, nullptr);
}
