/*
 * Draws the transfer curve of a compressor or a dynamic EQ band from values read through the
 * binding. vRecalcCurve turns those values into points in panel coordinates, so it must run again
 * whenever a value, the binding or the rectangle changes: a new binding or a parameter message
 * runs it at once, a new rectangle at the next vDraw. vDraw lays down a cached background, clips
 * to the plot and has vDrawCurve fill and stroke the stored points. The input level is not stored
 * but read at each draw, so a meter message only asks for a redraw.
 */
#include "controls/CCompGraphControl.h"

#include "controls/EQCodes.h"
#include "core/CControlMessage.h"
#include "core/NumericHelpers.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <boost/format.hpp>
#include <cmath>

namespace
{
// Of its parameters, 0 is the threshold and 4 the knee, both in hundredths of a dB, and 1 is the
// ratio as a whole number.
constexpr int32_t COMPRESSOR = 5;
constexpr int32_t INPUT_METER = 10;

const CDrawColour LABEL_WHITE{1.0, 1.0, 1.0, 1.0};
const CDrawColour GRID_GREY{0.5, 0.5, 0.5, 1.0};

// The output level (dB) of a compressor at the input level x, with a knee 2K wide around the threshold.
float fCompressorOutput(float fInput, float fThreshold, float fKnee, float fSlope)
{
    // A knee of 0 never reaches the division below: one of the two tests then returns for any
    // input, as it is at or under the threshold or at or over it.
    if (fInput <= fThreshold - fKnee)
        return fInput;
    if (fInput >= fThreshold + fKnee)
        return fInput - (fInput - fThreshold) * fSlope;
    // The quadratic meets both straight parts. With threshold -20, knee 6 and slope 0.75, an input
    // of -14 is 12 into the knee and loses 144 * 0.75 / 24 = 4.5, giving -18.5, just as the
    // straight part does with 6 * 0.75.
    const float fInto = fInput - (fThreshold - fKnee);
    return fInput - fInto * fInto * fSlope / (4 * fKnee);
}

// The output level of a dynamic EQ band: it boosts or cuts by the ratio above or below its threshold, by at most
// its depth.
float fBandOutput(float fInput, float fThreshold, float fRatio, float fDepth, int32_t lMode)
{
    switch (lMode)
    {
    // Raises what is above the threshold. With threshold -30, ratio 3 and depth 10, an input of
    // -28 gives -24, while -20 would give 0 and is held at -10.
    case 1:
        return fInput < fThreshold ? fInput : std::min(fThreshold + (fInput - fThreshold) * fRatio, fInput + fDepth);
    // Lowers what is above it: with the same numbers -20 becomes -26.7.
    case 2:
        return fInput < fThreshold ? fInput : std::max(fThreshold + (fInput - fThreshold) / fRatio, fInput - fDepth);
    // Raises what is below it: -40 becomes -33.3.
    case 4:
        return fInput > fThreshold ? fInput : std::min(fThreshold - (fThreshold - fInput) / fRatio, fInput + fDepth);
    // Lowers what is below it: -40 would give -60 and stops at -50.
    case 8:
        return fInput > fThreshold ? fInput : std::max(fThreshold - (fThreshold - fInput) * fRatio, fInput - fDepth);
    default:
        return 0.0f;
    }
}
} // namespace

CCompGraphControl::CCompGraphControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                                     uint32_t ulStyle, int32_t lMaxLevel, int32_t lMinLevel,
                                     const CXPColour& cCurveColour, const CXPColour& cBackgroundColour)
    : CBaseControl(pcOwner, cRect, cBinding, ulStyle), m_lMaxLevel(lMaxLevel), m_lMinLevel(lMinLevel),
      m_cBackgroundColour(cBackgroundColour), m_cCurveColour(cCurveColour)
{
}

CCompGraphControl::~CCompGraphControl() = default;

void CCompGraphControl::vSetBinding(const CControlBinding& cBinding)
{
    m_cBinding = cBinding;
    vRecalcCurve();
}

void CCompGraphControl::vSetRect(const CXPRect& cRect)
{
    // The plot is relative to the control's own corner. The framed margins leave room for the
    // labels, so a 300 by 300 control has a plot of 240 by 240. Under 60 wide or high the edges
    // would cross (a width of 50 gives left 40 and right 30), the case vNormalise is called for.
    const int32_t lWidth = cRect.right - cRect.left;
    const int32_t lHeight = cRect.bottom - cRect.top;
    m_cPlotRect =
        (m_ulStyle & STYLE_PLAIN) != 0 ? CXPRect{0, 0, lWidth, lHeight} : CXPRect{40, 20, lWidth - 20, lHeight - 40};
    m_cPlotRect.vNormalise();
    m_cRect = cRect;
}

