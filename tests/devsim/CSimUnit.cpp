/*
 * Runs a simulated unit's UDP sockets on a shared network thread. A datagram goes from vReceive
 * through vOnReceive, which logs it and applies an incoming fault, to vHandleDatagram and cAnswer;
 * the answer leaves through vSendFrom, which applies an outgoing fault, and vTransmit. Other
 * threads post their sends to the network thread, and m_cMutex guards the settings, handlers,
 * fault plan and log they share with it. Each queued piece of work is counted between
 * vBeginOperation and vEndOperation, which lets vStop wait until none that refers to this object
 * is left.
 */
#include "devsim/CSimUnit.h"

#include "devsim/CSimIOThread.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <string>

using boost::asio::ip::udp;

// The seed is read from m_cConfig because cConfig has been moved from by then; m_cConfig must
// therefore be declared before m_cFaults.
CSimUnit::CSimUnit(CSimIOThread& cThread, CSimUnitConfig cConfig)
    : m_cThread(cThread), m_cConfig(std::move(cConfig)), m_cDeviceSocket(cThread.cContext()),
      m_cDiscoverySocket(cThread.cContext()), m_cAnyDiscoverySocket(cThread.cContext()), m_cFaults(m_cConfig.m_ulSeed)
{
}

// Pending handlers hold a pointer to this object, so they have to finish before its members go.
CSimUnit::~CSimUnit()
{
    vStop();
}

bool CSimUnit::bStart(std::string& strError)
{
    // Shared and not on the stack, because bRun can give up waiting while the work is still
    // queued; the lambda then writes to these after bStart has returned.
    auto pcError = std::make_shared<std::string>();
    auto pbOpened = std::make_shared<bool>(false);
    vBeginOperation();
    const bool bDone = m_cThread.bRun(
        [this, pcError, pbOpened]
        {
            *pbOpened = bOpenSockets(*pcError);
            vEndOperation();
        });
    if (!bDone)
    {
        strError = "the network thread did not answer";
        return false;
    }
    strError = *pcError;
    return *pbOpened;
}

// Closes the sockets on the network thread, then waits for the aborted receives, cancelled timers
// and unfinished sends to run their handlers.
void CSimUnit::vStop()
{
    // On the network thread itself a wait would block the very handlers it waits for, so the
    // sockets are closed and the call returns at once.
    if (m_cThread.bIsCurrentThread())
    {
        vCloseSockets();
        return;
    }
    vBeginOperation();
    m_cThread.bRun(
        [this]
        {
            vCloseSockets();
            vEndOperation();
        });
    std::unique_lock<std::mutex> cLock(m_cOperationMutex);
    // Only a hung thread takes that long.
    m_cOperationsDone.wait_for(cLock, std::chrono::seconds(60), [this] { return m_ulOperations == 0; });
}

void CSimUnit::vSetDeviceInfo(std::vector<uint8_t> achDeviceInfo)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cConfig.m_achDeviceInfo = std::move(achDeviceInfo);
}

// Writes the patch whole or not at all: one that would run past the end of the record is ignored,
// and the record keeps its size. It changes the configured record, so while a separate connection
// record is set, the device port goes on answering with that one.
void CSimUnit::vPatchDeviceInfo(uint32_t ulOffset, const std::vector<uint8_t>& achBytes)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    std::vector<uint8_t>& achInfo = m_cConfig.m_achDeviceInfo;
    if (ulOffset + achBytes.size() <= achInfo.size())
        std::copy(achBytes.begin(), achBytes.end(), achInfo.begin() + ulOffset);
}

// The offset counts within the raw device information. The addresses are made in vAnswerDiscovery,
// one per answer.
void CSimUnit::vTakeNewMACEachDiscovery(uint32_t ulMACOffset)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_oNewMACOffset = ulMACOffset;
}

std::vector<uint8_t> CSimUnit::achDeviceInfoPayload() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return achInfoPayload(m_cConfig.m_achDeviceInfo);
}

// Puts the type code and a zero word before the record, so raw offset 76 becomes payload byte 84.
// It takes no lock, since achDeviceInfoPayload and cAnswer call it with m_cMutex held and locking
// again would deadlock.
std::vector<uint8_t> CSimUnit::achInfoPayload(const std::vector<uint8_t>& achDeviceInfo) const
{
    std::vector<uint8_t> achPayload;
    CSimRecord::vAppendWord(achPayload, m_cConfig.m_ulTypeCode);
    CSimRecord::vAppendWord(achPayload, 0);
    achPayload.insert(achPayload.end(), achDeviceInfo.begin(), achDeviceInfo.end());
    return achPayload;
}

