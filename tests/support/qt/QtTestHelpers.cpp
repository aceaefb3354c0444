/*
 * Works modal windows, pop-ups and file panels from inside the event loop, for tests whose own
 * call blocks while such a window is open. The vWhen functions only start a timer and return, so
 * they have to be called before the code that opens the window; the timer then fires in that
 * window's own event loop. Polling finds the window, and a step, such as one from fnEndMessageBox
 * or fnEndFilePanel, ends it. A window that does not come within the bound from cGuardFromNow adds
 * a test failure.
 */
#include "support/qt/QtTestHelpers.h"

#include "support/TestWaits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace
{
std::chrono::steady_clock::time_point cGuardFromNow()
{
    return std::chrono::steady_clock::now() + HUNG_TEST_WAIT;
}

// Each try is a single shot that starts the next, so nothing blocks and fnAct runs at most once.
// cUntil is passed on unchanged, which bounds the whole wait rather than one try.
void vPollFor(QWidget* (*fnFind)(), std::function<void(QWidget*)> fnAct, std::chrono::steady_clock::time_point cUntil)
{
    QTimer::singleShot(10,
                       [fnFind, fnAct, cUntil]
                       {
                           if (QWidget* pcWidget = fnFind())
                               fnAct(pcWidget);
                           else if (std::chrono::steady_clock::now() < cUntil)
                               vPollFor(fnFind, fnAct, cUntil);
                           else
                               ADD_FAILURE() << "nothing was shown";
                       });
}
// The steps sit behind a shared pointer because the timer callbacks outlive the call that made
// them; each callback's copy keeps the one list alive.
void vPollForModals(std::shared_ptr<std::vector<std::function<void(QWidget*)>>> pcSteps, size_t ulNext,
                    QPointer<QWidget> pcPrevious, std::chrono::steady_clock::time_point cUntil)
{
    if (ulNext >= pcSteps->size())
        return;
    QTimer::singleShot(10,
                       [=]
                       {
                           // The previous step's window may still be the active one for some
                           // rounds, so it is passed over. The QPointer turns null when that
                           // window is destroyed, so a new window at the same address still counts
                           // as new.
                           QWidget* pcWidget = QApplication::activeModalWidget();
                           if (pcWidget != nullptr && pcWidget != pcPrevious)
                           {
                               (*pcSteps)[ulNext](pcWidget);
                               // The next window is looked for only after this step has returned,
                               // and it gets a fresh bound of its own.
                               vPollForModals(pcSteps, ulNext + 1, pcWidget, cGuardFromNow());
                           }
                           else if (std::chrono::steady_clock::now() < cUntil)
                               vPollForModals(pcSteps, ulNext, pcPrevious, cUntil);
                           else
                               ADD_FAILURE() << "modal window " << ulNext + 1 << " was not shown";
                       });
}
} // namespace

