/*
 * Shows the bound value's name in a box with an arrow and, on a press, opens a list of items from
 * which one is sent to the core. While open the control holds the panel's mouse capture: opening
 * takes it, and vClose and cLoseFocus give it back. Moves set m_lHoverItem, and a press on the
 * list sends that row through vChoose. The list and redraw rectangles depend on m_bOpen and on the
 * direction vSettleDirection chose at the last draw, so the order of reading a rectangle and
 * changing m_bOpen matters.
 */
#include "controls/CComboBoxControl.h"

#include "core/CControlMessage.h"
#include "core/NumericHelpers.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

namespace
{
// vStrokeOutline reaches one pixel past the right and bottom edges; a redraw area without this
// margin would leave traces of the outline.
CXPRect cGrown(const CXPRect& cRect)
{
    return CXPRect{cRect.left - 1, cRect.top - 1, cRect.right + 1, cRect.bottom + 1};
}

// List edges are worked out in 64 bits and held to the int32_t range here, so a very long list
// cannot wrap round to a wrong coordinate.
int32_t lSaturate(int64_t llValue)
{
    return static_cast<int32_t>(std::clamp<int64_t>(llValue, INT32_MIN, INT32_MAX));
}

// The outline of a rectangle on the pixel centres.
void vStrokeOutline(CGraphicsContext& cContext, const CXPRect& cRect)
{
    // Width and height are not reduced: edges 10 and 30 are stroked at 10.5 and 30.5, so the far
    // line covers pixel 30.
    cContext.vStrokeRect(CDrawRect{cRect.left + 0.5, cRect.top + 0.5, static_cast<double>(cRect.right - cRect.left),
                                   static_cast<double>(cRect.bottom - cRect.top)});
}
} // namespace

CComboBoxControl::CComboBoxControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                                   uint32_t ulHighlightColour, uint32_t ulStyle)
    : CBaseControl(pcOwner, cRect, cBinding, ulStyle), m_cHighlightColour(CXPColour::cFromARGB(ulHighlightColour))
{
}

void CComboBoxControl::vAddItem(const CXPString& strText, int32_t lValue)
{
    m_vItemText.push_back(strText);
    m_vItemValue.push_back(lValue);
}

void CComboBoxControl::vClearItems()
{
    m_vItemText.clear();
    m_vItemValue.clear();
}

CXPRect CComboBoxControl::cGetArrowRect() const
{
    CXPRect cArrow{m_cRect.right - (m_cRect.bottom - m_cRect.top), m_cRect.top, m_cRect.right, m_cRect.bottom};
    cArrow.vNormalise();
    return cArrow;
}

CXPRect CComboBoxControl::cGetListRect() const
{
    const int64_t llHeight = static_cast<int64_t>(m_cRect.bottom - m_cRect.top);
    // The list spans the box's own row plus one per item and stops where the arrow square begins.
    // Three items, a height of 20 and a top of 100 give 100 to 180; upward from a bottom of 120,
    // 40 to 120.
    const int64_t llSpan = (static_cast<int64_t>(m_vItemText.size()) + 1) * llHeight;
    const int32_t lRight = lSaturate(m_cRect.right - llHeight);
    CXPRect cList = m_bOpensUpward ? CXPRect{m_cRect.left, lSaturate(m_cRect.bottom - llSpan), lRight, m_cRect.bottom}
                                   : CXPRect{m_cRect.left, m_cRect.top, lRight, lSaturate(m_cRect.top + llSpan)};
    cList.vNormalise();
    return cList;
}

CXPRect CComboBoxControl::cGetItemRect(uint32_t ulItem) const
{
    const int64_t llHeight = static_cast<int64_t>(m_cRect.bottom - m_cRect.top);
    const int32_t lRight = lSaturate(m_cRect.right - llHeight);
    // The extra 1 skips the box's own row. With a box from 100 to 120, item 0 lies at 120 to 140
    // downward, or at 80 to 100 upward.
    const int64_t llNear = (static_cast<int64_t>(ulItem) + 1) * llHeight;
    const int64_t llFar = llNear + llHeight;
    CXPRect cItem =
        m_bOpensUpward
            ? CXPRect{m_cRect.left, lSaturate(m_cRect.bottom - llFar), lRight, lSaturate(m_cRect.bottom - llNear)}
            : CXPRect{m_cRect.left, lSaturate(m_cRect.top + llNear), lRight, lSaturate(m_cRect.top + llFar)};
    cItem.vNormalise();
    return cItem;
}

CXPRect CComboBoxControl::cGetDrawRect()
{
    return cGrown(m_bOpen ? cGetListRect() : m_cRect);
}

CXPRect CComboBoxControl::cParameterChanged(const CControlMessage&)
{
    return bIsVisible() ? cGetDrawRect() : CXPRect{};
}

CXPRect CComboBoxControl::cMouseLeave()
{
    m_bHover = false;
    return cGetDrawRect();
}

