/*
 * Lays out, scrolls and draws a list whose row count and texts come from virtual methods. Row,
 * arrow, thumb and page-area rectangles are computed on demand from the control's rectangle, the
 * content height and the scroll offset, so drawing and hit testing use the same geometry. Mouse
 * events change the offset, bring it back into range and add the control's rectangle to the
 * caller's list. A thumb drag keeps its state in members from the press to the release.
 */
#include "controls/CScrollableListControl.h"

#include "core/CXPRect.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "drawing/ScrollGeometry.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

namespace
{
// Unscaled sizes; they go through ulScale wherever they are used.
constexpr int32_t ROW_INSET = 2;
constexpr int32_t ARROW_GLYPH_SIZE = 8;
} // namespace

CScrollableListControl::CScrollableListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                               const CControlBinding& cBinding, uint32_t ulStyle)
    : CListControl(pcOwner, cRect, cBinding, ulStyle)
{
}

uint32_t CScrollableListControl::ulGetContentHeight()
{
    // The 64-bit product cannot wrap, and the cap keeps the height convertible to int32_t, which
    // the offset arithmetic relies on: 200 million unscaled rows would need 2.8 billion pixels and
    // are held at INT32_MAX.
    const uint64_t ullHeight = static_cast<uint64_t>(ulGetRowCount()) * ulScale(ROW_HEIGHT) + ulScale(5);
    return static_cast<uint32_t>(std::min<uint64_t>(ullHeight, INT32_MAX));
}

bool CScrollableListControl::bNeedsScrollBar()
{
    // Ten unscaled rows need 145 pixels: a control 145 high shows no bar, one of 144 does. A
    // negative height becomes a huge unsigned number and so shows none.
    return ulGetContentHeight() > static_cast<uint32_t>(lGetHeight());
}

CXPRect CScrollableListControl::cCalcRowRect(uint32_t ulRow)
{
    const int32_t lHalfInset = ulScale(ROW_INSET) / 2;
    // Worked in 64 bits so that far rows saturate instead of overflowing. Unscaled, with the
    // control's top at 100 and an offset of 20, row 3 starts at 100 + 2 - 20 + 42 = 124 and ends
    // at 138, where row 4 begins.
    const int64_t llTop = static_cast<int64_t>(m_cRect.top) + ulScale(ROW_INSET) - m_lScrollOffset +
                          static_cast<int64_t>(ulRow) * ulScale(ROW_HEIGHT);
    CXPRect cRow{m_cRect.left + lHalfInset, static_cast<int32_t>(std::clamp<int64_t>(llTop, INT32_MIN, INT32_MAX)),
                 m_cRect.right - lHalfInset,
                 static_cast<int32_t>(std::clamp<int64_t>(llTop + ulScale(ROW_HEIGHT), INT32_MIN, INT32_MAX))};
    if (bNeedsScrollBar())
        cRow.right = std::max(cRow.left, cRow.right) - ulScale(BAR_WIDTH);
    return cNormalised(cRow);
}

CXPRect CScrollableListControl::cGetScrollBarRect() const
{
    return cNormalised({m_cRect.right - ulScale(BAR_WIDTH), m_cRect.top, m_cRect.right, m_cRect.bottom});
}

CXPRect CScrollableListControl::cGetUpArrowRect() const
{
    return cNormalised(
        {m_cRect.right - ulScale(BAR_WIDTH), m_cRect.top, m_cRect.right, m_cRect.top + ulScale(BAR_WIDTH)});
}

CXPRect CScrollableListControl::cGetDownArrowRect() const
{
    return cNormalised(
        {m_cRect.right - ulScale(BAR_WIDTH), m_cRect.bottom - ulScale(BAR_WIDTH), m_cRect.right, m_cRect.bottom});
}

int32_t CScrollableListControl::lGetTrackLength() const
{
    return lTrackLength(lGetHeight(), 2 * ulScale(BAR_WIDTH));
}

CXPRect CScrollableListControl::cGetThumbRect()
{
    const CXPRect cBar = cGetScrollBarRect();
    const CThumbSpan cSpan = cGetThumbSpan(m_lScrollOffset, ulGetContentHeight(), lGetHeight(), lGetTrackLength());
    // The span's offset counts from the start of the track, which lies below the up arrow's box.
    const int32_t lTop = m_cRect.top + ulScale(BAR_WIDTH) + cSpan.lOffset;
    return cNormalised({cBar.left + 1, lTop, cBar.right - 1, lTop + cSpan.lLength});
}

