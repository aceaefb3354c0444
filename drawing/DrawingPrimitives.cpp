/*
 * Draws basic shapes on a CGraphicsContext: rounded boxes, tick marks, scroll bars and text.
 * Integer rectangles become floating-point ones on the way. Rounded boxes go through vDrawKept,
 * with bounds widened to cover their edges. Unrotated text is first fitted to its box, and the
 * context is told when the result was shortened or set smaller. Only the tick mark saves and
 * restores the context state here; elsewhere colours and line widths are set without being put
 * back.
 */
#include "drawing/DrawingPrimitives.h"

#include "drawing/TextFitting.h"

#include "platform/CGraphicsContext.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <array>
#include <functional>

namespace
{
// A rectangle's middle in whole points, halves truncated toward zero.
CDrawPoint cIntegerCentre(const CXPRect& cRect)
{
    // The subtraction is done in 64 bits so that far-apart edges cannot overflow. Edges 10 and 15
    // give 10 + 2 = 12; reversed, 15 and 10 give 15 - 2 = 13.
    const int64_t llX = cRect.left + (static_cast<int64_t>(cRect.right) - cRect.left) / 2;
    const int64_t llY = cRect.top + (static_cast<int64_t>(cRect.bottom) - cRect.top) / 2;
    return CDrawPoint{static_cast<double>(llX), static_cast<double>(llY)};
}

// A one-unit outline lies on pixel centres when shifted by half a point.
CDrawRect cHalfShifted(const CXPRect& cRect)
{
    CDrawRect cShifted = cToDrawRect(cRect);
    // Only the origin moves; width and height stay as they were.
    cShifted.dX += 0.5;
    cShifted.dY += 0.5;
    return cShifted;
}

// Rounded boxes are drawn by the hundred on every redraw and their outlines cost many times their pixels, so the
// context may keep them: the bounds hold the box and lReach around it, where its soft or stroked edge may fall.
void vDrawKeptBox(CGraphicsContext& cContext, const CXPRect& cRect, int64_t llReach,
                  const std::function<void(CGraphicsContext&)>& fnDraw)
{
    // Taking the smaller and larger edge keeps the bounds valid for a reversed rectangle. Edges 10
    // and 30 with a reach of 2 give 8 to 32, a width of 24.
    const int64_t llLeft = std::min<int64_t>(cRect.left, cRect.right) - llReach;
    const int64_t llTop = std::min<int64_t>(cRect.top, cRect.bottom) - llReach;
    const int64_t llRight = std::max<int64_t>(cRect.left, cRect.right) + llReach;
    const int64_t llBottom = std::max<int64_t>(cRect.top, cRect.bottom) + llReach;
    // Bounds that are too small would leave part of the edge outside the area named to the
    // context, so a change to how a box is drawn needs a matching reach.
    cContext.vDrawKept(CDrawRect{static_cast<double>(llLeft), static_cast<double>(llTop),
                                 static_cast<double>(llRight - llLeft), static_cast<double>(llBottom - llTop)},
                       fnDraw);
}

// A filled outline's soft edge.
constexpr int64_t kllFillReach = 2;

// A stroke's miters reach five line widths, its soft edge a pixel more.
int64_t llStrokeReach(uint32_t ulLineWidth)
{
    // Widened before multiplying, so a huge line width cannot wrap. Width 1 reaches 7, width 3
    // reaches 17.
    return static_cast<int64_t>(ulLineWidth) * 5 + 2;
}

using CTriangle = std::array<CDrawPoint, 4>;

// A closed triangle outline, its corners given around the centre of the arrow box.
void vStrokeArrow(CGraphicsContext& cContext, const CXPRect& cBox, const CTriangle& aCorners)
{
    const CDrawPoint cCentre = cIntegerCentre(cBox);
    // Corners are offsets from the whole-point centre, and the half point puts the thin line on
    // pixel centres. With the centre at (20, 10), corner (-4, 4) lands at (16.5, 14.5).
    cContext.vMoveTo(cCentre.dX + aCorners[0].dX + 0.5, cCentre.dY + aCorners[0].dY + 0.5);
    // The fourth corner repeats the first, which closes the outline without a call to vClosePath.
    for (size_t i = 1; i < aCorners.size(); ++i)
        cContext.vLineTo(cCentre.dX + aCorners[i].dX + 0.5, cCentre.dY + aCorners[i].dY + 0.5);
    cContext.vStrokePath();
}

// Paints from back to front: the black bar, the outlines of bar and arrow boxes, the arrows, and
// the thumb last so that it covers the bar. The stroke colour and the line width of 1 are set once
// and serve all the outlines, the thumb's included; only the fill colour changes on the way.
void vDrawScrollBar(CGraphicsContext& cContext, const CXPRect& cBar, const CXPRect& cFirstArrow,
                    const CTriangle& aFirstCorners, const CXPRect& cSecondArrow, const CTriangle& aSecondCorners,
                    const CXPRect& cThumb, const CXPColour& cHighlightColour, const CXPColour& cBarColour,
                    bool bDragging)
{
    cContext.vSetFillColour(cCreateRGBColour(0.0, 0.0, 0.0, 1.0));
    cContext.vFillRect(cToDrawRect(cBar));
    cContext.vSetStrokeColour(cBarColour.cToOpaqueDrawColour());
    cContext.vSetLineWidth(1.0);
    cContext.vStrokeRect(cHalfShifted(cBar));
    cContext.vStrokeRect(cHalfShifted(cFirstArrow));
    cContext.vStrokeRect(cHalfShifted(cSecondArrow));
    vStrokeArrow(cContext, cFirstArrow, aFirstCorners);
    vStrokeArrow(cContext, cSecondArrow, aSecondCorners);
    // The thumb is a darker shade: 60 % of each channel, truncated to a whole byte value.
    const CXPColour& cBase = bDragging ? cHighlightColour : cBarColour;
    // A channel of 101 gives 60.6, cut to 60, and is then passed on as 60 / 255.
    const auto dShade = [](uint8_t ucChannel) { return static_cast<int>(ucChannel * 0.6f) / 255.0; };
    cContext.vSetFillColour(cCreateRGBColour(dShade(cBase.ucRed), dShade(cBase.ucGreen), dShade(cBase.ucBlue), 1.0));
    cContext.vFillRect(cToDrawRect(cThumb));
    cContext.vStrokeRect(cHalfShifted(cThumb));
}
// The text as fitted in the box, told to the context when it is not drawn whole as given or set smaller than its
// size.
CFittedText cDrawFitted(CGraphicsContext& cContext, const CFittedText& cFitted, const CDrawRect& cBox,
                        const CXPString& strFace, uint32_t ulSize, const CXPString& strText, int32_t lFlags,
                        const CXPColour& cColour)
{
    // A crowded fit is reported even when its text is unchanged, so comparing the strings alone
    // would not be enough.
    if (cFitted.strText != strText.strGetString() || cFitted.bCrowded)
        cContext.vNoteShortenedText(strText.strGetString(), cFitted.strText, cFitted.bCrowded);
    // This is independent of the note above: a text can be both shortened and set smaller. The box
    // passed on is the one the caller gave, not the fitted one.
    if (cFitted.ulSize < ulSize)
        cContext.vNoteSetSmaller(cBox, ulSize, lFlags);
    // Box, size, text and flags all come from the fit, which may differ from what was asked for;
    // mixing in the caller's values would undo it. Only the face and the colour are taken as
    // given.
    cContext.vDrawText(cFitted.cBox, strFace.strGetString(), cFitted.ulSize, cFitted.strText, cFitted.lFlags,
                       cColour.cToDrawColour());
    return cFitted;
}
} // namespace

