/*
 * Holds what controls have in common: a rectangle, a binding to a value, and the way to the core
 * through the owning panel. Values, enabled and locked states are asked of the core at each call
 * and not kept here, and edits go back to it the same way. Without an owner or a core, questions
 * get a neutral answer and edits do nothing. Input handlers return the area to repaint, and that
 * area includes whatever part of the caption vDrawCaption last placed outside the control.
 */
#include "controls/CBaseControl.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CUndoRedoObject.h"
#include "core/NumericHelpers.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/TextFitting.h"
#include "panels/CBaseControlPanel.h"

#include <cmath>
#include <memory>

CBaseControl::CBaseControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                           uint32_t ulStyle)
    : m_pcOwner(pcOwner), m_cBinding(cBinding), m_ulStyle(ulStyle), m_cRect(cRect)
{
}

CXPRect CBaseControl::cGetDrawRect()
{
    CXPRect cDraw;
    bUnionRect(cDraw, m_cRect, m_cCaptionReach);
    return cDraw;
}

CXPRect CBaseControl::cKeyDown(int32_t, int32_t)
{
    return CXPRect{};
}

// The flag changes before the area is returned, so the repaint that follows sees the new state.
CXPRect CBaseControl::cMouseLeave()
{
    m_bHover = false;
    return cGetDrawRect();
}

CXPRect CBaseControl::cMouseEnter()
{
    m_bHover = true;
    return cGetDrawRect();
}

bool CBaseControl::bIsBoundTo(const CControlMessage& cMessage)
{
    return m_cBinding.bEquals(cMessage);
}

CCore* CBaseControl::pcGetCore() const
{
    return m_pcOwner != nullptr ? m_pcOwner->pcGetCore() : nullptr;
}

uint32_t CBaseControl::ulGetPanelColour() const
{
    return m_pcOwner != nullptr ? m_pcOwner->ulGetBackgroundColour() : 0;
}

CControlMessage CBaseControl::cGetValue() const
{
    return cGetValue(m_cBinding);
}

CControlMessage CBaseControl::cGetValue(const CControlBinding& cBinding) const
{
    CCore* pcCore = pcGetCore();
    return pcCore != nullptr ? pcCore->cGetControlValue(CControlMessage(cBinding)) : CControlMessage();
}

// Without a core a control counts as disabled, yet bIsLocked then says it is not locked.
bool CBaseControl::bIsEnabled() const
{
    CCore* pcCore = pcGetCore();
    return pcCore != nullptr && pcCore->bIsControlEnabled(CControlMessage(m_cBinding));
}

bool CBaseControl::bIsLocked() const
{
    CCore* pcCore = pcGetCore();
    return pcCore != nullptr && pcCore->bIsControlLocked(CControlMessage(m_cBinding));
}

void CBaseControl::vSendValue(const CControlMessage& cMessage, std::vector<CXPRect>& vecRects) const
{
    if (CCore* pcCore = pcGetCore())
        pcCore->vHandleControlMessage(cMessage, vecRects, m_pcOwner, true, false, true);
}

// Stores the value the core holds at this moment, so it belongs before the vSendValue that changes
// it.
void CBaseControl::vRecordUndoStep() const
{
    if (CCore* pcCore = pcGetCore())
        pcCore->vAddUndoObject(std::make_unique<CUndoRedoObject>(CUndoRedoObject::TYPE_PARAMETERS, cGetValue()));
}

void CBaseControl::vPostRedrawRects(const std::vector<CXPRect>& vecRects) const
{
    if (m_pcOwner == nullptr)
        return;
    for (const CXPRect& cRect : vecRects)
        m_pcOwner->vPostRedrawRect(cRect);
}

// Draws the caption clear of its neighbours, then works out how far it reaches beyond the control
// and asks for another repaint if that has changed outside the area being drawn.
void CBaseControl::vDrawCaption(CGraphicsContext& cContext, const CXPRect& cDirty, const CXPRect& cBox,
                                const CXPString& strFace, uint32_t ulSize, const CXPString& strText, int32_t lFlags,
                                const CXPColour& cColour, const std::optional<CXPRect>& oFace)
{
    CFittedText cFitted;
    if (m_pcOwner == nullptr)
        cFitted = cDrawText(cContext, cBox, strFace, ulSize, strText, lFlags, cColour);
    else
    {
        // cDrawText is not given this object, so it must be alive, with the other captions added,
        // while the text is drawn.
        const CTextKeepOut cBeside(m_pcOwner->vecShownControlRects(), m_pcOwner->cGetControlCaptionBounds(*this),
                                   m_cRect, oFace);
        for (const CDrawRect& cCaption : m_pcOwner->vecCaptionGlyphs())
            cBeside.vAddText(cCaption);
        for (const CDrawRect& cCaption : m_pcOwner->vecSiblingCaptionGlyphs(this))
            cBeside.vAddText(cCaption);
        cFitted = cDrawText(cContext, cBox, strFace, ulSize, strText, lFlags, cColour);
        m_pcOwner->vKeepControlCaption(this, cFitted.cGlyphs);
    }
    // Whole points around the glyphs, and one more for their smoothed edges.
    const CDrawRect& cGlyphs = cFitted.cGlyphs;
    CXPRect cReach;
    // Glyphs from 10.3 with a width of 20.4 end at 30.7, which gives a left edge of 9 and a right
    // edge of 32.
    if (cGlyphs.dWidth > 0.0 && cGlyphs.dHeight > 0.0)
        cReach = CXPRect{lSaturatingTrunc(std::floor(cGlyphs.dX) - 1.0), lSaturatingTrunc(std::floor(cGlyphs.dY) - 1.0),
                         lSaturatingTrunc(std::ceil(cGlyphs.dX + cGlyphs.dWidth) + 1.0),
                         lSaturatingTrunc(std::ceil(cGlyphs.dY + cGlyphs.dHeight) + 1.0)};
    const CXPRect cRect = cNormalised(m_cRect);
    // A caption wholly inside the control needs no reach of its own, as m_cRect already covers it.
    if (cReach.left >= cRect.left && cReach.top >= cRect.top && cReach.right <= cRect.right &&
        cReach.bottom <= cRect.bottom)
        cReach = CXPRect{};
    // Stopping here when nothing has changed keeps a repaint from asking for the next one without
    // end.
    if (cReach == m_cCaptionReach)
        return;
    CXPRect cChanged;
    // The old reach has to be cleared and the new one painted, so both go into the request.
    bUnionRect(cChanged, m_cCaptionReach, cReach);
    m_cCaptionReach = cReach;
    const CXPRect cDrawn = cNormalised(cDirty);
    // Whatever lies inside cDirty is being painted already; a request is posted only if the change
    // sticks out on some side.
    if (cChanged.left < cDrawn.left || cChanged.top < cDrawn.top || cChanged.right > cDrawn.right ||
        cChanged.bottom > cDrawn.bottom)
        vPostRedrawRects({cChanged});
}
