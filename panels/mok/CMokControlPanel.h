#pragma once

#include "panels/CDevicePagesPanel.h"

#include <cstdint>

class CMokDevice;

// The editor of one Mok device, owned by the device. Besides what every paged editor keeps, it keeps the main page's
// view; the device sets it.
class CMokControlPanel : public CDevicePagesPanel
{
public:
    static constexpr uint32_t PAGE_MAIN = 0;
    static constexpr uint32_t PAGE_EQ = 1;
    static constexpr uint32_t PAGE_DEQ = 2;
    static constexpr uint32_t PAGE_GEQ = 3;
    static constexpr uint32_t PAGE_PRESETS = 4;
    static constexpr uint32_t PAGE_SYSTEM = 5;
    static constexpr uint32_t PAGE_MONITOR = 6;
    // The views of the main page.
    static constexpr uint32_t VIEW_ROUTING = 9;
    static constexpr uint32_t VIEW_LIMITERS = 10;

    CMokControlPanel(CMokDevice* pcDevice, CCore* pcCore);

    void vSetMainPageView(uint32_t ulView) { m_ulMainPageView = ulView; }
    uint32_t ulGetMainPageView() const { return m_ulMainPageView; }
    // The module library view in place of the main page's channels.
    void vSetLibraryViewShown(bool bShown) { m_bLibraryViewShown = bShown; }
    bool bIsLibraryViewShown() const { return m_bLibraryViewShown; }

private:
    uint32_t m_ulMainPageView = VIEW_ROUTING;
    bool m_bLibraryViewShown = false;
};
