/*
 * Stores and answers a single level, taken from value 2 as gains are; other codes change nothing
 * and get the empty answer.
 */
#include "devices/CMeterObj.h"

namespace
{
constexpr int32_t METER_LEVEL = 0;
}

CControlMessage CMeterObj::cGetParameter(const CControlMessage& cQuery) const
{
    if (cQuery.m_lParameter != METER_LEVEL)
        return {};
    return cMakeAnswer(cQuery, VALUE_GAIN, m_lLevel);
}

void CMeterObj::vApplyChange(const CControlMessage& cChange)
{
    if (cChange.m_lParameter == METER_LEVEL)
        m_lLevel = cChange.m_lValue2;
}
