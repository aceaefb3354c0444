// The unit-level conversation of a Tarsk device: what is queued when it goes online, and the handler of every
// device-level record the unit sends. Handlers run on the communications thread with the device mutex held.
#include "devices/tarsk/CTarskDevice.h"

#include "devices/CommsMessageIDs.h"

#include <algorithm>
#include <cstring>

namespace
{
// Sent on connect after the current settings; the unit answers nothing to it.
constexpr uint32_t SEND_SETTINGS_DONE = 124;
} // namespace

void CTarskDevice::vQueueRequest(uint32_t ulMessageID, uint32_t ulPayloadWord, bool bNoRepeatCheck)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, 4, &ulPayloadWord, true);
    pcMessage->m_bNoRepeatCheck = bNoRepeatCheck;
    vAddCommsMessage(std::move(pcMessage));
}

void CTarskDevice::vQueueNetworkNameRequests()
{
    if (m_cDeviceInfo.ulFirmwareVersion < FIRMWARE_NETWORK_NAMES)
        return;
    vQueueRequest(GET_NETWORK_CHANNEL_NAMES, 0, true);
    vQueueRequest(GET_NETWORK_CHANNEL_NAMES, 1, true);
}

void CTarskDevice::vQueueSettingsRead()
{
    vQueueRequest(GET_DEVICE_INFO, 0);
    vQueueRequest(GET_PRESET_INFO, 0);
    for (uint32_t ulSection = 0; ulSection < NUM_SECTIONS; ++ulSection)
        vQueueRequest(GET_CURRENT_SETTINGS_SECTION, ulSection, true);
    vQueueRequest(GET_MODE_BYTES, 0);
    vQueueRequest(GET_PRESET_DIRECTORY, 0);
    vQueueNetworkNameRequests();
}

void CTarskDevice::vSendDeviceName()
{
    std::vector<uint8_t> vecPayload(4 + TarskDeviceInfo::NAME_BYTES, 0);
    const uint32_t ulNameBytes = TarskDeviceInfo::NAME_BYTES;
    std::memcpy(vecPayload.data(), &ulNameBytes, 4);
    const std::string strName = m_strName.strGetString();
    std::memcpy(vecPayload.data() + 4, strName.data(), std::min<size_t>(strName.size(), ulNameBytes - 1));
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, SET_DEVICE_NAME, static_cast<uint32_t>(vecPayload.size()),
                      vecPayload.data(), true);
    pcMessage->m_ulTimeout = DEVICE_NAME_TIMEOUT_MS;
    vAddCommsMessage(std::move(pcMessage));
}

void CTarskDevice::vSyncSettingsOnConnect(uint32_t ulGoOnlineMode)
{
    if (ulGoOnlineMode == 0)
    {
        vQueueSettingsRead();
        return;
    }
    vSendDeviceName();
    vQueueSettingsSet(0);
    vQueueRequest(GET_DEVICE_INFO, 0);
    vQueueRequest(SEND_SETTINGS_DONE, 0);
    for (uint32_t ulPreset = 0; ulPreset < NUM_USER_PRESETS; ++ulPreset)
        if (m_abPresetValid[ulPreset] == 1)
            vQueueSettingsSet(ulPreset + 1);
    vQueueNetworkNameRequests();
}