CControlMessage CCompGraphControl::cRead(int32_t lObject, int32_t lParameter, int32_t lIndex) const
{
    return cGetValue(CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, lObject, lParameter, lIndex, 0));
}

void CCompGraphControl::vRecalcCurve()
{
    m_vecCurvePoints.clear();
    const int32_t lTop = lTopLevel();
    const int32_t lBottom = lBottomLevel();
    const int32_t lCount = lTop - lBottom;
    // A range of no dB has no scale.
    if (lCount <= 0)
        return;
    // One step, taken from the width, serves both axes, so a dB is as long upward as across: a
    // plot 120 wide over 0 to -60 dB gets 2 units per dB.
    const float fStep = static_cast<float>(m_cPlotRect.right - m_cPlotRect.left) / static_cast<float>(lCount);
    const int32_t lIndex = m_cBinding.m_lIndex;
    if (m_cBinding.m_lObject == COMPRESSOR)
    {
        const float fThreshold = cRead(COMPRESSOR, 0, 0).m_lValue2 / 100.0f;
        // A ratio below 1 or a negative knee has no curve: they count as 1 and a hard knee.
        const float fRatio = static_cast<float>(std::max(cRead(COMPRESSOR, 1, 0).m_lValue, 1));
        const float fKnee = std::max(cRead(COMPRESSOR, 4, 0).m_lValue2, 0) / 100.0f;
        // The share of each dB above the threshold that is taken away: ratio 4 gives 0.75, ratio 1
        // gives 0 and a straight line.
        const float fSlope = 1.0f - 1.0f / fRatio;
        for (int32_t k = 0; k <= lCount; ++k)
        {
            const float fInput = static_cast<float>(lBottom + k);
            const float fOutput = fCompressorOutput(fInput, fThreshold, fKnee, fSlope);
            m_vecCurvePoints.push_back(
                CDrawPoint{m_cRect.left + m_cPlotRect.left + 0.5 + k * fStep,
                           m_cRect.top + m_cPlotRect.bottom + 0.5 - (fOutput - lBottom) * fStep});
        }
    }
    else if (m_cBinding.m_lObject == EQCodes::OBJECT_DEQ)
    {
        const float fThreshold = cRead(EQCodes::OBJECT_DEQ, 5, lIndex).m_lValue2 / 100.0f;
        const float fRatio = static_cast<float>(std::max(cRead(EQCodes::OBJECT_DEQ, 6, lIndex).m_lValue, 1));
        const float fDepth = cRead(EQCodes::OBJECT_DEQ, 1, lIndex).m_lValue2 / 100.0f;
        const int32_t lMode = cRead(EQCodes::OBJECT_DEQ, 10, lIndex).m_lValue;
        for (int32_t k = 0; k <= lCount; ++k)
        {
            const float fInput = static_cast<float>(lBottom + k);
            const float fOutput = fBandOutput(fInput, fThreshold, fRatio, fDepth, lMode);
            m_vecCurvePoints.push_back(
                CDrawPoint{static_cast<float>(m_cRect.left + m_cPlotRect.left) + k * fStep,
                           static_cast<float>(m_cRect.top + m_cPlotRect.bottom) - (fOutput - lBottom) * fStep});
        }
    }
}

void CCompGraphControl::vDraw(CGraphicsContext& cContext, const CXPRect&)
{
    if (!m_bVisible)
        return;
    cContext.vSaveState();
    // Background and points both depend on the rectangle, and vSetRect renews neither. Recording
    // the rectangle keeps later draws from rebuilding them.
    if (m_cImageRect != m_cRect)
    {
        vBuildBackground(cContext);
        m_cImageRect = m_cRect;
        vRecalcCurve();
    }
    m_cBackground.vDraw(cContext, m_cRect, ulGetPanelColour());
    vClipToPlot(cContext, m_cRect, m_cPlotRect);
    vDrawCurve(cContext);
    cContext.vRestoreState();
}

