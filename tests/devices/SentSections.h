#pragma once

#include "devices/CCommsMessage.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// One section, or the memory information, of a settings set as a device of a sectioned family sends it: its
// preset-data message's payload behind the leading words (set and section; set and size for the memory information).
template <typename TDevice> std::vector<uint8_t> achSection(const TDevice& cDevice, uint32_t ulSet, uint32_t ulSection)
{
    const std::unique_ptr<CCommsMessage> pcMessage = cDevice.pcBuildPresetDataMessage(ulSet, ulSection);
    const uint8_t* pchPayload = pcMessage->pchGetPayload();
    const uint32_t ulSkip = ulSection == TDevice::SECTION_MEMORY_INFO ? 8 : 12;
    return std::vector<uint8_t>(pchPayload + ulSkip, pchPayload + pcMessage->m_ulPayloadLength);
}

// The device's copy of its settings sets laid out as the unit holds them, into cCopy: the current settings and each
// preset up to ulLastSet that bStored(p) says the device holds (p from 0), ulSections sections each and the memory
// information. Call with the device's lock held.
template <typename TDevice, typename TImage, typename TStored>
void vCopySentSets(const TDevice& cDevice, TImage& cCopy, uint32_t ulLastSet, uint32_t ulSections,
                   const TStored& bStored)
{
    for (uint32_t ulSet = 0; ulSet <= ulLastSet; ++ulSet)
    {
        auto& cSet = cCopy.cSet(ulSet);
        cSet.m_bStored = ulSet == 0 || bStored(ulSet - 1);
        if (!cSet.m_bStored)
            continue;
        for (uint32_t ulSection = 0; ulSection < ulSections; ++ulSection)
            cSet.m_cSections[ulSection] = achSection(cDevice, ulSet, ulSection);
        const std::vector<uint8_t> achInfo = achSection(cDevice, ulSet, TDevice::SECTION_MEMORY_INFO);
        std::copy(achInfo.begin(), achInfo.end(), cSet.m_achMemoryInfo.begin());
    }
}

// What a read of a unit gives the copy: the unit's image limited to its current settings and the stored presets up
// to ulLastSet, over cOut.
template <typename TImage> TImage cStoredSets(const TImage& cImage, uint32_t ulLastSet, TImage cOut = TImage{})
{
    for (uint32_t ulSet = 0; ulSet <= ulLastSet; ++ulSet)
        if (cImage.cSet(ulSet).m_bStored)
            cOut.cSet(ulSet) = cImage.cSet(ulSet);
    return cOut;
}
