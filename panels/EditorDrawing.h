#pragma once

#include "core/CXPRect.h"
#include "core/CXPString.h"

#include <cstdint>
#include <string>
#include <vector>

class CGraphicsContext;

// Painting pieces every family editor's background repeats: the dirty-rectangle test, the three translucent boxes
// behind groups of controls, and the texts of the system page (device information lines, firmware version).

// Edges included.
bool bMeets(const CXPRect& cFirst, const CXPRect& cSecond);
// Dark, grey and light translucent rounded boxes; the radius in design units.
void vDarkBox(CGraphicsContext& cContext, const CXPRect& cRect, int32_t lRadius = 5);
void vGreyBox(CGraphicsContext& cContext, const CXPRect& cRect, int32_t lRadius = 5);
void vLightBox(CGraphicsContext& cContext, const CXPRect& cRect, int32_t lRadius = 5);
// The rectangle the height above the control's top, over its width.
CXPRect cAbove(const CXPRect& cControl, int32_t lHeight);
// The complete lines of the text: what ends in a line feed; a last line without one is left out.
std::vector<std::string> vecCompleteLines(const CXPString& strText);
// A firmware version number written as four numbers: "v%d.%d.%d.%d".
std::string strFirmwareVersion(uint32_t ulVersion);
