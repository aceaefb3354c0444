#include "support/CScriptedServices.h"
#include "support/TestWaits.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(CScriptedServices, QueueRunsOnDemandInOrderIncludingWorkPostedByWork)
{
    CScopedScriptedServices cServices;
    std::vector<int> cOrder;
    std::thread cWorker([&] { cMainThreadQueue().vPost([&] { cOrder.push_back(1); }); });
    // Joining before the next post fixes the order: the worker's item is in the queue first.
    cWorker.join();
    cMainThreadQueue().vPost(
        [&]
        {
            cOrder.push_back(2);
            cMainThreadQueue().vPost([&] { cOrder.push_back(3); });
        });
    EXPECT_TRUE(cOrder.empty());
    // The count is 3 although two items were waiting at the start, because the drain also runs
    // what its own work posts.
    EXPECT_EQ(cServices.cQueue().ulRunPending(), 3u);
    EXPECT_EQ(cOrder, (std::vector<int>{1, 2, 3}));
}

// A benchmark polls the queue in short slices under its own bound, so a poll ends with its slice; a test's wait for a
// condition keeps its floor, so a short time-out on a loaded machine still sees the condition come.
TEST(CScriptedServices, APollEndsWithItsSliceAndAWaitForAConditionKeepsItsFloor)
{
    using namespace std::chrono_literals;
    CScopedScriptedServices cServices;
    const auto tStart = std::chrono::steady_clock::now();
    // Twenty slices of 2 ms come to about 40 ms; if a poll waited as long as a condition wait may,
    // the bound below would be passed.
    for (uint32_t ulPoll = 0; ulPoll < 20; ++ulPoll)
        EXPECT_FALSE(cServices.cQueue().bPoll([] { return false; }, 2ms));
    EXPECT_LT(std::chrono::steady_clock::now() - tStart, HUNG_TEST_WAIT / 2);

    std::atomic<bool> bCame = false;
    std::thread cLater(
        [&]
        {
            std::this_thread::sleep_for(200ms);
            cMainThreadQueue().vPost([&] { bCame = true; });
        });
    // The condition comes after 200 ms, far beyond the 1 ms asked for, so this passes only if the
    // wait keeps its longer floor.
    EXPECT_TRUE(cServices.cQueue().bRunUntil([&] { return bCame.load(); }, 1ms));
    cLater.join();
    // A slice of zero must still report a condition that already holds.
    EXPECT_TRUE(cServices.cQueue().bPoll([&] { return bCame.load(); }, 0ms));
}

TEST(CScriptedServices, GuardRestoresThePreviousServices)
{
    const CPlatformServices cBefore = cGetPlatformServices();
    {
        CScopedScriptedServices cServices;
        // Comparing addresses shows that the installed services are this guard's own.
        EXPECT_EQ(cGetPlatformServices().pcFolders, &cServices.cFolders());
    }
    EXPECT_EQ(cGetPlatformServices().pcFolders, cBefore.pcFolders);
}

TEST(CScriptedServices, QuestionsAreAnsweredFromTheScriptInOrder)
{
    CScopedScriptedServices cServices;
    cServices.cWindow().vAnswerQuestion("First?", FIRST_BUTTON + 1);
    cServices.cWindow().vAnswerPopupMenu(66);
    cServices.cWindow().vAnswerPasswordDialog({true, "pw"});
    EXPECT_EQ(cWindowServices().ulAskQuestion({"Warning", "First?", {"OK", "Cancel"}}), FIRST_BUTTON + 1);
    EXPECT_EQ(cWindowServices().lRunPopupMenu({"Menu", {{"Item", 66}}, {}}), 66);
    EXPECT_EQ(cWindowServices().cRunPasswordDialog().strPassword, "pw");
}

TEST(CScriptedServices, AnUnscriptedQuestionFailsTheTestAndIsCancelled)
{
    CScriptedWindowServices cWindow;
    uint32_t ulAnswer = 0;
    // The macro swallows the expected failure, so the fallback answer can be checked afterwards.
    EXPECT_NONFATAL_FAILURE(ulAnswer = cWindow.ulAskQuestion({"Warning", "Sure?", {"OK", "Cancel"}}),
                            "unexpected question \"Sure?\"");
    // The second button is Cancel, so an unscripted question never counts as agreed to.
    EXPECT_EQ(ulAnswer, FIRST_BUTTON + 1);
    cWindow.vAnswerQuestion("Other?", FIRST_BUTTON);
    EXPECT_NONFATAL_FAILURE(cWindow.ulAskQuestion({"Warning", "Sure?", {"OK", "Cancel"}}), "unexpected question");
    EXPECT_NONFATAL_FAILURE(cWindow.cRunPinDialog({"Enter PIN"}), "unexpected PIN dialog");
    // Starts as accepted, so the false checked below can only come from the call.
    CPasswordDialogAnswer cPassword{true, "x"};
    EXPECT_NONFATAL_FAILURE(cPassword = cWindow.cRunPasswordDialog(), "unexpected password dialog");
    EXPECT_FALSE(cPassword.bAccepted);
    // The mismatched question in between must not have used up this answer.
    EXPECT_EQ(cWindow.ulAskQuestion({"Warning", "Other?", {"OK", "Cancel"}}), FIRST_BUTTON);
}

TEST(CScriptedServices, AScriptedAnswerNeverAskedForFailsTheTest)
{
    // The window lives inside the macro's block because its destructor reports the unused answer.
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedWindowServices cWindow;
            cWindow.vAnswerQuestion("Never?", FIRST_BUTTON);
        },
        "was scripted but never shown");
}
