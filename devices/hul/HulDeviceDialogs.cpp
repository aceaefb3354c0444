/*
 * Connects a Hul device's file, firmware, linking and clipboard actions to the windows that ask
 * the user for a path, a password or a choice. Most functions get an answer from a panel and then
 * call the device's own load or save method, which does the actual work. Settings needed by a
 * window are copied under the device mutex, and the lock is released before the window opens. The
 * firmware window and progress sheet are reached through accessors keyed by the device class, so
 * the progress functions find the same window that the opening functions started.
 */
#include "devices/hul/HulDeviceDialogs.h"

#include "core/CClipboardRecords.h"
#include "core/CCore.h"
#include "core/UserInterfaceBridge.h"
#include "devices/FamilyWindows.h"
#include "devices/hul/CHulDevice.h"
#include "platform/CPlatformServices.h"

#include <memory>

namespace
{
// Case-sensitive, and needs at least one character before the dot: "a.wempre" matches wempre,
// while ".wempre" and an empty path do not. The dot is part of the comparison, so "a.wemlpre" is
// not taken for a wempre file.
bool bHasExtension(const std::wstring& strPath, const std::wstring& strType)
{
    const std::wstring strEnd = L"." + strType;
    return strPath.size() > strEnd.size() &&
           strPath.compare(strPath.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
}
} // namespace

uint32_t lRunHulFirmwareDialog(CHulDevice& cDevice, const std::wstring& strPath)
{
    return cFirmwareWindowOf<CHulDevice>().ulRunDialog(cDevice, strPath);
}

// The device is not consulted: the window is found by device class alone, so progress goes to
// whichever Hul firmware window is open.
bool bSetHulFirmwareProgress(CHulDevice&, uint32_t ulProgress)
{
    return cFirmwareWindowOf<CHulDevice>().bUpdateProgressBar(ulProgress);
}

bool bSaveHulLibraryFile(CHulDevice& cDevice)
{
    return bSaveThroughPanel("Hullib", [&](const std::wstring& strPath) { return cDevice.vSaveLibraryFile(strPath); });
}

bool bOpenHulLibraryFile(CHulDevice& cDevice)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"Hullib"}, {}});
    if (strPath.empty())
        return false;
    // The work yields true only if the file loaded and the unit is online afterwards. That result
    // goes to the sheet alone; the function returns true for a confirmed panel even when loading
    // fails.
    cProgressSheetOf<CHulDevice>().vRunWork(cDevice.m_ulDeviceID,
                                            [&] { return cDevice.bLoadLibraryFile(strPath) && cDevice.m_bOnline; });
    return true;
}

bool bIsHulProgressSheetOpen(const CHulDevice& cDevice)
{
    // Sheets are matched by device ID, so another unit's upload does not count as this one's.
    return cProgressSheetOf<CHulDevice>().bIsRunningFor(cDevice.m_ulDeviceID);
}

bool bSetHulLibraryProgress(CHulDevice& cDevice, uint32_t ulPercent)
{
    return cProgressSheetOf<CHulDevice>().bSetPercentFor(cDevice.m_ulDeviceID, ulPercent);
}

void vEndHulLibraryProgress(const CHulDevice& cDevice)
{
    cProgressSheetOf<CHulDevice>().vAbandon(cDevice.m_ulDeviceID);
}

bool bSaveHulPresetFile(CHulDevice& cDevice)
{
    return bSaveThroughPanel("wempre", [&](const std::wstring& strPath) { return cDevice.vSavePresetFile(strPath); });
}

bool bSaveHulLockedPresetFile(CHulDevice& cDevice)
{
    // The window edits copies: the device's own settings never take the locks.
    auto pcImage = std::make_unique<HulProcObjs>();
    HulDeviceMemoryInfo cInfo;
    {
        // Both copies are taken under one lock so that the settings and their memory information
        // belong together. The scope ends before any window opens, as the mutex must not be held
        // while waiting for the user.
        CDeviceLock cLock(cDevice.m_cMutex);
        *pcImage = cDevice.m_cProcObjs;
        cInfo = cDevice.m_cMemoryInfo;
    }
    // Checked on the copy, before the editor opens, so a refusal costs the user no input.
    if (pcImage->bHasLockedParameters())
    {
        bShowMessageBox("Cannot re-lock a preset with locked parameters", 0);
        return false;
    }
    CLockedPresetEditor cEditor(cDevice, *pcImage, cInfo);
    const CLockedPresetAnswer cAnswer = cWindowServices().cRunLockedPresetDialog(cEditor);
    if (!cAnswer.bSaved)
        return false;
    // Writes the edited copies with the password from the dialog. Cancelling either window leaves
    // no file and the device unchanged.
    return bSaveThroughPanel("wemlpre", [&](const std::wstring& strPath)
                             { return cDevice.vSaveLockedPresetFile(strPath, *pcImage, cInfo, cAnswer.strPassword); });
}

bool bOpenHulPresetFile(CHulDevice& cDevice, bool bShift)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"wempre", "wemlpre"}, {}});
    if (strPath.empty())
        return false;
    // Shift matters only for a locked preset. A path with neither extension loads nothing, yet the
    // function still returns true because the panel was confirmed.
    if (bHasExtension(strPath, L"wempre"))
        cDevice.vLoadPresetFile(strPath);
    else if (bHasExtension(strPath, L"wemlpre") && bShift)
        lLoadHulLockedPresetWithPassword(cDevice, strPath);
    else if (bHasExtension(strPath, L"wemlpre"))
        cDevice.vLoadLockedPresetFile(strPath);
    return true;
}

