/*
 * Plots the response curves of a channel's EQ over a cached grid and lets the user drag a handle
 * per band. Layout only stores rectangles; arrays are sized when curves are first computed, and a
 * band message marks one curve dirty for bRecomputeDirtyCurves. A press selects a band, moves then
 * send gain and frequency, and the wheel sends Q while the button is held. The plot rectangle is
 * relative to the control, so code working in panel coordinates adds m_cRect. Gains are in
 * hundredths of a dB and frequencies in hundredths of a hertz.
 */
#include "controls/CEQGraphControl.h"

#include "controls/CGraphBackground.h"
#include "controls/EQCodes.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CUndoRedoObject.h"
#include "core/NumericHelpers.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <boost/format.hpp>
#include <cmath>
#include <cstdio>

namespace
{
// The limits a wheel turn keeps Q within, in the unit in which the Q parameter is sent.
constexpr int32_t MIN_Q = 40;
constexpr int32_t MAX_Q = 12800;
const char* const FACE = "Oxygen";

// Takes only red, green and blue from the colour, scaled from 0..255 to 0..1; the opacity is the
// caller's.
CDrawColour cRGB(const CXPColour& cColour, double dAlpha)
{
    return CDrawColour{cColour.ucRed / 255.0, cColour.ucGreen / 255.0, cColour.ucBlue / 255.0, dAlpha};
}

const CDrawColour GRAPH_WHITE{1.0, 1.0, 1.0, 1.0};
const CDrawColour MINOR_GRID_GREY{0.5, 0.6, 0.5, 1.0};

// Turns edges into the origin and size that CDrawRect holds: edges 10, 20, 50, 30 give a width of
// 40 and a height of 10.
CDrawRect cBox(double dLeft, double dTop, double dRight, double dBottom)
{
    return CDrawRect{dLeft, dTop, dRight - dLeft, dBottom - dTop};
}
} // namespace

CEQGraphControl::CEQGraphControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                                 uint32_t ulStyle, const CGraphStyle& cStyle)
    : CBaseControl(pcOwner, cRect, cBinding, ulStyle), m_cStyle(cStyle)
{
}

CEQGraphControl::~CEQGraphControl() = default;

// The sample rate is not set here but stays as CCurveAxis initialises it; bRecomputeDirtyCurves
// compares it with the rate of the last computation.
CCurveAxis CEQGraphControl::cGetAxis() const
{
    CCurveAxis cAxis;
    cAxis.ulMinFrequency = m_ulMinFrequency;
    cAxis.ulMaxFrequency = m_ulMaxFrequency;
    cAxis.ulWidth = ulGetPlotWidth();
    cAxis.lMinGain = m_lMinGain;
    cAxis.bParametric = m_cStyle.bParametric;
    return cAxis;
}

uint32_t CEQGraphControl::ulGetPlotWidth() const
{
    return static_cast<uint32_t>(std::max(m_cPlotRect.right - m_cPlotRect.left, 0));
}

int32_t CEQGraphControl::lGetPlotHeight() const
{
    return m_cPlotRect.bottom - m_cPlotRect.top;
}

// Limits of 1800 and -1800 span 36 dB, so a plot 360 pixels high has 10 pixels per dB. A span
// below 1 dB gives 0, which puts every value on the zero line instead of dividing by zero.
double CEQGraphControl::dGetPixelsPerDB() const
{
    const int32_t lRange = (m_lMaxGain - m_lMinGain) / 100;
    return lRange != 0 ? static_cast<double>(lGetPlotHeight()) / lRange : 0.0;
}

// Measured from the control's top, not the panel's. With a maximum of 1800, 10 pixels per dB and
// the plot starting at 10, the zero line is at 18 * 10 + 10 = 190.
double CEQGraphControl::dGetZeroLine() const
{
    return (m_lMaxGain / 100) * dGetPixelsPerDB() + m_cPlotRect.top;
}

