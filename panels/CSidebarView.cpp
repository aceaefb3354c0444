/*
 * Stacks the core's racks into one scrolling column and turns mouse input into selecting,
 * reordering and renaming. The layout is not stored: drawing, hit testing and the rectangle
 * getters each walk the rack list and add up the heights, so a change to that walk has to be made
 * in them all. The selection is an index into the core's device list and must be pulled back into
 * range when the list shrinks, while the pressed device is a plain pointer kept from press to
 * release. Repaints are requested both as rectangles added to the caller's list and as messages
 * posted to the core.
 */
#include "panels/CSidebarView.h"

#include "core/CCore.h"
#include "core/CRack.h"
#include "core/CXPRect.h"
#include "core/CoreMessages.h"
#include "devices/CDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

namespace
{
// The rectangle getters answer empty for a rack or device they do not find; this keeps such
// answers out of the repaint list.
void vAppendIfSet(std::vector<CXPRect>& vecRects, const CXPRect& cRect)
{
    if (!cRect.bIsEmpty())
        vecRects.push_back(cRect);
}
} // namespace

CSidebarView::CSidebarView(CCore* pcCore) : CScrollableBaseControlPanel(pcCore)
{
    // The view is its own frame panel, so the visible area is its own size and racks beyond that
    // height are reached by scrolling.
    vSetFramePanel(this);
}

CXPSize CSidebarView::cGetContentSize()
{
    // Reads the bar flag as it stands, so the width is only as current as the last
    // ulUpdateScrollBars. If BAR_WIDTH scales to 15, a panel 200 wide gives 185 with the bar and
    // 200 without.
    const int32_t lWidth = m_bVScrollBarShown ? m_lWidth - ulScale(BAR_WIDTH) : m_lWidth;
    return CXPSize{lWidth, static_cast<int32_t>(std::min<uint32_t>(ulGetRacksHeight(), INT32_MAX))};
}

uint32_t CSidebarView::ulGetRacksHeight()
{
    // Summed in 64 bits so that the total cannot wrap, then capped at INT32_MAX because it ends up
    // as a signed height.
    uint64_t ullHeight = 0;
    for (const std::unique_ptr<CRack>& pcRack : m_pcCore->cGetRacks())
        ullHeight += pcRack->ulGetHeight();
    return static_cast<uint32_t>(std::min<uint64_t>(ullHeight, INT32_MAX));
}

uint32_t CSidebarView::ulGetSelectedDeviceIndex()
{
    // Repairs a stale index when it is read: a stored 5 with 3 devices left becomes 2. An empty
    // list leaves the index alone, so callers must check for devices before indexing with the
    // result.
    const size_t ulCount = m_pcCore->cGetDevices().size();
    if (ulCount != 0 && m_ulSelectedDevice >= ulCount)
        m_ulSelectedDevice = static_cast<uint32_t>(ulCount - 1);
    return m_ulSelectedDevice;
}

CRack* CSidebarView::pcGetSelectedRack()
{
    const std::vector<std::unique_ptr<CDevice>>& cDevices = m_pcCore->cGetDevices();
    if (cDevices.empty())
        return nullptr;
    return pcFindRackOfDevice(cDevices[ulGetSelectedDeviceIndex()].get());
}

void CSidebarView::vSelectLastDevice()
{
    // Takes the added device to be the last in the core's list, so the list must have grown before
    // this is called.
    const size_t ulCount = m_pcCore->cGetDevices().size();
    m_ulSelectedDevice = ulCount == 0 ? 0 : static_cast<uint32_t>(ulCount - 1);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_UPDATE_SYSMON_METER_LAYERS, 0, 0);
}

void CSidebarView::vValidateSelection()
{
    // It is the index that is kept, not the device. Only an index past the end changes, to the
    // last entry or to 0 when the list is empty.
    const size_t ulCount = m_pcCore->cGetDevices().size();
    if (m_ulSelectedDevice >= ulCount)
        m_ulSelectedDevice = ulCount == 0 ? 0 : static_cast<uint32_t>(ulCount - 1);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_UPDATE_SYSMON_METER_LAYERS, 0, 0);
}

CRack* CSidebarView::pcFindRackOfDevice(const CDevice* pcDevice) const
{
    for (const std::unique_ptr<CRack>& pcRack : m_pcCore->cGetRacks())
        if (pcRack->bContainsDevice(pcDevice))
            return pcRack.get();
    return nullptr;
}

