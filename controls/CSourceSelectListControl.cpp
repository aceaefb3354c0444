/*
 * Shows a list of named states, reports a pressed row to the bound target and lets a double click
 * rename a row. The template holds the entries, the hit testing and the in-place editor, while the
 * derived class decides in vEndEdit where a new name is sent. Selection and editing keep separate
 * row numbers, so the name still goes to the row that was double-clicked if the selection moves
 * while the editor is open.
 */
#include "controls/CSourceSelectListControl.h"

#include "core/CControlMessage.h"
#include "core/CoreMethods.h"
#include "devices/wallpanels/CVybItemData.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"

namespace
{
// The wall panel's rename of the state it last selected.
constexpr int32_t PARAMETER_STATE_NAME = 48;
} // namespace

template <typename TState>
CStateListControl<TState>::CStateListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                             const CControlBinding& cBinding, uint32_t ulStyle)
    : CScrollableListControl(pcOwner, cRect, cBinding, ulStyle)
{
    vUseLightOnDarkColours();
}

template <typename TState> CXPString CStateListControl<TState>::strGetRowText(uint32_t ulRow)
{
    if (ulRow >= m_vecEntries.size())
        return CXPString();
    return CXPString(strNumberedRow(ulRow, m_vecEntries[ulRow].m_strName));
}

// Follows the selected row, not the edited one, and gives the bare name without the number that
// strGetRowText puts before it.
template <typename TState> CXPString CStateListControl<TState>::strGetEditText() const
{
    return m_ulSelectedRow < m_vecEntries.size() ? CXPString(m_vecEntries[m_ulSelectedRow].m_strName) : CXPString();
}

template <typename TState>
void CStateListControl<TState>::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                            std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    // The base class goes first because the drag flag tested below must already reflect this
    // press; a press on the scroll thumb then selects no row.
    CScrollableListControl::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    const bool bInside = m_cRect.bContains(cPoint) && m_bVisible;
    // Stops at the first row that holds the point, so the upper row wins on a line shared by two.
    // The row count itself is the answer when no row is hit, which both callers test before they
    // index the entries.
    const auto fnRowAt = [&]
    {
        uint32_t ulRow = 0;
        while (ulRow < ulGetRowCount() && !cCalcRowRect(ulRow).bContains(cPoint))
            ++ulRow;
        return ulRow;
    };
    if (lType == MOUSE_LEFT_DOWN && bInside && !m_bThumbDragging)
    {
        vecRects.push_back(m_cRect);
        const uint32_t ulRow = fnRowAt();
        if (ulRow == ulGetRowCount())
            return;
        m_ulSelectedRow = ulRow;
        vecRects.push_back(m_cRect);
        // The message keeps the binding's first four words and sets the last two to 0; the row
        // travels as the value.
        CControlMessage cSelect(CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject,
                                                m_cBinding.m_lParameter, 0, 0));
        cSelect.m_lValueKind = VALUE_MULTIPLE;
        cSelect.m_lValue = static_cast<int32_t>(ulRow);
        vSendValue(cSelect, vecRects);
    }
    else if (lType == MOUSE_LEFT_UP)
        vecRects.push_back(m_cRect);
    else if (lType == MOUSE_DOUBLE_CLICK && bInside)
    {
        const uint32_t ulRow = fnRowAt();
        if (ulRow == ulGetRowCount() || m_pcOwner == nullptr)
            return;
        // Stored before the editor opens, since vEndEdit reads it when the text comes back.
        m_ulEditedRow = ulRow;
        m_cEditor.vOpen(m_pcOwner->pcGetView(), CInPlaceEditor::cGrownFrame(cCalcRowRect(ulRow)),
                        m_vecEntries[ulRow].m_strName,
                        [this](const std::string& strText) { vEndEdit(CXPString(strText)); });
        vecRects.push_back(m_cRect);
    }
}

// The member bodies are in this source file, so a list of another state type needs its own line
// here or it will not link.
template class CStateListControl<CSourceListEntry>;
template class CStateListControl<CVekSourceState>;

void CSourceSelectListControl::vEndEdit(const CXPString& strText)
{
    // Both routes put the edited row in the fifth binding word. Row 2 of a core list goes out as
    // the core's state-name method with 2 there.
    const bool bCore = m_cBinding.m_lTarget == CControlBinding::TARGET_CORE;
    vSendEditedText(bCore ? CControlBinding(CControlBinding::TARGET_CORE, 0, 0, CORE_METHOD_SET_STATE_NAME,
                                            static_cast<int32_t>(m_ulEditedRow), 0)
                          : CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject,
                                            PARAMETER_STATE_NAME, static_cast<int32_t>(m_ulEditedRow), 0),
                    strText);
}
