/*
 * Turns a level and a reference, both read from the core, into a lit fraction from 0 to 1 and
 * paints it as a bar or a column of segments. fGetLitFraction does the arithmetic, vDraw picks the
 * shape from the style bits, and vDrawScale adds the marks around a bar. m_bRedrawAll ties
 * refreshing to drawing: while it is set the draw rectangle is the whole control, and a completed
 * draw clears it, so that later level changes of a bar ask for the meter rectangle alone. Moving
 * the control or setting its visibility raises the flag again.
 */
#include "controls/CMeterControl.h"

#include "controls/StrokeLine.h"
#include "core/CControlMessage.h"
#include "core/NumericHelpers.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

namespace
{
// The parameter of a meter's block that holds the level at which the meter is full.
constexpr int32_t REFERENCE_PARAMETER = 1;
// One segment of a segment column: 1.00 dB.
constexpr int32_t SEGMENT_SPAN = 100;

// Red at the start, yellow in the middle, green at the end.
const std::vector<CGradientStop>& vecLevelStops()
{
    // The stops start with red, so callers of vFillLit pass the full end of the meter as the start
    // point and the empty end as the end point.
    static const std::vector<CGradientStop> s_vecStops{{0.0, CDrawColour{0.9, 0.0, 0.0, 1.0}},
                                                       {0.5, CDrawColour{0.9, 0.9, 0.0, 1.0}},
                                                       {1.0, CDrawColour{0.0, 0.9, 0.0, 1.0}}};
    return s_vecStops;
}

// The lit part: the gradient, fixed to the given ends, seen through the rectangle.
void vFillLit(CGraphicsContext& cContext, const CDrawRect& cLit, const CDrawPoint& cStart, const CDrawPoint& cEnd)
{
    // Saving and restoring around the clip keeps it from narrowing the next fill; a segment column
    // calls this once per lit segment.
    cContext.vSaveState();
    cContext.vClipToRect(cLit);
    cContext.vDrawLinearGradient(vecLevelStops(), cStart, cEnd);
    cContext.vRestoreState();
}
} // namespace

// Marks stand 500 units apart with one at each end: a range of 6000 gives 12 intervals and 13
// marks. A remainder is dropped, so 6200 gives 13 as well. The count is worked out here once, so
// code that changes m_lRange later must also set m_ulNumMarks.
CMeterControl::CMeterControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                             uint32_t ulStyle, int32_t lRange)
    : CBaseControl(pcOwner, cRect, cBinding, ulStyle), m_lRange(lRange), m_ulNumMarks(lRange / 500 + 1)
{
}

CXPRect CMeterControl::cGetMeterRect()
{
    CXPRect cMeter = m_cRect;
    if ((m_ulStyle & STYLE_SEGMENTS) != 0)
        return cMeter;
    if ((m_ulStyle & STYLE_HORIZONTAL) != 0)
    {
        const int32_t lQuarter = (m_cRect.bottom - m_cRect.top) / 4;
        cMeter.top += lQuarter;
        cMeter.bottom -= lQuarter;
    }
    else
    {
        // A width of 20 loses 5 pixels on each side and leaves the middle 10, the same strip that
        // vDraw fills from lWidth / 4 and lWidth / 2. The two must stay in step, or a level
        // refresh would repaint the wrong strip.
        const int32_t lQuarter = (m_cRect.right - m_cRect.left) / 4;
        cMeter.left += lQuarter;
        cMeter.right -= lQuarter;
    }
    cMeter.vNormalise();
    return cMeter;
}

CXPRect CMeterControl::cGetDrawRect()
{
    return m_bRedrawAll || (m_ulStyle & STYLE_SEGMENTS) != 0 ? m_cRect : cGetMeterRect();
}

CXPRect CMeterControl::cParameterChanged(const CControlMessage&)
{
    if (!m_bVisible)
        return CXPRect{};
    return m_bRedrawAll ? m_cRect : cGetDrawRect();
}

void CMeterControl::vSetRect(const CXPRect& cRect)
{
    m_cRect = cRect;
    m_bRedrawAll = true;
}

void CMeterControl::vSetVisible(bool bVisible)
{
    m_bVisible = bVisible;
    // Raised on hiding as well as on showing; a hidden meter's draw leaves the flag alone, so the
    // first draw once visible still covers the scale.
    m_bRedrawAll = true;
}

