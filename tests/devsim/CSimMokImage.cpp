#include "devsim/CSimMokImage.h"

#include "devsim/CSimBlocks.h"

#include <algorithm>

namespace
{
constexpr uint32_t MOK_GAIN_FLAGS = 12;
constexpr uint32_t MOK_OBJECT_GAIN = 0;
constexpr uint32_t MOK_OBJECT_DELAY = 2;
constexpr uint32_t MOK_GAIN_RECORD_SIZE = 14;
constexpr uint32_t MOK_DELAY_RECORD_SIZE = 9;
// Where a channel's blocks lie in the sections.
constexpr uint32_t MOK_INPUT_DEQ = CSimMokImage::GAIN_SLOT + CSimMokImage::COMPRESSOR_SLOT;
constexpr uint32_t MOK_INPUT_HIGH_PASS = 8 * CSimMokImage::BAND_SLOT;
constexpr uint32_t MOK_INPUT_GRAPHIC_EQ = MOK_INPUT_HIGH_PASS + CSimMokImage::XOVER_SLOT;
constexpr uint32_t MOK_OUTPUT_HIGH_PASS = 16 * CSimMokImage::BAND_SLOT;
constexpr uint32_t MOK_OUTPUT_LIMITER = CSimMokImage::OUTPUT_GAIN + CSimMokImage::GAIN_SLOT;

uint32_t ulMokOutputSection(uint32_t ulOutput)
{
    return 3 + ulOutput / 4;
}

uint32_t ulMokOutputOffset(uint32_t ulOutput)
{
    return (ulOutput % 4) * CSimMokImage::OUTPUT_STRIDE;
}

uint32_t ulMokDelayOffset(uint32_t ulChannel)
{
    return CSimMokImage::DELAYS_OFFSET + ulChannel * CSimMokImage::DELAY_SLOT;
}

// A gain record's {level, flags, lock, second level, third level} into a 16-byte slot.
void vPutMokGain(uint8_t* pchSlot, const uint8_t* pchFields)
{
    std::copy_n(pchFields, 4, pchSlot);
    std::copy_n(pchFields + 6, 8, pchSlot + 4);
    pchSlot[MOK_GAIN_FLAGS] = pchFields[4];
    pchSlot[MOK_GAIN_FLAGS + 1] = pchFields[5];
}

template <typename TBytes> void vCopyMokRange(const TBytes& achFrom, TBytes& achTo, size_t ulFrom, size_t ulCount)
{
    std::copy_n(achFrom.begin() + static_cast<std::ptrdiff_t>(ulFrom), ulCount,
                achTo.begin() + static_cast<std::ptrdiff_t>(ulFrom));
}
} // namespace

CSimMokImage::CSimMokImage()
{
    for (CSettingsSet& cSet : m_acSets)
        for (uint32_t ulSection = 0; ulSection < NUM_SECTIONS; ++ulSection)
            cSet.m_cSections[ulSection].assign(SECTION_SIZES[ulSection], 0);
    m_acSets[0].m_bStored = true;
}

CSimMokImage CSimMokImage::cFactorySettings()
{
    constexpr uint32_t INPUT_BAND_HZ[] = {3175, 6250, 12500, 25000, 50000, 100000, 200000, 400000};
    constexpr uint32_t OUTPUT_BAND_HZ[] = {3175,  4375,  6250,   8750,   12500,  17500,  25000,  35000,
                                           50000, 70000, 100000, 140000, 200000, 280000, 400000, 560000};
    std::array<std::vector<uint8_t>, NUM_SECTIONS> cSections;
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
    {
        CSimBlocks::vGain(cSections[0]);
        CSimBlocks::vCompressor(cSections[0]);
        for (uint32_t ulBand = 0; ulBand < 3; ++ulBand)
            CSimBlocks::vDynamicBand(cSections[0]);
        for (const uint32_t ulFrequency : INPUT_BAND_HZ)
            CSimBlocks::vBand(cSections[1], ulFrequency);
        CSimBlocks::vHighPass(cSections[1]);
        CSimBlocks::vGraphicEQ(cSections[1]);
    }
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
            CSimBlocks::vGain(cSections[2], (ulInput + ulOutput) % 2 != 0);
        std::vector<uint8_t>& achOutput = cSections[ulMokOutputSection(ulOutput)];
        for (const uint32_t ulFrequency : OUTPUT_BAND_HZ)
            CSimBlocks::vBand(achOutput, ulFrequency);
        CSimBlocks::vHighPass(achOutput);
        CSimBlocks::vLowPass(achOutput);
        CSimBlocks::vGain(achOutput);
        CSimBlocks::vLimiter(achOutput);
    }
    for (uint32_t ulChannel = 0; ulChannel < NUM_INPUTS + NUM_OUTPUTS; ++ulChannel)
        CSimBlocks::vDelay(cSections[2]);
    CSimMokImage cImage;
    for (CSettingsSet& cSet : cImage.m_acSets)
        cSet.m_cSections = cSections;
    return cImage;
}

