/*
 * Lists wall-panel target records as numbered rows and keeps track of the selected one. Its editor
 * fills the records directly; row texts are composed on request from the record and the core, so
 * no text is stored that could fall out of date. A press passes through the base class first, then
 * selects, then offers the row to bPressRow, where a derived list can react and end the search.
 */
#include "controls/CTargetListControl.h"

#include "controls/TargetDescriptions.h"
#include "devices/wallpanels/WallPanelTargets.h"
#include "drawing/InputCodes.h"

template <typename TTarget>
CTargetListControl<TTarget>::CTargetListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                                const CControlBinding& cBinding, uint32_t ulStyle)
    : CScrollableListControl(pcOwner, cRect, cBinding, ulStyle)
{
    vUseLightOnDarkColours();
}

template <typename TTarget> CXPString CTargetListControl<TTarget>::strGetRowText(uint32_t ulRow)
{
    if (ulRow >= m_vecTargets.size())
        return CXPString();
    return CXPString(strNumberedRow(ulRow, strDescribeTarget(pcGetCore(), m_vecTargets[ulRow]).strGetString()));
}

template <typename TTarget>
void CTargetListControl<TTarget>::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                              std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    CScrollableListControl::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    if (lType == MOUSE_LEFT_DOWN && m_cRect.bContains(cPoint) && m_bVisible && !m_bThumbDragging)
    {
        m_bPressed = true;
        vecRects.push_back(m_cRect);
        // Without a stop from bPressRow the walk goes on after a hit. On the line between rows 2
        // and 3 the selection becomes 2, then 3; a true answer for row 2 would leave it at 2.
        for (uint32_t ulRow = 0; ulRow < ulGetRowCount(); ++ulRow)
        {
            if (!cCalcRowRect(ulRow).bContains(cPoint))
                continue;
            m_ulSelectedRow = ulRow;
            vecRects.push_back(m_cRect);
            if (bPressRow(ulRow, cPoint, vecRects))
                break;
        }
    }
    else if (lType == MOUSE_LEFT_UP)
    {
        // Cleared on a release anywhere, since a press begun inside may end outside.
        m_bPressed = false;
        vecRects.push_back(m_cRect);
    }
}

template class CTargetListControl<CPresetTarget>;
template class CTargetListControl<CGainTarget>;
template class CTargetListControl<CMuteTarget>;
