/*
 * Draws one device as a rack row and as a tile of level meters, and supplies the meter levels and
 * the rectangle the meters fill. The tile painter sizes itself from the channel count, has the
 * meter painter draw the bars, then adds scale, name and frame around them. Raw readings are
 * fetched through queries addressed by device, channel, object and parameter, and are turned into
 * decibels before they reach a bar. The layout numbers are repeated across the tile painter, the
 * meter painter and the rectangle getter, so a change to bar size, column step or margins has to
 * be made in each of them.
 */
#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "devices/CDeviceMutex.h"
#include "devices/DeviceModels.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace
{
// The scale in ulDrawSysMonChannels depends on this height: 140 less 10 above the bars, 30 below
// them and a bar width of 8 at each end leaves the 84 units over which its ticks are spread.
constexpr int32_t MONITOR_HEIGHT = 140;
constexpr int32_t BAR_WIDTH = 8;
constexpr int32_t COLUMN_STEP = 12;
constexpr double OFF_LEVEL = -60.0;
// Decibels from the top of a bar to its bottom. The tick loop that labels 0 to -40 has to cover
// the same span.
constexpr double BAR_SPAN = 40.0;
// Compared with the raw reading, not with decibels: -50 is -0.5 dB, and the reading has to be
// below it to count.
constexpr int32_t REDUCTION_SHOWN_BELOW = -50;
// A raw reading of -1250 stands for -12.5 dB.
constexpr double DB_PER_READING = 100.0;
const char* const FACE = "Oxygen";

CDrawColour cGrey(double dLevel)
{
    return {dLevel, dLevel, dLevel, 1.0};
}

// CXPColour takes its opaque 255 first, whereas CDrawColour takes alpha last, so the two kinds of
// initialiser can't be swapped.
CXPColour cGreyBytes(uint8_t ucLevel)
{
    return {255, ucLevel, ucLevel, ucLevel};
}

// The background pair (edge colour, middle colour) of the device's tile; none for a device drawn without one.
std::optional<std::pair<CDrawColour, CDrawColour>> oTileColours(const CDevice& cDevice)
{
    const uint32_t ulType = cDevice.m_ulDeviceType;
    if (cDevice.bIsQovDevice())
        return std::make_pair(CDrawColour{0.39, 0.08, 0.24, 1.0}, CDrawColour{0.51, 0.11, 0.31, 1.0});
    if (cDevice.bIsBrellinDevice())
        return std::make_pair(CDrawColour{0.39, 0.0, 0.39, 1.0}, CDrawColour{0.51, 0.0, 0.51, 1.0});
    if (cDevice.bIsTandrelDevice() || cDevice.bIsFumDevice() || cDevice.bIsOskerDevice() || cDevice.bIsNuvDevice() ||
        ulType == 209 || ulType == 212 || ulType == 216 || ulType == 224)
        return std::make_pair(cGrey(0.08), cGrey(0.16));
    if (ulType == 201)
        return std::make_pair(cGrey(0.20), cGrey(0.27));
    // With no pair, vDrawRackRow leaves out the outline as well as the gradient.
    return std::nullopt;
}

// One meter bar: the unlit part from the top in dark grey, the rest lit by the red-yellow-green ramp of the whole
// bar, a signal marker at the foot and an overload or mute marker at the head.
void vDrawBar(CGraphicsContext& cContext, const CXPRect& cBar, double dLevel, double dTop, double dBottom, bool bFull,
              bool bMuted)
{
    const int32_t lWidth = ulScale(BAR_WIDTH);
    const int32_t lRegionTop = cBar.top + lWidth;
    // One bar width is kept free at each end for the markers. A bar too short for both gets a
    // depth of 0 instead of a negative one, and then only the markers show.
    const int32_t lDepth = std::max(0, cBar.bottom - lWidth - lRegionTop);
    int32_t lUnlit = 0;
    if (!bFull)
    {
        // With a top of 0, a bottom of -40 and a depth of 84, a level of -10 leaves a quarter, 21
        // units, unlit. Levels above the top clamp to 0 and levels below the bottom to the full
        // depth.
        const double dShare = (dTop - dLevel) / (dTop - dBottom) * lDepth;
        lUnlit = static_cast<int32_t>(std::clamp(std::trunc(dShare), 0.0, static_cast<double>(lDepth)));
    }
    const double dLeft = cBar.left;
    cContext.vSetFillColour(cGrey(0.2));
    cContext.vFillRect({dLeft, static_cast<double>(lRegionTop), static_cast<double>(lWidth),
                        static_cast<double>(lUnlit)});
    cContext.vSaveState();
    cContext.vClipToRect({dLeft, static_cast<double>(lRegionTop + lUnlit), static_cast<double>(lWidth),
                          static_cast<double>(lDepth - lUnlit)});
    // The ramp runs over the whole bar while the clip shows just the lit part, so a colour belongs
    // to a height on the bar and doesn't shift as the level moves.
    cContext.vDrawLinearGradient({{0.0, {0.9, 0.0, 0.0, 1.0}}, {0.5, {0.9, 0.9, 0.0, 1.0}}, {1.0, {0.0, 0.9, 0.0, 1.0}}},
                                 {dLeft, static_cast<double>(cBar.top)}, {dLeft, static_cast<double>(cBar.bottom)});
    cContext.vRestoreState();
    // The marker reaches 20 dB further down than the bar, so a signal too weak to light the bar
    // still shows here. The comparison is strict: OFF_LEVEL against a top of 0 stays grey.
    cContext.vSetFillColour(dLevel > dTop - 60.0 ? CDrawColour{0.0, 0.9, 0.0, 1.0} : cGrey(0.2));
    cContext.vFillRect({dLeft, static_cast<double>(cBar.bottom - lWidth / 2), static_cast<double>(lWidth),
                        static_cast<double>(lWidth / 2)});
    cContext.vSetFillColour(bFull || bMuted ? CDrawColour{1.0, 0.0, 0.0, 1.0} : cGrey(0.2));
    cContext.vFillRect({dLeft, static_cast<double>(cBar.top), static_cast<double>(lWidth),
                        static_cast<double>(lWidth / 2)});
}
} // namespace

