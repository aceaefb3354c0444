#pragma once

#include "controls/CEQGraphControl.h"

class CFilterObj;

// The frequency response of one channel's filters: a curve per parametric EQ band and crossover filter, the
// channel's total as a thick line, optionally its phase and the totals of the panel's other channels, and a
// numbered handle per EQ band. A double click on empty space switches the phase view.
class CPEQControl : public CEQGraphControl
{
public:
    CPEQControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding, uint32_t ulStyle);

    CXPString strGetClassName() override { return "CPEQControl"; }

    void vAddCurve(const CFilterObj* pcBlock);
    // Before the last n curves, so that the crossover filters stay last; nothing with an empty list.
    void vInsertCurve(const CFilterObj* pcBlock, uint32_t ulBeforeLast);
    // Removes the leading EQ-band curves and keeps the crossover filters.
    void vRemoveEQCurves();
    void vClearCurves();
    // Nothing for an index the list does not hold.
    void vRemoveCurve(size_t ulIndex);

    // The colour fields in their declared order, from 0xAARRGGBB words: background, curve, phase, selected fill,
    // overlay. Fields past the words given keep their colours.
    void vSetColours(const std::vector<uint32_t>& vecColours);

    bool bIsPhaseView() const { return m_bPhaseView; }
    const std::vector<CDrawPoint>& cGetTotalPoints() const { return m_vecCurvePoints; }
    const std::vector<CDrawPoint>& cGetPhasePoints() const { return m_vecPhasePoints; }

    // The other channels' graphs of the same panel, not owned.
    std::vector<CPEQControl*> m_vecOtherGraphs;
    uint32_t m_ulSampleRate = 96000;
    bool m_bShowOtherGraphs = false;
    CXPColour m_cPhaseColour{255, 0, 0, 0};
    CXPColour m_cOverlayColour{48, 175, 255, 205};

protected:
    CCurveAxis cGetAxis() const override;
    CFilterSettings cGetCurveSettings(size_t ulIndex) override;
    bool bHasHandle(size_t ulIndex) override;
    bool bShowsHandle(size_t ulIndex) override;
    bool bGetHandleGain(size_t ulIndex, double& dGain) override;
    const char* pcGetHandleTag(size_t ulIndex) override;
    void vDrawCurves(CGraphicsContext& cContext) override;
    void vDrawBackgroundExtras(CGraphicsContext& cContext, double dScale) override;
    void vDoubleClick(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects) override;
    void vSizeExtraArrays(uint32_t ulWidth) override;

private:
    const CFilterObj& cFilter(size_t ulIndex) const;
    bool bIsLocked(size_t ulIndex) const;
    // Sums the curves that count in the total (every unlocked band, and locked crossover filters) and builds the
    // total's points, the phase's too when asked; whether the total may be drawn.
    bool bBuildTotal(bool bWithPhase);
    // This graph's total in its overlay colour, drawn on another graph.
    void vDrawOverlay(CGraphicsContext& cContext);

    std::vector<double> m_vecPhaseSum;
    std::vector<CDrawPoint> m_vecPhasePoints;
    bool m_bPhaseView = false;
};
