/*
 * Shows the bound parameter as text and changes it by typing, arrow keys, dragging or the wheel.
 * Each way reads the current value, passes it with fresh settings to a shared text-value function
 * and sends the result, if there is one. Typing, dragging and wheel turning each have a flag that
 * limits them to one undo step per gesture, recorded before the new value is sent. Mouse events
 * end a wheel gesture unless they are moves or more wheel turns, and a press sets up the state
 * that later moves use for a drag.
 */
#include "controls/CTextControl.h"

#include "controls/EQCodes.h"
#include "controls/SharedImages.h"
#include "controls/ValueDrag.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "drawing/TextFitting.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"
#include "platform/CPanelView.h"
#include "platform/CTextEditor.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The filter type of an EQ band that makes its "Q" a phase.
constexpr int32_t FILTER_TYPE_PHASE = 6;
} // namespace

CTextControl::CTextControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                           int32_t lRangeLow, int32_t lRangeHigh, const CXPImage* pcImage, uint32_t ulStyle)
    : CBaseControl(pcOwner, cRect, cBinding, ulStyle),
      m_cHighlightColour(CXPColour::cFromARGB(pcOwner != nullptr ? pcOwner->ulGetHighlightColour() : 0xFFFFFFFF)),
      m_pcImage(pcImage), m_lRangeHigh(lRangeHigh), m_lRangeLow(lRangeLow), m_cPressPoint()
{
}

// The delegate is shared with the view and its callback captures this field, so it must be
// detached before the field is gone.
CTextControl::~CTextControl()
{
    // A field still open hands its text to nobody.
    if (m_pcDelegate)
        m_pcDelegate->vDetach();
}

// Tells a gain field of a real channel from others; a channel of -1 or a binding to the core does
// not count. Muting, the warning colour and the wider match in bIsBoundTo all rest on it.
bool CTextControl::bIsGainBinding() const
{
    return bIsGainBlockObject(m_cBinding.m_lObject) && m_cBinding.m_lChannel != -1 &&
           m_cBinding.m_lTarget != CControlBinding::TARGET_CORE;
}

bool CTextControl::bIsMuted() const
{
    // The binding is tested first, so the mute word is looked up only in a block that is a gain
    // block.
    return bIsGainBinding() && cGetValue(cSameBlock(ValueDrag::PARAMETER_MUTE)).m_lValue == 1;
}

bool CTextControl::bIsBelowRange() const
{
    // Compares the second value word, and strictly: a value equal to the low end is not below the
    // range.
    return cGetValue().m_lValue2 < m_lRangeLow;
}

int32_t CTextControl::ulGetValueKind() const
{
    return cGetValue().m_lValueKind;
}

// Rebuilt for each use because the preferences, the mute flag and the filter type can change
// between two calls. Without a core the preference fields keep their defaults.
CTextValueSettings CTextControl::cSettings(const CControlMessage& cValue) const
{
    CTextValueSettings cSettings;
    cSettings.ulStyle = m_ulStyle;
    cSettings.lRangeLow = m_lRangeLow;
    cSettings.lRangeHigh = m_lRangeHigh;
    cSettings.lLevelOffset = m_lLevelOffset;
    cSettings.lPinDigits = m_lPinDigits;
    if (CCore* pcCore = pcGetCore())
    {
        const CAppPreferences cPreferences = pcCore->cGetAppPreferences();
        cSettings.bQAsBandwidth = cPreferences.m_bDisplayQasBandwidth;
        cSettings.ulDelayUnits = cPreferences.m_ulDelayUnits;
    }
    // The same value reads as a phase or as a Q depending on the band's type, which is another
    // parameter of the same block and has to be fetched.
    if (cValue.m_lValueKind == VALUE_Q)
        cSettings.bPhaseDegrees = cGetValue(cSameBlock(EQCodes::PARAMETER_TYPE)).m_lValue == FILTER_TYPE_PHASE;
    // A gain on object 0 does not ask for the muted text, even while the field is drawn in the
    // muted colour.
    if (cValue.m_lValueKind == VALUE_GAIN)
        cSettings.bMutedText = m_cBinding.m_lObject != 0 && bIsMuted();
    return cSettings;
}