int32_t ulScale(int32_t lValue)
{
    // Hands the value back unchanged, negative ones included.
    return lValue;
}

float fGetBackingScaleFactor()
{
    return cGraphics().fGetBackingScaleFactor();
}

CDrawColour cCreateRGBColour(double dRed, double dGreen, double dBlue, double dAlpha)
{
    return CDrawColour{dRed, dGreen, dBlue, dAlpha};
}

CDrawRect cToDrawRect(const CXPRect& cRect)
{
    // The edges are converted before subtracting, so the difference cannot overflow an integer. A
    // reversed rectangle keeps its sign: left 30 and right 10 give a width of -20.
    return CDrawRect{static_cast<double>(cRect.left), static_cast<double>(cRect.top),
                     static_cast<double>(cRect.right) - cRect.left, static_cast<double>(cRect.bottom) - cRect.top};
}

// Starts on the top edge just past the left corner and runs through the right-hand, bottom and
// left corners back to the start. Each arc call names the corner to round and the next corner to
// head for, and adds the straight edge leading up to the arc. For a box from (0, 0) to (100, 40)
// with radius 8, the path starts at (8, 0) and the first arc runs from (92, 0) to (100, 8). The
// radius is not limited here to half the box. The caller fills or strokes the path.
void vAddRoundedRectPath(CGraphicsContext& cContext, const CXPRect& cRect, uint32_t ulRadius)
{
    const double dLeft = cRect.left, dTop = cRect.top, dRight = cRect.right, dBottom = cRect.bottom;
    const double dRadius = ulRadius;
    cContext.vMoveTo(dLeft + dRadius, dTop);
    cContext.vAddArcToPoint(dRight, dTop, dRight, dBottom, dRadius);
    cContext.vAddArcToPoint(dRight, dBottom, dLeft, dBottom, dRadius);
    cContext.vAddArcToPoint(dLeft, dBottom, dLeft, dTop, dRadius);
    cContext.vAddArcToPoint(dLeft, dTop, dRight, dTop, dRadius);
    cContext.vClosePath();
}

