/*
 * Draws rows of cells from texts fetched through the binding at each draw, and turns mouse events
 * into a selected cell or an in-place edit. A double click records the edited row and column and
 * opens the editor, whose text comes back through the derived class's vEndEdit. The sending
 * helpers address their message from those two fields, so they must run while the fields still
 * name the edited cell, and they all end in vSendEdit, which also redraws.
 */
#include "controls/CVekCellListControl.h"

#include "core/CControlMessage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <regex>

namespace
{
bool bHasNonZero(const std::string& strText)
{
    return strText.find_first_not_of("-.0:") != std::string::npos;
}
} // namespace

CVekCellListControl::CVekCellListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                         const CControlBinding& cBinding, uint32_t ulBoxCount, uint32_t ulColumns,
                                         int32_t lTextParameter)
    : CScrollableListControl(pcOwner, cRect, cBinding, 0), m_ulBoxCount(ulBoxCount), m_ulColumns(ulColumns),
      m_lTextParameter(lTextParameter)
{
    m_cTextColour = CXPColour{255, 255, 255, 255};
    m_cFrameColour = CXPColour{255, 255, 255, 255};
    m_cBackgroundColour = CXPColour{255, 0, 0, 0};
    m_cSelectedRowColour = CXPColour{255, 0x00, 0x9C, 0xBE};
}

bool CVekCellListControl::bIsValidMAC(const std::string& strText)
{
    // Static, so the pattern is compiled once, on the first call. Each separator is matched on its
    // own, so one address may mix them.
    static const std::regex cMAC("^([0-9A-Fa-f]{2}[:.-]){5}([0-9A-Fa-f]{2})$");
    return std::regex_match(strText, cMAC);
}

bool CVekCellListControl::bIsMACInUse(const std::string& strText)
{
    return bIsValidMAC(strText) && bHasNonZero(strText) && strText.find_first_not_of("Ff:-.") != std::string::npos;
}

bool CVekCellListControl::bIsIPInUse(const std::string& strText)
{
    static const std::regex cIPv4(
        "^((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)[:.-]){3}(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)$");
    return std::regex_match(strText, cIPv4) && bHasNonZero(strText);
}

// Leaves lValue untouched on failure.
bool CVekCellListControl::bParseTypedIPv4(const std::string& strText, int32_t& lValue)
{
    in_addr cAddress{};
    if (inet_pton(AF_INET, strText.c_str(), &cAddress) != 1)
    {
        std::printf("Bad IP Address : %s\n", "not a dotted IPv4 address");
        return false;
    }
    lValue = static_cast<int32_t>(ntohl(cAddress.s_addr));
    return true;
}

CXPString CVekCellListControl::strGetCellText(uint32_t ulRow, uint32_t ulColumn) const
{
    return cGetValue(CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject,
                                     m_lTextParameter, static_cast<int32_t>(ulRow), static_cast<int32_t>(ulColumn)))
        .m_strText;
}

void CVekCellListControl::vDrawCells(CGraphicsContext& cContext, uint32_t ulRow)
{
    cContext.vSaveState();
    const CXPRect cRow = cCalcRowRect(ulRow);
    vDrawSelectionBar(cContext, ulRow, cRow);
    std::string strMAC = strGetCellText(ulRow, 1).strGetString();
    std::string strIP = strGetCellText(ulRow, 0).strGetString();
    const bool bMAC = bIsMACInUse(strMAC);
    const bool bIP = bIsIPInUse(strIP);
    if (!bMAC && bIP)
        strMAC = "MAC not in use";
    else if (bMAC && !bIP)
        strIP = "IP not in use";
    for (uint32_t ulColumn = 0; ulColumn < m_ulColumns; ++ulColumn)
    {
        const CXPString strText = ulColumn == 0   ? CXPString(strIP)
                                  : ulColumn == 1 ? CXPString(strMAC)
                                                  : strGetCellText(ulRow, ulColumn);
        ::vDrawName(cContext, cGetCellRect(ulRow, ulColumn), "Oxygen", 12, strText,
                    TEXT_SINGLE_LINE | TEXT_MIDDLE | TEXT_LEFT, m_cTextColour);
    }
    cContext.vRestoreState();
}

void CVekCellListControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                      std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    CScrollableListControl::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    const bool bInside = m_cRect.bContains(cPoint) && m_bVisible;
    if (lType == MOUSE_LEFT_DOWN && bInside && !m_bThumbDragging)
    {
        m_bMouseDown = true;
        vecRects.push_back(m_cRect);
        // Rows are tried in order until one has a cell or a box hit. bPressBoxes stands first in
        // the test below, so the row's boxes get the press even when a cell was hit.
        for (uint32_t ulRow = 0; ulRow < ulGetRowCount(); ++ulRow)
        {
            bool bHit = false;
            for (uint32_t ulColumn = 0; ulColumn < m_ulColumns && !bHit; ++ulColumn)
                if (cGetCellRect(ulRow, ulColumn).bContains(cPoint))
                {
                    m_ulSelectedRow = ulRow;
                    m_ulEditColumn = ulColumn;
                    bHit = true;
                }
            // A box press leaves the selection alone.
            if (bPressBoxes(ulRow, cPoint, vecRects) || bHit)
                return;
        }
    }
    else if (lType == MOUSE_LEFT_UP)
    {
        // Done wherever the button is released, so a release outside the list also ends the press.
        m_bMouseDown = false;
        vecRects.push_back(m_cRect);
    }
    else if (lType == MOUSE_DOUBLE_CLICK && bInside)
    {
        bool bFound = false;
        for (uint32_t ulRow = 0; ulRow < ulGetRowCount(); ++ulRow)
            for (uint32_t ulColumn = 0; ulColumn < m_ulColumns; ++ulColumn)
                if (cGetCellRect(ulRow, ulColumn).bContains(cPoint))
                {
                    // The edited row is kept apart from the selected one because a later press can
                    // move the selection before the text is sent.
                    m_ulSelectedRow = m_ulEditedRow = ulRow;
                    m_ulEditColumn = ulColumn;
                    bFound = true;
                }
        // Without a hit this is still the frame of the previously edited cell, so bFound must be
        // tested before opening. The editor gets the device's own text, not a not-in-use label.
        const CXPRect cCell = CInPlaceEditor::cGrownFrame(cGetCellRect(m_ulEditedRow, m_ulEditColumn));
        if (bFound && cCell.bContains(cPoint) && m_pcOwner != nullptr)
            m_cEditor.vOpen(m_pcOwner->pcGetView(), cCell, strGetCellText(m_ulEditedRow, m_ulEditColumn).strGetString(),
                            [this](const std::string& strText) { vEndEdit(CXPString(strText)); });
    }
}

// Reads the edited cell at the time of the call: row 3, column 1 gives index 3 and sub-index 1.
CControlBinding CVekCellListControl::cEditBinding(int32_t lParameter) const
{
    return CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject, lParameter,
                           static_cast<int32_t>(m_ulEditedRow), static_cast<int32_t>(m_ulEditColumn));
}

void CVekCellListControl::vSendEditedText(int32_t lParameter, const CXPString& strText)
{
    CControlMessage cMessage;
    cMessage.vSetText(cEditBinding(lParameter), strText);
    vSendEdit(cMessage);
}

void CVekCellListControl::vSendEditedValue(int32_t lParameter, int32_t lKind, int32_t lValue)
{
    CControlMessage cMessage(cEditBinding(lParameter));
    cMessage.m_lValueKind = lKind;
    cMessage.m_lValue = lValue;
    vSendEdit(cMessage);
}

// An edit ends outside vMouseEvent, with no caller's list to add rectangles to, so they are
// gathered here and posted.
void CVekCellListControl::vSendEdit(const CControlMessage& cMessage)
{
    std::vector<CXPRect> vecRects;
    vSendValue(cMessage, vecRects);
    vecRects.push_back(m_cRect);
    vPostRedrawRects(vecRects);
}