void CEQGraphControl::vSetRect(const CXPRect& cRect)
{
    const int32_t lWidth = cRect.right - cRect.left;
    const int32_t lHeight = cRect.bottom - cRect.top;
    const uint32_t ulOldWidth = ulGetPlotWidth();
    // Built from the width and height alone, so it does not move with the control. At scale 1, a
    // control 600 wide with a right margin of 20 has its plot from 40 to 580.
    m_cPlotRect = CXPRect{ulScale(40), ulScale(10), lWidth - ulScale(m_cStyle.lRightMargin), lHeight - ulScale(30)};
    m_cPlotRect.vNormalise();
    // Only a new width makes the arrays stale: they hold one value per column, while the height
    // enters through the scale at drawing time.
    if (ulGetPlotWidth() != ulOldWidth)
        m_bArraysSized = false;
    m_cRect = cRect;
}

void CEQGraphControl::vSizeArrays()
{
    if (m_bArraysSized)
        return;
    // Sized at the first computation, not at each layout step: a panel is laid out many times before it shows.
    const uint32_t ulCount = ulGetPlotWidth() + m_cStyle.ulExtraColumns;
    for (const std::unique_ptr<CResponseCurve>& pcCurve : m_vecCurves)
    {
        pcCurve->vSetSize(ulCount);
        // The old values belong to other columns after a resize, so each curve must be computed
        // again.
        pcCurve->m_bDirty = true;
    }
    m_vecMagnitudeSum.assign(ulCount, 0.0);
    m_vecCurvePoints.assign(ulCount, CDrawPoint{});
    // The total's points are only zeros now and must not be drawn until they have been built from
    // the new curves.
    m_bTotalDrawable = false;
    vSizeExtraArrays(ulGetPlotWidth());
    m_bArraysSized = true;
}

// The position in the list is the band index that messages and handles use, so blocks must be
// added in band order.
void CEQGraphControl::vAddCurve(const CProcObj* pcBlock)
{
    auto pcCurve = std::make_unique<CResponseCurve>(pcBlock);
    if (m_bArraysSized)
        pcCurve->vSetSize(ulGetPlotWidth() + m_cStyle.ulExtraColumns);
    m_vecCurves.push_back(std::move(pcCurve));
}

void CEQGraphControl::vInvalidateCurves()
{
    for (const std::unique_ptr<CResponseCurve>& pcCurve : m_vecCurves)
        pcCurve->m_bDirty = true;
}

bool CEQGraphControl::bRecomputeDirtyCurves()
{
    // Sizing comes first, because it marks the curves dirty that the loop below then has to
    // compute.
    vSizeArrays();
    const CCurveAxis cAxis = cGetAxis();
    // A filter's response depends on the sample rate, so a new rate makes all curves stale, not
    // just the changed ones.
    if (cAxis.ulSampleRate != m_ulCurveSampleRate)
    {
        vInvalidateCurves();
        m_ulCurveSampleRate = cAxis.ulSampleRate;
    }
    bool bAny = false;
    for (size_t i = 0; i < m_vecCurves.size(); ++i)
        if (m_vecCurves[i]->m_bDirty)
        {
            m_vecCurves[i]->vCalcFilterCurve(cAxis, cGetCurveSettings(i), false);
            m_vecCurves[i]->m_bDirty = false;
            bAny = true;
        }
    // True tells the caller that anything derived from the curves, such as their sum, is out of
    // date.
    return bAny;
}

// Reads one parameter of one band by keeping the binding's target and channel and replacing the
// rest of the key.
CControlMessage CEQGraphControl::cGetBandValue(int32_t lParameter, size_t ulIndex) const
{
    CControlBinding cKey = m_cBinding;
    cKey.m_lObject = m_cStyle.lObject;
    cKey.m_lParameter = lParameter;
    cKey.m_lIndex = static_cast<int32_t>(ulIndex);
    cKey.m_lSubIndex = 0;
    return cGetValue(cKey);
}

void CEQGraphControl::vDraw(CGraphicsContext& cContext, const CXPRect&)
{
    if (!m_bVisible)
        return;
    cContext.vSaveState();
    // The grid and labels are redrawn only when the control's rectangle differs from the one they
    // were built for; other draws reuse the bitmap.
    if (m_cImageRect != m_cRect)
    {
        vBuildBackground(cContext);
        m_cImageRect = m_cRect;
    }
    m_cBackground.vDraw(cContext, m_cRect, ulGetPanelColour());
    vClipToPlot(cContext, m_cRect, m_cPlotRect);
    vDrawCurves(cContext);
    // A disabled graph still shows its curves but offers no handles.
    if (bIsEnabled())
        vDrawHandles(cContext);
    cContext.vRestoreState();
}

