/*
 * Sends a diagnostic line to the sink if one is set, else to the system log and, on request, to
 * standard error as well.
 */
#include "platform/DiagnosticLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <syslog.h>

namespace
{
std::mutex g_cSinkMutex;
std::function<void(ELogLevel, const std::string&)> g_fnSink;
} // namespace

void vLogDiagnostic(ELogLevel eLevel, const std::string& strText)
{
    {
        // The sink runs with the mutex held, so it must neither log nor set a sink itself.
        std::lock_guard cLock(g_cSinkMutex);
        if (g_fnSink)
        {
            g_fnSink(eLevel, strText);
            return;
        }
    }
    static std::once_flag s_cOpened;
    std::call_once(s_cOpened, [] { openlog("qov", LOG_PID, LOG_USER); });
    syslog(eLevel == ELogLevel::Debug ? LOG_DEBUG : LOG_WARNING, "%s", strText.c_str());
    static const bool s_bToStandardError = std::getenv("QOV_DEBUG") != nullptr;
    if (s_bToStandardError)
        std::fprintf(stderr, "%s\n", strText.c_str());
}

void vLogDiagnosticFormat(const char* pchFormat, ...)
{
    std::va_list pArguments;
    va_start(pArguments, pchFormat);
    std::va_list pCounted;
    // The counting pass uses up its argument list, so the second pass needs its own. "%d" with 42
    // counts 2, and the closing null falls on the string's own terminator.
    va_copy(pCounted, pArguments);
    const int iLength = std::vsnprintf(nullptr, 0, pchFormat, pCounted);
    va_end(pCounted);
    std::string strText(iLength > 0 ? static_cast<size_t>(iLength) : 0, '\0');
    if (iLength > 0)
        std::vsnprintf(strText.data(), strText.size() + 1, pchFormat, pArguments);
    va_end(pArguments);
    if (!strText.empty() && strText.back() == '\n')
        strText.pop_back();
    vLogDiagnostic(ELogLevel::Debug, strText);
}

void vSetDiagnosticSink(std::function<void(ELogLevel, const std::string&)> fnSink)
{
    std::lock_guard cLock(g_cSinkMutex);
    g_fnSink = std::move(fnSink);
}
