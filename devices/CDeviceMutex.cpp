#include "devices/CDeviceMutex.h"

#include <cstdint>

namespace
{
thread_local uint32_t t_ulHeldMutexes = 0;
} // namespace

bool CDeviceMutex::bAnyHeldByThisThread()
{
    return t_ulHeldMutexes != 0;
}

void CDeviceMutex::lock()
{
    m_cMutex.lock();
    m_cOwner.store(std::this_thread::get_id());
    ++t_ulHeldMutexes;
}

bool CDeviceMutex::try_lock()
{
    if (!m_cMutex.try_lock())
        return false;
    m_cOwner.store(std::this_thread::get_id());
    ++t_ulHeldMutexes;
    return true;
}

void CDeviceMutex::unlock()
{
    --t_ulHeldMutexes;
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
