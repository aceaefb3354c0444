#pragma once

#include "panels/CBaseControlPanel.h"

#include <cstdint>

// The main window's sidebar of racks and devices.
class CSidebarView : public CBaseControlPanel
{
public:
    explicit CSidebarView(CCore* pcCore) : CBaseControlPanel(pcCore) {}

    CXPString strGetTitle() override { return "Sidebar View"; }

    // Selects the last device of the core's list, after a device was added.
    void vSelectLastDevice();
    // Keeps the selection within the core's list, after a device left it.
    void vValidateSelection();
    // The selected device's index in the core's list, clamped to the device count minus one.
    uint32_t ulGetSelectedDeviceIndex() const;

private:
    uint32_t m_ulSelectedDevice = 0;
};
