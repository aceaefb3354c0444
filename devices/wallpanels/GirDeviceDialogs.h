#pragma once

#include <cstdint>
#include <string>

class CGirDevice;

// The windows and menus through which a user reaches a Gir panel's firmware, picture, pages and clipboard. Main
// thread only, with no device mutex held: each waits for the user. The progress setters are the exception: the
// device's message handler calls them from the communications thread.

// The firmware-load window for the image at the path: 1 after a completed load, 0 otherwise.
uint32_t lRunGirFirmwareDialog(CGirDevice& cDevice, const std::wstring& strPath);
// Hundredths of a percent, 10000 once the panel reboots; false when no firmware window is open.
bool bSetGirFirmwareProgress(CGirDevice& cDevice, uint32_t ulProgress);

// An open panel for a BMP picture; a picture of exactly 128 by 128 pixels replaces the panel's and its first
// block goes out, and while online a sheet shows the upload until the panel has taken the last block. True when
// the open panel was confirmed.
bool bChooseGirBitmap(CGirDevice& cDevice);
// Percent of the picture sent; above 99 ends the sheet. False when no sheet is open.
bool bSetGirBitmapProgress(CGirDevice& cDevice, uint32_t ulPercent);
// Whether the device's picture upload shows its sheet; any thread.
bool bIsGirProgressSheetOpen(const CGirDevice& cDevice);
// Any thread. The panel stopped answering: its upload's sheet ends as cut off.
void vAbandonGirProgressSheet(const CGirDevice& cDevice);

// "Copy Device", and "Paste Device" while the core's clipboard holds a copied panel; the choice is carried out.
void vShowGirDeviceContextMenu(CGirDevice& cDevice);
// The four page kinds; the chosen one is added.
void vShowGirAddPageMenu(CGirDevice& cDevice);