std::string CTextControl::strFormatValue() const
{
    const CControlMessage cValue = cGetValue();
    return strFormatTextValue(cValue, cSettings(cValue));
}

void CTextControl::bParseValue(const std::string& strText)
{
    // The undo step must come before the send below, or it would record the new value. Clearing
    // the flag keeps a second call from recording another step for the same edit.
    if (m_bEditing)
    {
        vRecordUndoStep();
        m_bEditing = false;
    }
    const CControlMessage cCurrent = cGetValue();
    const bool bAddress = cCurrent.m_lValueKind == VALUE_IP_ADDRESS;
    const std::optional<CControlMessage> cNew = ParseTextValue(cCurrent, strText, cSettings(cCurrent));
    // A text that is no address changes nothing, not even the drawing.
    if (bAddress && !cNew)
        return;
    std::vector<CXPRect> vecRects;
    if (cNew)
        vSendValue(*cNew, vecRects);
    // Grows the redraw area by twice its size on every side, to five times the width and height. A
    // draw rectangle from 100 to 140 across and 50 to 60 down becomes 20 to 220 and 30 to 80. This
    // also runs when the text was not understood, except for an address.
    const CXPRect cDraw = cGetDrawRect();
    const int32_t lWidth = cDraw.right - cDraw.left;
    const int32_t lHeight = cDraw.bottom - cDraw.top;
    vecRects.push_back(CXPRect{cDraw.left - 2 * lWidth, cDraw.top - 2 * lHeight, cDraw.right + 2 * lWidth,
                               cDraw.bottom + 2 * lHeight});
    vPostRedrawRects(vecRects);
}

void CTextControl::vStepValue(bool bUp, bool bFine)
{
    const CControlMessage cCurrent = cGetValue();
    if (const std::optional<CControlMessage> cNew = StepTextValue(cCurrent, bUp, bFine, cSettings(cCurrent)))
    {
        std::vector<CXPRect> vecRects;
        vSendValue(*cNew, vecRects);
    }
}

void CTextControl::vTabToNextControl()
{
    if (m_pcOwner != nullptr)
        m_pcOwner->vFocusNextControl();
}

CXPRect CTextControl::cKeyDown(int32_t lKey, int32_t)
{
    // Any key closes the wheel gesture, so wheel turns after it get an undo step of their own.
    vEndWheelGesture();
    if (lKey == KEY_UP || lKey == KEY_DOWN)
        vStepValue(lKey == KEY_UP, bIsShiftKeyDown());
    return CXPRect{};
}

CXPRect CTextControl::cParameterChanged(const CControlMessage& cMessage)
{
    // A message with value kind 0 or a hidden field gives an empty rectangle, meaning nothing to
    // redraw.
    return cMessage.m_lValueKind != 0 && bIsVisible() ? cGetDrawRect() : CXPRect{};
}

CXPRect CTextControl::cMouseLeave()
{
    m_bHover = false;
    vEndWheelGesture();
    CXPRect cUnion;
    // The text may be drawn outside the field's own rectangle, so both areas are joined.
    bUnionRect(cUnion, m_cRect, cGetDrawRect());
    return cUnion;
}

bool CTextControl::bIsBoundTo(const CControlMessage& cMessage)
{
    // A level field also follows the mute flag and the other words of its block; bound to another parameter
    // of a gain block it is bound to that parameter alone.
    if (bIsGainBinding() && (m_cBinding.m_lParameter == 0 || m_cBinding.m_lParameter == 1))
        return m_cBinding.m_lTarget == cMessage.m_lTarget && m_cBinding.m_lChannel == cMessage.m_lChannel &&
               m_cBinding.m_lObject == cMessage.m_lObject;
    return m_cBinding.bEquals(cMessage);
}

