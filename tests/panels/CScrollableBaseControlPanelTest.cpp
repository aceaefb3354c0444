/*
 * Drives a scrollable panel with synthetic mouse events and checks its bar geometry, scroll
 * positions, returned redraw rectangles and drawing. The fixture's panel reports whatever content
 * size a test sets, so the expected numbers follow from the view, the content and the 15 pixel
 * arrows. A typical test scrolls to a start, sends events and reads back the position or the
 * rectangles. Edge cases cover content that fits, a view too short for its arrows, huge content
 * and none.
 */
#include "panels/CScrollableBaseControlPanel.h"

#include "core/CCore.h"
#include "drawing/InputCodes.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// A scrollable panel of its own frame whose content size the test sets.
class CCanvas : public CScrollableBaseControlPanel
{
public:
    explicit CCanvas(CCore* pcCore) : CScrollableBaseControlPanel(pcCore) { vSetFramePanel(this); }

    CXPString strGetTitle() override { return "Canvas"; }
    CXPSize cGetContentSize() override { return m_cContent; }

    CXPSize m_cContent;
};

// A view 300 x 200 over content 300 x 800: only the vertical bar shows, its track 170 long.
class CScrollableBaseControlPanelTest : public testing::Test
{
protected:
    CScrollableBaseControlPanelTest()
    {
        m_cCanvas.m_cContent = CXPSize{300, 800};
        m_cCanvas.vSetSize(CXPRect{0, 0, 300, 200});
        m_cCanvas.ulUpdateScrollBars();
    }

    std::vector<CXPRect> vecMouse(int32_t lType, int32_t lX, int32_t lY, int32_t lWheel = 0)
    {
        std::vector<CXPRect> vecRects;
        m_cCanvas.vMouseEvent(lType, CXPPoint{lX, lY}, 0, vecRects, lWheel);
        return vecRects;
    }

    void vScrollTo(int32_t lY) { m_cCanvas.vSetScrollPositions(0, lY); }

    // Members are built top down and destroyed bottom up, so the canvas goes before the core whose
    // address it was given.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CCanvas m_cCanvas{&m_cCore};
    const CXPRect m_cWhole{0, 0, 300, 200};
};
} // namespace

TEST_F(CScrollableBaseControlPanelTest, TheThumbSpansTheViewsShareOfTheTrack)
{
    EXPECT_TRUE(m_cCanvas.bIsVScrollBarShown());
    EXPECT_FALSE(m_cCanvas.bIsHScrollBarShown());
    EXPECT_EQ(m_cCanvas.cGetVScrollBarRect(), (CXPRect{285, 0, 300, 200}));
    EXPECT_EQ(m_cCanvas.cGetVScrollUpArrowRect(), (CXPRect{285, 0, 300, 15}));
    EXPECT_EQ(m_cCanvas.cGetVScrollDownArrowRect(), (CXPRect{285, 185, 300, 200}));
    // The thumb is trunc(200 / 800 x 170) = 42 long and starts right below the 15 pixel arrow,
    // hence 15 to 57.
    EXPECT_EQ(m_cCanvas.cGetVScrollThumbRect(), (CXPRect{286, 15, 299, 57}));
    // 600 is the last position, 800 - 200. The thumb moves down by trunc(600 x 170 / 800) = 127 to
    // 142, and the truncation leaves one pixel of page area, 184 to 185, above the down arrow.
    vScrollTo(600);
    EXPECT_EQ(m_cCanvas.cGetVScrollThumbRect(), (CXPRect{286, 142, 299, 184}));
    EXPECT_EQ(m_cCanvas.cGetVPageUpRect(), (CXPRect{285, 15, 299, 142}));
    EXPECT_EQ(m_cCanvas.cGetVPageDownRect(), (CXPRect{286, 184, 300, 185}));

    // Both bars: each leaves the corner square to neither.
    m_cCanvas.m_cContent = CXPSize{900, 800};
    m_cCanvas.ulUpdateScrollBars();
    EXPECT_EQ(m_cCanvas.cGetVScrollBarRect(), (CXPRect{285, 0, 300, 185}));
    EXPECT_EQ(m_cCanvas.cGetHScrollBarRect(), (CXPRect{0, 185, 285, 200}));
    EXPECT_EQ(m_cCanvas.cGetHScrollLeftArrowRect(), (CXPRect{0, 185, 15, 200}));
    EXPECT_EQ(m_cCanvas.cGetHScrollRightArrowRect(), (CXPRect{270, 185, 285, 200}));
    // Across: track 300 - 45 = 255, thumb trunc(300 / 900 x 255) = 85.
    EXPECT_EQ(m_cCanvas.cGetHScrollThumbRect(), (CXPRect{15, 186, 100, 199}));
}

