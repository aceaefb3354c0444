// The application side of the namespace test. Started inside a network namespace whose one interface is en0,
// it goes online on the system's own network (its interface list and the real broadcast), waits until it has
// found and connected two units, has each acknowledge one message, prints "ONLINE <address>" for each device
// and goes offline. Exit status 0 on success, 1 when the units were not all reached in time.
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace
{
constexpr size_t UNIT_COUNT = 2;

bool bEveryDeviceIdle(CCore& cCore)
{
    for (const std::unique_ptr<CDevice>& pcDevice : cCore.cGetDevices())
    {
        std::lock_guard cLock(pcDevice->m_cMutex);
        if (pcDevice->m_pcOutstandingMessage || !pcDevice->m_cMessageQueue.empty())
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    const auto cTimeout = std::chrono::milliseconds(argc > 1 ? std::atoi(argv[1]) : 10000);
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
        const auto bAllOnline = [&cCore]
        {
            if (cCore.cGetDevices().size() != UNIT_COUNT)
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
            const auto tDeadline = std::chrono::steady_clock::now() + cTimeout;
            while (!bEveryDeviceIdle(cCore) && std::chrono::steady_clock::now() < tDeadline)
                std::this_thread::sleep_for(5ms);
            bReached = bEveryDeviceIdle(cCore);
        }
        for (const std::unique_ptr<CDevice>& pcDevice : cCore.cGetDevices())
            if (pcDevice->m_bOnline)
                std::printf("ONLINE %s\n", pcDevice->m_strIPAddress.c_str());
        std::fflush(stdout);
        cCore.vGoOnline(false);
    }
    return bReached ? 0 : 1;
}