uint32_t lRunHulLinkingDialog(CHulDevice& cDevice)
{
    constexpr uint32_t SIDE = HulDeviceMemoryInfo::NUM_INPUTS;
    CLinkMatrixRequest cRequest;
    cRequest.strWindowTitle = "Linking";
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        // Points into the live record, so it may be read only inside this lock. The first SIDE
        // bytes are the input masks, the next SIDE the output masks.
        const uint8_t* pucMasks = cDevice.m_cMemoryInfo.ucLinkMasks;
        cRequest.cMatrices.push_back(
            {"Inputs", {"A", "B", "C", "D"}, {pucMasks, pucMasks + SIDE}, cDevice.ulGetNumInputs()});
        cRequest.cMatrices.push_back({"Outputs", {"1", "2", "3", "4"}, {pucMasks + SIDE, pucMasks + 2 * SIDE}, SIDE});
    }
    CCore* pcCore = cDevice.m_pcCore;
    // Keeps the core and the device ID rather than the device reference, and looks the device up
    // again when the links are applied; if it is gone by then, nothing happens.
    cRequest.fnApply = [pcCore, ulDeviceID = cDevice.m_ulDeviceID](const std::vector<std::vector<uint32_t>>& cMasks)
    {
        auto* pcDevice = dynamic_cast<CHulDevice*>(pcCore->pcFindDevice(ulDeviceID));
        if (pcDevice == nullptr || cMasks.size() != 2)
            return;
        // Starts at zero, so slots the window returns no mask for are cleared. Side 1, slot 2
        // lands at SIDE + 2, the same layout the masks were read from.
        std::array<uint8_t, HulDeviceMemoryInfo::NUM_CHANNELS> aucMasks{};
        for (uint32_t ulSide = 0; ulSide < 2; ++ulSide)
            for (uint32_t ulSlot = 0; ulSlot < SIDE && ulSlot < cMasks[ulSide].size(); ++ulSlot)
                aucMasks[ulSide * SIDE + ulSlot] = static_cast<uint8_t>(cMasks[ulSide][ulSlot]);
        pcDevice->vSetLinking(aucMasks);
    };
    return cWindowServices().ulRunLinkMatrix(cRequest);
}

void vOpenHulOutputChannelFile(CHulDevice& cDevice, uint32_t ulChannel)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"qebopc"}, {}});
    // Also covers a cancelled panel, since an empty path has no extension.
    if (bHasExtension(strPath, L"qebopc"))
        cDevice.vLoadOutputChannelFile(ulChannel, strPath);
}

bool vSaveHulOutputChannelFile(CHulDevice& cDevice, uint32_t ulChannel)
{
    return bSaveThroughPanel("qebopc", [&](const std::wstring& strPath)
                             { return cDevice.vSaveOutputChannelFile(ulChannel, strPath); });
}

void vShowHulChannelContextMenu(CHulDevice& cDevice, uint32_t ulChannel)
{
    // The clipboard belongs to the core, not to the device, so what was copied from one Hul unit
    // can be pasted into another. Its kind decides which paste entries apply; the EQ-only entries
    // need the same kind as the full paste.
    const int32_t lKind = cDevice.m_pcCore->m_cHulClipboard.m_lKind;
    CChannelMenu cMenu;
    if (cDevice.bIsInput(ulChannel))
    {
        cMenu.vAdd(true, "Copy Input Channel", CHulDevice::HUL_MENU_COPY_INPUT_CHANNEL);
        cMenu.vAdd(lKind == HUL_CLIPBOARD_INPUT_CHANNEL, "Paste Input Channel",
                   CHulDevice::HUL_MENU_PASTE_INPUT_CHANNEL);
        cMenu.vAdd(lKind == HUL_CLIPBOARD_INPUT_CHANNEL, "Paste Input Channel EQ Only",
                   CHulDevice::HUL_MENU_PASTE_INPUT_CHANNEL_EQ);
    }
    else
    {
        cMenu.vAdd(true, "Load Output Channel Settings", CHulDevice::HUL_MENU_LOAD_OUTPUT_CHANNEL);
        cMenu.vAdd(true, "Save Output Channel Settings", CHulDevice::HUL_MENU_SAVE_OUTPUT_CHANNEL);
        cMenu.vAddCopyOutput(true, CHulDevice::HUL_MENU_COPY_OUTPUT_CHANNEL);
        cMenu.vAdd(lKind == HUL_CLIPBOARD_OUTPUT_CHANNEL, "Paste Output Channel",
                   CHulDevice::HUL_MENU_PASTE_OUTPUT_CHANNEL);
        cMenu.vAdd(lKind == HUL_CLIPBOARD_OUTPUT_CHANNEL, "Paste Output Channel EQ + Xover Only",
                   CHulDevice::HUL_MENU_PASTE_OUTPUT_CHANNEL_EQ);
    }
    cMenu.vAdd(true, "Copy Device", CHulDevice::HUL_MENU_COPY_DEVICE);
    cMenu.vAdd(lKind == HUL_CLIPBOARD_DEVICE, "Paste Device", CHulDevice::HUL_MENU_PASTE_DEVICE);
    cMenu.vRun(cDevice, ulChannel);
}
