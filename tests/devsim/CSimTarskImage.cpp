/*
 * Keeps the settings of a simulated Tarsk unit as raw section bytes and memory information, with
 * set 0 as the live settings and the higher sets as presets. Parameter records change set 0 only;
 * bStore copies it into a preset, and bRecall copies back the parts that the preset's recall flags
 * allow. cChannelRecord reports one output from the same bytes. Values are reached by section and
 * offset, so the order in which cFactorySettings appends its blocks has to agree with the slot
 * constants and offset helpers. No method here takes a lock.
 */
#include "devsim/CSimTarskImage.h"
#include "devsim/SimSettingsFields.h"

#include "devsim/CSimBlocks.h"

#include <algorithm>

namespace
{
// Object codes, matched against the block word of a channel record in bApplyParameterRecord.
constexpr uint32_t TARSK_OBJECT_GAIN = 0;
constexpr uint32_t TARSK_OBJECT_DELAY = 2;
constexpr uint32_t TARSK_OBJECT_FILTER = 3;
constexpr uint32_t TARSK_OBJECT_LIMITER = 4;
constexpr uint32_t OBJECT_CROSSPOINT = 12;
constexpr uint32_t OBJECT_EQ_GAIN = 13;
constexpr uint32_t OBJECT_NETWORK_INPUT_GAIN = 14;

// Where the memory information keeps the sixteen output link masks.
constexpr uint32_t LINK_MASKS = CSimTarskImage::MASKS_AT;
// Offset of the flags byte in a gain slot, behind three 4-byte levels; the lock byte follows at
// 13.
constexpr uint32_t GAIN_FLAGS = 12;
// An output's bytes begin with sixteen band slots, followed by the high-pass and low-pass slots.
// The limiter lies directly behind the output gain slot.
constexpr uint32_t TARSK_HIGH_PASS = 16 * CSimTarskImage::BAND_SLOT;
constexpr uint32_t TARSK_OUTPUT_LIMITER = CSimTarskImage::OUTPUT_GAIN + CSimTarskImage::GAIN_SLOT;
constexpr uint32_t TARSK_FILTER_RECORD_SIZE = 22;
constexpr uint32_t TARSK_LIMITER_RECORD_SIZE = 25;
// A crossover frequency of 10 Hz or less arrives as 0: the unit's lowest crossover frequency.

uint32_t ulWordAt(const uint8_t* pchBytes)
{
    return CSimRecord::ulReadWord(pchBytes);
}

// A gain record's {level, flags, lock, second level, third level} into a 16-byte slot.

void vPutGain(uint8_t* pchSlot, const uint8_t* pchFields)
{
    // The record is packed into 14 bytes with flags and lock behind the first level, while the
    // slot keeps its three levels together. Record bytes 0 to 3 stay in place, 6 to 13 go to 4 to
    // 11, and 4 and 5 go to 12 and 13. Slot bytes 14 and 15 keep their value.
    std::copy_n(pchFields, 4, pchSlot);
    std::copy_n(pchFields + 6, 8, pchSlot + 4);
    pchSlot[12] = pchFields[4];
    pchSlot[13] = pchFields[5];
}

} // namespace

// The link masks are written one byte at a time: for output 9 the byte is LINK_MASKS + 36 + 1 and
// the value 1 << 1, which is bit 9 of a little-endian word.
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
    // bStore copies this flag along with the rest of set 0, and that is how a preset becomes
    // stored.
    m_acSets[0].m_bStored = true;
    for (uint32_t ulInput = 0; ulInput < m_astrNetworkNames.size(); ++ulInput)
        m_astrNetworkNames[ulInput] = "Net " + std::to_string(ulInput + 1);
}

