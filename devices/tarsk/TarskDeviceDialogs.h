#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTarskDevice;
class ModuleInfo;

// The windows through which a user reaches a Tarsk device's files, links and clipboard. Main thread only, with no
// device mutex held: each waits for the user.

// A save panel for the file type, then the file written. True when a file was written; a file that could not be
// written is told to the user, as in every save here.
bool bSaveTarskLibraryFile(CTarskDevice& cDevice);
bool bSaveTarskPresetFile(CTarskDevice& cDevice);
// The firmware window loading strPath into the device: 1 after a completed load, 0 after Cancel or close.
uint32_t ulRunTarskFirmwareDialog(CTarskDevice& cDevice, const std::wstring& strPath);
// Hands the upload's progress to the family's firmware window, if one is up; any thread.
bool bSetTarskFirmwareProgress(uint32_t ulValue);
// An open panel, then the file read. True when a file was chosen. A library sent to an online unit shows its
// upload's progress until the unit has taken every section, goes offline or the user closes it.
bool bLoadTarskLibraryFile(CTarskDevice& cDevice);
// The library upload's sheet of this device, any thread: percent done, 100 ends it; false when it shows none.
bool bSetTarskLibraryProgress(const CTarskDevice& cDevice, uint32_t ulPercent);
// The device went offline: its sheet ends.
void vEndTarskLibraryProgress(const CTarskDevice& cDevice);
// Offers locked presets too. A locked preset opened with Shift held asks for its password and loads unlocked;
// without Shift it keeps its locks.
bool bLoadTarskPresetFile(CTarskDevice& cDevice);
// Output channel files of an output (0 to 15).
void vLoadTarskOutputChannelFile(CTarskDevice& cDevice, uint32_t ulOutput);
bool vSaveTarskOutputChannelFile(CTarskDevice& cDevice, uint32_t ulOutput);
// The output link groups; OK with changed groups applies them to the device. 1 after OK, 0 after Cancel.
uint32_t ulRunTarskLinkingDialog(CTarskDevice& cDevice);
// The output's copy and paste menu with the entries the lock restrictions and the clipboard allow; the chosen
// entry is carried out at once.
void vShowTarskChannelContextMenu(CTarskDevice& cDevice, uint32_t ulOutput);
// The module channel-assignment window on module data (length word, data version, description, channel records);
// its OK loads the module into the outputs chosen. 1 after a load, 0 otherwise.
uint32_t ulRunTarskModuleAssignDialog(CTarskDevice& cDevice, std::vector<uint8_t> vecData, const ModuleInfo& cInfo,
                                      bool bCanExport);
