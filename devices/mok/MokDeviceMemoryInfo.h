#pragma once

#include <cstdint>

#include "devices/RecordConstants.h"

class CXPArchive;

// The 256-byte header of a Mok settings set (the current settings and every preset). The unit sends and
// receives these bytes as they lie in memory, so the layout is fixed; all words are little-endian.
struct MokDeviceMemoryInfo : SettingsSetHeaderConstants<64>
{
    static constexpr uint32_t NUM_CHANNELS = 12;
    static constexpr uint32_t NUM_INPUTS = 4;
    static constexpr uint32_t NUM_FIR_CHANNELS = 8;

    char cName[NAME_BYTES] = {};
    // Inputs A to D, then outputs 1 to 8; each NUL-terminated within its 12 bytes.
    char ucChannelNames[NUM_CHANNELS][CHANNEL_NAME_BYTES] = {};
    uint32_t ulSampleRate = 0;
    // Kept and sent unchanged.
    uint32_t ulDeviceWord = 0;
    uint32_t ulRecallFlags = 0;
    // Bit 0 delay compensation on, bit 1 locks every FIR filter.
    uint32_t ulFIRConfigFlags = 0;
    uint8_t ucMemVersion = 0;
    uint8_t ucRoutingMode = 0;
    // 0 off, 1, 2 or 3.
    uint8_t ucFIRMode = 0;
    // Bit n: the FIR of output n is in use.
    uint8_t ucFIRUsedChannels = 0;
    // Per channel the channels linked with it: an input's bit n is input n, an output's bit n is output n.
    uint8_t ucLinkMasks[NUM_CHANNELS] = {};
    uint16_t sFIRDelayCompensation[NUM_FIR_CHANNELS] = {};
};
static_assert(sizeof(MokDeviceMemoryInfo) == 256, "the unit's memory-information layout");

// Archive form: uint32 version 4, then every field in memory order. Loading versions 2 and 3 reads the
// same fields and then zeroes the FIR configuration (flags, mode, used channels, delay compensation);
// version 1 stops after the four single bytes, gives every channel a link mask of itself alone and zeroes
// the FIR configuration; any other version reads nothing more. A record cut short is not read and fails the
// archive.
void vSerialiseMokDeviceMemoryInfo(MokDeviceMemoryInfo& cInfo, CXPArchive& cArchive);