std::vector<uint8_t> CSimMokImage::achChannelRecord(uint32_t ulChannel) const
{
    const std::array<std::vector<uint8_t>, NUM_SECTIONS>& cSections = m_acSets[0].m_cSections;
    std::vector<uint8_t> achRecord;
    const uint8_t* pchDelay = cSections[2].data() + ulMokDelayOffset(ulChannel);
    if (ulChannel < NUM_INPUTS)
    {
        const uint8_t* pchLevels = cSections[0].data() + ulChannel * INPUT_LEVELS_STRIDE;
        const uint8_t* pchEQ = cSections[1].data() + ulChannel * INPUT_EQ_STRIDE;
        achRecord.insert(achRecord.end(), pchLevels, pchLevels + GAIN_SLOT);
        CSimBlocks::vAppendCompressorRecord(achRecord, pchLevels + GAIN_SLOT);
        for (uint32_t ulBand = 0; ulBand < 3; ++ulBand)
            CSimBlocks::vAppendDynamicBandRecord(achRecord, pchLevels + MOK_INPUT_DEQ + ulBand * DEQ_SLOT);
        for (uint32_t ulBand = 0; ulBand < 8; ++ulBand)
            CSimBlocks::vAppendBandRecord(achRecord, pchEQ + ulBand * BAND_SLOT);
        CSimBlocks::vAppendXoverRecord(achRecord, pchEQ + MOK_INPUT_HIGH_PASS);
        achRecord.insert(achRecord.end(), pchEQ + MOK_INPUT_GRAPHIC_EQ, pchEQ + MOK_INPUT_GRAPHIC_EQ + GEQ_SLOT);
        achRecord.insert(achRecord.end(), pchDelay, pchDelay + 4);
        return achRecord;
    }
    if (ulChannel >= NUM_INPUTS + NUM_OUTPUTS)
        return achRecord;
    const uint32_t ulOutput = ulChannel - NUM_INPUTS;
    const uint8_t* pchOutput = cSections[ulMokOutputSection(ulOutput)].data() + ulMokOutputOffset(ulOutput);
    for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
        CSimBlocks::vAppendBandRecord(achRecord, pchOutput + ulBand * BAND_SLOT);
    CSimBlocks::vAppendXoverRecord(achRecord, pchOutput + MOK_OUTPUT_HIGH_PASS);
    CSimBlocks::vAppendXoverRecord(achRecord, pchOutput + MOK_OUTPUT_HIGH_PASS + XOVER_SLOT);
    achRecord.insert(achRecord.end(), pchOutput + OUTPUT_GAIN, pchOutput + MOK_OUTPUT_LIMITER + LIMITER_SLOT);
    const uint8_t* pchCrosspoints = cSections[2].data() + ulOutput * NUM_INPUTS * GAIN_SLOT;
    achRecord.insert(achRecord.end(), pchCrosspoints, pchCrosspoints + NUM_INPUTS * GAIN_SLOT);
    achRecord.insert(achRecord.end(), pchDelay, pchDelay + DELAY_SLOT);
    return achRecord;
}

bool CSimMokImage::bApplyParameterRecord(const CSimRecord& cRecord)
{
    if (cRecord.m_lChannel < 0 || cRecord.m_lChannel >= static_cast<int32_t>(NUM_INPUTS + NUM_OUTPUTS))
        return false;
    const auto ulChannel = static_cast<uint32_t>(cRecord.m_lChannel);
    std::array<std::vector<uint8_t>, NUM_SECTIONS>& cSections = m_acSets[0].m_cSections;
    const std::vector<uint8_t>& achPayload = cRecord.m_achPayload;
    if (cRecord.m_ulBlock == MOK_OBJECT_GAIN && achPayload.size() == MOK_GAIN_RECORD_SIZE)
    {
        uint8_t* pchSlot = ulChannel < NUM_INPUTS ? cSections[0].data() + ulChannel * INPUT_LEVELS_STRIDE
                                                  : cSections[ulMokOutputSection(ulChannel - NUM_INPUTS)].data() +
                                                        ulMokOutputOffset(ulChannel - NUM_INPUTS) + OUTPUT_GAIN;
        vPutMokGain(pchSlot, achPayload.data());
        return true;
    }
    if (cRecord.m_ulBlock == MOK_OBJECT_DELAY && achPayload.size() == MOK_DELAY_RECORD_SIZE)
    {
        std::copy_n(achPayload.data(), MOK_DELAY_RECORD_SIZE, cSections[2].data() + ulMokDelayOffset(ulChannel));
        return true;
    }
    return false;
}

