/*
 * Plots the combined response of a channel's filters, with an optional phase curve and the totals
 * of other graphs. Filter blocks enter through vAddCurve or vInsertCurve; on drawing, the base
 * recomputes the changed curves from cGetCurveSettings, bBuildTotal sums them column by column,
 * and the points are stroked. The order of the curve list matters, since vRemoveEQCurves works
 * from its front, and m_lSelectedBand is an index into it. Switching the phase view also changes
 * the background, which must then be invalidated.
 */
#include "controls/CPEQControl.h"

#include "controls/EQCodes.h"
#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/NumericHelpers.h"
#include "devices/CDevice.h"
#include "devices/CFilterObj.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <array>
#include <boost/format.hpp>
#include <cmath>

namespace
{
constexpr int32_t ACTIVE_EQ_BAND = 1000;
constexpr double TWO_PI = 6.283185307;

// Asks the block for one parameter. The answer carries two values, and the gain is the one read
// from the second, so callers pass true for it.
int32_t lBlockValue(const CProcObj& cBlock, int32_t lParameter, bool bValue2 = false)
{
    CControlMessage cQuery;
    cQuery.m_lParameter = lParameter;
    const CControlMessage cAnswer = cBlock.cGetParameter(cQuery);
    return bValue2 ? cAnswer.m_lValue2 : cAnswer.m_lValue;
}

// The comparisons are strict, so rectangles that only touch do not cross. cPlaceAxisTitle depends
// on this: it moves a title exactly to a label's edge and then counts it as clear.
bool bCrosses(const CDrawRect& cFirst, const CDrawRect& cSecond)
{
    return cFirst.dX < cSecond.dX + cSecond.dWidth && cSecond.dX < cFirst.dX + cFirst.dWidth &&
           cFirst.dY < cSecond.dY + cSecond.dHeight && cSecond.dY < cFirst.dY + cFirst.dHeight;
}

// Where an axis title, read upward, stands whole in the room and clear of the scale labels: at its anchor where it
// does; else moved across the axis toward the room's edge on its side (left when bLeft) as far as the labels need;
// else along the axis as little as it takes. A glyph past the room would be cut off with the bitmap.
CDrawPoint cPlaceAxisTitle(CGraphicsContext& cContext, const CDrawPoint& cAnchor, uint32_t ulSize,
                           const std::string& strTitle, const std::vector<CDrawRect>& vecLabels, const CDrawRect& cRoom,
                           bool bLeft)
{
    const CDrawRect cGlyphs = cContext.cMeasureRotatedTextGlyphs(cAnchor, "Oxygen", ulSize, strTitle, 270);
    // Written as a negated test so that a size that is not a number also falls back to the anchor,
    // along with empty glyphs.
    if (!(cGlyphs.dWidth > 0.0 && cGlyphs.dHeight > 0.0))
        return cAnchor;
    const double dRoomRight = cRoom.dX + cRoom.dWidth;
    const double dRoomBottom = cRoom.dY + cRoom.dHeight;
    const auto cAt = [&](double dAcross, double dAlong) {
        return CDrawRect{cGlyphs.dX + dAcross, cGlyphs.dY + dAlong, cGlyphs.dWidth, cGlyphs.dHeight};
    };
    const auto bClear = [&](const CDrawRect& cTitle)
    {
        return std::none_of(vecLabels.begin(), vecLabels.end(),
                            [&](const CDrawRect& cLabel) { return bCrosses(cTitle, cLabel); });
    };
    // These are the shifts that bring the glyphs to the room's left and right edges. Glyphs from
    // -2 to 8 in a room starting at -0.5 need at least 1.5, so the title starts with that shift. A
    // title wider than the room would make the upper limit smaller than the lower one, which
    // std::clamp does not allow; the std::max prevents it and favours the left edge.
    const double dToLeftEdge = cRoom.dX - cGlyphs.dX;
    const double dToRightEdge = dRoomRight - (cGlyphs.dX + cGlyphs.dWidth);
    double dAcross = std::clamp(0.0, dToLeftEdge, std::max(dToLeftEdge, dToRightEdge));
    // Each label is tested against the title as already shifted by the labels before it. A title
    // ending at 15 that crosses a label starting at 12 moves 3 to the left, but not past the
    // room's edge. Because of that limit and the single pass, the title may still cross a label,
    // so it is tested against all of them afterwards.
    for (const CDrawRect& cLabel : vecLabels)
        if (const CDrawRect cTitle = cAt(dAcross, 0.0); bCrosses(cTitle, cLabel))
            dAcross = bLeft ? std::max(dToLeftEdge, dAcross + cLabel.dX - (cTitle.dX + cTitle.dWidth))
                            : std::min(dToRightEdge, dAcross + cLabel.dX + cLabel.dWidth - cTitle.dX);
    if (bClear(cAt(dAcross, 0.0)))
        return CDrawPoint{cAnchor.dX + dAcross, cAnchor.dY};
    // The search goes outward in whole steps, -1, +1, -2, +2 and so on, so the first place found
    // is the nearest one, with the smaller y preferred at equal distance.
    for (double dStep = 1.0; dStep < cRoom.dHeight; dStep += 1.0)
        for (const double dAlong : {-dStep, dStep})
            if (const CDrawRect cTitle = cAt(dAcross, dAlong);
                cTitle.dY >= cRoom.dY && cTitle.dY + cTitle.dHeight <= dRoomBottom && bClear(cTitle))
                return CDrawPoint{cAnchor.dX + dAcross, cAnchor.dY + dAlong};
    // With no clear place left, the title keeps its sideways shift and may overlap a label.
    return CDrawPoint{cAnchor.dX + dAcross, cAnchor.dY};
}
} // namespace

