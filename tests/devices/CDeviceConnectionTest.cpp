#include "devices/CDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CDeviceSocket.h"
#include "devices/CommsMessageIDs.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimIOThread.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRecord.h"
#include "devsim/CSimUnit.h"
#include "platform/DiagnosticLog.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/post.hpp>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

namespace
{
constexpr uint32_t DEVICE_ID = 7;
constexpr uint32_t MAX_CHANNELS = 4;
// Device-level ids the unit does not know: it acknowledges them unless a test says otherwise.
constexpr uint32_t FIRST_ID = 150;
constexpr uint32_t SECOND_ID = 151;

// A device that keeps what the transport hands it. Read it under its mutex.
class CRecordingDevice : public CTestDevice
{
public:
    using CTestDevice::CTestDevice;

    uint32_t ulGetMaxChannels() override { return MAX_CHANNELS; }
    void vHandleDeviceMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload) override
    {
        m_cDeviceMessages.push_back(
            {DEVICE_LEVEL_CHANNEL, 0, ulMessageID, Bytes(pchPayload, pchPayload + ulPayloadLength)});
    }
    bool bTakeChannelRecord(const CCommsMessage& cMessage) override
    {
        m_cChannelMessages.push_back(
            {cMessage.m_lChannel, cMessage.m_ulBlock, cMessage.m_ulMessageID,
             Bytes(cMessage.pchGetPayload(), cMessage.pchGetPayload() + cMessage.m_ulPayloadLength)});
        return true;
    }

    std::vector<CSimRecord> m_cDeviceMessages;
    std::vector<CSimRecord> m_cChannelMessages;
};

// The wire form of a record, written out from the layout: channel, block, id, payload length, payload.
Bytes cWire(int32_t lChannel, uint32_t ulBlock, uint32_t ulMessageID, const Bytes& achPayload)
{
    Bytes achBytes;
    for (uint32_t ulWord :
         {static_cast<uint32_t>(lChannel), ulBlock, ulMessageID, static_cast<uint32_t>(achPayload.size())})
        for (int iByte = 0; iByte < 4; ++iByte)
            achBytes.push_back(static_cast<uint8_t>(ulWord >> (8 * iByte)));
    achBytes.insert(achBytes.end(), achPayload.begin(), achPayload.end());
    return achBytes;
}

const Bytes ACH_KEEP_ALIVE = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x2A, 0x04, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0};

class CDeviceConnectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pcUnit = std::make_unique<CSimUnit>(m_cSimThread, CSimFleet::cUnitConfig(m_cBlock, 0, 201, 1));
        std::string strError;
        ASSERT_TRUE(m_pcUnit->bStart(strError)) << strError;
        m_cDevice.vSetAddresses(m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
    }

    void TearDown() override
    {
        m_cDevice.vGoOffline();
        m_pcUnit->vStop();
    }

    bool bConnect()
    {
        m_cDevice.vGoOnline(m_cCore.cGetIOContext(), 0);
        return bEventually([this] { return m_cDevice.m_bOnline.load(); });
    }

    bool bEventually(const std::function<bool()>& fnDone) { return m_cServices.cQueue().bRunUntil(fnDone); }

    void vQueue(std::vector<std::unique_ptr<CCommsMessage>> cMessages)
    {
        std::lock_guard cLock(m_cDevice.m_cMutex);
        for (std::unique_ptr<CCommsMessage>& pcMessage : cMessages)
            m_cDevice.vAddCommsMessage(std::move(pcMessage));
    }

    static std::unique_ptr<CCommsMessage> pcMessage(uint32_t ulMessageID, Bytes achPayload, bool bWaitForReply = true)
    {
        auto pcMessage = std::make_unique<CCommsMessage>();
        pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, static_cast<uint32_t>(achPayload.size()),
                          achPayload.data(), bWaitForReply);
        return pcMessage;
    }

    // What the unit received on its connection port, in order.
    std::vector<CSimDatagram> cConnectionDatagrams() const
    {
        std::vector<CSimDatagram> cDatagrams;
        for (const CSimDatagram& cDatagram : m_pcUnit->cReceived())
            if (cDatagram.m_cLocal.port() == SIM_DEVICE_PORT)
                cDatagrams.push_back(cDatagram);
        return cDatagrams;
    }

    size_t ulCountReceived(const Bytes& achBytes) const
    {
        size_t ulCount = 0;
        for (const CSimDatagram& cDatagram : cConnectionDatagrams())
            ulCount += cDatagram.m_achBytes == achBytes ? 1 : 0;
        return ulCount;
    }

    bool bEventPosted(uint32_t ulCode)
    {
        for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
            if (cEvent.ulCode == ulCode && cEvent.ulData1 == DEVICE_ID && cEvent.ulData2 == 0)
                return true;
        return false;
    }

    size_t ulEventCount(uint32_t ulCode)
    {
        size_t ulCount = 0;
        for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
            ulCount += cEvent.ulCode == ulCode ? 1 : 0;
        return ulCount;
    }

    bool bIdle()
    {
        std::lock_guard cLock(m_cDevice.m_cMutex);
        return !m_cDevice.m_pcOutstandingMessage && m_cDevice.m_cMessageQueue.empty();
    }

    boost::asio::ip::udp::endpoint cApplicationEndpoint() const
    {
        return {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT};
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CRecordingDevice m_cDevice{&m_cCore, DEVICE_ID};
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CSimIOThread m_cSimThread;
    std::unique_ptr<CSimUnit> m_pcUnit;
};
} // namespace

