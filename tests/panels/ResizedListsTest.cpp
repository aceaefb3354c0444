// A list that an editor's layout stretches with the window keeps its scrolling within its rows when the window
// grows: scrolled to its end and made taller it shows no blank rows, and made tall enough for every row it drops its
// scroll bar and shows the first row again.
#include "controls/CMokPresetControl.h"
#include "controls/CWallPanelPageListControls.h"
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devices/wallpanels/CVybDevice.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "panels/wallpanels/CVybControlPanel.h"
#include "support/CScriptedServices.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{
CDevice& cAddDevice(CCore& cCore, uint32_t ulType)
{
    std::unique_ptr<CDevice> pcOwned = cCore.pcCreateDevice(ulType, 0, "", "");
    CDevice& cDevice = *pcOwned;
    cCore.vAddDevice(std::move(pcOwned), 0, false);
    return cDevice;
}

// The presets page's list of the family's editor.
CScrollableListControl* pcPresetList(CDevice& cDevice)
{
    for (CBaseControl* pcControl : cDevice.pcGetControlPanel()->cGetControls())
        if (auto* pcList = dynamic_cast<CMokPresetControl*>(pcControl))
            return pcList;
    return nullptr;
}

// A Vyb's pane list, given more panes than fit at the design size.
CScrollableListControl* pcPaneList(CDevice& cDevice)
{
    auto& cVyb = dynamic_cast<CVybDevice&>(cDevice);
    for (uint32_t ulPane = 0; ulPane < 40; ++ulPane)
        cVyb.vAddPage(3);
    return cVyb.pcGetEditor()->m_pcPaneList;
}
} // namespace

TEST(ResizedListsTest, AListScrolledToItsEndStaysWithinItsRowsWhenTheWindowGrows)
{
    struct Row
    {
        const char* pchList;
        uint32_t ulType;
        std::function<CScrollableListControl*(CDevice&)> fnList;
    };
    // The Tarsk's 30 presets fit its list at the smallest window, so it never scrolls.
    for (const Row& cRow : std::vector<Row>{{"Mok presets", 301, pcPresetList},
                                            {"Jux presets", 501, pcPresetList},
                                            {"Wux presets", 319, pcPresetList},
                                            {"Vyb panes", 405, pcPaneList}})
    {
        SCOPED_TRACE(cRow.pchList);
        CScopedScriptedServices cServices;
        CCore cCore;
        CDevice& cDevice = cAddDevice(cCore, cRow.ulType);
        CBaseControlPanel& cPanel = *cDevice.pcGetControlPanel();
        CScrollableListControl& cList = *cRow.fnList(cDevice);
        cServices.cQueue().ulRunPending();
        cPanel.vSetSize(CXPRect{0, 0, 840, 700});
        ASSERT_TRUE(cList.bNeedsScrollBar());
        const auto lContent = static_cast<int32_t>(cList.ulGetContentHeight());
        auto fnHeight = [&] { return cList.m_cRect.bottom - cList.m_cRect.top; };

        // The wheel turned towards the user as far as it goes.
        std::vector<CXPRect> vecRects;
        cList.vMouseEvent(MOUSE_WHEEL, CXPPoint{cList.m_cRect.left + 5, cList.m_cRect.top + 5}, 0, vecRects, -100000);
        ASSERT_EQ(cList.m_lScrollOffset, lContent - fnHeight());

        cPanel.vSetSize(CXPRect{0, 0, 840, 720});
        EXPECT_EQ(cList.m_lScrollOffset, lContent - fnHeight()) << "the last row at the bottom, nothing below it";

        cPanel.vSetSize(CXPRect{0, 0, 840, 720 + lContent - fnHeight() + 50});
        EXPECT_FALSE(cList.bNeedsScrollBar());
        EXPECT_EQ(cList.m_lScrollOffset, 0) << "the first row shown";
    }
}
