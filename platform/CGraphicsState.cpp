/*
 * Undoes the latest save by moving the newest saved state back into use.
 */
#include "platform/CGraphicsState.h"

bool CGraphicsStateStack::bRestore()
{
    if (m_vecSaved.empty())
        return false;
    m_cCurrent = std::move(m_vecSaved.back());
    m_vecSaved.pop_back();
    return true;
}
