#include "panels/CSysMonPanel.h"

#include "core/CCore.h"
#include "core/CRack.h"
#include "drawing/InputCodes.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"
#include "support/CTestPanel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// A monitor 500 x 400 over "Main Rack" with A (200 wide) and B (150), then "Rack 2" with C (100). Every tile
// is 140 high; the test devices' meters lie 10 in from their tile's edges.
class CSysMonPanelTest : public testing::Test
{
protected:
    CSysMonPanelTest()
    {
        m_pcA = pcAddDevice(1, 200);
        m_pcB = pcAddDevice(2, 150);
        m_pcC = pcAddDevice(3, 100, 1);
        m_cMonitor.vSetSize(CXPRect{0, 0, 500, 400});
    }

    CTestDevice* pcAddDevice(uint32_t ulID, uint32_t ulWidth, size_t ulRack = 0)
    {
        auto pcDevice = std::make_unique<CTestDevice>(&m_cCore, ulID);
        CTestDevice* pcAdded = pcDevice.get();
        pcAdded->m_ulSysMonWidth = ulWidth;
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        while (m_cCore.cGetRacks().size() <= ulRack)
            m_cCore.vAddRack();
        if (ulRack != 0)
        {
            m_cCore.cGetRacks()[0]->bRemoveDevice(pcAdded);
            m_cCore.cGetRacks()[ulRack]->vAddDevice(pcAdded);
        }
        return pcAdded;
    }

    // Each rack title drawn, as "name left top right bottom".
    std::vector<std::string> vecTitles(const CXPRect& cDirty)
    {
        CRecordingGraphicsContext cContext;
        m_cMonitor.vDraw(cContext, cDirty);
        std::vector<std::string> vecDrawn;
        for (const CRecordedCall& cCall : cContext.vecCallsNamed("text"))
        {
            // The title text lies 4 in from the bar's sides and spans its top 16.
            const int iLeft = static_cast<int>(cCall.vecNumbers[0]) - 4;
            const int iTop = static_cast<int>(cCall.vecNumbers[1]);
            const int iRight = iLeft + static_cast<int>(cCall.vecNumbers[2]) + 8;
            vecDrawn.push_back(cCall.strText + " " + std::to_string(iLeft) + " " + std::to_string(iTop) + " " +
                               std::to_string(iRight) + " " + std::to_string(iTop + 20));
        }
        return vecDrawn;
    }

    CScopedScriptedServices m_cServices;
    const bool m_bLogo = m_cServices.cGraphics().pcAddNamedImage("QovLogo", 300, 100) != nullptr;
    CCore m_cCore;
    CSysMonPanel& m_cMonitor = *m_cCore.pcGetSysMonPanel();
    CTestDevice* m_pcA;
    CTestDevice* m_pcB;
    CTestDevice* m_pcC;
};
} // namespace

TEST_F(CSysMonPanelTest, TwoRacksWithFewDevicesShareOneRow)
{
    EXPECT_EQ(m_cMonitor.cGetDeviceTileRect(0), (CXPRect{0, 0, 200, 140}));
    EXPECT_EQ(m_cMonitor.cGetDeviceTileRect(1), (CXPRect{200, 0, 350, 140}));
    EXPECT_EQ(m_cMonitor.cGetDeviceTileRect(2), (CXPRect{350, 0, 450, 140}));
    EXPECT_EQ(m_cMonitor.cGetDeviceTileRect(3), CXPRect{});
    EXPECT_THAT(vecTitles(CXPRect{0, 0, 500, 400}), ElementsAre("Main Rack 0 140 350 160", "Rack 2 350 140 450 160"));
    std::vector<CXPRect> vecLayers;
    m_cMonitor.vGetMeterLayerRects(vecLayers);
    EXPECT_THAT(vecLayers,
                ElementsAre(CXPRect{10, 10, 190, 130}, CXPRect{210, 10, 340, 130}, CXPRect{360, 10, 440, 130}));
}

TEST_F(CSysMonPanelTest, ARackThatWrapsHasATitlePerRowAndAnEmptyRackTakesNoRoom)
{
    CTestDevice* pcD = pcAddDevice(4, 100, 1);
    pcAddDevice(5, 100, 1);
    m_cCore.vAddRack();
    // A tile wider than the panel starts a row of its own, even as its rack's first.
    pcAddDevice(6, 600, 3);
    EXPECT_EQ(m_cMonitor.cGetDeviceMeterRect(pcD), (CXPRect{10, 170, 90, 290}));
    EXPECT_EQ(m_cMonitor.cGetDeviceTileRect(4), (CXPRect{100, 160, 200, 300}));
    EXPECT_EQ(m_cMonitor.cGetDeviceTileRect(5), (CXPRect{0, 320, 600, 460}));
    EXPECT_THAT(vecTitles(CXPRect{0, 0, 700, 500}), ElementsAre("Main Rack 0 140 350 160", "Rack 2 350 140 450 160",
                                                                "Rack 2 0 300 200 320", "Rack 4 0 460 600 480"));
    // Only the parts that meet the dirty rectangle are drawn.
    EXPECT_THAT(vecTitles(CXPRect{0, 300, 50, 310}), ElementsAre("Rack 2 0 300 200 320"));
}

