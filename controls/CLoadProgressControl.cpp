/*
 * Draws a progress bar with an optional caption from a percentage that each draw reads anew
 * through the binding. A parameter message therefore just marks the control's rectangle for
 * redraw, and its value is not looked at. Outside 1 to 98 the draw returns before painting, so the
 * control does not erase its last bar itself.
 */
#include "controls/CLoadProgressControl.h"

#include "core/CControlMessage.h"
#include "core/NumericHelpers.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

CLoadProgressControl::CLoadProgressControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                           const CControlBinding& cBinding, uint32_t ulBarColour, uint32_t ulStyle)
    : CBaseControl(pcOwner, cRect, cBinding, ulStyle), m_cBarColour(CXPColour::cFromARGB(ulBarColour))
{
}

CXPRect CLoadProgressControl::cParameterChanged(const CControlMessage&)
{
    return m_bVisible ? m_cRect : CXPRect{};
}

CXPRect CLoadProgressControl::cMouseLeave()
{
    m_bHover = false;
    CXPRect cUnion;
    bUnionRect(cUnion, m_cRect, cGetDrawRect());
    return cUnion;
}

bool CLoadProgressControl::bIsBoundTo(const CControlMessage& cMessage)
{
    return cMessage.m_lTarget == m_cBinding.m_lTarget && cMessage.m_lChannel == m_cBinding.m_lChannel &&
           cMessage.m_lObject == m_cBinding.m_lObject && cMessage.m_lIndex == m_cBinding.m_lIndex;
}

void CLoadProgressControl::vDraw(CGraphicsContext& cContext, const CXPRect&)
{
    if (!m_bVisible)
        return;
    const int32_t lPercent = cGetValue().m_lValue;
    // Idle or finished: the place stays empty.
    if (lPercent < 1 || lPercent > 98)
        return;
    cContext.vSaveState();
    // The fills below start half a pixel in yet keep the full width and height, so without the
    // clip they would reach half a pixel past the right and bottom edges.
    cContext.vClipToRect(cToDrawRect(m_cRect));
    // Multiplying before dividing loses less to integer division: a height of 20 gives 40 / 3 =
    // 13, which leaves the bar the lower 7 pixels.
    const int32_t lBarTop = m_cRect.top + (m_cRect.bottom - m_cRect.top) * 2 / 3;
    const double dBarHeight = m_cRect.bottom - lBarTop;
    const int32_t lWidth = m_cRect.right - m_cRect.left;
    // At 25 percent a width of 150 gives 37.5, cut to 37 filled pixels; the black part takes the
    // other 113.
    const int32_t lFilled = lSaturatingTrunc(lPercent * static_cast<double>(lWidth) / 100.0);
    const double dLeft = m_cRect.left + 0.5;
    const double dTop = lBarTop + 0.5;
    cContext.vSetFillColour(m_cBarColour.cToOpaqueDrawColour());
    cContext.vFillRect(CDrawRect{dLeft, dTop, static_cast<double>(lFilled), dBarHeight});
    cContext.vSetFillColour(cCreateRGBColour(0.0, 0.0, 0.0, 1.0));
    cContext.vFillRect(CDrawRect{dLeft + lFilled, dTop, static_cast<double>(lWidth - lFilled), dBarHeight});
    cContext.vSetStrokeColour(cCreateRGBColour(1.0, 1.0, 1.0, 1.0));
    cContext.vSetLineWidth(1.0);
    // One pixel less each way keeps the far edges of the outline inside the clip.
    cContext.vStrokeRect(CDrawRect{dLeft, dTop, static_cast<double>(lWidth - 1), dBarHeight - 1});
    if (!m_strText.bIsEmpty())
        vDrawText(cContext,
                  CXPRect{m_cRect.left, m_cRect.top, m_cRect.right, m_cRect.top + (m_cRect.bottom - m_cRect.top) / 2},
                  "Oxygen", static_cast<uint32_t>(std::max(m_ulFontSize, 0)), m_strText, TEXT_LEFT | TEXT_MIDDLE,
                  m_cTextColour);
    cContext.vRestoreState();
}
