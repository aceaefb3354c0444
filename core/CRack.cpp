#include "core/CRack.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/CDevice.h"
#include "panels/DrawingPrimitives.h"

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
    return ulScale(static_cast<int32_t>(pcDevice->vDrawRackTile(nullptr, CXPRect{})));
}

CXPRect cNormalised(CXPRect cRect)
{
    cRect.vNormalise();
    return cRect;
}
} // namespace

void CRack::vAddDevice(CDevice* pcDevice)
{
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
    if (it == m_cDevices.end() || it == m_cDevices.begin())
        return false;
    std::iter_swap(it, it - 1);
    return true;
}

bool CRack::bMoveDeviceDown(CDevice* pcDevice)
{
    const auto it = std::find(m_cDevices.begin(), m_cDevices.end(), pcDevice);
    if (it == m_cDevices.end() || it + 1 == m_cDevices.end())
        return false;
    std::iter_swap(it, it + 1);
    return true;
}

uint32_t CRack::ulGetHeight() const
{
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
    return cNormalised({cHeader.right - ulScale(24), cHeader.top + ulScale(5), cHeader.right - ulScale(12),
                        cHeader.bottom - ulScale(5)});
}

CXPRect CRack::cGetNameRect(const CXPRect& cHeader)
{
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
    for (uint32_t ulIndex = 0; ulIndex < ulCount; ++ulIndex)
    {
        uint32_t ulDeviceID = 0;
        if (!cArchive.bRead(ulDeviceID))
            return false;
        if (CDevice* pcDevice = m_pcCore->pcFindDevice(ulDeviceID))
            m_cDevices.push_back(pcDevice);
    }
    return true;
}
