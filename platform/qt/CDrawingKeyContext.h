#pragma once

#include "platform/CGraphicsContext.h"
#include "platform/CGraphicsState.h"

#include <cstdint>
#include <vector>

// A context that draws nothing and writes down what it is asked to draw, relative to an origin, as a key: the same
// key means the same pixels once drawn at the same place relative to the origin. It starts from a given state and
// ends in the one the drawing leaves. A drawing is unkeepable when it reaches outside the bounds, leaves a path,
// a saved state or a clip behind, or uses what a key cannot hold: transforms, clips, gradients (they paint the
// whole clip), images, bitmaps and turned text.
class CDrawingKeyContext : public CGraphicsContext
{
public:
    CDrawingKeyContext(const CDrawRect& cBounds, const CGraphicsState& cStart);

    // Whether the drawing so far can be kept, and its key; the final state is in cState().
    bool bKeepable() const;
    const std::vector<uint64_t>& vecKey() const { return m_vecKey; }
    const CGraphicsState& cState() const { return m_cStates.cCurrent(); }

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
    uint64_t ullTextMeasure() const override;
    void vDrawRotatedText(const CDrawPoint& cAnchor, const std::string& strFace, uint32_t ulSize,
                          const std::string& strText, const CDrawColour& cColour, double dDegrees) override;
    CDrawRect cMeasureRotatedTextGlyphs(const CDrawPoint& cAnchor, const std::string& strFace, uint32_t ulSize,
                                        const std::string& strText, double dDegrees) override;

private:
    void vAdd(uint64_t ullWord);
    void vAdd(double dValue);
    void vAdd(const CDrawColour& cColour);
    void vAdd(const std::string& strText);
    // The operation and the rectangle relative to the bounds' corner.
    void vAddRect(uint64_t ullOperation, const CDrawRect& cRect);
    // A point relative to the bounds' corner; it widens the path's extent.
    void vAddPathPoint(double dX, double dY);
    // Drawing that reaches dReach past the rectangle must stay inside the bounds.
    void vCheckInside(const CDrawRect& cRect, double dReach);
    // How far past its points a stroke in the current state may reach.
    double dStrokeReach() const;
    // Uses up the path, drawn reaching dReach past its points.
    void vUsePath(uint64_t ullOperation, double dReach);

    CDrawRect m_cBounds;
    CGraphicsStateStack m_cStates;
    std::vector<uint64_t> m_vecKey;
    // The extent of the path's points.
    bool m_bPath = false;
    double m_dLeft = 0.0, m_dTop = 0.0, m_dRight = 0.0, m_dBottom = 0.0;
    bool m_bKeepable = true;
};
