/*
 * Runs the windows through which a user loads and saves a Rav device's files, and the menu of its
 * channels. The file functions get a path first and then call the matching read or write of
 * CRavDevice; an empty path from an open panel ends them with nothing read. The firmware and
 * progress functions use the windows that cFirmwareWindowOf and cProgressSheetOf give for
 * CRavDevice, which is how a progress report reaches a window put up by another call. The menu
 * settles what the locks permit before it adds its entries.
 */
#include "devices/rav/RavDeviceDialogs.h"

#include "core/CCore.h"
#include "devices/FamilyWindows.h"
#include "devices/rav/CRavDevice.h"
#include "devices/rav/RavDeviceCodes.h"
#include "platform/CPlatformServices.h"

#include <memory>
#include <string>

namespace
{
using RavDeviceCodes::LAST_FIRMWARE_WITHOUT_LOCKS;
// DEQ settings are offered for pasting on their own only at this rate.
constexpr uint32_t DEQ_SAMPLE_RATE = 48000;

} // namespace

uint32_t vShowRavFirmwareDialog(CRavDevice& cDevice, const std::wstring& strPath)
{
    return cFirmwareWindowOf<CRavDevice>().ulRunDialog(cDevice, strPath);
}

bool bSetFirmwareDialogProgress(uint32_t ulValue)
{
    return cFirmwareWindowOf<CRavDevice>().bUpdateProgressBar(ulValue);
}

bool bSetProgressDialogPercent(const CRavDevice& cDevice, uint32_t ulPercent)
{
    return cProgressSheetOf<CRavDevice>().bSetPercentFor(cDevice.m_ulDeviceID, ulPercent);
}

void vAbandonProgressDialog(uint32_t ulDeviceID)
{
    cProgressSheetOf<CRavDevice>().vAbandon(ulDeviceID);
}

bool vSaveRavLibraryFile(CRavDevice& cDevice)
{
    return bSaveThroughPanel("ravlib", [&](const std::wstring& strPath) { return cDevice.vWriteLibraryFile(strPath); });
}

bool vSaveRavPresetFile(CRavDevice& cDevice)
{
    return bSaveThroughPanel("ravpre", [&](const std::wstring& strPath) { return cDevice.vWritePresetFile(strPath); });
}

bool vSaveRavLockedPresetFile(CRavDevice& cDevice)
{
    // The writer must use the cImage and cInfo it is handed, not the members of cDevice, or the
    // locks chosen in the window would not reach the file.
    return bSaveLockedPresetThroughPanel(cDevice, cDevice.m_cProcObjs, cDevice.m_cMemoryInfo, "ravlpre",
                                         [&cDevice](const std::wstring& strPath, RavProcObjs& cImage,
                                                    RavDeviceMemoryInfo& cInfo, const CXPString& strPassword) {
                                             return cDevice.vWriteLockedPresetFile(strPath, cImage, cInfo, strPassword);
                                         });
}

bool vOpenRavLibraryFile(CRavDevice& cDevice)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"ravlib"}, {}});
    if (strPath.empty())
        return false;
    // A unit lost once the work is armed closes the window; one lost before shows no window at all.
    cProgressSheetOf<CRavDevice>().vRunWork(cDevice.m_ulDeviceID,
                                            [&] { return cDevice.bReadLibraryFile(strPath) && cDevice.m_bOnline; });
    return true;
}

bool vOpenRavPresetFile(CRavDevice& cDevice, bool bShift)
{
    const uint32_t ulFirmware = cDevice.m_cDeviceInfo.ulFirmwareVersion;
    CFilePanelRequest cRequest{{"ravpre"}, {}};
    // By the packing in RavDeviceInfo, 600371 is firmware 0.6.0.371. That unit is offered only
    // ravpre, while 600372 and an unreported 0 are offered ravlpre too.
    if (ulFirmware == 0 || ulFirmware > LAST_FIRMWARE_WITHOUT_LOCKS)
        cRequest.cFileTypes.emplace_back("ravlpre");
    const std::wstring strPath = cWindowServices().strRunOpenPanel(cRequest);
    if (strPath.empty())
        return false;
    // The ending of the chosen path decides which reader runs. The order of the two tests does not
    // matter, since a path ending in .ravlpre does not end in .ravpre. Any other ending reads
    // nothing and still returns true.
    if (bPathEndsWith(strPath, L".ravpre"))
        cDevice.vReadPresetFile(strPath);
    else if (bPathEndsWith(strPath, L".ravlpre"))
    {
        if (bShift)
            cDevice.bLoadRavLockedPresetFile(strPath);
        else
            cDevice.vReadLockedPresetFile(strPath);
    }
    return true;
}

void vOpenRavOutputChannelFile(CRavDevice& cDevice, uint32_t ulChannel)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"ravopc"}, {}});
    if (!strPath.empty())
        cDevice.vReadOutputChannelFile(ulChannel, strPath);
}

bool vSaveRavOutputChannelFile(CRavDevice& cDevice, uint32_t ulChannel)
{
    return bSaveThroughPanel("ravopc", [&](const std::wstring& strPath)
                             { return cDevice.vWriteOutputChannelFile(ulChannel, strPath); });
}

