#include "dialogs/ProgressDialogWindowController.h"

#include "shell/SyncSheetWrapper.h"
#include "support/qt/QtTestHelpers.h"

#include <QApplication>
#include <QProgressBar>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(ProgressDialogWindowController, TheBarRunsFromZeroToAHundredAndStartsAtZero)
{
    ProgressDialogWindowController cDialog;
    EXPECT_EQ(cDialog.pcGetProgressBar()->minimum(), 0);
    EXPECT_EQ(cDialog.pcGetProgressBar()->maximum(), 100);
    EXPECT_EQ(cDialog.pcGetProgressBar()->value(), 0);
}

TEST(ProgressDialogWindowController, AWorkerMovesTheBarAndClosesTheDialogAboveNinetyNine)
{
    ProgressDialogWindowController cDialog;
    std::vector<int> cSeen;
    std::thread cWorker;
    vWhenModalShown(
        [&](QWidget*)
        {
            cWorker = std::thread(
                [&]
                {
                    for (int32_t lPercent : {10, 55, 99})
                        cDialog.vReportProgress(lPercent);
                    cDialog.vReportProgress(100);
                });
        });
    QObject::connect(cDialog.pcGetProgressBar(), &QProgressBar::valueChanged,
                     [&](int iValue) { cSeen.push_back(iValue); });
    SyncSheetWrapper::iRunModalSheet(cDialog);
    cWorker.join();
    EXPECT_EQ(cDialog.ulGetResult(), 1u);
    EXPECT_EQ(cSeen, (std::vector<int>{10, 55, 99}));
    EXPECT_EQ(cDialog.pcGetProgressBar()->value(), 99);
}

TEST(ProgressDialogWindowController, ClosingTheWindowAnswersZero)
{
    ProgressDialogWindowController cDialog;
    vWhenModalShown([](QWidget* pcDialog) { pcDialog->close(); });
    SyncSheetWrapper::iRunModalSheet(cDialog);
    EXPECT_EQ(cDialog.ulGetResult(), 0u);
}

TEST(ProgressDialogWindowController, ReportsThatArriveAfterTheDialogIsGoneDoNothing)
{
    auto pcDialog = std::make_unique<ProgressDialogWindowController>();
    pcDialog->vReportProgress(40);
    pcDialog->vReportProgress(100);
    pcDialog.reset();
    QCoreApplication::processEvents();
    SUCCEED();
}
