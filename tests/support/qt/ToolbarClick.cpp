/*
 * Finds the first toolbar control bound to a method and clicks its centre with mouse events sent
 * to the toolbar's view, so the view handles them as it would a user's click. Answers false when
 * no control is bound to the method.
 */
#include "support/qt/ToolbarClick.h"

#include "controls/CBaseControl.h"
#include "core/CCore.h"
#include "panels/CToolbarView.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"

#include <QApplication>
#include <QMouseEvent>

bool bClickToolbarMethod(CCore& cCore, MainWindowController& cWindow, int32_t lMethod)
{
    MainView& cView = *cWindow.pcGetToolBarView();
    for (CBaseControl* pcControl : cCore.pcGetToolbarView()->cGetControls())
    {
        if (pcControl->m_cBinding.m_lParameter != lMethod)
            continue;
        const CXPRect& cRect = pcControl->m_cRect;
        const QPointF cPoint((cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2);
        for (const QEvent::Type eType : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        {
            // The buttons argument is the state after the event: left is held on a press, none on
            // a release.
            QMouseEvent cEvent(eType, cPoint, cView.mapToGlobal(cPoint), Qt::LeftButton,
                               eType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&cView, &cEvent);
        }
        return true;
    }
    return false;
}
