/*
 * Runs the windows through which the user moves firmware, modules, presets, libraries and output
 * channels between files and a Wux device. Most functions ask for a path and then hand it to a
 * method of the device that does the reading or writing; the chosen extension decides which loader
 * runs. The firmware window and the library sheet are also fed progress while they are open. The
 * sheet has to be armed before a library is sent, and is then either run or disarmed.
 */
#include "devices/wux/WuxDeviceDialogs.h"

#include "core/CXPString.h"
#include "devices/FamilyWindows.h"
#include "devices/ModuleInfo.h"
#include "devices/wux/CWuxDevice.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <climits>

namespace
{
const std::vector<std::string> MODULE_FILE_TYPES = {"KobMod"};

// Wux images carry their header plainly.
CFirmwareDialogSlot& cFirmwareDialog()
{
    // Both the run and the progress setter reach the window through here, so they have to name the
    // same device class and header layout.
    return cFirmwareWindowOf<CWuxDevice, EFirmwareHeaderLayout::PLAIN>();
}

// What follows the last dot, empty without one.
std::wstring strExtensionOf(const std::wstring& strPath)
{
    // "a.b.Wuxpre" gives "Wuxpre". A path whose last dot is in a folder name gives a piece of the
    // path, which matches none of the known extensions.
    const size_t ulDot = strPath.rfind(L'.');
    return ulDot == std::wstring::npos ? std::wstring() : strPath.substr(ulDot + 1);
}
} // namespace

uint32_t vRunWuxFirmwareDialog(CWuxDevice& cDevice, const std::wstring& strPath)
{
    return cFirmwareDialog().ulRunDialog(cDevice, strPath);
}

bool lSetFirmwareProgress(uint32_t ulProgress)
{
    return cFirmwareDialog().bUpdateProgressBar(ulProgress);
}

// False has two causes: a cancelled panel, which passes silently, and a failed write, which is
// alerted here, so a caller need not report it again.
bool vExportWuxModuleFile(CWuxDevice& cDevice)
{
    const std::wstring strPath = cWindowServices().strRunSavePanel({MODULE_FILE_TYPES, ""});
    if (strPath.empty())
        return false;
    if (cDevice.vSaveModuleFile(strPath))
        return true;
    cWindowServices().vShowAlert("Error", "Save Failed - The module file could not be written");
    return false;
}

std::wstring strChooseWuxModuleFile(CWuxDevice&)
{
    return cWindowServices().strRunOpenPanel({MODULE_FILE_TYPES, ""});
}

// Cancelling answers false without an alert; only a password that was entered and does not match
// is reported.
bool bCheckWuxModulePassword(CWuxDevice&, const CXPString& strPassword)
{
    const CPasswordDialogAnswer cAnswer = cWindowServices().cRunPasswordDialog();
    if (!cAnswer.bAccepted)
        return false;
    if (CXPString(cAnswer.strPassword) != strPassword)
    {
        cWindowServices().vShowAlert("Error", "Load Failed - Password incorrect");
        return false;
    }
    return true;
}

// Passes the path with empty data; the variant for data does the opposite, moving its bytes into
// the request and leaving the path empty.
uint32_t ulRunWuxModuleAssignDialogForFile(CWuxDevice& cDevice, const std::wstring& strPath, const ModuleInfo& cInfo,
                                           bool bCanExport)
{
    return cWindowServices().ulRunModuleChannelAssign(
        cMakeModuleAssignRequest(cDevice.m_ulDeviceID, cInfo, {}, strPath, bCanExport));
}

uint32_t ulRunWuxModuleAssignDialogForData(CWuxDevice& cDevice, std::vector<uint8_t> vecData, const ModuleInfo& cInfo,
                                           bool bCanExport)
{
    return cWindowServices().ulRunModuleChannelAssign(
        cMakeModuleAssignRequest(cDevice.m_ulDeviceID, cInfo, std::move(vecData), L"", bCanExport));
}

bool bSaveWuxPresetFile(CWuxDevice& cDevice)
{
    return bSaveThroughPanel("Wuxpre", [&](const std::wstring& strPath) { return cDevice.vSavePresetFile(strPath); });
}

