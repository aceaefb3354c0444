/*
 * Keeps a unit's settings as raw section bytes and translates between that layout and the records
 * exchanged with it. Edit records, names and links change set 0 alone; bStore copies set 0 into a
 * preset and bRecall copies a preset back, group by group as its recall flags allow. Both
 * directions rest on the same offset helpers and slot constants, so a slot that moves must move in
 * the factory builder, the channel record and the edit code together. The section vectors must
 * keep their full sizes, because the code indexes them through raw pointers. There is no locking
 * here; the caller has to serialise access.
 */
#include "devsim/CSimMokImage.h"
#include "devsim/SimSettingsFields.h"

#include "devsim/CSimBlocks.h"

#include <algorithm>
#include <string>

namespace
{
// Byte offset of the flags word inside a gain slot; bRecall sets its lowest bit to mute an output.
constexpr uint32_t MOK_GAIN_FLAGS = 12;
constexpr uint32_t MOK_OBJECT_GAIN = 0;
constexpr uint32_t MOK_OBJECT_DELAY = 2;
// The record sizes are those of the edit payloads, which can be shorter than the slots they land
// in: a delay record has 9 bytes, its slot 12.
constexpr uint32_t MOK_GAIN_RECORD_SIZE = 14;
constexpr uint32_t MOK_DELAY_RECORD_SIZE = 9;
constexpr uint32_t MOK_OBJECT_MATRIX = 1;
constexpr uint32_t MOK_OBJECT_FILTER = 3;
constexpr uint32_t MOK_OBJECT_LIMITER = 4;
constexpr uint32_t MOK_OBJECT_COMPRESSOR = 5;
constexpr uint32_t MOK_OBJECT_DYNAMIC_EQ = 6;
constexpr uint32_t MOK_OBJECT_GRAPHIC_EQ = 11;
constexpr uint32_t MOK_FILTER_RECORD_SIZE = 22;
constexpr uint32_t MOK_LIMITER_RECORD_SIZE = 25;
constexpr uint32_t MOK_COMPRESSOR_RECORD_SIZE = 21;
constexpr uint32_t MOK_DYNAMIC_EQ_RECORD_SIZE = 47;
constexpr uint32_t MOK_GEQ_BANDS = 28;
// A crossover frequency of 10 Hz or less arrives as 0: the unit's lowest crossover frequency.
// Where a channel's blocks lie in the sections.
constexpr uint32_t MOK_INPUT_DEQ = CSimMokImage::GAIN_SLOT + CSimMokImage::COMPRESSOR_SLOT;
constexpr uint32_t MOK_INPUT_HIGH_PASS = 8 * CSimMokImage::BAND_SLOT;
constexpr uint32_t MOK_INPUT_GRAPHIC_EQ = MOK_INPUT_HIGH_PASS + CSimMokImage::XOVER_SLOT;
constexpr uint32_t MOK_OUTPUT_HIGH_PASS = 16 * CSimMokImage::BAND_SLOT;
constexpr uint32_t MOK_OUTPUT_LIMITER = CSimMokImage::OUTPUT_GAIN + CSimMokImage::GAIN_SLOT;

// Outputs 0 to 3 lie in section 3 and 4 to 7 in section 4. Output 5 is thus in section 4, and
// ulMokOutputOffset puts it one stride, 316 bytes, into that section.
uint32_t ulMokOutputSection(uint32_t ulOutput)
{
    return 3 + ulOutput / 4;
}

uint32_t ulMokOutputOffset(uint32_t ulOutput)
{
    return (ulOutput % 4) * CSimMokImage::OUTPUT_STRIDE;
}

// Takes the overall channel number, inputs first, unlike the two output helpers: channel 5, the
// second output, has its delay at 512 + 5 * 12 = 572.
uint32_t ulMokDelayOffset(uint32_t ulChannel)
{
    return CSimMokImage::DELAYS_OFFSET + ulChannel * CSimMokImage::DELAY_SLOT;
}

// The graphic EQ's records by id: 0 {band, gain}, 1 {bypass word}, 2 {28 gains}.
bool bPutMokGraphicEQ(uint8_t* pchSlot, uint32_t ulID, const std::vector<uint8_t>& achPayload)
{
    // The size is tested together with the id before anything is read, so a mismatch falls through
    // to the final false with the slot untouched.
    if (ulID == 0 && achPayload.size() == 8)
    {
        // Without this limit a band of 28 would write over the bypass word, which sits at byte 112
        // behind the 28 four-byte gains.
        const uint32_t ulBand = CSimRecord::ulReadWord(achPayload.data());
        if (ulBand >= MOK_GEQ_BANDS)
            return false;
        std::copy_n(achPayload.data() + 4, 4, pchSlot + ulBand * 4);
        return true;
    }
    if (ulID == 1 && achPayload.size() == 4)
    {
        // Only the first byte of the word is kept; the other three bytes of the slot's last word
        // stay as they were.
        pchSlot[MOK_GEQ_BANDS * 4] = achPayload[0];
        return true;
    }
    if (ulID == 2 && achPayload.size() == MOK_GEQ_BANDS * 4)
    {
        // Fills the first 112 bytes only, so the bypass state survives a change of all gains.
        std::copy(achPayload.begin(), achPayload.end(), pchSlot);
        return true;
    }
    return false;
}

// Copies a range to the same offset in another container of the same type, a section vector or the
// memory-information array. Nothing is checked here: the range must lie inside both.
template <typename TBytes> void vCopyMokRange(const TBytes& achFrom, TBytes& achTo, size_t ulFrom, size_t ulCount)
{
    std::copy_n(achFrom.begin() + static_cast<std::ptrdiff_t>(ulFrom), ulCount,
                achTo.begin() + static_cast<std::ptrdiff_t>(ulFrom));
}
} // namespace

