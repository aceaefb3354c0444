/*
 * Adds a vertical and a horizontal scroll bar to a panel whose content can be larger than its
 * view. ulUpdateScrollBars sets one flag per bar by comparing the content with the frame, and the
 * rectangle getters derive the bar parts from the panel size, the flags and the scroll positions.
 * Drawing and hit testing use the same getters, so what is seen is what can be pressed. Mouse
 * events change the positions, which are then limited to the content; a hidden bar's position is
 * forced to 0 by the clamp.
 */
#include "panels/CScrollableBaseControlPanel.h"

#include "core/CCore.h"
#include "core/CXPRect.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "drawing/ScrollGeometry.h"

#include <algorithm>

namespace
{
// Scroll sums are formed in 64 bits and narrowed here, so a step past INT32_MAX sticks at that
// value instead of overflowing.
int32_t lSaturate(int64_t llValue)
{
    return static_cast<int32_t>(std::clamp<int64_t>(llValue, INT32_MIN, INT32_MAX));
}

// A proposed position kept within the content: past the end gives content - view, below 0 gives 0.
int32_t lLimit(int64_t llPosition, int64_t llContent, int64_t llView)
{
    // With content 1000 and view 300, a position of 800 becomes 700. Content of 200 in the same
    // view gives -100 here, which is why the limit at 0 has to come last.
    if (llPosition + llView > llContent)
        llPosition = llContent - llView;
    return lSaturate(std::max<int64_t>(llPosition, 0));
}

// One arrow step back: never below 0.
int32_t lStepBack(int32_t lPosition, int32_t lStep)
{
    return lPosition > lStep ? lPosition - lStep : 0;
}
} // namespace

CScrollableBaseControlPanel::CScrollableBaseControlPanel(CCore* pcCore)
    : CBaseControlPanel(pcCore),
      m_cHighlightColour(CXPColour::cFromARGB(pcCore != nullptr ? pcCore->ulGetAccentColour() : 0xFFFFFFFF))
{
}

// Null is accepted: cGetFrameSize then answers with this panel's own size, and the sync passes
// that same size back.
void CScrollableBaseControlPanel::vSetFramePanel(CBaseControlPanel* pcFramePanel)
{
    m_pcFramePanel = pcFramePanel;
    vSyncFrameSize();
}

// Gives the panel the size of its frame, because m_lWidth and m_lHeight serve as the view size in
// all the scroll arithmetic below.
void CScrollableBaseControlPanel::vSyncFrameSize()
{
    const CXPSize cFrame = cGetFrameSize();
    vSetPanelSize(cFrame.lWidth, cFrame.lHeight);
}

CXPSize CScrollableBaseControlPanel::cGetFrameSize() const
{
    if (m_pcFramePanel == nullptr)
        return CXPSize{m_lWidth, m_lHeight};
    return CXPSize{m_pcFramePanel->lGetWidth(), m_pcFramePanel->lGetHeight()};
}

// Stores the positions unchecked; a value outside the content stays until the next clamp or
// limited move.
void CScrollableBaseControlPanel::vSetScrollPositions(int32_t lX, int32_t lY)
{
    m_lScrollPosX = lX;
    m_lScrollPosY = lY;
}

CXPSize CScrollableBaseControlPanel::cGetContentSize()
{
    return CXPSize{m_lWidth, m_lHeight};
}

// A negative height becomes 0 before the cast, which would otherwise turn it into a huge content
// size.
uint32_t CScrollableBaseControlPanel::ulGetContentHeight()
{
    return static_cast<uint32_t>(std::max(cGetContentSize().lHeight, 0));
}

uint32_t CScrollableBaseControlPanel::ulGetContentWidth()
{
    return static_cast<uint32_t>(std::max(cGetContentSize().lWidth, 0));
}

uint32_t CScrollableBaseControlPanel::ulUpdateScrollBars()
{
    const CXPSize cFrame = cGetFrameSize();
    // The comparison is strict, so content exactly as high as the frame gets no bar.
    m_bVScrollBarShown = cGetContentSize().lHeight > cFrame.lHeight;
    // The size is asked for again now that the vertical flag is set, so a content width that
    // depends on that bar is measured with the new state.
    const CXPSize cContent = cGetContentSize();
    m_bHScrollBarShown = cContent.lWidth > cFrame.lWidth;
    return static_cast<uint32_t>(cContent.lWidth);
}

