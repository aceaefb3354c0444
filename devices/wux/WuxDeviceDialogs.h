#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWuxDevice;
class CXPString;
class ModuleInfo;

// The firmware window through which a user loads new firmware into a Wux unit. Main thread only, with no device
// mutex held: it waits for the user. The progress setter is the exception: the device's message handler calls it
// from the communications thread.

// The firmware-load window for the image at the path: 1 after a completed load, 0 after Cancel or close.
uint32_t vRunWuxFirmwareDialog(CWuxDevice& cDevice, const std::wstring& strPath);
// Hundredths of a percent, 10000 once the unit reboots; false when no firmware window is open.
bool lSetFirmwareProgress(uint32_t ulProgress);

// The module file windows: a save panel that exports the selected module, true when a file was written (one
// that could not be is told to the user); an open panel answering the chosen path (empty after Cancel). Both
// offer module files only.
bool vExportWuxModuleFile(CWuxDevice& cDevice);
std::wstring strChooseWuxModuleFile(CWuxDevice& cDevice);
// The password window; true only when the password entered is the module's. A wrong one is told.
bool bCheckWuxModulePassword(CWuxDevice& cDevice, const CXPString& strPassword);
// The module channel-assignment window on a module file or on module data; its OK loads the module.
uint32_t ulRunWuxModuleAssignDialogForFile(CWuxDevice& cDevice, const std::wstring& strPath, const ModuleInfo& cInfo,
                                           bool bCanExport);
uint32_t ulRunWuxModuleAssignDialogForData(CWuxDevice& cDevice, std::vector<uint8_t> vecData, const ModuleInfo& cInfo,
                                           bool bCanExport);

// The settings file panels; each opened file goes by its extension, compared exactly, and any other does
// nothing. An open answers true after OK; a save true when a file was written, and a file that could not be
// written is told to the user.
// A save panel that writes the current settings; an open panel for presets, Rav presets and, where the firmware
// takes them, locked presets (with Shift held at the command, their password is asked and their locks go).
bool bSaveWuxPresetFile(CWuxDevice& cDevice);
bool bOpenWuxPresetFile(CWuxDevice& cDevice, bool bShift);
// Libraries and Rav libraries. A library sent to an online unit shows its progress until the unit has taken it.
bool bSaveWuxLibraryFile(CWuxDevice& cDevice);
bool bOpenWuxLibraryFile(CWuxDevice& cDevice);
// One output's processing (channel 8-15), or a Rav output's.
void vOpenWuxOutputChannelFile(CWuxDevice& cDevice, uint32_t ulChannel);
bool vSaveWuxOutputChannelFile(CWuxDevice& cDevice, uint32_t ulChannel);

// The library progress: any thread. A percent above 99 ends it; false when this device's is not shown.
bool bSetWuxLibraryProgress(const CWuxDevice& cDevice, uint32_t ulPercent);
bool bIsWuxLibraryProgressShown(const CWuxDevice& cDevice);
// The unit went away: the progress ends.
void vEndWuxLibraryProgress(const CWuxDevice& cDevice);
