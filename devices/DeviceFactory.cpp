#include "devices/DeviceFactory.h"

#include "devices/CDevice.h"

namespace
{
FDeviceBuilder& fnInstalledBuilder()
{
    static FDeviceBuilder fnBuilder;
    return fnBuilder;
}
} // namespace

std::unique_ptr<CDevice> pcBuildFamilyDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID,
                                             const CXPString& strName, const MACAddress& cMACAddress)
{
    if (fnInstalledBuilder())
        return fnInstalledBuilder()(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress);
    // No family class is part of the program yet, so no type code makes a device.
    return nullptr;
}

void vInstallDeviceBuilder(FDeviceBuilder fnBuilder)
{
    fnInstalledBuilder() = std::move(fnBuilder);
}
