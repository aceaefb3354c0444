// A Tarsk unit in the sidebar's racks and the system monitor.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "devices/DeviceModels.h"
#include "devices/ProcessorSysMonTile.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/MeterBar.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t LEVEL_METER_RANGE_TOP = 1;
constexpr float METER_RANGE_DB = 40.0F;
constexpr float METER_SILENT_DB = -200.0F;
// Below this gain reduction (1/100 dB) the limiter counts as acting.
constexpr int32_t LIMITING_BELOW = -50;
constexpr uint32_t TYPE_TARSK = 502;
const CXPString FACE("Oxygen");
const CXPColour LIGHT_TEXT{255, 200, 200, 200};
const CXPColour BRAND{255, 0, 156, 190};

int32_t s(int32_t lValue)
{
    return ulScale(lValue);
}

CDrawRect cDraw(int32_t lX, int32_t lY, int32_t lWidth, int32_t lHeight)
{
    return {static_cast<double>(lX), static_cast<double>(lY), static_cast<double>(lWidth),
            static_cast<double>(lHeight)};
}
} // namespace

uint32_t CTarskDevice::vDrawRackTile(CGraphicsContext* pcContext, const CXPRect& cRect)
{
    if (pcContext == nullptr)
        return RACK_TILE_HEIGHT;
    CGraphicsContext& cContext = *pcContext;
    const int32_t L = cRect.left;
    const int32_t T = cRect.top;
    const int32_t R = cRect.right;
    const int32_t B = cRect.bottom;
    cContext.vSaveState();
    cContext.vClipToRect(cDraw(L, T, R - L, B - T));
    cContext.vDrawLinearGradient(
        {{0.0, {0.08, 0.08, 0.08, 1.0}}, {0.5, {0.16, 0.16, 0.16, 1.0}}, {1.0, {0.08, 0.08, 0.08, 1.0}}},
        {static_cast<double>(L), static_cast<double>(T)}, {static_cast<double>(L), static_cast<double>(B)});
    cContext.vSetStrokeColour({0.8, 0.8, 0.8, 1.0});
    cContext.vSetLineWidth(1.0);
    cContext.vStrokeRect({L + 0.5, T + 0.5, R - L - 0.5, B - T - 0.5});
    cContext.vRestoreState();

    const int32_t lLogoLeft = L + s(5);
    const int32_t lLogoTop = T + s(8);
    const auto lLogoRight = lLogoLeft + static_cast<int32_t>(m_cLogo.ulGetWidth());
    m_cLogo.vDraw(cContext, {lLogoLeft, lLogoTop, lLogoRight, lLogoTop + static_cast<int32_t>(m_cLogo.ulGetHeight())});

    CXPRect cName{lLogoRight + s(5), T, R - s(5), T + (B - T) / 2};
    if (cName.right < cName.left)
        std::swap(cName.left, cName.right);
    vDrawText(cContext, cName, FACE, 12, m_strName, TEXT_LEFT | TEXT_BOTTOM, LIGHT_TEXT);
    const int32_t lDown = cName.bottom - cName.top + s(4);
    const CXPRect cModel{cName.left + 1, cName.top + lDown, cName.right + 1, cName.bottom + lDown};
    if (m_ulDeviceType == TYPE_TARSK)
        vDrawText(cContext, cModel, FACE, 10, CXPString("Tarsk"), TEXT_LEFT | TEXT_TOP, BRAND);
    else
        vDrawText(cContext, cModel, FACE, 10, CXPString(pchGetModelName(m_ulDeviceType)), TEXT_LEFT | TEXT_TOP,
                  LIGHT_TEXT);

    vDrawRackTileStatus(*this, cContext, cRect, m_pcWarningIcon.get());
    return RACK_TILE_HEIGHT;
}

uint32_t CTarskDevice::ulDrawSysMonChannels(CGraphicsContext* pcContext, bool bMetersOnly, const CXPPoint& cOrigin)
{
    return ulDrawProcessorSysMonTile(*this, pcContext, bMetersOnly, cOrigin);
}

CXPRect CTarskDevice::vDrawSysMonMeters(CGraphicsContext& cContext, const CXPRect& cRect)
{
    const int32_t lMeterTop = cRect.top + s(10);
    const int32_t lMeterBottom = lMeterTop + std::max(0, cRect.bottom - cRect.top - s(40));
    const auto lStep = static_cast<int32_t>(std::trunc(1.5 * s(8)));
    CXPRect cCovered;
    for (uint32_t ulOutput = 0; ulOutput < ulGetNumOutputs(); ++ulOutput)
    {
        const auto lChannel = static_cast<int32_t>(ulGetNumInputs() + ulOutput);
        const int32_t lLeft = cRect.left + lStep * (static_cast<int32_t>(ulOutput) + 1) + s(8);
        MeterBarState cState;
        cState.fTop = static_cast<float>(m_pcCore
                                             ->cGetControlValue(CControlMessage(
                                                 CControlBinding(static_cast<int32_t>(m_ulDeviceID), lChannel,
                                                                 OBJECT_LEVEL_METER, LEVEL_METER_RANGE_TOP, 0, 0)))
                                             .m_lValue2) /
                      100.0F;
        cState.fBottom = cState.fTop - METER_RANGE_DB;
        cState.fLevel = std::min(cState.fTop, fGetMeterLevel(static_cast<uint32_t>(lChannel)));
        CControlMessage cQuery;
        cState.bLimiting =
            m_bOnline &&
            m_cCurrentProcObjs.m_acGainReductionMeter[ulOutput].cGetParameter(cQuery).m_lValue2 < LIMITING_BELOW;
        cQuery.m_lParameter = 1;
        cState.bMuted = m_cCurrentProcObjs.m_acOutputGain[ulOutput].cGetParameter(cQuery).m_lValue != 0;
        cState.bFireAlarmMute = m_ulFireAlarmMute != 0;
        const CXPRect cBar = cPaintMeterBar(cContext, {lLeft, lMeterTop, lLeft + s(8), lMeterBottom}, cState);
        bUnionRect(cCovered, cCovered, cBar);
    }
    return cCovered;
}

float CTarskDevice::fGetMeterLevel(uint32_t ulChannel)
{
    if (!m_bOnline || ulChannel >= ulGetNumInputs() + ulGetNumOutputs())
        return METER_SILENT_DB;
    return static_cast<float>(m_cCurrentProcObjs.m_acLevelMeter[ulChannel].cGetParameter(CControlMessage()).m_lValue2) /
           100.0F;
}

bool CTarskDevice::bGetChannelMeterLevel(uint32_t ulChannel, float& fLevel)
{
    fLevel = fGetMeterLevel(ulChannel);
    return fLevel > -1.0F;
}

CXPRect CTarskDevice::cGetSysMonTileRect(const CXPRect& cRect)
{
    return cGetProcessorSysMonMeterRect(*this, cRect);
}
