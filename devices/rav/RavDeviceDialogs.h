#pragma once

#include <cstdint>

class CRavDevice;

// The file panels and the channel menu through which a user reaches a Rav device's files and clipboard. Main
// thread only, with no device mutex held: each waits for the user.

// A save panel for the file type, then the file written. True when a file was written.
bool vSaveRavLibraryFile(CRavDevice& cDevice);
bool vSaveRavPresetFile(CRavDevice& cDevice);
// An open panel, then the file read. True when a file was chosen.
bool vOpenRavLibraryFile(CRavDevice& cDevice);
// Offers locked presets too when the unit's firmware takes them (0: never reported). A locked preset opened with
// Shift held asks for its password and loads unlocked; without Shift it keeps its locks.
bool vOpenRavPresetFile(CRavDevice& cDevice);
// Output channels 4 to 11.
void vOpenRavOutputChannelFile(CRavDevice& cDevice, uint32_t ulChannel);
void vSaveRavOutputChannelFile(CRavDevice& cDevice, uint32_t ulChannel);
// The copy and paste menu of a channel: the entries the clipboard, the sample rate and the lock restrictions
// allow. The chosen entry is carried out at once.
void vShowRavChannelContextMenu(CRavDevice& cDevice, uint32_t ulChannel);
