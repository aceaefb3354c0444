#pragma once

#include "controls/CButtonControl.h"
#include "controls/CResponseCurve.h"

#include <memory>
#include <vector>

class CFilterObj;

// The EQ thumbnail of a channel strip: the summed response of the channel's EQ bands, or "No EQ" without
// bands; a click acts as the plain button it is bound as (it opens the channel's EQ page). The channel whose
// curve it shows is its binding's sub-index. A band change recomputes that band alone.
class CEQButtonControl : public CButtonControl
{
public:
    CEQButtonControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                     const CXPImage* pcOffImage, const CXPImage* pcOnImage, uint32_t ulButtonColour, uint32_t ulStyle);

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // A change of one of its bands marks that band's curve.
    CXPRect cParameterChanged(const CControlMessage& cMessage) override;
    // The EQ bands of its channel.
    bool bIsBoundTo(const CControlMessage& cMessage) override;

    void vAddCurve(const CFilterObj* pcBand);
    void vInvalidateCurves();
    void vSettingsReplaced() override { vInvalidateCurves(); }
    const std::vector<std::unique_ptr<CResponseCurve>>& cGetCurves() const { return m_cCurves; }

    int32_t m_lGainMax = 1800;
    int32_t m_lGainMin = -1800;
    uint32_t m_ulFreqMax = 2000000;
    uint32_t m_ulFreqMin = 1000;
    CXPColour m_cCurveColour{255, 175, 255, 205};

private:
    uint32_t ulGetWidth() const;
    // Sizes the sum and the curves to the width, once.
    void vSizeArrays();
    // The curve a change names, or null.
    CResponseCurve* pcCurveFor(const CControlMessage& cMessage) const;

    std::vector<std::unique_ptr<CResponseCurve>> m_cCurves;
    std::vector<double> m_vecSum;
};
