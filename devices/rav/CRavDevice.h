#pragma once

#include "devices/CDSPDevice.h"

#include <cstddef>
#include <cstdint>

// What a Rav unit reports about itself: the body of its device-information answer, little-endian.
struct RavDeviceInfo
{
    char szDeviceName[50];
    uint8_t aucReserved1[2];
    uint8_t ucMAC[6];
    uint8_t aucReserved2[2];
    // a.b.c.d packed as a x 10,000,000 + b x 100,000 + c x 1,000 + d.
    uint32_t ulFirmwareVersion;
    uint32_t ulSampleRate;
    uint32_t ulGlobalMute;
    // The PIN that unlocks the unit; 0 when it is not locked.
    uint16_t usLockCode;
    uint16_t usLockMode;
    uint32_t ulLockFlags;
    uint8_t ucReserved80;
    uint8_t ucAESSetup;
    uint8_t ucReserved82;
    uint8_t ucCurrentPreset;
};
static_assert(sizeof(RavDeviceInfo) == 84 && offsetof(RavDeviceInfo, ucMAC) == 52 &&
                  offsetof(RavDeviceInfo, ulFirmwareVersion) == 60 && offsetof(RavDeviceInfo, usLockCode) == 72 &&
                  offsetof(RavDeviceInfo, ucCurrentPreset) == 83,
              "the record is copied byte for byte from the unit's answer");

// A Rav processor: four inputs, six or eight outputs, twelve channels of capacity.
class CRavDevice : public CDSPDevice
{
public:
    static constexpr uint32_t MAX_CHANNELS = 12;
    // The device-information answer: the type code, a word not read here, then the record.
    static constexpr uint32_t DEVICE_INFO_OFFSET = 8;

    using CDSPDevice::CDSPDevice;

    // Takes the unit's device information from its GET_DEVICE_INFO answer; an answer too short to hold the
    // whole record is dropped.
    void vHandleDeviceMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    uint32_t ulGetMaxChannels() override { return MAX_CHANNELS; }
    // Measures the row only: the family's tile is not drawn yet.
    uint32_t vDrawRackTile(CGraphicsContext*, const CXPRect&) override { return RACK_TILE_HEIGHT; }
    bool bIsLocked() override { return m_cDeviceInfo.usLockCode != 0; }
    void vAddCommsMessage(std::unique_ptr<CCommsMessage> pcMessage) override
    {
        vQueueCommsMessage(std::move(pcMessage), EQueueRule::PROCESSOR);
    }

    RavDeviceInfo m_cDeviceInfo{};
};
