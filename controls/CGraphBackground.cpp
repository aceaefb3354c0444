/*
 * Keeps the fixed part of a graph as an off-screen image and provides the gradient, strokes and
 * clip used to draw graphs. A rebuild takes pcBegin, the caller's drawing and vEnd, in that order;
 * vDraw can then paint the image repeatedly. The stroke helpers leave their pen settings in the
 * context, so they also affect later strokes.
 */
#include "controls/CGraphBackground.h"

#include "core/NumericHelpers.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

CGraphBackground::CGraphBackground() = default;
// Defined here because the header only declares COffscreenBitmap, and deleting one through the
// unique_ptr needs the full type.
CGraphBackground::~CGraphBackground() = default;

CGraphicsContext* CGraphBackground::pcBegin(CGraphicsContext& cContext, const CXPRect& cRect, double dScale)
{
    m_pcImage.reset();
    m_pcBitmap.reset();
    // A rectangle of 100 by 50 at a scale of 2 gives 200 by 100 pixels; a negative size counts as
    // 0. The returned context belongs to this bitmap and must not be used after the next pcBegin.
    m_pcBitmap = cContext.pcCreateBitmap(lSaturatingTrunc<uint32_t>(std::max(cRect.right - cRect.left, 0) * dScale),
                                         lSaturatingTrunc<uint32_t>(std::max(cRect.bottom - cRect.top, 0) * dScale));
    return m_pcBitmap ? &m_pcBitmap->cGetContext() : nullptr;
}

void CGraphBackground::vEnd()
{
    // Without a bitmap the image stays null, and vDraw paints at most the panel colour.
    if (m_pcBitmap)
        m_pcImage = m_pcBitmap->pcCreateImage();
}

void CGraphBackground::vDraw(CGraphicsContext& cContext, const CXPRect& cRect, uint32_t ulPanelColour) const
{
    const CXPColour cPanel = CXPColour::cFromARGB(ulPanelColour);
    if (cPanel.ucAlpha != 0)
    {
        cContext.vSetFillColour(cPanel.cToOpaqueDrawColour());
        cContext.vFillRect(cToDrawRect(cRect));
    }
    if (m_pcImage)
        cContext.vDrawImage(*m_pcImage, cToDrawRect(cRect), 1.0);
}

void vFillPlotGradient(CGraphicsContext& cContext, const CDrawRect& cPlot, const CXPColour& cMiddle,
                       const CDrawPoint& cStart, const CDrawPoint& cEnd)
{
    // Without the save and restore, the clip would also cut off labels drawn later beside the
    // plot.
    cContext.vSaveState();
    cContext.vClipToRect(cPlot);
    cContext.vDrawLinearGradient({{0.0, CDrawColour{0.0, 0.0, 0.0, 1.0}},
                                  {0.5, cMiddle.cToOpaqueDrawColour()},
                                  {1.0, CDrawColour{0.0, 0.0, 0.0, 1.0}}},
                                 cStart, cEnd);
    cContext.vRestoreState();
}

void vSetGraphPen(CGraphicsContext& cContext, const CDrawColour& cColour, double dWidth)
{
    cContext.vSetStrokeColour(cColour);
    cContext.vSetLineWidth(dWidth);
    cContext.vSetLineCap(ELineCap::Flat);
    cContext.vSetLineJoin(ELineJoin::Miter);
    cContext.vSetLineDash(0.0, {});
}

void vStrokeGraphLine(CGraphicsContext& cContext, double dX0, double dY0, double dX1, double dY1,
                      const CDrawColour& cColour)
{
    cContext.vSetStrokeColour(cColour);
    cContext.vBeginPath();
    cContext.vMoveTo(dX0, dY0);
    cContext.vLineTo(dX1, dY1);
    cContext.vStrokePath();
}

void vStrokeGraphFrame(CGraphicsContext& cContext, double dLeft, double dTop, double dRight, double dBottom)
{
    cContext.vSetStrokeColour(CDrawColour{1.0, 1.0, 1.0, 1.0});
    cContext.vBeginPath();
    cContext.vMoveTo(dLeft, dTop);
    cContext.vLineTo(dRight, dTop);
    cContext.vLineTo(dRight, dBottom);
    cContext.vLineTo(dLeft, dBottom);
    cContext.vLineTo(dLeft, dTop);
    cContext.vStrokePath();
}

void vClipToPlot(CGraphicsContext& cContext, const CXPRect& cRect, const CXPRect& cPlot)
{
    // A control at 100 with its plot at 40 clips from 140. The clip outlasts this call, so the
    // caller has to save the state before and restore it afterwards.
    cContext.vClipToRect(
        CDrawRect{static_cast<double>(cRect.left + cPlot.left), static_cast<double>(cRect.top + cPlot.top),
                  static_cast<double>(cPlot.right - cPlot.left), static_cast<double>(cPlot.bottom - cPlot.top)});
}
