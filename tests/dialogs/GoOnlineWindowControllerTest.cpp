/*
 * Runs the go-online dialog and checks the answer it returns: whether it was accepted, which way
 * the settings travel, and whether to remember that. Choice 0 gets the settings from the devices
 * and 1 sends the document's. Most tests act on the shown window from a handler; one builds the
 * dialog directly to follow its button group.
 */
#include "dialogs/GoOnlineWindowController.h"

#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace
{
// Runs the dialog as the bridge does, letting fnAct work the shown window.
CGoOnlineAnswer cRunWith(std::function<void(QWidget*)> fnAct)
{
    // Set up before the dialog runs, because cRunDialog returns only once the handler has ended
    // it.
    vWhenModalShown(std::move(fnAct));
    return GoOnlineWindowController::cRunDialog();
}
} // namespace

TEST(GoOnlineWindowController, ConfirmingUntouchedGetsTheSettingsFromTheDevices)
{
    bool bModal = false;
    const CGoOnlineAnswer cAnswer = cRunWith(
        [&](QWidget* pcDialog)
        {
            // Modality is read while the window is up and checked after the run, when the dialog
            // has closed.
            bModal = pcDialog->windowModality() == Qt::ApplicationModal;
            pcFindButton(pcDialog, "Go Online")->click();
        });
    EXPECT_TRUE(bModal);
    EXPECT_TRUE(cAnswer.bAccepted);
    EXPECT_EQ(cAnswer.lOnlineChoice, 0);
    EXPECT_FALSE(cAnswer.bRememberChoice);
}

TEST(GoOnlineWindowController, ReturnsTheChoiceAndTheRememberFlag)
{
    const CGoOnlineAnswer cAnswer = cRunWith(
        [](QWidget* pcDialog)
        {
            pcFindButton(pcDialog, "Send the document's settings to the devices")->click();
            pcFindButton(pcDialog, "Remember my choice")->click();
            pcFindButton(pcDialog, "Go Online")->click();
        });
    EXPECT_TRUE(cAnswer.bAccepted);
    EXPECT_EQ(cAnswer.lOnlineChoice, 1);
    EXPECT_TRUE(cAnswer.bRememberChoice);
}

TEST(GoOnlineWindowController, TheChoiceFollowsTheButtonTaggedTwenty)
{
    GoOnlineWindowController cDialog;
    QButtonGroup* pcGroup = cDialog.findChild<QButtonGroup*>();
    ASSERT_NE(pcGroup, nullptr);
    // Finds the button by its group id, then checks its text, which ties the id to getting the
    // settings.
    QAbstractButton* pcGet = pcGroup->button(GoOnlineWindowController::GET_SETTINGS_TAG);
    ASSERT_NE(pcGet, nullptr);
    EXPECT_EQ(pcGet->text(), "Get the settings from the devices");
    pcFindButton(&cDialog, "Send the document's settings to the devices")->click();
    EXPECT_EQ(cDialog.ulGetOnlineChoice(), 1u);
    // Going back to the first button must return the choice to 0, so it follows the current
    // selection rather than the last change.
    pcGet->click();
    EXPECT_EQ(cDialog.ulGetOnlineChoice(), 0u);
}

TEST(GoOnlineWindowController, CancellingOrClosingTheWindowAnswersCancelledWhateverWasTicked)
{
    const std::function<void(QWidget*)> afnEnd[] = {[](QWidget* pcDialog)
                                                    { pcFindButton(pcDialog, "Cancel")->click(); },
                                                    [](QWidget* pcDialog) { pcDialog->close(); }};
    for (const auto& fnEnd : afnEnd)
    {
        const CGoOnlineAnswer cAnswer = cRunWith(
            [&](QWidget* pcDialog)
            {
                // Ticked first, so that leaving is tried on a dialog the user has already changed.
                pcFindButton(pcDialog, "Remember my choice")->click();
                fnEnd(pcDialog);
            });
        EXPECT_FALSE(cAnswer.bAccepted);
    }
}