// Works in bitmap pixels measured from the control's corner, so each plot coordinate is multiplied
// by the backing scale and m_cRect is not added.
void CEQGraphControl::vBuildBackground(CGraphicsContext& cContext)
{
    const double dS = fGetBackingScaleFactor();
    CGraphicsContext* pcBitmap = m_cBackground.pcBegin(cContext, m_cRect, dS);
    if (pcBitmap == nullptr)
        return;
    CGraphicsContext& cBitmap = *pcBitmap;
    // The labels below add their bounds again, so old ones would pile up with every rebuild.
    m_vecLabelGlyphs.clear();
    const double dLeft = m_cPlotRect.left * dS;
    const double dTop = m_cPlotRect.top * dS;
    const double dRight = m_cPlotRect.right * dS;
    const double dBottom = m_cPlotRect.bottom * dS;
    const uint32_t ulWidth = ulGetPlotWidth();
    const int32_t lPlotHeight = lGetPlotHeight();

    vFillPlotGradient(cBitmap, cBox(dLeft, dTop, dRight, dBottom), m_cBackgroundColour, CDrawPoint{dLeft, dTop},
                      CDrawPoint{dLeft, dBottom});

    cBitmap.vSetLineWidth(dS);
    // Moves the lines from pixel edges to pixel centres, where a line one pixel wide does not
    // smear over two.
    cBitmap.vTranslate(0.5, 0.5);
    const uint32_t ulLabelSize = lSaturatingTrunc<uint32_t>(10 * dS);

    // Frequency lines every 1, 2 .. 9 of each decade; labels at 1, 2 and 5.
    const float fLogMin = std::log10(static_cast<float>(m_ulMinFrequency / 100.0));
    const float fLogMax = std::log10(static_cast<float>(m_ulMaxFrequency / 100.0));
    // Equal limits would make the position below a division by zero, so no frequency line is drawn
    // then.
    for (int32_t lDecade = 1; lDecade <= 5 && fLogMax != fLogMin; ++lDecade)
        for (int32_t lStep = 1; lStep <= 9; ++lStep)
        {
            const int32_t lFrequency = static_cast<int32_t>(std::pow(10.0, lDecade)) * lStep;
            // The last line is at 20 kHz; the next step, 30000, is already over this limit.
            if (lFrequency > 29999)
                continue;
            // For 500 Hz on an axis from 20 Hz to 20 kHz and 600 pixels wide: (2.699 - 1.301) / 3
            // * 600 = 279.6, so the line is at column 279.
            const int32_t lX = lSaturatingTrunc((std::log10(lFrequency) - fLogMin) / (fLogMax - fLogMin) *
                                                static_cast<double>(ulWidth));
            // A line on the left edge is left out, while one exactly on the right edge is kept.
            if (lX <= 0 || lX > static_cast<int32_t>(ulWidth))
                continue;
            const double dX = (m_cPlotRect.left + lX) * dS;
            vStrokeGraphLine(cBitmap, dX, dTop, dX, dBottom, lStep == 1 ? GRAPH_WHITE : MINOR_GRID_GREY);
            // The second test leaves out the label at 10 Hz, so 20 Hz is the lowest one written.
            if ((lStep == 1 || lStep == 2 || lStep == 5) && lFrequency >= 11)
            {
                vStrokeGraphLine(cBitmap, dX, dBottom, dX, dBottom + 3 * dS, GRAPH_WHITE);
                const std::string strLabel = lFrequency <= 999 ? (boost::format("%dHz") % lFrequency).str()
                                                               : (boost::format("%dkHz") % (lFrequency / 1000)).str();
                vDrawLabel(cBitmap,
                           cBox(dX - ulScale(20) * dS, dBottom + 4 * dS, dX + ulScale(20) * dS, dBottom + 14 * dS),
                           ulLabelSize, strLabel, TEXT_CENTRE | TEXT_MIDDLE, GRAPH_WHITE);
            }
        }

    // Gain lines every 3 dB, counted up from the plot's bottom.
    const int32_t lSpan = m_lMaxGain - m_lMinGain;
    // Starting at the minimum means that 0 dB gets its white line only if the minimum is a
    // multiple of 300: from -1000 the steps run -400, -100, 200 and pass it by.
    for (int32_t lGain = m_lMinGain; lSpan > 0 && lGain <= m_lMaxGain; lGain += 300)
    {
        // With limits of -1800 and 1800 and a height of 360, a gain of 300 lies 2100 / 3600 * 360
        // = 210 pixels above the bottom.
        const int32_t lY = lSaturatingTrunc(static_cast<float>(lGain - m_lMinGain) / static_cast<float>(lSpan) *
                                            static_cast<float>(lPlotHeight));
        const double dY = (m_cPlotRect.bottom - lY) * dS;
        vStrokeGraphLine(cBitmap, dLeft, dY, dRight, dY, lGain == 0 ? GRAPH_WHITE : MINOR_GRID_GREY);
        vStrokeGraphLine(cBitmap, dLeft - 3 * dS, dY, dLeft, dY, GRAPH_WHITE);
        vDrawLabel(cBitmap, cBox(0, dY - 5 * dS, dLeft - 4 * dS, dY + 5 * dS), ulLabelSize,
                   (boost::format("%ddB") % (lGain / 100)).str(), TEXT_RIGHT | TEXT_MIDDLE, GRAPH_WHITE);
    }
    vDrawBackgroundExtras(cBitmap, dS);

    // Drawn after the grid and the extras so that the frame lies on top of their ends.
    vStrokeGraphFrame(cBitmap, dLeft, dTop, dRight, dBottom);
    m_cBackground.vEnd();
}

