#include "devices/rav/RavDeviceDialogs.h"

#include "core/CCore.h"
#include "core/CFirmwareDialogSlot.h"
#include "core/CLockedPresetEditor.h"
#include "core/CProgressDialogSlot.h"
#include "devices/FilePanels.h"
#include "devices/rav/CRavDevice.h"
#include "devices/rav/RavDeviceCodes.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

namespace
{
using RavDeviceCodes::LAST_FIRMWARE_WITHOUT_LOCKS;
constexpr uint32_t DEQ_SAMPLE_RATE = 48000;

// One firmware window for the family at a time.
CFirmwareDialogSlot& cFirmwareDialog()
{
    static CFirmwareDialogSlot s_cSlot(EFirmwareHeaderLayout::REVERSED_BITS);
    return s_cSlot;
}

// One progress window for the family's section sends at a time.
CProgressDialogSlot& cProgressDialog()
{
    static CProgressDialogSlot s_cSlot;
    return s_cSlot;
}

} // namespace

uint32_t vShowRavFirmwareDialog(CRavDevice& cDevice, const std::wstring& strPath)
{
    return cFirmwareDialog().ulRunDialog(cDevice, strPath);
}

bool bSetFirmwareDialogProgress(uint32_t ulValue)
{
    return cFirmwareDialog().bUpdateProgressBar(ulValue);
}

bool bSetProgressDialogPercent(uint32_t ulPercent)
{
    return cProgressDialog().bSetPercent(static_cast<int32_t>(std::min<uint32_t>(ulPercent, INT32_MAX)));
}

void vAbandonProgressDialog(uint32_t ulDeviceID)
{
    cProgressDialog().vAbandon(ulDeviceID);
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
    std::unique_ptr<RavProcObjs> pcImage;
    RavDeviceMemoryInfo cInfo{};
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        pcImage = std::make_unique<RavProcObjs>(cDevice.m_cProcObjs);
        cInfo = cDevice.m_cMemoryInfo;
    }
    CLockedPresetEditor cEditor(cDevice, *pcImage, cInfo);
    const CLockedPresetAnswer cAnswer = cWindowServices().cRunLockedPresetDialog(cEditor);
    if (!cAnswer.bSaved)
        return false;
    return bSaveThroughPanel(
        "ravlpre", [&](const std::wstring& strPath)
        { return cDevice.vWriteLockedPresetFile(strPath, *pcImage, cInfo, CXPString(cAnswer.strPassword)); });
}

bool vOpenRavLibraryFile(CRavDevice& cDevice)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"ravlib"}, {}});
    if (strPath.empty())
        return false;
    // A unit lost once the work is armed closes the window; one lost before shows no window at all.
    cProgressDialog().vRunWork(cDevice.m_ulDeviceID,
                               [&] { return cDevice.bReadLibraryFile(strPath) && cDevice.m_bOnline; });
    return true;
}

