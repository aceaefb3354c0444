/*
 * Ends the program after an exception that nothing handled, along two routes. What escapes event
 * processing comes from the QuilloApplication to vHandleException, which finishes by calling
 * m_fnTerminate; what reaches std::terminate goes to vOnTerminate, which aborts. The constructor
 * hooks up both routes and the destructor undoes them, so the application object has to exist
 * first.
 */
#include "shell/ExceptionDelegate.h"

#include "platform/CPlatformServices.h"
#include "shell/CApplicationException.h"
#include "shell/QuilloApplication.h"
#include "shell/SystemLog.h"

#include <QCoreApplication>
#include <QThread>
#include <boost/stacktrace.hpp>
#include <cstdlib>

namespace
{
const char* const TERMINAL_ERROR = "A terminal error occurred";
const char* const UNKNOWN_EXCEPTION = "Unknown exception";

void vLogStackTrace()
{
    vWriteSystemLog("EXCEPTION OCCURRED\nStack trace: " +
                    boost::stacktrace::to_string(boost::stacktrace::stacktrace()));
}

// std::terminate can strike on any thread, and before or after the application object lives, so an
// alert is tried only when all three conditions hold.
bool bOnMainThreadWithWindows()
{
    const QCoreApplication* pcApp = QCoreApplication::instance();
    return pcApp != nullptr && QThread::currentThread() == pcApp->thread() &&
           cGetPlatformServices().pcWindow != nullptr;
}
} // namespace

ExceptionDelegate::ExceptionDelegate(std::function<void()> fnTerminate)
    : m_fnTerminate(std::move(fnTerminate)), m_fnPreviousTerminate(std::set_terminate(&ExceptionDelegate::vOnTerminate))
{
    if (QuilloApplication* pcApp = QuilloApplication::pcGetInstance())
        pcApp->vSetExceptionHandler([this](std::exception_ptr pcException) { vHandleException(pcException); });
}

ExceptionDelegate::~ExceptionDelegate()
{
    // The handler captures this and must not stay behind in the application object.
    if (QuilloApplication* pcApp = QuilloApplication::pcGetInstance())
        pcApp->vSetExceptionHandler({});
    std::set_terminate(m_fnPreviousTerminate);
}

void ExceptionDelegate::vHandleException(const std::exception_ptr& pcException)
{
    vLogStackTrace();
    const std::string strDescription = strDescribeException(pcException, UNKNOWN_EXCEPTION);
    if (m_bHandling)
    {
        vWriteSystemLog(strDescription);
        return;
    }
    m_bHandling = true;
    cWindowServices().vShowAlert(TERMINAL_ERROR, strDescription);
    vWriteSystemLog("Exiting app");
    // Cleared before terminating, so a failure handled during the Quit path gets an alert of its
    // own.
    m_bHandling = false;
    m_fnTerminate();
}

void ExceptionDelegate::vOnTerminate()
{
    vLogStackTrace();
    // Null when std::terminate was called with no exception in flight; rethrowing it would be
    // undefined, hence the fixed text.
    const std::exception_ptr pcException = std::current_exception();
    const std::string strDescription =
        pcException ? strDescribeException(pcException, UNKNOWN_EXCEPTION) : "Terminated without an exception";
    vWriteSystemLog(strDescription);
    if (bOnMainThreadWithWindows())
        cWindowServices().vShowAlert(TERMINAL_ERROR, strDescription);
    vWriteSystemLog("Exiting app");
    // A terminate handler may not return; abort ends the process without running destructors.
    std::abort();
}
