/*
 * Packs and unpacks the 0xAARRGGBB word and turns byte channels into drawing colours on a 0 to 1
 * scale.
 */
#include "drawing/CXPColour.h"

CXPColour CXPColour::cFromARGB(uint32_t ulARGB)
{
    // Each cast keeps only the low eight bits, so 0x80FF4020 gives alpha 0x80, red 0xFF, green
    // 0x40 and blue 0x20.
    return CXPColour{static_cast<uint8_t>(ulARGB >> 24), static_cast<uint8_t>(ulARGB >> 16),
                     static_cast<uint8_t>(ulARGB >> 8), static_cast<uint8_t>(ulARGB)};
}

uint32_t CXPColour::ulGetARGB() const
{
    return (static_cast<uint32_t>(ucAlpha) << 24) | (static_cast<uint32_t>(ucRed) << 16) |
           (static_cast<uint32_t>(ucGreen) << 8) | static_cast<uint32_t>(ucBlue);
}

CDrawColour CXPColour::cToDrawColour() const
{
    return CDrawColour{ucRed / 255.0, ucGreen / 255.0, ucBlue / 255.0, ucAlpha / 255.0};
}

CDrawColour CXPColour::cToOpaqueDrawColour() const
{
    return CDrawColour{ucRed / 255.0, ucGreen / 255.0, ucBlue / 255.0, 1.0};
}

CXPColour CXPColour::cHalved() const
{
    // The leading 255 is alpha; red 201 becomes 100.
    return CXPColour{255, static_cast<uint8_t>(ucRed / 2), static_cast<uint8_t>(ucGreen / 2),
                     static_cast<uint8_t>(ucBlue / 2)};
}
