#pragma once

#include "devices/BlockCodes.h"
#include "devices/UnitWords.h"

#include <cstdint>

// The gain parameters, preset codes and recall flags the Mok device's files share, and a one-word payload.
namespace MokDeviceCodes
{
using namespace BlockCodes;
using UnitWords::vecWord;
constexpr int32_t PRESET_LIST_SELECTION = 100;
constexpr uint32_t RECALL_OPTION_SET_BIT = 4;
// Word flags of a preset's recall: what a recall leaves as it is.
constexpr uint32_t RECALL_KEEPS_OUTPUT_MUTES = 1u << 0;
constexpr uint32_t RECALL_KEEPS_INPUTS = 1u << 1;
constexpr uint32_t RECALL_KEEPS_MATRIX = 1u << 2;
constexpr uint32_t RECALL_KEEPS_OUTPUTS = 1u << 3;
constexpr uint32_t DELETE_PRESET_TIMEOUT_MS = 100;
} // namespace MokDeviceCodes
