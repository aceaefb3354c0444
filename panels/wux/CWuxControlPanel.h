#pragma once

#include "panels/CBaseControlPanel.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CMokPresetControl;
class CWuxDevice;

// The editor of one Wux device, owned by the device. It keeps the page it shows, the selected channel, the view
// of the input page and the sample rate it lays its controls out for; the device reads that state to answer its
// page and channel commands. Of the pages' controls it holds the Presets page's list so far. Main thread only.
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
    static constexpr uint32_t PAGE_MODULE_EDITOR = 45;

    CWuxControlPanel(CWuxDevice* pcDevice, CCore* pcCore);

    // Makes the page current, shows the preset list on the Presets page only, and lets the hosting view rebuild
    // its meter rectangles.
    void vSetPage(uint32_t ulPage);
    // Opens the in-place name editor over the selected preset's row while the Presets page shows; nothing on
    // other pages.
    void vBeginPresetRename();
    void vSelectChannel(uint32_t ulChannel) { m_ulSelectedChannel = ulChannel; }
    void vSetInputPageView(uint32_t ulView) { m_ulInputPageView = ulView; }
    void vSetSampleRate(uint32_t ulSampleRate) { m_ulSampleRate = ulSampleRate; }
    // The EQ display position selected on a channel (-1 none), and the one its graph highlights.
    void vSelectEQBand(int32_t lChannel, int32_t lPosition);
    void vSetSelectedEQFilter(int32_t lChannel, int32_t lPosition);
    void vSelectDEQBand(uint32_t ulBand) { m_ulSelectedDEQBand = ulBand; }
    void vSelectModule(uint32_t ulSlot) { m_ulSelectedModule = ulSlot; }
    void vSetShowGlobalEQ(bool bShow) { m_bShowGlobalEQ = bShow; }
    void vSetLibraryViewShown(bool bShown) { m_bLibraryViewShown = bShown; }
    // The output names the module editor page lists.
    void vFillPage45ModuleOutputList(std::vector<std::string> vecNames)
    {
        m_vecModuleOutputNames = std::move(vecNames);
    }
    const std::vector<std::string>& cGetModuleOutputNames() const { return m_vecModuleOutputNames; }

    uint32_t ulGetCurrentPage() const { return m_ulCurrentPage; }
    uint32_t ulGetSelectedChannel() const { return m_ulSelectedChannel; }
    uint32_t ulGetInputPageView() const { return m_ulInputPageView; }
    uint32_t ulGetSampleRate() const { return m_ulSampleRate; }
    // -1 for none or a channel beyond the 16.
    int32_t lGetSelectedEQBand(int32_t lChannel) const;
    int32_t lGetHighlightedEQFilter(int32_t lChannel) const;
    uint32_t ulGetSelectedDEQBand() const { return m_ulSelectedDEQBand; }
    uint32_t ulGetSelectedModule() const { return m_ulSelectedModule; }
    bool bIsShowingGlobalEQ() const { return m_bShowGlobalEQ; }
    bool bIsLibraryViewShown() const { return m_bLibraryViewShown; }

    // The device's name.
    CXPString strGetTitle() override;

    // The 100 presets' names; a row's press selects its preset, an edited name renames it.
    CMokPresetControl* m_pcPresetList;

private:
    CWuxDevice* m_pcDevice;
    uint32_t m_ulCurrentPage = PAGE_INPUT_PROC;
    uint32_t m_ulSelectedChannel = 0;
    uint32_t m_ulInputPageView = VIEW_EQ;
    uint32_t m_ulSampleRate = 96000;
    std::array<int32_t, 16> m_alSelectedEQBand;
    std::array<int32_t, 16> m_alHighlightedEQFilter;
    uint32_t m_ulSelectedDEQBand = 0;
    uint32_t m_ulSelectedModule = 0;
    bool m_bShowGlobalEQ = false;
    bool m_bLibraryViewShown = false;
    std::vector<std::string> m_vecModuleOutputNames;
};
