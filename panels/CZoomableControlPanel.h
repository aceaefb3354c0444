#pragma once

#include "panels/CScrollableBaseControlPanel.h"

// A scrollable panel that shows a canvas at a zoom: the wheel zooms about the pointer, dragging an empty spot
// pans, and a grid of dots marks every 10 canvas units. A canvas point (x, y) shows at
// (zoom x - origin x, zoom y - origin y). The derived panel supplies the fit zoom and the content size.
class CZoomableControlPanel : public CScrollableBaseControlPanel
{
public:
    explicit CZoomableControlPanel(CCore* pcCore);

    // The background, the scrollable panel's controls and bars, then the grid.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    // The zoom (per mille) at which the whole content fits the frame; 100 in the base.
    virtual void vCalcFitZoom() { m_lFitZoom = 100; }
    // Fits the content: the fit zoom, scroll positions at 0; the new zoom.
    virtual uint32_t ulZoomToFit();

    // The zoom as a factor.
    double dGetZoomFactor();
    void vDrawGrid(CGraphicsContext& cContext);

    int32_t lGetZoom() const { return m_lZoom; }
    int32_t lGetFitZoom() const { return m_lFitZoom; }
    int32_t lGetOriginX() const { return m_lOriginX; }
    int32_t lGetOriginY() const { return m_lOriginY; }
    bool bIsPanning() const { return m_bPanning; }
    void vSetZoom(int32_t lZoom) { m_lZoom = std::max(lZoom, 1); }

protected:
    // The fit zoom brought up to date, never below 1 per mille: a zoom of 0 would divide by zero.
    void vUpdateFitZoom();
    // A canvas coordinate in view pixels at the present zoom and origin.
    int32_t lToViewX(double dCanvasX);
    int32_t lToViewY(double dCanvasY);

    int32_t m_lZoom = 1000;
    double m_dZoomFactor = 1.0;
    int32_t m_lOriginX = 0;
    int32_t m_lOriginY = 0;
    bool m_bPanning = false;
    int32_t m_lFitZoom = 100;

private:
    void vPan(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects);
    void vZoomAbout(const CXPPoint& cPoint, int32_t lWheelDelta, std::vector<CXPRect>& vecRects);
    CXPRect cPanelRect() const { return CXPRect{0, 0, m_lWidth, m_lHeight}; }
};
