#pragma once

#include "panels/CBaseControlPanel.h"

#include <cstdint>

class CDevice;
class CMokPresetControl;

// The editor of one processor, owned by its device, shown one page at a time. It keeps which page it shows, the
// selected channel and the sample rate its frequency ranges follow; the device sets them. Its presets page holds the
// device's preset list.
class CDevicePagesPanel : public CBaseControlPanel
{
public:
    // The page that shows the preset list, the device code that names the presets and their selection, and how many
    // presets the device holds.
    struct CPresetList
    {
        uint32_t ulPage;
        int32_t lCode;
        uint32_t ulPresets;
    };

    CDevicePagesPanel(CDevice* pcDevice, CCore* pcCore, uint32_t ulFirstPage, const CPresetList& cPresets);

    // Makes the page current, shows the preset list on the presets page only, and lets the hosting view rebuild its
    // meter rectangles. Main thread only.
    void vSetPage(uint32_t ulPage);
    uint32_t ulGetCurrentPage() const { return m_ulCurrentPage; }
    uint32_t ulGetSelectedChannel() const { return m_ulSelectedChannel; }
    void vSelectChannel(uint32_t ulChannel) { m_ulSelectedChannel = ulChannel; }
    void vSetSampleRate(uint32_t ulSampleRate) { m_ulSampleRate = ulSampleRate; }
    uint32_t ulGetSampleRate() const { return m_ulSampleRate; }

    // Opens the in-place name editor over the selected preset's row while the presets page shows; nothing on other
    // pages. Main thread only.
    void vBeginPresetRename();

    // The device's name.
    CXPString strGetTitle() override;

    // The presets' names (and recall flags where the family has them); their selection, renames and flags go to the
    // device.
    CMokPresetControl* m_pcPresetList;
    CMokPresetControl* pcGetPresetList() const { return m_pcPresetList; }

private:
    CDevice* m_pcDevice;
    uint32_t m_ulPresetsPage;
    uint32_t m_ulCurrentPage;
    uint32_t m_ulSelectedChannel = 0;
    uint32_t m_ulSampleRate = 0;
};
