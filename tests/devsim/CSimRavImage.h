#pragma once

#include "devsim/CSimRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The settings a simulated Rav unit holds: per settings set (0 the current settings, 1 to 100 the stored
// presets) the 256-byte memory information and the four settings sections, as raw bytes in the unit's own
// block layout. Channel records and parameter records are translated to and from that layout here.
class CSimRavImage
{
public:
    static constexpr uint32_t NUM_INPUTS = 4;
    static constexpr uint32_t NUM_OUTPUTS = 8;
    static constexpr uint32_t NUM_PRESETS = 100;
    static constexpr uint32_t NUM_SECTIONS = 4;
    static constexpr uint32_t MEMORY_INFO_SIZE = 256;

    // Slots of the blocks inside a section.
    static constexpr uint32_t GAIN_SLOT = 16;
    static constexpr uint32_t EQ_SLOT = 16;
    static constexpr uint32_t XOVER_SLOT = 8;
    static constexpr uint32_t COMPRESSOR_SLOT = 24;
    static constexpr uint32_t DELAY_SLOT = 12;
    static constexpr uint32_t DEQ_SLOT = 44;
    static constexpr uint32_t LIMITER_SLOT = 28;
    // One input of section 0: gain, six EQ bands, compressor, delay, high-pass, two dynamic-EQ bands.
    static constexpr uint32_t INPUT_STRIDE =
        GAIN_SLOT + 6 * EQ_SLOT + COMPRESSOR_SLOT + DELAY_SLOT + XOVER_SLOT + 2 * DEQ_SLOT;
    // One output of sections 1 and 2: four crosspoints, eight EQ bands, high-pass, low-pass, two dynamic-EQ bands.
    static constexpr uint32_t OUTPUT_STRIDE = NUM_INPUTS * GAIN_SLOT + 8 * EQ_SLOT + 2 * XOVER_SLOT + 2 * DEQ_SLOT;
    // One output of section 3: gain, limiter, delay.
    static constexpr uint32_t LEVEL_STRIDE = GAIN_SLOT + LIMITER_SLOT + DELAY_SLOT;
    static constexpr std::array<uint32_t, NUM_SECTIONS> SECTION_SIZES = {NUM_INPUTS * INPUT_STRIDE, 4 * OUTPUT_STRIDE,
                                                                         4 * OUTPUT_STRIDE, NUM_OUTPUTS* LEVEL_STRIDE};
    static constexpr uint32_t INPUT_RECORD_SIZE = 248;
    static constexpr uint32_t OUTPUT_RECORD_SIZE = 354;

    struct CSettingsSet
    {
        std::array<uint8_t, MEMORY_INFO_SIZE> m_achMemoryInfo{};
        std::array<std::vector<uint8_t>, NUM_SECTIONS> m_cSections;
        bool m_bStored = false; // a stored preset; the current settings are always there

        bool operator==(const CSettingsSet&) const = default;
    };

    CSimRavImage();
    bool operator==(const CSimRavImage&) const = default;
    // A unit of the model (its type code) as it leaves the factory: every block of every settings set in its factory
    // state, each set named ("Current Settings", "Preset n") with its channels' names ("Input A" to "D", "Output 1"
    // to "8", or "A" to "H" on the models with lettered outputs) and self-only links; no preset stored.
    static CSimRavImage cFactorySettings(uint32_t ulModel);

    CSettingsSet& cSet(uint32_t ulSet) { return m_acSets.at(ulSet); }
    const CSettingsSet& cSet(uint32_t ulSet) const { return m_acSets.at(ulSet); }

    // The whole settings of a channel of the current set, as the unit reports them (block -1, id 104); nothing
    // for a channel beyond the twelve.
    std::optional<CSimRecord> cChannelRecord(uint32_t ulChannel) const;
    // Applies an edit record the application sends (block = object code) to the current set: channel gains (14
    // bytes), matrix crosspoints (22 bytes, the input in the sub-index; 14 from input 0), delays (9 bytes), filters (22
    // bytes, the band or filter in the index), output limiters (25 bytes), input compressors (21 bytes) and dynamic-EQ
    // bands (47 bytes, the band first). False for any other record, which changes nothing.
    bool bApplyParameterRecord(const CSimRecord& cRecord);
    // SET_CHANNEL_NAMES {u32 145, twelve 12-byte names, routing mode} and SET_LINKS {twelve link masks} into the
    // current memory information; false for a payload of another size.
    bool bTakeChannelNames(const std::vector<uint8_t>& achPayload);
    bool bTakeLinks(const std::vector<uint8_t>& achPayload);

    // Memory-information fields a recall and a store touch.
    static constexpr uint32_t NAME_SIZE = 64;
    static constexpr uint32_t CHANNEL_NAMES_AT = 64;
    static constexpr uint32_t CHANNEL_NAME_SIZE = 12;
    static constexpr uint32_t RECALL_FLAGS_AT = 216;
    static constexpr uint32_t ALWAYS_RECALLED_AT = 208;
    static constexpr uint32_t LINK_MASKS_AT = 228;
    static constexpr uint32_t ROUTING_MODE_AT = 225;
    static constexpr uint32_t RESERVED_TAIL_AT = 240;
    static constexpr uint32_t STORE_RECORD_SIZE = 221;

    // Recalls stored preset n (1 to 100) into the current set as its recall flags say: a clear bit 1 takes the
    // inputs, bit 2 the crosspoints, bit 3 the rest of the outputs; a clear bit 0 mutes every output afterwards.
    // The name, the flags' own channel names and links and the always-recalled fields follow. False for a preset
    // that is not stored.
    bool bRecall(uint32_t ulPreset);
    // Stores the current set as preset n (1 to 100) with the store record's name, channel names, links and
    // routing mode, keeping the preset's recall flags. False for a record of the wrong size or preset.
    bool bStore(uint32_t ulPreset, const std::vector<uint8_t>& achRecord);
    // Forgets preset n and its recall flags.
    void vDelete(uint32_t ulPreset);

    // Offsets of a block slot inside its section.
    static uint32_t ulInputOffset(uint32_t ulInput) { return ulInput * INPUT_STRIDE; }
    static uint32_t ulOutputOffset(uint32_t ulOutput) { return (ulOutput % 4) * OUTPUT_STRIDE; }
    static uint32_t ulOutputSection(uint32_t ulOutput) { return 1 + ulOutput / 4; }
    static uint32_t ulLevelOffset(uint32_t ulOutput) { return ulOutput * LEVEL_STRIDE; }

private:
    std::array<CSettingsSet, NUM_PRESETS + 1> m_acSets;
};