CXPRect CScrollableListControl::cGetPageUpRect()
{
    const CXPRect cThumb = cGetThumbRect();
    // Reaches from the up arrow to the thumb's top, so it grows and shrinks as the thumb moves;
    // cGetPageDownRect covers the rest of the track below the thumb.
    return cNormalised({cGetScrollBarRect().left, m_cRect.top + ulScale(BAR_WIDTH), cThumb.right, cThumb.top});
}

CXPRect CScrollableListControl::cGetPageDownRect()
{
    const CXPRect cThumb = cGetThumbRect();
    return cNormalised({cThumb.left, cThumb.bottom, cGetScrollBarRect().right, m_cRect.bottom - ulScale(BAR_WIDTH)});
}

void CScrollableListControl::vSetSelectedRow(int32_t lRow)
{
    // The cast turns -1 into 4294967295, so one comparison rejects negative and too large rows
    // alike. An empty list also ends up with 0.
    m_ulSelectedRow = static_cast<uint32_t>(lRow) < ulGetRowCount() ? static_cast<uint32_t>(lRow) : 0;
}

void CScrollableListControl::vSetSelectedRowColour(uint32_t ulARGB)
{
    m_cSelectedRowColour = CXPColour::cFromARGB(ulARGB);
}

void CScrollableListControl::vClampScroll()
{
    const uint32_t ulContent = ulGetContentHeight();
    const int32_t lHeight = lGetHeight();
    // Content shorter than the control must be caught first, or the subtraction below would give a
    // negative offset. With content 145 and height 100 the largest offset is 45, so 60 becomes 45.
    if (ulContent < static_cast<uint32_t>(lHeight) || m_lScrollOffset < 0)
        m_lScrollOffset = 0;
    else if (static_cast<uint32_t>(m_lScrollOffset) + static_cast<uint32_t>(lHeight) > ulContent)
        m_lScrollOffset = static_cast<int32_t>(ulContent) - lHeight;
    // The selection goes back to the first row, not to the nearest one left; with no rows it is 0
    // as well.
    if (m_ulSelectedRow >= ulGetRowCount())
        m_ulSelectedRow = 0;
}

int32_t CScrollableListControl::lLimitOffset(int32_t lOffset)
{
    // Returns the limited value and leaves the members alone, unlike vClampScroll. Its callers
    // check bNeedsScrollBar first, so the content is taller than the control and the difference
    // below is positive.
    const int64_t llContent = ulGetContentHeight();
    if (lOffset < 0)
        return 0;
    if (lOffset + static_cast<int64_t>(lGetHeight()) > llContent)
        return static_cast<int32_t>(llContent - lGetHeight());
    return lOffset;
}

void CScrollableListControl::vStepUp()
{
    // A partial step ends at the top: unscaled, an offset of 20 becomes 6 and one of 10 becomes 0.
    m_lScrollOffset = m_lScrollOffset > ulScale(ROW_HEIGHT) ? m_lScrollOffset - ulScale(ROW_HEIGHT) : 0;
}

void CScrollableListControl::vStepDown()
{
    // May overshoot the end of the content; vClampScroll then pulls the offset back.
    m_lScrollOffset =
        static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(m_lScrollOffset) + ulScale(ROW_HEIGHT), INT32_MAX));
    vClampScroll();
}

void CScrollableListControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t, std::vector<CXPRect>& vecRects,
                                         int32_t lWheelDelta)
{
    switch (lType)
    {
    case MOUSE_LEFT_DOWN:
        if (bNeedsScrollBar())
        {
            const int64_t llPage = lGetHeight();
            // The first match wins. The thumb is tested before the page areas that touch it, so a
            // press on a common edge starts a drag instead of a page jump.
            if (cGetUpArrowRect().bContains(cPoint))
            {
                vStepUp();
                vecRects.push_back(m_cRect);
            }
            else if (cGetDownArrowRect().bContains(cPoint))
            {
                vStepDown();
                vecRects.push_back(m_cRect);
            }
            else if (cGetThumbRect().bContains(cPoint))
            {
                m_bThumbDragging = true;
                // Later moves are measured from this offset and point, not from the previous move,
                // so rounding does not add up during the drag.
                m_lDragStartOffset = m_lScrollOffset;
                m_cDragStartPoint = cPoint;
            }
            else if (cGetPageDownRect().bContains(cPoint))
            {
                // A page is the full height of the control. The sum may pass the last valid
                // offset, and the clamp to int32_t comes before vClampScroll corrects it.
                m_lScrollOffset = static_cast<int32_t>(std::clamp<int64_t>(m_lScrollOffset + llPage, 0, INT32_MAX));
                vClampScroll();
                vecRects.push_back(m_cRect);
            }
            else if (cGetPageUpRect().bContains(cPoint))
            {
                // The result may be negative here; vClampScroll turns that into 0.
                m_lScrollOffset =
                    static_cast<int32_t>(std::clamp<int64_t>(m_lScrollOffset - llPage, INT32_MIN, INT32_MAX));
                vClampScroll();
                vecRects.push_back(m_cRect);
            }
        }
        if (m_pcOwner != nullptr)
            m_pcOwner->vSetCaptureControl(this);
        break;
    case MOUSE_LEFT_UP:
        // A refill during the drag may have taken the bar away; the drag still ends, or the rows would stay
        // deaf to every later press.
        if (m_bThumbDragging)
            vecRects.push_back(m_cRect);
        m_bThumbDragging = false;
        if (m_pcOwner != nullptr)
            m_pcOwner->vSetCaptureControl(nullptr);
        break;
    case MOUSE_MOVE:
        if (bNeedsScrollBar() && m_bThumbDragging)
        {
            // Just the vertical distance counts, so the pointer may leave the bar sideways without
            // ending the drag.
            m_lScrollOffset = lLimitOffset(lGetDragPosition(m_lDragStartOffset, cPoint.y - m_cDragStartPoint.y,
                                                            ulGetContentHeight(), lGetTrackLength()));
            vecRects.push_back(m_cRect);
        }
        break;
    case MOUSE_WHEEL:
        // The wheel delta is taken as pixels: a delta of 120 moves an offset of 200 to 80, and one
        // of 50 stops at 0. Without a bar there is nothing to scroll and the event is ignored.
        if (bNeedsScrollBar())
        {
            // A turn away from the user shows the rows above.
            m_lScrollOffset = lLimitOffset(static_cast<int32_t>(
                std::clamp<int64_t>(static_cast<int64_t>(m_lScrollOffset) - lWheelDelta, INT32_MIN, INT32_MAX)));
            vecRects.push_back(m_cRect);
        }
        break;
    case MOUSE_DOUBLE_CLICK:
        // The second press of a quick pair on an arrow steps once more. No test for the bar is
        // made here; when the rows fit, vStepDown's clamp returns the offset to 0.
        if (cGetUpArrowRect().bContains(cPoint))
        {
            vStepUp();
            vecRects.push_back(m_cRect);
        }
        else if (cGetDownArrowRect().bContains(cPoint))
        {
            vStepDown();
            vecRects.push_back(m_cRect);
        }
        break;
    default:
        break;
    }
}

void CScrollableListControl::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (!bIsVisible())
        return;
    const double dLeft = m_cRect.left, dTop = m_cRect.top;
    const double dWidth = static_cast<double>(m_cRect.right) - m_cRect.left;
    const double dHeight = static_cast<double>(m_cRect.bottom) - m_cRect.top;
    // Paired with vRestoreState at the end, so the clip and the colours set here do not reach
    // whatever is drawn next.
    cContext.vSaveState();
    cContext.vClipToRect(CDrawRect{dLeft, dTop, dWidth, dHeight});
    cContext.vSetFillColour(m_cBackgroundColour.cToOpaqueDrawColour());
    cContext.vFillRect(CDrawRect{dLeft + 0.5, dTop + 0.5, dWidth, dHeight});
    // The clip keeps only the inner half of the wide frame.
    cContext.vSetStrokeColour(m_cFrameColour.cToOpaqueDrawColour());
    cContext.vSetLineWidth(4.0);
    cContext.vStrokeRect(CDrawRect{dLeft + 0.5, dTop + 0.5, dWidth - 1.0, dHeight - 1.0});
    const uint32_t ulRows = ulGetRowCount();
    // With five rows a selection of 7 becomes 4, the last row, whereas vClampScroll would choose
    // 0. With no rows, ulRows - 1 wraps to the largest uint32_t, the test fails and the loop below
    // draws nothing.
    if (m_ulSelectedRow > ulRows - 1)
        m_ulSelectedRow = ulRows - 1;
    // Rows scrolled out of view are drawn too; the clip discards them.
    for (uint32_t ulRow = 0; ulRow < ulRows; ++ulRow)
        vDrawRow(cContext, ulRow);
    if (bNeedsScrollBar())
        vDrawScrollBar(cContext, cDirty);
    cContext.vRestoreState();
}

