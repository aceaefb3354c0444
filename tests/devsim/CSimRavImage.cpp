/*
 * Keeps a simulated Rav unit's settings as raw byte sections, set 0 for the current settings and
 * one further set per preset, and converts between those bytes and the records exchanged with the
 * application. Edit records are written into set 0 by bApplyParameterRecord, and cChannelRecord
 * reads set 0 back in a differently ordered layout. bStore copies set 0 into a preset, and bRecall
 * copies back the parts that the preset's recall flags let through. The slot offsets serve both
 * directions, so a changed slot layout has to be followed in the reading and the writing helpers
 * alike.
 */
#include "devsim/CSimRavImage.h"
#include "devsim/SimSettingsFields.h"

#include "devsim/CSimBlocks.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace
{
// Each offset is the previous one plus the size of the block before it, counted from the start of
// one channel's part of its section. The order has to match the order in which cFactorySettings
// appends the blocks, or edits would land in the wrong block.
constexpr uint32_t INPUT_EQ = CSimRavImage::GAIN_SLOT;
constexpr uint32_t INPUT_COMPRESSOR = INPUT_EQ + 6 * CSimRavImage::EQ_SLOT;
constexpr uint32_t INPUT_DELAY = INPUT_COMPRESSOR + CSimRavImage::COMPRESSOR_SLOT;
constexpr uint32_t INPUT_HIGH_PASS = INPUT_DELAY + CSimRavImage::DELAY_SLOT;
constexpr uint32_t INPUT_DEQ = INPUT_HIGH_PASS + CSimRavImage::XOVER_SLOT;
constexpr uint32_t OUTPUT_EQ = CSimRavImage::NUM_INPUTS * CSimRavImage::GAIN_SLOT;
constexpr uint32_t OUTPUT_HIGH_PASS = OUTPUT_EQ + 8 * CSimRavImage::EQ_SLOT;
constexpr uint32_t OUTPUT_LOW_PASS = OUTPUT_HIGH_PASS + CSimRavImage::XOVER_SLOT;
constexpr uint32_t OUTPUT_DEQ = OUTPUT_LOW_PASS + CSimRavImage::XOVER_SLOT;
// The level offsets count within section 3, where each output keeps its gain, limiter and delay
// apart from its crosspoints and filters.
constexpr uint32_t LEVEL_LIMITER = CSimRavImage::GAIN_SLOT;
constexpr uint32_t LEVEL_DELAY = LEVEL_LIMITER + CSimRavImage::LIMITER_SLOT;

constexpr uint32_t OBJECT_GAIN = 0;
constexpr uint32_t OBJECT_MATRIX = 1;
constexpr uint32_t OBJECT_DELAY = 2;
constexpr uint32_t OBJECT_FILTER = 3;
constexpr uint32_t OBJECT_LIMITER = 4;
constexpr uint32_t OBJECT_COMPRESSOR = 5;
constexpr uint32_t OBJECT_DYNAMIC_EQ = 6;

// Exact payload lengths: a filter record is five words and two bytes, 22 in all, and a dynamic
// band is eleven words and three bytes, 47. bApplyParameterRecord refuses other lengths, which
// keeps the fixed-offset reads of the vTake helpers inside the payload.
constexpr uint32_t FILTER_RECORD_SIZE = 22;
constexpr uint32_t LIMITER_RECORD_SIZE = 25;
constexpr uint32_t COMPRESSOR_RECORD_SIZE = 21;
constexpr uint32_t DYNAMIC_EQ_RECORD_SIZE = 47;
// A crossover frequency of 10 Hz or less arrives as 0: the unit's lowest crossover frequency.

// Models whose outputs are named with letters from A instead of numbers from 1.
constexpr uint32_t LETTERED_OUTPUT_MODELS[] = {206, 207, 210, 211, 213, 214, 221, 222, 225,
                                               228, 230, 231, 232, 233, 236, 237, 242, 243};

using Bytes = std::vector<uint8_t>;

// Copies the four bytes as they stand, so the slot's byte order carries over into the record.
void vWord(Bytes& achOut, const uint8_t* pchSlot, uint32_t ulOffset)
{
    achOut.insert(achOut.end(), pchSlot + ulOffset, pchSlot + ulOffset + 4);
}

void vByteAsWord(Bytes& achOut, uint8_t ucByte)
{
    CSimRecord::vAppendWord(achOut, ucByte);
}

// Channel-record forms of the slots: the record orders and widens the fields differently from the section.
void vGain(Bytes& achOut, const uint8_t* pchSlot)
{
    vWord(achOut, pchSlot, 0);
    // These eight bytes stand where the slot has its second and third level; they go out as zero
    // whatever the slot holds, which makes the gain 14 bytes long.
    achOut.insert(achOut.end(), 8, 0);
    achOut.push_back(pchSlot[12]);
    achOut.push_back(pchSlot[13]);
}

void vCrosspoint(Bytes& achOut, const uint8_t* pchSlot)
{
    vWord(achOut, pchSlot, 0);
    achOut.insert(achOut.end(), 8, 0);
    // Of the flag byte just bit 0 is reported, and the lock byte after it is sent as zero, unlike
    // in vGain.
    achOut.push_back(pchSlot[12] & 1);
    achOut.push_back(0);
}

// The slot holds frequency, gain, Q and then the type as one byte; the record puts the type first
// and widens it to a word, 18 bytes in all.
void vEQBand(Bytes& achOut, const uint8_t* pchSlot)
{
    vByteAsWord(achOut, pchSlot[12]);
    vWord(achOut, pchSlot, 0);
    vWord(achOut, pchSlot, 4);
    vWord(achOut, pchSlot, 8);
    achOut.push_back(pchSlot[13]);
    achOut.push_back(pchSlot[14]);
}

void vXover(Bytes& achOut, const uint8_t* pchSlot)
{
    vByteAsWord(achOut, pchSlot[4]);
    vWord(achOut, pchSlot, 0);
    achOut.push_back(pchSlot[5]);
    achOut.push_back(pchSlot[6]);
}

void vCompressor(Bytes& achOut, const uint8_t* pchSlot)
{
    // The slot's order is threshold, attack, release, ratio, knee. Here the knee at 16 goes out
    // before the ratio at 12, whereas the edit record read by vTakeCompressor has the ratio
    // second, so the two offset lists are not interchangeable.
    for (const uint32_t ulOffset : {0U, 4U, 8U, 16U, 12U})
        vWord(achOut, pchSlot, ulOffset);
    achOut.push_back(pchSlot[20]);
}

void vDelay(Bytes& achOut, const uint8_t* pchSlot)
{
    vWord(achOut, pchSlot, 0);
    vWord(achOut, pchSlot, 4);
    achOut.push_back(pchSlot[8]);
}

// The slot begins with the dynamics (0 to 20) and keeps the filter from 24 on; the record sends
// the filter first. The word at 40, the filter mode, follows the dynamics, and the byte at 20
// closes the 43 bytes.
void vDEQBand(Bytes& achOut, const uint8_t* pchSlot)
{
    vByteAsWord(achOut, pchSlot[36]);
    for (const uint32_t ulOffset : {24U, 28U, 32U})
        vWord(achOut, pchSlot, ulOffset);
    achOut.push_back(pchSlot[37]);
    achOut.push_back(pchSlot[38]);
    for (const uint32_t ulOffset : {0U, 4U, 8U, 16U, 12U, 40U})
        vWord(achOut, pchSlot, ulOffset);
    achOut.push_back(pchSlot[20]);
}

void vLimiter(Bytes& achOut, const uint8_t* pchSlot)
{
    for (const uint32_t ulOffset : {0U, 4U, 8U, 12U, 16U, 20U})
        vWord(achOut, pchSlot, ulOffset);
    achOut.push_back(pchSlot[24]);
}

// The edit records' fields into a slot, each word to its offset; reserved bytes stay as they are.
void vWordsInto(uint8_t* pchSlot, const uint8_t* pchFields, std::initializer_list<uint32_t> aulOffsets)
{
    for (const uint32_t ulOffset : aulOffsets)
    {
        std::copy_n(pchFields, 4, pchSlot + ulOffset);
        pchFields += 4;
    }
}

// {gain, frequency, Q, type, index, bypass, lock} into an EQ band or, with bXover, a crossover filter.
void vTakeFilter(uint8_t* pchSlot, const uint8_t* pchFields, bool bXover)
{
    uint32_t ulFrequency = CSimRecord::ulReadWord(pchFields + 4);
    if (bXover)
    {
        // The slot must hold a real frequency, so the 0 that stands for the lowest one is replaced
        // before it is written. Gain and Q are dropped, as a crossover slot has no place for them.
        if (ulFrequency == 0)
            ulFrequency = SimSettingsFields::LOWEST_XOVER_HZ;
        CSimRecord::vPutWord(pchSlot, ulFrequency);
        pchSlot[4] = pchFields[12];
        pchSlot[5] = pchFields[20];
        pchSlot[6] = pchFields[21];
        return;
    }
    // The record has the gain before the frequency, the slot the frequency before the gain.
    CSimRecord::vPutWord(pchSlot, ulFrequency);
    std::copy_n(pchFields, 4, pchSlot + 4);
    std::copy_n(pchFields + 8, 4, pchSlot + 8);
    pchSlot[12] = pchFields[12];
    pchSlot[13] = pchFields[20];
    pchSlot[14] = pchFields[21];
}

// {threshold, ratio, attack, release, knee, flag}: the slot keeps the ratio after the times.
void vTakeCompressor(uint8_t* pchSlot, const uint8_t* pchFields)
{
    vWordsInto(pchSlot, pchFields, {0, 12, 4, 8, 16});
    pchSlot[20] = pchFields[20];
}

// {threshold, attack, release, clip threshold, clip release, automatic, lock}: the slot's own order.
void vTakeLimiter(uint8_t* pchSlot, const uint8_t* pchFields)
{
    std::copy_n(pchFields, LIMITER_RECORD_SIZE, pchSlot);
}

// {index, gain, frequency, Q, type, threshold, ratio, attack, release, knee, filter mode, bypass, second byte,
// third byte}.
void vTakeDynamicBand(uint8_t* pchSlot, const uint8_t* pchFields)
{
    // Skipping the index word, gain goes to 28, frequency to 24 and Q to 32. The type word at byte
    // 16 is then narrowed to one byte, which is why the next run of words starts at byte 20.
    vWordsInto(pchSlot, pchFields + 4, {28, 24, 32});
    pchSlot[36] = pchFields[16];
    vWordsInto(pchSlot, pchFields + 20, {0, 12, 4, 8, 16, 40});
    pchSlot[37] = pchFields[44];
    pchSlot[38] = pchFields[45];
    pchSlot[20] = pchFields[46];
}

} // namespace

