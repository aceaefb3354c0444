/*
 * Takes the calls of a drawing without painting and turns them into a list of 64-bit words, by
 * which drawings can be compared. The starting state and the size of the bounds come first;
 * recorded calls then add an operation code and their arguments. Alongside, it tracks the current
 * state and the extent of the path, to tell whether the drawing stays inside the bounds. A call
 * that the key does not describe, or drawing that may reach outside, clears m_bKeepable. The
 * answer of bKeepable therefore counts only once the whole drawing has run.
 */
#include "platform/qt/CDrawingKeyContext.h"

#include "platform/qt/QtTextCache.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
// The fixed 64-bit base type makes these select the whole-number overload of vAdd without a cast.
enum EOperation : uint64_t
{
    SAVE = 1,
    RESTORE,
    FILL_COLOUR,
    STROKE_COLOUR,
    LINE_WIDTH,
    LINE_CAP,
    LINE_JOIN,
    LINE_DASH,
    BEGIN_PATH,
    MOVE_TO,
    LINE_TO,
    ARC,
    ARC_TO_POINT,
    ELLIPSE,
    CLOSE_PATH,
    FILL_PATH,
    STROKE_PATH,
    FILL_RECT,
    STROKE_RECT,
    TEXT
};

// An edge softened by antialiasing reaches into the next pixel.
constexpr double kdSoftEdge = 1.0;

// A bitmap whose drawing goes nowhere: a drawing that makes one is not kept.
class CUnkeptBitmap : public COffscreenBitmap
{
public:
    CUnkeptBitmap() : m_cContext(CDrawRect{}, CGraphicsState{}) {}
    CGraphicsContext& cGetContext() override { return m_cContext; }
    CImageHandle pcCreateImage() override { return nullptr; }

private:
    CDrawingKeyContext m_cContext;
};
} // namespace

CDrawingKeyContext::CDrawingKeyContext(const CDrawRect& cBounds, const CGraphicsState& cStart) : m_cBounds(cBounds)
{
    // The starting state belongs to the key, since the same calls look different under another
    // colour or line width.
    m_cStates.cCurrent() = cStart;
    const CGraphicsState& cState = m_cStates.cCurrent();
    vAdd(cState.cFillColour);
    vAdd(cState.cStrokeColour);
    vAdd(cState.dLineWidth);
    vAdd(static_cast<uint64_t>(cState.eLineCap));
    vAdd(static_cast<uint64_t>(cState.eLineJoin));
    vAdd(cState.dDashPhase);
    vAdd(static_cast<uint64_t>(cState.vecDashLengths.size()));
    for (double dLength : cState.vecDashLengths)
        vAdd(dLength);
    // Only the size goes in, and positions are added relative to the corner: x 110 in bounds at
    // 100 adds 10, as x 10 does in bounds at 0.
    vAdd(m_cBounds.dWidth);
    vAdd(m_cBounds.dHeight);
}

bool CDrawingKeyContext::bKeepable() const
{
    // An unused path or an unmatched save would be left behind for the calls that follow, so
    // neither may remain.
    return m_bKeepable && !m_bPath && m_cStates.ulSavedCount() == 0;
}

void CDrawingKeyContext::vAdd(uint64_t ullWord)
{
    m_vecKey.push_back(ullWord);
}

void CDrawingKeyContext::vAdd(double dValue)
{
    // The bit pattern keeps the fraction, where converting to a whole number would turn 1.25 into
    // 1.
    m_vecKey.push_back(std::bit_cast<uint64_t>(dValue));
}

void CDrawingKeyContext::vAdd(const CDrawColour& cColour)
{
    for (double dPart : {cColour.dRed, cColour.dGreen, cColour.dBlue, cColour.dAlpha})
        vAdd(dPart);
}

void CDrawingKeyContext::vAdd(const std::string& strText)
{
    // The length marks where the text ends and keeps apart texts that pack into the same words.
    // "AB" adds 2 and 0x4142; nine bytes add 9, a word of the first eight and a word with the
    // last.
    vAdd(static_cast<uint64_t>(strText.size()));
    uint64_t ullWord = 0;
    for (size_t i = 0; i < strText.size(); ++i)
    {
        ullWord = ullWord << 8 | static_cast<unsigned char>(strText[i]);
        if (i % 8 == 7 || i + 1 == strText.size())
        {
            vAdd(ullWord);
            ullWord = 0;
        }
    }
}

