/*
 * Keeps an ordered list of borrowed device pointers and lays them out as a header with one row per
 * device below it. Drawing, measuring and hit testing each walk the list anew and add up the same
 * scaled row heights, so they agree as long as they get the same rectangle and the tiles report
 * steady heights. A collapsed rack cuts these walks down to the header. bSerialise stores device
 * ids instead of pointers and turns them back through the core, so the devices must be in the core
 * before a rack is loaded.
 */
#include "core/CRack.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/CDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr int32_t RACK_VERSION = 1;
// The smallest stored rack: version, an empty name record, the two flags and the device count.
constexpr uint32_t DEVICE_ID_SIZE = 4;

// A device row is as high as its rack tile says when asked without a drawing context.
int32_t lRowHeight(CDevice* pcDevice)
{
    // Each row is scaled by itself before it is added. Summing first and scaling once could round
    // differently and shift rows against their hit areas.
    return ulScale(static_cast<int32_t>(pcDevice->vDrawRackTile(nullptr, CXPRect{})));
}

} // namespace

void CRack::vAddDevice(CDevice* pcDevice)
{
    // Duplicates are not checked: a device added twice gets two rows, and the searches below find
    // the first.
    m_cDevices.push_back(pcDevice);
}

bool CRack::bRemoveDevice(CDevice* pcDevice)
{
    const auto it = std::find(m_cDevices.begin(), m_cDevices.end(), pcDevice);
    if (it == m_cDevices.end())
        return false;
    m_cDevices.erase(it);
    return true;
}

void CRack::vInsertDevice(CDevice* pcDevice, uint32_t ulIndex)
{
    if (ulIndex >= m_cDevices.size())
        m_cDevices.push_back(pcDevice);
    else
        m_cDevices.insert(m_cDevices.begin() + ulIndex, pcDevice);
}

bool CRack::bContainsDevice(const CDevice* pcDevice) const
{
    return std::find(m_cDevices.begin(), m_cDevices.end(), pcDevice) != m_cDevices.end();
}

bool CRack::bMoveDeviceUp(CDevice* pcDevice)
{
    const auto it = std::find(m_cDevices.begin(), m_cDevices.end(), pcDevice);
    // The first device has nothing above it, and it - 1 would step before the start.
    if (it == m_cDevices.end() || it == m_cDevices.begin())
        return false;
    std::iter_swap(it, it - 1);
    return true;
}

bool CRack::bMoveDeviceDown(CDevice* pcDevice)
{
    const auto it = std::find(m_cDevices.begin(), m_cDevices.end(), pcDevice);
    // The end test comes first, because it + 1 is undefined on the end iterator.
    if (it == m_cDevices.end() || it + 1 == m_cDevices.end())
        return false;
    std::iter_swap(it, it + 1);
    return true;
}

uint32_t CRack::ulDraw(CGraphicsContext* pcContext, const CXPRect& cRect, bool bHeaderOnly)
{
    const int32_t lHeader = ulScale(HEADER_HEIGHT);
    if (bHeaderOnly)
        return static_cast<uint32_t>(lHeader);
    const bool bDraws = pcContext != nullptr && cRect != CXPRect{};
    if (bDraws)
        vDrawHeader(*pcContext, cGetHeaderRect(cRect));
    if (m_ucCollapsed != 0)
        return static_cast<uint32_t>(lHeader);
    // At a scale of 1, with the top at 100 and tiles of 40 and 30, the rows run from 120 to 160
    // and 160 to 190, and the result is 90.
    int32_t lTop = cRect.top + lHeader;
    for (CDevice* pcDevice : m_cDevices)
    {
        const int32_t lBottom = lTop + lRowHeight(pcDevice);
        if (bDraws)
            pcDevice->vDrawRackTile(pcContext, cNormalised({cRect.left, lTop, cRect.right, lBottom}));
        lTop = lBottom;
    }
    return static_cast<uint32_t>(lTop - cRect.top);
}

