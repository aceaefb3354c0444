/*
 * Draws a clickable on/off face from the value the core holds and turns a click into a new value
 * for the core. A left press arms the button, a release while still armed calls vOnClick, and
 * cMouseLeave disarms it in between. The click does not set the look itself: it hands the toggled
 * value to vSendValue, and the next vDraw shows whatever the core then holds. Between events the
 * button keeps just m_bPressed and m_bHover, which steer the highlight and whether a release
 * counts.
 */
#include "controls/CButtonControl.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CUndoRedoObject.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "platform/CGraphicsContext.h"

#include <memory>

namespace
{
// The object code of matrix crosspoints, and the parameter a crosspoint button shows.
constexpr int32_t CROSSPOINT_OBJECT = 1;
constexpr int32_t CROSSPOINT_PARAMETER = 1;
} // namespace

CButtonControl::CButtonControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                               const CXPImage* pcOffImage, const CXPImage* pcOnImage, uint32_t ulButtonColour,
                               uint32_t ulStyle)
    : CBaseControl(pcOwner, cRect, cBinding, ulStyle), m_cButtonColour(CXPColour::cFromARGB(ulButtonColour)),
      m_pcOffImage(pcOffImage), m_pcOnImage(pcOnImage)
{
}

void CButtonControl::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (!m_bVisible)
        return;
    cContext.vSaveState();
    // Only the value 1 counts as lit, and inversion comes last: with STYLE_NEVER_ON and
    // STYLE_INVERTED together the button has the on look for every value.
    const bool bLit = cGetValue().m_lValue == 1 && (m_ulStyle & STYLE_NEVER_ON) == 0;
    const bool bOnLook = (m_ulStyle & STYLE_INVERTED) != 0 ? !bLit : bLit;
    const bool bEnabled = bIsEnabled();
    const uint32_t ulRadius = ulGetRadius();
    const auto vFillHalfBright = [&]
    {
        // Half of each colour part, always opaque: a red of 200 gives 200 / 255 * 0.5, about 0.39,
        // and the colour's own alpha is not used.
        vFillRoundedRectRGBA(cContext, m_cRect, ulRadius, m_cButtonColour.ucRed / 255.0f * 0.5f,
                             m_cButtonColour.ucGreen / 255.0f * 0.5f, m_cButtonColour.ucBlue / 255.0f * 0.5f, 1.0f);
    };
    if (m_pcOffImage != nullptr || m_pcOnImage != nullptr)
    {
        const float fAlpha = bEnabled ? 1.0f : 0.3f;
        const CXPImage* pcImage = bOnLook ? m_pcOnImage : m_pcOffImage;
        if (pcImage != nullptr)
            pcImage->vDrawAlpha(cContext, m_cRect, fAlpha);
        else if (bOnLook)
            vFillRoundedRect(cContext, m_cRect, ulRadius, m_cButtonColour);
        else
            vFillHalfBright();
    }
    else
    {
        if (bOnLook)
            vFillRoundedRect(cContext, m_cRect, ulRadius, m_cButtonColour);
        else if ((m_ulStyle & STYLE_OUTLINE_OFF) != 0 && (m_ulStyle & STYLE_INVERTED) == 0)
            vStrokeRoundedRect(cContext,
                               CXPRect{m_cRect.left + 1, m_cRect.top + 1, m_cRect.right - 1, m_cRect.bottom - 1},
                               ulRadius, 4, m_cButtonColour);
        else
            vFillHalfBright();
        // Greyed out under half-transparent grey.
        if (!bEnabled)
            vFillRoundedRect(cContext, m_cRect, ulRadius, CXPColour{128, 128, 128, 128});
    }
    // Drawn before the caption, so the light tints the face and not the text.
    if ((m_ulStyle & STYLE_NO_HIGHLIGHT) == 0)
        vDrawHighlight(cContext);
    if (!m_strText.bIsEmpty())
        vDrawCaption(cContext, cDirty, m_cRect, "Oxygen", static_cast<uint32_t>(std::max(m_ulFontSize, 0)), m_strText,
                     TEXT_CENTRE | TEXT_MIDDLE | TEXT_SINGLE_LINE, m_cTextColour, m_cRect);
    cContext.vRestoreState();
}

void CButtonControl::vDrawHighlight(CGraphicsContext& cContext)
{
    if (!m_bHover || !bIsEnabled())
        return;
    // This inner save confines the clip to the highlight; without it the rounded clip would also
    // cut the caption vDraw draws next, which may reach past the button.
    cContext.vSaveState();
    vAddRoundedRectPath(cContext, m_cRect, ulGetRadius());
    cContext.vClipToPath();
    cContext.vSetFillColour(m_bPressed ? cCreateRGBColour(0.4, 0.4, 0.4, 0.3) : cCreateRGBColour(1.0, 1.0, 1.0, 0.3));
    cContext.vFillRect(cToDrawRect(m_cRect));
    cContext.vRestoreState();
}

void CButtonControl::vMouseEvent(int32_t lType, const CXPPoint&, int32_t, std::vector<CXPRect>& vecRects, int32_t)
{
    if (lType == MOUSE_LEFT_DOWN)
    {
        if (bIsEnabled())
        {
            m_bPressed = true;
            vecRects.push_back(m_cRect);
        }
    }
    else if (lType == MOUSE_LEFT_UP)
    {
        // The parameter may have been disabled since the press, so it is asked again; the release
        // disarms the button either way.
        if (m_bPressed && bIsEnabled())
        {
            vOnClick(vecRects);
            vecRects.push_back(m_cRect);
        }
        m_bPressed = false;
    }
}

void CButtonControl::vOnClick(std::vector<CXPRect>& vecRects)
{
    // Read before the send, so the undo step holds the value from before the click.
    const CControlMessage cCurrent = cGetValue();
    if ((m_ulStyle & STYLE_NO_UNDO) == 0)
        if (CCore* pcCore = pcGetCore())
            pcCore->vAddUndoObject(std::make_unique<CUndoRedoObject>(CUndoRedoObject::TYPE_PARAMETERS, cCurrent));
    CControlMessage cMessage(m_cBinding);
    cMessage.m_lValueKind = VALUE_FLAG;
    // Anything but 1 turns to 1: 0 and 7 both send 1, and 1 sends 0.
    cMessage.m_lValue = cCurrent.m_lValue == 1 ? 0 : 1;
    vSendValue(cMessage, vecRects);
}

CXPRect CButtonControl::cParameterChanged(const CControlMessage&)
{
    return m_bVisible ? cGetDrawRect() : CXPRect{};
}

CXPRect CButtonControl::cMouseLeave()
{
    m_bPressed = false;
    m_bHover = false;
    CXPRect cUnion;
    bUnionRect(cUnion, m_cRect, cGetDrawRect());
    return cUnion;
}

bool CButtonControl::bIsBoundTo(const CControlMessage& cMessage)
{
    if (m_cBinding.m_lObject != CROSSPOINT_OBJECT)
        return m_cBinding.bEquals(cMessage);
    // The message's parameter and index are not compared: for a button with sub-index 3, a change
    // of parameter 5 at sub-index 3 on the same target and channel matches, one at sub-index 4
    // does not.
    return cMessage.m_lTarget == m_cBinding.m_lTarget && cMessage.m_lChannel == m_cBinding.m_lChannel &&
           cMessage.m_lObject == CROSSPOINT_OBJECT && m_cBinding.m_lParameter == CROSSPOINT_PARAMETER &&
           cMessage.m_lSubIndex == m_cBinding.m_lSubIndex;
}