TEST_F(CDeviceConnectionTest, ConnectsOnceAndKeepsAliveAfterEachSecondOfSilence)
{
    {
        // Long silent before going online: the silence is counted from the connect.
        std::lock_guard cLock(m_cDevice.m_cMutex);
        m_cDevice.m_tLastACK -= 10s;
    }
    const auto tConnected = std::chrono::steady_clock::now();
    ASSERT_TRUE(bConnect());
    EXPECT_EQ(ulEventCount(CORE_MESSAGE_DEVICE_CONNECTED), 1u);
    EXPECT_TRUE(bEventPosted(CORE_MESSAGE_DEVICE_CONNECTED));
    // Going online again while online changes nothing.
    m_cDevice.vGoOnline(m_cCore.cGetIOContext(), 1);
    EXPECT_EQ(m_cDevice.m_ulGoOnlineMode, 0u);

    // The unit acknowledges each keep-alive, so the next falls due a second after that acknowledgement.
    ASSERT_TRUE(m_pcUnit->bWaitForReceived(2));
    const std::vector<CSimDatagram> cDatagrams = cConnectionDatagrams();
    ASSERT_EQ(cDatagrams.size(), 2u);
    EXPECT_EQ(cDatagrams[0].m_achBytes, ACH_KEEP_ALIVE);
    EXPECT_EQ(cDatagrams[1].m_achBytes, ACH_KEEP_ALIVE);
    EXPECT_GE(cDatagrams[0].m_tReceived - tConnected, 1000ms);
    EXPECT_GE(cDatagrams[1].m_tReceived - cDatagrams[0].m_tReceived, 1000ms);
    EXPECT_LT(cDatagrams[1].m_tReceived - cDatagrams[0].m_tReceived, 1500ms);
    EXPECT_EQ(ulEventCount(CORE_MESSAGE_DEVICE_CONNECTED), 1u);
    EXPECT_EQ(ulEventCount(CORE_MESSAGE_DEVICE_OFFLINE), 0u);
}

TEST_F(CDeviceConnectionTest, WithoutAnAddressGoingOnlineOnlyKeepsTheModeAndEmptiesTheQueue)
{
    CRecordingDevice cUnplaced(&m_cCore, DEVICE_ID + 1);
    {
        std::lock_guard cLock(cUnplaced.m_cMutex);
        cUnplaced.vAddCommsMessage(pcMessage(FIRST_ID, {0x11}));
    }
    cUnplaced.vGoOnline(m_cCore.cGetIOContext(), 1);
    std::lock_guard cLock(cUnplaced.m_cMutex);
    EXPECT_EQ(cUnplaced.m_ulGoOnlineMode, 1u);
    EXPECT_TRUE(cUnplaced.m_cMessageQueue.empty());
    EXPECT_EQ(cUnplaced.m_pcSocket, nullptr);
    EXPECT_EQ(cUnplaced.m_pcTimer, nullptr);
    EXPECT_FALSE(cUnplaced.m_bOnline);
}

TEST_F(CDeviceConnectionTest, EachReplyLetsTheNextMessageGo)
{
    ASSERT_TRUE(bConnect());
    // The unit answers the first with a longer record of the same header, which completes it just the same.
    m_pcUnit->vSetHandler(
        FIRST_ID,
        [](const CSimRecord& cRequest) {
            return std::vector<CSimRecord>{{cRequest.m_lChannel, 0, FIRST_ID, {1, 2, 3, 4, 5, 6, 7, 8}}};
        });
    std::vector<std::unique_ptr<CCommsMessage>> cMessages;
    cMessages.push_back(pcMessage(FIRST_ID, {0x11}));
    cMessages.push_back(pcMessage(SECOND_ID, {0x22, 0x33}));
    vQueue(std::move(cMessages));

    ASSERT_TRUE(bEventually([this] { return bIdle() && ulCountReceived(cWire(-1, 0, SECOND_ID, {0x22, 0x33})) == 1; }));
    const std::vector<CSimDatagram> cDatagrams = cConnectionDatagrams();
    ASSERT_EQ(cDatagrams.size(), 2u);
    EXPECT_EQ(cDatagrams[0].m_achBytes, cWire(-1, 0, FIRST_ID, {0x11}));
    EXPECT_EQ(cDatagrams[1].m_achBytes, cWire(-1, 0, SECOND_ID, {0x22, 0x33}));
    {
        std::lock_guard cLock(m_cDevice.m_cMutex);
        // The reply to the first was a device-level record: handed to the family, and counted as an answer.
        ASSERT_EQ(m_cDevice.m_cDeviceMessages.size(), 1u);
        EXPECT_EQ(m_cDevice.m_cDeviceMessages[0].m_ulMessageID, FIRST_ID);
        EXPECT_EQ(m_cDevice.m_ulRetries, 0u);
    }
}