CXPRect CComboBoxControl::cLoseFocus()
{
    if (!m_bOpen)
        return m_cRect;
    // Taken while still open, so it covers the whole list that has to vanish.
    const CXPRect cOpen = cGetDrawRect();
    m_bOpen = false;
    if (m_pcOwner != nullptr)
        m_pcOwner->vSetCaptureControl(nullptr);
    return cOpen;
}

void CComboBoxControl::vSettleDirection()
{
    // The rest of the style is compared as one number; a value that is neither of the two below
    // leaves the direction as it was.
    const uint32_t ulDirection = m_ulStyle & ~STYLE_NO_UNDO;
    if (ulDirection == STYLE_OPEN_UPWARD)
        m_bOpensUpward = true;
    else if (ulDirection == STYLE_OPEN_AUTOMATIC && m_pcOwner != nullptr)
    {
        // The list's lower end if opened downward: top 100, three items and a height of 20 give
        // 180, which opens upward in a panel 150 high and downward in one 180 high.
        const int64_t llEnd = static_cast<int64_t>(m_cRect.top) +
                              (static_cast<int64_t>(m_vItemText.size()) + 1) * (m_cRect.bottom - m_cRect.top);
        // Compared as unsigned numbers, as the panel's height is.
        m_bOpensUpward = static_cast<uint32_t>(llEnd) > static_cast<uint32_t>(m_pcOwner->lGetHeight());
    }
}

CXPString CComboBoxControl::strItemText(const CControlMessage& cValue, uint32_t ulItem) const
{
    if (cValue.m_lValueKind == VALUE_STRING)
        return cValue.m_strText;
    if (cValue.m_lValueKind == VALUE_MULTIPLE && cValue.m_lValue != -1 && ulItem < m_vItemText.size())
        return m_vItemText[ulItem];
    return CXPString();
}

void CComboBoxControl::vDrawTextIn(CGraphicsContext& cContext, const CXPString& strText, const CXPRect& cRect,
                                   const CXPColour& cColour) const
{
    if (!strText.bIsEmpty())
        vDrawName(cContext, cRect, "Oxygen", static_cast<uint32_t>(std::max(0, m_lTextSize)), strText,
                  TEXT_LEFT | TEXT_MIDDLE | TEXT_SINGLE_LINE, cColour);
}

void CComboBoxControl::vDrawItemText(CGraphicsContext& cContext, uint32_t ulItem, const CXPRect& cRect,
                                     const CXPColour& cColour)
{
    vDrawTextIn(cContext, strItemText(cGetValue(), ulItem), cRect, cColour);
}

void CComboBoxControl::vDraw(CGraphicsContext& cContext, const CXPRect&)
{
    if (!bIsVisible())
        return;
    cContext.vSaveState();
    const CControlMessage cValue = cGetValue();
    // Must come before the list rectangles are used below, since those depend on the direction;
    // between draws the mouse code works with this result.
    vSettleDirection();
    const CXPColour cColour = bIsEnabled() ? m_cTextColour : m_cTextColour.cHalved();
    cContext.vSetStrokeColour(cColour.cToDrawColour());
    cContext.vSetLineWidth(1.0);
    const CXPRect cArrow = cGetArrowRect();
    if (m_bOpen)
    {
        cContext.vSetFillColour(cCreateRGBColour(32 / 255.0, 32 / 255.0, 32 / 255.0, 1.0));
        cContext.vFillRect(cToDrawRect(cGetListRect()));
        vStrokeOutline(cContext, m_cRect);
        vStrokeOutline(cContext, cArrow);
        vStrokeOutline(cContext, cGetListRect());
    }
    else
    {
        vStrokeOutline(cContext, m_cRect);
        vStrokeOutline(cContext, cArrow);
    }

    const int32_t lSize = ulScale(6);
    const double dX = cArrow.left + (cArrow.right - cArrow.left) / 2 + 0.5;
    const double dY = cArrow.top + (cArrow.bottom - cArrow.top) / 2 + 0.5;
    cContext.vBeginPath();
    cContext.vMoveTo(dX - lSize / 2, dY - lSize / 2);
    cContext.vLineTo(dX + lSize / 2, dY - lSize / 2);
    cContext.vLineTo(dX, dY + lSize / 2);
    cContext.vLineTo(dX - lSize / 2, dY - lSize / 2);
    cContext.vStrokePath();

    // A locked control keeps its outlines and arrow but shows no text and no highlight.
    if (!bIsLocked())
    {
        if (m_bOpen)
            for (uint32_t ulItem = 0; ulItem < m_vItemText.size(); ++ulItem)
            {
                const CXPRect cRow = cGetItemRect(ulItem);
                if (static_cast<int32_t>(ulItem) == m_lHoverItem)
                {
                    cContext.vSetFillColour(m_cHighlightColour.cToOpaqueDrawColour());
                    cContext.vFillRect(CDrawRect{cRow.left + 1.0, cRow.top + 1.0, cRow.right - cRow.left - 2.0,
                                                 cRow.bottom - cRow.top - 2.0});
                }
                vDrawItemText(cContext, ulItem, cRow, cColour);
            }
        else
        {
            const CXPRect cText{m_cRect.left, m_cRect.top, cArrow.left, m_cRect.bottom};
            if (cValue.m_lValueKind == VALUE_STRING)
                vDrawItemText(cContext, 0, cText, cColour);
            else if (cValue.m_lValueKind == VALUE_MULTIPLE && cValue.m_lValue != -1)
            {
                // Looked up by value, not by position: with values 0, 5 and 9 a value of 5 shows
                // item 1. Of equal values the first wins, and an unknown one leaves the box blank.
                const auto it = std::find(m_vItemValue.begin(), m_vItemValue.end(), cValue.m_lValue);
                if (it != m_vItemValue.end())
                    vDrawItemText(cContext, static_cast<uint32_t>(it - m_vItemValue.begin()), cText, cColour);
            }
        }
    }
    cContext.vRestoreState();
}

