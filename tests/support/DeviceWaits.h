#pragma once

// Waits of the tests that drive a device against a simulated unit through the main thread's queue.
#include "devices/CDevice.h"
#include "support/CScriptedServices.h"

#include <chrono>
#include <functional>
#include <mutex>

// Whether the device is online with nothing on its way or waiting: what it read or sent is done.
inline bool bDeviceIdle(CDevice& cDevice)
{
    std::lock_guard cLock(cDevice.m_cMutex);
    return cDevice.m_bOnline && !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage &&
           cDevice.m_cMessageQueue.empty();
}

// Runs the queue until the condition holds or the time is up; the condition is looked at also while nothing is
// posted, since the unit's answers change it from another thread.
inline bool bRunQueueUntil(CScriptedMainThreadQueue& cQueue, const std::function<bool()>& fnDone,
                           std::chrono::milliseconds cTimeout)
{
    const auto tDeadline = std::chrono::steady_clock::now() + cTimeout;
    while (std::chrono::steady_clock::now() < tDeadline)
        if (cQueue.bRunUntil(fnDone, std::chrono::milliseconds(5)))
            return true;
    return fnDone();
}
