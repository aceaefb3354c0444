/*
 * Carries out the platform's drawing calls on the QPainter given to the constructor. Colours and
 * line style live in m_cStates, the transform and the clip in the painter, so saving and restoring
 * must move both. Path points are mapped through the transform as they are added, and mapped back
 * when a stroke or a clip needs user space. Fills, strokes, texts and turned images can be served
 * from kept pixels. For texts, vDrawKept first runs the drawing against a context that records a
 * key, then blends the pixels kept under that key, drawing them into a layer if there are none.
 */
#include "platform/qt/CQtGraphicsContext.h"

#include "platform/TextPlacement.h"
#include "platform/qt/CDrawingKeyContext.h"
#include "platform/qt/CQtImage.h"
#include "platform/qt/CQtOffscreenBitmap.h"
#include "platform/qt/CQtTextLayout.h"
#include "platform/qt/QtLayerCache.h"
#include "platform/qt/QtStrokeCache.h"
#include "platform/qt/QtTextCache.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <optional>

namespace
{
constexpr double kdTwoPi = 2.0 * std::numbers::pi;

// NaN and both infinities give 0, so plus infinity does not become 1. Colour parts, opacities and
// gradient locations pass through here because Qt takes them from 0 to 1.
double dUnit(double dValue)
{
    return std::isfinite(dValue) ? std::clamp(dValue, 0.0, 1.0) : 0.0;
}

QColor cQtColour(const CDrawColour& cColour)
{
    return QColor::fromRgbF(static_cast<float>(dUnit(cColour.dRed)), static_cast<float>(dUnit(cColour.dGreen)),
                            static_cast<float>(dUnit(cColour.dBlue)), static_cast<float>(dUnit(cColour.dAlpha)));
}

QRectF cQtRect(const CDrawRect& cRect)
{
    // A negative size is turned round: x 10 with width -4 becomes x 6 with width 4.
    return QRectF(cRect.dX, cRect.dY, cRect.dWidth, cRect.dHeight).normalized();
}

QGradientStops cQtStops(const std::vector<CGradientStop>& vecStops)
{
    std::vector<CGradientStop> vecSorted = vecStops;
    // Clamping comes before sorting, so a stop at -0.2 counts as one at 0. The stable sort keeps
    // stops at one location in their given order: two at 0.5 stay a hard edge from the first
    // colour to the second.
    for (CGradientStop& cStop : vecSorted)
        cStop.dLocation = dUnit(cStop.dLocation);
    std::stable_sort(vecSorted.begin(), vecSorted.end(),
                     [](const CGradientStop& cA, const CGradientStop& cB) { return cA.dLocation < cB.dLocation; });
    QGradientStops cStops;
    for (const CGradientStop& cStop : vecSorted)
        cStops.append(QGradientStop(cStop.dLocation, cQtColour(cStop.cColour)));
    return cStops;
}

// A piece of path from the angle a (the point centre + r (cos a, sin a)) sweeping by dSweep radians, growing
// angles running clockwise on the screen.
QPainterPath cArcPiece(const QPointF& cCentre, double dRadius, double dStart, double dSweep)
{
    QPainterPath cPiece;
    // A piece without radius or sweep still holds its start point, which vConnect needs when the
    // path is empty.
    cPiece.moveTo(cCentre + dRadius * QPointF(std::cos(dStart), std::sin(dStart)));
    if (dRadius > 0.0 && dSweep != 0.0)
    {
        // Qt counts its angles the other way round on a y-down surface.
        const QRectF cBounds(cCentre.x() - dRadius, cCentre.y() - dRadius, 2.0 * dRadius, 2.0 * dRadius);
        // A quarter turn clockwise on the screen, dSweep pi/2, is passed to Qt as -90 degrees.
        cPiece.arcTo(cBounds, -qRadiansToDegrees(dStart), -qRadiansToDegrees(dSweep));
    }
    return cPiece;
}

double dLength(const QPointF& cVector)
{
    return std::hypot(cVector.x(), cVector.y());
}

bool bWhole(double dValue)
{
    return std::isfinite(dValue) && dValue == std::floor(dValue);
}

// Larger drawings cost more to blend than to draw.
constexpr double kdMostKeptPixels = 512.0 * 512.0;
} // namespace

