#pragma once

#include "core/CCore.h"

#include <cstdint>
#include <vector>

// Sends a core method to the core as a control bound to it does on a user's edit.
inline void vRunCoreMethod(CCore& cCore, int32_t lMethod, int32_t lValue = 0, const char* pchText = "")
{
    CControlMessage cMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0));
    cMessage.m_lValueKind = VALUE_MULTIPLE;
    cMessage.m_lValue = lValue;
    cMessage.m_strText = pchText;
    std::vector<CXPRect> vecRects;
    cCore.vHandleControlMessage(cMessage, vecRects, nullptr, true, false, true);
}
