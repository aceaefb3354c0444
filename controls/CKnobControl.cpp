/*
 * Draws a rotary knob for one bound parameter and turns vertical mouse movement into new values
 * for it. Drawing, dragging and muting read the value afresh through cGetValue, and changes leave
 * through vSendValue. dFraction turns a value into its share of the range and fGetValueAngle turns
 * that into the angle shared by the arc and the cap image. A drag needs its press first, because
 * the press lays out the track that later moves are measured against. On a gain block the mute is
 * a second parameter that overrides angle and colour and blocks dragging.
 */
#include "controls/CKnobControl.h"

#include "controls/ValueDrag.h"
#include "core/CControlMessage.h"
#include "core/NumericHelpers.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr double PI = 3.14159265358979323846;

double dRadians(double dDegrees)
{
    return dDegrees * PI / 180.0;
}
} // namespace

CKnobControl::CKnobControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CXPImage* pcImage,
                           const CControlBinding& cBinding, uint32_t ulStyle, int32_t lRangeLow, int32_t lRangeHigh)
    : CBaseControl(pcOwner, cRect, cBinding, ulStyle), m_lRangeHigh(lRangeHigh), m_lRangeLow(lRangeLow),
      m_pcImage(pcImage)
{
}

// The mute is read from its own parameter in the knob's block, so the answer follows changes made
// elsewhere. Only the value 1 counts as muted.
bool CKnobControl::bIsMuted() const
{
    if ((m_ulStyle & STYLE_NO_MUTE) != 0 || !bIsGainBinding())
        return false;
    return cGetValue(cSameBlock(ValueDrag::PARAMETER_MUTE)).m_lValue == 1;
}

double CKnobControl::dCurrentValue(const CControlMessage& cValue) const
{
    return cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
}

double CKnobControl::dFraction(double dValue) const
{
    // The high end is widened to double before the subtraction, so limits far apart cannot
    // overflow 32 bits. In a range of -6000 to 1200 the value -2400 gives 3600 / 7200 = 0.5.
    const double dSpan = static_cast<double>(m_lRangeHigh) - m_lRangeLow;
    return dSpan != 0.0 ? (dValue - m_lRangeLow) / dSpan : 0.0;
}

float CKnobControl::fGetValueAngle() const
{
    if (bIsMuted())
        return static_cast<float>(m_lEndAngle);
    // A value under the range rests at the start angle instead of turning backwards past it. With
    // the default angles, 50 in a range of 0 to 100 gives 0.5 * 300 - 150 = 0, straight up, and
    // 120 gives 210.
    const double dValue = std::max(dCurrentValue(cGetValue()), static_cast<double>(m_lRangeLow));
    return static_cast<float>(dFraction(dValue) * (m_lEndAngle - m_lStartAngle) + m_lStartAngle);
}

CXPRect CKnobControl::cParameterChanged(const CControlMessage&)
{
    return bIsVisible() ? cGetDrawRect() : CXPRect{};
}

bool CKnobControl::bIsBoundTo(const CControlMessage& cMessage)
{
    // The message's own parameter is left out of this test, so a change of the mute reaches the
    // knob as well as a change of the level. The knob's binding must itself name parameter 0 or 1.
    if (bIsGainBinding())
        return m_cBinding.m_lTarget == cMessage.m_lTarget && m_cBinding.m_lChannel == cMessage.m_lChannel &&
               m_cBinding.m_lObject == cMessage.m_lObject &&
               (m_cBinding.m_lParameter == 0 || m_cBinding.m_lParameter == 1) &&
               m_cBinding.m_lSubIndex == cMessage.m_lSubIndex;
    return m_cBinding.bEquals(cMessage);
}

void CKnobControl::vAddArc(CGraphicsContext& cContext, double dRadius, double dFromDegrees, double dToDegrees) const
{
    const double dCentreX = m_cRect.left + (m_cRect.right - m_cRect.left) / 2.0;
    const double dCentreY = m_cRect.top + (m_cRect.bottom - m_cRect.top) / 2.0;
    cContext.vBeginPath();
    // The knob counts degrees from 12 o'clock but the context counts from 3 o'clock, hence the 90
    // degrees taken off both ends: the top, 0 here, becomes -90.
    cContext.vAddArc(dCentreX, dCentreY, dRadius, dRadians(dFromDegrees - 90.0), dRadians(dToDegrees - 90.0), true);
    cContext.vStrokePath();
}