void CRack::vDrawHeader(CGraphicsContext& cContext, const CXPRect& cHeader)
{
    cContext.vSaveState();
    const CXPRect cInner = cNormalised({cHeader.left, cHeader.top + 1, cHeader.right - 1, cHeader.bottom - 2});
    const CDrawColour cDark = cCreateRGBColour(0.2, 0.2, 0.2, 1.0);
    // The inner save and restore confine the clip to the gradient. The outline drawn later
    // straddles the edge of cInner, and the clip would cut off its outer half.
    cContext.vSaveState();
    cContext.vClipToRect(cToDrawRect(cInner));
    cContext.vDrawLinearGradient({{0.0, cDark}, {0.5, cCreateRGBColour(0.4, 0.4, 0.4, 1.0)}, {1.0, cDark}},
                                 CDrawPoint{0.0, static_cast<double>(cInner.top)},
                                 CDrawPoint{0.0, static_cast<double>(cInner.bottom)});
    cContext.vRestoreState();
    cContext.vSetLineWidth(1.0);
    cContext.vSetStrokeColour(cCreateRGBColour(0.0, 0.0, 0.0, 1.0));
    cContext.vStrokeRect(cToDrawRect(cInner));
    // A long name ends before the expand box rather than under its triangle.
    const CXPRect cBox = cGetExpandBoxRect(cHeader);
    vDrawName(cContext, cNormalised({cInner.left, cInner.top, std::min(cInner.right, cBox.left), cInner.bottom}),
              "Oxygen", 9, m_strName, TEXT_SINGLE_LINE | TEXT_MIDDLE | TEXT_LEFT, CXPColour{255, 221, 221, 221});

    // Integer division puts the tip on a whole unit: a box from 176 to 188 gives 182, and an odd
    // width rounds down.
    const double dMiddle = cBox.left + (cBox.right - cBox.left) / 2;
    // The base is the flat side and the apex the tip. Collapsed puts the flat side on the box's
    // top edge and the tip on its bottom edge; expanded swaps the two.
    const double dBase = m_ucCollapsed != 0 ? cBox.top : cBox.bottom;
    const double dApex = m_ucCollapsed != 0 ? cBox.bottom : cBox.top;
    cContext.vSetStrokeColour(cCreateRGBColour(0.8, 0.8, 0.8, 1.0));
    cContext.vBeginPath();
    cContext.vMoveTo(cBox.left, dBase);
    cContext.vLineTo(cBox.right, dBase);
    cContext.vLineTo(dMiddle, dApex);
    cContext.vClosePath();
    cContext.vStrokePath();
    cContext.vRestoreState();
}

void CRack::vDrawMonitorTitle(CGraphicsContext& cContext, const CXPRect& cRect)
{
    if (cRect.bIsEmpty())
        return;
    // The bar is set in from both sides by this inset and the name by twice as much, so the text
    // does not touch the bar's ends.
    const int32_t lInset = ulScale(2);
    const int32_t lBottom = cRect.bottom - ulScale(4);
    vFillRoundedRect(cContext, cNormalised({cRect.left + lInset, cRect.top, cRect.right - lInset, lBottom}),
                     static_cast<uint32_t>(ulScale(5)), CXPColour{100, 200, 200, 200});
    vDrawName(cContext, cNormalised({cRect.left + 2 * lInset, cRect.top, cRect.right - 2 * lInset, lBottom}), "Oxygen",
              10, m_strName, TEXT_SINGLE_LINE | TEXT_MIDDLE | TEXT_LEFT, CXPColour{255, 255, 255, 255});
}

uint32_t CRack::ulGetHeight() const
{
    // Must give the same sum as a full ulDraw, so a change to the row layout belongs in both.
    int32_t lHeight = ulScale(HEADER_HEIGHT);
    if (m_ucCollapsed == 0)
        for (CDevice* pcDevice : m_cDevices)
            lHeight += lRowHeight(pcDevice);
    return static_cast<uint32_t>(lHeight);
}

CXPRect CRack::cGetHeaderRect(const CXPRect& cRect)
{
    return cNormalised({cRect.left, cRect.top, cRect.right, cRect.top + ulScale(HEADER_HEIGHT)});
}

