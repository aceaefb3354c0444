#pragma once

#include <string>
#include <vector>

// This computer's IPv4 addresses as dotted text, in the order the system lists its interfaces, only of the
// Ethernet and Wi-Fi interfaces that are up.
void vGetLocalIPv4Addresses(std::vector<std::string>& cAddresses);
