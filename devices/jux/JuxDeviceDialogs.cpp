/*
 * Connects a user's file, clipboard, firmware and module commands to a Jux device through the
 * shared windows. A file command runs a panel first, then calls the device's own reader or writer;
 * on opening, the path's ending selects the Jux or the Mok reader. The context menu is built
 * afresh from the restriction bits and both clipboards before it runs. Firmware and library
 * progress reach their windows through separate functions, which fetch the same per-family window
 * object that the opening function used.
 */
#include "devices/jux/JuxDeviceDialogs.h"

#include "core/CClipboardRecords.h"
#include "core/CCore.h"
#include "devices/FamilyWindows.h"
#include "devices/ModuleInfo.h"
#include "devices/RestrictionWords.h"
#include "devices/jux/CJuxDevice.h"
#include "platform/CPlatformServices.h"

#include <initializer_list>

uint32_t ulRunJuxFirmwareDialog(CJuxDevice& cDevice, const std::wstring& strPath)
{
    return cFirmwareWindowOf<CJuxDevice>().ulRunDialog(cDevice, strPath);
}

bool bSetJuxFirmwareProgress(uint32_t ulValue)
{
    return cFirmwareWindowOf<CJuxDevice>().bUpdateProgressBar(ulValue);
}

// Works out every permission first, then adds the entries by channel range. Each paste needs all
// the bits of the matching copy and more: input paste adds 0, 2, 4, 6 and 8 to the bits of input
// copy.
void vShowJuxChannelContextMenu(CJuxDevice& cDevice, uint32_t ulChannel)
{
    const auto fnOpen = [&cDevice](std::initializer_list<int32_t> cBits) { return bNoneRestricted(cDevice, cBits); };
    constexpr uint32_t TYPE_WITH_DEVICE_COPIES = 508;
    // Bit 11 counts for each model, bit 17 for all but type 508, which JuxCodes names as the model
    // without the network matrix.
    const bool bDeviceOpen = fnOpen({11}) && (cDevice.m_ulDeviceType == TYPE_WITH_DEVICE_COPIES || fnOpen({17}));
    const bool bCopyInput = fnOpen({1, 3, 5, 7, 9, 22});
    const bool bPasteInput = fnOpen({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 22});
    const bool bCopyOutput = fnOpen({13, 15, 19, 21, 23, 25});
    const bool bPasteOutput = fnOpen({12, 13, 14, 15, 18, 19, 20, 21, 23, 24, 25});
    // A device copy carries both sides, so one restricted input or output bit is enough to
    // withdraw it; a device paste also needs bit 10.
    const bool bCopyDevice = bCopyInput && bCopyOutput && bDeviceOpen;
    const bool bPasteDevice = bPasteInput && bPasteOutput && bDeviceOpen && fnOpen({10});
    const int32_t lKind = cDevice.m_pcCore->m_cJuxClipboard.m_lKind;
    const int32_t lMokKind = cDevice.m_pcCore->m_cMokClipboard.m_lKind;

    CChannelMenu cMenu;
    // The model's own input count limits this branch, while outputs start at the fixed NUM_INPUTS.
    // On a model with four inputs, channel 5 would fail this test and both later ones and get no
    // entries, yet channel 8 would still be the first output.
    if (ulChannel < cDevice.ulGetNumInputs())
    {
        cMenu.vAdd(bCopyInput, "Copy Input Channel", CJuxDevice::MENU_COPY_INPUT_CHANNEL);
        const bool bInputCopied = lKind == CLIPBOARD_INPUT_CHANNEL;
        cMenu.vAdd(bInputCopied && bPasteInput, "Paste Input Channel", CJuxDevice::MENU_PASTE_INPUT_CHANNEL);
        cMenu.vAdd(bInputCopied && fnOpen({2, 3}), "Paste Input Channel EQ Only", CJuxDevice::MENU_PASTE_INPUT_EQ);
        cMenu.vAdd(bInputCopied && fnOpen({4, 5}), "Paste Input Channel DEQ Only", CJuxDevice::MENU_PASTE_INPUT_DEQ);
    }
    else if (ulChannel >= JuxProcObjs::NUM_INPUTS && ulChannel < CJuxDevice::MAX_CHANNELS)
    {
        cMenu.vAdd(bPasteOutput, "Load Output Channel Settings", CJuxDevice::MENU_LOAD_OUTPUT_CHANNEL);
        cMenu.vAdd(bCopyOutput, "Save Output Channel Settings", CJuxDevice::MENU_SAVE_OUTPUT_CHANNEL);
        cMenu.vAddCopyOutput(bCopyOutput, CJuxDevice::MENU_COPY_OUTPUT_CHANNEL);
        // A whole output channel may come from either clipboard. The EQ and crossover paste below
        // looks at the Jux clipboard only, so a copied Mok output enables just this entry.
        cMenu.vAdd(bPasteOutput && (lKind == CLIPBOARD_OUTPUT_CHANNEL || lMokKind == CLIPBOARD_OUTPUT_CHANNEL),
                   "Paste Output Channel", CJuxDevice::MENU_PASTE_OUTPUT_CHANNEL);
        cMenu.vAdd(fnOpen({14, 15}) && lKind == CLIPBOARD_OUTPUT_CHANNEL, "Paste Output Channel EQ + Xover Only",
                   CJuxDevice::MENU_PASTE_OUTPUT_EQ);
    }
    // There is no upper limit here, unlike the output branch: a channel number of MAX_CHANNELS or
    // more gets the two device entries alone.
    if (ulChannel < cDevice.ulGetNumInputs() || ulChannel >= JuxProcObjs::NUM_INPUTS)
    {
        cMenu.vAdd(bCopyDevice, "Copy Device", CJuxDevice::MENU_COPY_DEVICE);
        cMenu.vAdd(bPasteDevice && lKind == CLIPBOARD_DEVICE, "Paste Device", CJuxDevice::MENU_PASTE_DEVICE);
    }
    cMenu.vRun(cDevice, ulChannel);
}

