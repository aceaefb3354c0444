#pragma once

#include <cstdint>
#include <string>

class CJuxDevice;

// The windows through which a user reaches a Jux device's firmware. Main thread only, with no device mutex held:
// each waits for the user.

// The firmware window loading strPath into the device: 1 after a completed load, 0 after Cancel or close.
uint32_t ulRunJuxFirmwareDialog(CJuxDevice& cDevice, const std::wstring& strPath);
// Hands the upload's progress to the family's firmware window, if one is up; any thread.
bool bSetJuxFirmwareProgress(uint32_t ulValue);
