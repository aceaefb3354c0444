#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <chrono>
#include <functional>
#include <thread>

// One network context running on its own thread for as long as the object lives. Units use it for every socket
// and timer; they must be stopped before it is destroyed.
class CSimIOThread
{
public:
    CSimIOThread();
    ~CSimIOThread();
    CSimIOThread(const CSimIOThread&) = delete;
    CSimIOThread& operator=(const CSimIOThread&) = delete;

    boost::asio::io_context& cContext() { return m_cContext; }
    bool bIsCurrentThread() const { return std::this_thread::get_id() == m_cThread.get_id(); }

    // Runs the function on the thread and waits for it to finish, at most the time-out, which only a hung thread
    // reaches; false when it did not finish in time (it may still run later, so it must own what it uses). Called
    // on the thread, it runs at once.
    bool bRun(std::function<void()> fnWork, std::chrono::milliseconds cTimeout = std::chrono::seconds(60));

private:
    boost::asio::io_context m_cContext;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_cWorkGuard;
    std::thread m_cThread;
};
