#include "drawing/TextFitting.h"

#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"
#include "platform/TextPlacement.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// Glyph outlines are measured in fractions of a point; a hair past an edge is no overlap.
constexpr double kdFitSlack = 1e-6;
constexpr uint32_t kulSmallestReadableSize = 6;
// The least space between a text that spreads and one drawn before it on its line.
constexpr double kdTextSpace = 4.0;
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

// Where a text may be laid out: the box it is measured in, the room its glyphs must keep inside (the box moves by what
// they stand out of it) and the flags it is laid out with there.
struct CPlace
{
    CDrawRect cMeasure;
    CDrawRect cRoom;
    int32_t lFlags = 0;
};

// The text laid out in the place, its box moved so that its glyphs lie inside the room; none when they cannot.
std::optional<CFittedText> oFitIn(CGraphicsContext& cContext, const CPlace& cPlace, const std::string& strFace,
                                  uint32_t ulSize, const std::string& strText, int32_t lFlags)
{
    const CTextGlyphs cGlyphs = cContext.cMeasureTextGlyphs(cPlace.cMeasure, strFace, ulSize, strText, lFlags);
    if (!cGlyphs.bWhole)
        return std::nullopt;
    CFittedText cFitted{cPlace.cMeasure, ulSize, strText, lFlags, cGlyphs.cBounds};
    const CDrawRect& cBounds = cGlyphs.cBounds;
    if (cBounds.dWidth <= 0.0 || cBounds.dHeight <= 0.0)
        return cFitted;
    const CDrawRect& cRoom = cPlace.cRoom;
    if (cBounds.dWidth > cRoom.dWidth + kdFitSlack || cBounds.dHeight > cRoom.dHeight + kdFitSlack)
        return std::nullopt;
    const double dRight = dShiftInto(cBounds.dX, cBounds.dWidth, cRoom.dX, cRoom.dWidth);
    const double dDown = dShiftInto(cBounds.dY, cBounds.dHeight, cRoom.dY, cRoom.dHeight);
    for (CDrawRect* pcRect : {&cFitted.cBox, &cFitted.cGlyphs})
    {
        pcRect->dX += dRight;
        pcRect->dY += dDown;
    }
    return cFitted;
}

// The text's place in each of the flags it may take there: as given, then wrapped between words rather than inside
// one.
std::optional<CFittedText> oFitIn(CGraphicsContext& cContext, const CPlace& cPlace, const std::string& strFace,
                                  uint32_t ulSize, const std::string& strText)
{
    for (const int32_t lFlags : {cPlace.lFlags, cPlace.lFlags | TEXT_WORD_WRAP})
        if (std::optional<CFittedText> oFitted = oFitIn(cContext, cPlace, strFace, ulSize, strText, lFlags))
            return oFitted;
    return std::nullopt;
}

std::optional<CDrawRect> oCommonPart(const CDrawRect& cFirst, const CDrawRect& cSecond)
{
    const double dLeft = std::max(cFirst.dX, cSecond.dX);
    const double dTop = std::max(cFirst.dY, cSecond.dY);
    const double dRight = std::min(dRightOf(cFirst), dRightOf(cSecond));
    const double dBottom = std::min(dBottomOf(cFirst), dBottomOf(cSecond));
    if (dRight <= dLeft || dBottom <= dTop)
        return std::nullopt;
    return CDrawRect{dLeft, dTop, dRight - dLeft, dBottom - dTop};
}

// The free room of a line: how far it reaches from an edge along the band before a rectangle that is not the text's
// ground nor its owner, or the bounds, stops it.
class CLineRoom
{
public:
    CLineRoom(const CTextKeepOut& cKeepOut, const CDrawRect& cBox, const CDrawRect& cBand)
        : m_cKeepOut(cKeepOut), m_cBox(cBox), m_cBand(cBand)
    {
    }

    double dRightEnd(double dFrom) const
    {
        double dEnd = dRightOf(*m_cKeepOut.oBounds());
        vForEachStop(
            [&](const CDrawRect& cRect)
            {
                if (dRightOf(cRect) > dFrom)
                    dEnd = std::min(dEnd, std::max(cRect.dX, dFrom));
            });
        return std::max(dEnd, dFrom);
    }

