#pragma once

#include "devsim/CSimRecord.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

// The settings a simulated Mok unit holds: per settings set (0 the current settings, 1 to 100 the stored presets)
// the 256-byte memory information, the five settings sections as raw bytes in the unit's own block layout, and
// the FIR set-up: the 22 bytes of its configuration after the set word, its coefficient blocks by number and the
// eight 64-byte file-name fields.
class CSimMokImage
{
public:
    static constexpr uint32_t NUM_PRESETS = 100;
    static constexpr uint32_t NUM_SECTIONS = 5;
    static constexpr uint32_t MEMORY_INFO_SIZE = 256;
    static constexpr uint32_t FIR_CONFIG_SIZE = 22;
    static constexpr uint32_t FIR_BLOCK_SIZE = 1024;
    static constexpr uint32_t FIR_NAMES_SIZE = 8 * 64;

    // Slots of the blocks inside a section.
    static constexpr uint32_t GAIN_SLOT = 16;
    static constexpr uint32_t COMPRESSOR_SLOT = 24;
    static constexpr uint32_t DEQ_SLOT = 44;
    static constexpr uint32_t BAND_SLOT = 16;
    static constexpr uint32_t XOVER_SLOT = 8;
    static constexpr uint32_t GEQ_SLOT = 116;
    static constexpr uint32_t DELAY_SLOT = 12;
    static constexpr uint32_t LIMITER_SLOT = 28;
    // One input of section 0 (gain, compressor, three dynamic bands) and of section 1 (eight bands, high-pass,
    // graphic EQ); one output of sections 3 and 4 (sixteen bands, high-pass, low-pass, gain, limiter).
    static constexpr uint32_t INPUT_LEVELS_STRIDE = GAIN_SLOT + COMPRESSOR_SLOT + 3 * DEQ_SLOT;
    static constexpr uint32_t INPUT_EQ_STRIDE = 8 * BAND_SLOT + XOVER_SLOT + GEQ_SLOT;
    static constexpr uint32_t OUTPUT_STRIDE = 16 * BAND_SLOT + 2 * XOVER_SLOT + GAIN_SLOT + LIMITER_SLOT;
    static constexpr uint32_t OUTPUT_GAIN = 16 * BAND_SLOT + 2 * XOVER_SLOT;
    // Section 2: the 32 crosspoints output by output, then the twelve delays.
    static constexpr uint32_t DELAYS_OFFSET = 32 * GAIN_SLOT;
    static constexpr std::array<uint32_t, NUM_SECTIONS> SECTION_SIZES = {4 * INPUT_LEVELS_STRIDE, 4 * INPUT_EQ_STRIDE,
                                                                         DELAYS_OFFSET + 12 * DELAY_SLOT,
                                                                         4 * OUTPUT_STRIDE, 4 * OUTPUT_STRIDE};

    struct CSettingsSet
    {
        std::array<uint8_t, MEMORY_INFO_SIZE> m_achMemoryInfo{};
        std::array<std::vector<uint8_t>, NUM_SECTIONS> m_cSections;
        std::array<uint8_t, FIR_CONFIG_SIZE> m_achFIRConfig{};
        std::map<uint32_t, std::vector<uint8_t>> m_cFIRBlocks;
        std::array<uint8_t, FIR_NAMES_SIZE> m_achFIRNames{};
        bool m_bStored = false; // a stored preset; the current settings are always there

        bool operator==(const CSettingsSet&) const = default;
    };

    static constexpr uint32_t NUM_INPUTS = 4;
    static constexpr uint32_t NUM_OUTPUTS = 8;
    static constexpr uint32_t CHANNEL_RECORD_SIZE = 464;

    // Memory-information fields a store and a recall touch.
    static constexpr uint32_t NAME_SIZE = 64;
    static constexpr uint32_t CHANNEL_NAMES_AT = 64;
    static constexpr uint32_t CHANNEL_NAME_SIZE = 12;
    static constexpr uint32_t WORDS_AT = 208;
    static constexpr uint32_t RECALL_FLAGS_AT = 216;
    static constexpr uint32_t ROUTING_MODE_AT = 225;
    static constexpr uint32_t LINK_MASKS_AT = 228;
    static constexpr uint32_t DELAY_COMPENSATION_AT = 240;
    static constexpr uint32_t STORE_HEADER_SIZE = NAME_SIZE + 12 * CHANNEL_NAME_SIZE + 12 + 1;

    CSimMokImage();
    bool operator==(const CSimMokImage&) const = default;
    // A unit as it leaves the factory: every settings set at the blocks' factory state, the input bands an octave
    // apart from 31.75 Hz, the output bands half an octave apart, each output taking the inputs of its own parity;
    // each set named ("Current Settings", "Preset n") with its channels' names ("Input A" to "D", "Output 1" to
    // "8") and self-only links.
    static CSimMokImage cFactorySettings();

    // The whole record of channel c (0-3 inputs, 4-11 outputs) of the current set, in the layout the unit reports
    // it: {gain, compressor, three dynamic bands, eight bands, high-pass, graphic EQ, delay word} for an input,
    // {sixteen bands, high-pass, low-pass, gain, limiter, four crosspoints, delay} for an output. Empty beyond.
    std::vector<uint8_t> achChannelRecord(uint32_t ulChannel) const;
    // Applies an edit record (channel, block = object code) to the current set: gains (0) of 14 bytes {level,
    // flags, lock, second level, third level}, crosspoints (1) of 22 bytes with the input in the second word (14
    // from input 0), delays (2) of 9 bytes {delay, second delay, lock}, filters (3) of 22 bytes with the band in the
    // fifth word, output limiters (4) of 25 bytes, input compressors (5) of 21 bytes, input dynamic bands (6) of 47
    // bytes with the band first, and the input graphic EQ (11) by id: 0 {band, gain}, 1 {bypass}, 2 {28 gains}.
    // False for any other record, which changes nothing.
    bool bApplyParameterRecord(const CSimRecord& cRecord);
    // SET_CHANNEL_NAMES {u32 145, twelve 12-byte names, routing mode} and SET_LINKS {twelve link masks} into the
    // current memory information; false for a payload of another size.
    bool bTakeChannelNames(const std::vector<uint8_t>& achPayload);
    bool bTakeLinks(const std::vector<uint8_t>& achPayload);
    // Stores the current set as preset n (1 to 100) under the store header {name, channel names, link masks,
    // routing mode}; the preset keeps its recall flags when it was stored, else gets none, and the current set takes
    // them too. False for a header of the wrong size or preset.
    bool bStore(uint32_t ulPreset, const uint8_t* pchHeader, size_t ulSize);
    // Recalls stored preset n as its recall flags say: a clear bit 1 takes the inputs, bit 2 the matrix, bit 3 the
    // outputs with their FIR filters, each with its names and link masks; the name and the header's common fields
    // always follow; a clear bit 0 mutes every output afterwards. False for a preset that is not stored.
    bool bRecall(uint32_t ulPreset);

    CSettingsSet& cSet(uint32_t ulSet) { return m_acSets.at(ulSet); }
    const CSettingsSet& cSet(uint32_t ulSet) const { return m_acSets.at(ulSet); }

private:
    std::array<CSettingsSet, NUM_PRESETS + 1> m_acSets;
};
