// Going online and offline, discovery, and the core's own datagrams. The sockets and the discovery timer are
// made and closed on the main thread and used by handlers on the communications thread, all under the core
// datagram lock. What an answer does to the document happens on the main thread.
#include "core/CCore.h"
#include "core/CCoreNetwork.h"

#include "core/CoreMessages.h"
#include "core/LocalIPv4Addresses.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CCommsMessage.h"
#include "devices/CDevice.h"
#include "devices/CommsMessageIDs.h"
#include "platform/CPlatformServices.h"
#include "platform/DiagnosticLog.h"

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <cstdio>
#include <cstring>

namespace asio = boost::asio;
using boost::asio::ip::udp;

namespace
{
// A discovery answer must reach the MAC at payload bytes 60-65 to be read at all.
constexpr uint32_t MIN_ANSWER_PAYLOAD = 66;
// A wall-panel item starts with a word the processors are not given.
constexpr uint32_t ITEM_SKIPPED_WORD = 4;

const char* const NO_INTERFACE = "Cannot go online: no Ethernet or Wi-Fi interface is up with an IPv4 address.";
} // namespace

// Sockets open before the devices connect, and on the way back the devices disconnect before the
// sockets close. The flag m_bOnline changes last in both directions. The early returns leave it as
// it was and skip the redraw messages at the end.
void CCore::vGoOnline(bool bOnline)
{
    if (bOnline)
    {
        // Online without a socket would look connected while nothing is ever sent.
        std::vector<std::string> cAddresses;
        vGetLocalIPv4Addresses(cAddresses);
        if (cAddresses.empty())
        {
            // This path never reaches the redraws at the end, so it posts the toolbar redraw
            // itself.
            bShowMessageBox(NO_INTERFACE, 0);
            vPostUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
            return;
        }
        // The preference is only a starting point. With a preference of 2 and an empty document
        // the mode becomes 0 and no question is asked; with at least one device the user is asked,
        // and a refusal returns before anything has been opened. Mode 1 is the one
        // vHandleDiscoveryAnswer later tests for.
        m_ulGoOnlineMode = m_cAppPreferences.m_ulGoOnlineDefault;
        if (m_cDevices.empty())
            m_ulGoOnlineMode = 0;
        else if (m_ulGoOnlineMode == 2 && !bAskGoOnline())
            return;
        // This has to come before vStartCommsThread, which sends the first discovery request at
        // once.
        vForgetAddresses();
        vStartCommsThread();
        for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
            pcDevice->vGoOnline(m_pcNetwork->m_cIOContext, m_ulGoOnlineMode);
        // While this is false, vHandleTimeout neither sends nor rearms, and vHandleDiscoveryAnswer
        // drops what it is given.
        m_bOnline = true;
    }
    else
    {
        for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
            pcDevice->vGoOffline();
        vKillCommsThread();
        {
            // The list of discovered devices has a lock of its own; the datagram lock does not
            // cover it.
            std::lock_guard cLock(m_cDiscoveryListLock);
            m_cDiscoveredDevices.clear();
        }
        m_bOnline = false;
    }
    for (uint32_t ulCode : {CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_REDRAW_TOOLBAR, CORE_MESSAGE_UPDATE_SYSMON_METERS,
                            CORE_MESSAGE_UPDATE_SYSVIEW_METERS})
        vPostUIMessage(ulCode, 0, 0);
}

// Connects a single device while the core is already online. Offline there is nothing to do,
// because vGoOnline connects every device in m_cDevices when its turn comes.
void CCore::vDeviceGoOnline(CDevice* pcDevice, uint32_t ulGoOnlineMode)
{
    if (m_bOnline)
        pcDevice->vGoOnline(m_pcNetwork->m_cIOContext, ulGoOnlineMode);
}

