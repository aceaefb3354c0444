/*
 * Runs the save panel, has the caller's function write the chosen file, and alerts the user when
 * that fails.
 */
#include "devices/FilePanels.h"

#include "devices/SettingsFileAlerts.h"
#include "platform/CPlatformServices.h"

std::wstring strRunSavePanelFor(const char* pchType)
{
    return cWindowServices().strRunSavePanel({{pchType}, std::string("Untitled.") + pchType});
}

bool bSaveThroughPanel(const char* pchType, const std::function<bool(const std::wstring&)>& fnWrite)
{
    const std::wstring strPath = strRunSavePanelFor(pchType);
    // Cancelling also answers false but raises no alert.
    if (strPath.empty())
        return false;
    if (fnWrite(strPath))
        return true;
    SettingsFileAlerts::vAlert(SettingsFileAlerts::SAVE_FAILED);
    return false;
}

bool bPathEndsWith(const std::wstring& strPath, const std::wstring& strEnd)
{
    // The length test comes first: with a path shorter than the ending, the unsigned subtraction
    // would wrap.
    return strPath.size() >= strEnd.size() &&
           strPath.compare(strPath.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
}
