#pragma once

#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QFileDialog;
class QString;
class QWidget;

// Runs the Qt event loop until fnDone answers true or iTimeoutMs passes, but never gives up before HUNG_TEST_WAIT: the
// bound only guards against a hang, and a loaded machine under the sanitizers takes many times what it was picked
// on. Returns fnDone's last answer.
bool bProcessEventsUntil(const std::function<bool()>& fnDone, int iTimeoutMs = 0);
// Runs the Qt event loop for the time given.
void vProcessEventsFor(int iMs);

// Once QApplication::activeModalWidget() shows a window, hands it to fnAct, which must end it. Fails the test
// when nothing modal shows within HUNG_TEST_WAIT.
void vWhenModalShown(std::function<void(QWidget*)> fnAct);

// The same for the next message box, whatever modal window is up meanwhile.
void vWhenMessageBoxShown(std::function<void(QWidget*)> fnAct);

// The same for the next pop-up menu (QApplication::activePopupWidget()).
void vWhenPopupShown(std::function<void(QWidget*)> fnAct);

// Runs fnOpen, which shows a pop-up menu, and picks the entry of that text there with the keyboard, as a user
// would; answers every entry's text in order, a separator's as an empty text.
QStringList cPickPopupEntry(const std::function<void()>& fnOpen, const QString& strEntry);

// Works modal windows that come up one after another: each step gets the next modal window (never the one the
// step before it got) and must end it. Fails the test when a step's window does not show within HUNG_TEST_WAIT.
void vWhenModalsShown(std::vector<std::function<void(QWidget*)>> vecSteps);

// Ends a file panel with the path as its choice, as a user typing the name would. QFileDialog::selectFile() leaves
// the name field as it is while that field has the focus, and the focus comes with the window system's
// activation of the panel, which may land before or after a test's step: so the folder is set and the name
// typed, and the panel is accepted once it answers exactly that path as its selection. Fails the test and
// rejects the panel when it never does.
void vChooseFileInPanel(QFileDialog& cPanel, const QString& strPath);

// The button of that text among the window's children; fails the test and answers null when there is none.
QAbstractButton* pcFindButton(QWidget* pcWindow, const QString& strText);

// A step for vWhenModalShown: ends a message box by the button of that text, handing its text and informative
// text to the pointers given. Fails the test and closes the window when it is no message box.
std::function<void(QWidget*)> fnEndMessageBox(const QString& strButton, QString* pstrText = nullptr,
                                              QString* pstrInformative = nullptr);

// A step for vWhenModalShown: ends a file panel with the path (vChooseFileInPanel), or cancels it when the path is
// empty. Fails the test and closes the window when it is no file panel.
std::function<void(QWidget*)> fnEndFilePanel(const std::string& strPath);