CPEQControl::CPEQControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                         uint32_t ulStyle)
    : CEQGraphControl(pcOwner, cRect, cBinding, ulStyle,
                      CGraphStyle{40, 1, EQCodes::OBJECT_FILTER, ACTIVE_EQ_BAND, "PEQ Control", true})
{
}

void CPEQControl::vSizeExtraArrays(uint32_t ulWidth)
{
    m_vecPhaseSum.assign(ulWidth + 1, 0.0);
    m_vecPhasePoints.assign(ulWidth + 1, CDrawPoint{});
}

const CFilterObj& CPEQControl::cFilter(size_t ulIndex) const
{
    // The cast is unchecked. It relies on curves being added through this class, whose two methods
    // for that take only CFilterObj, and on an index within the curve list.
    return *static_cast<const CFilterObj*>(pcGetBlock(ulIndex));
}

bool CPEQControl::bIsLocked(size_t ulIndex) const
{
    return cFilter(ulIndex).ucGetLockByte() != 0;
}

void CPEQControl::vSetColours(const std::vector<uint32_t>& vecColours)
{
    // The order of this array is the meaning of the caller's words; words past the fifth are
    // ignored.
    const std::array<CXPColour*, 5> apcFields = {&m_cBackgroundColour, &m_cCurveColour, &m_cPhaseColour,
                                                 &m_cSelectedFillColour, &m_cOverlayColour};
    for (size_t ulField = 0; ulField < std::min(vecColours.size(), apcFields.size()); ++ulField)
        *apcFields[ulField] = CXPColour::cFromARGB(vecColours[ulField]);
}

void CPEQControl::vAddCurve(const CFilterObj* pcBlock)
{
    CEQGraphControl::vAddCurve(pcBlock);
}

void CPEQControl::vInsertCurve(const CFilterObj* pcBlock, uint32_t ulBeforeLast)
{
    if (m_vecCurves.empty())
        return;
    // The position is worked out before the new curve is appended, while the size still counts
    // only the old ones. With curves A B X Y and a count of 2 it is 2; appending N and rotating
    // the tail gives A B N X Y. A count larger than the list puts the new curve at the front.
    const size_t ulAt = m_vecCurves.size() - std::min<size_t>(ulBeforeLast, m_vecCurves.size());
    CEQGraphControl::vAddCurve(pcBlock);
    std::rotate(m_vecCurves.begin() + static_cast<std::ptrdiff_t>(ulAt), m_vecCurves.end() - 1, m_vecCurves.end());
}

