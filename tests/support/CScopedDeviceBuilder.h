#pragma once

#include "devices/DeviceFactory.h"
#include "support/CTestDevice.h"

// Stands test devices in for the families while it lives: type codes 201 to 243 make a CTestDevice with the name
// and MAC address the core gives, every other code nothing.
class CScopedDeviceBuilder
{
public:
    static constexpr uint32_t FIRST_TYPE = 201;
    static constexpr uint32_t LAST_TYPE = 243;

    CScopedDeviceBuilder()
    {
        vInstallDeviceBuilder(
            [](CCore* pcCore, uint32_t ulType, uint32_t ulID, const CXPString& strName,
               const MACAddress& cMAC) -> std::unique_ptr<CDevice>
            {
                if (ulType < FIRST_TYPE || ulType > LAST_TYPE)
                    return nullptr;
                auto pcDevice = std::make_unique<CTestDevice>(pcCore, ulID, std::function<void()>(), ulType);
                pcDevice->m_strName = strName;
                pcDevice->m_cMACAddress = cMAC;
                return pcDevice;
            });
    }
    ~CScopedDeviceBuilder() { vInstallDeviceBuilder({}); }
    CScopedDeviceBuilder(const CScopedDeviceBuilder&) = delete;
    CScopedDeviceBuilder& operator=(const CScopedDeviceBuilder&) = delete;
};
