#pragma once

#include "platform/CDrawTypes.h"

#include <cstdint>

// A colour as four bytes in the order alpha, red, green, blue.
struct CXPColour
{
    uint8_t ucAlpha = 0;
    uint8_t ucRed = 0;
    uint8_t ucGreen = 0;
    uint8_t ucBlue = 0;

    bool operator==(const CXPColour&) const = default;

    // From the 0xAARRGGBB word in which the core and the panels hand colours around.
    static CXPColour cFromARGB(uint32_t ulARGB);
    uint32_t ulGetARGB() const;
    // Each byte divided by 255.
    CDrawColour cToDrawColour() const;
    // Red, green and blue the same way, fully opaque whatever the alpha byte says.
    CDrawColour cToOpaqueDrawColour() const;
    // The dimmed look of a control that cannot be used: red, green and blue halved (rounded down), opaque.
    CXPColour cHalved() const;
};
