#pragma once

#include <cstdint>

// An integer point in a flipped view: x to the right, y downward.
struct CXPPoint
{
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const CXPPoint&) const = default;
};