bool bOpenWuxPresetFile(CWuxDevice& cDevice, bool bShift)
{
    std::vector<std::string> vecTypes = {"Wuxpre"};
    // Locked presets are offered only where the device supports them, and the support is checked
    // again on the extension, since the path decides what is loaded.
    if (cDevice.bSupportsLockedSettings())
        vecTypes.emplace_back("Wuxlpre");
    vecTypes.emplace_back("ravpre");
    const std::wstring strPath = cWindowServices().strRunOpenPanel({vecTypes, ""});
    if (strPath.empty())
        return false;
    const std::wstring strExtension = strExtensionOf(strPath);
    // The locked case with Shift has to be tested before the one without it, whose condition would
    // be true for both. The loaders' results are not looked at: true means only that a file was
    // chosen.
    if (strExtension == L"Wuxpre")
        cDevice.vLoadPresetFile(strPath);
    else if (strExtension == L"Wuxlpre" && cDevice.bSupportsLockedSettings() && bShift)
        cDevice.bLoadLockedPresetWithPassword(strPath);
    else if (strExtension == L"Wuxlpre" && cDevice.bSupportsLockedSettings())
        cDevice.vLoadLockedPresetFile(strPath);
    else if (strExtension == L"ravpre")
        cDevice.vImportRavPresetFile(strPath);
    return true;
}

bool bSaveWuxLibraryFile(CWuxDevice& cDevice)
{
    return bSaveThroughPanel("Wuxlib", [&](const std::wstring& strPath) { return cDevice.vSaveLibraryFile(strPath); });
}

bool bOpenWuxLibraryFile(CWuxDevice& cDevice)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"Wuxlib", "ravlib"}, ""});
    if (strPath.empty())
        return false;
    const std::wstring strExtension = strExtensionOf(strPath);
    // Tested before the sheet is armed, so a file of another type leaves by this return with
    // nothing to disarm.
    if (strExtension != L"Wuxlib" && strExtension != L"ravlib")
        return true;
    // Armed before the presets go: the unit may take all of them before the sheet shows.
    cProgressSheetOf<CWuxDevice>().vArm(cDevice.m_ulDeviceID);
    const bool bSent =
        strExtension == L"Wuxlib" ? cDevice.vLoadLibraryFile(strPath) : cDevice.vImportRavLibraryFile(strPath);
    // Only presets sent to an online unit bring the replies that move the sheet. In the other
    // cases it is disarmed, or it would stay armed for a transfer that is not running.
    if (bSent && cDevice.m_bOnline)
        cProgressSheetOf<CWuxDevice>().ulRun();
    else
        cProgressSheetOf<CWuxDevice>().vDisarm();
    return true;
}

// A cancelled panel needs no test of its own: the empty path has an empty extension, which matches
// neither type.
void vOpenWuxOutputChannelFile(CWuxDevice& cDevice, uint32_t ulChannel)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"Wuxopc", "ravopc"}, ""});
    const std::wstring strExtension = strExtensionOf(strPath);
    if (strExtension == L"Wuxopc")
        cDevice.vLoadOutputChannelFile(ulChannel, strPath);
    else if (strExtension == L"ravopc")
        cDevice.vImportRavOutputChannelFile(ulChannel, strPath);
}

bool vSaveWuxOutputChannelFile(CWuxDevice& cDevice, uint32_t ulChannel)
{
    return bSaveThroughPanel("Wuxopc", [&](const std::wstring& strPath)
                             { return cDevice.vSaveOutputChannelFile(ulChannel, strPath); });
}

// The percent is capped before it becomes signed, so 4294967295 arrives as 2147483647 and not as
// -1, and still counts as above 99.
bool bSetWuxLibraryProgress(const CWuxDevice& cDevice, uint32_t ulPercent)
{
    // Another device's replies never move this device's sheet.
    return cProgressSheetOf<CWuxDevice>().bIsRunningFor(cDevice.m_ulDeviceID) &&
           cProgressSheetOf<CWuxDevice>().bSetPercent(static_cast<int32_t>(std::min<uint32_t>(ulPercent, INT32_MAX)));
}

bool bIsWuxLibraryProgressShown(const CWuxDevice& cDevice)
{
    return cProgressSheetOf<CWuxDevice>().bIsRunningFor(cDevice.m_ulDeviceID);
}

// The device ID goes along so that losing one unit does not end a sheet that belongs to another.
void vEndWuxLibraryProgress(const CWuxDevice& cDevice)
{
    cProgressSheetOf<CWuxDevice>().vAbandon(cDevice.m_ulDeviceID);
}
