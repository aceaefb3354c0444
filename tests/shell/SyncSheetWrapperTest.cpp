/*
 * Checks what callers get back from a modal dialog and from a question box. Both calls block until
 * the dialog ends, so the reaction is handed to vWhenModalShown beforehand and runs while the call
 * is waiting.
 */
#include "shell/SyncSheetWrapper.h"

#include "platform/CPlatformServices.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <gtest/gtest.h>

TEST(SyncSheetWrapper, RunsTheDialogApplicationModalUntilItEndsAndAnswersItsCode)
{
    QDialog cDialog;
    bool bModal = false;
    vWhenModalShown(
        [&](QWidget* pcShown)
        {
            bModal = pcShown == &cDialog && pcShown->windowModality() == Qt::ApplicationModal;
            cDialog.done(7);
        });
    EXPECT_EQ(SyncSheetWrapper::iRunModalSheet(cDialog), 7);
    EXPECT_TRUE(bModal);
    EXPECT_FALSE(cDialog.isVisible());

    // Closing a QDialog's window rejects it, which gives the code 0.
    vWhenModalShown([](QWidget* pcShown) { pcShown->close(); });
    EXPECT_EQ(SyncSheetWrapper::iRunModalSheet(cDialog), 0);
}

TEST(SyncSheetWrapper, AQuestionAnswersAThousandPlusTheIndexOfThePressedButton)
{
    const std::vector<std::string> cButtons = {"Yes", "No", "Cancel"};
    for (size_t i = 0; i < cButtons.size(); ++i)
    {
        vWhenModalShown(
            [&](QWidget* pcShown)
            {
                // Buttons are matched by text because QMessageBox may arrange them by platform.
                // Pressing "No", index 1, must answer FIRST_BUTTON + 1.
                for (QAbstractButton* pcButton : qobject_cast<QMessageBox*>(pcShown)->buttons())
                    if (pcButton->text().toStdString() == cButtons[i])
                        pcButton->click();
            });
        EXPECT_EQ(cWindowServices().ulAskQuestion({"Close File", "Save?", cButtons}), FIRST_BUTTON + i);
    }
}
