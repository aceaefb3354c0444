#pragma once

#include "drawing/CXPColour.h"
#include "panels/CBaseControlPanel.h"

// A width and a height.
struct CXPSize
{
    int32_t lWidth = 0;
    int32_t lHeight = 0;

    bool operator==(const CXPSize&) const = default;
};

// A panel that shows more content than fits its frame panel, with two scroll bars that it draws and operates
// itself: arrows step, the track pages, the thumb drags and the wheel scrolls vertically. The positions are in
// content units; what they mean for the content is the derived panel's business. Bars are 15 wide.
class CScrollableBaseControlPanel : public CBaseControlPanel
{
public:
    static constexpr int32_t BAR_WIDTH = 15;

    explicit CScrollableBaseControlPanel(CCore* pcCore);

    // The controls, then the bars over them.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // The base size, then the frame panel's size, then the positions clamped.
    void vSetSize(const CXPRect& cViewRect) override;
    // The base routing, then the bars.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    // The panel less its shown bars.
    CXPRect cGetCaptionBounds() override;
    // A hidden bar's position is 0; a shown one stays between 0 and content - view.
    virtual void vClampScrollPositions();
    // Decides which bars show; returns the content width.
    virtual uint32_t ulUpdateScrollBars();
    // The panel's own size in the base.
    virtual CXPSize cGetContentSize();
    virtual uint32_t ulGetContentHeight();
    virtual uint32_t ulGetContentWidth();

    // The panel whose size is the visible area; this panel takes its size.
    void vSetFramePanel(CBaseControlPanel* pcFramePanel);
    void vSyncFrameSize();
    CXPSize cGetFrameSize() const;
    // Unclamped.
    void vSetScrollPositions(int32_t lX, int32_t lY);
    int32_t lGetScrollPosX() const { return m_lScrollPosX; }
    int32_t lGetScrollPosY() const { return m_lScrollPosY; }
    bool bIsVScrollBarShown() const { return m_bVScrollBarShown; }
    bool bIsHScrollBarShown() const { return m_bHScrollBarShown; }

    CXPRect cGetVScrollBarRect() const;
    CXPRect cGetVScrollUpArrowRect() const;
    CXPRect cGetVScrollDownArrowRect() const;
    CXPRect cGetVScrollThumbRect();
    CXPRect cGetVPageUpRect();
    CXPRect cGetVPageDownRect();
    CXPRect cGetHScrollBarRect() const;
    CXPRect cGetHScrollLeftArrowRect() const;
    CXPRect cGetHScrollRightArrowRect() const;
    CXPRect cGetHScrollThumbRect();
    CXPRect cGetHPageLeftRect();
    CXPRect cGetHPageRightRect();

protected:
    CBaseControlPanel* m_pcFramePanel = nullptr;
    int32_t m_lScrollPosX = 0;
    bool m_bDraggingHThumb = false;
    int32_t m_lHDragStartPos = 0;
    CXPPoint m_cHDragStartPoint;
    bool m_bHScrollBarShown = false;
    int32_t m_lScrollPosY = 0;
    bool m_bDraggingVThumb = false;
    int32_t m_lVDragStartPos = 0;
    CXPPoint m_cVDragStartPoint;
    bool m_bVScrollBarShown = false;
    CXPColour m_cBarColour{255, 255, 255, 255};
    CXPColour m_cHighlightColour;
    int32_t m_lVScrollStep = 24;
    int32_t m_lHScrollStep = 24;

private:
    void vPressVertical(int32_t lType, const CXPPoint& cPoint, bool& bActed);
    void vPressHorizontal(int32_t lType, const CXPPoint& cPoint, bool& bActed);
    CXPRect cPanelRect() const;
};
