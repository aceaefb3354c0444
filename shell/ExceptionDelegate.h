#pragma once

#include <exception>
#include <functional>

// Handles what the program cannot recover from: every exception that escapes the processing of a window-system
// event, and (through std::terminate) every exception nothing catches. It logs the exception with the stack,
// tells the user "A terminal error occurred" and ends the application. One instance at a time.
class ExceptionDelegate
{
public:
    // fnTerminate asks the application to terminate; the Quit path may still ask the save question.
    explicit ExceptionDelegate(std::function<void()> fnTerminate);
    ~ExceptionDelegate();
    ExceptionDelegate(const ExceptionDelegate&) = delete;
    ExceptionDelegate& operator=(const ExceptionDelegate&) = delete;

    // Main thread: log, alert, log "Exiting app", terminate. A failure while one is handled is only logged.
    void vHandleException(const std::exception_ptr& pcException);

private:
    // The std::terminate handler: log and, on the main thread, alert; then abort the process.
    [[noreturn]] static void vOnTerminate();

    std::function<void()> m_fnTerminate;
    std::terminate_handler m_fnPreviousTerminate;
    bool m_bHandling = false;
};
