#pragma once

#include "controls/CBaseControl.h"
#include "drawing/CXPColour.h"

// A rounded block that its panel places on a canvas and drags around: it keeps its canvas position, draws its
// hover and press highlight and takes the mouse capture on a press, so that the panel can move it.
class CMoveableObjectControl : public CBaseControl
{
public:
    // A block is 100 by 50 canvas units.
    static constexpr int32_t CANVAS_WIDTH = 100;
    static constexpr int32_t CANVAS_HEIGHT = 50;

    CMoveableObjectControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                           uint32_t ulBlockColour, uint32_t ulStyle);

    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    CXPRect cParameterChanged(const CControlMessage& cMessage) override;
    CXPString strGetClassName() override { return "CMoveableObjectControl"; }
    CXPRect cMouseLeave() override;
    // All six binding words equal.
    bool bIsBoundTo(const CControlMessage& cMessage) override;
    // While hovered: the block lightened, or darkened while pressed.
    virtual void vDrawHighlight(CGraphicsContext& cContext);

    bool m_bPressed = false;
    CXPString m_strLabel;
    CXPColour m_cBlockColour;
    CXPColour m_cTextColour{255, 255, 255, 255};
    int32_t m_lCornerRadius = 3;
    int32_t m_lTextSize = 10;
    // The top-left corner on the canvas, unzoomed.
    int32_t m_lCanvasX = 0;
    int32_t m_lCanvasY = 0;
};
