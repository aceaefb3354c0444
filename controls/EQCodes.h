#pragma once

#include <cstdint>

// The object codes of the EQ blocks and the parameter codes of their bands, which a filter band and a dynamic EQ
// band share where both have the parameter.
namespace EQCodes
{
constexpr int32_t OBJECT_FILTER = 3;
constexpr int32_t OBJECT_DEQ = 6;

constexpr int32_t PARAMETER_GAIN = 1;
constexpr int32_t PARAMETER_FREQUENCY = 2;
constexpr int32_t PARAMETER_Q = 3;
constexpr int32_t PARAMETER_TYPE = 4;
// A filter band's only: a dynamic EQ band has its threshold there.
constexpr int32_t PARAMETER_FILTER_BYPASS = 5;
} // namespace EQCodes
