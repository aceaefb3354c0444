#pragma once

#include "core/CXPRect.h"
#include "core/CXPString.h"
#include "platform/CDrawTypes.h"

#include <cstdint>
#include <memory>

class CDevice;
class CProcObj;
class CGraphicsContext;
class CXPImage;

// What the processor families whose system-monitor tile shows one meter per channel (inputs, then outputs) share.

// The tile: the meters (drawn by the device), a dB scale, the name and a frame that shows whether the unit is
// online. Returns the tile's width; without a context it only measures.
uint32_t ulDrawProcessorSysMonTile(CDevice& cDevice, CGraphicsContext* pcContext, bool bMetersOnly,
                                   const CXPPoint& cOrigin);
// The top of an output's meter bar in dB: the range top its level meter's binding answers (the limiter's threshold
// line).
float fOutputMeterTop(CDevice& cDevice, uint32_t ulChannel);
// Whether a channel's gain block is muted.
bool bIsGainMuted(const CProcObj& cGain);
// The rectangle of the meters inside such a tile.
CXPRect cGetProcessorSysMonMeterRect(CDevice& cDevice, const CXPRect& cRect);
// A rack row's background: a vertical gradient from cEdge at its top and bottom to cMiddle in its middle, clipped to
// the row less lClipTrim at its right, and a grey frame whose right and bottom edges lie dFrameTrim inside the row.
void vDrawRackRowBackground(CGraphicsContext& cContext, const CXPRect& cRow, const CDrawColour& cEdge,
                            const CDrawColour& cMiddle, int32_t lClipTrim, double dFrameTrim);
// The unit's name in the upper half of a rack row, from lLeft to lInset short of the row's right, and the model line
// lGap below it and a pixel to the right, in the brand's colour with bBrandModel, else in the name's.
void vDrawRackRowNames(CGraphicsContext& cContext, const CXPRect& cRow, int32_t lLeft, int32_t lInset, int32_t lGap,
                       const CXPString& strName, const CXPString& strModel, bool bBrandModel);
// The same for a model without a line of its own, which shows the unit's name again there: both lines drawn as
// names, each cut at the room the row leaves it beside its status (cStatus, cRackTileStatusRect).
void vDrawRackRowNameTwice(CGraphicsContext& cContext, const CXPRect& cRow, int32_t lLeft, int32_t lInset, int32_t lGap,
                           const CXPString& strName, const CXPRect& cStatus);
// What of a rack row's text line is its room: no lower than the row, and where it meets the status in height, up to
// a small gap left of it.
CXPRect cRoomBesideStatus(const CXPRect& cLine, const CXPRect& cRow, const CXPRect& cStatus);
// What vDrawRackTileStatus draws in the row: the lamp's square, with the warning icon left of it while it shows.
CXPRect cRackTileStatusRect(CDevice& cDevice, const CXPRect& cRect, const CXPImage* pcWarningIcon);
// The rack row's status lamp at its right (red offline, green online, yellow with a firmware update) and, with an
// update, the warning icon left of it.
void vDrawRackTileStatus(CDevice& cDevice, CGraphicsContext& cContext, const CXPRect& cRect,
                         const CXPImage* pcWarningIcon);
// The "WarningIcon" image the processors' rack rows share; made on the first call that finds none held, freed with
// its last holder. Main thread only.
std::shared_ptr<const CXPImage> pcSharedWarningIcon();
