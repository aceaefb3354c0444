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
// The bar covers 40 dB below the top of the meter's own scale, so a top of 10 dB gives a bottom of
// -30 dB.
constexpr float METER_RANGE_DB = 40.0F;
// Stands for "no reading". It lies far below the -1 dB test in bGetChannelMeterLevel, so an
// offline unit answers false there.
constexpr float METER_SILENT_DB = -200.0F;
// Below this gain reduction (1/100 dB) the limiter counts as acting.
constexpr int32_t LIMITING_BELOW = -50;
constexpr uint32_t TYPE_TARSK = 502;

int32_t s(int32_t lValue)
{
    return ulScale(lValue);
}
} // namespace

void CTarskDevice::vDrawRackRow(CGraphicsContext& cContext, const CXPRect& cRect)
{
    const int32_t L = cRect.left;
    const int32_t T = cRect.top;
    vDrawRackRowBackground(cContext, cRect, {0.08, 0.08, 0.08, 1.0}, {0.16, 0.16, 0.16, 1.0}, 0, 0.5);

    const int32_t lLogoLeft = L + s(5);
    const int32_t lLogoTop = T + s(8);
    // The logo keeps the size of its image while the offsets around it go through s(). The names
    // start from its right edge, so a wider logo pushes them along.
    const auto lLogoRight = lLogoLeft + static_cast<int32_t>(m_cLogo.ulGetWidth());
    m_cLogo.vDraw(cContext, {lLogoLeft, lLogoTop, lLogoRight, lLogoTop + static_cast<int32_t>(m_cLogo.ulGetHeight())});

    const bool bTarsk = m_ulDeviceType == TYPE_TARSK;
    vDrawRackRowNames(cContext, cRect, lLogoRight + s(5), s(5), s(4), m_strName,
                      CXPString(pchGetModelLine(m_ulDeviceType)), bTarsk);

    vDrawRackTileStatus(*this, cContext, cRect, m_pcWarningIcon.get());
}

CXPRect CTarskDevice::vDrawSysMonMeters(CGraphicsContext& cContext, const CXPRect& cRect)
{
    const int32_t lMeterTop = cRect.top + s(10);
    // max() keeps the bottom from rising above the top when the tile is lower than s(40); the bar
    // then has no height.
    const int32_t lMeterBottom = lMeterTop + std::max(0, cRect.bottom - cRect.top - s(40));
    // Bars are s(8) wide and one and a half widths apart. With s(8) equal to 8 the step is 12, so
    // the first bar starts 20 from the left edge, the second 32.
    const auto lStep = static_cast<int32_t>(std::trunc(1.5 * s(8)));
    CXPRect cCovered;
    for (uint32_t ulOutput = 0; ulOutput < ulGetNumOutputs(); ++ulOutput)
    {
        // Level meters are numbered with the inputs first, then the outputs: with 4 inputs, output
        // 2 reads channel 6. The gain reduction meters and output gains are indexed by the output
        // alone.
        const auto lChannel = static_cast<int32_t>(ulGetNumInputs() + ulOutput);
        const int32_t lLeft = cRect.left + lStep * (static_cast<int32_t>(ulOutput) + 1) + s(8);
        MeterBarState cState;
        cState.fTop = fOutputMeterTop(*this, static_cast<uint32_t>(lChannel));
        cState.fBottom = cState.fTop - METER_RANGE_DB;
        cState.fLevel = std::min(cState.fTop, fGetMeterLevel(static_cast<uint32_t>(lChannel)));
        // The online test comes first, so a reading left from before the unit went offline lights
        // nothing. A value of -50 does not count yet, -51 does.
        cState.bLimiting =
            m_bOnline &&
            m_cProcObjs.m_acGainReductionMeter[ulOutput].cGetParameter(CControlMessage()).m_lValue2 < LIMITING_BELOW;
        cState.bMuted = bIsGainMuted(m_cProcObjs.m_acOutputGain[ulOutput]);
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
    // Meters hold hundredths of a dB: -1250 becomes -12.5.
    return static_cast<float>(m_cProcObjs.m_acLevelMeter[ulChannel].cGetParameter(CControlMessage()).m_lValue2) /
           100.0F;
}

bool CTarskDevice::bGetChannelMeterLevel(uint32_t ulChannel, float& fLevel)
{
    // fLevel is written whatever the answer is, so a caller that gets false still has the level,
    // or -200 dB when there is none.
    fLevel = fGetMeterLevel(ulChannel);
    return fLevel > -1.0F;
}
