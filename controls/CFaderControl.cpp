/*
 * Draws a vertical fader and turns mouse presses and drags into level messages. The value is not
 * kept here: cGetCapRect reads it through cGetValue and maps it to a position, and vMouseEvent
 * does the reverse for a drag and sends the result through vSendLevel. Drawing and dragging both
 * measure from the cap's centre, half a cap inside each end of the control, so the marks, the cap
 * and the sent level agree only while they use the same limits. A press sets the grab offset and
 * clears the undo flag, moves depend on both, and the release ends the drag.
 */
#include "controls/CFaderControl.h"

#include "controls/StrokeLine.h"
#include "core/CControlMessage.h"
#include "core/NumericHelpers.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <boost/format.hpp>

namespace
{
// One page step of a press beside the cap: 1.00 dB.
constexpr int32_t PAGE_STEP = 100;
// Shared by the shadow, the cap's clip path and the hover outline, so that their corners coincide.
constexpr uint32_t CAP_RADIUS = 4;

// Saturates at 255.
double dLighter(uint8_t ucChannel, int32_t lAmount)
{
    // The sum is made in int, so it cannot wrap at 8 bits: 200 + 70 is held to 255 and gives 1.0.
    return std::min(ucChannel + lAmount, 255) / 255.0;
}

// Takes 64-bit operands so that two 32-bit values cannot overflow while being added; the narrowing
// comes last.
int32_t lSaturatingSum(int64_t llFirst, int64_t llSecond)
{
    return lSaturatingTrunc(static_cast<double>(llFirst + llSecond));
}
} // namespace

CFaderControl::CFaderControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CXPImage* pcCapImage,
                             const CControlBinding& cBinding, uint32_t ulStyle, int32_t lMaxValue, int32_t lMinValue)
    : CBaseControl(pcOwner, cRect, cBinding, ulStyle), m_lMaxValue(lMaxValue), m_lMinValue(lMinValue),
      m_pcCapImage(pcCapImage)
{
}

// Maps the value linearly onto the cap's travel. With a control from 0 to 200, a cap 40 high and a
// range of -6000 to 1200, the level -2400 has ratio 0.5 and offset 80, so the cap spans 80 to 120.
// The drag code in vMouseEvent inverts this, so the two have to change together.
CXPRect CFaderControl::cGetCapRect() const
{
    const CControlMessage cValue = cGetValue();
    // A gain message carries its level in m_lValue2; other kinds are read from m_lValue as an
    // unsigned number.
    const bool bLevel = cValue.m_lValueKind == VALUE_GAIN;
    const float fValue =
        bLevel ? static_cast<float>(cValue.m_lValue2) : static_cast<float>(static_cast<uint32_t>(cValue.m_lValue));
    const float fMin = static_cast<float>(m_lMinValue);
    const float fSpan = static_cast<float>(m_lMaxValue) - fMin;
    // A fader whose ends are one value has nowhere to go: the cap rests at the bottom.
    const float fRatio = fSpan != 0.0f ? (std::max(fMin, fValue) - fMin) / fSpan : 0.0f;

    const int32_t lWidth = m_cRect.right - m_cRect.left;
    const int32_t lCapHeight =
        m_pcCapImage != nullptr ? ulScale(static_cast<int32_t>(m_pcCapImage->ulGetHeight())) : 2 * lWidth;
    // The cap's own height is not part of the travel, so its top meets the control's top at the
    // maximum.
    const int32_t lTravel = m_cRect.bottom - (m_cRect.top + lCapHeight);
    const int32_t lOffset = lSaturatingTrunc(static_cast<float>(lTravel) * fRatio);
    CXPRect cCap{m_cRect.left, m_cRect.bottom - lOffset - lCapHeight, m_cRect.right, m_cRect.bottom - lOffset};
    if (m_pcCapImage == nullptr && !bLevel)
    {
        // Centred on the position, so at the minimum it reaches a width below the bottom.
        cCap.top = m_cRect.bottom - lOffset - lWidth;
        cCap.bottom = m_cRect.bottom - lOffset + lWidth;
    }
    cCap.vNormalise();
    return cCap;
}

CXPRect CFaderControl::cGetDrawRect()
{
    return CXPRect{m_cRect.left, m_cRect.top, m_cRect.right + ulScale(3), m_cRect.bottom + ulScale(3)};
}

