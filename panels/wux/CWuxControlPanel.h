#pragma once

#include "panels/CDevicePagesPanel.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CWuxDevice;

// The editor of one Wux device, owned by the device. Besides what every paged editor keeps, it keeps the view of
// the input page and the EQ, dynamic-EQ and module selections; the device reads that state to answer its page and
// channel commands. Main thread only.
class CWuxControlPanel : public CDevicePagesPanel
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

    void vSetInputPageView(uint32_t ulView) { m_ulInputPageView = ulView; }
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

    uint32_t ulGetInputPageView() const { return m_ulInputPageView; }
    // -1 for none or a channel beyond the 16.
    int32_t lGetSelectedEQBand(int32_t lChannel) const;
    int32_t lGetHighlightedEQFilter(int32_t lChannel) const;
    uint32_t ulGetSelectedDEQBand() const { return m_ulSelectedDEQBand; }
    uint32_t ulGetSelectedModule() const { return m_ulSelectedModule; }
    bool bIsShowingGlobalEQ() const { return m_bShowGlobalEQ; }
    bool bIsLibraryViewShown() const { return m_bLibraryViewShown; }

private:
    uint32_t m_ulInputPageView = VIEW_EQ;
    std::array<int32_t, 16> m_alSelectedEQBand;
    std::array<int32_t, 16> m_alHighlightedEQFilter;
    uint32_t m_ulSelectedDEQBand = 0;
    uint32_t m_ulSelectedModule = 0;
    bool m_bShowGlobalEQ = false;
    bool m_bLibraryViewShown = false;
    std::vector<std::string> m_vecModuleOutputNames;
};
