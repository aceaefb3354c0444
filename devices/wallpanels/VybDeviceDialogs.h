#pragma once

#include <cstdint>
#include <string>

class CVybDevice;

// What a Vyb panel asks of the user: the firmware window, the three file choosers with their upload progress
// window, and the two pop-up menus. Main thread, without the device mutex, unless said otherwise.

// Runs the firmware window loading the file into the device; its result.
uint32_t lRunVybFirmwareDialog(CVybDevice& cDevice, const std::wstring& strPath);
// Any thread. Hands the firmware progress (hundredths of a percent) to the firmware window; false without one.
bool bSetVybFirmwareProgress(uint32_t ulValue);

// A "png" screensaver (at most 320 x 320) or logo (at most 180 x 60) of 8-bit samples, not grey and alpha, not
// interlaced, sent to the panel; a file that is none is refused with the reason. False when the user cancelled.
bool bChooseVybScreensaverImage(CVybDevice& cDevice);
bool bChooseVybLogoImage(CVybDevice& cDevice);
// A "bin" display flash data file, checked, then sent to the panel.
bool bChooseVybEveFlashFile(CVybDevice& cDevice);
// Any thread. Moves the upload window's bar; above 99 closes it. False when no upload window runs.
bool bSetVybBitmapProgress(CVybDevice& cDevice, uint32_t ulPercent);
bool bSetVybEveFlashProgress(CVybDevice& cDevice, uint32_t ulPercent);
// Any thread. The panel stopped answering: its upload window ends as cut off.
void vAbandonVybUploadWindow(const CVybDevice& cDevice);

// "Copy Device" and, while a copied Vyb panel waits in the clipboard, "Paste Device"; the chosen one goes to
// the device's paste command with the argument.
void vShowVybDeviceContextMenu(CVybDevice& cDevice, uint32_t ulArgument);
// The pane kinds the panel's edition takes; the chosen one is added.
void vShowVybAddPaneMenu(CVybDevice& cDevice);
