/*
 * Draws and edits a list whose rows hold an IPv4 cell, a MAC cell and a strip of channel boxes.
 * Cells and boxes share the row's width, so cGetCellRect and cGetBoxRect must agree on box width
 * and count. Box states are read through the binding at each draw and press, and a finished cell
 * edit is checked in vEndEdit before it is sent.
 */
#include "controls/CVekGainInfoListControl.h"

#include "core/CControlMessage.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

namespace
{
constexpr int32_t CHANNEL_FLAG = 119;
constexpr int32_t ADDRESS = 120;
constexpr int32_t GAIN_BOX_WIDTH = 14;

// Sorts the edges, because in a list too narrow for its boxes the computed right edge can fall
// left of the left one.
CXPRect cOrderedRect(int32_t lLeft, int32_t lTop, int32_t lRight, int32_t lBottom)
{
    return CXPRect{std::min(lLeft, lRight), std::min(lTop, lBottom), std::max(lLeft, lRight), std::max(lTop, lBottom)};
}
} // namespace

CVekGainInfoListControl::CVekGainInfoListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                                 const CControlBinding& cBinding, uint32_t ulBoxCount, uint32_t)
    : CVekCellListControl(pcOwner, cRect, cBinding, ulBoxCount, 2, 116)
{
}

CXPRect CVekGainInfoListControl::cGetCellRect(uint32_t ulRow, uint32_t ulColumn)
{
    const CXPRect cRow = cCalcRowRect(ulRow);
    const int32_t lBar = bNeedsScrollBar() ? BAR_WIDTH : 0;
    // The two cells halve what the scroll bar and boxes leave. From 0 to 300 with 4 boxes and no
    // bar, lEnd is 300 - 1 - 56 = 243 and lMiddle 121.
    const int32_t lEnd = m_cRect.right - 1 - lBar - GAIN_BOX_WIDTH * static_cast<int32_t>(m_ulBoxCount);
    const int32_t lMiddle = m_cRect.left + ((lEnd - m_cRect.left) >> 1);
    return ulColumn == 0 ? cOrderedRect(m_cRect.left + 1, cRow.top, lMiddle, cRow.bottom)
                         : cOrderedRect(lMiddle, cRow.top, lEnd, cRow.bottom);
}

CXPRect CVekGainInfoListControl::cGetBoxRect(uint32_t ulRow, uint32_t ulBox)
{
    const CXPRect cRow = cCalcRowRect(ulRow);
    // Both numbers are made signed first, since the difference is negative: with 4 boxes, box 0
    // starts 56 left of the row's right edge and box 3 starts 14 left.
    const int32_t lLeft =
        cRow.right + GAIN_BOX_WIDTH * (static_cast<int32_t>(ulBox) - static_cast<int32_t>(m_ulBoxCount));
    return CXPRect{lLeft, cRow.top, lLeft + GAIN_BOX_WIDTH, cRow.bottom};
}

CControlMessage CVekGainInfoListControl::cGetChannel(uint32_t ulRow, uint32_t ulBox) const
{
    return cGetValue(CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject, CHANNEL_FLAG,
                                     static_cast<int32_t>(ulRow), static_cast<int32_t>(ulBox)));
}

void CVekGainInfoListControl::vDrawRow(CGraphicsContext& cContext, uint32_t ulRow)
{
    vDrawCells(cContext, ulRow);
    cContext.vSetLineWidth(1.0);
    for (uint32_t ulBox = 0; ulBox < m_ulBoxCount; ++ulBox)
    {
        const CXPRect cBox = cGetBoxRect(ulRow, ulBox);
        const double dHeight = static_cast<double>(cBox.bottom) - cBox.top;
        cContext.vSetFillColour(m_cTextColour.cToOpaqueDrawColour());
        cContext.vSetStrokeColour(m_cTextColour.cToOpaqueDrawColour());
        cContext.vStrokeRect(CDrawRect{static_cast<double>(cBox.left), static_cast<double>(cBox.top),
                                       static_cast<double>(GAIN_BOX_WIDTH), dHeight});
        // Only the value 1 fills the box; the fill is inset by 2 on each side, so 14 leaves 10.
        if (cGetChannel(ulRow, ulBox).m_lValue == 1)
            cContext.vFillRect(CDrawRect{cBox.left + 2.0, cBox.top + 2.0, 10.0, dHeight - 4.0});
    }
}

bool CVekGainInfoListControl::bPressBoxes(uint32_t ulRow, const CXPPoint& cPoint, std::vector<CXPRect>& vecRects)
{
    bool bHit = false;
    for (uint32_t ulBox = 0; ulBox < m_ulBoxCount; ++ulBox)
        if (cGetBoxRect(ulRow, ulBox).bContains(cPoint))
        {
            CControlMessage cFlag = cGetChannel(ulRow, ulBox);
            cFlag.m_lValueKind = VALUE_FLAG;
            // The message just read is sent back with its value flipped; anything other than 1
            // becomes 1.
            cFlag.m_lValue = cFlag.m_lValue == 1 ? 0 : 1;
            vSendValue(cFlag, vecRects);
            bHit = true;
        }
    return bHit;
}

void CVekGainInfoListControl::vEndEdit(const CXPString& strText)
{
    int32_t lAddress = 0;
    // Text that fails its column's check is dropped and nothing is sent. A MAC goes out as typed,
    // an IPv4 address as the parsed number.
    if (m_ulEditColumn == 1 && bIsValidMAC(strText.strGetString()))
        vSendEditedText(ADDRESS, strText);
    else if (m_ulEditColumn == 0 && bParseTypedIPv4(strText.strGetString(), lAddress))
        vSendEditedValue(ADDRESS, VALUE_IP_ADDRESS, lAddress);
}
