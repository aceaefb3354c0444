#include "devices/ProcessorSysMonTile.h"

#include "devices/CDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/SysMonTile.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t LAMP_RED = 0;
constexpr uint32_t LAMP_GREEN = 1;
constexpr uint32_t LAMP_YELLOW = 2;

int32_t s(int32_t lValue)
{
    return ulScale(lValue);
}

uint32_t ulChannels(CDevice& cDevice)
{
    return cDevice.ulGetNumInputs() + cDevice.ulGetNumOutputs();
}
} // namespace

uint32_t ulDrawProcessorSysMonTile(CDevice& cDevice, CGraphicsContext* pcContext, bool bMetersOnly,
                                   const CXPPoint& cOrigin)
{
    const uint32_t ulCount = ulChannels(cDevice);
    const int32_t lWidth = s(static_cast<int32_t>(std::trunc(ulCount * 1.5 + 6)) * 8 + 10);
    if (pcContext == nullptr)
        return static_cast<uint32_t>(lWidth);
    CGraphicsContext& cContext = *pcContext;
    const int32_t L = cOrigin.x;
    const int32_t T = cOrigin.y;
    cContext.vSaveState();
    cContext.vClipToRect(
        {static_cast<double>(L), static_cast<double>(T), static_cast<double>(lWidth), static_cast<double>(s(140))});
    cDevice.vDrawSysMonMeters(cContext, {L, T, L + lWidth, T + s(140)});
    if (!bMetersOnly)
        vDrawSysMonTileParts(cContext, L, T, lWidth, ulCount, cDevice.m_strName, cDevice.m_bOnline);
    cContext.vRestoreState();
    return static_cast<uint32_t>(lWidth);
}

CXPRect cGetProcessorSysMonMeterRect(CDevice& cDevice, const CXPRect& cRect)
{
    CXPRect cTile{cRect.left + static_cast<int32_t>(std::trunc(2.5 * s(8))), cRect.top + s(10),
                  cRect.left + static_cast<int32_t>(std::trunc((ulChannels(cDevice) * 1.5 + 3) * s(8))),
                  cRect.top + s(10) + std::max(0, cRect.bottom - cRect.top - s(40))};
    if (cTile.right < cTile.left)
        std::swap(cTile.left, cTile.right);
    if (cTile.bottom < cTile.top)
        std::swap(cTile.top, cTile.bottom);
    return cTile;
}

void vDrawRackTileStatus(CDevice& cDevice, CGraphicsContext& cContext, const CXPRect& cRect,
                         const CXPImage* pcWarningIcon)
{
    const int32_t R = cRect.right;
    const int32_t B = cRect.bottom;
    const bool bUpdate = cDevice.m_bOnline && cDevice.bIsFirmwareUpdateAvailable();
    const CXPRect cLamp{R - 2 * s(10), static_cast<int32_t>(std::trunc(B - 1.5 * s(10))), R - s(10),
                        static_cast<int32_t>(std::trunc(B - 0.5 * s(10)))};
    CDevice::vDrawStatusLamp(cContext, !cDevice.m_bOnline ? LAMP_RED : (bUpdate ? LAMP_YELLOW : LAMP_GREEN), cLamp);
    if (bUpdate && pcWarningIcon != nullptr)
    {
        const auto lWidth = static_cast<int32_t>(pcWarningIcon->ulGetWidth());
        pcWarningIcon->vDraw(cContext, {cLamp.left - s(2) - lWidth, B - lWidth, cLamp.left - s(2), B - 1});
    }
}

std::shared_ptr<const CXPImage> pcSharedWarningIcon()
{
    static std::weak_ptr<const CXPImage> s_pcShared;
    std::shared_ptr<const CXPImage> pcIcon = s_pcShared.lock();
    if (!pcIcon)
    {
        pcIcon = std::make_shared<const CXPImage>("WarningIcon");
        s_pcShared = pcIcon;
    }
    return pcIcon;
}
