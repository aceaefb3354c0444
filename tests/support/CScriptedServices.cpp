/*
 * Supplies the folders, main-thread queue and network a test runs against, and installs them
 * together with the window and graphics services for the life of one object. Work may be posted
 * from other threads, but it runs only inside the queue's run methods, on the thread that calls
 * them, and all of these drain through ulRunPending. The network hands out copies taken under its
 * own mutex.
 */
#include "support/CScriptedServices.h"

#include "support/TestEnvironment.h"
#include "support/TestWaits.h"

#include <algorithm>

CScriptedFolders::CScriptedFolders()
    : m_strAppSupport(strMakeTestFolder("appsupport")), m_strResources(QOV_RESOURCES_DIR)
{
}

CScriptedMainThreadQueue::CScriptedMainThreadQueue() : m_cMainThread(std::this_thread::get_id()) {}

void CScriptedMainThreadQueue::vPost(std::function<void()> fnWork)
{
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        m_cPending.push_back(std::move(fnWork));
    }
    m_cPosted.notify_all();
}

size_t CScriptedMainThreadQueue::ulRunPending()
{
    size_t ulRan = 0;
    // Work that posts itself again each time keeps this loop going, and a caller's deadline is not
    // looked at meanwhile.
    for (;;)
    {
        std::function<void()> fnWork;
        {
            std::lock_guard<std::mutex> cLock(m_cMutex);
            if (m_cPending.empty())
                return ulRan;
            // Taken out under the lock but run after its release: work that posts more would
            // otherwise lock the same mutex twice.
            fnWork = std::move(m_cPending.front());
            m_cPending.pop_front();
        }
        fnWork();
        ++ulRan;
    }
}

size_t CScriptedMainThreadQueue::ulPendingCount() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_cPending.size();
}

bool CScriptedMainThreadQueue::bRunUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds cTimeout)
{
    return bRunUntilDeadline(fnDone, std::chrono::steady_clock::now() +
                                         std::max<std::chrono::milliseconds>(cTimeout, HUNG_TEST_WAIT));
}

bool CScriptedMainThreadQueue::bPoll(const std::function<bool()>& fnDone, std::chrono::milliseconds cSlice)
{
    return bRunUntilDeadline(fnDone, std::chrono::steady_clock::now() + cSlice);
}

bool CScriptedMainThreadQueue::bRunUntilDeadline(const std::function<bool()>& fnDone,
                                                 std::chrono::steady_clock::time_point tDeadline)
{
    for (;;)
    {
        // The deadline is read only after a drain and a question, so even a slice of 0 gets one of
        // each.
        ulRunPending();
        if (fnDone())
            return true;
        const auto tNow = std::chrono::steady_clock::now();
        if (tNow >= tDeadline)
            return false;
        std::unique_lock<std::mutex> cLock(m_cMutex);
        // With 12 ms left this waits at most 5, with 2 left at most 2. The predicate catches work
        // posted before the lock was taken, whose notification has already gone by.
        m_cPosted.wait_for(
            cLock, std::min<std::chrono::steady_clock::duration>(tDeadline - tNow, std::chrono::milliseconds(5)),
            [this] { return !m_cPending.empty(); });
    }
}

void CScriptedMainThreadQueue::vRunFor(std::chrono::milliseconds cTime)
{
    const auto tEnd = std::chrono::steady_clock::now() + cTime;
    for (;;)
    {
        ulRunPending();
        std::unique_lock<std::mutex> cLock(m_cMutex);
        // Work pending at tEnd still answers true and gets another drain, so steady posting can
        // stretch the run beyond cTime.
        if (!m_cPosted.wait_until(cLock, tEnd, [this] { return !m_cPending.empty(); }))
            return;
    }
}

std::vector<CIPv4Interface> CScriptedNetwork::cGetIPv4Interfaces()
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_cInterfaces;
}

CDiscoveryDestination CScriptedNetwork::cGetDiscoveryDestination()
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_cDestination;
}

void CScriptedNetwork::vSetInterfaces(std::vector<CIPv4Interface> cInterfaces)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cInterfaces = std::move(cInterfaces);
}

void CScriptedNetwork::vSetDiscoveryDestination(const CDiscoveryDestination& cDestination)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cDestination = cDestination;
}

CScopedScriptedServices::CScopedScriptedServices() : m_cPrevious(cGetPlatformServices())
{
    CPlatformServices cServices;
    cServices.pcFolders = &m_cFolders;
    cServices.pcMainThreadQueue = &m_cQueue;
    cServices.pcWindow = &m_cWindow;
    cServices.pcGraphics = &m_cGraphics;
    cServices.pcNetwork = &m_cNetwork;
    vInstallPlatformServices(cServices);
}

CScopedScriptedServices::~CScopedScriptedServices()
{
    // This runs before the members are destroyed, so the installed pointers do not outlive the
    // services. Nested scopes must end in reverse order, or an inner one puts back services
    // already gone.
    vInstallPlatformServices(m_cPrevious);
}