// A record set here answers GET_DEVICE_INFO on the device port in place of the configured one,
// while discovery goes on using the configured one. An empty vector ends the difference.
void CSimUnit::vSetConnectionDeviceInfo(std::vector<uint8_t> achDeviceInfo)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_achConnectionDeviceInfo = std::move(achDeviceInfo);
}

// Replaces the handler of a message ID; an empty function removes it and brings back the built-in
// answer of cAnswer.
void CSimUnit::vSetHandler(uint32_t ulMessageID, FSimHandler fnHandler)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    if (fnHandler)
        m_cHandlers[ulMessageID] = std::move(fnHandler);
    else
        m_cHandlers.erase(ulMessageID);
}

// Returns a copy, or an empty function when none is set, so a caller can wrap the present handler
// and put it back later.
CSimUnit::FSimHandler CSimUnit::fnHandler(uint32_t ulMessageID) const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    const auto it = m_cHandlers.find(ulMessageID);
    return it != m_cHandlers.end() ? it->second : FSimHandler();
}

void CSimUnit::vSetChannelHandler(FSimHandler fnHandler)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_fnChannelHandler = std::move(fnHandler);
}

void CSimUnit::vInjectFault(const CSimFaultRule& cRule)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cFaults.vAdd(cRule);
}

void CSimUnit::vClearFaults()
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cFaults.vClear();
}

// A silent unit keeps its sockets open and still logs what arrives, but handles nothing and sends
// nothing.
void CSimUnit::vSetSilent(bool bSilent)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_bSilent = bSilent;
}

// May be called from any thread: the sending is posted to the network thread. Bytes queued for a
// unit that isn't running by then are dropped without notice.
void CSimUnit::vSend(const udp::endpoint& cTo, std::vector<uint8_t> achBytes)
{
    vBeginOperation();
    boost::asio::post(m_cThread.cContext(),
                      [this, cTo, achBytes = std::move(achBytes)]() mutable
                      {
                          if (m_bRunning)
                              vSendFrom(m_cDeviceSocket, cTo, std::move(achBytes));
                          vEndOperation();
                      });
}

// Plays many different units answering from one socket, a record every ulIntervalMs. The count
// starts again at 0 before the first record is queued.
void CSimUnit::vSendOtherUnitsBurst(const udp::endpoint& cTo, uint32_t ulCount, uint32_t ulIntervalMs)
{
    m_ulBurstRecordsSent = 0;
    vBeginOperation();
    boost::asio::post(m_cThread.cContext(),
                      [this, cTo, ulCount, ulIntervalMs]
                      {
                          vSendBurstRecord(cTo, 1, ulCount, ulIntervalMs);
                          vEndOperation();
                      });
}

// Sends one record and schedules the next, so the burst ends by itself after ulCount records or
// when the unit stops. A count of 0 sends nothing.
void CSimUnit::vSendBurstRecord(const udp::endpoint& cTo, uint32_t ulRecord, uint32_t ulCount, uint32_t ulIntervalMs)
{
    constexpr size_t MAC_OFFSET = 52;
    if (!m_bRunning || ulRecord > ulCount)
        return;
    std::vector<uint8_t> achInfo;
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        // Works on a copy, so the unit's own name and address aren't changed.
        achInfo = m_cConfig.m_achDeviceInfo;
    }
    const std::string strName = "Burst " + std::to_string(ulRecord);
    // A record too short to hold the six address bytes at 52 goes out unaltered.
    if (achInfo.size() >= MAC_OFFSET + 6 && strName.size() < MAC_OFFSET)
    {
        std::fill(achInfo.begin(), achInfo.begin() + MAC_OFFSET, 0);
        std::copy(strName.begin(), strName.end(), achInfo.begin());
        achInfo[MAC_OFFSET] = 0x02;
        achInfo[MAC_OFFSET + 1] = 0x00;
        // The record number is split over the last two bytes to make the addresses differ: record
        // 300 gives 0xB1 and 0x2C. Bytes 2 and 3 stay those of the unit.
        achInfo[MAC_OFFSET + 4] = static_cast<uint8_t>(0xB0 + ulRecord / 256);
        achInfo[MAC_OFFSET + 5] = static_cast<uint8_t>(ulRecord % 256);
    }
    // Counted before it leaves, so that whoever has received it sees it counted.
    ++m_ulBurstRecordsSent;
    vSendFrom(m_cDeviceSocket, cTo,
              CSimRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_GET_DEVICE_INFO, achInfoPayload(achInfo)}.achBytes());
    if (ulRecord < ulCount)
        vAfter(ulIntervalMs, [this, cTo, ulRecord, ulCount, ulIntervalMs]
               { vSendBurstRecord(cTo, ulRecord + 1, ulCount, ulIntervalMs); });
}