bool vOpenRavPresetFile(CRavDevice& cDevice, bool bShift)
{
    const uint32_t ulFirmware = cDevice.m_cDeviceInfo.ulFirmwareVersion;
    CFilePanelRequest cRequest{{"ravpre"}, {}};
    if (ulFirmware == 0 || ulFirmware > LAST_FIRMWARE_WITHOUT_LOCKS)
        cRequest.cFileTypes.emplace_back("ravlpre");
    const std::wstring strPath = cWindowServices().strRunOpenPanel(cRequest);
    if (strPath.empty())
        return false;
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

void vShowRavChannelContextMenu(CRavDevice& cDevice, uint32_t ulChannel)
{
    const RavDeviceInfo& cInfo = cDevice.m_cDeviceInfo;
    const auto R = [&cInfo](uint32_t ulBit)
    {
        return cInfo.usLockCode != 0 && (cInfo.usLockMode & RavDeviceInfo::LOCK_MODE_RESTRICTED_PANEL) != 0 &&
               (cInfo.ulLockFlags >> ulBit & 1u) != 0;
    };
    const auto fnNone = [&R](std::initializer_list<uint32_t> cBits)
    {
        for (uint32_t ulBit : cBits)
            if (R(ulBit))
                return false;
        return true;
    };
    const bool bInEQ = fnNone({2, 3});
    const bool bInDEQ = fnNone({4, 5});
    const bool bCopyIn = fnNone({1, 3, 5, 7, 9, 22});
    const bool bPasteIn = bInEQ && bInDEQ && fnNone({0, 1, 6, 7, 8, 9, 22});
    const bool bOutDEQ = fnNone({16, 17});
    const bool bOutEQ = fnNone({14, 15});
    const bool bSaveOut = fnNone({13, 15, 19, 21, 23, 25});
    const bool bLoadOut = bOutEQ && bOutDEQ && fnNone({12, 13, 18, 19, 20, 21, 23, 24, 25});
    const bool bCopyDev = bCopyIn && bSaveOut && !R(11);
    const bool bPasteDev = bPasteIn && bLoadOut && !R(10) && !R(11);
    const int32_t lKind = cDevice.m_pcCore->m_cRavClipboard.m_lKind;
    const int32_t lMokKind = cDevice.m_pcCore->m_cMokClipboard.m_lKind;
    const bool bDEQRate = cDevice.m_cMemoryInfo.ulSampleRate == DEQ_SAMPLE_RATE;

    CPopupMenuRequest cMenu{"Contextual Menu", {}};
    const auto fnItem = [&cMenu](bool bShown, const char* pchText, uint32_t ulTag)
    {
        if (bShown)
            cMenu.cItems.push_back({pchText, static_cast<int32_t>(ulTag)});
    };
    if (ulChannel < cDevice.ulGetNumInputs())
    {
        fnItem(bCopyIn, "Copy Input Channel", CRavDevice::COPY_INPUT);
        fnItem(lKind == CLIPBOARD_INPUT_CHANNEL && bPasteIn, "Paste Input Channel", CRavDevice::PASTE_INPUT);
        fnItem(lKind == CLIPBOARD_INPUT_CHANNEL && bInEQ, "Paste Input Channel EQ Only", CRavDevice::PASTE_INPUT_EQ);
        fnItem(lKind == CLIPBOARD_INPUT_CHANNEL && bInDEQ && bDEQRate, "Paste Input Channel DEQ Only",
               CRavDevice::PASTE_INPUT_DEQ);
    }
    else
    {
        fnItem(bLoadOut, "Load Output Channel Settings", CRavDevice::PASTE_LOAD_OUTPUT_FILE);
        fnItem(bSaveOut, "Save Output Channel Settings", CRavDevice::PASTE_SAVE_OUTPUT_FILE);
        fnItem(bSaveOut, "Copy Output Channel", CRavDevice::COPY_OUTPUT);
        fnItem(lKind == CLIPBOARD_OUTPUT_CHANNEL && bLoadOut, "Paste Output Channel", CRavDevice::PASTE_OUTPUT);
        fnItem(lKind == CLIPBOARD_OUTPUT_CHANNEL && bOutEQ, "Paste Output Channel EQ + Xover Only",
               CRavDevice::PASTE_OUTPUT_EQ);
        fnItem(lKind == CLIPBOARD_OUTPUT_CHANNEL && bOutDEQ && bDEQRate, "Paste Output Channel DEQ Only",
               CRavDevice::PASTE_OUTPUT_DEQ);
        fnItem(lKind != CLIPBOARD_OUTPUT_CHANNEL && bLoadOut && lMokKind == CLIPBOARD_OUTPUT_CHANNEL,
               "Paste Mok Output Channel", CRavDevice::PASTE_MOK_OUTPUT);
    }
    fnItem(bCopyDev, "Copy Device", CRavDevice::COPY_DEVICE);
    fnItem(bPasteDev && lKind == CLIPBOARD_DEVICE, "Paste Device", CRavDevice::PASTE_DEVICE);
    if (const std::optional<int32_t> lTag = cWindowServices().lRunPopupMenu(cMenu))
        cDevice.vPasteSettings(static_cast<uint32_t>(*lTag), ulChannel);
}
