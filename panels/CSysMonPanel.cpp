/*
 * Lays the devices out as tiles that run left to right, rack by rack, and wrap at the panel's
 * width, with a title strip under each rack's run of tiles. One walk, vWalkLayout, works out the
 * positions and hands them to callbacks; drawing, rectangle lookups and the double click all rest
 * on it and so agree. Positions are not kept between calls, so a change of racks or width takes
 * effect at the next walk.
 */
#include "panels/CSysMonPanel.h"

#include "core/CCore.h"
#include "core/CRack.h"
#include "devices/CDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

namespace
{
int32_t lTileWidth(CDevice* pcDevice)
{
    // Called without a context just for the width it returns. The cap leaves room for ulScale to
    // enlarge the value.
    const uint32_t ulWidth = pcDevice->ulDrawSysMonChannels(nullptr, true, CXPPoint{});
    return ulScale(static_cast<int32_t>(std::min<uint32_t>(ulWidth, INT32_MAX / 2)));
}
} // namespace

CSysMonPanel::CSysMonPanel(CCore* pcCore) : CBaseControlPanel(pcCore), m_cLogo("QovLogo") {}

void CSysMonPanel::vWalkLayout(const std::function<bool(CDevice*, const CXPRect&)>& fnTile,
                               const std::function<void(CRack&, const CXPRect&)>& fnTitle)
{
    const int32_t lTileHeight = ulScale(TILE_HEIGHT);
    const int32_t lRowStep = ulScale(ROW_STEP);
    // Kept in 64 bits so that adding a tile's width cannot overflow before it is compared with the
    // panel's.
    int64_t llX = 0;
    int64_t llY = 0;
    const auto vTitle = [&](CRack& cRack, int64_t llStart)
    {
        // An empty run gets no title: a rack without devices, or one whose first tile has just
        // wrapped to the next row.
        if (llStart == llX)
            return;
        const CXPRect cTitle{static_cast<int32_t>(llStart), static_cast<int32_t>(llY + lTileHeight),
                             static_cast<int32_t>(llX), static_cast<int32_t>(llY + lRowStep)};
        if (fnTitle)
            fnTitle(cRack, cTitle);
    };
    for (const std::unique_ptr<CRack>& pcRack : m_pcCore->cGetRacks())
    {
        int64_t llTitleStart = llX;
        for (CDevice* pcDevice : pcRack->m_cDevices)
        {
            const int32_t lWidth = lTileWidth(pcDevice);
            if (llX + lWidth > m_lWidth)
            {
                // The finished row's title must go out before llX and llY change, because vTitle
                // reads both by reference. With a panel 300 wide and three tiles of 120, the third
                // would end at 360 and wraps; the rack gets one title from 0 to 240 and another
                // from 0 to 120.
                vTitle(*pcRack, llTitleStart);
                // The cap keeps llY + lRowStep within 32 bits for the casts.
                llY = std::min<int64_t>(llY + lRowStep, INT32_MAX - lRowStep);
                llX = 0;
                llTitleStart = 0;
            }
            const CXPRect cTile{static_cast<int32_t>(llX), static_cast<int32_t>(llY),
                                static_cast<int32_t>(std::min<int64_t>(llX + lWidth, INT32_MAX)),
                                static_cast<int32_t>(llY + lTileHeight)};
            llX += lWidth;
            // True ends the walk before the current rack's title is reported, so a caller that
            // wants the titles has to return false throughout, as vDraw does.
            if (fnTile && fnTile(pcDevice, cTile))
                return;
        }
        vTitle(*pcRack, llTitleStart);
    }
}

CXPRect CSysMonPanel::cGetTileRect(const CDevice* pcDevice)
{
    // Stays empty when no rack holds the device.
    CXPRect cFound;
    vWalkLayout(
        [&](CDevice* pcTile, const CXPRect& cTile)
        {
            if (pcTile != pcDevice)
                return false;
            cFound = cTile;
            return true;
        },
        {});
    return cFound;
}

CXPRect CSysMonPanel::cGetDeviceTileRect(uint32_t ulDeviceIndex)
{
    const std::vector<std::unique_ptr<CDevice>>& cDevices = m_pcCore->cGetDevices();
    if (ulDeviceIndex >= cDevices.size())
        return CXPRect{};
    return cGetTileRect(cDevices[ulDeviceIndex].get());
}

CXPRect CSysMonPanel::cGetDeviceMeterRect(CDevice* pcDevice)
{
    CXPRect cMeters;
    vWalkLayout(
        [&](CDevice* pcTile, const CXPRect& cTile)
        {
            if (pcTile != pcDevice)
                return false;
            cMeters = pcTile->cGetSysMonTileRect(cTile);
            return true;
        },
        {});
    return cMeters;
}

