#include "support/qt/QtTestHelpers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{
void vPollForModal(std::function<void(QWidget*)> fnAct, int iTriesLeft)
{
    QTimer::singleShot(10,
                       [fnAct, iTriesLeft]
                       {
                           if (QWidget* pcWidget = QApplication::activeModalWidget())
                               fnAct(pcWidget);
                           else if (iTriesLeft > 0)
                               vPollForModal(fnAct, iTriesLeft - 1);
                           else
                               ADD_FAILURE() << "nothing modal was shown";
                       });
}
} // namespace

bool bProcessEventsUntil(const std::function<bool()>& fnDone, int iTimeoutMs)
{
    QElapsedTimer cTimer;
    cTimer.start();
    while (!fnDone())
    {
        if (cTimer.elapsed() > iTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void vWhenModalShown(std::function<void(QWidget*)> fnAct)
{
    vPollForModal(std::move(fnAct), 200);
}
