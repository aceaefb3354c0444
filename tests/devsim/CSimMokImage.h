#pragma once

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

    CSimMokImage();
    bool operator==(const CSimMokImage&) const = default;

    CSettingsSet& cSet(uint32_t ulSet) { return m_acSets.at(ulSet); }
    const CSettingsSet& cSet(uint32_t ulSet) const { return m_acSets.at(ulSet); }

private:
    std::array<CSettingsSet, NUM_PRESETS + 1> m_acSets;
};
