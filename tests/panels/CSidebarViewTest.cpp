#include "panels/CSidebarView.h"

#include "core/CCore.h"
#include "core/CRack.h"
#include "core/CoreMessages.h"
#include "drawing/InputCodes.h"
#include "support/CFakePanelView.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// A sidebar 240 x 400 over "Main Rack" with devices A and B and "Rack 2" with device C, each row 40 high:
// Main Rack's header at y 0..20, A 20..60, B 60..100; Rack 2's header 100..120, C 120..160.
class CSidebarViewTest : public testing::Test
{
protected:
    CSidebarViewTest()
    {
        m_pcA = pcAddDevice(1);
        m_pcB = pcAddDevice(2);
        m_pcC = pcAddDevice(3);
        m_cCore.vAddRack();
        cRack(0).bRemoveDevice(m_pcC);
        cRack(1).vAddDevice(m_pcC);
        m_cSidebar.vSetView(&m_cView);
        m_cSidebar.vSetSize(CXPRect{0, 0, 240, 400});
        vSettle();
    }

    CTestDevice* pcAddDevice(uint32_t ulID)
    {
        auto pcDevice = std::make_unique<CTestDevice>(&m_cCore, ulID);
        CTestDevice* pcAdded = pcDevice.get();
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return pcAdded;
    }

    CRack& cRack(size_t ulIndex) { return *m_cCore.cGetRacks().at(ulIndex); }
    std::vector<CDevice*> cDevicesOf(size_t ulIndex) { return cRack(ulIndex).m_cDevices; }

    std::vector<CXPRect> vecMouse(int32_t lType, int32_t lX, int32_t lY)
    {
        std::vector<CXPRect> vecRects;
        m_cSidebar.vMouseEvent(lType, CXPPoint{lX, lY}, 0, vecRects, 0);
        return vecRects;
    }

    // Runs what was posted and forgets it and the document's modified state.
    void vSettle()
    {
        m_cServices.cQueue().ulRunPending();
        m_cServices.cWindow().vClearEvents();
        m_cCore.vClearDocumentDirty();
    }

    std::vector<uint32_t> cPosted()
    {
        m_cServices.cQueue().ulRunPending();
        std::vector<uint32_t> cCodes = m_cServices.cWindow().cEventCodes();
        m_cServices.cWindow().vClearEvents();
        return cCodes;
    }

    CDevice* pcSelected() { return m_cCore.cGetDevices()[m_cSidebar.ulGetSelectedDeviceIndex()].get(); }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CSidebarView& m_cSidebar = *m_cCore.pcGetSidebarView();
    CFakePanelView m_cView;
    CTestDevice* m_pcA;
    CTestDevice* m_pcB;
    CTestDevice* m_pcC;
};
} // namespace

TEST_F(CSidebarViewTest, RowsAndHeadersStackInRackOrder)
{
    EXPECT_EQ(m_cSidebar.ulGetRacksHeight(), 160u);
    EXPECT_EQ(m_cSidebar.cGetContentSize(), (CXPSize{240, 160}));
    EXPECT_EQ(m_cSidebar.cGetRackRect(&cRack(1)), (CXPRect{0, 100, 240, 120}));
    EXPECT_EQ(m_cSidebar.cGetDeviceRowRect(m_pcB), (CXPRect{0, 60, 240, 100}));
    EXPECT_EQ(m_cSidebar.cGetDeviceRowRect(m_pcC), (CXPRect{0, 120, 240, 160}));
    EXPECT_EQ(m_cSidebar.pcFindRackOfDevice(m_pcC), &cRack(1));
    CRack cStranger(&m_cCore);
    EXPECT_EQ(m_cSidebar.cGetRackRect(&cStranger), CXPRect{});
    cRack(1).m_ucCollapsed = 1;
    EXPECT_EQ(m_cSidebar.cGetDeviceRowRect(m_pcC), CXPRect{});
}

