#pragma once

#include "controls/CInPlaceEditor.h"
#include "controls/CScrollableListControl.h"

// The timed preset recalls of a Vyb wall panel, one numbered row each with a box at the right end that switches
// the timed preset on or off. It keeps nothing: rows, selection and boxes are read from the device, a press
// selects the row on the device (and works the box under it), a double click renames the selected one.
class CVybTimedPresetListControl : public CScrollableListControl
{
public:
    CVybTimedPresetListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                               uint32_t ulStyle);

    // The selected row follows the device.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    // A switched-off timed preset is drawn dimmed with an empty box.
    void vDrawRow(CGraphicsContext& cContext, uint32_t ulRow) override;
    uint32_t ulGetRowCount() override;
    // "%d. " and the name.
    CXPString strGetRowText(uint32_t ulRow) override;
    // The row less its box.
    CXPRect cGetRowRect(uint32_t ulRow) override;

    // The 14 x 14 box at the row's right end.
    CXPRect cGetCheckBoxRect(uint32_t ulRow);

private:
    CControlBinding cDeviceWord(int32_t lParameter, uint32_t ulIndex) const;
    CXPString strGetName(uint32_t ulRow) const;
    void vBeginEdit();

    CInPlaceEditor m_cEditor;
};
