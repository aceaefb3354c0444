#pragma once

#include <cstdint>

#include "devices/RecordConstants.h"

class CXPArchive;

// The 168-byte header of a Hul settings set (the current settings and every preset), also the payload of the
// memory-information messages. Fixed layout, little-endian. Names and link masks are by side position: entries
// 0 to 3 for input slots 0 to 3, 4 to 7 for output slots 0 to 3, whatever the model's input count.
struct HulDeviceMemoryInfo : SettingsSetHeaderConstants<44>
{
    static constexpr uint32_t NUM_CHANNELS = 8;
    static constexpr uint32_t NUM_INPUTS = 4;
    // Recall flags.
    static constexpr uint32_t RECALL_MUTE_OUTPUTS = 0x1;
    static constexpr uint32_t RECALL_KEEP_INPUTS = 0x2;
    static constexpr uint32_t RECALL_KEEP_MATRIX = 0x4;
    static constexpr uint32_t RECALL_KEEP_OUTPUTS = 0x8;

    char ucName[NAME_BYTES] = {};
    // Each NUL-terminated within its 12 bytes.
    char ucChannelNames[NUM_CHANNELS][CHANNEL_NAME_BYTES] = {};
    uint32_t ulSampleRate = 96000;
    uint32_t ulReserved1 = 0;
    // Bit k: linked with slot k of the same side; every mask holds its own bit.
    uint8_t ucLinkMasks[NUM_CHANNELS] = {};
    uint32_t ulRecallFlags = 0;
    uint32_t ulReserved2 = 0;
    // Reported by the unit and carried unchanged.
    uint8_t ucMemVersion = 0;
    uint8_t ucReserved3[3] = {};
};
static_assert(sizeof(HulDeviceMemoryInfo) == 168, "the unit's memory-information layout");

// Archive form: int32 version 2, then every field in memory order. Loading version 1 reads the same fields
// without the link masks and links each slot with itself alone; any other version reads nothing more. A record
// cut short is not read and fails the archive.
void vSerialiseHulDeviceMemoryInfo(HulDeviceMemoryInfo& cInfo, CXPArchive& cArchive);