// Gives every section its full size, so that the offset arithmetic in the other methods stays
// inside the vectors. Set 0 is the current settings and counts as stored from the start.
CSimRavImage::CSimRavImage()
{
    for (CSettingsSet& cSet : m_acSets)
        for (uint32_t ulSection = 0; ulSection < NUM_SECTIONS; ++ulSection)
            cSet.m_cSections[ulSection].assign(SECTION_SIZES[ulSection], 0);
    m_acSets[0].m_bStored = true;
}

CSimRavImage CSimRavImage::cFactorySettings(uint32_t ulModel)
{
    // The bands sit an octave apart from 63.5 Hz; the crosspoint from input k to output j is muted when k + j is odd.
    constexpr uint32_t BAND_HZ[] = {6350, 12500, 25000, 50000, 100000, 200000, 400000, 800000};
    // Built once by appending and then copied into every set in place of the zeroed sections. The
    // blocks appended must add up to the section sizes, as the offsets rely on them.
    std::array<std::vector<uint8_t>, NUM_SECTIONS> cSections;
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
    {
        std::vector<uint8_t>& achInput = cSections[0];
        CSimBlocks::vGain(achInput);
        for (uint32_t ulBand = 0; ulBand < 6; ++ulBand)
            CSimBlocks::vBand(achInput, BAND_HZ[ulBand]);
        CSimBlocks::vCompressor(achInput);
        CSimBlocks::vDelay(achInput);
        CSimBlocks::vHighPass(achInput);
        CSimBlocks::vDynamicBand(achInput);
        CSimBlocks::vDynamicBand(achInput);
    }
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        std::vector<uint8_t>& achOutput = cSections[ulOutputSection(ulOutput)];
        for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
            CSimBlocks::vGain(achOutput, (ulInput + ulOutput) % 2 != 0);
        for (const uint32_t ulFrequency : BAND_HZ)
            CSimBlocks::vBand(achOutput, ulFrequency);
        CSimBlocks::vHighPass(achOutput);
        CSimBlocks::vLowPass(achOutput);
        CSimBlocks::vDynamicBand(achOutput);
        CSimBlocks::vDynamicBand(achOutput);
        // The levels are appended within the output loop, so section 3 holds gain, limiter and
        // delay together for each output in turn.
        CSimBlocks::vGain(cSections[3]);
        CSimBlocks::vLimiter(cSections[3]);
        CSimBlocks::vDelay(cSections[3]);
    }
    CSimRavImage cImage;
    const bool bLettered = std::ranges::find(LETTERED_OUTPUT_MODELS, ulModel) != std::end(LETTERED_OUTPUT_MODELS);
    for (uint32_t ulSet = 0; ulSet <= NUM_PRESETS; ++ulSet)
    {
        // A preset is filled here but not marked as stored, so bRecall keeps refusing it until the
        // mark is set, as bStore does.
        CSettingsSet& cSet = cImage.m_acSets[ulSet];
        cSet.m_cSections = cSections;
        // Every set carries its name, the channels' names and each channel linked with itself alone.
        uint8_t* pchInfo = cSet.m_achMemoryInfo.data();
        SimSettingsFields::vPutText(pchInfo, NAME_SIZE,
                                    ulSet == 0 ? "Current Settings" : "Preset " + std::to_string(ulSet));
        for (uint32_t ulChannel = 0; ulChannel < NUM_INPUTS + NUM_OUTPUTS; ++ulChannel)
        {
            const bool bInput = ulChannel < NUM_INPUTS;
            const uint32_t ulNumber = bInput ? ulChannel : ulChannel - NUM_INPUTS;
            // Inputs always take letters. The third output becomes "Output C" on a lettered model
            // and "Output 3" on the others.
            const std::string strNumber =
                bInput || bLettered ? std::string(1, static_cast<char>('A' + ulNumber)) : std::to_string(ulNumber + 1);
            SimSettingsFields::vPutText(pchInfo + CHANNEL_NAMES_AT + ulChannel * CHANNEL_NAME_SIZE, CHANNEL_NAME_SIZE,
                                        (bInput ? "Input " : "Output ") + strNumber);
            // The bit is counted within the inputs or within the outputs, so the first output has
            // mask 1 just like the first input.
            pchInfo[LINK_MASKS_AT + ulChannel] = static_cast<uint8_t>(1U << ulNumber);
        }
    }
    return cImage;
}

