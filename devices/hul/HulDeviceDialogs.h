#pragma once

#include <cstdint>
#include <string>

class CHulDevice;

// The windows through which a user reaches a Hul device's files, firmware, links and clipboard. Main thread only,
// with no device mutex held: each waits for the user. The progress setters are the exception: the device's
// message handler calls them from the communications thread.

// The firmware-load window for the image at the path: 1 after a completed load, 0 otherwise.
uint32_t lRunHulFirmwareDialog(CHulDevice& cDevice, const std::wstring& strPath);
// Hundredths of a percent, 10000 once the unit reboots; false when no firmware window is open.
bool bSetHulFirmwareProgress(CHulDevice& cDevice, uint32_t ulProgress);

// A save panel for the file type, then the file written. True when a file was written; a file that could not be
// written is told to the user, as in every save below.
bool bSaveHulLibraryFile(CHulDevice& cDevice);
bool bSaveHulPresetFile(CHulDevice& cDevice);
// The locked-preset window on copies of the current settings, then a save panel; true when a file was written.
// Settings that already carry locks are refused first.
bool bSaveHulLockedPresetFile(CHulDevice& cDevice);
// An open panel, then the file read; true when the panel was confirmed. A library sent to an online unit shows
// its upload's progress until the unit has taken every section, goes offline or the user closes it.
bool bOpenHulLibraryFile(CHulDevice& cDevice);
// Offers plain and locked presets. A locked preset opened with Shift held (bShift: as the user pressed the
// button) asks for its password and loads unlocked; without Shift it keeps its locks.
bool bOpenHulPresetFile(CHulDevice& cDevice, bool bShift);

// The library upload's sheet of this device; any thread.
bool bIsHulProgressSheetOpen(const CHulDevice& cDevice);
// Percent done; 100 ends the sheet. False when the device shows no sheet.
bool bSetHulLibraryProgress(CHulDevice& cDevice, uint32_t ulPercent);
// The device went offline: its sheet ends.
void vEndHulLibraryProgress(const CHulDevice& cDevice);

// The link groups of the inputs and of the outputs; OK with changed groups applies them to the device.
uint32_t lRunHulLinkingDialog(CHulDevice& cDevice);

// Output channel files of an output channel of the model.
void vOpenHulOutputChannelFile(CHulDevice& cDevice, uint32_t ulChannel);
bool vSaveHulOutputChannelFile(CHulDevice& cDevice, uint32_t ulChannel);
// The copy and paste menu of a channel, with the paste entries the clipboard holds; the chosen entry is carried
// out at once.
void vShowHulChannelContextMenu(CHulDevice& cDevice, uint32_t ulChannel);
