#pragma once

#include <functional>
#include <string>

enum class ELogLevel
{
    Debug,
    Warning,
};

// Diagnostics for the developer that standard output does not show: a connection's waits and resends, operations
// cancelled as a connection closes, questions asked where nobody can answer them. They go to the system log under the
// name "qov" (the journal keeps them: journalctl -t qov); with QOV_DEBUG set in the environment, to standard error as
// well. Any thread.
void vLogDiagnostic(ELogLevel eLevel, const std::string& strText);
// A debug line formatted as printf formats it; a line end at its end is dropped.
void vLogDiagnosticFormat(const char* pchFormat, ...) __attribute__((format(printf, 1, 2)));

// Tests: while a sink is set every line goes to it instead; an empty function restores the system log.
void vSetDiagnosticSink(std::function<void(ELogLevel, const std::string&)> fnSink);
