#pragma once

#include <cstddef>
#include <cstdint>

class CXPArchive;

// What a Wux unit reports about itself: bytes 8 to 99 of its device-information answer, little-endian, copied
// byte for byte. The lock word holds the unit's PIN, which is never printed or logged.
struct WuxDeviceInfo
{
    static constexpr uint32_t NAME_BYTES = 50;
    static constexpr uint32_t DEFAULT_SAMPLE_RATE = 96000;
    // The current-preset byte: 1 to 100 the preset last recalled or stored, 0 none.
    static constexpr uint8_t CURRENT_PRESET_NUMBER = 0x7F;
    // Set while the settings differ from that preset.
    static constexpr uint8_t CURRENT_PRESET_MODIFIED = 0x80;
    // Lock mode bit: the panel opens without the PIN and the restriction flags apply.
    static constexpr uint16_t LOCK_MODE_RESTRICTED = 2;

    char szDeviceName[NAME_BYTES] = {};
    uint8_t aucReserved50[2] = {};
    uint8_t ucMAC[6] = {};
    uint8_t aucReserved58[2] = {};
    // a.b.c.d packed as a x 10,000,000 + b x 100,000 + c x 1,000 + d; 0 until known.
    uint32_t ulFirmwareVersion = 0;
    uint32_t ulSampleRate = DEFAULT_SAMPLE_RATE;
    uint32_t ulGlobalMute = 0;
    uint16_t usPinCode = 0;
    uint16_t usLockMode = 0;
    uint32_t ulRestrictionFlags = 0;
    uint8_t ucFlag80 = 0;
    uint8_t ucAESInputFlags = 0;
    uint8_t ucFlag82 = 64;
    uint8_t ucCurrentPreset = 0;
    // 1: the static address below.
    uint8_t ucIPMode = 0;
    // In text order.
    uint8_t aucIPAddress[4] = {};
    uint8_t ucPrefixLength = 0;
    uint8_t aucReserved90[2] = {};
};
static_assert(sizeof(WuxDeviceInfo) == 92 && offsetof(WuxDeviceInfo, ucMAC) == 52 &&
                  offsetof(WuxDeviceInfo, ulFirmwareVersion) == 60 && offsetof(WuxDeviceInfo, usPinCode) == 72 &&
                  offsetof(WuxDeviceInfo, ulRestrictionFlags) == 76 && offsetof(WuxDeviceInfo, ucCurrentPreset) == 83 &&
                  offsetof(WuxDeviceInfo, ucPrefixLength) == 89,
              "the record is copied byte for byte from the unit's answer");

// Archive form: int32 version 1, the 50 name bytes, then bytes 52 to 83 (seven words and four bytes); the
// network fields are never stored. Loading reads the rest only for version 1 and only when the whole record
// remains; a record cut short fails the archive and leaves the record as it was.
void vSerialiseWuxDeviceInfo(WuxDeviceInfo& cInfo, CXPArchive& cArchive);