void CPEQControl::vRemoveEQCurves()
{
    // Only the front curve is looked at in each pass. With types 1, 1, 100, 101 two passes erase
    // and the other two find type 100 in front and do nothing. An EQ band standing behind a
    // crossover filter would therefore stay, which is why vInsertCurve has to keep the crossover
    // filters last.
    const size_t ulPasses = m_vecCurves.size();
    for (size_t i = 0; i < ulPasses && !m_vecCurves.empty(); ++i)
        if (lBlockValue(cFilter(0), EQCodes::PARAMETER_TYPE) <= 99)
            m_vecCurves.erase(m_vecCurves.begin());
    m_lSelectedBand = -1;
}

void CPEQControl::vClearCurves()
{
    m_vecCurves.clear();
    m_lSelectedBand = -1;
}

void CPEQControl::vRemoveCurve(size_t ulIndex)
{
    if (ulIndex < m_vecCurves.size())
        m_vecCurves.erase(m_vecCurves.begin() + static_cast<std::ptrdiff_t>(ulIndex));
    // Erasing shifts the later indexes, so a kept selection could point at another band. It is
    // dropped even when the index was out of range.
    m_lSelectedBand = -1;
}

CCurveAxis CPEQControl::cGetAxis() const
{
    CCurveAxis cAxis = CEQGraphControl::cGetAxis();
    cAxis.ulSampleRate = m_ulSampleRate;
    return cAxis;
}

CFilterSettings CPEQControl::cGetCurveSettings(size_t ulIndex)
{
    const CFilterObj& cBlock = cFilter(ulIndex);
    CFilterSettings cSettings;
    cSettings.ulType = static_cast<uint32_t>(lBlockValue(cBlock, EQCodes::PARAMETER_TYPE));
    cSettings.ulFrequency = static_cast<uint32_t>(lBlockValue(cBlock, EQCodes::PARAMETER_FREQUENCY));
    cSettings.ulQ = static_cast<uint32_t>(lBlockValue(cBlock, EQCodes::PARAMETER_Q));
    cSettings.lGain = lBlockValue(cBlock, EQCodes::PARAMETER_GAIN, true);
    cSettings.bBypassed = lBlockValue(cBlock, EQCodes::PARAMETER_FILTER_BYPASS) == 1;
    return cSettings;
}

bool CPEQControl::bHasHandle(size_t ulIndex)
{
    return !cFilter(ulIndex).bIsHighPassType() && !cFilter(ulIndex).bIsLowPassType();
}

bool CPEQControl::bShowsHandle(size_t ulIndex)
{
    return bHasHandle(ulIndex) && !bIsLocked(ulIndex);
}

bool CPEQControl::bGetHandleGain(size_t ulIndex, double& dGain)
{
    if (!cFilter(ulIndex).bIsBellOrShelfType())
        return false;
    // The block holds the gain in hundredths, so -650 becomes -6.5. For types without a gain the
    // method returns false and leaves dGain as it was.
    dGain = lBlockValue(cFilter(ulIndex), EQCodes::PARAMETER_GAIN, true) / 100.0;
    return true;
}

const char* CPEQControl::pcGetHandleTag(size_t ulIndex)
{
    switch (lBlockValue(cFilter(ulIndex), EQCodes::PARAMETER_TYPE))
    {
    case 7:
        return "AP";
    case 6:
        return "Ph";
    default:
        return nullptr;
    }
}

