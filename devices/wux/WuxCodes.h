#pragma once

#include "devices/BlockCodes.h"

#include <cstdint>
#include <vector>

// The codes, levels and sizes the Wux device's files share, and the word its payloads are built of.
namespace WuxCodes
{
// Device-level codes.
constexpr int32_t COMMAND_SELECT_MODULE_PAGE = 2;
constexpr int32_t COMMAND_CURRENT_PRESET_NAME = 31;
constexpr int32_t COMMAND_REMOVE_BAND = 39;
constexpr int32_t COMMAND_FIRST_GROUP_TYPE = 55;
constexpr int32_t COMMAND_NEXT_BAND = 61;
constexpr int32_t COMMAND_PREVIOUS_BAND = 62;
constexpr int32_t COMMAND_MODULE_SOURCE_TYPE = 65;
constexpr int32_t COMMAND_MODULE_SOURCE = 66;
constexpr int32_t COMMAND_DHCP = 68;
constexpr int32_t COMMAND_ADDRESS = 69;
constexpr int32_t COMMAND_PREFIX = 70;
constexpr int32_t COMMAND_APPLY_NETWORK = 71;

using BlockCodes::GAIN_LEVEL;
using BlockCodes::GAIN_MUTE;
using BlockCodes::GAIN_POLARITY;
constexpr int32_t SELECT_SOURCE = 0;
constexpr int32_t SELECT_SOURCE_TYPE = 1;
// Filter parameters: gain, frequency, Q, type, bypass, lock.
using BlockCodes::FILTER_BYPASS;
using BlockCodes::FILTER_FREQUENCY;
using BlockCodes::FILTER_GAIN;
using BlockCodes::FILTER_Q;
using BlockCodes::FILTER_TYPE;
constexpr int32_t FILTER_LOCK = 6;
constexpr int32_t LIMITER_AUTO = 11;
constexpr int32_t LIMITER_HIGH_PASS_FREQUENCY = 13;

// Compressor, dynamic EQ and limiter thresholds sit below the top of the level range, +22 dB.
constexpr int32_t LEVEL_OFFSET = 2200;
// The Rav limiter's threshold carries the level offset of most Rav models, the same as this family's.
constexpr int32_t RAV_LEVEL_OFFSET = 2200;

// Recall flags of a stored preset.
constexpr uint32_t RECALL_KEEPS_OUTPUTS_LIVE = 1u << 0;
constexpr uint32_t LIMITS_BAND_BYTES = 24;
constexpr uint8_t DEFAULT_PREFIX_LENGTH = 16;

inline void vAppendWord(std::vector<uint8_t>& vecBytes, uint32_t ulWord)
{
    for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
        vecBytes.push_back(static_cast<uint8_t>(ulWord >> (8 * ulByte)));
}
} // namespace WuxCodes
