/*
 * Turns mouse events into a zoom and an origin, and draws a grid of dots from them. vMouseEvent
 * lets the scrollable base class act first, then pans or zooms, and finally clamps the scroll
 * positions and copies them into the origin. The scroll positions are thus the working values
 * during an event, while the origin is the settled copy that the grid and the canvas-to-view
 * conversions read. The zoom is kept as a whole number per mille and turned into a factor on
 * demand. The fit zoom is refreshed before each use here, since it serves as a divisor and as a
 * lower limit.
 */
#include "panels/CZoomableControlPanel.h"

#include "core/NumericHelpers.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

namespace
{
// A wheel step that would pass this limit is dropped whole, not cut down to it: at 28000 a step of
// 2800 would give 30800, so the zoom stays at 28000.
constexpr int32_t MAX_ZOOM = 29999;

// The first multiple of 10 not less than the value.
int64_t llCeilToTen(int64_t llValue)
{
    // The remainder takes the sign of the value, so each sign has its own branch: 23 gives 23 + 7
    // = 30, and -23 gives -23 + 3 = -20.
    return llValue % 10 == 0 ? llValue : llValue + (llValue > 0 ? 10 - llValue % 10 : -(llValue % 10));
}
} // namespace

CZoomableControlPanel::CZoomableControlPanel(CCore* pcCore) : CScrollableBaseControlPanel(pcCore)
{
    vSetScrollPositions(0, 0);
}

double CZoomableControlPanel::dGetZoomFactor()
{
    // Recomputed on every call, so code that writes m_lZoom directly has no cached factor to
    // update; 1500 gives 1.5.
    m_dZoomFactor = m_lZoom / 1000.0;
    return m_dZoomFactor;
}

void CZoomableControlPanel::vUpdateFitZoom()
{
    vCalcFitZoom();
    m_lFitZoom = std::max(m_lFitZoom, 1);
}

int32_t CZoomableControlPanel::lToViewX(double dCanvasX)
{
    // The origin is subtracted before ulScale is applied, so it counts zoomed but unscaled units:
    // at zoom 1500 and origin 10, canvas 40 gives 1.5 * 40 - 10 = 50, and 50 is then scaled.
    return ulScale(lSaturatingTrunc(dGetZoomFactor() * dCanvasX - m_lOriginX));
}

int32_t CZoomableControlPanel::lToViewY(double dCanvasY)
{
    return ulScale(lSaturatingTrunc(dGetZoomFactor() * dCanvasY - m_lOriginY));
}

uint32_t CZoomableControlPanel::ulZoomToFit()
{
    vUpdateFitZoom();
    vSetScrollPositions(0, 0);
    m_lZoom = m_lFitZoom;
    return static_cast<uint32_t>(m_lZoom);
}

void CZoomableControlPanel::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    vDrawGradientBackground(cContext, cDirty);
    CScrollableBaseControlPanel::vDraw(cContext, cDirty);
    vDrawGrid(cContext);
}

void CZoomableControlPanel::vDrawGrid(CGraphicsContext& cContext)
{
    vUpdateFitZoom();
    // The smaller of the two zooms shows the most canvas, so it sets how far the grid must reach.
    // With a frame 800 wide, zoom 1000 and fit zoom 500, the width is 800 / 0.5 = 1600 canvas
    // units before scaling.
    const double dLeast = std::min(m_lZoom, m_lFitZoom) / 1000.0;
    const CXPSize cFrame = cGetFrameSize();
    const int64_t llLastX = llCeilToTen(ulScale(lSaturatingTrunc(cFrame.lWidth / dLeast)));
    const int64_t llLastY = llCeilToTen(ulScale(lSaturatingTrunc(cFrame.lHeight / dLeast)));
    const double dZoom = dGetZoomFactor();
    cContext.vSetFillColour(m_cHighlightColour.cToOpaqueDrawColour());
    const double dDot = ulScale(1);
    for (int64_t llX = -10; llX <= llLastX; llX += 10)
    {
        const int32_t lX = ulScale(lSaturatingTrunc(dZoom * static_cast<double>(llX) - m_lOriginX));
        // Dots outside the view are never seen: they are left out.
        if (lX < -1 || lX > m_lWidth)
            continue;
        for (int64_t llY = -10; llY <= llLastY; llY += 10)
        {
            const int32_t lY = ulScale(lSaturatingTrunc(dZoom * static_cast<double>(llY) - m_lOriginY));
            if (lY >= -1 && lY <= m_lHeight)
                cContext.vFillRect(CDrawRect{static_cast<double>(lX), static_cast<double>(lY), dDot, dDot});
        }
    }
}

void CZoomableControlPanel::vPan(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects)
{
    const double dZoom = dGetZoomFactor();
    bool bMoved = false;
    // The content follows the pointer, faster by the content's share of the track.
    const auto lPanned = [dZoom](int32_t lPointer, int32_t lStart, int32_t lStartPosition, uint32_t ulContent,
                                 int32_t lView) -> int32_t
    {
        // The track is the view less 30 pixels. With a view of 1030 and a content of 2000 the
        // track is 1000 and the factor 2, so at zoom 1000 a pointer moved 50 to the right takes
        // 100 off the start position.
        const uint32_t ulTrack = static_cast<uint32_t>(lView - 30);
        if (ulTrack == 0)
            return lStartPosition;
        const float fK = static_cast<float>(ulContent) / static_cast<float>(ulTrack);
        const int32_t lDelta = lSaturatingTrunc(lPointer / dZoom - lStart / dZoom);
        const int64_t llPosition =
            static_cast<int64_t>(lStartPosition) - lSaturatingTrunc(static_cast<float>(lDelta) * fK);
        if (llPosition < 0)
            return 0;
        // A content smaller than the view gives a negative position here; vMouseEvent raises it to
        // 0 before it reaches the origin.
        if (llPosition + lView > static_cast<int64_t>(ulContent))
            return static_cast<int32_t>(static_cast<int64_t>(ulContent) - lView);
        return static_cast<int32_t>(llPosition);
    };
    if (m_bVScrollBarShown && m_bPanning)
    {
        m_lScrollPosY = lPanned(cPoint.y, m_cVDragStartPoint.y, m_lVDragStartPos, ulGetContentHeight(), m_lHeight);
        bMoved = true;
    }
    if (m_bHScrollBarShown && m_bPanning)
    {
        m_lScrollPosX = lPanned(cPoint.x, m_cHDragStartPoint.x, m_lHDragStartPos, ulGetContentWidth(), m_lWidth);
        bMoved = true;
    }
    if (bMoved)
        vecRects.push_back(cPanelRect());
}

