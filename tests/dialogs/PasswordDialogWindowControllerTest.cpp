/*
 * Drives the password prompt through its real modal window and checks the answer it hands back.
 * Each test first queues what a user would do, then makes the blocking call that shows the dialog,
 * so the queueing has to come first. The table test enters through the window services, while the
 * empty-field test calls the controller directly and queues a second step for the warning box that
 * opens on top.
 */
#include "dialogs/PasswordDialogWindowController.h"

#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace
{
// Types the text and presses the button; queued, since the warning an empty field brings is modal too.
std::function<void(QWidget*)> fnEnter(const QString& strText, const QString& strButton)
{
    return [strText, strButton](QWidget* pcDialog)
    {
        auto* pcField = pcDialog->findChild<QLineEdit*>();
        // ASSERT_NE leaves the enclosing function with a plain return, which works here because
        // the lambda returns void.
        ASSERT_NE(pcField, nullptr);
        pcField->setText(strText);
        EXPECT_EQ(pcField->echoMode(), QLineEdit::Password);
        // Any string contains the empty string, so contains() would be true for an empty entry;
        // that case is let through before the check.
        EXPECT_TRUE(strText.isEmpty() || !pcField->displayText().contains(strText));
        QMetaObject::invokeMethod(pcFindButton(pcDialog, strButton), &QAbstractButton::click, Qt::QueuedConnection);
    };
}
} // namespace

TEST(PasswordDialogWindowController, OKHandsBackTheDecomposedPasswordAndAnythingElseCancels)
{
    struct Case
    {
        const char* pchName;
        std::function<void(QWidget*)> fnWork;
        bool bAccepted;
        std::string strPassword;
    };
    const Case acCases[] = {
        {"plain", fnEnter("s3cret", "OK"), true, "s3cret"},
        // A precomposed e-acute and e plus a combining acute give the same bytes.
        {"precomposed", fnEnter(QString::fromUtf8("caf\xC3\xA9"), "OK"), true, "cafe\xCC\x81"},
        {"combining", fnEnter(QString::fromUtf8("cafe\xCC\x81"), "OK"), true, "cafe\xCC\x81"},
        {"cancel", fnEnter("s3cret", "Cancel"), false, ""},
        {"closed",
         [](QWidget* pcDialog)
         {
             // The text goes in before the close, so an empty password in the answer shows that
             // the entry was dropped, not that none was made.
             pcDialog->findChild<QLineEdit*>()->setText("s3cret");
             pcDialog->close();
         },
         false, ""},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        vWhenModalShown(cCase.fnWork);
        // Through the window services, as a file loader asks.
        const CPasswordDialogAnswer cAnswer = cWindowServices().cRunPasswordDialog();
        EXPECT_EQ(cAnswer.bAccepted, cCase.bAccepted);
        EXPECT_EQ(cAnswer.strPassword, cCase.strPassword);
    }
}

TEST(PasswordDialogWindowController, OKOnAnEmptyFieldWarnsAndKeepsTheDialogOpen)
{
    // Set by the first step and read by the second, which is handed the warning box instead of the
    // password dialog.
    QWidget* pcDialog = nullptr;
    QString strWarning;
    bool bStillOpen = false;
    vWhenModalsShown({[&](QWidget* pcShown)
                      {
                          pcDialog = pcShown;
                          fnEnter("", "OK")(pcShown);
                      },
                      [&](QWidget* pcShown)
                      {
                          auto* pcBox = qobject_cast<QMessageBox*>(pcShown);
                          ASSERT_NE(pcBox, nullptr);
                          EXPECT_EQ(pcBox->text(), "Warning");
                          EXPECT_EQ(pcBox->icon(), QMessageBox::Warning);
                          strWarning = pcBox->informativeText();
                          pcFindButton(pcBox, "OK")->click();
                          bStillOpen = pcDialog->isVisible();
                          // fnEnter queues its press, so the dialog's OK fires after this step has
                          // returned, not from inside it.
                          fnEnter("again", "OK")(pcDialog);
                      }});
    const CPasswordDialogAnswer cAnswer = PasswordDialogWindowController::cRunDialog();
    EXPECT_EQ(strWarning, "Must enter password to open a locked file");
    EXPECT_TRUE(bStillOpen);
    EXPECT_TRUE(cAnswer.bAccepted);
    EXPECT_EQ(cAnswer.strPassword, "again");
}