// Builds the payload by appending, so the order of the calls is the record's layout. Channels are
// numbered with the inputs first and the outputs after them; a number beyond both gives no record.
std::optional<CSimRecord> CSimRavImage::cChannelRecord(uint32_t ulChannel) const
{
    const CSettingsSet& cCurrent = m_acSets[0];
    Bytes achPayload;
    if (ulChannel < NUM_INPUTS)
    {
        // An input's record comes to 248 bytes: gain 14, six bands 108, compressor 21, delay 9,
        // high-pass 10 and two dynamic bands 86.
        const uint8_t* pchInput = cCurrent.m_cSections[0].data() + ulInputOffset(ulChannel);
        vGain(achPayload, pchInput);
        for (uint32_t ulBand = 0; ulBand < 6; ++ulBand)
            vEQBand(achPayload, pchInput + INPUT_EQ + ulBand * EQ_SLOT);
        vCompressor(achPayload, pchInput + INPUT_COMPRESSOR);
        vDelay(achPayload, pchInput + INPUT_DELAY);
        vXover(achPayload, pchInput + INPUT_HIGH_PASS);
        for (uint32_t ulBand = 0; ulBand < 2; ++ulBand)
            vDEQBand(achPayload, pchInput + INPUT_DEQ + ulBand * DEQ_SLOT);
    }
    else if (ulChannel < NUM_INPUTS + NUM_OUTPUTS)
    {
        const uint32_t ulOutput = ulChannel - NUM_INPUTS;
        // An output's settings are gathered from two places: crosspoints and filters from its own
        // section, then gain, limiter and delay from section 3.
        const uint8_t* pchOutput = cCurrent.m_cSections[ulOutputSection(ulOutput)].data() + ulOutputOffset(ulOutput);
        const uint8_t* pchLevels = cCurrent.m_cSections[3].data() + ulLevelOffset(ulOutput);
        for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
            vCrosspoint(achPayload, pchOutput + ulInput * GAIN_SLOT);
        for (uint32_t ulBand = 0; ulBand < 8; ++ulBand)
            vEQBand(achPayload, pchOutput + OUTPUT_EQ + ulBand * EQ_SLOT);
        vXover(achPayload, pchOutput + OUTPUT_HIGH_PASS);
        vXover(achPayload, pchOutput + OUTPUT_LOW_PASS);
        for (uint32_t ulBand = 0; ulBand < 2; ++ulBand)
            vDEQBand(achPayload, pchOutput + OUTPUT_DEQ + ulBand * DEQ_SLOT);
        vGain(achPayload, pchLevels);
        vLimiter(achPayload, pchLevels + LEVEL_LIMITER);
        vDelay(achPayload, pchLevels + LEVEL_DELAY);
    }
    else
        return std::nullopt;
    return CSimRecord{static_cast<int32_t>(ulChannel), 0xFFFFFFFF, SIM_MSG_GET_DEVICE_INFO, std::move(achPayload)};
}

