#pragma once

#include <atomic>
#include <mutex>
#include <thread>

// A device's mutex. It is not recursive, and it knows which thread holds it: the dispatcher is reached both
// from a connection handler, which holds its device for its whole run, and from the main thread, which holds
// nothing, and takes the device only where its caller has not.
class CDeviceMutex
{
public:
    CDeviceMutex() = default;
    CDeviceMutex(const CDeviceMutex&) = delete;
    CDeviceMutex& operator=(const CDeviceMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();
    bool bIsHeldByThisThread() const { return m_cOwner.load() == std::this_thread::get_id(); }
    // Whether this thread holds any device's mutex: nothing that waits for the user may run then.
    static bool bAnyHeldByThisThread();

private:
    std::mutex m_cMutex;
    std::atomic<std::thread::id> m_cOwner{};
};

// Holds a device mutex for a scope, unless this thread holds it already. A thread that holds one device takes
// another only on the communications thread (the reporting device, then one link member at a time); the main
// thread never holds two.
class CDeviceLock
{
public:
    explicit CDeviceLock(CDeviceMutex& cMutex);
    ~CDeviceLock();
    CDeviceLock(const CDeviceLock&) = delete;
    CDeviceLock& operator=(const CDeviceLock&) = delete;

private:
    // Null when the thread already held the mutex.
    CDeviceMutex* m_pcTaken = nullptr;
};