float CMeterControl::fGetLitFraction() const
{
    // The reference comes from the same target, channel and object as the level and is read at
    // every draw, so a changed reference shifts the meter without being stored here.
    const CControlMessage cReference = cGetValue(
        CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject, REFERENCE_PARAMETER, 0, 0));
    // The level at which the meter is empty. With a reference of 600 and a range of 6000 it is
    // -5400, and a level of -2400 then lights 3000 / 6000, or half. The 64-bit subtraction cannot
    // overflow.
    const int64_t llBase = static_cast<int64_t>(cReference.m_lValue2) - m_lRange;
    const CControlMessage cLevel = cGetValue();
    // A level is signed; any other value word is read unsigned.
    const int64_t llLevel = cLevel.m_lValueKind == VALUE_GAIN
                                ? static_cast<int64_t>(cLevel.m_lValue2)
                                : static_cast<int64_t>(static_cast<uint32_t>(cLevel.m_lValue));
    // Without a range the meter is either full or empty.
    if (m_lRange <= 0)
        return llLevel >= llBase ? 1.0f : 0.0f;
    const float fRange = static_cast<float>(m_lRange);
    float fLit = static_cast<float>(llLevel - llBase) / fRange;
    // Half a segment more, so that a segment lights as soon as the level is closer to it than to the one below.
    if ((m_ulStyle & STYLE_SEGMENTS) != 0)
        fLit += SEGMENT_SPAN / 2 / fRange;
    // Levels below the base or above the reference would give fractions outside 0 to 1, and so lit
    // lengths that are negative or longer than the bar.
    return std::clamp(fLit, 0.0f, 1.0f);
}

void CMeterControl::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // Returning here leaves m_bRedrawAll set, as nothing has been painted yet.
    if (!m_bVisible)
        return;
    cContext.vSaveState();
    // A level refresh hands over exactly the meter rectangle: the scale around it is still there.
    if (m_bShowScale && (m_ulStyle & STYLE_SEGMENTS) == 0 && cDirty != cGetMeterRect())
        cContext.vDrawKept(
            cToDrawRect(CXPRect{m_cRect.left - 8, m_cRect.top - 8, m_cRect.right + 8, m_cRect.bottom + 8}),
            [this](CGraphicsContext& cScale) { vDrawScale(cScale); });

    const float fLit = fGetLitFraction();
    const int32_t lLeft = m_cRect.left;
    const int32_t lTop = m_cRect.top;
    const int32_t lWidth = m_cRect.right - m_cRect.left;
    const int32_t lHeight = m_cRect.bottom - m_cRect.top;
    if ((m_ulStyle & STYLE_SEGMENTS) != 0)
    {
        const int32_t lSegments = m_lRange / SEGMENT_SPAN;
        cContext.vSetFillColour(cCreateRGBColour(0.1, 0.1, 0.1, 1.0));
        cContext.vFillRect(cToDrawRect(m_cRect));
        // Never more segments than the column holds.
        const int32_t lCount = std::min(lRoundNearest(static_cast<float>(m_lRange) * fLit / SEGMENT_SPAN), lSegments);
        // The count never exceeds lSegments, so a range too small for one segment ends here,
        // before the divisions by lSegments below.
        if (lCount > 0)
        {
            // Each segment gives up one pixel as a gap: a height of 240 with 60 segments gives 180
            // / 60 = 3 lit pixels at a pitch of 4. The pitch keeps its fraction, so that when the
            // height does not divide evenly the segments still spread over the whole column.
            const float fGapless = static_cast<float>(lHeight - lSegments) / static_cast<float>(lSegments);
            const int32_t lSegmentHeight = lSaturatingTrunc(fGapless);
            const float fPitch = fGapless + 1.0f;
            for (int32_t i = 1; i <= lCount; ++i)
                vFillLit(
                    cContext,
                    CDrawRect{static_cast<double>(lLeft),
                              static_cast<double>(m_cRect.bottom - lSaturatingTrunc(static_cast<float>(i) * fPitch)),
                              static_cast<double>(lWidth), static_cast<double>(lSegmentHeight)},
                    CDrawPoint{static_cast<double>(lLeft), static_cast<double>(lTop)},
                    CDrawPoint{static_cast<double>(lLeft), static_cast<double>(m_cRect.bottom)});
        }
    }
    else if ((m_ulStyle & STYLE_HORIZONTAL) != 0)
    {
        // The lit and unlit widths add up to lWidth, so each draw covers the whole row and no
        // trace of the previous level stays behind.
        const int32_t lLitWidth = lSaturatingTrunc(fLit * static_cast<float>(lWidth));
        const double dRowTop = lTop + lHeight / 4;
        const double dRowHeight = lHeight / 2;
        cContext.vSetFillColour(cCreateRGBColour(0.2, 0.2, 0.2, 1.0));
        cContext.vFillRect(CDrawRect{static_cast<double>(lLeft + lLitWidth), dRowTop,
                                     static_cast<double>(lWidth - lLitWidth), dRowHeight});
        // Green at the left end, red at the right.
        vFillLit(cContext, CDrawRect{static_cast<double>(lLeft), dRowTop, static_cast<double>(lLitWidth), dRowHeight},
                 CDrawPoint{static_cast<double>(m_cRect.right), static_cast<double>(lTop)},
                 CDrawPoint{static_cast<double>(lLeft), static_cast<double>(lTop)});
    }
    else
    {
        // Half lit, a height of 200 gives 100 lit pixels at the bottom and 100 dark ones above.
        // Both parts are repainted, which lets a falling level erase the old bar.
        const int32_t lLitHeight = lSaturatingTrunc(fLit * static_cast<float>(lHeight));
        const double dColumnLeft = lLeft + lWidth / 4;
        const double dColumnWidth = lWidth / 2;
        cContext.vSetFillColour(cCreateRGBColour(0.2, 0.2, 0.2, 1.0));
        cContext.vFillRect(
            CDrawRect{dColumnLeft, static_cast<double>(lTop), dColumnWidth, static_cast<double>(lHeight - lLitHeight)});
        // Red at the top: each height always shows the same colour.
        vFillLit(cContext,
                 CDrawRect{dColumnLeft, static_cast<double>(m_cRect.bottom - lLitHeight), dColumnWidth,
                           static_cast<double>(lLitHeight)},
                 CDrawPoint{static_cast<double>(lLeft), static_cast<double>(lTop)},
                 CDrawPoint{static_cast<double>(lLeft), static_cast<double>(m_cRect.bottom)});
    }
    // Cleared only after the painting, since cGetDrawRect shrinks to the meter rectangle of a bar
    // as soon as the flag is down.
    m_bRedrawAll = false;
    cContext.vRestoreState();
}

