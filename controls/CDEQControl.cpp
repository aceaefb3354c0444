/*
 * Shows a channel's dynamic EQ bands on the shared EQ graph and limits what a handle's drag may
 * set as depth. The overrides give the base class each band's settings and handle gain, turning
 * the stored depth and the mode into one signed gain. vDrawCurves first recomputes changed curves,
 * then shades the selected band and the present gains, and strokes the summed total over them.
 * Curves, blocks and gain reports share one index, the band's.
 */
#include "controls/CDEQControl.h"

#include "controls/EQCodes.h"
#include "core/CControlMessage.h"
#include "devices/CDEQObj.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace
{
// An object of its own on the channel, indexed by band; its parameter 0 reports the gain at work
// now.
constexpr int32_t PRESENT_GAIN = 9;
constexpr int32_t ACTIVE_DEQ_BAND = 1001;
constexpr int32_t BAND_DEPTH = 1;
constexpr int32_t BAND_MODE = 10;
constexpr int32_t BAND_BYPASS = 11;

bool bIsCutMode(int32_t lMode)
{
    return lMode == 2 || lMode == 8;
}

// Green at 0 dB, yellow at 40 % of the depth, red at the full depth, on either side.
const std::vector<CGradientStop>& vecLevelGradient()
{
    static const std::vector<CGradientStop> s_vecStops{{0.0, {0.7, 0.0, 0.0, 0.7}},
                                                       {0.3, {0.7, 0.7, 0.0, 0.7}},
                                                       {0.5, {0.0, 0.7, 0.0, 0.7}},
                                                       {0.7, {0.7, 0.7, 0.0, 0.7}},
                                                       {1.0, {0.7, 0.0, 0.0, 0.7}}};
    return s_vecStops;
}
} // namespace

CDEQControl::CDEQControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                         uint32_t ulStyle)
    : CEQGraphControl(pcOwner, cRect, cBinding, ulStyle,
                      CGraphStyle{15, 0, EQCodes::OBJECT_DEQ, ACTIVE_DEQ_BAND, "DEQ Control", false})
{
}

void CDEQControl::vAddCurve(const CDEQObj* pcBlock)
{
    CEQGraphControl::vAddCurve(pcBlock);
}

int32_t CDEQControl::lReadBlock(size_t ulIndex, int32_t lParameter, bool bValue2) const
{
    // Asks the block itself rather than going through cGetValue, so the index must be that of an
    // added curve.
    CControlMessage cQuery;
    cQuery.m_lParameter = lParameter;
    const CControlMessage cAnswer = pcGetBlock(ulIndex)->cGetParameter(cQuery);
    return bValue2 ? cAnswer.m_lValue2 : cAnswer.m_lValue;
}

int32_t CDEQControl::lSignedDepth(size_t ulIndex) const
{
    const int32_t lDepth = lReadBlock(ulIndex, BAND_DEPTH, true);
    return bIsCutMode(lReadBlock(ulIndex, BAND_MODE)) ? -lDepth : lDepth;
}

CFilterSettings CDEQControl::cGetCurveSettings(size_t ulIndex)
{
    CFilterSettings cSettings;
    cSettings.ulType = static_cast<uint32_t>(lReadBlock(ulIndex, EQCodes::PARAMETER_TYPE));
    cSettings.ulFrequency = static_cast<uint32_t>(lReadBlock(ulIndex, EQCodes::PARAMETER_FREQUENCY));
    cSettings.ulQ = static_cast<uint32_t>(lReadBlock(ulIndex, EQCodes::PARAMETER_Q));
    // The full depth, not the present gain, shapes the curve; vDrawCurves scales it to the present
    // response.
    cSettings.lGain = lSignedDepth(ulIndex);
    cSettings.bBypassed = lReadBlock(ulIndex, BAND_BYPASS) == 1;
    return cSettings;
}

bool CDEQControl::bGetHandleGain(size_t ulIndex, double& dGain)
{
    // Types from 3 up give the handle no gain to sit at. For the others a depth of 600 in a cut
    // mode gives -6.0 dB.
    if (lReadBlock(ulIndex, EQCodes::PARAMETER_TYPE) >= 3)
        return false;
    dGain = lSignedDepth(ulIndex) / 100.0;
    return true;
}

int32_t CDEQControl::lDragGain(int32_t lGain)
{
    // The depth is stored without a sign: for a cut band a drag to -450 becomes 450 and one to 200
    // becomes 0. A band must be selected, as its number is the index of this lookup.
    const int32_t lMode = cGetBandValue(BAND_MODE, static_cast<size_t>(m_lSelectedBand)).m_lValue;
    if (bIsCutMode(lMode))
        return lGain <= 0 ? -lGain : 0;
    return lGain > 0 ? lGain : 0;
}

