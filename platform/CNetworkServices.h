#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One IPv4 address of one of this computer's network interfaces.
struct CIPv4Interface
{
    std::string strName;
    // Dotted text.
    std::string strAddress;
    bool bUp = true;
};

// Where the core's discovery requests go.
struct CDiscoveryDestination
{
    // Dotted text.
    std::string strAddress;
    uint16_t usPort = 0;
};

// The network as the core sees it. The system's own answers come from getifaddrs(3) and the broadcast
// destination; tests install their own, so that nothing they do leaves loopback.
class CNetworkServices
{
public:
    virtual ~CNetworkServices() = default;

    // Every IPv4 address of every interface, in the order the system lists them.
    virtual std::vector<CIPv4Interface> cGetIPv4Interfaces() = 0;
    virtual CDiscoveryDestination cGetDiscoveryDestination() = 0;

    // The addresses the devices can be reached on: those of Ethernet and Wi-Fi interfaces (names starting "en",
    // "eth" or "wl") that are up, in the system's order. Loopback, bridges, tunnels and virtual links are not.
    std::vector<CIPv4Interface> cGetUsableIPv4Interfaces();
};

// The system's network: getifaddrs(3), and discovery to 255.255.255.255 port 7076.
class CSystemNetworkServices : public CNetworkServices
{
public:
    std::vector<CIPv4Interface> cGetIPv4Interfaces() override;
    CDiscoveryDestination cGetDiscoveryDestination() override;
};