void CRavDevice::vDrawRackRow(CGraphicsContext& cContext, const CXPRect& cTile)
{
    const int32_t L = cTile.left;
    const int32_t T = cTile.top;
    const int32_t Rt = cTile.right;
    const int32_t B = cTile.bottom;
    const int32_t H = B - T;
    const int32_t lWidth = Rt - L;
    if (const auto oColours = oTileColours(*this))
    {
        const int32_t lClipWidth = bIsQovDevice() ? lWidth - ulScale(1) : lWidth;
        cContext.vSaveState();
        cContext.vClipToRect({static_cast<double>(L), static_cast<double>(T), static_cast<double>(lClipWidth),
                              static_cast<double>(H)});
        cContext.vDrawLinearGradient({{0.0, oColours->first}, {0.5, oColours->second}, {1.0, oColours->first}},
                                     {static_cast<double>(L), static_cast<double>(T)},
                                     {static_cast<double>(L), static_cast<double>(B)});
        cContext.vRestoreState();
        cContext.vSetLineWidth(ulScale(1));
        cContext.vSetStrokeColour(cGrey(0.8));
        cContext.vStrokeRect({L + 0.5, T + 0.5, lWidth - 0.5, H - 0.5});
    }

    const int32_t w = static_cast<int32_t>(m_cLogo.ulGetWidth());
    const int32_t h = static_cast<int32_t>(m_cLogo.ulGetHeight());
    CXPRect cLogo;
    if (bIsQovDevice())
    {
        // Scales the logo to half the row height and, with the offset of H / 4, centres it. For a
        // row of 80 and a logo 160 high, s is 0.25 and the logo stands 40 high from T + 20. A logo
        // of zero height gets a scale of 0, which avoids the division.
        const double s = h != 0 ? static_cast<double>(H) / (2.0 * h) : 0.0;
        cLogo = {L + ulScale(5), T + H / 4, L + static_cast<int32_t>(w * s), T + H / 4 + static_cast<int32_t>(h * s)};
    }
    else if (bIsBrellinDevice())
        cLogo = {L + ulScale(5), T + ulScale(5), L + ulScale(5) + w, T + ulScale(5) + h};
    else if (bIsOskerDevice())
        cLogo = {L + ulScale(5), T + ulScale(8), L + ulScale(5) + ulScale(w / 2), T + ulScale(8) + ulScale(h / 2)};
    else
        cLogo = {L + ulScale(5), T + ulScale(8), L + ulScale(5) + ulScale(w), T + ulScale(8) + ulScale(h)};
    cLogo = cNormalised(cLogo);
    m_cLogo.vDraw(cContext, cLogo);

    CXPRect cName;
    CXPRect cTitle;
    int32_t lNameFlags = TEXT_LEFT | TEXT_BOTTOM;
    if (bIsBrellinDevice())
    {
        // Here the name goes under the logo and the model line beside it. In the other layout both
        // stand to the right of the logo, one in each half of the row, so they depend on the logo
        // rectangle worked out above.
        cName = {L + 2, T + h, Rt - ulScale(5), B};
        lNameFlags = TEXT_LEFT | TEXT_MIDDLE;
        cTitle = {L + ulScale(5) + w, T + ulScale(5), Rt, T + ulScale(5) + h};
    }
    else
    {
        cName = {cLogo.right + ulScale(5), T, Rt - ulScale(5), T + H / 2};
        cTitle = {cName.left + 1, cName.top + H / 2 + ulScale(4), cName.right + 1, cName.bottom + H / 2 + ulScale(4)};
    }
    const CXPColour cText = cGreyBytes(200);
    vDrawName(cContext, cNormalised(cName), FACE, 12, m_strName, lNameFlags, cText);
    vDrawText(cContext, cNormalised(cTitle), FACE, 10, CXPString(pchGetModelLine(m_ulDeviceType)), TEXT_LEFT | TEXT_TOP,
              cText);

    const CXPRect cLamp{Rt - ulScale(20), B - ulScale(15), Rt - ulScale(10), B - ulScale(5)};
    // Being offline takes precedence: an available firmware update changes the lamp to 2, and
    // brings up the warning icon, just while the device is online.
    const uint32_t ulLamp = !m_bOnline ? 0 : bIsFirmwareUpdateAvailable() ? 2 : 1;
    vDrawStatusLamp(cContext, ulLamp, cLamp);
    if (ulLamp == 2)
    {
        const int32_t v = ulScale(static_cast<int32_t>(m_cWarningIcon.ulGetWidth()));
        m_cWarningIcon.vDraw(cContext, cNormalised({cLamp.left - ulScale(2) - v, B - v, cLamp.left - ulScale(2),
                                                    B - ulScale(1)}));
    }
}

