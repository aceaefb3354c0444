#include "devices/CMeterObj.h"

namespace
{
constexpr int32_t PARAMETER_LEVEL = 0;
}

ProcParameter CMeterObj::cGetParameter(const ProcParameter& cQuery) const
{
    if (cQuery.m_lParameterCode != PARAMETER_LEVEL)
        return {};
    return cMakeAnswer(cQuery, VALUE_GAIN, m_lLevel);
}

std::unique_ptr<CCommsMessage> CMeterObj::pcApplyChange(const ProcParameter& cChange, bool)
{
    if (cChange.m_lParameterCode == PARAMETER_LEVEL)
        m_lLevel = cChange.m_lValue2;
    return nullptr;
}
