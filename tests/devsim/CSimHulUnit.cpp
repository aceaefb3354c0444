/*
 * Serves and changes the settings of a simulated unit, held as an image of sets: set 0 is the
 * current settings, the sets after it are the presets. Handlers registered in the constructor read
 * or replace whole sections and information blocks, while cChannel applies single edits to set 0
 * and serves one channel's record from it. Storing copies set 0 into a preset, and vRecall copies
 * parts of a preset back. The image is guarded by m_cMutex; the device name and sample rate live
 * in the unit's device information instead. Some messages name a set, others a preset slot, which
 * is the set less one.
 */
#include "devsim/CSimHulUnit.h"
#include "devsim/SimSettingsFields.h"

#include "devsim/CSimBlocks.h"

#include <algorithm>
#include <cstring>

namespace
{
using Bytes = std::vector<uint8_t>;

// The name opens a set's memory information and also leads the header of a STORE_PRESET.
constexpr uint32_t PRESET_NAME_SIZE = 44;

// Block slots inside the sections.
constexpr uint32_t GAIN_SLOT = 16;
// These are sizes in the stored section, not of the edit records: a filter record has 22 bytes,
// yet changes a band of 16.
constexpr uint32_t EQ_SLOT = 16;
constexpr uint32_t XOVER_SLOT = 8;
constexpr uint32_t COMPRESSOR_SLOT = 24;
constexpr uint32_t DEQ_SLOT = 44;
constexpr uint32_t DEQ_PAIR = 2 * DEQ_SLOT;
// The limiter record fills 25 of these bytes; an edit leaves the last 3 as they were.
constexpr uint32_t LIMITER_SLOT = 28;
// The delay closes a channel in both sections, so bApplyHulEdit finds it at the channel's stride
// less this size.
constexpr uint32_t DELAY_SLOT = 12;
constexpr uint32_t INPUT_BANDS = 6;
constexpr uint32_t OUTPUT_BANDS = 8;
// Where an input's blocks lie: its gain, the EQ bands, the high-pass, the compressor, the dynamic bands, the delay.
constexpr uint32_t INPUT_HIGH_PASS = GAIN_SLOT + INPUT_BANDS * EQ_SLOT;
// The input offsets add up to 16 + 6 x 16 = 112 for the high-pass, 120 for the compressor and 144
// for the dynamic bands, which end at 144 + 88 = 232.
constexpr uint32_t INPUT_COMPRESSOR = INPUT_HIGH_PASS + XOVER_SLOT;
constexpr uint32_t INPUT_DEQ = INPUT_COMPRESSOR + COMPRESSOR_SLOT;
// Where an output's blocks lie: its gain, the crosspoints from the two inputs, then the rest of the channel.
constexpr uint32_t OUTPUT_REST = GAIN_SLOT * (1 + CSimHulUnit::NUM_INPUTS);
// With two inputs OUTPUT_REST is 48, so the high-pass lies at 48 + 8 x 16 = 176, the dynamic bands
// at 192 and the limiter at 280. These offsets have to follow the order in which cFactorySettings
// appends the blocks.
constexpr uint32_t OUTPUT_HIGH_PASS = OUTPUT_REST + OUTPUT_BANDS * EQ_SLOT;
constexpr uint32_t OUTPUT_DEQ = OUTPUT_HIGH_PASS + 2 * XOVER_SLOT;
constexpr uint32_t OUTPUT_LIMITER = OUTPUT_DEQ + DEQ_PAIR;
// Memory-information fields.
constexpr uint32_t HUL_CHANNEL_NAMES_AT = 44;
// Eight names of 12 bytes from 44 on end at 140, where the sample rate begins.
constexpr uint32_t HUL_CHANNEL_NAME_SIZE = 12;
constexpr uint32_t HUL_NUM_NAMES = 8;
constexpr uint32_t HUL_SAMPLE_RATE_AT = 140;
// One byte per entry; bit n stands for channel n of the same side, inputs or outputs.
constexpr uint32_t HUL_LINK_MASKS_AT = 148;
// A word of bits that vRecall reads from the preset to decide which parts of the current settings
// it leaves alone.
constexpr uint32_t HUL_RECALL_FLAGS_AT = 156;
// 44 + 8 x 12 + 8 = 148 bytes: preset name, channel names and link masks.
constexpr uint32_t HUL_STORE_HEADER_SIZE = PRESET_NAME_SIZE + HUL_NUM_NAMES * HUL_CHANNEL_NAME_SIZE + 8;
// The output slots' entries in the names and link masks.
constexpr uint32_t HUL_FIRST_OUTPUT_ENTRY = 4;
// Device-information fields.
constexpr uint32_t HUL_DEVICE_NAME_SIZE = 50;
// Has to match achDeviceInfo, where 50 + 2 + 6 + 2 + 4 = 64 bytes come before the rate.
constexpr uint32_t HUL_DEVICE_SAMPLE_RATE_AT = 64;
// Offset inside a gain slot, behind three levels of 4 bytes; the lock byte comes next, at 13.
constexpr uint32_t HUL_GAIN_FLAGS = 12;
// Each of these carries the preset slot in its first word, which lets cPresetCommand check it once
// for all.
constexpr uint32_t HUL_PRESET_COMMANDS[] = {SIM_MSG_STORE_PRESET, SIM_MSG_RECALL_PRESET, SIM_MSG_DELETE_PRESET};
constexpr uint32_t HUL_DEVICE_COMMANDS[] = {SIM_MSG_SET_DEVICE_NAME, SIM_MSG_SET_CHANNEL_NAMES, SIM_MSG_SET_LINKS,
                                            SIM_MSG_SET_SAMPLE_RATE};
// A type not listed here counts as having four outputs.
constexpr uint32_t HUL_TWO_OUTPUT_TYPES[] = {203, 205, 208, 219};
// The block words of the edit records, and their sizes.
constexpr uint32_t HUL_OBJECT_GAIN = 0;
constexpr uint32_t HUL_OBJECT_MATRIX = 1;
constexpr uint32_t HUL_OBJECT_DELAY = 2;
constexpr uint32_t HUL_OBJECT_FILTER = 3;
constexpr uint32_t HUL_OBJECT_LIMITER = 4;
constexpr uint32_t HUL_OBJECT_COMPRESSOR = 5;
constexpr uint32_t HUL_OBJECT_DEQ = 6;
constexpr uint32_t HUL_GAIN_RECORD_SIZE = 14;
// The 14 bytes of gain fields with two words in front. A filter record has the same size, so only
// the block word tells them apart.
constexpr uint32_t HUL_INDEXED_GAIN_RECORD_SIZE = 22;
constexpr uint32_t HUL_DELAY_RECORD_SIZE = 9;
constexpr uint32_t HUL_FILTER_RECORD_SIZE = 22;
constexpr uint32_t HUL_LIMITER_RECORD_SIZE = 25;
constexpr uint32_t HUL_COMPRESSOR_RECORD_SIZE = 21;
constexpr uint32_t HUL_DEQ_RECORD_SIZE = 47;
// A gain record's id is the parameter it changes: the level, the second and third levels and the lock byte.
constexpr uint32_t HUL_GAIN_LEVEL = 0;
// Ids other than the four named here, such as 1 to 3, leave linked channels unchanged.
constexpr uint32_t HUL_GAIN_SECOND_LEVEL = 4;
constexpr uint32_t HUL_GAIN_THIRD_LEVEL = 5;
constexpr uint32_t HUL_GAIN_LOCK = 6;

void vAppend(Bytes& achOut, const uint8_t* pchFrom, size_t ulCount)
{
    achOut.insert(achOut.end(), pchFrom, pchFrom + ulCount);
}

// The output slots a model has.
uint32_t ulHulOutputs(uint32_t ulTypeCode)
{
    // Type 205 gives 2 and 223 gives 4. The image holds every slot for either; the count only
    // limits what vRecall writes.
    return std::find(std::begin(HUL_TWO_OUTPUT_TYPES), std::end(HUL_TWO_OUTPUT_TYPES), ulTypeCode) !=
                   std::end(HUL_TWO_OUTPUT_TYPES)
               ? 2
               : 4;
}

uint8_t* pchHulOutput(CSimHulUnit::CSettingsSet& cSet, uint32_t ulSlot)
{
    // Expects a slot below NUM_OUTPUT_SLOTS and a section of full length; callers see to both.
    return cSet.m_cSections[1].data() + ulSlot * CSimHulUnit::OUTPUT_STRIDE;
}

// Where channel c's blocks begin in a set: the input's or the output slot's stretch of its section.
uint8_t* pchHulChannel(CSimHulUnit::CSettingsSet& cSet, uint32_t ulChannel)
{
    // Channels count the inputs first: with two inputs, channel 3 is output slot 1.
    if (ulChannel < CSimHulUnit::NUM_INPUTS)
        return cSet.m_cSections[0].data() + ulChannel * CSimHulUnit::INPUT_STRIDE;
    return pchHulOutput(cSet, ulChannel - CSimHulUnit::NUM_INPUTS);
}

// The channels an edit of channel c reaches: c first, then those of its side its link mask names.
std::vector<uint32_t> aulHulLinkedChannels(const CSimHulUnit::CSettingsSet& cSet, uint32_t ulChannel)
{
    const bool bInput = ulChannel < CSimHulUnit::NUM_INPUTS;
    const uint32_t ulFirst = bInput ? 0 : CSimHulUnit::NUM_INPUTS;
    const uint32_t ulCount = bInput ? CSimHulUnit::NUM_INPUTS : CSimHulUnit::NUM_OUTPUT_SLOTS;
    // With two inputs, channel 3 is found at entry 4 + 3 - 2 = 5.
    const uint32_t ulEntry = bInput ? ulChannel : HUL_FIRST_OUTPUT_ENTRY + ulChannel - ulFirst;
    // Only the edited channel's mask is followed, not the masks of the channels it names, so links
    // do not chain.
    const uint8_t ucMask = cSet.m_achMemoryInfo[HUL_LINK_MASKS_AT + ulEntry];
    // The edited channel is listed even when its own mask lacks its bit, and it has to come first:
    // the gain edit treats entry 0 apart from the rest.
    std::vector<uint32_t> aulChannels{ulChannel};
    // Bits beyond the side's channels are ignored. With two inputs, mask 5 on channel 2, which is
    // output slot 0, names slots 0 and 2 and so gives {2, 4}.
    for (uint32_t ulOther = 0; ulOther < ulCount; ++ulOther)
        if ((ucMask & (1u << ulOther)) != 0 && ulFirst + ulOther != ulChannel)
            aulChannels.push_back(ulFirst + ulOther);
    return aulChannels;
}

// The one field of a gain record that a linked channel takes: mute and polarity stay with the edited channel.
void vPutHulLinkedGain(uint8_t* pchSlot, const uint8_t* pchFields, uint32_t ulParameter)
{
    switch (ulParameter)
    {
    case HUL_GAIN_LEVEL:
        std::copy_n(pchFields, 4, pchSlot);
        break;
    case HUL_GAIN_SECOND_LEVEL:
        // Offsets differ between record and slot: the record has two single bytes behind the first
        // level, so its second level starts at 6, while the slot keeps its levels together and has
        // it at 4.
        std::copy_n(pchFields + 6, 4, pchSlot + 4);
        break;
    case HUL_GAIN_THIRD_LEVEL:
        std::copy_n(pchFields + 10, 4, pchSlot + 8);
        break;
    case HUL_GAIN_LOCK:
        // Record byte 5 goes to slot byte 13; the flags byte before it is left alone.
        pchSlot[HUL_GAIN_FLAGS + 1] = pchFields[5];
        break;
    default:
        break;
    }
}

// Channel c's filter at a filter record's index, null for one the channel has not; bCrossover says whether it is the
// high-pass or low-pass. Inputs: bands 0-5 and the high-pass 6; outputs: bands 0-7, high-pass 8, low-pass 9.
uint8_t* pchHulFilter(CSimHulUnit::CSettingsSet& cSet, uint32_t ulChannel, uint32_t ulIndex, bool& bCrossover)
{
    const bool bInput = ulChannel < CSimHulUnit::NUM_INPUTS;
    const uint32_t ulBands = bInput ? INPUT_BANDS : OUTPUT_BANDS;
    // Input bands follow a single gain, output bands follow the gain and the crosspoints.
    const uint32_t ulBandsAt = bInput ? GAIN_SLOT : OUTPUT_REST;
    // The highest index is 6 for an input and 8 + 1 = 9 for an output. On null, bCrossover keeps
    // the value the caller gave it.
    if (ulIndex > ulBands + (bInput ? 0 : 1))
        return nullptr;
    bCrossover = ulIndex >= ulBands;
    uint8_t* pchBands = pchHulChannel(cSet, ulChannel) + ulBandsAt;
    // Crossovers lie behind the bands in narrower slots: an output's index 9 is at 48 + 8 x 16 + 1
    // x 8 = 184 from the channel's start.
    return bCrossover ? pchBands + ulBands * EQ_SLOT + (ulIndex - ulBands) * XOVER_SLOT : pchBands + ulIndex * EQ_SLOT;
}

// Applies an edit record of a block of channel c, and of the channels linked with it (but a crosspoint's), to the
// current settings; false for a record of no block the channel has.
bool bApplyHulEdit(CSimHulUnit::CSettingsSet& cSet, const CSimRecord& cRecord)
{
    // A negative channel would turn into a huge number here and fail the range test below.
    const auto ulChannel = static_cast<uint32_t>(cRecord.m_lChannel);
    if (ulChannel >= CSimHulUnit::NUM_INPUTS + CSimHulUnit::NUM_OUTPUT_SLOTS)
        return false;
    const bool bInput = ulChannel < CSimHulUnit::NUM_INPUTS;
    const Bytes& achPayload = cRecord.m_achPayload;
    // Must not be read before a case has checked the payload's size, as the payload may be empty.
    const uint8_t* pchFields = achPayload.data();
    const std::vector<uint32_t> aulChannels = aulHulLinkedChannels(cSet, ulChannel);
    switch (cRecord.m_ulBlock)
    {
    case HUL_OBJECT_GAIN:
        // Sizes have to match exactly in each case, so a record is either taken whole or refused
        // without a change.
        if (achPayload.size() != HUL_GAIN_RECORD_SIZE)
            return false;
        // The edited channel takes the full record; the loop hands linked channels just the field
        // that the message ID names.
        SimSettingsFields::vPutGain(pchHulChannel(cSet, ulChannel), pchFields);
        for (size_t ulLinked = 1; ulLinked < aulChannels.size(); ++ulLinked)
            vPutHulLinkedGain(pchHulChannel(cSet, aulChannels[ulLinked]), pchFields, cRecord.m_ulMessageID);
        return true;
    case HUL_OBJECT_MATRIX:
    {
        // {index, input} lead the gain fields, but for the first input of a unit addressed as 0, which comes without.
        const bool bIndexed = achPayload.size() == HUL_INDEXED_GAIN_RECORD_SIZE;
        if (bInput || (!bIndexed && achPayload.size() != HUL_GAIN_RECORD_SIZE))
            return false;
        // In the long form the index is at 0, the input at 4 and the gain fields start at 8.
        const uint32_t ulInput = bIndexed ? CSimRecord::ulReadWord(pchFields + 4) : 0;
        if (ulInput >= CSimHulUnit::NUM_INPUTS)
            return false;
        // An output's first slot is its own gain, so the crosspoint from input 1 lies at 16 x (1 +
        // 1) = 32.
        SimSettingsFields::vPutGain(pchHulChannel(cSet, ulChannel) + GAIN_SLOT * (1 + ulInput),
                                    pchFields + (bIndexed ? 8 : 0));
        return true;
    }
    case HUL_OBJECT_DELAY:
    {
        if (achPayload.size() != HUL_DELAY_RECORD_SIZE)
            return false;
        const uint32_t ulDelayAt = (bInput ? CSimHulUnit::INPUT_STRIDE : CSimHulUnit::OUTPUT_STRIDE) - DELAY_SLOT;
        // Linked channels are on the same side as the edited one, so one offset serves them all.
        for (const uint32_t ulEach : aulChannels)
            std::copy_n(pchFields, HUL_DELAY_RECORD_SIZE, pchHulChannel(cSet, ulEach) + ulDelayAt);
        return true;
    }
    case HUL_OBJECT_FILTER:
    {
        if (achPayload.size() != HUL_FILTER_RECORD_SIZE)
            return false;
        const uint32_t ulIndex = CSimRecord::ulReadWord(pchFields + 16);
        bool bCrossover = false;
        // Tried on the edited channel before anything is written, so a bad index changes nothing.
        // Linked channels have the same filters, so the lookup in the loop cannot return null.
        if (pchHulFilter(cSet, ulChannel, ulIndex, bCrossover) == nullptr)
            return false;
        for (const uint32_t ulEach : aulChannels)
            SimSettingsFields::vPutFilter(pchHulFilter(cSet, ulEach, ulIndex, bCrossover), pchFields, bCrossover);
        return true;
    }
    case HUL_OBJECT_LIMITER:
        // {threshold, attack, release, clip threshold, clip release, automatic, lock}, as the block holds them.
        if (bInput || achPayload.size() != HUL_LIMITER_RECORD_SIZE)
            return false;
        for (const uint32_t ulEach : aulChannels)
            std::copy_n(pchFields, HUL_LIMITER_RECORD_SIZE, pchHulChannel(cSet, ulEach) + OUTPUT_LIMITER);
        return true;
    case HUL_OBJECT_COMPRESSOR:
        // Only inputs have a compressor, as only outputs have a limiter; a record for the wrong
        // side is refused.
        if (!bInput || achPayload.size() != HUL_COMPRESSOR_RECORD_SIZE)
            return false;
        for (const uint32_t ulEach : aulChannels)
            SimSettingsFields::vPutCompressor(pchHulChannel(cSet, ulEach) + INPUT_COMPRESSOR, pchFields);
        return true;
    case HUL_OBJECT_DEQ:
    {
        if (achPayload.size() != HUL_DEQ_RECORD_SIZE)
            return false;
        // The record opens with its band number, 0 or 1. It is checked before use, since a higher
        // one would reach into the blocks behind the dynamic bands.
        const uint32_t ulBand = CSimRecord::ulReadWord(pchFields);
        if (ulBand >= 2)
            return false;
        // Band 1 of an output lies at 192 + 44 = 236.
        const uint32_t ulBandAt = (bInput ? INPUT_DEQ : OUTPUT_DEQ) + ulBand * DEQ_SLOT;
        for (const uint32_t ulEach : aulChannels)
            SimSettingsFields::vPutDynamicBand(pchHulChannel(cSet, ulEach) + ulBandAt, pchFields);
        return true;
    }
    default:
        return false;
    }
}
} // namespace

