#pragma once

#include "controls/CInPlaceEditor.h"
#include "controls/CListControl.h"
#include "drawing/CXPColour.h"

// The snapshot panel's list: the core's snapshot names, one 14-pixel row each, the core's selected snapshot
// highlighted. It keeps no rows of its own, does not scroll and does not clip: rows past its bottom are drawn
// but cannot be clicked. A press selects the row under it; a double click renames the selected snapshot in
// place.
class CSnapshotListControl : public CListControl
{
public:
    CSnapshotListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                         uint32_t ulStyle);

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;

    CXPRect cGetRowRect(uint32_t ulRow) const;
    // The selected snapshot takes the name; the main view redraws.
    void vRenameSelectedSnapshot(const CXPString& strName);
    // Opens the name editor over the selected snapshot's row.
    void vBeginEdit();

    CXPColour m_cTextColour{255, 255, 255, 255};
    CXPColour m_cBorderColour{255, 255, 255, 255};
    CXPColour m_cBackgroundColour{255, 0, 0, 0};
    CXPColour m_cSelectedRowColour{0xFF, 0x81, 0x1B, 0x50};

private:
    int32_t lGetSelectedSnapshot() const;

    CInPlaceEditor m_cNameEditor;
};
