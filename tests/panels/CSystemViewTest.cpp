/*
 * These tests drive the core's system view with scripted mouse and key events and check where
 * module blocks stand, how the view zooms and pans, and what it draws and reports. The fixture
 * builds scripted services, then a core, then a test device, and the tests reach the view through
 * the core. Blocks are added through the view and moved either by simulated drags or by writing
 * their canvas position directly. Results are read from three places: the blocks' own rectangles,
 * the events the scripted window recorded and the calls a recording graphics context collected.
 * Because adding devices and blocks leaves work and events behind, tests that compare events first
 * run the queue and clear the window.
 */
#include "panels/CSystemView.h"

#include "controls/CModuleObjectControl.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/wux/CWuxDevice.h"
#include "drawing/InputCodes.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace
{
// A device with module slots that records where it was asked to draw each module's meters.
class CMeteredWuxDevice : public CWuxDevice
{
public:
    CMeteredWuxDevice(CCore* pcCore, uint32_t ulID) : CWuxDevice(pcCore, 501, ulID, "Wux", MACAddress{}) {}
    CXPRect cDrawModuleMeters(CGraphicsContext&, const CXPRect& cBlock, uint32_t ulModule) override
    {
        m_vecDrawn.push_back({cBlock, ulModule});
        return cBlock;
    }
    std::vector<std::pair<CXPRect, uint32_t>> m_vecDrawn;
};

// The core's system view, 600 x 300, with a test device (id 7) whose modules are named "Module n" and have
// one meter column.
class CSystemViewTest : public testing::Test
{
protected:
    static constexpr int32_t DEVICE_ID = 7;

    CSystemViewTest()
    {
        auto pcDevice = std::make_unique<CTestDevice>(&m_cCore, DEVICE_ID);
        // The raw pointer is taken before the move because the core owns the device from then on.
        m_pcDevice = pcDevice.get();
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        for (int32_t lModule = 0; lModule < 8; ++lModule)
        {
            // Names and column counts are stored in the device before a test adds a block, because
            // a new block takes its label from there: module 0 must read "Module 0".
            CControlMessage cName;
            cName.vSetText(CControlBinding(DEVICE_ID, -2, 100, 102, lModule, 0), "Module " + std::to_string(lModule));
            m_pcDevice->vSetValue(cName);
            CControlMessage cColumns(CControlBinding(DEVICE_ID, -2, 100, 111, lModule, 0));
            cColumns.m_lValue = 1;
            m_pcDevice->vSetValue(cColumns);
        }
        m_cView.vSetSize(CXPRect{0, 0, 600, 300});
    }

    // Returns the block at the back of the view's list, so it relies on a new block being
    // appended. The list holds pointers, so a reference stays good while further blocks are added,
    // but not once its own block is removed.
    CModuleObjectControl& cAdd(int32_t lModule, int32_t lDeviceID = DEVICE_ID)
    {
        m_cView.vAddDeviceIcon(lDeviceID, MACAddress{}, lModule);
        return *m_cView.cGetIcons().back();
    }
    // Puts a block straight at a canvas position.
    void vPlace(CModuleObjectControl& cIcon, int32_t lX, int32_t lY)
    {
        // The canvas position and the view rectangle are separate fields and must agree: the tests
        // compare the first and aim the mouse by the second. The rectangle comes from the view, so
        // set the zoom before placing a block.
        cIcon.m_lCanvasX = lX;
        cIcon.m_lCanvasY = lY;
        cIcon.vSetRect(m_cView.cGetBlockRect(lX, lY));
    }
    std::vector<CXPRect> cMouse(int32_t lType, int32_t lX, int32_t lY, int32_t lWheel = 0)
    {
        // A fresh list for each event, so a caller sees just the rectangles reported for that one.
        std::vector<CXPRect> vecRects;
        m_cView.vMouseEvent(lType, CXPPoint{lX, lY}, 0, vecRects, lWheel);
        return vecRects;
    }
    // Presses the block in its middle, drags it by (dx, dy) and lets go.
    void vDrag(const CModuleObjectControl& cIcon, int32_t lDX, int32_t lDY)
    {
        // The press point is worked out once, because the block's rectangle changes while it is
        // dragged. Dragging a block at {0, 0, 100, 50} by (250, 40) presses at (50, 25), moves
        // through (175, 45) to (300, 65) and lets go there.
        const int32_t lX = (cIcon.m_cRect.left + cIcon.m_cRect.right) / 2;
        const int32_t lY = (cIcon.m_cRect.top + cIcon.m_cRect.bottom) / 2;
        cMouse(MOUSE_LEFT_DOWN, lX, lY);
        cMouse(MOUSE_MOVE, lX + lDX / 2, lY + lDY / 2);
        cMouse(MOUSE_MOVE, lX + lDX, lY + lDY);
        cMouse(MOUSE_LEFT_UP, lX + lDX, lY + lDY);
    }
    static std::string strAt(const CModuleObjectControl& cIcon)
    {
        return std::to_string(cIcon.m_lCanvasX) + "," + std::to_string(cIcon.m_lCanvasY);
    }

    // Declaration order matters: the services must exist before the core is built and outlive it,
    // and the view reference is taken from the finished core. The device pointer does not own its
    // device.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CTestDevice* m_pcDevice = nullptr;
    CSystemView& m_cView = *m_cCore.pcGetSystemView();
};
} // namespace

