/*
 * Appends the usable interfaces' address texts to the caller's vector without clearing it first.
 */
#include "core/LocalIPv4Addresses.h"

#include "platform/CPlatformServices.h"

void vGetLocalIPv4Addresses(std::vector<std::string>& cAddresses)
{
    for (const CIPv4Interface& cInterface : cNetwork().cGetUsableIPv4Interfaces())
        cAddresses.push_back(cInterface.strAddress);
}