void vFillRoundedRect(CGraphicsContext& cContext, const CXPRect& cRect, uint32_t ulRadius, const CXPColour& cColour)
{
    // The callback captures colour, rectangle and radius by reference, so it must not be run after
    // this function has returned.
    vDrawKeptBox(cContext, cRect, kllFillReach,
                 [&](CGraphicsContext& cBox)
                 {
                     // The colour is set inside the callback, on the context handed to it, so that
                     // the drawing carries its own fill colour.
                     cBox.vSetFillColour(cColour.cToDrawColour());
                     vAddRoundedRectPath(cBox, cRect, ulRadius);
                     cBox.vFillPath();
                 });
}

void vFillRoundedRectRGBA(CGraphicsContext& cContext, const CXPRect& cRect, uint32_t ulRadius, float fRed, float fGreen,
                          float fBlue, float fAlpha)
{
    vDrawKeptBox(cContext, cRect, kllFillReach,
                 [&](CGraphicsContext& cBox)
                 {
                     // Takes channels already on the 0 to 1 scale, so there is no division by 255
                     // as there is for a CXPColour.
                     cBox.vSetFillColour(cCreateRGBColour(fRed, fGreen, fBlue, fAlpha));
                     vAddRoundedRectPath(cBox, cRect, ulRadius);
                     cBox.vFillPath();
                 });
}

// Sets the line width but no stroke colour, so the caller has to choose the colour first, as
// vStrokeRoundedRect does. The reach grows with the line width, because a stroke spreads to both
// sides of the path.
void vStrokeRoundedRectPath(CGraphicsContext& cContext, const CXPRect& cRect, uint32_t ulRadius, uint32_t ulLineWidth)
{
    vDrawKeptBox(cContext, cRect, llStrokeReach(ulLineWidth),
                 [&](CGraphicsContext& cBox)
                 {
                     cBox.vSetLineWidth(ulLineWidth);
                     vAddRoundedRectPath(cBox, cRect, ulRadius);
                     cBox.vStrokePath();
                 });
}