TEST_F(CSystemViewTest, NewBlocksStackDownTheLeftEdgeOfTheCanvas)
{
    // Runs and discards what the fixture's set-up left, so that the events compared at the end
    // come from the three adds alone.
    m_cServices.cQueue().ulRunPending();
    m_cServices.cWindow().vClearEvents();
    const CModuleObjectControl& cFirst = cAdd(0);
    const CModuleObjectControl& cSecond = cAdd(1);
    const CModuleObjectControl& cThird = cAdd(2);
    EXPECT_EQ(cFirst.m_cRect, (CXPRect{0, 0, 100, 50}));
    // Blocks are 100 x 50 with a gap of 10, so the tops fall at 0, 60 and 120.
    EXPECT_EQ(cSecond.m_cRect, (CXPRect{0, 60, 100, 110}));
    EXPECT_EQ(cThird.m_cRect, (CXPRect{0, 120, 100, 170}));
    EXPECT_EQ(strAt(cThird), "0,120");
    EXPECT_EQ(cFirst.m_strLabel, "Module 0");
    EXPECT_EQ(m_cView.cGetControls().size(), 3u);
    m_cServices.cQueue().ulRunPending();
    EXPECT_THAT(
        m_cServices.cWindow().cEventCodes(),
        ElementsAre(CORE_MESSAGE_REDRAW_MAIN_VIEW, CORE_MESSAGE_REDRAW_MAIN_VIEW, CORE_MESSAGE_REDRAW_MAIN_VIEW));
}

TEST_F(CSystemViewTest, DraggedBlocksStayOnTheCanvasAndLandBesideTheBlockTheyMeet)
{
    CModuleObjectControl& cIcon = cAdd(0);
    vDrag(cIcon, 250, 40);
    EXPECT_EQ(strAt(cIcon), "250,40");
    EXPECT_EQ(cIcon.m_cRect, (CXPRect{250, 40, 350, 90}));
    EXPECT_EQ(m_cView.pcGetCaptureControl(), nullptr);
    EXPECT_FALSE(m_cView.bIsDraggingIcon());
    vDrag(cIcon, 3500, 0);
    // 250 + 3500 would be 3750; the block is held at 2900, which puts its right edge at 3000.
    EXPECT_EQ(strAt(cIcon), "2900,40");
    // Brings the block back to where the mouse can reach it within the 600 wide view. The next
    // drag would take it to (-400, -460) and is held at (0, 0).
    vPlace(cIcon, 100, 40);
    vDrag(cIcon, -500, -500);
    EXPECT_EQ(strAt(cIcon), "0,0");

    struct Row
    {
        const char* pcName;
        int32_t lFromX, lFromY, lDX, lDY;
        const char* pcLands;
    };
    // The other block sits at (200, 200), 100 x 50.
    const Row aRows[] = {
        {"from above: lower edge on its upper edge", 200, 50, 0, 130, "200,150"},
        {"from below: upper edge on its lower edge", 200, 350, 0, -130, "200,250"},
        {"from the left: right edge on its left edge", 50, 200, 130, 0, "100,200"},
        {"from the right: left edge on its right edge", 400, 200, -130, 0, "300,200"},
    };
    // Each row drops the block overlapping this one. In the first, 50 + 130 gives a top of 180 and
    // a lower edge of 230, inside 200 to 250, so the block is put back to 200 - 50 = 150. In the
    // last, 400 - 130 = 270 lies left of the other's right edge, so it lands at 300.
    CModuleObjectControl& cOther = cAdd(1);
    for (const Row& cRow : aRows)
    {
        // Each row starts again at zoom 1000, where one pixel of mouse travel is one canvas unit,
        // so the distances in the table hold whatever the previous drop did to the zoom.
        m_cView.vSetZoom(1000);
        vPlace(cOther, 200, 200);
        vPlace(cIcon, cRow.lFromX, cRow.lFromY);
        vDrag(cIcon, cRow.lDX, cRow.lDY);
        EXPECT_EQ(strAt(cIcon), cRow.pcLands) << cRow.pcName;
    }
}

