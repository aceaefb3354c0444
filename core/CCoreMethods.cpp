#include "core/CCore.h"

#include "core/CLink.h"
#include "core/CoreMessages.h"
#include "core/CoreMethods.h"
#include "panels/CLinkingPanel.h"

namespace
{
// Every answer of the core names the core and repeats the request's other binding words.
CControlMessage cCoreAnswer(const CControlMessage& cMessage, int32_t lKind, int32_t lValue)
{
    CControlMessage cAnswer(cMessage);
    cAnswer.m_lTarget = CControlBinding::TARGET_CORE;
    cAnswer.m_lValueKind = lKind;
    cAnswer.m_lValue = lValue;
    cAnswer.m_lValue2 = 0;
    cAnswer.m_strText.vClear();
    return cAnswer;
}
} // namespace

void CCore::vRunCoreMethod(const CControlMessage& cMessage)
{
    switch (cMessage.m_lParameter)
    {
    case CORE_METHOD_UNDO:
        if (bCanUndo())
            vUndo(1);
        break;
    case CORE_METHOD_REDO:
        if (bCanRedo())
            vRedo(1);
        break;
    case CORE_METHOD_ADD_DEVICE_LINK:
        vAddNewLink(CLink::KIND_DEVICE);
        break;
    case CORE_METHOD_ADD_CHANNEL_LINK:
        vAddNewLink(CLink::KIND_CHANNEL);
        break;
    case CORE_METHOD_ADD_OBJECT_LINK:
        vAddNewLink(CLink::KIND_OBJECT);
        break;
    case CORE_METHOD_ADD_PARAMETER_LINK:
        vAddNewLink(CLink::KIND_PARAMETER);
        break;
    case CORE_METHOD_SELECT_LINK:
        if (static_cast<uint32_t>(cMessage.m_lValue) < m_cLinks.size())
            m_lSelectedLink = cMessage.m_lValue;
        m_pcLinkingPanel->vUpdateLists();
        vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
        break;
    case CORE_METHOD_DELETE_LINK:
        vDeleteSelectedLink();
        break;
    case CORE_METHOD_SET_LINK_OPTION:
        vSetSelectedLinkOption(cMessage.m_lIndex, cMessage.m_lValue);
        break;
    case CORE_METHOD_ADD_RACK:
        vAddRack();
        break;
    default:
        break;
    }
}

CControlMessage CCore::cGetCoreMethodValue(const CControlMessage& cMessage)
{
    switch (cMessage.m_lParameter)
    {
    case CORE_METHOD_UNDO:
    case CORE_METHOD_REDO:
    case CORE_METHOD_ADD_DEVICE_LINK:
    case CORE_METHOD_ADD_CHANNEL_LINK:
    case CORE_METHOD_ADD_OBJECT_LINK:
    case CORE_METHOD_ADD_PARAMETER_LINK:
    case CORE_METHOD_DELETE_LINK:
    case CORE_METHOD_ADD_RACK:
        return cCoreAnswer(cMessage, VALUE_FLAG, 0);
    case CORE_METHOD_SELECT_LINK:
        return cCoreAnswer(cMessage, VALUE_MULTIPLE, m_lSelectedLink);
    case CORE_METHOD_SET_LINK_OPTION:
    {
        const CLink* pcLink = pcGetLink(static_cast<uint32_t>(m_lSelectedLink));
        return cCoreAnswer(cMessage, VALUE_FLAG, pcLink != nullptr && (cMessage.m_lIndex & pcLink->m_lOptions) != 0);
    }
    default:
        return CControlMessage();
    }
}

bool CCore::bIsCoreMethodEnabled(const CControlMessage& cMessage)
{
    switch (cMessage.m_lParameter)
    {
    case CORE_METHOD_UNDO:
        return bCanUndo();
    case CORE_METHOD_REDO:
        return bCanRedo();
    case CORE_METHOD_ADD_DEVICE_LINK:
    case CORE_METHOD_ADD_CHANNEL_LINK:
    case CORE_METHOD_ADD_OBJECT_LINK:
    case CORE_METHOD_ADD_PARAMETER_LINK:
    case CORE_METHOD_SELECT_LINK:
    case CORE_METHOD_ADD_RACK:
        return true;
    case CORE_METHOD_DELETE_LINK:
        return static_cast<uint32_t>(m_lSelectedLink) < m_cLinks.size();
    case CORE_METHOD_SET_LINK_OPTION:
        return bIsLinkOptionEnabled(cMessage.m_lIndex);
    default:
        return false;
    }
}
