#include "controls/CBaseControl.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CUndoRedoObject.h"
#include "panels/CBaseControlPanel.h"

#include <memory>

CBaseControl::CBaseControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                           uint32_t ulStyle)
    : m_pcOwner(pcOwner), m_cBinding(cBinding), m_ulStyle(ulStyle), m_cRect(cRect)
{
}

CXPRect CBaseControl::cKeyDown(int32_t, int32_t)
{
    return CXPRect{};
}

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