// Measures with the same arguments as it draws, so the recorded bounds match the glyphs on the
// bitmap. Text without any extent is not recorded.
void CEQGraphControl::vDrawLabel(CGraphicsContext& cBitmap, const CDrawRect& cBox, uint32_t ulSize,
                                 const std::string& strLabel, int32_t lFlags, const CDrawColour& cColour)
{
    cBitmap.vDrawText(cBox, FACE, ulSize, strLabel, lFlags, cColour);
    if (const CDrawRect cGlyphs = cBitmap.cMeasureTextGlyphs(cBox, FACE, ulSize, strLabel, lFlags).cBounds;
        cGlyphs.dWidth > 0.0 && cGlyphs.dHeight > 0.0)
        m_vecLabelGlyphs.push_back(cGlyphs);
}

// Fills the area between a curve and the zero line: the path starts on that line, follows the
// curve and returns along the line. A gradient replaces the plain half-transparent fill when one
// is given.
void CEQGraphControl::vShadeCurve(CGraphicsContext& cContext, const CResponseCurve& cCurve, double dScale,
                                  bool bHalfPixel, const std::vector<CGradientStop>* pvecGradient,
                                  double dGradientHalfHeight)
{
    if (!cCurve.bIsDrawable())
        return;
    const double dK = dGetPixelsPerDB();
    const double dZero = dGetZeroLine();
    const double dOffset = bHalfPixel ? 0.5 : 0.0;
    const double dOriginX = m_cRect.left + m_cPlotRect.left + dOffset;
    const double dOriginY = m_cRect.top + dZero + dOffset;
    // A curve can hold extra columns beyond the plot, or fewer than the plot has; only those both
    // share are read.
    const uint32_t ulWidth = std::min(ulGetPlotWidth(), cCurve.m_ulCount);
    cContext.vBeginPath();
    cContext.vMoveTo(dOriginX, dOriginY);
    for (uint32_t j = 0; j < ulWidth; ++j)
    {
        double dValue = cCurve.dMagnitude(j) * dScale;
        // Values are held to the gain limits only in this mode; otherwise the shape may run past
        // the plot and relies on the caller's clip.
        if (bHalfPixel)
            dValue = std::clamp(dValue, m_lMinGain / 100.0, m_lMaxGain / 100.0);
        cContext.vLineTo(dOriginX + j, dOriginY - dValue * dK);
    }
    cContext.vLineTo(m_cRect.left + m_cPlotRect.right + dOffset, dOriginY);
    cContext.vClosePath();
    if (pvecGradient == nullptr)
    {
        cContext.vSetFillColour(cRGB(m_cSelectedFillColour, 0.5));
        cContext.vFillPath();
        return;
    }
    // The gradient is centred on the zero line and shows only inside the path; restoring the state
    // removes that clip again.
    cContext.vSaveState();
    cContext.vClipToPath();
    cContext.vDrawLinearGradient(*pvecGradient, CDrawPoint{0.0, dOriginY + dGradientHalfHeight},
                                 CDrawPoint{0.0, dOriginY - dGradientHalfHeight});
    cContext.vRestoreState();
}