CXPRect CRack::cGetExpandBoxRect(const CXPRect& cHeader)
{
    // At a scale of 1, a header from 0 to 200 across and 0 to 20 down gives a box of 176 to 188 by
    // 5 to 15.
    return cNormalised({cHeader.right - ulScale(24), cHeader.top + ulScale(5), cHeader.right - ulScale(12),
                        cHeader.bottom - ulScale(5)});
}

CXPRect CRack::cGetNameRect(const CXPRect& cHeader)
{
    // The right margin of 48 keeps the name clear of the expand box, which starts 24 from the
    // right: the same header gives 6 to 152 by 2 to 18.
    return cNormalised({cHeader.left + ulScale(6), cHeader.top + ulScale(2), cHeader.right - ulScale(48),
                        cHeader.bottom - ulScale(2)});
}

CXPRect CRack::lGetDeviceRowTop(const CDevice* pcDevice, const CXPRect& cRect) const
{
    if (m_ucCollapsed != 0)
        return CXPRect{};
    int32_t lTop = cRect.top + ulScale(HEADER_HEIGHT);
    for (CDevice* pcRow : m_cDevices)
    {
        const int32_t lBottom = lTop + lRowHeight(pcRow);
        if (pcRow == pcDevice)
            return cNormalised({cRect.left, lTop, cRect.right, lBottom});
        lTop = lBottom;
    }
    return CXPRect{};
}

CDevice* CRack::pcHitTestDevice(const CXPPoint& cPoint, const CXPRect& cRect) const
{
    if (m_ucCollapsed != 0)
        return nullptr;
    int32_t lTop = cRect.top + ulScale(HEADER_HEIGHT);
    for (CDevice* pcRow : m_cDevices)
    {
        // Neighbouring rows share an edge and both contain it; the upper row wins because the walk
        // returns at the first match.
        const int32_t lBottom = lTop + lRowHeight(pcRow);
        if (cNormalised({cRect.left, lTop, cRect.right, lBottom}).bContains(cPoint))
            return pcRow;
        lTop = lBottom;
    }
    return nullptr;
}

CRack* CRack::bHitTestHeader(const CXPPoint& cPoint, const CXPRect& cRect)
{
    return cGetHeaderRect(cRect).bContains(cPoint) ? this : nullptr;
}

void CRack::vClick(uint32_t ulMouseType, const CXPPoint& cPoint, const CXPRect& cRect)
{
    // Any non-zero byte counts as collapsed, even one read from an archive, and the toggle brings
    // it back to 0.
    if (ulMouseType == MOUSE_LEFT_DOWN && cGetExpandBoxRect(cGetHeaderRect(cRect)).bContains(cPoint))
        m_ucCollapsed = m_ucCollapsed == 0 ? 1 : 0;
}

bool CRack::bSerialise(CXPArchive& cArchive)
{
    int32_t lVersion = RACK_VERSION;
    if (!cArchive.bSerialise(lVersion) || lVersion != RACK_VERSION)
        return false;
    if (!m_strName.bSerialise(cArchive) || !cArchive.bSerialise(m_ucCollapsed) || !cArchive.bSerialise(m_ucSpareFlag))
        return false;

    if (cArchive.bIsStoring())
    {
        if (!cArchive.bWrite(static_cast<int32_t>(m_cDevices.size())))
            return false;
        for (const CDevice* pcDevice : m_cDevices)
            if (!cArchive.bWrite(pcDevice->m_ulDeviceID))
                return false;
        return true;
    }

    uint32_t ulCount = 0;
    if (!cArchive.bReadCount(ulCount, DEVICE_ID_SIZE))
        return false;
    // Devices are appended to those the rack already holds, and the ones found before a failure
    // stay, so load into a new rack and discard it on false.
    for (uint32_t ulIndex = 0; ulIndex < ulCount; ++ulIndex)
    {
        uint32_t ulDeviceID = 0;
        if (!cArchive.bRead(ulDeviceID))
            return false;
        // m_pcCore must not be null when loading; storing does not use it.
        if (CDevice* pcDevice = m_pcCore->pcFindDevice(ulDeviceID))
            m_cDevices.push_back(pcDevice);
    }
    return true;
}