bool CPEQControl::bBuildTotal(bool bWithPhase)
{
    // The width is limited to the sums' size, so a plot wider than the arrays cannot write past
    // them.
    const uint32_t ulWidth = std::min<uint32_t>(ulGetPlotWidth(), static_cast<uint32_t>(m_vecMagnitudeSum.size()));
    std::fill_n(m_vecMagnitudeSum.begin(), ulWidth, 0.0);
    if (bWithPhase)
        std::fill_n(m_vecPhaseSum.begin(), std::min<size_t>(ulWidth, m_vecPhaseSum.size()), 0.0);
    bool bDrawable = true;
    for (size_t i = 0; i < m_vecCurves.size(); ++i)
    {
        // Locked EQ bands are left out; locked crossover filters still count.
        if (bIsLocked(i) && cFilter(i).bIsEqType())
            continue;
        const CResponseCurve& cCurve = *m_vecCurves[i];
        // One curve that cannot be drawn makes the whole total undrawable, yet the summing goes
        // on.
        bDrawable = bDrawable && cCurve.bIsDrawable();
        // A curve with fewer columns than the plot adds nothing to the columns beyond its end.
        const uint32_t ulColumns = std::min(ulWidth, cCurve.m_ulCount);
        for (uint32_t j = 0; j < ulColumns; ++j)
        {
            m_vecMagnitudeSum[j] += cCurve.dMagnitude(j);
            if (bWithPhase && j < m_vecPhaseSum.size())
                m_vecPhaseSum[j] += cCurve.dPhase(j);
        }
    }
    // The call stands first so that it runs even when a curve has already failed; with the
    // operands swapped, the short circuit would leave the old points in place.
    bDrawable = bBuildTotalPoints(m_vecMagnitudeSum, m_vecCurvePoints) && bDrawable;
    if (!bWithPhase)
        return bDrawable;
    const double dZero = dGetZeroLine();
    const double dHeight = lGetPlotHeight();
    m_vecPhasePoints.resize(std::min<size_t>(ulWidth, m_vecPhaseSum.size()));
    for (size_t j = 0; j < m_vecPhasePoints.size(); ++j)
    {
        double dPhase = m_vecPhaseSum[j];
        // Wrapping a number that is not finite would never end.
        if (!std::isfinite(dPhase))
            return false;
        // Summed phases can exceed half a turn and are brought back into -PI to PI: 4.0 becomes
        // about -2.28.
        while (dPhase < -CResponseCurve::PI)
            dPhase += TWO_PI;
        while (dPhase > CResponseCurve::PI)
            dPhase -= TWO_PI;
        // A full turn spans the plot height, and phase 0 lies on the gain's zero line. In a plot
        // 200 high, a phase of a quarter turn is drawn 50 above that line.
        m_vecPhasePoints[j] = CDrawPoint{static_cast<double>(m_cRect.left + m_cPlotRect.left + static_cast<int32_t>(j)),
                                         m_cRect.top + dZero - dPhase * dHeight / TWO_PI};
    }
    return bDrawable;
}

void CPEQControl::vDrawCurves(CGraphicsContext& cContext)
{
    bRecomputeDirtyCurves();
    // The selected band's shading comes before the total, so the thick line stays on top. The
    // index is checked against the list before it is used, and a locked band gets no shading.
    if (m_lSelectedBand >= 0 && static_cast<size_t>(m_lSelectedBand) < m_vecCurves.size() &&
        !bIsLocked(static_cast<size_t>(m_lSelectedBand)))
        vShadeCurve(cContext, *m_vecCurves[static_cast<size_t>(m_lSelectedBand)], 1.0, true);
    // The phase is built even when it is not shown, which also keeps cGetPhasePoints current.
    m_bTotalDrawable = bBuildTotal(true);
    if (m_bTotalDrawable)
    {
        vStrokeLines(cContext, m_vecCurvePoints, m_cCurveColour.cToOpaqueDrawColour(), 3.0);
        if (m_bPhaseView)
            vStrokeLines(cContext, m_vecPhasePoints, m_cPhaseColour.cToOpaqueDrawColour(), 3.0);
    }
    if (m_bShowOtherGraphs)
        for (CPEQControl* pcOther : m_vecOtherGraphs)
            if (pcOther != nullptr && pcOther != this)
                pcOther->vDrawOverlay(cContext);
}

void CPEQControl::vDrawOverlay(CGraphicsContext& cContext)
{
    // The points are reused unless a curve was recomputed or none exist yet. Only the magnitude is
    // needed here, so the phase data stay untouched. Unlike the graph's own total, the overlay is
    // stroked with the colour's alpha.
    if (bRecomputeDirtyCurves() || m_vecCurvePoints.empty())
        m_bTotalDrawable = bBuildTotal(false);
    if (m_bTotalDrawable)
        vStrokeLines(cContext, m_vecCurvePoints, m_cOverlayColour.cToDrawColour(), 3.0);
}

