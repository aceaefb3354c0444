// The application side of the namespace test. Started inside a network namespace whose one interface is en0,
// it goes online on the system's own network (its interface list and the real broadcast), waits until it has
// found and connected the units (two unless a second argument counts them) and read their settings, has each
// acknowledge one message, prints "ONLINE <address>" for each device and goes offline. Exit status 0 on success, 1
// when the units were not all reached in time. Arguments: the bound in milliseconds, the count of units.
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace
{
bool bEveryDeviceIdle(CCore& cCore)
{
    for (const std::unique_ptr<CDevice>& pcDevice : cCore.cGetDevices())
    {
        std::lock_guard cLock(pcDevice->m_cMutex);
        if (pcDevice->m_bLoadingSettings || pcDevice->m_pcOutstandingMessage || !pcDevice->m_cMessageQueue.empty())
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    const auto cTimeout = std::chrono::milliseconds(argc > 1 ? std::atoi(argv[1]) : 10000);
    const auto ulUnits = static_cast<size_t>(argc > 2 ? std::atoi(argv[2]) : 2);
    vPrepareTestEnvironment();
    CScopedScriptedServices cServices;
    // The system's network: the namespace's interfaces and the real broadcast.
    CPlatformServices cInstalled = cGetPlatformServices();
    cInstalled.pcNetwork = nullptr;
    vInstallPlatformServices(cInstalled);

    bool bReached = false;
    {
        CCore cCore;
        cCore.vGoOnline(true);
        const auto bAllOnline = [&cCore, ulUnits]
        {
            if (cCore.cGetDevices().size() != ulUnits)
                return false;
            for (const std::unique_ptr<CDevice>& pcDevice : cCore.cGetDevices())
                if (!pcDevice->m_bOnline)
                    return false;
            return true;
        };
        bReached = cServices.cQueue().bRunUntil(bAllOnline, cTimeout);
        if (bReached)
        {
            for (const std::unique_ptr<CDevice>& pcDevice : cCore.cGetDevices())
            {
                std::lock_guard cLock(pcDevice->m_cMutex);
                pcDevice->vSendGlobalMute(0);
            }
            bReached = cServices.cQueue().bRunUntil([&cCore] { return bEveryDeviceIdle(cCore); }, cTimeout);
        }
        for (const std::unique_ptr<CDevice>& pcDevice : cCore.cGetDevices())
            if (pcDevice->m_bOnline)
                std::printf("ONLINE %s\n", pcDevice->m_strIPAddress.c_str());
        std::fflush(stdout);
        cCore.vGoOnline(false);
    }
    return bReached ? 0 : 1;
}
