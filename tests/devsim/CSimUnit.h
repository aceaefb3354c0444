#pragma once

#include "devsim/CSimFaultPlan.h"
#include "devsim/CSimRecord.h"
#include "support/TestWaits.h"

#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CSimIOThread;

struct CSimUnitConfig
{
    std::string m_strAddress; // the unit's own IPv4 address
    // Also listen for discovery on 0.0.0.0:7076 (where broadcasts arrive); answers still leave from the unit's
    // own address.
    bool m_bDiscoveryOnAnyAddress = false;
    // Answer discovery from the connection socket (port 7077) instead of the discovery port: the answer then
    // reaches a socket of the application that is connected to the unit's address.
    bool m_bAnswerDiscoveryFromDevicePort = false;
    // Answer discovery this long after the request arrives, as a busy unit may.
    uint32_t m_ulDiscoveryAnswerDelayMs = 0;
    uint32_t m_ulTypeCode = 0;
    std::vector<uint8_t> m_achDeviceInfo; // the family's device-information record, e.g. CSimRavDeviceInfo
    uint32_t m_ulSeed = 1;                // random source of the fault rules
};

// One datagram as it arrived, before any injected fault changed it.
struct CSimDatagram
{
    std::vector<uint8_t> m_achBytes;
    boost::asio::ip::udp::endpoint m_cSender;
    boost::asio::ip::udp::endpoint m_cLocal; // the endpoint of the socket it arrived on
    std::chrono::steady_clock::time_point m_tReceived;
    ESimFault m_eFault = ESimFault::None; // incoming fault injected on it
};

// A simulated unit: its connection socket on its own address, port 7077, and its discovery listener on port 7076.
// It answers a discovery request with its type code and device information, answers a device-level
// GET_DEVICE_INFO on the connection the same way, and acknowledges every other record unless a handler for it is
// set. It records every datagram it receives. All network work runs on the given thread, which must outlive the
// unit; every public call may be made from any thread, but a handler must not destroy the unit.
class CSimUnit
{
public:
    // Turns one request record into the records of one answer datagram; no records, no answer. Runs on the
    // network thread without the unit's lock, so it may call the unit.
    using FSimHandler = std::function<std::vector<CSimRecord>(const CSimRecord& cRequest)>;

    CSimUnit(CSimIOThread& cThread, CSimUnitConfig cConfig);
    ~CSimUnit();
    CSimUnit(const CSimUnit&) = delete;
    CSimUnit& operator=(const CSimUnit&) = delete;

    // Binds the sockets (address reuse, never port reuse) and starts receiving; false with the reason when a
    // socket cannot be opened or bound, in which case nothing stays open.
    bool bStart(std::string& strError);
    // Closes the sockets, drops pending delayed datagrams and waits until no network operation refers to the unit.
    void vStop();
    bool bIsRunning() const { return m_bRunning; }

    const std::string& strAddress() const { return m_cConfig.m_strAddress; }
    uint32_t ulTypeCode() const { return m_cConfig.m_ulTypeCode; }

    void vSetDeviceInfo(std::vector<uint8_t> achDeviceInfo);
    // The payload of a device-information answer: type code, a zero word, the device-information record.
    std::vector<uint8_t> achDeviceInfoPayload() const;
    // Another unit shares the address and answers on the connection: its device-information record answers
    // GET_DEVICE_INFO there, while discovery reaches this unit only and gets its own. Empty: this unit answers both.
    void vSetConnectionDeviceInfo(std::vector<uint8_t> achDeviceInfo);
    // Writes bytes into the device-information record at the offset; nothing beyond its end.
    void vPatchDeviceInfo(uint32_t ulOffset, const std::vector<uint8_t>& achBytes);

    // A host that answers each discovery request as a unit never seen before: before answer n (from 1) the MAC
    // address at that offset of its record becomes 02:00:X:Y:C0+n/256:n%256 (X and Y those of the MAC it had), and
    // the connection answers with the latest.
    void vTakeNewMACEachDiscovery(uint32_t ulMACOffset);

