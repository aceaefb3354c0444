#pragma once

#include "platform/CGraphicsContext.h"

// One straight line added to the current path, then the path stroked in the current colour and width.
inline void vStrokeLine(CGraphicsContext& cContext, double dX1, double dY1, double dX2, double dY2)
{
    cContext.vMoveTo(dX1, dY1);
    cContext.vLineTo(dX2, dY2);
    cContext.vStrokePath();
}
