#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A plain blocking UDP socket standing where the application would: bound to an address and port with address
// reuse, receiving with a time-out. Independent of the simulator's own network code.
class CPlainUdpClient
{
public:
    struct CDatagram
    {
        std::vector<uint8_t> m_achBytes;
        std::string m_strFrom;
        uint16_t m_usFromPort = 0;
    };

    CPlainUdpClient(const std::string& strAddress, uint16_t usPort);
    ~CPlainUdpClient();
    CPlainUdpClient(const CPlainUdpClient&) = delete;
    CPlainUdpClient& operator=(const CPlainUdpClient&) = delete;

    bool bIsOpen() const { return m_lSocket >= 0; }
    bool bSend(const std::string& strAddress, uint16_t usPort, const std::vector<uint8_t>& achBytes);
    // One datagram, or nothing when none arrives within the time-out.
    std::optional<CDatagram> cReceive(std::chrono::milliseconds cTimeout);

private:
    int32_t m_lSocket = -1;
};