TEST_F(CSystemViewTest, ADragUpdatesTheMeterLayersThenTheMetersOfTheFirstDevice)
{
    CModuleObjectControl& cIcon = cAdd(0);
    m_cServices.cQueue().ulRunPending();
    m_cServices.cWindow().vClearEvents();
    cMouse(MOUSE_LEFT_DOWN, 50, 25);
    const std::vector<CXPRect> vecRects = cMouse(MOUSE_MOVE, 60, 25);
    // Both the place the block left and the place it reached have to be repainted; without the
    // first the old picture would stay behind.
    EXPECT_THAT(vecRects, testing::IsSupersetOf({CXPRect{0, 0, 100, 50}, CXPRect{10, 0, 110, 50}}));
    // Read without running the queue again, so both events must have reached the window during the
    // mouse calls themselves.
    const std::vector<CUIEvent> vecEvents = m_cServices.cWindow().cEvents();
    ASSERT_EQ(vecEvents.size(), 2u);
    EXPECT_EQ(vecEvents[0].ulCode, CORE_MESSAGE_UPDATE_SYSVIEW_METER_LAYERS);
    EXPECT_EQ(vecEvents[1].ulCode, CORE_MESSAGE_UPDATE_SYSVIEW_METERS);
    EXPECT_EQ(vecEvents[1].ulData1, static_cast<uint64_t>(DEVICE_ID));
    cMouse(MOUSE_LEFT_UP, 60, 25);
    EXPECT_EQ(strAt(cIcon), "10,0");
}

TEST_F(CSystemViewTest, TheFitZoomShowsEveryBlockAndNeverMagnifies)
{
    CModuleObjectControl& cLeft = cAdd(0);
    CModuleObjectControl& cRight = cAdd(1);
    vPlace(cLeft, 0, 100);
    vPlace(cRight, 400, 0);
    m_cView.vCalcFitZoom();
    // The blocks reach x 500 and y 150, which fits in 600 x 300 with room to spare, yet the fit
    // stays at 1000 and does not grow.
    EXPECT_EQ(m_cView.lGetFitZoom(), 1000);
    vPlace(cRight, 900, 0);
    m_cView.vCalcFitZoom();
    // The right block now ends at 1000. The fit leaves 15 beyond it, 600 * 1000 / 1015 = 591,
    // while the content size leaves 25. The lowest block ends at 150, so the content height is the
    // view's own 300 and just the horizontal bar is needed.
    EXPECT_EQ(m_cView.lGetFitZoom(), 600000 / 1015);
    EXPECT_EQ(m_cView.cGetContentSize(), (CXPSize{1025, 300}));
    m_cView.ulUpdateScrollBars();
    EXPECT_TRUE(m_cView.bIsHScrollBarShown());
    EXPECT_FALSE(m_cView.bIsVScrollBarShown());

    EXPECT_EQ(m_cView.ulZoomToFit(), 591u);
    // 900 * 591 / 1000 = 531.9, cut to 531. The content width scales alike: 1025 * 591 / 1000 is
    // 605.
    EXPECT_EQ(cRight.m_cRect.left, 531);
    EXPECT_EQ(m_cView.cGetContentSize().lWidth, 605);
    // A fitted view refits when a block is let go.
    vDrag(cRight, -400, 0);
    // At zoom 591 a drag of 400 pixels covers about 676 canvas units. The rightmost edge comes far
    // closer, so the new fit must be larger than 591.
    EXPECT_EQ(m_cView.lGetZoom(), m_cView.lGetFitZoom());
    EXPECT_GT(m_cView.lGetZoom(), 591);
}

