#pragma once

#include <cstdint>
#include <string>

class CRavDevice;

// The file panels and the channel menu through which a user reaches a Rav device's files and clipboard. Main
// thread only, with no device mutex held: each waits for the user.

// The firmware window loading the image at strPath into the device: 1 after a completed load, 0 otherwise.
// While it is up it is the window the device's upload reports reach.
uint32_t vShowRavFirmwareDialog(CRavDevice& cDevice, const std::wstring& strPath);
// Any thread. Hands the upload's progress (hundredths of a percent, 10000 for the finished load) to the
// firmware window; false when none is up.
bool bSetFirmwareDialogProgress(uint32_t ulValue);

// Any thread. The sections of the device's library being sent: 0 to 99 moves the progress window's bar, above 99
// closes it. False when no progress window is up for the device: another device's sends never move it.
bool bSetProgressDialogPercent(const CRavDevice& cDevice, uint32_t ulPercent);
// Any thread. The device's unit has gone: its progress window, if one is up, closes.
void vAbandonProgressDialog(uint32_t ulDeviceID);

// A save panel for the file type, then the file written. True when a file was written; a file that could not be
// written is told to the user.
bool vSaveRavLibraryFile(CRavDevice& cDevice);
bool vSaveRavPresetFile(CRavDevice& cDevice);
// The locks and password chosen in the locked-preset window on copies of the current settings, then a save
// panel and the file written from the copies, as above.
bool vSaveRavLockedPresetFile(CRavDevice& cDevice);
// An open panel, then the file read. True when a file was chosen. When the presets go to an online unit a
// progress window stays up until the unit has confirmed every section, or has gone.
bool vOpenRavLibraryFile(CRavDevice& cDevice);
// Offers locked presets too when the unit's firmware takes them (0: never reported). A locked preset opened with
// Shift held (bShift: as the user pressed the button) asks for its password and loads unlocked; without Shift it
// keeps its locks.
bool vOpenRavPresetFile(CRavDevice& cDevice, bool bShift);
// Output channels 4 to 11.
void vOpenRavOutputChannelFile(CRavDevice& cDevice, uint32_t ulChannel);
bool vSaveRavOutputChannelFile(CRavDevice& cDevice, uint32_t ulChannel);
// The copy and paste menu of a channel: the entries the clipboard, the sample rate and the lock restrictions
// allow. The chosen entry is carried out at once.
void vShowRavChannelContextMenu(CRavDevice& cDevice, uint32_t ulChannel);