void CPEQControl::vDrawBackgroundExtras(CGraphicsContext& cContext, double dScale)
{
    if (!m_bPhaseView)
        return;
    CDrawColour cLabelColour{m_cPhaseColour.ucRed / 255.0, m_cPhaseColour.ucGreen / 255.0,
                             m_cPhaseColour.ucBlue / 255.0, m_cPhaseColour.ucAlpha / 255.0};
    CCore* pcCore = pcGetCore();
    const CDevice* pcDevice =
        pcCore != nullptr ? pcCore->pcFindDevice(static_cast<uint32_t>(m_cBinding.m_lTarget)) : nullptr;
    if (pcDevice != nullptr && (pcDevice->bIsQovDevice() || pcDevice->bIsBrellinDevice()))
        cLabelColour = CDrawColour{1.0, 1.0, 1.0, 1.0};
    const int32_t lWidth = m_cRect.right - m_cRect.left;
    const int32_t lPlotHeight = lGetPlotHeight();
    const int32_t lSpan = m_lMaxGain - m_lMinGain;
    const double dRight = m_cPlotRect.right * dScale;
    const uint32_t ulLabelSize = lSaturatingTrunc<uint32_t>(10 * dScale);
    // The phase scale reuses the gain grid: a step of 300 is 3 dB and is labelled as 30 degrees.
    // With a range of -1800 to 1800 the labels run from -180 to +180, matching the full turn per
    // plot height in bBuildTotal. The test of lSpan guards the division in the loop.
    for (int32_t lGain = m_lMinGain; lSpan > 0 && lGain <= m_lMaxGain; lGain += 300)
    {
        // With that range and a plot 240 high, a gain of 900 lies 180 above the plot's bottom.
        const int32_t lY = lSaturatingTrunc(static_cast<float>(lGain - m_lMinGain) / static_cast<float>(lSpan) *
                                            static_cast<float>(lPlotHeight));
        const double dY = (m_cPlotRect.bottom - lY) * dScale;
        cContext.vSetStrokeColour(CDrawColour{1.0, 1.0, 1.0, 1.0});
        cContext.vBeginPath();
        cContext.vMoveTo(dRight + 3 * dScale, dY);
        cContext.vLineTo(dRight, dY);
        cContext.vStrokePath();
        const int32_t lDegrees = lGain / 10;
        const std::string strLabel = (boost::format(lDegrees > 0 ? "+%d" : "%d") % lDegrees).str();
        vDrawLabel(
            cContext,
            CDrawRect{dRight + 4 * dScale, dY - 5 * dScale, lWidth * dScale - (dRight + 4 * dScale), 10 * dScale},
            ulLabelSize, strLabel, TEXT_LEFT | TEXT_MIDDLE, cLabelColour);
    }
    // The bitmap's pixels, in the half-pixel shift the background is drawn with.
    const CDrawRect cRoom{-0.5, -0.5, lWidth * dScale, (m_cRect.bottom - m_cRect.top) * dScale};
    // The titles follow the scale labels, because cPlaceAxisTitle steers round the glyph
    // rectangles in m_vecLabelGlyphs. Font size, text and the 270 degree turn must match those it
    // measures with, or the place it finds would not fit the text drawn.
    const double dTitleY = (m_cPlotRect.top + 30 + lPlotHeight / 2) * dScale;
    cContext.vDrawRotatedText(cPlaceAxisTitle(cContext, CDrawPoint{5 * dScale, dTitleY}, ulLabelSize, "Gain / dB",
                                              m_vecLabelGlyphs, cRoom, true),
                              "Oxygen", ulLabelSize, "Gain / dB", CDrawColour{1.0, 1.0, 1.0, 1.0}, 270);
    cContext.vDrawRotatedText(cPlaceAxisTitle(cContext, CDrawPoint{(lWidth - 8) * dScale, dTitleY}, ulLabelSize,
                                              "Phase / degrees", m_vecLabelGlyphs, cRoom, false),
                              "Oxygen", ulLabelSize, "Phase / degrees", cLabelColour, 270);
}

void CPEQControl::vDoubleClick(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects)
{
    // A double click on a handle is left alone, so working on a band does not switch the view.
    if (lHitTestHandles(cPoint) >= 0)
        return;
    m_bPhaseView = !m_bPhaseView;
    // The phase scale and both axis titles are part of the background, so a redraw of the curves
    // alone would leave the old axis standing.
    vInvalidateBackground();
    vecRects.push_back(m_cRect);
}