CQtGraphicsContext::CQtGraphicsContext(QPainter& cPainter) : m_cPainter(cPainter)
{
    // The hints are turned on in the caller's painter and stay on. vDrawKept has to allow for this
    // when it sets up a layer.
    m_cPainter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

void CQtGraphicsContext::vSaveState()
{
    // Three stacks move in step: the drawing state, the path clip flag and the painter's own
    // transform and clip. The path is in none of them, so it outlives a restore.
    m_cStates.vSave();
    m_vecSavedPathClips.push_back(m_bClippedToPath);
    m_cPainter.save();
}

void CQtGraphicsContext::vRestoreState()
{
    // When there is no state to go back to, the other two stacks must stay untouched too: back()
    // and pop_back() on an empty vector are undefined.
    if (!m_cStates.bRestore())
        return;
    m_bClippedToPath = m_vecSavedPathClips.back();
    m_vecSavedPathClips.pop_back();
    m_cPainter.restore();
}

void CQtGraphicsContext::vSetFillColour(const CDrawColour& cColour)
{
    m_cStates.cCurrent().cFillColour = cColour;
}

void CQtGraphicsContext::vSetStrokeColour(const CDrawColour& cColour)
{
    m_cStates.cCurrent().cStrokeColour = cColour;
}

void CQtGraphicsContext::vSetLineWidth(double dWidth)
{
    m_cStates.cCurrent().dLineWidth = dWidth;
}

void CQtGraphicsContext::vSetLineCap(ELineCap eCap)
{
    m_cStates.cCurrent().eLineCap = eCap;
}

void CQtGraphicsContext::vSetLineJoin(ELineJoin eJoin)
{
    m_cStates.cCurrent().eLineJoin = eJoin;
}

void CQtGraphicsContext::vSetLineDash(double dPhase, const std::vector<double>& vecLengths)
{
    m_cStates.cCurrent().dDashPhase = dPhase;
    m_cStates.cCurrent().vecDashLengths = vecLengths;
}

QPen CQtGraphicsContext::cMakePen() const
{
    const CGraphicsState& cState = m_cStates.cCurrent();
    // A negative or non-finite width becomes 0, which Qt draws as a line one pixel wide whatever
    // the transform.
    const double dWidth = std::isfinite(cState.dLineWidth) ? std::max(cState.dLineWidth, 0.0) : 0.0;
    QPen cPen(QBrush(cQtColour(cState.cStrokeColour)), dWidth);
    switch (cState.eLineCap)
    {
    case ELineCap::Flat:
        cPen.setCapStyle(Qt::FlatCap);
        break;
    case ELineCap::Round:
        cPen.setCapStyle(Qt::RoundCap);
        break;
    case ELineCap::Square:
        cPen.setCapStyle(Qt::SquareCap);
        break;
    }
    switch (cState.eLineJoin)
    {
    case ELineJoin::Miter:
        cPen.setJoinStyle(Qt::MiterJoin);
        break;
    case ELineJoin::Round:
        cPen.setJoinStyle(Qt::RoundJoin);
        break;
    case ELineJoin::Bevel:
        cPen.setJoinStyle(Qt::BevelJoin);
        break;
    }
    // A miter may reach ten line widths from tip to inner corner; Qt measures from the middle of the line.
    cPen.setMiterLimit(5.0);
    const std::vector<double>& vecLengths = cState.vecDashLengths;
    // An empty list or one of zeros only gives a solid line, and so does a single negative or
    // non-finite length, which discards the whole pattern.
    const bool bValidDash =
        std::all_of(vecLengths.begin(), vecLengths.end(), [](double d) { return std::isfinite(d) && d >= 0.0; }) &&
        std::any_of(vecLengths.begin(), vecLengths.end(), [](double d) { return d > 0.0; });
    if (bValidDash)
    {
        // Qt counts dashes in line widths and wants on and off in pairs; an odd pattern repeats to make them.
        const double dUnitLength = dWidth > 0.0 ? dWidth : 1.0;
        // With a line width of 2, the lengths 4, 2, 1 become 2, 1, 0.5, 2, 1, 0.5. An even list
        // goes round once. Width 0 counts as 1 here to avoid dividing by zero.
        QList<qreal> cPattern;
        for (int iRound = 0; iRound < (vecLengths.size() % 2 == 0 ? 1 : 2); ++iRound)
            for (double dLength : vecLengths)
                cPattern.append(dLength / dUnitLength);
        cPen.setDashPattern(cPattern);
        // The phase is in line widths too; a non-finite one leaves the pattern starting at its
        // beginning.
        if (std::isfinite(cState.dDashPhase))
            cPen.setDashOffset(cState.dDashPhase / dUnitLength);
    }
    return cPen;
}

void CQtGraphicsContext::vBeginPath()
{
    m_cPath = QPainterPath();
}

void CQtGraphicsContext::vMoveTo(double dX, double dY)
{
    // Mapping now fixes the point on the surface: a later vTranslate, vScale or vRotate moves only
    // what is added after it. The mapped start is remembered for vClosePath.
    m_cSubpathStart = m_cPainter.transform().map(QPointF(dX, dY));
    m_cPath.moveTo(m_cSubpathStart);
}

void CQtGraphicsContext::vLineTo(double dX, double dY)
{
    // Without a current point the line is dropped; QPainterPath would draw it from the origin.
    if (m_cPath.elementCount() == 0)
        return;
    m_cPath.lineTo(m_cPainter.transform().map(QPointF(dX, dY)));
}

void CQtGraphicsContext::vConnect(const QPainterPath& cUserPiece)
{
    const QPainterPath cPiece = m_cPainter.transform().map(cUserPiece);
    // An empty path has no end to join to, so the piece becomes the path and its first point the
    // start of the subpath. Otherwise the piece carries on from the current subpath, whose start
    // stays as it was.
    if (m_cPath.elementCount() == 0)
    {
        m_cSubpathStart = cPiece.elementAt(0);
        m_cPath = cPiece;
        return;
    }
    m_cPath.connectPath(cPiece);
}

void CQtGraphicsContext::vAddArc(double dCentreX, double dCentreY, double dRadius, double dStartAngle, double dEndAngle,
                                 bool bClockwise)
{
    // Written as a negated comparison so that a NaN radius is refused along with a negative one.
    if (!(dRadius >= 0.0) || !std::isfinite(dRadius) || !std::isfinite(dStartAngle) || !std::isfinite(dEndAngle))
        return;
    // The sweep in the asked direction; a difference of a whole turn or more draws the whole circle.
    const double dDifference = bClockwise ? dEndAngle - dStartAngle : dStartAngle - dEndAngle;
    double dSweep = kdTwoPi;
    if (dDifference < kdTwoPi)
    {
        // fmod keeps the sign of its first operand, so a turn is added to a negative result.
        // Clockwise from 0 to -pi/2 the difference is -pi/2 and the sweep 3pi/2, the long way
        // round. Equal angles give a sweep of 0.
        dSweep = std::fmod(dDifference, kdTwoPi);
        if (dSweep < 0.0)
            dSweep += kdTwoPi;
    }
    vConnect(cArcPiece(QPointF(dCentreX, dCentreY), dRadius, dStartAngle, bClockwise ? dSweep : -dSweep));
}

void CQtGraphicsContext::vAddArcToPoint(double dX1, double dY1, double dX2, double dY2, double dRadius)
{
    if (m_cPath.elementCount() == 0)
        return;
    bool bInvertible = false;
    const QTransform cInverse = m_cPainter.transform().inverted(&bInvertible);
    if (!bInvertible)
        return;
    // The path holds mapped points, while the corner, the target and the radius are in user space.
    // The arc is worked out there and mapped afterwards, so an uneven scale turns it into an
    // ellipse as it does any other circle.
    const QPointF cFrom = cInverse.map(m_cPath.currentPosition());
    const QPointF cCorner(dX1, dY1), cTo(dX2, dY2);
    const QPointF cBack = cFrom - cCorner, cOn = cTo - cCorner;
    const double dBackLength = dLength(cBack), dOnLength = dLength(cOn);
    // The cross product is the product of both lengths and the sine of the corner's angle, so the
    // test below compares that sine with 1e-12 whatever the size of the drawing. Points on one
    // line must not go on: either the tangent of the half angle or the length of the bisector
    // would be zero, and both are divided by.
    const double dCross = cBack.x() * cOn.y() - cBack.y() * cOn.x();
    if (!(dRadius > 0.0) || !std::isfinite(dRadius) || dBackLength == 0.0 || dOnLength == 0.0 ||
        std::abs(dCross) <= 1e-12 * dBackLength * dOnLength)
    {
        // No room for an arc: the corner itself.
        vConnect(QPainterPath(cCorner));
        return;
    }
    const QPointF cBackUnit = cBack / dBackLength, cOnUnit = cOn / dOnLength;
    // Rounding can push the product of two unit vectors just past 1, where acos gives NaN.
    const double dCos = std::clamp(QPointF::dotProduct(cBackUnit, cOnUnit), -1.0, 1.0);
    const double dHalfAngle = std::acos(dCos) / 2.0;
    // From (0,0) round the corner (10,0) towards (10,10) with radius 2, the half angle is 45
    // degrees and the tangent distance 2. The arc touches at (8,0) and (10,2), its centre is
    // (8,2), and it runs from -pi/2 to 0.
    const double dTangentDistance = dRadius / std::tan(dHalfAngle);
    const QPointF cTangent1 = cCorner + cBackUnit * dTangentDistance;
    const QPointF cTangent2 = cCorner + cOnUnit * dTangentDistance;
    const QPointF cBisector = cBackUnit + cOnUnit;
    const QPointF cCentre = cCorner + cBisector / dLength(cBisector) * (dRadius / std::sin(dHalfAngle));
    const double dStart = std::atan2(cTangent1.y() - cCentre.y(), cTangent1.x() - cCentre.x());
    const double dEnd = std::atan2(cTangent2.y() - cCentre.y(), cTangent2.x() - cCentre.x());
    // The remainder lies between -pi and pi, the short way round, which is the side facing the
    // corner. Angles of 3 and -3 differ by -6 and give a sweep of about 0.28 instead of nearly a
    // full turn back.
    double dSweep = std::remainder(dEnd - dStart, kdTwoPi);
    vConnect(cArcPiece(cCentre, dRadius, dStart, dSweep));
}

void CQtGraphicsContext::vAddEllipseInRect(const CDrawRect& cRect)
{
    QPainterPath cEllipse;
    cEllipse.addEllipse(cQtRect(cRect));
    const QPainterPath cPiece = m_cPainter.transform().map(cEllipse);
    // The ellipse is a subpath of its own: unlike an arc, it is not joined to the current point.
    // Its start replaces the remembered one, so a vClosePath after it returns there.
    m_cSubpathStart = cPiece.elementAt(0);
    m_cPath.addPath(cPiece);
}

void CQtGraphicsContext::vAddLines(const std::vector<CDrawPoint>& vecPoints)
{
    if (vecPoints.empty())
        return;
    // The lines start a new subpath instead of continuing the current one. A single point is just
    // a move, and an empty list leaves the path alone.
    vMoveTo(vecPoints.front().dX, vecPoints.front().dY);
    for (size_t i = 1; i < vecPoints.size(); ++i)
        vLineTo(vecPoints[i].dX, vecPoints[i].dY);
}

void CQtGraphicsContext::vClosePath()
{
    if (m_cPath.elementCount() == 0)
        return;
    m_cPath.closeSubpath();
    // Sets the current point at the start of the closed subpath, so that a line added without a
    // new vMoveTo goes on from there.
    m_cPath.moveTo(m_cSubpathStart);
}

bool CQtGraphicsContext::bPathInUserSpace(QPainterPath& cPath) const
{
    bool bInvertible = false;
    const QTransform cInverse = m_cPainter.transform().inverted(&bInvertible);
    // A transform scaled to zero has no way back. cPath is then left as it was, and the caller
    // decides what that means: vStrokePath draws nothing, vClipToPath clips everything.
    if (!bInvertible)
        return false;
    cPath = cInverse.map(m_cPath);
    cPath.setFillRule(Qt::WindingFill);
    return true;
}

void CQtGraphicsContext::vFillPath()
{
    QPainterPath cPath = m_cPath;
    // Drawing uses the path up, so the next one starts empty without a vBeginPath.
    m_cPath = QPainterPath();
    // With the winding rule two overlapping circles drawn the same way round fill as one shape;
    // the path's default odd-even rule would leave the overlap empty.
    cPath.setFillRule(Qt::WindingFill);
    m_cPainter.save();
    // The points already went through the transform when they were added, so the painter must not
    // apply it a second time. The clip stays where it is on the surface.
    m_cPainter.resetTransform();
    const QColor cColour = cQtColour(m_cStates.cCurrent().cFillColour);
    if (m_bClippedToPath || !bFillFromCache(m_cPainter, cPath, cColour))
        m_cPainter.fillPath(cPath, QBrush(cColour));
    m_cPainter.restore();
}

const QPen& CQtGraphicsContext::cPen()
{
    const CGraphicsState& cState = m_cStates.cCurrent();
    // Compares the fields cMakePen reads, and leaves out the fill colour, which has no part in a
    // pen. A new setting used in cMakePen has to be compared here as well, or a stale pen would be
    // used.
    if (!m_bPenMade || cState.cStrokeColour != m_cPenState.cStrokeColour ||
        cState.dLineWidth != m_cPenState.dLineWidth || cState.eLineCap != m_cPenState.eLineCap ||
        cState.eLineJoin != m_cPenState.eLineJoin || cState.dDashPhase != m_cPenState.dDashPhase ||
        cState.vecDashLengths != m_cPenState.vecDashLengths)
    {
        m_cPen = cMakePen();
        m_cPenState = cState;
        m_bPenMade = true;
    }
    return m_cPen;
}

bool CQtGraphicsContext::bStrokeHairline()
{
    // Takes exactly one move followed by one line. Returning true tells vStrokePath that the
    // stroke is dealt with, false that it must take the general way.
    if (m_cPath.elementCount() != 2 || !m_cPath.elementAt(1).isLineTo())
        return false;
    const QPen& cStroke = cPen();
    if (cStroke.widthF() > 1.0)
        return false;
    QLineF cLine(m_cPath.elementAt(0), m_cPath.elementAt(1));
    const QTransform& cTransform = m_cPainter.transform();
    if (cTransform.type() != QTransform::TxNone)
    {
        bool bInvertible = false;
        const QTransform cInverse = cTransform.inverted(&bInvertible);
        // Nothing is drawn, but true is still right: the general way needs the same inverse and
        // would draw nothing either.
        if (!bInvertible)
            return true;
        cLine = cInverse.map(cLine);
    }
    // The line drawing a path of it would end in.
    m_cPainter.setPen(cStroke);
    // The pen stays set in the painter afterwards. That does not reach the other drawing here:
    // strokePath is handed its own pen, and the text methods set theirs between a save and a
    // restore.
    m_cPainter.drawLine(cLine);
    return true;
}

void CQtGraphicsContext::vStrokePath()
{
    QPainterPath cPath;
    // The single thin line is tried first, as it needs neither a mapped path nor the cache. Other
    // paths go back to user space so that the transform acts on the pen as well: under a scale of
    // 2, a line width of 3 comes out 6 wide and its dashes twice as long.
    if (!bStrokeHairline() && bPathInUserSpace(cPath))
    {
        // Kept pixels blend as the stroke would only where no clip path softens its edge.
        const QPen& cStroke = cPen();
        if (m_bClippedToPath || !bStrokeFromCache(m_cPainter, cPath, cStroke))
            m_cPainter.strokePath(cPath, cStroke);
    }
    m_cPath = QPainterPath();
}

void CQtGraphicsContext::vFillRect(const CDrawRect& cRect)
{
    m_cPainter.fillRect(cQtRect(cRect), cQtColour(m_cStates.cCurrent().cFillColour));
}

void CQtGraphicsContext::vStrokeRect(const CDrawRect& cRect)
{
    // A path of its own, so the one being built in m_cPath is neither drawn nor used up.
    QPainterPath cPath;
    cPath.addRect(cQtRect(cRect));
    m_cPainter.strokePath(cPath, cPen());
}

void CQtGraphicsContext::vClipToRect(const CDrawRect& cRect)
{
    // A clip can only narrow; going back to a wider one takes a vRestoreState. The path clip flag
    // is not set, so a rectangular clip does not stop pixels from being kept.
    m_cPainter.setClipRect(cQtRect(cRect), Qt::IntersectClip);
}

void CQtGraphicsContext::vClipToPath()
{
    QPainterPath cPath;
    // Stays set until a state saved before this clip is restored. Until then fills, strokes and
    // vDrawKept draw directly.
    m_bClippedToPath = true;
    // If the path cannot be mapped back, an empty rectangle hides everything that follows, where
    // skipping the clip would let it all show.
    if (bPathInUserSpace(cPath))
        m_cPainter.setClipPath(cPath, Qt::IntersectClip);
    else
        m_cPainter.setClipRect(QRectF(), Qt::IntersectClip);
    m_cPath = QPainterPath();
}

QRectF CQtGraphicsContext::cVisibleUserArea() const
{
    bool bInvertible = false;
    const QTransform cInverse = m_cPainter.transform().inverted(&bInvertible);
    const QPaintDevice* pcDevice = m_cPainter.device();
    if (!bInvertible || pcDevice == nullptr)
        return QRectF();
    // mapRect gives the upright rectangle around the mapped surface, so under a rotation the area
    // is larger than what is visible. That suits the gradient, which has to cover it and is
    // clipped anyway.
    QRectF cArea = cInverse.mapRect(QRectF(0.0, 0.0, pcDevice->width(), pcDevice->height()));
    if (m_cPainter.hasClipping())
        cArea = cArea.intersected(m_cPainter.clipBoundingRect());
    return cArea;
}

void CQtGraphicsContext::vDrawLinearGradient(const std::vector<CGradientStop>& vecStops, const CDrawPoint& cStart,
                                             const CDrawPoint& cEnd)
{
    const QPointF cFrom(cStart.dX, cStart.dY), cTo(cEnd.dX, cEnd.dY);
    const double dAxisLength = dLength(cTo - cFrom);
    const QRectF cArea = cVisibleUserArea();
    if (vecStops.empty() || !(dAxisLength > 0.0) || !std::isfinite(dAxisLength) || cArea.isEmpty())
        return;
    // The band between the lines through the two ends, across the axis, long enough to cover the area.
    const QPointF cAcross = QPointF(-(cTo - cFrom).y(), (cTo - cFrom).x()) / dAxisLength;
    // By the triangle inequality no point of the area is farther from either end than this sum.
    // For an area of 300 by 400 centred on the start, with the end 100 away, it is 500 + 0 + 100 +
    // 1 = 601.
    const double dReach = dLength(cArea.bottomRight() - cArea.topLeft()) + dLength(cFrom - cArea.center()) +
                          dLength(cTo - cArea.center()) + 1.0;
    QPainterPath cBand;
    cBand.moveTo(cFrom + cAcross * dReach);
    cBand.lineTo(cTo + cAcross * dReach);
    cBand.lineTo(cTo - cAcross * dReach);
    cBand.lineTo(cFrom - cAcross * dReach);
    cBand.closeSubpath();
    QLinearGradient cGradient(cFrom, cTo);
    cGradient.setStops(cQtStops(vecStops));
    m_cPainter.fillPath(cBand, QBrush(cGradient));
}

void CQtGraphicsContext::vDrawRadialGradient(const std::vector<CGradientStop>& vecStops, const CDrawPoint& cStartCentre,
                                             double dStartRadius, const CDrawPoint& cEndCentre, double dEndRadius)
{
    if (vecStops.empty() || !(dStartRadius >= 0.0) || !(dEndRadius >= 0.0) || !std::isfinite(dStartRadius) ||
        !std::isfinite(dEndRadius) || (dStartRadius == 0.0 && dEndRadius == 0.0))
        return;
    const QPointF cFrom(cStartCentre.dX, cStartCentre.dY), cTo(cEndCentre.dX, cEndCentre.dY);
    const double dDistance = dLength(cTo - cFrom);
    // Only the circles between the two ends are painted: their hull.
    QPainterPath cArea;
    // If one circle holds the other, the hull is simply the larger one. These two cases also take
    // every pair with a common centre, so dDistance is above zero when the last case divides by
    // it.
    if (dEndRadius >= dDistance + dStartRadius)
        cArea.addEllipse(cTo, dEndRadius, dEndRadius);
    else if (dStartRadius >= dDistance + dEndRadius)
        cArea.addEllipse(cFrom, dStartRadius, dStartRadius);
    else
    {
        const double dAxis = std::atan2(cTo.y() - cFrom.y(), cTo.x() - cFrom.x());
        // The angle between the axis and the radii that meet the common tangents. Radii of 30 and
        // 10 at a distance of 40 give a cosine of 0.5, so 60 degrees to each side; equal radii
        // give 90, with tangents parallel to the axis.
        const double dSpread = std::acos(std::clamp((dStartRadius - dEndRadius) / dDistance, -1.0, 1.0));
        const QPointF cSide1(std::cos(dAxis + dSpread), std::sin(dAxis + dSpread));
        const QPointF cSide2(std::cos(dAxis - dSpread), std::sin(dAxis - dSpread));
        QPainterPath cTangents;
        cTangents.moveTo(cFrom + cSide1 * dStartRadius);
        cTangents.lineTo(cTo + cSide1 * dEndRadius);
        cTangents.lineTo(cTo + cSide2 * dEndRadius);
        cTangents.lineTo(cFrom + cSide2 * dStartRadius);
        cTangents.closeSubpath();
        QPainterPath cStartCircle, cEndCircle;
        cStartCircle.addEllipse(cFrom, dStartRadius, dStartRadius);
        cEndCircle.addEllipse(cTo, dEndRadius, dEndRadius);
        cArea = cTangents.united(cStartCircle).united(cEndCircle);
    }
    // Qt runs the stops from the focal circle to the outer one, so the start circle goes in as the
    // focal one.
    QRadialGradient cGradient(cTo, dEndRadius, cFrom, dStartRadius);
    cGradient.setStops(cQtStops(vecStops));
    m_cPainter.fillPath(cArea, QBrush(cGradient));
}

void CQtGraphicsContext::vTranslate(double dX, double dY)
{
    m_cPainter.translate(dX, dY);
}

void CQtGraphicsContext::vScale(double dX, double dY)
{
    m_cPainter.scale(dX, dY);
}

void CQtGraphicsContext::vRotate(double dRadians)
{
    m_cPainter.rotate(qRadiansToDegrees(dRadians));
}

void CQtGraphicsContext::vDrawImage(const CPlatformImage& cImage, const CDrawRect& cRect, double dAlpha)
{
    const CQtImage* pcImage = dynamic_cast<const CQtImage*>(&cImage);
    const QRectF cTarget = cQtRect(cRect);
    // An image of another class, a null image or an empty target draws nothing.
    if (pcImage == nullptr || pcImage->cGetImage().isNull() || cTarget.isEmpty())
        return;
    if (bDrawTurnedImageKept(pcImage->cGetImage(), cTarget, dAlpha))
        return;
    m_cPainter.save();
    // Multiplies the opacity already in force instead of replacing it; the restore brings the old
    // one back.
    m_cPainter.setOpacity(m_cPainter.opacity() * dUnit(dAlpha));
    m_cPainter.drawImage(cTarget, pcImage->cGetImage(), QRectF(pcImage->cGetImage().rect()));
    m_cPainter.restore();
}

bool CQtGraphicsContext::bDrawTurnedImageKept(const QImage& cImage, const QRectF& cTarget, double dAlpha)
{
    const QTransform cDevice = m_cPainter.deviceTransform();
    const QPaintEngine* pcEngine = m_cPainter.paintEngine();
    // An image that is merely moved is left to the direct way. The pixels are made by painting
    // over a transparent layer and blended later, which matches direct drawing only under
    // SourceOver.
    if (cDevice.type() <= QTransform::TxTranslate || !cDevice.isInvertible() ||
        m_cPainter.compositionMode() != QPainter::CompositionMode_SourceOver || pcEngine == nullptr ||
        pcEngine->type() != QPaintEngine::Raster)
        return false;
    const QRectF cReach = cDevice.mapRect(cTarget);
    // Checked before the conversions to int below, which are undefined for values that do not fit.
    // The area limit also bounds the memory one layer takes.
    if (!std::isfinite(cReach.left()) || !std::isfinite(cReach.top()) || !std::isfinite(cReach.right()) ||
        !std::isfinite(cReach.bottom()) || cReach.width() * cReach.height() > kdMostKeptPixels)
        return false;
    // The turn and the place within a pixel decide the pixels; the whole-pixel place only where they go. A soft
    // edge reaches a pixel past the turned rectangle.
    const int iLeft = static_cast<int>(std::floor(cReach.left())) - 1;
    const int iTop = static_cast<int>(std::floor(cReach.top())) - 1;
    // A reach from 10.3 to 20.6 touches columns 10 to 20; the layer runs from 9 to 21, which is 13
    // wide with a spare column on each side.
    const QSize cSize(static_cast<int>(std::ceil(cReach.right())) + 1 - iLeft,
                      static_cast<int>(std::ceil(cReach.bottom())) + 1 - iTop);
    // In Qt's order the device transform applies first and the shift second, putting the layer's
    // corner at (0,0). An image whose left edge moves from 10.25 to 50.25 gets the same layer
    // transform and so the same key.
    const QTransform cLayerTransform = cDevice * QTransform::fromTranslate(-iLeft, -iTop);
    const double dOpacity = m_cPainter.opacity() * dUnit(dAlpha);
    // Tagged apart from every drawing's key, whose first word is a colour part.
    std::vector<uint64_t> vecKey = {0xFFFFFFFF00000001ull, static_cast<uint64_t>(cImage.cacheKey())};
    // Numbers enter the key bit for bit, so a hit needs exactly equal values. Nearly equal ones,
    // or 0.0 against -0.0, just cost another drawing.
    for (const double dPart :
         {cTarget.x(), cTarget.y(), cTarget.width(), cTarget.height(), cLayerTransform.m11(), cLayerTransform.m12(),
          cLayerTransform.m21(), cLayerTransform.m22(), cLayerTransform.dx(), cLayerTransform.dy(), dOpacity})
        vecKey.push_back(std::bit_cast<uint64_t>(dPart));
    vecKey.push_back(static_cast<uint64_t>(m_cPainter.renderHints().toInt()));
    std::optional<QImage> oPixels = oFindKeptLayer(vecKey);
    if (!oPixels)
    {
        QImage cPixels(cSize, QImage::Format_ARGB32_Premultiplied);
        cPixels.fill(Qt::transparent);
        {
            // The braces end this painter before the pixels are read; an image should not be used
            // while a painter is still active on it.
            QPainter cLayer(&cPixels);
            cLayer.setRenderHints(m_cPainter.renderHints());
            cLayer.setTransform(cLayerTransform);
            cLayer.setOpacity(dOpacity);
            cLayer.drawImage(cTarget, cImage, QRectF(cImage.rect()));
        }
        // The trimmed image carries in offset() where it stood in the layer, and the blend below
        // adds that to the corner.
        QImage cInk = cTrimmedLayer(cPixels);
        vKeepLayer(std::move(vecKey), cInk);
        oPixels = std::move(cInk);
    }
    m_cPainter.save();
    // The corner is already in device pixels, so no transform may act on it.
    m_cPainter.resetTransform();
    vBlendKeptPixels(m_cPainter, QPoint(iLeft, iTop) + oPixels->offset(), *oPixels);
    m_cPainter.restore();
    return true;
}

std::unique_ptr<COffscreenBitmap> CQtGraphicsContext::pcCreateBitmap(uint32_t ulWidth, uint32_t ulHeight)
{
    return std::make_unique<CQtOffscreenBitmap>(ulWidth, ulHeight);
}

void CQtGraphicsContext::vDrawText(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                                   const std::string& strText, int32_t lFlags, const CDrawColour& cColour)
{
    // The flag is off in a context that draws into a layer, so a text inside it is drawn straight
    // and not kept a second time.
    if (!m_bKeepTexts || strText.empty())
    {
        vDrawTextNow(cBox, strFace, ulSize, strText, lFlags, cColour);
        return;
    }
    // Blending a text's kept pixels costs a fraction of placing and blending its glyphs again. A line may stand a
    // font's height past its box.
    const double dReach = static_cast<double>(ulSize) + 1.0;
    // Rounded outwards to whole numbers, as bCanKeep demands. For x 10.5, width 100 and size 12
    // the reach is 13, so the bounds run from -3 to 124. The min and max also cover a box with a
    // negative size.
    const double dLeft = std::floor(std::min(cBox.dX, cBox.dX + cBox.dWidth) - dReach);
    const double dTop = std::floor(std::min(cBox.dY, cBox.dY + cBox.dHeight) - dReach);
    const double dRight = std::ceil(std::max(cBox.dX, cBox.dX + cBox.dWidth) + dReach);
    const double dBottom = std::ceil(std::max(cBox.dY, cBox.dY + cBox.dHeight) + dReach);
    vDrawKept(CDrawRect{dLeft, dTop, dRight - dLeft, dBottom - dTop},
              [&](CGraphicsContext& cTarget)
              {
                  // vDrawKept may hand back this very context, where vDrawText would lead to
                  // vDrawKept again without end. The key context is no CQtGraphicsContext, so it
                  // gets the plain call and records it.
                  if (auto* pcContext = dynamic_cast<CQtGraphicsContext*>(&cTarget))
                      pcContext->vDrawTextNow(cBox, strFace, ulSize, strText, lFlags, cColour);
                  else
                      cTarget.vDrawText(cBox, strFace, ulSize, strText, lFlags, cColour);
              });
}

void CQtGraphicsContext::vDrawTextNow(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                                      const std::string& strText, int32_t lFlags, const CDrawColour& cColour)
{
    m_cPainter.save();
    m_cPainter.setPen(QPen(cQtColour(cColour)));
    vDrawCachedText(m_cPainter, cBox, strFace, ulSize, strText, lFlags);
    m_cPainter.restore();
}

CTextGlyphs CQtGraphicsContext::cMeasureTextGlyphs(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                                                   const std::string& strText, int32_t lFlags)
{
    return cCachedTextGlyphs(cBox, strFace, ulSize, strText, lFlags);
}

std::vector<CShownTextLine> CQtGraphicsContext::vecShownTextLines(const CDrawRect& cBox, const std::string& strFace,
                                                                  uint32_t ulSize, const std::string& strText,
                                                                  int32_t lFlags) const
{
    return vecCachedShownLines(cBox, strFace, ulSize, strText, lFlags);
}

void CQtGraphicsContext::vDrawRotatedText(const CDrawPoint& cAnchor, const std::string& strFace, uint32_t ulSize,
                                          const std::string& strText, const CDrawColour& cColour, double dDegrees)
{
    const CQtTextLayout cLayout(strFace, ulSize, strText, TEXT_LEFT);
    m_cPainter.save();
    // Moving before turning makes the anchor the centre of the rotation. The angle is in degrees
    // here, while vRotate takes radians.
    m_cPainter.translate(cAnchor.dX, cAnchor.dY);
    m_cPainter.rotate(dDegrees);
    m_cPainter.setPen(QPen(cQtColour(cColour)));
    cLayout.vDrawFirstLine(m_cPainter, dRotatedTextBaseline(cLayout.dAscent(), cLayout.dDescent(), cLayout.dLeading()));
    m_cPainter.restore();
}

CDrawRect CQtGraphicsContext::cMeasureRotatedTextGlyphs(const CDrawPoint& cAnchor, const std::string& strFace,
                                                        uint32_t ulSize, const std::string& strText, double dDegrees)
{
    return cRotatedTextGlyphs(cAnchor, strFace, ulSize, strText, dDegrees);
}

bool CQtGraphicsContext::bCanKeep(const CDrawRect& cBounds) const
{
    const QTransform cDevice = m_cPainter.deviceTransform();
    const QPaintEngine* pcEngine = m_cPainter.paintEngine();
    // Whole bounds and a whole device offset put each layer pixel exactly on one device pixel, so
    // nothing needs resampling. A path already begun rules keeping out, since the drawing could
    // add to it and a key would not show it. The area limit lets 600 by 400 through, 240000
    // pixels, but not 600 by 450.
    return !m_bClippedToPath && m_cPath.elementCount() == 0 && bWhole(cBounds.dX) && bWhole(cBounds.dY) &&
           bWhole(cBounds.dWidth) && bWhole(cBounds.dHeight) && cBounds.dWidth > 0.0 && cBounds.dHeight > 0.0 &&
           cBounds.dWidth * cBounds.dHeight <= kdMostKeptPixels && cDevice.type() <= QTransform::TxTranslate &&
           bWhole(cDevice.dx()) && bWhole(cDevice.dy()) && m_cPainter.opacity() == 1.0 &&
           m_cPainter.compositionMode() == QPainter::CompositionMode_SourceOver && pcEngine != nullptr &&
           pcEngine->type() == QPaintEngine::Raster && m_cPainter.device() != nullptr;
}

void CQtGraphicsContext::vDrawKept(const CDrawRect& cBounds, const std::function<void(CGraphicsContext&)>& fnDraw)
{
    if (!bCanKeep(cBounds))
    {
        fnDraw(*this);
        return;
    }
    CDrawingKeyContext cKey(cBounds, m_cStates.cCurrent());
    // fnDraw runs here just to be recorded and, unless the pixels are found, once more to draw. It
    // has to make the same calls each time and must not count on running exactly once.
    fnDraw(cKey);
    if (!cKey.bKeepable())
    {
        // The recording worked on its own state, so this context still stands where the drawing
        // should begin.
        fnDraw(*this);
        return;
    }
    std::vector<uint64_t> vecKey = cKey.vecKey();
    // The same drawing gives other pixels with other hints, such as without antialiasing, so they
    // are part of the key.
    vecKey.push_back(static_cast<uint64_t>(m_cPainter.renderHints().toInt()));
    std::optional<QImage> oPixels = oFindKeptLayer(vecKey);
    if (!oPixels)
    {
        QImage cPixels(static_cast<int>(cBounds.dWidth), static_cast<int>(cBounds.dHeight),
                       QImage::Format_ARGB32_Premultiplied);
        cPixels.fill(Qt::transparent);
        {
            QPainter cLayer(&cPixels);
            CQtGraphicsContext cContext(cLayer);
            cContext.m_bKeepTexts = false;
            // Must follow the making of cContext, whose constructor turns hints on. The two calls
            // together switch on what the target has and off what it lacks, so the layer matches
            // the hints in the key.
            cLayer.setRenderHints(m_cPainter.renderHints(), true);
            cLayer.setRenderHints(~m_cPainter.renderHints(), false);
            // Puts the corner of the bounds at the layer's (0,0): with bounds starting at 20, a
            // point at 25 lands in column 5.
            cLayer.translate(-cBounds.dX, -cBounds.dY);
            // The drawing may rely on colours or line settings made before it, so the layer starts
            // from the same state as the recording did.
            cContext.m_cStates.cCurrent() = m_cStates.cCurrent();
            fnDraw(cContext);
        }
        QImage cInk = cTrimmedLayer(cPixels);
        vKeepLayer(std::move(vecKey), cInk);
        oPixels = std::move(cInk);
    }
    // The corner is in user space here, and the painter's translation still applies to it.
    vBlendKeptPixels(m_cPainter, QPoint(static_cast<int>(cBounds.dX), static_cast<int>(cBounds.dY)) + oPixels->offset(),
                     *oPixels);
    // After a hit or a layer drawing, fnDraw has not touched this context. Taking over the
    // recorded final state leaves the colours and line settings as drawing directly would have.
    m_cStates.cCurrent() = cKey.cState();
}
