#pragma once

#include "controls/CBaseControl.h"
#include "core/CControlMessage.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"

#include <string>
#include <vector>

// A control for panel tests. It logs every call the panel makes on it ("A draw 0 0 10 10", "A mouse 1 5 5",
// "A enter", ...) into a log shared by the controls of a test, and appends its rectangle to the redraw list
// of every mouse event. A dragging control takes the capture on a left press and gives it back on the release.
class CFakeControl : public CBaseControl
{
public:
    CFakeControl(CBaseControlPanel* pcOwner, std::string strName, const CXPRect& cRect,
                 std::vector<std::string>& vecLog, const CControlBinding& cBinding = {})
        : CBaseControl(pcOwner, cRect, cBinding, 0), m_strName(std::move(strName)), m_vecLog(vecLog)
    {
    }

    void vDraw(CGraphicsContext&, const CXPRect& cDirty) override { vLog("draw " + strRect(cDirty)); }
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override
    {
        vLog("mouse " + std::to_string(lType) + " " + std::to_string(cPoint.x) + " " + std::to_string(cPoint.y) +
             (lWheelDelta != 0 ? " wheel " + std::to_string(lWheelDelta) : ""));
        if (m_bDrags && lType == MOUSE_LEFT_DOWN)
            m_pcOwner->vSetCaptureControl(this);
        if (m_bDrags && lType == MOUSE_LEFT_UP)
            m_pcOwner->vSetCaptureControl(nullptr);
        vecRects.push_back(m_cRect);
    }
    CXPRect cKeyDown(int32_t lKey, int32_t) override
    {
        vLog("key " + std::to_string(lKey));
        return m_cRect;
    }
    CXPRect cParameterChanged(const CControlMessage&) override
    {
        vLog("changed");
        return m_cRect;
    }
    CXPRect cGetDrawRect() override { return m_bHasDrawRect ? m_cDrawRect : m_cRect; }
    CXPRect cMouseEnter() override
    {
        vLog("enter");
        return CBaseControl::cMouseEnter();
    }
    CXPRect cMouseLeave() override
    {
        vLog("leave");
        return CBaseControl::cMouseLeave();
    }
    CXPRect cLoseFocus() override
    {
        vLog("lose focus");
        return CBaseControl::cLoseFocus();
    }
    void vActivate() override { vLog("activate"); }

    // A draw rectangle other than the hit rectangle.
    void vSetDrawRect(const CXPRect& cRect)
    {
        m_bHasDrawRect = true;
        m_cDrawRect = cRect;
    }

    static std::string strRect(const CXPRect& cRect)
    {
        return std::to_string(cRect.left) + " " + std::to_string(cRect.top) + " " + std::to_string(cRect.right) + " " +
               std::to_string(cRect.bottom);
    }

    bool m_bDrags = false;

private:
    void vLog(const std::string& strEntry) { m_vecLog.push_back(m_strName + " " + strEntry); }

    std::string m_strName;
    std::vector<std::string>& m_vecLog;
    bool m_bHasDrawRect = false;
    CXPRect m_cDrawRect;
};
