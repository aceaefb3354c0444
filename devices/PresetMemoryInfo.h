#pragma once

#include "devices/FixedField.h"
#include "devices/PresetImages.h"

#include <array>
#include <cstddef>
#include <string>

// A device's preset memory information: a preset reads as its entry of the model's default table until it is
// first set or written, and only then keeps a record of its own.
template <typename TInfo, size_t N> using CPresetMemoryInfo = CPresetImages<TInfo, N>;

// The memory information of a fresh device's first ulCount presets, alike but for their names "Preset 1",
// "Preset 2", ...: fnDefault works out the first once, the others are copies of it under their own names.
template <typename TInfo, size_t N, size_t B, typename F>
void vDefaultPresetMemoryInfo(std::array<TInfo, N>& acInfo, size_t ulCount, char (TInfo::*pchName)[B], F fnDefault)
{
    if (ulCount == 0)
        return;
    fnDefault(acInfo[0], std::string("Preset 1"));
    for (size_t ulPreset = 1; ulPreset < ulCount; ++ulPreset)
    {
        acInfo[ulPreset] = acInfo[0];
        vCopyField(acInfo[ulPreset].*pchName, B, "Preset " + std::to_string(ulPreset + 1));
    }
}