// The waits and the resend are the developer's business: they go to the diagnostic log, not to standard output,
// which keeps what a user follows.
TEST_F(CDeviceConnectionTest, MissingReplyIsSentAgainAfterTenTimeOuts)
{
    ASSERT_TRUE(bConnect());
    std::mutex cLogMutex;
    std::vector<std::string> cLogged;
    vSetDiagnosticSink(
        [&](ELogLevel, const std::string& strText)
        {
            std::lock_guard cLock(cLogMutex);
            cLogged.push_back(strText);
        });
    std::atomic<int> iSeen = 0;
    m_pcUnit->vSetHandler(
        FIRST_ID, [&iSeen](const CSimRecord& cRequest)
        { return ++iSeen == 1 ? std::vector<CSimRecord>{} : std::vector<CSimRecord>{CSimRecord::cAckFor(cRequest)}; });
    auto pcFirst = pcMessage(FIRST_ID, {0x11});
    pcFirst->m_ulTimeout = 30;
    std::vector<std::unique_ptr<CCommsMessage>> cMessages;
    cMessages.push_back(std::move(pcFirst));
    uint64_t ulSentBefore = 0;
    uint64_t ulTimeoutsBefore = 0;
    {
        std::lock_guard cLock(m_cDevice.m_cMutex);
        ulSentBefore = m_cDevice.m_ulMessagesSent;
        ulTimeoutsBefore = m_cDevice.m_ulTimeoutsSentMs;
    }
    testing::internal::CaptureStdout();
    const auto tQueued = std::chrono::steady_clock::now();
    vQueue(std::move(cMessages));

    const bool bResent =
        bEventually([this] { return bIdle() && ulCountReceived(cWire(-1, 0, FIRST_ID, {0x11})) == 2; });
    std::fflush(stdout);
    const std::string strPrinted = testing::internal::GetCapturedStdout();
    vSetDiagnosticSink({});
    ASSERT_TRUE(bResent);
    const std::vector<CSimDatagram> cDatagrams = cConnectionDatagrams();
    ASSERT_EQ(cDatagrams.size(), 2u);
    EXPECT_EQ(cDatagrams[1].m_achBytes, cDatagrams[0].m_achBytes);
    // Ten periods of 30 ms pass before the eleventh tick sends it again.
    EXPECT_GE(cDatagrams[1].m_tReceived - tQueued, 300ms);
    EXPECT_LT(cDatagrams[1].m_tReceived - cDatagrams[0].m_tReceived, 900ms);
    EXPECT_EQ(ulEventCount(CORE_MESSAGE_DEVICE_OFFLINE), 0u);
    EXPECT_EQ(strPrinted.find("m_bExpectingReply"), std::string::npos) << strPrinted;
    EXPECT_EQ(strPrinted.find("Resending"), std::string::npos) << strPrinted;
    {
        // The resend counts as a message sent, with its time-out.
        std::lock_guard cLock(m_cDevice.m_cMutex);
        EXPECT_EQ(m_cDevice.m_ulMessagesSent - ulSentBefore, 2u);
        EXPECT_EQ(m_cDevice.m_ulTimeoutsSentMs - ulTimeoutsBefore, 60u);
    }
    std::lock_guard cLock(cLogMutex);
    EXPECT_EQ(std::count(cLogged.begin(), cLogged.end(), "Resending message..."), 1);
    EXPECT_NE(std::find(cLogged.begin(), cLogged.end(),
                        "vSendNextMessage() but m_bExpectingReply ch=-1, ob=0, me=150, size=17, timeout=30ms"),
              cLogged.end());
}

