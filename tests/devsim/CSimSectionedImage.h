#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The settings a simulated processor holds when it takes its settings in sections: per settings set (0 the
// current settings, 1 to the preset count the stored presets) the 512-byte memory information and the sections
// as raw bytes in the unit's own block layout, plus the four mode bytes and lists of network channel names, each
// under the id of the request that reads it.
class CSimSectionedImage
{
public:
    static constexpr uint32_t MEMORY_INFO_SIZE = 512;

    struct CSettingsSet
    {
        std::array<uint8_t, MEMORY_INFO_SIZE> m_achMemoryInfo{};
        std::vector<std::vector<uint8_t>> m_cSections;
        bool m_bStored = false; // a stored preset; the current settings are always there

        bool operator==(const CSettingsSet&) const = default;
    };

    // Zeroed sections of the given sizes; every name list holds ulNames names "Net <n>".
    CSimSectionedImage(std::vector<uint32_t> aulSectionSizes, uint32_t ulPresets,
                       const std::vector<uint32_t>& aulNameRequests, uint32_t ulNames);
    bool operator==(const CSimSectionedImage&) const = default;

    uint32_t ulNumSections() const { return static_cast<uint32_t>(m_aulSectionSizes.size()); }
    uint32_t ulSectionSize(uint32_t ulSection) const { return m_aulSectionSizes.at(ulSection); }
    uint32_t ulNumPresets() const { return static_cast<uint32_t>(m_acSets.size() - 1); }

    CSettingsSet& cSet(uint32_t ulSet) { return m_acSets.at(ulSet); }
    const CSettingsSet& cSet(uint32_t ulSet) const { return m_acSets.at(ulSet); }

    std::array<uint8_t, 4> m_aucModeBytes{};
    std::map<uint32_t, std::vector<std::string>> m_cNames;

private:
    std::vector<uint32_t> m_aulSectionSizes;
    std::vector<CSettingsSet> m_acSets;
};