// Writes the points even when it returns false. The clamp brings an infinite sum to a limit but
// lets a NaN through, so the points should be stroked only after a true result.
bool CEQGraphControl::bBuildTotalPoints(const std::vector<double>& vecSum, std::vector<CDrawPoint>& vecPoints) const
{
    const double dK = dGetPixelsPerDB();
    const double dZero = dGetZeroLine();
    const uint32_t ulWidth = std::min<uint32_t>(ulGetPlotWidth(), static_cast<uint32_t>(vecSum.size()));
    vecPoints.resize(ulWidth);
    bool bFinite = true;
    for (uint32_t j = 0; j < ulWidth; ++j)
    {
        bFinite = bFinite && std::isfinite(vecSum[j]);
        const double dValue = std::clamp(vecSum[j], m_lMinGain / 100.0, m_lMaxGain / 100.0);
        vecPoints[j] =
            CDrawPoint{static_cast<double>(m_cRect.left + m_cPlotRect.left + j), m_cRect.top + dZero - dValue * dK};
    }
    return bFinite;
}

void CEQGraphControl::vStrokeLines(CGraphicsContext& cContext, const std::vector<CDrawPoint>& vecPoints,
                                   const CDrawColour& cColour, double dWidth)
{
    if (vecPoints.empty())
        return;
    vSetGraphPen(cContext, cColour, dWidth);
    cContext.vBeginPath();
    cContext.vAddLines(vecPoints);
    cContext.vStrokePath();
}

// Gives an empty rectangle for a band that is out of range or has no handle, which lHitTestHandles
// relies on to skip it.
CXPRect CEQGraphControl::cGetHandleRect(size_t ulIndex)
{
    if (ulIndex >= m_vecCurves.size() || !bHasHandle(ulIndex))
        return CXPRect{};
    const CFilterSettings cSettings = cGetCurveSettings(ulIndex);
    const float fLogMin = std::log10(static_cast<float>(m_ulMinFrequency / 100.0));
    const float fLogMax = std::log10(static_cast<float>(m_ulMaxFrequency / 100.0));
    // A frequency of 0 has no logarithm: it sits where 0.01 Hz would.
    const double dLogFrequency = std::log10(std::max<uint32_t>(cSettings.ulFrequency, 1) / 100.0);
    const double dSpan = fLogMax - fLogMin;
    // On an axis from 20 Hz to 20 kHz and 600 pixels wide, 1 kHz lies (3 - 1.301) / 3 * 600 = 339
    // whole pixels from the plot's left.
    const int32_t lX = lSaturatingTrunc(m_cRect.left + m_cPlotRect.left +
                                        (dSpan != 0.0 ? ulGetPlotWidth() / dSpan * (dLogFrequency - fLogMin) : 0.0));
    double dGain = 0.0;
    const bool bOffLine = bGetHandleGain(ulIndex, dGain);
    // A band for which bGetHandleGain returns false has its handle on the zero line.
    const int32_t lY = lSaturatingTrunc(m_cRect.top + dGetZeroLine() - (bOffLine ? dGain * dGetPixelsPerDB() : 0.0));
    const int32_t lHalf = ulScale(10);
    return CXPRect{lX - lHalf, lY - lHalf, lX + lHalf, lY + lHalf};
}

// Where handles overlap, the lowest band index wins. The -1 for a miss is also the value
// m_lSelectedBand has when no band is selected.
int32_t CEQGraphControl::lHitTestHandles(const CXPPoint& cPoint)
{
    for (size_t i = 0; i < m_vecCurves.size(); ++i)
    {
        const CXPRect cHandle = cGetHandleRect(i);
        if (!cHandle.bIsEmpty() && cHandle.bContains(cPoint))
            return static_cast<int32_t>(i);
    }
    return -1;
}