TEST_F(CSystemViewTest, TheWheelZoomsAboutThePointerWithinItsLimits)
{
    // Nothing shows beyond the view: the wheel cannot zoom out, but in.
    const int32_t lNotch = lGetWheelNotchPixels();
    cMouse(MOUSE_WHEEL, 200, 100, -lNotch);
    EXPECT_EQ(m_cView.lGetZoom(), 1000);
    CModuleObjectControl& cIcon = cAdd(0);
    // One notch zooms by a tenth.
    cMouse(MOUSE_WHEEL, 200, 100, lNotch);
    EXPECT_EQ(m_cView.lGetZoom(), 1100);
    // The canvas point under the pointer stays put: 200 * 1.1 - 200 = 20 across and 100 * 1.1 -
    // 100 = 10 down. The scroll positions must follow the origin.
    EXPECT_EQ(m_cView.lGetOriginX(), 20);
    EXPECT_EQ(m_cView.lGetOriginY(), 10);
    EXPECT_EQ(m_cView.lGetScrollPosX(), 20);
    EXPECT_EQ(m_cView.lGetScrollPosY(), 10);
    // The block grows to 110 x 55 and shifts by the origin, so its left edge is at -20 and its
    // right edge at 90.
    EXPECT_EQ(cIcon.m_cRect, (CXPRect{-20, -10, 90, 45}));

    struct Row
    {
        const char* pcName;
        int32_t lZoom;
        int32_t lNotches;
        int32_t lExpected;
    };
    // A block at canvas x 635 makes the fit 800 and shows the horizontal bar.
    vPlace(cIcon, 635, 0);
    // The block ends at 735, and 600000 / (735 + 15) = 800. Three notches out from 1000 would pass
    // below that and stop there. At the top, 27272 * 1.1 is cut to 29999, while 27500 * 1.1 =
    // 30250 is too large, and the zoom then stays at 27500 instead of moving to the limit.
    const Row aRows[] = {
        {"zooming out stops at the fit", 1000, -3, 800},
        {"below the fit any turn snaps to it", 500, 1, 800},
        {"29999 is the largest zoom", 27272, 1, 29999},
        {"a step past 29999 is ignored", 27500, 1, 27500},
    };
    for (const Row& cRow : aRows)
    {
        m_cView.vSetZoom(cRow.lZoom);
        cMouse(MOUSE_WHEEL, 0, 0, cRow.lNotches * lNotch);
        EXPECT_EQ(m_cView.lGetZoom(), cRow.lExpected) << cRow.pcName;
        EXPECT_EQ(m_cView.lGetOriginX(), m_cView.lGetScrollPosX()) << cRow.pcName;
        EXPECT_GE(m_cView.lGetOriginX(), 0) << cRow.pcName;
    }
}

TEST_F(CSystemViewTest, DraggingEmptyCanvasPansAndMovesTheBlocksWithIt)
{
    CModuleObjectControl& cIcon = cAdd(0);
    vPlace(cIcon, 900, 400);
    // Placing the block directly bypasses the view's mouse handling, so one plain move is sent
    // before the scroll bar is checked. The pan below needs content beyond the view.
    cMouse(MOUSE_MOVE, 0, 0);
    ASSERT_TRUE(m_cView.bIsHScrollBarShown());
    cMouse(MOUSE_LEFT_DOWN, 300, 200);
    EXPECT_TRUE(m_cView.bIsPanning());
    cMouse(MOUSE_MOVE, 250, 150);
    cMouse(MOUSE_LEFT_UP, 250, 150);
    EXPECT_FALSE(m_cView.bIsPanning());
    // Moving the pointer left and up moves the origin right and down. The exact distance is left
    // open; what counts is that the block shifts by the same amount as the origin.
    EXPECT_GT(m_cView.lGetOriginX(), 0);
    EXPECT_GT(m_cView.lGetOriginY(), 0);
    EXPECT_EQ(cIcon.m_cRect.left, 900 - m_cView.lGetOriginX());
    EXPECT_EQ(cIcon.m_cRect.top, 400 - m_cView.lGetOriginY());
    // A press on a block drags the block, not the canvas.
    cMouse(MOUSE_LEFT_DOWN, cIcon.m_cRect.left + 5, cIcon.m_cRect.top + 5);
    EXPECT_FALSE(m_cView.bIsPanning());
    cMouse(MOUSE_LEFT_UP, cIcon.m_cRect.left + 5, cIcon.m_cRect.top + 5);
}

