/*
 * Moves what a unit reports about itself into a family's own record types. The plain device-info
 * template checks and copies the reply; the rate variant wraps it and touches the panel only when
 * the sample rate differs. The stored-preset template reads nothing itself: it hands back options
 * whose callbacks reach into the family's images and infos later.
 */
#pragma once

#include "devices/CDSPDevice.h"
#include "devices/UnitMemoryInfo.h"

#include <cstddef>
#include <cstring>
#include <string>

// The shared unit replies' templates, which a family instantiates with its records (declared in CDSPDevice.h).

template <class TInfo, size_t B>
bool CDSPDevice::bTakeDeviceInfo(TInfo& cInfo, char (TInfo::*pchName)[B], uint32_t ulPayloadLength,
                                 const uint8_t* pchPayload)
{
    // Ties the record's layout to the payload's: moving ucMAC within TInfo stops the build instead
    // of shifting what the copy below puts into it.
    static_assert(DEVICE_INFO_OFFSET + offsetof(TInfo, ucMAC) == DEVICE_INFO_MAC_OFFSET);
    // The length covers the whole record before it is copied; on a refusal cInfo keeps its old
    // contents.
    if (ulPayloadLength < DEVICE_INFO_OFFSET + sizeof(TInfo) || bIsAnotherUnitsInfo(ulPayloadLength, pchPayload))
        return false;
    std::memcpy(&cInfo, pchPayload + DEVICE_INFO_OFFSET, sizeof(TInfo));
    // The name is NUL-terminated within its field, or fills it.
    const char* pchField = cInfo.*pchName;
    vTakeNameFromUnit(std::string(pchField, strnlen(pchField, B)));
    return true;
}

template <class TPanel, class TInfo, size_t B>
bool CDSPDevice::bTakeDeviceInfoAndRate(TInfo& cInfo, char (TInfo::*pchName)[B], uint32_t ulPayloadLength,
                                        const uint8_t* pchPayload)
{
    // Kept first, because bTakeDeviceInfo overwrites the whole record, the rate included.
    const uint32_t ulOldRate = cInfo.ulSampleRate;
    if (!bTakeDeviceInfo(cInfo, pchName, ulPayloadLength, pchPayload))
        return false;
    if (cInfo.ulSampleRate != ulOldRate)
    {
        vRunOnBuiltPanelAs<TPanel>([ulRate = cInfo.ulSampleRate](TPanel& cPanel) { cPanel.vSetSampleRate(ulRate); });
        vRefreshPanel();
    }
    return true;
}

template <class TInfo, class TPresets>
void CDSPDevice::vTakeUnitMemoryInfoAndShow(uint32_t ulSet, const uint8_t* pchInfo, TInfo& cCurrent,
                                            TPresets& acPresets, std::type_identity_t<uint8_t TInfo::*> pucLayout,
                                            uint32_t ulPresetsPage)
{
    if (bTakeUnitMemoryInfo(ulSet, pchInfo, cCurrent, acPresets, pucLayout))
        vRefreshPanel();
    // Independent of the result above: for any set but 0 the presets page is refreshed even when
    // the memory info was not taken as a change.
    if (ulSet != 0)
        vRefreshPageIfShown(ulPresetsPage);
}

template <auto pName, class TImage, class TImages, class TInfo, class TInfos>
CDSPDevice::CPresetReplyOptions CDSPDevice::cStoredPresetReplies(CPresetReplyOptions cOptions, const TImage& cCurrent,
                                                                 TImages& cImages, const TInfo& cCurrentInfo,
                                                                 TInfos& acInfos)
{
    cOptions.ulPresets = static_cast<uint32_t>(acInfos.size());
    // The callbacks hold references to the caller's images and infos, so those must outlive the
    // returned options. Both index directly with ulPreset, which has to be below ulPresets.
    cOptions.fnSlot = [&acInfos](uint32_t ulPreset) -> CPresetSlot
    {
        auto& cInfo = acInfos[ulPreset];
        return {{reinterpret_cast<uint8_t*>(cInfo.*pName), sizeof(cInfo.*pName)}, &cInfo.ulRecallFlags};
    };
    cOptions.fnCopyCurrent = [&cCurrent, &cImages, &cCurrentInfo, &acInfos](uint32_t ulPreset)
    {
        cImages[ulPreset] = cCurrent;
        acInfos[ulPreset] = cCurrentInfo;
    };
    return cOptions;
}
