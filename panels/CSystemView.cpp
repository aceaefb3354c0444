/*
 * Shows module blocks on a canvas that zooms and pans, and lets the user drag them. A block's
 * canvas position is kept in m_lCanvasX and m_lCanvasY; its view rectangle follows from that
 * through cGetBlockRect and has to be worked out again when the zoom or the origin changes.
 * m_cIcons lists blocks that the control list owns, so both lists must change together. Mouse
 * events go to the zoomable base first, and this class then acts on the state it leaves.
 */
#include "panels/CSystemView.h"

#include "controls/CModuleObjectControl.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/NumericHelpers.h"
#include "devices/wux/CWuxDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

namespace
{
// A drag keeps blocks on the canvas: 0 to 3000 across, 0 to 2000 down.
int32_t lBound(int32_t lPosition, uint32_t ulLimit, int32_t lPulledBack)
{
    // The cast makes a negative position huge, so the first test sends it to 0: -5 becomes
    // 4294967291 and then 0. Past the limit a block is pulled back below it, not clamped to it:
    // with a limit of 3000, 3000 stays and 3001 gives 2900.
    uint32_t ulPosition = static_cast<uint32_t>(lPosition);
    if (ulPosition >= 100000001u)
        ulPosition = 0;
    if (ulPosition > ulLimit)
        return lPulledBack;
    return static_cast<int32_t>(ulPosition);
}
} // namespace

CSystemView::CSystemView(CCore* pcCore) : CZoomableControlPanel(pcCore)
{
    vSetFramePanel(this);
    vUpdateFitZoom();
    m_lZoom = 1000;
}

// The controls' owner, the panel base, deletes the blocks.
CSystemView::~CSystemView() = default;

uint64_t CSystemView::ulFirstDeviceID() const
{
    if (m_pcCore == nullptr || m_pcCore->cGetDevices().empty())
        return 0;
    return m_pcCore->cGetDevices().front()->m_ulDeviceID;
}

CXPRect CSystemView::cGetBlockRect(int32_t lCanvasX, int32_t lCanvasY)
{
    CXPRect cRect{lToViewX(lCanvasX), lToViewY(lCanvasY),
                  lToViewX(static_cast<double>(lCanvasX) + CMoveableObjectControl::CANVAS_WIDTH),
                  lToViewY(static_cast<double>(lCanvasY) + CMoveableObjectControl::CANVAS_HEIGHT)};
    cRect.vNormalise();
    return cRect;
}

void CSystemView::vSetSize(const CXPRect& cViewRect)
{
    CBaseControlPanel::vSetSize(cViewRect);
}

// Works in view coordinates, from the canvas's top left corner downwards in scaled steps of 10,
// until no block's rectangle meets the candidate. A block covering 0 to 50 there rules out the
// starts 0 to 40. The search ends below the lowest block at the latest. It compares with m_cRect,
// so the blocks must already be placed for the present zoom and origin.
CXPRect CSystemView::cGetFreeIconRect()
{
    const double dZoom = dGetZoomFactor();
    CXPRect cRect{ulScale(-m_lOriginX), ulScale(-m_lOriginY),
                  ulScale(lSaturatingTrunc(CMoveableObjectControl::CANVAS_WIDTH * dZoom) - m_lOriginX),
                  ulScale(lSaturatingTrunc(CMoveableObjectControl::CANVAS_HEIGHT * dZoom - m_lOriginY))};
    cRect.vNormalise();
    const auto bTaken = [this, &cRect]
    {
        return std::any_of(m_cIcons.begin(), m_cIcons.end(),
                           [&cRect](const CModuleObjectControl* pcIcon) { return bRectsMeet(pcIcon->m_cRect, cRect); });
    };
    while (bTaken())
    {
        cRect.top += ulScale(10);
        cRect.bottom += ulScale(10);
    }
    return cRect;
}

// The binding carries the device id and the module index, by which the two remove methods find the
// block again. The MAC address is not used.
void CSystemView::vAddDeviceIcon(int32_t lDeviceID, const std::array<uint8_t, 6>&, int32_t lModuleIndex)
{
    const CXPRect cRect = cGetFreeIconRect();
    CModuleObjectControl* pcIcon = pcAddControl(
        std::make_unique<CModuleObjectControl>(this, cRect, CControlBinding(lDeviceID, -2, 0, 0, lModuleIndex, 0),
                                               nullptr, CModuleObjectControl::BLOCK_COLOUR, 0));
    const double dZoom = dGetZoomFactor();
    pcIcon->m_lCanvasX = lSaturatingTrunc(cRect.left / dZoom);
    pcIcon->m_lCanvasY = lSaturatingTrunc(cRect.top / dZoom);
    m_cIcons.push_back(pcIcon);
    if (m_pcCore != nullptr)
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}

