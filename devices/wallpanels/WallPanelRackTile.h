#pragma once

#include "core/CXPRect.h"
#include "core/CXPString.h"

#include <cstdint>

class CGraphicsContext;
class CXPImage;

// The rack unit of a wall panel: a purple band with a grey border, the logo scaled to half the tile's height,
// the name (its box reaching lNameBelowMiddle below the middle) and model word, the status lamp (0 offline, 1 online, 2
// online with a notice) and, when bWarning, the warning icon left of the lamp.
void vDrawWallPanelRackTile(CGraphicsContext& cContext, const CXPRect& cTile, const CXPImage& cLogo,
                            const CXPString& strName, const CXPString& strModel, int32_t lNameBelowMiddle,
                            uint32_t ulLamp, bool bWarning, const CXPImage& cWarningIcon);
