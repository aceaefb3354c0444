/*
 * Lists the remote file's pages in a scrolling list with an access box per user at the right of
 * each row. The numbers in m_cMethods choose the core parameters for names, renaming, moving and
 * access, so a derived list can run the same code on other data. vMouseEvent lets the scrolling
 * base class act first, then turns a press into a selection, a held move into a reorder and a
 * double click into a rename. vDraw, vPress and vDrag keep m_ulSelectedRow in step, and vDrag
 * compares the pointer's row with it.
 */
#include "controls/CRemotePageListControl.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

namespace
{
constexpr int32_t USER_BOX_WIDTH = 14;
} // namespace

CRemotePageListControl::CRemotePageListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                               const CControlBinding& cBinding, uint32_t ulStyle)
    : CRemotePageListControl(pcOwner, cRect, cBinding, ulStyle,
                             CMethods{CORE_METHOD_GET_PAGE_NAME, CORE_METHOD_SET_PAGE_NAME, CORE_METHOD_MOVE_PAGE,
                                      CORE_METHOD_SET_PAGE_USER_ACCESS})
{
}

CRemotePageListControl::CRemotePageListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                               const CControlBinding& cBinding, uint32_t ulStyle,
                                               const CMethods& cMethods)
    : CScrollableListControl(pcOwner, cRect, cBinding, ulStyle), m_cMethods(cMethods)
{
    vUseLightOnDarkColours();
}

uint32_t CRemotePageListControl::ulGetRowCount()
{
    CCore* pcCore = pcGetCore();
    return pcCore != nullptr ? static_cast<uint32_t>(pcCore->cGetRemoteFile().m_vPages.size()) : 0;
}

uint32_t CRemotePageListControl::ulGetUserCount()
{
    CCore* pcCore = pcGetCore();
    return pcCore != nullptr ? static_cast<uint32_t>(pcCore->cGetRemoteFile().m_vUsers.size()) : 0;
}

CControlMessage CRemotePageListControl::cGetName(uint32_t ulRow) const
{
    // The parameter comes from m_cMethods, so the same read gives a page's name here and an item's
    // name in a list built with the item methods.
    return cGetValue(CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject,
                                     m_cMethods.lName, static_cast<int32_t>(ulRow), 0));
}

CXPString CRemotePageListControl::strGetRowText(uint32_t ulRow)
{
    return CXPString(strNumberedRow(ulRow, cGetName(ulRow).m_strText.strGetString()));
}

CXPRect CRemotePageListControl::cGetRowRect(uint32_t ulRow)
{
    CXPRect cRow = cCalcRowRect(ulRow);
    // The name part ends where the first user's box begins. Unscaled, with the row ending at 300
    // and three users, that is 300 - (42 + 1) = 257; without users just 1 is taken off.
    cRow.right -= static_cast<int32_t>(ulScale(USER_BOX_WIDTH) * ulGetUserCount()) + 1;
    return cRow;
}

CXPRect CRemotePageListControl::cGetUserBoxRect(uint32_t ulRow, uint32_t ulUser)
{
    const CXPRect cRow = cCalcRowRect(ulRow);
    // Counted back from the right end: with the row ending at 300, user 0 of 3 starts at 300 - 1 -
    // 42 = 257 and user 2 at 285. ulUser has to be below the user count, as the unsigned
    // difference wraps for larger numbers.
    const int32_t lLeft = cRow.right - 1 - static_cast<int32_t>(ulScale(USER_BOX_WIDTH) * (ulGetUserCount() - ulUser));
    return CXPRect{lLeft, cRow.top, lLeft + ulScale(USER_BOX_WIDTH), cRow.bottom};
}

CControlMessage CRemotePageListControl::cGetAccess(uint32_t ulRow, uint32_t ulUser) const
{
    return cGetValue(CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject,
                                     m_cMethods.lAccess, static_cast<int32_t>(ulRow), static_cast<int32_t>(ulUser)));
}

uint32_t CRemotePageListControl::ulGetSelectedPage() const
{
    // The cast turns a negative answer into a number far above any real row count, which the check
    // in vMouseEvent then rejects.
    return static_cast<uint32_t>(cGetValue(cSameBlock(m_cBinding.m_lParameter)).m_lValue);
}

void CRemotePageListControl::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (!bIsVisible())
        return;
    // Fetched before the base class draws, so a selection changed elsewhere in the core is picked
    // up here, and later drags are measured from it.
    m_ulSelectedRow = ulGetSelectedPage();
    CScrollableListControl::vDraw(cContext, cDirty);
}

int32_t CRemotePageListControl::lGetDeviceValue(int32_t lParameter) const
{
    return cGetValue(
               CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject, lParameter, 0, 0))
        .m_lValue;
}

void CRemotePageListControl::vDrawRow(CGraphicsContext& cContext, uint32_t ulRow)
{
    const CXPRect cRow = cCalcRowRect(ulRow);
    // The bar gets the full row and is drawn first, so the name and the access boxes lie on top of
    // it.
    vDrawSelectionBar(cContext, ulRow, cRow);
    // The page's name has the room between its number and the users' boxes.
    vDrawNumberedName(cContext, cRow, cGetRowRect(ulRow).right, ulRow, cGetName(ulRow).m_strText,
                      bAreRowTargetsAvailable(ulRow) ? m_cTextColour : CXPColour{255, 255, 255, 0});
    cContext.vSetLineWidth(1.0);
    const uint32_t ulUsers = ulGetUserCount();
    for (uint32_t ulUser = 0; ulUser < ulUsers; ++ulUser)
    {
        const CXPRect cBox = cGetUserBoxRect(ulRow, ulUser);
        const double dHeight = static_cast<double>(cBox.bottom) - cBox.top;
        cContext.vSetFillColour(m_cTextColour.cToOpaqueDrawColour());
        cContext.vSetStrokeColour(m_cTextColour.cToOpaqueDrawColour());
        cContext.vStrokeRect(CDrawRect{static_cast<double>(cBox.left), static_cast<double>(cBox.top),
                                       static_cast<double>(cBox.right) - cBox.left, dHeight});
        if (cGetAccess(ulRow, ulUser).m_lValue == 1)
            cContext.vFillRect(CDrawRect{cBox.left + 2.0, cBox.top + 2.0, 10.0, dHeight - 4.0});
    }
}

