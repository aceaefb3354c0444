#include "devsim/CSimTarskImage.h"

#include <algorithm>

namespace
{
constexpr uint32_t TARSK_OBJECT_GAIN = 0;
constexpr uint32_t TARSK_OBJECT_DELAY = 2;
constexpr uint32_t OBJECT_CROSSPOINT = 12;
constexpr uint32_t OBJECT_EQ_GAIN = 13;
constexpr uint32_t OBJECT_NETWORK_INPUT_GAIN = 14;

// A gain record's {level, flags, lock, second level, third level} into a 16-byte slot.
// Where the memory information keeps the sixteen output link masks.
constexpr uint32_t LINK_MASKS = 276;

void vPutGain(uint8_t* pchSlot, const uint8_t* pchFields)
{
    std::copy_n(pchFields, 4, pchSlot);
    std::copy_n(pchFields + 6, 8, pchSlot + 4);
    pchSlot[12] = pchFields[4];
    pchSlot[13] = pchFields[5];
}
} // namespace

CSimTarskImage::CSimTarskImage()
{
    for (CSettingsSet& cSet : m_acSets)
    {
        for (uint32_t ulSection = 0; ulSection < NUM_SECTIONS; ++ulSection)
            cSet.m_cSections[ulSection].assign(SECTION_SIZES[ulSection], 0);
        // Every output on its own: its link mask holds only its own bit.
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
            cSet.m_achMemoryInfo[LINK_MASKS + 4 * ulOutput + ulOutput / 8] = static_cast<uint8_t>(1u << ulOutput % 8);
    }
    m_acSets[0].m_bStored = true;
    for (uint32_t ulInput = 0; ulInput < m_astrNetworkNames.size(); ++ulInput)
        m_astrNetworkNames[ulInput] = "Net " + std::to_string(ulInput + 1);
}

bool CSimTarskImage::bApplyParameterRecord(const CSimRecord& cRecord)
{
    if (cRecord.m_lChannel < 0 || cRecord.m_lChannel >= static_cast<int32_t>(NUM_OUTPUTS))
        return false;
    const auto ulChannel = static_cast<uint32_t>(cRecord.m_lChannel);
    const std::vector<uint8_t>& achPayload = cRecord.m_achPayload;
    std::array<std::vector<uint8_t>, NUM_SECTIONS>& cSections = m_acSets[0].m_cSections;
    const size_t ulSize = achPayload.size();
    switch (cRecord.m_ulBlock)
    {
    case TARSK_OBJECT_GAIN:
    case OBJECT_EQ_GAIN:
        if (ulSize != 14)
            return false;
        vPutGain(cSections[ulOutputSection(ulChannel)].data() + ulOutputOffset(ulChannel) +
                     (cRecord.m_ulBlock == TARSK_OBJECT_GAIN ? OUTPUT_GAIN : OUTPUT_EQ_GAIN),
                 achPayload.data());
        return true;
    case OBJECT_NETWORK_INPUT_GAIN:
        if (ulSize != 14)
            return false;
        vPutGain(cSections[1].data() + ulChannel * GAIN_SLOT, achPayload.data());
        return true;
    case OBJECT_CROSSPOINT:
    {
        if (ulSize != 22)
            return false;
        const uint32_t ulInput = CSimRecord::ulReadWord(achPayload.data() + 4);
        if (ulInput >= 16)
            return false;
        vPutGain(cSections[ulCrosspointSection(ulChannel)].data() + ulCrosspointOffset(ulChannel, ulInput),
                 achPayload.data() + 8);
        return true;
    }
    case TARSK_OBJECT_DELAY:
        if (ulSize != 9)
            return false;
        std::copy_n(achPayload.data(), 9, cSections[0].data() + ulChannel * DELAY_SLOT);
        return true;
    default:
        return false;
    }
}
