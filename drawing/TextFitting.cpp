#include "drawing/TextFitting.h"

#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"
#include "platform/TextPlacement.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

namespace
{
// Glyph outlines are measured in fractions of a point; a hair past an edge is no overlap.
constexpr double kdFitSlack = 1e-6;
constexpr uint32_t kulSmallestReadableSize = 6;
// The least space between a text that spreads and one drawn before it on its line.
constexpr double kdTextSpace = 4.0;
// The space a text keeps from the edge of a control it stands beside: a pixel of the ground shows between them.
constexpr double kdEdgeSpace = 1.0;
// How many of its box's heights a text drawn past its box may stand above or below it; along its line it moves no
// further than its box is wide.
constexpr double kdFarthestPast = 2.0;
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

bool bEmpty(const CDrawRect& cRect)
{
    return !(cRect.dWidth > 0.0) || !(cRect.dHeight > 0.0);
}

CDrawRect cMoved(const CDrawRect& cRect, double dRight, double dDown)
{
    return CDrawRect{cRect.dX + dRight, cRect.dY + dDown, cRect.dWidth, cRect.dHeight};
}

CDrawRect cGrown(const CDrawRect& cRect, double dBy)
{
    return CDrawRect{cRect.dX - dBy, cRect.dY - dBy, cRect.dWidth + 2.0 * dBy, cRect.dHeight + 2.0 * dBy};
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

// The part of the box clear of every keep-out rectangle that meets it: first moved off the rectangles it runs into,
// then cut back where the move ran into others.
CDrawRect cFreePart(const CDrawRect& cBox, const std::vector<CDrawRect>& vecStops)
{
    CDrawRect cArea = cBox;
    for (const bool bMove : {true, false})
        for (const CDrawRect& cRect : vecStops)
            if (bInsidesMeet(cArea, cRect))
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

// The text with its line breaks as spaces: what is shortened or cut is one line of words.
std::string strOnOneLine(std::string strText)
{
    std::replace_if(
        strText.begin(), strText.end(), [](char chByte) { return chByte == '\n' || chByte == '\r'; }, ' ');
    return strText;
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

// The byte ends of the characters of a word, the last one's included.
std::vector<size_t> vecCharacterEnds(const std::string& strWord)
{
    std::vector<size_t> vecEnds;
    for (size_t ulByte = 1; ulByte <= strWord.size(); ++ulByte)
        if (ulByte == strWord.size() || (static_cast<unsigned char>(strWord[ulByte]) & 0xC0) != 0x80)
            vecEnds.push_back(ulByte);
    return vecEnds;
}

// One text fitted under the keep-out in force: where it may go and what it must keep clear of.
class CFitter
{
public:
    CFitter(const CTextKeepOut* pcKeepOut, CGraphicsContext& cContext, const CDrawRect& cBox,
            const std::string& strFace, int32_t lFlags)
        : m_pcKeepOut(pcKeepOut), m_cContext(cContext), m_cBox(cBox), m_strFace(strFace), m_lFlags(lFlags)
    {
        if (pcKeepOut == nullptr)
            return;
        // A rectangle that holds the whole box is the text's own ground; a control's own caption never keeps clear
        // of the control. The others are kept clear of by a space.
        for (const CDrawRect& cRect : pcKeepOut->vecRects())
            if (!bHolds(cRect, cBox) && cRect != pcKeepOut->oOwner())
                m_vecStops.push_back(cGrown(cRect, kdEdgeSpace));
        if (pcKeepOut->oBounds())
            m_pcBounds = &*pcKeepOut->oBounds();
        if (pcKeepOut->oFace())
        {
            m_pcFace = &*pcKeepOut->oFace();
            m_cFaceSpaced = cGrown(*m_pcFace, kdEdgeSpace);
        }
    }

    // Nothing to place, or a text scrolled wholly out of the panel's room, which is not seen wherever it goes.
    bool bNothingToPlace(const std::string& strText) const
    {
        return strText.empty() || bEmpty(m_cBox) || (m_pcBounds != nullptr && !bInsidesMeet(m_cBox, *m_pcBounds));
    }

    CFittedText cFit(uint32_t ulSize, const std::string& strText) const
    {
        CFittedText cAsGiven{m_cBox, ulSize, strText, m_lFlags, {}};
        if (bNothingToPlace(strText))
            return cAsGiven;
        // Glyphs that fit the box as given and keep clear are left where the box puts them; a control's own caption is
        // laid out in its box as the control has it, and only kept inside the panel.
        const CPlace cGiven{m_cBox, m_cBox, m_lFlags};
        if (std::optional<CFittedText> oFitted = oFitIn(cGiven, ulSize, strText, m_lFlags, false))
            return *oFitted;
        if (std::optional<CFittedText> oFitted = oOnFaceBeside(ulSize, strText))
            return *oFitted;
        if (bOwned())
            if (std::optional<CFittedText> oFitted = oFitIn(cGiven, ulSize, strText, m_lFlags, true))
                return *oFitted;
        const std::string strLine = strOnOneLine(strText);
        const std::vector<size_t> vecEnds = vecWordEnds(strLine);
        if (vecEnds.empty())
            return cAsGiven;
        const std::string strFirst = strLine.substr(0, vecEnds.front());
        const uint32_t ulSmallest = ulSmallestFittingSize(ulSize);
        // A control's own caption is set smaller in its box before it goes past it; one laid out on its face stays
        // there whatever lies over the face, where the panel shows it.
        if (bOwned())
            for (uint32_t ulTry = ulSize; ulTry >= ulSmallest && ulTry > 0; --ulTry)
                for (const int32_t lFlags : {m_lFlags, m_lFlags | TEXT_WORD_WRAP})
                    if (std::optional<CFittedText> oFitted = oFitIn(cGiven, ulTry, strText, lFlags, true))
                        return *oFitted;
        if (bOnFace())
            for (uint32_t ulTry = ulSize; ulTry >= ulSmallest && ulTry > 0; --ulTry)
                for (const int32_t lFlags : {m_lFlags, m_lFlags | TEXT_WORD_WRAP})
                {
                    const CTextGlyphs cGlyphs =
                        m_cContext.cMeasureTextGlyphs(m_cBox, m_strFace, ulTry, strText, lFlags);
                    if (cGlyphs.bWhole && bHolds(*m_pcFace, cGlyphs.cBounds) &&
                        (m_pcBounds == nullptr || bHolds(*m_pcBounds, cGlyphs.cBounds)))
                        return CFittedText{m_cBox, ulTry, strText, lFlags, cGlyphs.cBounds};
                }
        // On its line, beside its place; a text whose first word finds no room there takes the free room a little
        // higher or lower before it is set smaller. One that fits its line at no size takes that room rather than
        // lose words.
        std::vector<bool> vecTriedNearby;
        for (uint32_t ulTry = ulSize;; --ulTry)
        {
            const std::vector<CPlace> vecLine = vecLinePlaces(m_cBox, ulTry, true);
            if (std::optional<CFittedText> oFitted = oFitInAny(vecLine, ulTry, strText))
                return *oFitted;
            const bool bFirstWordFits =
                std::any_of(vecLine.begin(), vecLine.end(),
                            [&](const CPlace& cPlace)
                            { return oFitIn(cPlace, ulTry, strFirst, cPlace.lFlags | TEXT_SINGLE_LINE, false); });
            vecTriedNearby.push_back(!bFirstWordFits);
            if (!bFirstWordFits)
                if (std::optional<CFittedText> oFitted = oFitInAny(vecNearbyPlaces(ulTry), ulTry, strText))
                    return *oFitted;
            if (ulTry <= ulSmallest)
                break;
        }
        for (uint32_t ulTry = ulSize; ulTry >= ulSmallest && ulTry > 0; --ulTry)
            if (!vecTriedNearby[ulSize - ulTry])
                if (std::optional<CFittedText> oFitted = oFitInAny(vecNearbyPlaces(ulTry), ulTry, strText))
                    return *oFitted;
        // A control's own caption names what it does: past its box whole rather than without its last words, on one
        // line, else on lines of whole words, as large as they find room.
        if (bOwned() && vecEnds.size() > 1)
        {
            if (std::optional<CFittedText> oPast =
                    oPastItsBox(strLine, ulSmallest, m_cBox, m_lFlags | TEXT_SINGLE_LINE))
                return *oPast;
            for (uint32_t ulTry = ulSize; ulTry >= ulSmallest && ulTry > 0; --ulTry)
                if (std::optional<CFittedText> oPast = oWrappedPastItsBox(strLine, vecEnds, ulTry))
                    return *oPast;
        }
        std::vector<CPlace> vecLast = vecLinePlaces(m_cBox, ulSmallest, true);
        for (CPlace& cPlace : vecNearbyPlaces(ulSmallest))
            vecLast.push_back(std::move(cPlace));
        if (std::optional<CFittedText> oShortened = oFirstWords(strLine, vecEnds, ulSmallest, vecLast))
            return *oShortened;
        if (std::optional<CFittedText> oPast = oPastItsBox(strFirst, ulSmallest, m_cBox, m_lFlags | TEXT_SINGLE_LINE))
            return *oPast;
        CDrawRect cArea = cFreePart(m_cBox, m_vecStops);
        if (m_pcBounds != nullptr)
            cArea = oCommonPart(cArea, *m_pcBounds).value_or(CDrawRect{m_cBox.dX, m_cBox.dY, 0.0, 0.0});
        return cClipped(strFirst, ulSmallest, cArea);
    }

    // A name is its owner's and has no room but its box: set smaller or shortened there as any text, and where even
    // that does not fit, cut at the box after the last glyph that ends inside it.
    CFittedText cFitInBox(uint32_t ulSize, const std::string& strText) const
    {
        CFittedText cAsGiven{m_cBox, ulSize, strText, m_lFlags, {}};
        if (bNothingToPlace(strText))
            return cAsGiven;
        // The box's part clear of the controls, without moving off them, and inside the panel.
        const CDrawRect cNone{m_cBox.dX, m_cBox.dY, 0.0, 0.0};
        CDrawRect cRoom = oCommonPart(cFreePart(m_cBox, m_vecStops), m_cBox).value_or(cNone);
        if (m_pcBounds != nullptr)
            cRoom = oCommonPart(cRoom, *m_pcBounds).value_or(cNone);
        const std::vector<CPlace> vecRoom{{cRoom, cRoom, m_lFlags}};
        const uint32_t ulSmallest = ulSmallestFittingSize(ulSize);
        for (uint32_t ulTry = ulSize;; --ulTry)
        {
            if (std::optional<CFittedText> oFitted = oFitInAny(vecRoom, ulTry, strText))
                return *oFitted;
            if (ulTry <= ulSmallest)
                break;
        }
        const std::string strLine = strOnOneLine(strText);
        const std::vector<size_t> vecEnds = vecWordEnds(strLine);
        if (vecEnds.empty())
            return cAsGiven;
        if (std::optional<CFittedText> oShortened = oFirstWords(strLine, vecEnds, ulSmallest, vecRoom))
            return *oShortened;
        return cClipped(strLine.substr(0, vecEnds.back()), ulSmallest, cRoom);
    }

private:
    bool bOwned() const { return m_pcKeepOut != nullptr && m_pcKeepOut->oOwner().has_value(); }
    // A control's own caption laid out on its face, as a button's is.
    bool bOnFace() const { return bOwned() && m_pcFace != nullptr && bHolds(*m_pcFace, m_cBox); }

    // A caption on its face that another control or text crosses there: in the face's largest part clear of them,
    // from its size down, as its flags lay it out there; none when no part holds it.
    std::optional<CFittedText> oOnFaceBeside(uint32_t ulSize, const std::string& strText) const
    {
        if (!bOnFace())
            return std::nullopt;
        CDrawRect cArea = m_cBox;
        const auto fnBeside = [&](const CDrawRect& cRect)
        {
            if (bInsidesMeet(cArea, cRect))
                cArea = cPartBeside(cArea, cRect, m_cBox, false);
        };
        for (const CDrawRect& cRect : m_vecStops)
            fnBeside(cRect);
        for (const CDrawRect& cText : m_pcKeepOut->vecTexts())
            fnBeside(cGrown(cText, kdEdgeSpace));
        if (cArea == m_cBox || !bHolds(m_cBox, cArea))
            return std::nullopt;
        const CPlace cPlace{cArea, cArea, m_lFlags};
        for (uint32_t ulTry = ulSize; ulTry >= ulSmallestFittingSize(ulSize) && ulTry > 0; --ulTry)
            if (std::optional<CFittedText> oFitted = oFitIn(cPlace, ulTry, strText, m_lFlags, false))
                return oFitted;
        return std::nullopt;
    }

    // Whether glyphs there stay inside the panel, off the owner's face unless wholly on it, and clear of the texts
    // drawn before.
    bool bInsideAndOffFace(const CDrawRect& cGlyphs) const
    {
        if (m_pcBounds != nullptr && !bHolds(*m_pcBounds, cGlyphs))
            return false;
        if (m_pcFace != nullptr && bInsidesMeet(cGlyphs, m_cFaceSpaced) && !bHolds(*m_pcFace, cGlyphs))
            return false;
        return m_pcKeepOut == nullptr ||
               std::none_of(m_pcKeepOut->vecTexts().begin(), m_pcKeepOut->vecTexts().end(),
                            [&](const CDrawRect& cText) { return bInsidesMeet(cGlyphs, cText); });
    }

    // Whether glyphs there stay inside the panel, off the owner's face, clear of the texts drawn before and of every
    // control but the text's ground.
    bool bClear(const CDrawRect& cGlyphs) const
    {
        if (bEmpty(cGlyphs))
            return true;
        return bInsideAndOffFace(cGlyphs) &&
               std::none_of(m_vecStops.begin(), m_vecStops.end(),
                            [&](const CDrawRect& cRect) { return bInsidesMeet(cGlyphs, cRect); });
    }

    // The text laid out in the place, its box moved so that its glyphs lie inside the room and clear of what they
    // must keep clear of (inside the panel only, when bInsideOnly); none when they cannot.
    std::optional<CFittedText> oFitIn(const CPlace& cPlace, uint32_t ulSize, const std::string& strText, int32_t lFlags,
                                      bool bInsideOnly) const
    {
        const CTextGlyphs cGlyphs = m_cContext.cMeasureTextGlyphs(cPlace.cMeasure, m_strFace, ulSize, strText, lFlags);
        if (!cGlyphs.bWhole)
            return std::nullopt;
        CFittedText cFitted{cPlace.cMeasure, ulSize, strText, lFlags, cGlyphs.cBounds};
        if (bEmpty(cGlyphs.cBounds))
            return cFitted;
        const CDrawRect& cBounds = cGlyphs.cBounds;
        const CDrawRect& cRoom = cPlace.cRoom;
        if (cBounds.dWidth > cRoom.dWidth + kdFitSlack || cBounds.dHeight > cRoom.dHeight + kdFitSlack)
            return std::nullopt;
        const double dRight = dShiftInto(cBounds.dX, cBounds.dWidth, cRoom.dX, cRoom.dWidth);
        const double dDown = dShiftInto(cBounds.dY, cBounds.dHeight, cRoom.dY, cRoom.dHeight);
        cFitted.cBox = cMoved(cFitted.cBox, dRight, dDown);
        cFitted.cGlyphs = cMoved(cFitted.cGlyphs, dRight, dDown);
        const bool bFits = bInsideOnly ? bInsideAndOffFace(cFitted.cGlyphs) : bClear(cFitted.cGlyphs);
        return bFits ? std::optional<CFittedText>(cFitted) : std::nullopt;
    }

    // The text in the first of the places it fits, as its flags lay it out or wrapped between words.
    std::optional<CFittedText> oFitInAny(const std::vector<CPlace>& vecPlaces, uint32_t ulSize,
                                         const std::string& strText) const
    {
        for (const CPlace& cPlace : vecPlaces)
            for (const int32_t lFlags : {cPlace.lFlags, cPlace.lFlags | TEXT_WORD_WRAP})
                if (std::optional<CFittedText> oFitted = oFitIn(cPlace, ulSize, strText, lFlags, false))
                    return oFitted;
        return std::nullopt;
    }

    // Where the text may go on the band at the size: the band, or with bFree the part of it clear of the controls,
    // then the free room of its line beside it.
    std::vector<CPlace> vecLinePlaces(const CDrawRect& cBand, uint32_t ulSize, bool bFree) const
    {
        CDrawRect cArea = bFree ? cFreePart(cBand, m_vecStops) : cBand;
        if (bFree && m_pcBounds != nullptr)
            cArea = oCommonPart(cArea, *m_pcBounds).value_or(cArea);
        std::vector<CPlace> vecPlaces{{cArea, cArea, m_lFlags}};
        for (CPlace& cPlace : vecSpreadPlaces(cArea, ulSize))
            vecPlaces.push_back(std::move(cPlace));
        return vecPlaces;
    }

    // The line's places a point higher or lower at a time, nearest first, as far as the box is high.
    std::vector<CPlace> vecNearbyPlaces(uint32_t ulSize) const
    {
        std::vector<CPlace> vecPlaces;
        for (double dShift = 1.0; dShift <= std::ceil(m_cBox.dHeight); dShift += 1.0)
            for (const double dDown : {-dShift, dShift})
                for (CPlace& cPlace : vecLinePlaces(cMoved(m_cBox, 0.0, dDown), ulSize, false))
                    vecPlaces.push_back(std::move(cPlace));
        return vecPlaces;
    }

    // Where a text that does not fit its band may spread along its line into the keep-out's free room.
    std::vector<CPlace> vecSpreadPlaces(const CDrawRect& cBand, uint32_t ulSize) const
    {
        if (m_pcKeepOut == nullptr || m_pcBounds == nullptr)
            return {};
        const ETextAlignment eAlignment = eTextAlignment(m_lFlags);
        const int32_t lUnaligned = m_lFlags & ~(TEXT_LEFT | TEXT_CENTRE | TEXT_RIGHT);
        std::vector<CPlace> vecPlaces;
        if (const std::optional<CDrawRect>& oOwner = m_pcKeepOut->oOwner();
            oOwner && eAlignment == ETextAlignment::Centre && cBand.dY < dBottomOf(*oOwner) &&
            oOwner->dY < dBottomOf(cBand))
        {
            // A control's centred caption on the control's line goes beside it, clear of its picture: after it, else
            // before it, twice as far from it as a left-aligned text stands from its box's edge. Above or below the
            // control it spreads as any caption.
            const double dGap = static_cast<double>(ulSize / 3);
            const double dAfter = dRightOf(*oOwner) + dGap;
            const double dAfterEnd = dRightEnd(cBand, dRightOf(*oOwner));
            if (dAfterEnd > dAfter)
            {
                const CDrawRect cAfter{dAfter, cBand.dY, dAfterEnd - dAfter, cBand.dHeight};
                vecPlaces.push_back({cAfter, cAfter, lUnaligned | TEXT_LEFT});
            }
            const double dBeforeStart = dLeftEnd(cBand, oOwner->dX);
            if (oOwner->dX - 2.0 * dGap > dBeforeStart)
            {
                const CDrawRect cBefore{dBeforeStart, cBand.dY, oOwner->dX - 2.0 * dGap - dBeforeStart, cBand.dHeight};
                vecPlaces.push_back({cBefore, cBefore, lUnaligned | TEXT_RIGHT});
            }
            return vecPlaces;
        }
        // A control's own caption grows away from the control only; a panel's caption may also move back along its
        // line.
        const bool bOwnCaption = bOwned();
        const double dLeft = bOwnCaption && eAlignment == ETextAlignment::Left ? cBand.dX : dLeftEnd(cBand, cBand.dX);
        const double dRight =
            bOwnCaption && eAlignment == ETextAlignment::Right ? dRightOf(cBand) : dRightEnd(cBand, dRightOf(cBand));
        const double dSpan = dRight - dLeft;
        if (dSpan <= cBand.dWidth + kdFitSlack)
            return vecPlaces;
        // The text is laid out on the span as its flags place it in its own band, then moved into the room.
        double dMeasureLeft = cBand.dX;
        if (eAlignment == ETextAlignment::Right)
            dMeasureLeft = dRightOf(cBand) - dSpan;
        else if (eAlignment == ETextAlignment::Centre)
            dMeasureLeft = cBand.dX + cBand.dWidth / 2.0 - dSpan / 2.0;
        vecPlaces.push_back(
            {{dMeasureLeft, cBand.dY, dSpan, cBand.dHeight}, {dLeft, cBand.dY, dSpan, cBand.dHeight}, m_lFlags});
        return vecPlaces;
    }

    // The rectangles on the band that stop a line spreading along it: the controls but the text's ground, and the
    // texts drawn before, with a space either side so that two texts never read as one.
    template <typename F> void vForEachStop(const CDrawRect& cBand, F fnStop) const
    {
        const auto bOnBand = [&](const CDrawRect& cRect)
        { return cRect.dY < dBottomOf(cBand) && cBand.dY < dBottomOf(cRect); };
        for (const CDrawRect& cRect : m_vecStops)
            if (bOnBand(cRect))
                fnStop(cRect);
        for (const CDrawRect& cText : m_pcKeepOut->vecTexts())
            if (bOnBand(cText))
                fnStop(CDrawRect{cText.dX - kdTextSpace, cText.dY, cText.dWidth + 2.0 * kdTextSpace, cText.dHeight});
    }

    // How far the band's free room reaches to the right of dFrom, and to the left of it.
    double dRightEnd(const CDrawRect& cBand, double dFrom) const
    {
        double dEnd = dRightOf(*m_pcBounds);
        vForEachStop(cBand,
                     [&](const CDrawRect& cRect)
                     {
                         if (dRightOf(cRect) > dFrom)
                             dEnd = std::min(dEnd, std::max(cRect.dX, dFrom));
                     });
        return std::max(dEnd, dFrom);
    }

    double dLeftEnd(const CDrawRect& cBand, double dFrom) const
    {
        double dEnd = m_pcBounds->dX;
        vForEachStop(cBand,
                     [&](const CDrawRect& cRect)
                     {
                         if (cRect.dX < dFrom)
                             dEnd = std::max(dEnd, std::min(dRightOf(cRect), dFrom));
                     });
        return std::min(dEnd, dFrom);
    }

    // On one line at the smallest size: the most first words that fit with an ellipsis after them, in whichever
    // place holds the most; else the first word alone where it fits; none when not even that fits.
    std::optional<CFittedText> oFirstWords(const std::string& strLine, const std::vector<size_t>& vecEnds,
                                           uint32_t ulSize, const std::vector<CPlace>& vecLast) const
    {
        const auto oFitWords = [&](const CPlace& cPlace, size_t ulWords, bool bEllipsis)
        {
            const std::string strShown = strLine.substr(0, vecEnds[ulWords - 1]) + (bEllipsis ? kstrEllipsis : "");
            return oFitIn(cPlace, ulSize, strShown, cPlace.lFlags | TEXT_SINGLE_LINE, false);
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
        if (oBest || vecEnds.size() < 2)
            return oBest;
        for (const CPlace& cPlace : vecLast)
            if (std::optional<CFittedText> oFirst = oFitWords(cPlace, 1, false))
                return oFirst;
        return std::nullopt;
    }

    // The words laid out whole in the measure box, past their own box: in the free room of the panel nearest to where
    // the measure box puts them, on their line first, then a point higher or lower at a time; none when there is no
    // such room. Lines dTaller higher than one line together move half that further, so that the nearest of them
    // reaches as far from the box as one line would.
    std::optional<CFittedText> oPastItsBox(const std::string& strWords, uint32_t ulSize, const CDrawRect& cMeasure,
                                           int32_t lFlags, double dTaller = 0.0) const
    {
        const CTextGlyphs cGlyphs = m_cContext.cMeasureTextGlyphs(cMeasure, m_strFace, ulSize, strWords, lFlags);
        if (!cGlyphs.bWhole)
            return std::nullopt;
        CFittedText cPast{cMeasure, ulSize, strWords, lFlags, cGlyphs.cBounds, true};
        if (bEmpty(cGlyphs.cBounds))
            return cPast;
        const double dFarthest = std::ceil(kdFarthestPast * m_cBox.dHeight + dTaller / 2.0);
        const double dFarthestAlong = std::max(m_cBox.dWidth, cGlyphs.cBounds.dWidth);
        for (double dDown = 0.0; dDown <= dFarthest; dDown += 1.0)
            for (const double dLine : {dDown, -dDown})
                if (const std::optional<double> oRight =
                        oNearestFreeAlong(cMoved(cGlyphs.cBounds, 0.0, dLine), dFarthestAlong))
                {
                    cPast.cBox = cMoved(cMeasure, *oRight, dLine);
                    cPast.cGlyphs = cMoved(cGlyphs.cBounds, *oRight, dLine);
                    return cPast;
                }
        return std::nullopt;
    }

    // The words past their box on lines of whole words, each line no wider than the widest word: the lines stand
    // where the box's alignment puts them, and move together into the nearest free room.
    std::optional<CFittedText> oWrappedPastItsBox(const std::string& strLine, const std::vector<size_t>& vecEnds,
                                                  uint32_t ulSize) const
    {
        CDrawRect cWords;
        size_t ulStart = 0;
        for (const size_t ulEnd : vecEnds)
        {
            while (strLine[ulStart] == ' ')
                ++ulStart;
            const CDrawRect cWord =
                m_cContext
                    .cMeasureTextGlyphs(m_cBox, m_strFace, ulSize, strLine.substr(ulStart, ulEnd - ulStart),
                                        m_lFlags | TEXT_SINGLE_LINE)
                    .cBounds;
            cWords.dWidth = std::max(cWords.dWidth, cWord.dWidth);
            cWords.dHeight = std::max(cWords.dHeight, cWord.dHeight);
            ulStart = ulEnd;
        }
        const double dWidth = std::ceil(cWords.dWidth);
        double dLeft = m_cBox.dX;
        if (eTextAlignment(m_lFlags) == ETextAlignment::Right)
            dLeft = dRightOf(m_cBox) - dWidth;
        else if (eTextAlignment(m_lFlags) == ETextAlignment::Centre)
            dLeft = m_cBox.dX + (m_cBox.dWidth - dWidth) / 2.0;
        const CDrawRect cMeasure{dLeft, m_cBox.dY, dWidth, m_cBox.dHeight};
        const int32_t lFlags = (m_lFlags & ~TEXT_SINGLE_LINE) | TEXT_WORD_WRAP;
        const double dLines =
            m_cContext.cMeasureTextGlyphs(cMeasure, m_strFace, ulSize, strLine, lFlags).cBounds.dHeight;
        return oPastItsBox(strLine, ulSize, cMeasure, lFlags, std::max(dLines - cWords.dHeight, 0.0));
    }

    // How far the glyphs move along their line, the least either way and no further than dFarthest, to stand clear;
    // none when nowhere that near is clear. They may stand where they are, or against an edge of something in their
    // way.
    std::optional<double> oNearestFreeAlong(const CDrawRect& cGlyphs, double dFarthest) const
    {
        std::vector<double> vecMoves{0.0};
        const auto fnBeside = [&](const CDrawRect& cRect)
        {
            vecMoves.push_back(cRect.dX - dRightOf(cGlyphs));
            vecMoves.push_back(dRightOf(cRect) - cGlyphs.dX);
        };
        if (m_pcBounds != nullptr)
        {
            vecMoves.push_back(m_pcBounds->dX - cGlyphs.dX);
            vecMoves.push_back(dRightOf(*m_pcBounds) - dRightOf(cGlyphs));
        }
        for (const CDrawRect& cRect : m_vecStops)
            fnBeside(cRect);
        if (m_pcFace != nullptr)
            fnBeside(m_cFaceSpaced);
        if (m_pcKeepOut != nullptr)
            for (const CDrawRect& cText : m_pcKeepOut->vecTexts())
                fnBeside(CDrawRect{cText.dX - kdTextSpace, cText.dY, cText.dWidth + 2.0 * kdTextSpace, cText.dHeight});
        std::sort(vecMoves.begin(), vecMoves.end(),
                  [](double dFirst, double dSecond) { return std::abs(dFirst) < std::abs(dSecond); });
        for (const double dMove : vecMoves)
            if (std::abs(dMove) <= dFarthest && bClear(cMoved(cGlyphs, dMove, 0.0)))
                return dMove;
        return std::nullopt;
    }

    // No room anywhere: the word's first characters that fit the area (the part of its box the panel shows, clear of
    // the controls), cut between two glyphs and never wrapped; nothing when not even one fits.
    CFittedText cClipped(const std::string& strWord, uint32_t ulSize, const CDrawRect& cArea) const
    {
        const CPlace cPlace{cArea, cArea, m_lFlags | TEXT_SINGLE_LINE};
        CFittedText cClipped{cArea, ulSize, std::string(), cPlace.lFlags, {}, true};
        for (const size_t ulEnd : vecCharacterEnds(strWord))
        {
            std::optional<CFittedText> oPart = oFitIn(cPlace, ulSize, strWord.substr(0, ulEnd), cPlace.lFlags, false);
            if (!oPart)
                break;
            cClipped = *oPart;
            cClipped.bCrowded = true;
        }
        return cClipped;
    }

    const CTextKeepOut* m_pcKeepOut;
    CGraphicsContext& m_cContext;
    const CDrawRect& m_cBox;
    const std::string& m_strFace;
    int32_t m_lFlags;
    // The controls the text keeps clear of, the room of the panel it keeps inside and the face of the control whose
    // caption it is.
    std::vector<CDrawRect> m_vecStops;
    const CDrawRect* m_pcBounds = nullptr;
    const CDrawRect* m_pcFace = nullptr;
    CDrawRect m_cFaceSpaced;
};
} // namespace

uint32_t ulSmallestFittingSize(uint32_t ulSize)
{
    // A whole text set small reads better than a part of it: any size down to what still reads.
    return std::min(ulSize, kulSmallestReadableSize);
}

namespace
{
using FFit = CFittedText (CFitter::*)(uint32_t, const std::string&) const;

// A bit mixer: every bit of the value reaches every bit of the result.
uint64_t ullMixed(uint64_t ullValue)
{
    ullValue = (ullValue ^ (ullValue >> 30)) * 0xBF58476D1CE4E5B9ull;
    ullValue = (ullValue ^ (ullValue >> 27)) * 0x94D049BB133111EBull;
    return ullValue ^ (ullValue >> 31);
}

// A rectangle taken into a running digest, cheaply: the digest is mixed whole when it is read.
uint64_t ullWithRect(uint64_t ullDigest, const CDrawRect& cRect)
{
    for (const double dPart : {cRect.dX, cRect.dY, cRect.dWidth, cRect.dHeight})
        ullDigest = (std::rotl(ullDigest, 23) ^ std::bit_cast<uint64_t>(dPart)) * 0x9E3779B97F4A7C15ull;
    return ullDigest;
}

// What a fit depends on: the text, its box and size, how it is fitted, the measure it is fitted by and the keep-out it
// is fitted under.
struct CFitKey
{
    // None for a name written upwards from the anchor in its column (the box).
    FFit pfnFit = nullptr;
    CDrawPoint cAnchor;
    CDrawRect cBox;
    std::string strFace;
    uint32_t ulSize = 0;
    std::string strText;
    int32_t lFlags = 0;
    uint64_t ullMeasure = 0;
    bool bKeptOut = false;
    uint64_t ullKeepOut = 0;

    bool operator==(const CFitKey&) const = default;
};

struct CFitKeyHash
{
    size_t operator()(const CFitKey& cKey) const
    {
        uint64_t ullHash = ullMixed(ullWithRect(ullWithRect(std::hash<std::string>()(cKey.strText), cKey.cBox),
                                                CDrawRect{cKey.cAnchor.dX, cKey.cAnchor.dY, 0.0, 0.0}));
        for (const uint64_t ullPart :
             {static_cast<uint64_t>(std::hash<std::string>()(cKey.strFace)), static_cast<uint64_t>(cKey.ulSize),
              static_cast<uint64_t>(static_cast<uint32_t>(cKey.lFlags)), cKey.ullMeasure, cKey.ullKeepOut,
              static_cast<uint64_t>(cKey.pfnFit == &CFitter::cFit)})
            ullHash = ullMixed(ullHash ^ ullPart);
        return static_cast<size_t>(ullHash);
    }
};

// Enough for every text of the largest editor page drawn under its keep-outs, with room for the values that change
// between refreshes.
constexpr size_t kulMostFits = 8192;

// Fitting searches sizes and places, measuring the text in each, and an editor fits the same few hundred texts in the
// same places on every redraw: a fit made by a shared measure is kept, for each thread that draws.
thread_local std::unordered_map<CFitKey, CFittedText, CFitKeyHash> g_mapFits;

// The fit fnFit makes, kept for the key where the context measures by a shared measure; later texts keep clear of
// what it placed.
CFittedText cFitKept(CGraphicsContext& cContext, CFitKey cKey, const std::function<CFittedText()>& fnFit)
{
    const CTextKeepOut* pcKeepOut = CTextKeepOut::pcInForce();
    CFittedText cFitted;
    if (const uint64_t ullMeasure = cContext.ullTextMeasure(); ullMeasure != 0)
    {
        cKey.ullMeasure = ullMeasure;
        cKey.bKeptOut = pcKeepOut != nullptr;
        cKey.ullKeepOut = pcKeepOut != nullptr ? ullMixed(pcKeepOut->ullDigest()) : 0;
        if (auto itFit = g_mapFits.find(cKey); itFit != g_mapFits.end())
            cFitted = itFit->second;
        else
        {
            cFitted = fnFit();
            if (g_mapFits.size() >= kulMostFits)
                g_mapFits.clear();
            g_mapFits.emplace(std::move(cKey), cFitted);
        }
    }
    else
        cFitted = fnFit();
    if (pcKeepOut != nullptr && !bEmpty(cFitted.cGlyphs))
        pcKeepOut->vAddText(cFitted.cGlyphs);
    return cFitted;
}

// Fits the text the fitter's way.
CFittedText cFitKeepingOut(FFit pfnFit, CGraphicsContext& cContext, const CDrawRect& cBox, const std::string& strFace,
                           uint32_t ulSize, const std::string& strText, int32_t lFlags)
{
    return cFitKept(
        cContext, CFitKey{pfnFit, {}, cBox, strFace, ulSize, strText, lFlags},
        [&] { return (CFitter(CTextKeepOut::pcInForce(), cContext, cBox, strFace, lFlags).*pfnFit)(ulSize, strText); });
}

// The room of a name written upwards from the anchor: its column, up to what stands in it above the anchor under the
// keep-out in force, inside the keep-out's bounds.
CDrawRect cRoomUpwards(const CDrawPoint& cAnchor, const CDrawRect& cColumn)
{
    // Clear of what stands above by as much as a caption keeps from a control.
    constexpr double kdClear = 2.0;
    CDrawRect cRoom = cColumn;
    const CTextKeepOut* pcKeepOut = CTextKeepOut::pcInForce();
    if (pcKeepOut == nullptr)
        return cRoom;
    const auto fnStopAt = [&](const CDrawRect& cStop)
    {
        const bool bInColumn = cStop.dX < dRightOf(cRoom) && cRoom.dX < dRightOf(cStop);
        const bool bAbove = dBottomOf(cStop) <= cAnchor.dY && dBottomOf(cStop) + kdClear > cRoom.dY;
        if (!bInColumn || !bAbove || bEmpty(cStop))
            return;
        const double dBottom = dBottomOf(cRoom);
        cRoom.dY = dBottomOf(cStop) + kdClear;
        cRoom.dHeight = std::max(0.0, dBottom - cRoom.dY);
    };
    for (const CDrawRect& cRect : pcKeepOut->vecRects())
        fnStopAt(cRect);
    for (const CDrawRect& cText : pcKeepOut->vecTexts())
        fnStopAt(cText);
    if (const std::optional<CDrawRect>& oBounds = pcKeepOut->oBounds(); oBounds && bInsidesMeet(*oBounds, cRoom))
    {
        const double dLeft = std::max(cRoom.dX, oBounds->dX);
        const double dTop = std::max(cRoom.dY, oBounds->dY);
        cRoom = CDrawRect{dLeft, dTop, std::min(dRightOf(cRoom), dRightOf(*oBounds)) - dLeft,
                          std::min(dBottomOf(cRoom), dBottomOf(*oBounds)) - dTop};
    }
    return cRoom;
}

// The name at its size where its glyphs lie in the room, else the largest size down to the smallest where they do,
// else cut at the smallest after its last character that ends inside the room.
CFittedText cFitUpwards(CGraphicsContext& cContext, const CDrawPoint& cAnchor, const CDrawRect& cRoom,
                        const std::string& strFace, uint32_t ulSize, const std::string& strName)
{
    constexpr double kdTurned = 270.0;
    const auto fnInRoom = [&cRoom](const CDrawRect& cGlyphs)
    {
        return cGlyphs.dX >= cRoom.dX - kdFitSlack && cGlyphs.dY >= cRoom.dY - kdFitSlack &&
               dRightOf(cGlyphs) <= dRightOf(cRoom) + kdFitSlack && dBottomOf(cGlyphs) <= dBottomOf(cRoom) + kdFitSlack;
    };
    const auto cAtSize = [&](uint32_t ulAt, const std::string& strText, bool bCut)
    {
        return CFittedText{
            cRoom, ulAt, strText, 0, cContext.cMeasureRotatedTextGlyphs(cAnchor, strFace, ulAt, strText, kdTurned),
            bCut};
    };
    CFittedText cFitted = cAtSize(ulSize, strName, false);
    // A context that tells no outline draws the name as given.
    if (bEmpty(cFitted.cGlyphs) || fnInRoom(cFitted.cGlyphs))
        return cFitted;
    for (uint32_t ulSmaller = ulSize; ulSmaller-- > ulSmallestFittingSize(ulSize);)
    {
        cFitted = cAtSize(ulSmaller, strName, false);
        if (fnInRoom(cFitted.cGlyphs))
            return cFitted;
    }
    const uint32_t ulSmallest = cFitted.ulSize;
    cFitted = CFittedText{cRoom, ulSmallest, std::string(), 0, {}, true};
    for (const size_t ulEnd : vecCharacterEnds(strName))
    {
        CFittedText cPart = cAtSize(ulSmallest, strName.substr(0, ulEnd), true);
        if (!fnInRoom(cPart.cGlyphs))
            break;
        cFitted = std::move(cPart);
    }
    return cFitted;
}
} // namespace

CFittedText cFitText(CGraphicsContext& cContext, const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                     const std::string& strText, int32_t lFlags)
{
    return cFitKeepingOut(&CFitter::cFit, cContext, cBox, strFace, ulSize, strText, lFlags);
}

CFittedText cFitName(CGraphicsContext& cContext, const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                     const std::string& strText, int32_t lFlags)
{
    return cFitKeepingOut(&CFitter::cFitInBox, cContext, cBox, strFace, ulSize, strText, lFlags);
}

CFittedText cFitNameUpwards(CGraphicsContext& cContext, const CDrawPoint& cAnchor, const CDrawRect& cColumn,
                            const std::string& strFace, uint32_t ulSize, const std::string& strName)
{
    return cFitKept(
        cContext, CFitKey{nullptr, cAnchor, cColumn, strFace, ulSize, strName, 0},
        [&] { return cFitUpwards(cContext, cAnchor, cRoomUpwards(cAnchor, cColumn), strFace, ulSize, strName); });
}

CTextKeepOut::CTextKeepOut(const std::vector<CXPRect>& vecRects) : m_pcPrevious(g_pcKeepOutInForce)
{
    m_vecRects.reserve(vecRects.size());
    for (const CXPRect& cRect : vecRects)
    {
        CXPRect cOrdered = cRect;
        cOrdered.vNormalise();
        m_vecRects.push_back(cToDrawRect(cOrdered));
        vDigest(m_vecRects.back());
    }
    // Each part after the rectangles is told from them, and from the texts that follow, by a mark of its own.
    m_ullDigest = ullMixed(m_ullDigest ^ m_vecRects.size());
    g_pcKeepOutInForce = this;
}

CTextKeepOut::CTextKeepOut(const std::vector<CXPRect>& vecRects, const CXPRect& cBounds) : CTextKeepOut(vecRects)
{
    CXPRect cOrdered = cBounds;
    cOrdered.vNormalise();
    m_oBounds = cToDrawRect(cOrdered);
    vDigest(*m_oBounds);
    m_ullDigest = ullMixed(m_ullDigest ^ 1u);
}

CTextKeepOut::CTextKeepOut(const std::vector<CXPRect>& vecRects, const CXPRect& cBounds, const CXPRect& cOwner,
                           const std::optional<CXPRect>& oFace)
    : CTextKeepOut(vecRects, cBounds)
{
    CXPRect cOrdered = cOwner;
    cOrdered.vNormalise();
    m_oOwner = cToDrawRect(cOrdered);
    vDigest(*m_oOwner);
    if (oFace)
    {
        CXPRect cFace = *oFace;
        cFace.vNormalise();
        m_oFace = cToDrawRect(cFace);
        vDigest(*m_oFace);
    }
    m_ullDigest = ullMixed(m_ullDigest ^ (m_oFace ? 3u : 2u));
}

CTextKeepOut::~CTextKeepOut()
{
    g_pcKeepOutInForce = m_pcPrevious;
}

void CTextKeepOut::vAddText(const CDrawRect& cGlyphs) const
{
    m_vecTexts.push_back(cGlyphs);
    vDigest(cGlyphs);
}

void CTextKeepOut::vDigest(const CDrawRect& cRect) const
{
    m_ullDigest = ullWithRect(m_ullDigest, cRect);
}

const CTextKeepOut* CTextKeepOut::pcInForce()
{
    return g_pcKeepOutInForce;
}