// Null gives -1 like an unknown rack; bMoveUp counts on that when the pointer is over no header.
int32_t CSidebarView::lGetRackIndex(const CRack* pcRack) const
{
    const std::vector<std::unique_ptr<CRack>>& cRacks = m_pcCore->cGetRacks();
    for (size_t ulIndex = 0; ulIndex < cRacks.size(); ++ulIndex)
        if (cRacks[ulIndex].get() == pcRack)
            return static_cast<int32_t>(ulIndex);
    return -1;
}

CXPRect CSidebarView::cGetRackRect(const CRack* pcRack)
{
    // The full heights of the racks above give the top: after racks of 100 and 60, the third
    // header starts at 160.
    int32_t lTop = 0;
    for (const std::unique_ptr<CRack>& pcEach : m_pcCore->cGetRacks())
    {
        if (pcEach.get() == pcRack)
            return cNormalised({0, lTop, m_lWidth, lTop + ulScale(CRack::HEADER_HEIGHT)});
        lTop += static_cast<int32_t>(pcEach->ulGetHeight());
    }
    return CXPRect{};
}

CXPRect CSidebarView::cGetDeviceRowRect(const CDevice* pcDevice)
{
    const int32_t lRight = m_bVScrollBarShown ? m_lWidth - 2 : m_lWidth;
    int32_t lTop = 0;
    for (const std::unique_ptr<CRack>& pcRack : m_pcCore->cGetRacks())
    {
        // The rack places the row inside the rectangle it is given, so lTop must already include
        // the height of each rack above.
        const int32_t lHeight = static_cast<int32_t>(pcRack->ulGetHeight());
        if (pcRack->bContainsDevice(pcDevice))
            return pcRack->lGetDeviceRowTop(pcDevice, cNormalised({0, lTop, lRight, lTop + lHeight}));
        lTop += lHeight;
    }
    return CXPRect{};
}

CXPRect CSidebarView::cToView(const CXPRect& cContent) const
{
    // Empty means not found and passes through unshifted, so vAppendIfSet can still drop it.
    // Otherwise a row at 300 to 340 with a scroll position of 250 lands at 50 to 90.
    if (cContent.bIsEmpty())
        return cContent;
    return CXPRect{cContent.left - m_lScrollPosX, cContent.top - m_lScrollPosY, cContent.right - m_lScrollPosX,
                   cContent.bottom - m_lScrollPosY};
}

CXPRect CSidebarView::cGetViewHeaderRect(const CRack* pcRack)
{
    // vDraw gives the racks the width without the bar. The header is narrowed by the same amount
    // here, so that clicks and the name editor meet the parts where they are drawn.
    CXPRect cHeader = cToView(cGetRackRect(pcRack));
    if (m_bVScrollBarShown)
        cHeader.right -= ulScale(BAR_WIDTH);
    return cHeader;
}

void CSidebarView::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // Comes first because cGetContentSize below depends on whether the vertical bar shows.
    ulUpdateScrollBars();
    cContext.vSaveState();
    cContext.vSetFillColour(cCreateRGBColour(0.08, 0.08, 0.08, 1.0));
    cContext.vFillRect(cToDrawRect(cDirty));
    const int32_t lWidth = cGetContentSize().lWidth;
    const std::vector<std::unique_ptr<CDevice>>& cDevices = m_pcCore->cGetDevices();
    const CDevice* pcSelected = cDevices.empty() ? nullptr : cDevices[ulGetSelectedDeviceIndex()].get();
    // Racks are drawn in view coordinates: scrolled by 40, the first one starts at -40.
    int32_t lTop = -m_lScrollPosY;
    for (const std::unique_ptr<CRack>& pcRack : m_pcCore->cGetRacks())
    {
        const int32_t lHeight = static_cast<int32_t>(pcRack->ulGetHeight());
        const CXPRect cRackRect = cNormalised({0, lTop, lWidth, lTop + lHeight});
        pcRack->ulDraw(&cContext, cRackRect, false);
        if (pcSelected != nullptr && pcRack->bContainsDevice(pcSelected))
        {
            const CXPRect cRow = pcRack->lGetDeviceRowTop(pcSelected, cRackRect);
            // A rack can hold the selected device and still answer no row for it; then there is
            // nothing to highlight.
            if (!cRow.bIsEmpty())
            {
                cContext.vSetLineWidth(1.0);
                cContext.vSetStrokeColour(cCreateRGBColour(1.0, 1.0, 1.0, 1.0));
                cContext.vStrokeRect(cToDrawRect(cRow));
                cContext.vSetFillColour(cCreateRGBColour(1.0, 1.0, 1.0, 0.3));
                cContext.vFillRect(cToDrawRect(cRow));
            }
        }
        lTop += lHeight;
    }
    // The fill and stroke settings are undone before the base draws its controls and bars, which
    // come last so that they lie over the racks.
    cContext.vRestoreState();
    CScrollableBaseControlPanel::vDraw(cContext, cDirty);
    // The sync precedes the second bar update, so the bars are decided from the synced size.
    vSyncFrameSize();
    ulUpdateScrollBars();
}