void CCompGraphControl::vDrawCurve(CGraphicsContext& cContext)
{
    if (m_vecCurvePoints.empty())
        return;
    vSetGraphPen(cContext, m_cCurveColour.cToOpaqueDrawColour(), 2.0);
    const int32_t lCount = static_cast<int32_t>(m_vecCurvePoints.size()) - 1;
    if (m_cBinding.m_lObject == COMPRESSOR)
    {
        const int32_t lLevel = cRead(INPUT_METER, 0, 0).m_lValue2;
        const int32_t lThreshold = cRead(COMPRESSOR, 0, 0).m_lValue2;
        // A level above full scale fills the whole curve.
        const int32_t lPoint = std::min(lLevel / 100 + lTopLevel() - lBottomLevel(), lCount);
        // For 0 to -60 dB a level of -2000 gives point 40. Below 1 nothing is filled; from 1 up,
        // the cap at lCount ensures that points 1 and lPoint exist.
        if (lPoint > 0)
        {
            // The clip must end with the fill, or the stroke below would be cut to it as well. The
            // restore also brings back the pen set above.
            cContext.vSaveState();
            cContext.vBeginPath();
            cContext.vMoveTo(m_vecCurvePoints[1].dX, m_vecCurvePoints[1].dY);
            for (int32_t i = 2; i <= lPoint; ++i)
                cContext.vLineTo(m_vecCurvePoints[static_cast<size_t>(i)].dX,
                                 m_vecCurvePoints[static_cast<size_t>(i)].dY);
            // From the present level the outline runs flat to the right edge, then down, and
            // closes back to point 1.
            cContext.vLineTo(m_cRect.right - 1, m_vecCurvePoints[static_cast<size_t>(lPoint)].dY);
            cContext.vLineTo(m_cRect.right - 1, m_cRect.bottom - 1);
            cContext.vClosePath();
            cContext.vClipToPath();
            // The gradient runs down the control, so the yellow stop is the threshold's distance
            // from the top over the range: -2000 with 0 to -60 dB gives 20 / 60 = 0.33.
            const double dThresholdAt = (lTopLevel() + lThreshold / -100.0) / lCount;
            cContext.vDrawLinearGradient(
                {{0.0, {0.9, 0.0, 0.0, 0.8}}, {dThresholdAt, {0.9, 0.9, 0.0, 0.8}}, {1.0, {0.0, 0.9, 0.0, 0.8}}},
                CDrawPoint{static_cast<double>(m_cRect.left), static_cast<double>(m_cRect.top)},
                CDrawPoint{static_cast<double>(m_cRect.left), static_cast<double>(m_cRect.bottom)});
            cContext.vRestoreState();
        }
    }
    cContext.vBeginPath();
    cContext.vAddLines(m_vecCurvePoints);
    cContext.vStrokePath();
}

