#pragma once

#include <cstdint>
#include <vector>

class CMokDevice;
class ModuleInfo;

// The windows through which a user reaches a Mok device's files and clipboard. Main thread only, with no device
// mutex held: each waits for the user.

// A save panel for the file type, then the file written. True when a file was written; a file that could not be
// written is told to the user, as in every save here.
bool bSaveMokLibraryFile(CMokDevice& cDevice);
bool bSaveMokPresetFile(CMokDevice& cDevice);
// The locked-preset window on a copy of the current settings, then a save panel. True when a file was written.
bool bSaveMokLockedPresetFile(CMokDevice& cDevice);
// An open panel, then the file read. True when a file was chosen. A library sent to an online unit shows its
// upload's progress until the unit has taken every section, goes offline or the user closes it.
bool bLoadMokLibraryFile(CMokDevice& cDevice);
// Offers locked presets only to a unit that takes them. A locked preset opened with Shift held asks for its
// password and loads unlocked; without Shift it keeps its locks.
bool bLoadMokPresetFile(CMokDevice& cDevice);
// Output channel files of an output channel (4 to 11).
void vLoadMokOutputChannelFile(CMokDevice& cDevice, uint32_t ulChannel);
bool vSaveMokOutputChannelFile(CMokDevice& cDevice, uint32_t ulChannel);
// The module channel-assignment window on module data (length word, data version, description, channel records);
// its OK loads the module into the outputs chosen. 1 after a load, 0 otherwise.
uint32_t ulRunMokModuleAssignDialog(CMokDevice& cDevice, std::vector<uint8_t> vecData, const ModuleInfo& cInfo,
                                    bool bCanExport);
