#pragma once

#include "controls/CBaseControl.h"
#include "controls/CGraphBackground.h"
#include "drawing/CXPColour.h"
#include "platform/CDrawTypes.h"

#include <vector>

// The static transfer curve of a compressor or of one dynamic EQ band: input level across, output level up, one
// point per dB over equal scales. A compressor's curve is filled up to the channel's present input level. The
// graph only shows; every value is read from the core.
class CCompGraphControl : public CBaseControl
{
public:
    // The plain look (the plot fills the control, no labels) that the panels use.
    static constexpr uint32_t STYLE_PLAIN = 0x1;

    CCompGraphControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                      uint32_t ulStyle, int32_t lMaxLevel, int32_t lMinLevel, const CXPColour& cCurveColour,
                      const CXPColour& cBackgroundColour);
    ~CCompGraphControl() override;

    void vSetBinding(const CControlBinding& cBinding) override;
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t, const CXPPoint&, int32_t, std::vector<CXPRect>&, int32_t) override {}
    CXPRect cParameterChanged(const CControlMessage& cMessage) override;
    CXPString strGetClassName() override { return "CCompGraphControl"; }
    void vSetRect(const CXPRect& cRect) override;
    CXPRect cMouseLeave() override;
    bool bIsBoundTo(const CControlMessage& cMessage) override;

    // Rebuilds the points from the values the core holds now.
    void vRecalcCurve();
    void vSettingsReplaced() override { vRecalcCurve(); }
    // n + 1 points, point k at the input level min + k dB; none for a block the graph cannot show.
    const std::vector<CDrawPoint>& cGetCurvePoints() const { return m_vecCurvePoints; }
    const CXPRect& cGetPlotRect() const { return m_cPlotRect; }

    int32_t m_lMaxLevel;
    int32_t m_lMinLevel;
    CXPColour m_cBackgroundColour;
    CXPColour m_cCurveColour;

private:
    void vBuildBackground(CGraphicsContext& cContext);
    void vDrawCurve(CGraphicsContext& cContext);
    // One value of the bound block.
    CControlMessage cRead(int32_t lObject, int32_t lParameter, int32_t lIndex) const;
    int32_t lTopLevel() const { return m_lMaxLevel / 100; }
    int32_t lBottomLevel() const { return m_lMinLevel / 100; }

    CXPRect m_cPlotRect;
    CXPRect m_cImageRect;
    CGraphBackground m_cBackground;
    std::vector<CDrawPoint> m_vecCurvePoints;
};
