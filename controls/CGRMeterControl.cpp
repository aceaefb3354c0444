/*
 * Shows a level reduction as a lit area that grows down from the top, either as one bar or as a
 * stack of segments. fGetLevelFraction turns the bound value into 0 to 1, and vDraw turns that
 * into lit rows or segments. m_bFullRedraw links the methods: a new rectangle or a visibility call
 * sets it, cGetDrawRect then asks for the whole rectangle instead of the bar, and a completed
 * vDraw clears it.
 */
#include "controls/CGRMeterControl.h"

#include "core/CControlMessage.h"
#include "core/NumericHelpers.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace
{
void vHorizontalLine(CGraphicsContext& cContext, double dX1, double dY, double dX2)
{
    cContext.vBeginPath();
    cContext.vMoveTo(dX1, dY);
    cContext.vLineTo(dX2, dY);
    cContext.vStrokePath();
}

// Yellow, orange and red from the top of the rectangle to its bottom.
void vDrawGradient(CGraphicsContext& cContext, const CXPRect& cRect)
{
    cContext.vDrawLinearGradient({{0.0, cCreateRGBColour(0.9, 0.9, 0.0, 1.0)},
                                  {0.5, cCreateRGBColour(0.9, 0.45, 0.0, 1.0)},
                                  {1.0, cCreateRGBColour(0.9, 0.0, 0.0, 1.0)}},
                                 CDrawPoint{static_cast<double>(cRect.left), static_cast<double>(cRect.top)},
                                 CDrawPoint{static_cast<double>(cRect.left), static_cast<double>(cRect.bottom)});
}
} // namespace

// Both ends of the scale count as major lines, so a range of 2000 gives 5. The number is fixed
// here and does not follow a later change of m_lRange.
CGRMeterControl::CGRMeterControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                                 uint32_t ulStyle, int32_t lRange)
    : CBaseControl(pcOwner, cRect, cBinding, ulStyle), m_lRange(lRange), m_lMajorLines(lRange / 500 + 1)
{
}

CXPRect CGRMeterControl::cGetBarRect() const
{
    // Integer division leaves the spare pixels to the bar: a width of 43 gives margins of 10 and a
    // bar of 23.
    const int32_t lQuarter = (m_cRect.right - m_cRect.left) / 4;
    CXPRect cBar{m_cRect.left + lQuarter, m_cRect.top, m_cRect.right - lQuarter, m_cRect.bottom};
    cBar.vNormalise();
    return cBar;
}

CXPRect CGRMeterControl::cGetMeterRect()
{
    return (m_ulStyle & STYLE_SEGMENTED) != 0 ? m_cRect : cGetBarRect();
}

CXPRect CGRMeterControl::cGetDrawRect()
{
    // Without the full-redraw case the dirty rectangle would equal the bar, and vDraw would leave
    // the scale out.
    return m_bFullRedraw || (m_ulStyle & STYLE_SEGMENTED) != 0 ? m_cRect : cGetBarRect();
}

CXPRect CGRMeterControl::cParameterChanged(const CControlMessage&)
{
    if (!bIsVisible())
        return CXPRect{};
    return m_bFullRedraw ? m_cRect : cGetDrawRect();
}

void CGRMeterControl::vSetRect(const CXPRect& cRect)
{
    m_bFullRedraw = true;
    m_cRect = cRect;
}

void CGRMeterControl::vSetVisible(bool bVisible)
{
    m_bVisible = bVisible;
    m_bFullRedraw = true;
}

float CGRMeterControl::fGetLevelFraction() const
{
    // A meter without a range is never lit.
    if (m_lRange == 0)
        return 0.0f;
    const CControlMessage cValue = cGetValue();
    const float fReduction = static_cast<float>(cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue);
    const float fRange = static_cast<float>(m_lRange);
    // A reduction arrives as a negative number: -500 over a range of 2000 gives 0.25. A positive
    // value ends at 0 through the clamp.
    float fFraction = -fReduction / fRange;
    if ((m_ulStyle & STYLE_SEGMENTED) != 0)
        fFraction += 50.0f / fRange;
    return std::clamp(fFraction, 0.0f, 1.0f);
}

