// Every family's graphs take their editor's colours in the fields the graph classes declare: a parametric-EQ graph's
// background, curve, phase, selected fill and overlay; a dynamic-EQ graph's background, curve and selected fill; a
// compressor graph's curve and then its background.
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CPEQControl.h"
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "panels/hul/CHulControlPanel.h"
#include "panels/jux/CJuxControlPanel.h"
#include "panels/mok/CMokControlPanel.h"
#include "panels/rav/CRavControlPanel.h"
#include "panels/wux/CWuxControlPanel.h"
#include "support/CScriptedServices.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace
{
// Stands for the editor's own background colour in a row.
constexpr uint32_t PANEL = 0;
// A parametric-EQ graph's own selected fill and overlay, kept where a family gives fewer colours.
constexpr uint32_t OWN_FILL = 0x80FFFFFF;
constexpr uint32_t OWN_OVERLAY = 0x30AFFFCD;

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

// The editor of a new unit of the type, owned by the core.
CBaseControlPanel& cEditorOf(CCore& cCore, uint32_t ulType)
{
    std::unique_ptr<CDevice> pcOwned = cCore.pcCreateDevice(ulType, 0, "", "");
    EXPECT_NE(pcOwned, nullptr);
    CDevice& cDevice = *pcOwned;
    cCore.vAddDevice(std::move(pcOwned), 0, false);
    return *cDevice.pcGetControlPanel();
}

CXPColour cColourIn(CBaseControlPanel& cPanel, uint32_t ulColour)
{
    return CXPColour::cFromARGB(ulColour == PANEL ? cPanel.ulGetBackgroundColour() : ulColour);
}

std::array<CXPColour, 5> acFieldsOf(const CPEQControl& cGraph)
{
    return {cGraph.m_cBackgroundColour, cGraph.m_cCurveColour, cGraph.m_cPhaseColour, cGraph.m_cSelectedFillColour,
            cGraph.m_cOverlayColour};
}
} // namespace

TEST(GraphColoursTest, EachFamilysDEQGraphTakesItsEditorsColours)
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
        CBaseControlPanel& cPanel = cEditorOf(cCore, cRow.ulType);
        const CDEQControl& cGraph = *cRow.fnGraph(cPanel);
        EXPECT_EQ(cGraph.m_cCurveColour, CXPColour::cFromARGB(0xFFD0D0D0));
        EXPECT_EQ(cGraph.m_cSelectedFillColour,
                  cRow.bBackgroundShade ? CXPColour::cFromARGB(cPanel.ulGetBackgroundColour()) : cOwnShade);
    }
}

// The first parametric-EQ graph an editor makes (an input's, or the Tarsk's first output's) and the last (an
// output's), field by field; and every compressor graph, strip and dynamic-EQ band alike. With "Show Global EQ" the
// overlay strokes the other channels and the selected fill shades the active band, so a colour in the wrong field
// shows at once.
TEST(GraphColoursTest, EachFamilysEQAndCompressorGraphsTakeTheirColoursInTheirFields)
{
    struct Row
    {
        const char* pchUnit;
        uint32_t ulType;
        std::array<uint32_t, 5> aulFirstEQ;
        std::array<uint32_t, 5> aulLastEQ;
        // Curve, then background; none for a family without compressor graphs.
        std::optional<std::pair<uint32_t, uint32_t>> oCompressor;
    };
    const std::array<uint32_t, 5> aulQovThree = {0xFF60123A, 0xFFD0D0D0, 0xFF811B50, OWN_FILL, OWN_OVERLAY};
    const std::array<uint32_t, 5> aulQovFour = {0xFF60123A, 0xFFD0D0D0, 0xFF811B50, PANEL, OWN_OVERLAY};
    const std::array<uint32_t, 5> aulKobFour = {0xFF006D85, 0xFFD0D0D0, 0xFF009CBE, PANEL, OWN_OVERLAY};
    const std::vector<Row> vecRows = {
        {"Qov Rav", 202, aulQovThree, aulQovThree, std::pair{0xFFCCCCCCu, 0xFF60123Au}},
        {"Kob Tarsk", 502, aulKobFour, aulKobFour, std::nullopt},
        {"Qov Mok", 305, aulQovFour, aulQovFour, std::pair{0xFFCCCCCCu, 0xFF60123Au}},
        {"Ossin Mok",
         322,
         {0xFF000000, 0xFF03A0FF, 0xFFC2C1C1, PANEL, 0x8003A0FF},
         {0xFF000000, 0xFF03A0FF, 0xFF03A0FF, PANEL, 0x8003A0FF},
         std::pair{0xFF03A0FFu, 0xFF000000u}},
        {"Qov Jux", 511, aulQovThree, aulQovFour, std::pair{0xFFCCCCCCu, 0xFF60123Au}},
        {"Kob Wux", 319, aulKobFour, aulKobFour, std::pair{0xFFCCCCCCu, 0xFF006D85u}},
        {"Qov Hul", 203, aulQovFour, aulQovFour, std::pair{0xFFCCCCCCu, 0xFF60123Au}},
    };
    const std::array<const char*, 5> apchFields = {"background", "curve", "phase", "selected fill", "overlay"};
    for (const Row& cRow : vecRows)
    {
        SCOPED_TRACE(cRow.pchUnit);
        CScopedScriptedServices cServices;
        CCore cCore;
        CBaseControlPanel& cPanel = cEditorOf(cCore, cRow.ulType);
        std::vector<const CPEQControl*> vecEQ;
        std::vector<const CCompGraphControl*> vecCompressors;
        for (const CBaseControl* pcControl : cPanel.cGetControls())
        {
            if (const auto* pcEQ = dynamic_cast<const CPEQControl*>(pcControl))
                vecEQ.push_back(pcEQ);
            if (const auto* pcCompressor = dynamic_cast<const CCompGraphControl*>(pcControl))
                vecCompressors.push_back(pcCompressor);
        }
        ASSERT_GE(vecEQ.size(), 2u);
        for (const auto& [pcGraph, aulColours] :
             {std::pair{vecEQ.front(), cRow.aulFirstEQ}, std::pair{vecEQ.back(), cRow.aulLastEQ}})
        {
            const std::array<CXPColour, 5> acFields = acFieldsOf(*pcGraph);
            for (size_t ulField = 0; ulField < acFields.size(); ++ulField)
                EXPECT_EQ(acFields[ulField], cColourIn(cPanel, aulColours[ulField]))
                    << (pcGraph == vecEQ.front() ? "first graph's " : "last graph's ") << apchFields[ulField];
        }
        EXPECT_EQ(vecCompressors.empty(), !cRow.oCompressor.has_value());
        for (const CCompGraphControl* pcCompressor : vecCompressors)
        {
            EXPECT_EQ(pcCompressor->m_cCurveColour, CXPColour::cFromARGB(cRow.oCompressor->first));
            EXPECT_EQ(pcCompressor->m_cBackgroundColour, CXPColour::cFromARGB(cRow.oCompressor->second));
        }
    }
}