// A busy network holds an answer back longer than the resends of a short time-out last: the last send is waited for
// longer, without another send, so the late answer is still taken and the read goes on.
TEST_F(CDeviceConnectionTest, ALateAnswerAfterAShortTimeOutsLastResendIsTakenWithoutLosingTheConnection)
{
    ASSERT_TRUE(bConnect());
    m_pcUnit->vSetHandler(FIRST_ID, [](const CSimRecord&) { return std::vector<CSimRecord>{}; });
    auto pcFirst = pcMessage(FIRST_ID, {0x11});
    pcFirst->m_ulTimeout = 15;
    std::vector<std::unique_ptr<CCommsMessage>> cMessages;
    cMessages.push_back(std::move(pcFirst));
    cMessages.push_back(pcMessage(SECOND_ID, {0x22}));
    vQueue(std::move(cMessages));

    const Bytes achFirst = cWire(-1, 0, FIRST_ID, {0x11});
    ASSERT_TRUE(bEventually([&] { return ulCountReceived(achFirst) == CDevice::MAX_RETRIES + 1; }));
    // Answered well after the last send's own eleven periods of 15 ms.
    const auto tLastSend = cConnectionDatagrams().back().m_tReceived;
    ASSERT_TRUE(bEventually([&] { return std::chrono::steady_clock::now() >= tLastSend + 400ms; }));
    m_pcUnit->vSend(cApplicationEndpoint(), CSimRecord::cAckFor({-1, 0, FIRST_ID, {0x11}}).achBytes());

    ASSERT_TRUE(bEventually([this] { return bIdle() && ulCountReceived(cWire(-1, 0, SECOND_ID, {0x22})) == 1; }));
    EXPECT_EQ(ulCountReceived(achFirst), CDevice::MAX_RETRIES + 1);
    EXPECT_EQ(ulEventCount(CORE_MESSAGE_DEVICE_OFFLINE), 0u);
    EXPECT_TRUE(m_cDevice.m_bOnline);
}

TEST_F(CDeviceConnectionTest, ARequestTheUnitNeverAnswersIsResentFourTimesAndTheDeviceDisconnects)
{
    // Meanwhile the unit may send records of its own that answer nothing outstanding: they keep the connection
    // alive but do not count the request's resends back.
    struct CCase
    {
        const char* pchName;
        Bytes achMeanwhile;
    };
    // Its answer to discovery: device information naming the device's own MAC address.
    Bytes achInfo(CDevice::DEVICE_INFO_MAC_OFFSET + 24, 0);
    std::copy(m_cDevice.m_cMACAddress.begin(), m_cDevice.m_cMACAddress.end(),
              achInfo.begin() + CDevice::DEVICE_INFO_MAC_OFFSET);
    const CCase acCases[] = {
        {"a silent unit", {}},
        {"its answers to discovery reach the connection", cWire(-1, 0, GET_DEVICE_INFO, achInfo)},
        {"acknowledgements of nothing", cWire(-1, 0, ACK, {0xAE, 0x08, 0, 0})},
    };
    for (const CCase& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        m_cServices.cWindow().vClearEvents();
        m_pcUnit->vClearReceived();
        ASSERT_TRUE(bConnect());
        m_pcUnit->vSetHandler(FIRST_ID, [](const CSimRecord&) { return std::vector<CSimRecord>{}; });
        std::vector<std::unique_ptr<CCommsMessage>> cMessages;
        cMessages.push_back(pcMessage(FIRST_ID, {0x11}));
        cMessages.push_back(pcMessage(SECOND_ID, {0x22}));
        vQueue(std::move(cMessages));

        size_t ulSentMeanwhile = 0;
        auto tLastSent = std::chrono::steady_clock::now();
        ASSERT_TRUE(bEventually(
            [&]
            {
                // A record every 50 ms, more often than a resend falls due.
                if (!cCase.achMeanwhile.empty() && std::chrono::steady_clock::now() - tLastSent >= 50ms)
                {
                    m_pcUnit->vSend(cApplicationEndpoint(), cCase.achMeanwhile);
                    tLastSent = std::chrono::steady_clock::now();
                    ++ulSentMeanwhile;
                }
                return bEventPosted(CORE_MESSAGE_DEVICE_OFFLINE);
            }));
        EXPECT_FALSE(m_cDevice.m_bOnline);
        if (!cCase.achMeanwhile.empty())
        {
            EXPECT_GE(ulSentMeanwhile, 10u);
        }
        // Sent once and resent four times; nothing else left while it waited, and the queue went with it.
        const std::vector<CSimDatagram> cDatagrams = cConnectionDatagrams();
        EXPECT_EQ(cDatagrams.size(), 5u);
        EXPECT_EQ(ulCountReceived(cWire(-1, 0, FIRST_ID, {0x11})), 5u);
        std::lock_guard cLock(m_cDevice.m_cMutex);
        EXPECT_EQ(m_cDevice.m_pcSocket, nullptr);
        EXPECT_EQ(m_cDevice.m_pcOutstandingMessage, nullptr);
        EXPECT_TRUE(m_cDevice.m_cMessageQueue.empty());
    }
}

