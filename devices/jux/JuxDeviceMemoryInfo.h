#pragma once

#include <cstdint>

#include "devices/RecordConstants.h"

class CXPArchive;

// The 512-byte header of a Jux settings set (the current settings and every preset). The unit sends and
// receives these bytes as they lie in memory, so the layout is fixed; all words are little-endian.
struct JuxDeviceMemoryInfo : SettingsSetHeaderConstants<64>
{
    static constexpr uint32_t NUM_CHANNELS = 16;

    char ucName[NAME_BYTES] = {};
    // Inputs 0-7, then outputs 8-15; each NUL-terminated within its 12 bytes.
    char ucChannelNames[NUM_CHANNELS][CHANNEL_NAME_BYTES] = {};
    uint32_t ulSampleRate = 0;
    uint32_t ulReserved1 = 0;
    uint32_t ulRecallFlags = 0;
    uint32_t ulReserved2 = 0;
    uint8_t ucMemVersion = 0;
    uint8_t ucRoutingMode = 0;
    uint8_t ucReserved3[2] = {};
    // Bit k of channel c's mask: c is linked with channel k of the same kind.
    uint8_t ucLinkMasks[NUM_CHANNELS] = {};
    uint8_t ucMasks2[NUM_CHANNELS] = {};
    uint8_t ucMasks3[NUM_CHANNELS] = {};
    uint8_t ucReserved4[188] = {};
};
static_assert(sizeof(JuxDeviceMemoryInfo) == 512, "the unit's memory-information layout");

// Archive form (516 bytes): uint32 version 1; the name, the channel names, the four words and the four
// bytes; then per channel its three mask bytes together; then the reserved bytes. Loading any other version
// reads nothing more. A record cut short is not read and fails the archive.
void vSerialiseJuxDeviceMemoryInfo(JuxDeviceMemoryInfo& cInfo, CXPArchive& cArchive);