void CScrollableBaseControlPanel::vClampScrollPositions()
{
    const CXPSize cContent = cGetContentSize();
    // Content smaller than the view is caught here, so the subtraction in the next branch cannot
    // give a negative position. The sum there is widened because a saturated position plus the
    // height would overflow 32 bits.
    if (!m_bVScrollBarShown || m_lScrollPosY < 0 || cContent.lHeight < m_lHeight)
        m_lScrollPosY = 0;
    else if (static_cast<int64_t>(m_lScrollPosY) + m_lHeight > cContent.lHeight)
        m_lScrollPosY = cContent.lHeight - m_lHeight;
    if (!m_bHScrollBarShown || m_lScrollPosX < 0 || cContent.lWidth < m_lWidth)
        m_lScrollPosX = 0;
    else if (static_cast<int64_t>(m_lScrollPosX) + m_lWidth > cContent.lWidth)
        m_lScrollPosX = cContent.lWidth - m_lWidth;
}

CXPRect CScrollableBaseControlPanel::cPanelRect() const
{
    return cNormalised({0, 0, m_lWidth, m_lHeight});
}

// Leaves out the strips covered by the bars that are shown: in a panel 800 wide with a scaled bar
// width of 16, the right edge is 784 while the vertical bar shows.
CXPRect CScrollableBaseControlPanel::cGetCaptionBounds()
{
    const int32_t lRight = m_bVScrollBarShown ? m_lWidth - ulScale(BAR_WIDTH) : m_lWidth;
    const int32_t lBottom = m_bHScrollBarShown ? m_lHeight - ulScale(BAR_WIDTH) : m_lHeight;
    return cNormalised({0, 0, lRight, lBottom});
}

// While both bars show, this one ends above the horizontal bar and the horizontal one ends left of
// this one, so the corner square belongs to neither.
CXPRect CScrollableBaseControlPanel::cGetVScrollBarRect() const
{
    const int32_t lBottom = m_bHScrollBarShown ? m_lHeight - ulScale(BAR_WIDTH) : m_lHeight;
    return cNormalised({m_lWidth - ulScale(BAR_WIDTH), 0, m_lWidth, lBottom});
}

CXPRect CScrollableBaseControlPanel::cGetVScrollUpArrowRect() const
{
    CXPRect cBar = cGetVScrollBarRect();
    cBar.bottom = cBar.top + ulScale(BAR_WIDTH);
    return cNormalised(cBar);
}

CXPRect CScrollableBaseControlPanel::cGetVScrollDownArrowRect() const
{
    CXPRect cBar = cGetVScrollBarRect();
    cBar.top = cBar.bottom - ulScale(BAR_WIDTH);
    return cNormalised(cBar);
}

CXPRect CScrollableBaseControlPanel::cGetVScrollThumbRect()
{
    const CXPRect cBar = cGetVScrollBarRect();
    // The track gives up one bar width for each arrow and a third for the corner when the
    // horizontal bar shows: with a scaled width of 16, that is 32 or 48.
    const int32_t lTrack = lTrackLength(m_lHeight, (m_bHScrollBarShown ? 3 : 2) * ulScale(BAR_WIDTH));
    const CThumbSpan cSpan = cGetThumbSpan(m_lScrollPosY, ulGetContentHeight(), m_lHeight, lTrack);
    // The thumb's offset counts from the lower edge of the up arrow, hence the added bar width.
    const int32_t lTop = cBar.top + ulScale(BAR_WIDTH) + cSpan.lOffset;
    return cNormalised({cBar.left + 1, lTop, cBar.right - 1, lTop + cSpan.lLength});
}

// The page areas are what the thumb leaves free between the arrows, so they grow and shrink as the
// position changes.
CXPRect CScrollableBaseControlPanel::cGetVPageUpRect()
{
    const CXPRect cUp = cGetVScrollUpArrowRect();
    const CXPRect cThumb = cGetVScrollThumbRect();
    return cNormalised({cUp.left, cUp.bottom, cThumb.right, cThumb.top});
}

CXPRect CScrollableBaseControlPanel::cGetVPageDownRect()
{
    const CXPRect cDown = cGetVScrollDownArrowRect();
    const CXPRect cThumb = cGetVScrollThumbRect();
    return cNormalised({cThumb.left, cThumb.bottom, cDown.right, cDown.top});
}

CXPRect CScrollableBaseControlPanel::cGetHScrollBarRect() const
{
    const int32_t lRight = m_bVScrollBarShown ? m_lWidth - ulScale(BAR_WIDTH) : m_lWidth;
    return cNormalised({0, m_lHeight - ulScale(BAR_WIDTH), lRight, m_lHeight});
}

CXPRect CScrollableBaseControlPanel::cGetHScrollLeftArrowRect() const
{
    CXPRect cBar = cGetHScrollBarRect();
    cBar.right = cBar.left + ulScale(BAR_WIDTH);
    return cNormalised(cBar);
}

CXPRect CScrollableBaseControlPanel::cGetHScrollRightArrowRect() const
{
    CXPRect cBar = cGetHScrollBarRect();
    cBar.left = cBar.right - ulScale(BAR_WIDTH);
    return cNormalised(cBar);
}