CXPRect CFaderControl::cParameterChanged(const CControlMessage&)
{
    // The new value is not stored; the returned area is enough, because the next draw reads the
    // value again. A hidden fader returns an empty rectangle.
    return m_bVisible ? cGetDrawRect() : CXPRect{};
}

CXPRect CFaderControl::cMouseLeave()
{
    // Only the hover ends here. m_bDragging stays set, so a captured drag goes on when the pointer
    // leaves the control.
    m_bHover = false;
    CXPRect cUnion;
    bUnionRect(cUnion, m_cRect, cGetDrawRect());
    return cUnion;
}

void CFaderControl::vDraw(CGraphicsContext& cContext, const CXPRect&)
{
    if (!m_bVisible || bIsLocked())
        return;
    cContext.vSaveState();
    const CXPRect cCap = cGetCapRect();
    // The scale and the track run between the cap's centre at the maximum and at the minimum, so a
    // mark lines up with the middle of the cap. A cap 40 high in a control from 0 to 200 gives 20
    // to 180.
    const int32_t lHalf = (cCap.bottom - cCap.top) / 2;
    const int32_t lScaleTop = m_cRect.top + lHalf;
    const int32_t lScaleBottom = m_cRect.bottom - lHalf;
    if (m_bShowScale)
    {
        // The marks and their labels to the right, a label's line standing up to a font's height past its box.
        const int32_t lMargin = std::max(m_cFont.lSize / 100, 0) + ulScale(8);
        const CXPRect cReach{m_cRect.left - lMargin, m_cRect.top - lMargin, m_cRect.right + ulScale(41) + lMargin,
                             m_cRect.bottom + lMargin};
        cContext.vDrawKept(cToDrawRect(cReach),
                           [&](CGraphicsContext& cScale) { vDrawScale(cScale, lScaleTop, lScaleBottom); });
    }
    if (m_bShowTrack)
    {
        cContext.vSetLineWidth(3.0);
        cContext.vSetStrokeColour(cCreateRGBColour(0.0, 0.0, 0.0, 1.0));
        cContext.vSetLineCap(ELineCap::Round);
        // The half pixel puts the line on a pixel's centre, so a width of 3 covers three whole
        // columns.
        const double dX = m_cRect.left + (m_cRect.right - m_cRect.left) * 0.5 + 0.5;
        vStrokeLine(cContext, dX, lScaleTop + 0.5, dX, lScaleBottom + 0.5);
    }
    CXPRect cShadow = cCap;
    cShadow.right -= 1;
    // Three translucent copies, each shifted one pixel further. Where all three overlap they add
    // up to about 58 % black, and the outermost edge has a single layer of about 25 %, which makes
    // the shadow fade out.
    for (int32_t lShift = 1; lShift <= 3; ++lShift)
        vFillRoundedRect(
            cContext,
            CXPRect{cShadow.left + lShift, cShadow.top + lShift, cShadow.right + lShift, cShadow.bottom + lShift},
            CAP_RADIUS, CXPColour{64, 0, 0, 0});
    vDrawCap(cContext, cCap);
    cContext.vRestoreState();
}

