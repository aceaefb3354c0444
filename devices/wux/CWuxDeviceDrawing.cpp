// A Wux unit in the sidebar's racks, the system monitor and the system view's module blocks.
#include "devices/wux/CWuxDevice.h"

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
constexpr float METER_RANGE_DB = 40.0F;
constexpr float INPUT_SILENT_DB = -60.0F;
constexpr float OFFLINE_DB = -200.0F;
// Below this gain reduction (1/100 dB) the limiter counts as acting.
constexpr int32_t LIMITING_BELOW = -50;
constexpr uint32_t LAMP_RED = 0;
constexpr uint32_t LAMP_GREEN = 1;
constexpr uint32_t LAMP_YELLOW = 2;

// Reads a meter through the general parameter call with an empty message. The level comes back in
// the second value, in hundredths of a dB.
int32_t lLevelOf(const CProcObj& cMeter)
{
    return cMeter.cGetParameter(CControlMessage()).m_lValue2;
}
} // namespace

void CWuxDevice::vDrawRackRow(CGraphicsContext& cContext, const CXPRect& cRect)
{
    const int32_t L = cRect.left;
    const int32_t T = cRect.top;
    const int32_t R = cRect.right;
    const int32_t B = cRect.bottom;
    vDrawRackRowBackground(cContext, cRect, {0.2, 0.2, 0.2, 1.0}, {0.27, 0.27, 0.27, 1.0}, 0, 1.0);

    constexpr int32_t INSET = 5;
    // The logo's size fixes the layout: the names begin one inset to the right of it.
    const CXPRect cLogo{L + INSET, T + 8, L + INSET + static_cast<int32_t>(m_cLogo.ulGetWidth()),
                        T + 8 + static_cast<int32_t>(m_cLogo.ulGetHeight())};
    m_cLogo.vDraw(cContext, cLogo);
    vDrawRackRowNames(cContext, cRect, cLogo.right + INSET, INSET, 4, m_strName,
                      CXPString(pchGetModelLine(m_ulDeviceType)), true);

    // An update is considered just while online, so an offline unit shows red and no warning icon.
    const bool bUpdate = m_bOnline && bIsFirmwareUpdateAvailable();
    const CXPRect cLamp{R - 20, B - 15, R - 10, B - 5};
    vDrawStatusLamp(cContext, !m_bOnline ? LAMP_RED : (bUpdate ? LAMP_YELLOW : LAMP_GREEN), cLamp);
    if (bUpdate)
    {
        const int32_t lWidth = ulScale(static_cast<int32_t>(m_pcWarningIcon->ulGetWidth()));
        m_pcWarningIcon->vDraw(cContext, {cLamp.left - 2 - lWidth, B - lWidth, cLamp.left - 2, B - 1});
    }
}

// Gives the meter area. Its width follows the channel count: with 16 columns and a unit of 8, the
// right edge is (16 * 1.5 + 3) * 8 = 216 from the left.
CXPRect CWuxDevice::cGetSysMonTileRect(const CXPRect& cRect)
{
    const auto lColumns = static_cast<int32_t>(ulGetNumInputs() + ulGetNumOutputs());
    CXPRect cTile{cRect.left + ulScale(20), cRect.top + ulScale(10),
                  cRect.left + static_cast<int32_t>(std::trunc((lColumns * 1.5 + 3) * ulScale(8))),
                  cRect.bottom - ulScale(30)};
    if (cTile.right < cTile.left)
        std::swap(cTile.left, cTile.right);
    // A low row turns the area upside down: at a height of 30 and no scaling, the top is 10 and
    // the bottom 0. Swapping them keeps the rectangle upright.
    if (cTile.bottom < cTile.top)
        std::swap(cTile.top, cTile.bottom);
    return cTile;
}

// Builds the bar for an output counted from zero; the system monitor and the module blocks share
// it, so both show an output alike.
MeterBarState CWuxDevice::cOutputBarState(uint32_t ulOutput)
{
    const uint32_t ulChannel = WuxProcObjs::NUM_INPUTS + ulOutput;
    const WuxOutputProcObjs& cOutput = m_cProcObjs.m_acOutputs[ulOutput];
    MeterBarState cState;
    cState.bMuted = bIsGainMuted(cOutput.m_cGain);
    // The top comes first, as the level is capped by it and the bottom is measured from it.
    cState.fTop = fOutputMeterTop(*this, ulChannel);
    cState.fLevel = std::min(cState.fTop, fGetMeterLevel(ulChannel));
    // Gain reduction is negative: -80 counts as limiting, -50 does not. Offline, the last reading
    // is ignored.
    cState.bLimiting = m_bOnline && lLevelOf(cOutput.m_cLimiterMeter) < LIMITING_BELOW;
    // The bar spans 40 dB below its top: a top of 20 gives a bottom of -20.
    cState.fBottom = cState.fTop - METER_RANGE_DB;
    return cState;
}

