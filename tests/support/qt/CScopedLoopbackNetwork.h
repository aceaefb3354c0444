#pragma once

#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRecord.h"
#include "platform/CPlatformServices.h"
#include "support/CScriptedServices.h"

// While it lives the core's network is the test's: its own loopback block as the one interface, and discovery
// sent to the block's first unit address only.
class CScopedLoopbackNetwork
{
public:
    explicit CScopedLoopbackNetwork(const CSimLoopbackBlock& cBlock) : m_cPrevious(cGetPlatformServices())
    {
        m_cNetwork.vSetInterfaces({{"en0", cBlock.strApplicationAddress()}});
        m_cNetwork.vSetDiscoveryDestination({cBlock.strUnitAddress(0), SIM_DISCOVERY_PORT});
        CPlatformServices cServices = m_cPrevious;
        cServices.pcNetwork = &m_cNetwork;
        vInstallPlatformServices(cServices);
    }
    ~CScopedLoopbackNetwork() { vInstallPlatformServices(m_cPrevious); }
    CScopedLoopbackNetwork(const CScopedLoopbackNetwork&) = delete;
    CScopedLoopbackNetwork& operator=(const CScopedLoopbackNetwork&) = delete;

private:
    CPlatformServices m_cPrevious;
    CScriptedNetwork m_cNetwork;
};
