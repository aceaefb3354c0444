#pragma once

#include "controls/CScrollableListControl.h"
#include "core/CXPString.h"

#include <vector>

// A list of wall-panel target records that its editor fills, one numbered row per record with the text the
// core builds from the live device. A press selects the row under it (the lower of two on their shared line);
// the editor reads the selected record back. The binding only names the list.
template <typename TTarget> class CTargetListControl : public CScrollableListControl
{
public:
    CTargetListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                       uint32_t ulStyle);

    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    uint32_t ulGetRowCount() override { return static_cast<uint32_t>(m_vecTargets.size()); }
    // "%d. " and the target's description; empty past the records.
    CXPString strGetRowText(uint32_t ulRow) override;

    void vClear() { m_vecTargets.clear(); }
    // The record of the selected row; a default record when the selection holds none.
    TTarget cGetSelectedTarget() const
    {
        return m_ulSelectedRow < m_vecTargets.size() ? m_vecTargets[m_ulSelectedRow] : TTarget();
    }

    std::vector<TTarget> m_vecTargets;

protected:
    // A press on a selected row: true stops the walk over the rows.
    virtual bool bPressRow(uint32_t, const CXPPoint&, std::vector<CXPRect>&) { return false; }

    // From a press inside the list to its release.
    bool m_bPressed = false;
};
