#pragma once

#include <cstdint>

// Mouse event types as hosting views hand them to panels, and panels to controls.
constexpr int32_t MOUSE_LEFT_DOWN = 1;
constexpr int32_t MOUSE_LEFT_UP = 2;
constexpr int32_t MOUSE_RIGHT_DOWN = 3;
constexpr int32_t MOUSE_RIGHT_UP = 4;
constexpr int32_t MOUSE_MOVE = 5;
// The wheel amount is in pixels, positive when the wheel turns away from the user: the content then shows what
// lies above. A notch of the wheel is the desktop's wheel lines of WHEEL_LINE pixels each (lGetWheelNotchPixels), a
// touchpad gives its own pixels.
constexpr int32_t MOUSE_WHEEL = 6;
// A line of the wheel: a list row.
constexpr int32_t WHEEL_LINE = 14;
// Sent instead of a left press for the second press of a double click.
constexpr int32_t MOUSE_DOUBLE_CLICK = 7;

// Key codes (the Windows virtual-key set). Every other key arrives as 0.
constexpr int32_t KEY_OTHER = 0;
constexpr int32_t KEY_TAB = 9;
constexpr int32_t KEY_RETURN = 13;
constexpr int32_t KEY_SHIFT = 16;
constexpr int32_t KEY_ESCAPE = 27;
constexpr int32_t KEY_LEFT = 37;
constexpr int32_t KEY_UP = 38;
constexpr int32_t KEY_RIGHT = 39;
constexpr int32_t KEY_DOWN = 40;