TEST_F(CSysMonPanelTest, DrawsTheBackgroundTheTilesAndOnlyTheMetersForAMeterRectangle)
{
    CRecordingGraphicsContext cContext;
    m_cMonitor.vDraw(cContext, CXPRect{0, 0, 500, 400});
    EXPECT_EQ(cContext.ulCountNamed("linearGradient"), 1u);
    const std::vector<CRecordedCall> vecImages = cContext.vecCallsNamed("drawImage");
    ASSERT_EQ(vecImages.size(), 1u);
    // s = 166 / 300: half 83 across and 27 down about the middle, at alpha 0.3.
    EXPECT_EQ(vecImages[0].strDescribe(), "drawImage 167 173 166 54 0.3 \"QovLogo\"");
    ASSERT_EQ(m_pcA->m_cSysMonDraws.size(), 1u);
    EXPECT_EQ(m_pcA->m_cSysMonDraws[0].cOrigin, (CXPPoint{0, 0}));
    EXPECT_FALSE(m_pcA->m_cSysMonDraws[0].bMetersOnly);
    EXPECT_EQ(m_pcC->m_cSysMonDraws[0].cOrigin, (CXPPoint{350, 0}));
    EXPECT_EQ(cContext.ulSavedCount(), 0u);

    // Exactly B's meter rectangle: B redraws its meters alone, no title bar, no other tile.
    CRecordingGraphicsContext cMeters;
    m_cMonitor.vDraw(cMeters, CXPRect{210, 10, 340, 130});
    ASSERT_EQ(m_pcB->m_cSysMonDraws.size(), 2u);
    EXPECT_TRUE(m_pcB->m_cSysMonDraws[1].bMetersOnly);
    EXPECT_EQ(m_pcA->m_cSysMonDraws.size(), 1u);
    EXPECT_EQ(m_pcC->m_cSysMonDraws.size(), 1u);
    EXPECT_THAT(cMeters.vecTexts(), IsEmpty());

    // A meter layer paints the background under the meters and lets the device draw them for its tile.
    CRecordingGraphicsContext cLayer;
    m_cMonitor.vDrawMeterLayer(cLayer, CXPRect{360, 10, 440, 130});
    EXPECT_THAT(m_pcC->m_cMeterDraws, ElementsAre(CXPRect{350, 0, 450, 140}));
    EXPECT_EQ(cLayer.vecCallsNamed("clipToRect")[0].strDescribe(), "clipToRect 360 10 80 120");
    m_cMonitor.vDrawMeterLayer(cLayer, CXPRect{0, 0, 1, 1});
    EXPECT_EQ(m_pcC->m_cMeterDraws.size() + m_pcA->m_cMeterDraws.size() + m_pcB->m_cMeterDraws.size(), 1u);
}

TEST_F(CSysMonPanelTest, OnlyADoubleClickOnATileWithAControlPanelOpensIt)
{
    CTestPanel cPanel(&m_cCore);
    m_pcB->m_pcPanel = &cPanel;
    std::vector<CXPRect> vecRects;
    for (int32_t lType : {MOUSE_LEFT_DOWN, MOUSE_LEFT_UP, MOUSE_RIGHT_DOWN})
        m_cMonitor.vMouseEvent(lType, CXPPoint{250, 50}, 0, vecRects, 0);
    EXPECT_EQ(m_pcB->m_iPinChecks, 0);
    m_cMonitor.vMouseEvent(MOUSE_DOUBLE_CLICK, CXPPoint{250, 50}, 0, vecRects, 0);
    EXPECT_EQ(m_pcB->m_iPinChecks, 1);
    // A has no control panel; neither does the empty space below.
    m_cMonitor.vMouseEvent(MOUSE_DOUBLE_CLICK, CXPPoint{50, 50}, 0, vecRects, 0);
    m_cMonitor.vMouseEvent(MOUSE_DOUBLE_CLICK, CXPPoint{0, 300}, 0, vecRects, 0);
    EXPECT_EQ(m_pcA->m_iPinChecks, 0);
    EXPECT_EQ(m_pcB->m_iPinChecks, 1);
    EXPECT_THAT(vecRects, IsEmpty());
}