// Opens one UDP socket for each local IPv4 address, sends the first discovery request and starts
// receiving. The slot number ties together a socket, its interface address, its receive buffer and
// its sender endpoint.
void CCore::vStartCommsThread()
{
    // Held for the whole setup, so a handler that fires early waits in vReadHandler or
    // vHandleTimeout until the slots and the timer are in place.
    std::lock_guard cLock(m_cDatagramLock);
    // Going online again starts afresh.
    if (m_pcNetwork->m_pcDiscoveryTimer || m_pcNetwork->m_apcSockets[0] || m_pcNetwork->m_apcSockets[1])
        vCloseComms();
    try
    {
        m_pcNetwork->m_pcDiscoveryTimer = std::make_unique<asio::steady_timer>(m_pcNetwork->m_cIOContext);
        std::vector<std::string> cAddresses;
        vGetLocalIPv4Addresses(cAddresses);
        // Addresses beyond MAX_SOCKETS get no socket.
        const size_t ulTaken = std::min(cAddresses.size(), MAX_SOCKETS);
        for (size_t ulSlot = 0; ulSlot < ulTaken; ++ulSlot)
        {
            auto pcSocket = std::make_unique<udp::socket>(m_pcNetwork->m_cIOContext);
            boost::system::error_code cError;
            pcSocket->open(udp::v4(), cError);
            if (cError)
            {
                std::printf("vStartCommsThread() error - %s\n", cError.message().c_str());
                vCloseComms();
                continue;
            }
            // Address reuse only has an effect when set before the bind. Without the broadcast
            // option the system refuses a send to a broadcast address.
            pcSocket->set_option(asio::socket_base::reuse_address(true));
            pcSocket->set_option(asio::socket_base::broadcast(true));
            // vHandleDatagram passes this address on with each discovery answer, which tells the
            // main thread the interface it came in on.
            m_astrInterfaceAddresses[ulSlot] = cAddresses[ulSlot];
            m_pcNetwork->m_apcSockets[ulSlot] = std::move(pcSocket);
            // Binding to the interface's own address lets all slots use the same port and gives
            // each request that address as its source.
            m_pcNetwork->m_apcSockets[ulSlot]->bind(
                udp::endpoint(asio::ip::make_address_v4(cAddresses[ulSlot]), CORE_PORT));
        }
        // Only the first repeat uses this delay; vHandleTimeout rearms with DISCOVERY_INTERVAL_MS.
        vArmDiscoveryTimer(FIRST_DISCOVERY_REPEAT_MS);
        vSendDiscoveryMessage();
        for (size_t ulSlot = 0; ulSlot < ulTaken; ++ulSlot)
            if (m_pcNetwork->m_apcSockets[ulSlot])
                vStartReceive(ulSlot);
    }
    catch (const std::exception& cException)
    {
        std::printf("vStartCommsThread() error - %s\n", cException.what());
        vCloseComms();
    }
}

void CCore::vKillCommsThread()
{
    std::lock_guard cLock(m_cDatagramLock);
    vCloseComms();
}

// The caller must hold the datagram lock; vStartCommsThread calls this while already holding it,
// so it is not taken here. Null timers and sockets are skipped, which makes repeated calls
// harmless.
void CCore::vCloseComms()
{
    std::printf("vKillCommsThread()\n");
    // Handlers still queued for what is closed here belong to the period that ends now.
    ++m_ulOnlinePeriod;
    try
    {
        if (m_pcNetwork->m_pcDiscoveryTimer)
        {
            // Cancelling completes a pending wait with operation_aborted. A wait that has already
            // expired keeps its success code, and only the period number can tell that handler it
            // is stale.
            m_pcNetwork->m_pcDiscoveryTimer->cancel();
            m_pcNetwork->m_pcDiscoveryTimer.reset();
        }
        for (size_t ulSlot = 0; ulSlot < MAX_SOCKETS; ++ulSlot)
        {
            if (m_pcNetwork->m_apcSockets[ulSlot])
            {
                // Closing completes a pending receive with operation_aborted. The buffer and
                // endpoint it refers to are members, so they outlast the socket.
                m_pcNetwork->m_apcSockets[ulSlot]->close();
                m_pcNetwork->m_apcSockets[ulSlot].reset();
            }
            m_astrInterfaceAddresses[ulSlot].clear();
        }
    }
    catch (const std::exception& cException)
    {
        std::printf("vKillCommsThread() error - %s\n", cException.what());
    }
}

// Call with the datagram lock held. The timer fires once per call, and setting a new expiry
// cancels a wait still pending, so at most one is outstanding.
void CCore::vArmDiscoveryTimer(uint32_t ulMilliseconds)
{
    if (!m_pcNetwork->m_pcDiscoveryTimer)
        return;
    m_pcNetwork->m_pcDiscoveryTimer->expires_after(std::chrono::milliseconds(ulMilliseconds));
    // The period is copied when the wait starts. If it was 3 and vCloseComms has since made it 4,
    // the handler finds 3 != 4 and does nothing.
    m_pcNetwork->m_pcDiscoveryTimer->async_wait(
        [this, ulPeriod = m_ulOnlinePeriod](const boost::system::error_code& cError) { vOnTimeout(ulPeriod, cError); });
}