void CScrollableListControl::vDrawRow(CGraphicsContext& cContext, uint32_t ulRow)
{
    // Drawing takes the rectangle from cCalcRowRect, so a list that overrides cGetRowRect does not
    // change where this method draws.
    const CXPRect cRow = cCalcRowRect(ulRow);
    vDrawSelectionBar(cContext, ulRow, cRow);
    ::vDrawName(cContext, cRow, "Oxygen", 12, strGetRowText(ulRow), TEXT_SINGLE_LINE | TEXT_MIDDLE | TEXT_LEFT,
                m_cTextColour);
}

void CScrollableListControl::vDrawSelectionBar(CGraphicsContext& cContext, uint32_t ulRow, const CXPRect& cRow)
{
    if (ulRow != m_ulSelectedRow)
        return;
    cContext.vSetFillColour(m_cSelectedRowColour.cToOpaqueDrawColour());
    // Inset by 1.5 pixels at each side: a row from x = 1 to 100 gets a bar from 2.5 to 98.5.
    cContext.vFillRect(CDrawRect{cRow.left + 1.5, cRow.top + 0.5, static_cast<double>(cRow.right) - cRow.left - 3.0,
                                 static_cast<double>(cRow.bottom) - cRow.top - 1.0});
}

void CScrollableListControl::vUseLightOnDarkColours()
{
    // Sets the colour members and nothing else, so the look changes with the next draw.
    m_cTextColour = CXPColour{255, 255, 255, 255};
    m_cFrameColour = CXPColour{255, 255, 255, 255};
    m_cBackgroundColour = CXPColour{255, 0, 0, 0};
    m_cSelectedRowColour = CXPColour::cFromARGB(0xFF811B50);
}

void CScrollableListControl::vDrawScrollBar(CGraphicsContext& cContext, const CXPRect&)
{
    const CXPRect cBar = cGetScrollBarRect();
    const double dBox = ulScale(BAR_WIDTH);
    cContext.vSetLineWidth(1.0);
    cContext.vSetStrokeColour(m_cFrameColour.cToOpaqueDrawColour());
    cContext.vStrokeRect(CDrawRect{cBar.left + 0.5, m_cRect.top + 0.5, dBox, static_cast<double>(lGetHeight())});
    const int32_t lHalf = ulScale(ARROW_GLYPH_SIZE) / 2;
    for (const CXPRect& cBox : {cGetUpArrowRect(), cGetDownArrowRect()})
        cContext.vStrokeRect(CDrawRect{cBox.left + 0.5, cBox.top + 0.5, dBox, dBox});
    // Outlines a triangle around the middle of the box. Since y grows downwards, direction 1 puts
    // the base below the tip and points up, and -1 turns it over.
    const auto vGlyph = [&](const CXPRect& cBox, int32_t lDirection)
    {
        const double dX = cBox.left + (cBox.right - cBox.left) / 2 + 0.5;
        const double dY = cBox.top + ulScale(BAR_WIDTH) / 2 + 0.5;
        cContext.vBeginPath();
        cContext.vMoveTo(dX - lHalf, dY + lDirection * lHalf);
        cContext.vLineTo(dX + lHalf, dY + lDirection * lHalf);
        cContext.vLineTo(dX, dY - lDirection * lHalf);
        cContext.vClosePath();
        cContext.vStrokePath();
    };
    vGlyph(cGetUpArrowRect(), 1);
    vGlyph(cGetDownArrowRect(), -1);

    // The thumb takes the selection colour while it is dragged, which is why press and release
    // both matter to its look.
    const CXPColour& cThumbColour = m_bThumbDragging ? m_cSelectedRowColour : m_cFrameColour;
    // Darkens a channel to 60 percent for the fill: 255 becomes 153, or 0.6 on the context's 0 to
    // 1 scale. The outline below keeps the full colour, so the thumb's edge stays visible.
    const auto dShade = [](uint8_t ucChannel) { return static_cast<int>(ucChannel * 0.6f) / 255.0; };
    const CXPRect cThumb = cGetThumbRect();
    const double dThumbWidth = static_cast<double>(cThumb.right) - cThumb.left;
    const double dThumbHeight = static_cast<double>(cThumb.bottom) - cThumb.top;
    cContext.vSetFillColour(
        cCreateRGBColour(dShade(cThumbColour.ucRed), dShade(cThumbColour.ucGreen), dShade(cThumbColour.ucBlue), 1.0));
    cContext.vFillRect(
        CDrawRect{static_cast<double>(cThumb.left), static_cast<double>(cThumb.top), dThumbWidth, dThumbHeight});
    cContext.vSetStrokeColour(cThumbColour.cToOpaqueDrawColour());
    cContext.vStrokeRect(CDrawRect{cThumb.left + 0.5, cThumb.top + 0.5, dThumbWidth, dThumbHeight});
}
