#pragma once

#include "controls/CSourceSelectListControl.h"
#include "controls/CVekCellListControl.h"
#include "devices/wallpanels/CVybItemData.h"

#include <string>
#include <vector>

// The states of a Vyb panel's Vek source select page: a press selects the state in the device, a double click
// renames it in place.
class CVekSourceSelectListControl : public CStateListControl<CVekSourceState>
{
public:
    using CStateListControl::CStateListControl;

    // To the device's rename of its selected state; a list bound to no device sends nothing the core acts on.
    void vEndEdit(const CXPString& strText) override;
};

// The sources of the Vek state the device has selected: per row the IPv4 address, the MAC address, the channel
// number and the source name, each typed in place. A typed source name is matched to the nearest of the names the
// box count offers.
class CVekChannelSourceDataListControl : public CVekCellListControl
{
public:
    CVekChannelSourceDataListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                                     uint32_t ulBoxCount, uint32_t ulStyle);

    void vDrawRow(CGraphicsContext& cContext, uint32_t ulRow) override { vDrawCells(cContext, ulRow); }
    // The sources of the device's selected state among the held states.
    uint32_t ulGetRowCount() override;
    CXPRect cGetCellRect(uint32_t ulRow, uint32_t ulColumn) override;
    void vEndEdit(const CXPString& strText) override;

    void vClear() { m_vecEntries.clear(); }
    void vAddEntry(const CVekSourceState& cEntry) { m_vecEntries.push_back(cEntry); }

    // The source name nearest the typed text, with the family its first letter names; empty when no name of the
    // box count's table shares a letter with it.
    std::string strMatchSourceName(const std::string& strTyped) const;
    // How many of the typed characters the name holds, each name character counted once, case aside.
    static uint32_t ulMatchScore(const std::string& strTyped, const std::string& strName);
    // The first of the names with the highest score; empty when that is 0.
    static std::string strBestMatch(const std::string& strTyped, const std::vector<std::string>& vecNames);

private:
    std::vector<CVekSourceState> m_vecEntries;
};
