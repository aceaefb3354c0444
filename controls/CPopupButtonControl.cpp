/*
 * Opens the popup on the release of a press that began on the button, not on the press itself. The
 * press arms m_bPressed, the release calls vOnClick and then hands the owner's mouse capture to
 * the button, moves keep m_lHoverItem up to date, and a later press in the popup goes through
 * vChoose. vOnClick only flips and lays out the popup, so its callers here take or release the
 * capture themselves.
 */
#include "controls/CPopupButtonControl.h"

#include "core/CControlMessage.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"

CXPRect CPopupButtonControl::cGetDrawRect()
{
    CXPRect cDraw = CButtonControl::cGetDrawRect();
    if (m_bPopupOpen)
        bUnionRect(cDraw, cDraw, cGetPopupRect());
    return CXPRect{cDraw.left - 1, cDraw.top - 1, cDraw.right + 1, cDraw.bottom + 1};
}

void CPopupButtonControl::vReleaseCapture()
{
    if (m_pcOwner != nullptr)
        m_pcOwner->vSetCaptureControl(nullptr);
}

CXPRect CPopupButtonControl::cLoseFocus()
{
    // Taken while the popup still counts as open, because cGetDrawRect no longer covers the popup
    // once the flag is cleared.
    const CXPRect cBefore = cGetDrawRect();
    if (m_bPopupOpen)
        vReleaseCapture();
    m_bPopupOpen = false;
    CXPRect cUnion;
    bUnionRect(cUnion, cBefore, cGetDrawRect());
    return cUnion;
}

void CPopupButtonControl::vOnClick(std::vector<CXPRect>& vecRects)
{
    if (m_bPopupOpen)
    {
        vecRects.push_back(cGetDrawRect());
        m_bPopupOpen = false;
        return;
    }
    // -1 stands for no item, which the press handling checks for before it chooses.
    m_lHoverItem = -1;
    m_bPopupOpen = true;
    vLayoutItems(cGetPopupRect());
    vecRects.push_back(cGetDrawRect());
}

void CPopupButtonControl::vChoose(std::vector<CXPRect>& vecRects)
{
    // The caller has checked the hover item against the item count; the cast would turn -1 into a
    // huge index.
    const int32_t lValue = lGetItemValue(static_cast<size_t>(m_lHoverItem));
    vOnClick(vecRects);
    // Choosing the value already set still makes an undo step and sends it.
    vRecordUndoStep();
    CControlMessage cChoice(m_cBinding);
    cChoice.m_lValueKind = VALUE_MULTIPLE;
    cChoice.m_lValue = lValue;
    vSendValue(cChoice, vecRects);
    vReleaseCapture();
}

void CPopupButtonControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t, std::vector<CXPRect>& vecRects,
                                      int32_t)
{
    switch (lType)
    {
    case MOUSE_LEFT_DOWN:
        if (!bIsEnabled())
        {
            // Disabled while open, the popup still closes on a press, or the panel's mouse would stay with it.
            if (m_bPopupOpen)
            {
                vecRects.push_back(cGetDrawRect());
                m_bPopupOpen = false;
                vReleaseCapture();
            }
            return;
        }
        if (!m_bPressed && m_cRect.bContains(cPoint))
        {
            if (m_bPopupOpen)
            {
                vOnClick(vecRects);
                vReleaseCapture();
            }
            else
            {
                m_bPressed = true;
                vecRects.push_back(m_cRect);
            }
        }
        else if (bIsPopupUsable() && cGetPopupRect().bContains(cPoint))
        {
            // A press on no item does nothing.
            if (m_lHoverItem >= 0 && static_cast<size_t>(m_lHoverItem) < ulGetItemCount())
                vChoose(vecRects);
        }
        else if (m_bPopupOpen)
        {
            vecRects.push_back(cGetDrawRect());
            m_bPopupOpen = false;
            vReleaseCapture();
        }
        break;
    case MOUSE_LEFT_UP:
        // The release point is not tested, so a press that began on the button opens the popup
        // even when the pointer has left it. If the button was disabled in between, the press is
        // dropped.
        if (m_bPressed && bIsEnabled())
        {
            vOnClick(vecRects);
            // The moves and the choosing press reach the button wherever they are.
            if (m_pcOwner != nullptr)
                m_pcOwner->vSetCaptureControl(this);
        }
        m_bPressed = false;
        break;
    case MOUSE_MOVE:
    {
        // A move outside the popup leaves the lit item as it was, while a move inside it but on no
        // item sets -1.
        if (!bIsEnabled() || !bIsPopupUsable() || !cGetPopupRect().bContains(cPoint))
            return;
        int32_t lItem = -1;
        for (size_t ulItem = 0; ulItem < ulGetItemCount() && lItem < 0; ++ulItem)
            if (cGetItemRect(ulItem).bContains(cPoint))
                lItem = static_cast<int32_t>(ulItem);
        if (lItem != m_lHoverItem)
        {
            m_lHoverItem = lItem;
            vecRects.push_back(cGetDrawRect());
        }
        break;
    }
    default:
        break;
    }
}
