// Each family's dynamic-EQ graph takes its colours from its editor: the band curves light grey, and where the family
// gives one, the shade of the selected band in the panel's background colour.
#include "controls/CDEQControl.h"
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "panels/hul/CHulControlPanel.h"
#include "panels/jux/CJuxControlPanel.h"
#include "panels/mok/CMokControlPanel.h"
#include "panels/rav/CRavControlPanel.h"
#include "panels/wux/CWuxControlPanel.h"
#include "support/CScriptedServices.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace
{
struct GraphColoursRow
{
    const char* pchFamily;
    uint32_t ulType;
    std::function<CDEQControl*(CBaseControlPanel&)> fnGraph;
    // The selected band's shade is the panel's background; else the control's own.
    bool bBackgroundShade;
};

template <class TPanel> std::function<CDEQControl*(CBaseControlPanel&)> fnGraphOf(CDEQControl* TPanel::*pcGraph)
{
    return [pcGraph](CBaseControlPanel& cPanel) { return static_cast<TPanel&>(cPanel).*pcGraph; };
}
} // namespace

TEST(DEQGraphColoursTest, EachFamilysGraphTakesItsEditorsColours)
{
    const std::vector<GraphColoursRow> vecRows = {
        {"Rav", 201, fnGraphOf(&CRavControlPanel::m_pcDEQGraph), false},
        {"Mok", 301, fnGraphOf(&CMokControlPanel::m_pcDEQControl), true},
        {"Jux", 501, fnGraphOf(&CJuxControlPanel::m_pcDEQGraph), true},
        {"Wux", 319, fnGraphOf(&CWuxControlPanel::m_pcDEQGraph), true},
        {"Hul", 203, fnGraphOf(&CHulControlPanel::m_pcDEQGraph), true},
    };
    // The graph's own shade: white at half strength.
    const CXPColour cOwnShade{128, 255, 255, 255};
    for (const GraphColoursRow& cRow : vecRows)
    {
        SCOPED_TRACE(cRow.pchFamily);
        CScopedScriptedServices cServices;
        CCore cCore;
        std::unique_ptr<CDevice> pcOwned = cCore.pcCreateDevice(cRow.ulType, 0, "", "");
        ASSERT_NE(pcOwned, nullptr);
        CDevice& cDevice = *pcOwned;
        cCore.vAddDevice(std::move(pcOwned), 0, false);
        CBaseControlPanel& cPanel = *cDevice.pcGetControlPanel();
        const CDEQControl& cGraph = *cRow.fnGraph(cPanel);
        EXPECT_EQ(cGraph.m_cCurveColour, CXPColour::cFromARGB(0xFFD0D0D0));
        EXPECT_EQ(cGraph.m_cSelectedFillColour,
                  cRow.bBackgroundShade ? CXPColour::cFromARGB(cPanel.ulGetBackgroundColour()) : cOwnShade);
    }
}
