/*
 * Finds the device a request is aimed at and passes on its own text for a preset, gain or mute.
 * One shared lookup serves the three queries, and a request that matches no device is answered
 * with a fixed text.
 */
#include "core/CCore.h"

#include "devices/CDevice.h"

namespace
{
const char* const DEVICE_UNAVAILABLE = "Device Unavailable";

CDevice* pcFindTargetDevice(const CCore& cCore, const MACAddress& cMAC, uint32_t ulDeviceID)
{
    // A zero MAC skips the MAC search. A MAC that matches nothing falls back to the id as well, so
    // the answer may come from a device with another MAC.
    CDevice* pcDevice = bIsMACZero(cMAC) ? nullptr : cCore.pcFindDeviceByMAC(cMAC);
    return pcDevice != nullptr ? pcDevice : cCore.pcFindDevice(ulDeviceID);
}
} // namespace

CXPString CCore::strGetPresetDescription(const MACAddress& cMAC, uint32_t ulPreset, uint32_t ulDeviceID) const
{
    CDevice* pcDevice = pcFindTargetDevice(*this, cMAC, ulDeviceID);
    return pcDevice != nullptr ? pcDevice->strGetPresetDescription(ulPreset) : CXPString(DEVICE_UNAVAILABLE);
}

CXPString CCore::strGetGainDescription(const MACAddress& cMAC, uint32_t ulKind, uint32_t ulChannel, uint32_t ulSource,
                                       uint32_t ulDeviceID) const
{
    CDevice* pcDevice = pcFindTargetDevice(*this, cMAC, ulDeviceID);
    // The device takes the kind last, while this method takes it first.
    return pcDevice != nullptr ? pcDevice->strGetGainDescription(ulChannel, ulSource, ulKind)
                               : CXPString(DEVICE_UNAVAILABLE);
}

CXPString CCore::strGetMuteDescription(const MACAddress& cMAC, uint32_t ulKind, uint32_t ulChannel, uint32_t ulSource,
                                       uint32_t ulDeviceID) const
{
    CDevice* pcDevice = pcFindTargetDevice(*this, cMAC, ulDeviceID);
    return pcDevice != nullptr ? pcDevice->strGetMuteDescription(ulChannel, ulSource, ulKind)
                               : CXPString(DEVICE_UNAVAILABLE);
}