    // Handler of a device-level record id; an empty function restores the default answer.
    void vSetHandler(uint32_t ulMessageID, FSimHandler fnHandler);
    // The handler set for the id, empty when none is, so that a test may wrap it.
    FSimHandler fnHandler(uint32_t ulMessageID) const;
    // Handler of every record on a channel other than the device-level one; empty restores acknowledging them.
    void vSetChannelHandler(FSimHandler fnHandler);
    // The records the unit answers the request with, unsent (a report the unit sends of its own accord reads the
    // same). Runs the handler on the caller's thread.
    std::vector<CSimRecord> cAnswerTo(const CSimRecord& cRequest) { return cAnswer(cRequest); }

    // Hands each discovery request that reaches this unit to fnRelay instead of answering it: a fleet standing in
    // for a broadcast passes it to every unit. Set before bStart; runs on the network thread.
    using FSimDiscoveryRelay = std::function<void(const boost::asio::ip::udp::endpoint& cSender, uint32_t ulBlock)>;
    void vSetDiscoveryRelay(FSimDiscoveryRelay fnRelay) { m_fnDiscoveryRelay = std::move(fnRelay); }
    // Answers a discovery request of that block from the sender, from the unit's own address. Network thread only;
    // a stopped unit answers nothing.
    void vAnswerDiscovery(const boost::asio::ip::udp::endpoint& cSender, uint32_t ulBlock);

    void vInjectFault(const CSimFaultRule& cRule);
    void vClearFaults();
    // A silent unit keeps its sockets open and records what arrives, but sends nothing; the fault rules wait.
    void vSetSilent(bool bSilent);
    // Lets every datagram a delay fault holds back go now, as when its time comes (a silent unit still sends none of
    // them); how many were held. A test orders a delayed datagram against silence this way, not against the clock.
    size_t ulReleaseDelayed();

    // Sends a datagram from the connection socket, through the outgoing faults.
    void vSend(const boost::asio::ip::udp::endpoint& cTo, std::vector<uint8_t> achBytes);
    // Sends ulCount device-information records of other units from the connection socket, one datagram every
    // ulIntervalMs. Record n (from 1) is this unit's record named "Burst n", with the MAC 02:00:X:Y:B0+n/256:n%256 (X
    // and Y those of the unit's own MAC at its bytes 52 to 57).
    void vSendOtherUnitsBurst(const boost::asio::ip::udp::endpoint& cTo, uint32_t ulCount, uint32_t ulIntervalMs);
    // The records of the last burst that have left so far.
    uint32_t ulBurstRecordsSent() const { return m_ulBurstRecordsSent; }
    // A wall panel's touched control: sends its item (CONTROL_PANEL_ITEM, device level) to where the last datagram
    // came from, a leading zero word, then the item. False when nothing has arrived yet.
    bool bSendWallPanelItem(const std::vector<uint8_t>& achItem);

    // A unit whose firmware keeps its own values on a channel: it acknowledges every edit of the channel and takes
    // none, and reports what cAsk is answered with (the channel's record, as it holds it) to cTo: with bAtOnce at once
    // after every edit of the channel, and every ulEveryMs on its own unless that is 0, until it takes edits again.
    void vKeepOwnValues(int32_t lChannel, CSimRecord cAsk, const boost::asio::ip::udp::endpoint& cTo, bool bAtOnce,
                        uint32_t ulEveryMs);
    void vTakeEditsAgain();
    // One report of the kept channel now, as the periodic one; nothing while the unit takes edits.
    void vReportOwnValues() { vSendOwnReport(); }
    // The reports of its own it has sent since it began keeping its values.
    uint32_t ulOwnReportsSent() const { return m_ulOwnReportsSent; }

    std::vector<CSimDatagram> cReceived() const;
    void vClearReceived();
    // Waits until at least that many datagrams have been recorded; false at the time-out.
    bool bWaitForReceived(size_t ulCount, std::chrono::milliseconds cTimeout = HUNG_TEST_WAIT) const;

private:
    // Room for any datagram the application sends (at most 4096 bytes of payload behind the header).
    static constexpr size_t RECEIVE_SIZE = 16384;

