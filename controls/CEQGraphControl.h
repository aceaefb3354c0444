#pragma once

#include "controls/CBaseControl.h"
#include "controls/CGraphBackground.h"
#include "controls/CResponseCurve.h"
#include "drawing/CXPColour.h"
#include "platform/CDrawTypes.h"

#include <memory>
#include <vector>

class CProcObj;

// What the parametric and the dynamic EQ graph share: a logarithmic frequency axis (10 Hz to 20 kHz) and a gain
// axis (-18 to +18 dB), the grid and labels cached in an off-screen image, one response curve per filter block,
// numbered band handles that a drag moves in frequency and gain and the wheel turns in Q, and the press that
// makes a band the active one. Each edit goes through the core; a drag is one undo step.
class CEQGraphControl : public CBaseControl
{
public:
    ~CEQGraphControl() override;

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    CXPRect cParameterChanged(const CControlMessage& cMessage) override;
    void vSetRect(const CXPRect& cRect) override;
    CXPRect cMouseLeave() override;
    bool bIsBoundTo(const CControlMessage& cMessage) override;

    // A dirty curve for the block at the end of the list; its arrays are sized to the plot before it is computed.
    void vAddCurve(const CProcObj* pcBlock);
    void vInvalidateCurves();
    void vSettingsReplaced() override { vInvalidateCurves(); }
    // -1: none; nothing is redrawn.
    void vSetSelectedBand(int32_t lBand) { m_lSelectedBand = lBand; }
    size_t ulGetCurveCount() const { return m_vecCurves.size(); }
    const CResponseCurve& cGetCurve(size_t ulIndex) const { return *m_vecCurves.at(ulIndex); }

    // The handle of a band in panel coordinates; empty for a block that has none.
    CXPRect cGetHandleRect(size_t ulIndex);
    // The first band, in list order, whose handle holds the point (edges included); -1 for none.
    int32_t lHitTestHandles(const CXPPoint& cPoint);
    // The gain (1/100 dB) and frequency (1/100 Hz) at the point, held to the axes.
    void vPointToValues(const CXPPoint& cPoint, int32_t& lGain, uint32_t& ulFrequency) const;
    // Pixels per dB and the 0 dB line, relative to the control's top.
    double dGetPixelsPerDB() const;
    double dGetZeroLine() const;
    const CXPRect& cGetPlotRect() const { return m_cPlotRect; }
    int32_t lGetSelectedBand() const { return m_lSelectedBand; }
    bool bIsDragging() const { return m_bDragging; }

    int32_t m_lMaxGain = 1800;
    int32_t m_lMinGain = -1800;
    uint32_t m_ulMaxFrequency = 2000000;
    uint32_t m_ulMinFrequency = 1000;
    CXPColour m_cBackgroundColour{255, 75, 90, 75};
    CXPColour m_cCurveColour{255, 175, 255, 205};
    CXPColour m_cSelectedFillColour{128, 255, 255, 255};

    // Rebuilds the background on the next draw.
    void vInvalidateBackground() { m_cImageRect = CXPRect{}; }

protected:
    // How one graph differs in its layout and its messages.
    struct CGraphStyle
    {
        int32_t lRightMargin;         // from the plot to the control's right edge
        uint32_t ulExtraColumns;      // the arrays hold W + this many entries
        int32_t lObject;              // the channel's filter bank
        int32_t lActiveBandParameter; // the device-level code that names the active band
        const char* pcName;           // how the press names the graph on the standard output
        bool bParametric;             // the parametric graph's curve rules (CCurveAxis)
    };

    CEQGraphControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding, uint32_t ulStyle,
                    const CGraphStyle& cStyle);

    // The values a band's curve is computed from.
    virtual CFilterSettings cGetCurveSettings(size_t ulIndex) = 0;
    // Whether a band has a handle at all, and whether it is drawn.
    virtual bool bHasHandle(size_t ulIndex) = 0;
    virtual bool bShowsHandle(size_t ulIndex) = 0;
    // The gain (dB) at which a band's handle sits; false puts it on the 0 dB line.
    virtual bool bGetHandleGain(size_t ulIndex, double& dGain) = 0;
    // A short text above the handle, or null.
    virtual const char* pcGetHandleTag(size_t) { return nullptr; }
    // The curves, totals and areas, clipped to the plot.
    virtual void vDrawCurves(CGraphicsContext& cContext) = 0;
    // More of the cached background, drawn before the plot's frame, in bitmap pixels at the scale.
    virtual void vDrawBackgroundExtras(CGraphicsContext&, double) {}
    // The value a drag to the gain (1/100 dB) sends as the band's gain word.
    virtual int32_t lDragGain(int32_t lGain) { return lGain; }
    virtual void vDoubleClick(const CXPPoint&, std::vector<CXPRect>&) {}

    // The axis the curves are computed over.
    virtual CCurveAxis cGetAxis() const;
    uint32_t ulGetPlotWidth() const;
    int32_t lGetPlotHeight() const;
    // The block of a band, or null.
    const CProcObj* pcGetBlock(size_t ulIndex) const { return m_vecCurves.at(ulIndex)->m_pcBlock; }
    // A parameter of one band of the bound channel.
    CControlMessage cGetBandValue(int32_t lParameter, size_t ulIndex) const;
    // Sizes the arrays to the plot if its width changed, then recomputes the dirty curves; whether any was.
    bool bRecomputeDirtyCurves();
    // Arrays of a graph's own that follow the plot width W.
    virtual void vSizeExtraArrays(uint32_t) {}
    // Where the background's scale labels show, in bitmap pixels: what the axis titles keep clear of.
    std::vector<CDrawRect> m_vecLabelGlyphs;
    // Shades the area between a band's curve (scaled) and the 0 dB line: the selected band half a pixel in,
    // clamped to the gain axis, in the selection colour; otherwise unclamped, with the gradient spread over the
    // half height above and below the 0 dB line.
    void vShadeCurve(CGraphicsContext& cContext, const CResponseCurve& cCurve, double dScale, bool bHalfPixel,
                     const std::vector<CGradientStop>* pvecGradient = nullptr, double dGradientHalfHeight = 0.0);
    // The total's points from a sum of magnitudes, clamped to the gain axis; false when a value is not finite.
    bool bBuildTotalPoints(const std::vector<double>& vecSum, std::vector<CDrawPoint>& vecPoints) const;
    // A scale label of the background, noted where it shows.
    void vDrawLabel(CGraphicsContext& cBitmap, const CDrawRect& cBox, uint32_t ulSize, const std::string& strLabel,
                    int32_t lFlags, const CDrawColour& cColour);
    static void vStrokeLines(CGraphicsContext& cContext, const std::vector<CDrawPoint>& vecPoints,
                             const CDrawColour& cColour, double dWidth);

    std::vector<std::unique_ptr<CResponseCurve>> m_vecCurves;
    std::vector<double> m_vecMagnitudeSum;
    std::vector<CDrawPoint> m_vecCurvePoints;
    // Whether the last total had only finite points.
    bool m_bTotalDrawable = false;
    CXPRect m_cPlotRect;
    int32_t m_lSelectedBand = -1;
    bool m_bDragging = false;
    CXPRect m_cImageRect;
    bool m_bUndoRecorded = false;
    // The wheel's part of a notch since the press, a tenth of an octave of Q a notch.
    int32_t m_lWheelGathered = 0;

private:
    void vSizeArrays();
    void vBuildBackground(CGraphicsContext& cContext);
    void vDrawHandles(CGraphicsContext& cContext);
    void vPress(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects);
    void vDrag(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects);
    // The band's gain, frequency and Q as the first step of a press's gesture changes them.
    void vRecordGestureUndo(size_t ulBand);
    void vTurnQ(int32_t lWheelDelta, std::vector<CXPRect>& vecRects);
    void vSendBandValue(int32_t lParameter, int32_t lKind, int32_t lValue, int32_t lValue2,
                        std::vector<CXPRect>& vecRects);

    CGraphStyle m_cStyle;
    CGraphBackground m_cBackground;
    bool m_bArraysSized = false;
    // The sample rate the curves were last computed for: a new rate moves the crossover sections.
    uint32_t m_ulCurveSampleRate = 0;
};