std::vector<CSimDatagram> CSimUnit::cReceived() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_cReceived;
}

void CSimUnit::vClearReceived()
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cReceived.clear();
}

// Waits for the total in the log since it was last cleared, not for that many new datagrams.
// Dropped ones and those that reached a silent unit count too. Call it from a thread other than
// the network thread, which has to fill the log meanwhile.
bool CSimUnit::bWaitForReceived(size_t ulCount, std::chrono::milliseconds cTimeout) const
{
    std::unique_lock<std::mutex> cLock(m_cMutex);
    return m_cReceivedChanged.wait_for(cLock, cTimeout, [&] { return m_cReceived.size() >= ulCount; });
}

// Opens all the sockets or none. Starting a running unit again succeeds and changes nothing.
bool CSimUnit::bOpenSockets(std::string& strError)
{
    if (m_bRunning)
        return true;
    boost::system::error_code cError;
    const boost::asio::ip::address_v4 cAddress = boost::asio::ip::make_address_v4(m_cConfig.m_strAddress, cError);
    if (cError)
    {
        strError = "not an IPv4 address: " + m_cConfig.m_strAddress;
        return false;
    }
    bool bOpened = bOpenSocket(m_cDeviceSocket, udp::endpoint(cAddress, SIM_DEVICE_PORT), strError) &&
                   bOpenSocket(m_cDiscoverySocket, udp::endpoint(cAddress, SIM_DISCOVERY_PORT), strError);
    // This socket shares the discovery port with the one above, bound to any address instead of
    // the unit's own.
    if (bOpened && m_cConfig.m_bDiscoveryOnAnyAddress)
        bOpened = bOpenSocket(m_cAnyDiscoverySocket,
                              udp::endpoint(boost::asio::ip::address_v4::any(), SIM_DISCOVERY_PORT), strError);
    if (!bOpened)
    {
        vCloseSockets();
        return false;
    }
    // Set before the first receive, since vOnReceive drops its datagram and doesn't listen again
    // while this is false.
    m_bRunning = true;
    vReceive(m_cDeviceSocket);
    vReceive(m_cDiscoverySocket);
    if (m_cAnyDiscoverySocket.m_cSocket.is_open())
        vReceive(m_cAnyDiscoverySocket);
    return true;
}

// Each step runs only if the one before it succeeded, so cError holds the first failure. A socket
// that opened but didn't bind is left open for the caller to close.
bool CSimUnit::bOpenSocket(CSocket& cSocket, const udp::endpoint& cLocal, std::string& strError)
{
    boost::system::error_code cError;
    cSocket.m_cSocket.open(udp::v4(), cError);
    // Must come before bind to have effect; it allows several sockets on the same port, as with
    // the two discovery sockets.
    if (!cError)
        cSocket.m_cSocket.set_option(udp::socket::reuse_address(true), cError);
    if (!cError)
        cSocket.m_cSocket.bind(cLocal, cError);
    if (cError)
    {
        strError = "cannot bind " + cLocal.address().to_string() + ":" + std::to_string(cLocal.port()) + ": " +
                   cError.message();
        return false;
    }
    cSocket.m_cLocal = cLocal;
    return true;
}

void CSimUnit::vCloseSockets()
{
    // Cleared first, so that handlers still to come see a stopped unit and do no more work.
    m_bRunning = false;
    boost::system::error_code cError;
    m_cDeviceSocket.m_cSocket.close(cError);
    m_cDiscoverySocket.m_cSocket.close(cError);
    m_cAnyDiscoverySocket.m_cSocket.close(cError);
    // Cancelling just queues the timers' handlers, which remove their entries later, so the list
    // doesn't change during this loop.
    for (const auto& pcDelayed : m_cDelayed)
        pcDelayed->m_cTimer.cancel();
}

