#pragma once

#include "core/CXPString.h"

#include <cstdint>
#include <string>

// What the core and the devices ask of the window system besides core events (CCore::vPostUIMessage) and the
// dialogs (CCore's bridge operations). Main thread only.

// Message boxes show the text under the title "Warning". lButtons 0 shows one "OK" button; any other value
// shows "OK" and "Cancel". True when "OK" ended the box.
bool bShowMessageBox(const CXPString& strText, int32_t lButtons);
// The "OK" box shown later from the main-thread queue, from any thread: for callers that hold a device, which
// nothing that waits for the user may do. Nothing without a window system.
void vPostMessageBox(const CXPString& strText);

// The application-support folder, created when missing; empty when the system has none.
std::wstring strGetAppSupportFolder();
// The folder of the firmware images shipped with the application.
std::wstring strGetFirmwareFolder();
// The user's own folder of that name ("Firmware", "ModuleLibraries") in the application-support folder, for the
// images and libraries that do not ship with the application; created when missing. Empty when the system has no
// application-support folder.
std::wstring strGetUserResourceFolder(const std::wstring& strName);
bool bFileExists(const std::wstring& strPath);
