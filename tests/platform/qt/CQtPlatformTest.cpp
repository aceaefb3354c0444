/*
 * Checks the Qt platform services as the rest of the program reaches them, through accessors to
 * shared objects, and the temporary file class beside them. The folder and temp file tests compare
 * paths with XDG_DATA_HOME and TMPDIR, so both variables must be set before they run. Work posted
 * from a worker thread runs once the test pumps the main thread's events.
 */
#include "platform/qt/CQtPlatform.h"
#include "platform/CPlatformServices.h"
#include "platform/TempFiles.h"
#include "platform/qt/CQtFolderServices.h"
#include "support/qt/QtTestHelpers.h"

#include <QDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(CQtPlatform, AppSupportFolderLiesUnderTheTestDataHomeAndExists)
{
    const std::string strFolder = cFolders().strGetAppSupportFolder();
    const std::string strDataHome = std::getenv("XDG_DATA_HOME");
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // path begins with the data home.
    EXPECT_EQ(strFolder.rfind(strDataHome, 0), 0u) << strFolder;
    EXPECT_TRUE(std::filesystem::is_directory(strFolder));
    EXPECT_NE(strFolder.back(), '/');
}

TEST(CQtPlatform, ResourcesFolderIsFoundAndCanBeOverridden)
{
    EXPECT_TRUE(std::filesystem::is_directory(cFolders().strGetResourcesFolder() + "/images"));
    cQtFolderServices().vSetResourcesFolder("/nonexistent/elsewhere");
    EXPECT_EQ(cFolders().strGetResourcesFolder(), "/nonexistent/elsewhere");
    // The services object outlives this test, so the made-up path must not stay set for later
    // ones.
    cQtFolderServices().vSetResourcesFolder("");
}

TEST(CQtPlatform, PostedWorkRunsOnTheMainThreadInPostingOrder)
{
    EXPECT_TRUE(cMainThreadQueue().bIsMainThread());
    std::vector<int> cOrder;
    // Starts as true so that the later check for false proves the worker really wrote it.
    bool bOffMainThreadWasMain = true;
    std::thread cWorker(
        [&]
        {
            bOffMainThreadWasMain = cMainThreadQueue().bIsMainThread();
            for (int i = 0; i < 5; ++i)
                cMainThreadQueue().vPost(
                    [&cOrder, i]
                    {
                        EXPECT_TRUE(cMainThreadQueue().bIsMainThread());
                        cOrder.push_back(i);
                    });
        });
    cWorker.join();
    EXPECT_FALSE(bOffMainThreadWasMain);
    ASSERT_TRUE(bProcessEventsUntil([&] { return cOrder.size() == 5; }));
    EXPECT_EQ(cOrder, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(TempFiles, EachFileIsUniqueInTheTestTempFolderAndRemovedWithItsOwner)
{
    std::string strPath;
    {
        // The inner scope ends both owners' lives, while the copied path survives for the last
        // check.
        CTempFile cFirst("qov"), cSecond("qov");
        ASSERT_TRUE(cFirst.bIsValid());
        EXPECT_NE(cFirst.strGetPath(), cSecond.strGetPath());
        EXPECT_EQ(cFirst.strGetPath().rfind(std::getenv("TMPDIR"), 0), 0u);
        EXPECT_TRUE(std::filesystem::exists(cFirst.strGetPath()));
        strPath = cFirst.strGetPath();
    }
    EXPECT_FALSE(std::filesystem::exists(strPath));
}

TEST(CQtPlatform, EveryServiceIsInstalledAndTheNetworkIsTheSystemsOwn)
{
    const CPlatformServices& cServices = cGetPlatformServices();
    EXPECT_NE(cServices.pcFolders, nullptr);
    EXPECT_NE(cServices.pcMainThreadQueue, nullptr);
    EXPECT_NE(cServices.pcWindow, nullptr);
    EXPECT_NE(cServices.pcGraphics, nullptr);
    EXPECT_NE(dynamic_cast<CSystemNetworkServices*>(cServices.pcNetwork), nullptr);
}
