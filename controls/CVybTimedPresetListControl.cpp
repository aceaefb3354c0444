/*
 * Shows numbered presets with an on/off box each, taking the row count, names, switches and
 * selection from the device through cDeviceWord. Drawing refreshes the selected row first, so the
 * rows are painted against the device's current choice. A press sends the selection and, on the
 * box, a switch change as well; a double click opens the editor, whose finished text is sent as a
 * rename.
 */
#include "controls/CVybTimedPresetListControl.h"

#include "core/CControlMessage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

namespace
{
// Names are read through PARAMETER_NAME but written through PARAMETER_SET_NAME, so the two must
// not be merged.
constexpr int32_t PARAMETER_SET_NAME = 83;
constexpr int32_t PARAMETER_ENABLED = 84;
constexpr int32_t PARAMETER_NAME = 85;
constexpr int32_t PARAMETER_COUNT = 86;
constexpr int32_t ENABLED_BOX_WIDTH = 15;
} // namespace

CVybTimedPresetListControl::CVybTimedPresetListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                                       const CControlBinding& cBinding, uint32_t ulStyle)
    : CScrollableListControl(pcOwner, cRect, cBinding, ulStyle)
{
    vUseLightOnDarkColours();
}

// Addresses one value of the bound device by parameter and index. Passing the binding's own
// m_lParameter with index 0 reaches the selected row, which is how drawing, pressing and renaming
// find it.
CControlBinding CVybTimedPresetListControl::cDeviceWord(int32_t lParameter, uint32_t ulIndex) const
{
    return CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject, lParameter,
                           static_cast<int32_t>(ulIndex), 0);
}

uint32_t CVybTimedPresetListControl::ulGetRowCount()
{
    return static_cast<uint32_t>(cGetValue(cDeviceWord(PARAMETER_COUNT, 0)).m_lValue);
}

CXPString CVybTimedPresetListControl::strGetName(uint32_t ulRow) const
{
    return cGetValue(cDeviceWord(PARAMETER_NAME, ulRow)).m_strText;
}

CXPString CVybTimedPresetListControl::strGetRowText(uint32_t ulRow)
{
    return CXPString(strNumberedRow(ulRow, strGetName(ulRow).strGetString()));
}

CXPRect CVybTimedPresetListControl::cGetRowRect(uint32_t ulRow)
{
    CXPRect cRow = cCalcRowRect(ulRow);
    // The strip cut off here is the one cGetCheckBoxRect uses, so both must subtract the same
    // scaled width.
    cRow.right -= ulScale(ENABLED_BOX_WIDTH);
    return cRow;
}

CXPRect CVybTimedPresetListControl::cGetCheckBoxRect(uint32_t ulRow)
{
    const CXPRect cRow = cCalcRowRect(ulRow);
    // Ending one short of the row makes the box 14 wide when 15 is left unscaled: in a row ending
    // at 300 it runs from 285 to 299.
    return CXPRect{cRow.right - ulScale(ENABLED_BOX_WIDTH), cRow.top, cRow.right - 1, cRow.bottom};
}

void CVybTimedPresetListControl::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (!bIsVisible())
        return;
    // vDrawRow compares each row with m_ulSelectedRow, so this must be read before the base class
    // draws.
    m_ulSelectedRow = static_cast<uint32_t>(cGetValue(cDeviceWord(m_cBinding.m_lParameter, 0)).m_lValue);
    CScrollableListControl::vDraw(cContext, cDirty);
}

