#include "devices/jux/JuxDeviceDialogs.h"

#include "core/CClipboardRecords.h"
#include "core/CCore.h"
#include "core/CFirmwareDialogSlot.h"
#include "core/CLockedPresetEditor.h"
#include "core/CProgressDialogSlot.h"
#include "devices/FilePanels.h"
#include "devices/ModuleInfo.h"
#include "devices/jux/CJuxDevice.h"
#include "platform/CPlatformServices.h"

#include <initializer_list>
#include <memory>
#include <optional>

namespace
{
// One firmware window for the family at a time.
CFirmwareDialogSlot& cFirmwareDialog()
{
    static CFirmwareDialogSlot s_cSlot(EFirmwareHeaderLayout::REVERSED_BITS);
    return s_cSlot;
}

CProgressDialogSlot& cLibrarySheet()
{
    static CProgressDialogSlot s_cSlot;
    return s_cSlot;
}
} // namespace

uint32_t ulRunJuxFirmwareDialog(CJuxDevice& cDevice, const std::wstring& strPath)
{
    return cFirmwareDialog().ulRunDialog(cDevice, strPath);
}

bool bSetJuxFirmwareProgress(uint32_t ulValue)
{
    return cFirmwareDialog().bUpdateProgressBar(ulValue);
}

void vShowJuxChannelContextMenu(CJuxDevice& cDevice, uint32_t ulChannel)
{
    const auto fnOpen = [&cDevice](std::initializer_list<int32_t> cBits)
    {
        for (const int32_t lBit : cBits)
            if (cDevice.bIsRestricted(lBit))
                return false;
        return true;
    };
    constexpr uint32_t TYPE_WITH_DEVICE_COPIES = 508;
    const bool bDeviceOpen = fnOpen({11}) && (cDevice.m_ulDeviceType == TYPE_WITH_DEVICE_COPIES || fnOpen({17}));
    const bool bCopyInput = fnOpen({1, 3, 5, 7, 9, 22});
    const bool bPasteInput = fnOpen({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 22});
    const bool bCopyOutput = fnOpen({13, 15, 19, 21, 23, 25});
    const bool bPasteOutput = fnOpen({12, 13, 14, 15, 18, 19, 20, 21, 23, 24, 25});
    const bool bCopyDevice = bCopyInput && bCopyOutput && bDeviceOpen;
    const bool bPasteDevice = bPasteInput && bPasteOutput && bDeviceOpen && fnOpen({10});
    const int32_t lKind = cDevice.m_pcCore->m_cJuxClipboard.m_lKind;
    const int32_t lMokKind = cDevice.m_pcCore->m_cMokClipboard.m_lKind;

    CPopupMenuRequest cMenu{"Contextual Menu", {}};
    const auto fnItem = [&cMenu](bool bShown, const char* pchText, uint32_t ulTag)
    {
        if (bShown)
            cMenu.cItems.push_back({pchText, static_cast<int32_t>(ulTag)});
    };
    if (ulChannel < cDevice.ulGetNumInputs())
    {
        fnItem(bCopyInput, "Copy Input Channel", CJuxDevice::MENU_COPY_INPUT_CHANNEL);
        const bool bInputCopied = lKind == CLIPBOARD_INPUT_CHANNEL;
        fnItem(bInputCopied && bPasteInput, "Paste Input Channel", CJuxDevice::MENU_PASTE_INPUT_CHANNEL);
        fnItem(bInputCopied && fnOpen({2, 3}), "Paste Input Channel EQ Only", CJuxDevice::MENU_PASTE_INPUT_EQ);
        fnItem(bInputCopied && fnOpen({4, 5}), "Paste Input Channel DEQ Only", CJuxDevice::MENU_PASTE_INPUT_DEQ);
    }
    else if (ulChannel >= JuxProcObjs::NUM_INPUTS && ulChannel < CJuxDevice::MAX_CHANNELS)
    {
        fnItem(bPasteOutput, "Load Output Channel Settings", CJuxDevice::MENU_LOAD_OUTPUT_CHANNEL);
        fnItem(bCopyOutput, "Save Output Channel Settings", CJuxDevice::MENU_SAVE_OUTPUT_CHANNEL);
        if (bCopyOutput)
            cMenu.cItems.push_back({"", 0});
        fnItem(bCopyOutput, "Copy Output Channel", CJuxDevice::MENU_COPY_OUTPUT_CHANNEL);
        fnItem(bPasteOutput && (lKind == CLIPBOARD_OUTPUT_CHANNEL || lMokKind == CLIPBOARD_OUTPUT_CHANNEL),
               "Paste Output Channel", CJuxDevice::MENU_PASTE_OUTPUT_CHANNEL);
        fnItem(fnOpen({14, 15}) && lKind == CLIPBOARD_OUTPUT_CHANNEL, "Paste Output Channel EQ + Xover Only",
               CJuxDevice::MENU_PASTE_OUTPUT_EQ);
    }
    if (ulChannel < cDevice.ulGetNumInputs() || ulChannel >= JuxProcObjs::NUM_INPUTS)
    {
        fnItem(bCopyDevice, "Copy Device", CJuxDevice::MENU_COPY_DEVICE);
        fnItem(bPasteDevice && lKind == CLIPBOARD_DEVICE, "Paste Device", CJuxDevice::MENU_PASTE_DEVICE);
    }
    if (const std::optional<int32_t> lTag = cWindowServices().lRunPopupMenu(cMenu))
        cDevice.vPasteSettings(static_cast<uint32_t>(*lTag), ulChannel);
}

