#pragma once

#include "controls/CBaseControl.h"
#include "drawing/CXPColour.h"
#include "drawing/CXPFont.h"

class CXPImage;

// The vertical fader of the device panels: a cap dragged along a track, with a scale of marks and labels to
// its right. Every draw and every drag reads the value back from the core; a drag makes one undo step.
// Style bit 0x1 hides the labels (the marks stay).
class CFaderControl : public CBaseControl
{
public:
    static constexpr uint32_t STYLE_NO_LABELS = 0x1;

    // The cap image is not owned; without one the cap is drawn.
    CFaderControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CXPImage* pcCapImage,
                  const CControlBinding& cBinding, uint32_t ulStyle, int32_t lMaxValue, int32_t lMinValue);

    // Nothing while hidden or while the core reports the parameter locked.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // A press on the cap starts a drag (with the capture), a press elsewhere steps by 1 dB, a move drags;
    // only while the parameter is enabled and not locked. A release always ends the drag and the capture.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    CXPRect cParameterChanged(const CControlMessage& cMessage) override;
    CXPString strGetClassName() override { return "CFaderControl"; }
    // 3 points larger to the right and below, for the cap's shadow.
    CXPRect cGetDrawRect() override;
    CXPRect cMouseLeave() override;

    // The cap for the current value: at the bottom for the minimum and below, at the top for the maximum.
    CXPRect cGetCapRect() const;

    CXPColour m_cCapColour{255, 128, 0, 0};
    CXPColour m_cHoverOutlineColour{255, 176, 176, 176};
    CXPColour m_cScaleColour{255, 255, 255, 255};
    int32_t m_lMaxValue;
    int32_t m_lMinValue;
    bool m_bDragging = false;
    bool m_bUndoRecorded = false;
    bool m_bShowScale = true;
    bool m_bShowTrack = true;
    // Major marks, top and bottom included, and the subdivisions between two of them.
    int32_t m_ulNumMarks = 10;
    int32_t m_ulNumMinorSteps = 5;
    CXPColour m_cFontColour{255, 0, 0, 0};
    CXPFont m_cFont{"Oxygen", CXPColour{255, 0, 0, 0}, 8.0f};
    const CXPImage* m_pcCapImage;
    // Pointer minus the cap's top-left corner when the drag began.
    CXPPoint m_cGrabOffset;

private:
    void vDrawScale(CGraphicsContext& cContext, int32_t lScaleTop, int32_t lScaleBottom);
    void vDrawCap(CGraphicsContext& cContext, const CXPRect& cCap);
    // Sends a new level with the binding words of the current value.
    void vSendLevel(const CControlMessage& cCurrent, int32_t lLevel, std::vector<CXPRect>& vecRects);
};
