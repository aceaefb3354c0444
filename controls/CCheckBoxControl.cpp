/*
 * Draws a square box with a caption beside it and flips the bound flag on a press inside the
 * square. cGetBoxRect sets the square for both drawing and hit testing, so the two stay aligned.
 * The press changes no state here: it sends the new value to the core and asks for a redraw, and
 * vDraw decides on the tick from the value it reads then.
 */
#include "controls/CCheckBoxControl.h"

#include "core/CControlMessage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

namespace
{
constexpr uint32_t CORNER_RADIUS = 4;
} // namespace

CCheckBoxControl::CCheckBoxControl(CBaseControlPanel* pcOwner, const CXPString& strText,
                                   const CControlBinding& cBinding, const CXPRect& cRect, uint32_t ulStyle)
    : CBaseControl(pcOwner, cRect, cBinding, ulStyle), m_strText(strText)
{
}

CXPRect CCheckBoxControl::cGetBoxRect() const
{
    // A control from 10 to 110 and 20 high has its box at 10 to 30, or at 90 to 110 with
    // STYLE_BOX_RIGHT.
    const int32_t lSide = m_cRect.bottom - m_cRect.top;
    CXPRect cBox = (m_ulStyle & STYLE_BOX_RIGHT) != 0
                       ? CXPRect{m_cRect.right - lSide, m_cRect.top, m_cRect.right, m_cRect.bottom}
                       : CXPRect{m_cRect.left, m_cRect.top, m_cRect.left + lSide, m_cRect.bottom};
    cBox.vNormalise();
    return cBox;
}

int32_t CCheckBoxControl::lGetTextFlags() const
{
    int32_t lFlags = TEXT_SINGLE_LINE;
    if ((m_ulStyle & STYLE_TEXT_LEFT) != 0)
        lFlags |= TEXT_LEFT;
    else if ((m_ulStyle & STYLE_TEXT_RIGHT) != 0)
        lFlags |= TEXT_RIGHT;
    else
        lFlags |= TEXT_CENTRE;
    if ((m_ulStyle & STYLE_TEXT_TOP) != 0)
        return lFlags | TEXT_TOP;
    if ((m_ulStyle & STYLE_TEXT_BOTTOM) != 0)
        return lFlags | TEXT_BOTTOM;
    return lFlags | TEXT_MIDDLE;
}

void CCheckBoxControl::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (!m_bVisible)
        return;
    cContext.vSaveState();
    cContext.vSetFillColour(cCreateRGBColour(1.0, 1.0, 1.0, 1.0));
    if ((m_ulStyle & STYLE_BACKGROUND) != 0)
        vFillRoundedRect(cContext, m_cRect, CORNER_RADIUS, m_cBackgroundColour);
    if ((m_ulStyle & STYLE_OUTLINE) != 0)
        vStrokeRoundedRect(cContext, m_cRect, CORNER_RADIUS, 2, m_cOutlineColour);

    const CXPRect cBox = cGetBoxRect();
    // The caption keeps 3 units off the box: with the box at 10 to 30 it begins at 33.
    const CXPRect cCaption = (m_ulStyle & STYLE_BOX_RIGHT) != 0
                                 ? CXPRect{m_cRect.left, cBox.top, cBox.left - 3, cBox.bottom}
                                 : CXPRect{cBox.right + 3, cBox.top, m_cRect.right, cBox.bottom};
    const bool bEnabled = bIsEnabled();
    const CXPColour cColour = bEnabled ? m_cTextColour : m_cTextColour.cHalved();
    // The stored size is divided by 100 and cut to a whole number: 1050 gives 10, and a negative
    // size gives 0.
    const uint32_t ulSize = static_cast<uint32_t>(std::max(m_cFont.lSize / 100, 0));
    // A caption on the box's own ground stays on it.
    if ((m_ulStyle & (STYLE_BACKGROUND | STYLE_OUTLINE)) == 0)
        vDrawCaption(cContext, cDirty, cCaption, m_cFont.strName, ulSize, m_strText, lGetTextFlags(), cColour, cBox);
    else
        vDrawText(cContext, cCaption, m_cFont.strName, ulSize, m_strText, lGetTextFlags(), cColour);

    const double dWidth = cBox.right - cBox.left;
    const double dHeight = cBox.bottom - cBox.top;
    cContext.vSetStrokeColour(cColour.cToDrawColour());
    cContext.vSetLineWidth(1.0);
    // Half a pixel in, the one-pixel line fills whole pixels and stays inside the box: edges 10
    // and 30 are stroked at 10.5 and 29.5.
    cContext.vStrokeRect(CDrawRect{cBox.left + 0.5, cBox.top + 0.5, dWidth - 1, dHeight - 1});
    // A disabled box shows no tick, whatever its value.
    if (bEnabled && cGetValue().m_lValue == 1)
    {
        cContext.vSetFillColour(cCreateRGBColour(1.0, 1.0, 1.0, 1.0));
        vDrawTickedBox(cContext, CDrawRect{cBox.left + 2.0, cBox.top + 2.0, dWidth - 4, dHeight - 4},
                       m_cBackgroundColour.cToOpaqueDrawColour());
    }
    cContext.vRestoreState();
}

void CCheckBoxControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t, std::vector<CXPRect>& vecRects,
                                   int32_t)
{
    if (lType != MOUSE_LEFT_DOWN || !cGetBoxRect().bContains(cPoint) || !bIsEnabled())
        return;
    // Starting from the message just read keeps its other fields; only the number changes, and
    // anything but 1 turns to 1.
    CControlMessage cMessage = cGetValue();
    cMessage.m_lValue = cMessage.m_lValue == 1 ? 0 : 1;
    vSendValue(cMessage, vecRects);
    vecRects.push_back(m_cRect);
}

CXPRect CCheckBoxControl::cMouseLeave()
{
    m_bHover = false;
    CXPRect cUnion;
    // The caption may have reached past the control, so its last drawn area is joined in.
    bUnionRect(cUnion, m_cRect, cGetDrawRect());
    return cUnion;
}
