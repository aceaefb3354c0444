#include "support/qt/QtTestHelpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>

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
