/*
 * Simulates a device's answers to settings requests by editing a byte image of those settings. Set
 * 0 of the image holds the current settings and the higher sets the presets; each set consists of
 * block sections plus memory information with names, link masks and recall flags. The constructor
 * registers handlers on the CSimUnit; those for channels, presets and names test the payload size,
 * change the image inside m_cSettings.tChange and acknowledge even a record that changed nothing.
 * Factory builder, edits, recall and channel reports share one slot layout, so a changed offset
 * affects them together. Records given to vSetChannelRecord lie outside the image, under m_cMutex,
 * and are reported in its place.
 */
#include "devsim/CSimJuxUnit.h"
#include "devsim/SimSettingsFields.h"

#include "devsim/CSimBlocks.h"
#include "devsim/CSimJuxDeviceInfo.h"

#include <algorithm>
#include <string>

namespace
{
// The constructor and the destructor both loop over these two lists, so an id added here is
// registered and released alike. It also needs a case in its handler, because the last command of
// each list is handled by the default branch there.
constexpr uint32_t JUX_PRESET_COMMANDS[] = {SIM_MSG_STORE_PRESET, SIM_MSG_RECALL_PRESET, SIM_MSG_SET_PRESET_NAME,
                                            SIM_MSG_SET_PRESET_RECALL_FLAGS};
constexpr uint32_t JUX_NAME_COMMANDS[] = {SIM_MSG_SET_CHANNEL_NAMES, SIM_MSG_SET_LINKS, SIM_MSG_SET_DEVICE_NAME};
constexpr uint32_t NUM_CHANNEL_INPUTS = 8;
constexpr uint32_t NUM_CHANNEL_OUTPUTS = 8;
constexpr uint32_t NUM_CHANNELS = NUM_CHANNEL_INPUTS + NUM_CHANNEL_OUTPUTS;
// Byte of a gain block that holds the flags; the lock byte follows it at 13, behind three 4-byte
// levels at 0, 4 and 8.
constexpr uint32_t JUX_GAIN_FLAGS = 12;
// The block words of the edit records.
constexpr uint32_t JUX_OBJECT_GAIN = 0;
constexpr uint32_t JUX_OBJECT_MATRIX = 1;
constexpr uint32_t JUX_OBJECT_DELAY = 2;
constexpr uint32_t JUX_OBJECT_FILTER = 3;
constexpr uint32_t JUX_OBJECT_LIMITER = 4;
constexpr uint32_t JUX_OBJECT_COMPRESSOR = 5;
constexpr uint32_t JUX_OBJECT_DYNAMIC_BAND = 6;
constexpr uint32_t JUX_OBJECT_NETWORK_MATRIX = 12;
constexpr uint32_t JUX_OBJECT_SECOND_GAIN = 13;
// A gain record's id is the parameter it changes; mute and polarity stay with the addressed channel.
constexpr uint32_t JUX_GAIN_MUTE = 1;
constexpr uint32_t JUX_GAIN_POLARITY = 2;
// A filter record's frequency word is 0 for a filter at or below 10 Hz.
constexpr uint32_t JUX_LOWEST_FREQUENCY = 1000;
// Where an input's blocks lie in its section.
constexpr uint32_t JUX_INPUT_HIGH_PASS = CSimJuxUnit::GAIN_SLOT + 8 * CSimJuxUnit::BAND_SLOT;
// Each offset is the previous one plus the slot before it: high-pass at 16 + 8 * 16 = 144,
// compressor at 144 + 8 = 152, dynamic bands at 152 + 24 = 176, which end at 176 + 2 * 44 = 264,
// the input stride.
constexpr uint32_t JUX_INPUT_COMPRESSOR = JUX_INPUT_HIGH_PASS + CSimJuxUnit::XOVER_SLOT;
constexpr uint32_t JUX_INPUT_DEQ = JUX_INPUT_COMPRESSOR + CSimJuxUnit::COMPRESSOR_SLOT;
// And an output's.
constexpr uint32_t JUX_OUTPUT_HIGH_PASS = 16 * CSimJuxUnit::BAND_SLOT;
// 288 + 16 = 304; with its slot of 28 the limiter ends exactly at the output stride of 332.
constexpr uint32_t JUX_OUTPUT_LIMITER = CSimJuxUnit::OUTPUT_GAIN + CSimJuxUnit::GAIN_SLOT;
// The memory information's fields a store and a recall touch.
constexpr uint32_t JUX_NAME_SIZE = 64;
// The 16 names of 12 bytes fill 64 to 255, so the common fields begin directly behind them at 256.
constexpr uint32_t JUX_CHANNEL_NAMES_AT = 64;
constexpr uint32_t JUX_CHANNEL_NAME_SIZE = 12;
constexpr uint32_t JUX_COMMON_AT = 256;
constexpr uint32_t JUX_RECALL_FLAGS_AT = 264;
constexpr uint32_t JUX_ROUTING_MODE_AT = 273;
// Three arrays of 16 bytes, one byte per channel, fill 276 to 323. The first array holds the link
// masks that edits follow.
constexpr uint32_t JUX_MASKS_AT = 276;
constexpr uint32_t JUX_RESERVED_AT = 324;
// Same offset as JUX_COMMON_AT, so the common range that a recall copies begins with the sample
// rate.
constexpr uint32_t JUX_SAMPLE_RATE_AT = 256;
constexpr uint32_t JUX_FACTORY_SAMPLE_RATE = 96000;
// 64 + 16 * 12 + 48 + 1 = 305 bytes: set name, channel names, three mask arrays and the routing
// mode.
constexpr uint32_t JUX_STORE_HEADER_SIZE = JUX_NAME_SIZE + 16 * JUX_CHANNEL_NAME_SIZE + 48 + 1;
// 16 * 12 + 1 = 193; the extra byte is the routing mode.
constexpr uint32_t JUX_CHANNEL_NAMES_SIZE = NUM_CHANNELS * JUX_CHANNEL_NAME_SIZE + 1;

using Bytes = std::vector<uint8_t>;

// Section and offset of input i's blocks, output o's, and channel c's delay.
uint8_t* pchJuxInput(CSimSectionedImage::CSettingsSet& cSet, uint32_t ulInput)
{
    // Four inputs share a section: input 5 lies in section 1 at 1 * 264. The index must be below
    // 8, as nothing is checked here.
    return cSet.m_cSections[ulInput / 4].data() + (ulInput % 4) * CSimJuxUnit::INPUT_STRIDE;
}

uint8_t* pchJuxOutput(CSimSectionedImage::CSettingsSet& cSet, uint32_t ulOutput)
{
    // Outputs begin at section 5: output 6 lies in section 6 at 2 * 332 = 664. The argument counts
    // from 0 among the outputs, so callers subtract NUM_CHANNEL_INPUTS from a channel number
    // first.
    return cSet.m_cSections[5 + ulOutput / 4].data() + (ulOutput % 4) * CSimJuxUnit::OUTPUT_STRIDE;
}

uint8_t* pchJuxDelay(CSimSectionedImage::CSettingsSet& cSet, uint32_t ulChannel)
{
    // Takes the channel number itself, not an output number, since the delays of inputs and
    // outputs share section 2: channel 9 is at 9 * 12 = 108.
    return cSet.m_cSections[2].data() + ulChannel * CSimJuxUnit::DELAY_SLOT;
}

// The whole record of channel c of a settings set, as the unit reports it.
Bytes achJuxChannelRecord(CSimSectionedImage::CSettingsSet& cSet, uint32_t ulChannel)
{
    Bytes achRecord;
    const uint8_t* pchDelay = pchJuxDelay(cSet, ulChannel);
    if (ulChannel < NUM_CHANNEL_INPUTS)
    {
        const uint8_t* pchInput = pchJuxInput(cSet, ulChannel);
        // The append order is the wire layout and differs from the order in the section:
        // compressor and dynamic bands come before the filters here.
        achRecord.insert(achRecord.end(), pchInput, pchInput + CSimJuxUnit::GAIN_SLOT);
        CSimBlocks::vAppendCompressorRecord(achRecord, pchInput + JUX_INPUT_COMPRESSOR);
        for (uint32_t ulBand = 0; ulBand < 2; ++ulBand)
            CSimBlocks::vAppendDynamicBandRecord(achRecord, pchInput + JUX_INPUT_DEQ + ulBand * CSimJuxUnit::DEQ_SLOT);
        for (uint32_t ulBand = 0; ulBand < 8; ++ulBand)
            CSimBlocks::vAppendBandRecord(achRecord,
                                          pchInput + CSimJuxUnit::GAIN_SLOT + ulBand * CSimJuxUnit::BAND_SLOT);
        CSimBlocks::vAppendXoverRecord(achRecord, pchInput + JUX_INPUT_HIGH_PASS);
        // Of the 12-byte delay slot only the first 4 bytes are reported, for inputs and outputs
        // alike.
        achRecord.insert(achRecord.end(), pchDelay, pchDelay + 4);
        return achRecord;
    }
    const uint32_t ulOutput = ulChannel - NUM_CHANNEL_INPUTS;
    const uint8_t* pchOutput = pchJuxOutput(cSet, ulOutput);
    for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
        CSimBlocks::vAppendBandRecord(achRecord, pchOutput + ulBand * CSimJuxUnit::BAND_SLOT);
    CSimBlocks::vAppendXoverRecord(achRecord, pchOutput + JUX_OUTPUT_HIGH_PASS);
    CSimBlocks::vAppendXoverRecord(achRecord, pchOutput + JUX_OUTPUT_HIGH_PASS + CSimJuxUnit::XOVER_SLOT);
    // Gain and limiter are adjacent, so one copy from 288 to 332 takes both. The second gain at
    // 272 is not part of the record.
    achRecord.insert(achRecord.end(), pchOutput + CSimJuxUnit::OUTPUT_GAIN,
                     pchOutput + JUX_OUTPUT_LIMITER + CSimJuxUnit::LIMITER_SLOT);
    // The output's row of the local matrix, 8 crosspoints of 16 bytes: output 2 starts at 2 * 8 *
    // 16 = 256. The network matrix in section 4 is not reported.
    const uint8_t* pchMatrix = cSet.m_cSections[3].data() + ulOutput * NUM_CHANNEL_INPUTS * CSimJuxUnit::GAIN_SLOT;
    achRecord.insert(achRecord.end(), pchMatrix, pchMatrix + NUM_CHANNEL_INPUTS * CSimJuxUnit::GAIN_SLOT);
    achRecord.insert(achRecord.end(), pchDelay, pchDelay + 4);
    return achRecord;
}

// The models whose channels are lettered (Input A, Output A) rather than numbered.
bool bIsLetteredJux(uint32_t ulTypeCode)
{
    return (ulTypeCode >= 511 && ulTypeCode <= 514) || (ulTypeCode >= 521 && ulTypeCode <= 526);
}

// The factory memory information of a settings set of the model under that name.
void vSetJuxFactoryInfo(CSimSectionedImage::CSettingsSet& cSet, uint32_t ulTypeCode, const std::string& strName)
{
    uint8_t* pchInfo = cSet.m_achMemoryInfo.data();
    SimSettingsFields::vPutText(pchInfo, JUX_NAME_SIZE, strName);
    const bool bLettered = bIsLetteredJux(ulTypeCode);
    for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
    {
        const bool bInput = ulChannel < NUM_CHANNEL_INPUTS;
        // Numbering restarts for the outputs, so channel 9 becomes "Output 2", or "Output B" on a
        // lettered model.
        const uint32_t ulNumber = bInput ? ulChannel : ulChannel - NUM_CHANNEL_INPUTS;
        const std::string strNumber =
            bLettered ? std::string(1, static_cast<char>('A' + ulNumber)) : std::to_string(ulNumber + 1);
        SimSettingsFields::vPutText(pchInfo + JUX_CHANNEL_NAMES_AT + ulChannel * JUX_CHANNEL_NAME_SIZE,
                                    JUX_CHANNEL_NAME_SIZE, (bInput ? "Input " : "Output ") + strNumber);
        // Each of the three arrays gets the channel's own bit, counted within its kind: channel 10
        // has 1 << 2 = 4. A mask with just that bit links the channel to no other.
        for (uint32_t ulMasks = 0; ulMasks < 3; ++ulMasks)
            pchInfo[JUX_MASKS_AT + 16 * ulMasks + ulChannel] = static_cast<uint8_t>(1u << (ulChannel % 8));
    }
    CSimRecord::vPutWord(pchInfo + JUX_SAMPLE_RATE_AT, JUX_FACTORY_SAMPLE_RATE);
}

// The channels an edit of channel c reaches: c and those its link byte names, which are of its own kind.
std::vector<uint32_t> aulJuxLinkedChannels(const CSimSectionedImage::CSettingsSet& cSet, uint32_t ulChannel)
{
    // Mask bits count from the first channel of the same kind, so bit 0 means channel 0 for an
    // input but channel 8 for an output.
    const uint32_t ulFirst = ulChannel < NUM_CHANNEL_INPUTS ? 0 : NUM_CHANNEL_INPUTS;
    const uint8_t ucMask = cSet.m_achMemoryInfo[JUX_MASKS_AT + ulChannel];
    // The addressed channel is included even when its own bit is clear, and skipped in the loop so
    // that it is not listed twice. With mask 5 on channel 10 the result is {10, 8}. Only this
    // channel's mask is read; the masks of the channels it names are not followed.
    std::vector<uint32_t> aulChannels{ulChannel};
    for (uint32_t ulOther = 0; ulOther < 8; ++ulOther)
        if ((ucMask & (1u << ulOther)) != 0 && ulFirst + ulOther != ulChannel)
            aulChannels.push_back(ulFirst + ulOther);
    return aulChannels;
}

// A gain record {level, flags, lock, second level, third level}, perhaps behind {index, sub-index}, into the block;
// the flags only when bFlags.
void vPutJuxGain(uint8_t* pchGain, const uint8_t* pchRecord, bool bFlags)
{
    std::copy_n(pchRecord, 4, pchGain);
    // The record has flags and lock at bytes 4 and 5, between the first and second level, while
    // the block keeps the three levels together and both bytes behind them. The 8 bytes from 6 are
    // therefore moved to 4.
    std::copy_n(pchRecord + 6, 8, pchGain + 4);
    if (bFlags)
        pchGain[JUX_GAIN_FLAGS] = pchRecord[4];
    // The lock is written even without bFlags, so linked channels take it over.
    pchGain[JUX_GAIN_FLAGS + 1] = pchRecord[5];
}

// A filter record {gain, frequency, Q, type, index, bypass, lock} into an EQ band or, bCrossover, a crossover filter.
void vPutJuxFilter(uint8_t* pchFilter, const uint8_t* pchRecord, bool bCrossover)
{
    const uint32_t ulFrequency = CSimRecord::ulReadWord(pchRecord + 4);
    CSimRecord::vPutWord(pchFilter, ulFrequency == 0 ? JUX_LOWEST_FREQUENCY : ulFrequency);
    const uint8_t ucType = pchRecord[12];
    if (bCrossover)
    {
        // A crossover slot has 8 bytes: frequency, then type, bypass and lock. Gain and Q of the
        // record have no place there and are dropped; writing them would run into the next block.
        pchFilter[4] = ucType;
        pchFilter[5] = pchRecord[20];
        pchFilter[6] = pchRecord[21];
        return;
    }
    // A band keeps the frequency first and the gain second, the reverse of the record.
    std::copy_n(pchRecord, 4, pchFilter + 4);
    std::copy_n(pchRecord + 8, 4, pchFilter + 8);
    pchFilter[12] = ucType;
    pchFilter[13] = pchRecord[20];
    pchFilter[14] = pchRecord[21];
}

// Channel c's filter at the index of a filter record, null for an index the channel does not have; bCrossover says
// whether it is a crossover filter.
uint8_t* pchJuxFilter(CSimSectionedImage::CSettingsSet& cSet, uint32_t ulChannel, uint32_t ulIndex, bool& bCrossover)
{
    if (ulChannel < NUM_CHANNEL_INPUTS)
    {
        // Input bands are 0 to 7 and index 8 is the high-pass. One formula serves both because the
        // high-pass follows the bands directly: 16 + 8 * 16 = 144, which is JUX_INPUT_HIGH_PASS.
        bCrossover = ulIndex == 8;
        return ulIndex <= 8 ? pchJuxInput(cSet, ulChannel) + CSimJuxUnit::GAIN_SLOT + ulIndex * CSimJuxUnit::BAND_SLOT
                            : nullptr;
    }
    bCrossover = ulIndex >= 16;
    if (ulIndex > 17)
        return nullptr;
    uint8_t* pchOutput = pchJuxOutput(cSet, ulChannel - NUM_CHANNEL_INPUTS);
    // Crossover slots are 8 bytes rather than 16, so they need a formula of their own: index 17,
    // the low-pass, is at 256 + 1 * 8 = 264.
    return bCrossover ? pchOutput + JUX_OUTPUT_HIGH_PASS + (ulIndex - 16) * CSimJuxUnit::XOVER_SLOT
                      : pchOutput + ulIndex * CSimJuxUnit::BAND_SLOT;
}

// Applies an edit record of a block of channel c, and of the channels linked with it, to a settings set; false for a
// record of no block the channel has.
bool bApplyJuxEdit(CSimSectionedImage::CSettingsSet& cSet, const CSimRecord& cRecord)
{
    // The caller must have checked that the channel is 0 to 15; a negative one would turn into a
    // huge index here.
    const auto ulChannel = static_cast<uint32_t>(cRecord.m_lChannel);
    const bool bOutput = ulChannel >= NUM_CHANNEL_INPUTS;
    const Bytes& achPayload = cRecord.m_achPayload;
    const uint8_t* pchRecord = achPayload.data();
    bool bChanged = false;
    switch (cRecord.m_ulBlock)
    {
    case JUX_OBJECT_GAIN:
    case JUX_OBJECT_SECOND_GAIN:
    {
        if (achPayload.size() != 14 || (cRecord.m_ulBlock == JUX_OBJECT_SECOND_GAIN && !bOutput))
            return false;
        // For gain records the message id carries the parameter that was changed, not a command.
        const uint32_t ulParameter = cRecord.m_ulMessageID;
        // Offset within an output: 288 for the gain, 272 for the second gain right before it.
        // Inputs do not use it, as their gain is at the start of their stride.
        const uint32_t ulAt = cRecord.m_ulBlock == JUX_OBJECT_GAIN ? CSimJuxUnit::OUTPUT_GAIN
                                                                   : CSimJuxUnit::OUTPUT_GAIN - CSimJuxUnit::GAIN_SLOT;
        for (const uint32_t ulEach : aulJuxLinkedChannels(cSet, ulChannel))
        {
            // Mute and polarity edits stop at the addressed channel. The other gain edits reach
            // the linked ones too, but without the flags byte, so each linked channel keeps its
            // own mute and polarity state.
            if (ulEach != ulChannel && (ulParameter == JUX_GAIN_MUTE || ulParameter == JUX_GAIN_POLARITY))
                continue;
            uint8_t* pchGain = ulEach < NUM_CHANNEL_INPUTS ? pchJuxInput(cSet, ulEach)
                                                           : pchJuxOutput(cSet, ulEach - NUM_CHANNEL_INPUTS) + ulAt;
            vPutJuxGain(pchGain, pchRecord, ulEach == ulChannel);
        }
        return true;
    }
    case JUX_OBJECT_MATRIX:
    case JUX_OBJECT_NETWORK_MATRIX:
    {
        // The first input's crosspoint comes without its index and sub-index.
        if (!bOutput || (achPayload.size() != 14 && achPayload.size() != 22))
            return false;
        // The 22-byte form is {index, sub-index} of 4 bytes each and then the 14-byte gain; the
        // sub-index is the input.
        const uint32_t ulInput = achPayload.size() == 22 ? CSimRecord::ulReadWord(pchRecord + 4) : 0;
        if (ulInput >= NUM_CHANNEL_INPUTS)
            return false;
        const uint32_t ulSection = cRecord.m_ulBlock == JUX_OBJECT_MATRIX ? 3 : 4;
        // Crosspoints are stored output by output: channel 10 with input 3 is slot 2 * 8 + 3 = 19,
        // at byte 304 of the section.
        const uint32_t ulSlot = (ulChannel - NUM_CHANNEL_INPUTS) * NUM_CHANNEL_INPUTS + ulInput;
        // Counting back 14 from the end finds the gain in both forms, at byte 0 or byte 8. Links
        // are not followed, so one crosspoint changes and its flags are written too.
        vPutJuxGain(cSet.m_cSections[ulSection].data() + ulSlot * CSimJuxUnit::GAIN_SLOT,
                    pchRecord + achPayload.size() - 14, true);
        return true;
    }
    case JUX_OBJECT_DELAY:
        if (achPayload.size() != 9)
            return false;
        // The 9 bytes fill the front of the 12-byte slot and leave its last 3 as they were.
        for (const uint32_t ulEach : aulJuxLinkedChannels(cSet, ulChannel))
            std::copy_n(pchRecord, 9, pchJuxDelay(cSet, ulEach));
        return true;
    case JUX_OBJECT_FILTER:
        if (achPayload.size() != 22)
            return false;
        for (const uint32_t ulEach : aulJuxLinkedChannels(cSet, ulChannel))
        {
            bool bCrossover = false;
            // Linked channels are of the same kind, so the index fits each of them or none. With
            // an index out of range nothing is written and bChanged stays false.
            if (uint8_t* pchFilter = pchJuxFilter(cSet, ulEach, CSimRecord::ulReadWord(pchRecord + 16), bCrossover))
            {
                vPutJuxFilter(pchFilter, pchRecord, bCrossover);
                bChanged = true;
            }
        }
        return bChanged;
    case JUX_OBJECT_LIMITER:
        // {threshold, attack, release, clip threshold, clip release, automatic, lock}, as the block holds them.
        if (!bOutput || achPayload.size() != 25)
            return false;
        // The links of an output name outputs only, so the subtraction below cannot wrap.
        for (const uint32_t ulEach : aulJuxLinkedChannels(cSet, ulChannel))
            std::copy_n(pchRecord, 25, pchJuxOutput(cSet, ulEach - NUM_CHANNEL_INPUTS) + JUX_OUTPUT_LIMITER);
        return true;
    case JUX_OBJECT_COMPRESSOR:
        // {threshold, ratio, attack, release, knee, flag}; the block keeps the ratio behind the times.
        if (bOutput || achPayload.size() != 21)
            return false;
        for (const uint32_t ulEach : aulJuxLinkedChannels(cSet, ulChannel))
            SimSettingsFields::vPutCompressor(pchJuxInput(cSet, ulEach) + JUX_INPUT_COMPRESSOR, pchRecord);
        return true;
    case JUX_OBJECT_DYNAMIC_BAND:
    {
        // A payload of another size gets band 2, which the next test rejects, so the index word is
        // not read from a record too short to hold it.
        const uint32_t ulBand = achPayload.size() == 47 ? CSimRecord::ulReadWord(pchRecord) : 2;
        if (bOutput || ulBand >= 2)
            return false;
        for (const uint32_t ulEach : aulJuxLinkedChannels(cSet, ulChannel))
            SimSettingsFields::vPutDynamicBand(
                pchJuxInput(cSet, ulEach) + JUX_INPUT_DEQ + ulBand * CSimJuxUnit::DEQ_SLOT, pchRecord);
        return true;
    }
    default:
        return false;
    }
}

// Copies a range to the same offset in the other container. Both must reach at least to ulFrom +
// ulCount, since no bounds are checked.
template <typename TBytes> void vCopyJuxRange(const TBytes& achFrom, TBytes& achTo, size_t ulFrom, size_t ulCount)
{
    std::copy_n(achFrom.begin() + static_cast<std::ptrdiff_t>(ulFrom), ulCount,
                achTo.begin() + static_cast<std::ptrdiff_t>(ulFrom));
}

// Recalls preset n of the image into its current settings; false for a preset that is not stored.
bool bRecallJuxPreset(CSimSectionedImage& cImage, uint32_t ulPreset)
{
    // Set 0 is the current settings, so presets count from 1. The tests come before any write, and
    // a refused recall leaves the current settings untouched.
    if (ulPreset < 1 || ulPreset > cImage.ulNumPresets() || !cImage.cSet(ulPreset).m_bStored)
        return false;
    CSimSectionedImage::CSettingsSet& cPreset = cImage.cSet(ulPreset);
    CSimSectionedImage::CSettingsSet& cCurrent = cImage.cSet(0);
    // The flags are taken from the preset being recalled, not from the current settings.
    const uint32_t ulFlags = CSimRecord::ulReadWord(&cPreset.m_achMemoryInfo[JUX_RECALL_FLAGS_AT]);
    // Delays, names and masks of inputs and outputs share one section and one memory block, so
    // they are copied by channel range and not as a whole. This lets a recall keep one kind and
    // replace the other.
    const auto fnChannels = [&](uint32_t ulFirst, uint32_t ulCount)
    {
        vCopyJuxRange(cPreset.m_cSections[2], cCurrent.m_cSections[2], ulFirst * CSimJuxUnit::DELAY_SLOT,
                      ulCount * CSimJuxUnit::DELAY_SLOT);
        vCopyJuxRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo,
                      JUX_CHANNEL_NAMES_AT + ulFirst * JUX_CHANNEL_NAME_SIZE, ulCount * JUX_CHANNEL_NAME_SIZE);
        for (uint32_t ulMasks = 0; ulMasks < 3; ++ulMasks)
            vCopyJuxRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, JUX_MASKS_AT + 16 * ulMasks + ulFirst,
                          ulCount);
    };
    if ((ulFlags & 2) == 0)
    {
        cCurrent.m_cSections[0] = cPreset.m_cSections[0];
        cCurrent.m_cSections[1] = cPreset.m_cSections[1];
        fnChannels(0, NUM_CHANNEL_INPUTS);
    }
    // Both matrices follow this one bit; no names, delays or masks belong to them.
    if ((ulFlags & 4) == 0)
    {
        cCurrent.m_cSections[3] = cPreset.m_cSections[3];
        cCurrent.m_cSections[4] = cPreset.m_cSections[4];
    }
    if ((ulFlags & 8) == 0)
    {
        cCurrent.m_cSections[5] = cPreset.m_cSections[5];
        cCurrent.m_cSections[6] = cPreset.m_cSections[6];
        fnChannels(NUM_CHANNEL_INPUTS, NUM_CHANNEL_OUTPUTS);
    }
    vCopyJuxRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, 0, JUX_NAME_SIZE);
    // The set name above and the 20 bytes from 256 to 275, with sample rate, recall flags and
    // routing mode, are taken over whatever the flags say. The range stops at the masks because
    // fnChannels copies those per kind.
    vCopyJuxRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, JUX_COMMON_AT, JUX_MASKS_AT - JUX_COMMON_AT);
    vCopyJuxRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, JUX_RESERVED_AT,
                  CSimSectionedImage::MEMORY_INFO_SIZE - JUX_RESERVED_AT);
    // Must follow the section copies, which would overwrite the mute bit. It applies to the
    // outputs even when bit 3 kept them: flags 8 leave their blocks alone but still set bit 0 at
    // byte 288 + 12 = 300 of each.
    if ((ulFlags & 1) == 0)
        for (uint32_t ulOutput = 0; ulOutput < NUM_CHANNEL_OUTPUTS; ++ulOutput)
            pchJuxOutput(cCurrent, ulOutput)[CSimJuxUnit::OUTPUT_GAIN + JUX_GAIN_FLAGS] |= 1;
    return true;
}
} // namespace

