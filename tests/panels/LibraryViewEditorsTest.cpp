#include "controls/CButtonControl.h"
#include "controls/CLibraryView.h"
#include "core/CCore.h"
#include "core/ModuleLibraryFixture.h"
#include "drawing/InputCodes.h"
#include "panels/CPagedEditorPanel.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
// One library, read at start-up: Speakers {Plain (no FIR), Short FIR (one positive coefficient), Long FIR (257)}.
// Rows once library and folder are open: the library 0, the folder 1, the modules 2, 3 and 4.
bool bWriteLibrary(CScopedScriptedServices& cServices)
{
    const std::string strResources = strMakeTestFolder("editorlibraries");
    std::filesystem::create_directory(strResources + "/ModuleLibraries");
    cServices.cFolders().vSetResourcesFolder(strResources);
    std::ofstream(strResources + "/ModuleLibraries/Fits.Koblib", std::ios::binary)
        << strHeaderBlock("Fits Audio", "1.0", "") << strModuleBlock("F\\Speakers\\Plain.Kobmod", strDataLine({}))
        << strModuleBlock("F\\Speakers\\Short FIR.Kobmod", strDataLine({.vecChannels = {{.ulPositive = 1}}}))
        << strModuleBlock("F\\Speakers\\Long FIR.Kobmod", strDataLine({.vecChannels = {{.ulPositive = 257}}}));
    return true;
}

class LibraryViewEditorsTest : public testing::Test
{
protected:
    CScopedScriptedServices m_cServices;
    const bool m_bLibrary = bWriteLibrary(m_cServices);
    CCore m_cCore;
};
} // namespace

// Every editor that hosts the library view gives it its own device: a double click on a module the family cannot
// take shows the refusal and reaches no device, one it can take goes on to the module's channel assignment.
TEST_F(LibraryViewEditorsTest, EachEditorsViewLoadsOnlyTheModulesItsDeviceCanTake)
{
    const std::string strRefusal = "This module is incompatible with this device.";
    struct CFamily
    {
        const char* pchName;
        uint32_t ulType;
        // Whether Plain, Short FIR and Long FIR load.
        std::array<bool, 3> abLoads;
    };
    for (const CFamily& cFamily : std::vector<CFamily>{{"Tarsk", 502, {true, false, false}},
                                                       {"Mok", 301, {true, true, false}},
                                                       {"Jux", 501, {true, false, false}},
                                                       {"Wux", 319, {true, true, true}}})
    {
        SCOPED_TRACE(cFamily.pchName);
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(cFamily.ulType, 0, "", "");
        CDevice& cDevice = *pcDevice;
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        auto* pcEditor = dynamic_cast<CPagedEditorPanel*>(cDevice.pcGetControlPanel());
        ASSERT_NE(pcEditor, nullptr);
        CLibraryView& cView = *pcEditor->m_pcLibraryView;
        cView.vSetRect(CXPRect{0, 0, 200, 200});
        auto fnMouse = [&](int32_t lType, uint32_t ulRow)
        {
            std::vector<CXPRect> vecRects;
            cView.vMouseEvent(lType, CXPPoint{50, 9 + 14 * static_cast<int32_t>(ulRow)}, 0, vecRects, 0);
        };
        cView.vSetVisible(true);
        for (const uint32_t ulRow : {0u, 1u})
        {
            fnMouse(MOUSE_LEFT_DOWN, ulRow);
            fnMouse(MOUSE_LEFT_UP, ulRow);
        }
        // Refusals first: each is told at once; a load would have queued its assignment ahead of the last one.
        std::vector<uint32_t> vecOrder;
        for (uint32_t ulModule = 0; ulModule < 3; ++ulModule)
            if (!cFamily.abLoads[ulModule])
                vecOrder.push_back(ulModule);
        for (uint32_t ulModule = 0; ulModule < 3; ++ulModule)
            if (cFamily.abLoads[ulModule])
                vecOrder.push_back(ulModule);
        size_t ulLoaded = 0;
        for (const uint32_t ulModule : vecOrder)
        {
            SCOPED_TRACE(ulModule);
            // A load closes the view and lays the page out again; the user opens it again where it was.
            cView.vSetRect(CXPRect{0, 0, 200, 200});
            cView.vSetVisible(true);
            fnMouse(MOUSE_DOUBLE_CLICK, 2 + ulModule);
            if (!cFamily.abLoads[ulModule])
            {
                EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{strRefusal});
                continue;
            }
            ++ulLoaded;
            ASSERT_TRUE(m_cServices.cQueue().bRunUntil(
                [&] { return m_cServices.cWindow().m_cModuleAssignDialogs.size() == ulLoaded; }));
            EXPECT_EQ(m_cServices.cWindow().m_cModuleAssignDialogs.back().ulDeviceID, cDevice.m_ulDeviceID);
            EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());
        }
        m_cServices.cWindow().m_cModuleAssignDialogs.clear();
    }
}