// Returns the scaled tile width whether or not it draws; a null context asks for the width alone,
// and bMetersOnly repaints the bars without scale, name and frames.
uint32_t CRavDevice::ulDrawSysMonChannels(CGraphicsContext* pcContext, bool bMetersOnly, const CXPPoint& cCorner)
{
    const uint32_t ulChannels = ulGetNumInputs() + ulGetNumOutputs();
    // Each channel takes 12 units, written as one and a half steps of 8. Twelve channels give (18
    // + 6) * 8 + 10 = 202. The division is done on integers, so an odd count is rounded down:
    // three channels count as 4 steps, not 4.5.
    const int32_t W = ulScale(static_cast<int32_t>((ulChannels * 3 / 2 + 6) * 8 + 10));
    if (pcContext == nullptr)
        return static_cast<uint32_t>(W);
    CGraphicsContext& cContext = *pcContext;
    const int32_t x = cCorner.x;
    const int32_t y = cCorner.y;
    const int32_t lHeight = ulScale(MONITOR_HEIGHT);
    cContext.vSaveState();
    cContext.vClipToRect({static_cast<double>(x), static_cast<double>(y), static_cast<double>(W),
                          static_cast<double>(lHeight)});
    vDrawSysMonMeters(cContext, {x, y, x + W, y + lHeight});
    if (!bMetersOnly)
    {
        const auto N = static_cast<int32_t>(ulChannels);
        // 12 * N + 24 is the right edge of the last output bar, so the ticks start where the bars
        // end.
        const int32_t lTickLeft = x + ulScale(12 * N + 24);
        const int32_t lTickRight = x + ulScale(12 * N + 27);
        cContext.vSetLineWidth(ulScale(1));
        cContext.vSetStrokeColour(cGrey(0.8));
        for (int32_t k = 0; k <= 40; k += 10)
        {
            // 18 is the 10 above the bars plus the 8 of the head marker. The tick for -10 falls at
            // 18 + 21 = 39, the height at which an input bar at -10 begins to be lit. Output bars
            // are drawn from their threshold down, so for them the labels count from that
            // threshold.
            const double dY = y + ulScale(18) + k / 40.0 * ulScale(84);
            cContext.vBeginPath();
            cContext.vMoveTo(lTickLeft, dY);
            cContext.vLineTo(lTickRight, dY);
            cContext.vStrokePath();
            char achLabel[16];
            std::snprintf(achLabel, sizeof(achLabel), "%d", -k);
            const auto lY = static_cast<int32_t>(dY);
            vDrawText(cContext, {lTickRight + ulScale(1), lY - ulScale(5), lTickRight + ulScale(20), lY + ulScale(5)},
                      FACE, 7, achLabel, TEXT_LEFT | TEXT_MIDDLE, cGreyBytes(221));
        }
        vDrawName(cContext, {x + ulScale(20), y + ulScale(112), x + W - ulScale(32), y + ulScale(124)}, FACE, 9,
                  m_strName, TEXT_LEFT | TEXT_MIDDLE, cGreyBytes(221));
        const CXPRect cFrame{x + ulScale(5), y + ulScale(5), x + W - ulScale(10), y + ulScale(130)};
        vStrokeRoundedRect(cContext, cFrame, ulScale(6), ulScale(4),
                           m_bOnline ? CXPColour{255, 0, 160, 0} : CXPColour{255, 160, 0, 0});
        const int32_t lGrow = ulScale(4);
        vStrokeRoundedRect(cContext,
                           {cFrame.left - lGrow, cFrame.top - lGrow, cFrame.right + lGrow, cFrame.bottom + lGrow},
                           ulScale(10), ulScale(1), cGreyBytes(221));
    }
    cContext.vRestoreState();
    return static_cast<uint32_t>(W);
}

