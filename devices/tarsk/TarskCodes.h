#pragma once

#include "devices/BlockCodes.h"
#include "devices/UnitWords.h"

#include <cstdint>

// The codes and levels the Tarsk device's files share, and the word its payloads are built of.
namespace TarskCodes
{
using namespace BlockCodes;
using UnitWords::vAppendWord;
constexpr int32_t LIMITER_LEVEL_OFFSET = LEVEL_OFFSET;
constexpr int32_t PRESET_LIST_SELECTION = 30;
constexpr uint32_t RECALL_OPTION_SET_BIT = 4;
constexpr uint8_t IP_MODE_STATIC = 1;
} // namespace TarskCodes