void CKnobControl::vDrawScale(CGraphicsContext& cContext)
{
    const int32_t lRadius = (m_cRect.right - m_cRect.left) / 2;
    const double dCentreX = m_cRect.left + lRadius;
    const double dCentreY = m_cRect.top + lRadius;
    cContext.vSetLineWidth(1.0);
    cContext.vSetStrokeColour(m_cScaleColour.cToOpaqueDrawColour());
    const double dSpan = m_lEndAngle - m_lStartAngle;
    const auto dAngle = [&](double dValue) { return dFraction(dValue) * dSpan + m_lStartAngle; };
    const auto vTick = [&](double dDegrees, double dInner, double dOuter)
    {
        // With 0 degrees pointing up and y growing downwards, x takes the sine and y the negated
        // cosine. At 90 degrees the tick lies straight to the right of the centre.
        const double dSin = std::sin(dRadians(dDegrees));
        const double dCos = std::cos(dRadians(dDegrees));
        cContext.vBeginPath();
        cContext.vMoveTo(dCentreX + dInner * dSin, dCentreY - dInner * dCos);
        cContext.vLineTo(dCentreX + dOuter * dSin, dCentreY - dOuter * dCos);
        cContext.vStrokePath();
    };
    // One major tick or fewer has no steps between ticks to draw.
    if (m_lMajorTicks < 2)
        return;
    // Ten ticks have nine gaps, so a range of -6000 to 3000 gets a major step of 1000. Five minor
    // divisions cut each gap into six parts of about 167.
    const float fStep = static_cast<float>(m_lRangeHigh - m_lRangeLow) / static_cast<float>(m_lMajorTicks - 1);
    const float fMinorStep = fStep / static_cast<float>(std::max(1, m_lMinorDivisions + 1));
    float fValue = static_cast<float>(m_lRangeLow);
    // The counter ends the loop, not the value, so rounding in the summed float cannot lose the
    // last major tick.
    for (int32_t i = 0; i < m_lMajorTicks; ++i, fValue += fStep)
    {
        vTick(dAngle(fValue), lRadius + 2, lRadius + 7);
        // A range without width, or one the wrong way round, has no minor ticks to step through.
        if (fMinorStep > 0.0f)
            for (float fMinor = fValue; fMinor <= fValue + fStep && fMinor <= static_cast<float>(m_lRangeHigh);
                 fMinor += fMinorStep)
                vTick(dAngle(fMinor), lRadius + 2, lRadius + 4);
        // Numbers show hundredths of the value: -6000 is labelled -60. Only the two ends and the
        // ticks whose number truncates to 0 get a label, the latter as "+0".
        const int32_t lNumber = lSaturatingTrunc(fValue / 100.0);
        if ((m_ulStyle & STYLE_NUMBERS) != 0 && (lNumber == 0 || i == 0 || i == m_lMajorTicks - 1))
        {
            const double dDegrees = dAngle(fValue);
            const int32_t lX = lSaturatingTrunc(dCentreX + (lRadius + 20) * std::sin(dRadians(dDegrees)));
            const int32_t lY = lSaturatingTrunc(dCentreY - (lRadius + 20) * std::cos(dRadians(dDegrees)));
            // The longest 32-bit number takes eleven characters with its sign, so sixteen leave
            // room for the terminator.
            char acLabel[16];
            std::snprintf(acLabel, sizeof(acLabel), "%+d", lNumber);
            vDrawText(cContext, CXPRect{lX - 15, lY - 6, lX + 15, lY + 6}, "Oxygen", 11, acLabel,
                      TEXT_CENTRE | TEXT_MIDDLE, CXPColour{255, 255, 255, 255});
        }
    }
}

void CKnobControl::vDraw(CGraphicsContext& cContext, const CXPRect&)
{
    if (!bIsVisible())
        return;
    cContext.vSaveState();
    if ((m_ulStyle & STYLE_NO_SCALE) == 0)
    {
        // The ticks and the numbers around the ring, a number's line standing up to a font's height past its box.
        constexpr int32_t lReach = 48;
        // A label's centre lies 20 pixels beyond the ring and its box reaches 15 further to the
        // side, 35 in all. Anything drawn further out by vDrawScale needs a larger reach.
        const CXPRect cReach{m_cRect.left - lReach, m_cRect.top - lReach, m_cRect.right + lReach,
                             m_cRect.bottom + lReach};
        cContext.vDrawKept(cToDrawRect(cReach), [this](CGraphicsContext& cScale) { vDrawScale(cScale); });
    }
    // The stroke is centred on this radius, so a ring 8 wide reaches 4 pixels outwards and ends 2
    // pixels past half the width.
    const double dRadius = (m_cRect.right - m_cRect.left) / 2 - 2;
    const float fAngle = fGetValueAngle();
    // The ring and the value's arc, kept by what they draw; a stroke's miters reach five widths, its soft edge a
    // pixel more.
    const int32_t lArcReach = std::max(m_lRingWidth, 0) * 5 + 2;
    const CXPRect cArcReach{m_cRect.left - lArcReach, m_cRect.top - lArcReach, m_cRect.right + lArcReach,
                            m_cRect.bottom + lArcReach};
    cContext.vDrawKept(cToDrawRect(cArcReach),
                       [&](CGraphicsContext& cArcs)
                       {
                           // The black ring goes first over the whole sweep. The value's arc on
                           // top is two pixels narrower, which leaves a black edge of one pixel on
                           // either side of it.
                           cArcs.vSetLineWidth(m_lRingWidth);
                           cArcs.vSetLineCap(ELineCap::Round);
                           cArcs.vSetStrokeColour(cCreateRGBColour(0.0, 0.0, 0.0, 1.0));
                           vAddArc(cArcs, dRadius, m_lStartAngle, m_lEndAngle);
                           cArcs.vSetLineWidth(m_lRingWidth - 2);
                           cArcs.vSetStrokeColour(bIsMuted() ? cCreateRGBColour(1.0, 0.0, 0.0, 1.0)
                                                             : m_cArcColour.cToDrawColour());
                           vAddArc(cArcs, dRadius, m_lStartAngle, fAngle);
                       });
    if (m_pcImage != nullptr)
    {
        // The origin moves to the knob's centre before the rotation, so the cap turns about its
        // own middle. The restore at the end undoes both.
        cContext.vTranslate(m_cRect.left + (m_cRect.right - m_cRect.left) / 2,
                            m_cRect.top + (m_cRect.bottom - m_cRect.top) / 2);
        cContext.vRotate(dRadians(fAngle));
        const int32_t lWidth = static_cast<int32_t>(m_pcImage->ulGetWidth());
        const int32_t lHeight = static_cast<int32_t>(m_pcImage->ulGetHeight());
        // Taking the half away from the full size keeps odd sizes whole: a width of 31 runs from
        // -15 to 16.
        m_pcImage->vDraw(cContext, CXPRect{-lWidth / 2, -lHeight / 2, lWidth - lWidth / 2, lHeight - lHeight / 2});
    }
    cContext.vRestoreState();
}

void CKnobControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t, std::vector<CXPRect>& vecRects, int32_t)
{
    switch (lType)
    {
    case MOUSE_LEFT_DOWN:
    {
        if (bIsMuted() || !bIsEnabled())
            return;
        m_bDragging = true;
        m_bDragUndoRecorded = false;
        if (m_pcOwner != nullptr)
            m_pcOwner->vSetCaptureControl(this);
        // The press places an imaginary track so that the pointer already stands at the current
        // value and the knob does not jump. At a quarter of the range, a press at y 200 with a
        // travel of 100 gives a top of 125 and a bottom of 225; moving up to 175 then gives 0.5.
        const double dPosition = std::clamp(dFraction(dCurrentValue(cGetValue())), 0.0, 1.0);
        m_lDragTop = cPoint.y - static_cast<int32_t>((1.0 - dPosition) * ValueDrag::DRAG_TRAVEL);
        m_lDragBottom = cPoint.y + static_cast<int32_t>(dPosition * ValueDrag::DRAG_TRAVEL);
        break;
    }
    case MOUSE_MOVE:
    {
        if (!m_bDragging || bIsMuted() || !bIsEnabled())
            return;
        // The undo step waits for the first move, so a plain click leaves none. The flag keeps
        // later moves of the same drag from adding more.
        if (!m_bDragUndoRecorded)
        {
            vRecordUndoStep();
            m_bDragUndoRecorded = true;
        }
        // Both track ends were truncated, so the real length can be a pixel short of the travel: a
        // third of the range gives 66 + 33 = 99.
        const int32_t lSpan = m_lDragBottom - m_lDragTop;
        const double dNew =
            lSpan != 0 ? std::clamp(static_cast<double>(m_lDragBottom - cPoint.y) / lSpan, 0.0, 1.0) : 0.0;
        const int32_t lValue =
            lSaturatingTrunc(m_lRangeLow + std::trunc(dNew * (static_cast<double>(m_lRangeHigh) - m_lRangeLow)));
        const CControlMessage cCurrent = cGetValue();
        CControlMessage cNew = cCurrent;
        if (cCurrent.m_lValueKind == VALUE_GAIN)
        {
            // A gain level is sent in a fresh message made from the binding alone, with the kind
            // and the level set here. Other values go out as a copy of the current message with
            // the first value replaced.
            cNew = CControlMessage(static_cast<const CControlBinding&>(cCurrent));
            cNew.m_lValueKind = VALUE_GAIN;
            cNew.m_lValue2 = lValue;
        }
        else
            cNew.m_lValue = lValue;
        vSendValue(cNew, vecRects);
        break;
    }
    case MOUSE_LEFT_UP:
        // Muted or locked out during the drag, the knob must still give the panel's mouse back.
        m_bDragging = false;
        vecRects.push_back(m_cRect);
        // The capture is given back only if this knob still holds it, so another control's capture
        // is left alone.
        if (m_pcOwner != nullptr && m_pcOwner->pcGetCaptureControl() == this)
            m_pcOwner->vSetCaptureControl(nullptr);
        break;
    case MOUSE_DOUBLE_CLICK:
    {
        // Being muted is no reason to stop here, unlike for a drag, since this same double click
        // has to unmute.
        if (!bIsGainBinding() || !bIsEnabled() || (m_ulStyle & STYLE_NO_MUTE) != 0)
            return;
        CControlMessage cMute = cGetValue(cSameBlock(ValueDrag::PARAMETER_MUTE));
        cMute.m_lValue = cMute.m_lValue == 1 ? 0 : 1;
        vSendValue(cMute, vecRects);
        break;
    }
    default:
        break;
    }
}
