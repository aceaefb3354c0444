#pragma once

#include "core/CXPRect.h"
#include "core/CXPString.h"
#include "drawing/CXPColour.h"
#include "platform/CDrawTypes.h"

#include <cstdint>

class CGraphicsContext;
struct CFittedText;

// The layout scale hook: every design constant and many computed coordinates pass through it.
int32_t ulScale(int32_t lValue);
// Pixels per point of the main screen; graphs size their off-screen bitmaps with it.
float fGetBackingScaleFactor();

// A colour from four values 0..1 (a value: there is nothing to release).
CDrawColour cCreateRGBColour(double dRed, double dGreen, double dBlue, double dAlpha);
// Origin (left, top), size (right - left, bottom - top).
CDrawRect cToDrawRect(const CXPRect& cRect);

// A closed rounded-rectangle subpath added to the current path: from (left + r, top) through the four
// corners clockwise, each rounded by an arc of radius r toward the next corner.
void vAddRoundedRectPath(CGraphicsContext& cContext, const CXPRect& cRect, uint32_t ulRadius);
// These set the fill or stroke colour (and line width) and leave them set.
void vFillRoundedRect(CGraphicsContext& cContext, const CXPRect& cRect, uint32_t ulRadius, const CXPColour& cColour);
void vFillRoundedRectRGBA(CGraphicsContext& cContext, const CXPRect& cRect, uint32_t ulRadius, float fRed, float fGreen,
                          float fBlue, float fAlpha);
// Strokes in the current stroke colour.
void vStrokeRoundedRectPath(CGraphicsContext& cContext, const CXPRect& cRect, uint32_t ulRadius, uint32_t ulLineWidth);
void vStrokeRoundedRect(CGraphicsContext& cContext, const CXPRect& cRect, uint32_t ulRadius, uint32_t ulLineWidth,
                        const CXPColour& cColour);

// The inside of a ticked box: filled in the current fill colour, with a tick drawn into it in the tick colour, so that
// a ticked box reads apart from an unticked one and from a plain square. The state is left as it was.
void vDrawTickedBox(CGraphicsContext& cContext, const CDrawRect& cInside, const CDrawColour& cTick);

// Text in the box, in the face at ulSize points, placed as the flags say (TEXT_* in platform/CDrawTypes.h), its glyphs
// kept inside the box (drawing/TextFitting.h).
void vDrawText(CGraphicsContext& cContext, const CXPRect& cBox, const CXPString& strFace, uint32_t ulSize,
               const CXPString& strText, int32_t lFlags, const CXPColour& cColour);
// The same, answering how the text was drawn.
CFittedText cDrawText(CGraphicsContext& cContext, const CXPRect& cBox, const CXPString& strFace, uint32_t ulSize,
                      const CXPString& strText, int32_t lFlags, const CXPColour& cColour);
// A name a user or a unit gave (rack, device, channel, module, preset, storage device) in its box as vDrawText draws a
// text, but never past the box: where even set smaller or shortened it does not fit, it is cut at the box after its
// last glyph that ends inside it (drawing/TextFitting.h cFitName).
void vDrawName(CGraphicsContext& cContext, const CXPRect& cBox, const CXPString& strFace, uint32_t ulSize,
               const CXPString& strName, int32_t lFlags, const CXPColour& cColour);
// The height in whole points that vDrawText's layout of the text takes in a box of that width. The colour
// is accepted for symmetry with vDrawText and does not matter.
int32_t cMeasureText(const CXPRect& cBox, const CXPString& strFace, uint32_t ulSize, const CXPString& strText,
                     int32_t lFlags, const CXPColour& cColour);
// One line turned by ulDegrees about the anchor's top-left corner (270 reads upward). The flags are accepted
// and not read.
void vDrawRotatedText(CGraphicsContext& cContext, const CXPRect& cAnchor, const CXPString& strFace, uint32_t ulSize,
                      const CXPString& strText, int32_t lFlags, const CXPColour& cColour, uint32_t ulDegrees);

// A name a user or a unit gave written upwards from the anchor's top-left corner, in its column as cFitNameUpwards
// fits it (drawing/TextFitting.h): never past the column, nor into a control or text drawn before it above.
void vDrawNameUpwards(CGraphicsContext& cContext, const CXPRect& cAnchor, const CXPRect& cColumn,
                      const CXPString& strFace, uint32_t ulSize, const CXPString& strName, const CXPColour& cColour);

// Self-drawn scroll bars: the bar filled black and outlined, triangle arrows in their boxes, the thumb filled
// at 60 % of the highlight colour while dragged (else of the bar colour) and outlined. The clip rectangle is
// accepted and not read; the colours and line width are left set.
void vDrawVScrollBar(CGraphicsContext& cContext, const CXPRect& cClip, const CXPRect& cBar, const CXPRect& cUpArrow,
                     const CXPRect& cDownArrow, const CXPRect& cThumb, const CXPColour& cHighlightColour,
                     const CXPColour& cBarColour, bool bDragging);
void vDrawHScrollBar(CGraphicsContext& cContext, const CXPRect& cClip, const CXPRect& cBar, const CXPRect& cLeftArrow,
                     const CXPRect& cRightArrow, const CXPRect& cThumb, const CXPColour& cHighlightColour,
                     const CXPColour& cBarColour, bool bDragging);
