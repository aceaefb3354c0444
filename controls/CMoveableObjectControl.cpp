/*
 * Gives placed blocks their shared press and hover behaviour. A left press sets both state flags
 * and takes the capture, a release clears the pressed one, and leaving the block clears both;
 * vDrawHighlight turns the two flags into a tint for derived classes to draw over their fill.
 */
#include "controls/CMoveableObjectControl.h"

#include "core/CControlMessage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

CMoveableObjectControl::CMoveableObjectControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                               const CControlBinding& cBinding, uint32_t ulBlockColour,
                                               uint32_t ulStyle)
    : CBaseControl(pcOwner, cRect, cBinding, ulStyle), m_cBlockColour(CXPColour::cFromARGB(ulBlockColour))
{
}

void CMoveableObjectControl::vMouseEvent(int32_t lType, const CXPPoint&, int32_t, std::vector<CXPRect>& vecRects,
                                         int32_t)
{
    if (lType == MOUSE_LEFT_DOWN)
    {
        m_bPressed = true;
        m_bHover = true;
        if (m_pcOwner != nullptr)
            m_pcOwner->vSetCaptureControl(this);
        vecRects.push_back(m_cRect);
    }
    else if (lType == MOUSE_LEFT_UP)
        m_bPressed = false;
}

CXPRect CMoveableObjectControl::cParameterChanged(const CControlMessage&)
{
    // The message is not inspected: a visible block redraws whole, and a hidden one returns an
    // empty rectangle.
    return m_bVisible ? m_cRect : CXPRect{};
}

CXPRect CMoveableObjectControl::cMouseLeave()
{
    m_bPressed = false;
    m_bHover = false;
    return m_cRect;
}

bool CMoveableObjectControl::bIsBoundTo(const CControlMessage& cMessage)
{
    return m_cBinding.bEquals(cMessage);
}

void CMoveableObjectControl::vDrawHighlight(CGraphicsContext& cContext)
{
    if (!m_bHover)
        return;
    cContext.vSaveState();
    cContext.vBeginPath();
    // Clipping to the rounded outline keeps the tint off the corners, and the restore below lifts
    // the clip again. At 30 percent opacity a colour channel of 0.6 becomes 0.72 under the white
    // tint and 0.54 under the grey one.
    vAddRoundedRectPath(cContext, m_cRect, static_cast<uint32_t>(m_lCornerRadius));
    cContext.vClipToPath();
    cContext.vSetFillColour(m_bPressed ? CDrawColour{0.4, 0.4, 0.4, 0.3} : CDrawColour{1.0, 1.0, 1.0, 0.3});
    cContext.vFillRect(cToDrawRect(m_cRect));
    cContext.vRestoreState();
}