    double dLeftEnd(double dFrom) const
    {
        double dEnd = m_cKeepOut.oBounds()->dX;
        vForEachStop(
            [&](const CDrawRect& cRect)
            {
                if (cRect.dX < dFrom)
                    dEnd = std::max(dEnd, std::min(dRightOf(cRect), dFrom));
            });
        return std::min(dEnd, dFrom);
    }

private:
    // The rectangles on the band that stop the line: the controls but the text's ground, and the texts drawn before,
    // with a space either side so that two texts never read as one.
    template <typename F> void vForEachStop(F fnStop) const
    {
        const auto bOnBand = [&](const CDrawRect& cRect)
        { return cRect.dY < dBottomOf(m_cBand) && m_cBand.dY < dBottomOf(cRect); };
        for (const CDrawRect& cRect : m_cKeepOut.vecRects())
            if (!bHolds(cRect, m_cBox) && bOnBand(cRect))
                fnStop(cRect);
        for (const CDrawRect& cText : m_cKeepOut.vecTexts())
            if (bOnBand(cText))
                fnStop(CDrawRect{cText.dX - kdTextSpace, cText.dY, cText.dWidth + 2.0 * kdTextSpace, cText.dHeight});
    }

    const CTextKeepOut& m_cKeepOut;
    const CDrawRect& m_cBox;
    const CDrawRect& m_cBand;
};

// Where a text that does not fit its area may spread along its line into the keep-out's free room.
std::vector<CPlace> vecSpreadPlaces(const CTextKeepOut* pcKeepOut, const CDrawRect& cBox, const CDrawRect& cArea,
                                    uint32_t ulSize, int32_t lFlags)
{
    if (pcKeepOut == nullptr || !pcKeepOut->oBounds())
        return {};
    const CLineRoom cRoom(*pcKeepOut, cBox, cArea);
    const ETextAlignment eAlignment = eTextAlignment(lFlags);
    const int32_t lUnaligned = lFlags & ~(TEXT_LEFT | TEXT_CENTRE | TEXT_RIGHT);
    std::vector<CPlace> vecPlaces;
    if (const std::optional<CDrawRect>& oOwner = pcKeepOut->oOwner(); oOwner && eAlignment == ETextAlignment::Centre)
    {
        // A control's centred caption goes beside the control, clear of its picture: after it, else before it, twice
        // as far from it as a left-aligned text stands from its box's edge.
        const double dGap = static_cast<double>(ulSize / 3);
        const double dAfter = dRightOf(*oOwner) + dGap;
        const double dAfterEnd = cRoom.dRightEnd(dRightOf(*oOwner));
        if (dAfterEnd > dAfter)
        {
            const CDrawRect cAfter{dAfter, cArea.dY, dAfterEnd - dAfter, cArea.dHeight};
            vecPlaces.push_back({cAfter, cAfter, lUnaligned | TEXT_LEFT});
        }
        const double dBeforeStart = cRoom.dLeftEnd(oOwner->dX);
        if (oOwner->dX - 2.0 * dGap > dBeforeStart)
        {
            const CDrawRect cBefore{dBeforeStart, cArea.dY, oOwner->dX - 2.0 * dGap - dBeforeStart, cArea.dHeight};
            vecPlaces.push_back({cBefore, cBefore, lUnaligned | TEXT_RIGHT});
        }
        return vecPlaces;
    }
    // A control's own caption grows away from the control only; a panel's caption may also move back along its line.
    const bool bOwned = pcKeepOut->oOwner().has_value();
    const double dLeft = bOwned && eAlignment == ETextAlignment::Left ? cArea.dX : cRoom.dLeftEnd(cArea.dX);
    const double dRight =
        bOwned && eAlignment == ETextAlignment::Right ? dRightOf(cArea) : cRoom.dRightEnd(dRightOf(cArea));
    const double dSpan = dRight - dLeft;
    if (dSpan <= cArea.dWidth + kdFitSlack)
        return vecPlaces;
    // The text is laid out on the span as its flags place it in its own area, then moved into the room.
    double dMeasureLeft = cArea.dX;
    if (eAlignment == ETextAlignment::Right)
        dMeasureLeft = dRightOf(cArea) - dSpan;
    else if (eAlignment == ETextAlignment::Centre)
        dMeasureLeft = cArea.dX + cArea.dWidth / 2.0 - dSpan / 2.0;
    vecPlaces.push_back(
        {{dMeasureLeft, cArea.dY, dSpan, cArea.dHeight}, {dLeft, cArea.dY, dSpan, cArea.dHeight}, lFlags});
    return vecPlaces;
}