// Each call starts a new round. Answers carry the number of the latest round at the time they are
// received, not of the request they reply to.
void CCore::vSendDiscoveryMessage()
{
    ++m_ulDiscoveryRounds;
    try
    {
        CCommsMessage cRequest;
        cRequest.vBuildDeviceInfoRequest();
        // Only the number of addresses is used here, as a limit on the slots. An interface that
        // comes up later has no socket until the core goes online again.
        std::vector<std::string> cAddresses;
        vGetLocalIPv4Addresses(cAddresses);
        const size_t ulSockets = std::min(cAddresses.size(), MAX_SOCKETS);
        const CDiscoveryDestination cDestination = cNetwork().cGetDiscoveryDestination();
        // Text that is not an IPv4 address throws here and ends the round in the catch below.
        const udp::endpoint cTo(asio::ip::make_address_v4(cDestination.strAddress), cDestination.usPort);
        for (size_t ulSlot = 0; ulSlot < ulSockets; ++ulSlot)
            if (m_pcNetwork->m_apcSockets[ulSlot])
                m_pcNetwork->m_apcSockets[ulSlot]->send_to(asio::buffer(cRequest.m_pchBuffer.get(), cRequest.m_ulSize),
                                                           cTo);
    }
    catch (const std::exception& cException)
    {
        // The failure stays inside this method, so vHandleTimeout still arms the timer and the
        // next round is tried.
        std::printf("vSendDiscoveryMessage() error - %s\n", cException.what());
        vLogString(std::string("vSendDiscoveryMessage() error - ") + cException.what());
    }
}

namespace
{
// The core's handlers run on the communications thread: a failure there is printed and ends that handler only.
template <typename TWork> void vCatchAndPrint(TWork&& fnWork)
{
    // An exception leaving an asio handler would come out of the io_context's run call and stop
    // the other handlers with it.
    try
    {
        fnWork();
    }
    catch (const std::exception& cException)
    {
        std::printf("Exception caught : %s\n", cException.what());
    }
}
} // namespace

void CCore::vOnTimeout(uint64_t ulPeriod, const boost::system::error_code& cError)
{
    vCatchAndPrint([&] { vHandleTimeout(ulPeriod, cError); });
}

void CCore::vHandleTimeout(uint64_t ulPeriod, const boost::system::error_code& cError)
{
    // This is the normal end of a wait when vCloseComms cancels the timer. It returns before
    // taking the lock or touching shared state.
    if (cError == asio::error::operation_aborted)
    {
        vLogDiagnostic(ELogLevel::Debug, "vOnTimeout received ECANCELED");
        return;
    }
    if (cError == asio::error::connection_reset)
    {
        std::printf("vOnTimeout received ECONNRESET trying to reconnect\n");
        return;
    }
    if (cError)
    {
        std::printf("vOnTimeout error, %s\n", cError.message().c_str());
        return;
    }
    // The period must be compared under the lock, because vCloseComms changes it under the same
    // lock.
    std::lock_guard cLock(m_cDatagramLock);
    if (ulPeriod != m_ulOnlinePeriod || !m_bOnline)
        return;
    // Each timeout arms the next one, so an early return above ends the repetition. The interval
    // counts from after the send.
    vSendDiscoveryMessage();
    vArmDiscoveryTimer(DISCOVERY_INTERVAL_MS);
}

// The caller holds the datagram lock and has checked that the slot has a socket. Only one receive
// may be outstanding per slot, since the next one writes to the same buffer and sender endpoint.
void CCore::vStartReceive(size_t ulSlot)
{
    m_pcNetwork->m_apcSockets[ulSlot]->async_receive_from(
        asio::buffer(m_aachReceiveBuffers[ulSlot]), m_pcNetwork->m_acSenderEndpoints[ulSlot],
        [this, ulSlot, ulPeriod = m_ulOnlinePeriod](const boost::system::error_code& cError, size_t ulBytes)
        { vReadHandler(ulSlot, ulPeriod, cError, ulBytes); });
}

void CCore::vReadHandler(size_t ulSlot, uint64_t ulPeriod, const boost::system::error_code& cError, size_t ulBytes)
{
    if (cError == asio::error::operation_aborted)
    {
        vLogDiagnostic(ELogLevel::Debug, "vReadHandler received ECANCELED");
        return;
    }
    std::lock_guard cLock(m_cDatagramLock);
    // A non-null socket is not proof enough: after going offline and online again the slot holds a
    // new socket, and a handler from the old period would start a second receive on it.
    if (ulPeriod != m_ulOnlinePeriod || !m_pcNetwork->m_apcSockets[ulSlot])
        return;
    // Handling comes first because vStartReceive gives the buffer and the sender endpoint back to
    // asio. The two steps are guarded separately so that an exception in the first does not skip
    // the second.
    vCatchAndPrint([&] { vHandleDatagram(ulSlot, cError, ulBytes); });
    // A datagram that could not be handled ends nothing: the socket goes on receiving.
    vCatchAndPrint([&] { vStartReceive(ulSlot); });
}

