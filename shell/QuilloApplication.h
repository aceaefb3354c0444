#pragma once

#include "platform/CPlatformServices.h"

#include <QApplication>
#include <exception>
#include <functional>

class CoreEventHandlers;

// The application object. It installs the platform services, routes core events through its event table to
// their handlers, and hands every exception that escapes an event's processing to the installed exception
// handler.
class QuilloApplication : public QApplication
{
    Q_OBJECT

public:
    using ExceptionHandler = std::function<void(std::exception_ptr)>;

    QuilloApplication(int& argc, char** argv);
    ~QuilloApplication() override;

    // The running application object; null when the application object is a plain QApplication.
    static QuilloApplication* pcGetInstance();

    // Without handlers every core event is dropped.
    void vSetEventHandlers(CoreEventHandlers* pcHandlers) { m_pcHandlers = pcHandlers; }
    // Without a handler an escaping exception ends the process through std::terminate.
    void vSetExceptionHandler(ExceptionHandler fnHandler) { m_fnExceptionHandler = std::move(fnHandler); }

    // Runs the handler of an accepted code; every other code is dropped. A handler's failure leaves as a
    // CApplicationException that names the event.
    void handleEvent(const CUIEvent& cEvent);

    bool notify(QObject* pcReceiver, QEvent* pcEvent) override;

private:
    CoreEventHandlers* m_pcHandlers = nullptr;
    ExceptionHandler m_fnExceptionHandler;
};
