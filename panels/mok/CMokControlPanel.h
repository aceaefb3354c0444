#pragma once

#include "panels/CBaseControlPanel.h"

#include <cstdint>

class CMokDevice;

// The editor of one Mok device, owned by the device. It keeps which page it shows, the selected channel and the
// sample rate its frequency ranges follow; the device sets them.
class CMokControlPanel : public CBaseControlPanel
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

    // Makes the page current and lets the hosting view rebuild its meter rectangles. Main thread only.
    void vSetPage(uint32_t ulPage);
    uint32_t ulGetCurrentPage() const { return m_ulCurrentPage; }
    void vSelectChannel(uint32_t ulChannel) { m_ulSelectedChannel = ulChannel; }
    uint32_t ulGetSelectedChannel() const { return m_ulSelectedChannel; }
    void vSetMainPageView(uint32_t ulView) { m_ulMainPageView = ulView; }
    uint32_t ulGetMainPageView() const { return m_ulMainPageView; }
    void vSetSampleRate(uint32_t ulSampleRate) { m_ulSampleRate = ulSampleRate; }
    uint32_t ulGetSampleRate() const { return m_ulSampleRate; }

    // The device's name.
    CXPString strGetTitle() override;

private:
    CMokDevice* m_pcDevice;
    uint32_t m_ulCurrentPage = PAGE_MAIN;
    uint32_t m_ulSelectedChannel = 0;
    uint32_t m_ulMainPageView = VIEW_ROUTING;
    uint32_t m_ulSampleRate = 0;
};