// Works out the permissions first, then builds and runs the menu. The bit numbers are those of
// ulGetRestrictionFlags: 2 and 3 cover an input's filters and 4 and 5 its DEQ, while 14 and 15
// cover an output's filters and 16 and 17 its DEQ.
void vShowRavChannelContextMenu(CRavDevice& cDevice, uint32_t ulChannel)
{
    const auto R = [&cDevice](uint32_t ulBit) { return cDevice.bIsRestricted(1u << ulBit); };
    const auto fnNone = [&R](std::initializer_list<uint32_t> cBits)
    {
        for (uint32_t ulBit : cBits)
            if (R(ulBit))
                return false;
        return true;
    };
    const bool bInEQ = fnNone({2, 3});
    const bool bInDEQ = fnNone({4, 5});
    // Copying an input needs fewer bits clear than pasting. With only bit 6 set the channel can be
    // copied but not pasted into, while bit 7 stops both.
    const bool bCopyIn = fnNone({1, 3, 5, 7, 9, 22});
    const bool bPasteIn = bInEQ && bInDEQ && fnNone({0, 1, 6, 7, 8, 9, 22});
    const bool bOutDEQ = fnNone({16, 17});
    const bool bOutEQ = fnNone({14, 15});
    const bool bSaveOut = fnNone({13, 15, 19, 21, 23, 25});
    const bool bLoadOut = bOutEQ && bOutDEQ && fnNone({12, 13, 18, 19, 20, 21, 23, 24, 25});
    // A whole device includes the matrix: bit 11 stops both copying and pasting, bit 10 only
    // pasting.
    const bool bCopyDev = bCopyIn && bSaveOut && !R(11);
    const bool bPasteDev = bPasteIn && bLoadOut && !R(10) && !R(11);
    const int32_t lKind = cDevice.m_pcCore->m_cRavClipboard.m_lKind;
    const int32_t lMokKind = cDevice.m_pcCore->m_cMokClipboard.m_lKind;
    // The unit's own rate, which the "DEQ" tab follows too; the settings' rate may be an older one.
    const bool bDEQRate = cDevice.m_cDeviceInfo.ulSampleRate == DEQ_SAMPLE_RATE;

    CChannelMenu cMenu;
    if (ulChannel < cDevice.ulGetNumInputs())
    {
        cMenu.vAdd(bCopyIn, "Copy Input Channel", CRavDevice::MENU_COPY_INPUT_CHANNEL);
        cMenu.vAdd(lKind == CLIPBOARD_INPUT_CHANNEL && bPasteIn, "Paste Input Channel",
                   CRavDevice::MENU_PASTE_INPUT_CHANNEL);
        cMenu.vAdd(lKind == CLIPBOARD_INPUT_CHANNEL && bInEQ, "Paste Input Channel EQ Only",
                   CRavDevice::MENU_PASTE_INPUT_EQ);
        // The rate is tested only for the DEQ-only entries; the whole-channel paste does not
        // depend on it here.
        cMenu.vAdd(lKind == CLIPBOARD_INPUT_CHANNEL && bInDEQ && bDEQRate, "Paste Input Channel DEQ Only",
                   CRavDevice::MENU_PASTE_INPUT_DEQ);
    }
    else
    {
        cMenu.vAdd(bLoadOut, "Load Output Channel Settings", CRavDevice::MENU_LOAD_OUTPUT_CHANNEL);
        cMenu.vAdd(bSaveOut, "Save Output Channel Settings", CRavDevice::MENU_SAVE_OUTPUT_CHANNEL);
        cMenu.vAddCopyOutput(bSaveOut, CRavDevice::MENU_COPY_OUTPUT_CHANNEL);
        cMenu.vAdd(lKind == CLIPBOARD_OUTPUT_CHANNEL && bLoadOut, "Paste Output Channel",
                   CRavDevice::MENU_PASTE_OUTPUT_CHANNEL);
        cMenu.vAdd(lKind == CLIPBOARD_OUTPUT_CHANNEL && bOutEQ, "Paste Output Channel EQ + Xover Only",
                   CRavDevice::MENU_PASTE_OUTPUT_EQ);
        cMenu.vAdd(lKind == CLIPBOARD_OUTPUT_CHANNEL && bOutDEQ && bDEQRate, "Paste Output Channel DEQ Only",
                   CRavDevice::MENU_PASTE_OUTPUT_DEQ);
        // Needs a Rav clipboard that holds no output channel, so this entry and the Rav output
        // paste are never both allowed.
        cMenu.vAdd(lKind != CLIPBOARD_OUTPUT_CHANNEL && bLoadOut && lMokKind == CLIPBOARD_OUTPUT_CHANNEL,
                   "Paste Mok Output Channel", CRavDevice::MENU_PASTE_MOK_OUTPUT);
    }
    cMenu.vAdd(bCopyDev, "Copy Device", CRavDevice::MENU_COPY_DEVICE);
    cMenu.vAdd(bPasteDev && lKind == CLIPBOARD_DEVICE, "Paste Device", CRavDevice::MENU_PASTE_DEVICE);
    cMenu.vRun(cDevice, ulChannel);
}
