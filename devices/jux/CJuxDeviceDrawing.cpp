// A Jux unit in the sidebar's racks and the system monitor.
#include "devices/jux/CJuxDevice.h"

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
// Draws the unit as a rack row and as a strip of level meters, and turns the held meter readings
// into dB for the strip and for callers asking about one channel. The rack row is built from the
// background up: logo, then text placed from the logo's right edge, then status. The meter strip
// walks the channel numbers, inputs first, skips those the model lacks and returns the area it
// covered. An offline unit reads as silent.
constexpr float METER_RANGE_DB = 40.0F;
// A silent level has to lie below the bottom of its bar. Input bars run from 0 to -40 dB, so -60
// is low enough; the top of an output bar depends on its channel, and its silent value lies much
// lower.
constexpr float INPUT_SILENT_DB = -60.0F;
constexpr float OUTPUT_SILENT_DB = -200.0F;
// Below this gain reduction (1/100 dB) the limiter counts as acting.
constexpr int32_t LIMITING_BELOW = -50;
} // namespace

void CJuxDevice::vDrawRackRow(CGraphicsContext& cContext, const CXPRect& cRect)
{
    const int32_t L = cRect.left;
    const int32_t T = cRect.top;
    const int32_t lHeight = cRect.bottom - T;
    const bool bEdition = bIsQovDevice();
    const CDrawColour cEdge = bEdition ? CDrawColour{0.39, 0.08, 0.24, 1.0} : CDrawColour{0.08, 0.08, 0.08, 1.0};
    const CDrawColour cMiddle = bEdition ? CDrawColour{0.51, 0.11, 0.31, 1.0} : CDrawColour{0.16, 0.16, 0.16, 1.0};
    vDrawRackRowBackground(cContext, cRect, cEdge, cMiddle, 1, 0.5);

    constexpr int32_t INSET = 5;
    const auto lLogoWidth = static_cast<int32_t>(m_cLogo.ulGetWidth());
    const auto lLogoHeight = static_cast<int32_t>(m_cLogo.ulGetHeight());
    CXPRect cLogo{L + INSET, T + 8, L + INSET + lLogoWidth, T + 8 + lLogoHeight};
    // The height test also keeps the division below from dividing by zero when the logo has no
    // height.
    if (bEdition && lLogoHeight > 0)
    {
        // Scaled to fill the middle half of the unit's height.
        const double dScale = lHeight / (2.0 * lLogoHeight);
        // With a row 64 high and a logo 64 high the scale is 0.5, so the logo runs from T + 16 to
        // T + 48.
        cLogo = {L + INSET, T + lHeight / 4, L + static_cast<int32_t>(std::trunc(lLogoWidth * dScale)),
                 T + lHeight / 4 + static_cast<int32_t>(std::trunc(lLogoHeight * dScale))};
    }
    // The logo's rectangle must be final by here, since its right edge also decides where the text
    // starts.
    m_cLogo.vDraw(cContext, cLogo);

    // A model without a line of its own shows the unit's name again.
    if (const char* pchLine = pchGetModelLine(m_ulDeviceType); *pchLine == '\0')
        vDrawRackRowNameTwice(cContext, cRect, cLogo.right + INSET, INSET, 4, m_strName,
                              cRackTileStatusRect(*this, cRect, m_pcWarningIcon.get()));
    else
        vDrawRackRowNames(cContext, cRect, cLogo.right + INSET, INSET, 4, m_strName, CXPString(pchLine),
                          !bEdition && !bIsNuvDevice());

    vDrawRackTileStatus(*this, cContext, cRect, m_pcWarningIcon.get());
}

CXPRect CJuxDevice::vDrawSysMonMeters(CGraphicsContext& cContext, const CXPRect& cRect)
{
    const CXPRect cArea = cGetSysMonTileRect(cRect);
    const int32_t lUnit = ulScale(8);
    // Bars are one unit wide and start one and a half units apart: a unit of 8 gives a step of 12
    // and a gap of 4.
    const auto lStep = static_cast<int32_t>(std::trunc(1.5 * lUnit));
    CXPRect cCovered;
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
    {
        const bool bInput = ulChannel < JuxProcObjs::NUM_INPUTS;
        // Wraps to a huge number for an input, so it may be used only where bInput is false.
        const uint32_t ulOutput = ulChannel - JuxProcObjs::NUM_INPUTS;
        if (bInput ? ulChannel >= ulGetNumInputs() : ulOutput >= ulGetNumOutputs())
            continue;
        MeterBarState cState;
        cState.bMuted = bIsGainMuted(m_cProcObjs.m_acChannelGain[ulChannel]);
        cState.bFireAlarmMute = m_ulFireAlarmMute != 0;
        int32_t lLeft = 0;
        if (bInput)
        {
            // With a unit of 8 and four inputs, the last input starts at 56 and the first output
            // at 76, which leaves a gap of 12 between the groups instead of 4.
            lLeft = cRect.left + lUnit + (static_cast<int32_t>(ulChannel) + 1) * lStep;
            cState.fTop = 0.0F;
            // A muted input is drawn as silent, whereas a muted output below still shows its
            // metered level.
            cState.fLevel = m_bOnline && !cState.bMuted ? fGetMeterLevel(ulChannel) : INPUT_SILENT_DB;
            cState.bLimiting = cState.fLevel >= -1.0F;
        }
        else
        {
            lLeft = cRect.left + 2 * lUnit + static_cast<int32_t>(ulGetNumInputs() + ulOutput + 1) * lStep;
            cState.fTop = fOutputMeterTop(*this, ulChannel);
            // Capped at the top of the bar, which may differ from one output to the next.
            cState.fLevel = std::min(cState.fTop, m_bOnline ? fGetMeterLevel(ulChannel) : OUTPUT_SILENT_DB);
            // The threshold is -0.5 dB and the test is strict: a reading of -60 counts as
            // limiting, -50 does not. An offline unit's last reading is ignored.
            cState.bLimiting =
                m_bOnline &&
                m_cProcObjs.m_acLimiterMeter[ulOutput].cGetParameter(CControlMessage()).m_lValue2 < LIMITING_BELOW;
        }
        cState.fBottom = cState.fTop - METER_RANGE_DB;
        const CXPRect cBar = cPaintMeterBar(cContext, {lLeft, cArea.top, lLeft + lUnit, cArea.bottom}, cState);
        bUnionRect(cCovered, cCovered, cBar);
    }
    return cCovered;
}

// Readings are held in hundredths of a dB, so -1250 gives -12.5. Offline or out-of-range channels
// give the output silent level, inputs included.
float CJuxDevice::fGetMeterLevel(uint32_t ulChannel)
{
    if (!m_bOnline || ulChannel >= MAX_CHANNELS)
        return OUTPUT_SILENT_DB;
    return static_cast<float>(m_cProcObjs.m_acLevelMeter[ulChannel].cGetParameter(CControlMessage()).m_lValue2) /
           100.0F;
}

// Writes fLevel in every case, even when it returns false. True means an online channel above -1
// dB; exactly -1 dB does not count.
bool CJuxDevice::bGetChannelMeterLevel(uint32_t ulChannel, float& fLevel)
{
    fLevel = fGetMeterLevel(ulChannel);
    return m_bOnline && ulChannel < MAX_CHANNELS && fLevel > -1.0F;
}
