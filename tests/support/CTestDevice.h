#pragma once

#include "devices/CDSPDevice.h"

#include <functional>

// A device of no family for tests: it reports its destruction and can claim a firmware update.
class CTestDevice : public CDSPDevice
{
public:
    CTestDevice(CCore* pcCore, uint32_t ulDeviceID, std::function<void()> fnOnDestroy = {})
        : CDSPDevice(pcCore, 201, ulDeviceID, "Test device", {1, 2, 3, 4, 5, 6}), m_fnOnDestroy(std::move(fnOnDestroy))
    {
    }
    ~CTestDevice() override
    {
        if (m_fnOnDestroy)
            m_fnOnDestroy();
    }

    bool bIsFirmwareUpdateAvailable() override { return m_bUpdateAvailable; }

    bool m_bUpdateAvailable = false;

private:
    std::function<void()> m_fnOnDestroy;
};
