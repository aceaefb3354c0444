// The device's own UDP connection: connect, one outstanding message, acknowledgements, resends, keep-alives and
// the disconnect after silence. Every handler runs on the communications thread with the device mutex held.
#include "devices/CDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CCommsRecordReader.h"
#include "devices/CDeviceSocket.h"
#include "devices/CommsMessageIDs.h"
#include "platform/DiagnosticLog.h"

#include <algorithm>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/format.hpp>
#include <chrono>
#include <cstdio>
#include <vector>

namespace asio = boost::asio;
using boost::asio::ip::udp;

namespace
{
std::chrono::steady_clock::time_point tNow()
{
    return std::chrono::steady_clock::now();
}

// A steady-clock stamp as milliseconds since local midnight, the wall clock read now; 0 for one never set.
long long llMillisecondsSinceMidnight(std::chrono::steady_clock::time_point tTime,
                                      const boost::posix_time::ptime& tWallNow)
{
    if (tTime == std::chrono::steady_clock::time_point{})
        return 0;
    const auto llAgo = std::chrono::duration_cast<std::chrono::microseconds>(tNow() - tTime).count();
    return (tWallNow - boost::posix_time::microseconds(llAgo)).time_of_day().total_milliseconds();
}

// The first payload word of a record that names no audio channel when the unit did not know the UUID asked for.
constexpr uint32_t UUID_NOT_FOUND = 1;

bool bIsInfoRecord(int32_t lChannel, uint32_t ulMessageID)
{
    return lChannel == DEVICE_LEVEL_CHANNEL && ulMessageID == GET_DEVICE_INFO;
}

// Whether two messages are one request: the same bytes.
bool bSameRequest(const CCommsMessage& cOne, const CCommsMessage& cOther)
{
    return cOne.m_ulSize == cOther.m_ulSize && cOne.m_pchBuffer && cOther.m_pchBuffer &&
           std::equal(cOne.m_pchBuffer.get(), cOne.m_pchBuffer.get() + cOne.m_ulSize, cOther.m_pchBuffer.get());
}

// How long the last send of a request is waited for beyond its ticks: an answer held back on a busy network may come
// as late as the stray horizon, and losing the connection would start a read again.
uint32_t ulLastSendWaitMs(uint32_t ulTimeout)
{
    return uint64_t{CDevice::RESEND_TICK} * ulTimeout < CDevice::STRAY_HORIZON_MS ? CDevice::STRAY_HORIZON_MS : 0;
}

// Whether the time was set and lies less than the milliseconds before now.
bool bWithin(std::chrono::steady_clock::time_point tThen, std::chrono::steady_clock::time_point tNow,
             uint32_t ulMilliseconds)
{
    return tThen != std::chrono::steady_clock::time_point{} && tNow - tThen < std::chrono::milliseconds(ulMilliseconds);
}
} // namespace

template <typename... Args> auto CDevice::fnThroughGate(void (CDevice::*pfnHandler)(Args...), const char* pchCancelled)
{
    return [pcGate = m_pcGate, pfnHandler, pchCancelled](const boost::system::error_code& cError, auto... tMore)
    {
        std::lock_guard cGateLock(pcGate->m_cMutex);
        CDevice* pcDevice = pcGate->m_pcDevice;
        if (pcDevice == nullptr)
        {
            if (cError == asio::error::operation_aborted)
                vLogDiagnostic(ELogLevel::Debug, pchCancelled);
            return;
        }
        std::lock_guard cLock(pcDevice->m_cMutex);
        try
        {
            (pcDevice->*pfnHandler)(cError, tMore...);
        }
        catch (const std::exception& cException)
        {
            std::printf("Exception caught : %s\n", cException.what());
        }
    };
}

void CDevice::vGoOnline(asio::io_context& cIOContext, uint32_t ulGoOnlineMode)
{
    std::lock_guard cLock(m_cMutex);
    if (m_bOnline || m_bAskingWhoAnswers)
        return;
    if (!m_cToldOfAnotherUnit)
        std::printf("vGoOnline\n");
    m_bFirmwareUpgradeActive = false;
    vClearMessageQueue();
    // A read cut short by the last disconnect is over; this connection reads afresh, in the usual order.
    m_bLoadingSettings = false;
    m_ulGoOnlineMode = ulGoOnlineMode;
    if (m_strIPAddress.empty())
        return;

    // The last connection closed its gate on the way down; this one gets a fresh one.
    if (m_pcGate->m_pcDevice == nullptr)
        m_pcGate = std::make_shared<CHandlerGate>(this);
    m_pcIOContext = &cIOContext;
    if (!m_pcSocket)
        m_pcSocket = std::make_unique<CDeviceSocket>(cIOContext);
    if (!m_pcTimer)
        m_pcTimer = std::make_unique<CDeviceTimer>(cIOContext);
    if (!m_pcSendTimer)
        m_pcSendTimer = std::make_unique<CDeviceTimer>(cIOContext);
    m_bAskingWhoAnswers = m_cToldOfAnotherUnit.has_value();
    vConnect();
    if (!m_bAskingWhoAnswers)
        vSyncSettingsOnConnect(m_ulGoOnlineMode);
}

