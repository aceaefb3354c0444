#include "devices/mok/MokDeviceWindows.h"

#include "core/CFirmwareDialogSlot.h"
#include "core/CProgressDialogSlot.h"
#include "devices/mok/CMokDevice.h"

#include <algorithm>
#include <climits>

namespace
{
// One firmware window for the family at a time.
CFirmwareDialogSlot& cFirmwareDialog()
{
    static CFirmwareDialogSlot s_cSlot(EFirmwareHeaderLayout::REVERSED_BITS);
    return s_cSlot;
}
} // namespace

uint32_t ulRunMokFirmwareDialog(CMokDevice& cDevice, const std::wstring& strPath)
{
    return cFirmwareDialog().ulRunDialog(cDevice, strPath);
}

bool bSetMokFirmwareProgress(uint32_t ulValue)
{
    return cFirmwareDialog().bUpdateProgressBar(ulValue);
}

CProgressDialogSlot& cMokLibrarySheet()
{
    static CProgressDialogSlot s_cSlot;
    return s_cSlot;
}

bool bSetMokLibraryProgress(const CMokDevice& cDevice, uint32_t ulPercent)
{
    // Another device's replies never move this device's sheet.
    return cMokLibrarySheet().bIsRunningFor(cDevice.m_ulDeviceID) &&
           cMokLibrarySheet().bSetPercent(static_cast<int32_t>(std::min<uint32_t>(ulPercent, INT32_MAX)));
}

void vEndMokLibraryProgress(const CMokDevice& cDevice)
{
    cMokLibrarySheet().vAbandon(cDevice.m_ulDeviceID);
}