TEST_F(CSidebarViewTest, APressSelectsTheUpperRowOnASharedEdgeAndTheHeaderOnItsLowerEdge)
{
    // The last device added is selected.
    EXPECT_EQ(pcSelected(), m_pcC);
    EXPECT_THAT(vecMouse(MOUSE_LEFT_DOWN, 50, 60), ElementsAre(CXPRect{0, 120, 240, 160}, CXPRect{0, 20, 240, 60}));
    EXPECT_EQ(pcSelected(), m_pcA);
    EXPECT_THAT(cPosted(), ElementsAre(CORE_MESSAGE_REDRAW_TOOLBAR, CORE_MESSAGE_REDRAW_RACK));
    vecMouse(MOUSE_LEFT_UP, 50, 60);

    // y 120 is Rack 2's header edge, not C's row: the selection stays.
    vecMouse(MOUSE_LEFT_DOWN, 50, 120);
    vecMouse(MOUSE_LEFT_UP, 50, 120);
    EXPECT_EQ(pcSelected(), m_pcA);
    EXPECT_EQ(m_cSidebar.pcGetSelectedRack(), &cRack(0));

    // A right press selects and opens nothing.
    vecMouse(MOUSE_RIGHT_DOWN, 50, 130);
    EXPECT_EQ(pcSelected(), m_pcC);
    EXPECT_EQ(m_cSidebar.pcGetSelectedRack(), &cRack(1));
    EXPECT_TRUE(m_cServices.cWindow().m_cPopupMenus.empty());
}

TEST_F(CSidebarViewTest, DrawsTheRacksAndOutlinesTheSelectedRow)
{
    m_cCore.vAddRack();
    cRack(2).m_strName = "Empty";
    CRecordingGraphicsContext cContext;
    m_cSidebar.vDraw(cContext, CXPRect{0, 0, 240, 400});
    EXPECT_EQ(cContext.vecCallsNamed("fillRect")[0].strDescribe(), "fillRect 0 0 240 400");
    EXPECT_EQ(cContext.vecCallsNamed("fillRect")[0].cState.cFillColour, (CDrawColour{0.08, 0.08, 0.08, 1.0}));
    EXPECT_EQ(cContext.vecTexts(), (std::vector<std::string>{"Main Rack", "Rack 2", "Empty"}));
    EXPECT_EQ(cContext.pcFindText("Empty")->vecNumbers[1], 161.0);
    EXPECT_EQ(m_pcA->m_cRackTiles, (std::vector<CXPRect>{{0, 20, 240, 60}}));
    EXPECT_EQ(m_pcC->m_cRackTiles, (std::vector<CXPRect>{{0, 120, 240, 160}}));
    // C is selected: its row is outlined in white and covered with translucent white.
    const std::vector<CRecordedCall> vecStrokes = cContext.vecCallsNamed("strokeRect");
    const auto itOutline = std::find_if(vecStrokes.begin(), vecStrokes.end(),
                                        [](const CRecordedCall& cCall) {
                                            return cCall.cState.cStrokeColour == CDrawColour{1, 1, 1, 1};
                                        });
    ASSERT_NE(itOutline, vecStrokes.end());
    EXPECT_EQ(itOutline->strDescribe(), "strokeRect 0 120 240 40");
    EXPECT_EQ(cContext.vecCallsNamed("fillRect").back().strDescribe(), "fillRect 0 120 240 40");
    EXPECT_EQ(cContext.vecCallsNamed("fillRect").back().cState.cFillColour, (CDrawColour{1, 1, 1, 0.3}));
    EXPECT_EQ(cContext.ulSavedCount(), 0u);

    // In a collapsed rack the selected device shows no outline.
    cRack(1).m_ucCollapsed = 1;
    CRecordingGraphicsContext cCollapsed;
    m_cSidebar.vDraw(cCollapsed, CXPRect{0, 0, 240, 400});
    EXPECT_EQ(cCollapsed.ulCountNamed("fillRect"), 1u);
}