TEST_F(CDeviceConnectionTest, SilenceWhileIdleEndsAfterFourKeepAlivesWhateverTheWallClockDoes)
{
    struct CCase
    {
        const char* pchName;
        std::chrono::hours cStep;
    };
    const CCase acCases[] = {{"the wall clock runs on", 0h},
                             {"the wall clock is set back an hour as the unit falls silent", -1h}};
    for (const CCase& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        m_cServices.cWindow().vClearEvents();
        m_pcUnit->vSetSilent(false);
        ASSERT_TRUE(bConnect());
        m_pcUnit->vSetSilent(true);
        size_t ulKeepAlivesBefore = 0;
        size_t ulDatagramsBefore = 0;
        {
            // As if the last acknowledgement came four and a half seconds ago: the keep-alives due at more than
            // 1, 2, 3 and 4 s go out at once, one per poll; at more than 5 s the device is disconnected. What a slow
            // connect sent before this moment is not counted.
            std::lock_guard cLock(m_cDevice.m_cMutex);
            ulKeepAlivesBefore = ulCountReceived(ACH_KEEP_ALIVE);
            ulDatagramsBefore = cConnectionDatagrams().size();
            m_cDevice.m_tLastACK -= 4500ms;
            m_cDevice.m_fnWallClock = [cStep = cCase.cStep]
            { return boost::posix_time::microsec_clock::local_time() + boost::posix_time::hours(cStep.count()); };
        }
        ASSERT_TRUE(bEventually([this] { return bEventPosted(CORE_MESSAGE_DEVICE_OFFLINE); }));
        EXPECT_EQ(ulCountReceived(ACH_KEEP_ALIVE) - ulKeepAlivesBefore, 4u);
        EXPECT_EQ(cConnectionDatagrams().size() - ulDatagramsBefore, 4u);
        EXPECT_FALSE(m_cDevice.m_bOnline);
    }
}

TEST_F(CDeviceConnectionTest, NewerValueReplacesTheWaitingOne)
{
    ASSERT_TRUE(bConnect());
    std::vector<std::unique_ptr<CCommsMessage>> cMessages;
    cMessages.push_back(pcMessage(FIRST_ID, {0x11}));
    cMessages.push_back(pcMessage(SECOND_ID, {0x01}));
    cMessages.push_back(pcMessage(SECOND_ID, {0x02}));
    vQueue(std::move(cMessages));

    ASSERT_TRUE(bEventually([this] { return bIdle() && ulCountReceived(cWire(-1, 0, SECOND_ID, {0x02})) == 1; }));
    const std::vector<CSimDatagram> cDatagrams = cConnectionDatagrams();
    ASSERT_EQ(cDatagrams.size(), 2u);
    EXPECT_EQ(cDatagrams[0].m_achBytes, cWire(-1, 0, FIRST_ID, {0x11}));
    EXPECT_EQ(cDatagrams[1].m_achBytes, cWire(-1, 0, SECOND_ID, {0x02}));
}

TEST_F(CDeviceConnectionTest, DuplicatedAcknowledgementCompletesNothingElse)
{
    ASSERT_TRUE(bConnect());
    // The first arrival of the second message is not answered; instead the unit sends the first message's
    // acknowledgement once more, while the second waits for its reply.
    std::atomic<int> iSeen = 0;
    CSimUnit* pcUnit = m_pcUnit.get();
    const auto cApplication = cApplicationEndpoint();
    m_pcUnit->vSetHandler(SECOND_ID,
                          [&iSeen, pcUnit, cApplication](const CSimRecord& cRequest)
                          {
                              if (++iSeen > 1)
                                  return std::vector<CSimRecord>{CSimRecord::cAckFor(cRequest)};
                              pcUnit->vSend(cApplication, CSimRecord::cAckFor({-1, 0, FIRST_ID, {}}).achBytes());
                              return std::vector<CSimRecord>{};
                          });
    std::vector<std::unique_ptr<CCommsMessage>> cMessages;
    cMessages.push_back(pcMessage(FIRST_ID, {0x11}));
    cMessages.push_back(pcMessage(SECOND_ID, {0x22}));
    vQueue(std::move(cMessages));

    ASSERT_TRUE(bEventually([this] { return bIdle() && ulCountReceived(cWire(-1, 0, SECOND_ID, {0x22})) == 2; }));
    EXPECT_EQ(ulCountReceived(cWire(-1, 0, FIRST_ID, {0x11})), 1u);
    EXPECT_EQ(cConnectionDatagrams().size(), 3u);
    EXPECT_TRUE(m_cDevice.m_bOnline);
}

TEST_F(CDeviceConnectionTest, FailedSendIsTreatedAsALostDatagram)
{
    ASSERT_TRUE(bConnect());
    // Too long for one UDP datagram: every send of it fails.
    const Bytes achTooLong(70000, 0x5A);
    std::vector<std::unique_ptr<CCommsMessage>> cMessages;
    cMessages.push_back(pcMessage(FIRST_ID, achTooLong, false));
    cMessages.push_back(pcMessage(SECOND_ID, {0x22}));
    vQueue(std::move(cMessages));
    // One that waits for nothing is gone, and the connection goes on with the next.
    ASSERT_TRUE(bEventually([this] { return bIdle() && ulCountReceived(cWire(-1, 0, SECOND_ID, {0x22})) == 1; }));

    // One that waits for its reply is sent again by the reply rules and ends the connection like silence.
    cMessages.clear();
    cMessages.push_back(pcMessage(FIRST_ID, achTooLong, true));
    vQueue(std::move(cMessages));
    ASSERT_TRUE(bEventually([this] { return bEventPosted(CORE_MESSAGE_DEVICE_OFFLINE); }));
    EXPECT_FALSE(m_cDevice.m_bOnline);
    EXPECT_EQ(cConnectionDatagrams().size(), 1u);
}

