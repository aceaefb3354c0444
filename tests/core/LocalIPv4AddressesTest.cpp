#include "core/LocalIPv4Addresses.h"

#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

TEST(LocalIPv4AddressesTest, OnlyInterfacesNamedWithEnCountInTheSystemsOrder)
{
    CScopedScriptedServices cServices;
    cServices.cNetwork().vSetInterfaces({{"lo", "127.0.0.1"},
                                         {"en1", "10.0.0.2"},
                                         {"eth0", "10.0.0.3"},
                                         {"enp3s0", "10.0.0.4"},
                                         {"wlan0", "10.0.0.5"},
                                         {"en0", "10.0.0.6"},
                                         {"veno", "10.0.0.7"}});
    std::vector<std::string> cAddresses = {"kept"};
    vGetLocalIPv4Addresses(cAddresses);
    EXPECT_EQ(cAddresses, (std::vector<std::string>{"kept", "10.0.0.2", "10.0.0.4", "10.0.0.6", "10.0.0.7"}));
}
