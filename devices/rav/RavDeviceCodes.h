#pragma once

#include "devices/BlockCodes.h"

#include <array>
#include <cstdint>

// The block parameters, preset codes, recall options, default band frequencies and firmware limit the Rav device's
// files share.
namespace RavDeviceCodes
{
using namespace BlockCodes;
constexpr int32_t PRESET_LIST_SELECTION = 30;
constexpr int32_t CURRENT_PRESET_DISPLAY = 30;
constexpr uint32_t RECALL_FLAG_TYPES = 4;
// Bit 4 of the recall flags is the flag itself; the others are ticked when their bit is clear.
constexpr uint32_t RECALL_FLAG_SET_BY_EDIT = 4;
// Units up to this firmware cannot take locked settings.
constexpr uint32_t LAST_FIRMWARE_WITHOUT_LOCKS = 600371;

constexpr std::array<uint32_t, 6> INPUT_EQ_FREQUENCIES = {6350, 12500, 25000, 50000, 100000, 200000};
constexpr std::array<uint32_t, 8> OUTPUT_EQ_FREQUENCIES = {6350, 12500, 25000, 50000, 100000, 200000, 400000, 800000};
} // namespace RavDeviceCodes
