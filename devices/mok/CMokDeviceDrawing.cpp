// A Mok unit in the sidebar's racks and the system monitor.
#include "devices/mok/CMokDevice.h"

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
// Reported for an offline unit or a channel out of range; far enough down to lie below the foot of
// a 40 dB meter.
constexpr float METER_SILENT_DB = -200.0F;
constexpr float INPUT_SILENT_DB = -60.0F;
constexpr float OVER_DB = -1.0F;
// Below this gain reduction (1/100 dB) the limiter counts as acting.
constexpr int32_t LIMITING_BELOW = -50;
const CXPString FACE("Oxygen");
const CXPColour LIGHT_TEXT{255, 200, 200, 200};
const CXPColour BRAND{255, 0, 156, 190};

// Converts a design size to the current display scale; distances written without it, such as the
// name's 2 pixels, stay fixed.
int32_t s(int32_t lValue)
{
    return ulScale(lValue);
}

// How a brand's row looks: the background's outer and middle colours (none without), and where its logo goes.
struct RackRow
{
    bool bBackground;
    CDrawColour cOuter;
    CDrawColour cMiddle;
    // The logo's size as a fraction of the image's, and its offset from the row's top.
    uint32_t ulDivisor;
    // Already scaled when stored, so it is added to the row's top as it is.
    int32_t lTop;
};

constexpr CDrawColour DARK_OUTER{0.08, 0.08, 0.08, 1.0};
constexpr CDrawColour DARK_MIDDLE{0.16, 0.16, 0.16, 1.0};
} // namespace