// The byte ends of the words of a line: where a run of other characters meets a space or the end.
std::vector<size_t> vecWordEnds(const std::string& strLine)
{
    std::vector<size_t> vecEnds;
    for (size_t ulByte = 1; ulByte <= strLine.size(); ++ulByte)
        if (strLine[ulByte - 1] != ' ' && (ulByte == strLine.size() || strLine[ulByte] == ' '))
            vecEnds.push_back(ulByte);
    return vecEnds;
}
} // namespace

uint32_t ulSmallestFittingSize(uint32_t ulSize)
{
    // A whole text set small reads better than a part of it: any size down to what still reads.
    return std::min(ulSize, kulSmallestReadableSize);
}

namespace
{
CFittedText cFitTextUnder(const CTextKeepOut* pcKeepOut, CGraphicsContext& cContext, const CDrawRect& cBox,
                          const std::string& strFace, uint32_t ulSize, const std::string& strText, int32_t lFlags)
{
    CFittedText cAsGiven{cBox, ulSize, strText, lFlags, {}};
    if (strText.empty() || !(cBox.dWidth > 0.0) || !(cBox.dHeight > 0.0))
        return cAsGiven;
    static const std::vector<CDrawRect> s_vecNone;
    // A control's own caption is laid out in its box as the control has it; the others only bound where it spreads.
    const std::vector<CDrawRect>& vecKeepOut =
        pcKeepOut != nullptr && !pcKeepOut->oOwner() ? pcKeepOut->vecRects() : s_vecNone;
    const std::optional<CDrawRect> oBounds = pcKeepOut != nullptr ? pcKeepOut->oBounds() : std::nullopt;
    // Glyphs that fit the box as given, stay clear of the controls and inside the panel are left where the box puts
    // them.
    if (std::optional<CFittedText> oFitted = oFitIn(cContext, {cBox, cBox, lFlags}, strFace, ulSize, strText, lFlags))
    {
        const CDrawRect& cGlyphs = oFitted->cGlyphs;
        const bool bEmpty = cGlyphs.dWidth <= 0.0 || cGlyphs.dHeight <= 0.0;
        if (bEmpty || (std::none_of(vecKeepOut.begin(), vecKeepOut.end(),
                                    [&](const CDrawRect& cRect)
                                    { return !bHolds(cRect, cBox) && bInsidesMeet(cGlyphs, cRect); }) &&
                       (!oBounds || bHolds(*oBounds, cGlyphs))))
            return *oFitted;
    }
    CDrawRect cArea = cFreePart(cBox, vecKeepOut);
    if (oBounds)
        cArea = oCommonPart(cArea, *oBounds).value_or(cArea);
    const uint32_t ulSmallest = ulSmallestFittingSize(ulSize);
    const auto vecPlaces = [&](uint32_t ulTry)
    {
        std::vector<CPlace> vecAll{{cArea, cArea, lFlags}};
        for (const CPlace& cPlace : vecSpreadPlaces(pcKeepOut, cBox, cArea, ulTry, lFlags))
            vecAll.push_back(cPlace);
        return vecAll;
    };
    for (uint32_t ulTry = ulSize;; --ulTry)
    {
        for (const CPlace& cPlace : vecPlaces(ulTry))
            if (std::optional<CFittedText> oFitted = oFitIn(cContext, cPlace, strFace, ulTry, strText))
                return *oFitted;
        if (ulTry <= ulSmallest)
            break;
    }

    // On one line at the smallest size: the most first words that fit with an ellipsis after them, in whichever place
    // holds the most.
    std::string strLine = strText;
    std::replace_if(
        strLine.begin(), strLine.end(), [](char chByte) { return chByte == '\n' || chByte == '\r'; }, ' ');
    const std::vector<size_t> vecEnds = vecWordEnds(strLine);
    if (vecEnds.empty())
        return cAsGiven;
    const std::vector<CPlace> vecLast = vecPlaces(ulSmallest);
    const auto oFitWords = [&](const CPlace& cPlace, size_t ulWords, bool bEllipsis)
    {
        CPlace cLine = cPlace;
        cLine.lFlags |= TEXT_SINGLE_LINE;
        const std::string strShown = strLine.substr(0, vecEnds[ulWords - 1]) + (bEllipsis ? kstrEllipsis : "");
        return oFitIn(cContext, cLine, strFace, ulSmallest, strShown, cLine.lFlags);
    };
    std::optional<CFittedText> oBest;
    size_t ulBestWords = 0;
    for (const CPlace& cPlace : vecLast)
    {
        // Fewer words never take more room: the most that fit are found by halving.
        size_t ulFewest = 0, ulMost = vecEnds.size();
        while (ulFewest + 1 < ulMost)
        {
            const size_t ulMiddle = (ulFewest + ulMost) / 2;
            if (oFitWords(cPlace, ulMiddle, true))
                ulFewest = ulMiddle;
            else
                ulMost = ulMiddle;
        }
        if (ulFewest > ulBestWords)
        {
            ulBestWords = ulFewest;
            oBest = oFitWords(cPlace, ulFewest, true);
        }
    }
    if (oBest)
        return *oBest;
    // Not even the first word and an ellipsis fit: the first word alone, else the first word drawn past its room in
    // the widest place there is, rather than a part of it that tells nothing.
    const bool bMore = vecEnds.size() > 1;
    if (bMore)
        for (const CPlace& cPlace : vecLast)
            if (std::optional<CFittedText> oFirst = oFitWords(cPlace, 1, false))
                return *oFirst;
    const CPlace* pcWidest = &vecLast.front();
    for (const CPlace& cPlace : vecLast)
        if (cPlace.cRoom.dWidth > pcWidest->cRoom.dWidth)
            pcWidest = &cPlace;
    const int32_t lLineFlags = pcWidest->lFlags | TEXT_SINGLE_LINE;
    const std::string strFirst = strLine.substr(0, vecEnds.front()) + (bMore ? kstrEllipsis : "");
    CFittedText cCrowded{pcWidest->cMeasure, ulSmallest, strFirst, lLineFlags, {}};
    cCrowded.cGlyphs =
        cContext.cMeasureTextGlyphs(pcWidest->cMeasure, strFace, ulSmallest, strFirst, lLineFlags).cBounds;
    cCrowded.bCrowded = true;
    return cCrowded;
}
} // namespace

