#pragma once

#include "controls/CRowSelectListControl.h"

#include <vector>

class CDevice;

// A list of devices that its owner puts in, by name. The selection stays in the list.
class CDeviceListControl : public CRowSelectListControl
{
public:
    CDeviceListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                       uint32_t ulStyle);

    uint32_t ulGetRowCount() override { return static_cast<uint32_t>(m_vecDevices.size()); }
    CXPString strGetRowText(uint32_t ulRow) override;

    // The devices are not the list's: clearing leaves them alone, and the selected index too.
    void vClear() { m_vecDevices.clear(); }
    void vAddDevice(CDevice* pcDevice) { m_vecDevices.push_back(pcDevice); }
    // Null when the selected index is not below the row count.
    CDevice* pcGetSelectedDevice() const;

private:
    std::vector<CDevice*> m_vecDevices;
};