CSimHulUnit::CSimHulUnit(CSimUnit& cUnit) : m_cUnit(cUnit)
{
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_DIRECTORY,
                        [this](const CSimRecord& cRequest) { return cPresetDirectory(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_INFO, [this](const CSimRecord& cRequest) { return cPresetInfo(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_DATA, [this](const CSimRecord& cRequest) { return cPresetData(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_SET_MEMORY_INFO,
                        [this](const CSimRecord& cRequest) { return cSetMemoryInfo(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_SET_PRESET_DATA_BLOCK,
                        [this](const CSimRecord& cRequest) { return cSetSection(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_SET_PRESET_NAME,
                        [this](const CSimRecord& cRequest) { return cSetPresetName(cRequest); });
    // Edits and channel reads share this one handler; cChannel tells them apart by message ID and
    // block.
    m_cUnit.vSetChannelHandler([this](const CSimRecord& cRequest) { return cChannel(cRequest); });
    for (const uint32_t ulID : HUL_PRESET_COMMANDS)
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cPresetCommand(cRequest); });
    for (const uint32_t ulID : HUL_DEVICE_COMMANDS)
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cDeviceCommand(cRequest); });
}

CSimHulUnit::~CSimHulUnit()
{
    // The handlers hold this, so each one set in the constructor is replaced by an empty one here.
    // A message added there has to be added here too.
    for (const uint32_t ulID : {SIM_MSG_GET_PRESET_DIRECTORY, SIM_MSG_GET_PRESET_INFO, SIM_MSG_GET_PRESET_DATA,
                                SIM_MSG_SET_MEMORY_INFO, SIM_MSG_SET_PRESET_DATA_BLOCK, SIM_MSG_SET_PRESET_NAME})
        m_cUnit.vSetHandler(ulID, {});
    for (const uint32_t ulID : HUL_PRESET_COMMANDS)
        m_cUnit.vSetHandler(ulID, {});
    for (const uint32_t ulID : HUL_DEVICE_COMMANDS)
        m_cUnit.vSetHandler(ulID, {});
    m_cUnit.vSetChannelHandler({});
}

CSimHulUnit::CImage CSimHulUnit::cImage() const
{
    // The copy is made under the lock, so a caller gets no set with an edit half applied.
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_cImage;
}

void CSimHulUnit::vSetImage(const CImage& cImage)
{
    // Replaces all sets at once. Sections have to come at their full SECTION_SIZES length, because
    // edits, channel records and vRecall reach into them by stride without a check.
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cImage = cImage;
}

CSimHulUnit::CImage CSimHulUnit::cFactorySettings()
{
    // Inputs take the first six of these, outputs all eight.
    constexpr uint32_t BAND_HZ[] = {6350, 12500, 25000, 50000, 100000, 200000, 400000, 800000};
    CSettingsSet cFactory;
    Bytes& achInputs = cFactory.m_cSections[0];
    Bytes& achOutputs = cFactory.m_cSections[1];
    // The block helpers append, so the sections have to start empty whatever a new set holds.
    achInputs.clear();
    achOutputs.clear();
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
    {
        // The order of these calls is the layout. It has to match the INPUT_ offsets, or edits
        // would land in the wrong block.
        CSimBlocks::vGain(achInputs);
        for (uint32_t ulBand = 0; ulBand < 6; ++ulBand)
            CSimBlocks::vBand(achInputs, BAND_HZ[ulBand]);
        CSimBlocks::vHighPass(achInputs);
        CSimBlocks::vCompressor(achInputs);
        CSimBlocks::vDynamicBand(achInputs);
        CSimBlocks::vDynamicBand(achInputs);
        CSimBlocks::vDelay(achInputs);
    }
    for (uint32_t ulSlot = 0; ulSlot < NUM_OUTPUT_SLOTS; ++ulSlot)
    {
        // The output's own gain first, then one crosspoint for each input.
        for (uint32_t ulGain = 0; ulGain < 1 + NUM_INPUTS; ++ulGain)
            CSimBlocks::vGain(achOutputs);
        for (const uint32_t ulFrequency : BAND_HZ)
            CSimBlocks::vBand(achOutputs, ulFrequency);
        CSimBlocks::vHighPass(achOutputs);
        CSimBlocks::vLowPass(achOutputs);
        CSimBlocks::vDynamicBand(achOutputs);
        CSimBlocks::vDynamicBand(achOutputs);
        CSimBlocks::vLimiter(achOutputs);
        CSimBlocks::vDelay(achOutputs);
    }
    uint8_t* pchInfo = cFactory.m_achMemoryInfo.data();
    for (uint32_t ulEntry = 0; ulEntry < 8; ++ulEntry)
    {
        // Entry 0 becomes "Input A" and entry 3 "Input D"; entry 4 becomes "Output 1" and entry 7
        // "Output 4".
        SimSettingsFields::vPutText(pchInfo + HUL_CHANNEL_NAMES_AT + ulEntry * HUL_CHANNEL_NAME_SIZE,
                                    HUL_CHANNEL_NAME_SIZE,
                                    ulEntry < 4 ? "Input " + std::string(1, static_cast<char>('A' + ulEntry))
                                                : "Output " + std::to_string(ulEntry - 3));
        // The remainder is taken before the shift, so entries 1 and 5 both get mask 2: each
        // channel starts out linked with itself alone.
        pchInfo[HUL_LINK_MASKS_AT + ulEntry] = static_cast<uint8_t>(1u << ulEntry % 4);
    }
    CSimRecord::vPutWord(pchInfo + HUL_SAMPLE_RATE_AT, 96000);
    CImage cImage;
    // Runs up to and including NUM_PRESETS, as set 0 comes on top of the presets.
    for (uint32_t ulSet = 0; ulSet <= NUM_PRESETS; ++ulSet)
    {
        cImage[ulSet] = cFactory;
        SimSettingsFields::vPutText(cImage[ulSet].m_achMemoryInfo.data(), PRESET_NAME_SIZE,
                                    ulSet == 0 ? std::string("Current Settings") : "Preset " + std::to_string(ulSet));
    }
    // Marked after the copies, so that the presets do not take over the mark.
    cImage[0].m_bPresent = true;
    return cImage;
}

bool CSimHulUnit::bIsHulType(uint32_t ulTypeCode)
{
    // A new model with two outputs has to be entered both here and in HUL_TWO_OUTPUT_TYPES.
    constexpr uint32_t HUL_TYPES[] = {203, 205, 208, 219, 223, 226, 227, 229, 234, 238};
    return std::find(std::begin(HUL_TYPES), std::end(HUL_TYPES), ulTypeCode) != std::end(HUL_TYPES);
}

std::vector<uint8_t> CSimHulUnit::achDeviceInfo(const std::string& strName, const std::array<uint8_t, 6>& aucMAC,
                                                uint32_t ulFirmwareVersion, uint32_t ulSampleRate)
{
    Bytes achInfo(50, 0);
    std::memcpy(achInfo.data(), strName.data(), std::min<size_t>(strName.size(), 49));
    // The filler puts the MAC at 52, and the two bytes after it put the firmware version at 60 and
    // the sample rate at 64. The whole comes to 84 bytes.
    achInfo.insert(achInfo.end(), 2, 0);
    achInfo.insert(achInfo.end(), aucMAC.begin(), aucMAC.end());
    achInfo.insert(achInfo.end(), 2, 0);
    CSimRecord::vAppendWord(achInfo, ulFirmwareVersion);
    CSimRecord::vAppendWord(achInfo, ulSampleRate);
    CSimRecord::vAppendWord(achInfo, 0); // global mute
    achInfo.insert(achInfo.end(), 8, 0);
    achInfo.insert(achInfo.end(), {0, 255, 0, 0}); // no current preset
    return achInfo;
}

// Builds a channel's record from the current settings by walking its blocks in stored order. A
// channel the image does not have gives an empty record, which cChannel answers with a plain
// acknowledgement. Takes m_cMutex itself, so callers must not hold it.
std::vector<uint8_t> CSimHulUnit::achChannelRecord(uint32_t ulChannel) const
{
    Bytes achRecord;
    std::lock_guard<std::mutex> cLock(m_cMutex);
    const CSettingsSet& cCurrent = m_cImage[0];
    if (ulChannel < NUM_INPUTS)
    {
        const uint8_t* pchBlock = cCurrent.m_cSections[0].data() + ulChannel * INPUT_STRIDE;
        vAppend(achRecord, pchBlock, GAIN_SLOT);
        pchBlock += GAIN_SLOT;
        // The pointer moves by the stored slot size and not by what the helper appended, as a
        // block's record form may differ in size from its stored form.
        for (uint32_t ulBand = 0; ulBand < 6; ++ulBand, pchBlock += EQ_SLOT)
            CSimBlocks::vAppendBandRecord(achRecord, pchBlock);
        CSimBlocks::vAppendXoverRecord(achRecord, pchBlock);
        pchBlock += XOVER_SLOT;
        CSimBlocks::vAppendCompressorRecord(achRecord, pchBlock);
        pchBlock += COMPRESSOR_SLOT;
        vAppend(achRecord, pchBlock, DEQ_PAIR + DELAY_SLOT); // the dynamic bands and the delay as they lie
        return achRecord;
    }
    if (ulChannel >= NUM_INPUTS + NUM_OUTPUT_SLOTS)
        return achRecord;
    // Output channels are numbered after the inputs, so the input count is taken off to get the
    // slot.
    const uint8_t* pchBlock = cCurrent.m_cSections[1].data() + (ulChannel - NUM_INPUTS) * OUTPUT_STRIDE;
    vAppend(achRecord, pchBlock, GAIN_SLOT * (1 + NUM_INPUTS)); // gain and the crosspoints as they lie
    pchBlock += GAIN_SLOT * (1 + NUM_INPUTS);
    for (uint32_t ulBand = 0; ulBand < 8; ++ulBand, pchBlock += EQ_SLOT)
        CSimBlocks::vAppendBandRecord(achRecord, pchBlock);
    CSimBlocks::vAppendXoverRecord(achRecord, pchBlock);
    // The low-pass lies right behind the high-pass; the pointer moves past both only afterwards.
    CSimBlocks::vAppendXoverRecord(achRecord, pchBlock + XOVER_SLOT);
    pchBlock += 2 * XOVER_SLOT;
    vAppend(achRecord, pchBlock, DEQ_PAIR + LIMITER_SLOT + DELAY_SLOT); // dynamic bands, limiter and delay as they lie
    return achRecord;
}

std::vector<CSimRecord> CSimHulUnit::cPresetDirectory(const CSimRecord& cRequest)
{
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_GET_PRESET_DIRECTORY, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, NUM_PRESETS);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // Starts at 1, as set 0 is no preset: the first byte describes slot 0, which is set 1.
    for (uint32_t ulSet = 1; ulSet <= NUM_PRESETS; ++ulSet)
        cAnswer.m_achPayload.push_back(m_cImage[ulSet].m_bPresent ? 1 : 0);
    return {cAnswer};
}

std::vector<CSimRecord> CSimHulUnit::cPresetInfo(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() < 4)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSet = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    // The number is a set, so NUM_PRESETS itself is valid and 0 asks for the current settings.
    if (ulSet > NUM_PRESETS)
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_GET_PRESET_INFO, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSet);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, 0);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // A preset not marked present is served like one that is; only the directory shows the
    // difference.
    const auto& achInfo = m_cImage[ulSet].m_achMemoryInfo;
    cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), achInfo.begin(), achInfo.end());
    return {cAnswer};
}

