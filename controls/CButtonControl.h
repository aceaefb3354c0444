#pragma once

#include "controls/CBaseControl.h"
#include "drawing/CXPColour.h"

#include <algorithm>

class CXPImage;

// The push button of every panel and the on/off buttons of channel strips. A click toggles the bound
// parameter between 1 and 0 through the core; the button shows the value it reads back at every draw. It
// takes no capture: dragging off a pressed button cancels the click.
class CButtonControl : public CBaseControl
{
public:
    // Never the "on" look from the value.
    static constexpr uint32_t STYLE_NEVER_ON = 0x1;
    // A click makes no undo step.
    static constexpr uint32_t STYLE_NO_UNDO = 0x2;
    // Value 1 shows the "off" look and any other value the "on" look.
    static constexpr uint32_t STYLE_INVERTED = 0x4;
    static constexpr uint32_t STYLE_NO_HIGHLIGHT = 0x8;
    // Without images and not inverted: the "off" look is an outline.
    static constexpr uint32_t STYLE_OUTLINE_OFF = 0x10;

    // The images are not owned and may be null; the colour is 0xAARRGGBB.
    CButtonControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                   const CXPImage* pcOffImage, const CXPImage* pcOnImage, uint32_t ulButtonColour, uint32_t ulStyle);

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // A left press arms the button; the release over it clicks. Only while the parameter is enabled.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    CXPRect cParameterChanged(const CControlMessage& cMessage) override;
    CXPString strGetClassName() override { return "CButtonControl"; }
    CXPRect cMouseLeave() override;
    // A button of a matrix crosspoint (object 1) bound to parameter 1 refreshes on any change of object 1 on its
    // channel with its sub-index; every other button on its own parameter only.
    bool bIsBoundTo(const CControlMessage& cMessage) override;
    // The light over a hovered, enabled button, darker while pressed.
    virtual void vDrawHighlight(CGraphicsContext& cContext);
    // Sends the toggled value, after an undo step unless the style says otherwise.
    virtual void vOnClick(std::vector<CXPRect>& vecRects);

    bool m_bPressed = false;
    int32_t m_ulCornerRadius = 5;
    CXPColour m_cButtonColour;
    CXPColour m_cTextColour{255, 255, 255, 255};
    CXPString m_strText;
    int32_t m_ulFontSize = 10;
    const CXPImage* m_pcOffImage;
    const CXPImage* m_pcOnImage;

protected:
    uint32_t ulGetRadius() const { return static_cast<uint32_t>(std::max(m_ulCornerRadius, 0)); }
};
