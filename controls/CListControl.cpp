#include "controls/CListControl.h"

#include "core/CControlMessage.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"

#include <boost/format.hpp>

std::string CListControl::strNumberedRow(uint32_t ulRow, const std::string& strText)
{
    return (boost::format("%d. ") % (static_cast<uint64_t>(ulRow) + 1)).str() + strText;
}

CXPRect CListControl::cParameterChanged(const CControlMessage& cMessage)
{
    return cMessage.m_lValueKind != 0 && bIsVisible() ? cGetDrawRect() : CXPRect{};
}

CXPRect CListControl::cMouseLeave()
{
    m_bHover = false;
    CXPRect cUnion;
    bUnionRect(cUnion, m_cRect, cGetDrawRect());
    return cUnion;
}

void CListControl::vSendEditedText(const CControlBinding& cBinding, const CXPString& strText)
{
    CControlMessage cMessage;
    cMessage.vSetText(cBinding, strText);
    std::vector<CXPRect> vecRects;
    vSendValue(cMessage, vecRects);
    vecRects.push_back(m_cRect);
    vPostRedrawRects(vecRects);
}

void CListControl::vTrackButton(int32_t lType, std::vector<CXPRect>& vecRects)
{
    if (lType != MOUSE_LEFT_DOWN && lType != MOUSE_LEFT_UP)
        return;
    vecRects.push_back(m_cRect);
    if (m_pcOwner != nullptr)
        m_pcOwner->vSetCaptureControl(lType == MOUSE_LEFT_DOWN ? this : nullptr);
}