CSimTarskImage CSimTarskImage::cFactorySettings()
{
    // One group of sections is built first and then copied into every set. Blocks are appended, so
    // outputs that share a section lie in it in output order.
    std::array<std::vector<uint8_t>, NUM_SECTIONS> cSections;
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        CSimBlocks::vDelay(cSections[0]);
        CSimBlocks::vGain(cSections[1]);
        for (uint32_t ulInput = 0; ulInput < 16; ++ulInput)
            CSimBlocks::vGain(cSections[ulCrosspointSection(ulOutput)]);
        std::vector<uint8_t>& achOutput = cSections[ulOutputSection(ulOutput)];
        for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
            CSimBlocks::vBand(achOutput);
        CSimBlocks::vHighPass(achOutput);
        CSimBlocks::vLowPass(achOutput);
        CSimBlocks::vGain(achOutput);
        // This second gain is the one at OUTPUT_GAIN, since the limiter has to come right behind
        // it.
        CSimBlocks::vGain(achOutput);
        CSimBlocks::vLimiter(achOutput);
    }
    CSimTarskImage cImage;
    for (uint32_t ulSet = 0; ulSet <= NUM_PRESETS; ++ulSet)
    {
        // The stored flag is left alone here: the presets receive contents, but the constructor
        // marks only set 0 as stored.
        CSettingsSet& cSet = cImage.m_acSets[ulSet];
        cSet.m_cSections = cSections;
        // Every set carries its name and the outputs' names; the second and third masks hold each output alone,
        // like its link mask.
        uint8_t* pchInfo = cSet.m_achMemoryInfo.data();
        SimSettingsFields::vPutText(pchInfo, NAME_SIZE,
                                    ulSet == 0 ? "Current Settings" : "Preset " + std::to_string(ulSet));
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        {
            SimSettingsFields::vPutText(pchInfo + CHANNEL_NAMES_AT + ulOutput * CHANNEL_NAME_SIZE, CHANNEL_NAME_SIZE,
                                        "Output " + std::to_string(ulOutput + 1));
            // Group 0, the link masks, is already filled by the constructor. With sixteen outputs,
            // group 2 of output 3 goes to MASKS_AT + (2 * 16 + 3) * 4 = MASKS_AT + 140 and holds
            // 8.
            for (const uint32_t ulMasks : {1U, 2U})
                CSimRecord::vPutWord(pchInfo + MASKS_AT + (ulMasks * NUM_OUTPUTS + ulOutput) * 4, 1U << ulOutput);
        }
    }
    return cImage;
}

bool CSimTarskImage::bStore(uint32_t ulPreset, const uint8_t* pchHeader, size_t ulSize)
{
    // The header is the preset name, the output names, three groups of masks and a final naming
    // byte. Demanding the exact size keeps the copies below inside it, and a refusal changes
    // nothing.
    if (ulPreset < 1 || ulPreset > NUM_PRESETS || ulSize != STORE_HEADER_SIZE)
        return false;
    CSettingsSet& cCurrent = m_acSets[0];
    CSettingsSet& cPreset = m_acSets[ulPreset];
    // A preset that is already stored keeps its recall flags when it is stored again; otherwise
    // they start at 0. They are put into the current settings first because the whole set is
    // copied next, so the current settings end up with them as well.
    const uint32_t ulFlags = cPreset.m_bStored ? ulWordAt(&cPreset.m_achMemoryInfo[RECALL_FLAGS_AT]) : 0;
    CSimRecord::vPutWord(cCurrent.m_achMemoryInfo.data() + RECALL_FLAGS_AT, ulFlags);
    cPreset = cCurrent;
    auto itInfo = cPreset.m_achMemoryInfo.begin();
    // The header replaces the names and masks in the preset only; the current settings keep their
    // own.
    std::copy_n(pchHeader, NAME_SIZE, itInfo);
    std::copy_n(pchHeader + NAME_SIZE, NUM_OUTPUTS * CHANNEL_NAME_SIZE, itInfo + CHANNEL_NAMES_AT);
    std::copy_n(pchHeader + NAME_SIZE + NUM_OUTPUTS * CHANNEL_NAME_SIZE, 3 * NUM_OUTPUTS * 4, itInfo + MASKS_AT);
    itInfo[NAMING_BYTE_AT] = pchHeader[ulSize - 1];
    return true;
}

