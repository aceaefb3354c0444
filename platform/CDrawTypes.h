#pragma once

#include <cstdint>

// Drawing coordinates: points in a flipped view (origin top-left, y downward), as doubles.
struct CDrawPoint
{
    double dX = 0.0;
    double dY = 0.0;

    bool operator==(const CDrawPoint&) const = default;
};

struct CDrawRect
{
    double dX = 0.0;
    double dY = 0.0;
    double dWidth = 0.0;
    double dHeight = 0.0;

    bool operator==(const CDrawRect&) const = default;
};

// Red, green, blue and alpha, each 0..1.
struct CDrawColour
{
    double dRed = 0.0;
    double dGreen = 0.0;
    double dBlue = 0.0;
    double dAlpha = 1.0;

    bool operator==(const CDrawColour&) const = default;
};

struct CGradientStop
{
    double dLocation = 0.0; // 0 at the start point or circle, 1 at the end
    CDrawColour cColour;

    bool operator==(const CGradientStop&) const = default;
};

enum class ELineCap
{
    Flat,
    Round,
    Square
};

enum class ELineJoin
{
    Miter,
    Round,
    Bevel
};

// Text flags: how text is placed in its box.
enum : int32_t
{
    TEXT_LEFT = 0x01,   // also indents by a third of the point size
    TEXT_CENTRE = 0x02, // what happens when neither left nor right is set
    TEXT_RIGHT = 0x04,  // only when left is not set
    TEXT_TOP = 0x10,
    TEXT_MIDDLE = 0x20,      // what happens when neither top nor bottom is set
    TEXT_BOTTOM = 0x40,      // only when top is not set
    TEXT_SINGLE_LINE = 0x80, // never wrapped: a line wider than the box stands past it whole
    TEXT_WORD_WRAP = 0x100   // wrap between words only, a word wider than the box standing past it; without it,
                             // between characters
};
