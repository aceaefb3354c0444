#pragma once

#include "devices/BlockCodes.h"

#include <cstdint>

// The object codes of the EQ blocks and the parameter codes of their bands, which a filter band and a dynamic EQ
// band share where both have the parameter.
namespace EQCodes
{
using BlockCodes::OBJECT_FILTER;
constexpr int32_t OBJECT_DEQ = 6;

constexpr int32_t PARAMETER_GAIN = BlockCodes::FILTER_GAIN;
constexpr int32_t PARAMETER_FREQUENCY = BlockCodes::FILTER_FREQUENCY;
constexpr int32_t PARAMETER_Q = BlockCodes::FILTER_Q;
constexpr int32_t PARAMETER_TYPE = BlockCodes::FILTER_TYPE;
// A filter band's only: a dynamic EQ band has its threshold there.
constexpr int32_t PARAMETER_FILTER_BYPASS = BlockCodes::FILTER_BYPASS;
} // namespace EQCodes