void CVybTimedPresetListControl::vDrawRow(CGraphicsContext& cContext, uint32_t ulRow)
{
    const CXPRect cRow = cCalcRowRect(ulRow);
    vDrawSelectionBar(cContext, ulRow, cRow);
    const int32_t lEnabled = cGetValue(cDeviceWord(PARAMETER_ENABLED, ulRow)).m_lValue;
    // A switched-off preset is dimmed, but not on the selection bar, where grey does not read; its empty box still
    // says it is off.
    const CXPColour cRowColour = lEnabled != 0 || ulRow == m_ulSelectedRow ? m_cTextColour : m_cTextColour.cHalved();
    vDrawNumberedName(cContext, cRow, cGetRowRect(ulRow).right, ulRow, strGetName(ulRow), cRowColour);
    const CXPRect cBox = cGetCheckBoxRect(ulRow);
    const double dWidth = static_cast<double>(cBox.right) - cBox.left;
    const double dHeight = static_cast<double>(cBox.bottom) - cBox.top;
    cContext.vSetLineWidth(1.0);
    cContext.vSetStrokeColour(cRowColour.cToOpaqueDrawColour());
    cContext.vStrokeRect(CDrawRect{static_cast<double>(cBox.left), static_cast<double>(cBox.top), dWidth, dHeight});
    if (lEnabled == 1)
    {
        cContext.vSetFillColour(m_cTextColour.cToOpaqueDrawColour());
        // The ticked area is inset by 2 on each side, which leaves a gap inside the outline: a box
        // 14 wide gets a tick area 10 wide.
        vDrawTickedBox(cContext, CDrawRect{cBox.left + 2.0, cBox.top + 2.0, dWidth - 4.0, dHeight - 4.0},
                       m_cBackgroundColour.cToOpaqueDrawColour());
    }
}

void CVybTimedPresetListControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                             std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    // The base class goes first, so m_bThumbDragging below already reflects this event and a press
    // that drags the scroll thumb selects nothing.
    CScrollableListControl::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    const bool bInside = m_cRect.bContains(cPoint) && m_bVisible;
    if (lType == MOUSE_LEFT_DOWN && bInside && !m_bThumbDragging)
    {
        vecRects.push_back(m_cRect);
        const uint32_t ulRows = ulGetRowCount();
        for (uint32_t ulRow = 0; ulRow < ulRows; ++ulRow)
        {
            // The full row is tested, box included, so pressing a box also selects its row.
            if (!cCalcRowRect(ulRow).bContains(cPoint))
                continue;
            CControlMessage cSelect(cDeviceWord(m_cBinding.m_lParameter, 0));
            cSelect.m_lValueKind = VALUE_MULTIPLE;
            cSelect.m_lValue = static_cast<int32_t>(ulRow);
            // The selection is sent before any switch change, and m_ulSelectedRow is set at once
            // without waiting for the next draw to read it back.
            vSendValue(cSelect, vecRects);
            m_ulSelectedRow = ulRow;
            if (cGetCheckBoxRect(ulRow).bContains(cPoint))
            {
                CControlMessage cSwitch(cDeviceWord(PARAMETER_ENABLED, ulRow));
                cSwitch.m_lValueKind = VALUE_FLAG;
                // The switch is read afresh from the device, and any value other than 0 is turned
                // to 0.
                cSwitch.m_lValue = cGetValue(cDeviceWord(PARAMETER_ENABLED, ulRow)).m_lValue == 0 ? 1 : 0;
                vSendValue(cSwitch, vecRects);
            }
            break;
        }
    }
    else if (lType == MOUSE_LEFT_UP)
        vecRects.push_back(m_cRect);
    else if (lType == MOUSE_DOUBLE_CLICK && bInside)
    {
        const auto ulSelected = static_cast<uint32_t>(cGetValue(cDeviceWord(m_cBinding.m_lParameter, 0)).m_lValue);
        // The bounds check stops a selection beyond the current rows from being edited. The frame
        // tested is the one vBeginEdit gives the editor, so the double click must fall where the
        // editor will appear.
        if (ulSelected < ulGetRowCount() && CInPlaceEditor::cGrownFrame(cGetRowRect(ulSelected)).bContains(cPoint))
            vBeginEdit();
    }
}

void CVybTimedPresetListControl::vBeginEdit()
{
    if (m_pcOwner == nullptr)
        return;
    const auto ulRow = static_cast<uint32_t>(cGetValue(cDeviceWord(m_cBinding.m_lParameter, 0)).m_lValue);
    // The binding is fixed when the editor opens and captured by value, so the text goes to the
    // row being edited even if the device's selection moves meanwhile.
    const CControlBinding cRename = cDeviceWord(PARAMETER_SET_NAME, ulRow);
    m_cEditor.vOpen(m_pcOwner->pcGetView(), CInPlaceEditor::cGrownFrame(cGetRowRect(ulRow)),
                    strGetName(ulRow).strGetString(),
                    [this, cRename](const std::string& strText) { vSendEditedText(cRename, CXPString(strText)); });
}