    struct CSocket
    {
        explicit CSocket(boost::asio::io_context& cContext) : m_cSocket(cContext), m_achBuffer(RECEIVE_SIZE) {}
        boost::asio::ip::udp::socket m_cSocket;
        std::vector<uint8_t> m_achBuffer;
        boost::asio::ip::udp::endpoint m_cSender;
        boost::asio::ip::udp::endpoint m_cLocal;
    };

    bool bOpenSockets(std::string& strError);
    static bool bOpenSocket(CSocket& cSocket, const boost::asio::ip::udp::endpoint& cLocal, std::string& strError);
    void vCloseSockets();
    void vReceive(CSocket& cSocket);
    void vOnReceive(CSocket& cSocket, const boost::system::error_code& cError, size_t ulBytes);
    void vHandleDatagram(bool bDiscovery, const boost::asio::ip::udp::endpoint& cSender,
                         const std::vector<uint8_t>& achBytes);
    std::vector<CSimRecord> cAnswer(const CSimRecord& cRequest);
    void vSendFrom(CSocket& cSocket, const boost::asio::ip::udp::endpoint& cTo, std::vector<uint8_t> achBytes);
    void vTransmit(CSocket& cSocket, const boost::asio::ip::udp::endpoint& cTo, std::vector<uint8_t> achBytes);
    void vAfter(uint32_t ulMilliseconds, std::function<void()> fnWork);
    bool bSilent() const;
    // Whether the request is an edit of the channel whose values the unit keeps.
    bool bKeptEdit(const CSimRecord& cRequest) const;
    // The report of the kept channel, when the unit keeps one and, with ulGeneration, still the same way.
    void vSendOwnReport(std::optional<uint32_t> ulGeneration = std::nullopt);
    std::vector<uint8_t> achInfoPayload(const std::vector<uint8_t>& achDeviceInfo) const;
    // Record n of a burst of ulCount, then the next one after the interval. Network thread only.
    void vSendBurstRecord(const boost::asio::ip::udp::endpoint& cTo, uint32_t ulRecord, uint32_t ulCount,
                          uint32_t ulIntervalMs);

    // Every asynchronous operation and posted call that refers to the unit is counted, so vStop can wait for them.
    void vBeginOperation();
    void vEndOperation();

    CSimIOThread& m_cThread;
    CSimUnitConfig m_cConfig;
    std::atomic<bool> m_bRunning = false;

    // Touched only on the network thread.
    CSocket m_cDeviceSocket;
    CSocket m_cDiscoverySocket;
    CSocket m_cAnyDiscoverySocket;
    struct CDelayed
    {
        explicit CDelayed(boost::asio::io_context& cContext, std::chrono::milliseconds cAfter)
            : m_cTimer(cContext, cAfter)
        {
        }
        boost::asio::steady_timer m_cTimer;
        bool m_bReleased = false;
    };
    std::list<std::shared_ptr<CDelayed>> m_cDelayed;
    FSimDiscoveryRelay m_fnDiscoveryRelay;

    mutable std::mutex m_cMutex;
    mutable std::condition_variable m_cReceivedChanged;
    std::vector<uint8_t> m_achConnectionDeviceInfo;
    // Where a new MAC address goes before each discovery answer, and how many were taken.
    std::optional<uint32_t> m_oNewMACOffset;
    uint32_t m_ulNewMACs = 0;
    std::map<uint32_t, FSimHandler> m_cHandlers;
    FSimHandler m_fnChannelHandler;
    CSimFaultPlan m_cFaults;
    bool m_bSilent = false;
    std::vector<CSimDatagram> m_cReceived;
    std::atomic<uint32_t> m_ulBurstRecordsSent = 0;
    struct CKeptValues
    {
        int32_t lChannel;
        CSimRecord cAsk;
        boost::asio::ip::udp::endpoint cTo;
        bool bAtOnce;
        uint32_t ulEveryMs;
    };
    std::optional<CKeptValues> m_oKept;
    // Counts each start and end of keeping, so that a periodic report of an earlier one stops.
    uint32_t m_ulKeptGeneration = 0;
    std::atomic<uint32_t> m_ulOwnReportsSent = 0;

    std::mutex m_cOperationMutex;
    std::condition_variable m_cOperationsDone;
    uint32_t m_ulOperations = 0;
};