void CDevice::vGoOffline()
{
    {
        // The gate first: a handler that is running holds it, and this waits for the handler to end.
        std::lock_guard cGateLock(m_pcGate->m_cMutex);
        std::lock_guard cLock(m_cMutex);
        m_bOnline = false;
        m_bLoadingSettings = false;
        vStopConnection();
        m_pcOutstandingMessage.reset();
        m_cAnotherUnit.reset();
        m_cAnsweredByAnother.reset();
        // Online again, the device starts afresh.
        m_cToldOfAnotherUnit.reset();
        m_bAskingWhoAnswers = false;
        m_bOwnUnitAnsweredAsk = false;
        m_bAnotherUnitDiscovered = false;
        vForgetLosses();
        vClearMessageQueue();
    }
    std::printf("vGoOffline\n");
    m_pcCore->vPostUIMessage(CORE_MESSAGE_DEVICE_OFFLINE, m_ulDeviceID, 0);
}

void CDevice::vStopConnection()
{
    boost::system::error_code cIgnored;
    for (std::unique_ptr<CDeviceTimer>* ppcTimer : {&m_pcTimer, &m_pcSendTimer})
        if (*ppcTimer)
        {
            (*ppcTimer)->cancel();
            ppcTimer->reset();
        }
    if (m_pcSocket)
    {
        m_pcSocket->close(cIgnored);
        m_pcSocket.reset();
    }
    m_pcGate->m_pcDevice = nullptr;
}

void CDevice::vConnect()
{
    if (!m_pcSocket || m_strIPAddress.empty())
        return;
    if (!m_bAskingWhoAnswers)
        std::printf("vConnect\n");

    boost::system::error_code cError;
    // A socket left open by an earlier attempt is closed first; its connect then reports the cancellation.
    if (m_pcSocket->is_open())
        m_pcSocket->close(cError);
    const asio::ip::address_v4 cRemote = asio::ip::make_address_v4(m_strIPAddress, cError);
    asio::ip::address_v4 cLocal;
    if (!cError)
        cLocal = asio::ip::make_address_v4(m_strLocalIPAddress, cError);
    if (!cError)
        m_pcSocket->open(udp::v4(), cError);
    if (!cError)
        m_pcSocket->set_option(asio::socket_base::reuse_address(true), cError);
    if (!cError)
        m_pcSocket->bind(udp::endpoint(cLocal, DEVICE_PORT), cError);
    if (cError)
    {
        // Never left open unconnected: a socket bound to the core's port would take the core's datagrams.
        std::printf("Error connecting device socket - %s\n", cError.message().c_str());
        boost::system::error_code cIgnored;
        m_pcSocket->close(cIgnored);
    }
    else
    {
        // On UDP the connect is made at once; bind and connect happen together.
        m_pcSocket->async_connect(udp::endpoint(cRemote, DEVICE_PORT),
                                  fnThroughGate(&CDevice::vConnectHandler, "vConnectHandler received ECANCELED"));
    }

    if (!m_pcTimer)
        return;
    try
    {
        m_pcTimer->expires_after(std::chrono::milliseconds(CONNECT_TIMEOUT_MS));
    }
    catch (const boost::system::system_error& cTimerError)
    {
        std::printf("Error setting vOnConnectTimeout timer - %s\n", cTimerError.what());
    }
    m_pcTimer->async_wait(fnThroughGate(&CDevice::vOnConnectTimeout, "vOnConnectTimeout received ECANCELED"));
}