// Writes one edit into the current settings. The block number selects the kind of object, and the
// channel and any index in the payload select the slot. Every check comes before the write, so a
// false result leaves the settings unchanged.
bool CSimRavImage::bApplyParameterRecord(const CSimRecord& cRecord)
{
    if (cRecord.m_lChannel < 0 || cRecord.m_lChannel >= static_cast<int32_t>(NUM_INPUTS + NUM_OUTPUTS))
        return false;
    const auto ulChannel = static_cast<uint32_t>(cRecord.m_lChannel);
    const bool bInput = ulChannel < NUM_INPUTS;
    const uint32_t ulOutput = bInput ? 0 : ulChannel - NUM_INPUTS;
    const Bytes& achPayload = cRecord.m_achPayload;
    CSettingsSet& cCurrent = m_acSets[0];
    // All three pointers are formed for every channel. The remainder here, and output 0 standing
    // in for an input above, keep the ones that do not apply within their sections; the cases
    // below then choose by bInput.
    uint8_t* pchInput = cCurrent.m_cSections[0].data() + ulInputOffset(ulChannel % NUM_INPUTS);
    uint8_t* pchOutput = cCurrent.m_cSections[ulOutputSection(ulOutput)].data() + ulOutputOffset(ulOutput);
    uint8_t* pchLevels = cCurrent.m_cSections[3].data() + ulLevelOffset(ulOutput);
    // The gain record's {level, flags, lock, second level, third level} into a 16-byte slot.
    auto fnGain = [](uint8_t* pchSlot, const uint8_t* pchFields)
    {
        std::copy_n(pchFields, 4, pchSlot);
        // The record has flags and lock at 4 and 5, ahead of the extra levels at 6 to 13; the slot
        // has the levels at 4 to 11 and the two bytes after them.
        std::copy_n(pchFields + 6, 8, pchSlot + 4);
        pchSlot[12] = pchFields[4];
        pchSlot[13] = pchFields[5];
    };
    switch (cRecord.m_ulBlock)
    {
    case OBJECT_GAIN:
        if (achPayload.size() != 14)
            return false;
        fnGain(bInput ? pchInput : pchLevels, achPayload.data());
        return true;
    case OBJECT_MATRIX:
    {
        // The crosspoint from input 0 comes without its index and sub-index words.
        if ((achPayload.size() != 14 && achPayload.size() != 22) || bInput)
            return false;
        const bool bIndexed = achPayload.size() == 22;
        // The second word names the input and the gain fields follow from byte 8. For input 2 they
        // go to the third gain slot, 32 bytes into the output's part.
        const uint32_t ulInput = bIndexed ? CSimRecord::ulReadWord(achPayload.data() + 4) : 0;
        if (ulInput >= NUM_INPUTS)
            return false;
        fnGain(pchOutput + ulInput * GAIN_SLOT, achPayload.data() + (bIndexed ? 8 : 0));
        return true;
    }
    case OBJECT_DELAY:
        if (achPayload.size() != 9)
            return false;
        // Two words and a byte, in the same order in record and slot, so they are copied in one
        // go.
        std::copy_n(achPayload.data(), 9, bInput ? pchInput + INPUT_DELAY : pchLevels + LEVEL_DELAY);
        return true;
    case OBJECT_FILTER:
    {
        if (achPayload.size() != FILTER_RECORD_SIZE)
            return false;
        // Inputs: six EQ bands, then the high-pass; outputs: eight EQ bands, the high-pass and the low-pass.
        const uint32_t ulIndex = CSimRecord::ulReadWord(achPayload.data() + 16);
        const uint32_t ulBands = bInput ? 6 : 8;
        // The highest index is 6 for an input, its high-pass, and 9 for an output, its low-pass;
        // on an output, 8 is the high-pass.
        if (ulIndex > ulBands + (bInput ? 0 : 1))
            return false;
        uint8_t* pchSlot = nullptr;
        if (ulIndex < ulBands)
            pchSlot = (bInput ? pchInput + INPUT_EQ : pchOutput + OUTPUT_EQ) + ulIndex * EQ_SLOT;
        else
            pchSlot = bInput ? pchInput + INPUT_HIGH_PASS
                             : pchOutput + (ulIndex == ulBands ? OUTPUT_HIGH_PASS : OUTPUT_LOW_PASS);
        vTakeFilter(pchSlot, achPayload.data(), ulIndex >= ulBands);
        return true;
    }
    case OBJECT_LIMITER:
        // Limiters exist on outputs alone, compressors on inputs alone; a record for the other
        // side is refused even when its length is right.
        if (achPayload.size() != LIMITER_RECORD_SIZE || bInput)
            return false;
        vTakeLimiter(pchLevels + LEVEL_LIMITER, achPayload.data());
        return true;
    case OBJECT_COMPRESSOR:
        if (achPayload.size() != COMPRESSOR_RECORD_SIZE || !bInput)
            return false;
        vTakeCompressor(pchInput + INPUT_COMPRESSOR, achPayload.data());
        return true;
    case OBJECT_DYNAMIC_EQ:
    {
        if (achPayload.size() != DYNAMIC_EQ_RECORD_SIZE)
            return false;
        const uint32_t ulIndex = CSimRecord::ulReadWord(achPayload.data());
        // Each channel has two dynamic bands. The whole payload is passed on, index word included,
        // because vTakeDynamicBand counts its offsets from there.
        if (ulIndex > 1)
            return false;
        vTakeDynamicBand((bInput ? pchInput + INPUT_DEQ : pchOutput + OUTPUT_DEQ) + ulIndex * DEQ_SLOT,
                         achPayload.data());
        return true;
    }
    default:
        return false;
    }
}