// One receive at a time per socket, because each socket has a single buffer and sender field that
// the next receive overwrites.
void CSimUnit::vReceive(CSocket& cSocket)
{
    vBeginOperation();
    cSocket.m_cSocket.async_receive_from(boost::asio::buffer(cSocket.m_achBuffer), cSocket.m_cSender,
                                         [this, &cSocket](const boost::system::error_code& cError, size_t ulBytes)
                                         {
                                             vOnReceive(cSocket, cError, ulBytes);
                                             vEndOperation();
                                         });
}

// An aborted receive means the socket was closed, so listening ends there. After another error,
// such as the connection reset that Windows reports when an earlier send found no listener, the
// unit goes on listening.
void CSimUnit::vOnReceive(CSocket& cSocket, const boost::system::error_code& cError, size_t ulBytes)
{
    if (!m_bRunning || cError == boost::asio::error::operation_aborted)
        return;
    if (!cError)
    {
        // Bytes and sender are copied out, as a delayed datagram is handled after the socket's
        // buffer has been used again.
        std::vector<uint8_t> achBytes(cSocket.m_achBuffer.begin(), cSocket.m_achBuffer.begin() + ulBytes);
        const udp::endpoint cSender = cSocket.m_cSender;
        const bool bDiscovery = &cSocket != &m_cDeviceSocket;
        CSimFaultDecision cFault;
        bool bSilent = false;
        {
            std::lock_guard<std::mutex> cLock(m_cMutex);
            bSilent = m_bSilent;
            // While the unit is silent the fault plan isn't asked, and the datagram is logged with
            // the default decision.
            if (!bSilent)
                cFault = m_cFaults.cDecide(ESimDirection::Incoming, achBytes.size());
            // Logged before the fault takes effect: the log has the bytes as they arrived, dropped
            // datagrams included, with the fault beside them.
            m_cReceived.push_back(
                {achBytes, cSender, cSocket.m_cLocal, std::chrono::steady_clock::now(), cFault.m_eFault});
        }
        m_cReceivedChanged.notify_all();
        if (!bSilent)
        {
            switch (cFault.m_eFault)
            {
            case ESimFault::Drop:
                break;
            case ESimFault::Delay:
                vAfter(cFault.m_ulDelayMs,
                       [this, bDiscovery, cSender, achBytes] { vHandleDatagram(bDiscovery, cSender, achBytes); });
                break;
            case ESimFault::Duplicate:
                // Handled twice in full, so an edit is applied twice and two answers go out.
                vHandleDatagram(bDiscovery, cSender, achBytes);
                vHandleDatagram(bDiscovery, cSender, achBytes);
                break;
            case ESimFault::Corrupt:
                CSimFaultPlan::vCorrupt(achBytes, cFault.m_ulCorruptOffset);
                vHandleDatagram(bDiscovery, cSender, achBytes);
                break;
            case ESimFault::None:
                vHandleDatagram(bDiscovery, cSender, achBytes);
                break;
            }
        }
    }
    // Asked again because a handler may have stopped the unit meanwhile. The new receive is
    // counted before the caller's vEndOperation, so the count can't touch 0 between the two.
    if (m_bRunning)
        vReceive(cSocket);
}

