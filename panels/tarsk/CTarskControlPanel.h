#pragma once

#include "panels/CBaseControlPanel.h"

#include <cstdint>

class CMokPresetControl;
class CTarskDevice;

// The editor of one Tarsk device, owned by the device. It keeps which page it shows, the sample rate its
// frequency ranges follow and whether it draws the global EQ curve; the device sets them. Of the pages' controls it
// holds the Presets page's list so far.
class CTarskControlPanel : public CBaseControlPanel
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

    // Makes the page current, shows the preset list on the Presets page only, and lets the hosting view rebuild its
    // meter rectangles. Main thread only.
    void vSetPage(uint32_t ulPage);
    uint32_t ulGetCurrentPage() const { return m_ulCurrentPage; }
    uint32_t ulGetSelectedChannel() const { return m_ulSelectedChannel; }
    // The output the EQ page and the output strips show selected.
    void vSelectChannel(uint32_t ulOutput) { m_ulSelectedChannel = ulOutput; }
    void vSetShowGlobalEQ(bool bShow) { m_bShowGlobalEQ = bShow; }
    bool bIsShowingGlobalEQ() const { return m_bShowGlobalEQ; }
    // The module-library view shows over the page.
    void vSetLibraryViewShown(bool bShown) { m_bLibraryViewShown = bShown; }
    bool bIsLibraryViewShown() const { return m_bLibraryViewShown; }
    void vSetSampleRate(uint32_t ulSampleRate) { m_ulSampleRate = ulSampleRate; }
    uint32_t ulGetSampleRate() const { return m_ulSampleRate; }

    // Opens the in-place name editor over the selected preset's row while the Presets page shows; nothing on other
    // pages. Main thread only.
    void vBeginPresetRename();

    // The device's name.
    CXPString strGetTitle() override;

    // The 30 presets' names and recall flags; their selection, renames and flags go to the device.
    CMokPresetControl* m_pcPresetList;

private:
    CTarskDevice* m_pcDevice;
    uint32_t m_ulCurrentPage = PAGE_MAIN;
    uint32_t m_ulSelectedChannel = 0;
    uint32_t m_ulSampleRate = 0;
    bool m_bShowGlobalEQ = false;
    bool m_bLibraryViewShown = false;
};
