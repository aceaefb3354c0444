#pragma once

#include "platform/CDrawTypes.h"
#include "platform/CGraphicsContext.h"

#include <QPainter>
#include <cstdint>
#include <string>
#include <vector>

// Texts laid out once and kept for their next draw. Shaping and line breaking cost many times what drawing the
// glyphs does, and an editor redraws the same few hundred captions and values on every refresh. The cache is
// bounded, shared by every thread under a lock, and emptied with the application, before the fonts it holds go.

// Which laying out the cache holds: a number of its own for each time it is emptied with an application (the fonts
// it laid texts out in go with it), never 0.
uint64_t ullCachedTextMeasure();

// The frame height of the text for lines no wider than dBoxWidth, not yet rounded.
double dCachedTextFrameHeight(const std::string& strFace, uint32_t ulSize, const std::string& strText, int32_t lFlags,
                              double dBoxWidth);

// Where the glyphs of the text placed in the box as the graphics context places it lie.
CTextGlyphs cCachedTextGlyphs(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                              const std::string& strText, int32_t lFlags);

// One line of a text as the graphics context draws it: its characters, and the box around its glyphs' outlines (empty
// when it paints nothing).
struct CShownTextLine
{
    std::string strText;
    CDrawRect cGlyphs;

    bool operator==(const CShownTextLine&) const = default;
};

// The lines of the text placed in the box that vDrawCachedText draws: only those that fit the frame whole.
std::vector<CShownTextLine> vecCachedShownLines(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                                                const std::string& strText, int32_t lFlags);

// The box around the glyphs' outlines of the first line of the text turned about the anchor as the graphics context
// turns it; empty when no glyph shows.
CDrawRect cRotatedTextGlyphs(const CDrawPoint& cAnchor, const std::string& strFace, uint32_t ulSize,
                             const std::string& strText, double dDegrees);

// Draws the text placed in the box as the graphics context places it, in the painter's pen.
void vDrawCachedText(QPainter& cPainter, const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                     const std::string& strText, int32_t lFlags);
