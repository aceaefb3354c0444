/*
 * Queues work on the application object, even for a caller already on its thread, and compares
 * threads to recognise that one.
 */
#include "platform/qt/CQtMainThreadQueue.h"

#include <QCoreApplication>
#include <QThread>

void CQtMainThreadQueue::vPost(std::function<void()> fnWork)
{
    // Without an application object the work is dropped.
    QCoreApplication* pcApp = QCoreApplication::instance();
    if (pcApp == nullptr)
        return;
    // Queued invocations on one receiver run in posting order.
    QMetaObject::invokeMethod(pcApp, std::move(fnWork), Qt::QueuedConnection);
}

bool CQtMainThreadQueue::bIsMainThread() const
{
    const QCoreApplication* pcApp = QCoreApplication::instance();
    return pcApp != nullptr && QThread::currentThread() == pcApp->thread();
}