uint32_t ulRunJuxModuleAssignDialog(CJuxDevice& cDevice, std::vector<uint8_t> vecData, const ModuleInfo& cInfo,
                                    bool bCanExport)
{
    return cWindowServices().ulRunModuleChannelAssign(
        cMakeModuleAssignRequest(cDevice.m_ulDeviceID, cInfo, std::move(vecData), L"", bCanExport));
}

void vOpenJuxOutputChannelFile(CJuxDevice& cDevice, uint32_t ulChannel)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"pelmoopc", "mokopc"}, {}});
    if (bPathEndsWith(strPath, L".pelmoopc"))
        cDevice.vLoadOutputChannelFile(ulChannel, strPath);
    else if (bPathEndsWith(strPath, L".mokopc"))
        cDevice.vImportMokOutputChannelFile(ulChannel, strPath);
}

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
    std::unique_ptr<JuxProcObjs> pcImage;
    JuxDeviceMemoryInfo cInfo{};
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        pcImage = std::make_unique<JuxProcObjs>(cDevice.m_cProcObjs);
        cInfo = cDevice.m_cMemoryInfo;
    }
    CLockedPresetEditor cEditor(cDevice, *pcImage, cInfo);
    const CLockedPresetAnswer cAnswer = cWindowServices().cRunLockedPresetDialog(cEditor);
    if (!cAnswer.bSaved)
        return false;
    return bSaveThroughPanel(
        "pelmolpre", [&](const std::wstring& strPath)
        { return cDevice.vSaveLockedPresetFile(strPath, *pcImage, cInfo, CXPString(cAnswer.strPassword)); });
}

bool bOpenJuxLibraryFile(CJuxDevice& cDevice)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"pelmolib", "moklib"}, {}});
    const bool bMok = bPathEndsWith(strPath, L".moklib");
    if (!bMok && !bPathEndsWith(strPath, L".pelmolib"))
        return !strPath.empty();
    // Armed before the sections go: the unit may take all of them before the sheet shows.
    cLibrarySheet().vRunWork(cDevice.m_ulDeviceID,
                             [&]
                             {
                                 const bool bSent =
                                     bMok ? cDevice.vImportMokLibraryFile(strPath) : cDevice.vLoadLibraryFile(strPath);
                                 return bSent && cDevice.m_bOnline;
                             });
    return true;
}

bool bSetJuxLibraryProgress(const CJuxDevice& cDevice, uint32_t ulPercent)
{
    return cLibrarySheet().bSetPercentFor(cDevice.m_ulDeviceID, ulPercent);
}

void vEndJuxLibraryProgress(const CJuxDevice& cDevice)
{
    cLibrarySheet().vAbandon(cDevice.m_ulDeviceID);
}

bool bOpenJuxPresetFile(CJuxDevice& cDevice)
{
    const bool bShift = cWindowServices().bIsShiftKeyDown();
    CFilePanelRequest cRequest{{"pelmopre"}, {}};
    if (cDevice.bSupportsLockedPresetFiles())
        cRequest.cFileTypes.emplace_back("pelmolpre");
    cRequest.cFileTypes.emplace_back("mokpre");
    const std::wstring strPath = cWindowServices().strRunOpenPanel(cRequest);
    if (strPath.empty())
        return false;
    if (bPathEndsWith(strPath, L".pelmopre"))
        cDevice.vLoadPresetFile(strPath);
    else if (bPathEndsWith(strPath, L".mokpre"))
        cDevice.vImportMokPresetFile(strPath);
    else if (bPathEndsWith(strPath, L".pelmolpre"))
    {
        if (bShift)
            cDevice.bLoadLockedPresetWithPassword(strPath);
        else
            cDevice.vLoadLockedPresetFile(strPath);
    }
    return true;
}