CSimSectionedImage CSimJuxUnit::cEmptyImage()
{
    // The sizes are 1056 bytes per input section, 192 for the delays, 1024 per matrix (8 outputs
    // by 8 inputs) and 1328 per output section.
    return CSimSectionedImage({4 * INPUT_STRIDE, 4 * INPUT_STRIDE, 16 * DELAY_SLOT, 64 * GAIN_SLOT, 64 * GAIN_SLOT,
                               4 * OUTPUT_STRIDE, 4 * OUTPUT_STRIDE},
                              NUM_PRESETS, {GET_NETWORK_INPUT_NAMES, GET_NETWORK_OUTPUT_NAMES}, 16);
}

// Builds the sections once by appending blocks and gives the same bytes to the current settings
// and each preset. The append order has to match the slot offsets, because the other functions
// find a block by its offset alone.
CSimSectionedImage CSimJuxUnit::cFactorySettings(uint32_t ulTypeCode)
{
    CSimSectionedImage cImage = cEmptyImage();
    std::vector<std::vector<uint8_t>> cSections(NUM_SECTIONS);
    for (uint32_t ulInput = 0; ulInput < NUM_CHANNEL_INPUTS; ++ulInput)
    {
        std::vector<uint8_t>& achInputs = cSections[ulInput / 4];
        CSimBlocks::vGain(achInputs);
        for (uint32_t ulBand = 0; ulBand < 8; ++ulBand)
            CSimBlocks::vBand(achInputs);
        CSimBlocks::vHighPass(achInputs);
        CSimBlocks::vCompressor(achInputs);
        CSimBlocks::vDynamicBand(achInputs);
        CSimBlocks::vDynamicBand(achInputs);
    }
    for (uint32_t ulOutput = 0; ulOutput < NUM_CHANNEL_OUTPUTS; ++ulOutput)
    {
        std::vector<uint8_t>& achOutputs = cSections[5 + ulOutput / 4];
        for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
            CSimBlocks::vBand(achOutputs);
        CSimBlocks::vHighPass(achOutputs);
        CSimBlocks::vLowPass(achOutputs);
        // The second gain comes first, at 272, and the gain follows at 288.
        CSimBlocks::vGain(achOutputs);
        CSimBlocks::vGain(achOutputs);
        CSimBlocks::vLimiter(achOutputs);
        for (uint32_t ulInput = 0; ulInput < NUM_CHANNEL_INPUTS; ++ulInput)
        {
            // Appending inside the output loop puts a row of 8 inputs per output into each matrix,
            // the order that bApplyJuxEdit and the channel record rely on.
            CSimBlocks::vGain(cSections[3]);
            CSimBlocks::vGain(cSections[4]);
        }
    }
    for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNEL_INPUTS + NUM_CHANNEL_OUTPUTS; ++ulChannel)
        CSimBlocks::vDelay(cSections[2]);
    // The bound is inclusive, as set 0 comes in addition to the presets.
    for (uint32_t ulSet = 0; ulSet <= cImage.ulNumPresets(); ++ulSet)
    {
        cImage.cSet(ulSet).m_cSections = cSections;
        vSetJuxFactoryInfo(cImage.cSet(ulSet), ulTypeCode,
                           ulSet == 0 ? std::string("Current Settings") : "Preset " + std::to_string(ulSet));
    }
    return cImage;
}

