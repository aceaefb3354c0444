/*
 * Numbers the restriction bits that the Mok panel passes to bIsViewRestricted when it decides what
 * to show. The values are bit positions, not masks: 3 means 1 << 3, and 31 is the highest a 32-bit
 * word can hold.
 */
#pragma once

#include <cstdint>

// Bits of a locked Mok unit's restriction flags, each hiding what it names.
namespace MokRestrictionBits
{
// Also covers the input mutes and, on the monitor page, the input polarity.
constexpr uint32_t VIEW_INPUT_GAINS = 1;
constexpr uint32_t VIEW_INPUT_EQ = 3;
constexpr uint32_t VIEW_INPUT_DEQ = 5;
constexpr uint32_t VIEW_INPUT_DELAY = 7;
constexpr uint32_t VIEW_INPUT_COMPRESSOR = 9;
constexpr uint32_t VIEW_MATRIX = 11;
constexpr uint32_t VIEW_OUTPUT_GAINS = 13;
constexpr uint32_t VIEW_OUTPUT_EQ = 15;
constexpr uint32_t VIEW_INPUT_GEQ = 17;
constexpr uint32_t VIEW_OUTPUT_DELAY = 19;
constexpr uint32_t VIEW_OUTPUT_LIMITERS = 21;
constexpr uint32_t VIEW_INPUT_PHASE = 22;
constexpr uint32_t VIEW_OUTPUT_PHASE = 23;
constexpr uint32_t VIEW_OUTPUT_MUTES = 25;
constexpr uint32_t PRESET_STORE = 26;
constexpr uint32_t PRESET_RECALL = 27;
constexpr uint32_t ROUTING_WIZARD = 28;
constexpr uint32_t EDIT_OUTPUT_FIR = 29;
constexpr uint32_t EDIT_IO_MODES = 30;
constexpr uint32_t OPEN_SAVE_FILES = 31;
} // namespace MokRestrictionBits
