#pragma once

#include "panels/CZoomableControlPanel.h"

#include <array>

class CModuleObjectControl;

// The canvas of module blocks in the main window: one block per module loaded into a device with module slots,
// placed where there is room, dragged clear of the others, with its meters drawn in the main view's meter
// layers. The canvas zooms about the pointer, pans and fits.
class CSystemView : public CZoomableControlPanel
{
public:
    explicit CSystemView(CCore* pcCore);
    ~CSystemView() override;

    void vGetDeviceMeterRects(CDevice* pcDevice, std::vector<CXPRect>& vecRects) override;
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // The panel base's: the view's size, no frame panel to follow.
    void vSetSize(const CXPRect& cViewRect) override;
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    void vKeyEvent(int32_t, int32_t, std::vector<CXPRect>&) override {}
    CXPString strGetTitle() override { return "System View"; }
    // At least the frame, reaching 25 units beyond every block, at the present zoom.
    CXPSize cGetContentSize() override;
    // The zoom at which every block and 15 units beyond fit, never above 1000.
    void vCalcFitZoom() override;
    uint32_t ulZoomToFit() override;
    void vGetMeterLayerRects(std::vector<CXPRect>& vecRects) override;
    // The meters of the blocks that meet the rectangle, drawn by their devices.
    void vDrawMeterLayer(CGraphicsContext& cContext, const CXPRect& cRect) override;
    // The canvas without the blocks: background, grid and bars.
    virtual void vDrawView(CGraphicsContext& cContext, const CXPRect& cDirty);

    // A block for the module at the first free place down the canvas's left edge.
    void vAddDeviceIcon(int32_t lDeviceID, const std::array<uint8_t, 6>& cMAC, int32_t lModuleIndex);
    // Nothing when no block shows that module.
    void vRemoveDeviceIcon(int32_t lDeviceID, const std::array<uint8_t, 6>& cMAC, int32_t lModuleIndex);
    // Every block of the device; the core calls it when the device leaves the document.
    void vRemoveDevice(int32_t lDeviceID);
    CXPRect cGetFreeIconRect();
    // The meter strip at a block's right for its n meter columns.
    static CXPRect cGetIconMeterRect(const CXPRect& cBlock, uint32_t ulColumns);
    // The view rectangle of a block at the canvas position.
    CXPRect cGetBlockRect(int32_t lCanvasX, int32_t lCanvasY);

    const std::vector<CModuleObjectControl*>& cGetIcons() const { return m_cIcons; }
    bool bIsDraggingIcon() const { return m_bDraggingIcon; }

private:
    void vDragIcon(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects);
    void vPlaceAllIcons();
    // The id of the first device of the document, 0 without one.
    uint64_t ulFirstDeviceID() const;

    bool m_bDraggingIcon = false;
    // Also in the control list, which owns them.
    std::vector<CModuleObjectControl*> m_cIcons;
    CXPPoint m_cIconStartPos;
    CXPPoint m_cIconDragStartPoint;
};
