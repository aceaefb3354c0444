#include "platform/TextPlacement.h"

#include <cmath>

ETextAlignment eTextAlignment(int32_t lFlags)
{
    if ((lFlags & TEXT_LEFT) != 0)
        return ETextAlignment::Left;
    if ((lFlags & TEXT_RIGHT) != 0)
        return ETextAlignment::Right;
    return ETextAlignment::Centre;
}

CDrawRect cPlaceTextFrame(const CDrawRect& cBox, uint32_t ulSize, int32_t lFlags, double dFrameHeight,
                          double dGlyphHeight)
{
    double dX = cBox.dX;
    if ((lFlags & TEXT_LEFT) != 0)
        dX += static_cast<double>(ulSize / 3);
    double dY;
    if ((lFlags & TEXT_TOP) != 0)
        dY = cBox.dY + 0.5 * dGlyphHeight;
    else if ((lFlags & TEXT_BOTTOM) != 0)
        dY = cBox.dY + cBox.dHeight - 0.5 * dGlyphHeight;
    else
        dY = cBox.dY + std::trunc(cBox.dHeight / 2.0);
    return CDrawRect{dX, dY - 0.5 * dFrameHeight, cBox.dWidth, dFrameHeight};
}

double dRotatedTextBaseline(double dAscent, double dDescent, double dLeading)
{
    // The frame reaches from h/2 above the anchor to h/2 + 4 below it; as in any view whose y axis points down,
    // the text system takes the frame's lower edge for its top and sets the line one ascent inside it.
    const double dLineHeight = dAscent + dDescent + dLeading;
    return 0.5 * dLineHeight + 4.0 - dAscent;
}