void CDEQControl::vDrawCurves(CGraphicsContext& cContext)
{
    // Comes first, since the shading and the sum below read the curves' results.
    bRecomputeDirtyCurves();
    if (m_lSelectedBand >= 0 && static_cast<size_t>(m_lSelectedBand) < m_vecCurves.size() &&
        lReadBlock(static_cast<size_t>(m_lSelectedBand), BAND_BYPASS) != 1)
        vShadeCurve(cContext, *m_vecCurves[static_cast<size_t>(m_lSelectedBand)], 1.0, true);

    // The present response scales the full-depth curve by the reported gain over the depth.
    for (size_t i = 0; i < m_vecCurves.size(); ++i)
    {
        CControlBinding cKey = m_cBinding;
        cKey.m_lObject = PRESENT_GAIN;
        cKey.m_lParameter = 0;
        cKey.m_lIndex = static_cast<int32_t>(i);
        cKey.m_lSubIndex = 0;
        const int32_t lLevel = cGetValue(cKey).m_lValue2;
        const int32_t lDepth = lReadBlock(i, BAND_DEPTH, true);
        // A depth of 0 has no share to scale by; a band at 0 dB shows no area.
        if (lDepth == 0 || lLevel == 0)
            continue;
        // Only the size counts, as the curve already has its sign: a gain of -300 at depth 600
        // shades half the curve.
        const double dShare = std::fabs(static_cast<double>(lLevel) / lDepth);
        vShadeCurve(cContext, *m_vecCurves[i], dShare, false, &vecLevelGradient(), (lDepth / 100) * dGetPixelsPerDB());
    }

    // The plot may be wider than the sum's buffer, so the smaller of the two bounds both the
    // clearing and the adding.
    const uint32_t ulWidth = std::min<uint32_t>(ulGetPlotWidth(), static_cast<uint32_t>(m_vecMagnitudeSum.size()));
    std::fill_n(m_vecMagnitudeSum.begin(), ulWidth, 0.0);
    bool bDrawable = true;
    for (const std::unique_ptr<CResponseCurve>& pcCurve : m_vecCurves)
    {
        bDrawable = bDrawable && pcCurve->bIsDrawable();
        for (uint32_t j = 0; j < std::min(ulWidth, pcCurve->m_ulCount); ++j)
            m_vecMagnitudeSum[j] += pcCurve->dMagnitude(j);
    }
    // bBuildTotalPoints stands first so that the points are rebuilt even when a curve is not
    // drawable; the short-circuit would otherwise skip it.
    m_bTotalDrawable = bBuildTotalPoints(m_vecMagnitudeSum, m_vecCurvePoints) && bDrawable;
    if (m_bTotalDrawable)
        vStrokeLines(cContext, m_vecCurvePoints, m_cCurveColour.cToOpaqueDrawColour(), 3.0);
}

CXPRect CDEQControl::cGetMeterRect()
{
    return CXPRect{m_cRect.left + m_cPlotRect.left, m_cRect.top + m_cPlotRect.top, m_cRect.left + m_cPlotRect.right,
                   m_cRect.top + m_cPlotRect.bottom};
}

CXPRect CDEQControl::cParameterChanged(const CControlMessage& cMessage)
{
    const CXPRect cChanged = CEQGraphControl::cParameterChanged(cMessage);
    // What the base does not answer may be a gain report. That changes no curve, only the share
    // read while drawing, so redrawing the plot is enough.
    if (!cChanged.bIsEmpty())
        return cChanged;
    if (m_bVisible && cMessage.m_lTarget == m_cBinding.m_lTarget && cMessage.m_lChannel == m_cBinding.m_lChannel &&
        cMessage.m_lObject == PRESENT_GAIN && m_cBinding.m_lIndex >= 0 &&
        m_vecCurves.size() > static_cast<size_t>(m_cBinding.m_lIndex))
        return cGetMeterRect();
    return CXPRect{};
}

bool CDEQControl::bIsBoundTo(const CControlMessage& cMessage)
{
    // The message's index is not compared: the graph shows every added band, so a message for
    // another band than the bound one concerns it too.
    return cMessage.m_lTarget == m_cBinding.m_lTarget && cMessage.m_lChannel == m_cBinding.m_lChannel &&
           (cMessage.m_lObject == EQCodes::OBJECT_DEQ || cMessage.m_lObject == PRESENT_GAIN) &&
           m_cBinding.m_lIndex >= 0 && m_vecCurves.size() > static_cast<size_t>(m_cBinding.m_lIndex);
}
