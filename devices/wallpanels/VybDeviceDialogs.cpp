/*
 * Lets the user send firmware, pictures and EVE flash files to a Vyb panel and pick from its
 * menus. Each chosen upload file is opened and checked first, and the same open stream is then
 * moved into the device's upload. While the panel is online, a progress window is armed before the
 * upload starts and runs afterwards; progress calls reach it by device type and are accepted only
 * for the device it runs for.
 */
#include "devices/wallpanels/VybDeviceDialogs.h"

#include "core/CCore.h"
#include "core/UserInterfaceBridge.h"
#include "devices/FamilyWindows.h"
#include "devices/wallpanels/CVybDevice.h"
#include "panels/wallpanels/CVybControlPanel.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

namespace
{
// What sets one kind of picture apart: its largest size, limits included, the message that carries
// it, and the alert shown on refusal.
struct CImageRule
{
    uint32_t ulMaxWidth;
    uint32_t ulMaxHeight;
    uint32_t ulMessageID;
    const char* pchRefusal;
};

// The closing IEND chunk of a PNG file: a zero length, the type and its checksum. Finding it as
// the last 12 bytes shows that the file was not cut short.
constexpr std::array<uint8_t, 12> PNG_END_CHUNK = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

// Opens the chosen file; its size, or none when it cannot be read.
std::optional<uint32_t> oOpen(const std::wstring& strPath, std::ifstream& cFile)
{
    std::error_code cError;
    const auto ulSize = std::filesystem::file_size(std::filesystem::path(strPath), cError);
    cFile.open(std::filesystem::path(strPath), std::ios::binary);
    // The size must fit 32 bits before the cast below: a file of 4294967296 bytes would otherwise
    // count as 0. The error code form of file_size reports a missing file here instead of
    // throwing.
    if (cError || !cFile.is_open() || ulSize > UINT32_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(ulSize);
}

bool bIsPanelPNG(std::ifstream& cFile, uint32_t ulSize, const CXPImage& cImage, const CImageRule& cRule)
{
    std::array<uint8_t, 30> achHead{};
    std::array<uint8_t, 12> achTail{};
    // At least 42 bytes are needed, so that the head and tail don't overlap and the seek to the
    // tail can't go below zero.
    if (ulSize < achHead.size() + achTail.size())
        return false;
    cFile.read(reinterpret_cast<char*>(achHead.data()), achHead.size());
    cFile.seekg(static_cast<std::streamoff>(ulSize - achTail.size()));
    cFile.read(reinterpret_cast<char*>(achTail.data()), achTail.size());
    // The upload later reads from this same stream, so any failure flag is cleared and the
    // position goes back to the first byte. A failed tail read is still caught, because the zeroed
    // array then doesn't match the end chunk.
    cFile.clear();
    cFile.seekg(0);
    // The offsets follow the PNG header: 8 signature bytes, 8 of chunk length and type, then width
    // and height, which puts the bit depth at 24, the colour type at 25 and interlacing at 28.
    // Eight bits per sample gives 8 bits per pixel with a palette, 24 for RGB and 32 with alpha.
    // Colour type 4 is grey with alpha.
    return achTail == PNG_END_CHUNK && cImage.ulGetWidth() <= cRule.ulMaxWidth &&
           cImage.ulGetHeight() <= cRule.ulMaxHeight && achHead[24] == 8 && achHead[25] != 4 && achHead[28] == 0;
}

// Runs the upload window while the panel takes the file, once the first block has gone.
void vRunUploadWindow(CVybDevice& cDevice, const std::function<void()>& fnStart)
{
    CProgressDialogSlot& cProgress = cProgressSheetOf<CVybDevice>();
    if (!cDevice.m_bOnline)
    {
        // Offline the upload is still started, but no window is shown to wait on it.
        fnStart();
        return;
    }
    // Arming comes first, since progress may arrive between the start and the moment the window
    // runs.
    cProgress.vArm(cDevice.m_ulDeviceID);
    fnStart();
    cProgress.ulRun();
}

bool bChooseImage(CVybDevice& cDevice, const CImageRule& cRule)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"png"}, {}});
    if (strPath.empty())
        return false;
    // The decoded image serves only to check the dimensions; the file's own bytes are what is
    // uploaded.
    const CXPImage cImage(strPath);
    std::ifstream cFile;
    const std::optional<uint32_t> oSize = oOpen(strPath, cFile);
    if (!oSize || !bIsPanelPNG(cFile, *oSize, cImage, cRule))
    {
        cWindowServices().vShowAlert("Warning", cRule.pchRefusal);
        return true;
    }
    // The stream is captured by reference because std::function needs a copyable callable and a
    // stream can't be copied. That holds up because the start function is called before
    // vRunUploadWindow returns, while the locals still exist.
    vRunUploadWindow(cDevice, [&]
                     { cDevice.vStartUpload(cDevice.m_cImageUpload, std::move(cFile), *oSize, cRule.ulMessageID); });
    return true;
}

