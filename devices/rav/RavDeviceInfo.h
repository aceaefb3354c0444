#pragma once

#include <cstddef>
#include <cstdint>

#include "devices/RecordConstants.h"

class CXPArchive;

// What a Rav unit reports about itself: the body of its device-information answer, little-endian. The record
// holds the unit's PIN (usLockCode), which is never printed or logged.
struct RavDeviceInfo : DeviceInfoConstants
{
    // Lock-mode bits.
    static constexpr uint16_t LOCK_MODE_FRONT_PANEL_RECALL = 0x0001;
    static constexpr uint16_t LOCK_MODE_RESTRICTED_PANEL = 0x0002;

    char szDeviceName[NAME_BYTES];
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
    // One bit per restriction of a restricted control panel.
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

// Archive form: int32 version 1, the 50 name bytes, bytes 52 to 79 as seven words, then bytes 80 to 83; the two
// reserved bytes after the name are not stored. Loading reads the rest only for version 1 and only when the
// whole record remains; a record cut short fails the archive and leaves the record as it was.
void vSerialiseRavDeviceInfo(RavDeviceInfo& cInfo, CXPArchive& cArchive);
