#pragma once

#include <functional>

class QWidget;

// Runs the Qt event loop until fnDone answers true or iTimeoutMs passes; returns fnDone's last answer.
bool bProcessEventsUntil(const std::function<bool()>& fnDone, int iTimeoutMs = 2000);

// Once QApplication::activeModalWidget() shows a window, hands it to fnAct, which must end it. Fails the test
// when nothing modal shows within about two seconds.
void vWhenModalShown(std::function<void(QWidget*)> fnAct);
