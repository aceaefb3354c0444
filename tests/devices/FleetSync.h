#pragma once

#include "devices/CDevice.h"
#include "support/CScriptedServices.h"

#include <boost/asio/io_context.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// Runs the main-thread queue until fnFinished holds for every device that is online and idle, or the bound
// passes. A device whose connection gave up after its resends goes online again in its mode, as the next
// discovery answer would make it. Per device whether it finished.
template <typename TDevice>
std::vector<bool>
vecRunUntilEveryDeviceFinished(CScopedScriptedServices& cServices, boost::asio::io_context& cIOContext,
                               const std::vector<TDevice*>& vecDevices, const std::function<uint32_t(uint32_t)>& fnMode,
                               const std::function<bool(uint32_t)>& fnFinished,
                               std::chrono::seconds cBound = std::chrono::seconds(90))
{
    using namespace std::chrono_literals;
    std::vector<bool> abDone(vecDevices.size(), false);
    const auto tDeadline = std::chrono::steady_clock::now() + cBound;
    size_t ulDone = 0;
    while (ulDone < vecDevices.size() && std::chrono::steady_clock::now() < tDeadline)
    {
        cServices.cQueue().vRunFor(20ms);
        for (uint32_t ulUnit = 0; ulUnit < vecDevices.size(); ++ulUnit)
        {
            TDevice& cDevice = *vecDevices[ulUnit];
            if (abDone[ulUnit])
                continue;
            bool bDropped = false;
            bool bIdle = false;
            {
                std::lock_guard cLock(cDevice.m_cMutex);
                bDropped = !cDevice.m_bOnline && !cDevice.m_pcSocket;
                bIdle = cDevice.m_bOnline && !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage &&
                        cDevice.m_cMessageQueue.empty();
            }
            if (bDropped)
                cDevice.vGoOnline(cIOContext, fnMode(ulUnit));
            else if (bIdle && fnFinished(ulUnit))
            {
                abDone[ulUnit] = true;
                ++ulDone;
            }
        }
    }
    return abDone;
}
