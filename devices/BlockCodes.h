#pragma once

#include <cstdint>

// The object codes every processor family gives its channel blocks alike, and the block parameter codes, levels
// and ranges that several files use. Each family's code namespace takes these as its own.
namespace BlockCodes
{
constexpr int32_t OBJECT_GAIN = 0;
constexpr int32_t OBJECT_MATRIX = 1;
constexpr int32_t OBJECT_DELAY = 2;
constexpr int32_t OBJECT_FILTER = 3;
constexpr int32_t OBJECT_LIMITER = 4;
constexpr int32_t OBJECT_LEVEL_METER = 7;

constexpr int32_t GAIN_LEVEL = 0;
constexpr int32_t GAIN_MUTE = 1;
constexpr int32_t GAIN_POLARITY = 2;

constexpr int32_t FILTER_GAIN = 1;
constexpr int32_t FILTER_FREQUENCY = 2;
constexpr int32_t FILTER_Q = 3;
constexpr int32_t FILTER_TYPE = 4;
constexpr int32_t FILTER_BYPASS = 5;
// Asked by panels for the filter as a whole.
constexpr int32_t FILTER_WHOLE_FILTER = 99;

constexpr int32_t LIMITER_AUTO = 5;
constexpr int32_t LIMITER_TIME_FROM_FREQUENCY = 6;

constexpr int32_t SOURCE_SELECT_SOURCE = 0;
constexpr int32_t SOURCE_SELECT_MODE = 1;

// The level (1/100 dB) the units give compressor, dynamic-EQ and limiter thresholds relative to: the top of the
// level range, +22 dB.
constexpr int32_t LEVEL_OFFSET = 2200;

// Frequencies in 1/100 Hz.
constexpr uint32_t FREQUENCY_MIN = 2000;
constexpr uint32_t FREQUENCY_MAX = 2000000;
} // namespace BlockCodes
