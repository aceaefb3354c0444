#pragma once

#include <cstdint>

// Bits of a locked Wux unit's restriction flags, each hiding what it names.
namespace WuxRestrictionBits
{
constexpr uint32_t VIEW_INPUT_PROC = 3;
constexpr uint32_t VIEW_DYNAMIC_EQ = 5;
// Also leaves the delay groups without their heading.
constexpr uint32_t VIEW_DELAY = 7;
constexpr uint32_t VIEW_COMPRESSOR = 9;
constexpr uint32_t VIEW_OUTPUT_PROC = 15;
constexpr uint32_t PRESET_STORE = 26;
constexpr uint32_t PRESET_RECALL = 27;
constexpr uint32_t ROUTING_WIZARD = 28;
constexpr uint32_t FIR_CONFIG = 29;
constexpr uint32_t OPEN_SAVE_FILES = 31;
} // namespace WuxRestrictionBits