TEST_F(CDeviceConnectionTest, RefusedPortDoesNotEndReceiving)
{
    ASSERT_TRUE(bConnect());
    m_pcUnit->vStop();
    std::vector<std::unique_ptr<CCommsMessage>> cMessages;
    cMessages.push_back(pcMessage(FIRST_ID, {0x11}));
    vQueue(std::move(cMessages));
    // The send finds the port closed and the system reports the refusal to the pending receive.
    ASSERT_TRUE(bEventually(
        [this]
        {
            std::lock_guard cLock(m_cDevice.m_cMutex);
            return m_cDevice.m_bExpectingReply >= 2;
        }));
    std::string strError;
    ASSERT_TRUE(m_pcUnit->bStart(strError)) << strError;

    // The resend reaches the unit again, and its acknowledgement still arrives.
    ASSERT_TRUE(bEventually([this] { return bIdle(); }));
    EXPECT_EQ(ulCountReceived(cWire(-1, 0, FIRST_ID, {0x11})), 1u);
    EXPECT_TRUE(m_cDevice.m_bOnline);
    EXPECT_EQ(ulEventCount(CORE_MESSAGE_DEVICE_OFFLINE), 0u);
}

TEST_F(CDeviceConnectionTest, RecordsAreWalkedUntilOneNamesAChannelBeyondTheDevice)
{
    ASSERT_TRUE(bConnect());
    Bytes achDatagram = cWire(-1, 0, METER_DATA, {9, 9, 9, 9});
    const Bytes achAck = cWire(-1, 0, KEEP_ALIVE, {0xAE, 0x08, 0, 0});
    const Bytes achNoChannel = cWire(-2, 0, 5, {1, 0, 0, 0});
    const Bytes achChannel = cWire(3, 2, 4, {7, 0});
    const Bytes achBeyond = cWire(static_cast<int32_t>(MAX_CHANNELS), 0, 4, {});
    const Bytes achAfter = cWire(-1, 0, DEVICE_STATUS, {});
    for (const Bytes* pachRecord : {&achAck, &achNoChannel, &achChannel, &achBeyond, &achAfter})
        achDatagram.insert(achDatagram.end(), pachRecord->begin(), pachRecord->end());
    m_pcUnit->vSend(cApplicationEndpoint(), achDatagram);

    ASSERT_TRUE(bEventually(
        [this]
        {
            std::lock_guard cLock(m_cDevice.m_cMutex);
            return !m_cDevice.m_cChannelMessages.empty();
        }));
    std::lock_guard cLock(m_cDevice.m_cMutex);
    ASSERT_EQ(m_cDevice.m_cDeviceMessages.size(), 1u);
    EXPECT_EQ(m_cDevice.m_cDeviceMessages[0], (CSimRecord{-1, 0, METER_DATA, {9, 9, 9, 9}}));
    ASSERT_EQ(m_cDevice.m_cChannelMessages.size(), 1u);
    EXPECT_EQ(m_cDevice.m_cChannelMessages[0], (CSimRecord{3, 2, 4, {7, 0}}));
}

TEST_F(CDeviceConnectionTest, AnIdleConnectionSendsAtOnceAndKeepsTheIntervalBetweenMessages)
{
    ASSERT_TRUE(bConnect());
    {
        // No poll is armed any more: only the queueing itself can start the send.
        std::lock_guard cLock(m_cDevice.m_cMutex);
        m_cDevice.m_pcTimer->cancel();
    }
    std::vector<std::unique_ptr<CCommsMessage>> cMessages;
    cMessages.push_back(pcMessage(FIRST_ID, {0x11}));
    cMessages.push_back(pcMessage(SECOND_ID, {0x22}));
    const auto tQueued = std::chrono::steady_clock::now();
    vQueue(std::move(cMessages));
    ASSERT_TRUE(bEventually([this] { return bIdle() && ulCountReceived(cWire(-1, 0, SECOND_ID, {0x22})) == 1; }));
    std::vector<CSimDatagram> cDatagrams = cConnectionDatagrams();
    ASSERT_EQ(cDatagrams.size(), 2u);
    // The unit answered at once; the second still waited the first one's interval. The unit may take the first
    // datagram in late on a loaded machine, so the interval is counted from the queueing, which the first send
    // cannot precede.
    EXPECT_GE(cDatagrams[1].m_tReceived - tQueued, 30ms);

    // An answer that comes after the interval lets the next message go at once, not at the next tick (800 ms).
    m_pcUnit->vClearReceived();
    m_pcUnit->vInjectFault({ESimFault::Delay, ESimDirection::Outgoing, 1, 100, 450, -1});
    auto pcSlow = pcMessage(FIRST_ID, {0x33});
    pcSlow->m_ulTimeout = 400;
    cMessages.clear();
    cMessages.push_back(std::move(pcSlow));
    cMessages.push_back(pcMessage(SECOND_ID, {0x44}));
    vQueue(std::move(cMessages));
    ASSERT_TRUE(bEventually([this] { return bIdle() && ulCountReceived(cWire(-1, 0, SECOND_ID, {0x44})) == 1; }));
    cDatagrams = cConnectionDatagrams();
    ASSERT_EQ(cDatagrams.size(), 2u);
    EXPECT_GE(cDatagrams[1].m_tReceived - cDatagrams[0].m_tReceived, 450ms);
    EXPECT_LT(cDatagrams[1].m_tReceived - cDatagrams[0].m_tReceived, 750ms);
}