// Draws the major marks with the minor ones between them, then the closing mark. Strokes may lie
// just outside m_cRect, as the vertical closing mark does at half a pixel below the bottom, which
// is why vDraw gives the scale an area 8 pixels larger on every side.
void CMeterControl::vDrawScale(CGraphicsContext& cContext)
{
    cContext.vSetLineWidth(1.0);
    cContext.vSetLineCap(ELineCap::Round);
    cContext.vSetStrokeColour(m_cScaleColour.cToOpaqueDrawColour());
    // A range below 500 has a single mark and no interval; going on would divide by zero.
    if (m_ulNumMarks - 1 <= 0)
        return;
    const float fIntervals = static_cast<float>(m_ulNumMarks - 1);
    const bool bHorizontal = (m_ulStyle & STYLE_HORIZONTAL) != 0;
    // The last mark lands one pixel short of the full length: a vertical meter 241 high gives 240,
    // and the first mark's offset of 1.5 plus 240 is exactly where the closing mark is drawn.
    const int32_t lLength = bHorizontal ? m_cRect.right - m_cRect.left - 1 : m_cRect.bottom - m_cRect.top - 1;
    // With 240 pixels and 12 intervals the major marks stand 20 apart, and 5 minor steps put the
    // minor marks 4 apart.
    const float fPixelStep = static_cast<float>(lLength) / fIntervals;
    const float fMinorStep = m_ulNumMinorSteps > 0 ? fPixelStep / static_cast<float>(m_ulNumMinorSteps) : 0.0f;
    const double dLeft = m_cRect.left;
    const double dTop = m_cRect.top;
    const double dRight = m_cRect.right;
    const double dBottom = m_cRect.bottom;
    for (int32_t i = 0; i < m_ulNumMarks - 1; ++i)
    {
        // Multiplying by the index, rather than adding the step each time, keeps the rounding of
        // one mark from carrying over to the next.
        const float fOffset = static_cast<float>(i) * fPixelStep;
        const double dMajor = lSaturatingTrunc(fOffset);
        if (bHorizontal)
            vStrokeLine(cContext, dLeft + 0.5 + dMajor, dTop + 0.5, dLeft + 0.5 + dMajor, dBottom - 0.5);
        else
            vStrokeLine(cContext, dLeft + 0.5, dTop + 1.5 + dMajor, dRight + 0.5, dTop + 1.5 + dMajor);
        // Starts at 1 and stops short of the step count, because both ends of the interval are
        // major marks: 5 steps draw 4 minor marks. With 0 or 1 steps none is drawn.
        for (int32_t j = 1; j < m_ulNumMinorSteps; ++j)
        {
            const double dMinor = lSaturatingTrunc(static_cast<float>(j) * fMinorStep + fOffset);
            if (bHorizontal)
                vStrokeLine(cContext, dLeft + 0.5 + dMinor, dTop + 2.5, dLeft + 0.5 + dMinor, dBottom - 2.5);
            else
                vStrokeLine(cContext, dLeft + 2.5, dTop + 1.5 + dMinor, dRight - 2.5, dTop + 1.5 + dMinor);
        }
    }
    // The closing mark at the far end.
    if (bHorizontal)
        vStrokeLine(cContext, dRight - 0.5, dTop + 0.5, dRight - 0.5, dBottom - 0.5);
    else
        vStrokeLine(cContext, dLeft + 1.5, dBottom + 0.5, dRight + 0.5, dBottom + 0.5);
}
