/*
 * Checks which network interfaces contribute an address, using a scripted interface list in place
 * of the machine's own, so the result doesn't depend on the host.
 */
#include "core/LocalIPv4Addresses.h"

#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

TEST(LocalIPv4AddressesTest, EthernetAndWiFiInterfacesThatAreUpCountInTheSystemsOrder)
{
    struct CCase
    {
        CIPv4Interface cInterface;
        bool bTaken;
    };
    // Names starting with eth, en or wl are taken. veth12ab and veno contain such letters further
    // in and must not match, and enp3s0 is left out because its flag marks it as down.
    const CCase acCases[] = {
        {{"lo", "127.0.0.1"}, false},
        {{"eth0", "10.0.0.1"}, true},
        {{"en0", "10.0.0.2"}, true},
        {{"docker0", "172.17.0.1"}, false},
        {{"wlp2s0", "10.0.0.3"}, true},
        {{"enp3s0", "10.0.0.4", false}, false},
        {{"veth12ab", "10.0.0.5"}, false},
        {{"wlan0", "10.0.0.6"}, true},
        {{"virbr0", "192.168.122.1"}, false},
        {{"tun0", "10.8.0.1"}, false},
        {{"veno", "10.0.0.7"}, false},
        {{"br-lan", "10.0.0.8"}, false},
        {{"enx0a1b2c3d4e5f", "10.0.0.9"}, true},
    };
    std::vector<CIPv4Interface> cInterfaces;
    // The output list already holds an entry: addresses are appended behind it, not put in its
    // place.
    std::vector<std::string> cExpected = {"kept"};
    for (const CCase& cCase : acCases)
    {
        cInterfaces.push_back(cCase.cInterface);
        if (cCase.bTaken)
            cExpected.push_back(cCase.cInterface.strAddress);
    }
    CScopedScriptedServices cServices;
    cServices.cNetwork().vSetInterfaces(cInterfaces);
    std::vector<std::string> cAddresses = {"kept"};
    vGetLocalIPv4Addresses(cAddresses);
    EXPECT_EQ(cAddresses, cExpected);
}