CFittedText cFitText(CGraphicsContext& cContext, const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                     const std::string& strText, int32_t lFlags)
{
    const CTextKeepOut* pcKeepOut = CTextKeepOut::pcInForce();
    CFittedText cFitted = cFitTextUnder(pcKeepOut, cContext, cBox, strFace, ulSize, strText, lFlags);
    const CDrawRect& cGlyphs = cFitted.cGlyphs;
    if (pcKeepOut != nullptr && cGlyphs.dWidth > 0.0 && cGlyphs.dHeight > 0.0)
        pcKeepOut->vAddText(cGlyphs);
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

CTextKeepOut::CTextKeepOut(const std::vector<CXPRect>& vecRects, const CXPRect& cBounds) : CTextKeepOut(vecRects)
{
    CXPRect cOrdered = cBounds;
    cOrdered.vNormalise();
    m_oBounds = cToDrawRect(cOrdered);
}

CTextKeepOut::CTextKeepOut(const std::vector<CXPRect>& vecRects, const CXPRect& cBounds, const CXPRect& cOwner)
    : CTextKeepOut(vecRects, cBounds)
{
    CXPRect cOrdered = cOwner;
    cOrdered.vNormalise();
    m_oOwner = cToDrawRect(cOrdered);
}

CTextKeepOut::~CTextKeepOut()
{
    g_pcKeepOutInForce = m_pcPrevious;
}

const CTextKeepOut* CTextKeepOut::pcInForce()
{
    return g_pcKeepOutInForce;
}