void CZoomableControlPanel::vZoomAbout(const CXPPoint& cPoint, int32_t lWheelDelta, std::vector<CXPRect>& vecRects)
{
    const int32_t lBefore = m_lZoom;
    const int32_t lMX = lSaturatingTrunc(cPoint.x * lBefore / 1000.0);
    const int32_t lMY = lSaturatingTrunc(cPoint.y * lBefore / 1000.0);
    // The base class has already handled this wheel event. Going back to the origin drops any
    // scrolling it did, so the wheel only zooms.
    m_lScrollPosY = m_lOriginY;
    m_lScrollPosX = m_lOriginX;
    vUpdateFitZoom();
    // A zoom that has fallen below the fit, for instance because the fit zoom has grown, jumps to
    // it and the wheel step is not applied.
    if (m_lZoom < m_lFitZoom)
        m_lZoom = m_lFitZoom;
    else
    {
        // A notch zooms by a tenth, in when the wheel turns away from the user; a touchpad zooms by its share.
        const int32_t lStep =
            lSaturatingTrunc(static_cast<double>(lWheelDelta) * (lBefore / 10) / lGetWheelNotchPixels());
        // At zoom 1000 one notch is a step of 100, giving 1100 or 900. The sum is taken in 64 bits
        // so that it cannot overflow before it is compared with the limit.
        const int64_t llNew = static_cast<int64_t>(m_lZoom) + lStep;
        // Zooming out below the fit is refused while everything fits; zooming in is allowed.
        if (llNew <= MAX_ZOOM)
        {
            if (m_bVScrollBarShown || m_bHScrollBarShown)
                m_lZoom = std::max(static_cast<int32_t>(llNew), m_lFitZoom);
            else if (lStep > 0)
                m_lZoom = static_cast<int32_t>(llNew);
        }
    }
    const int32_t lAfter = m_lZoom;
    // The origin moves by the pointer's position times the change in zoom: with the pointer at
    // 200, going from 1000 to 1100 turns 200 into 220 and adds 20.
    m_lOriginX += lSaturatingTrunc(cPoint.x * lAfter / 1000.0) - lMX;
    m_lOriginY += lSaturatingTrunc(cPoint.y * lAfter / 1000.0) - lMY;
    // Read only after m_lZoom has its new value, so that a content size that depends on the zoom
    // is the new one.
    const int64_t llContentHeight = ulGetContentHeight();
    const int64_t llContentWidth = ulGetContentWidth();
    if (static_cast<int64_t>(m_lOriginY) + m_lHeight > llContentHeight)
        m_lOriginY = static_cast<int32_t>(llContentHeight - m_lHeight);
    if (static_cast<int64_t>(m_lOriginX) + m_lWidth > llContentWidth)
        m_lOriginX = static_cast<int32_t>(llContentWidth - m_lWidth);
    m_lScrollPosY = m_lOriginY;
    m_lScrollPosX = m_lOriginX;
    vecRects.push_back(cPanelRect());
}

void CZoomableControlPanel::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                        std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    vClampScrollPositions();
    // The base class must run first: the cases below rely on the capture control and the
    // thumb-dragging flags as they stand after it.
    CScrollableBaseControlPanel::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    switch (lType)
    {
    case MOUSE_LEFT_DOWN:
        if (pcGetCaptureControl() == nullptr)
        {
            // A single press on an arrow or the track does not scroll a zoomable panel.
            m_bPanning = true;
            m_lScrollPosX = m_lOriginX;
            m_lScrollPosY = m_lOriginY;
            // vPan works out each move from these start values, not from the previous move, so
            // rounding does not add up during a drag.
            m_lHDragStartPos = m_lOriginX;
            m_lVDragStartPos = m_lOriginY;
            m_cHDragStartPoint = cPoint;
            m_cVDragStartPoint = cPoint;
        }
        break;
    case MOUSE_LEFT_UP:
        m_bPanning = false;
        break;
    case MOUSE_MOVE:
        if (!m_bDraggingHThumb && !m_bDraggingVThumb)
            vPan(cPoint, vecRects);
        break;
    case MOUSE_WHEEL:
        vZoomAbout(cPoint, lWheelDelta, vecRects);
        break;
    default:
        break;
    }
    // The bars are decided for the new zoom before the positions are held to them, so that the origin stays
    // equal to the positions between events.
    m_lScrollPosX = std::max(m_lScrollPosX, 0);
    m_lScrollPosY = std::max(m_lScrollPosY, 0);
    ulUpdateScrollBars();
    vClampScrollPositions();
    m_lOriginX = m_lScrollPosX;
    m_lOriginY = m_lScrollPosY;
}