void vStrokeRoundedRect(CGraphicsContext& cContext, const CXPRect& cRect, uint32_t ulRadius, uint32_t ulLineWidth,
                        const CXPColour& cColour)
{
    // Has to come before the call below, which sets no colour of its own.
    cContext.vSetStrokeColour(cColour.cToDrawColour());
    vStrokeRoundedRectPath(cContext, cRect, ulRadius, ulLineWidth);
}

// Fills the box with whatever fill colour the context already has, then strokes a tick in cTick
// over it. The tick is laid out in the largest centred square, so it keeps its proportions in an
// oblong box.
void vDrawTickedBox(CGraphicsContext& cContext, const CDrawRect& cInside, const CDrawColour& cTick)
{
    cContext.vFillRect(cInside);
    const double dSide = std::min(cInside.dWidth, cInside.dHeight);
    // Too small a box holds no tick that reads.
    if (dSide < 4.0)
        return;
    // Saved only after the early return above, so each save meets its restore. Without the pair,
    // the round caps, the joins, the width and the tick colour would carry over into later
    // drawing.
    cContext.vSaveState();
    cContext.vSetStrokeColour(cTick);
    cContext.vSetLineWidth(std::max(1.5, dSide / 5.0));
    cContext.vSetLineCap(ELineCap::Round);
    cContext.vSetLineJoin(ELineJoin::Round);
    // Centres the square along the longer side: a box 30 wide and 20 high moves it 5 to the right
    // and 0 down.
    const double dX = cInside.dX + (cInside.dWidth - dSide) / 2.0;
    const double dY = cInside.dY + (cInside.dHeight - dSide) / 2.0;
    cContext.vBeginPath();
    // For a side of 20 the stroke runs from (4, 10.4) down to (8.4, 15.2) and up to (16, 5.2),
    // measured from the square's corner.
    cContext.vMoveTo(dX + 0.2 * dSide, dY + 0.52 * dSide);
    cContext.vLineTo(dX + 0.42 * dSide, dY + 0.76 * dSide);
    cContext.vLineTo(dX + 0.8 * dSide, dY + 0.26 * dSide);
    cContext.vStrokePath();
    cContext.vRestoreState();
}

void vDrawText(CGraphicsContext& cContext, const CXPRect& cBox, const CXPString& strFace, uint32_t ulSize,
               const CXPString& strText, int32_t lFlags, const CXPColour& cColour)
{
    // Same drawing as cDrawText, for callers that do not need to know how the text was fitted.
    cDrawText(cContext, cBox, strFace, ulSize, strText, lFlags, cColour);
}

// Fits the text first and then draws that result, returning it so the caller can see the text,
// size and box actually used.
CFittedText cDrawText(CGraphicsContext& cContext, const CXPRect& cBox, const CXPString& strFace, uint32_t ulSize,
                      const CXPString& strText, int32_t lFlags, const CXPColour& cColour)
{
    const CDrawRect cGiven = cToDrawRect(cBox);
    return cDrawFitted(cContext,
                       cFitText(cContext, cGiven, strFace.strGetString(), ulSize, strText.strGetString(), lFlags),
                       cGiven, strFace, ulSize, strText, lFlags, cColour);
}

void vDrawName(CGraphicsContext& cContext, const CXPRect& cBox, const CXPString& strFace, uint32_t ulSize,
               const CXPString& strName, int32_t lFlags, const CXPColour& cColour)
{
    const CDrawRect cGiven = cToDrawRect(cBox);
    // Differs from cDrawText only in the fitting function, cFitName in place of cFitText; notes
    // and drawing are shared.
    cDrawFitted(cContext, cFitName(cContext, cGiven, strFace.strGetString(), ulSize, strName.strGetString(), lFlags),
                cGiven, strFace, ulSize, strName, lFlags, cColour);
}

