#pragma once

#include "panels/CBaseControlPanel.h"

#include <cstdint>

class CWuxDevice;

// The editor of one Wux device, owned by the device. It keeps the page it shows, the selected channel, the view
// of the input page and the sample rate it lays its controls out for; the device reads that state to answer its
// page and channel commands. Main thread only.
class CWuxControlPanel : public CBaseControlPanel
{
public:
    static constexpr uint32_t PAGE_OUTPUT_ROUTING = 0;
    static constexpr uint32_t PAGE_INPUT_PROC = 1;
    static constexpr uint32_t PAGE_OUTPUT_PROC = 2;
    static constexpr uint32_t PAGE_PRESETS = 3;
    static constexpr uint32_t PAGE_SYSTEM = 4;
    static constexpr uint32_t PAGE_MODULES = 5;
    static constexpr uint32_t VIEW_EQ = 6;
    static constexpr uint32_t VIEW_DEQ = 7;

    CWuxControlPanel(CWuxDevice* pcDevice, CCore* pcCore);

    // Makes the page current and lets the hosting view rebuild its meter rectangles.
    void vSetPage(uint32_t ulPage);
    void vSelectChannel(uint32_t ulChannel) { m_ulSelectedChannel = ulChannel; }
    void vSetInputPageView(uint32_t ulView) { m_ulInputPageView = ulView; }
    void vSetSampleRate(uint32_t ulSampleRate) { m_ulSampleRate = ulSampleRate; }

    uint32_t ulGetCurrentPage() const { return m_ulCurrentPage; }
    uint32_t ulGetSelectedChannel() const { return m_ulSelectedChannel; }
    uint32_t ulGetInputPageView() const { return m_ulInputPageView; }
    uint32_t ulGetSampleRate() const { return m_ulSampleRate; }

    // The device's name.
    CXPString strGetTitle() override;

private:
    CWuxDevice* m_pcDevice;
    uint32_t m_ulCurrentPage = PAGE_INPUT_PROC;
    uint32_t m_ulSelectedChannel = 0;
    uint32_t m_ulInputPageView = VIEW_EQ;
    uint32_t m_ulSampleRate = 96000;
};
