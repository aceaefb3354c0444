#pragma once

#include "core/CXPRect.h"

class CGraphicsContext;

// The speech bubble the type buttons open above themselves: the popup rectangle with corners of radius 12,
// and a pointer 10 wide at its bottom edge down to the button's top centre. Filled dark and nearly opaque,
// outlined light, 1 wide, on the pixel centres.
void vDrawPopupBubble(CGraphicsContext& cContext, const CXPRect& cPopup, int32_t lButtonCentreX, int32_t lButtonTop);

// The popup rectangle moved to lie within the panel's width: to start at 0, or to end at the width.
CXPRect cKeepPopupInPanel(CXPRect cPopup, int32_t lPanelWidth);
