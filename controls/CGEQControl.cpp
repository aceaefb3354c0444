/*
 * Draws the joint response of a bank of filter bands as a graph. Parameter messages and a new
 * width mark curves dirty without computing them; vDraw then lays out the plot and rebuilds the
 * grid image if the rectangle changed, and vDrawCurves recomputes the dirty bands and adds them
 * into one line. A curve's position in m_cCurves is its band number, so curves have to be added in
 * band order. The plot rectangle is relative to the control, while the curve points include the
 * position of m_cRect.
 */
#include "controls/CGEQControl.h"

#include "core/CControlMessage.h"
#include "core/NumericHelpers.h"
#include "devices/CGEQObj.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr int32_t GEQ_OBJECT = 11;
constexpr int32_t PARAMETER_BYPASS = 1;
constexpr int32_t PARAMETER_FLAT = 2;
} // namespace

// The index is the band number, shared with m_cCurves and ulGetBandGain, so the order matters.
// Entry 15, 100000, is 1000 Hz.
const uint32_t CGEQControl::BAND_FREQUENCIES[BAND_COUNT] = {
    3125,  4000,   5000,   6300,   8000,   10000,  12500,  16000,  20000,  25000,  31500,  40000,   50000,   63000,
    80000, 100000, 125000, 160000, 200000, 250000, 315000, 400000, 500000, 630000, 800000, 1000000, 1250000, 1600000};

CGEQControl::CGEQControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                         uint32_t ulStyle)
    : CBaseControl(pcOwner, cRect, cBinding, ulStyle)
{
}

uint32_t CGEQControl::ulGetPlotWidth() const
{
    // A negative width would turn into a huge unsigned array size, so it counts as 0.
    return static_cast<uint32_t>(std::max(0, m_cPlotRect.right - m_cPlotRect.left));
}

CCurveAxis CGEQControl::cAxis() const
{
    CCurveAxis cAxis;
    cAxis.ulMinFrequency = static_cast<uint32_t>(std::max(1, m_lFrequencyBottom));
    cAxis.ulMaxFrequency = static_cast<uint32_t>(std::max(1, m_lFrequencyTop));
    cAxis.ulWidth = ulGetPlotWidth();
    cAxis.bParametric = false;
    return cAxis;
}

void CGEQControl::vSetRect(const CXPRect& cRect)
{
    const int32_t lWidth = cRect.right - cRect.left;
    const int32_t lHeight = cRect.bottom - cRect.top;
    CXPRect cPlot{ulScale(40), ulScale(10), lWidth - ulScale(15), lHeight - ulScale(30)};
    cPlot.vNormalise();
    // The arrays hold one entry per pixel column, so a new width needs new sizes and a new
    // calculation. An empty sum counts as a change too, so the first call sizes them.
    const bool bResize = cPlot.right - cPlot.left != m_cPlotRect.right - m_cPlotRect.left || m_vecSum.empty();
    m_cPlotRect = cPlot;
    if (bResize)
    {
        const uint32_t ulWidth = ulGetPlotWidth();
        for (const std::unique_ptr<CResponseCurve>& pcCurve : m_cCurves)
        {
            pcCurve->vSetSize(ulWidth);
            pcCurve->m_bDirty = true;
        }
        m_vecSum.assign(ulWidth, 0.0);
        m_vecLinePoints.assign(ulWidth, CDrawPoint{});
        m_bLineLaid = false;
    }
    m_cRect = cRect;
}

void CGEQControl::vAddCurve(const CProcObj* pcBlock)
{
    // The curve takes the next free band number. Before the first layout its width is 0, and
    // vSetRect gives it the real one later.
    auto pcCurve = std::make_unique<CResponseCurve>(pcBlock);
    pcCurve->vSetSize(ulGetPlotWidth());
    pcCurve->m_bDirty = true;
    m_cCurves.push_back(std::move(pcCurve));
}

void CGEQControl::vClearCurves()
{
    m_cCurves.clear();
}

void CGEQControl::vInvalidateCurves()
{
    for (const std::unique_ptr<CResponseCurve>& pcCurve : m_cCurves)
        pcCurve->m_bDirty = true;
}

bool CGEQControl::bIsBoundTo(const CControlMessage& cMessage)
{
    return cMessage.m_lTarget == m_cBinding.m_lTarget && cMessage.m_lChannel == m_cBinding.m_lChannel &&
           cMessage.m_lObject == GEQ_OBJECT;
}