bool CSimRavImage::bTakeChannelNames(const std::vector<uint8_t>& achPayload)
{
    // Just set 0 is handed over, so the presets keep the names they were stored with.
    return SimSettingsFields::bTakeChannelNames(m_acSets[0].m_achMemoryInfo, achPayload, NUM_INPUTS + NUM_OUTPUTS,
                                                CHANNEL_NAME_SIZE, CHANNEL_NAMES_AT, ROUTING_MODE_AT);
}

bool CSimRavImage::bTakeLinks(const std::vector<uint8_t>& achPayload)
{
    return SimSettingsFields::bTakeLinks(m_acSets[0].m_achMemoryInfo, achPayload, NUM_INPUTS + NUM_OUTPUTS,
                                         LINK_MASKS_AT);
}

// Copies a stored preset into the current settings, part by part. A set bit in the preset's recall
// flags holds a part back: 2 the inputs, 4 the crosspoints, 8 the outputs' filters and levels.
// Flags of 4 thus recall inputs and outputs but leave the current crosspoints alone. Set 0 and
// presets not marked as stored are refused before anything changes.
bool CSimRavImage::bRecall(uint32_t ulPreset)
{
    if (ulPreset == 0 || ulPreset > NUM_PRESETS || !m_acSets[ulPreset].m_bStored)
        return false;
    const CSettingsSet& cPreset = m_acSets[ulPreset];
    CSettingsSet& cCurrent = m_acSets[0];
    const uint32_t ulFlags = CSimRecord::ulReadWord(cPreset.m_achMemoryInfo.data() + RECALL_FLAGS_AT);
    const bool bInputs = (ulFlags & 2) == 0;
    const bool bMatrix = (ulFlags & 4) == 0;
    const bool bOutputs = (ulFlags & 8) == 0;
    if (bInputs)
        cCurrent.m_cSections[0] = cPreset.m_cSections[0];
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        const uint32_t ulSection = ulOutputSection(ulOutput);
        const uint32_t ulStart = ulOutputOffset(ulOutput);
        const auto itFrom = cPreset.m_cSections[ulSection].begin() + ulStart;
        const auto itTo = cCurrent.m_cSections[ulSection].begin() + ulStart;
        // An output's part splits at OUTPUT_EQ, with the crosspoints before it and the filters
        // after it, so the two can be recalled independently.
        if (bMatrix)
            std::copy(itFrom, itFrom + OUTPUT_EQ, itTo);
        if (bOutputs)
            std::copy(itFrom + OUTPUT_EQ, itFrom + OUTPUT_STRIDE, itTo + OUTPUT_EQ);
    }
    if (bOutputs)
        cCurrent.m_cSections[3] = cPreset.m_cSections[3];
    // Bit 0 works the other way: when it is clear, bit 0 of every output's gain flags is set, even
    // if the outputs were held back. This has to follow the copy of section 3, which would
    // overwrite it.
    if ((ulFlags & 1) == 0)
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
            cCurrent.m_cSections[3][ulLevelOffset(ulOutput) + 12] |= 1;
    auto& achTo = cCurrent.m_achMemoryInfo;
    const auto& achFrom = cPreset.m_achMemoryInfo;
    // The preset's name is taken over whatever the flags say.
    std::copy(achFrom.begin(), achFrom.begin() + NAME_SIZE, achTo.begin());
    for (uint32_t ulChannel = 0; ulChannel < NUM_INPUTS + NUM_OUTPUTS; ++ulChannel)
    {
        // Names and link masks go with their channel: held-back inputs or outputs keep their
        // current ones. The crosspoint flag plays no part here.
        if (ulChannel < NUM_INPUTS ? !bInputs : !bOutputs)
            continue;
        const uint32_t ulName = CHANNEL_NAMES_AT + ulChannel * CHANNEL_NAME_SIZE;
        std::copy(achFrom.begin() + ulName, achFrom.begin() + ulName + CHANNEL_NAME_SIZE, achTo.begin() + ulName);
        achTo[LINK_MASKS_AT + ulChannel] = achFrom[LINK_MASKS_AT + ulChannel];
    }
    std::copy(achFrom.begin() + ALWAYS_RECALLED_AT, achFrom.begin() + LINK_MASKS_AT,
              achTo.begin() + ALWAYS_RECALLED_AT);
    std::copy(achFrom.begin() + RESERVED_TAIL_AT, achFrom.end(), achTo.begin() + RESERVED_TAIL_AT);
    return true;
}