// On a discovery port only the first record counts. On the device port every record is answered in
// turn with a datagram of its own, which holds all the records its handler returned; a handler
// that returns none sends nothing.
void CSimUnit::vHandleDatagram(bool bDiscovery, const udp::endpoint& cSender, const std::vector<uint8_t>& achBytes)
{
    const std::vector<CSimRecord> cRecords = CSimRecord::cParseRecords(achBytes.data(), achBytes.size());
    if (bDiscovery)
    {
        // Only a discovery request is answered here.
        if (!cRecords.empty() && cRecords.front().m_lChannel == SIM_DEVICE_CHANNEL &&
            cRecords.front().m_ulMessageID == SIM_MSG_GET_DEVICE_INFO)
        {
            const uint32_t ulBlock = cRecords.front().m_ulBlock;
            // A relay takes the request over completely: the unit then sends no answer of its own
            // and applies no delay.
            if (m_fnDiscoveryRelay)
                m_fnDiscoveryRelay(cSender, ulBlock);
            else if (m_cConfig.m_ulDiscoveryAnswerDelayMs != 0)
                vAfter(m_cConfig.m_ulDiscoveryAnswerDelayMs,
                       [this, cSender, ulBlock] { vAnswerDiscovery(cSender, ulBlock); });
            else
                vAnswerDiscovery(cSender, ulBlock);
        }
        return;
    }
    for (const CSimRecord& cRequest : cRecords)
    {
        // An edit of a channel whose values are being kept is acknowledged without reaching its
        // handler, so the application believes it was taken while the value stays.
        const bool bKept = bKeptEdit(cRequest);
        std::vector<uint8_t> achAnswer;
        for (const CSimRecord& cRecord :
             bKept ? std::vector<CSimRecord>{CSimRecord::cAckFor(cRequest)} : cAnswer(cRequest))
            cRecord.vAppendTo(achAnswer);
        if (!achAnswer.empty())
            vSendFrom(m_cDeviceSocket, cSender, std::move(achAnswer));
        bool bAtOnce = false;
        {
            // The flag is read under the lock, which must be released before vSendOwnReport takes
            // it again.
            std::lock_guard<std::mutex> cLock(m_cMutex);
            bAtOnce = bKept && m_oKept && m_oKept->bAtOnce;
        }
        if (bAtOnce)
            vSendOwnReport();
    }
}

// A record with SIM_ALL_BLOCKS as its block or message ID asks for values, so it still goes to the
// handler; other records on the kept channel are edits.
bool CSimUnit::bKeptEdit(const CSimRecord& cRequest) const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    const bool bRequest = cRequest.m_ulBlock == SIM_ALL_BLOCKS || cRequest.m_ulMessageID == SIM_ALL_BLOCKS;
    return m_oKept && cRequest.m_lChannel == m_oKept->lChannel && !bRequest;
}

// From here on edits of lChannel are refused in effect, and the answer to cAsk is sent to cTo as
// the unit's report: after each such edit with bAtOnce, and at once and then every ulEveryMs if
// that isn't 0.
void CSimUnit::vKeepOwnValues(int32_t lChannel, CSimRecord cAsk, const udp::endpoint& cTo, bool bAtOnce,
                              uint32_t ulEveryMs)
{
    uint32_t ulGeneration = 0;
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        m_oKept = CKeptValues{lChannel, std::move(cAsk), cTo, bAtOnce, ulEveryMs};
        // A new number ends the periodic reports of an earlier call: a chain started under 1 finds
        // 2 here at its next turn and stops.
        ulGeneration = ++m_ulKeptGeneration;
        m_ulOwnReportsSent = 0;
    }
    if (ulEveryMs == 0)
        return;
    vBeginOperation();
    boost::asio::post(m_cThread.cContext(),
                      [this, ulGeneration]
                      {
                          vSendOwnReport(ulGeneration);
                          vEndOperation();
                      });
}

// The number is raised as well, so a report timer still running ends instead of joining a later
// vKeepOwnValues.
void CSimUnit::vTakeEditsAgain()
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_oKept.reset();
    ++m_ulKeptGeneration;
}

// With a generation this is one turn of the periodic chain, which schedules the next; without one
// it is a single report after an edit.
void CSimUnit::vSendOwnReport(std::optional<uint32_t> ulGeneration)
{
    std::optional<CKeptValues> oKept;
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        if (ulGeneration && *ulGeneration != m_ulKeptGeneration)
            return;
        // Copied so that the lock is free again when cAnswer takes it.
        oKept = m_oKept;
    }
    if (!m_bRunning || !oKept)
        return;
    std::vector<uint8_t> achReport;
    // Asks through the same path as a real request, so the report has the values the handler holds
    // at this moment.
    for (const CSimRecord& cRecord : cAnswer(oKept->cAsk))
        cRecord.vAppendTo(achReport);
    if (!achReport.empty())
    {
        // Counted before sending, so a report that a fault drops is included.
        ++m_ulOwnReportsSent;
        vSendFrom(m_cDeviceSocket, oKept->cTo, std::move(achReport));
    }
    if (ulGeneration)
        vAfter(oKept->ulEveryMs, [this, ulGeneration] { vSendOwnReport(ulGeneration); });
}