// Returns a height: only the width of the box counts, its own height and the colour are ignored.
// It asks the platform graphics directly, so no drawing context is needed.
int32_t cMeasureText(const CXPRect& cBox, const CXPString& strFace, uint32_t ulSize, const CXPString& strText,
                     int32_t lFlags, const CXPColour&)
{
    return cGraphics().lMeasureTextHeight(cToDrawRect(cBox).dWidth, strFace.strGetString(), ulSize,
                                          strText.strGetString(), lFlags);
}

// Uses only the left and top of the anchor rectangle and ignores the flags. The text is drawn as
// given, at the full size, with no fitting and no note to the context.
void vDrawRotatedText(CGraphicsContext& cContext, const CXPRect& cAnchor, const CXPString& strFace, uint32_t ulSize,
                      const CXPString& strText, int32_t, const CXPColour& cColour, uint32_t ulDegrees)
{
    cContext.vDrawRotatedText(CDrawPoint{static_cast<double>(cAnchor.left), static_cast<double>(cAnchor.top)},
                              strFace.strGetString(), ulSize, strText.strGetString(), cColour.cToDrawColour(),
                              ulDegrees);
}

void vDrawNameUpwards(CGraphicsContext& cContext, const CXPRect& cAnchor, const CXPRect& cColumn,
                      const CXPString& strFace, uint32_t ulSize, const CXPString& strName, const CXPColour& cColour)
{
    const CDrawPoint cAt{static_cast<double>(cAnchor.left), static_cast<double>(cAnchor.top)};
    // The column bounds the fit, while the anchor's left and top fix where the text starts; the
    // same point goes to the fit and to the drawing, so the two agree.
    const CFittedText cFitted = cFitNameUpwards(cContext, cAt, cToDrawRect(cNormalised(cColumn)),
                                                strFace.strGetString(), ulSize, strName.strGetString());
    // Nothing is drawn when the fit leaves no text. Otherwise the fitted size is used, and 270
    // degrees makes the name read upwards.
    if (!cFitted.strText.empty())
        cContext.vDrawRotatedText(cAt, strFace.strGetString(), cFitted.ulSize, cFitted.strText, cColour.cToDrawColour(),
                                  270.0);
}

// The unnamed rectangle is not used. Y grows downwards, so the up arrow has its base at +4 and its
// tip at -4; both arrows are 8 wide and 8 high whatever the size of their boxes.
void vDrawVScrollBar(CGraphicsContext& cContext, const CXPRect&, const CXPRect& cBar, const CXPRect& cUpArrow,
                     const CXPRect& cDownArrow, const CXPRect& cThumb, const CXPColour& cHighlightColour,
                     const CXPColour& cBarColour, bool bDragging)
{
    static constexpr CTriangle kaUp = {{{-4, 4}, {4, 4}, {0, -4}, {-4, 4}}};
    static constexpr CTriangle kaDown = {{{-4, -4}, {4, -4}, {0, 4}, {-4, -4}}};
    vDrawScrollBar(cContext, cBar, cUpArrow, kaUp, cDownArrow, kaDown, cThumb, cHighlightColour, cBarColour, bDragging);
}

// The sideways counterpart of vDrawVScrollBar, ignoring the same rectangle: the tips lie at x -4
// and +4, and the shared painter does the rest.
void vDrawHScrollBar(CGraphicsContext& cContext, const CXPRect&, const CXPRect& cBar, const CXPRect& cLeftArrow,
                     const CXPRect& cRightArrow, const CXPRect& cThumb, const CXPColour& cHighlightColour,
                     const CXPColour& cBarColour, bool bDragging)
{
    static constexpr CTriangle kaLeft = {{{4, 4}, {4, -4}, {-4, 0}, {4, 4}}};
    static constexpr CTriangle kaRight = {{{-4, -4}, {-4, 4}, {4, 0}, {-4, -4}}};
    vDrawScrollBar(cContext, cBar, cLeftArrow, kaLeft, cRightArrow, kaRight, cThumb, cHighlightColour, cBarColour,
                   bDragging);
}