void CCore::vHandleDatagram(size_t ulSlot, const boost::system::error_code& cError, size_t ulBytes)
{
    // On Windows a UDP socket can report this when an earlier send reached a closed port. Errors
    // are only printed here, and vReadHandler then starts the next receive.
    if (cError == asio::error::connection_reset)
        std::printf("vReadHandler received ECONNRESET\n");
    else if (cError)
        std::printf("vReadHandler error, %s\n", cError.message().c_str());
    else
    {
        // All slots share this one buffer, which the datagram lock held by vReadHandler protects.
        std::memcpy(m_achDatagram.data(), m_aachReceiveBuffers[ulSlot].data(), ulBytes);
        // Stays zero when the datagram is too short for a header; the length test below then
        // rejects it.
        uint32_t aulHeader[4] = {};
        if (ulBytes >= CCommsMessage::HEADER_SIZE)
            std::memcpy(aulHeader, m_achDatagram.data(), sizeof(aulHeader));
        const uint32_t ulMessageID = aulHeader[2];
        // This is the sender's claim and must be checked against the bytes received. With 70 bytes
        // after the header and a stated 80, the datagram is dropped; with a stated 60, the last 10
        // bytes are ignored. The test subtracts the header size from the byte count, as adding it
        // to a huge stated length could wrap.
        const uint32_t ulPayloadLength = aulHeader[3];
        const uint8_t* pchPayload = m_achDatagram.data() + CCommsMessage::HEADER_SIZE;
        // A datagram shorter than its header and the payload it states is dropped, and so is an answer or an
        // item too short for what is read from it.
        if (ulBytes >= CCommsMessage::HEADER_SIZE && ulBytes - CCommsMessage::HEADER_SIZE >= ulPayloadLength)
        {
            const std::string strSender = m_pcNetwork->m_acSenderEndpoints[ulSlot].address().to_string();
            if (ulMessageID == GET_DEVICE_INFO && ulPayloadLength >= MIN_ANSWER_PAYLOAD)
            {
                // Shared ownership keeps the lambda copyable, which std::function requires.
                auto pcAnswer = std::make_shared<CCommsMessage>();
                pcAnswer->vBuild(static_cast<int32_t>(aulHeader[0]), aulHeader[1], GET_DEVICE_INFO, ulPayloadLength,
                                 pchPayload, false);
                // Interface address and round are copied now, under the lock. By the time the main
                // thread runs this, the slot may be cleared and the round may have moved on.
                vPostToMainThread([this, pcAnswer, strSender, strInterface = m_astrInterfaceAddresses[ulSlot],
                                   ulRound = m_ulDiscoveryRounds]
                                  { vHandleDiscoveryAnswer(*pcAnswer, strSender, strInterface, ulRound); });
            }
            else if (ulMessageID == CONTROL_PANEL_ITEM && ulPayloadLength >= ITEM_SKIPPED_WORD)
            {
                // A payload of 20 bytes gives an item of 16; one of exactly 4 gives an empty item,
                // which is still posted.
                std::vector<uint8_t> achItem(pchPayload + ITEM_SKIPPED_WORD, pchPayload + ulPayloadLength);
                vPostToMainThread([this, strSender, achItem = std::move(achItem)]
                                  { vHandleWallPanelItem(strSender, achItem); });
            }
            else if (ulMessageID == CONTROL_PANEL_GET_GAINS)
                std::printf(ulPayloadLength == 0 ? "CONTROL_PANEL_GET_GAINS Get\n" : "CONTROL_PANEL_GET_GAINS Set\n");
            else if (ulMessageID == CONTROL_PANEL_GET_MUTES)
                std::printf(ulPayloadLength == 0 ? "CONTROL_PANEL_GET_MUTES Get\n" : "CONTROL_PANEL_GET_MUTES Set\n");
        }
    }
}

