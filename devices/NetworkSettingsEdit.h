#pragma once

#include "core/Identifiers.h"
#include "devices/CDevice.h"
#include "devices/CDeviceMutex.h"

#include <optional>
#include <string>

class CCore;

// Whether a device whose own address is strOwnAddress may take the static address: not when another device of the
// document already has it, which is said.
bool bStaticAddressFree(CCore& cCore, const IPv4Address& cAddress, const std::string& strOwnAddress);

// The network settings a user edited for a device (cEdited), applied: read with the device's address under its
// mutex; a static address (fnStaticAddress gives it, none for one from DHCP) that is not free leaves everything as
// it was; else fnApply takes the settings under the mutex.
template <typename TInfo, typename FStatic, typename FApply>
void vApplyEditedNetworkSettings(CDevice& cDevice, const TInfo& cEdited, FStatic fnStaticAddress, FApply fnApply)
{
    TInfo cEdit;
    std::string strOwnAddress;
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        cEdit = cEdited;
        strOwnAddress = cDevice.m_strIPAddress;
    }
    const std::optional<IPv4Address> oStatic = fnStaticAddress(cEdit);
    if (oStatic && !bStaticAddressFree(*cDevice.m_pcCore, *oStatic, strOwnAddress))
        return;
    CDeviceLock cLock(cDevice.m_cMutex);
    fnApply(cEdit);
}