void CSysMonPanel::vGetMeterLayerRects(std::vector<CXPRect>& vecRects)
{
    vWalkLayout(
        [&](CDevice* pcDevice, const CXPRect& cTile)
        {
            // vDraw and vDrawMeterLayer recognise these rectangles by exact equality, so they must
            // come from the same device call on the same tile.
            const CXPRect cMeters = pcDevice->cGetSysMonTileRect(cTile);
            if (!cMeters.bIsEmpty())
                vecRects.push_back(cMeters);
            return false;
        },
        {});
}

void CSysMonPanel::vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    cContext.vSaveState();
    cContext.vClipToRect(cToDrawRect(cDirty));
    vDrawGradientBackground(cContext, cDirty);
    // Also keeps the scale below from dividing by zero.
    if (m_cLogo.ulGetWidth() != 0)
    {
        // The logo takes a third of the panel's width: at 900 with an image 600 wide the scale is
        // 0.5 and the half width 150, so it spans 300 to 600.
        const double dScale = static_cast<double>(m_lWidth / 3) / m_cLogo.ulGetWidth();
        const int32_t lHalfWidth = static_cast<int32_t>(m_cLogo.ulGetWidth() * dScale * 0.5);
        const int32_t lHalfHeight = static_cast<int32_t>(m_cLogo.ulGetHeight() * dScale * 0.5);
        const CXPRect cLogo{m_lWidth / 2 - lHalfWidth, m_lHeight / 2 - lHalfHeight, m_lWidth / 2 + lHalfWidth,
                            m_lHeight / 2 + lHalfHeight};
        if (bRectsMeet(cLogo, cDirty))
            m_cLogo.vDrawAlpha(cContext, cLogo, 0.3f);
    }
    cContext.vRestoreState();
}

void CSysMonPanel::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    cContext.vSaveState();
    vDrawPanel(cContext, cDirty);
    // vDrawPanel restored the state and with it dropped its own clip, so the clip is set again for
    // the tiles.
    cContext.vClipToRect(cToDrawRect(cDirty));
    vWalkLayout(
        [&](CDevice* pcDevice, const CXPRect& cTile)
        {
            const CXPPoint cOrigin{cTile.left, cTile.top};
            // Equality, not overlap, singles out a repaint of one device's meter area; other dirty
            // rectangles go to the branch below for each tile they touch.
            if (pcDevice->cGetSysMonTileRect(cTile) == cDirty)
                pcDevice->ulDrawSysMonChannels(&cContext, true, cOrigin);
            else if (bRectsMeet(cTile, cDirty))
                pcDevice->ulDrawSysMonChannels(&cContext, false, cOrigin);
            return false;
        },
        [&](CRack& cRack, const CXPRect& cTitle)
        {
            if (bRectsMeet(cTitle, cDirty))
                cRack.vDrawMonitorTitle(cContext, cTitle);
        });
    cContext.vRestoreState();
}

void CSysMonPanel::vDrawMeterLayer(CGraphicsContext& cContext, const CXPRect& cRect)
{
    vWalkLayout(
        [&](CDevice* pcDevice, const CXPRect& cTile)
        {
            // A rectangle that matches no device's meter area, for instance from an earlier
            // layout, draws nothing.
            if (pcDevice->cGetSysMonTileRect(cTile) != cRect)
                return false;
            // The background goes down first, so the previous meter picture is covered before the
            // new one is drawn.
            vDrawPanel(cContext, cRect);
            pcDevice->vDrawSysMonMeters(cContext, cTile);
            return true;
        },
        {});
}

void CSysMonPanel::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t, std::vector<CXPRect>&, int32_t)
{
    if (lType != MOUSE_DOUBLE_CLICK)
        return;
    const std::vector<std::unique_ptr<CDevice>>& cDevices = m_pcCore->cGetDevices();
    for (uint32_t ulIndex = 0; ulIndex < cDevices.size(); ++ulIndex)
    {
        CDevice& cDevice = *cDevices[ulIndex];
        // Each lookup walks the layout from its start. A device that is in no rack has an empty
        // tile and is passed over.
        const CXPRect cTile = cGetDeviceTileRect(ulIndex);
        if (!cTile.bIsEmpty() && cTile.bContains(cPoint) && cDevice.pcGetControlPanel() != nullptr)
        {
            cDevice.bCheckControlPanelPin();
            return;
        }
    }
}
