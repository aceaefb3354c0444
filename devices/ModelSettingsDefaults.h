#pragma once

#include "devices/ModelDefaults.h"
#include "devices/PresetMemoryInfo.h"
#include "devices/SettingsSetArchive.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// What every device of a model whose family keeps N presets starts from: its default image and its presets' memory
// information.
template <typename TImage, typename TInfo, size_t N> struct CSettingsDefaults
{
    TImage cImage;
    std::array<TInfo, N> acPresetInfo{};
};

// A fresh device's settings as its model's defaults, worked out once per model (see pcModelDefaults): fnImage brings
// the default image, and may touch every preset's memory information first; fnInfo(info, name) brings a memory
// information under a name. The current settings are named "Current Settings"; the first ulOffered presets read as
// the default image and are named "Preset 1", "Preset 2", ...; the others keep a blank image.
template <typename TImage, typename TInfo, size_t N, size_t B, typename FImage, typename FInfo>
void vTakeModelDefaults(uint32_t ulModel, SettingsSetArchive::CSettingsSet<TImage, TInfo> cCurrent,
                        CPresetImages<TImage, N>& cPresetImages, CPresetMemoryInfo<TInfo, N>& cPresetInfo,
                        uint32_t ulOffered, char (TInfo::*pchName)[B], FImage fnImage, FInfo fnInfo)
{
    using CDefaults = CSettingsDefaults<TImage, TInfo, N>;
    const std::shared_ptr<const CDefaults> pcDefaults =
        pcModelDefaults<CDefaults>(ulModel,
                                   [&](CDefaults& cDefaults)
                                   {
                                       fnImage(cDefaults.cImage, cDefaults.acPresetInfo);
                                       vDefaultPresetMemoryInfo(cDefaults.acPresetInfo, ulOffered, pchName, fnInfo);
                                   });
    cCurrent.cImage = pcDefaults->cImage;
    cPresetImages.vReset(pcDefaultsPart(pcDefaults, pcDefaults->cImage), ulOffered);
    cPresetInfo.vReset(pcDefaultsPart(pcDefaults, pcDefaults->acPresetInfo));
    fnInfo(cCurrent.cInfo, std::string("Current Settings"));
}
