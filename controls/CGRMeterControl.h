#pragma once

#include "controls/CBaseControl.h"
#include "drawing/CXPColour.h"

// How much a compressor or limiter reduces the level: a bar growing down from the top, yellow through orange
// to red, over a scale of lines every 5 dB; with STYLE_SEGMENTED, stacked 1-dB segments over the whole
// rectangle. A meter refresh redraws the bar alone; a move, a resize or showing it again redraws the scale.
class CGRMeterControl : public CBaseControl
{
public:
    static constexpr uint32_t STYLE_SEGMENTED = 0x1;

    // The range is the reduction, in hundredths of a dB, that fills the meter.
    CGRMeterControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding, uint32_t ulStyle,
                    int32_t lRange);

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t, const CXPPoint&, int32_t, std::vector<CXPRect>&, int32_t) override {}
    CXPRect cParameterChanged(const CControlMessage& cMessage) override;
    CXPString strGetClassName() override { return "CGRMeterControl"; }
    void vSetRect(const CXPRect& cRect) override;
    CXPRect cGetDrawRect() override;
    CXPRect cGetMeterRect() override;
    CXPRect cMouseLeave() override { return CXPRect{}; }
    CXPRect cMouseEnter() override { return CXPRect{}; }
    void vSetVisible(bool bVisible) override;

    // The middle half of the rectangle's width.
    CXPRect cGetBarRect() const;
    // How far the meter is lit, 0 to 1, for the current reduction.
    float fGetLevelFraction() const;

    bool m_bFullRedraw = true;
    int32_t m_lRange;
    bool m_bShowScale = true;
    int32_t m_lMajorLines;
    int32_t m_lMinorDivisions = 5;
    CXPColour m_cScaleColour{255, 255, 255, 255};

private:
    void vDrawScale(CGraphicsContext& cContext);
};