CXPRect CGEQControl::cParameterChanged(const CControlMessage& cMessage)
{
    if (!bIsBoundTo(cMessage))
        return CXPRect{};
    if (cMessage.m_lIndex >= 0 && static_cast<size_t>(cMessage.m_lIndex) < m_cCurves.size())
    {
        // Marked even while the control is hidden, so that the first draw after it is shown
        // computes the band again.
        m_cCurves[static_cast<size_t>(cMessage.m_lIndex)]->m_bDirty = true;
        if (bIsVisible())
            return m_cRect;
    }
    // A flat reset marks every band; the bypass flag is read at drawing time.
    if (cMessage.m_lParameter == PARAMETER_FLAT)
        vInvalidateCurves();
    if ((cMessage.m_lParameter == PARAMETER_FLAT || cMessage.m_lParameter == PARAMETER_BYPASS) && bIsVisible())
        return m_cRect;
    return CXPRect{};
}

CXPRect CGEQControl::cMouseLeave()
{
    m_bHover = false;
    CXPRect cUnion;
    bUnionRect(cUnion, m_cRect, cGetDrawRect());
    return cUnion;
}

void CGEQControl::vCalcBandResponse(uint32_t ulBand)
{
    CResponseCurve& cCurve = *m_cCurves[ulBand];
    // ulBand must be below m_cCurves.size(). Clearing comes first, so that a null block, a flat
    // band or a curve beyond the last band ends as a line at 0 dB and not as its previous
    // response.
    std::fill_n(cCurve.m_pdMagnitude.get(), cCurve.m_ulCount, 0.0);
    std::fill_n(cCurve.m_pdPhase, cCurve.m_ulCount, 0.0);
    if (m_pcBlock == nullptr || ulBand >= BAND_COUNT)
        return;
    const int32_t lGain = m_pcBlock->ulGetBandGain(ulBand);
    const double dQ = CGEQObj::ulLookupBandCurve(lGain) / 100.0;
    // A flat band, or one without a width, adds nothing.
    if (lGain == 0 || dQ <= 0.0)
        return;
    const double dGain = lGain / 100.0;
    // The divisor 40 gives the square root of the linear gain, because the two middle terms passed
    // below differ by the factor dA squared. At +6 dB they are about 1.995/Q and 1/Q; at -6 dB
    // they are 1/Q and 1.995/Q, so a cut mirrors a boost of the same size and Q.
    const double dA = std::pow(10.0, dGain / 40.0);
    const double dAbsA = std::pow(10.0, std::fabs(dGain) / 40.0);
    CFilterSettings cSettings;
    // A section of no type of its own: no column is pinned to a gain.
    cSettings.ulType = 4;
    cSettings.ulFrequency = BAND_FREQUENCIES[ulBand];
    cSettings.ulQ = static_cast<uint32_t>(dQ * 100.0);
    cSettings.lGain = lGain;
    cCurve.vAddSectionResponse(cAxis(), cSettings, 1.0, dA * dAbsA / dQ, 1.0, 1.0, dAbsA / (dA * dQ), 1.0,
                               BAND_FREQUENCIES[ulBand] / 100.0);
}

