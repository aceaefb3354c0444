#pragma once

#include "controls/CVekCellListControl.h"
#include "devices/wallpanels/CVybItemData.h"

#include <vector>

// The Vek targets of a Vyb panel's Vek gain change page: per row the IPv4 and the MAC address, either typed in
// place, and one box per channel that the gain change moves.
class CVekGainInfoListControl : public CVekCellListControl
{
public:
    CVekGainInfoListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                            uint32_t ulBoxCount, uint32_t ulStyle);

    void vDrawRow(CGraphicsContext& cContext, uint32_t ulRow) override;
    uint32_t ulGetRowCount() override { return static_cast<uint32_t>(m_vecEntries.size()); }
    CXPRect cGetCellRect(uint32_t ulRow, uint32_t ulColumn) override;
    // Channel box k of a row: 14 wide, the last ending at the row's right edge.
    CXPRect cGetBoxRect(uint32_t ulRow, uint32_t ulBox);
    void vEndEdit(const CXPString& strText) override;

    void vClear() { m_vecEntries.clear(); }
    void vAddEntry(const CVekGainTarget& cEntry) { m_vecEntries.push_back(cEntry); }

private:
    bool bPressBoxes(uint32_t ulRow, const CXPPoint& cPoint, std::vector<CXPRect>& vecRects) override;
    CControlMessage cGetChannel(uint32_t ulRow, uint32_t ulBox) const;

    std::vector<CVekGainTarget> m_vecEntries;
};
