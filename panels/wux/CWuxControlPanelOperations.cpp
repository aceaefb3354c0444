// The mouse handling the panel adds to its controls' own.
#include "panels/wux/CWuxControlPanel.h"

#include "controls/CDEQControl.h"
#include "controls/CPEQControl.h"
#include "devices/wux/CWuxDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"

namespace
{
// All four edges count as inside, so a point exactly on the right or bottom border still matches.
bool bContains(const CXPRect& cRect, const CXPPoint& cPoint)
{
    return cPoint.x >= cRect.left && cPoint.x <= cRect.right && cPoint.y >= cRect.top && cPoint.y <= cRect.bottom;
}
} // namespace

std::optional<uint32_t> CWuxControlPanel::oGetMenuChannel(const CXPPoint& cPoint) const
{
    // On the processing pages: the band under the selected channel's graph, from its left margin to the right one.
    if (m_ulCurrentPage == PAGE_INPUT_PROC || m_ulCurrentPage == PAGE_OUTPUT_PROC)
    {
        // Keeps the index into m_pcEQGraph below in range; with no valid selection there is no
        // channel to offer a menu for.
        if (m_ulSelectedChannel >= CHANNELS)
            return std::nullopt;
        // The band starts at the top edge of whichever graph is in view, so the graph itself
        // belongs to it.
        const bool bDEQView = m_ulCurrentPage == PAGE_INPUT_PROC && m_ulInputPageView == VIEW_DEQ;
        const int32_t lTop = bDEQView ? m_pcDEQGraph->m_cRect.top : m_pcEQGraph[m_ulSelectedChannel]->m_cRect.top;
        if (bContains(CXPRect{ulScale(6), lTop, m_lWidth - ulScale(3), m_lHeight - ulScale(6)}, cPoint))
            return m_ulSelectedChannel;
        return std::nullopt;
    }
    if (m_ulCurrentPage != PAGE_OUTPUT_ROUTING)
        return std::nullopt;
    const uint32_t ulInputs = m_pcDevice->ulGetNumInputs();
    const uint32_t ulChannels = ulInputs + m_pcDevice->ulGetNumOutputs();
    if (ulChannels == 0)
        return std::nullopt;
    // One column per channel, the outputs' 8 further right, each less 3 at both sides.
    const auto lPitch = static_cast<int32_t>(static_cast<uint32_t>(m_lWidth - ulScale(8 + 2 * 6)) / ulChannels);
    const int32_t lTop = ulScale(70);
    const int32_t lBottom = m_lHeight - ulScale(6);
    for (uint32_t ulColumn = 0; ulColumn < ulChannels; ++ulColumn)
    {
        const bool bInput = ulColumn < ulInputs;
        const int32_t lOrigin = ulScale(bInput ? 6 : 6 + 8);
        // With ulScale returning its argument, a width of 1620 and 8 inputs plus 8 outputs, the
        // pitch is 1600 / 16 = 100. Column 7 then answers from 709 to 803 and column 8, the first
        // output, from 817 to 911.
        const int32_t lLeft = static_cast<int32_t>(ulColumn) * lPitch + lOrigin;
        // The margins keep neighbouring columns apart, so the inclusive edges can't match two of
        // them. Outputs are numbered from INPUTS on, after the inputs.
        if (bContains(CXPRect{lLeft + ulScale(3), lTop, lLeft + lPitch - ulScale(3), lBottom}, cPoint))
            return bInput ? ulColumn : ulColumn - ulInputs + INPUTS;
    }
    return std::nullopt;
}

void CWuxControlPanel::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                   std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    // The base class goes first, so the controls have had the event before the library, column
    // dragging and channel menu react to it.
    CBaseControlPanel::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    vCloseLibraryOnPressAway(lType, cPoint, ulPageBit(PAGE_MODULES));
    vDragModuleColumns(lType, cPoint);
    if (lType == MOUSE_RIGHT_DOWN)
        if (const std::optional<uint32_t> oChannel = oGetMenuChannel(cPoint))
            m_pcDevice->vShowChannelContextMenu(*oChannel, cPoint);
}