void CComboBoxControl::vClose(std::vector<CXPRect>& vecRects)
{
    // The rectangle comes first: once m_bOpen is false it would cover just the box, and the list
    // would stay on screen.
    vecRects.push_back(cGetDrawRect());
    m_bOpen = false;
    if (m_pcOwner != nullptr)
        m_pcOwner->vSetCaptureControl(nullptr);
}

void CComboBoxControl::vChoose(std::vector<CXPRect>& vecRects)
{
    // The kind of the current value decides what is sent: a number for VALUE_MULTIPLE, a text for
    // VALUE_STRING, nothing otherwise. The caller has made sure the hovered row is not negative.
    const CControlMessage cValue = cGetValue();
    const uint32_t ulItem = static_cast<uint32_t>(m_lHoverItem);
    CControlMessage cChoice(m_cBinding);
    bool bSend = true;
    if (cValue.m_lValueKind == VALUE_MULTIPLE && ulItem < m_vItemValue.size())
    {
        cChoice.m_lValueKind = VALUE_MULTIPLE;
        cChoice.m_lValue = m_vItemValue[ulItem];
    }
    else if (cValue.m_lValueKind == VALUE_STRING)
        // Row 0 of a text-valued list stands for no text.
        cChoice.vSetText(m_cBinding, ulItem != 0 && ulItem < m_vItemText.size() ? m_vItemText[ulItem] : CXPString());
    else
        bSend = false;
    if (!bSend)
        return;
    // Choosing the item already shown changes nothing and leaves no step to undo.
    const bool bChange = cChoice.m_lValueKind == VALUE_STRING ? cChoice.m_strText != cValue.m_strText
                                                              : cChoice.m_lValue != cValue.m_lValue;
    // The step takes the value the binding has now, so it must come before the send; the send
    // itself happens even without a change.
    if (bChange && (m_ulStyle & STYLE_NO_UNDO) == 0)
        vRecordUndoStep();
    vSendValue(cChoice, vecRects);
}

void CComboBoxControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t, std::vector<CXPRect>& vecRects,
                                   int32_t)
{
    if (!bIsEnabled())
    {
        // Disabled while open, the list still closes on a press, or the panel's mouse would stay with it.
        if (m_bOpen && lType == MOUSE_LEFT_DOWN)
            vClose(vecRects);
        return;
    }
    if (lType == MOUSE_MOVE)
    {
        // Moves off the list keep the hovered row, since a press there closes without choosing.
        if (!m_bOpen || !cGetListRect().bContains(cPoint))
            return;
        int32_t lItem = -1;
        for (uint32_t ulItem = 0; ulItem < m_vItemText.size() && lItem < 0; ++ulItem)
            if (cGetItemRect(ulItem).bContains(cPoint))
                lItem = static_cast<int32_t>(ulItem);
        if (lItem != m_lHoverItem)
        {
            m_lHoverItem = lItem;
            vecRects.push_back(cGetDrawRect());
        }
        return;
    }
    if (lType != MOUSE_LEFT_DOWN)
        return;
    if (!m_bOpen)
    {
        if (!m_cRect.bContains(cPoint))
            return;
        // Set first, so the rectangle covers the opened list. With the capture, presses elsewhere
        // in the panel reach this control and can close it.
        m_bOpen = true;
        vecRects.push_back(cGetDrawRect());
        if (m_pcOwner != nullptr)
            m_pcOwner->vSetCaptureControl(this);
        return;
    }
    // The arrow lies outside the list rectangle, so pressing it again closes the list too.
    if (!cGetListRect().bContains(cPoint))
    {
        vClose(vecRects);
        return;
    }
    // A press on the box's own row keeps the list open.
    if (m_lHoverItem < 0)
        return;
    vChoose(vecRects);
    vClose(vecRects);
}
