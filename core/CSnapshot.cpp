#include "core/CSnapshot.h"

CSnapshot::CSnapshot(const CXPString& strName) : m_strName(strName)
{
    vGenerateGUID(m_cGUID, false);
}
