/*
 * Paints the tile in one pass, scale first, then name, then frame, with every position measured
 * from the corner passed in. The scaled bar height of 84 units sets both the spacing of the ticks
 * and the height of the name, so changing it moves the two together.
 */
#include "panels/SysMonTile.h"

#include "drawing/CXPColour.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <cmath>
#include <string>

namespace
{
const CXPString FACE("Oxygen");
const CXPColour PALE_TEXT{255, 221, 221, 221};
} // namespace

void vDrawSysMonTileParts(CGraphicsContext& cContext, int32_t lLeft, int32_t lTop, int32_t lWidth, uint32_t ulColumns,
                          const CXPString& strName, bool bOnline)
{
    const int32_t lBar = ulScale(84);
    cContext.vSetStrokeColour({0.8, 0.8, 0.8, 1.0});
    cContext.vSetLineWidth(1.0);
    for (int32_t lStep = 0; lStep < 4; ++lStep)
    {
        // The bar's full height stands for 40 dB, so the ticks for 0, -10, -20 and -30 lie 0, 21,
        // 42 and 63 units down when the bar is 84. The floating-point factors matter: integer
        // division would put all four at the top.
        const int32_t lY =
            lTop + ulScale(10) + ulScale(8) + static_cast<int32_t>(std::trunc(lStep * 10.0 / 40.0 * lBar));
        // Each column takes 12 units after a margin of 24, so two columns put the ticks at 48.
        const int32_t lTickLeft = lLeft + ulScale(24) + ulScale(12 * static_cast<int32_t>(ulColumns));
        const int32_t lTickRight = lTickLeft + ulScale(3);
        cContext.vBeginPath();
        cContext.vMoveTo(lTickLeft, lY);
        cContext.vLineTo(lTickRight, lY);
        cContext.vStrokePath();
        vDrawText(cContext, {lTickRight + ulScale(1), lY - ulScale(5), lTickRight + ulScale(20), lY + ulScale(5)}, FACE,
                  7, CXPString(std::to_string(-10 * lStep)), TEXT_LEFT | TEXT_MIDDLE, PALE_TEXT);
    }
    // The 2 added above and below is in unscaled pixels, unlike the lengths around it.
    const CXPRect cName{lLeft + static_cast<int32_t>(std::trunc(2.5 * ulScale(8))),
                        lTop + ulScale(10) + lBar + ulScale(20) - 2, lLeft + lWidth - ulScale(24) - ulScale(8),
                        lTop + ulScale(10) + lBar + ulScale(28) + 2};
    vDrawName(cContext, cName, FACE, 9, strName, TEXT_LEFT | TEXT_MIDDLE, PALE_TEXT);
    const CXPRect cFrame{lLeft + ulScale(5), lTop + ulScale(5), lLeft + lWidth - ulScale(10), lTop + ulScale(130)};
    vStrokeRoundedRect(cContext, cFrame, static_cast<uint32_t>(ulScale(6)), static_cast<uint32_t>(ulScale(4)),
                       bOnline ? CXPColour{255, 0, 160, 0} : CXPColour{255, 160, 0, 0});
    // The thin outline lies 4 units outside the frame, and its radius of 10 is the frame's 6 plus
    // those 4, which keeps the corners parallel.
    vStrokeRoundedRect(
        cContext,
        {cFrame.left - ulScale(4), cFrame.top - ulScale(4), cFrame.right + ulScale(4), cFrame.bottom + ulScale(4)},
        static_cast<uint32_t>(ulScale(10)), static_cast<uint32_t>(ulScale(1)), PALE_TEXT);
}