void CDevice::vConnectHandler(const boost::system::error_code& cError)
{
    if (cError)
    {
        if (cError == asio::error::operation_aborted)
            vLogDiagnostic(ELogLevel::Debug, "vConnectHandler received ECANCELED");
        else if (m_pcSocket)
        {
            std::printf("vConnectHandler canceled, %s\n", cError.message().c_str());
            // Closed rather than left bound and unconnected; the connect timer opens a new one.
            boost::system::error_code cIgnored;
            m_pcSocket->close(cIgnored);
        }
        else
            std::printf("vConnectHandler - no valid socket, aborting...\n");
        return;
    }

    if (!m_bAskingWhoAnswers)
        std::printf("vConnectHandler OK\n");
    boost::system::error_code cIgnored;
    if (m_pcSocket)
        m_pcSocket->cancel(cIgnored);
    if (m_pcTimer)
        m_pcTimer->cancel();
    if (m_pcSocket)
    {
        if (m_bAskingWhoAnswers && !m_cAnotherUnit)
            vAskWhoAnswers(*m_cToldOfAnotherUnit);
        else if (!m_bAskingWhoAnswers && !m_bOnline)
            m_pcCore->vPostUIMessage(CORE_MESSAGE_DEVICE_CONNECTED, m_ulDeviceID, 0);
        m_bOnline = !m_bAskingWhoAnswers;
        // The silence before the connection does not count against it.
        m_tLastACK = tNow();
        m_ulRetries = 0;
        vStartReceive();
    }
    vSendNextMessage();
}

void CDevice::vOnConnectTimeout(const boost::system::error_code& cError)
{
    if (cError == asio::error::operation_aborted)
    {
        vLogDiagnostic(ELogLevel::Debug, "vOnConnectTimeout received ECANCELED");
        return;
    }
    if (cError)
        return;
    vLogDiagnostic(ELogLevel::Debug, "vOnConnectTimeout received timeout - try again...");
    if (m_pcSocket)
    {
        boost::system::error_code cIgnored;
        m_pcSocket->cancel(cIgnored);
        m_pcSocket->close(cIgnored);
    }
    vConnect();
}

void CDevice::vSendNextMessage()
{
    try
    {
        if (!m_pcOutstandingMessage && !m_cMessageQueue.empty())
        {
            m_pcOutstandingMessage = std::move(m_cMessageQueue.front());
            m_cMessageQueue.pop_front();
            vSendOutstandingMessage();
            m_ulRetries = 0;
            m_bExpectingReply = 0;
            m_bOutstandingRefused = false;
            return;
        }

        if (m_pcOutstandingMessage)
        {
            // A message that waits for no reply is still being sent; its completion carries on.
            if (!m_pcOutstandingMessage->m_bWaitForReply)
                return;
            if (m_bExpectingReply == 0)
            {
                m_bExpectingReply = 1;
                vStartMessageTimer(m_pcOutstandingMessage->m_ulTimeout);
                return;
            }
            const CCommsMessage& cMessage = *m_pcOutstandingMessage;
            vLogDiagnostic(ELogLevel::Debug,
                           (boost::format("vSendNextMessage() but m_bExpectingReply ch=%d, ob=%d, me=%d, size=%d, "
                                          "timeout=%dms") %
                            cMessage.m_lChannel % cMessage.m_ulBlock % cMessage.m_ulMessageID % cMessage.m_ulSize %
                            cMessage.m_ulTimeout)
                               .str());
            ++m_bExpectingReply;
            if (m_bExpectingReply < RESEND_TICK)
            {
                vStartMessageTimer(cMessage.m_ulTimeout);
                return;
            }
            if (m_ulRetries < MAX_RETRIES)
            {
                vLogDiagnostic(ELogLevel::Debug, "Resending message...");
                // The first send's answer may yet come, late, after the resend's.
                vNoteStraySign(cMessage.m_ulTimeout);
                m_bExpectingReply = 0;
                ++m_ulRetries;
                vSendOutstandingMessage();
            }
            else if (std::chrono::steady_clock::now() <
                     m_tLastSend + std::chrono::milliseconds(ulLastSendWaitMs(cMessage.m_ulTimeout)))
            {
                // The resends of a short time-out run out before an answer held up on a busy network comes back: the
                // last send is waited for longer, and the request is not sent again meanwhile.
                vStartMessageTimer(cMessage.m_ulTimeout);
            }
            else if (m_bOwnUnitAnsweredAsk && !m_cAnsweredByAnother)
            {
                // A whole ask that only its own unit answered: the address is its own again.
                m_pcLastAnswered = std::move(m_pcOutstandingMessage);
                vOwnUnitAnswered();
                vSendNextMessage();
            }
            else if (const std::optional<MACAddress> cAnother = m_cAnsweredByAnother)
                vLeaveToAnotherUnit(*cAnother);
            else if (m_bOutstandingRefused)
                vGiveUpOutstandingMessage();
            else if (m_bAskingWhoAnswers)
                vDisconnect();
            else
                vLoseToUnansweredRequest();
            return;
        }

        m_tLastPoll = tNow();
        // Every request of a read is answered or given up, yet the read goes on: it cannot end by its count.
        if (m_bLoadingSettings)
            vEndIncompleteLoad();
        if (!m_bFirmwareUpgradeActive &&
            m_tLastPoll - m_tLastACK > std::chrono::milliseconds(uint64_t{m_ulRetries + 1} * KEEP_ALIVE_INTERVAL_MS))
        {
            if (m_ulRetries >= MAX_RETRIES && m_bOnline)
            {
                vDisconnect();
                return;
            }
            ++m_ulRetries;
            vSendKeepAlive();
        }
        vStartMessageTimer(IDLE_POLL_MS);
    }
    catch (const std::exception& cException)
    {
        std::printf("Exception caught : %s\n", cException.what());
        vDisconnect();
    }
}