void CTextControl::vActivate()
{
    // Return and a Tab out of the previous field come here as a double click does: a field that is hidden or
    // not enabled takes no typing.
    if (!bIsVisible() || !bIsEnabled())
        return;
    // Marks the edit as begun; the undo step itself waits until bParseValue receives the text.
    m_bEditing = true;
    CPanelView* pcView = m_pcOwner != nullptr ? m_pcOwner->pcGetView() : nullptr;
    if (pcView == nullptr)
        return;
    CTextEditorRequest cRequest;
    cRequest.cFrame = cToDrawRect(m_cRect);
    cRequest.strText = strFormatValue();
    // Font sizes are held in hundredths of a point, so 1200 opens the editor at 12.
    cRequest.dPointSize = static_cast<float>(m_cFont.lSize) / 100.0f;
    // Sets both the digit limit and the characters allowed. A field of the PIN kind whose own
    // digit count is neither 4 nor 6 gets a limit of 6.
    const int32_t lKind = ulGetValueKind();
    // A PIN is typed unseen, whatever digits the panel gave the field.
    if (m_lPinDigits == 4 || m_lPinDigits == 6)
        cRequest.ulMaxDigits = static_cast<uint32_t>(m_lPinDigits);
    else if (lKind == VALUE_PIN)
        cRequest.ulMaxDigits = 6;
    cRequest.strAllowedCharacters = strTextValueCharacters(lKind);
    // Made with the first editor: a panel holds hundreds of fields, few of them ever typed into.
    if (!m_pcDelegate)
        m_pcDelegate = std::make_shared<CTextEditorDelegate>(
            [this](const std::string& strText, bool bTabPressed)
            {
                // The text is handled before the focus moves on, so this field's value is sent
                // before the next field takes over.
                bParseValue(strText);
                if (bTabPressed)
                    vTabToNextControl();
            });
    pcView->vOpenTextEditor(cRequest, m_pcDelegate);
}

bool CTextControl::bDragsLikeAFader() const
{
    CCore* pcCore = pcGetCore();
    return (m_ulStyle & STYLE_DRAG) != 0 && pcCore != nullptr && pcCore->cGetAppPreferences().m_bTextBoxesWorkAsFaders;
}

void CTextControl::vDrag(int32_t lY, std::vector<CXPRect>& vecRects)
{
    // Recorded at the first real movement and not at the press, so a plain click leaves no undo
    // step behind.
    if (!m_bDragUndoRecorded)
    {
        vRecordUndoStep();
        m_bDragUndoRecorded = true;
    }
    const int32_t lSpan = m_lDragBottom - m_lDragTop;
    // Screen y grows downwards, so the bottom of the span is 0 and the top is 1. Positions beyond
    // either end are held there, and an empty span gives 0 instead of dividing by zero.
    const double dFraction = lSpan != 0 ? std::clamp(static_cast<double>(m_lDragBottom - lY) / lSpan, 0.0, 1.0) : 0.0;
    const CControlMessage cCurrent = cGetValue();
    if (const std::optional<CControlMessage> cNew = DragTextValue(cCurrent, dFraction, cSettings(cCurrent)))
        vSendValue(*cNew, vecRects);
}

void CTextControl::vWheel(int32_t lDelta, std::vector<CXPRect>& vecRects)
{
    // Only the focused field turns with the wheel, so a pointer that merely passes over a field
    // changes nothing.
    if (m_pcOwner == nullptr || m_pcOwner->pcGetFocusControl() != this)
        return;
    // No hand turns more notches at once; the bound keeps a wild amount from stepping for long.
    constexpr int32_t MAX_NOTCHES = 100;
    // The remainder of a turn too small for a whole notch is kept in m_lWheelGathered for the next
    // event.
    const int32_t lNotches = std::clamp(lTakeWheelNotches(m_lWheelGathered, lDelta), -MAX_NOTCHES, MAX_NOTCHES);
    const CControlMessage cCurrent = cGetValue();
    std::optional<CControlMessage> cNew;
    for (int32_t lStep = 0; lStep < std::abs(lNotches); ++lStep)
    {
        // Each step starts from the result of the one before, and only the last is sent. For three
        // notches, if the third step gives no value, the second's result goes out.
        const CControlMessage& cFrom = cNew ? *cNew : cCurrent;
        std::optional<CControlMessage> cNext = StepTextValue(cFrom, lNotches > 0, false, cSettings(cFrom));
        if (!cNext)
            break;
        cNew = std::move(cNext);
    }
    if (!cNew)
        return;
    // Reached only when a step gave a new value, so turning against a limit adds no undo step.
    if (!m_bWheelGesture)
    {
        vRecordUndoStep();
        m_bWheelGesture = true;
    }
    vSendValue(*cNew, vecRects);
}

