#pragma once

#include <functional>
#include <vector>

class QWidget;

// Runs the Qt event loop until fnDone answers true or iTimeoutMs passes; returns fnDone's last answer.
bool bProcessEventsUntil(const std::function<bool()>& fnDone, int iTimeoutMs = 2000);

// Once QApplication::activeModalWidget() shows a window, hands it to fnAct, which must end it. Fails the test
// when nothing modal shows within about two seconds.
void vWhenModalShown(std::function<void(QWidget*)> fnAct);

// The same for the next pop-up menu (QApplication::activePopupWidget()).
void vWhenPopupShown(std::function<void(QWidget*)> fnAct);

// Works modal windows that come up one after another: each step gets the next modal window (never the one the
// step before it got) and must end it. Fails the test when a step's window does not show within about two
// seconds.
void vWhenModalsShown(std::vector<std::function<void(QWidget*)>> vecSteps);
