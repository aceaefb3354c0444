#pragma once

#include <cstdint>

#include "devices/RecordConstants.h"

class CXPArchive;

// The 300-byte header of a Wux settings set (the current settings and every preset). The unit receives these
// bytes as they lie in memory, so the layout is fixed, without gaps; all words are little-endian.
struct WuxDeviceMemoryInfo : SettingsSetHeaderConstants<64>
{
    static constexpr uint32_t NUM_CHANNELS = 16;
    static constexpr uint32_t NUM_OUTPUTS = 8;
    static constexpr uint32_t NUM_MODULE_SLOTS = 8;
    static constexpr uint8_t NO_MODULE_SLOT = 255;

    char ucName[NAME_BYTES] = {};
    // Inputs A-H, then outputs 1-8; each NUL-terminated within its 12 bytes.
    char ucChannelNames[NUM_CHANNELS][CHANNEL_NAME_BYTES] = {};
    uint32_t ulSampleRate = 0;
    uint32_t ulSecondWord = 0;
    // Bits 0-3 hold recall options 0-3 inverted, bit 4 option 4.
    uint32_t ulRecallFlags = 0;
    uint32_t ulFIRFlags = 0;
    uint8_t ucFirstByte = 0;
    uint8_t ucRoutingMode = 0;
    uint8_t ucFIRMode = 0;
    // Bit n: output n has FIR coefficients and its FIR is on.
    uint8_t ucFIROutputMask = 0;
    uint16_t usFIROutputWords[NUM_OUTPUTS] = {};
    // Entry p: the module slot shown at position p, or 255.
    uint8_t ucModuleOrder[NUM_MODULE_SLOTS] = {0, 1, 2, 3, 4, 5, 6, 7};
};
static_assert(sizeof(WuxDeviceMemoryInfo) == 300, "the unit's memory-information layout");

// Archive form (304 bytes): uint32 version 4, then every field in memory order. Loading version 1 reads the
// fields up to the FIR output mask, versions 2 and 3 up to the FIR output words; both then zero the FIR
// flags, mode, mask and words and leave the module order alone. Any other version reads nothing more. A
// record cut short is not read and fails the archive.
void vSerialiseWuxDeviceMemoryInfo(WuxDeviceMemoryInfo& cInfo, CXPArchive& cArchive);
