#pragma once

#include "panels/CDevicePagesPanel.h"

#include <cstdint>

class CJuxDevice;

// The editor of one Jux device, owned by the device.
class CJuxControlPanel : public CDevicePagesPanel
{
public:
    static constexpr uint32_t PAGE_INPUTS = 0;
    static constexpr uint32_t PAGE_OUTPUTS = 1;
    static constexpr uint32_t PAGE_EQ = 2;
    static constexpr uint32_t PAGE_DEQ = 3;
    static constexpr uint32_t PAGE_MATRIX = 4;
    static constexpr uint32_t PAGE_NETWORK_IN = 5;
    static constexpr uint32_t PAGE_PRESETS = 6;
    static constexpr uint32_t PAGE_SYSTEM = 7;
    static constexpr uint32_t PAGE_MONITOR = 8;
    static constexpr uint32_t PAGE_MIXER = 37;
    static constexpr uint32_t PAGE_NETWORK_OUT = 39;

    CJuxControlPanel(CJuxDevice* pcDevice, CCore* pcCore);

    // The module-library view shows over the page.
    void vSetLibraryViewShown(bool bShown) { m_bLibraryViewShown = bShown; }
    bool bIsLibraryViewShown() const { return m_bLibraryViewShown; }

private:
    bool m_bLibraryViewShown = false;
};
