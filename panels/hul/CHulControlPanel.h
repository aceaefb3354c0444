#pragma once

#include "panels/CBaseControlPanel.h"

#include <cstdint>

class CHulDevice;

// The editor of one Hul device, owned by the device. It keeps which page it shows, which channel is selected
// and the sample rate it lays its controls out for; the device reads that state to answer its page and channel
// buttons. Main thread only.
class CHulControlPanel : public CBaseControlPanel
{
public:
    static constexpr uint32_t PAGE_MIXER = 0;
    static constexpr uint32_t PAGE_EQ = 1;
    static constexpr uint32_t PAGE_DEQ = 2;

    CHulControlPanel(CHulDevice* pcDevice, CCore* pcCore);

    // Makes the page current and lets the hosting view rebuild its meter rectangles.
    void vSetPage(uint32_t ulPage);
    void vSelectChannel(uint32_t ulChannel) { m_ulSelectedChannel = ulChannel; }
    void vSetSampleRate(uint32_t ulSampleRate) { m_ulSampleRate = ulSampleRate; }

    uint32_t ulGetCurrentPage() const { return m_ulCurrentPage; }
    uint32_t ulGetSelectedChannel() const { return m_ulSelectedChannel; }
    uint32_t ulGetSampleRate() const { return m_ulSampleRate; }

    // The device's name.
    CXPString strGetTitle() override;

private:
    CHulDevice* m_pcDevice;
    uint32_t m_ulCurrentPage = PAGE_MIXER;
    uint32_t m_ulSelectedChannel = 0;
    uint32_t m_ulSampleRate = 96000;
};