void CEQGraphControl::vDrawHandles(CGraphicsContext& cContext)
{
    vSetGraphPen(cContext, CDrawColour{0.9, 0.9, 0.9, 1.0}, 1.0);
    cContext.vSetFillColour(cRGB(m_cBackgroundColour, 0.8));
    for (size_t i = 0; i < m_vecCurves.size(); ++i)
    {
        if (!bShowsHandle(i))
            continue;
        const CXPRect cHandle = cGetHandleRect(i);
        const double dHeight = cHandle.bottom - cHandle.top;
        cContext.vBeginPath();
        cContext.vAddArc(cHandle.left + (cHandle.right - cHandle.left) * 0.5, cHandle.top + dHeight * 0.5,
                         dHeight * 0.5, 0.0, 2 * CResponseCurve::PI, false);
        cContext.vStrokePath();
        if (static_cast<int32_t>(i) == m_lSelectedBand)
        {
            cContext.vBeginPath();
            cContext.vAddEllipseInRect(cToDrawRect(cHandle));
            cContext.vFillPath();
        }
        // Written after the fill so that the selected band's number is not covered; bands count
        // from 1 on screen and from 0 in the code.
        cContext.vDrawText(cToDrawRect(cHandle), FACE, 8, std::to_string(i + 1), TEXT_CENTRE | TEXT_MIDDLE,
                           GRAPH_WHITE);
        if (const char* pcTag = pcGetHandleTag(i))
        {
            // The tag's box is as high as the handle and stands directly on it: a handle from 100
            // to 120 gives a box from 2 * 100 - 120 = 80 to 100.
            const CXPRect cAbove{cHandle.left, 2 * cHandle.top - cHandle.bottom, cHandle.right, cHandle.top};
            cContext.vDrawText(cToDrawRect(cAbove), FACE, 8, pcTag, TEXT_CENTRE | TEXT_MIDDLE, GRAPH_WHITE);
        }
    }
}

// The inverse of the handle placement: turns a point in panel coordinates into a gain and a
// frequency. Points outside the plot give the nearest limits.
void CEQGraphControl::vPointToValues(const CXPPoint& cPoint, int32_t& lGain, uint32_t& ulFrequency) const
{
    const double dK = dGetPixelsPerDB();
    // With a maximum of 1800, 10 pixels per dB, the plot starting at 10 and the control at 0, a
    // point at y = 130 gives (180 + 10 - 130) / 10 * 100 = 600, which is 6 dB.
    const double dGain =
        dK != 0.0 ? ((m_lMaxGain / 100) * dK + m_cPlotRect.top + m_cRect.top - cPoint.y) / dK * 100 : 0.0;
    lGain = std::clamp(lSaturatingTrunc(dGain), m_lMinGain, m_lMaxGain);
    const float fLogMin = std::log10(static_cast<float>(m_ulMinFrequency / 100.0));
    const float fLogMax = std::log10(static_cast<float>(m_ulMaxFrequency / 100.0));
    const uint32_t ulWidth = ulGetPlotWidth();
    const double dFraction =
        ulWidth != 0 ? static_cast<double>(cPoint.x - m_cRect.left - m_cPlotRect.left) / ulWidth : 0.0;
    // Halfway across an axis from 20 Hz to 20 kHz this is 10 to the power 1.5 + 1.301, about 632
    // Hz, so roughly 63245 in hundredths.
    const double dFrequency = std::pow(10.0, (fLogMax - fLogMin) * dFraction + fLogMin) * 100;
    ulFrequency = std::clamp(lSaturatingTrunc<uint32_t>(dFrequency), m_ulMinFrequency, m_ulMaxFrequency);
}

// Uses m_lSelectedBand as the index without checking it, so callers must first make sure that it
// names a curve, as vDrag and vTurnQ do.
void CEQGraphControl::vSendBandValue(int32_t lParameter, int32_t lKind, int32_t lValue, int32_t lValue2,
                                     std::vector<CXPRect>& vecRects)
{
    // Starting from the current value keeps the message fields that are not overwritten below.
    CControlMessage cMessage(cGetBandValue(lParameter, static_cast<size_t>(m_lSelectedBand)));
    cMessage.m_lObject = m_cStyle.lObject;
    cMessage.m_lParameter = lParameter;
    cMessage.m_lIndex = m_lSelectedBand;
    cMessage.m_lSubIndex = 0;
    cMessage.m_lValueKind = lKind;
    cMessage.m_lValue = lValue;
    cMessage.m_lValue2 = lValue2;
    cMessage.m_strText = CXPString();
    vSendValue(cMessage, vecRects);
}