void CGEQControl::vBuildBackground(CGraphicsContext& cContext)
{
    const float fScale = fGetBackingScaleFactor();
    // The bitmap starts at the control's corner, so plot coordinates are used below without adding
    // m_cRect.
    CGraphicsContext* pcBitmap = m_cBackground.pcBegin(cContext, m_cRect, fScale);
    if (pcBitmap == nullptr)
        return;
    CGraphicsContext& cBitmap = *pcBitmap;
    cBitmap.vScale(fScale, fScale);
    const CXPRect& p = m_cPlotRect;
    const double dPlotWidth = p.right - p.left;
    const double dPlotHeight = p.bottom - p.top;
    vFillPlotGradient(cBitmap, cToDrawRect(p), m_cGradientColour,
                      CDrawPoint{static_cast<double>(p.left), static_cast<double>(p.top)},
                      CDrawPoint{static_cast<double>(p.left), static_cast<double>(p.bottom)});

    cBitmap.vSetLineWidth(1.0);
    // A stroke is centred on its coordinate, so the half-unit shift puts 1-unit lines on one row
    // or column instead of across two. It follows the gradient, which starts exactly at the plot's
    // edge.
    cBitmap.vTranslate(0.5, 0.5);
    const CDrawColour cWhite = cCreateRGBColour(1, 1, 1, 1);
    const CDrawColour cGrid = cCreateRGBColour(0.5, 0.6, 0.5, 1);
    const CXPColour cLabelColour{255, 255, 255, 255};
    const double dLow = std::log10(std::max(1, m_lFrequencyBottom) / 100.0);
    const double dDecades = std::log10(std::max(1, m_lFrequencyTop) / 100.0) - dLow;
    // An axis without width has no frequency lines.
    for (uint32_t ulDecade = 10; ulDecade <= 100000 && dDecades > 0.0; ulDecade *= 10)
        for (uint32_t i = 1; i <= 9; ++i)
        {
            const uint32_t ulHz = i * ulDecade;
            if (ulHz > 29999)
                continue;
            // With the default limits and a width of 600, 1000 Hz lies at (3 - 1.301) / 3 * 600,
            // cut to 339. The lower limit gives 0 and is skipped, as the frame covers it; the
            // upper limit gives the full width and is kept.
            const int32_t lX = lSaturatingTrunc((std::log10(ulHz) - dLow) / dDecades * dPlotWidth);
            if (lX <= 0 || lX > dPlotWidth)
                continue;
            vStrokeGraphLine(cBitmap, p.left + lX, p.top, p.left + lX, p.bottom, i == 1 ? cWhite : cGrid);
            if ((i == 1 || i == 2 || i == 5) && ulHz >= 11)
            {
                vStrokeGraphLine(cBitmap, p.left + lX, p.bottom, p.left + lX, p.bottom + 3, cWhite);
                const std::string strLabel =
                    ulHz <= 999 ? std::to_string(ulHz) + "Hz" : std::to_string(ulHz / 1000) + "kHz";
                vDrawText(cBitmap, CXPRect{p.left + lX - 20, p.bottom + 4, p.left + lX + 20, p.bottom + 14}, "Oxygen",
                          10, CXPString(strLabel), TEXT_CENTRE | TEXT_MIDDLE, cLabelColour);
            }
        }
    // With 64 bits neither the difference of extreme limits nor the last step past m_lLevelTop can
    // overflow. Lines lie 3 dB apart counted from the bottom level, so a white 0 dB line needs a
    // bottom level that is a multiple of 300.
    const int64_t llSpan = static_cast<int64_t>(m_lLevelTop) - m_lLevelBottom;
    // A level range without height has no level lines.
    for (int64_t llLevel = m_lLevelBottom; llSpan > 0 && llLevel <= m_lLevelTop; llLevel += 300)
    {
        const int32_t lY =
            p.bottom - lSaturatingTrunc(static_cast<double>(llLevel - m_lLevelBottom) / llSpan * dPlotHeight);
        vStrokeGraphLine(cBitmap, p.left, lY, p.right, lY, llLevel == 0 ? cWhite : cGrid);
        vStrokeGraphLine(cBitmap, p.left - 3, lY, p.left, lY, cWhite);
        vDrawText(cBitmap, CXPRect{0, lY - 5, p.left - 4, lY + 5}, "Oxygen", 10,
                  CXPString(std::to_string(llLevel / 100) + "dB"), TEXT_RIGHT | TEXT_MIDDLE, cLabelColour);
    }
    vStrokeGraphFrame(cBitmap, p.left, p.top, p.right, p.bottom);
    m_cBackground.vEnd();
    m_bBackgroundMade = true;
}

