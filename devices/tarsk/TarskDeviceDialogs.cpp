/*
 * Connects the shared file panels, progress sheet, firmware window, link matrix and channel menu
 * to a Tarsk device. The file functions ask for a path, check its ending and let the device do the
 * reading or writing. Progress calls find their window through the device type, and the library
 * sheet also through the device ID. The linking window works on a copy of the masks and hands the
 * result back through a callback, while the channel menu is built from the lock restrictions and
 * the clipboard's content.
 */
#include "devices/tarsk/TarskDeviceDialogs.h"

#include "core/CClipboardRecords.h"
#include "core/CCore.h"
#include "devices/FamilyWindows.h"
#include "devices/ModuleInfo.h"
#include "devices/tarsk/CTarskDevice.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <initializer_list>
#include <string>

bool bSaveTarskLibraryFile(CTarskDevice& cDevice)
{
    return bSaveThroughPanel("tarsklib",
                             [&](const std::wstring& strPath) { return cDevice.vWriteLibraryFile(strPath); });
}

bool bSaveTarskPresetFile(CTarskDevice& cDevice)
{
    return bSaveThroughPanel("tarskpre",
                             [&](const std::wstring& strPath) { return cDevice.vWritePresetFile(strPath); });
}

bool bLoadTarskLibraryFile(CTarskDevice& cDevice)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"tarsklib"}, {}});
    // A cancelled panel gives an empty path and so false. A chosen file with another ending is not
    // loaded but still returns true.
    if (!bPathEndsWith(strPath, L".tarsklib"))
        return !strPath.empty();
    // The file is read before the online state is looked at, so an offline device still takes the
    // library into its copy. The work then yields false, as it does when the read fails.
    cProgressSheetOf<CTarskDevice>().vRunWork(cDevice.m_ulDeviceID,
                                              [&] { return cDevice.bReadLibraryFile(strPath) && cDevice.m_bOnline; });
    return true;
}

bool bSetTarskLibraryProgress(const CTarskDevice& cDevice, uint32_t ulPercent)
{
    return cProgressSheetOf<CTarskDevice>().bSetPercentFor(cDevice.m_ulDeviceID, ulPercent);
}

void vEndTarskLibraryProgress(const CTarskDevice& cDevice)
{
    cProgressSheetOf<CTarskDevice>().vAbandon(cDevice.m_ulDeviceID);
}

bool bLoadTarskPresetFile(CTarskDevice& cDevice)
{
    // Shift is sampled before the panel opens, because the user may have let go of it by the time
    // a file is chosen.
    const bool bShift = cWindowServices().bIsShiftKeyDown();
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"tarskpre", "tarsklpre"}, {}});
    if (strPath.empty())
        return false;
    if (bPathEndsWith(strPath, L".tarskpre"))
        cDevice.vReadPresetFile(strPath);
    else if (bPathEndsWith(strPath, L".tarsklpre"))
    {
        if (bShift)
            cDevice.bLoadTarskLockedPresetFile(strPath);
        else
            cDevice.vReadLockedPresetFile(strPath);
    }
    // True says that a file was chosen, not that it was loaded: the results of the readers are not
    // passed on.
    return true;
}

uint32_t ulRunTarskFirmwareDialog(CTarskDevice& cDevice, const std::wstring& strPath)
{
    return cFirmwareWindowOf<CTarskDevice>().ulRunDialog(cDevice, strPath);
}

bool bSetTarskFirmwareProgress(uint32_t ulValue)
{
    return cFirmwareWindowOf<CTarskDevice>().bUpdateProgressBar(ulValue);
}

void vLoadTarskOutputChannelFile(CTarskDevice& cDevice, uint32_t ulOutput)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"pelmoopc"}, {}});
    // This test also covers Cancel, since an empty path does not have the ending.
    if (bPathEndsWith(strPath, L".pelmoopc"))
        cDevice.vReadOutputChannelFile(ulOutput, strPath);
}

bool vSaveTarskOutputChannelFile(CTarskDevice& cDevice, uint32_t ulOutput)
{
    return bSaveThroughPanel("pelmoopc", [&](const std::wstring& strPath)
                             { return cDevice.vWriteOutputChannelFile(ulOutput, strPath); });
}

