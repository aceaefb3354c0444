#include "drawing/TextFitting.h"

#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// Glyph outlines are measured in fractions of a point; a hair past an edge is no overlap.
constexpr double kdFitSlack = 1e-6;
constexpr uint32_t kulSmallestReadableSize = 6;
const std::string kstrEllipsis = "\xE2\x80\xA6";

thread_local const CTextKeepOut* g_pcKeepOutInForce = nullptr;

double dRightOf(const CDrawRect& cRect)
{
    return cRect.dX + cRect.dWidth;
}

double dBottomOf(const CDrawRect& cRect)
{
    return cRect.dY + cRect.dHeight;
}

bool bHolds(const CDrawRect& cOuter, const CDrawRect& cInner)
{
    return cOuter.dX <= cInner.dX && cOuter.dY <= cInner.dY && dRightOf(cInner) <= dRightOf(cOuter) &&
           dBottomOf(cInner) <= dBottomOf(cOuter);
}

// Whether the insides of the two rectangles meet; touching edges do not.
bool bInsidesMeet(const CDrawRect& cFirst, const CDrawRect& cSecond)
{
    return cFirst.dX < dRightOf(cSecond) && cSecond.dX < dRightOf(cFirst) && cFirst.dY < dBottomOf(cSecond) &&
           cSecond.dY < dBottomOf(cFirst);
}

// The largest of the four parts of the area that lie wholly above, below, left or right of the rectangle, moved away
// from it by as much as it lost, though by no more than half the box: the caption stays its size beside the control
// it ran into. The area itself when no part is left.
CDrawRect cPartBeside(const CDrawRect& cArea, const CDrawRect& cRect, const CDrawRect& cBox, bool bMove)
{
    const double dUp = bMove ? std::min(cArea.dHeight - (cRect.dY - cArea.dY), cBox.dHeight / 2.0) : 0.0;
    const double dDown = bMove ? std::min(dBottomOf(cRect) - cArea.dY, cBox.dHeight / 2.0) : 0.0;
    const double dLeft = bMove ? std::min(cArea.dWidth - (cRect.dX - cArea.dX), cBox.dWidth / 2.0) : 0.0;
    const double dRight = bMove ? std::min(dRightOf(cRect) - cArea.dX, cBox.dWidth / 2.0) : 0.0;
    struct CPart
    {
        CDrawRect cKept;
        CDrawRect cMoved;
    };
    const CPart aParts[] = {
        {{cArea.dX, cArea.dY, cArea.dWidth, cRect.dY - cArea.dY},
         {cArea.dX, cArea.dY - dUp, cArea.dWidth, cRect.dY - cArea.dY + dUp}},
        {{cArea.dX, dBottomOf(cRect), cArea.dWidth, dBottomOf(cArea) - dBottomOf(cRect)},
         {cArea.dX, dBottomOf(cRect), cArea.dWidth, dBottomOf(cArea) - dBottomOf(cRect) + dDown}},
        {{cArea.dX, cArea.dY, cRect.dX - cArea.dX, cArea.dHeight},
         {cArea.dX - dLeft, cArea.dY, cRect.dX - cArea.dX + dLeft, cArea.dHeight}},
        {{dRightOf(cRect), cArea.dY, dRightOf(cArea) - dRightOf(cRect), cArea.dHeight},
         {dRightOf(cRect), cArea.dY, dRightOf(cArea) - dRightOf(cRect) + dRight, cArea.dHeight}},
    };
    const CPart* pcLargest = nullptr;
    for (const CPart& cPart : aParts)
        if (cPart.cKept.dWidth > 0.0 && cPart.cKept.dHeight > 0.0 &&
            (pcLargest == nullptr ||
             cPart.cKept.dWidth * cPart.cKept.dHeight > pcLargest->cKept.dWidth * pcLargest->cKept.dHeight))
            pcLargest = &cPart;
    return pcLargest != nullptr ? pcLargest->cMoved : cArea;
}

