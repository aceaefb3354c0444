#pragma once

#include "controls/CInPlaceEditor.h"
#include "controls/CRowSelectListControl.h"

// The linking panel's list of the core's links, one row per link by its name. It keeps no rows: a press
// selects the link in the core, a double click renames the core's selected link in place.
class CLinkListControl : public CRowSelectListControl
{
public:
    CLinkListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                     uint32_t ulStyle);

    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    uint32_t ulGetRowCount() override;
    CXPString strGetRowText(uint32_t ulRow) override;

    // Opens the name editor over the core's selected link; nothing when there is no such link.
    void vBeginEdit();
    // The selected link takes the typed name when it still exists; the main view redraws in any case.
    void vEndEdit(const CXPString& strName);

protected:
    void vChooseRow(uint32_t ulRow, std::vector<CXPRect>& vecRects) override;

private:
    CInPlaceEditor m_cNameEditor;
};
