#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"

#include <cstdio>
#include <cstring>
#include <string>

void CRavDevice::vHandleDeviceMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulMessageID != GET_DEVICE_INFO || pchPayload == nullptr ||
        ulPayloadLength < DEVICE_INFO_OFFSET + sizeof(RavDeviceInfo))
        return;
    std::memcpy(&m_cDeviceInfo, pchPayload + DEVICE_INFO_OFFSET, sizeof(RavDeviceInfo));
    // The name is NUL-terminated within its field, or fills it.
    m_strName = std::string(m_cDeviceInfo.szDeviceName,
                            strnlen(m_cDeviceInfo.szDeviceName, sizeof(m_cDeviceInfo.szDeviceName)));
    const uint32_t ulVersion = m_cDeviceInfo.ulFirmwareVersion;
    std::printf("Got Zeb device info, firmware version %d.%d.%d.%d\n", static_cast<int>(ulVersion / 10000000),
                static_cast<int>(ulVersion / 100000 % 100), static_cast<int>(ulVersion / 1000 % 100),
                static_cast<int>(ulVersion % 1000));
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_RACK, 0, 0);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}
