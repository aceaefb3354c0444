/*
 * Runs a network context on a thread of its own; bRun posts work to it and waits on a future.
 */
#include "devsim/CSimIOThread.h"

#include <boost/asio/post.hpp>

#include <future>
#include <memory>

CSimIOThread::CSimIOThread()
    : m_cWorkGuard(boost::asio::make_work_guard(m_cContext)), m_cThread([this] { m_cContext.run(); })
{
}

CSimIOThread::~CSimIOThread()
{
    m_cWorkGuard.reset();
    // Ends run() even with handlers still queued, so the join does not wait for them.
    m_cContext.stop();
    m_cThread.join();
}

bool CSimIOThread::bRun(std::function<void()> fnWork, std::chrono::milliseconds cTimeout)
{
    if (bIsCurrentThread())
    {
        fnWork();
        return true;
    }
    // Shared, because after a time-out the posted function still sets it.
    auto pcDone = std::make_shared<std::promise<void>>();
    std::future<void> cDone = pcDone->get_future();
    boost::asio::post(m_cContext,
                      [fnWork = std::move(fnWork), pcDone]
                      {
                          fnWork();
                          pcDone->set_value();
                      });
    return cDone.wait_for(cTimeout) == std::future_status::ready;
}
