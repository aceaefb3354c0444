#pragma once

#include "devices/CDevice.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// The current preset a device reads from each value of its unit's current-preset byte, and the name it shows for it
// (fnName). The caller names preset 5 "Fifth" and preset 100 "Last" first.
template <class TDevice>
void vExpectCurrentPresetsFromByte(TDevice& cDevice, const std::function<std::string()>& fnName)
{
    struct PresetCase
    {
        uint8_t ucByte;
        uint32_t ulPreset;
        const char* pchName;
    };
    // The top bit marks the preset changed since; a number beyond the presets, as a unit may report it, names none.
    for (const PresetCase& cCase :
         {PresetCase{0, CDevice::NO_PRESET, ""}, PresetCase{0x80, CDevice::NO_PRESET, ""}, PresetCase{5, 4, "Fifth"},
          PresetCase{0x85, 4, "*Fifth"}, PresetCase{100, 99, "Last"}, PresetCase{101, CDevice::NO_PRESET, ""},
          PresetCase{0x7F, CDevice::NO_PRESET, ""}, PresetCase{0xFF, CDevice::NO_PRESET, ""}})
    {
        cDevice.m_cDeviceInfo.ucCurrentPreset = cCase.ucByte;
        EXPECT_EQ(cDevice.ulGetCurrentPreset(), cCase.ulPreset) << int{cCase.ucByte};
        EXPECT_EQ(fnName(), cCase.pchName) << int{cCase.ucByte};
    }
}