// May run late through vAfter. The record is changed in its own scope, because
// achDeviceInfoPayload below locks m_cMutex again.
void CSimUnit::vAnswerDiscovery(const udp::endpoint& cSender, uint32_t ulBlock)
{
    if (!m_bRunning)
        return;
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        std::vector<uint8_t>& achInfo = m_cConfig.m_achDeviceInfo;
        if (m_oNewMACOffset && *m_oNewMACOffset + 6 <= achInfo.size())
        {
            const uint32_t ulNew = ++m_ulNewMACs;
            // 0x02 marks a locally administered address. The counter fills the last two bytes:
            // answer 1 gives 0xC0 and 0x01, answer 256 gives 0xC1 and 0x00. The new address is
            // written into the configured record and stays there.
            achInfo[*m_oNewMACOffset] = 0x02;
            achInfo[*m_oNewMACOffset + 1] = 0x00;
            achInfo[*m_oNewMACOffset + 4] = static_cast<uint8_t>(0xC0 + ulNew / 256);
            achInfo[*m_oNewMACOffset + 5] = static_cast<uint8_t>(ulNew % 256);
        }
    }
    const CSimRecord cAnswer{SIM_DEVICE_CHANNEL, ulBlock, SIM_MSG_GET_DEVICE_INFO, achDeviceInfoPayload()};
    vSendFrom(m_cConfig.m_bAnswerDiscoveryFromDevicePort ? m_cDeviceSocket : m_cDiscoverySocket, cSender,
              cAnswer.achBytes());
}

// Picks the channel handler for any channel but the device channel, otherwise the handler of the
// message ID. Without one, a device-information request gets the record and anything else an
// acknowledgement.
std::vector<CSimRecord> CSimUnit::cAnswer(const CSimRecord& cRequest)
{
    FSimHandler fnHandler;
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        if (cRequest.m_lChannel != SIM_DEVICE_CHANNEL)
            fnHandler = m_fnChannelHandler;
        else if (const auto it = m_cHandlers.find(cRequest.m_ulMessageID); it != m_cHandlers.end())
            fnHandler = it->second;
    }
    // Called on a copy with the lock released, because handlers call back into the unit, for
    // instance to patch the device information, which locks m_cMutex.
    if (fnHandler)
        return fnHandler(cRequest);
    if (cRequest.m_lChannel == SIM_DEVICE_CHANNEL && cRequest.m_ulMessageID == SIM_MSG_GET_DEVICE_INFO)
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        const std::vector<uint8_t>& achInfo =
            m_achConnectionDeviceInfo.empty() ? m_cConfig.m_achDeviceInfo : m_achConnectionDeviceInfo;
        return {CSimRecord{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_GET_DEVICE_INFO, achInfoPayload(achInfo)}};
    }
    return {CSimRecord::cAckFor(cRequest)};
}

// Decides the fate of an outgoing datagram once. The delayed and duplicated ones go straight to
// vTransmit, so no second fault is drawn for them.
void CSimUnit::vSendFrom(CSocket& cSocket, const udp::endpoint& cTo, std::vector<uint8_t> achBytes)
{
    CSimFaultDecision cFault;
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        if (m_bSilent)
            return;
        cFault = m_cFaults.cDecide(ESimDirection::Outgoing, achBytes.size());
    }
    switch (cFault.m_eFault)
    {
    case ESimFault::Drop:
        break;
    case ESimFault::Delay:
        vAfter(cFault.m_ulDelayMs,
               [this, &cSocket, cTo, achBytes]() mutable { vTransmit(cSocket, cTo, std::move(achBytes)); });
        break;
    case ESimFault::Duplicate:
        vTransmit(cSocket, cTo, achBytes);
        vTransmit(cSocket, cTo, std::move(achBytes));
        break;
    case ESimFault::Corrupt:
        CSimFaultPlan::vCorrupt(achBytes, cFault.m_ulCorruptOffset);
        vTransmit(cSocket, cTo, std::move(achBytes));
        break;
    case ESimFault::None:
        vTransmit(cSocket, cTo, std::move(achBytes));
        break;
    }
}

