/*
 * Draws the bubble of an open popup and keeps the popup's rectangle inside the panel. The
 * rectangle and the button's centre are passed separately, so a popup that was moved sideways
 * still points at its button.
 */
#include "controls/PopupBubble.h"

#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

void vDrawPopupBubble(CGraphicsContext& cContext, const CXPRect& cPopup, int32_t lButtonCentreX, int32_t lButtonTop)
{
    constexpr double RADIUS = 12.0;
    const double dLeft = cPopup.left + 0.5;
    const double dTop = cPopup.top + 0.5;
    const double dRight = cPopup.right + 0.5;
    const double dBottom = cPopup.bottom + 0.5;
    const double dTip = lButtonCentreX + 0.5;
    const auto vAddPath = [&]
    {
        cContext.vBeginPath();
        // The outline runs from the tip up to the bottom edge, round the four corners and back to
        // the tip. The tip should lie at least 17 from either side, 5 for the pointer and 12 for
        // the corner.
        cContext.vMoveTo(dTip, lButtonTop + 0.5);
        cContext.vLineTo(dTip + 5.0, dBottom);
        cContext.vAddArcToPoint(dRight, dBottom, dRight, dTop, RADIUS);
        cContext.vAddArcToPoint(dRight, dTop, dLeft, dTop, RADIUS);
        cContext.vAddArcToPoint(dLeft, dTop, dLeft, dBottom, RADIUS);
        cContext.vAddArcToPoint(dLeft, dBottom, dRight, dBottom, RADIUS);
        cContext.vLineTo(dTip - 5.0, dBottom);
        cContext.vClosePath();
    };
    // Filling uses the path up: it is built again for the outline.
    vAddPath();
    cContext.vSetFillColour(cCreateRGBColour(0.1, 0.1, 0.1, 0.9));
    cContext.vFillPath();
    vAddPath();
    cContext.vSetStrokeColour(cCreateRGBColour(0.9, 0.9, 0.9, 1.0));
    cContext.vSetLineWidth(1.0);
    cContext.vStrokePath();
}

CXPRect cKeepPopupInPanel(CXPRect cPopup, int32_t lPanelWidth)
{
    // The width is kept: in a panel 800 wide, a popup from 610 to 830 moves to 580 to 800.
    const int32_t lWidth = cPopup.right - cPopup.left;
    if (cPopup.left < 0)
    {
        cPopup.left = 0;
        cPopup.right = lWidth;
    }
    else if (cPopup.right > lPanelWidth)
    {
        cPopup.right = lPanelWidth;
        cPopup.left = lPanelWidth - lWidth;
    }
    return cPopup;
}
