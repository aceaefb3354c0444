#pragma once

#include "controls/CBaseControl.h"
#include "drawing/CXPColour.h"

// The drop-down choice of the panels: a one-line box with an arrow box that opens a list of items (a text and
// a value each), below the box or above it. It shows and sets the bound value: a choice sends the item's
// value, or its text for a text-valued parameter, after recording the value it replaces as an undo step. While
// open it holds the panel's mouse capture, so that it draws over the other controls and sees the press that
// closes it.
class CComboBoxControl : public CBaseControl
{
public:
    // The style word: which way the list opens.
    static constexpr uint32_t STYLE_OPEN_AUTOMATIC = 0;
    static constexpr uint32_t STYLE_OPEN_UPWARD = 2;
    // Added to the direction: a choice moves about the panel (a channel or module selector) rather than edit,
    // and records no undo step.
    static constexpr uint32_t STYLE_NO_UNDO = 0x100;

    // The highlight colour is 0xAARRGGBB; its alpha is not used.
    CComboBoxControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                     uint32_t ulHighlightColour, uint32_t ulStyle);

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    CXPRect cParameterChanged(const CControlMessage& cMessage) override;
    CXPString strGetClassName() override { return "CComboBoxControl"; }
    // The open list, or the box, grown by 1.
    CXPRect cGetDrawRect() override;
    CXPRect cMouseLeave() override;
    // Closes an open list as a press outside it would.
    CXPRect cLoseFocus() override;

    void vAddItem(const CXPString& strText, int32_t lValue);
    void vClearItems();
    // One item's text in the rectangle, in the colour given.
    virtual void vDrawItemText(CGraphicsContext& cContext, uint32_t ulItem, const CXPRect& cRect,
                               const CXPColour& cColour);

    // The box and its rows, without the arrow box's column.
    CXPRect cGetListRect() const;
    CXPRect cGetItemRect(uint32_t ulItem) const;
    CXPRect cGetArrowRect() const;

    bool m_bOpen = false;
    bool m_bOpensUpward = false;
    CXPColour m_cHighlightColour;
    CXPColour m_cTextColour{255, 255, 255, 255};
    int32_t m_lTextSize = 9;
    int32_t m_lHoverItem = -1;
    std::vector<CXPString> m_vItemText;
    std::vector<int32_t> m_vItemValue;

protected:
    // The text drawing every item shares: the face, the size and one left-aligned line.
    void vDrawTextIn(CGraphicsContext& cContext, const CXPString& strText, const CXPRect& cRect,
                     const CXPColour& cColour) const;
    // The text the bound value shows for the item: its own text for a text value, the item's text for a
    // chosen item; empty when there is none.
    CXPString strItemText(const CControlMessage& cValue, uint32_t ulItem) const;

private:
    void vSettleDirection();
    void vClose(std::vector<CXPRect>& vecRects);
    void vChoose(std::vector<CXPRect>& vecRects);
};