// Drops the gathered part of a notch as well, so it cannot count towards a later, unrelated turn.
void CTextControl::vEndWheelGesture()
{
    m_bWheelGesture = false;
    m_lWheelGathered = 0;
}

void CTextControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t, std::vector<CXPRect>& vecRects,
                               int32_t lWheelDelta)
{
    // Moves are exempt because the pointer often shifts a little between notches, which would
    // otherwise split one turn into many undo steps.
    if (lType != MOUSE_WHEEL && lType != MOUSE_MOVE)
        vEndWheelGesture();
    switch (lType)
    {
    case MOUSE_LEFT_DOWN:
        if (bIsMuted() || !bIsEnabled())
            return;
        m_bPressed = true;
        m_bDragUndoRecorded = false;
        m_cPressPoint = cPoint;
        vecRects.push_back(m_cRect);
        // Capture brings later moves and the release here even when the pointer leaves the field,
        // which a drag needs.
        if (m_pcOwner != nullptr)
            m_pcOwner->vSetCaptureControl(this);
        if (bDragsLikeAFader())
        {
            const CControlMessage cCurrent = cGetValue();
            const double dPosition = dTextValuePosition(cCurrent, cSettings(cCurrent));
            // Places the span so that the present value lies under the pointer and the drag starts
            // without a jump. If the travel were 200, a press at y 300 with position 0.25 would
            // give a top of 150 and a bottom of 350; at 300 the fraction is 50 / 200 = 0.25, and
            // moving up to 250 makes it 0.5.
            m_lDragTop = cPoint.y - static_cast<int32_t>((1.0 - dPosition) * ValueDrag::DRAG_TRAVEL);
            m_lDragBottom = cPoint.y + static_cast<int32_t>(dPosition * ValueDrag::DRAG_TRAVEL);
        }
        break;
    case MOUSE_LEFT_UP:
        // Muted or disabled during the press or not, the press is over and the field keeps no capture: a field
        // that kept it would take every later click of its panel.
        m_bPressed = false;
        vecRects.push_back(m_cRect);
        // Capture is given up only if this field holds it, so another control's capture is left
        // alone.
        if (m_pcOwner != nullptr && m_pcOwner->pcGetCaptureControl() == this)
            m_pcOwner->vSetCaptureControl(nullptr);
        break;
    case MOUSE_MOVE:
        // A move reported at the press point is no drag. The mute and enabled states are tested
        // again, since they may change while the button is held.
        if (m_bPressed && !(cPoint == m_cPressPoint) && bDragsLikeAFader() && !bIsMuted() && bIsEnabled())
            vDrag(cPoint.y, vecRects);
        break;
    case MOUSE_WHEEL:
        vWheel(lWheelDelta, vecRects);
        break;
    case MOUSE_DOUBLE_CLICK:
        if (m_cRect.bContains(cPoint) && bIsVisible() && bIsEnabled() && (m_ulStyle & STYLE_NO_EDITOR) == 0)
            vActivate();
        break;
    default:
        break;
    }
}

