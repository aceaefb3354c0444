/*
 * Paints a wall panel's rack tile from back to front: gradient band, border, logo, name and model,
 * status lamp, then the optional warning icon. Later positions hang on earlier ones: the logo's
 * right edge places the text and the lamp's left edge places the icon. Nothing is kept between
 * calls.
 */
#include "devices/wallpanels/WallPanelRackTile.h"

#include "devices/CDevice.h"
#include "drawing/CXPColour.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

namespace
{
const CXPString FACE("Oxygen");
const CXPColour GREY{255, 200, 200, 200};
} // namespace

void vDrawWallPanelRackTile(CGraphicsContext& cContext, const CXPRect& cTile, const CXPImage& cLogo,
                            const CXPString& strName, const CXPString& strModel, int32_t lNameBelowMiddle,
                            uint32_t ulLamp, bool bWarning, const CXPImage& cWarningIcon)
{
    const int32_t lLeft = cTile.left;
    const int32_t lTop = cTile.top;
    const int32_t lRight = cTile.right;
    const int32_t lBottom = cTile.bottom;
    const int32_t lHeight = lBottom - lTop;
    const CDrawColour cEdge{0.39, 0.08, 0.24, 1.0};
    cContext.vSaveState();
    // The clip is for the band alone; the state is restored before the border is stroked so that
    // the border is not cut by it.
    cContext.vClipToRect({static_cast<double>(lLeft), static_cast<double>(lTop),
                          static_cast<double>(lRight - lLeft - 1), static_cast<double>(lHeight)});
    cContext.vDrawLinearGradient({{0.0, cEdge}, {0.5, {0.51, 0.11, 0.31, 1.0}}, {1.0, cEdge}},
                                 {static_cast<double>(lLeft), static_cast<double>(lTop)},
                                 {static_cast<double>(lLeft), static_cast<double>(lBottom)});
    cContext.vRestoreState();
    cContext.vSetStrokeColour({0.8, 0.8, 0.8, 1.0});
    cContext.vSetLineWidth(1.0);
    cContext.vStrokeRect({lLeft + 0.5, lTop + 0.5, lRight - lLeft - 0.5, lHeight - 0.5});

    const auto lLogoWidth = static_cast<int32_t>(cLogo.ulGetWidth());
    const auto lLogoHeight = static_cast<int32_t>(cLogo.ulGetHeight());
    // Half the tile's height over the logo's: a tile 100 high and a logo 200 high give 0.25, so
    // the logo is drawn 50 high, starting 25 below the top. A logo without height gives 0 rather
    // than a division by zero.
    const double dScale = lLogoHeight > 0 ? static_cast<double>(lHeight) / (2.0 * lLogoHeight) : 0.0;
    CXPRect cLogoRect{lLeft + ulScale(5), lTop + lHeight / 4, lLeft + static_cast<int32_t>(lLogoWidth * dScale),
                      lTop + lHeight / 4 + static_cast<int32_t>(lLogoHeight * dScale)};
    cLogoRect.vNormalise();
    cLogo.vDraw(cContext, cLogoRect);
    const CXPRect cName{cLogoRect.right + ulScale(5), lTop, lRight - ulScale(5),
                        lTop + lHeight / 2 + ulScale(lNameBelowMiddle)};
    // The model's box is the name's moved down by its own height and a scaled gap of 4; with the
    // name bottom-aligned and the model top-aligned, the two texts face each other across that
    // gap.
    const int32_t lDown = cName.bottom - cName.top + ulScale(4);
    const CXPRect cModel{cName.left, cName.top + lDown, cName.right, cName.bottom + lDown};
    vDrawName(cContext, cName, FACE, 12, strName, TEXT_LEFT | TEXT_BOTTOM, GREY);
    vDrawText(cContext, cModel, FACE, 10, strModel, TEXT_LEFT | TEXT_TOP, GREY);

    const CXPRect cLamp{lRight - ulScale(20), lBottom - ulScale(15), lRight - ulScale(10), lBottom - ulScale(5)};
    CDevice::vDrawStatusLamp(cContext, ulLamp, cLamp);
    if (!bWarning)
        return;
    const auto lIconWidth = static_cast<int32_t>(cWarningIcon.ulGetWidth());
    const int32_t lIconRight = cLamp.left - ulScale(2);
    // The icon's width also sets its top edge, so the image is treated as square.
    cWarningIcon.vDraw(cContext, {lIconRight - lIconWidth, lBottom - lIconWidth, lIconRight, lBottom - 1});
}
