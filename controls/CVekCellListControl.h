#pragma once

#include "controls/CInPlaceEditor.h"
#include "controls/CScrollableListControl.h"

#include <string>

// The base of the Vyb editor's lists of Vek targets: rows of cells whose texts the bound Vyb device gives
// (parameter, index row, sub-index column), the first two an IPv4 and a MAC address. A press selects the cell
// under it without telling the device, or works the box under it; a double click edits the cell under it in
// place.
class CVekCellListControl : public CScrollableListControl
{
public:
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    CXPRect cGetRowRect(uint32_t ulRow) override { return cCalcRowRect(ulRow); }

    CXPString strGetCellText(uint32_t ulRow, uint32_t ulColumn) const;
    virtual CXPRect cGetCellRect(uint32_t ulRow, uint32_t ulColumn) = 0;
    // The typed text of the edited cell, to the device.
    virtual void vEndEdit(const CXPString& strText) = 0;

    // The address texts: a MAC of six hexadecimal pairs, an IPv4 address of four numbers up to 255, each
    // separated by ':', '.' or '-'. An address of zeros, and a MAC of all F, is not in use.
    static bool bIsValidMAC(const std::string& strText);
    static bool bIsMACInUse(const std::string& strText);
    static bool bIsIPInUse(const std::string& strText);

    uint32_t m_ulBoxCount;
    uint32_t m_ulEditColumn = 0;
    uint32_t m_ulEditedRow = 0;

protected:
    CVekCellListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                        uint32_t ulBoxCount, uint32_t ulColumns, int32_t lTextParameter);

    // The selected bar, then the address cells with the not-in-use labels, then the other cells as given.
    void vDrawCells(CGraphicsContext& cContext, uint32_t ulRow);
    // A press on the row, after its cells: the channel boxes' turn. True when a box was hit.
    virtual bool bPressBoxes(uint32_t, const CXPPoint&, std::vector<CXPRect>&) { return false; }
    // The binding's device with the parameter, index the edited row and sub-index the edited column.
    CControlBinding cEditBinding(int32_t lParameter) const;
    // The typed text as a text message, or as a value of the kind; both sent as vSendEdit does.
    void vSendEditedText(int32_t lParameter, const CXPString& strText);
    void vSendEditedValue(int32_t lParameter, int32_t lKind, int32_t lValue);
    // Sends the edit, then redraws the list and what the change dirtied.
    void vSendEdit(const CControlMessage& cMessage);
    // Typed IPv4 text to the device's address value (first octet highest); false, with a line on standard
    // output, when it is no dotted address.
    static bool bParseTypedIPv4(const std::string& strText, int32_t& lValue);

private:
    uint32_t m_ulColumns;
    int32_t m_lTextParameter;
    bool m_bMouseDown = false;
    CInPlaceEditor m_cEditor;
};
