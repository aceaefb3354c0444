// What the device asks of its panel when an edit or a report changes what the panel shows, and the mouse handling
// the panel adds to its controls' own.
#include "panels/hul/CHulControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CHulPresetControl.h"
#include "controls/CMeterControl.h"
#include "controls/CPEQControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "devices/hul/CHulDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"

#include <algorithm>

namespace
{
// Both ends included, whichever way round they are given.
bool bInside(const CXPPoint& cPoint, int32_t lX0, int32_t lX1, int32_t lY0, int32_t lY1)
{
    // Each pair is sorted first, so bounds of 10 and 4 accept 4 to 10 just as 4 and 10 do.
    return cPoint.x >= std::min(lX0, lX1) && cPoint.x <= std::max(lX0, lX1) && cPoint.y >= std::min(lY0, lY1) &&
           cPoint.y <= std::max(lY0, lY1);
}
} // namespace

// Rebinds the dynamic EQ while its page is current, then stores the channel and rebuilds the tab
// order. On another page the bindings keep their old channel, so the DEQ page needs this call
// again once it is current. The channel is not checked here; readers such as vBuildTabOrder and
// oGetMenuChannel check it before they index with it.
void CHulControlPanel::vSelectChannel(uint32_t ulChannel)
{
    if (m_ulCurrentPage == PAGE_DEQ)
    {
        const auto lChannel = static_cast<int32_t>(ulChannel);
        constexpr int32_t DEQ = CHulDevice::OBJECT_DEQ;
        // Without the clear, the previous channel's bands would stay among the curves added below.
        m_pcDEQGraph->vClearCurves();
        m_pcDEQGraph->vSetBinding(cBinding(lChannel, DEQ, 5));
        // The parameter each kind edits, in the order of the kinds.
        constexpr std::array<int32_t, DEQ_KINDS> PARAMETERS = {4, 1, 2, 3, 11, 5, 7, 8, 6, 0, 10};
        // Both sets are bound to the channel, the hidden one too; vShowPage2Controls later picks
        // the one to show. The kind indexes the controls and PARAMETERS alike: kind 4 of band 1 is
        // bound to parameter 11, index 1.
        for (const auto& apcSet : m_pcDEQControls)
            for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
                for (uint32_t ulKind = 0; ulKind < DEQ_KINDS; ++ulKind)
                    apcSet[ulKind][ulBand]->vSetBinding(
                        cBinding(lChannel, DEQ, PARAMETERS[ulKind], static_cast<int32_t>(ulBand)));
        // A band the device does not have comes back null and is left out, so the graph may hold
        // fewer than DEQ_BANDS curves.
        for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
            if (const CDEQObj* pcBand = m_pcDevice->pcGetDEQBand(ulChannel, ulBand))
                m_pcDEQGraph->vAddCurve(pcBand);
        m_pcDEQGraph->vInvalidateCurves();
    }
    // Stored before the calls below: the EQ page's tab order and the choice of DEQ set are both
    // read from this member.
    m_ulSelectedChannel = ulChannel;
    vBuildTabOrder(m_ulCurrentPage);
    // Entering the page shows it before the channel is chosen: the set of the new channel's side shows now.
    if (m_ulCurrentPage == PAGE_DEQ)
        vShowGroup(PAGE_DEQ, true);
}

void CHulControlPanel::vRefreshEQGraphs()
{
    // A channel's curve appears in its EQ graph and in its strip's thumb; both are marked, or one
    // would go on showing the old curve.
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
    {
        m_acEQ[ulChannel].pcGraph->vInvalidateCurves();
        m_acStrips[ulChannel].pcThumb->vInvalidateCurves();
    }
}

void CHulControlPanel::vRefreshCompGraphs()
{
    // The compressor graphs belong to inputs alone, so the loop stops at the input count.
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
        m_pcCompGraph[ulInput]->vRecalcCurve();
}

void CHulControlPanel::vSetSampleRate(uint32_t ulSampleRate)
{
    // Kept in the panel as well as in each graph, because vShowGroup reads it again whenever it
    // shows a page.
    m_ulSampleRate = ulSampleRate;
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
    {
        const CEQChannel& cEQ = m_acEQ[ulChannel];
        cEQ.pcGraph->m_ulSampleRate = ulSampleRate;
        // Every Hul offers the 48 dB slopes at every rate.
        if (cEQ.pcLPFType != nullptr)
        {
            const bool b48dB = ulSampleRate == 48000 || CHulDevice::bHasExtendedDSP();
            cEQ.pcHPFType->vShow48dBTypes(b48dB);
            cEQ.pcLPFType->vShow48dBTypes(b48dB);
        }
    }
    // At 96000 the tab goes, at 48000 it comes back. The layout runs after this, once the rate and
    // the visibility are settled.
    m_pcDEQTab->vSetVisible(ulSampleRate == 48000);
    vRelayout();
}

void CHulControlPanel::vMarkMetersDirty()
{
    // This only raises the flags; nothing is drawn here. A strip may lack a gain-reduction meter,
    // hence the null test.
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
    {
        const CChannelStrip& cStrip = m_acStrips[ulChannel];
        cStrip.pcLevelMeter->m_bRedrawAll = true;
        if (cStrip.pcGRMeter != nullptr)
            cStrip.pcGRMeter->m_bFullRedraw = true;
    }
}

void CHulControlPanel::vBeginPresetRename()
{
    if (m_ulCurrentPage == PAGE_MIXER)
        m_pcPresetList->vBeginEdit();
}

// Finds the channel whose context menu belongs to a point. It gives none between the mixer's
// strips, above them, or on a page other than the mixer and the EQ.
std::optional<uint32_t> CHulControlPanel::oGetMenuChannel(const CXPPoint& cPoint) const
{
    const int32_t lBottom = m_lHeight - ulScale(6);
    if (m_ulCurrentPage == PAGE_MIXER)
    {
        const int32_t lStrip = lStripWidth(m_lWidth);
        for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
        {
            // The hit area is inset by 3 scaled units on each side. At a scale of 1, a strip 100
            // wide at 200 takes x from 203 to 297, so 298 misses it.
            const int32_t lLeft = lStripLeft(ulChannel, lStrip);
            if (bInside(cPoint, lLeft + ulScale(3), lLeft + lStrip - ulScale(3), ulScale(80), lBottom))
                return ulChannel;
        }
        return std::nullopt;
    }
    // The range test has to come before m_acEQ is indexed, since the stored channel can be out of
    // range. The area starts at the graph's top edge, so the graph and what lies under it both
    // count.
    if (m_ulCurrentPage == PAGE_EQ && m_ulSelectedChannel < ulNumChannels() &&
        bInside(cPoint, ulScale(6), m_lWidth - ulScale(3), m_acEQ[m_ulSelectedChannel].pcGraph->m_cRect.top, lBottom))
        return m_ulSelectedChannel;
    return std::nullopt;
}

void CHulControlPanel::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                   std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    // The controls get every event first, the right press included; the menu comes on top of their
    // handling.
    CBaseControlPanel::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    if (lType != MOUSE_RIGHT_DOWN)
        return;
    if (const std::optional<uint32_t> oChannel = oGetMenuChannel(cPoint))
        m_pcDevice->vShowChannelContextMenu(*oChannel, cPoint);
}