void CDrawingKeyContext::vAddRect(uint64_t ullOperation, const CDrawRect& cRect)
{
    vAdd(ullOperation);
    vAdd(cRect.dX - m_cBounds.dX);
    vAdd(cRect.dY - m_cBounds.dY);
    vAdd(cRect.dWidth);
    vAdd(cRect.dHeight);
}

void CDrawingKeyContext::vAddPathPoint(double dX, double dY)
{
    vAdd(dX - m_cBounds.dX);
    vAdd(dY - m_cBounds.dY);
    if (!std::isfinite(dX) || !std::isfinite(dY))
    {
        m_bKeepable = false;
        return;
    }
    // While m_bPath is false the stored extent is stale, so the first point replaces it and later
    // ones widen it. It is absolute, unlike the key's positions, because vCheckInside compares it
    // with the bounds.
    m_dLeft = m_bPath ? std::min(m_dLeft, dX) : dX;
    m_dTop = m_bPath ? std::min(m_dTop, dY) : dY;
    m_dRight = m_bPath ? std::max(m_dRight, dX) : dX;
    m_dBottom = m_bPath ? std::max(m_dBottom, dY) : dY;
    m_bPath = true;
}

void CDrawingKeyContext::vCheckInside(const CDrawRect& cRect, double dReach)
{
    // A negative width or height is turned round first: dX 30 with width -20 and reach 1 covers 9
    // to 31.
    const double dLeft = std::min(cRect.dX, cRect.dX + cRect.dWidth) - dReach;
    const double dRight = std::max(cRect.dX, cRect.dX + cRect.dWidth) + dReach;
    const double dTop = std::min(cRect.dY, cRect.dY + cRect.dHeight) - dReach;
    const double dBottom = std::max(cRect.dY, cRect.dY + cRect.dHeight) + dReach;
    // Negated as a whole so that a NaN, which fails every such comparison, counts as outside.
    if (!(dLeft >= m_cBounds.dX && dTop >= m_cBounds.dY && dRight <= m_cBounds.dX + m_cBounds.dWidth &&
          dBottom <= m_cBounds.dY + m_cBounds.dHeight))
        m_bKeepable = false;
}

void CDrawingKeyContext::vUsePath(uint64_t ullOperation, double dReach)
{
    vAdd(ullOperation);
    if (m_bPath)
        vCheckInside(CDrawRect{m_dLeft, m_dTop, m_dRight - m_dLeft, m_dBottom - m_dTop}, dReach);
    // Filling or stroking uses the path up, so the next point starts a new extent.
    m_bPath = false;
}

void CDrawingKeyContext::vSaveState()
{
    vAdd(SAVE);
    m_cStates.vSave();
}

void CDrawingKeyContext::vRestoreState()
{
    vAdd(RESTORE);
    // Restoring a state saved before the drawing would reach outside it.
    if (!m_cStates.bRestore())
        m_bKeepable = false;
}

void CDrawingKeyContext::vSetFillColour(const CDrawColour& cColour)
{
    vAdd(FILL_COLOUR);
    vAdd(cColour);
    m_cStates.cCurrent().cFillColour = cColour;
}

void CDrawingKeyContext::vSetStrokeColour(const CDrawColour& cColour)
{
    vAdd(STROKE_COLOUR);
    vAdd(cColour);
    m_cStates.cCurrent().cStrokeColour = cColour;
}

void CDrawingKeyContext::vSetLineWidth(double dWidth)
{
    vAdd(LINE_WIDTH);
    vAdd(dWidth);
    // Kept in the state as well as in the key: dStrokeReach reads the width, and vRestoreState has
    // to bring back the saved one.
    m_cStates.cCurrent().dLineWidth = dWidth;
}

