#pragma once

class CTarskDevice;

// The file panels through which a user reaches a Tarsk device's files. Main thread only, with no device mutex
// held: each waits for the user.

// A save panel for the file type, then the file written. True when a file was written.
bool bSaveTarskLibraryFile(CTarskDevice& cDevice);
bool bSaveTarskPresetFile(CTarskDevice& cDevice);
// An open panel, then the file read. True when a file was chosen.
bool bLoadTarskLibraryFile(CTarskDevice& cDevice);
// Offers locked presets too. A locked preset opened with Shift held asks for its password and loads unlocked;
// without Shift it keeps its locks.
bool bLoadTarskPresetFile(CTarskDevice& cDevice);
