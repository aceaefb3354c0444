#pragma once

#include "drawing/CXPImage.h"
#include "panels/CBaseControlPanel.h"

#include <functional>

class CRack;

// The system monitor: one meter tile per device in the sidebar's order (racks in order, each rack's devices in
// order), left to right, wrapping into rows of 160 at the panel's width; under each rack's run of tiles in a
// row, a title bar with the rack's name. The panel keeps no layout: every operation walks the racks afresh. A
// double click on a tile opens that device's control panel. The panel does not scroll.
class CSysMonPanel : public CBaseControlPanel
{
public:
    static constexpr int32_t TILE_HEIGHT = 140;
    static constexpr int32_t ROW_STEP = 160;

    explicit CSysMonPanel(CCore* pcCore);

    // The meter rectangle of the device's tile; empty when no rack holds the device.
    CXPRect cGetDeviceMeterRect(CDevice* pcDevice) override;
    // The background, then every tile meeting the dirty rectangle and the title bars. A dirty rectangle that
    // is exactly a device's meter rectangle redraws only that device's meters.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // Only a double click does something.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    CXPString strGetTitle() override { return "System Monitor"; }
    // Every device's meter rectangle in layout order, leaving out empty ones.
    void vGetMeterLayerRects(std::vector<CXPRect>& vecRects) override;
    // Redraws one device's meters over the background, given that device's meter rectangle.
    void vDrawMeterLayer(CGraphicsContext& cContext, const CXPRect& cRect) override;

    // The gradient and the logo, faint and centred.
    void vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty);
    // The tile of the device at that index of the core's device list; empty when no rack holds it.
    CXPRect cGetDeviceTileRect(uint32_t ulDeviceIndex);

private:
    // Walks the racks: fnTile sees each device with its tile rectangle and may stop the walk by returning true;
    // fnTitle sees each rack's title-bar parts, one per row the rack occupies, empty ones left out.
    void vWalkLayout(const std::function<bool(CDevice*, const CXPRect&)>& fnTile,
                     const std::function<void(CRack&, const CXPRect&)>& fnTitle);
    CXPRect cGetTileRect(const CDevice* pcDevice);

    CXPImage m_cLogo;
};
