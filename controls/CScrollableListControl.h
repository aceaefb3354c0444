#pragma once

#include "controls/CListControl.h"
#include "drawing/CXPColour.h"

// The base of every list and tree control: colours, a selected row, a vertical scroll offset in pixels, rows
// 14 high under a 2-pixel inset, and a scroll bar of its own with arrow boxes, page areas and a draggable
// thumb. It selects nothing by mouse (each list does that after this base's handling) and knows no rows: the
// lists supply the row count and the row texts.
class CScrollableListControl : public CListControl
{
public:
    static constexpr int32_t ROW_HEIGHT = 14;
    static constexpr int32_t BAR_WIDTH = 15;

    CScrollableListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                           uint32_t ulStyle);

    // The frame, every row, then the scroll bar when the rows outgrow the control; clipped to the control.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // Arrows, page areas, thumb drag and wheel on the scroll bar. A left press anywhere captures the mouse
    // until the release.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;

    virtual void vDrawScrollBar(CGraphicsContext& cContext, const CXPRect& cDirty);
    // The selected row's bar, then the row's text in one line.
    virtual void vDrawRow(CGraphicsContext& cContext, uint32_t ulRow);
    // From 0xAARRGGBB.
    virtual void vSetSelectedRowColour(uint32_t ulARGB);
    virtual uint32_t ulGetRowCount() { return 0; }
    virtual CXPString strGetRowText(uint32_t) { return CXPString(); }
    virtual CXPRect cGetRowRect(uint32_t ulRow) { return cCalcRowRect(ulRow); }

    // Also for rows scrolled out of view; 15 pixels narrower while the scroll bar shows.
    CXPRect cCalcRowRect(uint32_t ulRow);
    // Strictly taller rows than the control.
    bool bNeedsScrollBar();
    // Row count x 14 + 5.
    uint32_t ulGetContentHeight();
    CXPRect cGetScrollBarRect() const;
    CXPRect cGetUpArrowRect() const;
    CXPRect cGetDownArrowRect() const;
    CXPRect cGetThumbRect();
    CXPRect cGetPageUpRect();
    CXPRect cGetPageDownRect();
    // A row not below the row count (a negative one too) selects row 0.
    void vSetSelectedRow(int32_t lRow);
    // Brings the offset back between 0 and content height - control height and the selection into the rows;
    // owners call it after every refill of their rows.
    void vClampScroll();
    // White text and frame on black under a burgundy selection bar: the look of the wall-panel editors' lists.
    void vUseLightOnDarkColours();
    // The selection bar inset in the row's rectangle, when the row is the selected one.
    void vDrawSelectionBar(CGraphicsContext& cContext, uint32_t ulRow, const CXPRect& cRow);

    CXPColour m_cTextColour{255, 0, 0, 0};
    CXPColour m_cFrameColour{255, 0, 0, 0};
    CXPColour m_cBackgroundColour{255, 0, 0, 0};
    CXPColour m_cSelectedRowColour{255, 0, 0, 0};
    uint32_t m_ulSelectedRow = 0;
    int32_t m_lScrollOffset = 0;
    bool m_bThumbDragging = false;
    int32_t m_lDragStartOffset = 0;
    CXPPoint m_cDragStartPoint;

private:
    int32_t lGetHeight() const { return m_cRect.bottom - m_cRect.top; }
    int32_t lGetTrackLength() const;
    // Keeps a proposed offset within the content, as a drag or the wheel does.
    int32_t lLimitOffset(int32_t lOffset);
    void vStepUp();
    void vStepDown();
};
