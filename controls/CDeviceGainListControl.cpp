/*
 * Passes mouse events to the target list and, while a press is dragged with the move style set,
 * turns each newly entered row into a move command for the selected gain.
 */
#include "controls/CDeviceGainListControl.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "drawing/InputCodes.h"

#include <algorithm>

namespace
{
// The wall panel's move of the item's selected target; the index names the list.
constexpr int32_t PARAMETER_MOVE_TARGET = 50;
} // namespace

bool CDeviceGainListControl::bContainsGain(const CGainTarget& cGain) const
{
    return std::any_of(m_vecTargets.begin(), m_vecTargets.end(),
                       [&](const CGainTarget& cListed) { return cGain.bMatches(cListed); });
}

void CDeviceGainListControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                         std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    CTargetListControl::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    if (lType != MOUSE_MOVE || !m_bPressed || (m_ulStyle & STYLE_DRAG_TO_MOVE) == 0 || !m_cRect.bContains(cPoint) ||
        !m_bVisible)
        return;
    const uint32_t ulRows = ulGetRowCount();
    uint32_t ulRow = 0;
    while (ulRow < ulRows && !cCalcRowRect(ulRow).bContains(cPoint))
        ++ulRow;
    // Over no row the search ends at ulRows; over the selected row there is nothing to move.
    if (ulRow == ulRows || ulRow == m_ulSelectedRow)
        return;
    // The remote file's lists only follow the pointer.
    if (m_cBinding.m_lTarget != CControlBinding::TARGET_CORE)
    {
        CControlMessage cMove(CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject,
                                              PARAMETER_MOVE_TARGET, m_cBinding.m_lParameter, 0));
        cMove.m_lValueKind = VALUE_MULTIPLE;
        // The value is the destination row alone; the row being left is not sent.
        cMove.m_lValue = static_cast<int32_t>(ulRow);
        vSendValue(cMove, vecRects);
    }
    // The selection follows the gain, so further pointer moves within this row send nothing.
    m_ulSelectedRow = ulRow;
}
