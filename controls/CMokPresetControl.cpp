/*
 * Shows a device's presets as a scrolling list and turns clicks into select, flag-toggle and
 * rename messages. The list keeps no copy of names or flags: cSlots builds a fresh accessor for
 * each use, and cGetFamily looks the device up again to choose the parameters. Layout, drawing and
 * hit testing share cCalcRowRect and cGetFlagBoxRect, so a flag box is clicked where it is drawn.
 * A rename runs from vBeginEdit, which notes the row, to vSetPresetName, which sends the text for
 * that noted row.
 */
#include "controls/CMokPresetControl.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CModuleLibrary.h"
#include "devices/CDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

CMokPresetControl::CMokPresetControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                                     uint32_t ulRows, uint32_t ulStyle)
    : CScrollableListControl(pcOwner, cRect, cBinding, ulStyle), m_ulNumRows(ulRows)
{
    // These assignments run after the base constructor and so replace whatever colours it has set.
    m_cTextColour = CXPColour{255, 255, 255, 255};
    m_cFrameColour = CXPColour{255, 255, 255, 255};
    m_cBackgroundColour = CXPColour{255, 0, 0, 0};
    m_cSelectedRowColour = CXPColour{255, 0x81, 0x1B, 0x50};
}

CMokPresetControl::CFamily CMokPresetControl::cGetFamily() const
{
    CCore* pcCore = pcGetCore();
    CDevice* pcDevice = pcCore != nullptr ? pcCore->pcFindDevice(static_cast<uint32_t>(m_cBinding.m_lTarget)) : nullptr;
    // A missing device gets the same empty family as an unknown one: no boxes, and a rename
    // parameter of 0, which vSetPresetName takes as no rename.
    if (pcDevice == nullptr)
        return CFamily{};
    switch (pcDevice->ulGetDeviceFamily())
    {
    case DEVICE_FAMILY_MOK:
    case DEVICE_FAMILY_JUX:
        return CFamily{true, 19, {0, 1, 2, 3}, 17};
    case DEVICE_FAMILY_TARSK:
        // The sub-indexes skip 1 here, so a box number is not a sub-index: the second box reads
        // and toggles sub-index 2 at parameter 17.
        return CFamily{true, 17, {0, 2, 3, 4}, 15};
    case DEVICE_FAMILY_WUX:
        // The Wux page heads four option columns and the device keeps and answers the options at parameter 20, so
        // its list shows and toggles them too; it takes a preset's new name at parameter 18.
        return CFamily{true, 20, {0, 1, 2, 3}, 18};
    default:
        return CFamily{};
    }
}

CXPString CMokPresetControl::strGetRowText(uint32_t ulRow)
{
    return cSlots().strGetName(ulRow);
}

bool CMokPresetControl::bIsPresetStored(uint32_t ulRow) const
{
    return cSlots().bIsStored(ulRow);
}

CXPRect CMokPresetControl::cGetRowRect(uint32_t ulRow)
{
    CXPRect cRow = cCalcRowRect(ulRow);
    if (cGetFamily().bHasBoxes)
        cRow.right -= ulScale(FLAG_COUNT * BOX_WIDTH);
    return cRow;
}

CXPRect CMokPresetControl::cGetFlagBoxRect(uint32_t ulRow, uint32_t ulBox)
{
    // The boxes are placed from the full row, since cGetRowRect has already cut their strip off.
    // With a right edge of 200 and a scale of 1, box 0 spans 144 to 158 and box 3 spans 186 to
    // 200. The cast keeps the box number minus FLAG_COUNT a signed subtraction, as the result is
    // negative for each of the four boxes.
    const CXPRect cRow = cCalcRowRect(ulRow);
    const int32_t lLeft = cGetFamily().bHasBoxes
                              ? cRow.right + ulScale(BOX_WIDTH) * (static_cast<int32_t>(ulBox) - FLAG_COUNT)
                              : cRow.left;
    return CXPRect{lLeft, cRow.top, lLeft + ulScale(BOX_WIDTH), cRow.bottom};
}

void CMokPresetControl::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (!m_bVisible)
        return;
    // The selection is taken from the device before the base draws, so one changed on the device
    // itself shows too.
    m_ulSelectedRow = cSlots().ulGetSelected();
    CScrollableListControl::vDraw(cContext, cDirty);
}

