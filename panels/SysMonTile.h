#pragma once

#include "core/CXPString.h"

#include <cstdint>

class CGraphicsContext;

// The parts of a processor's system-monitor tile that do not move, around meter columns of 1.5 x 8 units each:
// the dB scale right of the columns, the device name below them and the frame, green while the device is
// online and red while it is offline. The tile's top-left corner is (lLeft, lTop), its width lWidth.
void vDrawSysMonTileParts(CGraphicsContext& cContext, int32_t lLeft, int32_t lTop, int32_t lWidth, uint32_t ulColumns,
                          const CXPString& strName, bool bOnline);
