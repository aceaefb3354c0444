#pragma once

#include "core/CXPRect.h"
#include "drawing/CXPColour.h"
#include "platform/CDrawTypes.h"
#include "platform/CPlatformImage.h"

#include <memory>

class CGraphicsContext;
class COffscreenBitmap;

// The grid, labels and gradient a graph draws once into an off-screen bitmap at the screen's backing scale and
// blits on every draw until its rectangle changes.
class CGraphBackground
{
public:
    CGraphBackground();
    ~CGraphBackground();
    CGraphBackground(const CGraphBackground&) = delete;
    CGraphBackground& operator=(const CGraphBackground&) = delete;

    // Drops the last image and opens a bitmap of the control's size times the scale; null when none could be
    // made. Draw into it in bitmap pixels, then vEnd.
    CGraphicsContext* pcBegin(CGraphicsContext& cContext, const CXPRect& cRect, double dScale);
    void vEnd();
    // The image into the control's rectangle (nothing before the first vEnd) over the panel's colour, 0xAARRGGBB,
    // unless its alpha is 0: a panel paints nothing under a graph that redraws its own rectangle, and the labels
    // lie outside the plot, where the image is clear.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cRect, uint32_t ulPanelColour) const;

private:
    CImageHandle m_pcImage;
    // Kept until the next rebuild, as the image was drawn in it.
    std::unique_ptr<COffscreenBitmap> m_pcBitmap;
};

// Three colours, black, the middle colour opaque and black, from start to end over the plot only.
void vFillPlotGradient(CGraphicsContext& cContext, const CDrawRect& cPlot, const CXPColour& cMiddle,
                       const CDrawPoint& cStart, const CDrawPoint& cEnd);
// The colour and width of the strokes that follow, with flat caps, miter joins and solid lines: whatever a drawing
// before the graph left, a partial redraw strokes as a full one does.
void vSetGraphPen(CGraphicsContext& cContext, const CDrawColour& cColour, double dWidth);
// One straight line in the colour, in the current line width.
void vStrokeGraphLine(CGraphicsContext& cContext, double dX0, double dY0, double dX1, double dY1,
                      const CDrawColour& cColour);
// A white frame through the four corners and back to the first.
void vStrokeGraphFrame(CGraphicsContext& cContext, double dLeft, double dTop, double dRight, double dBottom);
// Clips drawing to the plot, which is given relative to the control's rectangle.
void vClipToPlot(CGraphicsContext& cContext, const CXPRect& cRect, const CXPRect& cPlot);