std::vector<CSimRecord> CSimHulUnit::cPresetData(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() < 8)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSlot = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    const uint32_t ulSection = CSimRecord::ulReadWord(cRequest.m_achPayload.data() + 4);
    // Here the number is a preset slot: slot 0 reads set 1, and the current settings cannot be
    // read this way.
    if (ulSlot >= NUM_PRESETS || ulSection >= SECTION_SIZES.size())
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_GET_PRESET_DATA, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSlot);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSection);
    // The size word comes from the table while the bytes come from the image, so a section has to
    // keep its table size for the answer to be consistent.
    CSimRecord::vAppendWord(cAnswer.m_achPayload, SECTION_SIZES[ulSection]);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    const Bytes& achSection = m_cImage[ulSlot + 1].m_cSections[ulSection];
    cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), achSection.begin(), achSection.end());
    return {cAnswer};
}

std::vector<CSimRecord> CSimHulUnit::cSetMemoryInfo(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    // The payload's length and its size word both have to fit; otherwise nothing is stored.
    if (achPayload.size() == 8 + MEMORY_INFO_SIZE && CSimRecord::ulReadWord(achPayload.data() + 4) == MEMORY_INFO_SIZE)
    {
        const uint32_t ulSet = CSimRecord::ulReadWord(achPayload.data());
        std::lock_guard<std::mutex> cLock(m_cMutex);
        if (ulSet <= NUM_PRESETS)
        {
            std::copy(achPayload.begin() + 8, achPayload.end(), m_cImage[ulSet].m_achMemoryInfo.begin());
            // Any accepted part marks the set as present, so a preset sent piece by piece shows in
            // the directory from its first piece on.
            m_cImage[ulSet].m_bPresent = true;
        }
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimHulUnit::cSetSection(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() < 12)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSet = CSimRecord::ulReadWord(achPayload.data());
    const uint32_t ulSection = CSimRecord::ulReadWord(achPayload.data() + 4);
    const uint32_t ulCount = CSimRecord::ulReadWord(achPayload.data() + 8);
    // The section is tested before it indexes SECTION_SIZES, and ulCount has to equal a table size
    // before it is added to 12, so a huge count cannot wrap round. The exact match also keeps
    // stored sections at full length.
    if (ulSet > NUM_PRESETS || ulSection >= SECTION_SIZES.size() || ulCount != SECTION_SIZES[ulSection] ||
        achPayload.size() != 12 + ulCount)
        return {CSimRecord::cAckFor(cRequest)};
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        m_cImage[ulSet].m_cSections[ulSection].assign(achPayload.begin() + 12, achPayload.end());
        m_cImage[ulSet].m_bPresent = true;
    }
    // An accepted section is answered with its set and number, a refused one only with the
    // acknowledgement.
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_SET_PRESET_DATA_BLOCK, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSet);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSection);
    return {cAnswer};
}