void CSystemView::vRemoveDeviceIcon(int32_t lDeviceID, const std::array<uint8_t, 6>&, int32_t lModuleIndex)
{
    const auto it = std::find_if(m_cIcons.begin(), m_cIcons.end(),
                                 [lDeviceID, lModuleIndex](const CModuleObjectControl* pcIcon) {
                                     return pcIcon->m_cBinding.m_lTarget == lDeviceID &&
                                            pcIcon->m_cBinding.m_lIndex == lModuleIndex;
                                 });
    if (it == m_cIcons.end())
        return;
    // Taken out of m_cIcons before the control list lets go of it, so no pointer to a removed
    // block is left when the redraw message goes out.
    CModuleObjectControl* pcIcon = *it;
    m_cIcons.erase(it);
    vRemoveControl(pcIcon);
    if (m_pcCore != nullptr)
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}

void CSystemView::vRemoveDevice(int32_t lDeviceID)
{
    // This comes before the controls are removed, because the test reads each block's binding and
    // needs the block alive.
    std::erase_if(m_cIcons, [lDeviceID](const CModuleObjectControl* pcIcon)
                  { return pcIcon->m_cBinding.m_lTarget == lDeviceID; });
    // A copy, because vRemoveControl changes the panel's own list while the loop runs. The loop
    // takes any control bound to the device, not just those listed in m_cIcons.
    const std::vector<CBaseControl*> cControls = cGetControls();
    bool bRemoved = false;
    for (auto it = cControls.rbegin(); it != cControls.rend(); ++it)
        if ((*it)->m_cBinding.m_lTarget == lDeviceID)
        {
            vRemoveControl(*it);
            bRemoved = true;
        }
    // A device without blocks leaves the canvas as it was.
    if (bRemoved && m_pcCore != nullptr)
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}

CXPRect CSystemView::cGetIconMeterRect(const CXPRect& cBlock, uint32_t ulColumns)
{
    const int32_t lUnit = ulScale(8);
    // Capped before the signed sums, so a huge count can neither turn negative nor overflow the
    // products.
    const int32_t lColumns = static_cast<int32_t>(std::min<uint32_t>(ulColumns, 1000));
    // The strip stays 10 pixels, unscaled, clear of the block's top and bottom: a block from 0 to
    // 50 gives 10 to 40. A block 20 high or less leaves no height, and the methods that collect
    // strips drop an empty one.
    const int32_t lTop = cBlock.top + 10;
    const int32_t lBottom = lTop + std::max(0, cBlock.bottom - (cBlock.top + 20));
    const int32_t lA = cBlock.right + (lUnit + lUnit / 2) * (-lColumns - 1);
    const int32_t lB = cBlock.right + (lUnit / 2) * (-lColumns - 1) - lUnit * lColumns;
    const int32_t lShift = lSaturatingTrunc(1.5 * lUnit);
    return CXPRect{std::min(lA, lB) + lShift, lTop, std::max(lA, lB) + lShift, lBottom};
}

void CSystemView::vGetMeterLayerRects(std::vector<CXPRect>& vecRects)
{
    for (const CModuleObjectControl* pcIcon : m_cIcons)
    {
        const CXPRect cStrip = cGetIconMeterRect(pcIcon->m_cRect, pcIcon->ulGetModuleValue());
        if (!cStrip.bIsEmpty())
            vecRects.push_back(cStrip);
    }
}

void CSystemView::vGetDeviceMeterRects(CDevice* pcDevice, std::vector<CXPRect>& vecRects)
{
    if (pcDevice == nullptr)
        return;
    for (const CModuleObjectControl* pcIcon : m_cIcons)
        if (pcIcon->ulGetDeviceID() == pcDevice->m_ulDeviceID)
        {
            const CXPRect cStrip = cGetIconMeterRect(pcIcon->m_cRect, pcIcon->ulGetModuleValue());
            if (!cStrip.bIsEmpty())
                vecRects.push_back(cStrip);
        }
}

void CSystemView::vDrawMeterLayer(CGraphicsContext& cContext, const CXPRect& cRect)
{
    if (m_pcCore == nullptr)
        return;
    for (const CModuleObjectControl* pcIcon : m_cIcons)
    {
        // Looked up by id at each draw, so no device pointer is kept here. A null or a device of
        // another type comes out of the cast as null and is skipped. The test below takes the
        // whole block, not just its meter strip.
        auto* pcDevice = dynamic_cast<CWuxDevice*>(m_pcCore->pcFindDevice(pcIcon->ulGetDeviceID()));
        if (pcDevice != nullptr && bRectsMeet(pcIcon->m_cRect, cRect))
            pcDevice->cDrawModuleMeters(cContext, pcIcon->m_cRect, pcIcon->ulGetModuleIndex());
    }
}

