#pragma once

#include <cstdint>
#include <string>

class CMokDevice;
class CProgressDialogSlot;

// The progress windows of a Mok device: the firmware window and the sheet of a library sent to the unit.

// The firmware window loading strPath into the device: 1 after a completed load, 0 after Cancel or close. Main
// thread only, with no device mutex held.
uint32_t ulRunMokFirmwareDialog(CMokDevice& cDevice, const std::wstring& strPath);
// Hands the upload's progress to the family's firmware window, if one is up; any thread.
bool bSetMokFirmwareProgress(uint32_t ulValue);
// The sheet of a library upload: armed and run by whoever sends the library, moved by the unit's replies.
CProgressDialogSlot& cMokLibrarySheet();
// The library upload's sheet of this device, any thread: percent done, above 99 ends it; false when it shows none.
bool bSetMokLibraryProgress(const CMokDevice& cDevice, uint32_t ulPercent);
// The device went offline: its sheet ends.
void vEndMokLibraryProgress(const CMokDevice& cDevice);
