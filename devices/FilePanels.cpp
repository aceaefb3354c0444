#include "devices/FilePanels.h"

#include "platform/CPlatformServices.h"

std::wstring strRunSavePanelFor(const char* pchType)
{
    return cWindowServices().strRunSavePanel({{pchType}, std::string("Untitled.") + pchType});
}

bool bPathEndsWith(const std::wstring& strPath, const std::wstring& strEnd)
{
    return strPath.size() >= strEnd.size() &&
           strPath.compare(strPath.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
}
