#pragma once

#include <cstddef>
#include <cstdint>

#include "devices/RecordConstants.h"

class CXPArchive;

// What a Tarsk unit reports about itself, little-endian, copied byte for byte from its device-information answer.
// The lock word holds the unit's PIN, which is never printed or logged.
struct TarskDeviceInfo : DeviceInfoConstants
{
    static constexpr uint32_t NUM_MODE_BYTES = 4;

    char szDeviceName[NAME_BYTES] = {};
    uint8_t aucPadding1[2] = {};
    uint8_t ucMAC[8] = {};
    // a.b.c.d packed as a x 10,000,000 + b x 100,000 + c x 1,000 + d.
    uint32_t ulFirmwareVersion = 0;
    uint32_t ulSampleRate = DEFAULT_SAMPLE_RATE;
    uint32_t ulSampleRate2 = DEFAULT_SAMPLE_RATE;
    uint32_t ulGlobalMute = 0;
    // Low 16 bits the PIN (0: not locked), high 16 bits the lock mode.
    uint32_t ulLockWord = 0;
    uint32_t ulRestrictionFlags = 0;
    uint8_t ucReserved84 = 0;
    uint8_t ucAESSetup = 0;
    uint8_t ucReserved86 = 64;
    uint8_t ucCurrentPreset = 0;
    uint8_t aucModeBytes[NUM_MODE_BYTES] = {};
    // 0 automatic, otherwise the static address below.
    uint8_t ucIPMode = 0;
    // Most significant byte first.
    uint8_t aucStaticIP[4] = {};
    uint8_t ucPrefixLength = 0;
    uint8_t aucReserved98[32] = {};
    uint8_t aucPadding2[2] = {};

    uint16_t usGetLockCode() const { return static_cast<uint16_t>(ulLockWord); }
    uint16_t usGetLockMode() const { return static_cast<uint16_t>(ulLockWord >> 16); }
};
static_assert(sizeof(TarskDeviceInfo) == 132 && offsetof(TarskDeviceInfo, ucMAC) == 52 &&
                  offsetof(TarskDeviceInfo, ulFirmwareVersion) == 60 && offsetof(TarskDeviceInfo, ulLockWord) == 76 &&
                  offsetof(TarskDeviceInfo, ucCurrentPreset) == 87 && offsetof(TarskDeviceInfo, ucIPMode) == 92 &&
                  offsetof(TarskDeviceInfo, ucPrefixLength) == 97 && offsetof(TarskDeviceInfo, aucPadding2) == 130,
              "the record is copied byte for byte from the unit's answer");

// Archive form: uint32 version 1, the 50 name bytes, then bytes 52 to 129 (eight words, four bytes, the mode
// bytes, the address fields and the 32 reserved bytes). Loading reads the rest only for version 1 and only when
// the whole record remains; a record cut short fails the archive and leaves the record as it was.
void vSerialiseTarskDeviceInfo(TarskDeviceInfo& cInfo, CXPArchive& cArchive);