bool bProcessEventsUntil(const std::function<bool()>& fnDone, int iTimeoutMs)
{
    // The later end wins: a timeout of 5 ms still waits up to 60 seconds, and one of 90000 ms
    // keeps its 90.
    const auto cUntil =
        std::max(std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs), cGuardFromNow());
    // The condition is asked before the clock, so one that already holds returns true without
    // running any events.
    while (!fnDone())
    {
        if (std::chrono::steady_clock::now() > cUntil)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void vProcessEventsFor(int iMs)
{
    const auto cUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(iMs);
    while (std::chrono::steady_clock::now() < cUntil)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void vWhenModalShown(std::function<void(QWidget*)> fnAct)
{
    vPollFor(&QApplication::activeModalWidget, std::move(fnAct), cGuardFromNow());
}

void vWhenMessageBoxShown(std::function<void(QWidget*)> fnAct)
{
    // Another kind of modal window casts to null, which counts as not found, so polling goes on
    // past it.
    vPollFor([]() -> QWidget* { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
             std::move(fnAct), cGuardFromNow());
}

void vWhenPopupShown(std::function<void(QWidget*)> fnAct)
{
    vPollFor(&QApplication::activePopupWidget, std::move(fnAct), cGuardFromNow());
}

QStringList cPickPopupEntry(const std::function<void()>& fnOpen, const QString& strEntry)
{
    QStringList cTexts;
    // The callback fills cTexts by reference, so fnOpen has to block until the menu has closed;
    // the list is returned right after it.
    vWhenPopupShown(
        [&](QWidget* pcWidget)
        {
            auto* pcMenu = qobject_cast<QMenu*>(pcWidget);
            ASSERT_NE(pcMenu, nullptr);
            for (QAction* pcAction : pcMenu->actions())
            {
                cTexts << pcAction->text();
                if (pcAction->text() == strEntry)
                    pcMenu->setActiveAction(pcAction);
            }
            // Return triggers the active entry. The key goes straight to the menu, so window focus
            // plays no part.
            QKeyEvent cPress(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(pcMenu, &cPress);
        });
    fnOpen();
    return cTexts;
}

void vWhenModalsShown(std::vector<std::function<void(QWidget*)>> vecSteps)
{
    vPollForModals(std::make_shared<std::vector<std::function<void(QWidget*)>>>(std::move(vecSteps)), 0, nullptr,
                   cGuardFromNow());
}

void vChooseFileInPanel(QFileDialog& cPanel, const QString& strPath)
{
    const QFileInfo cFile(strPath);
    auto* pcName = cPanel.findChild<QLineEdit*>("fileNameEdit");
    if (pcName == nullptr)
    {
        ADD_FAILURE() << "the file panel has no name field";
        cPanel.reject();
        return;
    }
    cPanel.setDirectory(cFile.absolutePath());
    pcName->setText(cFile.fileName());
    // The panel answers with absolute paths, so a relative strPath is made absolute before the two
    // are compared.
    const QStringList cExpected{cFile.absoluteFilePath()};
    if (!bProcessEventsUntil([&] { return cPanel.selectedFiles() == cExpected; }))
    {
        ADD_FAILURE() << "the file panel did not take " << strPath.toStdString() << ", it answers "
                      << cPanel.selectedFiles().join(", ").toStdString();
        cPanel.reject();
        return;
    }
    // QFileDialog makes done protected while QDialog has it public. The call is virtual, so the
    // panel's own version still runs.
    static_cast<QDialog&>(cPanel).done(QDialog::Accepted);
}

QAbstractButton* pcFindButton(QWidget* pcWindow, const QString& strText)
{
    // The whole text has to match, a mnemonic's ampersand included: "Save" does not find "&Save".
    // The first match is taken.
    for (QAbstractButton* pcButton : pcWindow->findChildren<QAbstractButton*>())
        if (pcButton->text() == strText)
            return pcButton;
    ADD_FAILURE() << "no button " << strText.toStdString();
    return nullptr;
}

std::function<void(QWidget*)> fnEndMessageBox(const QString& strButton, QString* pstrText, QString* pstrInformative)
{
    // The button text is copied, but the pointers are written only when the step runs, so their
    // targets have to live until then.
    return [strButton, pstrText, pstrInformative](QWidget* pcWidget)
    {
        auto* pcBox = qobject_cast<QMessageBox*>(pcWidget);
        if (pcBox == nullptr)
        {
            ADD_FAILURE() << "not a message box";
            pcWidget->close();
            return;
        }
        // Both texts are taken before the click, which ends the box.
        if (pstrText != nullptr)
            *pstrText = pcBox->text();
        if (pstrInformative != nullptr)
            *pstrInformative = pcBox->informativeText();
        for (QAbstractButton* pcButton : pcBox->buttons())
            if (pcButton->text() == strButton)
                pcButton->click();
    };
}

std::function<void(QWidget*)> fnEndFilePanel(const std::string& strPath)
{
    return [strPath](QWidget* pcWidget)
    {
        auto* pcPanel = qobject_cast<QFileDialog*>(pcWidget);
        if (pcPanel == nullptr)
        {
            ADD_FAILURE() << "not a file panel";
            pcWidget->close();
            return;
        }
        if (strPath.empty())
            pcPanel->reject();
        else
            vChooseFileInPanel(*pcPanel, QString::fromStdString(strPath));
    };
}