void CCompGraphControl::vBuildBackground(CGraphicsContext& cContext)
{
    const double dS = fGetBackingScaleFactor();
    const int32_t lWidth = m_cRect.right - m_cRect.left;
    const int32_t lHeight = m_cRect.bottom - m_cRect.top;
    CGraphicsContext* pcBitmap = m_cBackground.pcBegin(cContext, m_cRect, dS);
    if (pcBitmap == nullptr)
        return;
    CGraphicsContext& cBitmap = *pcBitmap;
    const bool bFramed = (m_ulStyle & STYLE_PLAIN) == 0;
    if (bFramed)
    {
        const uint32_t ulRadius = lSaturatingTrunc<uint32_t>(20 * dS);
        vFillRoundedRectRGBA(cBitmap, CXPRect{0, 0, lSaturatingTrunc(lWidth * dS), lSaturatingTrunc(lHeight * dS)},
                             ulRadius, 0.1f, 0.1f, 0.1f, 1.0f);
        const int32_t lInset = lSaturatingTrunc(dS);
        vStrokeRoundedRect(cBitmap,
                           CXPRect{lInset, lInset, lInset + lSaturatingTrunc((lWidth - 2) * dS),
                                   lInset + lSaturatingTrunc((lHeight - 2) * dS)},
                           ulRadius, lSaturatingTrunc<uint32_t>(3 * dS), CXPColour{255, 192, 192, 192});
    }
    const double dLeft = m_cPlotRect.left * dS;
    const double dTop = m_cPlotRect.top * dS;
    const double dRight = m_cPlotRect.right * dS;
    const double dBottom = m_cPlotRect.bottom * dS;
    vFillPlotGradient(cBitmap, CDrawRect{dLeft, dTop, dRight - dLeft, dBottom - dTop}, m_cBackgroundColour,
                      CDrawPoint{dLeft, dTop}, CDrawPoint{dRight, dBottom});

    cBitmap.vSetLineWidth(1.0);
    // Half a pixel puts the one-pixel lines on pixel centres, where they stay sharp.
    cBitmap.vTranslate(0.5, 0.5);
    const float fMin = m_lMinLevel / 100.0f;
    const float fMax = m_lMaxLevel / 100.0f;
    const float fSpan = fMax - fMin;
    // The remainder keeps the sign of the minimum, so -65 starts the grid at -60, inside the
    // range, and the lines fall on multiples of 10.
    const int32_t lFirst = static_cast<int32_t>(fMin) - static_cast<int32_t>(fMin) % 10;
    const int32_t lLast = static_cast<int32_t>(fMax);
    const uint32_t ulLabelSize = lSaturatingTrunc<uint32_t>(8 * dS);
    for (int32_t lLevel = lFirst; fSpan > 0.0f && lLevel <= lLast; lLevel += 10)
    {
        // One distance places both lines of a level: with 0 to -60 dB on a plot 120 wide, -30 lies
        // 60 from the left and 60 up from the bottom.
        const int32_t lD = lSaturatingTrunc((static_cast<float>(lLevel) - fMin) / fSpan *
                                            static_cast<float>(m_cPlotRect.right - m_cPlotRect.left));
        const double dX = (m_cPlotRect.left + lD) * dS;
        const double dY = (m_cPlotRect.bottom - lD) * dS;
        vStrokeGraphLine(cBitmap, dX, dTop, dX, bFramed ? dBottom + 3 * dS : dBottom, GRID_GREY);
        vStrokeGraphLine(cBitmap, bFramed ? dLeft - 3 * dS : dLeft, dY, dRight, dY, GRID_GREY);
        if (!bFramed)
            continue;
        const std::string strLabel = (boost::format("%ddB") % lLevel).str();
        cBitmap.vDrawText(CDrawRect{dX - 20 * dS, dBottom + 4 * dS, 40 * dS, 10 * dS}, "Oxygen", ulLabelSize, strLabel,
                          TEXT_CENTRE | TEXT_MIDDLE, LABEL_WHITE);
        cBitmap.vDrawText(CDrawRect{dLeft - 40 * dS, dY - 5 * dS, 38 * dS, 10 * dS}, "Oxygen", ulLabelSize, strLabel,
                          TEXT_RIGHT | TEXT_MIDDLE, LABEL_WHITE);
    }
    // The plain plot reaches the control's edge, so its frame is drawn one unit in on the right
    // and bottom to stay inside the bitmap.
    if (bFramed)
        vStrokeGraphFrame(cBitmap, dLeft, dTop, dRight, dBottom);
    else
        vStrokeGraphFrame(cBitmap, dLeft, dTop, dRight - dS, dBottom - dS);
    m_cBackground.vEnd();
}

CXPRect CCompGraphControl::cParameterChanged(const CControlMessage& cMessage)
{
    const bool bSameChannel =
        cMessage.m_lTarget == m_cBinding.m_lTarget && cMessage.m_lChannel == m_cBinding.m_lChannel;
    if (bSameChannel && cMessage.m_lObject == m_cBinding.m_lObject && cMessage.m_lIndex == m_cBinding.m_lIndex)
    {
        // Renewed even while hidden, since vDraw does not rebuild the points merely because the
        // control is shown again.
        vRecalcCurve();
        return m_bVisible ? m_cRect : CXPRect{};
    }
    if (m_bVisible && bSameChannel && cMessage.m_lObject == INPUT_METER)
        return m_cRect;
    return CXPRect{};
}

bool CCompGraphControl::bIsBoundTo(const CControlMessage& cMessage)
{
    // Visibility is not asked here: a hidden control stays bound, so its points can be kept
    // current.
    return cMessage.m_lTarget == m_cBinding.m_lTarget && cMessage.m_lChannel == m_cBinding.m_lChannel &&
           ((cMessage.m_lObject == m_cBinding.m_lObject && cMessage.m_lIndex == m_cBinding.m_lIndex) ||
            cMessage.m_lObject == INPUT_METER);
}

CXPRect CCompGraphControl::cMouseLeave()
{
    m_bHover = false;
    CXPRect cUnion = m_cRect;
    bUnionRect(cUnion, m_cRect, cGetDrawRect());
    return cUnion;
}