// Checks again for a stopped or silent unit, since a delayed datagram can get here long after
// vSendFrom let it pass. m_cMutex must be free, as bSilent takes it.
void CSimUnit::vTransmit(CSocket& cSocket, const udp::endpoint& cTo, std::vector<uint8_t> achBytes)
{
    if (!m_bRunning || !cSocket.m_cSocket.is_open() || bSilent())
        return;
    // The send finishes after this function returns; the handler's share of the pointer keeps the
    // bytes alive until then. A failed send is ignored.
    auto pachBytes = std::make_shared<std::vector<uint8_t>>(std::move(achBytes));
    vBeginOperation();
    cSocket.m_cSocket.async_send_to(boost::asio::buffer(*pachBytes), cTo,
                                    [this, pachBytes](const boost::system::error_code&, size_t) { vEndOperation(); });
}

// Runs fnWork on the network thread after the delay. The entry in m_cDelayed lets a close or
// ulReleaseDelayed reach the timer, and the handler's own pointer keeps the timer alive after the
// entry is gone.
void CSimUnit::vAfter(uint32_t ulMilliseconds, std::function<void()> fnWork)
{
    auto pcDelayed = std::make_shared<CDelayed>(m_cThread.cContext(), std::chrono::milliseconds(ulMilliseconds));
    const auto itDelayed = m_cDelayed.insert(m_cDelayed.end(), pcDelayed);
    vBeginOperation();
    pcDelayed->m_cTimer.async_wait(
        [this, pcDelayed, itDelayed, fnWork = std::move(fnWork)](const boost::system::error_code& cError)
        {
            // The iterator was taken when the entry was added, so the container must keep
            // iterators valid while other entries come and go.
            m_cDelayed.erase(itDelayed);
            // A cancelled timer also ends here, with an error: the work runs if ulReleaseDelayed
            // cancelled it and is dropped if the sockets were closed.
            if ((!cError || pcDelayed->m_bReleased) && m_bRunning)
                fnWork();
            vEndOperation();
        });
}

// Lets everything that waits in vAfter go at once: delayed datagrams, but also late discovery
// answers and the next burst record or periodic report. Returns how many were waiting; their work
// runs afterwards, so it may not be done yet on return.
size_t CSimUnit::ulReleaseDelayed()
{
    auto pulHeld = std::make_shared<size_t>(0);
    m_cThread.bRun(
        [this, pulHeld]
        {
            *pulHeld = m_cDelayed.size();
            for (const auto& pcDelayed : m_cDelayed)
            {
                // Set before the cancel, as it is what tells the timer's handler that this isn't a
                // close.
                pcDelayed->m_bReleased = true;
                pcDelayed->m_cTimer.cancel();
            }
        });
    return *pulHeld;
}

bool CSimUnit::bSilent() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_bSilent;
}

// Call this before handing work to the network thread, not inside it, or vStop could find a count
// of 0 with work still queued.
void CSimUnit::vBeginOperation()
{
    std::lock_guard<std::mutex> cLock(m_cOperationMutex);
    ++m_ulOperations;
}

// Must be the last thing a handler does with this object, since at 0 a waiting vStop returns and
// the object may be destroyed.
void CSimUnit::vEndOperation()
{
    std::lock_guard<std::mutex> cLock(m_cOperationMutex);
    if (--m_ulOperations == 0)
        m_cOperationsDone.notify_all();
}

// Sends to whoever last wrote to the device port, found by searching the log from its end, so it
// fails if nothing came there since the log was cleared. Success means the item was queued, not
// that it arrived.
bool CSimUnit::bSendWallPanelItem(const std::vector<uint8_t>& achItem)
{
    const std::vector<CSimDatagram> cDatagrams = cReceived();
    const auto itLast =
        std::find_if(cDatagrams.rbegin(), cDatagrams.rend(),
                     [](const CSimDatagram& cDatagram) { return cDatagram.m_cLocal.port() == SIM_DEVICE_PORT; });
    if (itLast == cDatagrams.rend())
        return false;
    // Four zero bytes go before the item, so an item of 5 bytes makes a payload of 9.
    std::vector<uint8_t> achPayload(4 + achItem.size(), 0);
    std::copy(achItem.begin(), achItem.end(), achPayload.begin() + 4);
    CSimRecord cItem{SIM_DEVICE_CHANNEL, 0, SIM_MSG_CONTROL_PANEL_ITEM, std::move(achPayload)};
    vSend(itLast->m_cSender, cItem.achBytes());
    return true;
}
