/*
 * Hands a Mok device's firmware and library progress to two windows, each picked by the template
 * argument CMokDevice; the library sheet is also matched by device ID.
 */
#include "devices/mok/MokDeviceWindows.h"

#include "devices/FamilyWindows.h"
#include "devices/mok/CMokDevice.h"

#include <algorithm>
#include <climits>

uint32_t ulRunMokFirmwareDialog(CMokDevice& cDevice, const std::wstring& strPath)
{
    return cFirmwareWindowOf<CMokDevice>().ulRunDialog(cDevice, strPath);
}

bool bSetMokFirmwareProgress(uint32_t ulValue)
{
    return cFirmwareWindowOf<CMokDevice>().bUpdateProgressBar(ulValue);
}

CProgressDialogSlot& cMokLibrarySheet()
{
    return cProgressSheetOf<CMokDevice>();
}

// A percent above INT32_MAX is capped before the cast, so that it cannot arrive as a negative
// number.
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