// The request names the device by its ID, and the module bytes are moved into the call rather than
// copied again.
uint32_t ulRunJuxModuleAssignDialog(CJuxDevice& cDevice, std::vector<uint8_t> vecData, const ModuleInfo& cInfo,
                                    bool bCanExport)
{
    return cWindowServices().ulRunModuleChannelAssign(
        cMakeModuleAssignRequest(cDevice.m_ulDeviceID, cInfo, std::move(vecData), L"", bCanExport));
}

// A cancelled panel gives an empty path, which matches neither ending, so nothing is loaded.
void vOpenJuxOutputChannelFile(CJuxDevice& cDevice, uint32_t ulChannel)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"pelmoopc", "mokopc"}, {}});
    if (bPathEndsWith(strPath, L".pelmoopc"))
        cDevice.vLoadOutputChannelFile(ulChannel, strPath);
    else if (bPathEndsWith(strPath, L".mokopc"))
        cDevice.vImportMokOutputChannelFile(ulChannel, strPath);
}

// The writer's own result travels back through the panel helper, so the lambda must return it.
bool vSaveJuxOutputChannelFileAs(CJuxDevice& cDevice, uint32_t ulChannel)
{
    return bSaveThroughPanel("pelmoopc", [&](const std::wstring& strPath)
                             { return cDevice.vSaveOutputChannelFile(ulChannel, strPath); });
}

bool bSaveJuxLibraryFileAs(CJuxDevice& cDevice)
{
    return bSaveThroughPanel("pelmolib",
                             [&](const std::wstring& strPath) { return cDevice.vSaveLibraryFile(strPath); });
}

bool bSaveJuxPresetFileAs(CJuxDevice& cDevice)
{
    return bSaveThroughPanel("pelmopre", [&](const std::wstring& strPath) { return cDevice.vSavePresetFile(strPath); });
}

bool bSaveJuxLockedPresetFileAs(CJuxDevice& cDevice)
{
    // The writer must use the cImage and cInfo passed to the lambda, not the device's members:
    // those parameters hold the copies that the locked-preset window worked on.
    return bSaveLockedPresetThroughPanel(cDevice, cDevice.m_cProcObjs, cDevice.m_cMemoryInfo, "pelmolpre",
                                         [&cDevice](const std::wstring& strPath, JuxProcObjs& cImage,
                                                    JuxDeviceMemoryInfo& cInfo, const CXPString& strPassword) {
                                             return cDevice.vSaveLockedPresetFile(strPath, cImage, cInfo, strPassword);
                                         });
}

// The result tells whether a file was chosen, not whether it loaded: a path with neither ending
// gives true without any reading, and only a cancelled panel gives false.
bool bOpenJuxLibraryFile(CJuxDevice& cDevice)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"pelmolib", "moklib"}, {}});
    const bool bMok = bPathEndsWith(strPath, L".moklib");
    if (!bMok && !bPathEndsWith(strPath, L".pelmolib"))
        return !strPath.empty();
    // Armed before the sections go: the unit may take all of them before the sheet shows.
    cProgressSheetOf<CJuxDevice>().vRunWork(cDevice.m_ulDeviceID,
                                            [&]
                                            {
                                                const bool bSent = bMok ? cDevice.vImportMokLibraryFile(strPath)
                                                                        : cDevice.vLoadLibraryFile(strPath);
                                                // Only a library that was sent to an online unit has
                                                // progress to wait for; a refused file or an offline
                                                // device answers false here.
                                                return bSent && cDevice.m_bOnline;
                                            });
    return true;
}

// The device ID goes with the percentage because one sheet object serves the whole family; it ties
// the report to the device whose library is loading.
bool bSetJuxLibraryProgress(const CJuxDevice& cDevice, uint32_t ulPercent)
{
    return cProgressSheetOf<CJuxDevice>().bSetPercentFor(cDevice.m_ulDeviceID, ulPercent);
}

void vEndJuxLibraryProgress(const CJuxDevice& cDevice)
{
    cProgressSheetOf<CJuxDevice>().vAbandon(cDevice.m_ulDeviceID);
}

bool bOpenJuxPresetFile(CJuxDevice& cDevice, bool bShift)
{
    CFilePanelRequest cRequest{{"pelmopre"}, {}};
    // Locked presets are offered only when the device supports them, so the type list is built
    // step by step.
    if (cDevice.bSupportsLockedPresetFiles())
        cRequest.cFileTypes.emplace_back("pelmolpre");
    cRequest.cFileTypes.emplace_back("mokpre");
    const std::wstring strPath = cWindowServices().strRunOpenPanel(cRequest);
    if (strPath.empty())
        return false;
    // The order of these tests does not matter, since no ending is the tail of another:
    // "a.pelmolpre" does not end in ".pelmopre".
    if (bPathEndsWith(strPath, L".pelmopre"))
        cDevice.vLoadPresetFile(strPath);
    else if (bPathEndsWith(strPath, L".mokpre"))
        cDevice.vImportMokPresetFile(strPath);
    else if (bPathEndsWith(strPath, L".pelmolpre"))
    {
        // Shift matters for locked presets only. The outcome of the password load is not passed
        // on, so a refused password still returns true.
        if (bShift)
            cDevice.bLoadLockedPresetWithPassword(strPath);
        else
            cDevice.vLoadLockedPresetFile(strPath);
    }
    return true;
}
