// What the device asks of its panel when an edit or a report changes what the panel shows, and the mouse handling
// the panel adds to its controls' own.
#include "panels/jux/CJuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CLibraryView.h"
#include "controls/CMeterControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CPEQControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/jux/CJuxDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"

namespace
{
// All four edges count as inside, so a point on an edge shared by two rectangles lies in both. A
// rectangle whose left exceeds its right holds no point.
bool bContains(const CXPRect& cRect, const CXPPoint& cPoint)
{
    return cPoint.x >= cRect.left && cPoint.x <= cRect.right && cPoint.y >= cRect.top && cPoint.y <= cRect.bottom;
}
} // namespace

void CJuxControlPanel::vRefreshEQGraphs()
{
    for (uint32_t ulSlot = 0; ulSlot < SLOTS; ++ulSlot)
    {
        // A slot may have no EQ graph, but the thumbnail is used unchecked, so every slot needs
        // one.
        if (m_acEQ[ulSlot].pcGraph != nullptr)
            m_acEQ[ulSlot].pcGraph->vInvalidateCurves();
        m_acStrips[ulSlot].pcThumb->vInvalidateCurves();
    }
}

void CJuxControlPanel::vRefreshCompGraphs()
{
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
        m_pcInputCompGraph[ulInput]->vRecalcCurve();
}

void CJuxControlPanel::vRefreshDEQGraph()
{
    m_pcDEQGraph->vInvalidateCurves();
}

// Only stores the flag in the graphs that exist. Nothing here recalculates or redraws them, so
// that is left to the caller.
void CJuxControlPanel::vSetShowGlobalEQ(bool bShow)
{
    for (const CEQChannel& cEQ : m_acEQ)
        if (cEQ.pcGraph != nullptr)
            cEQ.pcGraph->m_bShowOtherGraphs = bShow;
}

void CJuxControlPanel::vSetSampleRate(uint32_t ulSampleRate)
{
    for (const CEQChannel& cEQ : m_acEQ)
        if (cEQ.pcGraph != nullptr)
            cEQ.pcGraph->m_ulSampleRate = ulSampleRate;
    // Every rate this family runs at offers the 48 dB slopes on the outputs' crossovers.
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        // Outputs start at INPUT_SLOTS whatever the number of inputs the model has, so output 0
        // keeps the same slot on every model.
        const CEQChannel& cEQ = m_acEQ[INPUT_SLOTS + ulOutput];
        cEQ.pcHPFType->vShow48dBTypes(true);
        cEQ.pcLPFType->vShow48dBTypes(true);
    }
    // Lays out after the slope choice has been made, and asks for the redraw only after that, so
    // the redraw finds the new layout.
    vRelayout();
    if (m_pcCore != nullptr)
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

uint32_t CJuxControlPanel::ulGetSampleRate() const
{
    // One graph can answer for the panel because vSetSampleRate gives them all the same rate. Slot
    // 0 must have its graph, as there is no null check.
    return m_acEQ[0].pcGraph->m_ulSampleRate;
}

void CJuxControlPanel::vMarkMetersDirty()
{
    const bool bMonitor = bLettered();
    for (uint32_t ulSlot = 0; ulSlot < SLOTS; ++ulSlot)
    {
        // Input slots the model lacks are passed over. Output slots are not tested against
        // ulNumOutputs(), so each of them must have its level meter.
        if (ulSlot < INPUT_SLOTS && !bIsInput(ulSlot))
            continue;
        const CChannelStrip& cStrip = m_acStrips[ulSlot];
        cStrip.pcLevelMeter->m_bRedrawAll = true;
        if (bMonitor)
            cStrip.pcSecondLevelMeter->m_bRedrawAll = true;
        // Strips without a gain reduction meter are allowed. Where the first exists on a lettered
        // model, the second must exist too.
        if (cStrip.pcGRMeter != nullptr)
        {
            cStrip.pcGRMeter->m_bFullRedraw = true;
            if (bMonitor)
                cStrip.pcSecondGRMeter->m_bFullRedraw = true;
        }
    }
}

void CJuxControlPanel::vBeginPresetRename()
{
    if (m_ulCurrentPage == PAGE_PRESETS)
        m_cPresets.pcList->vBeginEdit();
}