std::vector<CSimRecord> CSimHulUnit::cSetPresetName(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() == 8 + PRESET_NAME_SIZE && CSimRecord::ulReadWord(achPayload.data() + 4) == PRESET_NAME_SIZE)
    {
        const uint32_t ulSlot = CSimRecord::ulReadWord(achPayload.data());
        std::lock_guard<std::mutex> cLock(m_cMutex);
        // Slot 0 renames set 1, so the current settings are out of reach here. The presence mark
        // stays as it was.
        if (ulSlot < NUM_PRESETS)
            std::copy(achPayload.begin() + 8, achPayload.end(), m_cImage[ulSlot + 1].m_achMemoryInfo.begin());
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimHulUnit::cChannel(const CSimRecord& cRequest)
{
    if (cRequest.m_lChannel < 0)
        return {CSimRecord::cAckFor(cRequest)};
    const auto ulChannel = static_cast<uint32_t>(cRequest.m_lChannel);
    // Has to be told apart before the edits, as bApplyHulEdit does not look for a read request.
    if (cRequest.m_ulMessageID == SIM_MSG_GET_DEVICE_INFO && cRequest.m_ulBlock == SIM_ALL_BLOCKS)
    {
        // achChannelRecord locks m_cMutex, which is not recursive, so this call has to stay
        // outside the locked block below.
        Bytes achRecord = achChannelRecord(ulChannel);
        if (!achRecord.empty())
            return {CSimRecord{cRequest.m_lChannel, SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO, std::move(achRecord)}};
        return {CSimRecord::cAckFor(cRequest)};
    }
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        // The result is dropped: a record that fits no block of the channel is acknowledged all
        // the same and changes nothing.
        bApplyHulEdit(m_cImage[0], cRequest);
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimHulUnit::cDeviceCommand(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_SET_DEVICE_NAME:
    {
        // An empty field means the payload was not accepted, and the name is kept.
        const Bytes achName = SimSettingsFields::achDeviceNameField(achPayload, HUL_DEVICE_NAME_SIZE);
        if (!achName.empty())
            m_cUnit.vPatchDeviceInfo(0, achName);
        break;
    }
    case SIM_MSG_SET_SAMPLE_RATE:
        // The word is passed on as received; its length is checked, its value is not.
        if (achPayload.size() == 4)
            m_cUnit.vPatchDeviceInfo(HUL_DEVICE_SAMPLE_RATE_AT, achPayload);
        break;
    case SIM_MSG_SET_CHANNEL_NAMES:
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        SimSettingsFields::bTakeNamesOnly(m_cImage[0].m_achMemoryInfo, achPayload, HUL_NUM_NAMES, HUL_CHANNEL_NAME_SIZE,
                                          HUL_CHANNEL_NAMES_AT);
        break;
    }
    // Of the registered commands only SET_LINKS is left for this branch, so a new entry in
    // HUL_DEVICE_COMMANDS needs a case of its own.
    default:
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        SimSettingsFields::bTakeLinks(m_cImage[0].m_achMemoryInfo, achPayload, HUL_NUM_NAMES, HUL_LINK_MASKS_AT);
        break;
    }
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimHulUnit::cPresetCommand(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() < 4)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSlot = CSimRecord::ulReadWord(achPayload.data());
    // Held to the end of the function, as vRecall changes the image without locking it.
    std::lock_guard<std::mutex> cLock(m_cMutex);
    if (ulSlot >= NUM_PRESETS)
        return {CSimRecord::cAckFor(cRequest)};
    CSettingsSet& cPreset = m_cImage[ulSlot + 1];
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_STORE_PRESET:
        // The unit stores its current settings in the slot, under the header's name, channel names and masks.
        if (achPayload.size() == 8 + HUL_STORE_HEADER_SIZE)
        {
            // The whole set is copied first and the header's fields are laid over it; the other
            // way round the copy would wipe them out. The sample rate and recall flags thus come
            // from the current settings.
            cPreset = m_cImage[0];
            cPreset.m_bPresent = true;
            // The header starts behind 8 bytes, which makes the payload 8 + 148 = 156 bytes.
            std::copy_n(achPayload.begin() + 8, PRESET_NAME_SIZE, cPreset.m_achMemoryInfo.begin());
            std::copy_n(achPayload.begin() + 8 + PRESET_NAME_SIZE, 8 * HUL_CHANNEL_NAME_SIZE,
                        cPreset.m_achMemoryInfo.begin() + HUL_CHANNEL_NAMES_AT);
            // The masks are the header's last 8 bytes, so they are counted from the end.
            std::copy_n(achPayload.end() - 8, 8, cPreset.m_achMemoryInfo.begin() + HUL_LINK_MASKS_AT);
        }
        break;
    case SIM_MSG_RECALL_PRESET:
        // Recalling a slot that is not marked leaves the current settings as they are.
        if (cPreset.m_bPresent)
            vRecall(ulSlot + 1);
        break;
    default:
        // Deleting takes away only the mark; the contents stay and can still be read until
        // something overwrites them.
        cPreset.m_bPresent = false;
        break;
    }
    return {CSimRecord::cAckFor(cRequest)};
}