// Draws from back to front: background, logo, name, model line, and last the status, which
// therefore lies over the rest. The name is placed relative to the logo and the model line
// relative to the name, so a change to the logo's size moves all three.
void CMokDevice::vDrawRackRow(CGraphicsContext& cContext, const CXPRect& cRect)
{
    const int32_t L = cRect.left;
    const int32_t T = cRect.top;
    const int32_t R = cRect.right;
    const int32_t B = cRect.bottom;
    const auto lImageWidth = static_cast<int32_t>(m_cLogo.ulGetWidth());
    const auto lImageHeight = static_cast<int32_t>(m_cLogo.ulGetHeight());
    // The brand's row; the Qov row scales its logo to half the row's height.
    RackRow cRow{true, DARK_OUTER, DARK_MIDDLE, 1, s(8)};
    const bool bQov = bIsQovDevice();
    const bool bBrellin = !bQov && bIsBrellinDevice();
    // The first brand that matches decides the look, so the order of the tests counts. For Qov the
    // logo starts a quarter down and is half the row high, which centres it: in a row of 80 it
    // runs from 20 to 60.
    if (bQov)
        cRow = {true, {0.39, 0.08, 0.24, 1.0}, {0.51, 0.11, 0.31, 1.0}, 1, (B - T) / 4};
    else if (bBrellin)
        cRow = {true, {0.39, 0.0, 0.39, 1.0}, {0.51, 0.0, 0.51, 1.0}, 1, s(5)};
    else if (bIsOskerDevice())
        cRow.ulDivisor = 2;
    else if (bIsPilskDevice())
        cRow = {true, DARK_OUTER, DARK_MIDDLE, 4, s(15)};
    else if (bIsGravenDevice())
        cRow = {true, {0.15, 0.22, 0.21, 1.0}, {0.29, 0.45, 0.43, 1.0}, 15, s(10)};
    else if (bIsOssinDevice())
        cRow = {true, DARK_OUTER, DARK_MIDDLE, 3, 0};
    else if (!bIsTandrelDevice() && !bIsFumDevice())
    {
        // The house models: a lighter grey for some, none for the oldest.
        const bool bLight = m_ulDeviceType == 301 || m_ulDeviceType == 311;
        const bool bDark = m_ulDeviceType == 302 || m_ulDeviceType == 312;
        // House types other than these four get no background at all. The dark pair keeps the
        // default colours, so only the light pair sets its own.
        cRow.bBackground = bLight || bDark;
        if (bLight)
        {
            cRow.cOuter = {0.2, 0.2, 0.2, 1.0};
            cRow.cMiddle = {0.27, 0.27, 0.27, 1.0};
        }
    }
    if (cRow.bBackground)
        vDrawRackRowBackground(cContext, cRect, cRow.cOuter, cRow.cMiddle, bQov ? 1 : 0, 0.5);

    const int32_t lLogoLeft = L + s(5);
    const int32_t lLogoTop = T + cRow.lTop;
    // Whole-number division: an image 300 wide with a divisor of 15 is drawn 20 wide. The divisor
    // must never be 0.
    CXPRect cLogo{lLogoLeft, lLogoTop, lLogoLeft + lImageWidth / static_cast<int32_t>(cRow.ulDivisor),
                  lLogoTop + lImageHeight / static_cast<int32_t>(cRow.ulDivisor)};
    // The height is a divisor below, so an image without height keeps the rectangle computed
    // above.
    if (bQov && lImageHeight > 0)
    {
        // Gives a logo half as high as the row: for a row of 80 and an image of 160 the scale is
        // 80 / 320 = 0.25, so it is drawn 40 high.
        const double dScale = static_cast<double>(B - T) / (2.0 * lImageHeight);
        cLogo = {lLogoLeft, lLogoTop, L + static_cast<int32_t>(std::trunc(lImageWidth * dScale)),
                 lLogoTop + static_cast<int32_t>(std::trunc(lImageHeight * dScale))};
    }
    m_cLogo.vDraw(cContext, cLogo);

    // Brellin puts the name below the logo, offset by the image's full height; the others put it
    // to the right of the logo, in the row's upper half.
    CXPRect cName = bBrellin ? CXPRect{L + 2, T + lImageHeight, R - s(5), B}
                             : CXPRect{cLogo.right + s(5), T, R - s(5), T + (B - T) / 2};
    // A wide logo in a narrow row can push the left edge past the right one. Swapping keeps the
    // rectangle ordered, and the model line, which is derived from it, as well.
    if (cName.right < cName.left)
        std::swap(cName.left, cName.right);
    if (cName.bottom < cName.top)
        std::swap(cName.top, cName.bottom);
    vDrawName(cContext, cName, FACE, 12, m_strName, bBrellin ? TEXT_LEFT | TEXT_MIDDLE : TEXT_LEFT | TEXT_BOTTOM,
              LIGHT_TEXT);
    // The model line uses the name's rectangle moved down by its height and a small gap: a name
    // from 0 to 40 with a gap of 4 puts it at 44 to 84.
    const int32_t lDown = cName.bottom - cName.top + s(4);
    const int32_t lRight = bBrellin ? 0 : 1;
    const CXPRect cModel{cName.left + lRight, cName.top + lDown, cName.right + lRight, cName.bottom + lDown};
    // True when no brand matches, including the house types drawn without a background. It only
    // selects the colour of the model line.
    const bool bHouse = !bQov && !bBrellin && !bIsOskerDevice() && !bIsPilskDevice() && !bIsGravenDevice() &&
                        !bIsTandrelDevice() && !bIsOssinDevice() && !bIsFumDevice();
    vDrawText(cContext, cModel, FACE, 10, CXPString(pchGetModelLine(m_ulDeviceType)), TEXT_LEFT | TEXT_TOP,
              bHouse ? BRAND : LIGHT_TEXT);
    vDrawRackTileStatus(*this, cContext, cRect, m_pcWarningIcon.get());
}

