/*
 * Exercises the PIN window alone, through its run call, through devices that ask for a lock, and
 * through the unlock question. The first test works a dialog object that is never shown; the
 * others queue their steps and then make a call that blocks until the modal window ends. A result
 * packs the typed number together with one bit per ticked box, or is CANCELLED. The unlock test
 * passes one attempt register from question to question, which is how wrong tries add up to a
 * timeout.
 */
#include "dialogs/PinDialogWindowController.h"

#include "core/CCore.h"
#include "core/CPinAttemptRegister.h"
#include "core/PinProcedures.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wux/CWuxDevice.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{
// Types the text into the field key by key, as a user would; the field's validator sees every key.
void vType(QWidget* pcDialog, const QString& strText)
{
    auto* pcField = pcDialog->findChild<QLineEdit*>();
    ASSERT_NE(pcField, nullptr);
    for (const QChar cChar : strText)
    {
        // The key code is 0 and the character travels as the event's text, which is what a line
        // edit inserts. Letters, signs and digits therefore take the same path, one event each,
        // and a refused character does not stop the ones after it.
        QKeyEvent cKey(QEvent::KeyPress, 0, Qt::NoModifier, QString(cChar));
        QApplication::sendEvent(pcField, &cKey);
    }
}

QCheckBox* pcBox(QWidget* pcDialog, int iIndex)
{
    // Index 0 is the recall box and 1 the restricted box, by their order in the window. value()
    // gives a null pointer for an index past the end.
    return pcDialog->findChildren<QCheckBox*>().value(iIndex);
}
} // namespace

TEST(PinDialogWindowController, TheFieldTakesDigitsOnlyUpToTheRequestedCountAndNeverShowsThem)
{
    struct Case
    {
        uint32_t ulMaxDigits;
        QString strTyped;
        QString strKept;
    };
    // For "12a3+4" the a and the + are refused one at a time, leaving 1234. For " 0x1F" the space,
    // x and F fall away and 01 remains, which toUInt() reads as 1. "1234567" stops at the fourth
    // digit.
    const Case acCases[] = {
        {4, "-1", "1"},     {4, "-2", "2"}, {4, "12a3+4", "1234"}, {4, "1234567", "1234"}, {6, "98765432", "987654"},
        {6, " 0x1F", "01"},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.strTyped.toStdString());
        CPinDialogRequest cRequest;
        cRequest.ulMaxDigits = cCase.ulMaxDigits;
        PinDialogWindowController cDialog(cRequest);
        vType(&cDialog, cCase.strTyped);
        auto* pcField = cDialog.findChild<QLineEdit*>();
        EXPECT_EQ(pcField->text(), cCase.strKept);
        EXPECT_EQ(pcField->echoMode(), QLineEdit::Password);
        EXPECT_EQ(pcField->displayText().contains(QRegularExpression("[0-9]")), false);
        // The dialog was never run, yet the click on OK still stores the number that ulGetResult()
        // reads.
        pcFindButton(&cDialog, "OK")->click();
        EXPECT_EQ(cDialog.ulGetResult(), cCase.strKept.toUInt());
    }
}

TEST(PinDialogWindowController, OnlyShownTickedBoxesAddToTheResultAndClosingCancels)
{
    struct Case
    {
        bool bShowRecall;
        bool bShowRestricted;
        std::function<void(QWidget*)> fnWork;
        uint32_t ulResult;
    };
    // The restricted box alone gives 0x20000 and both boxes give 0x30000, so the recall box is
    // worth 0x10000. With 42 typed the sum is 196608 + 42 = 196650. OK on an empty field gives 0,
    // not CANCELLED. A PIN of up to four digits stays below 0x10000 and cannot run into either
    // bit.
    const Case acCases[] = {
        {false, false, [](QWidget* pcDialog) { pcFindButton(pcDialog, "OK")->click(); }, 0},
        {true, true,
         [](QWidget* pcDialog)
         {
             pcBox(pcDialog, 0)->click();
             pcBox(pcDialog, 1)->click();
             vType(pcDialog, "42");
             pcFindButton(pcDialog, "OK")->click();
         },
         0x30000 + 42},
        {false, true,
         [](QWidget* pcDialog)
         {
             // A hidden box left ticked adds nothing.
             pcBox(pcDialog, 0)->setChecked(true);
             pcBox(pcDialog, 1)->click();
             pcFindButton(pcDialog, "OK")->click();
         },
         0x20000},
        {true, true,
         [](QWidget* pcDialog)
         {
             vType(pcDialog, "1234");
             pcFindButton(pcDialog, "Cancel")->click();
         },
         PinDialogWindowController::CANCELLED},
        {true, true,
         [](QWidget* pcDialog)
         {
             vType(pcDialog, "1234");
             pcDialog->close();
         },
         PinDialogWindowController::CANCELLED},
    };
    for (const Case& cCase : acCases)
    {
        CPinDialogRequest cRequest;
        cRequest.strLabel = "Enter PIN to lock device";
        cRequest.bShowFrontPanelRecallCheck = cCase.bShowRecall;
        cRequest.bShowRestrictedCPCheckbox = cCase.bShowRestricted;
        // The device's earlier mode bits never tick the boxes.
        cRequest.bFrontPanelRecallChecked = cRequest.bRestrictedCPChecked = true;
        vWhenModalShown(
            [&](QWidget* pcDialog)
            {
                // Checked before the case's own clicks, since those change the ticks.
                EXPECT_FALSE(pcBox(pcDialog, 0)->isChecked());
                EXPECT_FALSE(pcBox(pcDialog, 1)->isChecked());
                EXPECT_EQ(pcBox(pcDialog, 0)->isVisible(), cCase.bShowRecall);
                EXPECT_EQ(pcBox(pcDialog, 1)->isVisible(), cCase.bShowRestricted);
                cCase.fnWork(pcDialog);
            });
        // lResult is cast to unsigned so that it compares bit for bit with CANCELLED and the sums
        // in the table.
        EXPECT_EQ(static_cast<uint32_t>(PinDialogWindowController::cRunDialog(cRequest).lResult), cCase.ulResult);
    }
}