// Returns a slot, not a strip position: inputs count from 0 and outputs from INPUT_SLOTS. Gaps,
// margins and pages without channels give no value.
std::optional<uint32_t> CJuxControlPanel::oGetMenuChannel(const CXPPoint& cPoint) const
{
    const auto ulInputs = ulNumInputs();
    const auto ulOutputs = ulNumOutputs();
    const int32_t lTop = ulScale(70);
    const int32_t lBottom = m_lHeight - ulScale(6);
    // Strip k of the pitch from the origin, less 3 at each side.
    auto fnStrip = [&](int32_t lOrigin, int32_t lPitch, uint32_t ulStrip)
    {
        const int32_t lLeft = lOrigin + static_cast<int32_t>(ulStrip) * lPitch;
        return CXPRect{lLeft + ulScale(3), lTop, lLeft + lPitch - ulScale(3), lBottom};
    };
    // A count of zero gives pitch 0 instead of a division by zero. The width must be at least the
    // margin, since the unsigned cast would turn a negative difference into a huge pitch. With a
    // scale of 1, width 812, margin 12 and 8 strips, the pitch is 100, and strip 2 from origin 6
    // spans 209 to 303.
    auto fnPitch = [this](int32_t lMargin, uint32_t ulCount)
    { return ulCount == 0 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(m_lWidth - ulScale(lMargin)) / ulCount); };
    switch (m_ulCurrentPage)
    {
    case PAGE_INPUTS:
    case PAGE_OUTPUTS:
    {
        const bool bInputs = m_ulCurrentPage == PAGE_INPUTS;
        const uint32_t ulCount = bInputs ? ulInputs : ulOutputs;
        const int32_t lPitch = fnPitch(12, ulCount);
        for (uint32_t ulStrip = 0; ulStrip < ulCount; ++ulStrip)
            if (bContains(fnStrip(ulScale(6), lPitch, ulStrip), cPoint))
                return bInputs ? ulStrip : INPUT_SLOTS + ulStrip;
        return std::nullopt;
    }
    case PAGE_MIXER:
    {
        const int32_t lPitch = fnPitch(20, ulInputs + ulOutputs);
        for (uint32_t ulStrip = 0; ulStrip < ulInputs + ulOutputs; ++ulStrip)
        {
            const bool bInput = ulStrip < ulInputs;
            // Outputs start 8 units further right than inputs, which leaves a gap between the
            // groups and explains the margin of 20 against 12 on the single pages. With 4 inputs,
            // strip 5 is the second output, slot INPUT_SLOTS + 1.
            if (bContains(fnStrip(ulScale(bInput ? 6 : 14), lPitch, ulStrip), cPoint))
                return bInput ? ulStrip : INPUT_SLOTS + ulStrip - ulInputs;
        }
        return std::nullopt;
    }
    case PAGE_EQ:
    case PAGE_DEQ:
    {
        const CBaseControl* pcGraph = m_pcDEQGraph;
        // The range check comes before the index, and a slot without a graph ends up with no menu.
        if (m_ulCurrentPage == PAGE_EQ)
            pcGraph = m_ulSelectedChannel < SLOTS ? m_acEQ[m_ulSelectedChannel].pcGraph : nullptr;
        // Only the graph's top is used: the area runs across the panel and down to its bottom
        // margin, so points beneath the graph count as well.
        if (pcGraph != nullptr &&
            bContains(CXPRect{ulScale(6), pcGraph->m_cRect.top, m_lWidth - ulScale(3), lBottom}, cPoint))
            return m_ulSelectedChannel;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

void CJuxControlPanel::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                   std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    // The base goes first, so the page and library flag tested below are those its handling leaves
    // behind.
    CBaseControlPanel::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    if (lType == MOUSE_RIGHT_DOWN)
    {
        if (const std::optional<uint32_t> oSlot = oGetMenuChannel(cPoint))
            m_pcDevice->vShowChannelContextMenu(*oSlot, cPoint);
        return;
    }
    if (lType != MOUSE_LEFT_DOWN || !m_bLibraryViewShown || m_ulCurrentPage != PAGE_OUTPUTS)
        return;
    // Presses in the library or on its button leave it open. Without the button's exception, a
    // library just opened by that press would close again at once.
    if (bContains(m_pcLibraryView->m_cRect, cPoint) || bContains(m_pcModuleLibraryButton->m_cRect, cPoint))
        return;
    // The flag has to be cleared along with the control, because vShowOutputsClosing reads it and
    // would bring the library back the next time the page is shown.
    m_bLibraryViewShown = false;
    m_pcLibraryView->vSetVisible(false);
    if (m_pcCore != nullptr)
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}