// Bits in the preset's recall flags hold parts back: 4 leaves the current sections 1 to 5 alone,
// and 8 leaves section 0, the sections from 6 up, the output names and the masks alone. With flags
// 0 all sections are taken over; with 12 none are, and only parts of the memory information
// change. A preset that is not stored is refused before anything is written.
bool CSimTarskImage::bRecall(uint32_t ulPreset)
{
    if (ulPreset < 1 || ulPreset > NUM_PRESETS || !m_acSets[ulPreset].m_bStored)
        return false;
    const CSettingsSet& cPreset = m_acSets[ulPreset];
    CSettingsSet& cCurrent = m_acSets[0];
    const uint32_t ulFlags = ulWordAt(&cPreset.m_achMemoryInfo[RECALL_FLAGS_AT]);
    if ((ulFlags & 4) == 0)
        for (uint32_t ulSection = 1; ulSection <= 5; ++ulSection)
            cCurrent.m_cSections[ulSection] = cPreset.m_cSections[ulSection];
    const auto itFrom = cPreset.m_achMemoryInfo.begin();
    const auto itTo = cCurrent.m_achMemoryInfo.begin();
    if ((ulFlags & 8) == 0)
    {
        cCurrent.m_cSections[0] = cPreset.m_cSections[0];
        for (uint32_t ulSection = 6; ulSection < NUM_SECTIONS; ++ulSection)
            cCurrent.m_cSections[ulSection] = cPreset.m_cSections[ulSection];
        std::copy(itFrom + CHANNEL_NAMES_AT, itFrom + COMMON_FIELDS_AT, itTo + CHANNEL_NAMES_AT);
        std::copy(itFrom + MASKS_AT, itFrom + RESERVED_TAIL_AT, itTo + MASKS_AT);
    }
    // The name, the common fields and the tail are taken over whatever the flags say.
    std::copy_n(itFrom, NAME_SIZE, itTo);
    std::copy(itFrom + COMMON_FIELDS_AT, itFrom + MASKS_AT, itTo + COMMON_FIELDS_AT);
    std::copy(itFrom + RESERVED_TAIL_AT, cPreset.m_achMemoryInfo.end(), itTo + RESERVED_TAIL_AT);
    // Has to follow the section copies, which would otherwise overwrite the flags byte. Unless
    // recall flag 1 is set, bit 0 is switched on for every output, and the other bits stay as they
    // are.
    if ((ulFlags & 1) == 0)
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
            cCurrent.m_cSections[ulOutputSection(ulOutput)][ulOutputOffset(ulOutput) + OUTPUT_GAIN + GAIN_FLAGS] |= 1;
    return true;
}

void CSimTarskImage::vMirrorFirstOutputLevel()
{
    std::array<std::vector<uint8_t>, NUM_SECTIONS>& cSections = m_acSets[0].m_cSections;
    const uint8_t* pchLevel = cSections[ulOutputSection(0)].data() + ulOutputOffset(0) + OUTPUT_GAIN;
    // Only the four level bytes are carried over, as a raw word. Each output keeps its own flags,
    // lock and other two levels.
    const uint32_t ulLevel = ulWordAt(pchLevel);
    for (uint32_t ulOutput = 1; ulOutput < NUM_OUTPUTS; ++ulOutput)
        CSimRecord::vPutWord(cSections[ulOutputSection(ulOutput)].data() + ulOutputOffset(ulOutput) + OUTPUT_GAIN,
                             ulLevel);
}

std::optional<CSimRecord> CSimTarskImage::cChannelRecord(uint32_t ulOutput) const
{
    if (ulOutput >= NUM_OUTPUTS)
        return std::nullopt;
    const CSettingsSet& cCurrent = m_acSets[0];
    const uint8_t* pchOutput = cCurrent.m_cSections[ulOutputSection(ulOutput)].data() + ulOutputOffset(ulOutput);
    std::vector<uint8_t> achPayload;
    for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
        CSimBlocks::vAppendBandRecord(achPayload, pchOutput + ulBand * BAND_SLOT);
    CSimBlocks::vAppendXoverRecord(achPayload, pchOutput + 16 * BAND_SLOT);
    CSimBlocks::vAppendXoverRecord(achPayload, pchOutput + 16 * BAND_SLOT + XOVER_SLOT);
    const uint8_t* pchGain = pchOutput + OUTPUT_GAIN;
    achPayload.insert(achPayload.end(), pchGain, pchGain + 4);
    // The gain goes out as 16 bytes: the level, zeros where the slot has its second and third
    // levels, then flags, lock and two more zeros.
    achPayload.insert(achPayload.end(), 8, 0);
    achPayload.insert(achPayload.end(), {pchGain[GAIN_FLAGS], pchGain[GAIN_FLAGS + 1], 0, 0});
    const uint8_t* pchLimiter = pchGain + GAIN_SLOT;
    // The 25 limiter bytes and three zeros make 28, a multiple of four, ahead of the delay word.
    achPayload.insert(achPayload.end(), pchLimiter, pchLimiter + 25);
    achPayload.insert(achPayload.end(), 3, 0);
    const uint8_t* pchDelay = cCurrent.m_cSections[0].data() + ulOutput * DELAY_SLOT;
    achPayload.insert(achPayload.end(), pchDelay, pchDelay + 4);
    return CSimRecord{static_cast<int32_t>(ulOutput), SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO, std::move(achPayload)};
}