TEST_F(CSystemViewTest, MeterStripsLieAtEachBlocksRightAndItsDeviceDrawsThem)
{
    const CModuleObjectControl& cIcon = cAdd(0);
    // One column gives a strip 8 wide that ends 4 short of the block's right edge and keeps 10
    // clear above and below. A block 15 high has no room left after taking 20 off, so its strip is
    // empty.
    EXPECT_EQ(CSystemView::cGetIconMeterRect(cIcon.m_cRect, 1), (CXPRect{88, 10, 96, 40}));
    EXPECT_EQ(CSystemView::cGetIconMeterRect(CXPRect{0, 0, 100, 15}, 1).bIsEmpty(), true);
    std::vector<CXPRect> vecRects;
    m_cView.vGetMeterLayerRects(vecRects);
    EXPECT_THAT(vecRects, ElementsAre(CXPRect{88, 10, 96, 40}));
    vecRects.clear();
    m_cView.vGetDeviceMeterRects(m_pcDevice, vecRects);
    EXPECT_THAT(vecRects, ElementsAre(CXPRect{88, 10, 96, 40}));
    vecRects.clear();
    // A null device matches no block and yields no rectangles.
    m_cView.vGetDeviceMeterRects(nullptr, vecRects);
    EXPECT_TRUE(vecRects.empty());

    auto pcWux = std::make_unique<CMeteredWuxDevice>(&m_cCore, 9);
    CMeteredWuxDevice* pcMetered = pcWux.get();
    m_cCore.vAddDevice(std::move(pcWux), 0, false);
    const CModuleObjectControl& cModule = cAdd(3, 9);
    CRecordingGraphicsContext cContext;
    // The area starts at y 55, below the first block, which ends at 50, and takes in the second,
    // which stands from 60 to 110. Its device is handed the whole block and the module number, not
    // the narrow strip.
    m_cView.vDrawMeterLayer(cContext, CXPRect{0, 55, 600, 300});
    ASSERT_EQ(pcMetered->m_vecDrawn.size(), 1u);
    EXPECT_EQ(pcMetered->m_vecDrawn[0].first, cModule.m_cRect);
    EXPECT_EQ(pcMetered->m_vecDrawn[0].second, 3u);
}

TEST_F(CSystemViewTest, RemovingADeviceRemovesAllItsBlocksWithOneRedraw)
{
    cAdd(0);
    cAdd(1);
    cAdd(2);
    // The core has no device 8 yet; the view still takes the block, which must survive the removal
    // of device 7.
    cAdd(0, 8);
    m_cServices.cQueue().ulRunPending();
    m_cServices.cWindow().vClearEvents();
    m_cView.vRemoveDevice(DEVICE_ID);
    ASSERT_EQ(m_cView.cGetIcons().size(), 1u);
    EXPECT_EQ(m_cView.cGetControls().size(), 1u);
    EXPECT_THAT(m_cServices.cWindow().cEventCodes(), ElementsAre(CORE_MESSAGE_REDRAW_MAIN_VIEW));
    // One module unloaded; an unknown one changes nothing.
    m_cView.vRemoveDeviceIcon(8, MACAddress{}, 5);
    EXPECT_EQ(m_cView.cGetIcons().size(), 1u);
    m_cView.vRemoveDeviceIcon(8, MACAddress{}, 0);
    EXPECT_TRUE(m_cView.cGetIcons().empty());
    // The core takes a removed device's blocks away.
    cAdd(4);
    // The core hands the device back, so it lives on until the test ends; the blocks must go at
    // removal, not when the device is destroyed.
    std::unique_ptr<CDevice> pcRemoved = m_cCore.vRemoveDevice(DEVICE_ID, false);
    EXPECT_TRUE(m_cView.cGetIcons().empty());
    // A new document takes every device's blocks away.
    auto pcOther = std::make_unique<CTestDevice>(&m_cCore, 8);
    m_cCore.vAddDevice(std::move(pcOther), 0, false);
    cAdd(2, 8);
    m_cCore.vNewFile(false);
    EXPECT_TRUE(m_cView.cGetIcons().empty());
    EXPECT_TRUE(m_cView.cGetControls().empty());
    std::vector<CXPRect> vecRects;
    // Tab with no controls left must find nothing to focus and report nothing to repaint.
    m_cView.vKeyEvent(KEY_TAB, 0, vecRects);
    EXPECT_TRUE(vecRects.empty());
}

