/*
 * Draws a processor's system monitor tile and the parts of its rack rows and rack tiles. Tile
 * width and meter area both grow with the channel count, 1.5 grid units of 8 per channel, so their
 * formulas have to change together. Rack rows put a name line in the upper half and a second line
 * below it, and can narrow both to stay clear of the status area. That area is worked out apart
 * from the drawing of the lamp and warning icon, with the same arithmetic. Fixed sizes go through
 * the interface scale before use.
 */
#include "devices/ProcessorSysMonTile.h"

#include "core/CCore.h"
#include "devices/BlockCodes.h"
#include "devices/CDevice.h"
#include "devices/CProcObj.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/SysMonTile.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr uint32_t LAMP_RED = 0;
constexpr uint32_t LAMP_GREEN = 1;
constexpr uint32_t LAMP_YELLOW = 2;
// The level meter's parameter that answers the range top.
constexpr int32_t LEVEL_METER_RANGE_TOP = 1;

const CXPString FACE("Oxygen");
const CXPColour LIGHT_TEXT{255, 200, 200, 200};
const CXPColour BRAND{255, 0, 156, 190};

int32_t s(int32_t lValue)
{
    return ulScale(lValue);
}

uint32_t ulChannels(CDevice& cDevice)
{
    return cDevice.ulGetNumInputs() + cDevice.ulGetNumOutputs();
}

// The upper half of the row, from lLeft to lInset short of its right edge. The height is halved in
// whole pixels: a row from 10 to 51 gives a name from 10 to 30. In a row too narrow for the inset
// the sides are swapped, so the rectangle never comes out inverted.
CXPRect cRackRowNameRect(const CXPRect& cRow, int32_t lLeft, int32_t lInset)
{
    CXPRect cName{lLeft, cRow.top, cRow.right - lInset, cRow.top + (cRow.bottom - cRow.top) / 2};
    if (cName.right < cName.left)
        std::swap(cName.left, cName.right);
    return cName;
}

// The name's rectangle moved down by its own height and the gap, and one pixel right: a name from
// 10 to 30 with a gap of 2 puts this line from 32 to 52, which may pass the row's bottom.
CXPRect cRackRowModelRect(const CXPRect& cName, int32_t lGap)
{
    const int32_t lDown = cName.bottom - cName.top + lGap;
    return CXPRect{cName.left + 1, cName.top + lDown, cName.right + 1, cName.bottom + lDown};
}
} // namespace

uint32_t ulDrawProcessorSysMonTile(CDevice& cDevice, CGraphicsContext* pcContext, bool bMetersOnly,
                                   const CXPPoint& cOrigin)
{
    const uint32_t ulCount = ulChannels(cDevice);
    // The fraction is dropped before the grid unit is applied: 12 channels give 24 units and 202
    // before scaling, 5 channels give 13 units (from 13.5) and 114.
    const int32_t lWidth = s(static_cast<int32_t>(std::trunc(ulCount * 1.5 + 6)) * 8 + 10);
    // Without a context the call only measures, so a layout can ask for the width before anything
    // is drawn.
    if (pcContext == nullptr)
        return static_cast<uint32_t>(lWidth);
    CGraphicsContext& cContext = *pcContext;
    const int32_t L = cOrigin.x;
    const int32_t T = cOrigin.y;
    cContext.vSaveState();
    // The clip takes a width and height, while the meters' rectangle below takes right and bottom
    // edges.
    cContext.vClipToRect(
        {static_cast<double>(L), static_cast<double>(T), static_cast<double>(lWidth), static_cast<double>(s(140))});
    cDevice.vDrawSysMonMeters(cContext, {L, T, L + lWidth, T + s(140)});
    if (!bMetersOnly)
        vDrawSysMonTileParts(cContext, L, T, lWidth, ulCount, cDevice.m_strName, cDevice.m_bOnline);
    cContext.vRestoreState();
    return static_cast<uint32_t>(lWidth);
}

