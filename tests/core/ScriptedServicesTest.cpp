#include "support/CScriptedServices.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(CScriptedServices, QueueRunsOnDemandInOrderIncludingWorkPostedByWork)
{
    CScopedScriptedServices cServices;
    std::vector<int> cOrder;
    std::thread cWorker([&] { cMainThreadQueue().vPost([&] { cOrder.push_back(1); }); });
    cWorker.join();
    cMainThreadQueue().vPost([&] {
        cOrder.push_back(2);
        cMainThreadQueue().vPost([&] { cOrder.push_back(3); });
    });
    EXPECT_TRUE(cOrder.empty());
    EXPECT_EQ(cServices.cQueue().ulRunPending(), 3u);
    EXPECT_EQ(cOrder, (std::vector<int>{1, 2, 3}));
}

TEST(CScriptedServices, GuardRestoresThePreviousServices)
{
    const CPlatformServices cBefore = cGetPlatformServices();
    {
        CScopedScriptedServices cServices;
        EXPECT_EQ(cGetPlatformServices().pcFolders, &cServices.cFolders());
    }
    EXPECT_EQ(cGetPlatformServices().pcFolders, cBefore.pcFolders);
}
