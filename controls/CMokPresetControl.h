#pragma once

#include "controls/CInPlaceEditor.h"
#include "controls/CPresetSlots.h"
#include "controls/CScrollableListControl.h"

#include <array>

class CDevice;

// The presets page's list on the Mok, Jux, Tarsk and Wux panels: the device's preset names (the device's
// own text, unnumbered) in a scrolling list. Like the fixed preset lists it reads everything from the device
// through the core and sends every action there; the device's family decides whether the four recall-flag
// boxes show and which parameters they and the rename use.
class CMokPresetControl : public CScrollableListControl
{
public:
    static constexpr int32_t BOX_WIDTH = 14;
    static constexpr int32_t FLAG_COUNT = 4;

    CMokPresetControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                      uint32_t ulRows, uint32_t ulStyle);

    // Takes the device's selection, then draws as the list base does.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    void vDrawRow(CGraphicsContext& cContext, uint32_t ulRow) override;
    uint32_t ulGetRowCount() override { return m_ulNumRows; }
    CXPString strGetRowText(uint32_t ulRow) override;
    // The row less the box strip, for a family with boxes.
    CXPRect cGetRowRect(uint32_t ulRow) override;

    CXPRect cGetFlagBoxRect(uint32_t ulRow, uint32_t ulBox);
    bool bIsPresetStored(uint32_t ulRow) const;
    void vBeginEdit();
    // Nothing is sent for a device that is gone or of a family without a rename; the list redraws anyway.
    void vSetPresetName(const CXPString& strName);

    uint32_t m_ulNumRows;
    uint32_t m_ulEditedRow = 0;

private:
    // The family's recall flags and rename, by the device's family.
    struct CFamily
    {
        bool bHasBoxes = false;
        int32_t lFlagParameter = 0;
        std::array<int32_t, FLAG_COUNT> alFlagSubIndexes{};
        int32_t lRenameParameter = 0;
    };

    CFamily cGetFamily() const;
    CPresetSlots cSlots() const { return CPresetSlots(pcGetCore(), m_cBinding, m_ulNumRows); }
    void vPress(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects);

    CInPlaceEditor m_cNameEditor;
};