// Works as the vertical thumb does with the axes exchanged; here the vertical bar takes the corner
// from the track.
CXPRect CScrollableBaseControlPanel::cGetHScrollThumbRect()
{
    const CXPRect cBar = cGetHScrollBarRect();
    const int32_t lTrack = lTrackLength(m_lWidth, (m_bVScrollBarShown ? 3 : 2) * ulScale(BAR_WIDTH));
    const CThumbSpan cSpan = cGetThumbSpan(m_lScrollPosX, ulGetContentWidth(), m_lWidth, lTrack);
    const int32_t lLeft = cBar.left + ulScale(BAR_WIDTH) + cSpan.lOffset;
    return cNormalised({lLeft, cBar.top + 1, lLeft + cSpan.lLength, cBar.bottom - 1});
}

CXPRect CScrollableBaseControlPanel::cGetHPageLeftRect()
{
    const CXPRect cBar = cGetHScrollBarRect();
    const CXPRect cThumb = cGetHScrollThumbRect();
    return cNormalised({cBar.left + ulScale(BAR_WIDTH), cBar.top, cThumb.left, cThumb.bottom});
}

CXPRect CScrollableBaseControlPanel::cGetHPageRightRect()
{
    const CXPRect cBar = cGetHScrollBarRect();
    const CXPRect cThumb = cGetHScrollThumbRect();
    return cNormalised({cThumb.right, cThumb.top, cBar.right - ulScale(BAR_WIDTH), cBar.bottom});
}

void CScrollableBaseControlPanel::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // The base class draws first so that the bars lie on top of the content.
    CBaseControlPanel::vDraw(cContext, cDirty);
    if (m_bVScrollBarShown)
        vDrawVScrollBar(cContext, cDirty, cGetVScrollBarRect(), cGetVScrollUpArrowRect(), cGetVScrollDownArrowRect(),
                        cGetVScrollThumbRect(), m_cHighlightColour, m_cBarColour, m_bDraggingVThumb);
    if (m_bHScrollBarShown)
        vDrawHScrollBar(cContext, cDirty, cGetHScrollBarRect(), cGetHScrollLeftArrowRect(), cGetHScrollRightArrowRect(),
                        cGetHScrollThumbRect(), m_cHighlightColour, m_cBarColour, m_bDraggingHThumb);
}

void CScrollableBaseControlPanel::vSetSize(const CXPRect& cViewRect)
{
    // The order matters: the base class lays out for the view rectangle, the sync then replaces
    // the size with the frame's, and the clamp needs that final size.
    CBaseControlPanel::vSetSize(cViewRect);
    vSyncFrameSize();
    vClampScrollPositions();
}

// Tests the parts in turn and sets bActed only when one of them is hit; it never clears the flag,
// so both bars can share it. A double click on an arrow counts as one more step, but elsewhere it
// neither starts a drag nor turns a page.
void CScrollableBaseControlPanel::vPressVertical(int32_t lType, const CXPPoint& cPoint, bool& bActed)
{
    // No clamp is needed on this branch, since lStepBack already stops at 0.
    if (cGetVScrollUpArrowRect().bContains(cPoint))
        m_lScrollPosY = lStepBack(m_lScrollPosY, m_lVScrollStep);
    else if (cGetVScrollDownArrowRect().bContains(cPoint))
    {
        m_lScrollPosY = lSaturate(static_cast<int64_t>(m_lScrollPosY) + m_lVScrollStep);
        vClampScrollPositions();
    }
    else if (lType == MOUSE_DOUBLE_CLICK)
        return;
    else if (cGetVScrollThumbRect().bContains(cPoint))
    {
        // The position and point at the press are kept so that each move is computed from the
        // start of the drag, and rounding does not add up from move to move.
        m_bDraggingVThumb = true;
        m_lVDragStartPos = m_lScrollPosY;
        m_cVDragStartPoint = cPoint;
    }
    else if (cGetVPageDownRect().bContains(cPoint))
    {
        // A page is one full view height: from position 100 in a view of 300 this gives 400, which
        // the clamp then cuts to the last full view.
        m_lScrollPosY = lSaturate(static_cast<int64_t>(m_lScrollPosY) + m_lHeight);
        vClampScrollPositions();
    }
    else if (cGetVPageUpRect().bContains(cPoint))
    {
        // The result may be negative for a moment, as 100 - 300 = -200, until the clamp makes it
        // 0.
        m_lScrollPosY = lSaturate(static_cast<int64_t>(m_lScrollPosY) - m_lHeight);
        vClampScrollPositions();
    }
    else
        return;
    bActed = true;
}

