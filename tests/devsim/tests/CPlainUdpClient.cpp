/*
 * Opens an IPv4 UDP socket bound to the given address and port, sends whole datagrams through it
 * and receives them one at a time along with their sender. Setup happens entirely in the
 * constructor, and a failure there leaves the descriptor at -1. Sending and receiving test for
 * that first, so a client that did not open answers false or nothing.
 */
#include "CPlainUdpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
bool bMakeAddress(const std::string& strAddress, uint16_t usPort, sockaddr_in& cOut)
{
    cOut = {};
    cOut.sin_family = AF_INET;
    cOut.sin_port = htons(usPort);
    return inet_pton(AF_INET, strAddress.c_str(), &cOut.sin_addr) == 1;
}
} // namespace

CPlainUdpClient::CPlainUdpClient(const std::string& strAddress, uint16_t usPort)
{
    sockaddr_in cLocal;
    if (!bMakeAddress(strAddress, usPort, cLocal))
        return;
    m_lSocket = socket(AF_INET, SOCK_DGRAM, 0);
    if (m_lSocket < 0)
        return;
    const int lOn = 1;
    if (setsockopt(m_lSocket, SOL_SOCKET, SO_REUSEADDR, &lOn, sizeof(lOn)) != 0 ||
        bind(m_lSocket, reinterpret_cast<const sockaddr*>(&cLocal), sizeof(cLocal)) != 0)
    {
        // The reset to -1 matters as much as the close: the destructor closes any descriptor that
        // is not negative, and by then the number could belong to something else.
        close(m_lSocket);
        m_lSocket = -1;
    }
}

CPlainUdpClient::~CPlainUdpClient()
{
    if (m_lSocket >= 0)
        close(m_lSocket);
}

bool CPlainUdpClient::bSend(const std::string& strAddress, uint16_t usPort, const std::vector<uint8_t>& achBytes)
{
    sockaddr_in cTo;
    if (m_lSocket < 0 || !bMakeAddress(strAddress, usPort, cTo))
        return false;
    const ssize_t lSent =
        sendto(m_lSocket, achBytes.data(), achBytes.size(), 0, reinterpret_cast<const sockaddr*>(&cTo), sizeof(cTo));
    return lSent == static_cast<ssize_t>(achBytes.size());
}

std::optional<CPlainUdpClient::CDatagram> CPlainUdpClient::cReceive(std::chrono::milliseconds cTimeout)
{
    if (m_lSocket < 0)
        return std::nullopt;
    pollfd cPoll{m_lSocket, POLLIN, 0};
    // A time-out gives 0 and an error -1; both end as no datagram.
    if (poll(&cPoll, 1, static_cast<int>(cTimeout.count())) != 1)
        return std::nullopt;
    // An IPv4 datagram carries at most 65507 bytes, so none is cut short here.
    std::vector<uint8_t> achBuffer(65536);
    sockaddr_in cFrom{};
    socklen_t ulFromSize = sizeof(cFrom);
    const ssize_t lBytes =
        recvfrom(m_lSocket, achBuffer.data(), achBuffer.size(), 0, reinterpret_cast<sockaddr*>(&cFrom), &ulFromSize);
    // Zero bytes is an empty datagram and is returned as one; only a negative count is a failure.
    if (lBytes < 0)
        return std::nullopt;
    achBuffer.resize(static_cast<size_t>(lBytes));
    char achFrom[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &cFrom.sin_addr, achFrom, sizeof(achFrom));
    return CDatagram{std::move(achBuffer), achFrom, ntohs(cFrom.sin_port)};
}
