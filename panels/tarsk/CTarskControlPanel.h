#pragma once

#include "panels/CDevicePagesPanel.h"

#include <cstdint>

class CTarskDevice;

// The editor of one Tarsk device, owned by the device. Besides what every paged editor keeps, it keeps whether it
// draws the global EQ curve and whether the module-library view shows; the device sets them.
class CTarskControlPanel : public CDevicePagesPanel
{
public:
    static constexpr uint32_t PAGE_MAIN = 0;
    static constexpr uint32_t PAGE_OUTPUTS_9_TO_16 = 1;
    static constexpr uint32_t PAGE_EQ = 2;
    static constexpr uint32_t PAGE_MATRIX = 3;
    static constexpr uint32_t PAGE_PRESETS = 4;
    static constexpr uint32_t PAGE_SYSTEM = 5;
    // The reduced page a locked unit of the master model shows instead of asking for its PIN.
    static constexpr uint32_t PAGE_LOCKED = 35;

    CTarskControlPanel(CTarskDevice* pcDevice, CCore* pcCore);

    void vSetShowGlobalEQ(bool bShow) { m_bShowGlobalEQ = bShow; }
    bool bIsShowingGlobalEQ() const { return m_bShowGlobalEQ; }
    // The module-library view shows over the page.
    void vSetLibraryViewShown(bool bShown) { m_bLibraryViewShown = bShown; }
    bool bIsLibraryViewShown() const { return m_bLibraryViewShown; }

private:
    bool m_bShowGlobalEQ = false;
    bool m_bLibraryViewShown = false;
};
