/*
 * Picks the fault for each datagram by walking the rules in order and using up their counts as it
 * goes.
 */
#include "devsim/CSimFaultPlan.h"

void CSimFaultPlan::vAdd(const CSimFaultRule& cRule)
{
    m_cRules.push_back({cRule, cRule.m_ulCount});
}

CSimFaultDecision CSimFaultPlan::cDecide(ESimDirection eDirection, size_t ulSize)
{
    CSimFaultDecision cDecision;
    for (auto it = m_cRules.begin(); it != m_cRules.end();)
    {
        const CSimFaultRule& cRule = it->m_cRule;
        if (cRule.m_eDirection != eDirection)
        {
            ++it;
            continue;
        }
        // A rule at 100 percent draws no random number, so it does not shift the sequence for
        // other rules.
        const bool bHit = cRule.m_ulPercent >= 100 || m_cRandom() % 100 < cRule.m_ulPercent;
        if (bHit)
        {
            cDecision.m_eFault = cRule.m_eFault;
            cDecision.m_ulDelayMs = cRule.m_ulDelayMs;
            if (cRule.m_eFault == ESimFault::Corrupt && ulSize > 0)
            {
                const bool bFixed = cRule.m_lCorruptOffset >= 0 && static_cast<size_t>(cRule.m_lCorruptOffset) < ulSize;
                cDecision.m_ulCorruptOffset =
                    bFixed ? static_cast<size_t>(cRule.m_lCorruptOffset) : static_cast<size_t>(m_cRandom() % ulSize);
            }
        }
        // Misses count too: a rule with count 2 is gone after two datagrams even if it hit
        // neither. Count 0 is tested first, so its remaining value is never decremented. The
        // decision is already filled in, as erasing invalidates cRule.
        if (cRule.m_ulCount > 0 && --it->m_ulRemaining == 0)
            it = m_cRules.erase(it);
        else
            ++it;
        // Later rules neither see nor count a datagram that has been hit.
        if (bHit)
            break;
    }
    return cDecision;
}

void CSimFaultPlan::vCorrupt(std::vector<uint8_t>& achBytes, size_t ulOffset)
{
    if (ulOffset < achBytes.size())
        achBytes[ulOffset] ^= 0xFF;
}