// The handlers capture this, which is why the class is not copyable and why the destructor has to
// take them back.
CSimJuxUnit::CSimJuxUnit(CSimUnit& cUnit) : m_cSettings(cUnit, cEmptyImage()), m_cRemoteFile(cUnit)
{
    cUnit.vSetChannelHandler([this](const CSimRecord& cRequest) { return cChannel(cRequest); });
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return m_cFirmware.cAnswer(cRequest); });
    for (const uint32_t ulID : JUX_PRESET_COMMANDS)
        cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cPresetCommand(cRequest); });
    for (const uint32_t ulID : JUX_NAME_COMMANDS)
        cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cNamesAndLinks(cRequest); });
}

// Puts empty handlers in place of those that capture this. The body runs before the members are
// destroyed, so cUnit() can still go through m_cSettings here.
CSimJuxUnit::~CSimJuxUnit()
{
    cUnit().vSetChannelHandler({});
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        cUnit().vSetHandler(ulID, {});
    for (const uint32_t ulID : JUX_PRESET_COMMANDS)
        cUnit().vSetHandler(ulID, {});
    for (const uint32_t ulID : JUX_NAME_COMMANDS)
        cUnit().vSetHandler(ulID, {});
}

// Replaces an earlier record of the channel. An empty one counts as not set, and cChannel then
// builds the record from the image again.
void CSimJuxUnit::vSetChannelRecord(int32_t lChannel, std::vector<uint8_t> achRecord)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cChannelRecords[lChannel] = std::move(achRecord);
}

