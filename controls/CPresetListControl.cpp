/*
 * Draws and operates a fixed block of preset rows, asking the core afresh through a short-lived
 * CPresetSlots. cCalcRowRect and cGetFlagBoxRect supply the geometry for both drawing and hit
 * testing, so the two agree. A press sends the selection and then a toggle for a flag box that was
 * hit. A double click opens the editor on the selected row, and the finished text returns through
 * vSetPresetName to the row kept in m_ulEditedRow.
 */
#include "controls/CPresetListControl.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

CPresetListControl::CPresetListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                       const CControlBinding& cBinding, uint32_t ulRows, uint32_t ulStyle,
                                       const CFamily& cFamily)
    : CListControl(pcOwner, cRect, cBinding, ulStyle), m_ulNumRows(ulRows), m_cFamily(cFamily)
{
}

CXPString CPresetListControl::strGetPresetName(uint32_t ulRow) const
{
    return cSlots().strGetName(ulRow);
}

bool CPresetListControl::bIsPresetStored(uint32_t ulRow) const
{
    return cSlots().bIsStored(ulRow);
}

CXPRect CPresetListControl::cCalcRowRect(uint32_t ulRow) const
{
    // Worked in 64 bits, since a large row number times the row height can pass the 32-bit range.
    // Unscaled, with the list's top at 100, row 3 starts at 100 + 2 + 3 * 14 = 144 and ends at
    // 158.
    const int64_t llTop =
        static_cast<int64_t>(m_cRect.top) + ulScale(2) + static_cast<int64_t>(ulRow) * ulScale(ROW_HEIGHT);
    // A row beyond the 32-bit range is pinned to its limit; a plain cast could wrap it round to a
    // coordinate inside the list.
    const auto lClamp = [](int64_t llValue)
    { return static_cast<int32_t>(std::clamp<int64_t>(llValue, INT32_MIN, INT32_MAX)); };
    CXPRect cRow{m_cRect.left + ulScale(2) / 2, lClamp(llTop), m_cRect.right - ulScale(2) / 2,
                 lClamp(llTop + ulScale(ROW_HEIGHT))};
    cRow.vNormalise();
    return cRow;
}

CXPRect CPresetListControl::cGetFlagBoxRect(uint32_t ulRow, uint32_t ulBox) const
{
    const CXPRect cRow = cCalcRowRect(ulRow);
    // The boxes are counted back from the row's right end. Unscaled, with that end at 200, box 0
    // starts at 200 + 14 * (0 - 4) = 144 and box 3 at 186.
    const int32_t lLeft = cRow.right + ulScale(BOX_WIDTH) * (static_cast<int32_t>(ulBox) - FLAG_COUNT);
    return CXPRect{lLeft, cRow.top, lLeft + ulScale(BOX_WIDTH), cRow.bottom};
}

void CPresetListControl::vDraw(CGraphicsContext& cContext, const CXPRect&)
{
    if (!m_bVisible)
        return;
    cContext.vSaveState();
    vFillRoundedRect(cContext, m_cRect, 4, m_cBackgroundColour);
    vStrokeRoundedRect(cContext, m_cRect, 4, 2, m_cFrameColour);
    cContext.vSetLineWidth(2.0);
    // Read once for the whole drawing; a value at or above the row count matches no row, so no bar
    // appears.
    const uint32_t ulSelected = cSlots().ulGetSelected();
    for (uint32_t ulRow = 0; ulRow < m_ulNumRows; ++ulRow)
    {
        const CXPRect cRow = cCalcRowRect(ulRow);
        const double dHeight = static_cast<double>(cRow.bottom) - cRow.top;
        if (ulRow == ulSelected)
        {
            cContext.vSetFillColour(m_cSelectedRowColour.cToOpaqueDrawColour());
            cContext.vFillRect(cToDrawRect(cRow));
        }
        // The name has the room the row leaves it between its number and the recall-flag boxes.
        vDrawNumberedName(cContext, cRow, cGetFlagBoxRect(ulRow, 0).left, ulRow, strGetPresetName(ulRow),
                          m_cTextColour);
        // Set again in every row, because the selection bar has changed the fill colour on the
        // selected one.
        cContext.vSetStrokeColour(m_cTextColour.cToOpaqueDrawColour());
        cContext.vSetFillColour(m_cTextColour.cToOpaqueDrawColour());
        for (uint32_t ulBox = 0; ulBox < FLAG_COUNT; ++ulBox)
        {
            const double dLeft = cGetFlagBoxRect(ulRow, ulBox).left;
            cContext.vStrokeRect(CDrawRect{dLeft, static_cast<double>(cRow.top), double(ulScale(BOX_WIDTH)), dHeight});
            if (cSlots().bIsFlagSet(m_cFamily.lFlagParameter, ulRow, m_cFamily.alFlagSubIndexes[ulBox]))
                vDrawTickedBox(cContext, CDrawRect{dLeft + 2, cRow.top + 2.0, ulScale(BOX_WIDTH) - 4.0, dHeight - 4},
                               m_cBackgroundColour.cToOpaqueDrawColour());
        }
    }
    cContext.vRestoreState();
}

