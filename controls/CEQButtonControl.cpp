/*
 * Draws a channel's EQ as one small line, the sum of its bands' responses. A band message only
 * marks its curve dirty; the next visible draw recomputes the dirty curves, adds up the ones that
 * count and strokes the result. Curves and bands are matched by position, so vAddCurve has to be
 * called in the order of the band indices that messages carry.
 */
#include "controls/CEQButtonControl.h"

#include "controls/CGraphBackground.h"
#include "controls/EQCodes.h"
#include "controls/EQThumbnailResponse.h"
#include "core/CControlMessage.h"
#include "devices/CFilterObj.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

namespace
{
// A gain answer carries its number in m_lValue2, the other kinds in m_lValue, so the answer's kind
// picks the field.
int32_t lBandValue(const CFilterObj& cBand, int32_t lParameter)
{
    CControlMessage cQuery;
    cQuery.m_lParameter = lParameter;
    const CControlMessage cAnswer = cBand.cGetParameter(cQuery);
    return cAnswer.m_lValueKind == VALUE_GAIN ? cAnswer.m_lValue2 : cAnswer.m_lValue;
}

CThumbnailBand cBandOf(const CFilterObj& cBand)
{
    CThumbnailBand cSettings;
    cSettings.ulType = static_cast<uint32_t>(lBandValue(cBand, EQCodes::PARAMETER_TYPE));
    cSettings.ulFrequency = static_cast<uint32_t>(lBandValue(cBand, EQCodes::PARAMETER_FREQUENCY));
    cSettings.ulQ = static_cast<uint32_t>(lBandValue(cBand, EQCodes::PARAMETER_Q));
    cSettings.lGain = lBandValue(cBand, EQCodes::PARAMETER_GAIN);
    cSettings.bBypassed = lBandValue(cBand, EQCodes::PARAMETER_FILTER_BYPASS) != 0;
    return cSettings;
}
} // namespace

CEQButtonControl::CEQButtonControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                                   const CXPImage*, const CXPImage* pcOnImage, uint32_t ulButtonColour,
                                   uint32_t ulStyle)
    : CButtonControl(pcOwner, cRect, cBinding, nullptr, pcOnImage, ulButtonColour, ulStyle)
{
}

// An inverted rectangle counts as width 0; without the clamp the cast would turn a negative width
// into a huge one.
uint32_t CEQButtonControl::ulGetWidth() const
{
    return static_cast<uint32_t>(std::max(0, m_cRect.right - m_cRect.left));
}

void CEQButtonControl::vSizeArrays()
{
    // Sized at the first draw, not at each layout step: panels keep the thumbnail's width, and most thumbnails of
    // a device are never drawn.
    m_vecSum.assign(ulGetWidth(), 0.0);
    for (const std::unique_ptr<CResponseCurve>& pcCurve : m_cCurves)
        pcCurve->vSetSize(ulGetWidth());
}

// Before the first draw the curve stays unsized, because vSizeArrays then sizes the whole list;
// after it, a new curve must be sized here.
void CEQButtonControl::vAddCurve(const CFilterObj* pcBand)
{
    auto pcCurve = std::make_unique<CResponseCurve>(pcBand);
    if (!m_vecSum.empty())
        pcCurve->vSetSize(ulGetWidth());
    pcCurve->m_bDirty = true;
    m_cCurves.push_back(std::move(pcCurve));
}

void CEQButtonControl::vInvalidateCurves()
{
    for (const std::unique_ptr<CResponseCurve>& pcCurve : m_cCurves)
        pcCurve->m_bDirty = true;
}

CResponseCurve* CEQButtonControl::pcCurveFor(const CControlMessage& cMessage) const
{
    // The index is tested for being negative before the cast, which would otherwise make it a
    // large positive number.
    if (cMessage.m_lTarget != m_cBinding.m_lTarget || cMessage.m_lChannel != m_cBinding.m_lSubIndex ||
        cMessage.m_lObject != EQCodes::OBJECT_FILTER || cMessage.m_lIndex < 0 ||
        static_cast<size_t>(cMessage.m_lIndex) >= m_cCurves.size())
        return nullptr;
    return m_cCurves[static_cast<size_t>(cMessage.m_lIndex)].get();
}

