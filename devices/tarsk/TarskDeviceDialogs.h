#pragma once

#include <cstdint>
#include <string>

class CTarskDevice;

// The file panels through which a user reaches a Tarsk device's files. Main thread only, with no device mutex
// held: each waits for the user.

// A save panel for the file type, then the file written. True when a file was written.
bool bSaveTarskLibraryFile(CTarskDevice& cDevice);
bool bSaveTarskPresetFile(CTarskDevice& cDevice);
// The firmware window loading strPath into the device: 1 after a completed load, 0 after Cancel or close.
uint32_t ulRunTarskFirmwareDialog(CTarskDevice& cDevice, const std::wstring& strPath);
// Hands the upload's progress to the family's firmware window, if one is up; any thread.
bool bSetTarskFirmwareProgress(uint32_t ulValue);
// An open panel, then the file read. True when a file was chosen.
bool bLoadTarskLibraryFile(CTarskDevice& cDevice);
// Offers locked presets too. A locked preset opened with Shift held asks for its password and loads unlocked;
// without Shift it keeps its locks.
bool bLoadTarskPresetFile(CTarskDevice& cDevice);
