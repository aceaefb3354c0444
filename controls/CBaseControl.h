#pragma once

#include "core/CControlBinding.h"
#include "core/CObjectProperties.h"
#include "core/CXPPoint.h"
#include "core/CXPRect.h"
#include "core/CXPString.h"

#include <cstdint>
#include <optional>
#include <vector>

class CBaseControlPanel;
class CControlMessage;
class CCore;
class CGraphicsContext;
struct CXPColour;

// The base of every custom-drawn control. A control lives in one panel, which owns it, draws it and hands it
// mouse and key events. It keeps no copy of its value: it reads the value from the core each time it draws,
// hands every edit to the core's dispatcher and asks the core whether it may be used. Main thread only.
class CBaseControl : public CObjectProperties
{
public:
    CBaseControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding, uint32_t ulStyle);
    ~CBaseControl() override = default;
    CBaseControl(const CBaseControl&) = delete;
    CBaseControl& operator=(const CBaseControl&) = delete;

    virtual void vSetBinding(const CControlBinding& cBinding) { m_cBinding = cBinding; }
    // The panel calls it with its whole dirty rectangle, only for a visible control whose draw rectangle
    // meets it.
    virtual void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) = 0;
    // One event (MOUSE_* in drawing/InputCodes.h); the control appends the rectangles to redraw.
    virtual void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                             int32_t lWheelDelta) = 0;
    // Escape and the arrows on the focus control; the rectangle to redraw. Nothing in the base.
    virtual CXPRect cKeyDown(int32_t lKey, int32_t lArgument);
    // The parameter the control is bound to changed; the rectangle to redraw.
    virtual CXPRect cParameterChanged(const CControlMessage& cMessage) = 0;
    virtual CXPString strGetClassName() { return "CBaseControl"; }
    virtual void vSetRect(const CXPRect& cRect) { m_cRect = cRect; }
    // The area the panel redraws for the control: its rectangle and where its caption last reached past it.
    virtual CXPRect cGetDrawRect();
    // The area a meter refresh redraws.
    virtual CXPRect cGetMeterRect() { return m_cRect; }
    virtual CXPRect cMouseLeave();
    virtual CXPRect cMouseEnter();
    // Tab moves the focus away.
    virtual CXPRect cLoseFocus() { return m_cRect; }
    virtual bool bIsVisible() { return m_bVisible; }
    virtual void vSetVisible(bool bVisible) { m_bVisible = bVisible; }
    // Whether the changed parameter is the one the control shows.
    virtual bool bIsBoundTo(const CControlMessage& cMessage);
    // Return on the focus control.
    virtual void vActivate() {}
    // The device's settings were replaced wholesale (a recall, a load, a reset, a paste): a control that keeps what
    // it computed from them computes it afresh. Nothing in the base, which reads its value as it draws.
    virtual void vSettingsReplaced() {}

    CBaseControlPanel* m_pcOwner;
    CControlBinding m_cBinding;
    // Each class gives the bits their meaning.
    uint32_t m_ulStyle;
    // The hit area, in the panel's coordinates.
    CXPRect m_cRect;
    bool m_bHover = false;
    bool m_bVisible = true;
    // The tool tip.
    CXPString m_strCaption;

    // Object codes of the gain blocks, whose parameter 1 is their mute flag.
    static bool bIsGainBlockObject(int32_t lObject)
    {
        return lObject == 0 || lObject == 1 || (lObject >= 12 && lObject <= 15);
    }

protected:
    // The binding with another parameter of the same block, index and sub-index.
    CControlBinding cSameBlock(int32_t lParameter) const
    {
        return CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject, lParameter,
                               m_cBinding.m_lIndex, m_cBinding.m_lSubIndex);
    }
    // The owner panel's core, through which every control reads, edits and asks.
    CCore* pcGetCore() const;
    // The owner panel's background colour (0xAARRGGBB); 0 without a panel.
    uint32_t ulGetPanelColour() const;
    // The current value of the binding, or of another one; all zero without a core.
    CControlMessage cGetValue() const;
    CControlMessage cGetValue(const CControlBinding& cBinding) const;
    bool bIsEnabled() const;
    bool bIsLocked() const;
    // Hands a user's edit to the core's dispatcher: sent to the device, not exempt from repeat removal, and
    // applied to linked devices.
    void vSendValue(const CControlMessage& cMessage, std::vector<CXPRect>& vecRects) const;
    // One undo step that goes back to the value the binding has now.
    void vRecordUndoStep() const;
    // Has the window showing the owner panel redraw each non-empty rectangle, one event each: what a control
    // does after a change made outside an event of the panel (an in-place edit ends on the main queue).
    void vPostRedrawRects(const std::vector<CXPRect>& vecRects) const;
    // The control's own caption, drawn as vDrawText draws a text; one that does not fit its box may take the free room
    // of the panel beside the control, clear of its siblings' captions, and lies wholly on the control's face (when
    // it has one) or wholly off it. Where it reaches past the control is redrawn with it from then on, and redrawn
    // now when this drawing (of cDirty) did not cover what changed there.
    void vDrawCaption(CGraphicsContext& cContext, const CXPRect& cDirty, const CXPRect& cBox, const CXPString& strFace,
                      uint32_t ulSize, const CXPString& strText, int32_t lFlags, const CXPColour& cColour,
                      const std::optional<CXPRect>& oFace);

private:
    // Where the caption's glyphs last reached past the control's rectangle; empty when they stayed inside.
    CXPRect m_cCaptionReach;
};
