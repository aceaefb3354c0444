#pragma once

#include "platform/CDrawTypes.h"
#include "platform/CPlatformImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class COffscreenBitmap;

// What vDrawText would paint of a text: the box around its glyphs' outlines, and whether the text shows whole (every
// line it needs fits the frame and no line breaks inside a word).
struct CTextGlyphs
{
    CDrawRect cBounds; // empty when no glyph shows
    bool bWhole = true;

    bool operator==(const CTextGlyphs&) const = default;
};

// A stateful drawing surface in a flipped view: origin top-left, x to the right, y downward, one unit one point.
// Fill and stroke colours, line width, cap, join and dash persist until changed or restored, and so do the clip
// and the transform. A fresh context fills and strokes in opaque black with 1-unit lines, flat caps and miter
// joins, unclipped and untransformed.
class CGraphicsContext
{
public:
    virtual ~CGraphicsContext() = default;

    // Saves the whole state, clip and transform included; restoring with nothing saved does nothing.
    virtual void vSaveState() = 0;
    virtual void vRestoreState() = 0;

    virtual void vSetFillColour(const CDrawColour& cColour) = 0;
    virtual void vSetStrokeColour(const CDrawColour& cColour) = 0;
    virtual void vSetLineWidth(double dWidth) = 0;
    virtual void vSetLineCap(ELineCap eCap) = 0;
    virtual void vSetLineJoin(ELineJoin eJoin) = 0;
    // Alternating on and off lengths, starting dPhase into the pattern; no lengths: solid lines.
    virtual void vSetLineDash(double dPhase, const std::vector<double>& vecLengths) = 0;

    // The current path. It is not part of the saved state; each piece is placed with the transform in force
    // when it is added, and filling, stroking or clipping to it uses it up. A line or an arc to a point needs
    // a current point and is ignored without one; an arc adds a line from the current point to its start.
    virtual void vBeginPath() = 0;
    virtual void vMoveTo(double dX, double dY) = 0;
    virtual void vLineTo(double dX, double dY) = 0;
    // An arc of the circle around (dCentreX, dCentreY); an angle a (radians) is the point
    // (centre x + r cos a, centre y + r sin a). Clockwise, as seen on the screen, is the direction of growing
    // angles.
    virtual void vAddArc(double dCentreX, double dCentreY, double dRadius, double dStartAngle, double dEndAngle,
                         bool bClockwise) = 0;
    // From the current point toward (dX1, dY1), turning toward (dX2, dY2) along an arc of the radius that
    // touches both lines.
    virtual void vAddArcToPoint(double dX1, double dY1, double dX2, double dY2, double dRadius) = 0;
    virtual void vAddEllipseInRect(const CDrawRect& cRect) = 0;
    // A polyline: a move to the first point and lines to the others.
    virtual void vAddLines(const std::vector<CDrawPoint>& vecPoints) = 0;
    // Closes the subpath; its start becomes the current point.
    virtual void vClosePath() = 0;

    // Fills with the nonzero winding rule.
    virtual void vFillPath() = 0;
    virtual void vStrokePath() = 0;
    // Rectangle operations leave the current path alone.
    virtual void vFillRect(const CDrawRect& cRect) = 0;
    virtual void vStrokeRect(const CDrawRect& cRect) = 0;

    // The clip only ever shrinks until the state is restored.
    virtual void vClipToRect(const CDrawRect& cRect) = 0;
    virtual void vClipToPath() = 0;

    // Gradients paint the clip area between their ends only: nothing before the start or past the end.
    virtual void vDrawLinearGradient(const std::vector<CGradientStop>& vecStops, const CDrawPoint& cStart,
                                     const CDrawPoint& cEnd) = 0;
    virtual void vDrawRadialGradient(const std::vector<CGradientStop>& vecStops, const CDrawPoint& cStartCentre,
                                     double dStartRadius, const CDrawPoint& cEndCentre, double dEndRadius) = 0;

    virtual void vTranslate(double dX, double dY) = 0;
    virtual void vScale(double dX, double dY) = 0;
    // Positive angles turn clockwise on the screen.
    virtual void vRotate(double dRadians) = 0;

    // The whole image scaled into the rectangle, upright, at the opacity dAlpha (0..1).
    virtual void vDrawImage(const CPlatformImage& cImage, const CDrawRect& cRect, double dAlpha) = 0;
    // A transparent bitmap of the pixel size, drawn in pixel units with its own context.
    virtual std::unique_ptr<COffscreenBitmap> pcCreateBitmap(uint32_t ulWidth, uint32_t ulHeight) = 0;

    // Text in the face at ulSize points (the font is made one point larger), laid out in the box as the
    // flags say (TEXT_*). The state is left as it was.
    virtual void vDrawText(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                           const std::string& strText, int32_t lFlags, const CDrawColour& cColour) = 0;
    // Where vDrawText would paint the text's glyphs with the same arguments, in the same units; nothing is drawn.
    virtual CTextGlyphs cMeasureTextGlyphs(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                                           const std::string& strText, int32_t lFlags) = 0;
    // Told before a text is drawn that did not fit its room whole: the text as given, as it is drawn (its first words
    // and an ellipsis, or as given), and whether even that stands past its room. Nothing in the default.
    virtual void vNoteShortenedText([[maybe_unused]] const std::string& strWhole,
                                    [[maybe_unused]] const std::string& strShown, [[maybe_unused]] bool bCrowded)
    {
    }
    // Told before a text is drawn set smaller than it was given: the box, size and flags it was given. Nothing in the
    // default.
    virtual void vNoteSetSmaller([[maybe_unused]] const CDrawRect& cBox, [[maybe_unused]] uint32_t ulSize,
                                 [[maybe_unused]] int32_t lFlags)
    {
    }
    // The measure the context's texts are measured by: contexts that tell the same number but 0 measure every text
    // alike, so that a text fitted on one is fitted alike on the others and the fit may be kept for the next drawing;
    // 0 (the default) for a measure of the context's own.
    virtual uint64_t ullTextMeasure() const { return 0; }
    // One line of text, left-aligned, turned by dDegrees (clockwise on the screen) about the anchor.
    virtual void vDrawRotatedText(const CDrawPoint& cAnchor, const std::string& strFace, uint32_t ulSize,
                                  const std::string& strText, const CDrawColour& cColour, double dDegrees) = 0;
    // The box around the glyphs vDrawRotatedText would paint with the same arguments, in the same units (empty when
    // none shows); nothing is drawn.
    virtual CDrawRect cMeasureRotatedTextGlyphs(const CDrawPoint& cAnchor, const std::string& strFace, uint32_t ulSize,
                                                const std::string& strText, double dDegrees) = 0;

    // Draws what fnDraw draws on this context, a drawing that may come again unchanged at the same place
    // relative to the bounds' corner (a control's scale). A context may keep the pixels of a drawing that stays
    // inside the bounds and draw them in place of drawing it again; the state is left as fnDraw leaves it. The
    // default simply draws.
    virtual void vDrawKept([[maybe_unused]] const CDrawRect& cBounds,
                           const std::function<void(CGraphicsContext&)>& fnDraw)
    {
        fnDraw(*this);
    }
};

// An off-screen bitmap with a context that draws into it.
class COffscreenBitmap
{
public:
    virtual ~COffscreenBitmap() = default;

    virtual CGraphicsContext& cGetContext() = 0;
    // A snapshot of what is drawn so far; later drawing does not change it.
    virtual CImageHandle pcCreateImage() = 0;
};
