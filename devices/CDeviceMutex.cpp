#include "devices/CDeviceMutex.h"

#include "platform/CPlatformServices.h"

#include <cassert>
#include <cstdint>

namespace
{
thread_local uint32_t t_ulHeldMutexes = 0;

// The main thread taking a second device while it holds one could deadlock against a connection handler that
// holds the second and reaches the first through a link.
void vCheckMayTake()
{
    [[maybe_unused]] const CMainThreadQueue* pcQueue = cGetPlatformServices().pcMainThreadQueue;
    assert((t_ulHeldMutexes == 0 || pcQueue == nullptr || !pcQueue->bIsMainThread()) &&
           "the main thread takes a second device mutex");
}
} // namespace

bool CDeviceMutex::bAnyHeldByThisThread()
{
    return t_ulHeldMutexes != 0;
}

void CDeviceMutex::lock()
{
    vCheckMayTake();
    m_cMutex.lock();
    m_cOwner.store(std::this_thread::get_id());
    ++t_ulHeldMutexes;
}

bool CDeviceMutex::try_lock()
{
    vCheckMayTake();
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
