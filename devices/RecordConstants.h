#pragma once

#include <cstdint>

// What the unit records of several families have in common beyond their own layouts. These bases hold no data,
// so a record deriving from one keeps its standard layout, its size and every offset.

// The device-information record: the name field, the sample rate a unit starts from, and the current-preset
// byte (bits 0-6 the preset last recalled or stored, bit 7 changed since).
struct DeviceInfoConstants
{
    static constexpr uint32_t NAME_BYTES = 50;
    static constexpr uint32_t DEFAULT_SAMPLE_RATE = 96000;
    static constexpr uint8_t CURRENT_PRESET_NUMBER = 0x7F;
    static constexpr uint8_t CURRENT_PRESET_MODIFIED = 0x80;
};

// The header of a settings set: its name field of NAME_LENGTH bytes and the fixed width of each channel name.
template <uint32_t NAME_LENGTH> struct SettingsSetHeaderConstants
{
    static constexpr uint32_t NAME_BYTES = NAME_LENGTH;
    static constexpr uint32_t CHANNEL_NAME_BYTES = 12;
};
