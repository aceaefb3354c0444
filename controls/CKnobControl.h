#pragma once

#include "controls/CBaseControl.h"
#include "drawing/CXPColour.h"

class CXPImage;

// The rotary knob of the device panels: a black ring whose coloured arc grows clockwise over a 300-degree
// sweep to the value, with an optional scale and a cap image turned with the value. A vertical drag of 100
// pixels covers the range and is one undo step; on a gain block a double click mutes and unmutes, and a
// muted knob shows a full red ring and does not drag.
class CKnobControl : public CBaseControl
{
public:
    static constexpr uint32_t STYLE_NO_SCALE = 0x1;
    static constexpr uint32_t STYLE_NUMBERS = 0x2;
    static constexpr uint32_t STYLE_NO_MUTE = 0x4;

    // The cap image is not owned and may be null.
    CKnobControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CXPImage* pcImage,
                 const CControlBinding& cBinding, uint32_t ulStyle, int32_t lRangeLow, int32_t lRangeHigh);

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    CXPRect cParameterChanged(const CControlMessage& cMessage) override;
    CXPString strGetClassName() override { return "CKnobControl"; }
    // The knob shows no hover state.
    CXPRect cMouseLeave() override { return CXPRect{}; }
    CXPRect cMouseEnter() override { return CXPRect{}; }
    // A knob of a gain block follows every parameter of its block and sub-index.
    bool bIsBoundTo(const CControlMessage& cMessage) override;

    bool bIsMuted() const;
    // Degrees clockwise from 12 o'clock: the end angle while muted; not limited above the range.
    float fGetValueAngle() const;

    CXPColour m_cArcColour{255, 0xAA, 0xCC, 0xFF};
    CXPColour m_cScaleColour{255, 255, 255, 255};
    int32_t m_lStartAngle = -150;
    int32_t m_lEndAngle = 150;
    int32_t m_lRangeHigh;
    int32_t m_lRangeLow;
    int32_t m_lMajorTicks = 10;
    int32_t m_lMinorDivisions = 5;
    int32_t m_lRingWidth = 8;
    const CXPImage* m_pcImage;
    bool m_bDragging = false;

private:
    bool bIsGainBinding() const { return bIsGainBlockObject(m_cBinding.m_lObject); }
    // The level of a gain value, the first value of any other.
    double dCurrentValue(const CControlMessage& cValue) const;
    // Where in the range a value lies, 0 at the low end; 0 for a range without width.
    double dFraction(double dValue) const;
    void vDrawScale(CGraphicsContext& cContext);
    void vAddArc(CGraphicsContext& cContext, double dRadius, double dFromDegrees, double dToDegrees) const;

    int32_t m_lDragTop = 0;
    int32_t m_lDragBottom = 0;
    bool m_bDragUndoRecorded = false;
};
