#pragma once

#include "controls/CBaseControl.h"
#include "drawing/CXPColour.h"
#include "drawing/CXPFont.h"

// A captioned check box that toggles a flag parameter when its box is clicked.
class CCheckBoxControl : public CBaseControl
{
public:
    // The box at the right end, the caption to its left.
    static constexpr uint32_t STYLE_BOX_RIGHT = 0x1;
    static constexpr uint32_t STYLE_OUTLINE = 0x10000;
    static constexpr uint32_t STYLE_BACKGROUND = 0x20000;
    // Caption alignment: left, else right, else centred; top, else bottom, else middle.
    static constexpr uint32_t STYLE_TEXT_LEFT = 0x40000;
    static constexpr uint32_t STYLE_TEXT_RIGHT = 0x100000;
    static constexpr uint32_t STYLE_TEXT_TOP = 0x200000;
    static constexpr uint32_t STYLE_TEXT_BOTTOM = 0x800000;

    CCheckBoxControl(CBaseControlPanel* pcOwner, const CXPString& strText, const CControlBinding& cBinding,
                     const CXPRect& cRect, uint32_t ulStyle);

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // A left press on the box (not the caption) toggles the value while the parameter is enabled.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    // The tick follows the flag whoever changed it: the unit, a link, another control.
    CXPRect cParameterChanged(const CControlMessage&) override { return m_bVisible ? cGetDrawRect() : CXPRect{}; }
    CXPRect cMouseLeave() override;

    // The square as wide as the control is high, at the left or the right end.
    CXPRect cGetBoxRect() const;

    CXPColour m_cTextColour{255, 255, 255, 255};
    CXPColour m_cOutlineColour{255, 255, 255, 255};
    CXPColour m_cBackgroundColour{255, 0, 0, 0};
    CXPFont m_cFont{"Oxygen", CXPColour{255, 255, 255, 255}, 10.0f};
    CXPString m_strText;

private:
    int32_t lGetTextFlags() const;
};