// Draws one bar per channel, inputs first, and returns the area the bars covered.
CXPRect CWuxDevice::vDrawSysMonMeters(CGraphicsContext& cContext, const CXPRect& cRect)
{
    const CXPRect cArea = cGetSysMonTileRect(cRect);
    const int32_t lUnit = ulScale(8);
    // With a unit of 8 the step is 12, which leaves a gap of 4 between bars.
    const auto lStep = static_cast<int32_t>(std::trunc(1.5 * lUnit));
    CXPRect cCovered;
    for (uint32_t ulChannel = 0; ulChannel < ulGetNumChannels(); ++ulChannel)
    {
        const bool bInput = ulChannel < ulGetNumInputs();
        MeterBarState cState;
        // Measured from the outer rectangle, with a unit of 8: channel 0 starts at 8 + 12 = 20,
        // the left edge of the area. With 16 channels the last output starts at 208 and ends at
        // 216, the right edge. A change here must be matched in cGetSysMonTileRect.
        int32_t lLeft = cRect.left + lUnit + (static_cast<int32_t>(ulChannel) + 1) * lStep;
        if (bInput)
        {
            cState.bMuted = bIsGainMuted(m_cProcObjs.m_acInputs[ulChannel].m_cGain);
            // A muted or offline input is drawn at -60 dB, whatever its meter last held.
            cState.fLevel = m_bOnline && !cState.bMuted ? fGetMeterLevel(ulChannel) : INPUT_SILENT_DB;
            // An input has no limiter meter, so a level of -1 dB or more lights the limiting state
            // instead.
            cState.bLimiting = cState.fLevel >= -1.0F;
        }
        else
        {
            // One more unit sets the outputs apart from the inputs.
            lLeft += lUnit;
            cState = cOutputBarState(ulChannel - ulGetNumInputs());
        }
        const CXPRect cBar = cPaintMeterBar(cContext, {lLeft, cArea.top, lLeft + lUnit, cArea.bottom}, cState);
        bUnionRect(cCovered, cCovered, cBar);
    }
    return cCovered;
}

// Draws the bars of the outputs a module uses, lined up against the right edge. A slot number out
// of range draws nothing and gives an empty rectangle.
CXPRect CWuxDevice::cDrawModuleMeters(CGraphicsContext& cContext, const CXPRect& cRect, uint32_t ulSlot)
{
    if (ulSlot >= NUM_MODULE_SLOTS)
        return CXPRect();
    const ModuleInfo& cModule = m_acModules[ulSlot];
    // The channel count is capped so that the loop stays within the module's array of outputs.
    const auto lWays = static_cast<int32_t>(std::min(cModule.m_ulNumChannels, ModuleInfo::MAX_CHANNELS));
    const int32_t lUnit = ulScale(8);
    const int32_t lStep = ulScale(12);
    CXPRect cCovered;
    for (int32_t lWay = 0; lWay < lWays; ++lWay)
    {
        const uint32_t ulOutput = cModule.m_aucChannelOutputs[static_cast<size_t>(lWay)];
        // A way whose output number is out of range is passed over. Its column stays blank and the
        // others keep their places.
        if (ulOutput >= WuxProcObjs::NUM_OUTPUTS)
            continue;
        // Counted back from the right: of three ways with a step of 12, the first lies 24 to the
        // left of the last.
        const int32_t lRight = cRect.right - ulScale(4) - (lWays - 1 - lWay) * lStep;
        const CXPRect cBar =
            cPaintMeterBar(cContext, {lRight - lUnit, cRect.top + ulScale(10), lRight, cRect.bottom - ulScale(10)},
                           cOutputBarState(ulOutput));
        bUnionRect(cCovered, cCovered, cBar);
    }
    return cCovered;
}

// Gives a channel's level in dB, so a reading of -1234 becomes -12.34. Offline or for an unknown
// channel it is -200, far below the range of the bars.
float CWuxDevice::fGetMeterLevel(uint32_t ulChannel)
{
    if (!m_bOnline || ulChannel >= ulGetNumChannels())
        return OFFLINE_DB;
    const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
    const CMeterObj& cMeter = bInput ? m_cProcObjs.m_acInputs[ulChannel].m_cLevelMeter
                                     : m_cProcObjs.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS].m_cLevelMeter;
    return static_cast<float>(lLevelOf(cMeter)) / 100.0F;
}

// Sets the level in every case and tells whether it is above -1 dB. An offline channel therefore
// gives -200 and false.
bool CWuxDevice::bGetChannelMeterLevel(uint32_t ulChannel, float& fLevel)
{
    fLevel = fGetMeterLevel(ulChannel);
    return fLevel > -1.0F;
}