TEST_F(CScrollableBaseControlPanelTest, ArrowsPagesAndWheelMoveWithinTheContent)
{
    struct CCase
    {
        int32_t lType;
        CXPPoint cPoint;
        int32_t lWheel;
        int32_t lStart;
        int32_t lExpected;
    };
    // An arrow press moves 24 and a press on the track beside the thumb moves one view height,
    // 200; a positive wheel value goes towards the top. Results stay within 0 to 600: 10 - 24
    // gives 0 and 500 + 200 gives 600. From 100 the thumb spans 36 to 78, so y 180 pages down. A
    // double click steps on the arrow but does nothing on the page area.
    const CCase acCases[] = {
        {MOUSE_LEFT_DOWN, {290, 5}, 0, 10, 0},      {MOUSE_LEFT_DOWN, {290, 5}, 0, 100, 76},
        {MOUSE_LEFT_DOWN, {290, 190}, 0, 590, 600}, {MOUSE_LEFT_DOWN, {290, 180}, 0, 500, 600},
        {MOUSE_LEFT_DOWN, {290, 180}, 0, 100, 300}, {MOUSE_LEFT_DOWN, {290, 20}, 0, 300, 100},
        {MOUSE_WHEEL, {10, 10}, 50, 30, 0},         {MOUSE_WHEEL, {10, 10}, -50, 580, 600},
        {MOUSE_DOUBLE_CLICK, {290, 190}, 0, 0, 24}, {MOUSE_DOUBLE_CLICK, {290, 180}, 0, 100, 100},
    };
    for (const CCase& cCase : acCases)
    {
        vScrollTo(cCase.lStart);
        const std::vector<CXPRect> vecRects = vecMouse(cCase.lType, cCase.cPoint.x, cCase.cPoint.y, cCase.lWheel);
        EXPECT_EQ(m_cCanvas.lGetScrollPosY(), cCase.lExpected) << cCase.lType << " at " << cCase.cPoint.y;
        // The wheel reports the whole view and then the bar; a press reports one rectangle if it
        // scrolled and none if the position stayed.
        if (cCase.lType == MOUSE_WHEEL)
            EXPECT_THAT(vecRects, ElementsAre(m_cWhole, m_cCanvas.cGetVScrollBarRect()));
        else
            EXPECT_EQ(vecRects.size(), cCase.lStart == cCase.lExpected ? 0u : 1u);
    }

    // A double click on the down arrow steps twice in all: once for each press.
    vScrollTo(0);
    vecMouse(MOUSE_LEFT_DOWN, 290, 190);
    vecMouse(MOUSE_LEFT_UP, 290, 190);
    vecMouse(MOUSE_DOUBLE_CLICK, 290, 190);
    EXPECT_EQ(m_cCanvas.lGetScrollPosY(), 48);
}

TEST_F(CScrollableBaseControlPanelTest, TheThumbFollowsADragUntilTheRelease)
{
    vScrollTo(0);
    // At position 0 the thumb covers y 15 to 57, so y 30 grabs it instead of paging.
    EXPECT_THAT(vecMouse(MOUSE_LEFT_DOWN, 290, 30), ElementsAre(m_cWhole));
    // 17 pixels move trunc(17 x 800 / 170) = 80.
    EXPECT_THAT(vecMouse(MOUSE_MOVE, 10, 47), ElementsAre(m_cWhole));
    EXPECT_EQ(m_cCanvas.lGetScrollPosY(), 80);
    // The pointer may leave the bar and the view during a drag: x 10 still drags, and far
    // positions stop at the ends of 0 to 600.
    vecMouse(MOUSE_MOVE, 10, 1000);
    EXPECT_EQ(m_cCanvas.lGetScrollPosY(), 600);
    vecMouse(MOUSE_MOVE, 10, -1000);
    EXPECT_EQ(m_cCanvas.lGetScrollPosY(), 0);
    EXPECT_THAT(vecMouse(MOUSE_LEFT_UP, 10, 0), ElementsAre(m_cCanvas.cGetVScrollBarRect()));
    EXPECT_THAT(vecMouse(MOUSE_MOVE, 10, 47), IsEmpty());
    EXPECT_EQ(m_cCanvas.lGetScrollPosY(), 0);
}

