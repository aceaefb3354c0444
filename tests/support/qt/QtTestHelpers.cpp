#include "support/qt/QtTestHelpers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace
{
void vPollFor(QWidget* (*fnFind)(), std::function<void(QWidget*)> fnAct, int iTriesLeft)
{
    QTimer::singleShot(10,
                       [fnFind, fnAct, iTriesLeft]
                       {
                           if (QWidget* pcWidget = fnFind())
                               fnAct(pcWidget);
                           else if (iTriesLeft > 0)
                               vPollFor(fnFind, fnAct, iTriesLeft - 1);
                           else
                               ADD_FAILURE() << "nothing was shown";
                       });
}
void vPollForModals(std::shared_ptr<std::vector<std::function<void(QWidget*)>>> pcSteps, size_t ulNext,
                    QPointer<QWidget> pcPrevious, int iTriesLeft)
{
    if (ulNext >= pcSteps->size())
        return;
    QTimer::singleShot(10,
                       [=]
                       {
                           QWidget* pcWidget = QApplication::activeModalWidget();
                           if (pcWidget != nullptr && pcWidget != pcPrevious)
                           {
                               (*pcSteps)[ulNext](pcWidget);
                               vPollForModals(pcSteps, ulNext + 1, pcWidget, 200);
                           }
                           else if (iTriesLeft > 0)
                               vPollForModals(pcSteps, ulNext, pcPrevious, iTriesLeft - 1);
                           else
                               ADD_FAILURE() << "modal window " << ulNext + 1 << " was not shown";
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
    vPollFor(&QApplication::activeModalWidget, std::move(fnAct), 200);
}

void vWhenPopupShown(std::function<void(QWidget*)> fnAct)
{
    vPollFor(&QApplication::activePopupWidget, std::move(fnAct), 200);
}

void vWhenModalsShown(std::vector<std::function<void(QWidget*)>> vecSteps)
{
    vPollForModals(std::make_shared<std::vector<std::function<void(QWidget*)>>>(std::move(vecSteps)), 0, nullptr, 200);
}
