#include "controls/CBaseControl.h"

#include "core/CControlMessage.h"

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