// The lock question of every family that locks with a PIN: its edit access shows with the restricted box and opens
// the family's own locking options; a Wux has none, so its button opens nothing; a wall panel shows neither.
TEST(PinDialogWindowController, EditAccessOpensEachFamilysOwnLockingOptions)
{
    // A dynamic_cast to a reference throws when the type number yields another class, so a wrong
    // row fails at once instead of calling into a null pointer.
    const auto fnProcessor = [](CDevice& cDevice) { dynamic_cast<CDSPDevice&>(cDevice).vAskLockOrUnlock(); };
    struct Case
    {
        uint32_t ulType;
        std::function<void(CDevice&)> fnAskLock;
        bool bShown;
        QString strOptionsWindow;
    };
    const Case acCases[] = {
        {201, fnProcessor, true, "RavLockingOptionsWindowController"},
        {301, fnProcessor, true, "MokLockingOptionsWindowController"},
        {501, fnProcessor, true, "PelmoLockingOptionsWindowController"},
        {502, fnProcessor, true, "TarskLockingOptionsWindowController"},
        {319, [](CDevice& cDevice) { dynamic_cast<CWuxDevice&>(cDevice).vAskLockOrUnlock(); }, true, ""},
        {401, [](CDevice& cDevice) { dynamic_cast<CGirDevice&>(cDevice).vRunLockCommand(); }, false, ""},
    };
    CCore cCore;
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.ulType);
        std::unique_ptr<CDevice> pcCreated = cCore.pcCreateDevice(cCase.ulType, 0, "", "");
        // Taken before ownership moves into the core, because pcCreated is null after the move.
        CDevice& cDevice = *pcCreated;
        cCore.vAddDevice(std::move(pcCreated), 0, false);
        bool bShown = false;
        QString strOpened;
        vWhenModalShown(
            [&](QWidget* pcPinWindow)
            {
                // Searched by hand because a missing or hidden button is a valid outcome here: the
                // wall panel's row expects bShown to stay false.
                for (QAbstractButton* pcButton : pcPinWindow->findChildren<QAbstractButton*>())
                    if (pcButton->text() == "Edit Access..." && pcButton->isVisible())
                    {
                        bShown = true;
                        // The step for the options window is queued before the click, because the
                        // click does not return until that window has closed. A row with an empty
                        // name queues none, as no window should open.
                        if (!cCase.strOptionsWindow.isEmpty())
                            vWhenModalShown(
                                [&strOpened](QWidget* pcOptions)
                                {
                                    strOpened = pcOptions->objectName();
                                    pcFindButton(pcOptions, "Cancel")->click();
                                });
                        pcButton->click();
                        // By now the options window has to be gone and the PIN window modal again;
                        // for the Wux it was modal throughout.
                        EXPECT_EQ(QApplication::activeModalWidget(), pcPinWindow);
                    }
                pcFindButton(pcPinWindow, "Cancel")->click();
            });
        cCase.fnAskLock(cDevice);
        EXPECT_EQ(bShown, cCase.bShown);
        EXPECT_EQ(strOpened, cCase.strOptionsWindow);
        // Cancelling the PIN window must leave the device unlocked, even after a visit to the
        // options window.
        EXPECT_FALSE(cDevice.bIsLocked());
    }
}

TEST(PinDialogWindowController, TheUnlockQuestionRunsThroughTheInstalledDialogWithItsMessages)
{
    const MACAddress cDevice{0x02, 0, 0, 0, 0, 0x22};
    // One register is handed to each question below up to the timeout, so wrong tries are counted
    // across separate dialogs.
    CPinAttemptRegister cRegister;
    const auto fnEnterPin = [](const QString& strPin)
    {
        return [strPin](QWidget* pcDialog)
        {
            vType(pcDialog, strPin);
            pcFindButton(pcDialog, "OK")->click();
        };
    };
    QString strMessage;
    const auto fnAcknowledge = [&strMessage](QWidget* pcBox)
    {
        strMessage = qobject_cast<QMessageBox*>(pcBox)->informativeText();
        pcFindButton(pcBox, "OK")->click();
    };
    // Each wrong try brings two windows in turn, the PIN dialog and then the message, so two steps
    // are queued per round. The third try still reports a wrong PIN; the timeout shows from the
    // fourth question on.
    for (int iWrong = 0; iWrong < 3; ++iWrong)
    {
        vWhenModalsShown({fnEnterPin("1111"), fnAcknowledge});
        EXPECT_FALSE(bAskUnlockPin(cRegister, cDevice, 4711));
        EXPECT_EQ(strMessage.toStdString(), "Wrong PIN number");
    }
    // No PIN step is queued, because during the timeout the message comes up in place of the
    // dialog.
    vWhenModalsShown({fnAcknowledge});
    EXPECT_FALSE(bAskUnlockPin(cRegister, cDevice, 4711));
    EXPECT_EQ(strMessage.toStdString(), "PIN entry timeout after 3 wrong attempts. Please try again in 5 minutes.");

    // A fresh register holds no wrong tries, so the right PIN is accepted at once for the same
    // device that cRegister still refuses.
    CPinAttemptRegister cLater;
    vWhenModalsShown({fnEnterPin("4711")});
    EXPECT_TRUE(bAskUnlockPin(cLater, cDevice, 4711));
}
