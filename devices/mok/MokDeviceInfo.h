#pragma once

#include <cstddef>
#include <cstdint>

#include "devices/RecordConstants.h"

class CXPArchive;

// What a Mok unit reports about itself, little-endian, copied byte for byte from bytes 8 to 91 of its
// device-information answer. The lock code is the unit's PIN, which is never printed or logged.
struct MokDeviceInfo : DeviceInfoConstants
{
    char szDeviceName[NAME_BYTES] = {};
    uint8_t aucPadding1[2] = {};
    // Six address bytes and two of padding.
    uint8_t ucMAC[8] = {};
    // a.b.c.d packed as a x 10,000,000 + b x 100,000 + c x 1,000 + d.
    uint32_t ulFirmwareVersion = 0;
    uint32_t ulSampleRate = DEFAULT_SAMPLE_RATE;
    uint32_t ulGlobalMute = 0;
    // Non-zero: locked with this PIN.
    uint16_t usLockCode = 0;
    // Bit 1: the restriction flags apply.
    uint16_t usLockMode = 0;
    uint32_t ulRestrictionFlags = 0;
    uint8_t ucReserved80 = 0;
    uint8_t ucAESSetup = 0;
    uint8_t ucReserved82 = 64;
    uint8_t ucCurrentPreset = 0;
};
static_assert(sizeof(MokDeviceInfo) == 84 && offsetof(MokDeviceInfo, ucMAC) == 52 &&
                  offsetof(MokDeviceInfo, ulFirmwareVersion) == 60 && offsetof(MokDeviceInfo, usLockCode) == 72 &&
                  offsetof(MokDeviceInfo, ulRestrictionFlags) == 76 && offsetof(MokDeviceInfo, ucCurrentPreset) == 83,
              "the record is copied byte for byte from the unit's answer");

// Archive form: uint32 version 1, the 50 name bytes, then bytes 52 to 83 (seven words and four bytes). Loading
// reads the rest only for version 1 and only when the whole record remains; a record cut short fails the archive
// and leaves the record as it was.
void vSerialiseMokDeviceInfo(MokDeviceInfo& cInfo, CXPArchive& cArchive);
