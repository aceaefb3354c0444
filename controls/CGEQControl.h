#pragma once

#include "controls/CBaseControl.h"
#include "controls/CGraphBackground.h"
#include "controls/CResponseCurve.h"
#include "drawing/CXPColour.h"
#include "platform/CDrawTypes.h"
#include "platform/CPlatformImage.h"

#include <memory>
#include <vector>

class CGEQObj;

// The response graph of a 28-band graphic equaliser: level (-15 to +15 dB) over frequency (20 Hz to 20 kHz,
// logarithmic), the summed response of the bands as a thick line, one selected band shaded, or "Bypassed".
// Display only. The grid, labels and frame are drawn once into an off-screen image; a band change recomputes
// that band alone.
class CGEQControl : public CBaseControl
{
public:
    static constexpr uint32_t BAND_COUNT = 28;
    // Centre frequencies in hundredths of Hz.
    static const uint32_t BAND_FREQUENCIES[BAND_COUNT];

    CGEQControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding, uint32_t ulStyle);

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t, const CXPPoint&, int32_t, std::vector<CXPRect>&, int32_t) override {}
    CXPRect cParameterChanged(const CControlMessage& cMessage) override;
    CXPString strGetClassName() override { return "CGEQControl"; }
    void vSetRect(const CXPRect& cRect) override;
    CXPRect cMouseLeave() override;
    // Every change of the graphic-EQ block of its channel.
    bool bIsBoundTo(const CControlMessage& cMessage) override;

    void vAddCurve(const CProcObj* pcBlock);
    void vClearCurves();
    void vInvalidateCurves();
    void vSettingsReplaced() override { vInvalidateCurves(); }
    void vSetGEQObject(const CGEQObj* pcBlock) { m_pcBlock = pcBlock; }

    // Relative to the control's top-left corner.
    const CXPRect& cGetPlotRect() const { return m_cPlotRect; }
    const std::vector<std::unique_ptr<CResponseCurve>>& cGetCurves() const { return m_cCurves; }

    int32_t m_lLevelTop = 1500;
    int32_t m_lLevelBottom = -1500;
    int32_t m_lFrequencyTop = 2000000;
    int32_t m_lFrequencyBottom = 2000;
    int32_t m_lSelectedBand = -1;
    CXPColour m_cGradientColour{255, 0x4B, 0x5A, 0x4B};
    CXPColour m_cCurveColour{255, 0xAF, 0xFF, 0xCD};

private:
    uint32_t ulGetPlotWidth() const;
    CCurveAxis cAxis() const;
    void vBuildBackground(CGraphicsContext& cContext);
    void vCalcBandResponse(uint32_t ulBand);
    void vDrawCurves(CGraphicsContext& cContext);

    std::vector<std::unique_ptr<CResponseCurve>> m_cCurves;
    std::vector<double> m_vecSum;
    std::vector<CDrawPoint> m_vecLinePoints;
    // The line points hold the sum of the curves as last computed.
    bool m_bLineLaid = false;
    CXPRect m_cPlotRect;
    const CGEQObj* m_pcBlock = nullptr;
    CXPRect m_cCachedRect;
    CGraphBackground m_cBackground;
    bool m_bBackgroundMade = false;
};
