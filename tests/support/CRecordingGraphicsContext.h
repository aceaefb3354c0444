#pragma once

#include "platform/CGraphicsContext.h"
#include "platform/CGraphicsState.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One call made on a recording context.
struct CRecordedCall
{
    std::string strName;            // "fillRect", "moveTo", "text", ... (see CRecordingGraphicsContext)
    std::vector<double> vecNumbers; // the numeric arguments in order
    std::string strText;            // the text drawn, or the name of the image drawn
    std::string strWhole;           // the text as given, of a text drawn shortened
    std::string strFace;            // the face of a text
    int32_t lFlags = 0;             // the flags of a text
    CDrawColour cColour;            // the colour of a text
    std::vector<CGradientStop> vecStops;
    CGraphicsState cState;   // the state in force when the call was made
    uint32_t ulTarget = 0;   // 0: the context itself; n: the n-th bitmap made through it
    size_t ulSavedCount = 0; // how many states were saved under the one in force

    // The name, the numbers and any texts, space-separated: "moveTo 10.5 20.5", "text 0 0 100 20 12 34 \"Hi\"",
    // "shortened 0 \"Output Channels\" \"Output…\"".
    std::string strDescribe() const;
};

// A graphics context that draws nothing and logs every call with its arguments, so that geometry, colours
// and texts are checked exactly. It keeps the state stack as a real context does; the state of each call is
// logged with it, so a fill shows its fill colour and a stroke its stroke colour and line width.
//
// Names and numbers: save, restore, setFillColour r g b a, setStrokeColour r g b a, setLineWidth w,
// setLineCap c, setLineJoin j (the enum's position), setLineDash phase lengths..., beginPath, moveTo x y,
// lineTo x y, addArc cx cy r start end clockwise, addArcToPoint x1 y1 x2 y2 r, addEllipseInRect x y w h,
// addLines x0 y0 x1 y1 ..., closePath, fillPath, strokePath, fillRect x y w h, strokeRect x y w h,
// clipToRect x y w h, clipToPath, linearGradient x0 y0 x1 y1 (stops), radialGradient x0 y0 r0 x1 y1 r1
// (stops), translate x y, scale x y, rotate radians, drawImage x y w h alpha (image name), createBitmap w h,
// text x y w h size (face, text, flags, colour), rotatedText x y size degrees (face, text, colour), shortened crowded
// (the whole text and the text drawn; crowded 1 when even that stands past its room).
class CRecordingGraphicsContext : public CGraphicsContext
{
public:
    // Where a text's glyphs lie, for the text measure (which logs nothing).
    using CGlyphMeasure = std::function<CTextGlyphs(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                                                    const std::string& strText, int32_t lFlags)>;

    CRecordingGraphicsContext();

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
    // A bitmap whose context logs into this context's log under the next target number; its image is a
    // CScriptedImage named "bitmap N" of the bitmap's size.
    std::unique_ptr<COffscreenBitmap> pcCreateBitmap(uint32_t ulWidth, uint32_t ulHeight) override;

    void vDrawText(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize, const std::string& strText,
                   int32_t lFlags, const CDrawColour& cColour) override;
    // Unless a test sets a measure, a text shows whole with no glyph outline to speak of: every text is drawn as
    // given, wherever its box lies.
    CTextGlyphs cMeasureTextGlyphs(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                                   const std::string& strText, int32_t lFlags) override;
    void vDrawRotatedText(const CDrawPoint& cAnchor, const std::string& strFace, uint32_t ulSize,
                          const std::string& strText, const CDrawColour& cColour, double dDegrees) override;
    CDrawRect cMeasureRotatedTextGlyphs(const CDrawPoint& cAnchor, const std::string& strFace, uint32_t ulSize,
                                        const std::string& strText, double dDegrees) override;
    void vNoteShortenedText(const std::string& strWhole, const std::string& strShown, bool bCrowded) override;

    // Measures texts with fnMeasure, on this context and the bitmaps made through it.
    void vSetGlyphMeasure(CGlyphMeasure fnMeasure);

    // Every call, bitmaps' included, in order.
    const std::vector<CRecordedCall>& vecCalls() const;
    // The calls of one name made on one target.
    std::vector<CRecordedCall> vecCallsNamed(const std::string& strName, uint32_t ulTarget = 0) const;
    size_t ulCountNamed(const std::string& strName, uint32_t ulTarget = 0) const;
    // strDescribe of every call on one target, in order.
    std::vector<std::string> vecDescribe(uint32_t ulTarget = 0) const;
    // The texts drawn on one target, straight and rotated, in order.
    std::vector<std::string> vecTexts(uint32_t ulTarget = 0) const;
    // The first call that drew this text (straight or rotated) on any target; null when none did.
    const CRecordedCall* pcFindText(const std::string& strText) const;
    const CGraphicsState& cCurrentState() const { return m_cStates.cCurrent(); }
    size_t ulSavedCount() const { return m_cStates.ulSavedCount(); }
    void vClear();

private:
    struct CLog
    {
        std::vector<CRecordedCall> vecCalls;
        uint32_t ulBitmapCount = 0;
        CGlyphMeasure fnMeasure;
    };

    CRecordingGraphicsContext(std::shared_ptr<CLog> pcLog, uint32_t ulTarget);
    CRecordedCall& cRecord(const std::string& strName, std::vector<double> vecNumbers = {});

    std::shared_ptr<CLog> m_pcLog;
    uint32_t m_ulTarget;
    CGraphicsStateStack m_cStates;
};