CSimMokImage::CSimMokImage()
{
    // Gives the sections of every set their full size, presets included, so that offsets into a
    // set that was never stored are still valid.
    for (CSettingsSet& cSet : m_acSets)
        for (uint32_t ulSection = 0; ulSection < NUM_SECTIONS; ++ulSection)
            cSet.m_cSections[ulSection].assign(SECTION_SIZES[ulSection], 0);
    // bStore copies this flag along with the rest of the current set, which is what marks the
    // preset as stored.
    m_acSets[0].m_bStored = true;
}

// Builds the sections once by appending blocks and then copies them into all 101 sets. The order
// of the append calls is the layout, so it has to match the strides and slot offsets. Presets 1 to
// 100 receive factory contents but keep m_bStored false, so bRecall refuses them until something
// is stored there.
CSimMokImage CSimMokImage::cFactorySettings()
{
    // Frequencies are in hundredths of a hertz: 3175 is 31.75 Hz.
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
        // Appends this output's four crosspoints, so section 2 grows output by output. The flag is
        // true where the parities differ: output 0 gets false for inputs 0 and 2 and true for
        // inputs 1 and 3.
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
    // The delays need a loop of their own after the outputs, since they start only behind all 32
    // crosspoints.
    for (uint32_t ulChannel = 0; ulChannel < NUM_INPUTS + NUM_OUTPUTS; ++ulChannel)
        CSimBlocks::vDelay(cSections[2]);
    CSimMokImage cImage;
    for (uint32_t ulSet = 0; ulSet <= NUM_PRESETS; ++ulSet)
    {
        CSettingsSet& cSet = cImage.m_acSets[ulSet];
        cSet.m_cSections = cSections;
        // Every set carries its name, the channels' names and each channel linked with itself alone.
        uint8_t* pchInfo = cSet.m_achMemoryInfo.data();
        SimSettingsFields::vPutText(pchInfo, NAME_SIZE,
                                    ulSet == 0 ? "Current Settings" : "Preset " + std::to_string(ulSet));
        for (uint32_t ulChannel = 0; ulChannel < NUM_INPUTS + NUM_OUTPUTS; ++ulChannel)
        {
            const bool bInput = ulChannel < NUM_INPUTS;
            // Inputs and outputs are numbered separately, each from 0, so that a link mask fits
            // one byte: Input C gets 1 << 2 = 4, Output 1 gets 1 and Output 8 gets 128.
            const uint32_t ulNumber = bInput ? ulChannel : ulChannel - NUM_INPUTS;
            SimSettingsFields::vPutText(pchInfo + CHANNEL_NAMES_AT + ulChannel * CHANNEL_NAME_SIZE, CHANNEL_NAME_SIZE,
                                        bInput ? "Input " + std::string(1, static_cast<char>('A' + ulNumber))
                                               : "Output " + std::to_string(ulNumber + 1));
            pchInfo[LINK_MASKS_AT + ulChannel] = static_cast<uint8_t>(1U << ulNumber);
        }
    }
    return cImage;
}