void CDrawingKeyContext::vSetLineCap(ELineCap eCap)
{
    vAdd(LINE_CAP);
    vAdd(static_cast<uint64_t>(eCap));
    m_cStates.cCurrent().eLineCap = eCap;
}

void CDrawingKeyContext::vSetLineJoin(ELineJoin eJoin)
{
    vAdd(LINE_JOIN);
    vAdd(static_cast<uint64_t>(eJoin));
    m_cStates.cCurrent().eLineJoin = eJoin;
}

void CDrawingKeyContext::vSetLineDash(double dPhase, const std::vector<double>& vecLengths)
{
    vAdd(LINE_DASH);
    vAdd(dPhase);
    // The count separates the lengths from the words of the next call.
    vAdd(static_cast<uint64_t>(vecLengths.size()));
    for (double dLength : vecLengths)
        vAdd(dLength);
    m_cStates.cCurrent().dDashPhase = dPhase;
    m_cStates.cCurrent().vecDashLengths = vecLengths;
}

void CDrawingKeyContext::vBeginPath()
{
    vAdd(BEGIN_PATH);
    m_bPath = false;
}

void CDrawingKeyContext::vMoveTo(double dX, double dY)
{
    vAdd(MOVE_TO);
    vAddPathPoint(dX, dY);
}

void CDrawingKeyContext::vLineTo(double dX, double dY)
{
    vAdd(LINE_TO);
    vAddPathPoint(dX, dY);
}

void CDrawingKeyContext::vAddArc(double dCentreX, double dCentreY, double dRadius, double dStartAngle, double dEndAngle,
                                 bool bClockwise)
{
    vAdd(ARC);
    // The centre is fixed by the two corners added below: centre 20, 20 with radius 5 gives 15, 15
    // and 25, 25.
    vAdd(dRadius);
    vAdd(dStartAngle);
    vAdd(dEndAngle);
    vAdd(static_cast<uint64_t>(bClockwise));
    // The whole circle's square holds the arc.
    vAddPathPoint(dCentreX - dRadius, dCentreY - dRadius);
    vAddPathPoint(dCentreX + dRadius, dCentreY + dRadius);
}

void CDrawingKeyContext::vAddArcToPoint(double dX1, double dY1, double dX2, double dY2, double dRadius)
{
    // The arc lies between the current point, the corner and the far point.
    vAdd(ARC_TO_POINT);
    vAdd(dRadius);
    vAddPathPoint(dX1, dY1);
    vAddPathPoint(dX2, dY2);
}

void CDrawingKeyContext::vAddEllipseInRect(const CDrawRect& cRect)
{
    vAdd(ELLIPSE);
    vAddPathPoint(cRect.dX, cRect.dY);
    vAddPathPoint(cRect.dX + cRect.dWidth, cRect.dY + cRect.dHeight);
}

void CDrawingKeyContext::vAddLines(const std::vector<CDrawPoint>& vecPoints)
{
    if (vecPoints.empty())
        return;
    // Recorded as a move and single lines, so the key equals that of a caller making those calls
    // one by one.
    vMoveTo(vecPoints.front().dX, vecPoints.front().dY);
    for (size_t i = 1; i < vecPoints.size(); ++i)
        vLineTo(vecPoints[i].dX, vecPoints[i].dY);
}

void CDrawingKeyContext::vClosePath()
{
    vAdd(CLOSE_PATH);
}

void CDrawingKeyContext::vFillPath()
{
    vUsePath(FILL_PATH, kdSoftEdge);
}

void CDrawingKeyContext::vStrokePath()
{
    vUsePath(STROKE_PATH, dStrokeReach());
}

double CDrawingKeyContext::dStrokeReach() const
{
    // Width 2 reaches 2 * 5 + 1 = 11 units; a negative width counts as 0. A width that is not
    // finite gives an infinite reach, which vCheckInside turns down.
    const double dWidth = m_cStates.cCurrent().dLineWidth;
    if (!std::isfinite(dWidth))
        return HUGE_VAL;
    // A miter reaches at most five widths from the middle of the line.
    return std::max(dWidth, 0.0) * 5.0 + kdSoftEdge;
}