void CSimJuxUnit::vSendNewCrossover(const boost::asio::ip::udp::endpoint& cTo)
{
    cUnit().vSend(cTo, CSimRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_SET_NEW_XOVER, {}}.achBytes());
}

std::vector<CSimRecord> CSimJuxUnit::cChannel(const CSimRecord& cRequest)
{
    // This test is what allows the casts to an unsigned channel further on.
    if (cRequest.m_lChannel < 0 ||
        cRequest.m_lChannel >= static_cast<int32_t>(NUM_CHANNEL_INPUTS + NUM_CHANNEL_OUTPUTS))
        return {CSimRecord::cAckFor(cRequest)};
    // Anything but a whole-channel request is taken as an edit. The result of bApplyJuxEdit does
    // not affect the reply, so an edit that does not fit is acknowledged as well.
    if (cRequest.m_ulBlock != SIM_ALL_BLOCKS || cRequest.m_ulMessageID != SIM_MSG_GET_DEVICE_INFO)
    {
        m_cSettings.tChange([&cRequest](CSimSectionedImage& cImage)
                            { return bApplyJuxEdit(cImage.cSet(0), cRequest); });
        return {CSimRecord::cAckFor(cRequest)};
    }
    std::vector<uint8_t> achRecord;
    {
        // The record is copied out and the mutex released before tChange runs, so the two are not
        // nested.
        std::lock_guard<std::mutex> cLock(m_cMutex);
        const auto itRecord = m_cChannelRecords.find(cRequest.m_lChannel);
        if (itRecord != m_cChannelRecords.end())
            achRecord = itRecord->second;
    }
    if (achRecord.empty())
        achRecord = m_cSettings.tChange(
            [&cRequest](CSimSectionedImage& cImage)
            { return achJuxChannelRecord(cImage.cSet(0), static_cast<uint32_t>(cRequest.m_lChannel)); });
    return {CSimRecord{cRequest.m_lChannel, SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO, std::move(achRecord)}};
}

