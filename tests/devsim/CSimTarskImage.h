#pragma once

#include "devsim/CSimRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The settings a simulated Tarsk unit holds: per settings set (0 the current settings, 1 to 100 the stored
// presets) the 512-byte memory information and the ten settings sections as raw bytes in the unit's own block
// layout, plus the four mode bytes and the names of the sixteen network inputs.
class CSimTarskImage
{
public:
    static constexpr uint32_t NUM_OUTPUTS = 16;
    static constexpr uint32_t NUM_PRESETS = 100;
    static constexpr uint32_t NUM_SECTIONS = 10;
    static constexpr uint32_t MEMORY_INFO_SIZE = 512;

    // Slots of the blocks inside a section.
    static constexpr uint32_t GAIN_SLOT = 16;
    static constexpr uint32_t DELAY_SLOT = 12;
    static constexpr uint32_t BAND_SLOT = 16;
    static constexpr uint32_t XOVER_SLOT = 8;
    static constexpr uint32_t LIMITER_SLOT = 28;
    // One output of sections 6 to 9: sixteen bands, high-pass, low-pass, EQ gain, output gain, limiter.
    static constexpr uint32_t OUTPUT_STRIDE = 16 * BAND_SLOT + 2 * XOVER_SLOT + 2 * GAIN_SLOT + LIMITER_SLOT;
    static constexpr uint32_t OUTPUT_EQ_GAIN = 16 * BAND_SLOT + 2 * XOVER_SLOT;
    static constexpr uint32_t OUTPUT_GAIN = OUTPUT_EQ_GAIN + GAIN_SLOT;
    static constexpr std::array<uint32_t, NUM_SECTIONS> SECTION_SIZES = {
        NUM_OUTPUTS * DELAY_SLOT, 16 * GAIN_SLOT,    256 * GAIN_SLOT / 4, 256 * GAIN_SLOT / 4, 256 * GAIN_SLOT / 4,
        256 * GAIN_SLOT / 4,      4 * OUTPUT_STRIDE, 4 * OUTPUT_STRIDE,   4 * OUTPUT_STRIDE,   4 * OUTPUT_STRIDE};

    struct CSettingsSet
    {
        std::array<uint8_t, MEMORY_INFO_SIZE> m_achMemoryInfo{};
        std::array<std::vector<uint8_t>, NUM_SECTIONS> m_cSections;
        bool m_bStored = false; // a stored preset; the current settings are always there

        bool operator==(const CSettingsSet&) const = default;
    };

    CSimTarskImage();
    bool operator==(const CSimTarskImage&) const = default;
    // A unit as it leaves the factory: every block of every settings set in its factory state, each set named
    // ("Current Settings", "Preset n") with its outputs' names ("Output 1" to "16"), no preset stored.
    static CSimTarskImage cFactorySettings();

    CSettingsSet& cSet(uint32_t ulSet) { return m_acSets.at(ulSet); }
    const CSettingsSet& cSet(uint32_t ulSet) const { return m_acSets.at(ulSet); }

    // The whole settings of an output of the current set as the unit reports them (channel = the output, block -1,
    // id 104; 392 bytes): its sixteen EQ bands (20 bytes each), high-pass and low-pass (12 bytes each), output gain
    // {level, 8 spare, flags, lock, 2 spare}, limiter {threshold, attack, release, clip threshold, clip release,
    // automatic, lock, 3 spare} and delay word. Nothing for an output beyond the sixteen.
    std::optional<CSimRecord> cChannelRecord(uint32_t ulOutput) const;
    // Applies an edit record the application sends (channel = output or network input, block = object code) to
    // the current set: output gains (0), EQ gains (13) and network input gains (14) of 14 bytes, crosspoints (12)
    // of 22 bytes with the network input in the second word (14 bytes from input 0), delays (2) of 9 bytes, filters
    // (3) of 22 bytes with the band (0-15, 16 high-pass, 17 low-pass) in the fifth word, limiters (4) of 25 bytes.
    // False for any other record, which changes nothing.
    bool bApplyParameterRecord(const CSimRecord& cRecord);

    // Memory-information fields a store and a recall touch.
    static constexpr uint32_t NAME_SIZE = 64;
    static constexpr uint32_t CHANNEL_NAMES_AT = 64;
    static constexpr uint32_t CHANNEL_NAME_SIZE = 12;
    static constexpr uint32_t COMMON_FIELDS_AT = 256;
    static constexpr uint32_t RECALL_FLAGS_AT = 264;
    static constexpr uint32_t NAMING_BYTE_AT = 273;
    static constexpr uint32_t MASKS_AT = 276;
    static constexpr uint32_t RESERVED_TAIL_AT = 468;
    static constexpr uint32_t STORE_HEADER_SIZE = NAME_SIZE + NUM_OUTPUTS * CHANNEL_NAME_SIZE + 3 * NUM_OUTPUTS * 4 + 1;

    // Stores the current set as preset n (1 to 100) under the store header {name, channel names, three mask
    // arrays, naming byte}; the preset keeps its recall flags when it was stored, else gets none, and the current
    // set takes them too. False for a header of the wrong size or preset.
    bool bStore(uint32_t ulPreset, const uint8_t* pchHeader, size_t ulSize);
    // Recalls stored preset n (1 to 100) as its recall flags say: a clear bit 2 takes the crosspoints and network
    // input gains, a clear bit 3 the outputs with their names and masks; the name and common fields always
    // follow; a clear bit 0 mutes every output afterwards. False for a preset that is not stored.
    bool bRecall(uint32_t ulPreset);

    // Gives every output of the current set the first output's level.
    void vMirrorFirstOutputLevel();

    // Where a block lies: its section and its offset there.
    static uint32_t ulCrosspointSection(uint32_t ulOutput) { return 2 + ulOutput / 4; }
    static uint32_t ulCrosspointOffset(uint32_t ulOutput, uint32_t ulInput)
    {
        return (ulOutput % 4) * 256 + ulInput * GAIN_SLOT;
    }
    static uint32_t ulOutputSection(uint32_t ulOutput) { return 6 + ulOutput / 4; }
    static uint32_t ulOutputOffset(uint32_t ulOutput) { return (ulOutput % 4) * OUTPUT_STRIDE; }

    std::array<uint8_t, 4> m_aucModeBytes{};
    std::array<std::string, 16> m_astrNetworkNames;

private:
    std::array<CSettingsSet, NUM_PRESETS + 1> m_acSets;
};
