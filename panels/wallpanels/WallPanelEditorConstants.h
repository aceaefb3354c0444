#pragma once

#include "core/CXPRect.h"
#include "drawing/CXPColour.h"

#include <cstdint>

// The field styles, limits, type sizes and colours the wall-panel editors share.
namespace WallPanelEditor
{
// Text fields: plain, numbers, and gains in decibels.
constexpr uint32_t TEXT_STYLE = 0x440000;
constexpr uint32_t NUMBER_STYLE = 0x441000;
constexpr uint32_t GAIN_STYLE = 0x441401;
constexpr uint32_t CHECK_BOX_STYLE = 0x440000;
// Gain limits and the highest display offset, in hundredths of a decibel.
constexpr int32_t LOWEST_GAIN = -3000;
constexpr int32_t HIGHEST_GAIN = 1500;
constexpr int32_t HIGHEST_OFFSET = 3000;
// The longest screen timeout and subnet prefix a field takes.
constexpr int32_t LONGEST_TIMEOUT = 120;
constexpr int32_t LONGEST_PREFIX = 24;
// The type size of the panel's name.
constexpr float NAME_POINTS = 14.0F;
constexpr CXPColour WHITE{255, 255, 255, 255};
constexpr CXPColour YELLOW{255, 255, 255, 0};
// The angle of the user names over the access columns.
constexpr uint32_t UPWARDS = 270;
// The page list's access boxes, one column per user.
constexpr int32_t USER_COLUMN_WIDTH = 14;

// A user's name stands over its access column, from the list's top up to what stands above it.
inline CXPRect cUserNameColumn(int32_t lColumnRight, int32_t lListTop)
{
    return CXPRect{lColumnRight - USER_COLUMN_WIDTH, 0, lColumnRight, lListTop};
}
} // namespace WallPanelEditor
