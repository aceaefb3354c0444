#pragma once

#include "controls/CInPlaceEditor.h"
#include "controls/CScrollableListControl.h"
#include "devices/wallpanels/WallPanelTargets.h"

#include <vector>

// The numbered states of a source-select item, which its editor puts in. A press selects a state and reports the
// row to the bound target; a double click renames the state under it in place.
template <typename TState> class CStateListControl : public CScrollableListControl
{
public:
    CStateListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                      uint32_t ulStyle);

    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    uint32_t ulGetRowCount() override { return static_cast<uint32_t>(m_vecEntries.size()); }
    // "%d. " and the state's name; empty past the entries.
    CXPString strGetRowText(uint32_t ulRow) override;

    void vClear() { m_vecEntries.clear(); }
    void vAddEntry(const TState& cEntry) { m_vecEntries.push_back(cEntry); }
    // The selected state's name; empty when the selection holds none.
    CXPString strGetEditText() const;
    // The edited row's new name, to the bound target.
    virtual void vEndEdit(const CXPString& strText) = 0;

    uint32_t m_ulEditedRow = 0;

private:
    std::vector<TState> m_vecEntries;
    CInPlaceEditor m_cEditor;
};

class CSourceSelectListControl : public CStateListControl<CSourceListEntry>
{
public:
    using CStateListControl::CStateListControl;

    // To the core's state rename when the list is bound to the core, else to the wall panel's rename of its
    // selected state.
    void vEndEdit(const CXPString& strText) override;
};
