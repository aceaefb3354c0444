/*
 * Answers the core's network questions from the operating system. The list from getifaddrs becomes
 * IPv4 entries in the same order. The usable ones are filtered from whatever the virtual
 * cGetIPv4Interfaces returns, so an installed replacement passes through the same filter.
 */
#include "platform/CNetworkServices.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <ifaddrs.h>
#include <netinet/in.h>

std::vector<CIPv4Interface> CSystemNetworkServices::cGetIPv4Interfaces()
{
    std::vector<CIPv4Interface> cInterfaces;
    ifaddrs* pcList = nullptr;
    if (getifaddrs(&pcList) != 0)
        return cInterfaces;
    for (const ifaddrs* pcEntry = pcList; pcEntry != nullptr; pcEntry = pcEntry->ifa_next)
    {
        // An entry may have no address, and other families such as IPv6 are listed too; the null
        // test must precede the read of sa_family.
        if (pcEntry->ifa_addr == nullptr || pcEntry->ifa_addr->sa_family != AF_INET || pcEntry->ifa_name == nullptr)
            continue;
        char achText[INET_ADDRSTRLEN] = {};
        const auto* pcAddress = reinterpret_cast<const sockaddr_in*>(pcEntry->ifa_addr);
        if (inet_ntop(AF_INET, &pcAddress->sin_addr, achText, sizeof(achText)) != nullptr)
            cInterfaces.push_back({pcEntry->ifa_name, achText, (pcEntry->ifa_flags & IFF_UP) != 0});
    }
    freeifaddrs(pcList);
    return cInterfaces;
}

CDiscoveryDestination CSystemNetworkServices::cGetDiscoveryDestination()
{
    return {"255.255.255.255", 7076};
}

std::vector<CIPv4Interface> CNetworkServices::cGetUsableIPv4Interfaces()
{
    std::vector<CIPv4Interface> cUsable;
    for (CIPv4Interface& cInterface : cGetIPv4Interfaces())
    {
        const std::string& strName = cInterface.strName;
        // "enp3s0" and "wlan0" match, "lo" and "br0" do not.
        const bool bWiredOrWireless =
            strName.starts_with("en") || strName.starts_with("eth") || strName.starts_with("wl");
        if (cInterface.bUp && bWiredOrWireless)
            cUsable.push_back(std::move(cInterface));
    }
    return cUsable;
}
