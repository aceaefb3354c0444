// What the device asks of its panel when an edit or a report changes what the panel shows, and the mouse handling
// the panel adds to its controls' own.
#include "panels/tarsk/CTarskControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CMeterControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CPEQControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/tarsk/CTarskDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"

// An output's EQ is drawn twice, in the large graph and in the strip's thumbnail, and both have to
// be invalidated or one would keep an old curve.
void CTarskControlPanel::vRefreshEQGraphs()
{
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        m_acEQ[ulOutput].pcGraph->vInvalidateCurves();
        m_acStrips[ulOutput].pcThumb->vInvalidateCurves();
    }
}

void CTarskControlPanel::vSetShowGlobalEQ(bool bShow)
{
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
        m_acEQ[ulOutput].pcGraph->m_bShowOtherGraphs = bShow;
}

// vSetShowGlobalEQ writes the same flag to each graph, so the first one answers for all. Without
// outputs the answer is false.
bool CTarskControlPanel::bIsShowingGlobalEQ() const
{
    return ulNumOutputs() > 0 && m_acEQ[0].pcGraph->m_bShowOtherGraphs;
}

void CTarskControlPanel::vSetSampleRate(uint32_t ulSampleRate)
{
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        const CEQChannel& cEQ = m_acEQ[ulOutput];
        cEQ.pcGraph->m_ulSampleRate = ulSampleRate;
        // Every rate this family runs at offers the 48 dB slopes.
        cEQ.pcHPFType->vShow48dBTypes(true);
        cEQ.pcLPFType->vShow48dBTypes(true);
    }
    // Done before the redraw message is posted, so the redraw finds the new positions. The message
    // is skipped when the panel has no core.
    vRelayout();
    if (m_pcCore != nullptr)
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

// Reads the first graph, as vSetSampleRate gives all of them the same rate; 0 means there are no
// outputs.
uint32_t CTarskControlPanel::ulGetSampleRate() const
{
    return ulNumOutputs() > 0 ? m_acEQ[0].pcGraph->m_ulSampleRate : 0;
}

void CTarskControlPanel::vMarkMetersDirty()
{
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        m_acStrips[ulOutput].pcLevelMeter->m_bRedrawAll = true;
        m_acStrips[ulOutput].pcGRMeter->m_bFullRedraw = true;
    }
    // The quick meters are a fixed array, so all of them are marked, whatever number of outputs
    // the unit has.
    for (CMeterControl* pcMeter : m_pcQuickMeter)
        pcMeter->m_bRedrawAll = true;
}

void CTarskControlPanel::vBeginPresetRename()
{
    // Off the presets page the request is dropped, so no editor opens in a list that is not on
    // show.
    if (m_ulCurrentPage == PAGE_PRESETS)
        m_cPresets.pcList->vBeginEdit();
}

// Finds the output under a point by calculating the strips again, not by asking the controls. The
// margins and strip width repeat those of vLayoutStrips, so the two have to change together. Pages
// other than the two outputs pages and the EQ page give no output.
std::optional<uint32_t> CTarskControlPanel::oGetMenuOutput(const CXPPoint& cPoint) const
{
    const auto lOutputs = static_cast<int32_t>(ulNumOutputs());
    const auto lChannels = static_cast<int32_t>(std::min(m_pcDevice->ulGetNumChannels(), MAX_OUTPUTS));
    if (lOutputs < 2)
        return std::nullopt;
    const int32_t lStrip = (m_lWidth - ulScale(12)) / (lOutputs / 2);
    if (m_ulCurrentPage == PAGE_MAIN || m_ulCurrentPage == PAGE_OUTPUTS_9_TO_16)
    {
        const int32_t lFirst = m_ulCurrentPage == PAGE_MAIN ? 0 : lChannels / 2;
        for (int32_t lPosition = 0; lPosition < lChannels / 2; ++lPosition)
        {
            // Each strip is narrowed by 3 on both sides, so a press between two strips hits
            // neither. With strips 100 wide at scale 1, position 2 spans 209 to 303; on the second
            // outputs page of a 16-channel unit that is output 2 + 8 = 10.
            const CXPRect cStrip{ulScale(6) + lPosition * lStrip + ulScale(3), ulScale(70),
                                 ulScale(6) + (lPosition + 1) * lStrip - ulScale(3), m_lHeight - ulScale(6)};
            if (cStrip.bContains(cPoint))
                return static_cast<uint32_t>(lPosition + lFirst);
        }
        return std::nullopt;
    }
    // The selected channel is checked against the output count before it indexes m_acEQ.
    if (m_ulCurrentPage == PAGE_EQ && m_ulSelectedChannel < ulNumOutputs())
    {
        const CXPRect cArea{ulScale(6), m_acEQ[m_ulSelectedChannel].pcGraph->m_cRect.top, m_lWidth - ulScale(3),
                            m_lHeight - ulScale(6)};
        if (cArea.bContains(cPoint))
            return m_ulSelectedChannel;
    }
    return std::nullopt;
}

void CTarskControlPanel::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                     std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    // The controls get the event first, through the base. A right press then only looks for a
    // channel menu and returns, so it does not reach the library's closing check.
    CBaseControlPanel::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    if (lType == MOUSE_RIGHT_DOWN)
    {
        if (const std::optional<uint32_t> oOutput = oGetMenuOutput(cPoint))
            m_pcDevice->vShowChannelContextMenu(*oOutput, cPoint);
        return;
    }
    // The page bits limit closing on a press elsewhere to the two outputs pages, the ones that
    // show the library.
    vCloseLibraryOnPressAway(lType, cPoint, ulPageBit(PAGE_MAIN) | ulPageBit(PAGE_OUTPUTS_9_TO_16));
}
