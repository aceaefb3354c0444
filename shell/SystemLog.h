#pragma once

#include <string>

// Diagnostics for the developer, never shown to the user: written to standard error, which the desktop
// session's journal keeps.
void vWriteSystemLog(const std::string& strText);
