#include "devices/ProcessorSysMonTile.h"

#include "devices/CDevice.h"
#include "panels/CXPImage.h"
#include "panels/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr uint32_t LAMP_RED = 0;
constexpr uint32_t LAMP_GREEN = 1;
constexpr uint32_t LAMP_YELLOW = 2;
const CXPString FACE("Oxygen");
const CXPColour PALE_TEXT{255, 221, 221, 221};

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
    if (bMetersOnly)
    {
        cContext.vRestoreState();
        return static_cast<uint32_t>(lWidth);
    }
    const int32_t lScale = std::max(0, s(84));
    cContext.vSetStrokeColour({0.8, 0.8, 0.8, 1.0});
    cContext.vSetLineWidth(1.0);
    for (int32_t lStep = 0; lStep < 4; ++lStep)
    {
        const int32_t lY = T + s(10) + s(8) + static_cast<int32_t>(std::trunc(lStep * 10.0 / 40.0 * lScale));
        const int32_t lXa = L + s(24) + s(12 * static_cast<int32_t>(ulCount));
        const int32_t lXb = lXa + s(3);
        cContext.vBeginPath();
        cContext.vMoveTo(lXa, lY);
        cContext.vLineTo(lXb, lY);
        cContext.vStrokePath();
        vDrawText(cContext, {lXb + s(1), lY - s(5), lXb + s(20), lY + s(5)}, FACE, 7,
                  CXPString(std::to_string(-10 * lStep)), TEXT_LEFT | TEXT_MIDDLE, PALE_TEXT);
    }
    const CXPRect cName{L + static_cast<int32_t>(std::trunc(2.5 * s(8))), T + s(10) + lScale + s(20) - 2,
                        L + lWidth - s(24) - s(8), T + s(10) + lScale + s(28) + 2};
    cContext.vSaveState();
    cContext.vClipToRect(cToDrawRect(cName));
    vDrawText(cContext, cName, FACE, 9, cDevice.m_strName, TEXT_LEFT | TEXT_MIDDLE, PALE_TEXT);
    cContext.vRestoreState();
    const CXPRect cFrame{L + s(5), T + s(5), L + lWidth - s(10), T + s(130)};
    vStrokeRoundedRect(cContext, cFrame, static_cast<uint32_t>(s(6)), static_cast<uint32_t>(s(4)),
                       cDevice.m_bOnline ? CXPColour{255, 0, 160, 0} : CXPColour{255, 160, 0, 0});
    vStrokeRoundedRect(cContext, {cFrame.left - s(4), cFrame.top - s(4), cFrame.right + s(4), cFrame.bottom + s(4)},
                       static_cast<uint32_t>(s(10)), static_cast<uint32_t>(s(1)), PALE_TEXT);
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