TEST_F(CDeviceConnectionTest, OnlyAnAnswerThatNamesItsRequestCompletesIt)
{
    // Two requests of one id that differ in their first word; an answer repeats that word and has 8 bytes.
    struct Case
    {
        const char* pchName;
        Bytes achFirstAnswerToSecond;
    };
    const std::vector<Case> cCases = {
        {"a late copy of the answer to the first", {1, 0, 0, 0, 0xAA, 0xAA, 0xAA, 0xAA}},
        {"an answer too short to use", {2, 0, 0, 0}},
    };
    ASSERT_TRUE(bConnect());
    for (const Case& cCase : cCases)
    {
        SCOPED_TRACE(cCase.pchName);
        m_pcUnit->vClearReceived();
        auto pcSecondSeen = std::make_shared<std::atomic<int>>(0);
        m_pcUnit->vSetHandler(FIRST_ID,
                              [pcSecondSeen, cCase](const CSimRecord& cRequest)
                              {
                                  Bytes achAnswer = cRequest.m_achPayload;
                                  achAnswer.resize(8, 0xAA);
                                  if (cRequest.m_achPayload.at(0) == 2 && ++*pcSecondSeen == 1)
                                      achAnswer = cCase.achFirstAnswerToSecond;
                                  return std::vector<CSimRecord>{{-1, 0, FIRST_ID, achAnswer}};
                              });
        std::vector<std::unique_ptr<CCommsMessage>> cMessages;
        for (const uint8_t ucWord : {1, 2})
        {
            cMessages.push_back(pcMessage(FIRST_ID, {ucWord, 0, 0, 0}));
            cMessages.back()->m_bNoRepeatCheck = true;
            cMessages.back()->m_ulEchoWords = 1;
            cMessages.back()->m_ulLeastReplyBytes = 8;
        }
        vQueue(std::move(cMessages));
        ASSERT_TRUE(bEventually(
            [this] {
                return bIdle() && ulCountReceived(cWire(-1, 0, FIRST_ID, {2, 0, 0, 0})) == 2;
            }));
        EXPECT_EQ(ulCountReceived(cWire(-1, 0, FIRST_ID, {1, 0, 0, 0})), 1u);
        EXPECT_TRUE(m_cDevice.m_bOnline);
    }

    // A unit with nothing to give acknowledges the request, which completes it.
    m_pcUnit->vClearReceived();
    m_pcUnit->vSetHandler(FIRST_ID, {});
    std::vector<std::unique_ptr<CCommsMessage>> cMessages;
    cMessages.push_back(pcMessage(FIRST_ID, {3, 0, 0, 0}));
    cMessages.back()->m_ulEchoWords = 1;
    cMessages.back()->m_ulLeastReplyBytes = 8;
    vQueue(std::move(cMessages));
    ASSERT_TRUE(bEventually([this] { return bIdle() && ulCountReceived(cWire(-1, 0, FIRST_ID, {3, 0, 0, 0})) == 1; }));
    EXPECT_EQ(cConnectionDatagrams().size(), 1u);
}

