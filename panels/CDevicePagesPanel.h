#pragma once

#include "panels/CBaseControlPanel.h"

#include <cstdint>

class CDevice;

// The editor of one processor, owned by its device, shown one page at a time. It keeps which page it shows, the
// selected channel and the sample rate its frequency ranges follow; the device sets them.
class CDevicePagesPanel : public CBaseControlPanel
{
public:
    CDevicePagesPanel(CDevice* pcDevice, CCore* pcCore, uint32_t ulFirstPage);

    // Makes the page current and lets the hosting view rebuild its meter rectangles. Main thread only.
    void vSetPage(uint32_t ulPage);
    uint32_t ulGetCurrentPage() const { return m_ulCurrentPage; }
    uint32_t ulGetSelectedChannel() const { return m_ulSelectedChannel; }
    void vSelectChannel(uint32_t ulChannel) { m_ulSelectedChannel = ulChannel; }
    void vSetSampleRate(uint32_t ulSampleRate) { m_ulSampleRate = ulSampleRate; }
    uint32_t ulGetSampleRate() const { return m_ulSampleRate; }

    // The device's name.
    CXPString strGetTitle() override;

private:
    CDevice* m_pcDevice;
    uint32_t m_ulCurrentPage;
    uint32_t m_ulSelectedChannel = 0;
    uint32_t m_ulSampleRate = 0;
};
