#pragma once

#include "panels/CBaseControlPanel.h"

#include <cstdint>

class CRavDevice;

// The editor of one Rav device, owned by the device. It keeps which page it shows, which channel is selected
// and which view the main page shows; the device reads that state to answer its page, view and link buttons.
class CRavControlPanel : public CBaseControlPanel
{
public:
    static constexpr uint32_t PAGE_MAIN = 0;
    static constexpr uint32_t PAGE_EQ = 1;
    static constexpr uint32_t PAGE_DEQ = 2;
    static constexpr uint32_t PAGE_PRESETS = 3;
    static constexpr uint32_t PAGE_SYSTEM = 4;
    static constexpr uint32_t PAGE_MONITOR = 5;
    // Views of the main page, named by the device-level codes of the buttons that choose them.
    static constexpr uint32_t VIEW_ROUTING = 8;
    static constexpr uint32_t VIEW_LIMITERS = 9;

    CRavControlPanel(CRavDevice* pcDevice, CCore* pcCore);

    // Makes the page current and lets the hosting view rebuild its meter rectangles. Main thread only.
    void vSetPage(uint32_t ulPage);

    // The channel the EQ and DEQ pages show and the view of the main page (8, 9 or 29). Main thread only.
    void vSelectChannel(uint32_t ulChannel) { m_ulSelectedChannel = ulChannel; }
    void vSetMainPageView(uint32_t ulView) { m_ulMainPageView = ulView; }
    // Every EQ graph also draws the other channels' curves while set.
    void vSetShowGlobalEQ(bool bShow) { m_bShowGlobalEQ = bShow; }
    // The unit's sample rate: the dynamic-EQ page is offered only at 48000 Hz.
    void vSetSampleRate(uint32_t ulSampleRate) { m_ulSampleRate = ulSampleRate; }

    uint32_t ulGetCurrentPage() const { return m_ulCurrentPage; }
    bool bGetShowGlobalEQ() const { return m_bShowGlobalEQ; }
    uint32_t ulGetSampleRate() const { return m_ulSampleRate; }
    uint32_t ulGetSelectedChannel() const { return m_ulSelectedChannel; }
    uint32_t ulGetMainPageView() const { return m_ulMainPageView; }

    // The device's name.
    CXPString strGetTitle() override;

private:
    CRavDevice* m_pcDevice;
    uint32_t m_ulSelectedChannel = 0;
    uint32_t m_ulCurrentPage = PAGE_MAIN;
    uint32_t m_ulMainPageView = VIEW_ROUTING;
    bool m_bShowGlobalEQ = false;
    uint32_t m_ulSampleRate = 48000;
};