// Copies a preset into the current settings, less the parts its own recall flags hold back. The
// caller must hold m_cMutex and pass a set of 1 or more, as source and target have to be different
// sets.
void CSimHulUnit::vRecall(uint32_t ulSet)
{
    const CSettingsSet& cPreset = m_cImage[ulSet];
    CSettingsSet& cCurrent = m_cImage[0];
    const uint32_t ulFlags = CSimRecord::ulReadWord(&cPreset.m_achMemoryInfo[HUL_RECALL_FLAGS_AT]);
    const uint32_t ulOutputs = ulHulOutputs(m_cUnit.ulTypeCode());
    // A set bit holds a part back: flags 6 = 2 + 4 keep the current inputs and crosspoints and
    // bring in only the outputs' own blocks.
    if ((ulFlags & 2) == 0)
        cCurrent.m_cSections[0] = cPreset.m_cSections[0];
    // Slots the model lacks are passed over and keep their current contents.
    for (uint32_t ulSlot = 0; ulSlot < ulOutputs; ++ulSlot)
    {
        const auto itFrom = cPreset.m_cSections[1].begin() + static_cast<std::ptrdiff_t>(ulSlot * OUTPUT_STRIDE);
        const auto itTo = cCurrent.m_cSections[1].begin() + static_cast<std::ptrdiff_t>(ulSlot * OUTPUT_STRIDE);
        if ((ulFlags & 4) == 0)
            std::copy(itFrom + GAIN_SLOT, itFrom + OUTPUT_REST, itTo + GAIN_SLOT);
        if ((ulFlags & 8) == 0)
        {
            // The output's own blocks lie on both sides of the crosspoints, hence two copies.
            std::copy(itFrom, itFrom + GAIN_SLOT, itTo);
            std::copy(itFrom + OUTPUT_REST, itFrom + OUTPUT_STRIDE, itTo + OUTPUT_REST);
        }
        // Has to come after the gain is copied, which would overwrite the bit. It applies even
        // when flag 8 has kept the output's own blocks.
        if ((ulFlags & 1) != 0)
            pchHulOutput(cCurrent, ulSlot)[HUL_GAIN_FLAGS] |= 1;
    }
    // Channel names and link masks are taken whatever the flags say, for all eight entries. The
    // current set keeps its own name, sample rate and recall flags.
    std::copy_n(cPreset.m_achMemoryInfo.begin() + HUL_CHANNEL_NAMES_AT, 8 * HUL_CHANNEL_NAME_SIZE,
                cCurrent.m_achMemoryInfo.begin() + HUL_CHANNEL_NAMES_AT);
    std::copy_n(cPreset.m_achMemoryInfo.begin() + HUL_LINK_MASKS_AT, 8,
                cCurrent.m_achMemoryInfo.begin() + HUL_LINK_MASKS_AT);
}
