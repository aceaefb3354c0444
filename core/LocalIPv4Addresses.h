#pragma once

#include <string>
#include <vector>

// This computer's IPv4 addresses as dotted text, in the order the system lists its interfaces, only of
// interfaces whose name contains "en".
void vGetLocalIPv4Addresses(std::vector<std::string>& cAddresses);