std::vector<CSimRecord> CSimJuxUnit::cPresetCommand(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() >= 4)
        m_cSettings.tChange(
            [&](CSimSectionedImage& cImage)
            {
                // The message counts presets from 0 and the image from 1: n = 0 is set 1, n = 99
                // is set 100, and n = 100 is dropped.
                const uint32_t ulPreset = CSimRecord::ulReadWord(achPayload.data()) + 1;
                if (ulPreset > cImage.ulNumPresets())
                    return;
                CSimSectionedImage::CSettingsSet& cPreset = cImage.cSet(ulPreset);
                switch (cRequest.m_ulMessageID)
                {
                case SIM_MSG_STORE_PRESET:
                {
                    // The unit stores its own current settings under the header it is given.
                    if (achPayload.size() != 8 + JUX_STORE_HEADER_SIZE)
                        return;
                    CSimSectionedImage::CSettingsSet& cCurrent = cImage.cSet(0);
                    // The preset's own flags go into the current settings before the copy, since
                    // the copy would overwrite them. Whether the preset was stored must also be
                    // read before that point; a new preset gets 0.
                    CSimRecord::vPutWord(
                        &cCurrent.m_achMemoryInfo[JUX_RECALL_FLAGS_AT],
                        cPreset.m_bStored ? CSimRecord::ulReadWord(&cPreset.m_achMemoryInfo[JUX_RECALL_FLAGS_AT]) : 0);
                    cPreset = cCurrent;
                    const uint8_t* pchHeader = achPayload.data() + 8;
                    // The header replaces name, channel names, masks and routing mode in the
                    // preset alone; the current settings keep theirs.
                    auto itInfo = cPreset.m_achMemoryInfo.begin();
                    std::copy_n(pchHeader, JUX_NAME_SIZE, itInfo);
                    std::copy_n(pchHeader + JUX_NAME_SIZE, 16 * JUX_CHANNEL_NAME_SIZE, itInfo + JUX_CHANNEL_NAMES_AT);
                    std::copy_n(pchHeader + JUX_NAME_SIZE + 16 * JUX_CHANNEL_NAME_SIZE, 48, itInfo + JUX_MASKS_AT);
                    itInfo[JUX_ROUTING_MODE_AT] = achPayload.back();
                    return;
                }
                case SIM_MSG_RECALL_PRESET:
                    bRecallJuxPreset(cImage, ulPreset);
                    return;
                case SIM_MSG_SET_PRESET_NAME:
                    // 72 bytes: preset number, length word and name. The length word is not read,
                    // and the preset need not be stored.
                    if (achPayload.size() == 8 + JUX_NAME_SIZE)
                        std::copy_n(achPayload.begin() + 8, JUX_NAME_SIZE, cPreset.m_achMemoryInfo.begin());
                    return;
                default:
                    // Handles SIM_MSG_SET_PRESET_RECALL_FLAGS. The 4 bytes are copied as they
                    // came, and ulReadWord decodes them at the recall.
                    if (achPayload.size() == 8)
                        std::copy_n(achPayload.begin() + 4, 4, cPreset.m_achMemoryInfo.begin() + JUX_RECALL_FLAGS_AT);
                    return;
                }
            });
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimJuxUnit::cNamesAndLinks(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_SET_CHANNEL_NAMES:
        // Both the payload size, 4 + 193 = 197, and the length word in front must match, otherwise
        // the names stay unchanged.
        if (achPayload.size() == 4 + JUX_CHANNEL_NAMES_SIZE &&
            CSimRecord::ulReadWord(achPayload.data()) == JUX_CHANNEL_NAMES_SIZE)
            m_cSettings.tChange(
                [&achPayload](CSimSectionedImage& cImage)
                {
                    auto itInfo = cImage.cSet(0).m_achMemoryInfo.begin();
                    std::copy_n(achPayload.begin() + 4, NUM_CHANNELS * JUX_CHANNEL_NAME_SIZE,
                                itInfo + JUX_CHANNEL_NAMES_AT);
                    itInfo[JUX_ROUTING_MODE_AT] = achPayload.back();
                });
        break;
    case SIM_MSG_SET_LINKS:
        // The 16 bytes go into the first mask array, the one aulJuxLinkedChannels reads, so the
        // next edit follows the new links. The other two arrays stay as they are.
        if (achPayload.size() == NUM_CHANNELS)
            m_cSettings.tChange(
                [&achPayload](CSimSectionedImage& cImage) {
                    std::copy_n(achPayload.begin(), NUM_CHANNELS,
                                cImage.cSet(0).m_achMemoryInfo.begin() + JUX_MASKS_AT);
                });
        break;
    default:
    {
        // Handles SIM_MSG_SET_DEVICE_NAME. The name belongs to the device information and not to
        // the image, so a recall does not change it; an empty result leaves the old name in place.
        const Bytes achName = SimSettingsFields::achDeviceNameField(achPayload, CSimJuxDeviceInfo::NAME_SIZE);
        if (!achName.empty())
            cUnit().vPatchDeviceInfo(0, achName);
        break;
    }
    }
    return {CSimRecord::cAckFor(cRequest)};
}
