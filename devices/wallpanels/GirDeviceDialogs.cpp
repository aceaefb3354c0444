/*
 * Links the user's choices in file panels, menus and progress windows to a Gir panel. The firmware
 * window and the progress sheet are looked up by device type, so the code that runs a window and
 * the later progress calls reach the same one without passing it around. A picture upload arms the
 * sheet, starts the transfer under the device mutex, and then runs the sheet while progress calls
 * move it.
 */
#include "devices/wallpanels/GirDeviceDialogs.h"

#include "core/CCore.h"
#include "devices/FamilyWindows.h"
#include "devices/wallpanels/CGirDevice.h"
#include "platform/CPlatformServices.h"

#include <optional>

namespace
{
constexpr uint32_t PICTURE_SIZE = 128;

// Closing the menu without a choice yields no tag, and the callback is then not run. The callback
// is a plain function pointer, so a lambda passed here can't capture and gets the device as an
// argument.
void vRunMenu(CGirDevice& cDevice, CPopupMenuRequest cMenu, void (*fnChosen)(CGirDevice&, uint32_t))
{
    if (const std::optional<int32_t> lTag = cWindowServices().lRunPopupMenu(cMenu))
        fnChosen(cDevice, static_cast<uint32_t>(*lTag));
}
} // namespace

uint32_t lRunGirFirmwareDialog(CGirDevice& cDevice, const std::wstring& strPath)
{
    return cFirmwareWindowOf<CGirDevice>().ulRunDialog(cDevice, strPath);
}

bool bSetGirFirmwareProgress(CGirDevice&, uint32_t ulProgress)
{
    return cFirmwareWindowOf<CGirDevice>().bUpdateProgressBar(ulProgress);
}

bool bChooseGirBitmap(CGirDevice& cDevice)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"bmp"}, {}});
    if (strPath.empty())
        return false;
    CXPImage cPicture(strPath);
    if (cPicture.ulGetWidth() != PICTURE_SIZE || cPicture.ulGetHeight() != PICTURE_SIZE)
    {
        cWindowServices().vShowAlert("Warning", "Bitmap file must be a 128x128px BMP file");
        // True although nothing was sent: the result tells that a file was chosen, not that it was
        // accepted.
        return true;
    }
    // Armed before the first block goes: the panel may take every block before the sheet shows.
    cProgressSheetOf<CGirDevice>().vArm(cDevice.m_ulDeviceID);
    bool bOnline = false;
    {
        // Picture, block counter and first block change under one lock, so no other holder of the
        // mutex sees a new picture with an old counter. The scope ends before the sheet runs,
        // since that waits for the user.
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.m_cPageBitmap = cPicture;
        cDevice.m_ulBitmapBlock = 0;
        cDevice.vSendBitmapBlock(0);
        bOnline = cDevice.m_bOnline;
    }
    // Offline, the picture stays set in the device, but no sheet is shown and the arming is taken
    // back.
    if (bOnline)
        cProgressSheetOf<CGirDevice>().ulRun();
    else
        cProgressSheetOf<CGirDevice>().vDisarm();
    return true;
}

bool bSetGirBitmapProgress(CGirDevice&, uint32_t ulPercent)
{
    return cProgressSheetOf<CGirDevice>().bSetPercent(static_cast<int32_t>(ulPercent));
}

bool bIsGirProgressSheetOpen(const CGirDevice& cDevice)
{
    return cProgressSheetOf<CGirDevice>().bIsRunningFor(cDevice.m_ulDeviceID);
}

void vAbandonGirProgressSheet(const CGirDevice& cDevice)
{
    cProgressSheetOf<CGirDevice>().vAbandon(cDevice.m_ulDeviceID);
}

void vShowGirDeviceContextMenu(CGirDevice& cDevice)
{
    CPopupMenuRequest cMenu{"Contextual Menu", {{"Copy Device", 1}}};
    if (cDevice.m_pcCore->m_cGirClipboard.m_lKind == CLIPBOARD_DEVICE)
        cMenu.cItems.push_back({"Paste Device", 2});
    // Copy and paste both go to vPasteSettings, told apart by the tag: 1 copies, 2 pastes.
    vRunMenu(cDevice, cMenu, [](CGirDevice& cChosen, uint32_t ulTag) { cChosen.vPasteSettings(ulTag, 0); });
}

void vShowGirAddPageMenu(CGirDevice& cDevice)
{
    // The tags are the numbers handed to vAddPage, not the page kinds 1 to 4: source select is 35
    // here.
    vRunMenu(cDevice,
             {"Contextual Menu",
              {{"Add Preset Recall Pane", 3},
               {"Add Gain Change Pane", 4},
               {"Add Routing Change Pane", 5},
               {"Add Source Select Pane", 35}}},
             [](CGirDevice& cChosen, uint32_t ulTag) { cChosen.vAddPage(ulTag); });
}