void CDevice::vSendOutstandingMessage()
{
    m_tLastSend = std::chrono::steady_clock::now();
    m_ulSendInterval = m_pcOutstandingMessage->m_ulTimeout;
    m_bAnotherAnsweredSend = false;
    ++m_ulMessagesSent;
    m_ulTimeoutsSentMs += m_pcOutstandingMessage->m_ulTimeout;
    // The bytes travel in their own buffer: a reply may complete the message before its send has finished.
    auto pcBytes = std::make_shared<std::vector<uint8_t>>(m_pcOutstandingMessage->m_pchBuffer.get(),
                                                          m_pcOutstandingMessage->m_pchBuffer.get() +
                                                              m_pcOutstandingMessage->m_ulSize);
    m_pcSocket->async_send(asio::buffer(*pcBytes),
                           [pcBytes, ulSend = m_ulMessagesSent,
                            fnHandler = fnThroughGate(&CDevice::vWriteHandler, "vWriteHandler received ECANCELED")](
                               const boost::system::error_code& cError, size_t) { fnHandler(cError, ulSend); });
}

void CDevice::vGiveUpOutstandingMessage()
{
    const CCommsMessage& cMessage = *m_pcOutstandingMessage;
    std::printf("Giving up message ch=%d, ob=%d, me=%d: acknowledged without its data\n", cMessage.m_lChannel,
                static_cast<int>(cMessage.m_ulBlock), static_cast<int>(cMessage.m_ulMessageID));
    const std::unique_ptr<CCommsMessage> pcGivenUp = std::move(m_pcOutstandingMessage);
    m_bOutstandingRefused = false;
    m_ulRetries = 0;
    m_tLastACK = tNow();
    vRequestGivenUp(*pcGivenUp);
    vSendNextMessage();
}

void CDevice::vSendKeepAlive()
{
    CCommsMessage cKeepAlive;
    cKeepAlive.vBuildKeepAlive();
    m_tLastSend = std::chrono::steady_clock::now();
    m_ulSendInterval = cKeepAlive.m_ulTimeout;
    boost::system::error_code cError;
    m_pcSocket->send(asio::buffer(cKeepAlive.m_pchBuffer.get(), cKeepAlive.m_ulSize), 0, cError);
    // A keep-alive that could not be sent counts like one without an answer.
    if (cError)
        vLogDiagnostic(ELogLevel::Debug, "vSendNextMessage() keep-alive not sent: " + cError.message());
}

void CDevice::vWriteHandler(const boost::system::error_code& cError, uint64_t ulSend)
{
    if (cError == asio::error::operation_aborted)
    {
        vLogDiagnostic(ELogLevel::Debug, "vWriteHandler received ECANCELED");
        return;
    }
    // The message is no longer out: it went back to the queue, as when another unit is heard, or another left since.
    // What goes next keeps its interval; carrying on here would send the head at once, that same message again.
    if (ulSend != m_ulMessagesSent)
        return;
    if (!m_pcOutstandingMessage)
    {
        // Its reply came before the send's completion and left nothing to send: no timer runs yet, and without one
        // the connection would neither poll nor keep its unit alive.
        if (m_cMessageQueue.empty())
            vStartMessageTimer(IDLE_POLL_MS);
        return;
    }
    if (cError == asio::error::connection_reset)
        std::printf("vWriteHandler received ECONNRESET\n");
    else if (cError)
        std::printf("vWriteHandler error: %s\n", cError.message().c_str());
    // A failed send is treated as a datagram lost on the way: a message that waits for its reply is sent again
    // and finally disconnects by the reply rules, one that waits for nothing is gone.
    if (m_pcOutstandingMessage && !m_pcOutstandingMessage->m_bWaitForReply)
        m_pcOutstandingMessage.reset();
    vSendNextMessage();
}

void CDevice::vStartMessageTimer(uint32_t ulMilliseconds)
{
    if (!m_pcTimer)
        return;
    const uint64_t ulArmed = ++m_ulTimerArmed;
    m_pcTimer->expires_after(std::chrono::milliseconds(ulMilliseconds));
    m_pcTimer->async_wait(
        [ulArmed, fnHandler = fnThroughGate(&CDevice::vOnTimerExpiry, "vOnTimeout received ECANCELED")](
            const boost::system::error_code& cError) { fnHandler(cError, ulArmed); });
}