void CMokPresetControl::vDrawRow(CGraphicsContext& cContext, uint32_t ulRow)
{
    cContext.vSaveState();
    const CXPRect cRow = cCalcRowRect(ulRow);
    // The bar gets the full row, box strip included, whereas the name below is confined to
    // cGetRowRect.
    vDrawSelectionBar(cContext, ulRow, cRow);
    // The name has the room the row leaves it left of the recall-flag boxes.
    vDrawName(cContext, cGetRowRect(ulRow), "Oxygen", 12, strGetRowText(ulRow),
              TEXT_SINGLE_LINE | TEXT_MIDDLE | TEXT_LEFT, m_cTextColour);
    const CFamily cFamily = cGetFamily();
    if (cFamily.bHasBoxes)
    {
        cContext.vSetStrokeColour(m_cTextColour.cToOpaqueDrawColour());
        cContext.vSetFillColour(m_cTextColour.cToOpaqueDrawColour());
        cContext.vSetLineWidth(1.0);
        for (uint32_t ulBox = 0; ulBox < FLAG_COUNT; ++ulBox)
        {
            const CDrawRect cBox = cToDrawRect(cGetFlagBoxRect(ulRow, ulBox));
            cContext.vStrokeRect(cBox);
            if (cSlots().bIsFlagSet(cFamily.lFlagParameter, ulRow, cFamily.alFlagSubIndexes[ulBox]))
                vDrawTickedBox(cContext, CDrawRect{cBox.dX + 2, cBox.dY + 2, cBox.dWidth - 4, cBox.dHeight - 4},
                               m_cBackgroundColour.cToOpaqueDrawColour());
        }
    }
    cContext.vRestoreState();
}

// The point must already be known to lie in the control, because only row rectangles are tested
// here. A click on a flag box sends two messages, first the selection of its row and then the
// toggle; a click on the name sends the selection alone.
void CMokPresetControl::vPress(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects)
{
    const CFamily cFamily = cGetFamily();
    const CPresetSlots cPresets = cSlots();
    for (uint32_t ulRow = 0; ulRow < m_ulNumRows; ++ulRow)
    {
        if (!cCalcRowRect(ulRow).bContains(cPoint))
            continue;
        vSendValue(cPresets.cSelectMessage(ulRow), vecRects);
        for (uint32_t ulBox = 0; cFamily.bHasBoxes && ulBox < FLAG_COUNT; ++ulBox)
            if (cGetFlagBoxRect(ulRow, ulBox).bContains(cPoint))
            {
                vSendValue(cPresets.cToggleMessage(cFamily.lFlagParameter, ulRow, cFamily.alFlagSubIndexes[ulBox]),
                           vecRects);
                break;
            }
        return;
    }
}

void CMokPresetControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                    std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    // The base goes first, so that m_bThumbDragging is read below after it has handled the press;
    // a press that drags the scroll thumb selects no preset.
    CScrollableListControl::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    switch (lType)
    {
    case MOUSE_LEFT_DOWN:
        // The list base has taken the mouse capture.
        if (m_cRect.bContains(cPoint) && m_bVisible && !m_bThumbDragging)
        {
            vecRects.push_back(m_cRect);
            vPress(cPoint, vecRects);
        }
        break;
    case MOUSE_LEFT_UP:
        vecRects.push_back(m_cRect);
        break;
    case MOUSE_DOUBLE_CLICK:
    {
        if (!m_cRect.bContains(cPoint) || !m_bVisible)
            break;
        // Only the selected row can be renamed, and only if it holds a stored preset. The range
        // test comes first, so a selection outside the list never reaches the rectangle or the
        // stored test.
        const uint32_t ulSelected = cSlots().ulGetSelected();
        if (ulSelected < m_ulNumRows && CInPlaceEditor::cGrownFrame(cGetRowRect(ulSelected)).bContains(cPoint) &&
            bIsPresetStored(ulSelected))
            vBeginEdit();
        break;
    }
    default:
        break;
    }
}

void CMokPresetControl::vBeginEdit()
{
    const uint32_t ulSelected = cSlots().ulGetSelected();
    if (ulSelected >= m_ulNumRows || m_pcOwner == nullptr)
        return;
    // The row is kept because the selection may move while the editor is open; the committed name
    // still goes to the row that was opened.
    m_ulEditedRow = ulSelected;
    m_cNameEditor.vOpen(m_pcOwner->pcGetView(), CInPlaceEditor::cGrownFrame(cGetRowRect(ulSelected)),
                        strGetRowText(ulSelected).strGetString(),
                        [this](const std::string& strText) { vSetPresetName(CXPString(strText)); });
}

void CMokPresetControl::vSetPresetName(const CXPString& strName)
{
    const CFamily cFamily = cGetFamily();
    // For row 4 of the Tarsk family this addresses parameter 15, index 4, sub-index 0.
    if (cFamily.lRenameParameter != 0)
        vSendEditedText(cSlots().cAt(cFamily.lRenameParameter, m_ulEditedRow, 0), strName);
    else
        vPostRedrawRects({m_cRect});
}