void CGEQControl::vDrawCurves(CGraphicsContext& cContext)
{
    const uint32_t ulWidth = std::min<uint32_t>(ulGetPlotWidth(), static_cast<uint32_t>(m_vecSum.size()));
    bool bComputed = false;
    for (uint32_t ulBand = 0; ulBand < m_cCurves.size(); ++ulBand)
        if (m_cCurves[ulBand]->m_bDirty)
        {
            vCalcBandResponse(ulBand);
            m_cCurves[ulBand]->m_bDirty = false;
            bComputed = true;
        }
    const int32_t lLevelRange = (m_lLevelTop - m_lLevelBottom) / 100;
    // A level range of less than 1 dB has no scale to draw on.
    if (lLevelRange <= 0 || ulWidth == 0)
        return;
    const double dPixelsPerDb = static_cast<double>(m_cPlotRect.bottom - m_cPlotRect.top) / lLevelRange;
    // With the default levels and a plot 300 high that starts at 10, 1 dB takes 10 pixels, so 0 dB
    // lies at 160 and +6 dB at 100, measured from the control's top.
    const double dZero = (m_lLevelTop / 100) * dPixelsPerDb + m_cPlotRect.top;
    const double dLowest = m_lLevelBottom / 100.0;
    const double dHighest = m_lLevelTop / 100.0;
    const double dLeft = m_cRect.left + m_cPlotRect.left;
    const double dTop = m_cRect.top;

    if (m_lSelectedBand >= 0 && static_cast<size_t>(m_lSelectedBand) < m_cCurves.size())
    {
        const CResponseCurve& cCurve = *m_cCurves[static_cast<size_t>(m_lSelectedBand)];
        // The path starts and ends on the zero line, so the fill lies between that line and the
        // band's curve: above it for a boost, below it for a cut.
        cContext.vBeginPath();
        cContext.vMoveTo(dLeft + 0.5, dTop + dZero + 0.5);
        for (uint32_t k = 0; k < std::min(ulWidth, cCurve.m_ulCount); ++k)
            cContext.vLineTo(dLeft + 0.5 + k,
                             dTop + dZero + 0.5 -
                                 std::clamp(cCurve.m_pdMagnitude[k], dLowest, dHighest) * dPixelsPerDb);
        cContext.vLineTo(m_cRect.left + m_cPlotRect.right + 0.5, dTop + dZero + 0.5);
        cContext.vClosePath();
        cContext.vSetFillColour(cCreateRGBColour(1, 1, 1, 0.5));
        cContext.vFillPath();
    }
    if (bComputed || !m_bLineLaid)
    {
        m_bLineLaid = true;
        // The total is built again from every curve, since the former values of a changed band are
        // gone and can't be subtracted. Decibels add: +6 and -2 give +4.
        std::fill(m_vecSum.begin(), m_vecSum.end(), 0.0);
        for (const std::unique_ptr<CResponseCurve>& pcCurve : m_cCurves)
            for (uint32_t k = 0; k < std::min(ulWidth, pcCurve->m_ulCount); ++k)
                m_vecSum[k] += pcCurve->m_pdMagnitude[k];
        // Only the total is clamped. With a limit of 15 dB, bands at +20 and -10 give 10, while
        // clamping each band first would give 5.
        for (uint32_t k = 0; k < ulWidth; ++k)
            m_vecLinePoints[k] =
                CDrawPoint{dLeft + k, dTop + dZero - std::clamp(m_vecSum[k], dLowest, dHighest) * dPixelsPerDb};
    }
    // The points are laid out before this return, so leaving bypass needs no new calculation. The
    // shading of a selected band stays visible under the text.
    if (m_pcBlock != nullptr && m_pcBlock->bIsBypassed())
    {
        vDrawText(cContext,
                  CXPRect{m_cRect.left + m_cPlotRect.left, m_cRect.top + m_cPlotRect.top + ulScale(-3),
                          m_cRect.left + m_cPlotRect.right, m_cRect.top + m_cPlotRect.bottom + ulScale(-3)},
                  "Oxygen", 22, "Bypassed", TEXT_CENTRE | TEXT_MIDDLE, CXPColour{255, 255, 255, 255});
        return;
    }
    cContext.vBeginPath();
    cContext.vAddLines(std::vector<CDrawPoint>(m_vecLinePoints.begin(), m_vecLinePoints.begin() + ulWidth));
    vSetGraphPen(cContext, m_cCurveColour.cToDrawColour(), 3.0);
    cContext.vStrokePath();
}

void CGEQControl::vDraw(CGraphicsContext& cContext, const CXPRect&)
{
    if (!bIsVisible())
        return;
    // The plot and its arrays follow the rectangle, however it was set.
    if (m_vecSum.empty() || !(m_cCachedRect == m_cRect))
        vSetRect(m_cRect);
    cContext.vSaveState();
    if (!(m_cRect == m_cCachedRect) || !m_bBackgroundMade)
    {
        vBuildBackground(cContext);
        // Stored only after both comparisons above, since an earlier update would hide the change
        // from the background rebuild.
        m_cCachedRect = m_cRect;
    }
    m_cBackground.vDraw(cContext, m_cRect, ulGetPanelColour());
    // The labels lie outside the plot, so the image has to be drawn before this clip.
    vClipToPlot(cContext, m_cRect, m_cPlotRect);
    vDrawCurves(cContext);
    cContext.vRestoreState();
}
