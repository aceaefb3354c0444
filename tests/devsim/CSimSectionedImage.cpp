/*
 * Builds the starting image for a sectioned unit, with the sections of every set zeroed and only
 * set 0 marked stored.
 */
#include "devsim/CSimSectionedImage.h"

CSimSectionedImage::CSimSectionedImage(std::vector<uint32_t> aulSectionSizes, uint32_t ulPresets,
                                       const std::vector<uint32_t>& aulNameRequests, uint32_t ulNames)
    : m_aulSectionSizes(std::move(aulSectionSizes)), m_acSets(ulPresets + 1)
{
    for (CSettingsSet& cSet : m_acSets)
        for (const uint32_t ulSize : m_aulSectionSizes)
            cSet.m_cSections.emplace_back(ulSize, 0);
    m_acSets[0].m_bStored = true;
    // The ids must differ: one listed twice would get its names appended twice.
    for (const uint32_t ulRequest : aulNameRequests)
        for (uint32_t ulName = 0; ulName < ulNames; ++ulName)
            m_cNames[ulRequest].push_back("Net " + std::to_string(ulName + 1));
}
