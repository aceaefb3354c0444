/*
 * Turns a level into a count of unlit pixels, then paints the dark part from the top, the gradient
 * below it and a cap at each end. The fill colour is left as the last cap set it.
 */
#include "drawing/MeterBar.h"

#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace
{
const CDrawColour DARK{0.2, 0.2, 0.2, 1.0};
const CDrawColour SIGNAL{0.0, 0.9, 0.0, 1.0};
const CDrawColour ALARM{1.0, 1.0, 0.0, 1.0};
const CDrawColour LIMIT{1.0, 0.0, 0.0, 1.0};
// A level within this many dB of the top lights the signal cap.
constexpr float SIGNAL_SPAN = 60.0F;
} // namespace

CXPRect cPaintMeterBar(CGraphicsContext& cContext, const CXPRect& cMeter, const MeterBarState& cState)
{
    const int32_t lWidth = ulScale(8);
    const double dX = cMeter.left;
    // Taking the min and max of the two inset edges keeps the height from going negative on a
    // short meter: from 0 to 10 with a width of 8, the bar runs from 2 to 8.
    const int32_t lBarTop = std::min(cMeter.top + lWidth, cMeter.bottom - lWidth);
    const int32_t lBarBottom = std::max(cMeter.top + lWidth, cMeter.bottom - lWidth);
    const int32_t lHeight = lBarBottom - lBarTop;
    const float fSpan = cState.fTop - cState.fBottom;
    // With top 0, bottom -40, level -10 and a height of 100, 25 pixels stay dark.
    int32_t lUnlit =
        fSpan > 0.0F
            ? static_cast<int32_t>(std::trunc((cState.fTop - cState.fLevel) / fSpan * static_cast<float>(lHeight)))
            : 0;
    if (cState.bLimiting)
        lUnlit = 0;
    // Tested after limiting, so a fire alarm mute darkens the bar even while limiting.
    if (lUnlit > lHeight || cState.bFireAlarmMute)
        lUnlit = lHeight;
    lUnlit = std::max(lUnlit, 0);
    if (lUnlit > 0)
    {
        cContext.vSetFillColour(DARK);
        cContext.vFillRect(
            {dX, static_cast<double>(lBarTop), static_cast<double>(lWidth), static_cast<double>(lUnlit)});
    }
    if (lHeight - lUnlit > 0)
    {
        cContext.vSaveState();
        cContext.vClipToRect({dX, static_cast<double>(lBarTop + lUnlit), static_cast<double>(lWidth),
                              static_cast<double>(lHeight - lUnlit)});
        // The gradient spans the whole meter and the clip reveals the lit part, so a colour keeps
        // its height as the level moves.
        cContext.vDrawLinearGradient({{0.0, {0.9, 0.0, 0.0, 1.0}}, {0.5, {0.9, 0.9, 0.0, 1.0}}, {1.0, SIGNAL}},
                                     {dX, static_cast<double>(cMeter.top)}, {dX, static_cast<double>(cMeter.bottom)});
        cContext.vRestoreState();
    }
    const double dCap = lWidth / 2;
    const CDrawColour& cSignal =
        cState.bFireAlarmMute ? ALARM : (cState.fLevel > cState.fTop - SIGNAL_SPAN ? SIGNAL : DARK);
    cContext.vSetFillColour(cSignal);
    cContext.vFillRect({dX, cMeter.bottom - dCap, static_cast<double>(lWidth), dCap});
    cContext.vSetFillColour(cState.bLimiting || cState.bMuted || cState.bFireAlarmMute ? LIMIT : DARK);
    cContext.vFillRect({dX, static_cast<double>(cMeter.top), static_cast<double>(lWidth), dCap});
    return cMeter;
}
