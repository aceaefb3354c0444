#pragma once

#include "devices/BlockCodes.h"
#include "devices/UnitWords.h"

#include <cstdint>

// The codes, levels and sizes the Wux device's files share, and the word its payloads are built of.
namespace WuxCodes
{
// Device-level codes.
constexpr int32_t COMMAND_SELECT_MODULE_PAGE = 2;
constexpr int32_t COMMAND_SELECT_MODULE = 8;
constexpr int32_t COMMAND_SELECT_INPUT = 9;
constexpr int32_t COMMAND_SELECT_OUTPUT = 10;
constexpr int32_t COMMAND_RENAME_UNIT = 11;
constexpr int32_t COMMAND_RENAME_CHANNEL = 22;
constexpr int32_t COMMAND_CURRENT_PRESET_NAME = 31;
constexpr int32_t COMMAND_ADD_BAND = 38;
constexpr int32_t COMMAND_REMOVE_BAND = 39;
constexpr int32_t COMMAND_EXPORT_OUTPUT = 46;
constexpr int32_t COMMAND_SELECT_POSITION = 47;
constexpr int32_t COMMAND_FIRST_GROUP_TYPE = 55;
constexpr int32_t COMMAND_NEXT_BAND = 61;
constexpr int32_t COMMAND_PREVIOUS_BAND = 62;
constexpr int32_t COMMAND_BAND_NUMBER = 63;
constexpr int32_t PAGE_FAILOVER = 64;
constexpr int32_t COMMAND_MODULE_SOURCE_TYPE = 65;
constexpr int32_t COMMAND_MODULE_SOURCE = 66;
constexpr int32_t COMMAND_DHCP = 68;
constexpr int32_t COMMAND_ADDRESS = 69;
constexpr int32_t COMMAND_PREFIX = 70;
constexpr int32_t COMMAND_APPLY_NETWORK = 71;
constexpr int32_t COMMAND_ACTIVE_EQ_BAND = 1000;

using namespace BlockCodes;
using UnitWords::vAppendWord;
constexpr int32_t SELECT_SOURCE = 0;
constexpr int32_t SELECT_SOURCE_TYPE = 1;
// Filter parameters after gain, frequency, Q, type and bypass.
constexpr int32_t FILTER_LOCK = 6;
constexpr int32_t LIMITER_AUTO = 11;
constexpr int32_t LIMITER_HIGH_PASS_FREQUENCY = 13;

// The Rav limiter's threshold carries the level offset of most Rav models, the same as this family's.
constexpr int32_t RAV_LEVEL_OFFSET = LEVEL_OFFSET;

// Recall flags of a stored preset.
constexpr uint32_t RECALL_KEEPS_OUTPUTS_LIVE = 1u << 0;
constexpr uint32_t LIMITS_BAND_BYTES = 24;
constexpr uint8_t DEFAULT_PREFIX_LENGTH = 16;
} // namespace WuxCodes