void CRemotePageListControl::vPress(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects)
{
    // The list is marked for redrawing even when the press hits no row.
    vecRects.push_back(m_cRect);
    const uint32_t ulRows = ulGetRowCount();
    for (uint32_t ulRow = 0; ulRow < ulRows; ++ulRow)
    {
        if (!cCalcRowRect(ulRow).bContains(cPoint))
            continue;
        CControlMessage cSelect(cSameBlock(m_cBinding.m_lParameter));
        cSelect.m_lIndex = 0;
        cSelect.m_lSubIndex = 0;
        cSelect.m_lValueKind = VALUE_MULTIPLE;
        cSelect.m_lValue = static_cast<int32_t>(ulRow);
        vSendValue(cSelect, vecRects);
        // Set at once instead of at the next drawing, so a drag that follows this press starts
        // from the right row.
        m_ulSelectedRow = ulRow;
        const uint32_t ulUsers = ulGetUserCount();
        // The loop goes on after a hit, so a point that bContains places in two touching boxes
        // toggles both.
        for (uint32_t ulUser = 0; ulUser < ulUsers; ++ulUser)
            if (cGetUserBoxRect(ulRow, ulUser).bContains(cPoint))
            {
                // The answer itself is sent back with its value flipped, which relies on it still
                // carrying the box's address. A value of 0 becomes 1 and any other becomes 0.
                CControlMessage cAccess = cGetAccess(ulRow, ulUser);
                cAccess.m_lValueKind = VALUE_FLAG;
                cAccess.m_lValue = cAccess.m_lValue == 0 ? 1 : 0;
                vSendValue(cAccess, vecRects);
            }
        return;
    }
}

void CRemotePageListControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                         std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    // Has to run first: m_bThumbDragging is tested below, so that a press taken for the scroll
    // thumb does not also select a row.
    CScrollableListControl::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    const bool bInside = m_cRect.bContains(cPoint) && m_bVisible;
    if (lType == MOUSE_LEFT_DOWN && bInside && !m_bThumbDragging)
    {
        m_bMouseDown = true;
        vPress(cPoint, vecRects);
    }
    else if (lType == MOUSE_LEFT_UP)
    {
        // Cleared wherever the release lands; otherwise a drag ending outside the list would go on
        // with the next move inside it.
        m_bMouseDown = false;
        vecRects.push_back(m_cRect);
    }
    else if (lType == MOUSE_MOVE && m_bMouseDown && bInside)
        vDrag(cPoint, vecRects);
    else if (lType == MOUSE_DOUBLE_CLICK && bInside)
    {
        // The rename is for the selected page, not for whichever row is under the pointer, so the
        // point must lie in the same grown frame that the editor will fill.
        const uint32_t ulPage = ulGetSelectedPage();
        if (ulPage < ulGetRowCount() && CInPlaceEditor::cGrownFrame(cGetRowRect(ulPage)).bContains(cPoint))
            vBeginEdit();
    }
}

void CRemotePageListControl::vDrag(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects)
{
    const uint32_t ulRows = ulGetRowCount();
    uint32_t ulRow = 0;
    // Just the name part of a row is a drop target. Over the access boxes or below the last row
    // the search ends at ulRows and nothing is sent.
    while (ulRow < ulRows && !cGetRowRect(ulRow).bContains(cPoint))
        ++ulRow;
    // Moves within the row already reached stop here, so the core gets one message per row crossed
    // and not one per mouse event.
    if (ulRow == ulRows || ulRow == m_ulSelectedRow)
        return;
    CControlMessage cDrag(
        CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject, m_cMethods.lDrag, 0, 0));
    cDrag.m_lValueKind = VALUE_MULTIPLE;
    // The message names the target row alone; the page being moved is the selected one, which
    // vPress has set before.
    cDrag.m_lValue = static_cast<int32_t>(ulRow);
    vSendValue(cDrag, vecRects);
    // The moved page now stands at ulRow, so the next step is measured from there: a drag from row
    // 2 over 3 to 4 sends 3, then 4.
    m_ulSelectedRow = ulRow;
}

void CRemotePageListControl::vBeginEdit()
{
    if (m_pcOwner == nullptr)
        return;
    // The row is not checked against the row count here; vMouseEvent does that before it calls,
    // and another caller would have to do the same.
    const uint32_t ulPage = ulGetSelectedPage();
    // Built now and captured by value, so the text goes to the row selected at the opening even if
    // the selection changes before the edit ends.
    const CControlBinding cRename(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject, m_cMethods.lRename,
                                  static_cast<int32_t>(ulPage), 0);
    m_cEditor.vOpen(m_pcOwner->pcGetView(), CInPlaceEditor::cGrownFrame(cGetRowRect(ulPage)),
                    cGetName(ulPage).m_strText.strGetString(),
                    [this, cRename](const std::string& strText) { vSendEditedText(cRename, CXPString(strText)); });
}
