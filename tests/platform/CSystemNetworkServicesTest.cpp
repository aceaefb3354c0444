/*
 * Checks the system's own network services against the live machine: the interface list has to
 * hold an active loopback called lo, and discovery has to go to the limited broadcast address on
 * port 7076.
 */
#include "platform/CNetworkServices.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(CSystemNetworkServicesTest, ListsTheLoopbackInterfaceAndBroadcastsToTheDiscoveryPort)
{
    CSystemNetworkServices cNetwork;
    const std::vector<CIPv4Interface> cInterfaces = cNetwork.cGetIPv4Interfaces();
    EXPECT_TRUE(std::any_of(cInterfaces.begin(), cInterfaces.end(),
                            [](const CIPv4Interface& cInterface)
                            { return cInterface.strName == "lo" && cInterface.strAddress == "127.0.0.1" && cInterface.bUp; }));
    const CDiscoveryDestination cDestination = cNetwork.cGetDiscoveryDestination();
    EXPECT_EQ(cDestination.strAddress, "255.255.255.255");
    EXPECT_EQ(cDestination.usPort, 7076);
}