// Paints a bar for each input, then for each output, and returns the union of the painted areas.
CXPRect CMokDevice::vDrawSysMonMeters(CGraphicsContext& cContext, const CXPRect& cRect)
{
    const int32_t lMeterTop = cRect.top + s(10);
    // Leaves 10 above and 30 below, scaled. In a tile lower than that the height becomes 0 instead
    // of negative.
    const int32_t lMeterBottom = lMeterTop + std::max(0, cRect.bottom - cRect.top - s(40));
    // One and a half bar widths: with bars 8 wide the step is 12, which leaves gaps of 4.
    const auto lStep = static_cast<int32_t>(std::trunc(1.5 * s(8)));
    CXPRect cCovered;
    auto fnBar = [&](int32_t lLeft, const MeterBarState& cState)
    {
        const CXPRect cBar = cPaintMeterBar(cContext, {lLeft, lMeterTop, lLeft + s(8), lMeterBottom}, cState);
        bUnionRect(cCovered, cCovered, cBar);
    };
    const auto lInputs = static_cast<int32_t>(ulGetNumInputs());
    for (int32_t lInput = 0; lInput < lInputs; ++lInput)
    {
        MeterBarState cState;
        cState.bMuted = bIsGainMuted(m_cProcObjs.m_acChannelGain[static_cast<uint32_t>(lInput)]);
        // A muted input or an offline unit shows the fixed silent level, whatever the last meter
        // reading was.
        cState.fLevel = !m_bOnline || cState.bMuted ? INPUT_SILENT_DB : fGetMeterLevel(static_cast<uint32_t>(lInput));
        cState.bLimiting = cState.fLevel >= OVER_DB;
        fnBar(cRect.left + s(8) + lStep * (lInput + 1), cState);
    }
    // Skips one step past the inputs and adds a bar width. With a scale of 1 and 4 inputs the last
    // input covers 56 to 64 and the first output starts at 76, a gap of 12 instead of 4.
    const int32_t lFirstOutput = cRect.left + s(8) + lStep * (lInputs + 1) + s(8);
    for (uint32_t ulOutput = 0; ulOutput < ulGetNumOutputs(); ++ulOutput)
    {
        const auto lChannel = static_cast<int32_t>(ulGetNumInputs() + ulOutput);
        MeterBarState cState;
        // An output's scale hangs from its own top: with a top of 20 dB the bar spans -20 to 20.
        // The level is capped at that top so that it stays within the scale.
        cState.fTop = fOutputMeterTop(*this, static_cast<uint32_t>(lChannel));
        cState.fBottom = cState.fTop - METER_RANGE_DB;
        cState.fLevel = std::min(cState.fTop, fGetMeterLevel(static_cast<uint32_t>(lChannel)));
        // The limiter meter is indexed by output alone, the level and gain by channel. A reading
        // of -51 counts as limiting, -50 does not, and an offline unit never does.
        cState.bLimiting =
            m_bOnline &&
            m_cProcObjs.m_acLimiterMeter[ulOutput].cGetParameter(CControlMessage()).m_lValue2 < LIMITING_BELOW;
        cState.bMuted = bIsGainMuted(m_cProcObjs.m_acChannelGain[static_cast<uint32_t>(lChannel)]);
        fnBar(lFirstOutput + lStep * static_cast<int32_t>(ulOutput), cState);
    }
    return cCovered;
}

// Meter values are stored in hundredths of a dB, so -1250 becomes -12.5.
float CMokDevice::fGetMeterLevel(uint32_t ulChannel)
{
    if (!m_bOnline || ulChannel >= MAX_CHANNELS)
        return METER_SILENT_DB;
    return static_cast<float>(m_cProcObjs.m_acLevelMeter[ulChannel].cGetParameter(CControlMessage()).m_lValue2) /
           100.0F;
}

bool CMokDevice::bGetChannelMeterLevel(uint32_t ulChannel, float& fLevel)
{
    // The level is written in every case, also offline, where it is the silent value and the
    // result is false. A level of exactly -1 dB does not count as over here, though the input bars
    // above mark it.
    fLevel = fGetMeterLevel(ulChannel);
    return fLevel > OVER_DB;
}