// Returns true only when the record was written to the current settings. An unknown object, a
// wrong payload size or an index out of range gives false and leaves them unchanged.
bool CSimTarskImage::bApplyParameterRecord(const CSimRecord& cRecord)
{
    // Negative channels such as SIM_DEVICE_CHANNEL have to be refused before the cast below, which
    // would turn them into huge indices.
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
        // Here the channel numbers a network input and not an output; section 1 holds one gain
        // slot for each.
        vPutGain(cSections[1].data() + ulChannel * GAIN_SLOT, achPayload.data());
        return true;
    case OBJECT_CROSSPOINT:
    {
        // The crosspoint from network input 0 comes without its index and sub-index words.
        if (ulSize != 14 && ulSize != 22)
            return false;
        // The long form is two words and the gain fields, 8 + 14 = 22 bytes. The input comes from
        // the second word, and the first is not read.
        const bool bIndexed = ulSize == 22;
        const uint32_t ulInput = bIndexed ? CSimRecord::ulReadWord(achPayload.data() + 4) : 0;
        if (ulInput >= 16)
            return false;
        vPutGain(cSections[ulCrosspointSection(ulChannel)].data() + ulCrosspointOffset(ulChannel, ulInput),
                 achPayload.data() + (bIndexed ? 8 : 0));
        return true;
    }
    case TARSK_OBJECT_FILTER:
    {
        // Sixteen EQ bands, then the high-pass and the low-pass.
        const uint32_t ulIndex = ulSize == TARSK_FILTER_RECORD_SIZE ? ulWordAt(achPayload.data() + 16) : 18;
        // A payload of the wrong size was given index 18 above, so this one test refuses it too,
        // and the index word is read only when the payload is long enough.
        if (ulIndex >= 18)
            return false;
        uint8_t* pchOutput = cSections[ulOutputSection(ulChannel)].data() + ulOutputOffset(ulChannel);
        // Index 3 lands at 3 * BAND_SLOT, 16 at the high-pass and 17 one XOVER_SLOT further, at
        // the low-pass. The last argument is true for those two crossovers only.
        SimSettingsFields::vPutFilter(
            pchOutput + (ulIndex < 16 ? ulIndex * BAND_SLOT : TARSK_HIGH_PASS + (ulIndex - 16) * XOVER_SLOT),
            achPayload.data(), ulIndex >= 16);
        return true;
    }
    case TARSK_OBJECT_LIMITER:
        // {threshold, attack, release, clip threshold, clip release, automatic, lock}: the slot's own order.
        if (ulSize != TARSK_LIMITER_RECORD_SIZE)
            return false;
        std::copy_n(achPayload.data(), TARSK_LIMITER_RECORD_SIZE,
                    cSections[ulOutputSection(ulChannel)].data() + ulOutputOffset(ulChannel) + TARSK_OUTPUT_LIMITER);
        return true;
    case TARSK_OBJECT_DELAY:
        if (ulSize != 9)
            return false;
        // The bytes go to the start of the output's delay slot, of which cChannelRecord reports
        // the first four.
        std::copy_n(achPayload.data(), 9, cSections[0].data() + ulChannel * DELAY_SLOT);
        return true;
    default:
        return false;
    }
}