CSidebarView::CHit CSidebarView::cHitTest(const CXPPoint& cContentPoint)
{
    // At most one of the two pointers gets set, as a row is looked for only when the header was
    // missed and the walk stops at the first hit. Below the last rack both stay null.
    CHit cHit;
    int32_t lTop = 0;
    for (const std::unique_ptr<CRack>& pcRack : m_pcCore->cGetRacks())
    {
        const int32_t lHeight = static_cast<int32_t>(pcRack->ulGetHeight());
        const CXPRect cRackRect = cNormalised({0, lTop, m_lWidth, lTop + lHeight});
        // The header's lower edge is the header's, not the first row's.
        cHit.pcHeaderRack = pcRack->bHitTestHeader(cContentPoint, cRackRect);
        if (cHit.pcHeaderRack == nullptr)
            cHit.pcDevice = pcRack->pcHitTestDevice(cContentPoint, cRackRect);
        if (cHit.pcHeaderRack != nullptr || cHit.pcDevice != nullptr)
            break;
        lTop += lHeight;
    }
    return cHit;
}

bool CSidebarView::bIsOnScrollBar(const CXPPoint& cPoint) const
{
    // Takes view coordinates, since the bars do not move with the content. A hidden bar claims no
    // point, leaving the racks in its place clickable.
    return (m_bVScrollBarShown && cGetVScrollBarRect().bContains(cPoint)) ||
           (m_bHScrollBarShown && cGetHScrollBarRect().bContains(cPoint));
}

CXPString CSidebarView::strGetToolTip(const CXPPoint& cPoint)
{
    const CHit cHit = cHitTest(cPoint);
    return cHit.pcDevice != nullptr ? cHit.pcDevice->strGetStatusText() : CXPString();
}

void CSidebarView::vSelectDevice(const CDevice* pcDevice)
{
    // The selection is frozen during a press, so the left press handler calls this before it sets
    // m_pcPressedDevice; the other way round, the press would block its own selection.
    if (m_pcPressedDevice != nullptr)
        return;
    const std::vector<std::unique_ptr<CDevice>>& cDevices = m_pcCore->cGetDevices();
    for (size_t ulIndex = 0; ulIndex < cDevices.size(); ++ulIndex)
        if (cDevices[ulIndex].get() == pcDevice)
            m_ulSelectedDevice = static_cast<uint32_t>(ulIndex);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
}