// Follows the same order of tests as vPressVertical, with a page being one view width.
void CScrollableBaseControlPanel::vPressHorizontal(int32_t lType, const CXPPoint& cPoint, bool& bActed)
{
    if (cGetHScrollLeftArrowRect().bContains(cPoint))
        m_lScrollPosX = lStepBack(m_lScrollPosX, m_lHScrollStep);
    else if (cGetHScrollRightArrowRect().bContains(cPoint))
    {
        m_lScrollPosX = lSaturate(static_cast<int64_t>(m_lScrollPosX) + m_lHScrollStep);
        vClampScrollPositions();
    }
    else if (lType == MOUSE_DOUBLE_CLICK)
        return;
    else if (cGetHScrollThumbRect().bContains(cPoint))
    {
        // As for the vertical thumb, later moves are measured from this position and point.
        m_bDraggingHThumb = true;
        m_lHDragStartPos = m_lScrollPosX;
        m_cHDragStartPoint = cPoint;
    }
    else if (cGetHPageRightRect().bContains(cPoint))
    {
        m_lScrollPosX = lSaturate(static_cast<int64_t>(m_lScrollPosX) + m_lWidth);
        vClampScrollPositions();
    }
    else if (cGetHPageLeftRect().bContains(cPoint))
    {
        m_lScrollPosX = lSaturate(static_cast<int64_t>(m_lScrollPosX) - m_lWidth);
        vClampScrollPositions();
    }
    else
        return;
    bActed = true;
}

void CScrollableBaseControlPanel::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                              std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    // The flags are refreshed first because the content or frame may have changed since the last
    // event, and the bar handling below depends on them.
    ulUpdateScrollBars();
    // The base class gets the event before the bars do, and both add their redraw rectangles to
    // the same vector.
    CBaseControlPanel::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    switch (lType)
    {
    case MOUSE_LEFT_DOWN:
    case MOUSE_DOUBLE_CLICK:
    {
        bool bActed = false;
        if (m_bVScrollBarShown)
            vPressVertical(lType, cPoint, bActed);
        if (m_bHScrollBarShown)
            vPressHorizontal(lType, cPoint, bActed);
        // The whole panel is redrawn, since a new position moves the content as well as the thumb.
        if (bActed)
            vecRects.push_back(cPanelRect());
        break;
    }
    case MOUSE_LEFT_UP:
        // The drag flag is passed to the bar's drawing, so ending the drag redraws the bar
        // although the position stays the same.
        if (m_bVScrollBarShown && m_bDraggingVThumb)
        {
            m_bDraggingVThumb = false;
            vecRects.push_back(cGetVScrollBarRect());
        }
        if (m_bHScrollBarShown && m_bDraggingHThumb)
        {
            m_bDraggingHThumb = false;
            vecRects.push_back(cGetHScrollBarRect());
        }
        break;
    case MOUSE_MOVE:
        // The drag ratio uses the track of one bar alone, also while both bars show.
        if (m_bVScrollBarShown && m_bDraggingVThumb)
        {
            // Only the vertical distance from the press counts, so the pointer may leave the bar
            // sideways without ending the drag, and lLimit holds the position when it runs past
            // either end.
            const int32_t lTrack = lTrackLength(m_lHeight, 2 * ulScale(BAR_WIDTH));
            m_lScrollPosY = lLimit(
                lGetDragPosition(m_lVDragStartPos, cPoint.y - m_cVDragStartPoint.y, ulGetContentHeight(), lTrack),
                ulGetContentHeight(), m_lHeight);
            vecRects.push_back(cPanelRect());
        }
        if (m_bHScrollBarShown && m_bDraggingHThumb)
        {
            // The horizontal drag uses the panel width and the x distance in the same way.
            const int32_t lTrack = lTrackLength(m_lWidth, 2 * ulScale(BAR_WIDTH));
            m_lScrollPosX =
                lLimit(lGetDragPosition(m_lHDragStartPos, cPoint.x - m_cHDragStartPoint.x, ulGetContentWidth(), lTrack),
                       ulGetContentWidth(), m_lWidth);
            vecRects.push_back(cPanelRect());
        }
        break;
    case MOUSE_WHEEL:
        // The wheel moves the vertical position only. A delta of 120 takes position 200 to 80, and
        // position 50 to -70, which is limited to 0.
        if (m_bVScrollBarShown)
        {
            // A turn away from the user shows what lies above.
            m_lScrollPosY = lLimit(static_cast<int64_t>(m_lScrollPosY) - lWheelDelta, ulGetContentHeight(), m_lHeight);
            vClampScrollPositions();
            vecRects.push_back(cPanelRect());
            vecRects.push_back(cGetVScrollBarRect());
        }
        break;
    default:
        break;
    }
}
