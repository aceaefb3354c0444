#pragma once

#include "platform/CGraphicsContext.h"
#include "platform/CGraphicsState.h"
#include "platform/qt/QtTextCache.h"

#include <QPainter>
#include <QPainterPath>

// The graphics context on an active QPainter (a widget's or an image's). The painter must stay active while
// this context lives; the context sets every pen and brush itself, so Qt's own defaults never show.
class CQtGraphicsContext : public CGraphicsContext
{
public:
    explicit CQtGraphicsContext(QPainter& cPainter);

    void vSaveState() override;
    void vRestoreState() override;
    void vSetFillColour(const CDrawColour& cColour) override;
    void vSetStrokeColour(const CDrawColour& cColour) override;
    void vSetLineWidth(double dWidth) override;
    void vSetLineCap(ELineCap eCap) override;
    void vSetLineJoin(ELineJoin eJoin) override;
    void vSetLineDash(double dPhase, const std::vector<double>& vecLengths) override;

    void vBeginPath() override;
    void vMoveTo(double dX, double dY) override;
    void vLineTo(double dX, double dY) override;
    void vAddArc(double dCentreX, double dCentreY, double dRadius, double dStartAngle, double dEndAngle,
                 bool bClockwise) override;
    void vAddArcToPoint(double dX1, double dY1, double dX2, double dY2, double dRadius) override;
    void vAddEllipseInRect(const CDrawRect& cRect) override;
    void vAddLines(const std::vector<CDrawPoint>& vecPoints) override;
    void vClosePath() override;

    void vFillPath() override;
    void vStrokePath() override;
    void vFillRect(const CDrawRect& cRect) override;
    void vStrokeRect(const CDrawRect& cRect) override;
    void vClipToRect(const CDrawRect& cRect) override;
    void vClipToPath() override;

    void vDrawLinearGradient(const std::vector<CGradientStop>& vecStops, const CDrawPoint& cStart,
                             const CDrawPoint& cEnd) override;
    void vDrawRadialGradient(const std::vector<CGradientStop>& vecStops, const CDrawPoint& cStartCentre,
                             double dStartRadius, const CDrawPoint& cEndCentre, double dEndRadius) override;

    void vTranslate(double dX, double dY) override;
    void vScale(double dX, double dY) override;
    void vRotate(double dRadians) override;

    void vDrawImage(const CPlatformImage& cImage, const CDrawRect& cRect, double dAlpha) override;
    std::unique_ptr<COffscreenBitmap> pcCreateBitmap(uint32_t ulWidth, uint32_t ulHeight) override;

    void vDrawText(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize, const std::string& strText,
                   int32_t lFlags, const CDrawColour& cColour) override;
    CTextGlyphs cMeasureTextGlyphs(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                                   const std::string& strText, int32_t lFlags) override;
    uint64_t ullTextMeasure() const override { return ullCachedTextMeasure(); }
    void vDrawRotatedText(const CDrawPoint& cAnchor, const std::string& strFace, uint32_t ulSize,
                          const std::string& strText, const CDrawColour& cColour, double dDegrees) override;
    CDrawRect cMeasureRotatedTextGlyphs(const CDrawPoint& cAnchor, const std::string& strFace, uint32_t ulSize,
                                        const std::string& strText, double dDegrees) override;
    // The lines vDrawText draws of the text with the same arguments, from the same layout: what a user reads of it.
    std::vector<CShownTextLine> vecShownTextLines(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                                                  const std::string& strText, int32_t lFlags) const;
    // Kept pixels land exactly where drawing would put them: on a raster surface moved by whole pixels only, at
    // full opacity with plain blending, outside any clip path, with no path begun.
    void vDrawKept(const CDrawRect& cBounds, const std::function<void(CGraphicsContext&)>& fnDraw) override;

private:
    bool bCanKeep(const CDrawRect& cBounds) const;
    // Draws a picture that the painter turns or scales from kept pixels (made on first use): Qt fills a turned
    // picture span by span and hands the spans to worker threads, which costs a knob's cap more than the rest of
    // the knob. False, having drawn nothing, where pixels cannot be kept.
    bool bDrawTurnedImageKept(const QImage& cImage, const QRectF& cTarget, double dAlpha);
    void vDrawTextNow(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize, const std::string& strText,
                      int32_t lFlags, const CDrawColour& cColour);
    QPen cMakePen() const;
    // The pen of the current state, made again only when a stroke setting has changed since the last one.
    const QPen& cPen();
    // Draws a path of one straight segment with a pen no wider than a pixel, the line a scale's tick is; false,
    // drawing nothing, for any other path or pen.
    bool bStrokeHairline();
    // The current path in today's user space; false when the transform cannot be inverted.
    bool bPathInUserSpace(QPainterPath& cPath) const;
    // Appends a piece built in user space, joined to the current point by a line when there is one.
    void vConnect(const QPainterPath& cUserPiece);
    // The visible area in user space, for painting "everywhere" within the clip.
    QRectF cVisibleUserArea() const;

    QPainter& m_cPainter;
    CGraphicsStateStack m_cStates;
    QPainterPath m_cPath; // in device coordinates
    QPointF m_cSubpathStart;
    // Whether a clip path is in force, beside the same under every saved state.
    bool m_bClippedToPath = false;
    std::vector<bool> m_vecSavedPathClips;
    // The last pen made and the state it was made from.
    CGraphicsState m_cPenState;
    QPen m_cPen;
    bool m_bPenMade = false;
    // Texts are kept as pixels, except inside a drawing being kept, whose own pixels hold them.
    bool m_bKeepTexts = true;
};
