#include "devices/CDeviceMutex.h"

void CDeviceMutex::lock()
{
    m_cMutex.lock();
    m_cOwner.store(std::this_thread::get_id());
}

bool CDeviceMutex::try_lock()
{
    if (!m_cMutex.try_lock())
        return false;
    m_cOwner.store(std::this_thread::get_id());
    return true;
}

void CDeviceMutex::unlock()
{
    m_cOwner.store(std::thread::id());
    m_cMutex.unlock();
}

CDeviceLock::CDeviceLock(CDeviceMutex& cMutex)
{
    if (cMutex.bIsHeldByThisThread())
        return;
    cMutex.lock();
    m_pcTaken = &cMutex;
}

CDeviceLock::~CDeviceLock()
{
    if (m_pcTaken != nullptr)
        m_pcTaken->unlock();
}
