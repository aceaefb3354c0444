#pragma once

#include "core/CFirmwareDialogSlot.h"
#include "core/CLockedPresetEditor.h"
#include "core/CProgressDialogSlot.h"
#include "core/CXPString.h"
#include "devices/CDeviceMutex.h"
#include "devices/FilePanels.h"
#include "platform/CPlatformServices.h"

#include <cstdint>
#include <memory>
#include <string>

class CDevice;

// The windows each family shows, one of each kind at a time per family (TFamily, the family's device class).

// The firmware window.
template <typename TFamily, EFirmwareHeaderLayout eLayout = EFirmwareHeaderLayout::REVERSED_BITS>
CFirmwareDialogSlot& cFirmwareWindowOf()
{
    static CFirmwareDialogSlot s_cSlot(eLayout);
    return s_cSlot;
}

// The progress sheet of the family's long sends (a library, a preset file).
template <typename TFamily> CProgressDialogSlot& cProgressSheetOf()
{
    static CProgressDialogSlot s_cSlot;
    return s_cSlot;
}

// The locked-preset window on a copy of the current settings, taken under the device mutex; once the user saves,
// the file of type pchType through the save panel, written by fnWrite(path, image, record, password).
template <typename TDevice, typename TImage, typename TInfo, typename FWrite>
bool bSaveLockedPresetThroughPanel(TDevice& cDevice, const TImage& cCurrent, const TInfo& cCurrentInfo,
                                   const char* pchType, FWrite fnWrite)
{
    std::unique_ptr<TImage> pcImage;
    TInfo cInfo{};
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        pcImage = std::make_unique<TImage>(cCurrent);
        cInfo = cCurrentInfo;
    }
    CLockedPresetEditor cEditor(cDevice, *pcImage, cInfo);
    const CLockedPresetAnswer cAnswer = cWindowServices().cRunLockedPresetDialog(cEditor);
    if (!cAnswer.bSaved)
        return false;
    return bSaveThroughPanel(pchType, [&](const std::wstring& strPath)
                             { return fnWrite(strPath, *pcImage, cInfo, CXPString(cAnswer.strPassword)); });
}

// A channel's contextual menu: the items shown, then the chosen item's tag goes to the device's paste for the
// channel.
class CChannelMenu
{
public:
    void vAdd(bool bShown, const char* pchText, uint32_t ulTag);
    // "Copy Output Channel", set apart from the file entries above it by a separator.
    void vAddCopyOutput(bool bShown, uint32_t ulTag);
    void vRun(CDevice& cDevice, uint32_t ulChannel) const;

private:
    CPopupMenuRequest m_cRequest{"Contextual Menu", {}};
};