// Asks the core through a control binding, so the device must belong to one. The answer comes in
// hundredths: 1800 gives 18.0.
float fOutputMeterTop(CDevice& cDevice, uint32_t ulChannel)
{
    const CControlBinding cBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), static_cast<int32_t>(ulChannel),
                                   BlockCodes::OBJECT_LEVEL_METER, LEVEL_METER_RANGE_TOP, 0, 0);
    return static_cast<float>(cDevice.m_pcCore->cGetControlValue(CControlMessage(cBinding)).m_lValue2) / 100.0F;
}

bool bIsGainMuted(const CProcObj& cGain)
{
    CControlMessage cQuery;
    cQuery.m_lParameter = BlockCodes::GAIN_MUTE;
    return cGain.cGetParameter(cQuery).m_lValue != 0;
}

// The meters' part of the tile. At scale 1, 12 channels in a tile 140 high at the origin give left
// 20, right 168, top 10 and bottom 110. The height stops at zero for a tile too low to hold the
// margins.
CXPRect cGetProcessorSysMonMeterRect(CDevice& cDevice, const CXPRect& cRect)
{
    CXPRect cTile{cRect.left + static_cast<int32_t>(std::trunc(2.5 * s(8))), cRect.top + s(10),
                  cRect.left + static_cast<int32_t>(std::trunc((ulChannels(cDevice) * 1.5 + 3) * s(8))),
                  cRect.top + s(10) + std::max(0, cRect.bottom - cRect.top - s(40))};
    if (cTile.right < cTile.left)
        std::swap(cTile.left, cTile.right);
    if (cTile.bottom < cTile.top)
        std::swap(cTile.top, cTile.bottom);
    return cTile;
}

void vDrawRackRowBackground(CGraphicsContext& cContext, const CXPRect& cRow, const CDrawColour& cEdge,
                            const CDrawColour& cMiddle, int32_t lClipTrim, double dFrameTrim)
{
    const int32_t L = cRow.left;
    const int32_t T = cRow.top;
    const int32_t B = cRow.bottom;
    const int32_t lWidth = cRow.right - L;
    cContext.vSaveState();
    cContext.vClipToRect({static_cast<double>(L), static_cast<double>(T), static_cast<double>(lWidth - lClipTrim),
                          static_cast<double>(B - T)});
    cContext.vDrawLinearGradient({{0.0, cEdge}, {0.5, cMiddle}, {1.0, cEdge}},
                                 {static_cast<double>(L), static_cast<double>(T)},
                                 {static_cast<double>(L), static_cast<double>(B)});
    cContext.vSetStrokeColour({0.8, 0.8, 0.8, 1.0});
    cContext.vSetLineWidth(1.0);
    // The half pixel centres the one-pixel line on whole pixels, which keeps it sharp. A
    // dFrameTrim of 1 puts the right and bottom lines on the row's last pixels.
    cContext.vStrokeRect({L + 0.5, T + 0.5, lWidth - dFrameTrim, B - T - dFrameTrim});
    cContext.vRestoreState();
}

void vDrawRackRowNames(CGraphicsContext& cContext, const CXPRect& cRow, int32_t lLeft, int32_t lInset, int32_t lGap,
                       const CXPString& strName, const CXPString& strModel, bool bBrandModel)
{
    const CXPRect cName = cRackRowNameRect(cRow, lLeft, lInset);
    vDrawName(cContext, cName, FACE, 12, strName, TEXT_LEFT | TEXT_BOTTOM, LIGHT_TEXT);
    vDrawText(cContext, cRackRowModelRect(cName, lGap), FACE, 10, strModel, TEXT_LEFT | TEXT_TOP,
              bBrandModel ? BRAND : LIGHT_TEXT);
}

// Both lines show the device name, the second smaller, and each is narrowed on its own, so a
// status area beside the lower line alone leaves the upper one its full width.
void vDrawRackRowNameTwice(CGraphicsContext& cContext, const CXPRect& cRow, int32_t lLeft, int32_t lInset, int32_t lGap,
                           const CXPString& strName, const CXPRect& cStatus)
{
    const CXPRect cName = cRackRowNameRect(cRow, lLeft, lInset);
    vDrawName(cContext, cRoomBesideStatus(cName, cRow, cStatus), FACE, 12, strName, TEXT_LEFT | TEXT_BOTTOM,
              LIGHT_TEXT);
    vDrawName(cContext, cRoomBesideStatus(cRackRowModelRect(cName, lGap), cRow, cStatus), FACE, 10, strName,
              TEXT_LEFT | TEXT_TOP, LIGHT_TEXT);
}