// Gathers one channel's blocks from the sections they are spread over. Some blocks go through the
// CSimBlocks append helpers, which write their record form, while gains, limiter, graphic EQ and
// crosspoints are copied as they lie in the section.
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
        // An input reports only the first word of its delay slot; an output reports all 12 bytes.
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
    // Gain and limiter are neighbours in the section, so one copy of 16 + 28 = 44 bytes takes
    // both.
    achRecord.insert(achRecord.end(), pchOutput + OUTPUT_GAIN, pchOutput + MOK_OUTPUT_LIMITER + LIMITER_SLOT);
    const uint8_t* pchCrosspoints = cSections[2].data() + ulOutput * NUM_INPUTS * GAIN_SLOT;
    achRecord.insert(achRecord.end(), pchCrosspoints, pchCrosspoints + NUM_INPUTS * GAIN_SLOT);
    achRecord.insert(achRecord.end(), pchDelay, pchDelay + DELAY_SLOT);
    return achRecord;
}

// Finds the slot from channel and object code, checks the payload size and writes into set 0. Each
// check comes before the write it guards, so a refused record leaves the image as it was. Gain and
// delay are handled ahead of the switch because inputs and outputs both have them; with a wrong
// size they reach the default case and are refused.
bool CSimMokImage::bApplyParameterRecord(const CSimRecord& cRecord)
{
    // Tested on the signed value, so a negative channel is refused before the cast makes it a huge
    // index.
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
        SimSettingsFields::vPutGain(pchSlot, achPayload.data());
        return true;
    }
    if (cRecord.m_ulBlock == MOK_OBJECT_DELAY && achPayload.size() == MOK_DELAY_RECORD_SIZE)
    {
        std::copy_n(achPayload.data(), MOK_DELAY_RECORD_SIZE, cSections[2].data() + ulMokDelayOffset(ulChannel));
        return true;
    }
    const bool bInput = ulChannel < NUM_INPUTS;
    // These pointers are formed for both kinds of channel. The modulo, and output 0 for an input,
    // keep them inside their sections even where the case below will not use them.
    uint8_t* pchLevels = cSections[0].data() + (ulChannel % NUM_INPUTS) * INPUT_LEVELS_STRIDE;
    uint8_t* pchInputEQ = cSections[1].data() + (ulChannel % NUM_INPUTS) * INPUT_EQ_STRIDE;
    const uint32_t ulOutput = bInput ? 0 : ulChannel - NUM_INPUTS;
    uint8_t* pchOutput = cSections[ulMokOutputSection(ulOutput)].data() + ulMokOutputOffset(ulOutput);
    switch (cRecord.m_ulBlock)
    {
    case MOK_OBJECT_MATRIX:
    {
        // The crosspoint from input 0 comes without its index and sub-index words.
        const bool bIndexed = achPayload.size() == 22;
        if (bInput || (!bIndexed && achPayload.size() != MOK_GAIN_RECORD_SIZE))
            return false;
        // The 22-byte form is two words plus the 14-byte gain record, hence the payload offset of
        // 8. Input 3 of output 2 goes to slot 2 * 4 + 3 = 11, byte 176 of section 2.
        const uint32_t ulInput = bIndexed ? CSimRecord::ulReadWord(achPayload.data() + 4) : 0;
        if (ulInput >= NUM_INPUTS)
            return false;
        SimSettingsFields::vPutGain(cSections[2].data() + (ulOutput * NUM_INPUTS + ulInput) * GAIN_SLOT,
                                    achPayload.data() + (bIndexed ? 8 : 0));
        return true;
    }
    case MOK_OBJECT_FILTER:
    {
        // Inputs: eight EQ bands, then the high-pass; outputs: sixteen bands, the high-pass and the low-pass.
        const uint32_t ulBands = bInput ? 8 : 16;
        // A payload of the wrong size gets index 18, above the highest valid index of either kind
        // (8 for inputs, 17 for outputs), so the next test refuses it too.
        const uint32_t ulIndex =
            achPayload.size() == MOK_FILTER_RECORD_SIZE ? CSimRecord::ulReadWord(achPayload.data() + 16) : 18;
        if (ulIndex > ulBands + (bInput ? 0 : 1))
            return false;
        uint8_t* pchChannel = bInput ? pchInputEQ : pchOutput;
        // Crossover slots are half as wide as band slots, so the offset is worked out in two
        // parts: output index 17, the low-pass, lies at 16 * 16 + 1 * 8 = 264.
        SimSettingsFields::vPutFilter(ulIndex < ulBands
                                          ? pchChannel + ulIndex * BAND_SLOT
                                          : pchChannel + ulBands * BAND_SLOT + (ulIndex - ulBands) * XOVER_SLOT,
                                      achPayload.data(), ulIndex >= ulBands);
        return true;
    }
    case MOK_OBJECT_LIMITER:
        if (bInput || achPayload.size() != MOK_LIMITER_RECORD_SIZE)
            return false;
        // Writes 25 of the slot's 28 bytes; the last three are left alone.
        std::copy_n(achPayload.data(), MOK_LIMITER_RECORD_SIZE, pchOutput + MOK_OUTPUT_LIMITER);
        return true;
    case MOK_OBJECT_COMPRESSOR:
        if (!bInput || achPayload.size() != MOK_COMPRESSOR_RECORD_SIZE)
            return false;
        SimSettingsFields::vPutCompressor(pchLevels + GAIN_SLOT, achPayload.data());
        return true;
    case MOK_OBJECT_DYNAMIC_EQ:
    {
        if (!bInput || achPayload.size() != MOK_DYNAMIC_EQ_RECORD_SIZE)
            return false;
        const uint32_t ulBand = CSimRecord::ulReadWord(achPayload.data());
        if (ulBand > 2)
            return false;
        // The payload is passed from its start, band word included.
        SimSettingsFields::vPutDynamicBand(pchLevels + MOK_INPUT_DEQ + ulBand * DEQ_SLOT, achPayload.data());
        return true;
    }
    case MOK_OBJECT_GRAPHIC_EQ:
        return bInput && bPutMokGraphicEQ(pchInputEQ + MOK_INPUT_GRAPHIC_EQ, cRecord.m_ulMessageID, achPayload);
    default:
        return false;
    }
}