bool bSetUploadProgress(uint32_t ulPercent)
{
    // Limited before the cast, so a huge unsigned value becomes 100 rather than a negative
    // percentage.
    return cProgressSheetOf<CVybDevice>().bSetPercent(static_cast<int32_t>(std::min<uint32_t>(ulPercent, 100)));
}
} // namespace

uint32_t lRunVybFirmwareDialog(CVybDevice& cDevice, const std::wstring& strPath)
{
    return cFirmwareWindowOf<CVybDevice>().ulRunDialog(cDevice, strPath);
}

bool bSetVybFirmwareProgress(uint32_t ulValue)
{
    return cFirmwareWindowOf<CVybDevice>().bUpdateProgressBar(ulValue);
}

bool bChooseVybScreensaverImage(CVybDevice& cDevice)
{
    return bChooseImage(cDevice, {320, 320, CONTROL_PANEL_SET_BITMAP,
                                  "Bitmap file must be a PNG file no bigger than 320x320 pixels, 8/24/32 bit colour "
                                  "depth, no interlacing, no grayscale or alpha colour type"});
}

bool bChooseVybLogoImage(CVybDevice& cDevice)
{
    return bChooseImage(cDevice, {180, 60, CONTROL_PANEL_SET_LOGO_BITMAP,
                                  "Bitmap file must be a PNG file no bigger than 180x60 pixels, 8/24/32 bit colour "
                                  "depth, no interlacing, no grayscale or alpha colour type"});
}

bool bChooseVybEveFlashFile(CVybDevice& cDevice)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"bin"}, {}});
    if (strPath.empty())
        return false;
    std::ifstream cFile;
    const std::optional<uint32_t> oSize = oOpen(strPath, cFile);
    // The size is tested first, so the content check runs only on a file that could be opened.
    if (!oSize || !CVybDevice::bCheckEveFlashFile(cFile))
    {
        cWindowServices().vShowAlert("Warning", "EVE Flash file invalid. Aborting");
        return true;
    }
    vRunUploadWindow(cDevice,
                     [&] { cDevice.vStartUpload(cDevice.m_cFlashUpload, std::move(cFile), *oSize, SET_EVE_FLASH); });
    return true;
}

bool bSetVybBitmapProgress(CVybDevice& cDevice, uint32_t ulPercent)
{
    // The window is shared by the Vyb panels, so progress from a panel other than the one it runs
    // for is turned away with false.
    return cProgressSheetOf<CVybDevice>().bIsRunningFor(cDevice.m_ulDeviceID) && bSetUploadProgress(ulPercent);
}

bool bSetVybEveFlashProgress(CVybDevice& cDevice, uint32_t ulPercent)
{
    return cProgressSheetOf<CVybDevice>().bIsRunningFor(cDevice.m_ulDeviceID) && bSetUploadProgress(ulPercent);
}

void vAbandonVybUploadWindow(const CVybDevice& cDevice)
{
    cProgressSheetOf<CVybDevice>().vAbandon(cDevice.m_ulDeviceID);
}

void vShowVybDeviceContextMenu(CVybDevice& cDevice, uint32_t ulArgument)
{
    CPopupMenuRequest cMenu{"Contextual Menu", {{"Copy Device", CVybDevice::COPY_DEVICE}}, {}};
    if (cDevice.m_pcCore->m_cVybClipboard.m_lKind == CLIPBOARD_DEVICE)
        cMenu.cItems.push_back({"Paste Device", CVybDevice::PASTE_DEVICE});
    // Copy and paste share one call and differ by tag; a menu closed without a choice does
    // nothing.
    if (const std::optional<int32_t> lTag = cWindowServices().lRunPopupMenu(cMenu))
        cDevice.vPasteSettings(static_cast<uint32_t>(*lTag), ulArgument);
}

void vShowVybAddPaneMenu(CVybDevice& cDevice)
{
    // Under the editor's pane "+".
    const CXPPoint cCorner = cDevice.pcGetEditor()->cGetAddPaneButtonCorner();
    // The menu is anchored in the editor's view by a rectangle of no size at the button's corner.
    CPopupMenuRequest cMenu{"Contextual Menu",
                            {{"Add Preset Recall Pane", 3},
                             {"Add Gain Change Pane", 4},
                             {"Add Routing Change Pane", 5},
                             {"Add Source Select Pane", 35},
                             {"Add IP Command Pane", 63}},
                            {cDevice.pcGetEditor()->pcGetView(),
                             CDrawRect{static_cast<double>(cCorner.x), static_cast<double>(cCorner.y), 0.0, 0.0}}};
    // Only this device type is offered the Vek panes, set off from the others by an untitled
    // entry.
    if (cDevice.m_ulDeviceType == 406)
        cMenu.cItems.insert(cMenu.cItems.end(),
                            {{"", 0}, {"Add Vek Gain Change Pane", 103}, {"Add Vek Source Select Pane", 104}});
    if (const std::optional<int32_t> lTag = cWindowServices().lRunPopupMenu(cMenu))
        cDevice.vAddPage(static_cast<uint32_t>(*lTag));
}