// The part of the box clear of every keep-out rectangle that meets it without holding it whole: first moved off the
// rectangles it runs into, then cut back where the move ran into others.
CDrawRect cFreePart(const CDrawRect& cBox, const std::vector<CDrawRect>& vecKeepOut)
{
    CDrawRect cArea = cBox;
    for (const bool bMove : {true, false})
        for (const CDrawRect& cRect : vecKeepOut)
            if (!bHolds(cRect, cBox) && bInsidesMeet(cArea, cRect))
                cArea = cPartBeside(cArea, cRect, cBox, bMove);
    return cArea;
}

// How far a span of glyphs moves to lie inside the area's span: by whole points when that is enough.
double dShiftInto(double dStart, double dLength, double dAreaStart, double dAreaLength)
{
    const double dAreaEnd = dAreaStart + dAreaLength;
    if (dStart < dAreaStart - kdFitSlack)
    {
        const double dWhole = std::ceil(dAreaStart - dStart);
        return dStart + dWhole + dLength <= dAreaEnd + kdFitSlack ? dWhole : dAreaStart - dStart;
    }
    const double dOver = dStart + dLength - dAreaEnd;
    if (dOver > kdFitSlack)
    {
        const double dWhole = std::ceil(dOver);
        return dStart - dWhole >= dAreaStart - kdFitSlack ? -dWhole : -dOver;
    }
    return 0.0;
}

// The area moved so that the glyphs measured in it lie inside it; none when they cannot.
std::optional<CDrawRect> oPlaceInside(const CTextGlyphs& cGlyphs, const CDrawRect& cArea)
{
    if (!cGlyphs.bWhole)
        return std::nullopt;
    const CDrawRect& cBounds = cGlyphs.cBounds;
    if (cBounds.dWidth <= 0.0 || cBounds.dHeight <= 0.0)
        return cArea;
    if (cBounds.dWidth > cArea.dWidth + kdFitSlack || cBounds.dHeight > cArea.dHeight + kdFitSlack)
        return std::nullopt;
    CDrawRect cMoved = cArea;
    cMoved.dX += dShiftInto(cBounds.dX, cBounds.dWidth, cArea.dX, cArea.dWidth);
    cMoved.dY += dShiftInto(cBounds.dY, cBounds.dHeight, cArea.dY, cArea.dHeight);
    return cMoved;
}

// The text on one line, cut after iChars characters (UTF-8 sequences) and ended with an ellipsis.
std::string strElided(const std::string& strLine, const std::vector<size_t>& vecCharEnds, size_t ulChars)
{
    std::string strCut = strLine.substr(0, ulChars == 0 ? 0 : vecCharEnds[ulChars - 1]);
    while (!strCut.empty() && strCut.back() == ' ')
        strCut.pop_back();
    return strCut + kstrEllipsis;
}
} // namespace

uint32_t ulSmallestFittingSize(uint32_t ulSize)
{
    // A whole text set small reads better than a part of it: any size down to what still reads.
    return std::min(ulSize, kulSmallestReadableSize);
}