void CSystemView::vCalcFitZoom()
{
    uint32_t ulMaxX = 0;
    uint32_t ulMaxY = 0;
    for (const CModuleObjectControl* pcIcon : m_cIcons)
    {
        ulMaxX = std::max(ulMaxX, static_cast<uint32_t>(pcIcon->m_lCanvasX));
        ulMaxY = std::max(ulMaxY, static_cast<uint32_t>(pcIcon->m_lCanvasY));
    }
    const CXPSize cFrame = cGetFrameSize();
    // A block counts as 100 by 50 units, with a margin of 15. With the farthest positions at x =
    // 885 and y = 435 and a frame of 800 by 450, the two fits are 800 and 900, so the zoom is 800.
    // The added 115 and 65 keep the divisors above 0 when there are no blocks, and the sums are
    // 64-bit so that they cannot wrap.
    const uint64_t ulFitX = static_cast<uint64_t>(static_cast<uint32_t>(cFrame.lWidth)) * 1000 / (ulMaxX + 115ull);
    const uint64_t ulFitY = static_cast<uint64_t>(static_cast<uint32_t>(cFrame.lHeight)) * 1000 / (ulMaxY + 65ull);
    m_lFitZoom = static_cast<int32_t>(std::min<uint64_t>({ulFitX, ulFitY, 1000}));
}

uint32_t CSystemView::ulZoomToFit()
{
    // The base sets the zoom first and the blocks are placed last, so that they follow both the
    // new zoom and the origin of 0.
    const uint32_t ulZoom = CZoomableControlPanel::ulZoomToFit();
    m_lOriginX = m_lOriginY = 0;
    vSetScrollPositions(0, 0);
    vPlaceAllIcons();
    return ulZoom;
}

CXPSize CSystemView::cGetContentSize()
{
    const CXPSize cFrame = cGetFrameSize();
    int64_t llWidth = cFrame.lWidth;
    int64_t llHeight = cFrame.lHeight;
    for (const CModuleObjectControl* pcIcon : m_cIcons)
    {
        const uint32_t ulX = static_cast<uint32_t>(pcIcon->m_lCanvasX);
        const uint32_t ulY = static_cast<uint32_t>(pcIcon->m_lCanvasY);
        // A block widens the canvas only when its own 100 units do not fit, and then the margin of
        // 25 comes on top: from a frame of 800, x = 690 leaves 800, while x = 710 gives 835.
        // Positions from 3000 on do not count, nor do negative ones, which the cast makes huge.
        // The height works alike with 50, 25 and a last position of 1999.
        if (ulX <= 2999 && llWidth < static_cast<int64_t>(ulX) + 100)
            llWidth = static_cast<int64_t>(ulX) + 125;
        if (ulY <= 1999 && llHeight < static_cast<int64_t>(ulY) + 50)
            llHeight = static_cast<int64_t>(ulY) + 75;
    }
    const double dZoom = dGetZoomFactor();
    return CXPSize{lSaturatingTrunc(static_cast<double>(llWidth) * dZoom),
                   lSaturatingTrunc(static_cast<double>(llHeight) * dZoom)};
}

void CSystemView::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    cContext.vSaveState();
    cContext.vClipToRect(cToDrawRect(cDirty));
    vDrawView(cContext, cDirty);
    CBaseControlPanel::vDraw(cContext, cDirty);
    // Drawn last, so that the meters lie on top of the blocks.
    vDrawMeterLayer(cContext, cDirty);
    cContext.vRestoreState();
}

void CSystemView::vDrawView(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // Brings the bars up to date before their flags and rectangles are read below.
    ulUpdateScrollBars();
    cContext.vSaveState();
    cContext.vClipToRect(cToDrawRect(cDirty));
    vDrawGradientBackground(cContext, cDirty);
    vDrawGrid(cContext);
    if (m_bVScrollBarShown && bRectsMeet(cGetVScrollBarRect(), cDirty))
        vDrawVScrollBar(cContext, cDirty, cGetVScrollBarRect(), cGetVScrollUpArrowRect(), cGetVScrollDownArrowRect(),
                        cGetVScrollThumbRect(), m_cHighlightColour, m_cBarColour, m_bDraggingVThumb);
    if (m_bHScrollBarShown && bRectsMeet(cGetHScrollBarRect(), cDirty))
        vDrawHScrollBar(cContext, cDirty, cGetHScrollBarRect(), cGetHScrollLeftArrowRect(), cGetHScrollRightArrowRect(),
                        cGetHScrollThumbRect(), m_cHighlightColour, m_cBarColour, m_bDraggingHThumb);
    cContext.vRestoreState();
}