// A hit selects the band and begins a drag; a press beside the handles clears the selection.
// Either way the device is told the active band, with -1 for none.
void CEQGraphControl::vPress(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects)
{
    const int32_t lHit = lHitTestHandles(cPoint);
    if (lHit >= 0)
    {
        m_bDragging = true;
        // Each press begins a new gesture, with its own undo step and no wheel movement left over
        // from the last one.
        m_bUndoRecorded = false;
        m_lWheelGathered = 0;
        m_lSelectedBand = lHit;
        vecRects.push_back(m_cRect);
        // The capture keeps moves coming here when the pointer leaves the control; it is given
        // back on button release.
        if (m_pcOwner != nullptr)
            m_pcOwner->vSetCaptureControl(this);
    }
    else if (m_lSelectedBand != -1 && !m_bDragging)
    {
        m_lSelectedBand = -1;
        vecRects.push_back(m_cRect);
    }
    CControlMessage cActive;
    cActive.m_lTarget = m_cBinding.m_lTarget;
    // The message is addressed to the device as a whole, so the graph's channel travels in
    // m_lIndex instead.
    cActive.m_lChannel = CControlBinding::CHANNEL_DEVICE;
    cActive.m_lObject = 0;
    cActive.m_lParameter = m_cStyle.lActiveBandParameter;
    cActive.m_lIndex = m_cBinding.m_lChannel;
    cActive.m_lSubIndex = 0;
    cActive.m_lValueKind = VALUE_MULTIPLE;
    cActive.m_lValue = m_lSelectedBand;
    cActive.m_lValue2 = 0;
    // Both numbers are printed unsigned, so no selected band shows as 4294967295.
    std::printf("%s:: Active Channel: %u, Active Band: %u.\n", m_cStyle.pcName,
                static_cast<uint32_t>(m_cBinding.m_lChannel), static_cast<uint32_t>(m_lSelectedBand));
    vSendValue(cActive, vecRects);
}

// Stores gain, frequency and Q together, once per press, so that one undo takes back the whole
// gesture. It must run before the first value is sent, or the step would hold the changed value.
void CEQGraphControl::vRecordGestureUndo(size_t ulBand)
{
    if (m_bUndoRecorded)
        return;
    m_bUndoRecorded = true;
    if (CCore* pcCore = pcGetCore())
    {
        auto pcStep = std::make_unique<CUndoRedoObject>(CUndoRedoObject::TYPE_PARAMETERS);
        pcStep->m_cItems = {cGetBandValue(EQCodes::PARAMETER_GAIN, ulBand),
                            cGetBandValue(EQCodes::PARAMETER_FREQUENCY, ulBand),
                            cGetBandValue(EQCodes::PARAMETER_Q, ulBand)};
        pcCore->vAddUndoObject(std::move(pcStep));
    }
}

void CEQGraphControl::vDrag(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects)
{
    if (m_lSelectedBand < 0 || static_cast<size_t>(m_lSelectedBand) >= m_vecCurves.size())
        return;
    const size_t ulBand = static_cast<size_t>(m_lSelectedBand);
    int32_t lGain = 0;
    uint32_t ulFrequency = 0;
    vPointToValues(cPoint, lGain, ulFrequency);
    const CControlMessage cGain = cGetBandValue(EQCodes::PARAMETER_GAIN, ulBand);
    const CControlMessage cFrequency = cGetBandValue(EQCodes::PARAMETER_FREQUENCY, ulBand);
    vRecordGestureUndo(ulBand);
    // lDragGain has the last word on the gain that the pointer position asks for.
    const int32_t lNewGain = lDragGain(lGain);
    // Only a value that differs is sent, so a purely horizontal move sends no gain. The current
    // gain is read from m_lValue2, but the frequency from m_lValue.
    if (lNewGain != cGain.m_lValue2)
        vSendBandValue(EQCodes::PARAMETER_GAIN, VALUE_GAIN, 0, lNewGain, vecRects);
    if (static_cast<int32_t>(ulFrequency) != cFrequency.m_lValue)
        vSendBandValue(EQCodes::PARAMETER_FREQUENCY, VALUE_FREQUENCY, static_cast<int32_t>(ulFrequency), 0, vecRects);
}