// "Module Library" opens the view over its page: it joins the drawing of that page above every control it covers
// and takes the presses on it; closed, a press where it stood reaches what lies under it.
TEST_F(LibraryViewEditorsTest, TheOpenViewIsDrawnOverItsPageAndTakesPressesOnlyWhileOpen)
{
    struct CFamily
    {
        const char* pchName;
        uint32_t ulType;
        uint32_t ulPage;
    };
    for (const CFamily& cFamily : std::vector<CFamily>{
             {"Tarsk", 502, 0}, {"Kob Mok", 301, 0}, {"Qov Mok", 305, 0}, {"Jux", 501, 1}, {"Wux", 319, 5}})
    {
        SCOPED_TRACE(cFamily.pchName);
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(cFamily.ulType, 0, "", "");
        CDevice& cDevice = *pcDevice;
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        auto& cEditor = dynamic_cast<CPagedEditorPanel&>(*cDevice.pcGetControlPanel());
        cEditor.vSetSize(CXPRect{0, 0, 840, 700});
        cEditor.vSetPage(cFamily.ulPage);
        CLibraryView& cView = *cEditor.m_pcLibraryView;
        auto fnPress = [&](const CXPPoint& cPoint)
        {
            std::vector<CXPRect> vecRects;
            cEditor.vMouseEvent(MOUSE_LEFT_DOWN, cPoint, 0, vecRects, 0);
            CBaseControl* pcTaker = cEditor.pcGetCaptureControl();
            cEditor.vMouseEvent(MOUSE_LEFT_UP, cPoint, 0, vecRects, 0);
            m_cServices.cQueue().ulRunPending();
            return pcTaker;
        };
        auto fnCentre = [](const CXPRect& cRect) {
            return CXPPoint{(cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2};
        };

        fnPress(fnCentre(cEditor.m_pcModuleLibraryButton->m_cRect));
        ASSERT_TRUE(cEditor.bIsLibraryViewShown());
        ASSERT_TRUE(cView.bIsVisible());
        const std::vector<CBaseControl*>& vecShown = *cEditor.pcGetControlList();
        const auto itView = std::find(vecShown.begin(), vecShown.end(), &cView);
        ASSERT_NE(itView, vecShown.end()) << "the page draws only its own list";
        for (auto itAbove = std::next(itView); itAbove != vecShown.end(); ++itAbove)
            EXPECT_FALSE((*itAbove)->bIsVisible() && bRectsMeet((*itAbove)->m_cRect, cView.m_cRect))
                << "drawn over the open view";
        const CXPPoint cOnView = fnCentre(cView.m_cRect);
        EXPECT_EQ(fnPress(cOnView), &cView);

        // A press away from the view and its button closes it.
        fnPress(CXPPoint{1, 1});
        ASSERT_FALSE(cEditor.bIsLibraryViewShown());
        EXPECT_NE(fnPress(cOnView), &cView);
    }
}
