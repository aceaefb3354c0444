#pragma once

#include <cstddef>
#include <cstdint>

#include "devices/RecordConstants.h"

class CXPArchive;

// What a Hul unit reports about itself: bytes 8 to 91 of its device-information answer, little-endian.
struct HulDeviceInfo : DeviceInfoConstants
{
    // No preset recalled or stored yet; otherwise the current-preset byte numbers a slot.
    static constexpr uint8_t NO_CURRENT_PRESET = 0xFF;

    char szDeviceName[NAME_BYTES] = {};
    uint8_t aucReserved1[2] = {};
    uint8_t ucMAC[6] = {};
    uint8_t aucReserved2[2] = {};
    // a.b.c.d packed as a x 10,000,000 + b x 100,000 + c x 1,000 + d; 0 until known.
    uint32_t ulFirmwareVersion = 0;
    uint32_t ulSampleRate = DEFAULT_SAMPLE_RATE;
    uint32_t ulGlobalMute = 0;
    uint32_t aulReserved[2] = {};
    uint8_t ucReserved80 = 0;
    uint8_t ucCurrentPreset = NO_CURRENT_PRESET;
    uint8_t aucReserved82[2] = {};
};
static_assert(sizeof(HulDeviceInfo) == 84 && offsetof(HulDeviceInfo, ucMAC) == 52 &&
                  offsetof(HulDeviceInfo, ulFirmwareVersion) == 60 && offsetof(HulDeviceInfo, ulGlobalMute) == 68 &&
                  offsetof(HulDeviceInfo, ucCurrentPreset) == 81,
              "the record is copied byte for byte from the unit's answer");

// Archive form: int32 version 1, the 50 name bytes, bytes 52 to 79 as seven words, then bytes 80 to 83.
// Loading reads the rest only for version 1 and only when the whole record remains; a record cut short fails
// the archive and leaves the record as it was.
void vSerialiseHulDeviceInfo(HulDeviceInfo& cInfo, CXPArchive& cArchive);