void CSystemView::vPlaceAllIcons()
{
    for (CModuleObjectControl* pcIcon : m_cIcons)
        pcIcon->vSetRect(cGetBlockRect(pcIcon->m_lCanvasX, pcIcon->m_lCanvasY));
}

void CSystemView::vDragIcon(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects)
{
    auto* pcDragged = dynamic_cast<CModuleObjectControl*>(pcGetCaptureControl());
    if (pcDragged == nullptr)
        return;
    const double dZoom = dGetZoomFactor();
    // Counted from where the drag began, not from the last event, so truncation does not add up
    // over many moves. At a zoom factor of 0.5, a pointer 30 to the right of its start takes a
    // block from x = 100 to 160.
    int32_t lX = m_cIconStartPos.x + lSaturatingTrunc(cPoint.x / dZoom - m_cIconDragStartPoint.x / dZoom);
    int32_t lY = m_cIconStartPos.y + lSaturatingTrunc(cPoint.y / dZoom - m_cIconDragStartPoint.y / dZoom);
    lX = lBound(lX, 3000, 2900);
    lY = lBound(lY, 2000, 1900);
    CXPRect cView = cGetBlockRect(lX, lY);
    const CXPRect cBefore = pcDragged->m_cRect;
    // Steered clear of each block it would land on, by the side it comes from.
    for (const CModuleObjectControl* pcOther : m_cIcons)
    {
        if (pcOther == pcDragged || !bRectsMeet(pcOther->m_cRect, cView))
            continue;
        const CXPRect& cOther = pcOther->m_cRect;
        if (cBefore.top >= cOther.bottom)
            lY = cOther.bottom;
        else if (cBefore.bottom <= cOther.top)
            lY = cOther.top - (cOther.bottom - cOther.top);
        if (cBefore.right <= cOther.left)
            lX = 2 * cOther.left - cOther.right;
        else if (cBefore.left >= cOther.right)
            lX = cOther.right;
        cView = cGetBlockRect(lX, lY);
    }
    // Both the old and the new rectangle are reported, so that the place the block has left is
    // repainted too.
    vecRects.push_back(cBefore);
    pcDragged->vSetRect(cView);
    pcDragged->m_lCanvasX = lX;
    pcDragged->m_lCanvasY = lY;
    vecRects.push_back(cView);
    if (m_pcCore != nullptr)
    {
        m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_SYSVIEW_METER_LAYERS, ulFirstDeviceID(), 0);
        m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_SYSVIEW_METERS, ulFirstDeviceID(), 0);
    }
}

void CSystemView::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                              int32_t lWheelDelta)
{
    CZoomableControlPanel::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    const CXPRect cPanel{0, 0, m_lWidth, m_lHeight};
    switch (lType)
    {
    case MOUSE_LEFT_DOWN:
        // Only the start of the drag is noted here. vDragIcon moves the block that holds the
        // capture, so the start position is right only if that is the block found here.
        for (const CModuleObjectControl* pcIcon : m_cIcons)
            if (pcIcon->m_cRect.bContains(cPoint))
            {
                m_bDraggingIcon = true;
                m_cIconDragStartPoint = cPoint;
                m_cIconStartPos = CXPPoint{pcIcon->m_lCanvasX, pcIcon->m_lCanvasY};
                break;
            }
        break;
    case MOUSE_LEFT_UP:
        // A fitted view stays fitted after a block moved; the blocks follow the new zoom.
        if (m_lZoom == m_lFitZoom)
        {
            // This replaces m_lFitZoom, so whether the view was fitted has to be tested before the
            // call.
            vUpdateFitZoom();
            m_lZoom = m_lFitZoom;
            vPlaceAllIcons();
        }
        vecRects.push_back(cPanel);
        m_bDraggingIcon = false;
        vSetCaptureControl(nullptr);
        break;
    case MOUSE_MOVE:
        if (m_bDraggingIcon)
            vDragIcon(cPoint, vecRects);
        if (m_bPanning)
        {
            // The base has already handled the move. The canvas positions stay as they are, and
            // only the view rectangles are worked out again.
            vPlaceAllIcons();
            vecRects.push_back(cPanel);
            if (m_pcCore != nullptr)
                m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_SYSVIEW_METER_LAYERS, ulFirstDeviceID(), 0);
        }
        break;
    case MOUSE_WHEEL:
        vPlaceAllIcons();
        vecRects.push_back(cPanel);
        if (m_pcCore != nullptr)
            m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_SYSVIEW_METER_LAYERS, ulFirstDeviceID(), 0);
        break;
    default:
        break;
    }
}