void CGRMeterControl::vDrawScale(CGraphicsContext& cContext)
{
    cContext.vSetLineWidth(1.0);
    cContext.vSetStrokeColour(m_cScaleColour.cToOpaqueDrawColour());
    cContext.vSetLineCap(ELineCap::Round);
    const double dLeft = m_cRect.left;
    const double dRight = m_cRect.right;
    // A range from 0 to 499 has a single major line; the test then avoids a division by zero, and
    // only the bottom line is drawn.
    if (m_lMajorLines - 1 > 0)
    {
        // A height of 101 with 5 major lines gives steps of 25, and 5 divisions give minor steps
        // of 5. Offsets are cut to whole pixels before the half pixel is added, which keeps each
        // 1-unit stroke on one row.
        const double dMajor = static_cast<double>(m_cRect.bottom - m_cRect.top - 1) / (m_lMajorLines - 1);
        const double dMinor = m_lMinorDivisions != 0 ? dMajor / m_lMinorDivisions : 0.0;
        for (int32_t i = 0; i <= m_lMajorLines - 2; ++i)
        {
            vHorizontalLine(cContext, dLeft + 1.5, m_cRect.top + 1.5 + std::trunc(i * dMajor), dRight + 0.5);
            for (int32_t j = 1; j <= m_lMinorDivisions - 1; ++j)
                vHorizontalLine(cContext, dLeft + 2.5, m_cRect.top + 1.5 + std::trunc(i * dMajor + j * dMinor),
                                dRight - 2.5);
        }
    }
    vHorizontalLine(cContext, dLeft + 0.5, m_cRect.bottom + 0.5, dRight + 0.5);
}

void CGRMeterControl::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (!bIsVisible())
        return;
    cContext.vSaveState();
    const bool bSegmented = (m_ulStyle & STYLE_SEGMENTED) != 0;
    // A dirty rectangle equal to the bar stands for a mere level change, so the scale is skipped.
    // The margin of 8 makes room for lines and round caps that reach past the control's edges.
    if (m_bShowScale && !bSegmented && !(cDirty == cGetMeterRect()))
        cContext.vDrawKept(
            cToDrawRect(CXPRect{m_cRect.left - 8, m_cRect.top - 8, m_cRect.right + 8, m_cRect.bottom + 8}),
            [this](CGraphicsContext& cScale) { vDrawScale(cScale); });
    const float fFraction = fGetLevelFraction();
    const int32_t lHeight = m_cRect.bottom - m_cRect.top;
    if (bSegmented)
    {
        cContext.vSetFillColour(cCreateRGBColour(0.1, 0.1, 0.1, 1.0));
        cContext.vFillRect(cToDrawRect(m_cRect));
        const int32_t lSegments = m_lRange / 100;
        // Fewer than one segment leaves nothing to light.
        if (lSegments > 0)
        {
            // Each segment gives up one pixel for the gap below it: a height of 200 with 20
            // segments gives 9 lit rows and a step of 10.
            const int32_t lSegmentHeight = (lHeight - lSegments) / lSegments;
            const int32_t lLit = lRoundNearest(static_cast<float>(m_lRange) * fFraction / 100.0f);
            for (int32_t i = 0; i < std::min(lLit, lSegments); ++i)
            {
                // The gradient spans the whole meter and the clip shows one slice, so a segment's
                // colour depends on its depth. Clips intersect, so without the restore the next
                // segment would show nothing.
                cContext.vSaveState();
                const int32_t lTop = m_cRect.top + i * (lSegmentHeight + 1);
                cContext.vClipToRect(CDrawRect{static_cast<double>(m_cRect.left), static_cast<double>(lTop),
                                               static_cast<double>(m_cRect.right - m_cRect.left),
                                               static_cast<double>(lSegmentHeight)});
                vDrawGradient(cContext, m_cRect);
                cContext.vRestoreState();
            }
        }
    }
    else
    {
        const CXPRect cBar = cGetBarRect();
        // A height of 200 at 0.25 lights 50 rows. The dark fill starts right below them, so the
        // two parts cover the whole bar and replace the previous level.
        const int32_t lLit = lSaturatingTrunc(static_cast<float>(lHeight) * fFraction);
        cContext.vSetFillColour(cCreateRGBColour(0.2, 0.2, 0.2, 1.0));
        cContext.vFillRect(cToDrawRect(CXPRect{cBar.left, m_cRect.top + lLit, cBar.right, m_cRect.bottom}));
        cContext.vClipToRect(cToDrawRect(CXPRect{cBar.left, m_cRect.top, cBar.right, m_cRect.top + lLit}));
        vDrawGradient(cContext, m_cRect);
    }
    // A hidden meter returns before this point and keeps the flag for its first visible draw.
    m_bFullRedraw = false;
    cContext.vRestoreState();
}
