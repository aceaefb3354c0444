#pragma once

#include "core/CXPRect.h"

#include <cstdint>
#include <memory>

class CDevice;
class CGraphicsContext;
class CXPImage;

// What the processor families whose system-monitor tile shows one meter per channel (inputs, then outputs) share.

// The tile: the meters (drawn by the device), a dB scale, the name and a frame that shows whether the unit is
// online. Returns the tile's width; without a context it only measures.
uint32_t ulDrawProcessorSysMonTile(CDevice& cDevice, CGraphicsContext* pcContext, bool bMetersOnly,
                                   const CXPPoint& cOrigin);
// The rectangle of the meters inside such a tile.
CXPRect cGetProcessorSysMonMeterRect(CDevice& cDevice, const CXPRect& cRect);
// The rack row's status lamp at its right (red offline, green online, yellow with a firmware update) and, with an
// update, the warning icon left of it.
void vDrawRackTileStatus(CDevice& cDevice, CGraphicsContext& cContext, const CXPRect& cRect,
                         const CXPImage* pcWarningIcon);
// The "WarningIcon" image the processors' rack rows share; made on the first call that finds none held, freed with
// its last holder. Main thread only.
std::shared_ptr<const CXPImage> pcSharedWarningIcon();
