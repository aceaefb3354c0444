/*
 * Runs the global preset dialog and plays the user through handlers that are set up before each
 * modal window opens. A handler types a number and presses a button; a number out of range brings
 * an alert, which the next handler answers while the dialog waits beneath it. The last test goes
 * through the core, where an accepted number leads on to a question before anything is stored.
 */
#include "dialogs/GlobalPresetWindowController.h"

#include "core/CCore.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace
{
// Makes a handler that fills in the field and presses the named button. A null text leaves the
// field as the dialog set it, while an empty one clears it. Both strings are captured by value,
// because the handler runs after this call has returned.
std::function<void(QWidget*)> fnEnter(const QString& strText, const QString& strButton)
{
    return [strText, strButton](QWidget* pcDialog)
    {
        auto* pcField = pcDialog->findChild<QLineEdit*>();
        ASSERT_NE(pcField, nullptr);
        if (!strText.isNull())
            pcField->setText(strText);
        // Queued: the alert an invalid number brings is modal too, and the next step must get to it.
        QMetaObject::invokeMethod(pcFindButton(pcDialog, strButton), &QAbstractButton::click, Qt::QueuedConnection);
    };
}

// Makes a handler that notes an alert's text and presses OK. It writes through the reference, so
// the caller's string must outlive the modal run.
std::function<void(QWidget*)> fnAcknowledge(QString& strText)
{
    return [&strText](QWidget* pcBox)
    {
        strText = qobject_cast<QMessageBox*>(pcBox)->informativeText();
        pcFindButton(pcBox, "OK")->click();
    };
}
} // namespace

TEST(GlobalPresetWindowController, OffersThirtyAndAcceptsOneToThirty)
{
    // The field reads as the whole number its text begins with.
    const std::pair<QString, int32_t> acCases[] = {{QString(), 30}, {"1", 1},     {" 17 ", 17},
                                                   {"5.7", 5},      {"12th", 12}, {"+3", 3}};
    // The null text of the first case accepts the offered 30 untouched; the others replace it, so
    // "5.7" gives 5.
    for (const auto& [strText, lIndex] : acCases)
    {
        vWhenModalShown(
            [&](QWidget* pcDialog)
            {
                EXPECT_EQ(pcDialog->findChild<QLineEdit*>()->text(), "30");
                fnEnter(strText, "OK")(pcDialog);
            });
        const CGlobalPresetAnswer cAnswer = GlobalPresetWindowController::cRunDialog();
        EXPECT_TRUE(cAnswer.bAccepted);
        EXPECT_EQ(cAnswer.lPresetIndex, lIndex);
    }
}

TEST(GlobalPresetWindowController, ANumberOutOfRangeIsToldAndTheDialogStaysOpenUntilCancelled)
{
    // These cover both sides of the range, text that does not begin with a number, an empty field,
    // and a number too large for 32 bits.
    for (const QString strText : {"0", "31", "abc", "-1", "", "x5", "99999999999999999999"})
    {
        SCOPED_TRACE(strText.toStdString());
        QString strAlert;
        QWidget* pcDialog = nullptr;
        bool bStillOpen = false;
        // The handlers run in order, the dialog first and then its alert. The first keeps the
        // dialog's pointer so that the second can look at it and cancel it.
        vWhenModalsShown({[&](QWidget* pcShown)
                          {
                              pcDialog = pcShown;
                              fnEnter(strText, "OK")(pcShown);
                          },
                          [&](QWidget* pcBox)
                          {
                              fnAcknowledge(strAlert)(pcBox);
                              bStillOpen = pcDialog->isVisible();
                              // The dialog is still up for another try; this one gives up.
                              QMetaObject::invokeMethod(pcFindButton(pcDialog, "Cancel"), &QAbstractButton::click,
                                                        Qt::QueuedConnection);
                          }});
        const CGlobalPresetAnswer cAnswer = GlobalPresetWindowController::cRunDialog();
        EXPECT_EQ(strAlert, "Preset index must be betweek 1 and 30");
        EXPECT_TRUE(bStillOpen);
        EXPECT_FALSE(cAnswer.bAccepted);
    }
}

TEST(GlobalPresetWindowController, TheCoresGlobalPresetRunsTheDialogThenAsksBeforeStoring)
{
    CCore cCore;
    QString strQuestion;
    // Closing the dialog's window stores nothing and asks nothing.
    vWhenModalShown([](QWidget* pcDialog) { pcDialog->close(); });
    cCore.vShowGlobalPresetDialog();
    // The typed 12 must come back in the question. Cancel answers it, so the test ends without
    // agreeing to erase anything.
    vWhenModalsShown({fnEnter("12", "OK"), [&](QWidget* pcBox)
                      {
                          strQuestion = qobject_cast<QMessageBox*>(pcBox)->informativeText();
                          pcFindButton(pcBox, "Cancel")->click();
                      }});
    cCore.vShowGlobalPresetDialog();
    EXPECT_EQ(strQuestion, "This will erase any presets at index 12");
}