CFittedText cFitText(CGraphicsContext& cContext, const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                     const std::string& strText, int32_t lFlags)
{
    CFittedText cFitted{cBox, ulSize, strText, lFlags};
    if (strText.empty() || !(cBox.dWidth > 0.0) || !(cBox.dHeight > 0.0))
        return cFitted;
    const std::vector<CDrawRect>& vecKeepOut = CTextKeepOut::vecInForce();
    // Glyphs that fit the box as given and stay clear of the controls are left where the box puts them.
    const CTextGlyphs cAsGiven = cContext.cMeasureTextGlyphs(cBox, strFace, ulSize, strText, lFlags);
    if (const std::optional<CDrawRect> oBox = oPlaceInside(cAsGiven, cBox))
    {
        CDrawRect cGlyphs = cAsGiven.cBounds;
        cGlyphs.dX += oBox->dX - cBox.dX;
        cGlyphs.dY += oBox->dY - cBox.dY;
        if (std::none_of(vecKeepOut.begin(), vecKeepOut.end(),
                         [&](const CDrawRect& cRect) { return !bHolds(cRect, cBox) && bInsidesMeet(cGlyphs, cRect); }))
        {
            cFitted.cBox = *oBox;
            return cFitted;
        }
    }
    const CDrawRect cArea = cFreePart(cBox, vecKeepOut);
    const uint32_t ulSmallest = ulSmallestFittingSize(ulSize);
    // A text that has to wrap wraps between words rather than inside one.
    const int32_t alTries[] = {lFlags, lFlags | TEXT_WORD_WRAP};
    for (uint32_t ulTry = ulSize;; --ulTry)
    {
        for (const int32_t lTryFlags : alTries)
            if (const std::optional<CDrawRect> oBox =
                    oPlaceInside(cContext.cMeasureTextGlyphs(cArea, strFace, ulTry, strText, lTryFlags), cArea))
            {
                cFitted.cBox = *oBox;
                cFitted.ulSize = ulTry;
                cFitted.lFlags = lTryFlags;
                return cFitted;
            }
        if (ulTry <= ulSmallest)
            break;
    }

    // On one line at the smallest size: the longest beginning that fits with an ellipsis after it.
    std::string strLine = strText;
    std::replace_if(
        strLine.begin(), strLine.end(), [](char chByte) { return chByte == '\n' || chByte == '\r'; }, ' ');
    std::vector<size_t> vecCharEnds;
    for (size_t ulByte = 1; ulByte <= strLine.size(); ++ulByte)
        if (ulByte == strLine.size() || (static_cast<unsigned char>(strLine[ulByte]) & 0xC0) != 0x80)
            vecCharEnds.push_back(ulByte);
    const int32_t lLineFlags = lFlags | TEXT_SINGLE_LINE;
    const auto oFit = [&](size_t ulChars)
    {
        return oPlaceInside(cContext.cMeasureTextGlyphs(cArea, strFace, ulSmallest,
                                                        strElided(strLine, vecCharEnds, ulChars), lLineFlags),
                            cArea);
    };
    // Fewer characters never take more room: the most that fit are found by halving.
    size_t ulFewest = 0, ulMost = vecCharEnds.size();
    if (!oFit(0))
    {
        // Not even the ellipsis fits: nothing is drawn rather than drawn over what is beside the box.
        cFitted.strText.clear();
        return cFitted;
    }
    while (ulFewest + 1 < ulMost)
    {
        const size_t ulMiddle = (ulFewest + ulMost) / 2;
        if (oFit(ulMiddle))
            ulFewest = ulMiddle;
        else
            ulMost = ulMiddle;
    }
    cFitted.cBox = *oFit(ulFewest);
    cFitted.ulSize = ulSmallest;
    cFitted.strText = strElided(strLine, vecCharEnds, ulFewest);
    cFitted.lFlags = lLineFlags;
    return cFitted;
}

CTextKeepOut::CTextKeepOut(const std::vector<CXPRect>& vecRects) : m_pcPrevious(g_pcKeepOutInForce)
{
    m_vecRects.reserve(vecRects.size());
    for (const CXPRect& cRect : vecRects)
    {
        CXPRect cOrdered = cRect;
        cOrdered.vNormalise();
        m_vecRects.push_back(cToDrawRect(cOrdered));
    }
    g_pcKeepOutInForce = this;
}

CTextKeepOut::~CTextKeepOut()
{
    g_pcKeepOutInForce = m_pcPrevious;
}

const std::vector<CDrawRect>& CTextKeepOut::vecInForce()
{
    static const std::vector<CDrawRect> s_vecNone;
    return g_pcKeepOutInForce != nullptr ? g_pcKeepOutInForce->m_vecRects : s_vecNone;
}
