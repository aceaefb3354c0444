/*
 * Lists mute targets and can put a state box at the right end of each row. vDrawRow adds the box
 * to the base's row, and bPressRow answers a press in it by sending the switched state and reading
 * the result back. Both take the box from cGetStateBoxRect, so the drawn and the pressed area
 * agree.
 */
#include "controls/CDeviceMuteListControl.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

namespace
{
constexpr int32_t PARAMETER_MUTE_STATE = 26;
constexpr int32_t MUTE_BOX_WIDTH = 14;
} // namespace

CDeviceMuteListControl::CDeviceMuteListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                               const CControlBinding& cBinding, bool bShowStateBoxes, uint32_t ulStyle)
    : CTargetListControl(pcOwner, cRect, cBinding, ulStyle), m_bShowStateBoxes(bShowStateBoxes)
{
}

bool CDeviceMuteListControl::bContainsMute(const CMuteTarget& cMute) const
{
    return std::any_of(m_vecTargets.begin(), m_vecTargets.end(),
                       [&](const CMuteTarget& cListed) { return cMute.bMatches(cListed); });
}

CXPRect CDeviceMuteListControl::cGetStateBoxRect(uint32_t ulRow)
{
    CXPRect cBox = cCalcRowRect(ulRow);
    // At a scale of 1 a row ending at 200 has its box from 186 to 200.
    cBox.left = cBox.right - ulScale(MUTE_BOX_WIDTH);
    return cBox;
}

void CDeviceMuteListControl::vDrawRow(CGraphicsContext& cContext, uint32_t ulRow)
{
    CTargetListControl::vDrawRow(cContext, ulRow);
    if (!m_bShowStateBoxes)
        return;
    const CXPRect cBox = cGetStateBoxRect(ulRow);
    const double dWidth = static_cast<double>(cBox.right) - cBox.left;
    const double dHeight = static_cast<double>(cBox.bottom) - cBox.top;
    // The line width stays the frame's.
    cContext.vSetStrokeColour(m_cTextColour.cToOpaqueDrawColour());
    cContext.vStrokeRect(CDrawRect{static_cast<double>(cBox.left), static_cast<double>(cBox.top), dWidth, dHeight});
    if (m_vecTargets[ulRow].m_lState != 0)
    {
        cContext.vSetFillColour(CDrawColour{1, 0, 0, 1});
        // Two units in on each side leave the outline visible round the red.
        cContext.vFillRect(CDrawRect{cBox.left + 2.0, cBox.top + 2.0, dWidth - 4.0, dHeight - 4.0});
    }
}

bool CDeviceMuteListControl::bPressRow(uint32_t ulRow, const CXPPoint& cPoint, std::vector<CXPRect>& vecRects)
{
    if (!cGetStateBoxRect(ulRow).bContains(cPoint))
        return false;
    // State 1 switches to 0, any other to 1. The wanted state goes out both as the sub-index and
    // as the value.
    const int32_t lState = m_vecTargets[ulRow].m_lState != 1 ? 1 : 0;
    const CControlBinding cState(m_cBinding.m_lTarget, -1, 0, PARAMETER_MUTE_STATE, static_cast<int32_t>(ulRow),
                                 lState);
    CControlMessage cSwitch(cState);
    cSwitch.m_lValueKind = VALUE_FLAG;
    cSwitch.m_lValue = lState;
    vSendValue(cSwitch, vecRects);
    // The answer read back is stored, not the state asked for, so the box follows what cGetValue
    // reports.
    m_vecTargets[ulRow].m_lState = cGetValue(cState).m_lValue != 0 ? 1 : 0;
    return true;
}