void CDevice::vOnTimerExpiry(const boost::system::error_code& cError, uint64_t ulArmed)
{
    if (ulArmed == m_ulTimerArmed || cError == asio::error::operation_aborted)
        vOnTimeout(cError);
}

void CDevice::vWakeIdleConnection()
{
    // The caller holds the device mutex, which serialises this with every handler of the connection, so the
    // send may start on the caller's thread: an edit leaves without waiting for the communications thread.
    if (!m_bOnline || m_pcOutstandingMessage || m_cMessageQueue.empty() || !m_pcSocket || !m_pcSocket->is_open())
        return;
    const bool bDue = std::chrono::steady_clock::now() >= m_tLastSend + std::chrono::milliseconds(m_ulSendInterval);
    if (bDue && m_pcSendTimer && m_cMessageQueue.front()->m_bWaitForReply)
        vSendHeadAtOnce();
    else
        vSendHeadWhenPaced();
}

void CDevice::vSendHeadAtOnce()
{
    m_pcOutstandingMessage = std::move(m_cMessageQueue.front());
    m_cMessageQueue.pop_front();
    m_ulRetries = 0;
    m_bOutstandingRefused = false;
    m_tLastSend = std::chrono::steady_clock::now();
    m_ulSendInterval = m_pcOutstandingMessage->m_ulTimeout;
    m_bAnotherAnsweredSend = false;
    ++m_ulMessagesSent;
    m_ulTimeoutsSentMs += m_pcOutstandingMessage->m_ulTimeout;
    // One datagram on UDP never waits. A failed send is a datagram lost on the way: the reply rules resend it.
    boost::system::error_code cError;
    m_pcSocket->send(asio::buffer(m_pcOutstandingMessage->m_pchBuffer.get(), m_pcOutstandingMessage->m_ulSize), 0,
                     cError);
    if (cError)
        std::printf("vWriteHandler error: %s\n", cError.message().c_str());
    m_bExpectingReply = 1;
    const uint64_t ulArmed = ++m_ulTimerArmed;
    m_pcSendTimer->expires_after(std::chrono::milliseconds(m_pcOutstandingMessage->m_ulTimeout));
    m_pcSendTimer->async_wait(
        [ulArmed, fnHandler = fnThroughGate(&CDevice::vOnTimerExpiry, "vOnTimeout received ECANCELED")](
            const boost::system::error_code& cError) { fnHandler(cError, ulArmed); });
}

void CDevice::vSendHeadWhenPaced()
{
    const auto tDue = m_tLastSend + std::chrono::milliseconds(m_ulSendInterval);
    const auto tNow = std::chrono::steady_clock::now();
    if (tNow >= tDue)
    {
        // The idle poll still armed would count as the new message's first period; it is left to expire
        // unheeded, as cancelling it would wake the communications thread before the datagram is out.
        ++m_ulTimerArmed;
        vSendNextMessage();
        return;
    }
    vStartMessageTimer(static_cast<uint32_t>(std::chrono::ceil<std::chrono::milliseconds>(tDue - tNow).count()));
}

void CDevice::vOnTimeout(const boost::system::error_code& cError)
{
    if (cError == asio::error::operation_aborted)
    {
        vLogDiagnostic(ELogLevel::Debug, "vOnTimeout received ECANCELED");
        return;
    }
    if (cError == asio::error::connection_reset)
    {
        std::printf("vOnTimeout received ECONNRESET trying to reconnect\n");
        vConnect();
        return;
    }
    if (cError)
    {
        std::printf("vOnTimeout error, %s trying to reconnect\n", cError.message().c_str());
        vConnect();
        return;
    }
    if (m_pcSocket && m_pcSocket->is_open())
        vSendNextMessage();
    else
    {
        std::printf("vOnTimeout - no socket open, trying to reconnect\n");
        vConnect();
    }
}

void CDevice::vStartReceive()
{
    if (!m_pcReceiveBuffer)
        m_pcReceiveBuffer = std::make_unique<std::array<uint8_t, RECEIVE_BUFFER_SIZE>>();
    boost::system::error_code cUnknown;
    const udp::endpoint cUnit = m_pcSocket->remote_endpoint(cUnknown);
    auto pcSender = std::make_shared<udp::endpoint>();
    m_pcSocket->async_receive_from(
        asio::buffer(*m_pcReceiveBuffer), *pcSender,
        [pcSender, cUnit, bAnyone = static_cast<bool>(cUnknown),
         fnHandler = fnThroughGate(&CDevice::vReadHandler, "vReadHandler received ECANCELED")](
            const boost::system::error_code& cError, size_t ulBytes)
        { fnHandler(cError, ulBytes, bAnyone || *pcSender == cUnit); });
}