bool CSimMokImage::bStore(uint32_t ulPreset, const uint8_t* pchHeader, size_t ulSize)
{
    if (ulPreset < 1 || ulPreset > NUM_PRESETS || ulSize != STORE_HEADER_SIZE)
        return false;
    CSettingsSet& cCurrent = m_acSets[0];
    CSettingsSet& cPreset = m_acSets[ulPreset];
    const uint32_t ulFlags = cPreset.m_bStored ? CSimRecord::ulReadWord(&cPreset.m_achMemoryInfo[RECALL_FLAGS_AT]) : 0;
    CSimRecord::vPutWord(cCurrent.m_achMemoryInfo.data() + RECALL_FLAGS_AT, ulFlags);
    cPreset = cCurrent;
    auto itInfo = cPreset.m_achMemoryInfo.begin();
    std::copy_n(pchHeader, NAME_SIZE, itInfo);
    std::copy_n(pchHeader + NAME_SIZE, 12 * CHANNEL_NAME_SIZE, itInfo + CHANNEL_NAMES_AT);
    std::copy_n(pchHeader + NAME_SIZE + 12 * CHANNEL_NAME_SIZE, 12, itInfo + LINK_MASKS_AT);
    itInfo[ROUTING_MODE_AT] = pchHeader[ulSize - 1];
    return true;
}

bool CSimMokImage::bRecall(uint32_t ulPreset)
{
    if (ulPreset < 1 || ulPreset > NUM_PRESETS || !m_acSets[ulPreset].m_bStored)
        return false;
    const CSettingsSet& cPreset = m_acSets[ulPreset];
    CSettingsSet& cCurrent = m_acSets[0];
    const uint32_t ulFlags = CSimRecord::ulReadWord(&cPreset.m_achMemoryInfo[RECALL_FLAGS_AT]);
    const auto fnChannels = [&](uint32_t ulFirst, uint32_t ulCount)
    {
        vCopyMokRange(cPreset.m_cSections[2], cCurrent.m_cSections[2], ulMokDelayOffset(ulFirst), ulCount * DELAY_SLOT);
        vCopyMokRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, CHANNEL_NAMES_AT + ulFirst * CHANNEL_NAME_SIZE,
                      ulCount * CHANNEL_NAME_SIZE);
        vCopyMokRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, LINK_MASKS_AT + ulFirst, ulCount);
    };
    if ((ulFlags & 2) == 0)
    {
        cCurrent.m_cSections[0] = cPreset.m_cSections[0];
        cCurrent.m_cSections[1] = cPreset.m_cSections[1];
        fnChannels(0, NUM_INPUTS);
    }
    if ((ulFlags & 4) == 0)
        vCopyMokRange(cPreset.m_cSections[2], cCurrent.m_cSections[2], 0, DELAYS_OFFSET);
    if ((ulFlags & 8) == 0)
    {
        cCurrent.m_cSections[3] = cPreset.m_cSections[3];
        cCurrent.m_cSections[4] = cPreset.m_cSections[4];
        cCurrent.m_cFIRBlocks = cPreset.m_cFIRBlocks;
        cCurrent.m_achFIRNames = cPreset.m_achFIRNames;
        fnChannels(NUM_INPUTS, NUM_OUTPUTS);
    }
    vCopyMokRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, 0, NAME_SIZE);
    vCopyMokRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, WORDS_AT, LINK_MASKS_AT - WORDS_AT);
    vCopyMokRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, DELAY_COMPENSATION_AT,
                  MEMORY_INFO_SIZE - DELAY_COMPENSATION_AT);
    cCurrent.m_achFIRConfig = cPreset.m_achFIRConfig;
    if ((ulFlags & 1) == 0)
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
            cCurrent.m_cSections[ulMokOutputSection(ulOutput)]
                                [ulMokOutputOffset(ulOutput) + OUTPUT_GAIN + MOK_GAIN_FLAGS] |= 1;
    return true;
}
