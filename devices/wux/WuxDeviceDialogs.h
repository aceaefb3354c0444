#pragma once

#include <cstdint>
#include <string>

class CWuxDevice;

// The firmware window through which a user loads new firmware into a Wux unit. Main thread only, with no device
// mutex held: it waits for the user. The progress setter is the exception: the device's message handler calls it
// from the communications thread.

// The firmware-load window for the image at the path: 1 after a completed load, 0 after Cancel or close.
uint32_t vRunWuxFirmwareDialog(CWuxDevice& cDevice, const std::wstring& strPath);
// Hundredths of a percent, 10000 once the unit reboots; false when no firmware window is open.
bool lSetFirmwareProgress(uint32_t ulProgress);
