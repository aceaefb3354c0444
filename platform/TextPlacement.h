#pragma once

#include "platform/CDrawTypes.h"

#include <cstdint>

// Where text goes, shared by every graphics context that lays text out itself.

enum class ETextAlignment
{
    Left,
    Centre,
    Right
};

// Left with TEXT_LEFT, else right with TEXT_RIGHT, else centred.
ETextAlignment eTextAlignment(int32_t lFlags);

// The frame that a text of frame height dFrameHeight and glyph height dGlyphHeight is laid out in, lines from
// its top: as wide as the box (moved right by a third of the point size when left-aligned) and centred on the
// vertical position that the flags choose (half a glyph height inside the top or bottom edge, or the box's
// middle truncated to a whole point).
CDrawRect cPlaceTextFrame(const CDrawRect& cBox, uint32_t ulSize, int32_t lFlags, double dFrameHeight,
                          double dGlyphHeight);

// The baseline of rotated text below its anchor, in the turned frame, for a line with these metrics.
double dRotatedTextBaseline(double dAscent, double dDescent, double dLeading);
