/*
 * Handles the device information reply for both wall panel families through one template, with the
 * record type as the difference. The template is defined here and not in the header, so a further
 * record type needs its own instantiation at the end or it will not link.
 */
#include "devices/wallpanels/WallPanelDeviceInfoReply.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/Identifiers.h"
#include "devices/CDevice.h"
#include "devices/wallpanels/GirDeviceInfo.h"
#include "devices/wallpanels/VybDeviceInfo.h"

#include <cstdio>

namespace
{
constexpr uint32_t DEVICE_INFO_OFFSET = 8;
} // namespace

template <typename TInfo>
void vTakeWallPanelDeviceInfo(CDevice& cDevice, const char* pchFamily, TInfo& cInfo, TInfo& cPending,
                              uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // Ties the record's MAC position to the one CDevice uses in the whole payload: 8 + 52 = 60.
    static_assert(DEVICE_INFO_OFFSET + TInfo::MAC_OFFSET == CDevice::DEVICE_INFO_MAC_OFFSET);
    // The length test must come before the copy, which always takes SIZE bytes; a Vyb reply needs
    // 8 + 116 = 124.
    if (ulPayloadLength < DEVICE_INFO_OFFSET + TInfo::SIZE || cDevice.bIsAnotherUnitsInfo(ulPayloadLength, pchPayload))
        return;
    cInfo.vSetBytes(pchPayload + DEVICE_INFO_OFFSET);
    cDevice.vTakeNameFromUnit(cInfo.strGetName());
    IPv4Address cAddress{};
    if (bParseIPv4Address(cDevice.m_strIPAddress, cAddress))
    {
        cPending.vSetIPAddress(cAddress);
        cPending.vSetPrefixLength(cInfo.ucGetAddressMode() != 0 ? cInfo.ucGetPrefixLength() : 16);
    }
    // The version packs four decimal fields: 10203004 prints as 1.2.3.4.
    const uint32_t ulVersion = cInfo.ulGetFirmwareVersion();
    std::printf("Got %s device info, firmware version %d.%d.%d.%d\n", pchFamily, static_cast<int>(ulVersion / 10000000),
                static_cast<int>(ulVersion % 10000000 / 100000), static_cast<int>(ulVersion % 100000 / 1000),
                static_cast<int>(ulVersion % 1000));
    cDevice.m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_RACK, 0, 0);
    cDevice.m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}

template void vTakeWallPanelDeviceInfo<GirDeviceInfo>(CDevice&, const char*, GirDeviceInfo&, GirDeviceInfo&, uint32_t,
                                                      const uint8_t*);
template void vTakeWallPanelDeviceInfo<VybDeviceInfo>(CDevice&, const char*, VybDeviceInfo&, VybDeviceInfo&, uint32_t,
                                                      const uint8_t*);
