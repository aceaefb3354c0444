#pragma once

#include "controls/CEQGraphControl.h"

class CDEQObj;

// The dynamic EQ bands of one channel: each band's full-depth response summed into a thick total, and each band's
// present response as an area shaded from green at 0 dB to red at its full depth, scaled by the gain the device
// reports. A handle per band sits at its centre frequency and full depth.
class CDEQControl : public CEQGraphControl
{
public:
    CDEQControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding, uint32_t ulStyle);

    CXPString strGetClassName() override { return "CDEQControl"; }
    // The plot, in the panel's coordinates: what a present-gain report redraws.
    CXPRect cGetMeterRect() override;
    CXPRect cParameterChanged(const CControlMessage& cMessage) override;
    bool bIsBoundTo(const CControlMessage& cMessage) override;

    void vAddCurve(const CDEQObj* pcBlock);
    // The active band stays as it was.
    void vClearCurves() { m_vecCurves.clear(); }

    const std::vector<CDrawPoint>& cGetTotalPoints() const { return m_vecCurvePoints; }

protected:
    CFilterSettings cGetCurveSettings(size_t ulIndex) override;
    bool bHasHandle(size_t) override { return true; }
    bool bShowsHandle(size_t) override { return true; }
    bool bGetHandleGain(size_t ulIndex, double& dGain) override;
    void vDrawCurves(CGraphicsContext& cContext) override;
    // A cut band takes the depth of a drag below the 0 dB line, a boost band above it; the other side gives 0.
    int32_t lDragGain(int32_t lGain) override;

private:
    int32_t lReadBlock(size_t ulIndex, int32_t lParameter, bool bValue2 = false) const;
    // The depth, negated for the cut modes.
    int32_t lSignedDepth(size_t ulIndex) const;
};