TEST_F(CSidebarViewTest, DraggingMovesADeviceWithinItsRackAndIntoTheNeighbours)
{
    // A below B's row top moves one place down.
    vecMouse(MOUSE_LEFT_DOWN, 50, 30);
    vecMouse(MOUSE_MOVE, 50, 50);
    EXPECT_FALSE(m_cCore.bIsDocumentDirty());
    vecMouse(MOUSE_MOVE, 50, 70);
    EXPECT_EQ(cDevicesOf(0), (std::vector<CDevice*>{m_pcB, m_pcA}));
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_THAT(cPosted(), ElementsAre(CORE_MESSAGE_REDRAW_TOOLBAR, CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_REDRAW_RACK,
                                       CORE_MESSAGE_REDRAW_MAIN_VIEW, CORE_MESSAGE_REDRAW_TOOLBAR,
                                       CORE_MESSAGE_UPDATE_SYSMON_METER_LAYERS, CORE_MESSAGE_REDRAW_RACK));
    // Further down, the last device of a rack goes to the front of the next rack.
    vecMouse(MOUSE_MOVE, 50, 110);
    EXPECT_EQ(cDevicesOf(0), (std::vector<CDevice*>{m_pcB}));
    EXPECT_EQ(cDevicesOf(1), (std::vector<CDevice*>{m_pcA, m_pcC}));
    vecMouse(MOUSE_LEFT_UP, 50, 110);
    // The selection still names A in the core's list, whose order never changes.
    EXPECT_EQ(pcSelected(), m_pcA);

    // The last device of the last rack dragged down stays, yet the document is modified.
    vSettle();
    vecMouse(MOUSE_LEFT_DOWN, 50, 130);
    vecMouse(MOUSE_MOVE, 50, 300);
    EXPECT_EQ(cDevicesOf(1), (std::vector<CDevice*>{m_pcA, m_pcC}));
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_THAT(cPosted(), testing::Not(testing::Contains(CORE_MESSAGE_UPDATE_SYSMON_METER_LAYERS)));
}

TEST_F(CSidebarViewTest, DraggingUpOverAHeaderSkipsCollapsedRacksAndStopsAtTheFirst)
{
    // Racks: Main (A, B), Rack 2 collapsed (C), Rack 3 (D at 140..180 under its header 120..140).
    m_cCore.vAddRack();
    CTestDevice* pcD = pcAddDevice(4);
    cRack(0).bRemoveDevice(pcD);
    cRack(2).vAddDevice(pcD);
    cRack(1).m_ucCollapsed = 1;
    vSettle();
    vecMouse(MOUSE_LEFT_DOWN, 50, 160);
    vecMouse(MOUSE_MOVE, 50, 125);
    EXPECT_EQ(cDevicesOf(0), (std::vector<CDevice*>{m_pcA, m_pcB, pcD}));
    EXPECT_TRUE(cDevicesOf(2).empty());
    vecMouse(MOUSE_LEFT_UP, 50, 125);

    // The first device of the first rack over its own header: nothing moves, yet the document is modified.
    vSettle();
    vecMouse(MOUSE_LEFT_DOWN, 50, 30);
    vecMouse(MOUSE_MOVE, 50, 10);
    EXPECT_EQ(cDevicesOf(0), (std::vector<CDevice*>{m_pcA, m_pcB, pcD}));
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_THAT(cPosted(), testing::Not(testing::Contains(CORE_MESSAGE_UPDATE_SYSMON_METER_LAYERS)));
    vecMouse(MOUSE_LEFT_UP, 50, 10);
}

TEST_F(CSidebarViewTest, TheExpandBoxCollapsesAndADoubleClickOnAnItemOpensItsPanel)
{
    // Rack 2's expand box spans x 216..228, y 105..115.
    vecMouse(MOUSE_LEFT_DOWN, 216, 115);
    EXPECT_EQ(cRack(1).m_ucCollapsed, 1);
    vecMouse(MOUSE_LEFT_UP, 216, 115);
    vecMouse(MOUSE_DOUBLE_CLICK, 220, 110);
    EXPECT_TRUE(m_cView.m_cEditors.empty());
    EXPECT_EQ(m_cSidebar.ulGetRacksHeight(), 120u);
    vecMouse(MOUSE_RIGHT_DOWN, 216, 115);
    EXPECT_EQ(cRack(1).m_ucCollapsed, 1);

    vecMouse(MOUSE_DOUBLE_CLICK, 50, 70);
    EXPECT_EQ(m_pcB->m_iPinChecks, 1);
    EXPECT_EQ(m_pcA->m_iPinChecks, 0);
}

