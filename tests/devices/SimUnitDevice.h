#pragma once

// A device of the core, at the address of one simulated unit of its model, for the tests that drive the whole
// connection: the services, the core, the unit and the device, and what such a test waits for.
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimLoopbackBlock.h"
#include "support/CScriptedServices.h"
#include "support/DeviceWaits.h"

#include <functional>
#include <memory>
#include <string>

class CSimUnitDevice
{
protected:
    // Starts the unit, serving as a unit of its family where bServe, and adds the device, offline.
    bool bStart(uint32_t ulTypeCode, bool bServe, std::string& strError)
    {
        m_pcFleet = std::make_unique<CSimFleet>(m_cBlock, 1, ulTypeCode);
        if (bServe)
            m_pcFleet->vServeFamilies();
        if (!m_pcFleet->bStart(strError))
            return false;
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(ulTypeCode, 0, "", "");
        if (!pcDevice)
        {
            strError = "no device of type " + std::to_string(ulTypeCode);
            return false;
        }
        m_pcDevice = pcDevice.get();
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        m_pcDevice->vSetAddresses(m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
        return true;
    }

    // For the test's TearDown: the device offline, the unit stopped.
    void vStop()
    {
        if (m_pcDevice)
            m_pcDevice->vGoOffline();
        if (m_pcFleet)
            m_pcFleet->vStop();
    }

    bool bEventually(const std::function<bool()>& fnDone) { return m_cServices.cQueue().bRunUntil(fnDone); }
    bool bIdle() const { return bDeviceIdle(*m_pcDevice); }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    std::unique_ptr<CSimFleet> m_pcFleet;
    CDevice* m_pcDevice = nullptr;
};
