#include "support/CScriptedServices.h"

#include "support/TestEnvironment.h"

CScriptedFolders::CScriptedFolders()
    : m_strAppSupport(strMakeTestFolder("appsupport")), m_strResources(QOV_RESOURCES_DIR)
{
}

CScriptedMainThreadQueue::CScriptedMainThreadQueue() : m_cMainThread(std::this_thread::get_id()) {}

void CScriptedMainThreadQueue::vPost(std::function<void()> fnWork)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cPending.push_back(std::move(fnWork));
}

size_t CScriptedMainThreadQueue::ulRunPending()
{
    size_t ulRan = 0;
    for (;;)
    {
        std::function<void()> fnWork;
        {
            std::lock_guard<std::mutex> cLock(m_cMutex);
            if (m_cPending.empty())
                return ulRan;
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

CScopedScriptedServices::CScopedScriptedServices() : m_cPrevious(cGetPlatformServices())
{
    CPlatformServices cServices;
    cServices.pcFolders = &m_cFolders;
    cServices.pcMainThreadQueue = &m_cQueue;
    cServices.pcWindow = &m_cWindow;
    cServices.pcGraphics = &m_cGraphics;
    vInstallPlatformServices(cServices);
}

CScopedScriptedServices::~CScopedScriptedServices()
{
    vInstallPlatformServices(m_cPrevious);
}
