#pragma once

#include <cstdint>

#include "devices/RecordConstants.h"

class CXPArchive;

// The 256-byte header of a Rav settings set (the current settings and every preset). The unit sends and
// receives these bytes as they lie in memory, so the layout is fixed; all words are little-endian.
struct RavDeviceMemoryInfo : SettingsSetHeaderConstants<64>
{
    static constexpr uint32_t NUM_CHANNELS = 12;
    static constexpr uint32_t NUM_INPUTS = 4;

    char ucName[NAME_BYTES] = {};
    // Channel order, inputs first; each NUL-terminated within its 12 bytes.
    char ucChannelNames[NUM_CHANNELS][CHANNEL_NAME_BYTES] = {};
    uint32_t ulSampleRate = 0;
    uint32_t ulReserved1 = 0;
    // Bit 0 keeps the outputs' stored mutes on recall; bits 1-3 leave the inputs, the matrix and the outputs
    // alone; bit 4 belongs to the recall-flag edit.
    uint32_t ulRecallFlags = 0;
    uint32_t ulReserved2 = 0;
    uint8_t ucMemVersion = 0;
    uint8_t ucRoutingMode = 0;
    uint8_t ucReserved3[2] = {};
    // Per channel the channels linked with it: an input's bit k is input k, an output's bit j is output j.
    uint8_t ucLinkMasks[NUM_CHANNELS] = {};
    uint8_t ucReserved4[16] = {};
};
static_assert(sizeof(RavDeviceMemoryInfo) == 256, "the unit's memory-information layout");

// Archive form: int32 version 3, then every field in memory order. Loading reads versions 2 and 3 alike;
// version 1 stops after the four single bytes and gives every channel a link mask of itself alone; any
// other version reads nothing more. A record cut short is not read and fails the archive.
void vSerialiseRavDeviceMemoryInfo(RavDeviceMemoryInfo& cInfo, CXPArchive& cArchive);