void CCore::vPostToMainThread(std::function<void()> fnWork)
{
    CMainThreadQueue* pcQueue = cGetPlatformServices().pcMainThreadQueue;
    // Without a queue the work is dropped, not run on the calling thread.
    if (pcQueue == nullptr)
        return;
    // Queued work can outlive the core. The weak pointer lets such work be skipped instead of
    // using a dangling this.
    pcQueue->vPost(
        [pcAlive = std::weak_ptr<int>(m_pcAlive), fnWork = std::move(fnWork)]
        {
            if (pcAlive.lock())
                vCatchAndPrint(fnWork);
        });
}

void CCore::vHandleDiscoveryAnswer(const CCommsMessage& cAnswer, const std::string& strSender,
                                   const std::string& strInterface, uint64_t ulRound)
{
    // An answer that arrives after going offline finds no connection to bring a device onto.
    if (!m_bOnline)
        return;
    std::unique_ptr<CDevice> pcDevice = pcCreateDiscoveredDevice(cAnswer, strSender, strInterface, ulRound);
    // No device means there is nothing to add, and the answer ends here.
    if (!pcDevice)
        return;
    std::vector<CDevice*> cUnmatched;
    vFindUnmatchedDevices(cUnmatched, pcDevice->m_ulDeviceType);
    // The answer adds a new device to the document when no unmatched device was found for its
    // type, when the mode is not 1, or when the found device is locked.
    if (cUnmatched.empty() || m_ulGoOnlineMode != 1 || pcDevice->bIsLocked())
    {
        // A newly found device gives its settings to the document.
        vAddDevice(std::move(pcDevice), 0, true);
        return;
    }
    // Reached only in mode 1 with at least one unmatched device. If one of them has no valid
    // configuration the answer is dropped, and an answer to a later round is judged afresh.
    if (std::all_of(cUnmatched.begin(), cUnmatched.end(),
                    [](CDevice* pcUnmatched) { return pcUnmatched->bIsConfigValid(); }))
        vAddDiscoveredDevice(std::move(pcDevice));
}

void CCore::vHandleWallPanelItem(const std::string& strSender, const std::vector<uint8_t>& achItem)
{
    // Only a wall panel of the document may act on the processors.
    const bool bFromWallPanel =
        std::any_of(m_cDevices.begin(), m_cDevices.end(),
                    [&strSender](const std::unique_ptr<CDevice>& pcDevice)
                    {
                        // Both family and address must match. Addresses are compared as text, so
                        // m_strIPAddress has to be written as asio prints it; leading zeros, for
                        // instance, would not match.
                        const EDeviceFamily eFamily = eGetDeviceFamily(pcDevice->m_ulDeviceType);
                        return (eFamily == EDeviceFamily::Gir || eFamily == EDeviceFamily::Vyb) &&
                               pcDevice->m_strIPAddress == strSender;
                    });
    if (bFromWallPanel)
        vDispatchWallPanelItem(achItem);
}

// Goes out through every open socket, not just the one whose interface leads to the device. Text
// that is not an address is ignored without a message.
void CCore::vSendFlashIDMessage(const std::string& strAddress)
{
    boost::system::error_code cError;
    const asio::ip::address cAddress = asio::ip::make_address(strAddress, cError);
    if (cError)
        return;
    CCommsMessage cFlash;
    const uint32_t ulPayload = 0;
    // The payload is a single zero word of 4 bytes.
    cFlash.vBuild(DEVICE_LEVEL_CHANNEL, 0, FLASH_ID, sizeof(ulPayload), &ulPayload, false);
    std::lock_guard cLock(m_cDatagramLock);
    for (const std::unique_ptr<udp::socket>& pcSocket : m_pcNetwork->m_apcSockets)
        if (pcSocket && pcSocket->is_open())
            pcSocket->send_to(asio::buffer(cFlash.m_pchBuffer.get(), cFlash.m_ulSize),
                              udp::endpoint(cAddress, CORE_PORT), 0, cError);
}

// Judges an address only by what the program knows: its form, the document's devices and this
// computer's own interfaces. Nothing is sent to find out whether another host uses it.
bool CCore::bIsAddressAvailable(const std::string& strAddress)
{
    IPv4Address cAddress{};
    // The all-zero address can be parsed but names no host, so it is refused as well.
    if (!bParseIPv4Address(strAddress, cAddress) || cAddress == IPv4Address{})
        return false;
    for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
        if (pcDevice->m_strIPAddress == strAddress)
            return false;
    std::vector<std::string> cLocalAddresses;
    vGetLocalIPv4Addresses(cLocalAddresses);
    // An address that belongs to this computer counts as taken.
    return std::find(cLocalAddresses.begin(), cLocalAddresses.end(), strAddress) == cLocalAddresses.end();
}