TEST_F(CDeviceConnectionTest, AnAcknowledgementLeavesARequestForDataWaitingUntilItIsGivenUp)
{
    ASSERT_TRUE(bConnect());
    // The unit acknowledges the first two sends of request 1 and answers the third; request 2 it only ever
    // acknowledges.
    auto pcSeen = std::make_shared<std::atomic<int>>(0);
    m_pcUnit->vSetHandler(FIRST_ID,
                          [pcSeen](const CSimRecord& cRequest)
                          {
                              if (cRequest.m_achPayload.at(0) == 1 && ++*pcSeen >= 3)
                                  return std::vector<CSimRecord>{{-1, 0, FIRST_ID, {1, 0, 0, 0, 0xAA, 0xAA}}};
                              return std::vector<CSimRecord>{CSimRecord::cAckFor(cRequest)};
                          });
    std::vector<std::unique_ptr<CCommsMessage>> cMessages;
    for (const uint8_t ucWord : {1, 2})
    {
        cMessages.push_back(pcMessage(FIRST_ID, {ucWord, 0, 0, 0}));
        cMessages.back()->m_bNoRepeatCheck = true;
        cMessages.back()->m_ulEchoWords = 1;
        cMessages.back()->m_ulLeastReplyBytes = 6;
        cMessages.back()->m_bNeedsData = true;
    }
    cMessages.push_back(pcMessage(SECOND_ID, {0x22}));
    {
        std::lock_guard cLock(m_cDevice.m_cMutex);
        m_cDevice.m_bLoadingSettings = true;
    }
    vQueue(std::move(cMessages));

    ASSERT_TRUE(bEventually([this] { return bIdle() && ulCountReceived(cWire(-1, 0, SECOND_ID, {0x22})) == 1; }));
    EXPECT_EQ(ulCountReceived(cWire(-1, 0, FIRST_ID, {1, 0, 0, 0})), 3u);
    // Sent and resent four times, each time acknowledged only: the unit lives, so the request goes, not the unit.
    EXPECT_EQ(ulCountReceived(cWire(-1, 0, FIRST_ID, {2, 0, 0, 0})), 5u);
    EXPECT_EQ(ulEventCount(CORE_MESSAGE_DEVICE_OFFLINE), 0u);
    EXPECT_TRUE(m_cDevice.m_bOnline);
    {
        std::lock_guard cLock(m_cDevice.m_cMutex);
        ASSERT_EQ(m_cDevice.m_cDeviceMessages.size(), 1u);
        EXPECT_EQ(m_cDevice.m_cDeviceMessages[0].m_achPayload, Bytes({1, 0, 0, 0, 0xAA, 0xAA}));
    }
    // A read still loading once nothing is left to ask can no longer end by its count: it ends, and says so.
    ASSERT_TRUE(bEventually(
        [this]
        {
            std::lock_guard cLock(m_cDevice.m_cMutex);
            return !m_cDevice.m_bLoadingSettings;
        }));
    // The alert comes through the main thread's queue, after the read has ended.
    std::vector<std::string> vecAlerts;
    EXPECT_TRUE(bEventually(
        [&]
        {
            vecAlerts = m_cServices.cWindow().vecTakeAlertTexts();
            return !vecAlerts.empty();
        }));
    EXPECT_EQ(vecAlerts, std::vector<std::string>{CDevice::strIncompleteLoadText(m_cDevice.m_strName.strGetString())});
}

TEST_F(CDeviceConnectionTest, AMessageSentBackToTheQueueWhileItLeavesGoesAgainOnlyAfterItsInterval)
{
    // The device is the unit's own. A record naming another unit waits at the socket when the connection starts, so
    // it is taken in while the first message is still on its way; the device asks who answers with that very
    // request, which must not leave again before its interval.
    const Bytes achInfo = m_pcUnit->achDeviceInfoPayload();
    std::copy_n(achInfo.begin() + CDevice::DEVICE_INFO_MAC_OFFSET, m_cDevice.m_cMACAddress.size(),
                m_cDevice.m_cMACAddress.begin());
    Bytes achOther = achInfo;
    achOther[CDevice::DEVICE_INFO_MAC_OFFSET + 5] ^= 0x01;
    CCommsMessage cRequest;
    cRequest.vBuildDeviceInfoRequest();
    const Bytes achRequest(cRequest.m_pchBuffer.get(), cRequest.m_pchBuffer.get() + cRequest.m_ulSize);

    // The communications thread waits until the record is there.
    std::promise<void> cRecordThere;
    boost::asio::post(m_cCore.cGetIOContext(), [cWait = cRecordThere.get_future().share()] { cWait.wait(); });
    m_cDevice.vGoOnline(m_cCore.cGetIOContext(), 0);
    std::vector<std::unique_ptr<CCommsMessage>> cMessages;
    cMessages.push_back(std::make_unique<CCommsMessage>(cRequest));
    vQueue(std::move(cMessages));
    m_pcUnit->vSend(cApplicationEndpoint(), cWire(DEVICE_LEVEL_CHANNEL, 0, GET_DEVICE_INFO, achOther));
    ASSERT_TRUE(bEventually([this] { return m_cDevice.m_pcSocket->available() > 0; }));
    const auto tReleased = std::chrono::steady_clock::now();
    cRecordThere.set_value();

    ASSERT_TRUE(bEventually([&] { return ulCountReceived(achRequest) == 2 && bIdle() && m_cDevice.m_bOnline; }));
    const std::vector<CSimDatagram> cDatagrams = cConnectionDatagrams();
    ASSERT_EQ(cDatagrams.size(), 2u);
    // Counted from the release, which the first send cannot precede: the unit may take that one in late.
    EXPECT_GE(cDatagrams[1].m_tReceived - tReleased, 30ms);
}
