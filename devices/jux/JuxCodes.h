#pragma once

#include "devices/BlockCodes.h"

#include <cstdint>

// The codes, levels and reply layout the Jux device's files share.
namespace JuxCodes
{
using BlockCodes::GAIN_LEVEL;
using BlockCodes::GAIN_MUTE;
using BlockCodes::GAIN_POLARITY;
// The level (1/100 dB) the unit's compressor, dynamic-EQ and limiter levels are given relative to.
constexpr int32_t LEVEL_OFFSET = 2200;
// The limiters of the first four outputs of lettered models reach less high.
constexpr int32_t LETTERED_LIMITER_OFFSET = 1400;
// The model without the network matrix.
constexpr uint32_t TYPE_WITHOUT_NETWORK = 508;
// A section reply's bytes before the section's own.
constexpr uint32_t SECTION_REPLY_HEADER = 8;
} // namespace JuxCodes
