#pragma once

#include "controls/CBaseControl.h"
#include "controls/TextControlValues.h"
#include "drawing/CXPColour.h"
#include "drawing/CXPFont.h"

#include <memory>
#include <string>

class CTextEditorDelegate;
class CXPImage;

// The value field of the device and wall-panel editors: the bound value written by its kind, edited in place
// after a double click or Return, stepped by the arrow keys and the wheel, and, with STYLE_DRAG while the
// preference allows it, dragged like a fader (100 pixels cover the range). A drag, a wheel gesture and an
// in-place edit each make one undo step.
class CTextControl : public CBaseControl
{
public:
    static constexpr uint32_t STYLE_DRAG = 0x1;
    static constexpr uint32_t STYLE_NO_EDITOR = 0x4;
    static constexpr uint32_t STYLE_OUTLINE = 0x10000;
    static constexpr uint32_t STYLE_FILLED = 0x20000;
    static constexpr uint32_t STYLE_LEFT = 0x40000;
    static constexpr uint32_t STYLE_RIGHT = 0x100000;
    static constexpr uint32_t STYLE_TOP = 0x200000;
    static constexpr uint32_t STYLE_BOTTOM = 0x800000;
    static constexpr uint32_t STYLE_WRAP = 0x10000000;

    // The image, not owned, is drawn in place of the background and the outline.
    CTextControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding, int32_t lRangeLow,
                 int32_t lRangeHigh, const CXPImage* pcImage, uint32_t ulStyle);
    ~CTextControl() override;

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    // Up and down step the value, finely with Shift.
    CXPRect cKeyDown(int32_t lKey, int32_t lArgument) override;
    CXPRect cParameterChanged(const CControlMessage& cMessage) override;
    CXPRect cMouseLeave() override;
    // A level field of a gain block also follows the block's mute flag.
    bool bIsBoundTo(const CControlMessage& cMessage) override;
    // Opens the in-place editor over the field, filled with the value's text.
    void vActivate() override;

    std::string strFormatValue() const;
    // Sends the typed value; text that holds none sends nothing. Either way the field is redrawn.
    void bParseValue(const std::string& strText);
    void vStepValue(bool bUp, bool bFine);
    bool bIsMuted() const;
    bool bIsBelowRange() const;
    int32_t ulGetValueKind() const;
    void vTabToNextControl();
    // Whether an in-place editor is open (or was closed with Escape and not committed since).
    bool bIsEditing() const { return m_bEditing; }

    CXPColour m_cTextColour{255, 255, 255, 255};
    CXPColour m_cHighlightColour;
    CXPColour m_cFillColour{255, 0, 0, 0};
    CXPFont m_cFont{"Oxygen", CXPColour{255, 255, 255, 255}, 10.0f};
    const CXPImage* m_pcImage;
    int32_t m_lRangeHigh;
    int32_t m_lRangeLow;
    int32_t m_lLevelOffset = 0;
    // 4 or 6 makes a PIN field's editor take only that many digits.
    int32_t m_lPinDigits = 0;

private:
    CTextValueSettings cSettings(const CControlMessage& cValue) const;
    bool bIsGainBinding() const;
    bool bDragsLikeAFader() const;
    void vDrag(int32_t lY, std::vector<CXPRect>& vecRects);
    // One step a notch, up when the wheel turns away from the user.
    void vWheel(int32_t lDelta, std::vector<CXPRect>& vecRects);
    void vEndWheelGesture();

    int32_t m_lDragTop = 0;
    int32_t m_lDragBottom = 0;
    bool m_bPressed = false;
    bool m_bDragUndoRecorded = false;
    // A run of wheel notches with no press, key or leave between them is one gesture and one undo step.
    bool m_bWheelGesture = false;
    // The gesture's part of a notch.
    int32_t m_lWheelGathered = 0;
    CXPPoint m_cPressPoint;
    bool m_bEditing = false;
    // Null until the first editor opens.
    std::shared_ptr<CTextEditorDelegate> m_pcDelegate;
    // Null until the field is first drawn locked.
    std::shared_ptr<CXPImage> m_pcLockIcon;
};
