/*
 * Logs a warning that names the file and always answers false, so a writer can return its result
 * directly.
 */
#include "devices/SettingsFileWrite.h"

#include "platform/DiagnosticLog.h"

#include <filesystem>

bool bRefuseOutOfRange(const std::wstring& strPath)
{
    vLogDiagnostic(ELogLevel::Warning, "Not saved: the settings for " + std::filesystem::path(strPath).string() +
                                           " hold a value outside its range");
    return false;
}