void CTextControl::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (!bIsVisible())
        return;
    cContext.vSaveState();
    // An image stands in for the face, so the fill and outline styles have no effect with one.
    if (m_pcImage != nullptr)
        m_pcImage->vDraw(cContext, m_cRect);
    else
    {
        if ((m_ulStyle & STYLE_FILLED) != 0)
            vFillRoundedRect(cContext, m_cRect, 4, m_cFillColour);
        if ((m_ulStyle & STYLE_OUTLINE) != 0)
            vStrokeRoundedRect(cContext, m_cRect, 1, 1, m_cHighlightColour);
    }
    if (m_pcOwner != nullptr && m_pcOwner->pcGetFocusControl() == this)
    {
        const CXPRect& r = m_cRect;
        vStrokeRoundedRect(cContext, CXPRect{r.left, r.top, r.right - 1, r.bottom - 1}, 4, 1, m_cHighlightColour);
        vStrokeRoundedRect(cContext, CXPRect{r.left + 1, r.top + 1, r.right - 2, r.bottom - 2}, 3, 1,
                           m_cHighlightColour);
    }

    // The order sets the priority: muted red, then yellow below the range, then the halved colour.
    // A disabled field that is muted is therefore still red.
    CXPColour cColour = m_cTextColour;
    if (bIsMuted())
        cColour = CXPColour{255, 255, 0, 0};
    else if (bIsGainBinding() && bIsBelowRange())
        cColour = CXPColour{255, 255, 255, 0};
    else if (!bIsEnabled())
        cColour = m_cTextColour.cHalved();

    CCore* pcCore = pcGetCore();
    const CControlMessage cBinding(m_cBinding);
    // A locked control shows its face but not its value. With no core to ask, the text is drawn.
    if (pcCore == nullptr || !pcCore->bIsControlLocked(cBinding))
    {
        // Left wins over right and top over bottom if both styles are set; with neither, the text
        // is centred in that direction.
        int32_t lFlags =
            (m_ulStyle & STYLE_LEFT) != 0 ? TEXT_LEFT : ((m_ulStyle & STYLE_RIGHT) != 0 ? TEXT_RIGHT : TEXT_CENTRE);
        lFlags |=
            (m_ulStyle & STYLE_TOP) != 0 ? TEXT_TOP : ((m_ulStyle & STYLE_BOTTOM) != 0 ? TEXT_BOTTOM : TEXT_MIDDLE);
        lFlags |= (m_ulStyle & STYLE_WRAP) != 0 ? TEXT_WORD_WRAP : TEXT_SINGLE_LINE;
        // A negative size is raised to 0 before the cast, which would otherwise turn it into a
        // huge number.
        const uint32_t ulSize = static_cast<uint32_t>(std::max(0, m_cFont.lSize / 100));
        // A bare text reads as a caption and may take the room beside it; a field's text, a name of any length as
        // well as a value, stays in its field.
        if (m_pcImage != nullptr || (m_ulStyle & (STYLE_FILLED | STYLE_OUTLINE)) != 0)
        {
            const CXPString strValue(strFormatValue());
            vDrawName(cContext, m_cRect, m_cFont.strName, ulSize, strValue, lFlags, cColour);
            // The siblings' captions keep clear of its glyphs, even on their own faces.
            if (m_pcOwner != nullptr)
                m_pcOwner->vKeepControlCaption(this,
                                               cFitName(cContext, cToDrawRect(m_cRect), m_cFont.strName.strGetString(),
                                                        ulSize, strValue.strGetString(), lFlags)
                                                   .cGlyphs);
        }
        else
            vDrawCaption(cContext, cDirty, m_cRect, m_cFont.strName, ulSize, CXPString(strFormatValue()), lFlags,
                         cColour, std::nullopt);
    }
    if (pcCore != nullptr && pcCore->bIsControlReadOnly(cBinding))
    {
        // Fetched at the first locked draw: a panel makes hundreds of fields and few are ever drawn locked.
        if (!m_pcLockIcon)
            m_pcLockIcon = pcSharedImage("LockIcon");
        const int32_t lWidth = static_cast<int32_t>(m_pcLockIcon->ulGetWidth());
        const int32_t lHeight = static_cast<int32_t>(m_pcLockIcon->ulGetHeight());
        // Centres the icon at its own size, unscaled. In a field from 100 to 160, an icon 16 wide
        // starts at 100 + 22 = 122. It is drawn last and so lies over any text.
        const int32_t lLeft = m_cRect.left + (m_cRect.right - m_cRect.left - lWidth) / 2;
        const int32_t lTop = m_cRect.top + (m_cRect.bottom - m_cRect.top - lHeight) / 2;
        m_pcLockIcon->vDraw(cContext, CXPRect{lLeft, lTop, lLeft + lWidth, lTop + lHeight});
    }
    cContext.vRestoreState();
}