void CDevice::vReadHandler(const boost::system::error_code& cError, size_t ulBytes, bool bFromUnit)
{
    if (cError == asio::error::operation_aborted)
    {
        vLogDiagnostic(ELogLevel::Debug, "vReadHandler received ECANCELED");
        return;
    }
    if (cError == asio::error::connection_reset)
        std::printf("vReadHandler received ECONNRESET\n");
    else if (cError)
        std::printf("vReadHandler error, %s\n", cError.message().c_str());
    else if (ulBytes == 0)
        std::printf("vReadHandler Error - no read data\n");
    // A datagram from elsewhere was taken in before the socket was connected, on the port the core and every
    // connection share: another unit's answer to discovery, nothing of this connection.
    else if (bFromUnit)
    {
        CCommsRecordReader cReader(m_pcReceiveBuffer->data(), ulBytes);
        CCommsRecord cRecord;
        const bool bWasWaiting = m_pcOutstandingMessage && m_pcOutstandingMessage->m_bWaitForReply;
        // A record behind one that ended the connection is no one's.
        while (m_pcSocket && cReader.bGetNextRecord(cRecord))
        {
            const bool bChannelRecord =
                cRecord.m_lChannel != DEVICE_LEVEL_CHANNEL && cRecord.m_lChannel != NO_AUDIO_CHANNEL;
            if (bChannelRecord && static_cast<uint32_t>(cRecord.m_lChannel) >= ulGetMaxChannels())
                break;
            if (bHandleRecord(cRecord))
            {
                m_tLastACK = tNow();
                // A sign of life keeps the connection, but only the reply ends a request's resends: a unit that
                // answers everything but the request would otherwise have it resent for ever.
                if (!m_pcOutstandingMessage || !m_pcOutstandingMessage->m_bWaitForReply)
                    m_ulRetries = 0;
            }
        }
        // An answer lets the next message go one interval after the last send, not at the next tick.
        if (bWasWaiting && !m_pcOutstandingMessage && !m_cMessageQueue.empty() && m_pcSocket && m_pcSocket->is_open())
            vSendHeadWhenPaced();
    }
    // An error such as a refused port reported by an earlier send ends only this receive, not the connection.
    if (m_pcSocket && m_pcSocket->is_open())
        vStartReceive();
}

bool CDevice::bHandleRecord(const CCommsRecord& cRecord)
{
    const bool bWaiting = m_pcOutstandingMessage && m_pcOutstandingMessage->m_bWaitForReply;
    const bool bAnswers = bWaiting && m_pcOutstandingMessage->bIsAnsweredBy(cRecord);
    MACAddress cReported{};
    const bool bNamesUnit = !bIsMACZero(m_cMACAddress) && bIsInfoRecord(cRecord.m_lChannel, cRecord.m_ulMessageID) &&
                            bReadReportedMAC(cRecord.m_ulPayloadLength, cRecord.m_pchPayload, cReported);
    const bool bOwnUnit = bNamesUnit && bMACAddressesEqual(cReported, m_cMACAddress);
    if (bNamesUnit && !bOwnUnit)
    {
        // Another unit's record answers nothing the device waits for, and is no sign of its unit.
        if (!bIsMACZero(cReported))
            vHearAnotherUnit(cReported, bAnswers && m_cAnotherUnit);
        return false;
    }
    if (m_cAnotherUnit)
    {
        // Only its own unit's answer to the request for its information says the address is still its own; the rest
        // is no one's to take. Its own unit's answer to a broadcast may reach this socket from the same address and
        // port at any time, and reads the same: after another unit's answer to the same send it says nothing.
        if (!bOwnUnit || !bAnswers || m_bAnotherAnsweredSend)
            return false;
        if (m_bAskingWhoAnswers)
        {
            // Once the user was told, the whole ask must pass without another unit; decided when its sends run out.
            m_bOwnUnitAnsweredAsk = true;
            return false;
        }
        vOwnUnitAnswered();
        if (m_pcOutstandingMessage->m_bOnlyConfirmsUnit)
        {
            m_pcLastAnswered = std::move(m_pcOutstandingMessage);
            return true;
        }
    }
    if (bAnswers)
    {
        if (m_pcLostTo && bSameRequest(*m_pcLostTo, *m_pcOutstandingMessage))
            vForgetLosses();
        m_pcLastAnswered = std::move(m_pcOutstandingMessage);
        if (bTakeAnswer(*m_pcLastAnswered, cRecord))
            return true;
    }
    else if (bWaiting && m_pcOutstandingMessage->bIsRefusedBy(cRecord))
    {
        // The request stays for its resends, which this acknowledgement does not count back.
        m_bOutstandingRefused = true;
        return false;
    }
    else
    {
        // Its own unit's information unasked is its answer to a discovery, not a repeat of the last request.
        const bool bAnswerOnly = bIsAnswerOnly(cRecord);
        if (bAnswerOnly || (!bOwnUnit && bIsRepeatOrOutOfTurn(cRecord)))
            vNoteStraySign(bWaiting ? m_pcOutstandingMessage->m_ulTimeout : CCommsMessage::DEFAULT_TIMEOUT_MS);
        if (bAnswerOnly)
            return true;
    }

    if (cRecord.bIsAcknowledgement())
        return true;
    if (cRecord.m_lChannel == DEVICE_LEVEL_CHANNEL)
    {
        vHandleDeviceMessage(cRecord.m_ulMessageID, cRecord.m_ulPayloadLength, cRecord.m_pchPayload);
        return cRecord.m_ulMessageID != METER_DATA;
    }
    if (cRecord.m_lChannel == NO_AUDIO_CHANNEL)
    {
        uint32_t ulFirstWord = 0;
        if (cRecord.m_ulMessageID != ACK && cRecord.bGetPayloadWord(0, ulFirstWord) && ulFirstWord == UUID_NOT_FOUND)
            std::printf("UUID not found.\n");
        return true;
    }
    CCommsMessage cMessage;
    cMessage.vBuild(cRecord.m_lChannel, cRecord.m_ulBlock, cRecord.m_ulMessageID, cRecord.m_ulPayloadLength,
                    cRecord.m_pchPayload, false);
    return bHandleChannelMessage(cMessage);
}

