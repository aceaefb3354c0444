#include "platform/CNetworkServices.h"

#include <arpa/inet.h>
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
        if (pcEntry->ifa_addr == nullptr || pcEntry->ifa_addr->sa_family != AF_INET || pcEntry->ifa_name == nullptr)
            continue;
        char achText[INET_ADDRSTRLEN] = {};
        const auto* pcAddress = reinterpret_cast<const sockaddr_in*>(pcEntry->ifa_addr);
        if (inet_ntop(AF_INET, &pcAddress->sin_addr, achText, sizeof(achText)) != nullptr)
            cInterfaces.push_back({pcEntry->ifa_name, achText});
    }
    freeifaddrs(pcList);
    return cInterfaces;
}

CDiscoveryDestination CSystemNetworkServices::cGetDiscoveryDestination()
{
    return {"255.255.255.255", 7076};
}
