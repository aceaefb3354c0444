/*
 * Checks how a progress window and the work behind it meet in a CProgressDialogSlot. The slot is
 * armed for an owner, and ulRun then blocks on the window until a report of 100 ends it with 1, or
 * abandoned work or a closed window ends it with 0. Reports may come from another thread, before
 * the window runs or after it has ended, and the return value of bSetPercent tells whether the
 * slot took them.
 */
#include "dialogs/ProgressDialogWindowController.h"

#include "support/qt/QtTestHelpers.h"

#include <QApplication>
#include <QProgressBar>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t OWNER = 7;
}

TEST(ProgressDialogWindowController, AWorkersReportsMoveTheBarAndItsEndClosesTheWindowWithOne)
{
    CProgressDialogSlot cSlot;
    cSlot.vArm(OWNER);
    std::vector<int> cSeen;
    // Declared outside the step that starts it, so that it outlives the step and can be joined
    // once ulRun has returned.
    std::thread cWorker;
    vWhenModalShown(
        [&](QWidget* pcWindow)
        {
            auto* pcDialog = qobject_cast<ProgressDialogWindowController*>(pcWindow);
            ASSERT_NE(pcDialog, nullptr);
            EXPECT_EQ(pcDialog->pcGetProgressBar()->minimum(), 0);
            EXPECT_EQ(pcDialog->pcGetProgressBar()->maximum(), 100);
            EXPECT_EQ(pcDialog->pcGetProgressBar()->value(), 0);
            QObject::connect(pcDialog->pcGetProgressBar(), &QProgressBar::valueChanged,
                             [&](int iValue) { cSeen.push_back(iValue); });
            cWorker = std::thread(
                [&]
                {
                    for (int32_t lPercent : {10, 55, 99, 100})
                        EXPECT_TRUE(cSlot.bSetPercent(lPercent));
                });
        });
    EXPECT_EQ(cSlot.ulRun(), 1u);
    // Destroying a thread that is still joinable ends the program, so the join has to come before
    // the test returns.
    cWorker.join();
    // The report of 100 closes the window instead of moving the bar, so 99 is the last value seen.
    EXPECT_EQ(cSeen, (std::vector<int>{10, 55, 99}));
    EXPECT_FALSE(cSlot.bSetPercent(50));
    QCoreApplication::processEvents();
}

TEST(ProgressDialogWindowController, TheWindowEndsWithZeroWhenItsOwnersWorkIsCutOffOrTheUserClosesIt)
{
    const struct
    {
        const char* pchName;
        std::function<void(CProgressDialogSlot&, QWidget*)> fnAct;
    } CASES[] = {
        {"the owner's unit went away",
         [](CProgressDialogSlot& cSlot, QWidget*)
         {
             cSlot.vAbandon(OWNER + 1);
             cSlot.vAbandon(OWNER);
         }},
        {"closed by the user", [](CProgressDialogSlot&, QWidget* pcWindow) { pcWindow->close(); }},
    };
    for (const auto& cCase : CASES)
    {
        SCOPED_TRACE(cCase.pchName);
        CProgressDialogSlot cSlot;
        cSlot.vArm(OWNER);
        vWhenModalShown([&](QWidget* pcWindow) { cCase.fnAct(cSlot, pcWindow); });
        EXPECT_EQ(cSlot.ulRun(), 0u);
        EXPECT_FALSE(cSlot.bSetPercent(100));
        // Delivers whatever is still queued, so that a window opening late would be caught by the
        // next check.
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(ProgressDialogWindowController, WorkThatEndedBeforeTheWindowRanNeverWaits)
{
    for (const bool bCompleted : {true, false})
    {
        SCOPED_TRACE(bCompleted);
        CProgressDialogSlot cSlot;
        cSlot.vArm(OWNER);
        if (bCompleted)
            EXPECT_TRUE(cSlot.bSetPercent(100));
        else
            cSlot.vAbandon(OWNER);
        // No step is queued for a window, so if one opened here nothing would close it and ulRun
        // would not return.
        EXPECT_EQ(cSlot.ulRun(), bCompleted ? 1u : 0u);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    CProgressDialogSlot cUnarmed;
    EXPECT_FALSE(cUnarmed.bSetPercent(10));
    EXPECT_EQ(cUnarmed.ulRun(), 0u);
}

TEST(ProgressDialogWindowController, WorkStartedThroughTheSlotIsArmedFirstAndOnlyItsOwnersReportsCount)
{
    CProgressDialogSlot cSlot;
    // Work that did not go to a unit leaves nothing armed and shows no window.
    cSlot.vRunWork(OWNER,
                   [&]
                   {
                       EXPECT_TRUE(cSlot.bIsRunningFor(OWNER));
                       return false;
                   });
    EXPECT_FALSE(cSlot.bIsRunningFor(OWNER));
    // Work that ends while it starts needs no window; another owner's report moves nothing.
    cSlot.vRunWork(OWNER,
                   [&]
                   {
                       EXPECT_FALSE(cSlot.bSetPercentFor(OWNER + 1, 100));
                       // A value far above 100 is accepted and ends the work as 100 would:
                       // although the callback returns true, no window opens and nothing stays
                       // armed.
                       EXPECT_TRUE(cSlot.bSetPercentFor(OWNER, UINT32_MAX));
                       return true;
                   });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(cSlot.bIsRunningFor(OWNER));
}
