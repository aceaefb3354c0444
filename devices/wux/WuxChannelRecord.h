#pragma once

#include <cstdint>

// Where the fields lie in the unit's record of one current channel (its answer to GET_CHANNEL_DATA), which lays the
// channel out in a form of its own, not in the blocks' forms: {channel, 2 words, level, flags byte, delay, the EQ
// bands of 24 bytes}, then an input's filter, compressor, dynamic bands and matrix entries or an output's two
// filters, limiter and matrix entries. An input's record ends at byte 456, an output's at 552.
namespace WuxChannelRecord
{
inline constexpr uint32_t LEVEL = 12;
inline constexpr uint32_t FLAGS = 16;
inline constexpr uint32_t DELAY = 20;
// An EQ band: u32 type, frequency, gain, Q, byte bypass, s8 display position, 2 spare, u32 status.
inline constexpr uint32_t BANDS = 32;
inline constexpr uint32_t BAND_BYTES = 24;
inline constexpr uint32_t BAND_BYPASS = 16;
inline constexpr uint32_t BAND_POSITION = 17;
inline constexpr uint32_t BAND_STATUS = 20;
// A filter: u32 type, frequency, byte bypass, byte filter flags, 2 spare.
inline constexpr uint32_t INPUT_FILTER = 224;
inline constexpr uint32_t COMPRESSOR = 236;
// A dynamic band: u32 type, frequency, gain, Q, byte bypass and 3 spare, threshold, attack, release, knee, ratio,
// mode word.
inline constexpr uint32_t DYNAMIC_BANDS = 260;
inline constexpr uint32_t DYNAMIC_BAND_BYTES = 44;
inline constexpr uint32_t INPUT_MATRIX = 392;
inline constexpr uint32_t HIGH_PASS = 416;
inline constexpr uint32_t LOW_PASS = 428;
// Eleven words, then the automatic and dual-band bytes at 44 and 45.
inline constexpr uint32_t LIMITER = 440;
inline constexpr uint32_t OUTPUT_MATRIX = 488;
// A matrix entry: u32 gain, byte mute and 3 spare, u32 source channel, byte source type and 3 spare.
inline constexpr uint32_t MATRIX_ENTRY_BYTES = 16;
inline constexpr uint32_t MATRIX_ENTRIES = 4;
} // namespace WuxChannelRecord