TEST_F(CScrollableBaseControlPanelTest, ContentThatFitsShowsNoBarAndScrollsNowhere)
{
    m_cCanvas.m_cContent = CXPSize{300, 200};
    vScrollTo(50);
    m_cCanvas.vSetScrollPositions(40, 50);
    EXPECT_THAT(vecMouse(MOUSE_LEFT_DOWN, 290, 190), IsEmpty());
    EXPECT_FALSE(m_cCanvas.bIsVScrollBarShown());
    m_cCanvas.vClampScrollPositions();
    EXPECT_EQ(m_cCanvas.lGetScrollPosX(), 0);
    EXPECT_EQ(m_cCanvas.lGetScrollPosY(), 0);
    EXPECT_THAT(vecMouse(MOUSE_WHEEL, 10, 10, 40), IsEmpty());

    CRecordingGraphicsContext cContext;
    m_cCanvas.vDraw(cContext, m_cWhole);
    EXPECT_TRUE(cContext.vecCalls().empty());
}

TEST_F(CScrollableBaseControlPanelTest, DrawsTheBarsOverTheControls)
{
    vScrollTo(600);
    CRecordingGraphicsContext cContext;
    m_cCanvas.vDraw(cContext, m_cWhole);
    const std::vector<CRecordedCall> vecFills = cContext.vecCallsNamed("fillRect");
    ASSERT_EQ(vecFills.size(), 2u);
    // These texts give left, top, width and height, so the thumb {286, 142, 299, 184} reads 286
    // 142 13 42. The bar comes first, or it would cover the thumb.
    EXPECT_EQ(vecFills[0].strDescribe(), "fillRect 285 0 15 200");
    EXPECT_EQ(vecFills[1].strDescribe(), "fillRect 286 142 13 42");
    // The thumb at 60 % of the white bar colour while it is not dragged.
    EXPECT_EQ(vecFills[1].cState.cFillColour, (CDrawColour{153 / 255.0, 153 / 255.0, 153 / 255.0, 1.0}));
}

TEST_F(CScrollableBaseControlPanelTest, ATinyViewHasNoTrackAndNeverDividesByZero)
{
    // 20 high: shorter than the two arrows. The thumb has no room and a drag moves nothing.
    m_cCanvas.vSetSize(CXPRect{0, 0, 300, 20});
    m_cCanvas.ulUpdateScrollBars();
    // The track would be 20 - 30 = -10 long and counts as empty, so the thumb starts and ends at
    // 15.
    EXPECT_EQ(m_cCanvas.cGetVScrollThumbRect(), (CXPRect{286, 15, 299, 15}));
    vecMouse(MOUSE_LEFT_DOWN, 290, 15);
    vecMouse(MOUSE_MOVE, 290, 400);
    EXPECT_EQ(m_cCanvas.lGetScrollPosY(), 0);
    vecMouse(MOUSE_LEFT_UP, 290, 400);

    // Huge content keeps a thumb of 8 that ends on the track at the end of the content.
    m_cCanvas.vSetSize(CXPRect{0, 0, 300, 200});
    m_cCanvas.m_cContent = CXPSize{300, 2000000000};
    m_cCanvas.ulUpdateScrollBars();
    vScrollTo(2000000000 - 200);
    // Scaled to the track the thumb would start at 184 and, 8 long, run to 192; it is pulled back
    // to 177 to end at 185.
    EXPECT_EQ(m_cCanvas.cGetVScrollThumbRect(), (CXPRect{286, 177, 299, 185}));

    // No content at all: nothing to divide by.
    m_cCanvas.m_cContent = CXPSize{0, 0};
    // With no content the thumb fills the whole track.
    EXPECT_EQ(m_cCanvas.cGetVScrollThumbRect(), (CXPRect{286, 15, 299, 185}));
}
