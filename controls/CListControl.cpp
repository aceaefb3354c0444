/*
 * Gives list controls their common replies to a parameter change, a leaving mouse, a press and a
 * finished rename, plus the text and drawing of numbered rows. Redraws travel as rectangles: the
 * handlers return them or add them to the caller's vector, while vSendEditedText, which is given
 * no vector, posts them itself. Row indices count from 0 in the code and from 1 on screen.
 */
#include "controls/CListControl.h"

#include "core/CControlMessage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "drawing/TextFitting.h"
#include "panels/CBaseControlPanel.h"

#include <boost/format.hpp>
#include <cmath>

namespace
{
// Between a row's number and its name: about a space at the rows' size.
constexpr int32_t NUMBER_GAP = 4;
} // namespace

std::string CListControl::strNumberedRow(uint32_t ulRow, const std::string& strText)
{
    // Widening to 64 bits before adding 1 keeps the largest index from wrapping: 4294967295 shows
    // as 4294967296, not 0.
    return (boost::format("%d. ") % (static_cast<uint64_t>(ulRow) + 1)).str() + strText;
}

void CListControl::vDrawNumberedName(CGraphicsContext& cContext, const CXPRect& cRow, int32_t lNameRight,
                                     uint32_t ulRow, const CXPString& strName, const CXPColour& cColour)
{
    constexpr int32_t FLAGS = TEXT_SINGLE_LINE | TEXT_MIDDLE | TEXT_LEFT;
    const CXPString strNumber((boost::format("%d.") % (static_cast<uint64_t>(ulRow) + 1)).str());
    const CFittedText cNumber = cDrawText(cContext, CXPRect{cRow.left, cRow.top, lNameRight, cRow.bottom}, "Oxygen", 12,
                                          strNumber, FLAGS, cColour);
    const CDrawRect& cInk = cNumber.cGlyphs;
    const int32_t lNumberRight = cInk.dWidth > 0.0 ? static_cast<int32_t>(std::ceil(cInk.dX + cInk.dWidth)) : cRow.left;
    // A number ending at 22 with a scaled gap of 4 starts the name at 26. The cap at lNameRight
    // gives a name without room a rectangle of zero width instead of a negative one.
    const int32_t lNameLeft = std::min(lNameRight, std::max(cRow.left, lNumberRight) + ulScale(NUMBER_GAP));
    vDrawName(cContext, CXPRect{lNameLeft, cRow.top, lNameRight, cRow.bottom}, "Oxygen", 12, strName, FLAGS, cColour);
}

CXPRect CListControl::cParameterChanged(const CControlMessage& cMessage)
{
    return cMessage.m_lValueKind != 0 && bIsVisible() ? cGetDrawRect() : CXPRect{};
}

CXPRect CListControl::cMouseLeave()
{
    m_bHover = false;
    CXPRect cUnion;
    bUnionRect(cUnion, m_cRect, cGetDrawRect());
    return cUnion;
}

void CListControl::vSendEditedText(const CControlBinding& cBinding, const CXPString& strText)
{
    CControlMessage cMessage;
    cMessage.vSetText(cBinding, strText);
    std::vector<CXPRect> vecRects;
    vSendValue(cMessage, vecRects);
    vecRects.push_back(m_cRect);
    vPostRedrawRects(vecRects);
}

void CListControl::vTrackButton(int32_t lType, std::vector<CXPRect>& vecRects)
{
    if (lType != MOUSE_LEFT_DOWN && lType != MOUSE_LEFT_UP)
        return;
    vecRects.push_back(m_cRect);
    if (m_pcOwner != nullptr)
        m_pcOwner->vSetCaptureControl(lType == MOUSE_LEFT_DOWN ? this : nullptr);
}