void CPresetListControl::vPress(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects)
{
    const CPresetSlots cPresets = cSlots();
    for (uint32_t ulRow = 0; ulRow < m_ulNumRows; ++ulRow)
    {
        if (!cCalcRowRect(ulRow).bContains(cPoint))
            continue;
        // The selection goes out first and for any hit in the row, so toggling a flag also selects
        // its preset.
        vSendValue(cPresets.cSelectMessage(ulRow), vecRects);
        for (uint32_t ulBox = 0; ulBox < FLAG_COUNT; ++ulBox)
        {
            if (!cGetFlagBoxRect(ulRow, ulBox).bContains(cPoint))
                continue;
            vSendValue(cPresets.cToggleMessage(m_cFamily.lFlagParameter, ulRow, m_cFamily.alFlagSubIndexes[ulBox]),
                       vecRects);
            // Neighbouring boxes share an edge: unscaled, with the row ending at 200, box 0 ends
            // at 158 where box 1 starts. Where bContains reports both, stopping here toggles just
            // the left one.
            if (!m_cFamily.bPressActsOnEveryHit)
                break;
        }
        if (!m_cFamily.bPressActsOnEveryHit)
            return;
    }
}

void CPresetListControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t, std::vector<CXPRect>& vecRects,
                                     int32_t)
{
    switch (lType)
    {
    case MOUSE_LEFT_DOWN:
        vTrackButton(lType, vecRects);
        if (m_cRect.bContains(cPoint) && m_bVisible && m_ulNumRows > 0)
            vPress(cPoint, vecRects);
        break;
    case MOUSE_LEFT_UP:
        vTrackButton(lType, vecRects);
        break;
    case MOUSE_DOUBLE_CLICK:
    {
        if (!m_cRect.bContains(cPoint) || !m_bVisible)
            break;
        // The device's selection is checked against the rows before it names one.
        const uint32_t ulSelected = cSlots().ulGetSelected();
        if (ulSelected >= m_ulNumRows)
            break;
        const CXPRect cRow = cCalcRowRect(ulSelected);
        // The name area is the row without its four flag boxes, grown by 1 on each side. Unscaled,
        // a row ending at 200 gives a right edge of 200 - 56 + 1 = 145, so a double click on the
        // boxes does not rename.
        const CXPRect cName{cRow.left - 1, cRow.top - 1, cRow.right - ulScale(FLAG_COUNT * BOX_WIDTH) + 1,
                            cRow.bottom + 1};
        if (cName.bContains(cPoint) && bIsPresetStored(ulSelected))
            vBeginEdit();
        break;
    }
    default:
        break;
    }
}

void CPresetListControl::vBeginEdit()
{
    const uint32_t ulSelected = cSlots().ulGetSelected();
    if (ulSelected >= m_ulNumRows || m_pcOwner == nullptr)
        return;
    // Kept because the device's selection may change while the editor is open; the text still goes
    // to the row it was opened on.
    m_ulEditedRow = ulSelected;
    m_cNameEditor.vOpen(m_pcOwner->pcGetView(), CInPlaceEditor::cGrownFrame(cCalcRowRect(ulSelected)),
                        strGetPresetName(ulSelected).strGetString(),
                        [this](const std::string& strText) { vSetPresetName(CXPString(strText)); });
}

void CPresetListControl::vSetPresetName(const CXPString& strName)
{
    // m_ulEditedRow stays 0 until the first edit, so a call without vBeginEdit before it names row
    // 0.
    vSendEditedText(cSlots().cAt(m_cFamily.lRenameParameter, m_ulEditedRow, 0), strName);
}