TEST_F(CSystemViewTest, ABlockDrawsItsNameAndADoubleClickBesideItShowsTheModulesPage)
{
    CModuleObjectControl& cIcon = cAdd(0);
    // The name ends at 83, 5 short of the meter strip at 88, and its 18 pixels are centred in the
    // 50 high block. The drawn text below carries the same box as position and size: 83 - 5 = 78
    // and 34 - 16 = 18.
    EXPECT_EQ(cIcon.cGetNameRect(), (CXPRect{5, 16, 83, 34}));
    CRecordingGraphicsContext cContext;
    m_cView.vDraw(cContext, CXPRect{0, 0, 600, 300});
    const CRecordedCall* pcName = cContext.pcFindText("Module 0");
    ASSERT_NE(pcName, nullptr);
    EXPECT_EQ(pcName->vecNumbers, (std::vector<double>{5, 16, 78, 18, 10}));
    EXPECT_EQ(pcName->lFlags, 161);
    EXPECT_EQ(pcName->strFace, "Oxygen");
    // Grid dots every 10 px, in the accent colour.
    EXPECT_THAT(cContext.vecDescribe(), testing::Contains("fillRect 590 290 1 1"));

    // (95, 45) lies inside the block but right of and below the name, which ends at (83, 34).
    cMouse(MOUSE_DOUBLE_CLICK, 95, 45);
    cMouse(MOUSE_LEFT_UP, 95, 45);
    ASSERT_FALSE(m_pcDevice->m_cSetCalls.empty());
    // This refers into the device's list of recorded calls, so it is read before the rename below,
    // which writes to the device again.
    const CControlMessage& cPage = m_pcDevice->m_cSetCalls.back().cMessage;
    EXPECT_TRUE(cPage.bEquals(CControlBinding(DEVICE_ID, -1, 0, 5, 0, 0)));
    EXPECT_EQ(cPage.m_lValueKind, VALUE_FLAG);
    EXPECT_EQ(cPage.m_lValue, 1);
    EXPECT_FALSE(m_pcDevice->m_cSetCalls.back().bSend);
    EXPECT_EQ(m_pcDevice->m_iPinChecks, 1);

    // Renaming the block writes to the parameter the fixture filled and refreshes the label, so
    // the two cannot drift apart.
    cIcon.vSetName("Left Top");
    EXPECT_EQ(m_pcDevice->cGetParameter(CControlMessage(CControlBinding(DEVICE_ID, -2, 100, 102, 0, 0))).m_strText,
              "Left Top");
    EXPECT_EQ(cIcon.m_strLabel, "Left Top");
}

TEST_F(CSystemViewTest, AHoveredBlockIsLightenedAndAPressedOneDarkenedUntilThePointerLeaves)
{
    CModuleObjectControl& cIcon = cAdd(0);
    // Draws the block by itself into a new context and collects the fill colours. A block in its
    // normal state fills nothing, so each colour found is a highlight.
    const auto vecHighlights = [&cIcon]
    {
        CRecordingGraphicsContext cContext;
        cIcon.vDraw(cContext, cIcon.m_cRect);
        std::vector<CDrawColour> vecColours;
        for (const CRecordedCall& cCall : cContext.vecCallsNamed("fillRect"))
            vecColours.push_back(cCall.cState.cFillColour);
        return vecColours;
    };
    EXPECT_TRUE(vecHighlights().empty());
    cMouse(MOUSE_MOVE, 20, 20);
    EXPECT_THAT(vecHighlights(), ElementsAre(CDrawColour{1, 1, 1, 0.3}));
    cMouse(MOUSE_LEFT_DOWN, 20, 20);
    // One colour, not two: the pressed shade replaces the hover shade and is not laid over it.
    EXPECT_THAT(vecHighlights(), ElementsAre(CDrawColour{0.4, 0.4, 0.4, 0.3}));
    cMouse(MOUSE_LEFT_UP, 20, 20);
    cMouse(MOUSE_MOVE, 300, 200);
    EXPECT_TRUE(vecHighlights().empty());
    EXPECT_FALSE(cIcon.m_bPressed);
}