uint32_t ulRunTarskLinkingDialog(CTarskDevice& cDevice)
{
    constexpr uint32_t OUTPUTS = CTarskDevice::NUM_OUTPUTS;
    CLinkMatrix cOutputs{"Outputs", {}, {}, cDevice.ulGetNumOutputs()};
    // Names and masks are supplied for all NUM_OUTPUTS, whatever count ulGetNumOutputs gives the
    // window. Labels count from 1, the indexes from 0.
    for (uint32_t ulOutput = 0; ulOutput < OUTPUTS; ++ulOutput)
        cOutputs.cChannelNames.push_back(std::to_string(ulOutput + 1));
    {
        // The lock lasts just long enough to copy the masks. Holding it while the window waits for
        // the user would block other users of the device.
        CDeviceLock cLock(cDevice.m_cMutex);
        const uint32_t* pulMasks = cDevice.m_cMemoryInfo.ulLinkMasks;
        cOutputs.cMasks.assign(pulMasks, pulMasks + OUTPUTS);
    }
    CLinkMatrixRequest cRequest;
    cRequest.strWindowTitle = "Linking";
    cRequest.cMatrices.push_back(std::move(cOutputs));
    CCore* pcCore = cDevice.m_pcCore;
    // The callback keeps the device ID instead of a reference, because the device may be gone by
    // the time the user presses OK. It is looked up again, and a missing one is ignored.
    cRequest.fnApply = [pcCore, ulDeviceID = cDevice.m_ulDeviceID](const std::vector<std::vector<uint32_t>>& cMasks)
    {
        auto* pcDevice = dynamic_cast<CTarskDevice*>(pcCore->pcFindDevice(ulDeviceID));
        // The sizes must match exactly before the copy, since the target array has a fixed length.
        if (pcDevice == nullptr || cMasks.size() != 1 || cMasks[0].size() != OUTPUTS)
            return;
        std::array<uint32_t, OUTPUTS> aulMasks{};
        std::copy(cMasks[0].begin(), cMasks[0].end(), aulMasks.begin());
        pcDevice->vSetLinking(aulMasks);
    };
    const uint32_t ulResult = cWindowServices().ulRunLinkMatrix(cRequest);
    return ulResult == 1 ? 1 : 0;
}

void vShowTarskChannelContextMenu(CTarskDevice& cDevice, uint32_t ulOutput)
{
    // Joins the listed bit numbers into one flag word for bIsRestricted: {2, 3} becomes 0x0C.
    const auto fnOpen = [&cDevice](std::initializer_list<uint32_t> cBits)
    {
        uint32_t ulFlags = 0;
        for (const uint32_t ulBit : cBits)
            ulFlags |= 1u << ulBit;
        return !cDevice.bIsRestricted(ulFlags);
    };
    const bool bEQOpen = fnOpen({2, 3});
    // Covers every category of an output channel. Bits 4 and 5 are left out because they belong to
    // the matrix and the network input gains.
    const bool bAllOpen = bEQOpen && fnOpen({0, 1, 6, 7, 8, 9, 10, 11, 12});
    // Copying and saving change nothing, so the view bits suffice, together with the polarity bit
    // 10. A locked but visible channel can still be copied.
    const bool bCopy = fnOpen({1, 3, 7, 9, 10, 12, 5});
    // A whole device includes the matrix and the network input gains, so their edit and view bits
    // are required as well.
    const bool bPasteDevice = bAllOpen && fnOpen({4, 5});
    const int32_t lKind = cDevice.m_pcCore->m_cTarskClipboard.m_lKind;

    CChannelMenu cMenu;
    cMenu.vAdd(bAllOpen, "Load Output Channel Settings", CTarskDevice::MENU_LOAD_OUTPUT_CHANNEL);
    cMenu.vAdd(bCopy, "Save Output Channel Settings", CTarskDevice::MENU_SAVE_OUTPUT_CHANNEL);
    cMenu.vAddCopyOutput(bCopy, CTarskDevice::MENU_COPY_OUTPUT_CHANNEL);
    cMenu.vAdd(bAllOpen && lKind == CLIPBOARD_OUTPUT_CHANNEL, "Paste Output Channel",
               CTarskDevice::MENU_PASTE_OUTPUT_CHANNEL);
    // Needs just the EQ bits, so it can be open while the full paste above is closed by a locked
    // gain or delay.
    cMenu.vAdd(bEQOpen && lKind == CLIPBOARD_OUTPUT_CHANNEL, "Paste Output Channel EQ + Xover Only",
               CTarskDevice::MENU_PASTE_OUTPUT_CHANNEL_EQ);
    cMenu.vAdd(bCopy, "Copy Device", CTarskDevice::MENU_COPY_DEVICE);
    cMenu.vAdd(bPasteDevice && lKind == CLIPBOARD_DEVICE, "Paste Device", CTarskDevice::MENU_PASTE_DEVICE);
    cMenu.vRun(cDevice, ulOutput);
}

uint32_t ulRunTarskModuleAssignDialog(CTarskDevice& cDevice, std::vector<uint8_t> vecData, const ModuleInfo& cInfo,
                                      bool bCanExport)
{
    // The module data is moved into the request, so vecData must not be used after this call.
    return cWindowServices().ulRunModuleChannelAssign(
        cMakeModuleAssignRequest(cDevice.m_ulDeviceID, cInfo, std::move(vecData), L"", bCanExport));
}