// Walks from the maximum at the top to the minimum at the bottom. With 10 marks and a range of
// 1200 to -6000 the value step is 800, so the labels read 12, 4, -4 and so on down to -60.
void CFaderControl::vDrawScale(CGraphicsContext& cContext, int32_t lScaleTop, int32_t lScaleBottom)
{
    cContext.vSetLineWidth(1.0);
    cContext.vSetLineCap(ELineCap::Round);
    cContext.vSetStrokeColour(m_cScaleColour.cToOpaqueDrawColour());
    if (m_ulNumMarks <= 0)
        return;
    // A single mark sits at the top and steps nowhere.
    const float fIntervals = static_cast<float>(std::max(m_ulNumMarks - 1, 1));
    const float fValueStep = (static_cast<float>(m_lMaxValue) - static_cast<float>(m_lMinValue)) / fIntervals;
    const float fPixelStep = static_cast<float>(lScaleBottom - lScaleTop) / fIntervals;
    const int32_t lWidth = m_cRect.right - m_cRect.left;
    const int32_t lFontSize = m_cFont.lSize / 100;
    float fLabel = static_cast<float>(m_lMaxValue);
    for (int32_t i = 0; i < m_ulNumMarks; ++i)
    {
        // Multiplied out for each mark rather than added up from truncated positions, so rounding
        // does not build up down the scale.
        const float fOffset = static_cast<float>(i) * fPixelStep;
        const int32_t lY = lScaleTop + lSaturatingTrunc(fOffset);
        vStrokeLine(cContext, m_cRect.left + 0.5, lY + 0.5, m_cRect.right + 0.5, lY + 0.5);
        if ((m_ulStyle & STYLE_NO_LABELS) == 0)
        {
            CXPRect cBox{m_cRect.right + ulScale(1), lSaturatingTrunc(fOffset + lScaleTop - 5),
                         m_cRect.right + ulScale(41), lSaturatingTrunc(fOffset + lScaleTop + 5)};
            cBox.vNormalise();
            // Values are in 1/100 dB and labels in whole dB, cut towards zero: -250 reads -2.
            const std::string strLabel = (boost::format("%d") % lSaturatingTrunc(fLabel / 100.0f)).str();
            vDrawText(cContext, cBox, m_cFont.strName, static_cast<uint32_t>(std::max(lFontSize, 0)), strLabel.c_str(),
                      TEXT_LEFT | TEXT_MIDDLE, m_cScaleColour);
        }
        // Subdivisions lie only between two major marks, so none follow the last one. Five steps
        // give four short lines; fewer than two give none, which also keeps zero out of the
        // division.
        if (i < m_ulNumMarks - 1 && m_ulNumMinorSteps >= 2)
        {
            const float fMinorStep = fPixelStep / static_cast<float>(m_ulNumMinorSteps);
            for (int32_t j = 1; j < m_ulNumMinorSteps; ++j)
            {
                const int32_t lMinorY = lScaleTop + lSaturatingTrunc(static_cast<float>(j) * fMinorStep + fOffset);
                // Covers the middle half of the width: 5 to 15 on a fader 20 wide.
                vStrokeLine(cContext, m_cRect.left + lWidth / 4 + 0.5, lMinorY + 0.5,
                            m_cRect.right - lWidth * 0.25 + 0.5, lMinorY + 0.5);
            }
        }
        fLabel -= fValueStep;
    }
}

void CFaderControl::vDrawCap(CGraphicsContext& cContext, const CXPRect& cCap)
{
    if (m_pcCapImage != nullptr)
    {
        m_pcCapImage->vDraw(cContext, cCap);
        return;
    }
    const CDrawColour cBase = m_cCapColour.cToOpaqueDrawColour();
    const CDrawColour cLight1 = cCreateRGBColour(dLighter(m_cCapColour.ucRed, 70), dLighter(m_cCapColour.ucGreen, 70),
                                                 dLighter(m_cCapColour.ucBlue, 70), 1.0);
    const CDrawColour cLight2 = cCreateRGBColour(dLighter(m_cCapColour.ucRed, 130), dLighter(m_cCapColour.ucGreen, 130),
                                                 dLighter(m_cCapColour.ucBlue, 130), 1.0);
    vAddRoundedRectPath(cContext, cCap, CAP_RADIUS);
    // This clip stays in force until vDraw restores the state, so anything painted after the cap
    // in the same state would be cut to its shape.
    cContext.vClipToPath();
    // Lighter at the top and bottom than in the middle; hovering moves each stop one shade up.
    const std::vector<CGradientStop> vecStops =
        m_bHover ? std::vector<CGradientStop>{{0.0, cLight2}, {0.5, cLight1}, {1.0, cLight2}}
                 : std::vector<CGradientStop>{{0.0, cLight1}, {0.5, cBase}, {1.0, cLight1}};
    cContext.vDrawLinearGradient(vecStops, CDrawPoint{static_cast<double>(cCap.left), static_cast<double>(cCap.top)},
                                 CDrawPoint{static_cast<double>(cCap.left), static_cast<double>(cCap.bottom)});
    if (m_bHover)
        vStrokeRoundedRect(cContext, cCap, CAP_RADIUS, 1, m_cHoverOutlineColour);
}

