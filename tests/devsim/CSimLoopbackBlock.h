#pragma once

#include <cstdint>
#include <string>

// A block 127.X.Y.0/24 on loopback: the application side on 127.X.Y.1, the units on 127.X.Y.2 upwards. Inside a
// network namespace of its own the simulator may also take a block 10.X.Y.0/24 of that namespace's network.
struct CSimLoopbackBlock
{
    static constexpr uint32_t MAX_UNITS = 253; // .2 to .254

    uint8_t m_ucSecond = 0;
    uint8_t m_ucThird = 0;
    uint8_t m_ucFirst = 127;

    bool operator==(const CSimLoopbackBlock&) const = default;

    std::string strAddress(uint32_t ulHost) const;
    std::string strApplicationAddress() const { return strAddress(1); }
    std::string strUnitAddress(uint32_t ulIndex) const { return strAddress(2 + ulIndex); }
    std::string strText() const { return strAddress(0) + "/24"; }

    // A block for this process, derived from its id so that parallel test processes use different blocks; a block
    // whose application or first unit address is already bound on port 7076 or 7077 is passed over.
    static CSimLoopbackBlock cForProcess();
    static CSimLoopbackBlock cFromIndex(uint32_t ulIndex);

    // Reads "127.X.Y.0", optionally followed by "/24"; refuses anything outside 127.0.0.0/8. For a namespace's own
    // network it reads "10.X.Y.0" instead and refuses anything outside 10.0.0.0/8.
    static bool bParse(const std::string& strText, CSimLoopbackBlock& cBlock, std::string& strError,
                       bool bNamespaceNetwork = false);

    // Whether this process runs in a network namespace made with `ip netns`, whose traffic stays inside it.
    static bool bInSeparateNetworkNamespace();
};