void CDevice::vHearAnotherUnit(const MACAddress& cReported, bool bAnswers)
{
    const auto tNow = std::chrono::steady_clock::now();
    const bool bNewBurst = !bWithin(m_tAnotherUnitHeard, tNow, ANOTHER_UNIT_PAUSE_MS);
    m_tAnotherUnitHeard = tNow;
    // While the device asks after the user was told, any other unit on the connection spoils the ask.
    if (bAnswers || m_bAskingWhoAnswers)
    {
        m_cAnsweredByAnother = cReported;
        m_bAnotherAnsweredSend = true;
    }
    // A burst is heard once; its own unit, just heard as itself, is asked again only after a while.
    if (m_cAnotherUnit || bWithin(m_tOwnUnitAnswered, tNow, OWN_UNIT_TRUSTED_MS))
        return;
    if (bNewBurst && !m_cToldOfAnotherUnit)
        std::printf("Device info from %s ignored: \"%s\" is %s\n", strMACAddressText(cReported).c_str(),
                    m_strName.m_strString.c_str(), strMACAddressText(m_cMACAddress).c_str());
    vAskWhoAnswers(cReported);
}

void CDevice::vAskWhoAnswers(const MACAddress& cReported)
{
    m_cAnotherUnit = cReported;
    m_bOwnUnitAnsweredAsk = false;
    // What was on its way goes again to the device's own unit, once it has answered as itself.
    if (m_pcOutstandingMessage && m_pcOutstandingMessage->m_bWaitForReply)
        m_cMessageQueue.push_front(std::move(m_pcOutstandingMessage));
    const bool bAsksAlready = !m_cMessageQueue.empty() && bIsInfoRecord(m_cMessageQueue.front()->m_lChannel,
                                                                        m_cMessageQueue.front()->m_ulMessageID);
    if (!bAsksAlready)
    {
        auto pcRequest = std::make_unique<CCommsMessage>();
        pcRequest->vBuildDeviceInfoRequest();
        pcRequest->m_bOnlyConfirmsUnit = true;
        m_cMessageQueue.push_front(std::move(pcRequest));
    }
    vWakeIdleConnection();
}

void CDevice::vOwnUnitAnswered()
{
    m_cAnotherUnit.reset();
    m_cAnsweredByAnother.reset();
    m_bOwnUnitAnsweredAsk = false;
    m_cToldOfAnotherUnit.reset();
    m_bAnotherUnitDiscovered = false;
    m_ulAskAgainMs = ASK_AGAIN_FIRST_MS;
    m_tOwnUnitAnswered = std::chrono::steady_clock::now();
    if (!m_bAskingWhoAnswers)
        return;
    // Its unit is back: the device comes online and reads it, or sends it the document, as on any connect.
    m_bAskingWhoAnswers = false;
    m_bOnline = true;
    m_pcCore->vPostUIMessage(CORE_MESSAGE_DEVICE_CONNECTED, m_ulDeviceID, 0);
    vSyncSettingsOnConnect(m_ulGoOnlineMode);
}

