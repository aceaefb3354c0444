#pragma once

// What the tests that drive a device against a simulated unit wait for.
#include "devices/CDevice.h"
#include "support/CScriptedServices.h"

#include <mutex>

// Whether the device is online with nothing on its way or waiting: what it read or sent is done.
inline bool bDeviceIdle(CDevice& cDevice)
{
    std::lock_guard cLock(cDevice.m_cMutex);
    return cDevice.m_bOnline && !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage &&
           cDevice.m_cMessageQueue.empty();
}
