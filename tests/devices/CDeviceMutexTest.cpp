/*
 * Checks a mutex that knows which thread holds it, and a scoped lock that takes it only where the
 * calling thread has no hold yet.
 */
#include "devices/CDeviceMutex.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

TEST(CDeviceMutex, KnowsWhetherThisThreadHoldsIt)
{
    CDeviceMutex cMutex;
    EXPECT_FALSE(cMutex.bIsHeldByThisThread());
    {
        std::lock_guard<CDeviceMutex> cHeld(cMutex);
        EXPECT_TRUE(cMutex.bIsHeldByThisThread());
        // Starts true, so the check after the join passes only if the other thread stored false.
        bool bHeldElsewhere = true;
        std::thread([&] { bHeldElsewhere = cMutex.bIsHeldByThisThread(); }).join();
        EXPECT_FALSE(bHeldElsewhere);
        EXPECT_FALSE(cMutex.try_lock());
    }
    EXPECT_FALSE(cMutex.bIsHeldByThisThread());
    ASSERT_TRUE(cMutex.try_lock());
    EXPECT_TRUE(cMutex.bIsHeldByThisThread());
    cMutex.unlock();
}

TEST(CDeviceLock, TakesNothingWhereThisThreadHoldsTheMutexAlready)
{
    CDeviceMutex cMutex;
    std::lock_guard<CDeviceMutex> cHandler(cMutex);
    {
        // Code reached from a handler locks again: nothing happens, and leaving keeps the handler's hold.
        CDeviceLock cNested(cMutex);
        EXPECT_TRUE(cMutex.bIsHeldByThisThread());
    }
    EXPECT_TRUE(cMutex.bIsHeldByThisThread());
}

TEST(CDeviceLock, KeepsOtherThreadsOutUntilItEnds)
{
    CDeviceMutex cMutex;
    std::atomic<bool> bEntered{false};
    std::thread cOther;
    {
        CDeviceLock cLock(cMutex);
        cOther = std::thread(
            [&]
            {
                CDeviceLock cTheirs(cMutex);
                bEntered = true;
            });
        // A thread that starts late can only let the next check pass, never fail it.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(bEntered);
    }
    // Joined after the scope ends: inside it, the other thread would still wait for the mutex and
    // the join would never return.
    cOther.join();
    EXPECT_TRUE(bEntered);
    EXPECT_FALSE(cMutex.bIsHeldByThisThread());
}
