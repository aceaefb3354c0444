#pragma once

#include "controls/CBaseControl.h"
#include "drawing/CXPColour.h"

// The level meter of the device panels: a vertical bar, a horizontal bar (style 0x1) or a column of 1 dB
// segments (style 0x2, which wins), lit with a fixed red-yellow-green gradient, with a scale of marks. It
// reads the level from the core at each draw. A level refresh redraws only the middle of the bar, and a draw
// whose dirty rectangle is exactly that middle leaves the scale alone.
class CMeterControl : public CBaseControl
{
public:
    static constexpr uint32_t STYLE_HORIZONTAL = 0x1;
    static constexpr uint32_t STYLE_SEGMENTS = 0x2;

    // The range spans the scale, from the reference level minus the range (empty) to the reference (full).
    CMeterControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding, uint32_t ulStyle,
                  int32_t lRange);

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t, const CXPPoint&, int32_t, std::vector<CXPRect>&, int32_t) override {}
    CXPRect cParameterChanged(const CControlMessage& cMessage) override;
    CXPString strGetClassName() override { return "CMeterControl"; }
    void vSetRect(const CXPRect& cRect) override;
    // The whole control until it has been drawn in full, afterwards only the meter rectangle (segment
    // columns always in full).
    CXPRect cGetDrawRect() override;
    // The part a level change repaints: the middle half across the bar, or the whole segment column.
    CXPRect cGetMeterRect() override;
    // A meter shows no hover.
    CXPRect cMouseLeave() override { return CXPRect{}; }
    CXPRect cMouseEnter() override { return CXPRect{}; }
    void vSetVisible(bool bVisible) override;

    // Set until the next draw: the next redraw covers the scale too.
    bool m_bRedrawAll = true;
    int32_t m_lRange;
    bool m_bShowScale = true;
    // One major mark per 5.00 of the range, and the subdivisions between two of them.
    int32_t m_ulNumMarks;
    int32_t m_ulNumMinorSteps = 5;
    CXPColour m_cScaleColour{255, 255, 255, 255};

private:
    void vDrawScale(CGraphicsContext& cContext);
    // How much of the meter is lit, 0 to 1.
    float fGetLitFraction() const;
};