CXPRect cRoomBesideStatus(const CXPRect& cLine, const CXPRect& cRow, const CXPRect& cStatus)
{
    CXPRect cRoom{cLine.left, cLine.top, cLine.right, std::min(cLine.bottom, cRow.bottom)};
    // Only a line that shares some height with the status gives way; edges that merely touch do
    // not count. With the status starting at 180 and scale 1, the line ends at 178 at the latest.
    if (cRoom.top < cStatus.bottom && cStatus.top < cRoom.bottom)
        cRoom.right = std::min(cRoom.right, cStatus.left - s(2));
    // A status left of the line's start, or a line below the row, leaves an empty rectangle and
    // not an inverted one.
    cRoom.right = std::max(cRoom.left, cRoom.right);
    cRoom.bottom = std::max(cRoom.top, cRoom.bottom);
    return cRoom;
}

// The area the lamp, and the icon when shown, take up in the tile's corner. For a right edge of
// 200 and bottom of 50 at scale 1, the lamp spans 180 to 190 by 35 to 45; a 16 wide icon extends
// the area to left 162, top 34 and bottom 49. It must match vDrawRackTileStatus, or text kept
// clear of it would run under the icon.
CXPRect cRackTileStatusRect(CDevice& cDevice, const CXPRect& cRect, const CXPImage* pcWarningIcon)
{
    const int32_t B = cRect.bottom;
    CXPRect cStatus{cRect.right - 2 * s(10), static_cast<int32_t>(std::trunc(B - 1.5 * s(10))), cRect.right - s(10),
                    static_cast<int32_t>(std::trunc(B - 0.5 * s(10)))};
    if (cDevice.m_bOnline && cDevice.bIsFirmwareUpdateAvailable() && pcWarningIcon != nullptr)
    {
        const auto lWidth = static_cast<int32_t>(pcWarningIcon->ulGetWidth());
        cStatus = CXPRect{cStatus.left - s(2) - lWidth, std::min(cStatus.top, B - lWidth), cStatus.right,
                          std::max(cStatus.bottom, B - 1)};
    }
    return cStatus;
}

void vDrawRackTileStatus(CDevice& cDevice, CGraphicsContext& cContext, const CXPRect& cRect,
                         const CXPImage* pcWarningIcon)
{
    const int32_t R = cRect.right;
    const int32_t B = cRect.bottom;
    const bool bUpdate = cDevice.m_bOnline && cDevice.bIsFirmwareUpdateAvailable();
    const CXPRect cLamp{R - 2 * s(10), static_cast<int32_t>(std::trunc(B - 1.5 * s(10))), R - s(10),
                        static_cast<int32_t>(std::trunc(B - 0.5 * s(10)))};
    // Being offline outranks a waiting update: red when offline, yellow when online with an
    // update, green otherwise.
    CDevice::vDrawStatusLamp(cContext, !cDevice.m_bOnline ? LAMP_RED : (bUpdate ? LAMP_YELLOW : LAMP_GREEN), cLamp);
    if (bUpdate && pcWarningIcon != nullptr)
    {
        const auto lWidth = static_cast<int32_t>(pcWarningIcon->ulGetWidth());
        pcWarningIcon->vDraw(cContext, {cLamp.left - s(2) - lWidth, B - lWidth, cLamp.left - s(2), B - 1});
    }
}

std::shared_ptr<const CXPImage> pcSharedWarningIcon()
{
    // The weak pointer keeps no icon alive: callers share one image while any of them holds it,
    // and the next call after the last release loads it again. A caller should hold the result for
    // as long as it draws.
    static std::weak_ptr<const CXPImage> s_pcShared;
    std::shared_ptr<const CXPImage> pcIcon = s_pcShared.lock();
    if (!pcIcon)
    {
        pcIcon = std::make_shared<const CXPImage>("WarningIcon");
        s_pcShared = pcIcon;
    }
    return pcIcon;
}