void CEQGraphControl::vTurnQ(int32_t lWheelDelta, std::vector<CXPRect>& vecRects)
{
    if (m_lSelectedBand < 0 || static_cast<size_t>(m_lSelectedBand) >= m_vecCurves.size())
        return;
    // Small wheel movements are gathered over several events until they make up a whole notch.
    const int32_t lNotches = lTakeWheelNotches(m_lWheelGathered, lWheelDelta);
    if (lNotches == 0)
        return;
    const int32_t lQ = cGetBandValue(EQCodes::PARAMETER_Q, static_cast<size_t>(m_lSelectedBand)).m_lValue;
    // A gesture of wheel turns alone can be undone too.
    vRecordGestureUndo(static_cast<size_t>(m_lSelectedBand));
    // A Q of 0 or less has no logarithm: it turns from the lower limit.
    int32_t lNewQ = MIN_Q;
    // Each notch is a tenth of an octave, so ten double the Q. One notch up from 1000 gives 1000 *
    // 1.0718 = 1072, one down gives 933.
    if (lQ > 0)
        lNewQ = lRoundHalfUp(static_cast<float>(std::exp2(std::log2(static_cast<double>(lQ)) + 0.1 * lNotches)));
    lNewQ = std::clamp(lNewQ, MIN_Q, MAX_Q);
    vSendBandValue(EQCodes::PARAMETER_Q, VALUE_Q, lNewQ, 0, vecRects);
}

void CEQGraphControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t, std::vector<CXPRect>& vecRects,
                                  int32_t lWheelDelta)
{
    switch (lType)
    {
    case MOUSE_LEFT_DOWN:
        if (bIsEnabled())
            vPress(cPoint, vecRects);
        break;
    // Not tied to the enabled state, so a control disabled during a drag still ends it and lets go
    // of the capture.
    case MOUSE_LEFT_UP:
        m_bDragging = false;
        // The capture is cleared only if this control holds it, so that another control's is left
        // alone.
        if (m_pcOwner != nullptr && m_pcOwner->pcGetCaptureControl() == this)
            m_pcOwner->vSetCaptureControl(nullptr);
        break;
    case MOUSE_MOVE:
        if (m_bDragging && bIsEnabled())
            vDrag(cPoint, vecRects);
        break;
    case MOUSE_WHEEL:
        // The wheel changes Q only while a handle is held.
        if (m_bDragging && bIsEnabled())
            vTurnQ(lWheelDelta, vecRects);
        break;
    case MOUSE_DOUBLE_CLICK:
        vDoubleClick(cPoint, vecRects);
        break;
    default:
        break;
    }
}

// Any parameter of the band marks its curve, since the parameter is not examined. A hidden graph
// is marked too but asks for no redraw.
CXPRect CEQGraphControl::cParameterChanged(const CControlMessage& cMessage)
{
    if (cMessage.m_lTarget == m_cBinding.m_lTarget && cMessage.m_lChannel == m_cBinding.m_lChannel &&
        cMessage.m_lObject == m_cStyle.lObject && cMessage.m_lIndex >= 0 &&
        static_cast<size_t>(cMessage.m_lIndex) < m_vecCurves.size())
    {
        m_vecCurves[static_cast<size_t>(cMessage.m_lIndex)]->m_bDirty = true;
        return m_bVisible ? m_cRect : CXPRect{};
    }
    return CXPRect{};
}

bool CEQGraphControl::bIsBoundTo(const CControlMessage& cMessage)
{
    return cMessage.m_lTarget == m_cBinding.m_lTarget && cMessage.m_lChannel == m_cBinding.m_lChannel &&
           cMessage.m_lObject == m_cStyle.lObject && m_cBinding.m_lIndex >= 0 &&
           m_vecCurves.size() > static_cast<size_t>(m_cBinding.m_lIndex);
}

CXPRect CEQGraphControl::cMouseLeave()
{
    m_bHover = false;
    // The drawn area can differ from the control's own rectangle, so both are joined to make sure
    // that everything drawn under the pointer is refreshed.
    CXPRect cUnion = m_cRect;
    bUnionRect(cUnion, m_cRect, cGetDrawRect());
    return cUnion;
}
