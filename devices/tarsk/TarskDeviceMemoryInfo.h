#pragma once

#include <cstdint>

#include "devices/RecordConstants.h"

class CXPArchive;

// The 512-byte header of a Tarsk settings set (the current settings and every preset). The unit sends and
// receives these bytes as they lie in memory, so the layout is fixed; all words are little-endian.
struct TarskDeviceMemoryInfo : SettingsSetHeaderConstants<64>
{
    static constexpr uint32_t NUM_OUTPUTS = 16;

    char ucName[NAME_BYTES] = {};
    char ucChannelNames[NUM_OUTPUTS][CHANNEL_NAME_BYTES] = {};
    uint32_t ulSampleRate = 0;
    uint32_t ulReserved1 = 0;
    uint32_t ulRecallFlags = 0;
    uint32_t ulReserved2 = 0;
    uint8_t ucMemVersion = 0;
    // Sent with the channel names.
    uint8_t ucNamingByte = 0;
    uint8_t ucReserved3[2] = {};
    // Bit k of output n's mask: output k is linked with output n.
    uint32_t ulLinkMasks[NUM_OUTPUTS] = {};
    uint32_t ulMasks2[NUM_OUTPUTS] = {};
    uint32_t ulMasks3[NUM_OUTPUTS] = {};
    uint8_t ucReserved4[44] = {};
};
static_assert(sizeof(TarskDeviceMemoryInfo) == 512, "the unit's memory-information layout");

// Archive form (516 bytes): uint32 version 1; the name, the channel names, the four words and the four
// bytes; then per output its three mask words together; then the reserved bytes. Loading any other version
// reads nothing more. A record cut short is not read and fails the archive.
void vSerialiseTarskDeviceMemoryInfo(TarskDeviceMemoryInfo& cInfo, CXPArchive& cArchive);