bool CSimMokImage::bTakeChannelNames(const std::vector<uint8_t>& achPayload)
{
    return SimSettingsFields::bTakeChannelNames(m_acSets[0].m_achMemoryInfo, achPayload, NUM_INPUTS + NUM_OUTPUTS,
                                                CHANNEL_NAME_SIZE, CHANNEL_NAMES_AT, ROUTING_MODE_AT);
}

bool CSimMokImage::bTakeLinks(const std::vector<uint8_t>& achPayload)
{
    return SimSettingsFields::bTakeLinks(m_acSets[0].m_achMemoryInfo, achPayload, NUM_INPUTS + NUM_OUTPUTS,
                                         LINK_MASKS_AT);
}

// Copies the current set whole, FIR data included, then lays the header's fields over the copy.
// The current set keeps its own name, channel names, links and routing mode; only its recall flags
// change.
bool CSimMokImage::bStore(uint32_t ulPreset, const uint8_t* pchHeader, size_t ulSize)
{
    if (ulPreset < 1 || ulPreset > NUM_PRESETS || ulSize != STORE_HEADER_SIZE)
        return false;
    CSettingsSet& cCurrent = m_acSets[0];
    CSettingsSet& cPreset = m_acSets[ulPreset];
    // Read before the copy below overwrites the preset. Contents left in a preset that is not
    // marked stored do not count, so its flags start from 0.
    const uint32_t ulFlags = cPreset.m_bStored ? CSimRecord::ulReadWord(&cPreset.m_achMemoryInfo[RECALL_FLAGS_AT]) : 0;
    CSimRecord::vPutWord(cCurrent.m_achMemoryInfo.data() + RECALL_FLAGS_AT, ulFlags);
    cPreset = cCurrent;
    auto itInfo = cPreset.m_achMemoryInfo.begin();
    std::copy_n(pchHeader, NAME_SIZE, itInfo);
    std::copy_n(pchHeader + NAME_SIZE, 12 * CHANNEL_NAME_SIZE, itInfo + CHANNEL_NAMES_AT);
    std::copy_n(pchHeader + NAME_SIZE + 12 * CHANNEL_NAME_SIZE, 12, itInfo + LINK_MASKS_AT);
    // The routing mode is the header's last byte, index 220 of 221.
    itInfo[ROUTING_MODE_AT] = pchHeader[ulSize - 1];
    return true;
}

