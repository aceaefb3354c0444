// The unit-level conversation of a Jux device: what is queued when it goes online, and the handler of every
// device-level record the unit sends. Handlers run on the communications thread with the device mutex held.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/jux/JuxSections.h"
#include "panels/jux/CJuxControlPanel.h"

#include <algorithm>
#include <cstring>

namespace
{
// Sent on connect after the current settings.
constexpr uint32_t SEND_SETTINGS_DONE = 124;
// The names of the network outputs, asked for and answered as GET_NETWORK_CHANNEL_NAMES.
constexpr uint32_t GET_NETWORK_OUTPUT_NAMES = 154;
constexpr uint32_t PRESET_INFO_BYTES = 8 + sizeof(JuxDeviceMemoryInfo);
constexpr uint32_t SECTION_REPLY_HEADER = 8;
} // namespace

void CJuxDevice::vQueueRequest(uint32_t ulMessageID, uint32_t ulPayloadWord, bool bNoRepeatCheck)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, 4, &ulPayloadWord, true);
    pcMessage->m_bNoRepeatCheck = bNoRepeatCheck;
    // The answers that carry settings repeat what was asked for: a late or repeated one answers nothing else.
    if (ulMessageID == GET_PRESET_INFO)
    {
        pcMessage->m_ulEchoWords = 1;
        pcMessage->m_ulLeastReplyBytes = PRESET_INFO_BYTES;
    }
    else if (ulMessageID == GET_CURRENT_SETTINGS_SECTION)
    {
        pcMessage->m_ulEchoWords = 1;
        pcMessage->m_ulLeastReplyBytes = SECTION_REPLY_HEADER + ulJuxSectionBytes(ulPayloadWord);
    }
    vAddCommsMessage(std::move(pcMessage));
}

void CJuxDevice::vQueueNetworkNameRequests()
{
    if (m_cDeviceInfo.ulFirmwareVersion < FIRMWARE_NETWORK_NAMES)
        return;
    vQueueRequest(GET_NETWORK_CHANNEL_NAMES, 0);
    vQueueRequest(GET_NETWORK_OUTPUT_NAMES, 0);
}

void CJuxDevice::vQueueSettingsRead()
{
    vQueueRequest(GET_DEVICE_INFO, 0);
    if (m_cDeviceInfo.ulFirmwareVersion >= FIRMWARE_REMOTE_FILE)
        vQueueRequest(GET_REMOTE_FILE_INFO, 0);
    vQueueRequest(GET_PRESET_INFO, 0);
    for (uint32_t ulSection = 0; ulSection < NUM_SECTIONS; ++ulSection)
        vQueueRequest(GET_CURRENT_SETTINGS_SECTION, ulSection, true);
    if (m_cDeviceInfo.ulFirmwareVersion >= FIRMWARE_MODE_BYTES)
        vQueueRequest(GET_MODE_BYTES, 0);
    vQueueRequest(GET_PRESET_DIRECTORY, 0);
    vQueueNetworkNameRequests();
}

void CJuxDevice::vSendDeviceName()
{
    std::vector<uint8_t> vecPayload(4 + JuxDeviceInfo::NAME_BYTES, 0);
    const uint32_t ulNameBytes = JuxDeviceInfo::NAME_BYTES;
    std::memcpy(vecPayload.data(), &ulNameBytes, 4);
    const std::string strName = m_strName.strGetString();
    std::memcpy(vecPayload.data() + 4, strName.data(), std::min<size_t>(strName.size(), ulNameBytes - 1));
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, SET_DEVICE_NAME, static_cast<uint32_t>(vecPayload.size()),
                      vecPayload.data(), true);
    pcMessage->m_ulTimeout = DEVICE_NAME_TIMEOUT_MS;
    vAddCommsMessage(std::move(pcMessage));
}

void CJuxDevice::vSyncSettingsOnConnect(uint32_t ulGoOnlineMode)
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
    for (uint32_t ulPreset = 0; ulPreset < NUM_PRESETS; ++ulPreset)
        if (m_bPresetPresent[ulPreset] == 1)
            vQueueSettingsSet(ulPreset + 1);
    vQueueNetworkNameRequests();
}
