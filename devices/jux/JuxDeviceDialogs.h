#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CJuxDevice;
class ModuleInfo;

// The windows through which a user reaches a Jux device's firmware, files, clipboard and modules. Main thread only,
// with no device mutex held: each waits for the user.

// The firmware window loading strPath into the device: 1 after a completed load, 0 after Cancel or close.
uint32_t ulRunJuxFirmwareDialog(CJuxDevice& cDevice, const std::wstring& strPath);
// Hands the upload's progress to the family's firmware window, if one is up; any thread.
bool bSetJuxFirmwareProgress(uint32_t ulValue);
// The channel's copy and paste menu with the entries the lock restrictions and the clipboard allow; the chosen
// entry is carried out at once. An input the model lacks has an empty menu.
void vShowJuxChannelContextMenu(CJuxDevice& cDevice, uint32_t ulChannel);
// The module channel-assignment window on module data (length word, data version, description, channel records);
// its OK loads the module into the outputs chosen. 1 after a load, 0 otherwise.
uint32_t ulRunJuxModuleAssignDialog(CJuxDevice& cDevice, std::vector<uint8_t> vecData, const ModuleInfo& cInfo,
                                    bool bCanExport);
// An open panel for an output-channel file of this family or of the Mok family, loaded into the output channel
// (8-15); a save panel for this family's file of the channel.
void vOpenJuxOutputChannelFile(CJuxDevice& cDevice, uint32_t ulChannel);
bool vSaveJuxOutputChannelFileAs(CJuxDevice& cDevice, uint32_t ulChannel);
// A save panel for the file type, then the file written. True when a file was written; a file that could not be
// written is told to the user, as in every save here.
bool bSaveJuxLibraryFileAs(CJuxDevice& cDevice);
bool bSaveJuxPresetFileAs(CJuxDevice& cDevice);
// The locked-preset window on copies of the current settings, then a save panel; the device's own settings never
// change. True when a file was written.
bool bSaveJuxLockedPresetFileAs(CJuxDevice& cDevice);
// An open panel, then the file read. True when a file was chosen. A library sent to an online unit shows its
// upload's progress until the unit has taken every section, goes offline or the user closes it.
bool bOpenJuxLibraryFile(CJuxDevice& cDevice);
// The library upload's sheet of this device, any thread: percent done, 100 ends it; false when it shows none.
bool bSetJuxLibraryProgress(const CJuxDevice& cDevice, uint32_t ulPercent);
// The device went offline: its sheet ends.
void vEndJuxLibraryProgress(const CJuxDevice& cDevice);
// Offers locked presets too. A locked preset opened with Shift held (as the command took it) asks for its password
// and loads unlocked; without Shift it keeps its locks.
bool bOpenJuxPresetFile(CJuxDevice& cDevice, bool bShift);