// A set bit protects a group of the current settings, a clear bit lets the preset replace it.
// Flags of 0 recall everything and mute the outputs; flags of 6 keep inputs and matrix but still
// take the outputs, muted.
bool CSimMokImage::bRecall(uint32_t ulPreset)
{
    if (ulPreset < 1 || ulPreset > NUM_PRESETS || !m_acSets[ulPreset].m_bStored)
        return false;
    const CSettingsSet& cPreset = m_acSets[ulPreset];
    CSettingsSet& cCurrent = m_acSets[0];
    const uint32_t ulFlags = CSimRecord::ulReadWord(&cPreset.m_achMemoryInfo[RECALL_FLAGS_AT]);
    // Copies what a range of channels owns outside its own sections: delays, names and link masks.
    // Inputs are channels 0 to 3 and outputs 4 to 11, as in the edit records.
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
    // Stops at the delays, which share section 2 but belong to the input and output groups.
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
    // These three copies take bytes 0 to 63, 208 to 227 and 240 to 255. The gaps between them are
    // the channel names and link masks, which fnChannels has copied or deliberately left. The
    // recall flags at 216 are inside the second range, so the current set takes them over.
    vCopyMokRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, 0, NAME_SIZE);
    vCopyMokRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, WORDS_AT, LINK_MASKS_AT - WORDS_AT);
    vCopyMokRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, DELAY_COMPENSATION_AT,
                  MEMORY_INFO_SIZE - DELAY_COMPENSATION_AT);
    cCurrent.m_achFIRConfig = cPreset.m_achFIRConfig;
    // Must come after the sections are copied, or the preset's gains would overwrite the mute bit.
    // The bit is only ever set here, never cleared. For output 5 it is in section 4 at 316 + 272 +
    // 12 = 600.
    if ((ulFlags & 1) == 0)
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
            cCurrent.m_cSections[ulMokOutputSection(ulOutput)]
                                [ulMokOutputOffset(ulOutput) + OUTPUT_GAIN + MOK_GAIN_FLAGS] |= 1;
    return true;
}
