#include "devices/tarsk/TarskDeviceDialogs.h"

#include "core/CFirmwareDialogSlot.h"
#include "devices/tarsk/CTarskDevice.h"
#include "platform/CPlatformServices.h"

#include <string>

namespace
{
std::wstring strSavePath(const char* pchType)
{
    return cWindowServices().strRunSavePanel({{pchType}, std::string("Untitled.") + pchType});
}

// One firmware window for the family at a time.
CFirmwareDialogSlot& cFirmwareDialog()
{
    static CFirmwareDialogSlot s_cSlot(EFirmwareHeaderLayout::REVERSED_BITS);
    return s_cSlot;
}

bool bEndsWith(const std::wstring& strPath, const std::wstring& strEnd)
{
    return strPath.size() >= strEnd.size() &&
           strPath.compare(strPath.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
}
} // namespace

bool bSaveTarskLibraryFile(CTarskDevice& cDevice)
{
    const std::wstring strPath = strSavePath("tarsklib");
    if (strPath.empty())
        return false;
    cDevice.vWriteLibraryFile(strPath);
    return true;
}

bool bSaveTarskPresetFile(CTarskDevice& cDevice)
{
    const std::wstring strPath = strSavePath("tarskpre");
    if (strPath.empty())
        return false;
    cDevice.vWritePresetFile(strPath);
    return true;
}

bool bLoadTarskLibraryFile(CTarskDevice& cDevice)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"tarsklib"}, {}});
    if (!bEndsWith(strPath, L".tarsklib"))
        return !strPath.empty();
    cDevice.bReadLibraryFile(strPath);
    return true;
}

bool bLoadTarskPresetFile(CTarskDevice& cDevice)
{
    const bool bShift = cWindowServices().bIsShiftKeyDown();
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"tarskpre", "tarsklpre"}, {}});
    if (strPath.empty())
        return false;
    if (bEndsWith(strPath, L".tarskpre"))
        cDevice.vReadPresetFile(strPath);
    else if (bEndsWith(strPath, L".tarsklpre"))
    {
        if (bShift)
            cDevice.bLoadTarskLockedPresetFile(strPath);
        else
            cDevice.vReadLockedPresetFile(strPath);
    }
    return true;
}

uint32_t ulRunTarskFirmwareDialog(CTarskDevice& cDevice, const std::wstring& strPath)
{
    return cFirmwareDialog().ulRunDialog(cDevice, strPath);
}

bool bSetTarskFirmwareProgress(uint32_t ulValue)
{
    return cFirmwareDialog().bUpdateProgressBar(ulValue);
}