void CSidebarView::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                               int32_t lWheelDelta)
{
    // Taken before the base handles the event and possibly scrolls, so the hit is what lay under
    // the pointer when the event came. With a scroll position of 250, view y 30 tests content y
    // 280.
    const CHit cHit = cHitTest(CXPPoint{cPoint.x + m_lScrollPosX, cPoint.y + m_lScrollPosY});
    vSyncFrameSize();
    CScrollableBaseControlPanel::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    // Rack rectangles for hit testing span the whole width and so reach under the bar; this flag
    // keeps a press on the bar from also acting on the rack beneath.
    const bool bOnBar = bIsOnScrollBar(cPoint);

    // Headers react only while no device is held. During a press, events go to the switch even
    // over a header or empty space, so the drag continues and the release is seen.
    if (cHit.pcDevice == nullptr && m_pcPressedDevice == nullptr)
    {
        if (cHit.pcHeaderRack != nullptr && !bOnBar)
        {
            const CXPRect cHeader = cGetViewHeaderRect(cHit.pcHeaderRack);
            if (lType == MOUSE_DOUBLE_CLICK && CRack::cGetNameRect(cHeader).bContains(cPoint))
            {
                m_lRenameRack = std::max(lGetRackIndex(cHit.pcHeaderRack), 0);
                vShowRenameEditor();
            }
            else if (lType == MOUSE_LEFT_DOWN)
                cHit.pcHeaderRack->vClick(MOUSE_LEFT_DOWN, cPoint, cHeader);
        }
    }
    else
    {
        switch (lType)
        {
        case MOUSE_LEFT_DOWN:
            if (cHit.pcDevice != nullptr && !bOnBar)
            {
                // The old row is collected before the selection changes and the new one after, so
                // the highlight is cleared in one place and drawn in the other.
                const std::vector<std::unique_ptr<CDevice>>& cDevices = m_pcCore->cGetDevices();
                if (!cDevices.empty())
                    vAppendIfSet(vecRects, cToView(cGetDeviceRowRect(cDevices[ulGetSelectedDeviceIndex()].get())));
                vSelectDevice(cHit.pcDevice);
                vAppendIfSet(vecRects, cToView(cGetDeviceRowRect(cHit.pcDevice)));
                m_pcPressedDevice = cHit.pcDevice;
            }
            break;
        case MOUSE_LEFT_UP:
            m_pcPressedDevice = nullptr;
            break;
        case MOUSE_RIGHT_DOWN:
            if (cHit.pcDevice != nullptr)
                vSelectDevice(cHit.pcDevice);
            break;
        case MOUSE_MOVE:
            if (m_pcPressedDevice != nullptr)
            {
                const int64_t llY = static_cast<int64_t>(cPoint.y) + m_lScrollPosY;
                // Looked up afresh on each move, so one event shifts the device by one place at
                // most. For a row from 100 to 120, y 99 moves it up, y 121 moves it down, and both
                // edges count as inside.
                const CXPRect cRow = cGetDeviceRowRect(m_pcPressedDevice);
                bool bMoved = false;
                if (llY < cRow.top || llY > cRow.bottom)
                {
                    bMoved = llY < cRow.top ? bMoveUp(m_pcPressedDevice, cHit.pcHeaderRack, vecRects)
                                            : bMoveDown(m_pcPressedDevice, vecRects);
                    m_pcCore->vSetDocumentDirty();
                }
                if (bMoved)
                    for (uint32_t ulCode : {CORE_MESSAGE_REDRAW_MAIN_VIEW, CORE_MESSAGE_REDRAW_TOOLBAR,
                                            CORE_MESSAGE_UPDATE_SYSMON_METER_LAYERS})
                        m_pcCore->vPostUIMessage(ulCode, 0, 0);
            }
            break;
        case MOUSE_DOUBLE_CLICK:
            if (cHit.pcDevice != nullptr && !bOnBar)
                cHit.pcDevice->bCheckControlPanelPin();
            break;
        default:
            break;
        }
    }
    // Reached by every event, so whatever the base changed, such as the scroll position, also gets
    // a redraw.
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_RACK, 0, 0);
}

bool CSidebarView::bMoveUp(CDevice* pcDevice, CRack* pcOverHeader, std::vector<CXPRect>& vecRects)
{
    CRack* pcRack = pcFindRackOfDevice(pcDevice);
    if (pcRack == nullptr)
        return false;
    vAppendIfSet(vecRects, cToView(cGetDeviceRowRect(pcDevice)));
    if (pcRack->bMoveDeviceUp(pcDevice))
    {
        vAppendIfSet(vecRects, cToView(cGetDeviceRowRect(pcDevice)));
        return true;
    }
    // Already first: over the header of a rack below the first, it goes to the end of the nearest open rack
    // above that header.
    const std::vector<std::unique_ptr<CRack>>& cRacks = m_pcCore->cGetRacks();
    // No header gives -1 and the first rack gives 0; neither has a rack above it to move into.
    const int32_t lHeaderIndex = lGetRackIndex(pcOverHeader);
    if (lHeaderIndex <= 0)
        return false;
    for (int32_t lIndex = lHeaderIndex - 1; lIndex >= 0; --lIndex)
    {
        CRack* pcTarget = cRacks[static_cast<size_t>(lIndex)].get();
        // The device's own rack is skipped too, or the device would jump from first place to last
        // in it. From header 2 with rack 1 collapsed, rack 0 is the target.
        if (pcTarget->m_ucCollapsed != 0 || pcTarget == pcRack)
            continue;
        vAppendIfSet(vecRects, cToView(cGetRackRect(pcTarget)));
        // Racks hold plain pointers and the core owns the device, so removal does not destroy it.
        // Removing first keeps it from being in two racks at once, where pcFindRackOfDevice would
        // find only the first.
        pcRack->bRemoveDevice(pcDevice);
        pcTarget->vAddDevice(pcDevice);
        vAppendIfSet(vecRects, cToView(cGetDeviceRowRect(pcDevice)));
        vAppendIfSet(vecRects, cToView(cGetRackRect(pcTarget)));
        return true;
    }
    return false;
}