bool CEQButtonControl::bIsBoundTo(const CControlMessage& cMessage)
{
    return pcCurveFor(cMessage) != nullptr;
}

CXPRect CEQButtonControl::cParameterChanged(const CControlMessage& cMessage)
{
    CResponseCurve* pcCurve = pcCurveFor(cMessage);
    if (pcCurve == nullptr)
        return CXPRect{};
    // Marked even while hidden, so that the curve is right when the button shows again; only the
    // redraw area is then empty.
    pcCurve->m_bDirty = true;
    return bIsVisible() ? m_cRect : CXPRect{};
}

void CEQButtonControl::vDraw(CGraphicsContext& cContext, const CXPRect&)
{
    if (!bIsVisible())
        return;
    if (m_vecSum.empty())
        vSizeArrays();
    const CXPRect cPlot{m_cRect.left + 2, m_cRect.top + 2, m_cRect.right - 2, m_cRect.bottom - 2};
    const uint32_t ulWidth = static_cast<uint32_t>(m_vecSum.size());
    cContext.vSaveState();
    cContext.vClipToRect(cToDrawRect(cPlot));
    // The sum is rebuilt at each draw, since a band's lock can change without its curve being
    // dirty.
    std::fill(m_vecSum.begin(), m_vecSum.end(), 0.0);
    for (const std::unique_ptr<CResponseCurve>& pcCurve : m_cCurves)
    {
        // The cast holds because vAddCurve, which fills this list, accepts only filter objects.
        const CFilterObj* pcBand = static_cast<const CFilterObj*>(pcCurve->m_pcBlock);
        if (pcCurve->m_bDirty)
        {
            if (pcBand != nullptr)
                vCalcThumbnailResponse(*pcCurve, cBandOf(*pcBand), m_ulFreqMin, m_ulFreqMax);
            pcCurve->m_bDirty = false;
        }
        // A locked EQ band is left out; a locked crossover is not.
        if (pcBand == nullptr || (pcBand->ucGetLockByte() != 0 && pcBand->bIsEqType()))
            continue;
        // The values are in dB, so adding them gives the response of the bands in series.
        for (uint32_t k = 0; k < std::min(ulWidth, pcCurve->m_ulCount); ++k)
            m_vecSum[k] += pcCurve->m_pdMagnitude[k];
    }
    if (m_cCurves.empty())
        vDrawText(cContext, cPlot, "Oxygen", 8, "No EQ", TEXT_CENTRE | TEXT_MIDDLE, CXPColour{255, 255, 255, 255});
    else
    {
        // Gains are in hundredths of a dB: 1800 and -1800 give a range of 36 dB. A plot 72 pixels
        // high then has 2 pixels per dB, and the zero line lies 18 * 2 = 36 pixels below its top.
        const int32_t lRange = (m_lGainMax - m_lGainMin) / 100;
        // A plotted range of less than 1 dB has no scale.
        const double dPixelsPerDb = lRange != 0 ? static_cast<double>(cPlot.bottom - cPlot.top) / lRange : 0.0;
        const double dZero = cPlot.top + (m_lGainMax / 100) * dPixelsPerDb;
        cContext.vBeginPath();
        for (uint32_t j = 0; j < ulWidth; ++j)
        {
            const double dX = cPlot.left + j + 0.5;
            const double dY = dZero - m_vecSum[j] * dPixelsPerDb + 0.5;
            if (j == 0)
                cContext.vMoveTo(dX, dY);
            else
                cContext.vLineTo(dX, dY);
        }
        vSetGraphPen(cContext, m_cCurveColour.cToDrawColour(), 1.0);
        cContext.vStrokePath();
    }
    // The clip ends here so that the highlight can cover the whole button and not just the inset
    // plot.
    cContext.vRestoreState();
    vDrawHighlight(cContext);
}
