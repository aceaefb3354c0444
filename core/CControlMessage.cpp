/*
 * Fills a reused message as a text answer, leaving no stale numbers behind.
 */
#include "core/CControlMessage.h"

void CControlMessage::vSetText(const CControlBinding& cBinding, const CXPString& strText)
{
    static_cast<CControlBinding&>(*this) = cBinding;
    m_lValueKind = VALUE_STRING;
    m_lValue = 0;
    m_lValue2 = 0;
    m_strText = strText;
}
