#pragma once

#include <cstddef>
#include <cstdint>

#include "devices/RecordConstants.h"

class CXPArchive;

// What a Jux unit reports about itself, little-endian, copied byte for byte from its device-information answer.
// The lock word holds the unit's PIN, which is never printed or logged.
struct JuxDeviceInfo : DeviceInfoConstants
{
    static constexpr uint32_t NUM_NETWORK_OUTPUTS = 8;
    static constexpr uint32_t NUM_MODE_BYTES = 4;

    char szName[NAME_BYTES] = {};
    uint8_t aucPadding1[2] = {};
    // Six address bytes and two unused ones that travel with them.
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
    uint8_t ucDanteFailover = 0;
    uint8_t ucReserved86 = 64;
    // Bits 0-6 the current preset's number from 1 (0: none), bit 7 changed since.
    uint8_t ucCurrentPreset = 0;
    // Per network output: the source in the high half, its channel in the low byte.
    uint32_t aulNetworkOutConfig[NUM_NETWORK_OUTPUTS] = {0x10000, 0x10001, 0x10002, 0x10003,
                                                         0x10004, 0x10005, 0x10006, 0x10007};
    uint8_t aucModeBytes[NUM_MODE_BYTES] = {};
    // 1 static address, 0 automatic.
    uint8_t ucIPMode = 0;
    // First octet first.
    uint8_t aucIPAddress[4] = {};
    uint8_t ucIPPrefixLength = 0;
    uint8_t aucPadding2[2] = {};

    uint16_t usGetLockCode() const { return static_cast<uint16_t>(ulLockWord); }
    uint16_t usGetLockMode() const { return static_cast<uint16_t>(ulLockWord >> 16); }
};
static_assert(sizeof(JuxDeviceInfo) == 132 && offsetof(JuxDeviceInfo, ucMAC) == 52 &&
                  offsetof(JuxDeviceInfo, ulFirmwareVersion) == 60 && offsetof(JuxDeviceInfo, ulLockWord) == 76 &&
                  offsetof(JuxDeviceInfo, ucCurrentPreset) == 87 &&
                  offsetof(JuxDeviceInfo, aulNetworkOutConfig) == 88 && offsetof(JuxDeviceInfo, aucModeBytes) == 120 &&
                  offsetof(JuxDeviceInfo, ucIPMode) == 124 && offsetof(JuxDeviceInfo, ucIPPrefixLength) == 129,
              "the record is copied byte for byte from the unit's answer");

// Archive form: uint32 version 2, the 50 name bytes, then record bytes 52 to 129. Version 1 (read only) ends
// after the mode bytes with 10 bytes that are skipped, and leaves the address fields at 0. Loading another
// version, or a record cut short, reads nothing more and leaves the record as it was.
void vSerialiseJuxDeviceInfo(JuxDeviceInfo& cInfo, CXPArchive& cArchive);
