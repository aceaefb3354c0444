/*
 * Presents the core's links as rows and carries selecting and renaming back to the core. Row n
 * stands for link n: the count and the text are asked of the core on every call, and a missing
 * core gives an empty list. A chosen row is sent over SELECTED_LINK, and the rename finds its link
 * by reading the same binding back. A double click leads through vBeginEdit to the in-place
 * editor, whose callback hands the typed text to vEndEdit.
 */
#include "controls/CLinkListControl.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CLink.h"
#include "core/CoreMessages.h"
#include "core/CoreMethods.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"

namespace
{
const CControlBinding SELECTED_LINK(CControlBinding::TARGET_CORE, 0, 0, CORE_METHOD_SELECT_LINK, 0, 0);
} // namespace

CLinkListControl::CLinkListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                                   uint32_t ulStyle)
    : CRowSelectListControl(pcOwner, cRect, cBinding, ulStyle)
{
}

uint32_t CLinkListControl::ulGetRowCount()
{
    CCore* pcCore = pcGetCore();
    return pcCore != nullptr ? static_cast<uint32_t>(pcCore->cGetLinks().size()) : 0;
}

CXPString CLinkListControl::strGetRowText(uint32_t ulRow)
{
    CCore* pcCore = pcGetCore();
    return pcCore != nullptr ? pcCore->strGetLinkName(ulRow) : CXPString();
}

void CLinkListControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                   std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    // The base class goes first, so that a selection it makes on this event is sent before
    // vBeginEdit reads the selected link.
    CRowSelectListControl::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    if (lType == MOUSE_DOUBLE_CLICK && m_cRect.bContains(cPoint) && m_bVisible)
        vBeginEdit();
}

void CLinkListControl::vChooseRow(uint32_t ulRow, std::vector<CXPRect>& vecRects)
{
    CControlMessage cSelect(SELECTED_LINK);
    cSelect.m_lValueKind = VALUE_MULTIPLE;
    cSelect.m_lValue = static_cast<int32_t>(ulRow);
    vSendValue(cSelect, vecRects);
    m_ulSelectedRow = ulRow;
}

void CLinkListControl::vBeginEdit()
{
    CCore* pcCore = pcGetCore();
    if (pcCore == nullptr || m_pcOwner == nullptr)
        return;
    const auto ulLink = static_cast<uint32_t>(cGetValue(SELECTED_LINK).m_lValue);
    const CLink* pcLink = pcCore->pcGetLink(ulLink);
    if (pcLink == nullptr)
        return;
    // The link index doubles as the row index that places the field, which holds because rows and
    // links share one order.
    m_cNameEditor.vOpen(m_pcOwner->pcGetView(), CInPlaceEditor::cGrownFrame(cCalcRowRect(ulLink)),
                        pcLink->m_strName.strGetString(),
                        [this](const std::string& strText) { vEndEdit(CXPString(strText)); });
}

void CLinkListControl::vEndEdit(const CXPString& strName)
{
    CCore* pcCore = pcGetCore();
    if (pcCore == nullptr)
        return;
    // The link may have gone while the field was open; the index is checked again.
    if (CLink* pcLink = pcCore->pcGetLink(static_cast<uint32_t>(cGetValue(SELECTED_LINK).m_lValue)))
    {
        {
            // The inner block ends the lock right after the assignment, so that vSetDocumentDirty
            // runs without it.
            auto cLock = pcCore->cLockListsForChange();
            pcLink->m_strName = strName;
        }
        pcCore->vSetDocumentDirty();
    }
    pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}