bool CSidebarView::bMoveDown(CDevice* pcDevice, std::vector<CXPRect>& vecRects)
{
    // Unlike the way up, no header needs to be under the pointer: leaving the last row downwards
    // is enough.
    CRack* pcRack = pcFindRackOfDevice(pcDevice);
    if (pcRack == nullptr)
        return false;
    vAppendIfSet(vecRects, cToView(cGetDeviceRowRect(pcDevice)));
    if (pcRack->bMoveDeviceDown(pcDevice))
    {
        vAppendIfSet(vecRects, cToView(cGetDeviceRowRect(pcDevice)));
        return true;
    }
    // Already last: it goes to the front of the nearest open rack below.
    const std::vector<std::unique_ptr<CRack>>& cRacks = m_pcCore->cGetRacks();
    // The rack came from this same list, so its index cannot be -1 here. From rack 1 of 4 the
    // search tries 2, then 3; from the last rack the loop does not run and the device stays.
    for (size_t ulIndex = static_cast<size_t>(lGetRackIndex(pcRack)) + 1; ulIndex < cRacks.size(); ++ulIndex)
    {
        CRack* pcTarget = cRacks[ulIndex].get();
        if (pcTarget->m_ucCollapsed != 0 || pcTarget == pcRack)
            continue;
        vAppendIfSet(vecRects, cToView(cGetRackRect(pcTarget)));
        pcRack->bRemoveDevice(pcDevice);
        // Position 0 is the place nearest to where the device came from, so further moves take it
        // down the new rack row by row.
        pcTarget->vInsertDevice(pcDevice, 0);
        vAppendIfSet(vecRects, cToView(cGetRackRect(pcTarget)));
        vAppendIfSet(vecRects, cToView(cGetDeviceRowRect(pcDevice)));
        return true;
    }
    return false;
}

void CSidebarView::vRenameSelectedRack(const CXPString& strName)
{
    const std::vector<std::unique_ptr<CRack>>& cRacks = m_pcCore->cGetRacks();
    // The index is -1 until a rename is first started, and the racks may have become fewer while
    // the editor was open.
    if (m_lRenameRack < 0 || static_cast<size_t>(m_lRenameRack) >= cRacks.size())
        return;
    CRack& cRack = *cRacks[static_cast<size_t>(m_lRenameRack)];
    // The same text again must not mark the document as changed.
    if (cRack.m_strName == strName)
        return;
    cRack.m_strName = strName;
    // The document keeps the racks' names.
    m_pcCore->vSetDocumentDirty();
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_RACK, 0, 0);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}

void CSidebarView::vShowRenameEditor()
{
    const std::vector<std::unique_ptr<CRack>>& cRacks = m_pcCore->cGetRacks();
    if (m_lRenameRack < 0 || static_cast<size_t>(m_lRenameRack) >= cRacks.size())
        return;
    const CRack& cRack = *cRacks[static_cast<size_t>(m_lRenameRack)];
    // Built from the header in view coordinates, so the editor opens over the name at its scrolled
    // position.
    CXPRect cFrame = CRack::cGetNameRect(cGetViewHeaderRect(&cRack));
    cFrame.top -= 2;
    cFrame.bottom += 2;
    // The callback holds no rack pointer; the rack is looked up again through m_lRenameRack when
    // the text arrives.
    m_cRenameEditor.vOpen(m_pcView, cFrame, cRack.m_strName.strGetString(),
                          [this](const std::string& strText) { vRenameSelectedRack(CXPString(strText)); });
}