// Draws inputs first, then outputs, and returns the rectangle enclosing the bars, which stays
// empty when there are no channels. The lock is held throughout and fGetChannelMeterLevel takes it
// again, so the mutex has to let the same thread lock it twice.
CXPRect CRavDevice::vDrawSysMonMeters(CGraphicsContext& cContext, const CXPRect& cArea)
{
    // The meter readings arrive on the communications thread.
    CDeviceLock cLock(m_cMutex);
    const int32_t lTop = cArea.top + ulScale(10);
    const int32_t lBottom = std::max(lTop, cArea.bottom - ulScale(30));
    const int32_t lWidth = ulScale(BAR_WIDTH);
    const bool bOnline = m_bOnline;
    CXPRect cCovered;
    const auto fnBar = [&](int32_t lLeft, double dLevel, double dTop, bool bFull, bool bMuted)
    {
        const CXPRect cBar{lLeft, lTop, lLeft + lWidth, lBottom};
        vDrawBar(cContext, cBar, dLevel, dTop, dTop - BAR_SPAN, bFull, bMuted);
        // The first bar replaces the empty rectangle; otherwise the initial corner would be drawn
        // into the union.
        if (cCovered.bIsEmpty())
            cCovered = cBar;
        cCovered = {std::min(cCovered.left, cBar.left), std::min(cCovered.top, cBar.top),
                    std::max(cCovered.right, cBar.right), std::max(cCovered.bottom, cBar.bottom)};
    };
    // The gain objects are indexed by overall channel, inputs first, so one test serves both
    // loops.
    const auto fnMuted = [this](uint32_t ulChannel)
    { return m_cProcObjs.m_acChannelGain[ulChannel].cGetParameter(cQuery(ulChannel, OBJECT_GAIN, 1)).m_lValue != 0; };
    const uint32_t ulInputs = ulGetNumInputs();
    for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
    {
        const bool bMuted = fnMuted(ulInput);
        // An input that is muted or offline is drawn at OFF_LEVEL, which leaves the bar and its
        // foot marker dark. Outputs differ: a muted one keeps showing its level and just gets the
        // red head marker.
        const double dLevel = bOnline && !bMuted ? fGetChannelMeterLevel(ulInput) : OFF_LEVEL;
        fnBar(cArea.left + ulScale(8 + COLUMN_STEP * static_cast<int32_t>(ulInput + 1)), dLevel, 0.0, dLevel >= -1.0,
              bMuted);
    }
    // The extra 20 sets the outputs apart. With four inputs the last input bar covers 56 to 64 and
    // the first output starts at 76, a gap of 12 instead of the usual 4.
    const int32_t lFirstOutput = cArea.left + ulScale(8 + COLUMN_STEP * static_cast<int32_t>(ulInputs) + 20);
    for (uint32_t ulOutput = 0; ulOutput < ulGetNumOutputs(); ++ulOutput)
    {
        const uint32_t ulChannel = ulInputs + ulOutput;
        const double dThreshold =
            m_pcCore->cGetControlValue(cQuery(ulChannel, OBJECT_LEVEL_METER, 1)).m_lValue2 /
            DB_PER_READING;
        // The bar's top is the threshold itself, so the level is held to it. With a threshold of
        // -6, the bar covers -6 to -46.
        const double dLevel = std::min<double>(fGetChannelMeterLevel(ulChannel), dThreshold);
        const int32_t lReduction =
            bOnline ? m_cProcObjs.m_acGainReductionMeter[ulChannel].cGetParameter(cQuery(ulChannel, 10, 0)).m_lValue2
                    : 0;
        fnBar(lFirstOutput + ulScale(COLUMN_STEP * static_cast<int32_t>(ulOutput)), dLevel, dThreshold,
              lReduction < REDUCTION_SHOWN_BELOW, fnMuted(ulChannel));
    }
    return cCovered;
}

