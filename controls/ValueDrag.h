#pragma once

#include <cstdint>

// What the knob and the text field share when they show and drag a block's value.
namespace ValueDrag
{
// The mute parameter of the value's block.
constexpr int32_t PARAMETER_MUTE = 1;
// Pixels of a drag that cover the whole range.
constexpr int32_t DRAG_TRAVEL = 100;
} // namespace ValueDrag