void CDrawingKeyContext::vFillRect(const CDrawRect& cRect)
{
    vAddRect(FILL_RECT, cRect);
    vCheckInside(cRect, kdSoftEdge);
}

void CDrawingKeyContext::vStrokeRect(const CDrawRect& cRect)
{
    vAddRect(STROKE_RECT, cRect);
    vCheckInside(cRect, dStrokeReach());
}

void CDrawingKeyContext::vClipToRect(const CDrawRect&)
{
    // The clip is not recorded, so drawings that differ only in it would share a key. Nothing here
    // sets the flag back to true.
    m_bKeepable = false;
}

void CDrawingKeyContext::vClipToPath()
{
    m_bKeepable = false;
    m_bPath = false;
}

void CDrawingKeyContext::vDrawLinearGradient(const std::vector<CGradientStop>&, const CDrawPoint&, const CDrawPoint&)
{
    m_bKeepable = false;
}

void CDrawingKeyContext::vDrawRadialGradient(const std::vector<CGradientStop>&, const CDrawPoint&, double,
                                             const CDrawPoint&, double)
{
    m_bKeepable = false;
}

void CDrawingKeyContext::vTranslate(double, double)
{
    // Recorded positions and the check against the bounds take no account of a transform, so
    // changing it gives the drawing up.
    m_bKeepable = false;
}

void CDrawingKeyContext::vScale(double, double)
{
    m_bKeepable = false;
}

void CDrawingKeyContext::vRotate(double)
{
    m_bKeepable = false;
}

void CDrawingKeyContext::vDrawImage(const CPlatformImage&, const CDrawRect&, double)
{
    m_bKeepable = false;
}

std::unique_ptr<COffscreenBitmap> CDrawingKeyContext::pcCreateBitmap(uint32_t, uint32_t)
{
    // The caller's code can run on with the bitmap's own context, but what it draws there never
    // reaches this key.
    m_bKeepable = false;
    return std::make_unique<CUnkeptBitmap>();
}

void CDrawingKeyContext::vDrawText(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                                   const std::string& strText, int32_t lFlags, const CDrawColour& cColour)
{
    vAddRect(TEXT, cBox);
    vAdd(strFace);
    vAdd(static_cast<uint64_t>(ulSize));
    vAdd(strText);
    vAdd(static_cast<uint64_t>(static_cast<uint32_t>(lFlags)));
    vAdd(cColour);
    // A line may stand a font's height above or below a low box; lines wrapped past that are no keepable drawing.
    vCheckInside(cBox, static_cast<double>(ulSize) + 1.0);
    // Wrapped lines can leave the box, so the measured glyphs are checked as well, with two units
    // to spare. Glyphs without area have nothing to check.
    const CTextGlyphs cGlyphs = cCachedTextGlyphs(cBox, strFace, ulSize, strText, lFlags);
    if (cGlyphs.cBounds.dWidth > 0.0 && cGlyphs.cBounds.dHeight > 0.0)
        vCheckInside(cGlyphs.cBounds, 2.0);
}

CTextGlyphs CDrawingKeyContext::cMeasureTextGlyphs(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                                                   const std::string& strText, int32_t lFlags)
{
    // The drawing is kept to be drawn again by the Qt context, which lays text out this way.
    return cCachedTextGlyphs(cBox, strFace, ulSize, strText, lFlags);
}

uint64_t CDrawingKeyContext::ullTextMeasure() const
{
    return ullCachedTextMeasure();
}

CDrawRect CDrawingKeyContext::cMeasureRotatedTextGlyphs(const CDrawPoint& cAnchor, const std::string& strFace,
                                                        uint32_t ulSize, const std::string& strText, double dDegrees)
{
    return cRotatedTextGlyphs(cAnchor, strFace, ulSize, strText, dDegrees);
}

void CDrawingKeyContext::vDrawRotatedText(const CDrawPoint&, const std::string&, uint32_t, const std::string&,
                                          const CDrawColour&, double)
{
    // Rotated text can be measured but adds nothing to the key, so two different texts would
    // otherwise look the same.
    m_bKeepable = false;
}