// Saves the current settings as a preset, with the names, link masks and routing mode taken from
// the record. These go into the preset alone; set 0 is not changed. An earlier preset under the
// number is overwritten.
bool CSimRavImage::bStore(uint32_t ulPreset, const std::vector<uint8_t>& achRecord)
{
    if (ulPreset == 0 || ulPreset > NUM_PRESETS || achRecord.size() != STORE_RECORD_SIZE)
        return false;
    CSettingsSet& cPreset = m_acSets[ulPreset];
    // Read before the assignment below, which replaces the whole set including its flags. They are
    // written back at the end, so storing over a preset keeps that preset's own recall flags and
    // not those of set 0.
    const uint32_t ulFlags = CSimRecord::ulReadWord(cPreset.m_achMemoryInfo.data() + RECALL_FLAGS_AT);
    cPreset = m_acSets[0];
    cPreset.m_bStored = true;
    auto& achInfo = cPreset.m_achMemoryInfo;
    // The record: name and twelve channel names (the memory information's first 208 bytes), twelve link masks,
    // the routing mode.
    std::copy(achRecord.begin(), achRecord.begin() + ALWAYS_RECALLED_AT, achInfo.begin());
    std::copy(achRecord.begin() + ALWAYS_RECALLED_AT, achRecord.begin() + ALWAYS_RECALLED_AT + 12,
              achInfo.begin() + LINK_MASKS_AT);
    achInfo[ROUTING_MODE_AT] = achRecord[ALWAYS_RECALLED_AT + 12];
    // Low byte first, the order ulReadWord takes them in: flags of 6 become 6, 0, 0, 0.
    for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
        achInfo[RECALL_FLAGS_AT + ulByte] = static_cast<uint8_t>(ulFlags >> (8 * ulByte));
    return true;
}

// Unmarks the preset, which is enough for bRecall to refuse it; its sections and names stay in
// place. Number 0 is ignored, so the current settings cannot be deleted.
void CSimRavImage::vDelete(uint32_t ulPreset)
{
    if (ulPreset == 0 || ulPreset > NUM_PRESETS)
        return;
    m_acSets[ulPreset].m_bStored = false;
    // bStore carries a preset's recall flags over, so without this a preset stored later under the
    // same number would inherit the deleted one's flags.
    std::fill_n(m_acSets[ulPreset].m_achMemoryInfo.begin() + RECALL_FLAGS_AT, 4, 0);
}
