#pragma once

#include "controls/CInPlaceEditor.h"
#include "controls/CListControl.h"
#include "controls/CPresetSlots.h"
#include "drawing/CXPColour.h"

#include <array>

// The presets page's list of a device's preset slots, a fixed block of numbered rows that does not scroll.
// It keeps no preset data: every name, the selected preset, the stored marks and the four recall flags of
// each row are read from the device through the core at every drawing, and every action goes to the core. A
// press selects a preset, a press on one of the four boxes at a row's right end toggles that recall flag, and
// a double click on the selected, stored preset's name renames it in place. The binding names the device's
// preset parameter; the flag and rename parameters are the family's.
class CPresetListControl : public CListControl
{
public:
    static constexpr int32_t ROW_HEIGHT = 14;
    static constexpr int32_t BOX_WIDTH = 14;
    static constexpr int32_t FLAG_COUNT = 4;

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;

    CXPRect cCalcRowRect(uint32_t ulRow) const;
    // Box k (0 to 3, left to right) of the row.
    CXPRect cGetFlagBoxRect(uint32_t ulRow, uint32_t ulBox) const;
    CXPString strGetPresetName(uint32_t ulRow) const;
    bool bIsPresetStored(uint32_t ulRow) const;
    // Opens the name editor over the selected preset; nothing when the device selects no row of the list.
    void vBeginEdit();
    // The edited preset takes the name; the list and what the change dirtied are redrawn.
    void vSetPresetName(const CXPString& strName);

    CXPColour m_cTextColour{255, 255, 255, 255};
    CXPColour m_cFrameColour{255, 255, 255, 255};
    CXPColour m_cBackgroundColour{255, 0, 0, 0};
    CXPColour m_cSelectedRowColour{255, 0x81, 0x1B, 0x50};
    uint32_t m_ulNumRows;
    uint32_t m_ulEditedRow = 0;

protected:
    // The family's recall-flag parameter and its four sub-indexes, and its rename parameter.
    struct CFamily
    {
        int32_t lFlagParameter;
        std::array<int32_t, FLAG_COUNT> alFlagSubIndexes;
        int32_t lRenameParameter;
        // A press on a line shared by two rows or boxes acts on both.
        bool bPressActsOnEveryHit;
    };

    CPresetListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                       uint32_t ulRows, uint32_t ulStyle, const CFamily& cFamily);

private:
    CPresetSlots cSlots() const { return CPresetSlots(pcGetCore(), m_cBinding, m_ulNumRows); }
    void vPress(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects);

    CFamily m_cFamily;
    CInPlaceEditor m_cNameEditor;
};