void CDevice::vLeaveToAnotherUnit(const MACAddress& cReported)
{
    if (!m_cToldOfAnotherUnit)
    {
        // One alert an address: a host answering with a new MAC address each time leaves each of its devices in turn.
        m_pcCore->vAlertAnotherUnit(
            m_strIPAddress, "\"" + m_strName.m_strString + "\" is now offline: another unit, with the MAC address " +
                                strMACAddressText(cReported) + ", answers at its address " + m_strIPAddress + ".");
        m_cToldOfAnotherUnit = cReported;
        m_bAnotherUnitDiscovered = false;
        m_ulAskAgainMs = ASK_AGAIN_FIRST_MS;
        vAskAgainLater();
    }
    vDisconnect();
}

void CDevice::vAskAgainLater()
{
    m_tAskAgain = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_ulAskAgainMs);
    m_ulAskAgainMs = std::min(2 * m_ulAskAgainMs, ASK_AGAIN_LONGEST_MS);
}

void CDevice::vLoseToUnansweredRequest()
{
    const CCommsMessage& cRequest = *m_pcOutstandingMessage;
    if (m_pcLostTo && bSameRequest(*m_pcLostTo, cRequest))
        ++m_ulLossesToIt;
    else
    {
        vForgetLosses();
        m_pcLostTo = std::make_unique<CCommsMessage>(cRequest);
        m_ulLossesToIt = 1;
    }
    // Once may be the network; twice, the unit does not answer it, and each new connection would only meet it again.
    if (m_ulLossesToIt >= 2)
    {
        m_tReconnectAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_ulReconnectWaitMs);
        m_ulReconnectWaitMs = std::min(2 * m_ulReconnectWaitMs, RECONNECT_WAIT_LONGEST_MS);
        if (m_ulLossesToIt == 2 && (m_ulGoOnlineMode == 0 || m_bLoadingSettings))
            vEndIncompleteLoad();
    }
    vDisconnect();
}

void CDevice::vForgetLosses()
{
    m_pcLostTo.reset();
    m_ulLossesToIt = 0;
    m_tReconnectAt = {};
    m_ulReconnectWaitMs = RECONNECT_WAIT_FIRST_MS;
}

void CDevice::vNoteStraySign(uint32_t ulTimeout)
{
    const auto tUntil =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(uint64_t{STRAY_HORIZON_MS} * std::max(ulTimeout, CCommsMessage::DEFAULT_TIMEOUT_MS) /
                                  CCommsMessage::DEFAULT_TIMEOUT_MS);
    m_tStraysUntil = std::max(m_tStraysUntil, tUntil);
    vStrayAnswerSeen();
}

bool CDevice::bIsRepeatOrOutOfTurn(const CCommsRecord& cRecord) const
{
    // Records the unit sends of its own (meters, status, a keep-alive's acknowledgement) name neither.
    const auto fnNames = [&cRecord](const std::unique_ptr<CCommsMessage>& pcMessage)
    {
        return pcMessage && pcMessage->m_bWaitForReply && pcMessage->m_lChannel == cRecord.m_lChannel &&
               pcMessage->m_ulBlock == cRecord.m_ulBlock && pcMessage->m_ulMessageID == cRecord.m_ulMessageID;
    };
    return fnNames(m_pcLastAnswered) || fnNames(m_pcOutstandingMessage);
}

void CDevice::vDisconnect()
{
    // A device that was only asking who answers was never online: it stays offline without a word.
    const bool bWasAsking = m_bAskingWhoAnswers;
    if (!bWasAsking)
    {
        const boost::posix_time::ptime tWallNow = m_fnWallClock();
        std::printf("Disconnecting socket...Last ACK %lld, current time %lld\n",
                    llMillisecondsSinceMidnight(m_tLastACK, tWallNow),
                    llMillisecondsSinceMidnight(m_tLastPoll, tWallNow));
    }
    m_ulRetries = 0;
    if (m_pcSocket)
    {
        boost::system::error_code cIgnored;
        m_pcSocket->shutdown(udp::socket::shutdown_both, cIgnored);
        m_pcSocket->cancel(cIgnored);
    }
    m_bOnline = false;
    vStopConnection();
    m_pcOutstandingMessage.reset();
    m_cAnotherUnit.reset();
    m_cAnsweredByAnother.reset();
    m_bOwnUnitAnsweredAsk = false;
    vClearMessageQueue();
    if (bWasAsking)
    {
        m_bAskingWhoAnswers = false;
        vAskAgainLater();
        return;
    }
    vConnectionLost();
    m_pcCore->vPostUIMessage(CORE_MESSAGE_DEVICE_OFFLINE, m_ulDeviceID, 0);
}