void CFaderControl::vSendLevel(const CControlMessage& cCurrent, int32_t lLevel, std::vector<CXPRect>& vecRects)
{
    // The cast copies only the binding words, so nothing of the old value travels with the new
    // one.
    CControlMessage cMessage(static_cast<const CControlBinding&>(cCurrent));
    cMessage.m_lValueKind = VALUE_GAIN;
    cMessage.m_lValue = 0;
    cMessage.m_lValue2 = lLevel;
    vSendValue(cMessage, vecRects);
}

void CFaderControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t, std::vector<CXPRect>& vecRects, int32_t)
{
    if (lType == MOUSE_LEFT_UP)
    {
        // Whatever the parameter's state now, the drag is over and no control may keep the capture.
        if (m_pcOwner->pcGetCaptureControl() == this)
            m_pcOwner->vSetCaptureControl(nullptr);
        m_bDragging = false;
        vecRects.push_back(cGetDrawRect());
        return;
    }
    // Checked on each move as well as on the press: a parameter that becomes locked or disabled
    // during a drag stops sending, while the release above still ends the drag.
    if ((lType != MOUSE_LEFT_DOWN && lType != MOUSE_MOVE) || !bIsEnabled() || bIsLocked())
        return;

    const CXPRect cCap = cGetCapRect();
    if (lType == MOUSE_LEFT_DOWN)
    {
        if (cCap.bContains(cPoint))
        {
            m_bDragging = true;
            // Cleared here but set only by the first move that sends, so pressing and releasing
            // the cap without moving records no undo step.
            m_bUndoRecorded = false;
            m_pcOwner->vSetCaptureControl(this);
            vecRects.push_back(cGetDrawRect());
            // Keeps the cap from jumping to the pointer. Grabbed at y 90 with its top at 80, the
            // offset is 10; a move to 95 puts the top at 85.
            m_cGrabOffset = CXPPoint{cPoint.x - cCap.left, cPoint.y - cCap.top};
            return;
        }
        const CControlMessage cCurrent = cGetValue();
        if (cCurrent.m_lValueKind != VALUE_GAIN)
            return;
        // The device clamps the stepped level to its own limits.
        const int32_t lCentre = cCap.top + (cCap.bottom - cCap.top) / 2;
        // y grows downwards, so a press below the cap's centre lowers the level: from -2400 it
        // asks for -2500, and above the centre for -2300.
        vSendLevel(cCurrent, lSaturatingSum(cCurrent.m_lValue2, cPoint.y > lCentre ? -PAGE_STEP : PAGE_STEP), vecRects);
        return;
    }

    if (!m_bDragging)
        return;
    const int32_t lHalf = (cCap.bottom - cCap.top) / 2;
    const int32_t lTopLimit = m_cRect.top + lHalf;
    const int32_t lBottomLimit = m_cRect.bottom - lHalf;
    const CControlMessage cCurrent = cGetValue();
    // A cap as tall as the track has no travel to map, and only levels are dragged.
    if (lBottomLimit <= lTopLimit || cCurrent.m_lValueKind != VALUE_GAIN)
        return;
    // The cap's wanted centre: pointer less grab offset gives its top, and half its height is
    // added. The clamp holds the level within the range however far the pointer goes.
    const int32_t lY =
        std::clamp(lSaturatingSum(static_cast<int64_t>(cPoint.y) - m_cGrabOffset.y, lHalf), lTopLimit, lBottomLimit);
    const float fSpan = static_cast<float>(m_lMaxValue) - static_cast<float>(m_lMinValue);
    // The level above the minimum. With limits 20 and 180 and a span of 7200, a centre at 100
    // gives 80 * 7200 / 160 = 3600; adding the minimum of -6000 below gives -2400, the level
    // cGetCapRect draws at that place.
    const float fLevel = static_cast<float>(lBottomLimit - lY) * fSpan / static_cast<float>(lBottomLimit - lTopLimit);
    // One step per drag, back to the level it started from, made before its first edit.
    if (!m_bUndoRecorded)
    {
        m_bUndoRecorded = true;
        vRecordUndoStep();
    }
    // Every move sends; the core drops a level equal to the current one.
    vSendLevel(cCurrent, lSaturatingSum(lSaturatingTrunc(fLevel), m_lMinValue), vecRects);
}
