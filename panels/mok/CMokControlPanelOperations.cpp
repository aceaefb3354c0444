// What the device asks of its panel when an edit or a report changes what the panel shows, and the mouse handling
// the panel adds to its controls' own.
#include "panels/mok/CMokControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CGEQControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CMeterControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CPEQControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/mok/CMokDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"

void CMokControlPanel::vRefreshEQGraphs()
{
    // The EQ and strip arrays are packed: inputs first, then outputs straight after them. With two
    // inputs, index 2 is therefore already the first output, and one loop reaches both graphs of
    // every channel.
    for (uint32_t ulChannel = 0; ulChannel < ulNumInputs() + ulNumOutputs(); ++ulChannel)
    {
        m_acEQ[ulChannel].pcGraph->vInvalidateCurves();
        m_acStrips[ulChannel].pcThumb->vInvalidateCurves();
    }
}

void CMokControlPanel::vRefreshCompGraphs()
{
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
        m_pcCompGraphs[ulInput]->vRecalcCurve();
}

void CMokControlPanel::vRefreshDEQGraph()
{
    m_pcDEQControl->vInvalidateCurves();
}

void CMokControlPanel::vRefreshGEQGraph()
{
    m_pcGEQControl->vInvalidateCurves();
}

void CMokControlPanel::vSetShowGlobalEQ(bool bShow)
{
    for (uint32_t ulChannel = 0; ulChannel < ulNumInputs() + ulNumOutputs(); ++ulChannel)
        m_acEQ[ulChannel].pcGraph->m_bShowOtherGraphs = bShow;
}

void CMokControlPanel::vSetSampleRate(uint32_t ulSampleRate)
{
    for (uint32_t ulChannel = 0; ulChannel < ulNumInputs() + ulNumOutputs(); ++ulChannel)
    {
        const CEQChannel& cEQ = m_acEQ[ulChannel];
        cEQ.pcGraph->m_ulSampleRate = ulSampleRate;
        // Every rate this family runs at offers the 48 dB slopes on the outputs' crossovers.
        if (cEQ.pcLPFType != nullptr)
        {
            // The low-pass button decides for both calls: the high-pass one is used here without a
            // test of its own, so a channel with the first must also have the second.
            cEQ.pcHPFType->vShow48dBTypes(true);
            cEQ.pcLPFType->vShow48dBTypes(true);
        }
    }
    // Comes after the loop so that the layout sees the new slope choices. The redraw is then
    // posted to the core as a message carrying this panel's ID, and is left out when there is no
    // core.
    vRelayout();
    if (m_pcCore != nullptr)
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

uint32_t CMokControlPanel::ulGetSampleRate() const
{
    // The rate has no member of its own. vSetSampleRate gives all graphs the same value, so the
    // first one answers for them, and 0 means that graph has not been made yet.
    return m_acEQ[0].pcGraph != nullptr ? m_acEQ[0].pcGraph->m_ulSampleRate : 0;
}

void CMokControlPanel::vMarkMetersDirty()
{
    for (uint32_t ulChannel = 0; ulChannel < ulNumInputs() + ulNumOutputs(); ++ulChannel)
    {
        const CChannelStrip& cStrip = m_acStrips[ulChannel];
        cStrip.pcLevelMeter->m_bRedrawAll = true;
        cStrip.pcSecondLevelMeter->m_bRedrawAll = true;
        // Gain reduction meters come in pairs. Only the first pointer is tested, so a strip must
        // have both or neither.
        if (cStrip.pcGRMeter != nullptr)
        {
            cStrip.pcGRMeter->m_bFullRedraw = true;
            cStrip.pcSecondGRMeter->m_bFullRedraw = true;
        }
    }
}

void CMokControlPanel::vBeginPresetRename()
{
    if (m_ulCurrentPage == PAGE_PRESETS)
        m_cPresets.pcList->vBeginEdit();
}

// Works the strip areas out again from the layout's own numbers and not from the controls'
// rectangles. A change to the strip margins or widths has to be repeated here, or the menu opens
// for the wrong channel.
std::optional<uint32_t> CMokControlPanel::oGetMenuChannel(const CXPPoint& cPoint) const
{
    const auto lInputs = static_cast<int32_t>(ulNumInputs());
    const auto lChannels = lInputs + static_cast<int32_t>(ulNumOutputs());
    // Also keeps the division by lChannels below from dividing by zero.
    if (lChannels == 0)
        return std::nullopt;
    if (m_ulCurrentPage == PAGE_MAIN || m_ulCurrentPage == PAGE_MONITOR)
    {
        // Unsigned, as the strips are laid out.
        const auto lStrip =
            static_cast<int32_t>(static_cast<uint32_t>(m_lWidth - ulScale(20)) / static_cast<uint32_t>(lChannels));
        for (int32_t lChannel = 0; lChannel < lChannels; ++lChannel)
        {
            // Outputs start 8 units further right than inputs. For a width of 840 at scale 1 with
            // 4 inputs and 8 outputs, a strip is 820 / 12 = 68 wide: channel 0 takes x from 9 to
            // 71, channel 4 from 289 to 351.
            const int32_t lLeft = lChannel < lInputs ? ulScale(6) + lChannel * lStrip : ulScale(14) + lChannel * lStrip;
            const CXPRect cStrip{lLeft + ulScale(3), ulScale(70), lLeft + lStrip - ulScale(3), m_lHeight - ulScale(6)};
            if (cStrip.bContains(cPoint))
                // Outputs are channels 4 to 11 whatever the input count.
                return lChannel < lInputs ? static_cast<uint32_t>(lChannel)
                                          : static_cast<uint32_t>(lChannel - lInputs) + INPUTS;
        }
        return std::nullopt;
    }
    // Stays null on the presets and system pages and for a selection past the last channel, and
    // the point then has no menu.
    const CBaseControl* pcGraph = nullptr;
    if (m_ulCurrentPage == PAGE_EQ && m_ulSelectedChannel < static_cast<uint32_t>(lChannels))
        pcGraph = m_acEQ[m_ulSelectedChannel].pcGraph;
    else if (m_ulCurrentPage == PAGE_DEQ)
        pcGraph = m_pcDEQControl;
    else if (m_ulCurrentPage == PAGE_GEQ)
        pcGraph = m_pcGEQControl;
    // Only the top edge is the graph's. The other three are the panel's margins, so a press on the
    // controls beside or below the graph counts too.
    if (pcGraph != nullptr &&
        CXPRect{ulScale(6), pcGraph->m_cRect.top, m_lWidth - ulScale(3), m_lHeight - ulScale(6)}.bContains(cPoint))
        return m_ulSelectedChannel;
    return std::nullopt;
}

void CMokControlPanel::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                   std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    // The controls get the event first, so an edit they finish on a press is done before a menu
    // opens.
    CBaseControlPanel::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    if (lType == MOUSE_RIGHT_DOWN)
    {
        if (const std::optional<uint32_t> oChannel = oGetMenuChannel(cPoint))
            m_pcDevice->vShowChannelContextMenu(*oChannel, cPoint);
        return;
    }
    vCloseLibraryOnPressAway(lType, cPoint, ulPageBit(PAGE_MAIN));
}