// Leaves the last two fields of the binding at 0. An object that needs an index there, such as the
// filters in vLimitSlopesAt96k, has to be addressed with a binding of its own.
CControlMessage CRavDevice::cQuery(uint32_t ulChannel, int32_t lObject, int32_t lParameter) const
{
    return CControlMessage(CControlBinding(static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulChannel), lObject,
                                           lParameter, 0, 0));
}

float CRavDevice::fGetChannelMeterLevel(uint32_t ulChannel)
{
    // -200 means no reading. It is far below the input scale, so callers can draw or compare it
    // without a separate online test. The range check also protects the array index below.
    if (!m_bOnline || ulChannel >= ulGetNumChannels())
        return -200.0F;
    CDeviceLock cLock(m_cMutex);
    return static_cast<float>(
        m_cProcObjs.m_acLevelMeter[ulChannel].cGetParameter(cQuery(ulChannel, OBJECT_LEVEL_METER, 0)).m_lValue2 /
        DB_PER_READING);
}

bool CRavDevice::bGetChannelMeterLevel(uint32_t ulChannel, float& fLevel)
{
    // fLevel is written in both cases, with -200 for a device that is offline or a channel out of
    // range; the result then is false.
    fLevel = fGetChannelMeterLevel(ulChannel);
    return fLevel > -1.0F;
}

// Gives the area of the bars without drawing them. At a scale of 1 with twelve channels it runs
// from 20 to 168, the left edge of the first input bar to the right edge of the last output bar,
// and from 10 below the top to 30 above the bottom.
CXPRect CRavDevice::cGetSysMonTileRect(const CXPRect& cBounds)
{
    const int32_t u = ulScale(8);
    const double dChannels = ulGetNumInputs() + ulGetNumOutputs();
    CXPRect cRect;
    cRect.left = cBounds.left + static_cast<int32_t>(2.5 * u);
    cRect.right = cBounds.left + static_cast<int32_t>((1.5 * dChannels + 3.0) * u);
    cRect.top = cBounds.top + ulScale(10);
    cRect.bottom = cRect.top + std::max(0, cBounds.bottom - (cBounds.top + ulScale(40)));
    return cNormalised(cRect);
}