TEST_F(CSidebarViewTest, RenamingARackInPlaceTakesTheTextUnlessCancelled)
{
    vecMouse(MOUSE_DOUBLE_CLICK, 30, 110);
    ASSERT_EQ(m_cView.m_cEditors.size(), 1u);
    const CFakePanelView::COpenedEditor& cEditor = m_cView.m_cEditors[0];
    // The name rectangle {6, 102, 192, 118} grown by 2 up and down.
    EXPECT_EQ(cEditor.cRequest.cFrame, (CDrawRect{6, 100, 186, 20}));
    EXPECT_EQ(cEditor.cRequest.strText, "Rack 2");
    EXPECT_EQ(cEditor.cRequest.ulMaxDigits, 0u);
    vSettle();

    // The same name changes nothing and posts nothing.
    cEditor.pcDelegate->vHandOver("Rack 2", false);
    EXPECT_THAT(cPosted(), IsEmpty());
    EXPECT_FALSE(m_cCore.bIsDocumentDirty());
    cEditor.pcDelegate->vHandOver("Stage", false);
    EXPECT_EQ(cRack(1).m_strName, "Stage");
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_THAT(cPosted(), ElementsAre(CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_REDRAW_MAIN_VIEW));
}

TEST_F(CSidebarViewTest, ScrolledRacksOpenTheEditorOverTheSameName)
{
    for (uint32_t ulID = 10; ulID < 20; ++ulID)
        pcAddDevice(ulID);
    // Main Rack now holds 12 rows: Rack 2's header lies at content y 500..520, C under it.
    m_cSidebar.ulUpdateScrollBars();
    EXPECT_TRUE(m_cSidebar.bIsVScrollBarShown());
    EXPECT_EQ(m_cSidebar.cGetContentSize(), (CXPSize{225, 560}));
    m_cSidebar.vSetScrollPositions(0, 150);
    vecMouse(MOUSE_DOUBLE_CLICK, 30, 360);
    ASSERT_EQ(m_cView.m_cEditors.size(), 1u);
    // The header pulled 15 in for the bar: the name spans x 6..177.
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.cFrame, (CDrawRect{6, 350, 171, 20}));
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.strText, "Rack 2");

    // A press on the scroll bar over a row selects nothing.
    const CDevice* pcBefore = pcSelected();
    vecMouse(MOUSE_LEFT_DOWN, 230, 200);
    vecMouse(MOUSE_LEFT_UP, 230, 200);
    EXPECT_EQ(pcSelected(), pcBefore);
}

TEST_F(CSidebarViewTest, TheSelectionFollowsRemovalsAndTheToolTipTellsTheStatus)
{
    m_pcC->m_bUpdateAvailable = true;
    EXPECT_EQ(m_cSidebar.strGetToolTip(CXPPoint{50, 130}), "Firmware update available");
    EXPECT_EQ(m_cSidebar.strGetToolTip(CXPPoint{50, 30}), "");
    EXPECT_EQ(m_cSidebar.strGetToolTip(CXPPoint{50, 110}), "");

    m_cCore.vRemoveDevice(3, false);
    EXPECT_EQ(pcSelected(), m_pcB);
    m_cCore.vRemoveDevice(1, false);
    m_cCore.vRemoveDevice(2, false);
    EXPECT_EQ(m_cSidebar.pcGetSelectedRack(), nullptr);
    CRecordingGraphicsContext cContext;
    m_cSidebar.vDraw(cContext, CXPRect{0, 0, 240, 400});
    EXPECT_EQ(cContext.ulCountNamed("fillRect"), 1u);
    EXPECT_EQ(cContext.vecTexts(), (std::vector<std::string>{"Main Rack", "Rack 2"}));
}
